// The data module: identifiers, the audit writer, the clients' label and
// copies, the diary bookkeeping of saved entries, atomic saves, start-up.
#include "data/brancos.h"
#include "data/dados.h"
#include "ui/dialogos.h"
#include "data/inicio.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/collation.h"
#include "store/query.h"
#include "testdb.h"

#include <QApplication>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>

using namespace tvx;
using namespace tvx::store;
using tvx::test::TestDatabase;

namespace {

// Column name of the process key, shared by the helpers and by the second workstation's thread in
// dayMarksUnderInterleavedSaves.
const QString kSeqProcesso = QStringLiteral("SeqProcesso");
// The day init fixes the clock to (at 10:30), so audit rows carry this date and an annotation
// posted without its own day is marked as "15/05/2024".
const QDate kHoje(2024, 5, 15);

// Opens the SQL on the given connection and returns its record count; callers pass "SELECT 1 ...
// WHERE ...", so the result is the number of matching rows, 0 when none match.
int contaLinhas(Database &db, const QString &sql)
{
    Query q(db, sql);
    q.open();
    return q.recordCount();
}

// Audit rows in SeqLog order as "Nome|Transacao", so last() is the most recent row; TipoTrans is
// selected but left out of the text.
QStringList transacoes(Database &db)
{
    Query q(db, QStringLiteral("SELECT Nome, Transacao, TipoTrans FROM LogTrans ORDER BY SeqLog"));
    QStringList out;
    for (q.open(); !q.eof(); q.next())
        out << q.asString(QStringLiteral("Nome")) + QLatin1Char('|') + q.asString(QStringLiteral("Transacao"));
    return out;
}

// Day marks as "user date", sorted by user and then date, so user 0's marks come before user 5's:
// for example "0 03/06/2024" then "5 03/06/2024".
QStringList diasMarcados(Database &db)
{
    Query q(db, QStringLiteral("SELECT SeqUsuario, Data FROM DataAgenda ORDER BY SeqUsuario, Data"));
    QStringList out;
    for (q.open(); !q.eof(); q.next())
        out << QStringLiteral("%1 %2").arg(q.asInteger(QStringLiteral("SeqUsuario"))).arg(q.asString(QStringLiteral("Data")));
    return out;
}

} // namespace

// Each slot runs against a fresh database built by init and torn down by cleanup; a slot with a
// matching _data slot runs once per row of that table.
class TstDados : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstIdentifierIsOne_data();
    void firstIdentifierIsOne();
    void twoWorkstationsIssueDistinctIdentifiers();
    void auditRows_data();
    void auditRows();
    void nomeClientes_data();
    void nomeClientes();
    void processSaveRewritesClientCopies();
    void clientRowInEditElsewhereStopsTheRename();
    void headClientIsUnique();
    void processoDuplicado();
    void usadoEmProcesso();
    void valorCausaFromText_data();
    void valorCausaFromText();
    void entryOfType3TouchesOnlyProcAnd();
    void movingDeadlineBetweenDays();
    void reassigningToAnotherUser();
    void personalAnnotationMarksOnlyTheUser();
    void reminderRowFollowsTheAnnotation();
    void deletingAnEntryClearsItsRows();
    void failedAuditUndoesTheWholeSave();
    void failedBookkeepingKeepsTheSave_data();
    void failedBookkeepingKeepsTheSave();
    void dayMarksUnderInterleavedSaves_data();
    void dayMarksUnderInterleavedSaves();
    void copiesComeFromTheStoredProcess();
    void processRemovalTakesItsRows();
    void startupSeedsBlankRowsOnce();
    void blankRowNamedByHandIsReplaced();

private:
    // Owns the test database; each call to workstation() opens another connection to it, as
    // separate workstations do in the concurrency tests.
    std::unique_ptr<TestDatabase> m_tdb;
    // This workstation's connection; m_dados holds a reference to it, so cleanup destroys m_dados
    // before m_db.
    std::unique_ptr<Database> m_db;
    // The data module under test, also published through the global Dados for code that reaches it
    // that way.
    std::unique_ptr<TDados> m_dados;
    // Dialog handler installed for the module while a test runs; cleared before each test so
    // nothing recorded earlier leaks in.
    DialogosRoteiro m_dialogos;

    void loga(int usuario, const QString &nome, bool auditado);
    double novoProcesso(const QString &numero, bool morto = false);
    void novoCliente(double seqProcesso, double seqPessoa, const QString &nome, bool cabeca = false);
    int novaEntrada(double seqProcesso, int tipo, int usuario, const QDate &dia);
    Table &comecaAnotacao(double seqProcesso, int tipo = 1, const QDate &dia = kHoje);
};

void TstDados::init()
{
    m_tdb = std::make_unique<TestDatabase>();
    m_db = m_tdb->workstation();
    m_dialogos.limpa();
    instalaDialogos(&m_dialogos);
    // With the clock fixed, audit rows get Data kHoje and Hora 10:30, which auditRows checks field
    // by field.
    Relogio::fixar(QDateTime(kHoje, QTime(10, 30)));
    Sessao->limpaUsuario();
    // Fills the session's blank-row keys (such as BrancoAssunto and BrancoProcedimento) that
    // usadoEmProcesso and entryOfType3TouchesOnlyProcAnd compare against.
    TtdmBrancos(*m_db).ObtemTodos(*Sessao);
    // Drops anything the blank-row seeding sent to the dialogs, so each test sees only its own.
    m_dialogos.limpa();
    m_dados = std::make_unique<TDados>(*m_db);
    Dados = m_dados.get();
    // Every test starts as user 1 "Ana" with auditing on, which is why the expected audit rows
    // read "Ana|...".
    loga(1, QStringLiteral("Ana"), true);
}

void TstDados::cleanup()
{
    // Torn down in dependency order: the module that references the connection, then the
    // connection, then the database it belongs to.
    m_dados.reset();
    m_db.reset();
    m_tdb.reset();
    // Uninstalls the dialog handler and frees the clock so the next test's init starts from
    // nothing.
    instalaDialogos(nullptr);
    Relogio::liberar();
}

// Sets only the session's user fields; no audit row is written by logging in this way.
void TstDados::loga(int usuario, const QString &nome, bool auditado)
{
    Sessao->UsuarioAtual = usuario;
    Sessao->NomeUsuario = nome;
    Sessao->Auditoria = auditado;
}

// Goes through the module's process table, opening it on first use, so the save-time logic runs;
// the key comes from ProximoSeqProcesso, so the counter advances once per process created.
double TstDados::novoProcesso(const QString &numero, bool morto)
{
    Table &p = *m_dados->tblprocesso;
    if (!p.isActive())
        p.open();
    p.insert();
    p.setValue(kSeqProcesso, m_dados->ProximoSeqProcesso());
    p.setValue(QStringLiteral("NroProcesso"), numero);
    p.setValue(QStringLiteral("Morto"), morto);
    p.post();
    // The key is read back after post and the table stays on the new row, which
    // processSaveRewritesClientCopies relies on before findKey.
    return p.asFloat(kSeqProcesso);
}

void TstDados::novoCliente(double seqProcesso, double seqPessoa, const QString &nome, bool cabeca)
{
    Table pessoa(*m_db, QStringLiteral("Pessoa"));
    pessoa.open();
    // The person is inserted only if its key is absent, so one seqPessoa can be a client of two
    // processes, as in processRemovalTakesItsRows.
    if (!pessoa.findKey({seqPessoa})) {
        pessoa.insert();
        pessoa.setValue(QStringLiteral("SeqPessoa"), seqPessoa);
        pessoa.setValue(QStringLiteral("Nome"), nome);
        pessoa.post();
    }
    // The link row goes through the module's client table, so its head-mark and copy logic runs,
    // unlike the raw INSERT in nomeClientes.
    Table &aux = *m_dados->tblprocaux;
    if (!aux.isActive())
        aux.open();
    aux.insert();
    aux.setValue(kSeqProcesso, seqProcesso);
    aux.setValue(QStringLiteral("SeqPessoa"), seqPessoa);
    // Without cabeca the Cabeca column is left unset, which processSaveRewritesClientCopies later
    // checks as null.
    if (cabeca)
        aux.setValue(QStringLiteral("Cabeca"), QStringLiteral("ü"));
    aux.post();
}

int TstDados::novaEntrada(double seqProcesso, int tipo, int usuario, const QDate &dia)
{
    Table &ag = *m_dados->Tbl2Agenda;
    if (!ag.isActive())
        ag.open();
    ag.insert();
    ag.setValue(kSeqProcesso, seqProcesso);
    ag.setValue(QStringLiteral("DataAndam"), dia);
    ag.setValue(QStringLiteral("Tipo"), tipo);
    // A type 3 entry gets no user, personal date or time, so no reminder row and no day mark can
    // come from it.
    if (tipo != 3) {
        ag.setValue(QStringLiteral("SeqUsuario"), usuario);
        ag.setValue(QStringLiteral("DataPautaPessoal"), dia);
        ag.setValue(QStringLiteral("HoraPautaPessoal"), QTime(9, 0));
    }
    ag.post();
    // Returns the SeqAgenda given on post; the table stays on this entry, which
    // deletingAnEntryClearsItsRows edits right after.
    return ag.asInteger(QStringLiteral("SeqAgenda"));
}

// An annotation of user 5 (a deadline for today unless told), inserted and not yet posted.
Table &TstDados::comecaAnotacao(double seqProcesso, int tipo, const QDate &dia)
{
    Table &ag = *m_dados->Tbl2Agenda;
    ag.open();
    ag.insert();
    ag.setValue(kSeqProcesso, seqProcesso);
    ag.setValue(QStringLiteral("Tipo"), tipo);
    ag.setValue(QStringLiteral("SeqUsuario"), 5);
    ag.setValue(QStringLiteral("DataPautaPessoal"), dia);
    // Returned in insert state: the caller adds fields and posts, and a failed post leaves it in
    // Insert so it can be posted again.
    return ag;
}

// ---- identifiers ---------------------------------------------------------------

void TstDados::firstIdentifierIsOne_data()
{
    // The text written into IDProcesso.NextID; an empty QString means the counter row is deleted
    // instead.
    QTest::addColumn<QString>("nextId");
    // Each stored process consumed a key from the counter, so the counter is overwritten only
    // after they are created.
    QTest::addColumn<int>("maiorEmUso"); // processes already stored, keys 1..n
    QTest::addColumn<double>("primeiro");
    // A zero counter and a NULL one both yield 1 as the first key.
    QTest::newRow("zero") << QStringLiteral("0") << 0 << 1.0;
    QTest::newRow("vazio") << QStringLiteral("NULL") << 0 << 1.0;
    QTest::newRow("sem linha") << QString() << 0 << 1.0;
    // A counter row lost with processes stored starts after the highest key.
    QTest::newRow("sem linha, com processos") << QString() << 7 << 8.0;
}

void TstDados::firstIdentifierIsOne()
{
    QFETCH(QString, nextId);
    QFETCH(int, maiorEmUso);
    QFETCH(double, primeiro);
    // Creates processes keyed 1..maiorEmUso through the module.
    for (int i = 1; i <= maiorEmUso; ++i)
        novoProcesso(QStringLiteral("%1/2024").arg(i));
    // The value is pasted into the SQL as text, so "NULL" stores a null and "0" stores zero.
    if (nextId.isEmpty())
        m_db->exec(QStringLiteral("DELETE FROM IDProcesso"));
    else
        m_db->exec(QStringLiteral("UPDATE IDProcesso SET NextID = %1").arg(nextId));
    // The second call must give the next number, so the first call must have stored its advance:
    // with 7 stored processes and no row, 8 then 9.
    QCOMPARE(m_dados->ProximoSeqProcesso(), primeiro);
    QCOMPARE(m_dados->ProximoSeqProcesso(), primeiro + 1);
    // The person counter is separate: it still starts at 1 after process keys were issued.
    QCOMPARE(m_dados->ProximoSeqPessoa(), 1.0);
}

// Two threads, each with its own connection and TDados, draw 500 person keys apiece; together they
// must be exactly 1..1000, with no repeats and no gaps.
void TstDados::twoWorkstationsIssueDistinctIdentifiers()
{
    // Two workstations, each with its own connection and data module.
    QList<double> issued[2];
    std::atomic<bool> failed{false};
    QString failure;
    // Keeps the first StoreError's text so that the failure message shows what went wrong.
    auto work = [&](int n) {
        try {
            auto db = m_tdb->workstation();
            TDados dados(*db);
            for (int i = 0; i < 500; ++i)
                issued[n] << dados.ProximoSeqPessoa();
        } catch (const StoreError &e) {
            failed = true;
            failure = e.message() + e.detail();
        }
    };
    // Each thread gets its own index, so each appends only to its own list and the lists are not
    // shared.
    std::unique_ptr<QThread> a(QThread::create(work, 0)), b(QThread::create(work, 1));
    a->start();
    b->start();
    // Each thread is given up to 240 seconds.
    QVERIFY(a->wait(240000));
    QVERIFY(b->wait(240000));
    QVERIFY2(!failed, qPrintable(failure));
    QList<double> all = issued[0] + issued[1];
    std::sort(all.begin(), all.end());
    // With 1000 values sorted and compared one by one with 1..1000, any repeat or gap fails.
    QCOMPARE(all.size(), 1000);
    for (int i = 0; i < 1000; ++i)
        QCOMPARE(all.at(i), double(i + 1));
}

// ---- audit ---------------------------------------------------------------------

void TstDados::auditRows_data()
{
    // Codes 1 to 3 prefix the text with a verb, 4 and 5 ignore the text, 6 prefixes "Erro
    // Operacional", any other code stores the text alone.
    QTest::addColumn<bool>("auditado");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("adicionou") << true << 1 << QStringLiteral("Adicionou - Feriado - Natal");
    QTest::newRow("alterou") << true << 2 << QStringLiteral("Alterou - Feriado - Natal");
    QTest::newRow("removeu") << true << 3 << QStringLiteral("Removeu - Feriado - Natal");
    QTest::newRow("entrada") << true << 4 << QStringLiteral("Entrada no Sistema");
    QTest::newRow("saída") << true << 5 << QStringLiteral("Saída do Sistema");
    QTest::newRow("erro") << true << 6 << QStringLiteral("Erro Operacional - Feriado - Natal");
    QTest::newRow("outro código") << true << 9 << QStringLiteral("Feriado - Natal");
    // With auditing off nothing is written for an ordinary code.
    QTest::newRow("sem auditoria") << false << 1 << QString();
    // Error rows are written even with auditing off.
    QTest::newRow("erro sem auditoria") << false << 6 << QStringLiteral("Erro Operacional - Feriado - Natal");
}

void TstDados::auditRows()
{
    QFETCH(bool, auditado);
    QFETCH(int, codigo);
    QFETCH(QString, esperado);
    loga(3, QStringLiteral("Bruno"), auditado);
    m_dados->GravaLog(codigo, QStringLiteral("Feriado - Natal"));
    Table log(*m_db, QStringLiteral("LogTrans"));
    log.open();
    // An empty expectation means no audit row may exist.
    if (esperado.isEmpty()) {
        QVERIFY(log.isEmpty());
        return;
    }
    QCOMPARE(log.recordCount(), 1);
    QCOMPARE(log.asString(QStringLiteral("Transacao")), esperado);
    QCOMPARE(log.asString(QStringLiteral("Nome")), QStringLiteral("Bruno"));
    // TipoTrans keeps the code as passed, 9 included.
    QCOMPARE(log.asInteger(QStringLiteral("TipoTrans")), codigo);
    QCOMPARE(log.asDate(QStringLiteral("Data")), kHoje);
    QCOMPARE(log.asTime(QStringLiteral("Hora")), QTime(10, 30));
}

// ---- clients of a process ------------------------------------------------------

void TstDados::nomeClientes_data()
{
    // A leading "*" marks the head client and is stripped from the stored name.
    QTest::addColumn<QStringList>("clientes"); // "*" marks the head client
    QTest::addColumn<QString>("esperado");
    // With no clients the label is empty; one client gives just the name; more give the head's
    // name, or the first client's when none is marked, followed by " e Outros".
    QTest::newRow("nenhum") << QStringList{} << QString();
    QTest::newRow("um") << QStringList{QStringLiteral("Ana")} << QStringLiteral("Ana");
    QTest::newRow("segundo é cabeça") << QStringList{QStringLiteral("Ana"), QStringLiteral("*Bia")}
                                      << QStringLiteral("Bia e Outros");
    QTest::newRow("sem cabeça") << QStringList{QStringLiteral("Ana"), QStringLiteral("Bia")}
                                << QStringLiteral("Ana e Outros");
    QTest::newRow("primeiro é cabeça") << QStringList{QStringLiteral("*Ana"), QStringLiteral("Bia"), QStringLiteral("Caio")}
                                       << QStringLiteral("Ana e Outros");
    QTest::newRow("cabeça no meio") << QStringList{QStringLiteral("Ana"), QStringLiteral("*Bia"), QStringLiteral("Caio")}
                                    << QStringLiteral("Bia e Outros");
}

void TstDados::nomeClientes()
{
    QFETCH(QStringList, clientes);
    QFETCH(QString, esperado);
    const double p = novoProcesso(QStringLiteral("1/2024"));
    const double outro = novoProcesso(QStringLiteral("2/2024"));
    // Key 99 belongs to another process and must not be counted, so NomeClientes keys on the
    // process.
    novoCliente(outro, 99, QStringLiteral("Zé")); // the next process's client is not counted
    // Written straight, so that no head-client rewriting interferes.
    for (int i = 0; i < clientes.size(); ++i) {
        // Person keys follow list order (1..n), so "first client" means SeqPessoa 1.
        Table pessoa(*m_db, QStringLiteral("Pessoa"));
        pessoa.open();
        pessoa.insert();
        pessoa.setValue(QStringLiteral("SeqPessoa"), i + 1);
        pessoa.setValue(QStringLiteral("Nome"), QString(clientes.at(i)).remove(QLatin1Char('*')));
        pessoa.post();
        // Inserted with raw SQL so that no head-mark logic runs; an unmarked client binds an empty
        // QString in Cabeca instead of the mark.
        m_db->exec(QStringLiteral("INSERT INTO ProcAux (SeqProcesso, SeqPessoa, Cabeca) VALUES (?, ?, ?)"),
                   {p, i + 1, clientes.at(i).startsWith(QLatin1Char('*')) ? QStringLiteral("ü") : QString()});
    }
    // For example "Ana", "*Bia", "Caio" gives "Bia e Outros", while "Ana", "Bia" gives "Ana e
    // Outros".
    QCOMPARE(m_dados->NomeClientes(p), esperado);
}

void TstDados::processSaveRewritesClientCopies()
{
    // Saving a process copies its new number and Morto flag into every client row of that process,
    // leaves their Cabeca marks as they were, and audits the change.
    const double p = novoProcesso(QStringLiteral("100/2024"));
    novoCliente(p, 1, QStringLiteral("Ana"), true);
    novoCliente(p, 2, QStringLiteral("Bia"));
    Table &proc = *m_dados->tblprocesso;
    QVERIFY(proc.findKey({p}));
    m_dados->tblprocaux->close(); // the screen's clients grid is not part of this change
    proc.edit();
    proc.setValue(QStringLiteral("NroProcesso"), QStringLiteral("100-A/2024"));
    proc.setValue(QStringLiteral("Morto"), true);
    proc.post();
    // Ordered by SeqPessoa: Ana (the head, 1) first, then Bia (2).
    Query q(*m_db, QStringLiteral("SELECT SeqPessoa, NroProcesso, Morto, Cabeca FROM ProcAux ORDER BY SeqPessoa"));
    q.open();
    QCOMPARE(q.asString(QStringLiteral("NroProcesso")), QStringLiteral("100-A/2024"));
    QVERIFY(q.asBoolean(QStringLiteral("Morto")));
    QCOMPARE(q.asString(QStringLiteral("Cabeca")), QStringLiteral("ü")); // no head mark changed
    q.next();
    QCOMPARE(q.asString(QStringLiteral("NroProcesso")), QStringLiteral("100-A/2024"));
    QVERIFY(q.asBoolean(QStringLiteral("Morto")));
    QVERIFY(q.isNull(QStringLiteral("Cabeca")));
    QCOMPARE(transacoes(*m_db).last(), QStringLiteral("Ana|Alterou - Processo - 100-A/2024"));
    // The copies are found by the new number in its sort order too.
    Query porChave(*m_db, QStringLiteral("SELECT COUNT(*) AS N FROM ProcAux WHERE NroProcesso_ord = :K"));
    // The key is orderKey of the new number, so this checks that the sort column was recomputed
    // with the copied text and not left stale.
    porChave.setParam(QStringLiteral("K"), tvx::store::orderKey(QStringLiteral("100-A/2024")));
    porChave.open();
    QCOMPARE(porChave.asInteger(QStringLiteral("N")), 2);
}

// A client row another workstation has in edit keeps the process from
// being renamed under it; once released, the rename goes through.
void TstDados::clientRowInEditElsewhereStopsTheRename()
{
    const double p = novoProcesso(QStringLiteral("200/2024"));
    novoCliente(p, 1, QStringLiteral("Ana"), true);
    novoCliente(p, 2, QStringLiteral("Bia"));
    m_dados->tblprocaux->close();
    // A second connection, standing for another workstation.
    auto outra = m_tdb->workstation();
    Table b(*outra, QStringLiteral("ProcAux"));
    b.open();
    // The key is (process, person); editing Bia's row holds it locked for the rest of the test.
    QVERIFY(b.findKey({p, 2.0}));
    b.edit();
    Table &proc = *m_dados->tblprocesso;
    QVERIFY(proc.findKey({p}));
    proc.edit();
    proc.setValue(QStringLiteral("NroProcesso"), QStringLiteral("200-A/2024"));
    try {
        // Posting the rename must fail with RecordLocked because one client row cannot be
        // rewritten.
        proc.post();
        QFAIL("a gravação devia ter parado na linha do cliente em edição");
    } catch (const StoreError &e) {
        QCOMPARE(e.condition(), tvx::store::Condition::RecordLocked);
    }
    // After the refusal the process and both client rows still carry the old number: the process
    // update did not stay behind on its own.
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM Processo WHERE NroProcesso = '200/2024'")), 1);
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM ProcAux WHERE NroProcesso = '200/2024'")), 2);
    // Cancelling releases the lock; the same pending edit is then posted again without calling
    // edit a second time.
    b.cancel();
    proc.post();
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM ProcAux WHERE NroProcesso = '200-A/2024'")), 2);
}

// Marking client 3 as head through the module clears the mark from client 1, so exactly one row in
// the table carries it.
void TstDados::headClientIsUnique()
{
    const double p = novoProcesso(QStringLiteral("7/2024"));
    novoCliente(p, 1, QStringLiteral("Ana"), true);
    novoCliente(p, 2, QStringLiteral("Bia"));
    novoCliente(p, 3, QStringLiteral("Caio"));
    Table &aux = *m_dados->tblprocaux;
    QVERIFY(aux.findKey({p, 3}));
    aux.edit();
    aux.setValue(QStringLiteral("Cabeca"), QStringLiteral("ü"));
    aux.post();
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM ProcAux WHERE Cabeca = 'ü'")), 1);
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM ProcAux WHERE Cabeca = 'ü' AND SeqPessoa = 3")), 1);
    QCOMPARE(m_dados->NomeClientes(p), QStringLiteral("Caio e Outros"));
    // A row without a process or client is never stored.
    aux.insert();
    // The row has only a client and no process, so post must throw Abort.
    aux.setValue(QStringLiteral("SeqPessoa"), 4);
    QVERIFY_THROWS_EXCEPTION(Abort, aux.post());
    // After cancelling, the table still holds the three clients.
    aux.cancel();
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM ProcAux")), 3);
}

void TstDados::processoDuplicado()
{
    // Keys a and b: the second argument to ProcessoDuplicado is the process being edited, which is
    // left out of the search.
    const double a = novoProcesso(QStringLiteral("0001/2024-SP"));
    const double b = novoProcesso(QStringLiteral("0002/2024"));
    // The match ignores case: "0001/2024-sp" finds "0001/2024-SP".
    QVERIFY(m_dados->ProcessoDuplicado(QStringLiteral("0001/2024-sp"), b));
    QVERIFY(!m_dados->ProcessoDuplicado(QStringLiteral("0001/2024-SP"), a)); // its own number
    QVERIFY(!m_dados->ProcessoDuplicado(QStringLiteral("0003/2024"), b));
    // The own process listed first must not hide another one with the number.
    novoProcesso(QStringLiteral("0002/2024"));
    // A third process now shares b's number; excluding b must still find it.
    QVERIFY(m_dados->ProcessoDuplicado(QStringLiteral("0002/2024"), b));
}

void TstDados::usadoEmProcesso()
{
    // A process created by novoProcesso carries the blank subject key, so UsadoEmProcesso finds
    // it.
    novoProcesso(QStringLiteral("1/2024"));
    const QString msg = QStringLiteral("Assunto não pode ser removido");
    // A true result also queues the message; TomaAvisos returns the queued notices and empties the
    // queue.
    QVERIFY(m_dados->UsadoEmProcesso(QStringLiteral("SeqAssunto"), msg, Sessao->BrancoAssunto));
    QCOMPARE(m_dados->TomaAvisos(), QStringList{msg});
    // With a key no process refers to, the result is false and nothing is queued.
    QVERIFY(!m_dados->UsadoEmProcesso(QStringLiteral("SeqAssunto"), msg, 12345));
    QCOMPARE(m_dados->TomaAvisos(), QStringList());
}

void TstDados::valorCausaFromText_data()
{
    // Empty text gives 0, plain integers, Brazilian "1.234,56" and an "R$ " prefix are accepted;
    // negatives and words are refused with a notice.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<double>("valor");
    QTest::newRow("vazio") << QString() << true << 0.0;
    QTest::newRow("inteiro") << QStringLiteral("1500") << true << 1500.0;
    QTest::newRow("brasileiro") << QStringLiteral("1.234,56") << true << 1234.56;
    QTest::newRow("moeda") << QStringLiteral("R$ 10,50") << true << 10.5;
    QTest::newRow("negativo") << QStringLiteral("-5") << false << 77.0;
    QTest::newRow("letras") << QStringLiteral("dez") << false << 77.0;
}

void TstDados::valorCausaFromText()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceito);
    QFETCH(double, valor);
    Table &p = *m_dados->tblprocesso;
    p.open();
    p.insert();
    // The field is preset to 77 so that a refused text is seen to leave it untouched.
    p.setValue(QStringLiteral("ValorCausa"), 77.0);
    QCOMPARE(m_dados->DefineValorCausa(texto), aceito);
    QCOMPARE(p.asFloat(QStringLiteral("ValorCausa")), valor);
    QCOMPARE(m_dados->TomaAvisos(), aceito ? QStringList() : QStringList{QStringLiteral("Valor não permitido.")});
    // Cancelled so the unsaved process is never stored.
    p.cancel();
}

// ---- diary bookkeeping ---------------------------------------------------------

void TstDados::entryOfType3TouchesOnlyProcAnd()
{
    // A type 3 entry writes one ProcAnd row (SeqAge = the entry, Gerou "Não", Data = the entry's
    // day) but no reminder row and no day mark.
    const double p = novoProcesso(QStringLiteral("1/2024"));
    const int seq = novaEntrada(p, 3, 0, kHoje);
    Query q(*m_db, QStringLiteral("SELECT SeqProcesso, SeqAge, Data, Gerou FROM ProcAnd"));
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.asInteger(QStringLiteral("SeqAge")), seq);
    QCOMPARE(q.asString(QStringLiteral("Gerou")), QStringLiteral("Não"));
    QCOMPARE(q.asDate(QStringLiteral("Data")), kHoje);
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM UsuAge")), 0);
    QCOMPARE(diasMarcados(*m_db), QStringList());
    const Table &ag = *m_dados->Tbl2Agenda;
    // With no procedure given, the entry takes the session's blank procedure key.
    QCOMPARE(ag.asInteger(QStringLiteral("SeqProcedi")), Sessao->BrancoProcedimento);
    // The audit text names the process by number: "Adicionou - Andamento - Processo 1/2024".
    QCOMPARE(transacoes(*m_db).last(), QStringLiteral("Ana|Adicionou - Andamento - Processo 1/2024"));
}

void TstDados::movingDeadlineBetweenDays()
{
    const double p = novoProcesso(QStringLiteral("1/2024"));
    const QDate d1(2024, 6, 3), d2(2024, 6, 4);
    // Day 1 gets two type 1 deadlines of user 5 and a type 4 note; the deadlines give both a user
    // 0 mark and a user 5 mark.
    novaEntrada(p, 1, 5, d1);
    novaEntrada(p, 4, 5, d1); // the user's personal note keeps the user's day
    Table &ag = *m_dados->Tbl2Agenda;
    const int prazo = novaEntrada(p, 1, 5, d1);
    QCOMPARE(diasMarcados(*m_db), QStringList({"0 03/06/2024", "5 03/06/2024"}));
    // Move one deadline: the other deadline keeps both marks of day 1.
    QVERIFY(ag.locate(QStringLiteral("SeqAgenda"), prazo));
    ag.edit();
    ag.setValue(QStringLiteral("DataPautaPessoal"), d2);
    // Moving one deadline adds both marks on day 2; day 1 keeps its marks because the other
    // deadline is still there.
    ag.post();
    QCOMPARE(diasMarcados(*m_db),
             QStringList({"0 03/06/2024", "0 04/06/2024", "5 03/06/2024", "5 04/06/2024"}));
    // Move the other deadline too: the office's day 1 has only the note now,
    // which is a personal one of type 4: it still holds the mark.
    ag.first();
    // The date check confirms the located row is the deadline still on day 1.
    QVERIFY(ag.locate(QStringLiteral("Tipo"), 1));
    QCOMPARE(ag.asDate(QStringLiteral("DataPautaPessoal")), d1);
    ag.edit();
    ag.setValue(QStringLiteral("DataPautaPessoal"), d2);
    ag.post();
    QCOMPARE(diasMarcados(*m_db),
             QStringList({"0 03/06/2024", "0 04/06/2024", "5 03/06/2024", "5 04/06/2024"}));
    // Without the note, day 1 loses both marks.
    QVERIFY(ag.locate(QStringLiteral("Tipo"), 4));
    // Removing the note from the table does not clear day 1 here; the explicit LimpaDataAgenda
    // calls below for users 5 and 0 do.
    ag.remove();
    m_dados->LimpaDataAgenda(d1, 5);
    m_dados->LimpaDataAgenda(d1, 0);
    // Only the day 2 marks are left.
    QCOMPARE(diasMarcados(*m_db), QStringList({"0 04/06/2024", "5 04/06/2024"}));
}

void TstDados::reassigningToAnotherUser()
{
    const double p = novoProcesso(QStringLiteral("1/2024"));
    const QDate d(2024, 7, 1);
    // A type 0 entry of user 5 handed to user 6: user 5's mark goes, user 6's appears, user 0's
    // stays.
    const int seq = novaEntrada(p, 0, 5, d);
    Table &ag = *m_dados->Tbl2Agenda;
    QVERIFY(ag.locate(QStringLiteral("SeqAgenda"), seq));
    ag.edit();
    ag.setValue(QStringLiteral("SeqUsuario"), 6);
    ag.post();
    QCOMPARE(diasMarcados(*m_db), QStringList({"0 01/07/2024", "6 01/07/2024"}));
    Query r(*m_db, QStringLiteral("SELECT SeqUsuario FROM UsuAge"));
    r.open();
    // No reminder row comes from the reassignment, since AvisarAntes was never set.
    QCOMPARE(r.recordCount(), 0); // no reminder was asked for
}

void TstDados::personalAnnotationMarksOnlyTheUser()
{
    const QDate d(2024, 8, 9);
    // Written through a plain table on Agenda and not through Tbl2Agenda, so no bookkeeping runs
    // until AtualizaDataAgenda is called by hand.
    Table ag(*m_db, QStringLiteral("Agenda"));
    ag.open();
    ag.insert();
    ag.setValue(QStringLiteral("Tipo"), 4);
    ag.setValue(QStringLiteral("SeqUsuario"), 5);
    ag.setValue(QStringLiteral("DataPautaPessoal"), d);
    ag.post();
    // Type 4 marks only user 5, with no user 0 mark.
    m_dados->AtualizaDataAgenda(4, false, d, d, 5);
    QCOMPARE(diasMarcados(*m_db), QStringList({"5 09/08/2024"}));
    m_dados->AtualizaDataAgenda(3, false, d, d, 7); // not an annotation: nothing
    // Neither type 3 nor type 5 for user 7 adds a mark here.
    m_dados->AtualizaDataAgenda(5, false, d, d, 7);
    QCOMPARE(diasMarcados(*m_db), QStringList({"5 09/08/2024"}));
}

void TstDados::reminderRowFollowsTheAnnotation()
{
    const double p = novoProcesso(QStringLiteral("1/2024"));
    // A type 2 annotation with a time and AvisarAntes gives one reminder row carrying its date and
    // time.
    Table &ag = comecaAnotacao(p, 2, QDate(2024, 9, 1));
    ag.setValue(QStringLiteral("HoraPautaPessoal"), QTime(14, 0));
    ag.setValue(QStringLiteral("AvisarAntes"), true);
    ag.post();
    Query q(*m_db, QStringLiteral("SELECT SeqUsuario, SeqAge, Data, Hora FROM UsuAge"));
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.asDate(QStringLiteral("Data")), QDate(2024, 9, 1));
    QCOMPARE(q.asTime(QStringLiteral("Hora")), QTime(14, 0));
    ag.edit();
    // Once already reminded, the reminder row is removed.
    ag.setValue(QStringLiteral("JaAvisouAntes"), true); // reminded: nothing pending
    ag.post();
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM UsuAge")), 0);
    ag.edit();
    // With ControlarExecucao set, a reminder row is back even though JaAvisouAntes is still true.
    ag.setValue(QStringLiteral("ControlarExecucao"), true); // the execution question is pending
    ag.post();
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM UsuAge")), 1);
}

void TstDados::deletingAnEntryClearsItsRows()
{
    const double p = novoProcesso(QStringLiteral("1/2024"));
    Table &ag = *m_dados->Tbl2Agenda;
    const int seq = novaEntrada(p, 0, 5, QDate(2024, 10, 1));
    // Edits the entry novaEntrada left current, to request a reminder.
    ag.edit();
    ag.setValue(QStringLiteral("AvisarAntes"), true);
    ag.post();
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM UsuAge")), 1);
    QVERIFY(ag.locate(QStringLiteral("SeqAgenda"), seq));
    // Removing the entry clears its reminder, its ProcAnd row and its day marks.
    ag.remove();
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM UsuAge")), 0);
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM ProcAnd")), 0);
    QCOMPARE(diasMarcados(*m_db), QStringList());
}

void TstDados::failedAuditUndoesTheWholeSave()
{
    const double p = novoProcesso(QStringLiteral("1/2024"));
    // An audit row that cannot be written (a name wider than its column)
    // stops the save: no entry, no index row, no day mark stays behind.
    loga(1, QString(300, QLatin1Char('x')), true);
    Table &ag = comecaAnotacao(p);
    // The failed post throws StoreError, and no entry, ProcAnd row or day mark is left stored.
    QVERIFY_THROWS_EXCEPTION(StoreError, ag.post());
    // The table stays in Insert, so the same values are posted again below once the name fits.
    QCOMPARE(ag.state(), Table::State::Insert);
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM Agenda")), 0);
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM ProcAnd")), 0);
    QCOMPARE(diasMarcados(*m_db), QStringList());
    loga(1, QStringLiteral("Ana"), true);
    ag.post();
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM ProcAnd")), 1);
    // After the retry: one ProcAnd row and marks for users 0 and 5 on the fixed day.
    QCOMPARE(diasMarcados(*m_db), QStringList({"0 15/05/2024", "5 15/05/2024"}));
}

// Makes every insert into a table fail, as a full disk or a broken index would.
static void recusaInclusoes(Database &db, const QString &tabela)
{
    // SQLite aborts the insert from a trigger; the other engine needs a plpgsql function plus a
    // per-row trigger. Each test has a fresh database, so the fixed name tst_recusa is created
    // only once per database.
    if (db.engine() == Engine::SQLite) {
        db.exec(QStringLiteral("CREATE TRIGGER tst_recusa BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'recusada'); END")
                    .arg(tabela));
        return;
    }
    db.exec(QStringLiteral("CREATE FUNCTION tst_recusa() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN RAISE EXCEPTION 'recusada'; END $$"));
    db.exec(QStringLiteral("CREATE TRIGGER tst_recusa BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION tst_recusa()")
                .arg(tabela));
}

void TstDados::failedBookkeepingKeepsTheSave_data()
{
    // The table whose inserts are refused, and the label its failure carries in the audit text.
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("auditoria");
    QTest::newRow("lembrete") << QStringLiteral("UsuAge") << QStringLiteral("Lembrete da Agenda");
    QTest::newRow("dia da agenda") << QStringLiteral("DataAgenda") << QStringLiteral("Dia da Agenda");
    QTest::newRow("lista de andamentos") << QStringLiteral("ProcAnd") << QStringLiteral("Lista de Andamentos");
}

// A bookkeeping write that fails is undone alone: the entry is saved, the
// other derived rows are written, and the failure is in the audit trail.
void TstDados::failedBookkeepingKeepsTheSave()
{
    QFETCH(QString, tabela);
    QFETCH(QString, auditoria);
    const double p = novoProcesso(QStringLiteral("1/2024"));
    // Installed before the annotation is posted, so only that table's write fails.
    recusaInclusoes(*m_db, tabela);
    Table &ag = comecaAnotacao(p);
    // AvisarAntes makes a reminder row part of the normal save.
    ag.setValue(QStringLiteral("AvisarAntes"), true);
    ag.post();
    // The post returns normally: the table is back in Browse and no transaction is left open.
    QCOMPARE(ag.state(), Table::State::Browse);
    QVERIFY(!m_db->inTransaction());
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM Agenda")), 1);
    // Every derived table except the refused one gets its row.
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM UsuAge")), tabela == QLatin1String("UsuAge") ? 0 : 1);
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM ProcAnd")), tabela == QLatin1String("ProcAnd") ? 0 : 1);
    QCOMPARE(diasMarcados(*m_db), tabela == QLatin1String("DataAgenda")
                                      ? QStringList()
                                      : QStringList({"0 15/05/2024", "5 15/05/2024"}));
    const QStringList log = transacoes(*m_db);
    // The failure is audited as "Erro Operacional - <label> - Erro no banco de dados.", next to
    // the ordinary "Adicionou" row; on failure the whole log is shown.
    QVERIFY2(log.contains(QStringLiteral("Ana|Erro Operacional - %1 - Erro no banco de dados.").arg(auditoria)),
             qPrintable(log.join(QLatin1Char('\n'))));
    QVERIFY(log.contains(QStringLiteral("Ana|Adicionou - Andamento - Processo 1/2024")));
}

void TstDados::dayMarksUnderInterleavedSaves_data()
{
    // True: B inserts first and A's removal waits on it. False: A removes first inside an open
    // transaction and B waits.
    QTest::addColumn<bool>("inclusaoPrimeiro");
    QTest::newRow("a remoção espera a inclusão") << true;
    QTest::newRow("a inclusão espera a remoção") << false;
}

// Two workstations, one removing the only annotation of a day while the other
// adds one to it, their transactions overlapping: the day keeps its marks.
void TstDados::dayMarksUnderInterleavedSaves()
{
    QFETCH(bool, inclusaoPrimeiro);
    const QDate dia(2024, 6, 10);
    const double p = novoProcesso(QStringLiteral("1/2024"));
    // The only annotation on the day, giving marks for users 0 and 5.
    const int antiga = novaEntrada(p, 1, 5, dia);
    QCOMPARE(diasMarcados(*m_db), QStringList({"0 10/06/2024", "5 10/06/2024"}));

    // Waits until another connection is blocked on a lock (PostgreSQL shows
    // it; SQLite's busy wait does not, so a short pause stands for it).
    auto esperaBloqueio = [this](Database &observador) {
        // SQLite shows no lock wait, so a fixed 300 ms pause is used.
        if (observador.engine() == Engine::SQLite) {
            QThread::msleep(300);
            return;
        }
        // On PostgreSQL, polls up to 100 times 50 ms (about 5 seconds) for any session in this
        // database waiting on a lock, then returns either way.
        for (int i = 0; i < 100; ++i) {
            QSqlQuery q = observador.exec(QStringLiteral(
                "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = 'Lock'"));
            if (q.next() && q.value(0).toInt() > 0)
                return;
            QThread::msleep(50);
        }
    };

    // bEmTransacao: B has inserted inside its open transaction. aEmTransacao: A has removed inside
    // its open transaction. bTerminou: B is done, whether or not it failed.
    QSemaphore bEmTransacao, aEmTransacao, bTerminou;
    QString falhaB;
    // Workstation B adds an annotation on the day, in a transaction it keeps
    // open until A is blocked behind it (or, the other way round, behind A).
    std::unique_ptr<QThread> b(QThread::create([&] {
        try {
            auto db = m_tdb->workstation();
            TDados dados(*db);
            // When A goes first, B waits until A's removal is pending and uncommitted.
            if (!inclusaoPrimeiro)
                aEmTransacao.acquire();
            // An explicit transaction keeps B's insert and its bookkeeping uncommitted until the
            // commit.
            db->begin();
            Table &ag = *dados.Tbl2Agenda;
            ag.open();
            ag.insert();
            ag.setValue(kSeqProcesso, p);
            ag.setValue(QStringLiteral("Tipo"), 0);
            ag.setValue(QStringLiteral("SeqUsuario"), 5);
            ag.setValue(QStringLiteral("DataPautaPessoal"), dia);
            ag.post();
            if (inclusaoPrimeiro) {
                bEmTransacao.release();
                // B holds its transaction open until some session (A's removal) is seen waiting on
                // a lock.
                esperaBloqueio(*db);
            }
            db->commit();
        } catch (const StoreError &e) {
            // Recorded here and checked on the main thread after the join.
            falhaB = e.message() + QLatin1Char(' ') + e.detail();
        }
        // Released on both paths, so the main thread never waits out the full 60 seconds.
        bTerminou.release();
    }));
    b->start();

    Table &ag = *m_dados->Tbl2Agenda;
    QVERIFY(ag.locate(QStringLiteral("SeqAgenda"), antiga));
    if (inclusaoPrimeiro) {
        // Waits up to 30 seconds for B to be inside its transaction.
        QVERIFY(bEmTransacao.tryAcquire(1, 30000));
        ag.remove(); // waits for B's transaction
    } else {
        // A removes inside its own transaction, lets B start, waits until B is blocked behind it,
        // then commits.
        m_db->begin();
        ag.remove();
        aEmTransacao.release();
        esperaBloqueio(*m_db);
        m_db->commit();
    }
    // Up to 60 seconds for B to finish, then 10 seconds for its thread to end.
    QVERIFY(bTerminou.tryAcquire(1, 60000));
    QVERIFY(b->wait(10000));
    QVERIFY2(falhaB.isEmpty(), qPrintable(falhaB));
    // In both orders only B's annotation remains, and the day keeps both its marks.
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM Agenda")), 1);
    QCOMPARE(diasMarcados(*m_db), QStringList({"0 10/06/2024", "5 10/06/2024"}));
}

// Workstation A shows a process, B renames it, A adds a client: the client
// rows take the number as stored, not A's stale copy; so does the audit.
void TstDados::copiesComeFromTheStoredProcess()
{
    const double p = novoProcesso(QStringLiteral("10/2024"));
    novoCliente(p, 1, QStringLiteral("Ana"));
    Table &proc = *m_dados->tblprocesso;
    QVERIFY(proc.findKey({p}));
    {
        auto outra = m_tdb->workstation();
        Table b(*outra, QStringLiteral("Processo"));
        b.open();
        QVERIFY(b.findKey({p}));
        b.edit();
        b.setValue(QStringLiteral("NroProcesso"), QStringLiteral("10-B/2024"));
        b.setValue(QStringLiteral("Morto"), true);
        b.post();
    }
    // A's buffer still shows the old number.
    QCOMPARE(proc.asString(QStringLiteral("NroProcesso")), QStringLiteral("10/2024")); // A's stale copy
    // Adding a client through A leaves both client rows with the stored number and Morto, not A's
    // stale copy.
    novoCliente(p, 2, QStringLiteral("Bia"));
    Query q(*m_db, QStringLiteral("SELECT NroProcesso, Morto FROM ProcAux WHERE SeqProcesso = :P ORDER BY SeqPessoa"));
    q.setParam(QStringLiteral("P"), p);
    for (q.open(); !q.eof(); q.next()) {
        QCOMPARE(q.asString(QStringLiteral("NroProcesso")), QStringLiteral("10-B/2024"));
        QVERIFY(q.asBoolean(QStringLiteral("Morto")));
    }
    QCOMPARE(q.recordCount(), 2);
    // A's stale copy was never written back over B's rename.
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM Processo WHERE NroProcesso = '10-B/2024'")), 1);
    // A progress entry's audit text names the process as stored too.
    m_dados->tblProcessoP->open();
    novaEntrada(p, 3, 0, kHoje);
    // The entry's audit text names 10-B/2024, the number as stored.
    QCOMPARE(transacoes(*m_db).last(), QStringLiteral("Ana|Adicionou - Andamento - Processo 10-B/2024"));
}

void TstDados::processRemovalTakesItsRows()
{
    const double p = novoProcesso(QStringLiteral("1/2024"));
    const double q = novoProcesso(QStringLiteral("2/2024"));
    novoCliente(p, 1, QStringLiteral("Ana"));
    novoCliente(p, 2, QStringLiteral("Bia"));
    novoCliente(q, 1, QStringLiteral("Ana"));
    // An Apenso row that links p to q; removing p must remove it too.
    m_db->exec(QStringLiteral("INSERT INTO Apenso (SeqProcesso, ApensoPai, Origem) VALUES (?, ?, ?)"), {p, q, q});
    // Another workstation holds one of the clients: nothing is removed.
    auto other = m_tdb->workstation();
    Table held(*other, QStringLiteral("ProcAux"));
    held.open();
    // Another workstation holds Bia's client row of p locked.
    QVERIFY(held.findKey({p, 2}));
    held.edit();
    m_dados->tblprocaux->close();
    Table &proc = *m_dados->tblprocesso;
    QVERIFY(proc.findKey({p}));
    // The refusal reaches the caller as a condition with its message, after
    // the removal's transaction: no notice is queued, nothing is left locked.
    try {
        proc.remove();
        QFAIL("a remoção devia ser recusada");
    } catch (const StoreError &e) {
        // The message is prefixed with the table's label, "Clientes do Processo".
        QCOMPARE(e.condition(), Condition::RecordLocked);
        QCOMPARE(e.message(), QStringLiteral("Clientes do Processo - Registro está sendo utilizado por outro usuário."));
    }
    QVERIFY(!m_db->inTransaction());
    QCOMPARE(m_dados->TomaAvisos(), QStringList());
    // Both of p's client rows and the Apenso row survive the refusal.
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM ProcAux WHERE SeqProcesso = %1").arg(p)), 2);
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM Apenso")), 1);
    held.cancel();
    // Once the lock is released: p's two clients, its Apenso row and p itself are gone, while q
    // and its client stay.
    proc.remove();
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM ProcAux")), 1);
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM Apenso")), 0);
    QCOMPARE(contaLinhas(*m_db, QStringLiteral("SELECT 1 FROM Processo")), 1);
}

// ---- start-up --------------------------------------------------------------------

void TstDados::startupSeedsBlankRowsOnce()
{
    // A separate new database, so start-up runs from scratch, apart from the fixture's database.
    TestDatabase fresh;
    auto db = fresh.workstation();
    m_dialogos.limpa();
    {
        // Inicio leaves both Dados and DadosRl set; on a new database it has no notices to report.
        Inicio inicio(*db);
        QVERIFY(Dados && DadosRl);
        // The blank rows come with the new database: nothing to insert or tell.
        QCOMPARE(inicio.avisos(), QStringList());
        // No user is logged in after start-up; the blank keys listed come out as 0 and
        // LimiteAtalhos as 10.
        QCOMPARE(Sessao->UsuarioAtual, -1);
        QCOMPARE(Sessao->BrancoIndice, 0.0);
        QCOMPARE(Sessao->BrancoArea, 0);
        QCOMPARE(Sessao->IndiceDefault, 0.0);
        QCOMPARE(Sessao->LimiteAtalhos, 10);
        QCOMPARE(contaLinhas(*db, QStringLiteral("SELECT 1 FROM Config")), 1);
    }
    m_dialogos.limpa();
    const int area = Sessao->BrancoArea;
    // A second start-up on the same database reports nothing, keeps the same blank area, and still
    // has one Config row and one Area row.
    Inicio again(*db);
    QCOMPARE(again.avisos(), QStringList());
    QCOMPARE(Sessao->BrancoArea, area);
    QCOMPARE(contaLinhas(*db, QStringLiteral("SELECT 1 FROM Config")), 1);
    QCOMPARE(contaLinhas(*db, QStringLiteral("SELECT 1 FROM Area")), 1);
    // Points the global back at the fixture's module before the local database and its connection
    // go out of scope.
    Dados = m_dados.get();
}

void TstDados::blankRowNamedByHandIsReplaced()
{
    TtdmBrancos brancos(*m_db);
    // Vara() gives the key of the current blank row.
    const int antes = brancos.Vara();
    // Once the blank row has a name by hand, two unnamed rows are added and Vara() must pick one
    // of them, a later key.
    m_db->exec(QStringLiteral("UPDATE Vara SET Descricao = '1a Vara' WHERE SeqVara = ?"), {antes});
    m_db->exec(QStringLiteral("INSERT INTO Vara (Descricao) VALUES (NULL)"));
    m_db->exec(QStringLiteral("INSERT INTO Vara (Descricao) VALUES (NULL)"));
    const int depois = brancos.Vara();
    QVERIFY(depois > antes);
    // An unnamed row exists, so ObtemTodos inserts nothing and reports nothing.
    QCOMPARE(brancos.ObtemTodos(*Sessao), QStringList()); // the first empty one is taken, none inserted
    m_db->exec(QStringLiteral("UPDATE Vara SET Descricao = 'Nomeada'"));
    // With every row named, ObtemTodos inserts a new blank row, says so, and the session's
    // BrancoVara moves past the earlier key.
    QCOMPARE(brancos.ObtemTodos(*Sessao), QStringList{QStringLiteral("Inserindo registro em VARA!")});
    QVERIFY(Sessao->BrancoVara > depois);
}

int main(int argc, char **argv)
{
    // Builds the application object, then hands the suite and arguments to runOnEngines, whose
    // result is the exit code.
    QApplication app(argc, argv);
    TstDados suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_dados.moc"
