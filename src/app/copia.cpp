/*
 * Copies and restores the office's SQLite database with SQLite's online backup API, and builds the
 * reminder text for a copy that is due. FazCopiaDeSeguranca runs CopiaBancoSQLite on a worker
 * thread through copiaComProgresso; that writes a ".parcial" file beside the destination, renames
 * it into place, and then UltimoBackup is recorded in Config. RestauraCopiaDeSeguranca checks the
 * chosen file with VerificaCopiaSQLite, refuses while other stations are connected and writes the
 * audit log. RestauraBancoSQLite then copies pages into the open connection's own handle on the
 * calling thread, and the program quits. On any engine other than SQLite both menu items only show
 * a notice.
 */
#include "app/copia.h"

#include "data/dados.h"
#include "data/configuracao.h"
#include "data/relogio.h"
#include "store/collation.h"
#include "store/database.h"
#include "data/sessao.h"
#include "store/errors.h"
#include "store/locks.h"
#include "store/table.h"
#include "ui/dialogos.h"
#include "ui/formato.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProgressDialog>
#include <QCoreApplication>
#include <QSqlDriver>
#include <QThread>
#include <sqlite3.h>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcCopia, "tarvex.app.copia")

const QString kOnde = u"Sistema → Cópia de segurança..."_s;

// Returns the text of the connection's last error. A null handle, which sqlite3_open_v2 leaves
// only when it could not allocate one, gives a fixed out-of-memory text.
QString erro(sqlite3 *c)
{
    return QString::fromUtf8(c ? sqlite3_errmsg(c) : "sem memória");
}

// SQLite's online backup from fonte's main database into alvo's, passo pages
// at a time (-1: all in one step, one read transaction). The file's pages
// are copied as they are, whatever the schema; the destination changes only
// when the last step commits.
QString copiaPaginas(sqlite3 *fonte, sqlite3 *alvo, int passo, const std::function<void(int, int)> &progresso)
{
    sqlite3_backup *copia = sqlite3_backup_init(alvo, "main", fonte, "main");
    if (!copia)
        return erro(alvo);
    int rc, tentativas = 0;
    // Busy and locked steps are retried after 100 ms, at most 100 times over the whole copy, about
    // ten seconds of waiting, because tentativas is never reset. Any other result ends the loop.
    while ((rc = sqlite3_backup_step(copia, passo)) == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (rc != SQLITE_OK && ++tentativas > 100)
            break;
        // Progress counts pages copied so far: with 1000 pages in all and 744 remaining, progresso
        // gets (256, 1000).
        if (rc != SQLITE_OK)
            sqlite3_sleep(100);
        else if (progresso)
            progresso(sqlite3_backup_pagecount(copia) - sqlite3_backup_remaining(copia),
                      sqlite3_backup_pagecount(copia));
    }
    // finish runs on every path and releases the backup object whatever rc ended the loop.
    sqlite3_backup_finish(copia);
    if (rc == SQLITE_DONE)
        return {};
    // Running out of retries leaves rc busy or locked, which is reported in words; any other code
    // uses SQLite's own text.
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? u"o banco de dados ficou ocupado tempo demais"_s
                                                    : QString::fromUtf8(sqlite3_errstr(rc));
}

// The open connection's own handle, so the restore reaches this
// workstation's connection rather than the file beneath it.
sqlite3 *conexaoSQLite(store::Database &db)
{
    // The QSQLITE driver hands out its connection as a QVariant of type "sqlite3*". Any other
    // driver gives nullptr, which the restore reports as "not an SQLite file".
    const QVariant h = db.sql().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

} // namespace

// Returns text only when dias is positive and either no copy was ever recorded or at least dias
// days have passed. With dias 7, a copy 7 days old warns and one 6 days old does not.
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
    // A partial file left by an earlier failed run is removed, so the backup writes a fresh file.
    QFile::remove(parcial);
    QString falha;
    sqlite3 *fonte = nullptr, *alvo = nullptr;
    // The source is opened by path on a connection of its own, so the program's open connection is
    // not involved.
    if (sqlite3_open_v2(QFile::encodeName(origem).constData(), &fonte, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        falha = u"o banco de dados não pôde ser lido (%1)"_s.arg(erro(fonte));
    } else if (sqlite3_open_v2(QFile::encodeName(parcial).constData(), &alvo,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        falha = u"o arquivo %1 não pôde ser criado (%2)"_s.arg(QDir::toNativeSeparators(destino), erro(alvo));
    } else {
        // Every page in one step: one read transaction, so the copy is the
        // database as committed when it began while others keep writing.
        falha = copiaPaginas(fonte, alvo, -1, {});
    }
    // sqlite3_close_v2 accepts a null handle, so both handles are closed whichever open failed.
    sqlite3_close_v2(fonte);
    sqlite3_close_v2(alvo);
    if (falha.isEmpty()) {
        // QFile::rename does not overwrite an existing file, so the old copy is removed first.
        // From then until the rename, only the partial file exists.
        if (QFile::exists(destino) && !QFile::remove(destino))
            falha = u"o arquivo %1 não pôde ser substituído"_s.arg(QDir::toNativeSeparators(destino));
        else if (!QFile::rename(parcial, destino))
            falha = u"o arquivo %1 não pôde ser gravado"_s.arg(QDir::toNativeSeparators(destino));
    }
    // Any failure, including a failed rename, leaves no partial file behind.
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
    // The lambda captures falha by reference. It is read only after wait() below has joined the
    // thread.
    std::unique_ptr<QThread> trabalho(QThread::create([&] { falha = CopiaBancoSQLite(origem, destino); }));
    // A range of 0 to 0 makes the dialog a busy indicator, and a null cancel text gives it no
    // cancel button, so the copy cannot be cancelled.
    QProgressDialog progresso(u"Copiando o banco de dados para\n%1..."_s.arg(QDir::toNativeSeparators(destino)),
                              QString(), 0, 0, dono);
    progresso.setWindowTitle(u"Cópia de segurança"_s);
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setMinimumDuration(0);
    QEventLoop espera;
    QObject::connect(trabalho.get(), &QThread::finished, &espera, &QEventLoop::quit);
    trabalho->start();
    progresso.show();
    // The local loop runs only while the copy is still going. It quits on the thread's finished
    // signal and ignores user input meanwhile.
    if (!trabalho->isFinished())
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    // Joins the thread before falha is read and before the unique_ptr destroys the QThread.
    trabalho->wait();
    return falha;
}

// Sets UltimoBackup on the first Config row; an empty Config table records nothing. It then calls
// Le on Dados's configuration when Dados exists.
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

namespace {

// On PostgreSQL the server's own backups and restores apply.
bool avisaSeServidor(store::Database &db)
{
    // Any engine other than SQLite gets the notice and true, which makes both menu items return
    // without doing anything.
    if (db.engine() == store::Engine::SQLite)
        return false;
    dialogos().informacao(u"Os dados do escritório estão num servidor PostgreSQL: as cópias de segurança "
                          "e sua restauração são as do próprio servidor (pg_dump, pg_restore ou a rotina "
                          "de cópias dele).\rFale com quem cuida do servidor."_s);
    return true;
}

} // namespace

QString VerificaCopiaSQLite(const QString &arquivo, int versaoAtual)
{
    const QString nome = QDir::toNativeSeparators(arquivo);
    sqlite3 *c = nullptr;
    // A failed open can still leave a handle, so the handle is closed before returning.
    if (sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &c, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString falha = u"o arquivo %1 não pôde ser aberto (%2)"_s.arg(nome, erro(c));
        sqlite3_close_v2(c);
        return falha;
    }
    // The collation a file of an earlier version names, which the check of its indexes needs.
    store::registerSqliteFunctions(c);
    // The first value of a query, or null when it fails (not a database,
    // no such table).
    const auto valor = [c](const char *sql) -> QVariant {
        sqlite3_stmt *st = nullptr;
        QVariant v;
        // Integer results become qint64. NULL and every other type are read through the text
        // accessor.
        if (sqlite3_prepare_v2(c, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            v = sqlite3_column_type(st, 0) == SQLITE_INTEGER
                    ? QVariant(sqlite3_column_int64(st, 0))
                    : QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        return v;
    };
    QString falha;
    // A file without tvx_schema or Config is not a Tarvex database. A file whose highest version
    // is 12 while versaoAtual is 11 comes from a newer program. The integrity check reads the
    // whole file, so it runs only after the cheaper checks pass.
    const QVariant versao = valor("SELECT MAX(versao) FROM tvx_schema");
    if (!versao.isValid() || versao.isNull() || !valor("SELECT COUNT(*) FROM Config").isValid())
        falha = u"o arquivo %1 não é um banco de dados do Tarvex"_s.arg(nome);
    else if (versao.toInt() > versaoAtual)
        falha = u"o arquivo %1 foi gravado por uma versão mais nova do programa"_s.arg(nome);
    else if (valor("PRAGMA integrity_check").toString() != u"ok"_s)
        falha = u"o arquivo %1 está danificado"_s.arg(nome);
    sqlite3_close_v2(c);
    return falha;
}

QString RestauraBancoSQLite(store::Database &db, const QString &origem, const std::function<void(int, int)> &progresso)
{
    sqlite3 *alvo = conexaoSQLite(db);
    if (!alvo)
        return u"o banco de dados em uso não é um arquivo SQLite"_s;
    // The backup writes through this same connection, so it is refused while the connection has
    // its own transaction open.
    if (db.inTransaction())
        return u"há uma gravação em andamento"_s;
    sqlite3 *fonte = nullptr;
    QString falha;
    if (sqlite3_open_v2(QFile::encodeName(origem).constData(), &fonte, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        falha = u"o arquivo %1 não pôde ser aberto (%2)"_s.arg(QDir::toNativeSeparators(origem), erro(fonte));
    else
        falha = copiaPaginas(fonte, alvo, 256, progresso);
    sqlite3_close_v2(fonte);
    if (!falha.isEmpty())
        return falha;
    // The copy's locks and workstations are those of when it was taken: none
    // of them is connected now.
    try {
        // Runs only after a successful copy and also removes this station's own rows. A failure
        // here is logged but not returned, since the data are already restored.
        db.exec(u"DELETE FROM tvx_trava"_s);
        db.exec(u"DELETE FROM tvx_estacao"_s);
    } catch (const store::StoreError &e) {
        qCWarning(lcCopia).noquote() << "travas da cópia restaurada não removidas:" << e.message();
    }
    return {};
}

bool RestauraCopiaDeSeguranca(store::Database &db, QWidget *dono)
{
    if (avisaSeServidor(db))
        return false;
    const QString atual = db.info().path;
    const QString origem = dialogos().arquivoAbrir(u"Restaurar cópia de segurança"_s,
                                                   u"Banco de dados do Tarvex (*.db)"_s,
                                                   QFileInfo(atual).absolutePath());
    if (origem.isEmpty())
        return false;
    // Choosing the open database file itself is refused before any check is made.
    if (QFileInfo(origem).absoluteFilePath() == QFileInfo(atual).absoluteFilePath()) {
        dialogos().erro(u"Escolha uma cópia de segurança: este é o próprio banco de dados em uso."_s);
        return false;
    }
    if (const QString falha = VerificaCopiaSQLite(origem, db.schema().version); !falha.isEmpty()) {
        dialogos().erro(u"A cópia de segurança não pode ser restaurada:\r%1.\rNada foi alterado."_s.arg(falha));
        return false;
    }
    // Any other connected station stops the restore, and the station names are listed once each.
    if (QStringList outras = db.locks().otherStations(); !outras.isEmpty()) {
        outras.removeDuplicates();
        dialogos().erro(u"Há outras estações conectadas (%1). Feche o programa nas outras estações antes "
                        "de restaurar."_s.arg(outras.join(u", "_s)));
        return false;
    }
    const QString nome = QDir::toNativeSeparators(origem);
    if (!dialogos().confirma(u"Todos os dados atuais do escritório serão substituídos pelos da cópia\r%1.\r"
                             "O que foi gravado depois dela será perdido. Restaurar?"_s.arg(nome)))
        return false;
    const QString textoLog = u"Restauração da cópia de segurança %1"_s.arg(nome);
    try {
        // The audit entry is written before anything changes. If it cannot be written, the restore
        // does not start.
        if (Dados)
            Dados->GravaLog(6, textoLog);
    } catch (const store::StoreError &e) {
        dialogos().erro(u"A restauração não foi feita: o registro de auditoria não pôde ser gravado:\r%1"_s.arg(
            e.message()));
        return false;
    }

    // Run here, on the connection's own thread, in steps: nothing else may
    // use the connection meanwhile, so the window is repainted by hand
    // rather than through the event loop.
    QProgressDialog progresso(u"Restaurando o banco de dados a partir de\n%1..."_s.arg(nome), QString(), 0, 100, dono);
    progresso.setWindowTitle(u"Restaurar cópia de segurança"_s);
    // The window is non-modal and repainted by hand, because the copy runs on this thread and no
    // events are processed until it ends.
    progresso.setWindowModality(Qt::NonModal);
    progresso.setMinimumDuration(0);
    progresso.show();
    progresso.repaint();
    const QString falha = RestauraBancoSQLite(db, origem, [&progresso](int feitas, int total) {
        // The percentage comes from pages: 128 of 512 pages shows 25.
        progresso.setValue(total > 0 ? feitas * 100 / total : 0);
        progresso.repaint();
    });
    progresso.close();
    if (!falha.isEmpty()) {
        qCWarning(lcCopia).noquote() << "restauração falhou:" << falha;
        dialogos().erro(u"A cópia de segurança não foi restaurada:\r%1\rOs dados continuam como estavam."_s.arg(falha));
        return false;
    }
    qCInfo(lcCopia).noquote() << "cópia de segurança restaurada de" << origem;
    // The trail of the restored data tells who put it back.
    if (Dados) {
        try {
            // Errors in this second log entry are ignored, because the restore has already
            // happened.
            Dados->GravaLog(6, textoLog);
        } catch (const store::StoreError &) {
        }
    }
    dialogos().informacao(u"A cópia de segurança foi restaurada.\rO programa será fechado; abra-o de novo "
                          "para trabalhar com os dados restaurados."_s);
    // quit ends the event loop once control returns to it, so main's exec returns and the program
    // ends.
    QCoreApplication::quit();
    return true;
}

bool FazCopiaDeSeguranca(store::Database &db, QWidget *dono)
{
    if (avisaSeServidor(db))
        return false;
    const QDate hoje = Relogio::hoje();
    const QString origem = db.info().path;
    // The suggested name is the database's folder plus tarvex-yyyy-MM-dd.db, using today's date
    // from Relogio.
    const QString sugestao = QFileInfo(origem).absoluteDir().filePath(
        u"tarvex-%1.db"_s.arg(hoje.toString(u"yyyy-MM-dd"_s)));
    const QString destino =
        dialogos().arquivoSalvar(u"Cópia de segurança"_s, u"Banco de dados do Tarvex (*.db)"_s, sugestao);
    if (destino.isEmpty())
        return false;
    // Writing onto the open file itself is refused, because the final rename would replace the
    // database in use.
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
    // A failure of registraData still returns true: the file was written and only the date went
    // unrecorded.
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
