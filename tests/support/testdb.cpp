#include "testdb.h"

#include "data/esquema.h"
#include "data/senha.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrl>
#include <QUuid>

namespace tvx::test {
namespace {
store::Engine g_engine = store::Engine::SQLite;

QString pgServer()
{
    return qEnvironmentVariable("TARVEX_TEST_PG");
}

// The connection to the test server's maintenance database, opened once.
QSqlDatabase pgAdminDb()
{
    static const QString name = QStringLiteral("tvx-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    if (!QSqlDatabase::contains(name)) {
        const store::ConnectionInfo info = store::Database::parseUrl(pgServer());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(info.host);
        db.setPort(info.port);
        db.setUserName(info.user);
        db.setPassword(info.password);
        db.setDatabaseName(info.dbName);
        if (!db.open())
            qFatal("PostgreSQL de teste inacessível: %s", qPrintable(db.lastError().text()));
    }
    return QSqlDatabase::database(name, false);
}

// Runs an administrative statement on the test server's maintenance database.
void pgAdmin(const QString &sql)
{
    QSqlQuery q(pgAdminDb());
    if (!q.exec(sql))
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// Test databases are dropped once no backend is left in them. Dropping one
// right after the test closed its connections made the server wait for the
// exiting backends in steps of 100 ms, which was most of a suite's time.
struct Descarte {
    QStringList pendentes;
    void descarta(bool esperando)
    {
        QStringList ainda;
        for (const QString &nome : std::as_const(pendentes)) {
            if (!esperando) {
                QSqlQuery q(pgAdminDb());
                q.prepare(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ?"));
                q.addBindValue(nome);
                if (!q.exec() || !q.next() || q.value(0).toInt() > 0) {
                    ainda << nome;
                    continue;
                }
            }
            pgAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nome));
        }
        pendentes = ainda;
    }
};

Descarte &descarte()
{
    static Descarte d;
    return d;
}

QString pgUrl(const QString &dbName)
{
    QUrl u(pgServer());
    u.setPath(QLatin1Char('/') + dbName);
    return u.toString();
}

// Creating the schema takes longer on PostgreSQL than copying a database
// that has it, so each test run makes it once; runOnEngines drops it.
struct SchemaTemplate {
    QString name;
};

SchemaTemplate &modelo()
{
    static SchemaTemplate tpl;
    return tpl;
}

QString schemaTemplate()
{
    SchemaTemplate &tpl = modelo();
    if (tpl.name.isEmpty()) {
        const QString name = QStringLiteral("tvx_tpl_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        pgAdmin(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(name));
        {
            store::Database db(tarvexSchema());
            db.open(pgUrl(name));
            db.createOrUpgrade();
        }
        tpl.name = name;
    }
    return tpl.name;
}
} // namespace

store::Engine currentEngine()
{
    return g_engine;
}

void setCurrentEngine(store::Engine engine)
{
    g_engine = engine;
}

QString engineName()
{
    return g_engine == store::Engine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
}

TestDatabase::TestDatabase(store::Engine engine, bool withSchema) : m_engine(engine)
{
    if (engine == store::Engine::SQLite) {
        m_url = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("tarvex.db"));
    } else {
        m_pgName = QStringLiteral("tvx_t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        const QString tpl = withSchema ? schemaTemplate() : QStringLiteral("template0");
        descarte().descarta(false);
        // A plain copy of the template's files: far cheaper than copying it
        // page by page through the write-ahead log, the server's default.
        pgAdmin(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE %2 STRATEGY FILE_COPY").arg(m_pgName, tpl));
        m_url = pgUrl(m_pgName);
        return; // copied from the template with its schema
    }
    if (withSchema) {
        store::Database db(tarvexSchema());
        db.open(m_url);
        db.createOrUpgrade();
    }
}

TestDatabase::~TestDatabase()
{
    if (!m_pgName.isEmpty())
        descarte().pendentes << m_pgName;
}

std::unique_ptr<store::Database> TestDatabase::workstation() const
{
    auto db = std::make_unique<store::Database>(tarvexSchema());
    db->open(m_url);
    return db;
}

int runOnEngines(QObject *suite, int argc, char **argv)
{
    // What the suites check of passwords does not depend on the hash's cost.
    UsaCustoMinimoDeSenha();
    int failed = 0;
    setCurrentEngine(store::Engine::SQLite);
    failed += QTest::qExec(suite, argc, argv) != 0;
    if (!pgServer().isEmpty()) {
        setCurrentEngine(store::Engine::PostgreSQL);
        failed += QTest::qExec(suite, argc, argv) != 0;
        // Everything the run made on the server goes while Qt's SQL drivers
        // are still loaded.
        descarte().descarta(true);
        if (!modelo().name.isEmpty())
            pgAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(std::exchange(modelo().name, {})));
        const QString admin = pgAdminDb().connectionName();
        QSqlDatabase::database(admin, false).close();
        QSqlDatabase::removeDatabase(admin);
    } else {
        qInfo("TARVEX_TEST_PG não definido: testes só no SQLite.");
    }
    return failed;
}

} // namespace tvx::test
