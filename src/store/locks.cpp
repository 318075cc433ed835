/*
 * Implements record locks kept in the database: each workstation inserts a registration row in
 * tvx_estacao and one row in tvx_trava per locked record, and LockManager takes, counts, releases
 * and reclaims those rows after judging whether their holder still lives. On first registration
 * LockManager creates a Heartbeat, which refreshes the registration's batida column from its own
 * thread and connection and hands failures back through a callback. LockManager re-posts those
 * reports to the thread that built it. Every time written to or compared in SQL comes from the
 * server clock plus LockClock's shared offset.
 */
#include "store/locks.h"

#include "store/database.h"
#include "store/log.h"

#include <QAtomicInteger>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QVariant>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace tvx::store {
namespace {

// Offset in milliseconds added to every server time built by nowSql. It is atomic because the
// heartbeat thread reads it while another thread may change it.
QAtomicInteger<qint64> g_clockOffset = 0;

// Example: ("Cliente", "7") and ("cliente", "7") give the same entry, as the SQL also stores the
// lowercased table name. The key keeps its case. The 0x1F character keeps the table part and the
// key part apart.
QString heldKey(const QString &table, const QString &key)
{
    return table.toLower() + QChar(0x1F) + key;
}

QString nowSql(Engine engine)
{
    // PostgreSQL's clock_timestamp() keeps moving inside a transaction, unlike now(). Both
    // branches yield an integer count of milliseconds.
    const QString server = engine == Engine::PostgreSQL
                               ? QStringLiteral("CAST(EXTRACT(EPOCH FROM clock_timestamp()) * 1000 AS BIGINT)")
                               : QStringLiteral("CAST((julianday('now') - 2440587.5) * 86400000.0 AS INTEGER)");
    // The offset goes into the SQL text as a literal, so a statement uses the offset in effect
    // when its text was built. For example, after advance(120000) the expression reads "(server +
    // 120000)".
    return QStringLiteral("(%1 + %2)").arg(server).arg(LockClock::offsetMs());
}

const QString kLost = QStringLiteral("Outra estação considerou esta desligada e liberou os registros que ela editava. "
                                     "Confira as alterações em andamento.");

} // namespace

qint64 LockClock::offsetMs()
{
    return g_clockOffset.loadRelaxed();
}

// Adds to the current offset instead of replacing it, so calls accumulate. reset() puts the plain
// server clock back.
void LockClock::advance(qint64 ms)
{
    g_clockOffset.fetchAndAddRelaxed(ms);
}

void LockClock::reset()
{
    g_clockOffset.storeRelaxed(0);
}

// Beats on a thread and a connection of its own, so that nothing the user
// interface does (a long report, a modal dialog) keeps it from beating.
class Heartbeat {
public:
    using Report = std::function<void(const QString &message, bool lost)>;

    Heartbeat(const QString &mainConnection, const QString &session, Engine engine, qint64 intervalMs, Report report)
        : m_main(mainConnection), m_session(session), m_engine(engine), m_intervalMs(intervalMs),
          m_report(std::move(report))
    {
        // The thread starts in the body, after every member above is initialized, because run()
        // reads them at once.
        m_thread = std::thread([this] { run(); });
    }

    ~Heartbeat()
    {
        {
            // m_stop is set under the mutex so run() cannot miss it between testing the flag and
            // starting its wait.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        // The join waits for a beat that is already running, so destroying a Heartbeat can block
        // for as long as one database call takes.
        m_thread.join();
    }

    void setInterval(qint64 ms)
    {
        {
            std::lock_guard lock(m_mutex);
            m_intervalMs = ms;
        }
        // Waking the thread makes the new interval count from now rather than from when the old
        // wait would have ended.
        m_wake.notify_all();
    }

private:
    void run()
    {
        const QString name = QStringLiteral("tarvex-batida-") + m_session;
        {
            // The connection is cloned here, on the heartbeat thread, because a QSqlDatabase
            // connection may be used only from the thread that created it. The inner scope
            // destroys db before removeDatabase runs.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(m_main, name);
            std::unique_lock lock(m_mutex);
            while (!m_stop) {
                const qint64 interval = m_intervalMs;
                // The predicate keeps spurious wakeups from causing an early beat. Only a stop or
                // an interval change ends the wait before its time.
                m_wake.wait_for(lock, std::chrono::milliseconds(interval), [&] {
                    return m_stop || m_intervalMs != interval;
                });
                if (m_stop)
                    break;
                if (m_intervalMs != interval)
                    continue; // a new interval starts now
                // The mutex is released during the query, so setInterval() and the destructor are
                // not held up by a slow server. m_failing and m_lostReported are touched only on
                // this thread.
                lock.unlock();
                beat(db);
                lock.lock();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    void beat(QSqlDatabase &db)
    {
        QString failure;
        // A closed connection is reopened on each beat, and a failure to open counts as a failed
        // beat.
        if (!db.isOpen() && !db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE tvx_estacao SET batida = %1 WHERE sessao = ?").arg(nowSql(m_engine)));
            q.addBindValue(m_session);
            if (!q.exec()) {
                failure = q.lastError().text();
                // Only connection errors close the connection, so that the next beat opens it
                // again. Other errors keep it open.
                if (q.lastError().type() == QSqlError::ConnectionError)
                    db.close(); // opened again on the next beat
            } else if (q.numRowsAffected() == 0) {
                if (!m_lostReported) {
                    qCWarning(lcLocks) << "registro da estação" << m_session << "removido por outra estação";
                    m_lostReported = true;
                    m_report(kLost, true);
                }
                return;
            }
        }
        // Reached after a beat that updated the row or one that failed. Clearing the flag lets a
        // later removal be reported again.
        m_lostReported = false;
        if (failure.isEmpty()) {
            if (m_failing)
                qCInfo(lcLocks) << "batida da estação restabelecida";
            m_failing = false;
            return;
        }
        qCWarning(lcLocks).noquote() << "batida da estação falhou:" << failure;
        if (!m_failing) // once per run of failures; each one is logged
            m_report(QStringLiteral("Falha ao manter esta estação registrada no banco de dados. Se ela continuar, "
                                    "outras estações poderão editar os registros que esta edita."),
                     false);
        m_failing = true;
    }

    // m_intervalMs and m_stop are guarded by m_mutex. The two status flags are used only by the
    // heartbeat thread.
    const QString m_main, m_session;
    const Engine m_engine;
    qint64 m_intervalMs;
    Report m_report;
    bool m_failing = false, m_lostReported = false;
    bool m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
};

// m_context is created on the constructing thread, so queued heartbeat reports run there.
LockManager::LockManager(Database &db)
    : m_db(db), m_machine(QSysInfo::machineHostName()), m_context(std::make_unique<QObject>())
{
}

LockManager::~LockManager() = default;

QString LockManager::nowExpr() const
{
    return nowSql(m_db.engine());
}

void LockManager::setHeartbeatIntervalMs(qint64 ms)
{
    m_intervalMs = ms;
    // A negative interval destroys a running heartbeat and, through the test in ensureRegistered,
    // keeps a new one from starting. Zero or positive values pass through heartbeatIntervalMs(),
    // so zero becomes a sixth of the timeout.
    if (m_heartbeat && ms < 0)
        m_heartbeat.reset();
    else if (m_heartbeat)
        m_heartbeat->setInterval(heartbeatIntervalMs());
}

qint64 LockManager::heartbeatIntervalMs() const
{
    // Example: a 60000 ms timeout gives 10000 ms. A 30 ms timeout gives 5 ms, which is raised to
    // the 10 ms floor.
    return m_intervalMs != 0 ? m_intervalMs : std::max<qint64>(m_timeoutMs / 6, 10);
}

void LockManager::start()
{
    ensureRegistered();
    // The sweep skips this workstation's own session. It also deletes any lock whose session has
    // no registration.
    removeDeadRegistrations();
}

void LockManager::ensureRegistered()
{
    if (m_registered)
        return;
    // pg_backend_pid() is the server process of the main connection, which holderIsGone on other
    // workstations looks up in pg_stat_activity. SQLite has no such process, so it stores NULL.
    const QString serverPid = m_db.engine() == Engine::PostgreSQL ? QStringLiteral("pg_backend_pid()")
                                                                  : QStringLiteral("NULL");
    m_db.exec(QStringLiteral("INSERT INTO tvx_estacao (sessao, maquina, pid, pid_servidor, batida) VALUES (?, ?, ?, %1, %2)")
                  .arg(serverPid, nowExpr()),
              {m_db.sessionId(), m_machine, int(::getpid())});
    // Set only after the insert returns, so if the insert throws, the flag stays false and the
    // next call tries again.
    m_registered = true;
    // Created only once. After a lost-registration report, the existing thread goes on beating the
    // re-inserted row of the same session.
    if (!m_heartbeat && m_intervalMs >= 0) {
        // Reports reach this thread through its event loop; a report still
        // queued when the manager goes is dropped with the context.
        QPointer<QObject> context = m_context.get();
        m_heartbeat = std::make_unique<Heartbeat>(
            m_db.sql().connectionName(), m_db.sessionId(), m_db.engine(), heartbeatIntervalMs(),
            [this, context](const QString &message, bool lost) {
                // This callback runs on the heartbeat thread, so it only posts. m_registered and
                // m_held are touched in the posted lambda, on the context's thread.
                if (context)
                    QMetaObject::invokeMethod(
                        context, [this, message, lost] {
                            // The other workstation deleted this workstation's lock rows along
                            // with its registration, so the local counts are dropped. A failed
                            // re-insert is logged rather than thrown, since nothing up the event
                            // loop would catch it.
                            if (lost) {
                                // Our locks may be gone: forget them and register again.
                                m_registered = false;
                                m_held.clear();
                                try {
                                    ensureRegistered();
                                } catch (const StoreError &e) {
                                    qCWarning(lcLocks) << "novo registro da estação falhou:" << e.detail();
                                }
                            }
                            // Runs for both a lost registration and a plain beat failure.
                            reportFailure(message);
                        },
                        Qt::QueuedConnection);
            });
    }
}

void LockManager::reportFailure(const QString &message)
{
    if (onHeartbeatFailure)
        onHeartbeatFailure(message);
}

void LockManager::stop()
{
    // Destroying the heartbeat joins its thread, so no beat overlaps the deletes below. Lock rows
    // go before the registration.
    m_heartbeat.reset();
    if (!m_registered)
        return;
    try {
        m_db.exec(QStringLiteral("DELETE FROM tvx_trava WHERE sessao = ?"), {m_db.sessionId()});
        m_db.exec(QStringLiteral("DELETE FROM tvx_estacao WHERE sessao = ?"), {m_db.sessionId()});
    } catch (const StoreError &e) {
        // Closing anyway: the others reclaim our locks once we are seen gone.
        qCWarning(lcLocks) << "não foi possível apagar o registro da estação ao sair:" << e.detail();
    }
    // Local state is cleared even when the deletes threw.
    m_held.clear();
    m_registered = false;
}

void LockManager::heartbeat()
{
    if (!m_registered)
        return;
    // Does the same as a heartbeat thread beat, but on the main connection. When no row matches,
    // it re-registers and reports. Here, exceptions from ensureRegistered reach the caller.
    if (m_db.execute(QStringLiteral("UPDATE tvx_estacao SET batida = %1 WHERE sessao = ?").arg(nowExpr()),
                     {m_db.sessionId()})
        == 0) {
        m_registered = false;
        m_held.clear();
        ensureRegistered();
        reportFailure(kLost);
    }
}

qint64 LockManager::heartbeatAgeMs(const QString &session)
{
    const QList<QVariantList> r =
        m_db.select(QStringLiteral("SELECT %1 - batida FROM tvx_estacao WHERE sessao = ?").arg(nowExpr()), {session});
    // The server computes the difference with the same time expression. For example, a batida 1500
    // ms behind the expression yields 1500.
    return r.isEmpty() ? -1 : r.first().value(0).toLongLong();
}

// The holder's life, in the order of what can be known for sure: its
// registration, its process on this machine, its server connection; the
// heartbeat only when none of these tells.
bool LockManager::holderIsGone(const QString &session)
{
    const QList<QVariantList> r = m_db.select(
        QStringLiteral("SELECT maquina, pid, pid_servidor, %1 - batida FROM tvx_estacao WHERE sessao = ?").arg(nowExpr()),
        {session});
    // Without a registration there is no holder left to wait for.
    if (r.isEmpty())
        return true;
    const QString machine = r.first().value(0).toString();
    const QVariant pid = r.first().value(1), serverPid = r.first().value(2);
    const qint64 age = r.first().value(3).toLongLong();
    // On the same machine the process check alone decides, and the heartbeat age is not consulted.
    // This process's own pid counts as alive. Signal 0 sends nothing; ESRCH means no such process,
    // while EPERM means one exists.
    if (machine == m_machine && !pid.isNull()) {
        const pid_t p = pid_t(pid.toInt());
        return p != ::getpid() && ::kill(p, 0) != 0 && errno == ESRCH;
    }
    // On SQLite, pid_servidor is NULL, so only the age check below applies.
    if (m_db.engine() == Engine::PostgreSQL && !serverPid.isNull()) {
        // Inside a transaction the server keeps its first look at the
        // activity: a workstation that connected since would seem gone.
        m_db.select(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
        // A missing backend means the holder is gone. A backend that is present does not settle
        // it, and the age decides.
        if (m_db.select(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ?"), {serverPid.toInt()}).isEmpty())
            return true;
    }
    // Strictly greater: with a 60000 ms timeout, an age of 60000 counts as alive and 60001 as
    // gone.
    return age > m_timeoutMs;
}

void LockManager::reclaim(const QString &session)
{
    qCInfo(lcLocks) << "estação" << session << "desligada: travas e registro removidos";
    // Lock rows go first. If the second delete fails, the next sweep's orphan delete has nothing
    // left to clear for this session.
    m_db.exec(QStringLiteral("DELETE FROM tvx_trava WHERE sessao = ?"), {session});
    m_db.exec(QStringLiteral("DELETE FROM tvx_estacao WHERE sessao = ?"), {session});
}

void LockManager::removeDeadRegistrations()
{
    QStringList others;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT sessao FROM tvx_estacao WHERE sessao <> ?"), {m_db.sessionId()});
    while (q.next())
        others << q.value(0).toString();
    // The SELECT is finished before holderIsGone and reclaim run their own statements on the same
    // connection.
    q.finish();
    for (const QString &session : std::as_const(others))
        if (holderIsGone(session))
            reclaim(session);
    // Locks whose workstation has no registration at all.
    m_db.exec(QStringLiteral("DELETE FROM tvx_trava WHERE sessao NOT IN (SELECT sessao FROM tvx_estacao)"));
}

QStringList LockManager::otherStations()
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT sessao, maquina FROM tvx_estacao WHERE sessao <> ?"), {m_db.sessionId()});
    // Rows are copied out before holderIsGone issues its queries. Two workstations on one machine
    // give that machine name twice.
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
    // Re-entry only increments the local count and does not touch the database.
    if (auto it = m_held.find(hk); it != m_held.end()) {
        ++it.value();
        return;
    }
    // Registering before inserting matters: a lock whose session has no registration is deleted by
    // the orphan sweep in removeDeadRegistrations.
    ensureRegistered();
    // Example: the first attempt finds a dead holder and reclaims it, and the second inserts. If
    // another workstation takes the row in between, both attempts fail and the loop falls through
    // to the throw.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The unique (tabela, chave) pair decides: one affected row means this workstation now
        // holds the lock, and zero means some session already holds it.
        if (m_db.execute(QStringLiteral("INSERT INTO tvx_trava (tabela, chave, sessao, desde) VALUES (?, ?, ?, %1) "
                                        "ON CONFLICT (tabela, chave) DO NOTHING")
                             .arg(nowExpr()),
                         {table.toLower(), key, m_db.sessionId()})
            > 0) {
            m_held.insert(hk, 1);
            return;
        }
        const QList<QVariantList> who = m_db.select(
            QStringLiteral("SELECT sessao FROM tvx_trava WHERE tabela = ? AND chave = ?"), {table.toLower(), key});
        if (who.isEmpty())
            continue; // released meanwhile: try again
        const QString holder = who.first().value(0).toString();
        if (holder == m_db.sessionId()) {
            // Ours from before a restart of the heartbeat: keep it.
            m_held.insert(hk, 1);
            return;
        }
        // A live holder ends the attempts at once.
        if (!holderIsGone(holder))
            break;
        // Reclaiming removes every lock of the dead holder and its registration, not just this
        // one, before the insert is retried.
        reclaim(holder);
    }
    // Reached when the holder is alive or both attempts lost the race.
    throw StoreError(Condition::RecordLocked, QStringLiteral("Registro está sendo utilizado por outro usuário."));
}

void LockManager::release(const QString &table, const QString &key)
{
    const QString hk = heldKey(table, key);
    auto it = m_held.find(hk);
    // Releasing a lock that is not held does nothing.
    if (it == m_held.end())
        return;
    if (--it.value() > 0)
        return;
    m_held.erase(it);
    // Reached only when the count drops to zero. The session condition leaves the row alone if
    // another workstation has since reclaimed and retaken it.
    m_db.execute(QStringLiteral("DELETE FROM tvx_trava WHERE tabela = ? AND chave = ? AND sessao = ?"),
                 {table.toLower(), key, m_db.sessionId()});
}

bool LockManager::holds(const QString &table, const QString &key) const
{
    // Consults only the local counts, with no query. A lock reclaimed by another workstation still
    // shows here until the lost-registration report clears m_held.
    return m_held.contains(heldKey(table, key));
}

bool LockManager::isLockedByOther(const QString &table, const QString &key)
{
    const QList<QVariantList> who =
        m_db.select(QStringLiteral("SELECT sessao FROM tvx_trava WHERE tabela = ? AND chave = ?"), {table.toLower(), key});
    if (who.isEmpty())
        return false;
    const QString holder = who.first().value(0).toString();
    // A dead holder counts as not locking, but it is not reclaimed here; that happens only in
    // acquire or the sweeps.
    return holder != m_db.sessionId() && !holderIsGone(holder);
}

} // namespace tvx::store
