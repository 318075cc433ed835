/*
 * Opens and keeps one connection to a SQLite file or a PostgreSQL server, chosen from the command
 * line, the environment, the saved settings or a default file, and brings its schema up to the
 * program's version. Statements run through exec() and execPrepared(), which also bring the
 * sort-key columns of the texts they write up to date, or through select() and execute(), which
 * reuse prepared statements from a small cache. Transactions nest: the outermost level is the
 * engine's and each inner one is a savepoint, with m_txDepth counting the levels. Engine errors
 * become a StoreError carrying a condition and a message for the user. The lock manager starts
 * only once the connection has a schema version.
 */
#include "store/database.h"

#include "store/collation.h"
#include "store/ddl.h"
#include "store/locks.h"
#include "store/log.h"
#include "store/openfailure.h"
#include "store/textsearch.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <sqlite3.h>
#include <utility>

namespace tvx::store {
namespace {

// Read and write for the owner alone; applied to the settings file, which may hold the server
// password.
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Only the file name is taken from this QSettings; the values are read and written by separate
// instances using the same two names.
QString settingsPath()
{
    return QSettings(QStringLiteral("Tarvex"), QStringLiteral("Tarvex")).fileName();
}

// The settings file may hold the server password: nobody but its owner reads it.
void restrictSettingsFile()
{
    QFile file(settingsPath());
    // The user bits are tolerated beside the owner's. Any group, other or execute bit sets the
    // file to owner-only, and a file that is already owner-only is left untouched.
    if (file.exists() && (file.permissions() & ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser))) {
        if (file.setPermissions(kOwnerOnly))
            qCInfo(lcStore) << "configurações restritas ao dono:" << file.fileName();
        else
            qCWarning(lcStore) << "não foi possível restringir as permissões de" << file.fileName();
    }
}

} // namespace

QString ConnectionInfo::displayUrl() const
{
    if (engine == Engine::SQLite)
        return QStringLiteral("sqlite:") + path;
    return QStringLiteral("postgresql://%1%2:%3/%4")
        .arg(user.isEmpty() ? QString() : user + QLatin1Char('@'), host)
        .arg(port)
        .arg(dbName);
}

// The schema is held by pointer, so it must outlive this object. The lock manager receives this
// database but is started only by open() or createOrUpgrade(), once a schema version exists.
Database::Database(const Schema &schema) : m_schema(&schema), m_locks(std::make_unique<LockManager>(*this)) {}

Database::~Database()
{
    // close() also rolls back a transaction that is still open.
    close();
}

QString Database::resolveUrl(const QStringList &args)
{
    // Precedence: '--banco value' given as two arguments, then '--banco=value', then the
    // environment variable, then the saved setting, then the default file. A '--banco' given as
    // the last argument, with no value after it, is ignored because the loop stops one element
    // before the end.
    for (qsizetype i = 0; i + 1 < args.size(); ++i)
        if (args.at(i) == QLatin1String("--banco"))
            return args.at(i + 1);
    for (const QString &a : args)
        if (a.startsWith(QLatin1String("--banco=")))
            return a.mid(8);
    const QString env = qEnvironmentVariable("TARVEX_BANCO");
    if (!env.isEmpty())
        return env;
    QSettings settings(QStringLiteral("Tarvex"), QStringLiteral("Tarvex"));
    const QString configured = settings.value(QStringLiteral("banco/url")).toString();
    if (!configured.isEmpty())
        return configured;
    return defaultUrl();
}

QString Database::defaultUrl()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Falls back to a folder under the home directory when Qt knows no writable application data
    // location. The file itself is not created here.
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.local/share/Tarvex");
    return QStringLiteral("sqlite:") + QDir(dir).filePath(QStringLiteral("tarvex.db"));
}

QString Database::configuredPassword()
{
    QSettings settings(QStringLiteral("Tarvex"), QStringLiteral("Tarvex"));
    const QString password = settings.value(QStringLiteral("banco/senha")).toString();
    // The permissions are checked only when a password is actually stored.
    if (!password.isEmpty())
        restrictSettingsFile(); // written by hand or by an older version, perhaps readable by all
    return password;
}

void Database::saveConnectionSettings(const QString &url, const QString &password)
{
    const QString path = settingsPath();
    // On first use the settings directory may not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // Created owner-only before anything is written into it; rewrites keep the mode.
        QFile file(path);
        // The file is created empty and made owner-only before QSettings writes anything to it, so
        // the password never sits in a file that others can read.
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.close();
        file.setPermissions(kOwnerOnly);
    }
    {
        QSettings settings(QStringLiteral("Tarvex"), QStringLiteral("Tarvex"));
        settings.setValue(QStringLiteral("banco/url"), url);
        if (password.isEmpty())
            settings.remove(QStringLiteral("banco/senha"));
        else
            settings.setValue(QStringLiteral("banco/senha"), password);
        // sync() forces the write now, so that a failure to write is reported here as a StoreError
        // instead of being lost.
        settings.sync();
        if (settings.status() != QSettings::NoError)
            throw StoreError(Condition::Other,
                             QStringLiteral("Não foi possível gravar as configurações em %1.").arg(path));
    }
    // Checked once more after the write. A failure here is only logged, because the settings
    // themselves are already saved.
    if (!QFile(path).setPermissions(kOwnerOnly))
        qCWarning(lcStore) << "não foi possível restringir as permissões de" << path;
}

ConnectionInfo Database::parseUrl(const QString &url)
{
    ConnectionInfo info;
    const QString text = url.trimmed();
    if (text.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        QString path = text.mid(7);
        if (path.startsWith(QLatin1String("//")))
            path = path.mid(2);
        if (path.isEmpty())
            throw StoreError(Condition::ConnectionFailed,
                             QStringLiteral("Endereço do banco de dados inválido: falta o caminho do arquivo."));
        info.engine = Engine::SQLite;
        info.path = path == QLatin1String(":memory:") ? path : QFileInfo(path).absoluteFilePath();
        return info;
    }
    if (text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)) {
        // For PostgreSQL both a host and a database name are required, unless a service query item
        // supplies them.
        const QUrl u(text, QUrl::StrictMode);
        // A service of pg_service.conf may name the server and the database.
        const bool service = QUrlQuery(u).hasQueryItem(QStringLiteral("service"));
        // u.path() includes the leading slash, so a size below 2 means no database name was given.
        if (!u.isValid() || (!service && (u.host().isEmpty() || u.path().size() < 2)))
            throw StoreError(Condition::ConnectionFailed,
                             QStringLiteral("Endereço do banco de dados inválido: use postgresql://usuario@servidor:porta/banco."));
        info.engine = Engine::PostgreSQL;
        info.host = u.host();
        // The port defaults to 5432 only when no service is named. With a service, -1 leaves the
        // port unset so that the service's own port applies.
        info.port = u.port(service ? -1 : 5432);
        info.user = u.userName();
        info.password = u.password();
        // mid(1) drops the leading slash of the path.
        info.dbName = u.path().mid(1);
        info.options = u.query();
        return info;
    }
    // Only the part after the last '@' is quoted back, so a user and password written before it
    // stay out of the message.
    throw StoreError(Condition::ConnectionFailed,
                     QStringLiteral("Endereço do banco de dados inválido: \"%1\". Use sqlite:/caminho/tarvex.db ou "
                                    "postgresql://usuario@servidor:porta/banco.")
                         .arg(text.section(QLatin1Char('@'), -1)));
}

// libpq options: ours, then those of the URL's query (service, sslmode...).
QString Database::connectOptions(const ConnectionInfo &info)
{
    // Options are joined as key=value pairs separated by ';'. A URL query of ?sslmode=require
    // gives connect_timeout=10;application_name=tarvex;sslmode=require.
    QStringList options{QStringLiteral("connect_timeout=10"), QStringLiteral("application_name=tarvex")};
    for (const auto &[key, value] : QUrlQuery(info.options).queryItems(QUrl::FullyDecoded)) {
        if (key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            continue; // a password never travels in the address
        // Keys and values are limited to a plain character set because they are joined with '='
        // and ';'. A ';', '=' or space inside a value would change how the option string is split.
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:@-]*$"));
        if (!plain.match(key).hasMatch() || !plain.match(value).hasMatch())
            throw StoreError(Condition::ConnectionFailed,
                             QStringLiteral("Opção inválida no endereço do banco de dados: %1.").arg(key));
        options << key + QLatin1Char('=') + value;
    }
    return options.join(QLatin1Char(';'));
}

void Database::open(const ConnectionInfo &info)
{
    // Any previous connection is closed first. Every open gets a fresh session id and with it a
    // connection name that no other Database holds in Qt's connection registry.
    close();
    m_info = info;
    m_keepSortKeys = false; // until the file is known to have its key columns
    m_sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_connectionName = QStringLiteral("tarvex-") + m_sessionId;
    const bool pg = info.engine == Engine::PostgreSQL;
    QSqlDatabase db = QSqlDatabase::addDatabase(pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_connectionName);
    // An unknown driver still registers the name, so the name is removed before throwing.
    if (!db.isValid()) {
        QSqlDatabase::removeDatabase(m_connectionName);
        throw StoreError(Condition::ConnectionFailed,
                         QStringLiteral("O driver do banco de dados (%1) não está instalado.")
                             .arg(pg ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite")));
    }
    if (pg) {
        db.setHostName(info.host);
        db.setPort(info.port);
        db.setDatabaseName(info.dbName);
        if (!info.user.isEmpty())
            db.setUserName(info.user);
        // Without a configured password none is sent, so that libpq's own
        // sources apply: PGPASSWORD, ~/.pgpass, the service file.
        QString password = info.password;
        // A password in the address takes precedence over the one saved in the settings.
        if (password.isEmpty())
            password = configuredPassword();
        if (!password.isEmpty())
            db.setPassword(password);
        db.setConnectOptions(connectOptions(info));
    } else if (info.path != QLatin1String(":memory:")) {
        // A problem reported for the file stops the open with that message before the driver
        // touches the file.
        if (const QString problem = sqliteFileProblem(info.path); !problem.isEmpty())
            throw StoreError(Condition::ConnectionFailed, problem);
        db.setDatabaseName(info.path);
        // The busy wait is passed as a driver option, so the open itself applies it. An in-memory
        // database belongs to its one connection and gets no busy wait.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
    } else {
        db.setDatabaseName(info.path);
    }
    if (!db.open()) {
        const QString detail = db.lastError().text();
        // The handle is released before removeDatabase(), which warns when a QSqlDatabase for the
        // name is still alive.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        m_connectionName.clear();
        throw StoreError(Condition::ConnectionFailed, openFailureMessage(info, detail), detail);
    }
    if (!pg) {
        // The driver's handle is a QVariant holding the sqlite3 pointer. A null pointer makes
        // registration fail, and the half-opened connection is closed.
        QVariant handle = db.driver()->handle();
        auto *sqlite = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr;
        if (!registerSqliteFunctions(sqlite)) {
            close();
            throw StoreError(Condition::ConnectionFailed, QStringLiteral("Falha ao preparar o banco de dados SQLite."));
        }
        try {
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
            exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
            // A save's savepoint copies the pages it changes to a journal of
            // its own: kept in memory rather than written to a file.
            exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
        } catch (const StoreError &e) {
            close();
            throw StoreError(Condition::ConnectionFailed, openFailureMessage(info, e.detail()), e.detail());
        }
    } else {
        exec(QStringLiteral("SET client_min_messages = warning"));
        // Applies the stored busy wait as PostgreSQL's lock_timeout, now that the connection is
        // open.
        setBusyTimeoutMs(m_busyTimeoutMs);
    }
    // Version 0 means the file has no schema table or no version row. Such a file gets its locks
    // only from createOrUpgrade().
    const int version = schemaVersion();
    // A file of this version without the old collation has its key columns.
    m_keepSortKeys = m_schema && version == m_schema->version && !hasOldTextFormat();
    if (version > 0)
        m_locks->start();
}

void Database::setBusyTimeoutMs(int ms)
{
    // The value is stored even while closed, so that the next open() applies it.
    m_busyTimeoutMs = ms;
    if (!isOpen())
        return;
    // How long a write waits for another workstation's before giving up with
    // DatabaseBusy: SQLite's busy wait, PostgreSQL's lock wait.
    if (m_info.engine == Engine::SQLite)
        exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
    else
        exec(QStringLiteral("SET lock_timeout = %1").arg(ms));
}

void Database::close()
{
    // Does nothing when closed or never opened. An open transaction is rolled back whole: forcing
    // the depth to 1 makes rollback() issue the engine's ROLLBACK rather than undo a single
    // savepoint. A failure is only logged, since close() also runs from the destructor.
    if (m_connectionName.isEmpty())
        return;
    if (isOpen()) {
        if (m_txDepth > 0) {
            m_txDepth = 1;
            try {
                rollback();
            } catch (const StoreError &e) {
                qCWarning(lcStore) << "ROLLBACK ao fechar a conexão falhou:" << e.detail();
            }
            m_txDepth = 0;
        }
        m_locks->stop();
    }
    m_statements.clear(); // before the connection goes
    {
        // The copy is kept in its own scope so that it is gone before removeDatabase().
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    // The work table definitions are forgotten together with the connection they were made on.
    m_workTables.clear();
}

bool Database::isOpen() const
{
    // Passing false to database() only looks up the connection; it never opens one.
    return !m_connectionName.isEmpty() && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase Database::sql() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

int Database::schemaVersion()
{
    // Returns 0 both for a file without the tvx_schema table and for an empty table, since MAX()
    // of no rows is NULL and reads as 0.
    const bool pg = m_info.engine == Engine::PostgreSQL;
    QSqlQuery probe = exec(pg ? QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                               "AND table_name = 'tvx_schema'")
                              : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'tvx_schema'"));
    if (!probe.next())
        return 0;
    QSqlQuery q = exec(QStringLiteral("SELECT MAX(versao) FROM tvx_schema"));
    return q.next() ? q.value(0).toInt() : 0;
}

static QStringList existingColumns(Database &db, const QString &table)
{
    // Lower-cased column names. An empty list means the table does not exist. PostgreSQL keeps
    // unquoted names in lower case, so the table name is lowered for its lookup.
    QStringList cols;
    if (db.engine() == Engine::PostgreSQL) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                             "current_schema() AND table_name = ?"),
                              {table.toLower()});
        while (q.next())
            cols << q.value(0).toString().toLower();
    } else {
        QSqlQuery q = db.exec(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
        while (q.next())
            cols << q.value(0).toString().toLower();
    }
    return cols;
}

// Files written before the sort-key columns named the collation PTBR in
// their columns and indexes (PostgreSQL: the collation ptbr), which other
// tools cannot read.
bool Database::hasOldTextFormat()
{
    // One match anywhere in the stored CREATE statements is enough to mark the file as old.
    if (m_info.engine == Engine::SQLite)
        return exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE sql LIKE '%COLLATE PTBR%' LIMIT 1")).next();
    return exec(QStringLiteral("SELECT 1 FROM pg_collation WHERE collname = 'ptbr' AND collnamespace = "
                               "current_schema()::regnamespace"))
        .next();
}

// SQLite cannot change a column's collation: the table is made again and
// its rows copied, keys and autoincrement counter included.
void Database::rebuildSqliteTable(const TableDef &table)
{
    // Indexes and triggers are dropped first, since the renamed table keeps them and their names
    // would clash with the ones the new table creates. The condition "sql IS NOT NULL" leaves out
    // SQLite's automatic indexes, which cannot be dropped.
    const QStringList have = existingColumns(*this, table.name);
    QStringList objects;
    {
        QSqlQuery q = exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL "
                                          "AND type IN ('index', 'trigger')"),
                           {table.name});
        while (q.next())
            objects << QStringLiteral("DROP %1 IF EXISTS %2").arg(q.value(0).toString().toUpper(), q.value(1).toString());
    }
    for (const QString &sql : objects)
        exec(sql);
    const QString old = table.name + QStringLiteral("_antiga");
    exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table.name, old));
    for (const QString &sql : createTableSql(m_info.engine, table))
        exec(sql);
    // Only the columns the old table already had are copied. Columns declared later take their
    // defaults.
    QStringList common;
    for (const ColumnDef &c : table.columns)
        if (have.contains(c.name.toLower()))
            common << c.name;
    exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(table.name, common.join(QStringLiteral(", ")), old));
    // The counter becomes the larger of the old and new entries, so ids are never reused. For
    // example, an old counter of 120 with a highest remaining id of 100 keeps 120, not 100.
    if (table.hasAutoInc() && exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'")).next())
        exec(QStringLiteral("UPDATE sqlite_sequence SET seq = (SELECT MAX(seq) FROM sqlite_sequence WHERE name IN (?, ?)) "
                            "WHERE name = ?"),
             {table.name, old, table.name});
    exec(QStringLiteral("DROP TABLE %1").arg(old));
}

// PostgreSQL changes the collation in place; the indexes are made again on
// the sort-key columns.
void Database::dropOldPostgresCollation()
{
    // Every declared index is dropped here and made again later by createIndexSql() in
    // createOrUpgrade().
    for (const TableDef &table : m_schema->tables) {
        for (const IndexDef &index : table.indexes)
            exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(sqlIndexName(table, index)));
        // Only the columns that PostgreSQL reports with the ptbr collation and that the schema
        // knows are altered.
        QSqlQuery q = exec(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                          "current_schema() AND table_name = ? AND collation_name = 'ptbr'"),
                           {table.name.toLower()});
        QStringList columns;
        while (q.next())
            columns << q.value(0).toString();
        for (const QString &name : std::as_const(columns))
            if (const ColumnDef *c = table.column(name))
                exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 COLLATE \"default\"")
                         .arg(table.name, c->name, sqlColumnType(m_info.engine, *c, false)));
    }
}

bool Database::createOrUpgrade()
{
    // Returns false when the file is already current and true after an upgrade. A file from a
    // newer version is refused before anything is written.
    const int current = schemaVersion();
    if (current > m_schema->version)
        throw StoreError(Condition::ConnectionFailed,
                         QStringLiteral("O banco de dados é de uma versão mais nova do Tarvex (esquema %1). Atualize o "
                                        "programa.")
                             .arg(current));
    // A new, empty file (version 0) has no old text format to convert.
    const bool oldText = current > 0 && hasOldTextFormat();
    if (current == m_schema->version && !oldText) {
        m_keepSortKeys = true;
        return false;
    }
    qCInfo(lcStore) << "banco" << m_info.displayUrl() << "no esquema" << current << "; atualizando para"
                    << m_schema->version << (oldText ? "e tirando a ordenação própria do arquivo" : "");
    // The whole upgrade is one transaction. If anything throws, the Transaction's destructor rolls
    // it back and the file keeps its previous version.
    Transaction tx(*this);
    // Every table's keys are written at the end of the upgrade.
    m_keepSortKeys = false;
    if (oldText && m_info.engine == Engine::PostgreSQL)
        dropOldPostgresCollation();
    // These run before the schema's own tables.
    for (const QString &sql : internalSql(m_info.engine))
        exec(sql);
    for (const TableDef &table : m_schema->tables) {
        const QStringList have = existingColumns(*this, table.name);
        // No columns means no table: it is created and then filled with its seed rows.
        if (have.isEmpty()) {
            for (const QString &sql : createTableSql(m_info.engine, table))
                exec(sql);
            for (const QStringList &row : table.seedRows)
                insertSeed(table, row);
            continue;
        }
        // The rebuilt table is created with every declared column, so no columns are added to it
        // afterwards.
        if (oldText && m_info.engine == Engine::SQLite) {
            rebuildSqliteTable(table);
            continue;
        }
        // An older schema: add what later versions declared.
        for (const ColumnDef &c : table.columns)
            if (!have.contains(c.name.toLower()))
                exec(addColumnSql(m_info.engine, table, c));
        // Adds the missing sort-key column beside each column of the table that is kept in order.
        for (int i : table.sortKeyColumns()) {
            const QString key = sortKeyColumn(table.columns.at(i).name);
            if (!have.contains(key.toLower()))
                exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table.name, key, sortKeyColumnType(m_info.engine)));
        }
        for (const QString &sql : createIndexSql(m_info.engine, table))
            exec(sql);
    }
    for (const QString &sql : restrictionSql(m_info.engine, *m_schema))
        exec(sql);
    // After the tables: one rebuilt above lost its triggers, and the index
    // is filled again from its rows.
    for (const TextSearchDef &search : textSearches(*m_schema))
        createTextSearch(*this, search);
    // Fills in or corrects every key, since key upkeep was off while columns were being added and
    // tables rebuilt.
    for (const TableDef &table : m_schema->tables)
        refreshSortKeys(table);
    if (oldText && m_info.engine == Engine::PostgreSQL)
        exec(QStringLiteral("DROP COLLATION IF EXISTS ptbr"));
    // The version table keeps a single row.
    exec(QStringLiteral("DELETE FROM tvx_schema"));
    exec(QStringLiteral("INSERT INTO tvx_schema (versao) VALUES (?)"), {m_schema->version});
    tx.commit();
    // Key upkeep and locks resume only after the commit.
    m_keepSortKeys = true;
    m_locks->start();
    return true;
}

void Database::insertSeed(const TableDef &table, const QStringList &row)
{
    QStringList names, marks;
    QVariantList values;
    // Values map to columns by position. Values beyond the last column are ignored, and columns
    // past the end of a short row keep their defaults. Each column kept in order gets its
    // orderKey() value in its sort-key column.
    for (qsizetype i = 0; i < row.size() && i < table.columns.size(); ++i) {
        const ColumnDef &c = table.columns.at(i);
        const QVariant value = normalizeValue(c, row.at(i));
        names << c.name;
        values << toStorage(m_info.engine, c.type, value);
        if (table.hasSortKey(c)) {
            names << sortKeyColumn(c.name);
            values << toStorage(m_info.engine, ColType::Text, orderKey(value.toString()));
        }
    }
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(table.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         values);
}

int Database::refreshSortKeys(const TableDef &table)
{
    // Tables with no column kept in order, or without a primary key to find rows by, are skipped
    // and 0 is returned.
    const QList<int> keyed = table.sortKeyColumns();
    if (keyed.isEmpty() || table.primaryKey.isEmpty())
        return 0;
    // The select list is the primary key, then for each column kept in order its text and its
    // stored key. With key Seq and ordered columns Nome and Apelido, Apelido's text is at 1+2×1=3
    // and its stored key at 4.
    QStringList select = table.primaryKey, sets, where;
    for (int i : keyed) {
        select << table.columns.at(i).name << sortKeyColumn(table.columns.at(i).name);
        sets << sortKeyColumn(table.columns.at(i).name) + QStringLiteral(" = ?");
    }
    for (const QString &k : table.primaryKey)
        where << k + QStringLiteral(" = ?");
    // Updates are collected first and run after the reading query's scope has ended, so the table
    // is not written while its rows are still being read.
    QList<QVariantList> updates;
    {
        QSqlQuery q = exec(QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), table.name));
        const int nk = int(table.primaryKey.size());
        while (q.next()) {
            QVariantList keys;
            bool stale = false;
            for (qsizetype j = 0; j < keyed.size(); ++j) {
                const QString text = fromStorage(ColType::Text, q.value(nk + 2 * int(j))).toString();
                const QString key = orderKey(text);
                const QVariant stored = q.value(nk + 2 * int(j) + 1);
                // A row is stale when any of its keys differs from the freshly computed one, and
                // then all of its keys are rewritten. An empty text is stored with a NULL key, so
                // a NULL key beside an empty text counts as current.
                stale = stale || (stored.isNull() ? !key.isEmpty() : stored.toString() != key);
                keys << toStorage(m_info.engine, ColType::Text, key.isEmpty() ? QVariant() : QVariant(key));
            }
            if (!stale)
                continue;
            for (int c = 0; c < nk; ++c)
                keys << q.value(c);
            updates << keys;
        }
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(table.name, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    for (const QVariantList &binds : std::as_const(updates))
        execute(sql, binds);
    if (!updates.isEmpty())
        qCInfo(lcStore) << "chaves de ordenação refeitas em" << table.name << ":" << updates.size() << "linhas";
    // Returns the number of rows whose keys were rewritten.
    return int(updates.size());
}

const TableDef *Database::findTableDef(const QString &name) const
{
    // Work tables are searched first and match case-insensitively, so a work table hides a schema
    // table of the same name.
    for (const TableDef &t : m_workTables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return m_schema->table(name);
}

const TableDef &Database::tableDef(const QString &name) const
{
    if (const TableDef *t = findTableDef(name))
        return *t;
    throw StoreError(Condition::Other, QStringLiteral("Tabela desconhecida: %1").arg(name));
}

void Database::createWorkTable(const TableDef &def)
{
    // Any earlier work table of the same name is dropped first. On SQLite, the index statements
    // are qualified with temp. by replacing that exact prefix.
    dropWorkTable(def.name);
    for (const QString &sql : createTableSql(m_info.engine, def, true))
        exec(m_info.engine == Engine::PostgreSQL ? sql : QString(sql).replace(QStringLiteral("CREATE INDEX IF NOT EXISTS "),
                                                                              QStringLiteral("CREATE INDEX IF NOT EXISTS temp.")));
    m_workTables.append(def);
}

void Database::dropWorkTable(const QString &name)
{
    // Only names registered by createWorkTable() are dropped; any other name does nothing.
    for (qsizetype i = 0; i < m_workTables.size(); ++i) {
        if (m_workTables.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_workTables.at(i).name));
            m_workTables.removeAt(i);
            return;
        }
    }
}

// ---- statements the store runs over and over -------------------------------

QSqlQuery &Database::cachedStatement(const QString &sql, std::optional<QSqlQuery> &spare)
{
    // Prepared statements are cached under their SQL text. A statement that is still busy, because
    // an enclosing select is reading its rows, cannot be run again, so a one-off statement is
    // prepared into spare and ends with the caller's scope.
    if (!isOpen())
        throw StoreError(Condition::ConnectionFailed, QStringLiteral("O banco de dados não está aberto."));
    auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        if (it->second.busy) { // run again while its rows are being read: a one-off
            spare.emplace(prepare(sql));
            return *spare;
        }
        it->second.lastUse = ++m_statementUses;
        return it->second.query;
    }
    // The least used goes; not inside a transaction, where PostgreSQL would
    // refuse to let it go after a failed statement and keep it on the server.
    if (m_statements.size() >= kStatementCacheSize && m_txDepth == 0) {
        // Least recently used goes first, busy statements excepted. The cache is trimmed only
        // outside a transaction; inside one it may grow past kStatementCacheSize.
        auto oldest = m_statements.end();
        for (auto i = m_statements.begin(); i != m_statements.end(); ++i)
            if (!i->second.busy && (oldest == m_statements.end() || i->second.lastUse < oldest->second.lastUse))
                oldest = i;
        if (oldest != m_statements.end())
            m_statements.erase(oldest);
    }
    // operator[] creates the entry, which is then filled by prepare().
    auto &entry = m_statements[sql];
    entry.query = prepare(sql);
    entry.lastUse = ++m_statementUses;
    return entry.query;
}

namespace {
// Marks a cached statement busy while it runs and its rows are read.
struct Busy {
    bool *flag = nullptr;
    // A null flag, given for a one-off statement, makes the guard do nothing. The destructor
    // clears the flag even when the select throws.
    explicit Busy(bool *f) : flag(f)
    {
        if (flag)
            *flag = true;
    }
    ~Busy()
    {
        if (flag)
            *flag = false;
    }
};
} // namespace

void Database::runCached(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    // Binds by position on a statement that is already prepared.
    for (qsizetype i = 0; i < binds.size(); ++i)
        q.bindValue(int(i), binds.at(i));
    ++m_statementsRun;
    if (!q.exec()) {
        // The error is mapped before finish(), while lastError() still holds it. finish() then
        // releases the statement so that the cached copy can run again.
        const StoreError e = mapError(q.lastError(), sql);
        q.finish();
        throw e;
    }
}

QList<QVariantList> Database::select(const QString &sql, const QVariantList &binds, QStringList *columnNames)
{
    // All rows are read into memory before returning. Column names are filled only when asked for.
    std::optional<QSqlQuery> spare;
    QSqlQuery &q = cachedStatement(sql, spare);
    auto entry = m_statements.find(sql);
    // The entry is looked up again because only a cached statement, not a one-off, is marked busy
    // while its rows are read.
    Busy busy(spare || entry == m_statements.end() ? nullptr : &entry->second.busy);
    runCached(q, sql, binds);
    const QSqlRecord record = q.record();
    const int columns = record.count();
    if (columnNames) {
        columnNames->clear();
        for (int i = 0; i < columns; ++i)
            *columnNames << record.fieldName(i);
    }
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << q.value(i);
        rows << std::move(row);
    }
    // Done with it: SQLite's statement must not keep its read open.
    q.finish();
    return rows;
}

int Database::execute(const QString &sql, const QVariantList &binds)
{
    std::optional<QSqlQuery> spare;
    QSqlQuery &q = cachedStatement(sql, spare);
    runCached(q, sql, binds);
    const int affected = q.numRowsAffected();
    q.finish();
    return affected;
}

QSqlQuery Database::prepare(const QString &sql)
{
    ++m_statementsPrepared;
    QSqlQuery q(this->sql());
    // Forward-only, so the driver does not keep every row already read.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw mapError(q.lastError(), sql);
    return q;
}

// For a statement prepared by the caller. It is counted, and its sort keys kept up to date, just
// as with exec().
void Database::execPrepared(QSqlQuery &query)
{
    ++m_statementsRun;
    if (!query.exec())
        throw mapError(query.lastError(), query.lastQuery());
    keepSortKeys(query.lastQuery());
}

// A text written by plain SQL has no sort key, or a stale one: the order and
// the searches by the key would miss its row. New rows are found through the
// key's index (a null key with a text); an UPDATE that names a keyed column
// has every key of the table checked.
void Database::keepSortKeys(const QString &sql)
{
    // Off until createOrUpgrade() has found or made the key columns (an old
    // file gains them when upgraded), and for a bulk loader.
    if (!m_keepSortKeys || !m_schema)
        return;
    static const QRegularExpression write(QStringLiteral("^\\s*(INSERT\\s+INTO|UPDATE)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = write.match(sql);
    if (!m.hasMatch())
        return;
    const TableDef *table = findTableDef(m.captured(2));
    if (!table || table->primaryKey.isEmpty())
        return;
    const QList<int> keyed = table->sortKeyColumns();
    if (keyed.isEmpty())
        return;
    // For an UPDATE, the whole text after the table name is searched, WHERE included. "UPDATE T
    // SET Nome = ?" on a keyed column Nome, or a condition on it, checks the whole table. The \b
    // boundaries keep "Nome_ord =" from matching Nome.
    if (m.captured(1).startsWith(QLatin1Char('U'), Qt::CaseInsensitive)) {
        const QString set = sql.mid(m.capturedEnd());
        for (int i : keyed) {
            const QRegularExpression named(QStringLiteral("\\b%1\\b\\s*=").arg(table->columns.at(i).name),
                                           QRegularExpression::CaseInsensitiveOption);
            if (set.contains(named)) {
                refreshSortKeys(*table);
                return;
            }
        }
        return;
    }
    // For an INSERT, the rows with text but a NULL key are found through the key's index, and only
    // those rows are given keys.
    const int nk = int(table->primaryKey.size());
    for (int i : keyed) {
        const ColumnDef &c = table->columns.at(i);
        const QString key = sortKeyColumn(c.name);
        const QList<QVariantList> rows =
            select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 IS NULL AND %2 IS NOT NULL")
                       .arg(table->primaryKey.join(QStringLiteral(", ")), c.name, table->name, key));
        QStringList where;
        for (const QString &k : table->primaryKey)
            where << k + QStringLiteral(" = ?");
        const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                                   .arg(table->name, key, where.join(QStringLiteral(" AND ")));
        for (const QVariantList &row : rows) {
            const QString text = fromStorage(ColType::Text, row.value(nk)).toString();
            const QString k = orderKey(text);
            // The key is bound first and the primary key values after it, in the order the WHERE
            // clause names them.
            QVariantList binds{toStorage(m_info.engine, ColType::Text, k.isEmpty() ? QVariant() : QVariant(k))};
            binds << row.mid(0, nk);
            execute(update, binds);
        }
    }
}

QSqlQuery Database::exec(const QString &sql, const QVariantList &binds)
{
    // Not cached: without binds the SQL runs directly, and with binds it is prepared each time and
    // bound by position. After success, keepSortKeys() checks the write. The returned query is
    // forward-only and sits before its first row.
    if (!isOpen())
        throw StoreError(Condition::ConnectionFailed, QStringLiteral("O banco de dados não está aberto."));
    ++m_statementsRun;
    QSqlQuery q(this->sql());
    q.setForwardOnly(true);
    if (binds.isEmpty()) {
        if (!q.exec(sql))
            throw mapError(q.lastError(), sql);
        keepSortKeys(sql);
        return q;
    }
    ++m_statementsPrepared;
    if (!q.prepare(sql))
        throw mapError(q.lastError(), sql);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw mapError(q.lastError(), sql);
    keepSortKeys(sql);
    return q;
}

StoreError Database::mapError(const QSqlError &error, const QString &context) const
{
    // Logs once per error: key and dependent-row conflicts as information, everything else as a
    // warning.
    StoreError e = classify(error, context);
    // Expected conflicts between workstations are news, not failures.
    if (e.condition() == Condition::KeyViolation || e.condition() == Condition::DetailRecordsExist)
        qCInfo(lcStore).noquote() << "condição" << e.code() << "—" << e.detail();
    else
        qCWarning(lcStore).noquote() << "falha" << e.code() << "—" << e.detail();
    return e;
}

StoreError Database::classify(const QSqlError &error, const QString &context) const
{
    // The engine's own text is preferred. The statement is added to the detail cut to 300
    // characters.
    const QString native = error.nativeErrorCode();
    QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    // PostgreSQL's DETAIL line quotes the row's values ("Key (nome)=(...)"):
    // only the first line is kept, for the log and the audit trail.
    if (m_info.engine == Engine::PostgreSQL)
        text = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    const QString detail = context.isEmpty() ? text : text + QStringLiteral(" — ") + context.left(300);
    const QString busy = QStringLiteral("Banco de dados ocupado por outra estação. Tente novamente.");
    // The detail marker is checked first, whatever code the engine gave, so a refused delete reads
    // as dependent records on both engines.
    if (text.contains(QLatin1String(kDetailMarker)))
        return StoreError(Condition::DetailRecordsExist,
                          QStringLiteral("Existem registros dependentes: o registro não pode ser excluído."), detail);
    if (m_info.engine == Engine::PostgreSQL) {
        // These are standard SQLSTATE codes, class 08 being connection exceptions. 57014, a
        // cancelled statement, is counted as busy together with lock timeouts, deadlocks and
        // serialization failures.
        if (native == QLatin1String("23505"))
            return StoreError(Condition::KeyViolation, QStringLiteral("Registro já cadastrado (chave duplicada)."), detail);
        if (native == QLatin1String("53100") || native == QLatin1String("53000"))
            return StoreError(Condition::DiskFull, QStringLiteral("Espaço em disco insuficiente."), detail);
        if (native == QLatin1String("23502"))
            return StoreError(Condition::Other, QStringLiteral("Um campo obrigatório não foi preenchido."), detail);
        if (native == QLatin1String("42501"))
            return StoreError(Condition::Other, noPermissionMessage(m_info), detail);
        if (native == QLatin1String("22001"))
            return StoreError(Condition::Other, QStringLiteral("Texto maior do que o campo permite."), detail);
        // Lock waits that ran out, deadlocks between two saves, serialization.
        if (native == QLatin1String("55P03") || native == QLatin1String("40P01") || native == QLatin1String("40001")
            || native == QLatin1String("57014"))
            return StoreError(Condition::DatabaseBusy, busy, detail);
        if (native.startsWith(QLatin1String("08")) || error.type() == QSqlError::ConnectionError)
            return StoreError(Condition::ConnectionFailed,
                              QStringLiteral("A conexão com o banco de dados foi perdida."), detail);
    } else {
        const int code = native.toInt();
        // The low byte of an extended result code is its primary code: 2067 & 0xFF is 19,
        // SQLITE_CONSTRAINT, which counts as a duplicate only when its text names UNIQUE.
        const int primary = code & 0xFF;
        if (code == 2067 || code == 1555 || (primary == SQLITE_CONSTRAINT && text.contains(QLatin1String("UNIQUE"))))
            return StoreError(Condition::KeyViolation, QStringLiteral("Registro já cadastrado (chave duplicada)."), detail);
        if (code == 1299)
            return StoreError(Condition::Other, QStringLiteral("Um campo obrigatório não foi preenchido."), detail);
        if (primary == SQLITE_FULL)
            return StoreError(Condition::DiskFull, QStringLiteral("Espaço em disco insuficiente."), detail);
        // The busy wait expired: another workstation's write held the file.
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            return StoreError(Condition::DatabaseBusy, busy, detail);
        if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR)
            return StoreError(Condition::Other, QStringLiteral("Não foi possível gravar no banco de dados."), detail);
    }
    return StoreError(Condition::Other, QStringLiteral("Erro no banco de dados."), detail);
}

// The outermost level is the engine's transaction; every level inside it is
// a savepoint, so an inner failure undoes only its own writes and leaves the
// enclosing transaction usable (PostgreSQL refuses every later statement of
// a transaction whose statement failed outside a savepoint).
void Database::begin()
{
    // Levels are numbered by the depth before the call. A BEGIN at depth 0 gives depth 1, the next
    // one opens SAVEPOINT tvx_sp1 and gives depth 2, and the matching commit releases tvx_sp1.
    if (m_txDepth > 0) {
        // Every save inside a transaction opens one: on SQLite a statement
        // kept prepared (PostgreSQL prepares no SAVEPOINT).
        const QString savepoint = QStringLiteral("SAVEPOINT tvx_sp%1").arg(m_txDepth);
        m_info.engine == Engine::SQLite ? void(execute(savepoint)) : void(exec(savepoint));
        ++m_txDepth;
        return;
    }
    // BEGIN IMMEDIATE takes SQLite's write lock at the start, so a busy file fails at begin()
    // rather than in the middle of a save.
    exec(m_info.engine == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    m_txDepth = 1;
}

void Database::commit()
{
    if (m_txDepth == 0)
        return;
    // An inner commit releases its savepoint. If the release fails, that level's writes are undone
    // and the error is rethrown.
    if (m_txDepth > 1) {
        const int level = --m_txDepth;
        try {
            const QString release = QStringLiteral("RELEASE SAVEPOINT tvx_sp%1").arg(level);
            m_info.engine == Engine::SQLite ? void(execute(release)) : void(exec(release));
        } catch (const StoreError &) {
            undoSavepoint(level);
            throw;
        }
        return;
    }
    // The depth is cleared before the COMMIT, so a failure leaves no transaction counted. The
    // ROLLBACK then clears whatever the engine left open.
    m_txDepth = 0;
    try {
        exec(QStringLiteral("COMMIT"));
    } catch (const StoreError &) {
        try {
            exec(QStringLiteral("ROLLBACK"));
        } catch (const StoreError &e) {
            qCWarning(lcStore) << "ROLLBACK após COMMIT recusado falhou:" << e.detail();
        }
        throw;
    }
}

void Database::rollback()
{
    // Undoes only the innermost level. The outermost level ends the engine's transaction.
    if (m_txDepth == 0)
        return;
    if (m_txDepth > 1) {
        undoSavepoint(--m_txDepth);
        return;
    }
    m_txDepth = 0;
    exec(QStringLiteral("ROLLBACK"));
}

void Database::undoSavepoint(int level)
{
    try {
        // ROLLBACK TO leaves the savepoint in place, so it is also released to return the engine
        // to the enclosing level.
        exec(QStringLiteral("ROLLBACK TO SAVEPOINT tvx_sp%1").arg(level));
        exec(QStringLiteral("RELEASE SAVEPOINT tvx_sp%1").arg(level));
    } catch (const StoreError &e) {
        // The connection is gone or the engine has ended the transaction;
        // the outermost level's ROLLBACK or COMMIT reports it.
        qCWarning(lcStore) << "desfazer o ponto de salvamento" << level << "falhou:" << e.detail();
    }
}

void Database::serializeTransaction(const QString &name)
{
    // Takes an advisory lock tied to the transaction and keyed by the hashed name, so PostgreSQL
    // transactions serialized under the same name run one after the other. The lock is released at
    // their COMMIT or ROLLBACK.
    if (m_txDepth == 0)
        throw StoreError(Condition::Other, QStringLiteral("Serialização pedida fora de uma transação."));
    // SQLite's BEGIN IMMEDIATE already lets one writer in at a time.
    if (m_info.engine == Engine::PostgreSQL)
        exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {QStringLiteral("tarvex:") + name});
}

Transaction::~Transaction()
{
    // Rolls back one level unless m_done is set, and only logs a failure, so the destructor never
    // throws.
    if (m_done)
        return;
    try {
        m_db.rollback();
    } catch (const StoreError &e) {
        qCWarning(lcStore) << "ROLLBACK falhou:" << e.detail();
    }
}

LockManager &Database::locks()
{
    return *m_locks;
}

void Database::flush(const QString &)
{
    // Every statement outside a transaction commits on its own, and the
    // heartbeat has its own thread: nothing is left to push to the others.
}

QString Database::orderTerm(const QString &column, bool descending) const
{
    // Makes both engines place NULLs the same way: first when ascending and last when descending,
    // which is SQLite's default order.
    if (m_info.engine == Engine::PostgreSQL)
        return column + (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST"));
    return descending ? column + QStringLiteral(" DESC") : column;
}

} // namespace tvx::store
