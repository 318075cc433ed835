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
#include <memory>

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
    // The server password: the setting banco/senha (same default as always).
    static QString configuredPassword();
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
    QSqlQuery exec(const QString &sql, const QVariantList &binds = {});
    QSqlQuery prepare(const QString &sql);
    void execPrepared(QSqlQuery &query);
    // Turns an engine failure into the matching condition.
    StoreError mapError(const QSqlError &error, const QString &context = {}) const;

    // Nested transactions: only the outermost one reaches the engine.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_txDepth > 0; }
    // Runs fn inside a savepoint when a transaction is open (so that a
    // failing statement does not doom the whole PostgreSQL transaction).
    template <typename Fn> auto guarded(Fn &&fn) -> decltype(fn());

    LockManager &locks();
    QString sessionId() const { return m_sessionId; }

    // Makes the changes of this workstation visible to the others at once.
    // Every statement already commits on its own outside a transaction, so
    // this only checkpoints SQLite's write-ahead log when it has grown.
    void flush(const QString &tableName = {});

    // Text of the order clause for an index column on this engine.
    QString orderTerm(const QString &column, bool descending) const;

private:
    void beginSavepoint();
    void releaseSavepoint();
    void rollbackSavepoint();

    ConnectionInfo m_info;
    QString m_connectionName;
    QString m_sessionId;
    const Schema *m_schema;
    QList<TableDef> m_workTables;
    int m_txDepth = 0;
    bool m_doomed = false;
    int m_savepoints = 0;
    std::unique_ptr<LockManager> m_locks;
};

// Commits on commit(); rolls back when it goes out of scope uncommitted.
class Transaction {
public:
    explicit Transaction(Database &db) : m_db(db) { m_db.begin(); }
    ~Transaction()
    {
        if (!m_done) {
            try { m_db.rollback(); } catch (...) {}
        }
    }
    void commit()
    {
        m_db.commit();
        m_done = true;
    }

private:
    Database &m_db;
    bool m_done = false;
};

template <typename Fn> auto Database::guarded(Fn &&fn) -> decltype(fn())
{
    if (!(m_txDepth > 0 && m_info.engine == Engine::PostgreSQL))
        return fn();
    beginSavepoint();
    try {
        if constexpr (std::is_void_v<decltype(fn())>) {
            fn();
            releaseSavepoint();
        } else {
            auto result = fn();
            releaseSavepoint();
            return result;
        }
    } catch (...) {
        rollbackSavepoint();
        throw;
    }
}

} // namespace tvx::store
