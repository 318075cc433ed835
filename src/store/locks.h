// Record locks shared by every workstation through the database itself.
//
// A lock is a row of tvx_trava naming the table, the row's key and the
// holding workstation (a row of tvx_estacao). A workstation keeps its row
// fresh with a heartbeat; the lock of a workstation that died is reclaimed
// when its heartbeat is older than the timeout, at once when its process is
// known to be gone (same machine) or, on PostgreSQL, when its server
// connection is gone.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace tvx::store {

class Database;

class LockManager {
public:
    explicit LockManager(Database &db);

    // Registers this workstation (called once the schema exists).
    void start();
    // Releases every lock of this workstation and removes its row.
    void stop();

    // Takes the lock of a row; throws StoreError(RecordLocked) when another
    // workstation holds it. Re-entrant within this workstation.
    void acquire(const QString &table, const QString &key);
    void release(const QString &table, const QString &key);
    bool holds(const QString &table, const QString &key) const;
    // True when any workstation, this one included, holds the row.
    bool isLockedByOther(const QString &table, const QString &key);
    // The machine names of the other workstations connected now (their
    // heartbeat fresh and, on this machine, their process alive).
    QStringList otherStations();

    // Refreshes this workstation's heartbeat (cheap; called on every lock
    // and by the program's timer).
    void heartbeat();
    void setTimeoutMs(qint64 ms) { m_timeoutMs = ms; }
    qint64 timeoutMs() const { return m_timeoutMs; }

private:
    bool holderIsGone(const QString &session);
    void ensureRegistered();
    QString nowExpr() const;

    Database &m_db;
    QHash<QString, int> m_held; // "table\x1fkey" -> openings holding it
    qint64 m_timeoutMs = 60000;
    qint64 m_lastBeat = 0;
    bool m_registered = false;
};

} // namespace tvx::store
