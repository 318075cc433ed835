// Record locks shared by every workstation through the database itself.
//
// A lock is a row of tvx_trava naming the table, the row's key and the
// holding workstation (a row of tvx_estacao). Each workstation keeps its row
// fresh from a heartbeat thread of its own, on a connection of its own, so a
// user-interface thread busy with a long report never looks dead.
//
// Before a lock held by another workstation is taken from it, the holder's
// life is checked: its process when it runs on this machine, its server
// connection on PostgreSQL; only when neither says, a heartbeat older than the
// timeout means it died. What was held by a dead workstation is reclaimed,
// its registration removed.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tvx::store {

class Database;
class Heartbeat;

// The store's notion of "now" for heartbeats: the database server's clock
// (so that workstations with skewed clocks agree), moved by an offset that
// tests set to make minutes pass at once.
struct LockClock {
    static qint64 offsetMs();
    static void advance(qint64 ms);
    static void reset();
};

class LockManager {
public:
    explicit LockManager(Database &db);
    ~LockManager();

    // Registers this workstation, removes the registrations of dead ones and
    // starts the heartbeat (called once the schema exists).
    void start();
    // Stops the heartbeat, releases every lock of this workstation and
    // removes its row.
    void stop();

    // Takes the lock of a row; throws StoreError(RecordLocked) when another
    // workstation holds it. Re-entrant within this workstation.
    void acquire(const QString &table, const QString &key);
    void release(const QString &table, const QString &key);
    bool holds(const QString &table, const QString &key) const;
    // True when a live workstation other than this one holds the row.
    bool isLockedByOther(const QString &table, const QString &key);
    // The machine names of the other workstations connected now (their
    // heartbeat fresh and, on this machine, their process alive).
    QStringList otherStations();

    // A workstation whose heartbeat is older than this, and whose life
    // nothing else shows, is dead (one minute unless changed).
    void setTimeoutMs(qint64 ms) { m_timeoutMs = ms; }
    qint64 timeoutMs() const { return m_timeoutMs; }
    // How often the heartbeat thread beats (a sixth of the timeout unless set).
    void setHeartbeatIntervalMs(qint64 ms);
    qint64 heartbeatIntervalMs() const;
    // Beats once now, on the calling thread's connection.
    void heartbeat();
    // How long ago the workstation beat last, by the lock clock; -1 when it
    // is not registered.
    qint64 heartbeatAgeMs(const QString &session);

    // Called on this workstation's thread when the heartbeat fails (its
    // message is fit to show) and when another workstation took this one for
    // dead and removed its locks. The failure is logged in any case.
    std::function<void(const QString &message)> onHeartbeatFailure;

    // The name this workstation registers with (the machine's host name);
    // another name makes it look like a workstation of another machine.
    void setMachineName(const QString &name) { m_machine = name; }
    QString machineName() const { return m_machine; }

private:
    bool holderIsGone(const QString &session);
    void reclaim(const QString &session);
    void removeDeadRegistrations();
    void ensureRegistered();
    QString nowExpr() const;
    void reportFailure(const QString &message);

    Database &m_db;
    QHash<QString, int> m_held; // "table\x1fkey" -> openings holding it
    qint64 m_timeoutMs = 60000;
    qint64 m_intervalMs = 0;   // 0: a sixth of the timeout
    bool m_registered = false;
    QString m_machine;
    // Lives on the workstation's thread: the heartbeat's reports are
    // delivered through it, and dropped with it.
    std::unique_ptr<QObject> m_context;
    std::unique_ptr<Heartbeat> m_heartbeat;
};

} // namespace tvx::store
