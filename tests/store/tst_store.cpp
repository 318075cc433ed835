// The keyed-table store on each engine: two connections play two
// workstations of the office.
#include "data/esquema.h"
#include "store/database.h"
#include "store/locks.h"
#include "store/log.h"
#include "store/query.h"
#include "store/table.h"
#include "testdb.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSettings>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QTest>
#include <csignal>

using namespace tvx::store;
using tvx::tarvexSchema;
using tvx::tempkTableDef;
using tvx::test::TestDatabase;

namespace {

// The column that links Processo to its detail tables.
const QString kSeqProcesso = QStringLiteral("SeqProcesso");

// Opens its own Processo table and posts one row. An empty number gives NroProcesso built from
// seq, so each process gets a distinct number unless one is passed in.
void addProcess(Database &db, int seq, const QString &number = {})
{
    Table t(db, QStringLiteral("Processo"));
    t.open();
    t.insert();
    t.setValue(kSeqProcesso, seq);
    t.setValue(QStringLiteral("NroProcesso"), number.isEmpty() ? QStringLiteral("%1/2024").arg(seq) : number);
    t.post();
}

// Works on an opening the caller already holds, so the caller chooses its index and filter.
void addPerson(Table &t, int seq, const QString &name, bool company)
{
    t.insert();
    t.setValue(QStringLiteral("SeqPessoa"), seq);
    t.setValue(QStringLiteral("Nome"), name);
    t.setValue(QStringLiteral("Juridica"), company);
    t.post();
}

// Returns the Condition of a StoreError thrown by fn, or Condition(0) when fn returns normally;
// any other exception passes through. Tests compare outcomes with QCOMPARE against Condition(0)
// for success.
Condition conditionOf(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const StoreError &e) {
        return e.condition();
    }
    return Condition(0);
}

// Walking from first to eof moves the opening's position, and the names follow its current index
// and filter.
QStringList names(Table &t)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.asString(QStringLiteral("Nome"));
    return out;
}

} // namespace

// Registers Condition with Qt's meta-type system so a QVariant can hold it.
Q_DECLARE_METATYPE(Condition)

class TstStore : public QObject {
    Q_OBJECT
private slots:
    void lockSeenByOtherWorkstation();
    void editOfRowDeletedElsewhere();
    void postOfRowDeletedMeanwhile();
    void duplicateKey();
    void processWithDetailsIsNotDeleted_data();
    void processWithDetailsIsNotDeleted();
    void lockOfKilledWorkstationIsReclaimed();
    void lockOfSilentWorkstationExpires_data();
    void lockOfSilentWorkstationExpires();
    void workstationConnectedDuringATransactionIsAlive();
    void heartbeatFailureIsReported();
    void filters_data();
    void filters();
    void malformedFilterLeavesOpeningAsItWas();
    void refusedFilterLeavesOpeningAsItWas_data();
    void refusedFilterLeavesOpeningAsItWas();
    void longFilterChains_data();
    void longFilterChains();
    void navigationFollowsIndexAcrossWindows_data();
    void navigationFollowsIndexAcrossWindows();
    void pagingOverEmptyValues_data();
    void pagingOverEmptyValues();
    void keySearch();
    void locateFoldsCaseAndAccents();
    void masterDetail();
    void editingEventsAndStates();
    void failedAfterPostUndoesTheSave();
    void blankRowRule();
    void browsingCannotChangeFields();
    void duplicateProcessNumbersAreKept();
    void queriesWithNamedParameters();
    void workTablesArePerWorkstation();
    void innerTransactionFailsAlone();
    void busyDatabaseIsNotALockedRecord();
    void valuesRefused_data();
    void valuesRefused();
    void textWidthCountsCharacters();
    void settingsFileIsOwnersOnly();
    void logFileRotatesAndIsPrivate();
    void readsReuseTheirStatements();
};

void TstStore::lockSeenByOtherWorkstation()
{
    TestDatabase tdb;
    // a and b are two connections to the same database, standing for two workstations.
    auto a = tdb.workstation(), b = tdb.workstation();
    addProcess(*a, 1);
    Table ta(*a, QStringLiteral("Processo")), tb(*b, QStringLiteral("Processo"));
    ta.open();
    tb.open();
    // The edit takes a's record lock. b's edit and delete are both refused, and tb stays in
    // Browse.
    ta.edit();
    QCOMPARE(conditionOf([&] { tb.edit(); }), Condition::RecordLocked);
    QCOMPARE(conditionOf([&] { tb.remove(); }), Condition::RecordLocked);
    QCOMPARE(tb.state(), Table::State::Browse);
    // Another opening of the same workstation is the same user: no conflict.
    Table ta2(*a, QStringLiteral("Processo"));
    ta2.open();
    ta2.edit();
    ta2.cancel();
    // Cancelling ta2's edit did not release the lock ta still holds, because both openings use
    // connection a.
    QVERIFY(a->locks().holds(QStringLiteral("Processo"), keyText(ta.keyValues())));
    ta.setValue(QStringLiteral("Pasta"), QStringLiteral("A-1"));
    ta.post();
    // The post released a's lock, so b can now edit, and in turn a is refused while b holds the
    // row.
    tb.edit(); // released by the post
    QCOMPARE(tb.asString(QStringLiteral("Pasta")), QStringLiteral("A-1")); // edit reads the fresh row
    QCOMPARE(conditionOf([&] { ta.edit(); }), Condition::RecordLocked);
    tb.cancel();
    ta.edit();
    ta.cancel();
}

void TstStore::editOfRowDeletedElsewhere()
{
    TestDatabase tdb;
    auto a = tdb.workstation(), b = tdb.workstation();
    addProcess(*a, 1);
    addProcess(*a, 2);
    Table ta(*a, QStringLiteral("Processo")), tb(*b, QStringLiteral("Processo"));
    ta.open();
    tb.open();
    QCOMPARE(ta.asInteger(kSeqProcesso), 1);
    // Both openings start on row 1, so b deletes the very row a is showing.
    tb.remove();
    QCOMPARE(tb.asInteger(kSeqProcesso), 2); // the next row takes its place
    // a's edit finds the row gone and reports it. a stays in Browse and, as the next check shows,
    // keeps no lock on key 1.
    QCOMPARE(conditionOf([&] { ta.edit(); }), Condition::DeletedBeforeEdit);
    QCOMPARE(ta.state(), Table::State::Browse);
    QVERIFY(!a->locks().holds(QStringLiteral("Processo"), keyText({1.0})));
    // A delete of the vanished row gets a different condition from the refused edit.
    QCOMPARE(conditionOf([&] { ta.remove(); }), Condition::RecordDeleted);
}

void TstStore::postOfRowDeletedMeanwhile()
{
    TestDatabase tdb;
    auto a = tdb.workstation(), b = tdb.workstation();
    addProcess(*a, 1);
    Table ta(*a, QStringLiteral("Processo"));
    ta.open();
    ta.edit();
    ta.setValue(QStringLiteral("Pasta"), QStringLiteral("X"));
    // A statement does not look at record locks, as a purge does.
    Query(*b, QStringLiteral("DELETE FROM Processo WHERE SeqProcesso = 1")).exec();
    // The post finds the row missing. The opening stays in Edit with the typed values, and
    // cancelling leaves it on an empty table.
    QCOMPARE(conditionOf([&] { ta.post(); }), Condition::RecordDeleted);
    QCOMPARE(ta.state(), Table::State::Edit); // the user's values are kept
    QCOMPARE(ta.asString(QStringLiteral("Pasta")), QStringLiteral("X"));
    ta.cancel();
    QVERIFY(ta.isEmpty());
}

void TstStore::duplicateKey()
{
    TestDatabase tdb;
    auto a = tdb.workstation(), b = tdb.workstation();
    addProcess(*a, 7);
    Table tb(*b, QStringLiteral("Processo"));
    tb.open();
    tb.insert();
    tb.setValue(kSeqProcesso, 7);
    // A repeated key is refused with the opening still in Insert, so the user can change the key
    // and post again. The count then becomes 2.
    QCOMPARE(conditionOf([&] { tb.post(); }), Condition::KeyViolation);
    QCOMPARE(tb.state(), Table::State::Insert);
    tb.setValue(kSeqProcesso, 8);
    tb.post();
    QCOMPARE(tb.recordCount(), 2);
    // Composite keys too.
    Table aux(*a, QStringLiteral("ProcAux"));
    aux.open();
    // On ProcAux the pair of SeqProcesso 7 and SeqPessoa 3 is posted once. The second identical
    // pair is refused, and the closing cancel drops that pending insert.
    for (int i = 0; i < 2; ++i) {
        aux.insert();
        aux.setValue(kSeqProcesso, 7);
        aux.setValue(QStringLiteral("SeqPessoa"), 3);
        if (i == 0)
            aux.post();
        else
            QCOMPARE(conditionOf([&] { aux.post(); }), Condition::KeyViolation);
    }
    aux.cancel();
}

void TstStore::processWithDetailsIsNotDeleted_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // Each row names a detail table and the column that points at process 1. In the Apenso rows
    // with ApensoPai or Origem, the row's own SeqProcesso is 2, so only that other column refers
    // to process 1.
    QTest::newRow("andamento") << QStringLiteral("Agenda") << kSeqProcesso;
    QTest::newRow("conta corrente") << QStringLiteral("Lancamen") << kSeqProcesso;
    QTest::newRow("honorário") << QStringLiteral("Honora") << kSeqProcesso;
    QTest::newRow("apensado") << QStringLiteral("Apenso") << kSeqProcesso;
    QTest::newRow("apenso pai") << QStringLiteral("Apenso") << QStringLiteral("ApensoPai");
    QTest::newRow("apenso origem") << QStringLiteral("Apenso") << QStringLiteral("Origem");
}

void TstStore::processWithDetailsIsNotDeleted()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    TestDatabase tdb;
    auto a = tdb.workstation();
    addProcess(*a, 1);
    addProcess(*a, 2);
    Table detail(*a, table);
    detail.open();
    detail.insert();
    if (column != kSeqProcesso)
        detail.setValue(kSeqProcesso, 2);
    detail.setValue(column, 1);
    detail.post();
    Table p(*a, QStringLiteral("Processo"));
    p.open();
    QVERIFY(p.findKey({1}));
    // The refused delete leaves the process in place. Once the detail row is removed, the same
    // delete succeeds.
    QCOMPARE(conditionOf([&] { p.remove(); }), Condition::DetailRecordsExist);
    QVERIFY(p.findKey({1}));
    p.edit(); // the refused delete left no lock behind
    p.cancel();
    detail.remove();
    p.remove();
    QVERIFY(!p.findKey({1}));
}

void TstStore::lockOfKilledWorkstationIsReclaimed()
{
    TestDatabase tdb;
    auto a = tdb.workstation();
    addProcess(*a, 1);
    QProcess holder;
    // Starts this same test binary again with --segurar and the URL. main hands that to holdLock,
    // which locks Processo row 1 and then prints "travado".
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--segurar"), tdb.url()});
    // Reading that line first ensures the lock exists before this workstation's edit is tried.
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("travado"));
    Table t(*a, QStringLiteral("Processo"));
    t.open();
    QCOMPARE(conditionOf([&] { t.edit(); }), Condition::RecordLocked);
    ::kill(pid_t(holder.processId()), SIGKILL);
    QVERIFY(holder.waitForFinished(10000));
    // The heartbeat timeout is a minute: the reclaim must not wait for it.
    QTRY_COMPARE_WITH_TIMEOUT(conditionOf([&] {
                                  // Each attempt edits and then cancels, so a successful try does
                                  // not leave a lock of its own.
                                  t.edit();
                                  t.cancel();
                              }),
                              Condition(0), 10000);
    // Its registration went too: only the live workstation is left.
    QSqlQuery left = a->exec(QStringLiteral("SELECT COUNT(*) FROM tvx_estacao"));
    QVERIFY(left.next());
    QCOMPARE(left.value(0).toInt(), 1);
}

void TstStore::lockOfSilentWorkstationExpires_data()
{
    // With beating, the heartbeat runs every 20 ms. The other row passes -1 as the interval and
    // expects the lock to be lost.
    QTest::addColumn<bool>("beating");
    QTest::newRow("interface ocupada, batida em dia") << true;
    QTest::newRow("estação parada") << false;
}

// A workstation of another machine holds a lock while its user-interface
// thread is busy for 90 seconds (a long report): its heartbeat thread keeps
// it alive. A workstation that stopped beating altogether loses the lock.
void TstStore::lockOfSilentWorkstationExpires()
{
    QFETCH(bool, beating);
    TestDatabase tdb;
    // Database a is built by hand so that its machine name and heartbeat interval are set before
    // open(). b is an ordinary workstation.
    Database a(tarvexSchema());
    a.locks().setMachineName(QStringLiteral("outra-maquina"));
    a.locks().setHeartbeatIntervalMs(beating ? 20 : -1);
    a.open(tdb.url());
    auto b = tdb.workstation();
    addProcess(a, 1);
    Table ta(a, QStringLiteral("Processo")), tb(*b, QStringLiteral("Processo"));
    ta.open();
    tb.open();
    ta.edit();
    QCOMPARE(conditionOf([&] { tb.edit(); }), Condition::RecordLocked);
    // The store's lock clock is moved 90 seconds ahead. The scope guard puts it back even when a
    // check below fails, so later tests run on real time.
    LockClock::advance(90000);
    const auto back = qScopeGuard([] { LockClock::reset(); });
    if (beating) // a beat written after the 90 seconds went by
        QTRY_VERIFY_WITH_TIMEOUT(b->locks().heartbeatAgeMs(a.sessionId()) < b->locks().timeoutMs(), 10000);
    QCOMPARE(conditionOf([&] {
                 tb.edit();
                 tb.cancel();
             }),
             beating ? Condition::RecordLocked : Condition(0));
    // The dead workstation's registration went with its locks.
    QCOMPARE(b->locks().heartbeatAgeMs(a.sessionId()) >= 0, beating);
}

// On PostgreSQL the server shows a transaction its first look at the
// connections: a workstation that connected since is not taken for dead.
void TstStore::workstationConnectedDuringATransactionIsAlive()
{
    if (tvx::test::currentEngine() != Engine::PostgreSQL)
        QSKIP("only PostgreSQL keeps a look at its connections");
    TestDatabase tdb;
    auto a = tdb.workstation();
    addProcess(*a, 1);
    // Reading pg_stat_activity inside a's open transaction fixes the connection list that the
    // transaction sees. b connects only afterwards.
    a->begin();
    a->exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity"));
    Database b(tarvexSchema());
    b.locks().setMachineName(QStringLiteral("outra-maquina"));
    b.open(tdb.url());
    Table tb(b, QStringLiteral("Processo")), ta(*a, QStringLiteral("Processo"));
    tb.open();
    tb.edit();
    ta.open();
    // Although a's transaction cannot see b's connection, b's lock must still count as held and
    // not be reclaimed as a dead workstation's.
    QCOMPARE(conditionOf([&] { ta.edit(); }), Condition::RecordLocked);
    a->rollback();
    tb.cancel();
}

// The heartbeat's troubles are told to the workstation, not swallowed: its
// registration removed by another one, its connection lost.
void TstStore::heartbeatFailureIsReported()
{
    TestDatabase tdb;
    Database a(tarvexSchema());
    a.locks().setHeartbeatIntervalMs(20);
    a.open(tdb.url());
    QStringList told;
    // Collects every heartbeat failure message so the test can count them.
    a.locks().onHeartbeatFailure = [&](const QString &message) { told << message; };
    auto b = tdb.workstation();
    // b deletes a's registration. a's next beat must report it once with the first message and
    // then register again.
    b->exec(QStringLiteral("DELETE FROM tvx_estacao WHERE sessao = ?"), {a.sessionId()});
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 30000);
    QVERIFY(told.first().startsWith(QStringLiteral("Outra estação considerou esta desligada")));
    QVERIFY(b->locks().heartbeatAgeMs(a.sessionId()) >= 0); // registered again
    if (a.engine() != Engine::PostgreSQL)
        return;
    // Its own connection cut by the server: the next beat fails and says so.
    b->exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
                           "AND pid NOT IN (SELECT pid_servidor FROM tvx_estacao) AND pid <> pg_backend_pid()"));
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), 2, 30000);
    QVERIFY(told.last().startsWith(QStringLiteral("Falha ao manter esta estação registrada")));
}

void TstStore::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    const QString davila = QStringLiteral("D'Ávila");
    // The people are D'Ávila and Zeta Ltda as companies, João, joão and Maria as persons, and an
    // unnamed row 6 with nothing set. Expected names follow indNome order, with the empty name
    // first.
    QTest::newRow("jurídicas") << QStringLiteral("Juridica") << QStringList{davila, QStringLiteral("Zeta Ltda")};
    // Not a company: the client whose kind was never filled in too.
    QTest::newRow("físicas") << QStringLiteral("not Juridica")
                             << QStringList{QString(), QStringLiteral("joão"), QStringLiteral("João"), QStringLiteral("Maria")};
    QTest::newRow("nome com apóstrofo") << QStringLiteral("juridica and Nome = 'D''Ávila'") << QStringList{davila};
    QTest::newRow("nome com acento") << QStringLiteral("not juridica AND Nome = 'João'") << QStringList{QStringLiteral("João")};
    QTest::newRow("ou com parênteses") << QStringLiteral("(Nome='Maria')or(Nome='Zeta Ltda')")
                                       << QStringList{QStringLiteral("Maria"), QStringLiteral("Zeta Ltda")};
    // A missing name differs from 'Maria', so row 6 is included here. The next row shows that the
    // same missing name equals the empty text.
    QTest::newRow("diferente inclui sem nome") << QStringLiteral("Nome <> 'Maria'")
                                               << QStringList{QString(), davila, QStringLiteral("joão"),
                                                              QStringLiteral("João"), QStringLiteral("Zeta Ltda")};
    QTest::newRow("vazio é nulo") << QStringLiteral("Nome <> ''")
                                  << QStringList{davila, QStringLiteral("joão"), QStringLiteral("João"),
                                                 QStringLiteral("Maria"), QStringLiteral("Zeta Ltda")};
    // The filter's date is written as day/month/year. Only Maria has DataEntrada set, and it falls
    // after that date.
    QTest::newRow("data") << QStringLiteral("DataEntrada >= '01/06/2024'") << QStringList{QStringLiteral("Maria")};
    // The doubled quotes make the whole right side a single string value, which no name matches,
    // so no row is returned.
    QTest::newRow("injeção é valor") << QStringLiteral("Nome = 'x'' OR ''1''=''1'") << QStringList{};
}

void TstStore::filters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    TestDatabase tdb;
    auto db = tdb.workstation();
    Table t(*db, QStringLiteral("Pessoa"));
    t.setIndexName(QStringLiteral("indNome"));
    t.open();
    addPerson(t, 1, QStringLiteral("D'Ávila"), true);
    addPerson(t, 2, QStringLiteral("João"), false);
    addPerson(t, 3, QStringLiteral("joão"), false);
    addPerson(t, 4, QStringLiteral("Maria"), false);
    addPerson(t, 5, QStringLiteral("Zeta Ltda"), true);
    t.insert(); // a client with nothing filled in
    t.setValue(QStringLiteral("SeqPessoa"), 6);
    t.post();
    // Maria is found through indNome and given an entry date, which only the date filter looks at.
    QVERIFY(t.findKey({QStringLiteral("Maria")}));
    t.edit();
    t.setValue(QStringLiteral("DataEntrada"), QDate(2024, 7, 1));
    t.post();
    t.setFilter(filter);
    QStringList got = names(t);
    QCOMPARE(got, expected);
    // The walk and recordCount must agree, so the count honours the filter as well.
    QCOMPARE(t.recordCount(), expected.size());
}

void TstStore::malformedFilterLeavesOpeningAsItWas()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    Table t(*db, QStringLiteral("Pessoa"));
    t.open();
    addPerson(t, 1, QStringLiteral("Ana"), true);
    addPerson(t, 2, QStringLiteral("Bia"), false);
    t.setFilter(QStringLiteral("Juridica"));
    // The bad filters are, in order, a dangling operator, an unterminated quote, an unclosed
    // parenthesis, a trailing statement and an unknown column. Each is refused with InvalidFilter.
    for (const char *bad : {"Juridica and", "Nome = 'x", "(Juridica", "Nome = 'x'; DROP TABLE Pessoa", "Xyz = 1"})
        QCOMPARE(conditionOf([&] { t.setFilter(QString::fromUtf8(bad)); }), Condition::InvalidFilter);
    // After the refusals the earlier filter still applies, and a second opening still counts both
    // rows, so no refused text reached the table.
    QCOMPARE(t.filter(), QStringLiteral("Juridica"));
    QCOMPARE(names(t), QStringList{QStringLiteral("Ana")});
    Table again(*db, QStringLiteral("Pessoa"));
    again.open();
    QCOMPARE(again.recordCount(), 2);
}

void TstStore::refusedFilterLeavesOpeningAsItWas_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("reason");
    // Tipo takes a smallint, whose range is -32768 to 32767, so 40000 is out of it. SeqUsuario
    // cannot take 3000000000.
    QTest::newRow("fora do smallint") << QStringLiteral("Tipo = 40000")
                                      << QStringLiteral("fora do intervalo do campo Tipo (-32768 a 32767)");
    QTest::newRow("fora do inteiro") << QStringLiteral("SeqUsuario = 3000000000")
                                     << QStringLiteral("fora do intervalo do campo SeqUsuario");
    // 9007199254740993 is 2^53 + 1, which no double holds exactly.
    QTest::newRow("além de 2^53") << QStringLiteral("SeqProcesso = 9007199254740993")
                                  << QStringLiteral("fora do intervalo do campo SeqProcesso");
    // The NUL character sits inside a quoted literal.
    QTest::newRow("nulo no texto") << QStringLiteral("ObsPessoal = 'a") + QChar(0) + QStringLiteral("b'")
                                   << QStringLiteral("caractere nulo");
    QTest::newRow("fração num inteiro") << QStringLiteral("Tipo = 1.5") << QStringLiteral("só aceita números inteiros");
    QTest::newRow("data impossível") << QStringLiteral("DataAndam = '31/02/2024'") << QStringLiteral("Data inválida");
    QTest::newRow("incompleto") << QStringLiteral("Tipo = 1 and") << QStringLiteral("termina antes");
}

// A filter the store or the engine refuses says why, and the opening keeps
// its filter, its rows and its position.
void TstStore::refusedFilterLeavesOpeningAsItWas()
{
    QFETCH(QString, filter);
    QFETCH(QString, reason);
    TestDatabase tdb;
    auto db = tdb.workstation();
    Table t(*db, QStringLiteral("Agenda"));
    t.open();
    // The eight Agenda rows get Tipo 0 to 7 in posting order. Under the filter "Tipo < 5" five
    // remain, and moveBy(2) lands on the row with Tipo 2.
    for (int i = 0; i < 8; ++i) {
        t.insert();
        t.setValue(QStringLiteral("Tipo"), i);
        t.post();
    }
    t.setFilter(QStringLiteral("Tipo < 5"));
    t.moveBy(2);
    const int current = t.asInteger(QStringLiteral("SeqAgenda"));
    try {
        t.setFilter(filter);
        QFAIL("o filtro devia ser recusado");
    } catch (const StoreError &e) {
        QCOMPARE(e.condition(), Condition::InvalidFilter);
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
    QCOMPARE(t.filter(), QStringLiteral("Tipo < 5"));
    // After the refusal the opening keeps its row, its filter and its count, so next reaches Tipo
    // 3 and recordCount is still 5.
    QCOMPARE(t.asInteger(QStringLiteral("SeqAgenda")), current);
    t.next();
    QCOMPARE(t.asInteger(QStringLiteral("Tipo")), 3);
    QCOMPARE(t.recordCount(), 5);
}

void TstStore::longFilterChains_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("expected");
    QStringList ors, ands, mixed;
    // The rows in longFilterChains hold SeqPessoa 1 to 30. The or-chain names the even keys 2 to
    // 10000, of which 15 exist (2 to 30). The and-chain removes 11 to 5010 and leaves 1 to 10.
    for (int i = 1; i <= 5000; ++i) {
        ors << QStringLiteral("SeqPessoa = %1").arg(i * 2); // the even keys
        ands << QStringLiteral("SeqPessoa <> %1").arg(i + 10); // all but 11..5010
        // Each group holds for SeqPessoa at most i + 19, and no Nome matches 'x…'. The and over
        // 5000 groups is bounded by the first group, SeqPessoa ≤ 20, which gives 20 rows.
        mixed << QStringLiteral("(SeqPessoa <= %1 or Nome = 'x%1')").arg(i + 19);
    }
    QTest::newRow("5000 termos com or") << ors.join(QStringLiteral(" or ")) << 15;
    QTest::newRow("5000 termos com and") << ands.join(QStringLiteral(" AND ")) << 10;
    QTest::newRow("5000 grupos com and e or") << mixed.join(QStringLiteral(" and ")) << 20;
    // Three nots cancel to one, so "not (SeqPessoa > 3)" keeps keys 1 to 3.
    QTest::newRow("not em série") << QStringLiteral("not not not (SeqPessoa > 3)") << 3;
}

// Filters built by a screen from long lists of choices run on both engines.
void TstStore::longFilterChains()
{
    QFETCH(QString, filter);
    QFETCH(int, expected);
    TestDatabase tdb;
    auto db = tdb.workstation();
    Table t(*db, QStringLiteral("Pessoa"));
    t.open();
    db->begin();
    for (int i = 1; i <= 30; ++i)
        addPerson(t, i, QStringLiteral("Pessoa %1").arg(i), false);
    db->commit();
    t.setFilter(filter);
    QCOMPARE(t.recordCount(), expected);
    int n = 0;
    for (t.first(); !t.eof(); t.next())
        ++n;
    QCOMPARE(n, expected);
}

void TstStore::navigationFollowsIndexAcrossWindows_data()
{
    QTest::addColumn<QString>("index");
    QTest::newRow("primária") << QString();
    QTest::newRow("processo e data decrescente") << QStringLiteral("indProcData");
    QTest::newRow("usuário, data e tipo") << QStringLiteral("indUsuDataTipo");
}

// 150 rows (more than one window), with empty values in the ordering columns,
// browsed both ways against the order computed here.
void TstStore::navigationFollowsIndexAcrossWindows()
{
    QFETCH(QString, index);
    TestDatabase tdb;
    auto db = tdb.workstation();
    Table t(*db, QStringLiteral("Agenda"));
    t.setIndexName(index);
    t.open();
    QVERIFY(t.isEmpty() && t.eof() && t.bof());
    QRandomGenerator rng(42);
    db->begin();
    for (int i = 0; i < 150; ++i) {
        t.insert();
        // bounded(6) returns 0 one time in six, and then SeqProcesso stays empty. The other fields
        // are left empty in the same way, one time in five and one time in four.
        if (rng.bounded(6))
            t.setValue(kSeqProcesso, rng.bounded(5) + 1);
        if (rng.bounded(5))
            t.setValue(QStringLiteral("DataAndam"), QDate(2024, 1, 1).addDays(rng.bounded(20)));
        if (rng.bounded(4))
            t.setValue(QStringLiteral("SeqUsuario"), rng.bounded(3));
        t.setValue(QStringLiteral("DataPautaPessoal"), QDate(2024, 1, 1).addDays(rng.bounded(3)));
        t.setValue(QStringLiteral("Tipo"), rng.bounded(7));
        t.post();
    }
    db->commit();

    // The expected order: every index column, then the key; empty first.
    const TableDef &def = t.def();
    Query all(*db, QStringLiteral("SELECT SeqAgenda FROM Agenda"));
    QList<int> keys;
    for (all.open(); !all.eof(); all.next())
        keys << all.asInteger(QStringLiteral("SeqAgenda"));
    // Each row's index field values are read back through gotoKey, so the sort below works on the
    // stored values.
    QHash<int, QVariantList> rows;
    for (int k : keys) {
        QVERIFY(t.gotoKey({k}));
        QVariantList r;
        for (const QString &c : t.indexFields())
            r << t.value(c);
        rows.insert(k, r);
    }
    QList<bool> descending;
    for (const QString &c : t.indexFields()) {
        bool desc = false;
        // When no IndexDef is found for the name, as for the primary order, every field counts as
        // ascending.
        if (const IndexDef *i = def.index(index))
            for (const IndexColumn &ic : i->columns)
                if (ic.name == c)
                    desc = ic.descending;
        descending << desc;
    }
    const QStringList fields = t.indexFields();
    // Rows are compared field by field with compareValues, the comparison reversed on descending
    // columns. Rows equal in every field return false, so std::sort gets a strict ordering.
    std::sort(keys.begin(), keys.end(), [&](int x, int y) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const int c = compareValues(t.fieldType(fields.at(i)), rows[x].at(i), rows[y].at(i));
            if (c != 0)
                return descending.at(i) ? c > 0 : c < 0;
        }
        return false;
    });

    QList<int> forward, backward;
    for (t.first(); !t.eof(); t.next())
        forward << t.asInteger(QStringLiteral("SeqAgenda"));
    QCOMPARE(forward, keys);
    // Walking backward from last to bof and prepending rebuilds the forward list, so a match
    // proves the backward order too.
    for (t.last(); !t.bof(); t.prior())
        backward.prepend(t.asInteger(QStringLiteral("SeqAgenda")));
    QCOMPARE(backward, keys);
    QCOMPARE(t.recordCount(), 150);

    // Moving about the middle, and bof/eof at the ends.
    t.first();
    // moveBy returns the number of rows actually moved. From the first row, +100 reaches
    // keys[100], and then -70 reaches keys[30].
    QCOMPARE(t.moveBy(100), 100);
    QCOMPARE(t.asInteger(QStringLiteral("SeqAgenda")), keys.at(100));
    QCOMPARE(t.moveBy(-70), -70);
    QCOMPARE(t.asInteger(QStringLiteral("SeqAgenda")), keys.at(30));
    t.last();
    // Moving past the last row sets eof but leaves the last row current. Moving before the first
    // row sets bof and leaves the first row current.
    t.next();
    QVERIFY(t.eof());
    QCOMPARE(t.asInteger(QStringLiteral("SeqAgenda")), keys.last());
    t.first();
    t.prior();
    QVERIFY(t.bof());
    QCOMPARE(t.asInteger(QStringLiteral("SeqAgenda")), keys.first());
}

void TstStore::pagingOverEmptyValues_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("indice");
    QTest::newRow("pessoas por pasta") << QStringLiteral("Pessoa") << QStringLiteral("indPasta");
    QTest::newRow("pessoas por nome") << QStringLiteral("Pessoa") << QStringLiteral("indNome");
    QTest::newRow("andamentos por processo e data decrescente") << QStringLiteral("Agenda") << QStringLiteral("indProcData");
    QTest::newRow("andamentos por data da pauta") << QStringLiteral("Agenda") << QStringLiteral("indDataPauta");
}

// An order whose columns are often empty, over many windows: a grid paging
// either way, a grid placed on a row by its key, and the opening's own moves
// each see every row once, in the order an independent ORDER BY gives.
void TstStore::pagingOverEmptyValues()
{
    QFETCH(QString, tabela);
    QFETCH(QString, indice);
    TestDatabase tdb;
    auto db = tdb.workstation();
    Table t(*db, tabela);
    t.setIndexName(indice);
    t.open();
    const bool pessoa = tabela == QLatin1String("Pessoa");
    const QStringList textos{QStringLiteral("Álvaro"), QStringLiteral("alvaro"), QStringLiteral("Beto"),
                             QStringLiteral("édson"), QStringLiteral("Edson"), QStringLiteral("Zé")};
    // 330 rows in pages of 40 make eight full pages and a last page of 10.
    const int n = 330;
    QRandomGenerator rng(11);
    db->begin();
    for (int i = 0; i < n; ++i) {
        t.insert();
        if (pessoa) {
            // Pessoa keys are given here as i + 1, while Agenda keys come from its autoincrement.
            t.setValue(QStringLiteral("SeqPessoa"), i + 1);
            if (rng.bounded(3))
                t.setValue(QStringLiteral("Pasta"), textos.at(rng.bounded(int(textos.size()))));
            if (rng.bounded(4))
                t.setValue(QStringLiteral("Nome"), textos.at(rng.bounded(int(textos.size()))));
        } else {
            if (rng.bounded(4))
                t.setValue(kSeqProcesso, rng.bounded(4) + 1);
            if (rng.bounded(3))
                t.setValue(QStringLiteral("DataAndam"), QDate(2024, 1, 1).addDays(rng.bounded(10)));
            if (rng.bounded(3))
                t.setValue(QStringLiteral("DataPautaPessoal"), QDate(2024, 1, 1).addDays(rng.bounded(10)));
        }
        t.post();
    }
    db->commit();

    // Empty values before the others in an ascending column, after them in
    // a descending one; then the key.
    const TableDef &def = t.def();
    const QString key = def.primaryKey.first();
    QStringList order;
    // Each index column adds a CASE that sorts nulls first when ascending and last when
    // descending, followed by the column itself. A text column with a sort key uses its
    // sortKeyColumn in place of the column.
    for (const IndexColumn &c : def.index(indice)->columns) {
        const ColumnDef &col = *def.column(c.name);
        const QString v = def.hasSortKey(col) ? sortKeyColumn(col.name) : col.name;
        order << QStringLiteral("CASE WHEN %1 IS NULL THEN %2 END")
                     .arg(v, c.descending ? QStringLiteral("1 ELSE 0") : QStringLiteral("0 ELSE 1"))
              << v + (c.descending ? QStringLiteral(" DESC") : QString());
    }
    // The primary key comes after the index columns and breaks ties, so the expected order is
    // total. For an ascending column v the clause reads "CASE WHEN v IS NULL THEN 0 ELSE 1 END,
    // v".
    Query all(*db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3, %1").arg(key, tabela, order.join(QStringLiteral(", "))));
    QList<int> expected;
    for (all.open(); !all.eof(); all.next())
        expected << all.asInteger(key);
    QCOMPARE(expected.size(), n);

    const QStringList fields{key};
    // fields holds only the key, so each row's first value is its key.
    auto keysOf = [](const QList<Cursor::Row> &rows) {
        QList<int> keys;
        for (const Cursor::Row &r : rows)
            keys << r.values.first().toInt();
        return keys;
    };
    constexpr int page = 40;
    // Each page starts after the boundary row, or at the end when from is empty. Forward pages are
    // appended and backward pages prepended. A page shorter than 40 ends the walk, and backward
    // paging continues from the earliest row seen.
    for (const bool forward : {true, false}) {
        QList<int> seen;
        std::optional<Cursor::Row> from;
        for (int pages = 0; pages <= n / page + 1; ++pages) { // more would be paging forever
            const QList<Cursor::Row> rows = t.readRows(fields, from ? &*from : nullptr, forward, page);
            seen = forward ? seen + keysOf(rows) : keysOf(rows) + seen;
            if (rows.size() < page)
                break;
            from = forward ? rows.last() : rows.first();
        }
        QCOMPARE(seen, expected);
    }
    for (int i = 0; i < n; ++i) {
        // locateRow returns the row's offset in the order as first, so every key must land at its
        // index in expected.
        const auto found = t.locateRow(fields, {expected.at(i)});
        QVERIFY(found);
        QCOMPARE(found->first, qint64(i));
    }
    // At offset 327 (n - 3) only three rows remain, and expected.mid also gives three.
    for (const int offset : {0, 37, 160, n - 3})
        QCOMPARE(keysOf(t.readRowsAt(fields, offset, 5)), expected.mid(offset, 5));

    QList<int> forward, backward;
    for (t.first(); !t.eof(); t.next())
        forward << t.asInteger(key);
    QCOMPARE(forward, expected);
    for (t.last(); !t.bof(); t.prior())
        backward.prepend(t.asInteger(key));
    QCOMPARE(backward, expected);
    // Stepping by 7 reaches both ends, since 329 = 47 × 7. At i = 0 the prior move gives bof, and
    // at i = 329 the next move gives eof.
    for (int i = 0; i < n; i += 7) {
        QVERIFY(t.gotoKey({expected.at(i)}));
        t.next();
        if (i + 1 < n)
            QCOMPARE(t.asInteger(key), expected.at(i + 1));
        else
            QVERIFY(t.eof());
        QVERIFY(t.gotoKey({expected.at(i)}));
        t.prior();
        if (i > 0)
            QCOMPARE(t.asInteger(key), expected.at(i - 1));
        else
            QVERIFY(t.bof());
    }
}

void TstStore::keySearch()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    Table t(*db, QStringLiteral("Agenda"));
    t.setIndexName(QStringLiteral("indProcData"));
    t.open();
    // indProcData sorts by SeqProcesso ascending and then DataAndam descending. Process 1's later
    // entry is therefore the first row, and process 4's earliest entry is the last.
    const QList<QPair<int, QDate>> rows{{1, QDate(2024, 1, 10)}, {1, QDate(2024, 3, 5)}, {2, QDate(2023, 5, 1)},
                                        {4, QDate(2024, 2, 2)},  {4, QDate(2022, 1, 1)}};
    for (const auto &r : rows) {
        t.insert();
        t.setValue(kSeqProcesso, r.first);
        t.setValue(QStringLiteral("DataAndam"), r.second);
        t.post();
    }
    // A search on fewer columns than the index has: the latest entry first.
    QVERIFY(t.findKey({1}));
    QCOMPARE(t.asDate(QStringLiteral("DataAndam")), QDate(2024, 3, 5));
    QVERIFY(t.isFirstRow() && !t.isLastRow()); // reached by key, not by first()
    QVERIFY(t.findKey({4, QDate(2022, 1, 1)}));
    QCOMPARE(t.asDate(QStringLiteral("DataAndam")), QDate(2022, 1, 1));
    QVERIFY(t.isLastRow() && !t.isFirstRow());
    // Not found: the position stays.
    QVERIFY(!t.findKey({3}));
    QCOMPARE(t.asInteger(kSeqProcesso), 4);
    QCOMPARE(t.asDate(QStringLiteral("DataAndam")), QDate(2022, 1, 1));
    // Nearest: the first row at or after the values.
    t.findNearest({3});
    QCOMPARE(t.asInteger(kSeqProcesso), 4);
    QCOMPARE(t.asDate(QStringLiteral("DataAndam")), QDate(2024, 2, 2));
    // Within process 1 the dates descend, so the first row at or after the given date is the
    // earlier entry.
    t.findNearest({1, QDate(2024, 2, 1)}); // dates descend within a process
    QCOMPARE(t.asDate(QStringLiteral("DataAndam")), QDate(2024, 1, 10));
    // A value past every row sets eof and leaves the last row current.
    t.findNearest({9});
    QVERIFY(t.eof());
    QCOMPARE(t.asDate(QStringLiteral("DataAndam")), QDate(2022, 1, 1));
    // Nearest on text, the name index of the clients.
    Table p(*db, QStringLiteral("Pessoa"));
    p.setIndexName(QStringLiteral("indNome"));
    p.open();
    addPerson(p, 1, QStringLiteral("Carlos"), false);
    addPerson(p, 2, QStringLiteral("Álvaro"), false);
    addPerson(p, 3, QStringLiteral("Beatriz"), false);
    // "B" reaches Beatriz, and "Al" reaches Álvaro despite the accent, because the name index
    // compares letters before accents.
    p.findNearest({QStringLiteral("B")});
    QCOMPARE(p.asString(QStringLiteral("Nome")), QStringLiteral("Beatriz"));
    p.findNearest({QStringLiteral("Al")});
    QCOMPARE(p.asString(QStringLiteral("Nome")), QStringLiteral("Álvaro"));
}

void TstStore::locateFoldsCaseAndAccents()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    Table t(*db, QStringLiteral("Pessoa"));
    t.open();
    addPerson(t, 1, QStringLiteral("édson arantes"), false);
    addPerson(t, 2, QStringLiteral("Ana"), false);
    // The options use designated initializers. Without caseInsensitive the same upper-case text
    // finds nothing.
    QVERIFY(t.locate(QStringLiteral("Nome"), QStringLiteral("ÉDSON ARANTES"), {.caseInsensitive = true}));
    QCOMPARE(t.asInteger(QStringLiteral("SeqPessoa")), 1);
    QVERIFY(!t.locate(QStringLiteral("Nome"), QStringLiteral("ÉDSON ARANTES")));
    QVERIFY(t.locate(QStringLiteral("Nome"), QStringLiteral("ana")  , {.caseInsensitive = true}));
    QCOMPARE(t.asInteger(QStringLiteral("SeqPessoa")), 2);
    // partialKey matches a prefix, so "ÉDS" finds "édson arantes".
    QVERIFY(t.locate(QStringLiteral("Nome"), QStringLiteral("ÉDS"), {.caseInsensitive = true, .partialKey = true}));
    QCOMPARE(t.asInteger(QStringLiteral("SeqPessoa")), 1);
    // A multi-field locate must match every field: Ana is a person, so Juridica false matches and
    // true does not.
    QVERIFY(t.locate({QStringLiteral("Nome"), QStringLiteral("Juridica")}, {QStringLiteral("Ana"), false}, {}));
    QVERIFY(!t.locate({QStringLiteral("Nome"), QStringLiteral("Juridica")}, {QStringLiteral("Ana"), true}, {}));
}

void TstStore::masterDetail()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    addProcess(*db, 1);
    addProcess(*db, 2);
    addProcess(*db, 3);
    Table entries(*db, QStringLiteral("Agenda"));
    entries.open();
    // Process 1 appears twice in the list, so it gets four entries, process 2 gets two and process
    // 3 none. The date's day is the process number and its month is d.
    for (int p : {1, 1, 2})
        for (int d : {1, 2}) {
            entries.insert();
            entries.setValue(kSeqProcesso, p);
            entries.setValue(QStringLiteral("DataAndam"), QDate(2024, d, p));
            entries.post();
        }
    // This row has no SeqProcesso, so no master row should ever show it.
    entries.insert(); // an annotation of no process
    entries.setValue(QStringLiteral("Tipo"), 4);
    entries.post();

    Table master(*db, QStringLiteral("Processo"));
    Table detail(*db, QStringLiteral("Agenda"));
    master.open();
    detail.setIndexName(QStringLiteral("indProcData"));
    detail.setMaster(&master, {kSeqProcesso});
    detail.open();
    QCOMPARE(detail.recordCount(), 4);
    // The detail's order puts process 1's month-2 entries before its month-1 entries.
    QCOMPARE(detail.asDate(QStringLiteral("DataAndam")), QDate(2024, 2, 1));
    master.next();
    QCOMPARE(detail.recordCount(), 2);
    QCOMPARE(detail.asInteger(kSeqProcesso), 2);
    detail.next();
    QVERIFY(detail.isLastRow()); // the ends are the master's rows, not the table's
    QVERIFY(!detail.isFirstRow());
    master.next();
    QVERIFY(detail.isEmpty());
    // A new process has no entries, not the entries of no process.
    master.insert();
    // A master in Insert has no key yet, and its detail must be empty rather than show the entry
    // that has no process.
    QVERIFY(detail.isEmpty());
    master.cancel();
    QVERIFY(detail.isEmpty());
    master.first();
    QCOMPARE(detail.recordCount(), 4);
    // A row added to the detail belongs to the master.
    detail.insert();
    // The new entry is tied to the master only by the copied key value, and the count goes from 4
    // to 5.
    detail.setValue(kSeqProcesso, master.value(kSeqProcesso));
    detail.post();
    QCOMPARE(detail.recordCount(), 5);
}

void TstStore::editingEventsAndStates()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    db->exec(QStringLiteral("DELETE FROM Area")); // the seeded blank row: this test starts empty
    Table t(*db, QStringLiteral("Area"));
    QStringList events;
    // The factory returns a handler that captures events by reference and the name by value, so
    // each handler logs its own name.
    auto log = [&](const char *name) { return [&events, name](Table &) { events << QString::fromLatin1(name); }; };
    t.onNewRecord = [&](Table &tb) {
        events << QStringLiteral("OnNewRecord");
        tb.setValue(QStringLiteral("Descricao"), QStringLiteral("Nova"));
    };
    t.beforeInsert = log("BeforeInsert");
    t.afterInsert = log("AfterInsert");
    t.beforeEdit = log("BeforeEdit");
    t.afterEdit = log("AfterEdit");
    t.beforePost = log("BeforePost");
    t.afterPost = log("AfterPost");
    t.beforeDelete = log("BeforeDelete");
    t.afterDelete = log("AfterDelete");
    t.afterCancel = log("AfterCancel");
    t.open();
    // afterScroll is set only after open, so open's own scroll is not logged.
    t.afterScroll = log("AfterScroll");

    t.append();
    QCOMPARE(t.state(), Table::State::Insert);
    QCOMPARE(t.asString(QStringLiteral("Descricao")), QStringLiteral("Nova"));
    t.post();
    // The logged events show OnNewRecord between BeforeInsert and AfterInsert, and AfterScroll
    // between BeforePost and AfterPost.
    QVERIFY(t.asInteger(QStringLiteral("SeqArea")) > 0); // autoincrement assigned
    QCOMPARE(events, QStringList({"BeforeInsert", "OnNewRecord", "AfterInsert", "BeforePost", "AfterScroll",
                                  "AfterPost"}));
    events.clear();
    t.edit();
    t.setValue(QStringLiteral("Descricao"), QStringLiteral("Cível"));
    QVERIFY(t.modified());
    t.cancel();
    QCOMPARE(t.asString(QStringLiteral("Descricao")), QStringLiteral("Nova"));
    QCOMPARE(events, QStringList({"BeforeEdit", "AfterEdit", "AfterCancel"}));

    // A Before handler that aborts stops the operation and keeps the state.
    t.beforePost = [](Table &) { throw Abort(); };
    t.edit();
    t.setValue(QStringLiteral("Descricao"), QStringLiteral("Trabalhista"));
    QVERIFY_THROWS_EXCEPTION(Abort, t.post());
    QCOMPARE(t.state(), Table::State::Edit);
    t.beforePost = nullptr;
    t.post();
    Table other(*db, QStringLiteral("Area"));
    other.open();
    QCOMPARE(other.asString(QStringLiteral("Descricao")), QStringLiteral("Trabalhista"));

    events.clear();
    // Deleting the only row leaves the opening empty and logs AfterScroll between BeforeDelete and
    // AfterDelete.
    t.remove();
    QVERIFY(t.isEmpty());
    QCOMPARE(events, QStringList({"BeforeDelete", "AfterScroll", "AfterDelete"}));
    // Text wider than its column is refused with a message, not cut.
    t.insert();
    // 200 characters are more than Descricao takes, and the post is refused with the opening still
    // in Insert.
    t.setValue(QStringLiteral("Descricao"), QString(200, QLatin1Char('x')));
    QCOMPARE(conditionOf([&] { t.post(); }), Condition::Other);
    QCOMPARE(t.state(), Table::State::Insert);
    t.cancel();
}

void TstStore::failedAfterPostUndoesTheSave()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    Table entry(*db, QStringLiteral("Agenda"));
    Table index(*db, QStringLiteral("ProcAnd"));
    index.open();
    bool failDerived = true;
    // The handler posts a derived ProcAnd row and then throws while failDerived is set.
    entry.afterPost = [&](Table &e) {
        index.insert();
        index.setValue(kSeqProcesso, e.value(kSeqProcesso));
        index.setValue(QStringLiteral("SeqAge"), e.value(QStringLiteral("SeqAgenda")));
        index.post();
        if (failDerived)
            throw StoreError(Condition::DiskFull, QStringLiteral("Espaço em disco insuficiente."));
    };
    entry.open();
    entry.insert();
    entry.setValue(kSeqProcesso, 5);
    // The failed post returns the entry to Insert, and neither the entry nor the ProcAnd row
    // remains, so the handler's write is undone together with the save.
    QCOMPARE(conditionOf([&] { entry.post(); }), Condition::DiskFull);
    QCOMPARE(entry.state(), Table::State::Insert);
    Table check(*db, QStringLiteral("Agenda"));
    check.open();
    QVERIFY(check.isEmpty()); // neither the entry nor its derived row stayed
    index.cancel();
    index.refresh();
    QVERIFY(index.isEmpty());
    failDerived = false;
    // With the handler no longer failing, the same pending insert is posted. ProcAnd's SeqAge then
    // equals the entry's assigned SeqAgenda.
    entry.post();
    check.refresh();
    index.refresh();
    QCOMPARE(check.recordCount(), 1);
    QCOMPARE(index.recordCount(), 1);
    QCOMPARE(index.asInteger(QStringLiteral("SeqAge")), entry.asInteger(QStringLiteral("SeqAgenda")));
}

void TstStore::blankRowRule()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    db->exec(QStringLiteral("DELETE FROM Indice")); // the seeded blank row: this test makes its own
    Table t(*db, QStringLiteral("Indice"));
    t.setIndexName(QStringLiteral("indDescrInd"));
    t.open();
    t.insert();
    // Descricao holds a single blank, which the store keeps as empty.
    t.setValue(QStringLiteral("Descricao"), QStringLiteral(" ")); // the blank row
    t.setValue(QStringLiteral("Diario"), QStringLiteral("N"));
    QCOMPARE(conditionOf([&] { t.post(); }), Condition::Other); // a key is never empty
    t.setValue(QStringLiteral("SeqIndice"), 0);
    t.post();
    t.insert();
    t.setValue(QStringLiteral("SeqIndice"), 1);
    t.setValue(QStringLiteral("Descricao"), QStringLiteral("IGP-M   "));
    t.setValue(QStringLiteral("Diario"), QStringLiteral("N"));
    t.post();
    t.first();
    // The blank row is read back as null and as an empty string, and locate with an empty value
    // finds it.
    QVERIFY(t.isNull(QStringLiteral("Descricao")));
    QCOMPARE(t.asString(QStringLiteral("Descricao")), QString());
    QVERIFY(t.locate(QStringLiteral("Descricao"), QString()));
    QCOMPARE(t.asFloat(QStringLiteral("SeqIndice")), 0.0); // the blank index has no number
    // The filter "Descricao <> ''" skips the blank row, leaving only the IGP-M row.
    t.setFilter(QStringLiteral("Descricao <> '' and Diario = 'N'"));
    QCOMPARE(t.recordCount(), 1);
    QCOMPARE(t.asString(QStringLiteral("Descricao")), QStringLiteral("IGP-M")); // trailing blanks gone
    // Written by a raw statement as well: the store reads blanks as empty.
    db->exec(QStringLiteral("UPDATE Indice SET Descricao = '   ' WHERE SeqIndice = 1"));
    t.refresh();
    QVERIFY(t.isEmpty()); // blanks are empty to the filter too
    t.setFilter(QString());
    t.last();
    QVERIFY(t.isNull(QStringLiteral("Descricao")));
}

void TstStore::browsingCannotChangeFields()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    addProcess(*db, 1);
    Table t(*db, QStringLiteral("Processo"));
    t.open();
    // setValue outside Edit or Insert is refused, and the field stays null. Reading an unknown
    // field is refused too.
    QCOMPARE(conditionOf([&] { t.setValue(QStringLiteral("Pasta"), QStringLiteral("X")); }), Condition::Other);
    QVERIFY(t.isNull(QStringLiteral("Pasta")));
    QCOMPARE(conditionOf([&] { t.value(QStringLiteral("NaoExiste")); }), Condition::Other);
}

void TstStore::duplicateProcessNumbersAreKept()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    // Both rows carry the same NroProcesso and both are kept.
    addProcess(*db, 1, QStringLiteral("0001/2024"));
    addProcess(*db, 2, QStringLiteral("0001/2024"));
    Table t(*db, QStringLiteral("Processo"));
    t.open();
    QCOMPARE(t.recordCount(), 2);
}

void TstStore::queriesWithNamedParameters()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    addProcess(*db, 1, QStringLiteral("A-1"));
    addProcess(*db, 2, QStringLiteral("B-2"));
    Table aux(*db, QStringLiteral("ProcAux"));
    aux.open();
    for (int p : {1, 2}) {
        aux.insert();
        aux.setValue(kSeqProcesso, p);
        aux.setValue(QStringLiteral("SeqPessoa"), 10);
        aux.setValue(QStringLiteral("Morto"), p == 2);
        aux.post();
    }
    // The query names its tables as "Processo.DB" and "ProcAux.DB" with aliases. It orders by
    // number descending, so B-2 comes first.
    Query q(*db, QStringLiteral("SELECT Processo.SeqProcesso, Processo.NroProcesso, ProcAux.Morto "
                                "FROM \"Processo.DB\" Processo, \"ProcAux.DB\" ProcAux "
                                "WHERE Processo.SeqProcesso = ProcAux.SeqProcesso AND ProcAux.SeqPessoa = :SeqPessoa "
                                "ORDER BY Processo.NroProcesso desc"));
    // :SeqPessoa is bound by name. Reopening with 11, a person with no rows, gives an empty result
    // at eof.
    q.setParam(QStringLiteral("SeqPessoa"), 10);
    q.open();
    QCOMPARE(q.asString(QStringLiteral("NroProcesso")), QStringLiteral("B-2"));
    QVERIFY(q.asBoolean(QStringLiteral("Morto")));
    q.next();
    QCOMPARE(q.asString(QStringLiteral("NroProcesso")), QStringLiteral("A-1"));
    QVERIFY(!q.asBoolean(QStringLiteral("Morto")));
    q.next();
    QVERIFY(q.eof());
    QCOMPARE(q.recordCount(), 2);
    q.setParam(QStringLiteral("SeqPessoa"), 11);
    q.open();
    QVERIFY(q.isEmpty() && q.eof());
    // A value that looks like SQL is only a value.
    Query n(*db, QStringLiteral("SELECT COUNT(*) AS N FROM Processo WHERE NroProcesso = :Nro"));
    // The quote-laden text is bound as a value, matches no NroProcesso, and the count stays 0.
    n.setParam(QStringLiteral("Nro"), QStringLiteral("x' OR '1'='1"));
    n.open();
    QCOMPARE(n.asInteger(QStringLiteral("N")), 0);
}

void TstStore::workTablesArePerWorkstation()
{
    TestDatabase tdb;
    auto a = tdb.workstation(), b = tdb.workstation();
    // Each workstation creates its own Tempk, so the row a posts is not visible to b.
    a->createWorkTable(tempkTableDef());
    b->createWorkTable(tempkTableDef());
    Table ta(*a, QStringLiteral("Tempk"));
    ta.open();
    ta.insert();
    ta.setValue(QStringLiteral("Nome"), QStringLiteral("Etiqueta de A"));
    ta.post();
    Table tb(*b, QStringLiteral("Tempk"));
    tb.open();
    QVERIFY(tb.isEmpty());
    ta.close();
    // Creating the work table again starts it empty. Dropping it removes its definition from the
    // connection.
    a->createWorkTable(tempkTableDef()); // created afresh each time
    ta.open();
    QVERIFY(ta.isEmpty());
    a->dropWorkTable(QStringLiteral("Tempk"));
    QVERIFY(!a->findTableDef(QStringLiteral("Tempk")));
}

// A savepoint inside a transaction: its failure, even a statement the engine
// refused, undoes its own writes only and the transaction goes on.
void TstStore::innerTransactionFailsAlone()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    addProcess(*db, 1);
    db->begin();
    addProcess(*db, 2);
    try {
        // The inner Transaction opens a savepoint inside the outer transaction. The key violation
        // is thrown before commit() is reached.
        Transaction inner(*db);
        addProcess(*db, 3);
        addProcess(*db, 1); // key violation: refused by the engine
        inner.commit();
        QFAIL("a chave repetida devia ser recusada");
    } catch (const StoreError &e) {
        QCOMPARE(e.condition(), Condition::KeyViolation);
    }
    // Only the savepoint was undone: the depth is back to 1 and writes still work. Process 3 is
    // gone while 2 and 4 are committed, giving 1, 2 and 4.
    QCOMPARE(db->transactionDepth(), 1);
    addProcess(*db, 4); // the transaction is still usable
    db->commit();
    Query q(*db, QStringLiteral("SELECT SeqProcesso FROM Processo ORDER BY SeqProcesso"));
    QList<int> keys;
    for (q.open(); !q.eof(); q.next())
        keys << q.asInteger(kSeqProcesso);
    QCOMPARE(keys, QList<int>({1, 2, 4}));
}

// A write kept waiting by another workstation's transaction ends with "the
// database is busy", not with "the record is locked".
void TstStore::busyDatabaseIsNotALockedRecord()
{
    TestDatabase tdb;
    auto a = tdb.workstation(), b = tdb.workstation();
    addProcess(*a, 1);
    // b gives up after waiting 200 ms on the engine.
    b->setBusyTimeoutMs(200);
    a->begin();
    // a's open transaction holds a pending write on row 1, so b's update of the same row has to
    // wait.
    a->exec(QStringLiteral("UPDATE Processo SET Pasta = 'A' WHERE SeqProcesso = 1"));
    try {
        b->exec(QStringLiteral("UPDATE Processo SET Pasta = 'B' WHERE SeqProcesso = 1"));
        QFAIL("a escrita devia esperar e desistir");
    } catch (const StoreError &e) {
        QCOMPARE(e.condition(), Condition::DatabaseBusy);
        QCOMPARE(e.message(), QStringLiteral("Banco de dados ocupado por outra estação. Tente novamente."));
    }
    a->commit();
    // Once a commits, b's identical update goes through.
    b->exec(QStringLiteral("UPDATE Processo SET Pasta = 'B' WHERE SeqProcesso = 1"));
}

void TstStore::valuesRefused_data()
{
    QTest::addColumn<QString>("column"); // of Processo
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    const QString badValue = QStringLiteral("Valor inválido para o campo %1");
    // The cases cover dates with trailing text, an impossible time or an impossible day, and years
    // out of range. They also cover integers past 2^53, NaN and infinity in a number, a value
    // beyond the 32-bit signed range (at most 2147483647), and NUL in a text and in a memo.
    QTest::newRow("data com lixo") << QStringLiteral("Distribuida") << QVariant(QStringLiteral("2024-01-01 lixo"))
                                   << badValue.arg(QStringLiteral("Distribuida"));
    QTest::newRow("hora impossível na data") << QStringLiteral("Distribuida")
                                             << QVariant(QStringLiteral("2024-01-01 25:61:00"))
                                             << badValue.arg(QStringLiteral("Distribuida"));
    QTest::newRow("data impossível") << QStringLiteral("Distribuida") << QVariant(QStringLiteral("31/02/2024"))
                                     << badValue.arg(QStringLiteral("Distribuida"));
    QTest::newRow("ano zero") << QStringLiteral("Distribuida") << QVariant(QDate(-5, 1, 1))
                              << QStringLiteral("Data fora do intervalo permitido");
    QTest::newRow("ano 10000") << QStringLiteral("Distribuida") << QVariant(QDate(10000, 1, 1))
                               << QStringLiteral("Data fora do intervalo permitido");
    QTest::newRow("inteiro além de 2^53") << kSeqProcesso << QVariant(qint64(9007199254740993LL))
                                          << QStringLiteral("Número grande demais para o campo SeqProcesso");
    QTest::newRow("texto além de 2^53") << QStringLiteral("ValorCausa") << QVariant(QStringLiteral("9007199254740993"))
                                        << QStringLiteral("Número grande demais para o campo ValorCausa");
    QTest::newRow("nan") << QStringLiteral("ValorCausa") << QVariant(QStringLiteral("nan"))
                         << badValue.arg(QStringLiteral("ValorCausa"));
    QTest::newRow("infinito") << QStringLiteral("ValorCausa") << QVariant(QStringLiteral("inf"))
                              << badValue.arg(QStringLiteral("ValorCausa"));
    QTest::newRow("inteiro de 32 bits") << QStringLiteral("SeqUsuario") << QVariant(QStringLiteral("3000000000"))
                                        << badValue.arg(QStringLiteral("SeqUsuario"));
    QTest::newRow("nulo no texto") << QStringLiteral("Pasta") << QVariant(QStringLiteral("A") + QChar(0) + QStringLiteral("B"))
                                   << QStringLiteral("O campo Pasta não aceita o caractere nulo");
    QTest::newRow("nulo no memo") << QStringLiteral("Obs") << QVariant(QString(QChar(0)) + QStringLiteral("x"))
                                  << QStringLiteral("O campo Obs não aceita o caractere nulo");
}

// A value the store cannot keep exactly is refused with a message, and the
// field keeps what it had.
void TstStore::valuesRefused()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    TestDatabase tdb;
    auto db = tdb.workstation();
    Table t(*db, QStringLiteral("Processo"));
    t.open();
    t.insert();
    t.setValue(kSeqProcesso, 1);
    // The field's value before the attempt is kept so the test can show the refusal left it
    // untouched.
    const QVariant before = t.value(column);
    try {
        t.setValue(column, value);
        QFAIL("o valor devia ser recusado");
    } catch (const StoreError &e) {
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
    QCOMPARE(t.value(column), before);
    // The forms that are right go in and come back as they were.
    t.setValue(QStringLiteral("Distribuida"), QStringLiteral("2024-01-31T10:00:00"));
    t.setValue(QStringLiteral("ValorCausa"), QVariant(qint64(9007199254740992LL)));
    t.setValue(QStringLiteral("Pasta"), QStringLiteral("ação"));
    t.post();
    QCOMPARE(t.asDate(QStringLiteral("Distribuida")), QDate(2024, 1, 31));
    QCOMPARE(t.asFloat(QStringLiteral("ValorCausa")), 9007199254740992.0);
}

// Widths count characters: 60 emoji fit a 60-character column, 61 do not,
// and the engine keeps all of them.
void TstStore::textWidthCountsCharacters()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    Table t(*db, QStringLiteral("Pessoa"));
    t.open();
    QString emoji;
    // U+1F600 is one character but two UTF-16 units, so 60 of them make a QString of length 120.
    // The width check counts 60 and accepts them.
    for (int i = 0; i < 60; ++i)
        emoji += QString::fromUcs4(U"\U0001F600");
    t.insert();
    t.setValue(QStringLiteral("SeqPessoa"), 1);
    t.setValue(QStringLiteral("Nome"), emoji);
    t.post();
    Table other(*db, QStringLiteral("Pessoa"));
    other.open();
    // A second opening reads the 60 emoji back unchanged.
    QCOMPARE(other.asString(QStringLiteral("Nome")), emoji);
    t.insert();
    t.setValue(QStringLiteral("SeqPessoa"), 2);
    // One more character makes 61, which is refused with the exact message.
    t.setValue(QStringLiteral("Nome"), emoji + QStringLiteral("x"));
    try {
        t.post();
        QFAIL("61 caracteres num campo de 60");
    } catch (const StoreError &e) {
        QCOMPARE(e.message(), QStringLiteral("O campo Nome aceita no máximo 60 caracteres."));
    }
    t.cancel();
}

// The settings may hold the server's password: their file is the owner's alone.
void TstStore::settingsFileIsOwnersOnly()
{
    if (tvx::test::currentEngine() != Engine::SQLite)
        QSKIP("settings are the same on both engines");
    QTemporaryDir dir;
    // Settings are redirected to the temporary directory, and the test checks that QSettings' file
    // really lies inside it before looking at permissions.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString path = QSettings(QStringLiteral("Tarvex"), QStringLiteral("Tarvex")).fileName();
    QVERIFY(path.startsWith(dir.path()));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Before anything is saved, no password is configured.
    QCOMPARE(Database::configuredPassword(), QString()); // none configured: none is sent
    Database::saveConnectionSettings(QStringLiteral("postgresql://tarvex@servidor/escritorio"), QStringLiteral("s3gredo"));
    // After saving, the settings file grants no group or other permissions.
    QCOMPARE(QFile(path).permissions() & others, QFileDevice::Permissions());
    QCOMPARE(Database::configuredPassword(), QStringLiteral("s3gredo"));
    // A file written by hand, readable by everyone, is closed when read.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                               | QFileDevice::ReadOther);
    // Reading the settings narrows a file whose permissions were widened by hand back to the
    // owner.
    QCOMPARE(Database::configuredPassword(), QStringLiteral("s3gredo"));
    QCOMPARE(QFile(path).permissions() & others, QFileDevice::Permissions());
    // Saving a SQLite address with an empty password clears the stored password.
    Database::saveConnectionSettings(QStringLiteral("sqlite:/tmp/x.db"), QString());
    QCOMPARE(Database::configuredPassword(), QString());
}

// Failures go to a file of bounded size that only its owner reads; the
// statement is logged with its placeholders, never the values bound to it.
void TstStore::logFileRotatesAndIsPrivate()
{
    if (tvx::test::currentEngine() != Engine::SQLite)
        QSKIP("the log file is the same on both engines");
    QTemporaryDir dir;
    // The log is capped at 4096 bytes, and installLogFile returns its path in the given directory.
    const QString path = installLogFile(dir.path(), 4096);
    QCOMPARE(path, dir.filePath(QStringLiteral("tarvex.log")));
    TestDatabase tdb;
    auto db = tdb.workstation();
    addProcess(*db, 1);
    // Sixty key violations write enough failures to push the log over its cap several times.
    for (int i = 0; i < 60; ++i)
        QCOMPARE(conditionOf([&] {
                     db->exec(QStringLiteral("INSERT INTO Processo (SeqProcesso, NroProcesso) VALUES (?, ?)"),
                              {1, QStringLiteral("segredo-%1").arg(i)});
                 }),
                 Condition::KeyViolation);
    removeLogFile();
    QFile log(path);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // The statement appears with its placeholders, and none of the bound values reaches the file.
    QVERIFY(text.contains("INSERT INTO Processo (SeqProcesso, NroProcesso) VALUES (?, ?)"));
    QVERIFY(!text.contains("segredo"));
    // The live file stays within the cap. A file ending in .1 exists and none ending in .4.
    QVERIFY(log.size() <= 4096);
    QVERIFY(QFile::exists(path + QStringLiteral(".1")));
    QVERIFY(!QFile::exists(path + QStringLiteral(".4")));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QCOMPARE(log.permissions() & others, QFileDevice::Permissions());
}

// A read runs one statement, prepared once per connection: a master row and
// its details are two round trips on PostgreSQL, a short detail window ends
// without another, and refused deletes leave no statement on the server.
void TstStore::readsReuseTheirStatements()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    // Process p gets p entries, so processes 1, 2 and 3 have one, two and three.
    for (int p = 1; p <= 3; ++p) {
        addProcess(*db, p);
        Table entry(*db, QStringLiteral("Agenda"));
        entry.open();
        for (int d = 1; d <= p; ++d) {
            entry.insert();
            entry.setValue(kSeqProcesso, p);
            entry.setValue(QStringLiteral("DataAndam"), QDate(2024, 1, d));
            entry.post();
        }
    }
    Table master(*db, QStringLiteral("Processo")), detail(*db, QStringLiteral("Agenda"));
    master.open();
    detail.setIndexName(QStringLiteral("indProcData"));
    detail.setMaster(&master, {kSeqProcesso});
    detail.open();
    // The first switch of master row prepares every statement that a switch needs.
    master.findKey({2}); // every statement of the switch prepared once
    const qint64 runs = db->statementCount(), prepares = db->prepareCount();
    master.findKey({3});
    // Switching to process 3 runs exactly two statements and prepares none.
    QCOMPARE(db->statementCount() - runs, 2);
    QCOMPARE(db->prepareCount(), prepares);
    int rows = 0;
    // All three detail rows came with the window already read, so the walk runs no further
    // statement.
    for (; !detail.eof(); detail.next())
        ++rows;
    QCOMPARE(rows, 3);
    QCOMPARE(db->statementCount() - runs, 2); // the window held them all
    QCOMPARE(conditionOf([&] { master.remove(); }), Condition::DetailRecordsExist);
    const qint64 removalPrepares = db->prepareCount();
    // Two hundred refused deletes prepare nothing new. On PostgreSQL the server then holds fewer
    // than 40 prepared statements.
    for (int i = 0; i < 200; ++i)
        QCOMPARE(conditionOf([&] { master.remove(); }), Condition::DetailRecordsExist);
    QCOMPARE(db->prepareCount(), removalPrepares);
    if (db->engine() == Engine::PostgreSQL) {
        QSqlQuery q = db->exec(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements"));
        QVERIFY(q.next());
        QVERIFY2(q.value(0).toInt() < 40, qPrintable(q.value(0).toString()));
    }
}

// A workstation that takes a lock and waits to be killed.
static int holdLock(const QString &url)
{
    // Opens its own connection and edits the first Processo row, which is row 1 in the calling
    // test.
    Database db(tarvexSchema());
    db.open(url);
    Table t(db, QStringLiteral("Processo"));
    t.open();
    t.edit();
    // The line is printed only after edit() returns, and flushing it lets the parent's
    // waitForReadyRead see it at once.
    printf("travado\n");
    fflush(stdout);
    // The parent kills this process long before the sleep ends.
    QThread::sleep(600);
    return 0;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exactly two arguments, the first being --segurar, run the lock holder in place of the test
    // suite.
    if (argc == 3 && QByteArray(argv[1]) == "--segurar")
        return holdLock(QString::fromLocal8Bit(argv[2]));
    TstStore suite;
    // Any other command line runs the suite through runOnEngines.
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_store.moc"
