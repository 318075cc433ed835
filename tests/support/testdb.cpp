#include "testdb.h"

#include "data/esquema.h"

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

// Runs an administrative statement on the test server's maintenance database.
void pgAdmin(const QString &sql)
{
    const QString name = QStringLiteral("tvx-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        const store::ConnectionInfo info = store::Database::parseUrl(pgServer());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(info.host);
        db.setPort(info.port);
        db.setUserName(info.user);
        db.setPassword(info.password);
        db.setDatabaseName(info.dbName);
        if (!db.open())
            qFatal("PostgreSQL de teste inacessível: %s", qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        if (!q.exec(sql))
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(name);
}
QString pgUrl(const QString &dbName)
{
    QUrl u(pgServer());
    u.setPath(QLatin1Char('/') + dbName);
    return u.toString();
}

// Creating the schema takes longer on PostgreSQL than copying a database
// that has it, so each test run makes it once.
struct SchemaTemplate {
    QString name;
    ~SchemaTemplate()
    {
        if (!name.isEmpty())
            pgAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }
};

QString schemaTemplate()
{
    static SchemaTemplate tpl;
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
        pgAdmin(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE %2").arg(m_pgName, tpl));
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
        pgAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
}

std::unique_ptr<store::Database> TestDatabase::workstation() const
{
    auto db = std::make_unique<store::Database>(tarvexSchema());
    db->open(m_url);
    return db;
}

int runOnEngines(QObject *suite, int argc, char **argv)
{
    int failed = 0;
    setCurrentEngine(store::Engine::SQLite);
    failed += QTest::qExec(suite, argc, argv) != 0;
    if (!pgServer().isEmpty()) {
        setCurrentEngine(store::Engine::PostgreSQL);
        failed += QTest::qExec(suite, argc, argv) != 0;
    } else {
        qInfo("TARVEX_TEST_PG não definido: testes só no SQLite.");
    }
    return failed;
}

} // namespace tvx::test
