// One workstation's connection to the Tarvex database.
//
// The database alias "Tarvex" resolves to a URL: "sqlite:/path/tarvex.db" for
// the embedded store, "postgresql://user@host:port/dbname" for an office
// server. The connection owns the schema (plus this workstation's work
// tables), runs statements with bound values, maps engine failures to
// StoreError conditions, nests transactions, and holds the record locks that
// the other workstations see.
#pragma once

#include "store/errors.h"
#include "store/schema.h"
#include "store/values.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <memory>
#include <optional>

class QSqlError;

namespace tvx::store {

class LockManager;

struct ConnectionInfo {
    Engine engine = Engine::SQLite;
    QString path;      // SQLite file
    QString host;      // PostgreSQL
    int port = 5432;
    QString user;
    QString password;  // from the URL or the settings; never logged or shown
    QString dbName;
    QString options;   // extra connect options

    // The URL with any password left out, fit for messages.
    QString displayUrl() const;
};

class Database {
public:
    // The schema is the application's declaration of its tables; it outlives the connection.
    explicit Database(const Schema &schema);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Where the alias "Tarvex" points: --banco URL in args, TARVEX_BANCO,
    // the setting banco/url, else tarvex.db in the application-data directory.
    static QString resolveUrl(const QStringList &args);
    static QString defaultUrl();
    // The server password: the setting banco/senha, empty when there is none
    // (then libpq's PGPASSWORD, ~/.pgpass or service file apply).
    static QString configuredPassword();
    // Writes banco/url and banco/senha to the settings file, readable by its owner only.
    static void saveConnectionSettings(const QString &url, const QString &password);
    // Parses a URL; throws StoreError(ConnectionFailed) with a Portuguese message.
    static ConnectionInfo parseUrl(const QString &url);

    // Opens the connection. Throws StoreError(ConnectionFailed).
    void open(const ConnectionInfo &info);
    void open(const QString &url) { open(parseUrl(url)); }
    void close();
    bool isOpen() const;

    // Creates the schema in an empty database or brings an older one up to
    // date, all in one transaction. Returns true when something was done.
    bool createOrUpgrade();
    int schemaVersion();           // 0 when the database has no schema yet
    bool isCurrent() { return schemaVersion() == m_schema->version; }

    Engine engine() const { return m_info.engine; }
    const ConnectionInfo &info() const { return m_info; }
    QSqlDatabase sql() const;
    const Schema &schema() const { return *m_schema; }
    // A table of the schema or a work table of this workstation; throws when unknown.
    const TableDef &tableDef(const QString &name) const;
    const TableDef *findTableDef(const QString &name) const;

    // Work tables live for this connection only, so two workstations
    // preparing labels at once never share one.
    void createWorkTable(const TableDef &def);
    void dropWorkTable(const QString &name);

    // Runs a statement with positional ('?') or named values; throws StoreError.
    // For one-off statements: each run prepares its own.
    QSqlQuery exec(const QString &sql, const QVariantList &binds = {});
    // The statements the store runs over and over: prepared once on this
    // connection and kept (one round trip per run on PostgreSQL), values
    // bound by position ('?'). select() reads every row before it returns.
    QList<QVariantList> select(const QString &sql, const QVariantList &binds = {}, QStringList *columnNames = nullptr);
    int execute(const QString &sql, const QVariantList &binds = {});
    // Statements sent to the engine since the connection opened (each one a
    // round trip on PostgreSQL), and how many of them prepared one.
    qint64 statementCount() const { return m_statementsRun; }
    qint64 prepareCount() const { return m_statementsPrepared; }
    // Writes the sort keys a table's rows lack or that no longer match their
    // text (rows written by other tools); gives how many rows changed.
    int refreshSortKeys(const TableDef &table);
    // Rows written around the store, by an INSERT or UPDATE run with exec()
    // or execPrepared(), get the sort keys of their texts right after the
    // statement, once the file is known to have its key columns: open() turns
    // this on for a file of the current version and off otherwise, and
    // createOrUpgrade() turns it on when done. Both override what was set
    // before them, so a bulk loader that writes the keys itself turns it off
    // after them.
    void setKeepsSortKeysOfPlainWrites(bool keep) { m_keepSortKeys = keep; }
    QSqlQuery prepare(const QString &sql);
    void execPrepared(QSqlQuery &query);
    // Turns an engine failure into the matching condition, logged with its detail.
    StoreError mapError(const QSqlError &error, const QString &context = {}) const;

    // Nested transactions: the outermost is the engine's transaction, each
    // inner one a savepoint, rolled back alone when it fails.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_txDepth > 0; }
    int transactionDepth() const { return m_txDepth; }
    // Makes the transaction in progress wait for every other one that
    // serialized on the same name, until it ends (one writer at a time on
    // SQLite already; an advisory lock on PostgreSQL).
    void serializeTransaction(const QString &name);

    // How long a statement waits for another workstation's transaction
    // before failing with DatabaseBusy (10 s unless changed).
    void setBusyTimeoutMs(int ms);

    LockManager &locks();
    QString sessionId() const { return m_sessionId; }

    // Makes the changes of this workstation visible to the others at once:
    // every statement already commits on its own outside a transaction.
    void flush(const QString &tableName = {});

    // Text of the order clause for an index column on this engine.
    QString orderTerm(const QString &column, bool descending) const;

private:
    static QString connectOptions(const ConnectionInfo &info);
    QSqlQuery &cachedStatement(const QString &sql, std::optional<QSqlQuery> &spare);
    void runCached(QSqlQuery &q, const QString &sql, const QVariantList &binds);
    bool hasOldTextFormat();
    void rebuildSqliteTable(const TableDef &table);
    void dropOldPostgresCollation();
    void insertSeed(const TableDef &table, const QStringList &row);
    void keepSortKeys(const QString &sql);
    StoreError classify(const QSqlError &error, const QString &context) const;
    void undoSavepoint(int level);

    ConnectionInfo m_info;
    QString m_connectionName;
    QString m_sessionId;
    const Schema *m_schema;
    QList<TableDef> m_workTables;
    int m_txDepth = 0;
    int m_busyTimeoutMs = 10000;
    bool m_keepSortKeys = true;
    struct CachedStatement {
        QSqlQuery query;
        quint64 lastUse = 0;
        bool busy = false;
    };
    static constexpr size_t kStatementCacheSize = 256;
    std::map<QString, CachedStatement> m_statements;
    quint64 m_statementUses = 0;
    qint64 m_statementsRun = 0;
    qint64 m_statementsPrepared = 0;
    std::unique_ptr<LockManager> m_locks;
};

// Commits on commit(); rolls back when it goes out of scope uncommitted.
// Inside another transaction it is a savepoint: a failure undoes only what
// was written since it began.
class Transaction {
public:
    explicit Transaction(Database &db) : m_db(db) { m_db.begin(); }
    ~Transaction();
    void commit()
    {
        m_done = true; // a failed commit has already undone its level
        m_db.commit();
    }

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace tvx::store
