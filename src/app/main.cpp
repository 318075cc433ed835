#include "store/database.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTextStream>

using tvx::store::Database;
using tvx::store::StoreError;

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << "tarvex: " << message << Qt::endl;
    return 1;
}

bool hasArg(const QStringList &args, const char *name)
{
    return args.contains(QLatin1String(name));
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList args = [&] {
        QStringList list;
        for (int i = 0; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();

    if (hasArg(args, "--versao")) {
        QTextStream(stdout) << "Tarvex " << TARVEX_VERSION << Qt::endl;
        return 0;
    }

    const bool createOnly = hasArg(args, "--criar");
    std::unique_ptr<QCoreApplication> app;
    if (createOnly)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarvex"));

    Database db;
    try {
        const QString url = Database::resolveUrl(args);
        auto info = Database::parseUrl(url);
        if (url == Database::defaultUrl())
            QDir().mkpath(QFileInfo(info.path).absolutePath());
        db.open(info);
        db.createOrUpgrade();
    } catch (const StoreError &e) {
        return fail(e.message());
    }
    if (createOnly)
        return 0;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tarvex"));
    window.setCentralWidget(new QLabel(QStringLiteral("Banco de dados: %1").arg(db.info().displayUrl())));
    window.statusBar()->showMessage(QStringLiteral("Pronto"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
