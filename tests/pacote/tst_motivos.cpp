// What a workstation says when it cannot open its database. Each row puts a
// server or a file into one state an office really meets, runs the program
// (tarvex --banco URL --criar) and reads the sentence it prints: it must name
// the cause, never a password.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// The password the office's roles are created with. The pgpass-boa file carries it, and every
// PostgreSQL row checks that it never appears in the printed sentence.
const QString kSenhaBoa = QStringLiteral("Boa-7f3K9q");
// A second password that no role has. It is written to pgpass-ruim so the server refuses it, and
// it is also searched for in every message.
const QString kSenhaRuim = QStringLiteral("Ruim-2xW8p");

// True when the effective user id is 0. Root passes file permission checks, so the permission rows
// either run the program as nobody through runuser or are skipped.
bool souRoot()
{
    return ::geteuid() == 0;
}

} // namespace

class TstMotivos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void postgres_data();
    void postgres();
    void sqlite_data();
    void sqlite();

private:
    // What one run of the program left. codigo stays -1 when the run did not finish within the
    // timeout, and erro joins the text of every stderr line that began with the program's own
    // prefix.
    struct Saida {
        int codigo = -1;
        QString erro;
    };
    // Runs the copied program on url with --criar, in a clean environment and home. It uses the
    // named pgpass file under m_dir, or none when pgpass is empty; comoOutroUsuario takes effect
    // only as root.
    Saida roda(const QString &url, const QString &pgpass, bool comoOutroUsuario = false);
    void sql(const QString &comando);

    // Holds the copy of the program, the two home trees, the pgpass files and every SQLite file
    // the rows create; it is removed with its contents when the suite ends.
    QTemporaryDir m_dir;
    QString m_servidorDir; // the throwaway server's directory, when one was started
    // Port of the throwaway server, parsed from its URL. 0 means no server was started, and every
    // postgres row is then skipped.
    int m_porta = 0;
};

// Runs once before all rows. The copy, the homes and the pgpass files serve every row; the server
// part returns early when TARVEX_TEST_PG is empty, leaving m_porta at 0.
void TstMotivos::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Another user (nobody) runs some rows when the suite runs as root: it must
    // reach this directory and run its own copy of the program from it.
    QFile::setPermissions(m_dir.path(), QFile::permissions(m_dir.path()) | QFile::ExeGroup | QFile::ExeOther
                                            | QFile::ReadGroup | QFile::ReadOther);
    // The program runs from this copy, not from the build tree, so that nobody can reach it
    // through the directory opened just above.
    QVERIFY(QFile::copy(QStringLiteral(TARVEX_BIN), m_dir.filePath(QStringLiteral("tarvex"))));
    // Two separate homes. The one used by nobody must be writable by that user, hence the value
    // granting read, write and execute to owner, user, group and others.
    for (const char *casa : {"casa", "casa-outro"}) {
        QVERIFY(QDir().mkpath(m_dir.filePath(QLatin1String(casa))));
        QFile::setPermissions(m_dir.filePath(QLatin1String(casa)), QFileDevice::Permissions(0x7777));
    }

    // Each file holds one wildcard line, with host, port, database and user all "*", so libpq
    // offers its password for any connection.
    for (const auto &[nome, senha] : {std::pair{"pgpass-boa", kSenhaBoa}, std::pair{"pgpass-ruim", kSenhaRuim}}) {
        QFile f(m_dir.filePath(QLatin1String(nome)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("*:*:*:*:%1\n").arg(senha).toUtf8());
        f.close();
        // Only the owner can read it. The rows run as nobody are SQLite ones and name no pgpass
        // file anyway.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner); // libpq ignores a file others can read
    }

    // PostgreSQL is part of this run when the run names a server; these rows
    // need one of their own, whose pg_hba.conf asks the office's roles for a
    // password (the shared test server trusts everyone).
    if (qEnvironmentVariableIsEmpty("TARVEX_TEST_PG"))
        return;
    // The script starts a server and prints its URL on stdout; --dir-file makes it also write the
    // server's directory to that file.
    QProcess servidor;
    const QString dirFile = m_dir.filePath(QStringLiteral("pg-dir"));
    servidor.start(QStringLiteral("bash"), {QStringLiteral(TARVEX_SCRIPTS "/pg-test-server"), QStringLiteral("start"),
                                            QStringLiteral("--dir-file"), dirFile});
    QVERIFY(servidor.waitForFinished(120000));
    // The directory is read before the exit code is checked, so cleanupTestCase can still stop a
    // server whose start reported a failure.
    QFile dir(dirFile);
    if (dir.open(QIODevice::ReadOnly))
        m_servidorDir = QString::fromUtf8(dir.readAll()).trimmed();
    QVERIFY2(servidor.exitCode() == 0, servidor.readAllStandardError().constData());
    const QString url = QString::fromUtf8(servidor.readAllStandardOutput()).trimmed();
    // The first colon followed by digits and a slash gives the port: a URL ending in
    // ":5433/postgres" yields 5433.
    const auto porta = QRegularExpression(QStringLiteral(":(\\d+)/")).match(url);
    QVERIFY2(porta.hasMatch(), qPrintable(url));
    m_porta = porta.captured(1).toInt();

    // PostgreSQL uses the first line that matches, so order matters. The reject line for
    // tvx_fechado comes before the password line, so it refuses even tvx_dono there. A user named
    // on no line, such as tvx_outro, matches nothing and is refused before any password is asked.
    QFile hba(m_servidorDir + QStringLiteral("/data/pg_hba.conf"));
    QVERIFY(hba.open(QIODevice::WriteOnly | QIODevice::Truncate));
    hba.write("local all all trust\n"
              "host all postgres 127.0.0.1/32 trust\n"
              "host tvx_fechado all 127.0.0.1/32 reject\n"
              "host all tvx_dono,tvx_semlogin 127.0.0.1/32 scram-sha-256\n");
    hba.close();

    // A named connection, admin, that stays open for sql() until cleanupTestCase removes it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(m_porta);
    db.setUserName(QStringLiteral("postgres"));
    db.setDatabaseName(QStringLiteral("postgres"));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    // Makes the server read the rewritten pg_hba.conf without a restart; until then the old rules
    // apply.
    sql(QStringLiteral("SELECT pg_reload_conf()"));
    // One object per row. tvx_dono owns the working databases, and tvx_semlogin has a password but
    // cannot log in. tvx_fechado is refused by pg_hba.conf, and tvx_alheio, owned by postgres,
    // loses CONNECT for PUBLIC, so tvx_dono cannot enter it.
    sql(QStringLiteral("CREATE ROLE tvx_dono LOGIN PASSWORD '%1'").arg(kSenhaBoa));
    sql(QStringLiteral("CREATE ROLE tvx_semlogin NOLOGIN PASSWORD '%1'").arg(kSenhaBoa));
    sql(QStringLiteral("CREATE DATABASE tvx_escritorio OWNER tvx_dono"));
    sql(QStringLiteral("CREATE DATABASE tvx_fechado OWNER tvx_dono"));
    sql(QStringLiteral("CREATE DATABASE tvx_alheio"));
    sql(QStringLiteral("REVOKE CONNECT ON DATABASE tvx_alheio FROM PUBLIC"));
    // Owned by postgres: tvx_dono may connect but not create tables in it.
    sql(QStringLiteral("CREATE DATABASE tvx_sem_criar"));
}

// Stops the throwaway server only when its directory is known; with TARVEX_TEST_PG empty there is
// nothing to stop.
void TstMotivos::cleanupTestCase()
{
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    if (!m_servidorDir.isEmpty())
        QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral(TARVEX_SCRIPTS "/pg-test-server"), QStringLiteral("stop"), m_servidorDir});
}

// Runs one statement on the admin connection. A failure reports the statement together with the
// server's error text.
void TstMotivos::sql(const QString &comando)
{
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("admin")));
    QVERIFY2(q.exec(comando), qPrintable(comando + QStringLiteral(": ") + q.lastError().text()));
}

TstMotivos::Saida TstMotivos::roda(const QString &url, const QString &pgpass, bool comoOutroUsuario)
{
    // Every PG variable and TARVEX_BANCO is dropped, so the only connection settings the program
    // sees are the URL and the PGPASSFILE set below.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &nome : env.keys())
        if (nome.startsWith(QLatin1String("PG")) || nome == QLatin1String("TARVEX_BANCO"))
            env.remove(nome);
    // Outside root the row runs as the current user, whose permissions already apply.
    const bool outro = comoOutroUsuario && souRoot();
    // Fresh home and XDG directories keep the program from reading or writing the running user's
    // own configuration.
    const QString casa = m_dir.filePath(outro ? QStringLiteral("casa-outro") : QStringLiteral("casa"));
    env.insert(QStringLiteral("HOME"), casa);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), casa + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), casa + QStringLiteral("/data"));
    // With no pgpass named, PGPASSFILE points at sem-pgpass, a file never created, so the station
    // has no password at all.
    env.insert(QStringLiteral("PGPASSFILE"), pgpass.isEmpty() ? m_dir.filePath(QStringLiteral("sem-pgpass"))
                                                              : m_dir.filePath(pgpass));
    QStringList comando{m_dir.filePath(QStringLiteral("tarvex")), QStringLiteral("--banco"), url,
                        QStringLiteral("--criar")};
    // env, on the far side of runuser, sets the three home variables again, so the run as nobody
    // uses casa-outro whatever runuser does to the environment.
    if (outro) {
        QStringList prefixo{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("nobody"),
                            QStringLiteral("--"), QStringLiteral("env")};
        for (const QString &nome : {QStringLiteral("HOME"), QStringLiteral("XDG_CONFIG_HOME"),
                                    QStringLiteral("XDG_DATA_HOME")})
            prefixo << nome + QLatin1Char('=') + env.value(nome);
        comando = prefixo + comando;
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(m_dir.path());
    // The first word, either the program or runuser, is taken off the list, and the rest become
    // its arguments.
    p.start(comando.takeFirst(), comando);
    Saida s;
    // A run still going after 60 s leaves codigo at -1, which no row accepts.
    if (!p.waitForFinished(60000))
        return s;
    s.codigo = p.exitCode();
    // Only the program's own message: the store's log lines go to stderr too.
    for (const QString &linha : QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n')))
        if (linha.startsWith(QLatin1String("tarvex: ")))
            s.erro += linha.mid(8);
    return s;
}

// Each row is one login against the throwaway server, paired with the sentence expected inside the
// message.
void TstMotivos::postgres_data()
{
    QTest::addColumn<QString>("usuarioBanco"); // user@host:port/database, @PORTA@ for the test server
    QTest::addColumn<QString>("pgpass");
    QTest::addColumn<QString>("motivo");       // empty: the database opens

    const QString boa = QStringLiteral("pgpass-boa");
    QTest::newRow("tudo certo") << "tvx_dono@127.0.0.1:@PORTA@/tvx_escritorio" << boa << QString();
    // This row names port 1 instead of @PORTA@, so the connection never reaches the test server.
    QTest::newRow("servidor desligado")
        << "tvx_dono@127.0.0.1:1/tvx_escritorio" << boa
        << "O servidor PostgreSQL em 127.0.0.1:1 não respondeu: confira se ele está ligado";
    QTest::newRow("estação sem senha")
        << "tvx_dono@127.0.0.1:@PORTA@/tvx_escritorio" << QString()
        << "O servidor pede uma senha para o usuário tvx_dono e esta estação não tem nenhuma";
    QTest::newRow("senha recusada")
        << "tvx_dono@127.0.0.1:@PORTA@/tvx_escritorio" << QStringLiteral("pgpass-ruim")
        << "O servidor recusou a senha do usuário tvx_dono (ou esse usuário não existe): confira a senha no arquivo";
    QTest::newRow("banco inexistente")
        << "tvx_dono@127.0.0.1:@PORTA@/tvx_nada" << boa << "O banco tvx_nada não existe no servidor 127.0.0.1";
    QTest::newRow("sem permissão no banco")
        << "tvx_dono@127.0.0.1:@PORTA@/tvx_alheio" << boa
        << "O usuário tvx_dono não tem permissão para entrar no banco tvx_alheio.";
    QTest::newRow("papel sem login")
        << "tvx_semlogin@127.0.0.1:@PORTA@/tvx_escritorio" << boa
        << "O usuário tvx_semlogin não tem permissão para entrar no servidor PostgreSQL (o papel não tem LOGIN).";
    // tvx_outro exists as no role, but the pg_hba.conf refusal comes first, so the message names
    // the station and not the password.
    QTest::newRow("estação fora do pg_hba.conf")
        << "tvx_outro@127.0.0.1:@PORTA@/tvx_escritorio" << boa
        << "O servidor não aceita conexões desta estação para o usuário tvx_outro no banco tvx_escritorio";
    QTest::newRow("estação recusada pelo pg_hba.conf")
        << "tvx_dono@127.0.0.1:@PORTA@/tvx_fechado" << boa
        << "O servidor não aceita conexões desta estação para o usuário tvx_dono no banco tvx_fechado";
    // The database opens, since tvx_dono may connect, but creating the tables is refused. This is
    // the one row whose sentence need not start with the opening prefix.
    QTest::newRow("banco de outro dono")
        << "tvx_dono@127.0.0.1:@PORTA@/tvx_sem_criar" << boa
        << "O usuário tvx_dono não tem permissão para esta operação no banco tvx_sem_criar";
}

void TstMotivos::postgres()
{
    if (m_porta == 0)
        QSKIP("PostgreSQL is not part of this run (TARVEX_TEST_PG is empty)");
    QFETCH(QString, usuarioBanco);
    QFETCH(QString, pgpass);
    QFETCH(QString, motivo);
    // The data is copied before replace, which changes the string it is called on.
    const QString url = QStringLiteral("postgresql://") + QString(usuarioBanco).replace(QStringLiteral("@PORTA@"),
                                                                                       QString::number(m_porta));
    const Saida s = roda(url, pgpass);
    // An empty motivo expects success; if the program failed anyway, erro is shown.
    if (motivo.isEmpty()) {
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        return;
    }
    // A refused opening must end with exit code 1.
    QCOMPARE(s.codigo, 1);
    QVERIFY2(s.erro.startsWith(QStringLiteral("Não foi possível abrir o banco de dados %1. ").arg(url))
                 || QTest::currentDataTag() == QLatin1String("banco de outro dono"), // opened; the tables were refused
             qPrintable(s.erro));
    QVERIFY2(s.erro.contains(motivo), qPrintable(s.erro));
    QVERIFY2(!s.erro.contains(kSenhaBoa) && !s.erro.contains(kSenhaRuim), qPrintable(s.erro));
}

// Paths and messages carry @DIR@, which sqlite() replaces with the temporary directory's path.
void TstMotivos::sqlite_data()
{
    QTest::addColumn<QString>("arquivo");     // under the test's directory
    QTest::addColumn<QString>("preparo");     // what is made there first
    QTest::addColumn<bool>("semSerDono");     // needs a user whose permissions count (not root)
    QTest::addColumn<QString>("motivo");

    // No preparation: the row's directories are never made.
    QTest::newRow("pasta inexistente") << "nao/existe/tarvex.db" << QString() << false
                                       << "A pasta do banco de dados não existe: @DIR@/nao/existe.";
    QTest::newRow("pasta no lugar do arquivo") << "pasta" << "pasta" << false << "@DIR@/pasta é uma pasta";
    QTest::newRow("arquivo que não é banco") << "lixo.db" << "lixo" << false
                                             << "O arquivo @DIR@/lixo.db não é um banco de dados do Tarvex.";
    QTest::newRow("pasta só de leitura, banco novo")
        << "fechada/tarvex.db" << "pasta-fechada" << true
        << "Sem permissão para criar o banco de dados na pasta @DIR@/fechada.";
    QTest::newRow("arquivo só de leitura") << "aberta/leitura.db" << "arquivo-fechado" << true
                                           << "Sem permissão para gravar no arquivo @DIR@/aberta/leitura.db.";
    QTest::newRow("pasta só de leitura, arquivo gravável")
        << "fechada2/tarvex.db" << "arquivo-em-pasta-fechada" << true
        << "Sem permissão para gravar na pasta @DIR@/fechada2, onde o banco de dados guarda seus arquivos";
}

void TstMotivos::sqlite()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, preparo);
    QFETCH(bool, semSerDono);
    QFETCH(QString, motivo);
    // Root ignores file permissions, so a semSerDono row needs runuser to run as nobody. Without
    // runuser the row cannot show the refusal.
    if (semSerDono && souRoot() && QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty())
        QSKIP("running as root without runuser: file permissions do not apply");

    const QString caminho = m_dir.filePath(arquivo);
    const QString pasta = QFileInfo(caminho).absolutePath();
    // A first successful run with --criar, as the current user, makes a real database for the rows
    // that change its permissions afterward.
    const auto criaBanco = [this, &caminho] { return roda(QStringLiteral("sqlite:") + caminho, QString()).codigo == 0; };
    // Read and enter for owner, group and others, with write for no one.
    const auto leitura = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                         | QFile::ExeOther;
    if (preparo == QLatin1String("pasta")) {
        QVERIFY(QDir().mkpath(caminho));
    } else if (preparo == QLatin1String("lixo")) {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    } else if (preparo == QLatin1String("pasta-fechada")) {
        QVERIFY(QDir().mkpath(pasta));
        QVERIFY(QFile::setPermissions(pasta, leitura));
    } else if (preparo == QLatin1String("arquivo-fechado")) {
        QVERIFY(QDir().mkpath(pasta));
        QVERIFY(QFile::setPermissions(pasta, QFileDevice::Permissions(0x7777))); // anyone may add files here
        QVERIFY(criaBanco());
        QVERIFY(QFile::setPermissions(caminho, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (preparo == QLatin1String("arquivo-em-pasta-fechada")) {
        QVERIFY(QDir().mkpath(pasta));
        QVERIFY(criaBanco());
        QVERIFY(QFile::setPermissions(caminho, QFileDevice::Permissions(0x6666)));
        QVERIFY(QFile::setPermissions(pasta, leitura));
    }

    const Saida s = roda(QStringLiteral("sqlite:") + caminho, QString(), semSerDono);
    // The folder gets owner write back so QTemporaryDir can delete it. For the row whose folder
    // was never made, the call has no file to change.
    QFile::setPermissions(pasta, leitura | QFile::WriteOwner); // so that the directory can be removed
    QCOMPARE(s.codigo, 1);
    QVERIFY2(s.erro.startsWith(QStringLiteral("Não foi possível abrir o banco de dados sqlite:")), qPrintable(s.erro));
    // @DIR@ becomes m_dir's path; for example, "@DIR@/pasta é uma pasta" turns into the full path
    // of the pasta directory.
    QVERIFY2(s.erro.contains(QString(motivo).replace(QStringLiteral("@DIR@"), m_dir.path())), qPrintable(s.erro));
}

// QTEST_GUILESS_MAIN starts a core application only, since no widget is built.
QTEST_GUILESS_MAIN(TstMotivos)
#include "tst_motivos.moc"
