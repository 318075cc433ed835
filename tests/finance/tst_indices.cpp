// Financial indices: issuing SeqIndice, what keeps an index from being
// removed, its removal with its figures, the figures as typed, and the value
// updater's calculation.
#include "escritorio.h"
#include "finance/atuval/atualiza.h"
#include "finance/indices/indices.h"
#include "fixtures.h"
#include "store/table.h"

#include <QTest>

using namespace tvx;
using namespace tvx::store;
using namespace tvx::test;

// Qt Test runs the private slots below in declaration order, calling initTestCase once before
// them, init before each one and cleanupTestCase once after all of them.
class TstIndices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void seqIndiceComecaEmUm();
    void seqIndiceEntreEstacoes();
    void usoDoIndice();
    void removeComFiguras_data();
    void removeComFiguras();
    void remocaoTravadaNaoRemoveNada();

    void anoDigitado_data();
    void anoDigitado();
    void correcaoDigitada_data();
    void correcaoDigitada();
    void figuraEmBranco();

    void atualizaValor_data();
    void atualizaValor();

private:
    // Owns the office under test; it is created once for the whole run, so every case shares its
    // database and init is what separates the cases.
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    // Borrowed from m_escritorio and valid only from initTestCase until cleanupTestCase resets the
    // office.
    Database *m_db = nullptr;
};

void TstIndices::initTestCase()
{
    m_escritorio = std::make_unique<EscritorioDeTeste>();
    m_db = &m_escritorio->db();
}

void TstIndices::cleanupTestCase()
{
    m_escritorio.reset();
}

// Each case starts from empty tables on the one database of the run.
void TstIndices::init()
{
    m_db->exec(QStringLiteral("DELETE FROM IndiceM"));
    m_db->exec(QStringLiteral("DELETE FROM IndiceD"));
    m_db->exec(QStringLiteral("DELETE FROM Indice"));
    m_db->exec(QStringLiteral("DELETE FROM Processo"));
    m_db->exec(QStringLiteral("DELETE FROM Lancamen"));
    m_db->exec(QStringLiteral("DELETE FROM Config"));
    m_db->exec(QStringLiteral("DELETE FROM LogTrans"));
    // The counter row is kept and set to 0 rather than deleted, so each case begins with the row
    // present and its first issued number is 1.
    m_db->exec(QStringLiteral("UPDATE ProxIndice SET ProxInd = 0"));
}

// 0 is the blank index: the counter's first number is 1, whether it was
// seeded with 0, left null or lost its row.
void TstIndices::seqIndiceComecaEmUm()
{
    // With the counter at 0, each call issues the next number and leaves it as the new counter
    // value: 1, then 2, then 3.
    QCOMPARE(ProximoSeqIndice(*m_db), 1.0);
    QCOMPARE(ProximoSeqIndice(*m_db), 2.0);
    QCOMPARE(ProximoSeqIndice(*m_db), 3.0);

    // A null counter is read like 0, so numbering restarts at 1 instead of failing.
    m_db->exec(QStringLiteral("UPDATE ProxIndice SET ProxInd = NULL"));
    QCOMPARE(ProximoSeqIndice(*m_db), 1.0);
    // With the row gone, the first call creates it; the count below shows that two calls leave
    // exactly one counter row.
    m_db->exec(QStringLiteral("DELETE FROM ProxIndice"));
    QCOMPARE(ProximoSeqIndice(*m_db), 1.0);
    QCOMPARE(ProximoSeqIndice(*m_db), 2.0);
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) AS n FROM ProxIndice")), 1);
}

// Two workstations never get the same number; a counter row held by another
// workstation for good makes the issuing fail rather than repeat a number.
void TstIndices::seqIndiceEntreEstacoes()
{
    // A second connection to the same database, which holds locks of its own as another
    // workstation would.
    auto outra = m_escritorio->outraEstacao();
    QList<double> numeros;
    // Calls alternate between the two connections, and the combined list must be exactly 1 to 10
    // in order, so each call sees the increment the other connection made.
    for (int i = 0; i < 5; ++i) {
        numeros << ProximoSeqIndice(*m_db);
        numeros << ProximoSeqIndice(*outra);
    }
    for (int i = 0; i < numeros.size(); ++i)
        QCOMPARE(numeros.at(i), double(i + 1));

    Table contador(*outra, QStringLiteral("ProxIndice"));
    contador.open();
    // Editing the counter row on the other connection locks it; the issuing on m_db must throw
    // RecordLocked instead of waiting or reusing a number.
    contador.edit();
    try {
        ProximoSeqIndice(*m_db);
        QFAIL("o contador travado deveria impedir a emissão");
    } catch (const StoreError &e) {
        QCOMPARE(e.condition(), Condition::RecordLocked);
    }
    contador.cancel();
    // The failed call issued nothing, so after ten issued numbers and the lock released the next
    // one is 11.
    QCOMPARE(ProximoSeqIndice(*m_db), 11.0);
}

void TstIndices::usoDoIndice()
{
    GravaIndice(*m_db, 1, QStringLiteral("Poupança"), false);
    GravaIndice(*m_db, 2, QStringLiteral("Dólar"), true, false);
    GravaIndice(*m_db, 3, QStringLiteral("IGP-M"), false);
    // With Config empty, no index is the default.
    QVERIFY(!IndicePadrao(*m_db, 2));
    QVERIFY(IndiceEmUso(*m_db, 1).isEmpty());

    // Config's IndiceDefault names the default index, so only index 2 reports true.
    m_db->exec(QStringLiteral("INSERT INTO Config (IndiceDefault) VALUES (2)"));
    QVERIFY(IndicePadrao(*m_db, 2));
    QVERIFY(!IndicePadrao(*m_db, 1));

    // Index 1 is used by a process and by an entry; the message names only the processes, so that
    // check wins when both apply.
    m_db->exec(QStringLiteral("INSERT INTO Processo (SeqProcesso, NroProcesso, SeqIndice) VALUES (10, '1/2024', 1)"));
    m_db->exec(QStringLiteral("INSERT INTO Lancamen (SeqPessoa, SeqIndice) VALUES (1, 1)"));
    m_db->exec(QStringLiteral("INSERT INTO Lancamen (SeqPessoa, SeqIndice) VALUES (1, 3)"));
    QCOMPARE(IndiceEmUso(*m_db, 1),
             QStringLiteral("O índice não poderá ser removido.\rExiste(m) processo(s) utilizando este índice."));
    // Index 3 is used only by an entry, which gives the current-account message; parts of the
    // message are joined with \r.
    QCOMPARE(IndiceEmUso(*m_db, 3),
             QStringLiteral("O índice não poderá ser removido.\rÍndice utilizado em Conta Corrente."));
    // Index 2 is the default yet is reported as free, so being the default does not count as use
    // here.
    QVERIFY(IndiceEmUso(*m_db, 2).isEmpty());
}

void TstIndices::removeComFiguras_data()
{
    // Every removal case runs once on monthly figures (IndiceM) and once on daily ones (IndiceD).
    QTest::addColumn<bool>("diario");
    QTest::newRow("mensal") << false;
    QTest::newRow("diário") << true;
}

// The figures and the row go in one transaction, with an audit row each;
// the neighbouring indices keep theirs.
void TstIndices::removeComFiguras()
{
    QFETCH(bool, diario);
    GravaIndice(*m_db, 1, QStringLiteral("Vizinho antes"), diario);
    GravaIndice(*m_db, 2, QStringLiteral("IPCA"), diario);
    GravaIndice(*m_db, 3, QStringLiteral("Vizinho depois"), diario);
    const int n = 130; // more than one read of an opening holds
    for (int seq = 1; seq <= 3; ++seq) {
        // Index 2 gets n figures and its neighbours two each, so after the removal exactly 4
        // figures remain. Monthly keys start at i = 0 with year 2000 + 11/12 = 2000 and month 11 %
        // 12 + 1 = 12, then i = 1 gives 01/2001.
        for (int i = 0; i < (seq == 2 ? n : 2); ++i) {
            if (diario)
                GravaDiaria(*m_db, seq, d(30, 12, 2023).addDays(i), 0.5);
            else
                GravaMensal(*m_db, seq, 2000 + (i + 11) / 12, (i + 11) % 12 + 1, 0.5);
        }
    }
    const QString figuras = diario ? QStringLiteral("IndiceD") : QStringLiteral("IndiceM");

    // The return value counts the removed figures only (n), not the index row itself.
    QCOMPARE(RemoveIndice(*m_db, 2), n);
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE SeqIndice = 2").arg(figuras)), 0);
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(figuras)), 4);
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) AS n FROM Indice")), 2);

    const QStringList log = Auditoria(*m_db);
    // One audit row per figure plus one for the index: figures first, in key order, and the index
    // row last.
    QCOMPARE(log.size(), n + 1);
    if (diario) {
        QCOMPARE(log.first(), QStringLiteral("Removeu - Correção de Índice Diário - IPCA- 30/12/23"));
        QCOMPARE(log.last(), QStringLiteral("Removeu - Índice Financeiro Diário - IPCA"));
    } else {
        // The monthly audit text shows the figure as MM/YY: December 2000 becomes 12/00.
        QCOMPARE(log.first(), QStringLiteral("Removeu - Correção de Índice Mensal - IPCA- 12/00"));
        QCOMPARE(log.at(1), QStringLiteral("Removeu - Correção de Índice Mensal - IPCA- 01/01"));
        QCOMPARE(log.last(), QStringLiteral("Removeu - Índice Financeiro Mensal - IPCA"));
    }

    // An index gone meanwhile is reported as such.
    try {
        // Removing the same key again throws RecordDeleted instead of returning 0.
        RemoveIndice(*m_db, 2);
        QFAIL("o índice já removido deveria falhar");
    } catch (const StoreError &e) {
        QCOMPARE(e.condition(), Condition::RecordDeleted);
    }
}

// A figure held by another workstation stops the removal; nothing is
// removed, not even the figures before it, and no audit row stays.
void TstIndices::remocaoTravadaNaoRemoveNada()
{
    GravaIndice(*m_db, 1, QStringLiteral("IPCA"), false);
    for (int mes = 1; mes <= 6; ++mes)
        GravaMensal(*m_db, 1, 2024, mes, 0.4);

    auto outra = m_escritorio->outraEstacao();
    Table figura(*outra, QStringLiteral("IndiceM"));
    figura.open();
    // The other workstation holds the April figure of 2024, the fourth of the six, by its key
    // (index, year, month).
    QVERIFY(figura.findKey({1, 2024, 4}));
    figura.edit();

    try {
        RemoveIndice(*m_db, 1);
        QFAIL("a figura travada deveria impedir a remoção");
    } catch (const StoreError &e) {
        QCOMPARE(e.condition(), Condition::RecordLocked);
    }
    // The removal reached January to March before the lock, yet all six figures, the index row and
    // no audit row remain, so the whole removal is undone in one transaction.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) AS n FROM IndiceM")), 6);
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) AS n FROM Indice")), 1);
    QVERIFY(Auditoria(*m_db).isEmpty());

    figura.cancel();
    // Once the lock is released, the same removal goes through and reports all six figures.
    QCOMPARE(RemoveIndice(*m_db, 1), 6);
}

void TstIndices::anoDigitado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("anoAtual");
    QTest::addColumn<int>("ano"); // -1: the year stays as it was
    // Two digits become 19xx while the current year is before 2000 and 20xx from 2000 on: 98 gives
    // 1998 in 1999 and 2098 in 2000.
    QTest::newRow("98 antes de 2000") << "98" << 1999 << 1998;
    QTest::newRow("98 desde 2000") << "98" << 2000 << 2098;
    // Shorter or longer input is added to the current century: 5 in 2024 gives 2005 and 999 gives
    // 2999, while four digits are kept as typed.
    QTest::newRow("5 em 2024") << "5" << 2024 << 2005;
    QTest::newRow("999 em 2024") << "999" << 2024 << 2999;
    QTest::newRow("quatro dígitos") << "1987" << 2024 << 1987;
    // Non-numeric or empty text yields an empty optional, which value_or turns into the -1 of the
    // column.
    QTest::newRow("não é número") << "19a" << 2024 << -1;
    QTest::newRow("vazio") << "" << 2024 << -1;
}

void TstIndices::anoDigitado()
{
    QFETCH(QString, texto);
    QFETCH(int, anoAtual);
    QFETCH(int, ano);
    const std::optional<int> lido = LeAnoFigura(texto, anoAtual);
    QCOMPARE(lido.value_or(-1), ano);
}

void TstIndices::correcaoDigitada_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("leitura");
    QTest::addColumn<double>("valor");
    // The decimal separator is a comma: "0,5" reads as 0.5.
    QTest::newRow("percentual com vírgula") << "0,5" << int(LeituraCorrecao::Valor) << 0.5;
    QTest::newRow("zero") << "0" << int(LeituraCorrecao::Valor) << 0.0;
    QTest::newRow("referência") << "5,4321" << int(LeituraCorrecao::Valor) << 5.4321;
    // Empty text reports Vazio and does not write v, so it keeps the -7 set before the call.
    QTest::newRow("vazio limpa") << "" << int(LeituraCorrecao::Vazio) << -7.0;
    // Refused text leaves v unwritten as well; negative values, letters and a second comma are all
    // refused.
    QTest::newRow("negativo recusado") << "-1" << int(LeituraCorrecao::Recusada) << -7.0;
    QTest::newRow("texto recusado") << "abc" << int(LeituraCorrecao::Recusada) << -7.0;
    QTest::newRow("duas vírgulas recusado") << "1,2,3" << int(LeituraCorrecao::Recusada) << -7.0;
}

void TstIndices::correcaoDigitada()
{
    QFETCH(QString, texto);
    QFETCH(int, leitura);
    QFETCH(double, valor);
    // -7 is a sentinel that shows whether LeCorrecao wrote v.
    double v = -7;
    QCOMPARE(int(LeCorrecao(texto, v)), leitura);
    QCOMPARE(v, valor);
}

void TstIndices::figuraEmBranco()
{
    GravaIndice(*m_db, 1, QStringLiteral("IPCA"), false);
    Table m(*m_db, QStringLiteral("IndiceM"));
    m.open();
    m.append();
    m.setValue(QStringLiteral("SeqIndice"), 1);
    // A monthly figure with only its index set counts as blank, and still does with a correction
    // of 0.
    QVERIFY(FiguraEmBranco(m, false));
    m.setValue(QStringLiteral("Correcao"), 0);
    QVERIFY(FiguraEmBranco(m, false));
    m.setValue(QStringLiteral("Mes"), 3);
    // Setting the month, or a non-zero correction with no month, makes it count as filled.
    QVERIFY(!FiguraEmBranco(m, false));
    m.clearValue(QStringLiteral("Mes"));
    m.setValue(QStringLiteral("Correcao"), 0.5);
    QVERIFY(!FiguraEmBranco(m, false));
    // cancel drops the appended row, so nothing is stored.
    m.cancel();

    Table dd(*m_db, QStringLiteral("IndiceD"));
    dd.open();
    dd.append();
    dd.setValue(QStringLiteral("SeqIndice"), 1);
    // A daily figure counts as blank until its date is set.
    QVERIFY(FiguraEmBranco(dd, true));
    dd.setValue(QStringLiteral("Data"), d(1, 3, 2024));
    QVERIFY(!FiguraEmBranco(dd, true));
    dd.cancel();
}

void TstIndices::atualizaValor_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    QTest::addColumn<double>("seq");
    QTest::addColumn<bool>("diario");
    QTest::addColumn<double>("esperado"); // -1: refused
    QTest::addColumn<QString>("erro");

    const QString invalida = QStringLiteral("Data inválida. A data inicial deve ser menor que a data final.");
    // Equal dates return the value unchanged and no message.
    QTest::newRow("mesma data") << d(10, 3, 2000) << d(10, 3, 2000) << 1.0 << false << 1000.0 << QString();
    // An end before the start is refused with the message and no value.
    QTest::newRow("fim antes do início") << d(10, 3, 2000) << d(9, 3, 2000) << 1.0 << false << -1.0 << invalida;
    // Within one month nothing is applied for a monthly index.
    QTest::newRow("mensal no mesmo mês") << d(1, 3, 2000) << d(31, 3, 2000) << 1.0 << false << 1000.0 << QString();
    // From January to March the figures 1 %, 2 % and 3 % of 2000 all apply: 1000 × 1.01 × 1.02 ×
    // 1.03 = 1061.106.
    QTest::newRow("mensal, exemplo") << d(15, 1, 2000) << d(10, 3, 2000) << 1.0 << false << 1061.106 << QString();
    // Daily figures 1 %, 2 % and 3 % of 1 to 3 March all apply, both ends included.
    QTest::newRow("diário no mesmo mês corrige dia a dia")
        << d(1, 3, 2000) << d(3, 3, 2000) << 2.0 << true << 1000 * 1.01 * 1.02 * 1.03 << QString();
    // An index with no figures leaves the value unchanged and gives no message.
    QTest::newRow("índice sem figuras") << d(15, 1, 2000) << d(10, 3, 2000) << 3.0 << false << 1000.0 << QString();
}

void TstIndices::atualizaValor()
{
    QFETCH(QDate, inicio);
    QFETCH(QDate, fim);
    QFETCH(double, seq);
    QFETCH(bool, diario);
    QFETCH(double, esperado);
    QFETCH(QString, erro);

    GravaIndice(*m_db, 1, QStringLiteral("Poupança"), false);
    GravaIndice(*m_db, 2, QStringLiteral("CDI"), true);
    GravaIndice(*m_db, 3, QStringLiteral("Vazio"), false);
    for (int mes = 1; mes <= 3; ++mes) {
        // The correction equals the month number (1 %, 2 %, 3 %), and each daily figure falls on
        // day mes of March 2000.
        GravaMensal(*m_db, 1, 2000, mes, mes);
        GravaDiaria(*m_db, 2, d(mes, 3, 2000), mes);
    }
    QString msg;
    const std::optional<double> v = AtualizaValor(*m_db, inicio, fim, 1000.0, seq, diario, &msg);
    QCOMPARE(msg, erro);
    if (esperado < 0) {
        QVERIFY(!v.has_value());
        return;
    }
    QVERIFY(v.has_value());
    // The tolerance absorbs floating-point rounding; on failure the value is printed with 17
    // significant digits.
    QVERIFY2(qAbs(*v - esperado) < 1e-9, qPrintable(QString::number(*v, 'g', 17)));
}

TARVEX_TEST_MAIN(TstIndices)
#include "tst_indices.moc"
