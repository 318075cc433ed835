#include "app/copia.h"

#include "data/dados.h"
#include "data/configuracao.h"
#include "data/relogio.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/table.h"
#include "ui/dialogos.h"
#include "ui/formato.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProgressDialog>
#include <QThread>
#include <sqlite3.h>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcCopia, "tarvex.app.copia")

const QString kOnde = u"Sistema → Cópia de segurança..."_s;

} // namespace

QString AvisoDeCopia(int dias, const QDate &ultima, const QDate &hoje)
{
    if (dias <= 0)
        return {};
    if (!ultima.isValid())
        return u"Nenhuma cópia de segurança dos dados foi feita ainda.\rFaça uma em %1"_s.arg(kOnde);
    const qint64 passados = ultima.daysTo(hoje);
    if (passados < dias)
        return {};
    return u"A última cópia de segurança dos dados foi feita em %1, há %2 dias.\rFaça uma nova em %3"_s.arg(
        DataCurta(ultima), QString::number(passados), kOnde);
}

QString CopiaBancoSQLite(const QString &origem, const QString &destino)
{
    // Written beside the destination and put in its place only when whole,
    // so a failed copy never costs the previous one.
    const QString parcial = destino + u".parcial"_s;
    QFile::remove(parcial);
    QString falha;
    sqlite3 *fonte = nullptr, *alvo = nullptr;
    const auto erro = [](sqlite3 *c) { return QString::fromUtf8(c ? sqlite3_errmsg(c) : "sem memória"); };
    if (sqlite3_open_v2(QFile::encodeName(origem).constData(), &fonte, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        falha = u"o banco de dados não pôde ser lido (%1)"_s.arg(erro(fonte));
    } else if (sqlite3_open_v2(QFile::encodeName(parcial).constData(), &alvo,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        falha = u"o arquivo %1 não pôde ser criado (%2)"_s.arg(QDir::toNativeSeparators(destino), erro(alvo));
    } else if (sqlite3_backup *copia = sqlite3_backup_init(alvo, "main", fonte, "main"); !copia) {
        falha = erro(alvo);
    } else {
        // Every page in one step: one read transaction, so the copy is the
        // database as committed when it began while others keep writing.
        // The file's pages are copied as they are, whatever the schema.
        int rc;
        for (int tentativas = 0; (rc = sqlite3_backup_step(copia, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED;) {
            if (++tentativas > 100)
                break;
            sqlite3_sleep(100);
        }
        sqlite3_backup_finish(copia);
        if (rc != SQLITE_DONE)
            falha = rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? u"o banco de dados ficou ocupado tempo demais"_s
                                                             : QString::fromUtf8(sqlite3_errstr(rc));
    }
    sqlite3_close_v2(fonte);
    sqlite3_close_v2(alvo);
    if (falha.isEmpty()) {
        if (QFile::exists(destino) && !QFile::remove(destino))
            falha = u"o arquivo %1 não pôde ser substituído"_s.arg(QDir::toNativeSeparators(destino));
        else if (!QFile::rename(parcial, destino))
            falha = u"o arquivo %1 não pôde ser gravado"_s.arg(QDir::toNativeSeparators(destino));
    }
    if (!falha.isEmpty())
        QFile::remove(parcial);
    return falha;
}

namespace {

// Runs the copy on a thread of its own under a busy progress window, so the
// window keeps painting while a large file is written.
QString copiaComProgresso(const QString &origem, const QString &destino, QWidget *dono)
{
    QString falha;
    std::unique_ptr<QThread> trabalho(QThread::create([&] { falha = CopiaBancoSQLite(origem, destino); }));
    QProgressDialog progresso(u"Copiando o banco de dados para\n%1..."_s.arg(QDir::toNativeSeparators(destino)),
                              QString(), 0, 0, dono);
    progresso.setWindowTitle(u"Cópia de segurança"_s);
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setMinimumDuration(0);
    QEventLoop espera;
    QObject::connect(trabalho.get(), &QThread::finished, &espera, &QEventLoop::quit);
    trabalho->start();
    progresso.show();
    if (!trabalho->isFinished())
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    trabalho->wait();
    return falha;
}

void registraData(store::Database &db, const QDate &hoje)
{
    store::Table cfg(db, u"Config"_s);
    cfg.open();
    if (cfg.isEmpty())
        return;
    cfg.first();
    cfg.edit();
    cfg.setValue(u"UltimoBackup"_s, hoje);
    cfg.post();
    if (Dados)
        Dados->Configuracao().Le();
}

} // namespace

bool FazCopiaDeSeguranca(store::Database &db, QWidget *dono)
{
    if (db.engine() != store::Engine::SQLite) {
        dialogos().informacao(u"Os dados do escritório estão num servidor PostgreSQL: as cópias de segurança "
                              "são as do próprio servidor (pg_dump ou a rotina de cópias dele).\r"
                              "Fale com quem cuida do servidor."_s);
        return false;
    }
    const QDate hoje = Relogio::hoje();
    const QString origem = db.info().path;
    const QString sugestao = QFileInfo(origem).absoluteDir().filePath(
        u"tarvex-%1.db"_s.arg(hoje.toString(u"yyyy-MM-dd"_s)));
    const QString destino =
        dialogos().arquivoSalvar(u"Cópia de segurança"_s, u"Banco de dados do Tarvex (*.db)"_s, sugestao);
    if (destino.isEmpty())
        return false;
    if (QFileInfo(destino).absoluteFilePath() == QFileInfo(origem).absoluteFilePath()) {
        dialogos().erro(u"Escolha outro arquivo: este é o próprio banco de dados em uso."_s);
        return false;
    }
    const QString falha = copiaComProgresso(origem, destino, dono);
    if (!falha.isEmpty()) {
        qCWarning(lcCopia).noquote() << "cópia de segurança falhou:" << falha;
        dialogos().erro(u"A cópia de segurança não foi feita:\r%1"_s.arg(falha));
        return false;
    }
    qCInfo(lcCopia).noquote() << "cópia de segurança gravada em" << destino;
    try {
        registraData(db, hoje);
    } catch (const store::StoreError &e) {
        dialogos().erro(u"A cópia foi gravada, mas a data da última cópia não pôde ser registrada:\r%1"_s.arg(
            e.message()));
        return true;
    }
    dialogos().informacao(u"Cópia de segurança gravada em\r%1"_s.arg(QDir::toNativeSeparators(destino)));
    return true;
}

} // namespace tvx
