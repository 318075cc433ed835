/*
 * Starts the program: handles command-line options, opens or upgrades the database and runs the
 * main window. "--versao" prints the version, and "--criar" opens the database through a
 * QCoreApplication with no window, then exits. Otherwise the steps run in this order: dialogs
 * installed, database opened, Inicio's notices shown, a first user created when needed, screens
 * registered before the main window and its menus are built, then login and the event loop. In the
 * windowed path a store error is shown in a box and printed to stderr, and main returns 1.
 */
#include "data/esquema.h"
#include "app/dialogosqt.h"
#include "app/menus.h"
#include "data/inicio.h"
#include "data/registro.h"
#include "ui/login/primeirousuario.h"
#include "app/principal.h"
#include "app/traducao.h"
#include "data/sessao.h"
#include "store/database.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTextStream>

using tvx::store::Database;
using tvx::store::StoreError;
using tvx::tarvexSchema;

namespace {

// Prints to stderr with the program's prefix and returns 1 for main to use as its exit status.
int falha(const QString &mensagem)
{
    QTextStream(stderr) << "tarvex: " << mensagem << Qt::endl;
    return 1;
}

bool temArgumento(const QStringList &args, const char *nome)
{
    return args.contains(QLatin1String(nome));
}

// Opens (creating or upgrading) the database the alias points at.
void abreBanco(Database &db, const QStringList &args)
{
    const QString url = Database::resolveUrl(args);
    const auto info = Database::parseUrl(url);
    // Only the default location gets its folder created, so a first run there does not fail on a
    // missing directory. Other URLs are opened as given.
    if (url == Database::defaultUrl())
        QDir().mkpath(QFileInfo(info.path).absolutePath());
    db.open(info);
    db.createOrUpgrade();
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    if (temArgumento(args, "--versao")) {
        QTextStream(stdout) << "Tarvex " << TARVEX_VERSION << Qt::endl;
        return 0;
    }

    if (temArgumento(args, "--criar")) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Tarvex"));
        QCoreApplication::setApplicationName(QStringLiteral("Tarvex"));
        tvx::IniciaRegistro();
        Database db(tarvexSchema());
        try {
            abreBanco(db, args);
        } catch (const StoreError &e) {
            return falha(e.message());
        }
        return 0;
    }

    // Called before the QApplication is constructed.
    tvx::PreparaLocalidade();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarvex"));
    // The installed menu entry and icon (resources/tarvex.desktop); the bundled
    // icon when the program runs from the build tree.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvex"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tarvex"), QIcon(QStringLiteral(":/tarvex.svg"))));

    tvx::IniciaRegistro();
    tvx::TraducaoQt traducao;

    tvx::DialogosQt dialogos;
    tvx::instalaDialogos(&dialogos);

    Database db(tarvexSchema());
    try {
        abreBanco(db, args);
    } catch (const StoreError &e) {
        dialogos.erro(e.message());
        return falha(e.message());
    }

    try {
        tvx::Inicio inicio(db);
        for (const QString &aviso : inicio.avisos())
            dialogos.informacao(aviso);
        // Closing the first-user dialog without accepting ends the program with status 0, as does
        // a refused login.
        if (tvx::PrecisaPrimeiroUsuario(db)) {
            tvx::TFmPrimeiroUsuario primeiro(db);
            if (primeiro.exec() != QDialog::Accepted)
                return 0;
        }
        tvx::RegistraTelas();
        tvx::TFmPrincipal principal(db);
        tvx::MontaMenus(db, principal);
        if (!principal.Login())
            return 0;
        principal.show();
        const int rc = QApplication::exec();
        // The dialogs are uninstalled before dialogos goes out of scope at the end of main.
        tvx::instalaDialogos(nullptr);
        return rc;
    } catch (const StoreError &e) {
        dialogos.erro(e.message());
        return falha(e.message());
    }
}
