#include "store/locks.h"

#include "store/database.h"

#include <QDateTime>
#include <QSysInfo>
#include <QSqlQuery>
#include <QVariant>
#include <csignal>
#include <cerrno>
#include <unistd.h>

namespace tvx::store {
namespace {

QString heldKey(const QString &table, const QString &key)
{
    return table.toLower() + QChar(0x1F) + key;
}

QString machineName()
{
    static const QString name = QSysInfo::machineHostName();
    return name;
}

} // namespace

LockManager::LockManager(Database &db) : m_db(db) {}

QString LockManager::nowExpr() const
{
    if (m_db.engine() == Engine::PostgreSQL)
        return QStringLiteral("CAST(EXTRACT(EPOCH FROM clock_timestamp()) * 1000 AS BIGINT)");
    return QStringLiteral("CAST((julianday('now') - 2440587.5) * 86400000.0 AS INTEGER)");
}

void LockManager::start()
{
    ensureRegistered();
}

void LockManager::ensureRegistered()
{
    if (m_registered)
        return;
    const QString serverPid = m_db.engine() == Engine::PostgreSQL ? QStringLiteral("pg_backend_pid()")
                                                                  : QStringLiteral("NULL");
    m_db.exec(QStringLiteral("INSERT INTO tvx_estacao (sessao, maquina, pid, pid_servidor, batida) VALUES (?, ?, ?, %1, %2)")
                  .arg(serverPid, nowExpr()),
              {m_db.sessionId(), machineName(), int(::getpid())});
    m_registered = true;
    m_lastBeat = QDateTime::currentMSecsSinceEpoch();
}

void LockManager::stop()
{
    if (!m_registered)
        return;
    try {
        m_db.exec(QStringLiteral("DELETE FROM tvx_trava WHERE sessao = ?"), {m_db.sessionId()});
        m_db.exec(QStringLiteral("DELETE FROM tvx_estacao WHERE sessao = ?"), {m_db.sessionId()});
    } catch (const StoreError &) {
        // Closing anyway: the others reclaim our locks after the timeout.
    }
    m_held.clear();
    m_registered = false;
}

void LockManager::heartbeat()
{
    if (!m_registered)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastBeat < m_timeoutMs / 6)
        return;
    m_lastBeat = now;
    QSqlQuery q = m_db.exec(QStringLiteral("UPDATE tvx_estacao SET batida = %1 WHERE sessao = ?").arg(nowExpr()),
                            {m_db.sessionId()});
    if (q.numRowsAffected() == 0) {
        // Another workstation took us for dead and removed our row; our
        // locks may be gone too, so forget them and register again.
        m_registered = false;
        m_held.clear();
        ensureRegistered();
    }
}

bool LockManager::holderIsGone(const QString &session)
{
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT maquina, pid, pid_servidor, %1 - batida FROM tvx_estacao WHERE sessao = ?").arg(nowExpr()),
        {session});
    if (!q.next())
        return true;
    if (q.value(3).toLongLong() > m_timeoutMs)
        return true;
    if (q.value(0).toString() == machineName() && !q.value(1).isNull()) {
        const pid_t pid = pid_t(q.value(1).toInt());
        if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            return true;
    }
    if (m_db.engine() == Engine::PostgreSQL && !q.value(2).isNull()) {
        QSqlQuery a = m_db.exec(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ?"), {q.value(2).toInt()});
        if (!a.next())
            return true;
    }
    return false;
}

QStringList LockManager::otherStations()
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT sessao, maquina FROM tvx_estacao WHERE sessao <> ?"), {m_db.sessionId()});
    QList<std::pair<QString, QString>> rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString()});
    QStringList machines;
    for (const auto &[session, machine] : rows)
        if (!holderIsGone(session))
            machines.append(machine);
    return machines;
}

void LockManager::acquire(const QString &table, const QString &key)
{
    const QString hk = heldKey(table, key);
    if (auto it = m_held.find(hk); it != m_held.end()) {
        ++it.value();
        return;
    }
    ensureRegistered();
    heartbeat();
    for (int attempt = 0; attempt < 2; ++attempt) {
        QSqlQuery ins = m_db.exec(QStringLiteral("INSERT INTO tvx_trava (tabela, chave, sessao, desde) VALUES (?, ?, ?, %1) "
                                                 "ON CONFLICT (tabela, chave) DO NOTHING")
                                      .arg(nowExpr()),
                                  {table.toLower(), key, m_db.sessionId()});
        if (ins.numRowsAffected() > 0) {
            m_held.insert(hk, 1);
            return;
        }
        QSqlQuery who = m_db.exec(QStringLiteral("SELECT sessao FROM tvx_trava WHERE tabela = ? AND chave = ?"),
                                  {table.toLower(), key});
        if (!who.next())
            continue; // released meanwhile: try again
        const QString holder = who.value(0).toString();
        if (holder == m_db.sessionId()) {
            // Ours from before a restart of the heartbeat: keep it.
            m_held.insert(hk, 1);
            return;
        }
        if (!holderIsGone(holder))
            break;
        // The holding workstation died: reclaim all it held.
        m_db.exec(QStringLiteral("DELETE FROM tvx_trava WHERE sessao = ?"), {holder});
        m_db.exec(QStringLiteral("DELETE FROM tvx_estacao WHERE sessao = ?"), {holder});
    }
    throw StoreError(Condition::RecordLocked, QStringLiteral("Registro está sendo utilizado por outro usuário."));
}

void LockManager::release(const QString &table, const QString &key)
{
    const QString hk = heldKey(table, key);
    auto it = m_held.find(hk);
    if (it == m_held.end())
        return;
    if (--it.value() > 0)
        return;
    m_held.erase(it);
    m_db.exec(QStringLiteral("DELETE FROM tvx_trava WHERE tabela = ? AND chave = ? AND sessao = ?"),
              {table.toLower(), key, m_db.sessionId()});
}

bool LockManager::holds(const QString &table, const QString &key) const
{
    return m_held.contains(heldKey(table, key));
}

bool LockManager::isLockedByOther(const QString &table, const QString &key)
{
    QSqlQuery who =
        m_db.exec(QStringLiteral("SELECT sessao FROM tvx_trava WHERE tabela = ? AND chave = ?"), {table.toLower(), key});
    if (!who.next())
        return false;
    const QString holder = who.value(0).toString();
    return holder != m_db.sessionId() && !holderIsGone(holder);
}

} // namespace tvx::store
