// Monetary correction by monthly and daily indices, percentages and
// reference values, on small fixtures of index figures.
#include "data/correcao.h"
#include "store/table.h"
#include "testdb.h"

#include <QLocale>
#include <QTest>
#include <memory>

using namespace tvx::store;
using tvx::test::TestDatabase;

namespace {

// One index row: seq goes to SeqIndice, and the two flags are written to Diario and Percentual as
// "S" or "N".
struct IndiceFix {
    double seq;
    bool diario;
    bool percentual;
};
// One daily figure, keyed by index and calendar day.
struct Diaria {
    double seq;
    QDate dia;
    double correcao;
};
// One monthly figure, keyed by index, year and month (1 to 12).
struct Mensal {
    double seq;
    int ano, mes;
    double correcao;
};

// A complete set of rows for the three tables; grava writes the indices first, then the daily
// figures, then the monthly ones.
struct Fixture {
    QList<IndiceFix> indices;
    QList<Diaria> diarias;
    QList<Mensal> mensais;
};

// The kinds of index the cases use; 5 and 6 are neighbours in key order.
enum : int { MensalPerc = 1, MensalRef = 2, DiarioPerc = 3, DiarioRef = 4, OutroDiario = 5, OutroMensal = 6 };

Fixture indices()
{
    // The same six index rows back every case, and no figures are added here; mensais and diarias
    // copy this set and add one kind of figure.
    return Fixture{{{MensalPerc, false, true},
                    {MensalRef, false, false},
                    {DiarioPerc, true, true},
                    {DiarioRef, true, false},
                    {OutroDiario, true, true},
                    {OutroMensal, false, true}},
                   {},
                   {}};
}

Fixture mensais(const QList<Mensal> &figuras)
{
    Fixture f = indices();
    f.mensais = figuras;
    return f;
}

Fixture diarias(const QList<Diaria> &figuras)
{
    Fixture f = indices();
    f.diarias = figuras;
    return f;
}

// Takes day, month and year in the order the cases write dates, and builds QDate(year, month,
// day), so d(15, 1, 2000) is 15 January 2000.
QDate d(int dia, int mes, int ano) { return QDate(ano, mes, dia); }

// Inserts each fixture row through Table, with one insert, setValue and post round per row. The
// index rows go in before any figures that name them. Descricao comes from the seq, e.g. "Índice
// 3".
void grava(Database &db, const Fixture &f)
{
    Table indice(db, QStringLiteral("Indice"));
    indice.open();
    for (const IndiceFix &i : f.indices) {
        indice.insert();
        indice.setValue(QStringLiteral("SeqIndice"), i.seq);
        indice.setValue(QStringLiteral("Descricao"), QStringLiteral("Índice %1").arg(i.seq));
        indice.setValue(QStringLiteral("Diario"), i.diario ? QStringLiteral("S") : QStringLiteral("N"));
        indice.setValue(QStringLiteral("Percentual"), i.percentual ? QStringLiteral("S") : QStringLiteral("N"));
        indice.post();
    }
    Table dia(db, QStringLiteral("IndiceD"));
    dia.open();
    for (const Diaria &r : f.diarias) {
        dia.insert();
        dia.setValue(QStringLiteral("SeqIndice"), r.seq);
        dia.setValue(QStringLiteral("Data"), r.dia);
        dia.setValue(QStringLiteral("Correcao"), r.correcao);
        dia.post();
    }
    Table mes(db, QStringLiteral("IndiceM"));
    mes.open();
    for (const Mensal &r : f.mensais) {
        mes.insert();
        mes.setValue(QStringLiteral("SeqIndice"), r.seq);
        mes.setValue(QStringLiteral("Ano"), r.ano);
        mes.setValue(QStringLiteral("Mes"), r.mes);
        mes.setValue(QStringLiteral("Correcao"), r.correcao);
        mes.post();
    }
}

void limpa(Database &db)
{
    // Empties the two figure tables before Indice, the reverse of the order grava fills them in.
    for (const char *t : {"IndiceD", "IndiceM", "Indice"})
        db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
}

} // namespace

// Lets Fixture serve as a QTest data column and travel through QFETCH.
Q_DECLARE_METATYPE(Fixture)

class TstCorrecao : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void corrige_data();
    void corrige();
    void emMemoriaComoDireto();
    void emMemoriaLeDeNovo();
    void exibicaoComDuasDecimais();

private:
    // Owns the test database; m_db is the connection that initTestCase takes from it through
    // workstation().
    std::unique_ptr<TestDatabase> m_banco;
    std::unique_ptr<Database> m_db;
};

void TstCorrecao::initTestCase()
{
    m_banco = std::make_unique<TestDatabase>();
    m_db = m_banco->workstation();
}

void TstCorrecao::cleanupTestCase()
{
    // Drops the connection before the test database it was taken from.
    m_db.reset();
    m_banco.reset();
}

void TstCorrecao::init()
{
    // QTest runs init before every data row as well as every test function, so each row of corrige
    // writes its fixture into empty tables.
    limpa(*m_db);
}

void TstCorrecao::corrige_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    QTest::addColumn<double>("valor");
    // The index key travels as a double, the same type grava writes to SeqIndice.
    QTest::addColumn<double>("seq");
    QTest::addColumn<double>("esperado");

    // The amount every case corrects; rows that must not correct expect this value back unchanged.
    const double v = 1000.0;

    // ---- every kind: no correction unless the start is before the end, or
    // for an unknown index, even with figures that would otherwise apply.
    const Fixture todos{indices().indices,
                        {{DiarioPerc, d(1, 3, 2000), 1}, {DiarioPerc, d(2, 3, 2000), 2},
                         {DiarioRef, d(1, 3, 2000), 2}, {DiarioRef, d(2, 3, 2000), 3}},
                        {{MensalPerc, 2000, 1, 1}, {MensalPerc, 2000, 2, 2},
                         {MensalRef, 2000, 1, 2}, {MensalRef, 2000, 2, 3}}};
    const struct {
        const char *nome;
        double seq;
        QDate inicio, fim;
    } datas[] = {{"mensal %: mesma data", MensalPerc, d(15, 1, 2000), d(15, 1, 2000)},
                 {"mensal %: início depois do fim", MensalPerc, d(10, 2, 2000), d(15, 1, 2000)},
                 {"mensal ref: mesma data", MensalRef, d(15, 1, 2000), d(15, 1, 2000)},
                 {"mensal ref: início depois do fim", MensalRef, d(10, 2, 2000), d(15, 1, 2000)},
                 {"diário %: mesma data", DiarioPerc, d(1, 3, 2000), d(1, 3, 2000)},
                 {"diário %: início depois do fim", DiarioPerc, d(2, 3, 2000), d(1, 3, 2000)},
                 {"diário ref: mesma data", DiarioRef, d(2, 3, 2000), d(2, 3, 2000)},
                 {"diário ref: início depois do fim", DiarioRef, d(2, 3, 2000), d(1, 3, 2000)},
                 {"índice desconhecido", 99, d(1, 1, 2000), d(1, 3, 2000)},
                 {"data inicial nula", MensalPerc, QDate(), d(1, 3, 2000)},
                 {"data final nula", MensalPerc, d(1, 1, 2000), QDate()}};
    for (const auto &c : datas)
        QTest::newRow(c.nome) << todos << c.inicio << c.fim << v << c.seq << v;

    // ---- monthly percentages
    QTest::newRow("mensal %: exemplo")
        << mensais({{MensalPerc, 2000, 1, 1}, {MensalPerc, 2000, 2, 2}, {MensalPerc, 2000, 3, 3}})
        << d(15, 1, 2000) << d(10, 3, 2000) << v << double(MensalPerc) << 1061.106;
    // Monthly percentages compound from the start month to the end month inclusive: the row above
    // gives 1000 × 1.01 × 1.02 × 1.03 = 1061.106. The chain stops at the first missing month and
    // keeps what came before it, so here only January applies: 1010.
    QTest::newRow("mensal %: fevereiro faltando guarda só janeiro")
        << mensais({{MensalPerc, 2000, 1, 1}, {MensalPerc, 2000, 3, 3}}) << d(15, 1, 2000) << d(10, 3, 2000) << v
        << double(MensalPerc) << 1010.0;
    // With March missing, January and February apply, and April to June are dropped even though
    // they have figures.
    QTest::newRow("mensal %: lacuna no meio de um período longo")
        << mensais({{MensalPerc, 2000, 1, 1},
                    {MensalPerc, 2000, 2, 2},
                    {MensalPerc, 2000, 4, 4},
                    {MensalPerc, 2000, 5, 5},
                    {MensalPerc, 2000, 6, 6}})
        << d(1, 1, 2000) << d(30, 6, 2000) << v << double(MensalPerc) << 1000 * 1.01 * 1.02;
    QTest::newRow("mensal %: mesmo mês não corrige")
        << mensais({{MensalPerc, 2000, 3, 3}}) << d(1, 3, 2000) << d(31, 3, 2000) << v << double(MensalPerc) << v;
    // Only the month of each date counts, not the day, so dates one day apart still take both
    // January and February.
    QTest::newRow("mensal %: 31/01 a 01/02 aplica os dois meses")
        << mensais({{MensalPerc, 2000, 1, 1}, {MensalPerc, 2000, 2, 2}}) << d(31, 1, 2000) << d(1, 2, 2000) << v
        << double(MensalPerc) << 1000 * 1.01 * 1.02;
    // November's 5 lies before the start month and drops out; the chain crosses the year from
    // December to January, 1000 × 1.01 × 1.02.
    QTest::newRow("mensal %: dezembro seguido de janeiro")
        << mensais({{MensalPerc, 1999, 11, 5}, {MensalPerc, 1999, 12, 1}, {MensalPerc, 2000, 1, 2}})
        << d(15, 12, 1999) << d(10, 1, 2000) << v << double(MensalPerc) << 1000 * 1.01 * 1.02;
    // Without a figure for the start month nothing applies, even though later months have figures.
    QTest::newRow("mensal %: sem o mês inicial")
        << mensais({{MensalPerc, 2000, 2, 2}, {MensalPerc, 2000, 3, 3}}) << d(15, 1, 2000) << d(10, 3, 2000) << v
        << double(MensalPerc) << v;
    // March's and the next January's 50 lie past February's end month and must not enter the
    // product.
    QTest::newRow("mensal %: meses depois do final ficam de fora")
        << mensais({{MensalPerc, 2000, 1, 1}, {MensalPerc, 2000, 2, 2}, {MensalPerc, 2000, 3, 50},
                    {MensalPerc, 2001, 1, 50}})
        << d(15, 1, 2000) << d(10, 2, 2000) << v << double(MensalPerc) << 1000 * 1.01 * 1.02;
    // After January only MensalRef figures exist; they must not be taken as MensalPerc's, so the
    // result is 1010.
    QTest::newRow("mensal %: figuras do índice seguinte não contam")
        << mensais({{MensalPerc, 2000, 1, 1}, {MensalRef, 2000, 2, 2}, {MensalRef, 2000, 3, 3}})
        << d(15, 1, 2000) << d(10, 3, 2000) << v << double(MensalPerc) << 1010.0;
    // OutroMensal has no January figure of its own; MensalPerc's January, which comes earlier in
    // key order, must not serve as its start.
    QTest::newRow("mensal %: o índice anterior não conta")
        << mensais({{MensalPerc, 2000, 1, 7}, {MensalPerc, 2000, 2, 7}, {OutroMensal, 2000, 2, 2},
                    {OutroMensal, 2000, 3, 3}})
        << d(15, 1, 2000) << d(10, 3, 2000) << v << double(OutroMensal) << v;

    // ---- monthly reference values
    QTest::newRow("mensal ref: figura do mês final")
        << mensais({{MensalRef, 2000, 1, 200}, {MensalRef, 2000, 2, 220}, {MensalRef, 2000, 3, 250}})
        << d(15, 1, 2000) << d(10, 3, 2000) << v << double(MensalRef) << 1250.0;
    // Monthly reference values correct by the end figure over the start figure: the row above
    // gives 1000 × 250 / 200 = 1250. With no March figure the end falls back to February: 1000 ×
    // 220 / 200 = 1100.
    QTest::newRow("mensal ref: sem o mês final usa o anterior")
        << mensais({{MensalRef, 2000, 1, 200}, {MensalRef, 2000, 2, 220}}) << d(15, 1, 2000) << d(10, 3, 2000) << v
        << double(MensalRef) << 1100.0;
    // The fallback reaches back one month only; an April end finds neither April nor March, so the
    // amount stays.
    QTest::newRow("mensal ref: volta só um mês")
        << mensais({{MensalRef, 2000, 1, 200}, {MensalRef, 2000, 2, 220}}) << d(15, 1, 2000) << d(10, 4, 2000) << v
        << double(MensalRef) << v;
    // The month before January 2001 is December 2000: 1000 × 300 / 200 = 1500. February's 999 lies
    // past the end.
    QTest::newRow("mensal ref: janeiro usa dezembro do ano anterior")
        << mensais({{MensalRef, 2000, 6, 200}, {MensalRef, 2000, 12, 300}, {MensalRef, 2001, 2, 999}})
        << d(10, 6, 2000) << d(15, 1, 2001) << v << double(MensalRef) << 1500.0;
    // The quotient needs a figure for the start month, even when the end has one.
    QTest::newRow("mensal ref: sem figura inicial")
        << mensais({{MensalRef, 2000, 2, 220}, {MensalRef, 2000, 3, 250}}) << d(15, 1, 2000) << d(10, 3, 2000) << v
        << double(MensalRef) << v;
    QTest::newRow("mensal ref: mesmo mês não corrige")
        << mensais({{MensalRef, 2000, 3, 250}}) << d(1, 3, 2000) << d(31, 3, 2000) << v << double(MensalRef) << v;
    // No quotient with a base of 0: the amount goes back as it was.
    QTest::newRow("mensal ref: base zero")
        << mensais({{MensalRef, 2000, 1, 0}, {MensalRef, 2000, 3, 250}}) << d(15, 1, 2000) << d(10, 3, 2000) << v
        << double(MensalRef) << v;

    // ---- daily percentages
    QTest::newRow("diário %: os dois dias extremos contam")
        << diarias({{DiarioPerc, d(1, 3, 2000), 1}, {DiarioPerc, d(2, 3, 2000), 2}, {DiarioPerc, d(3, 3, 2000), 3},
                    {DiarioPerc, d(4, 3, 2000), 50}})
        << d(1, 3, 2000) << d(3, 3, 2000) << v << double(DiarioPerc) << 1061.106;
    // Daily percentages compound every day from start to end inclusive, so 29 February sits in the
    // chain: 1000 × 1.01 × 1.02 × 1.03 = 1061.106.
    QTest::newRow("diário %: virada de fevereiro bissexto")
        << diarias({{DiarioPerc, d(28, 2, 2000), 1}, {DiarioPerc, d(29, 2, 2000), 2}, {DiarioPerc, d(1, 3, 2000), 3}})
        << d(28, 2, 2000) << d(1, 3, 2000) << v << double(DiarioPerc) << 1061.106;
    // Unlike the monthly rule, a day missing inside the period cancels the whole correction.
    QTest::newRow("diário %: dia faltando no meio devolve o valor")
        << diarias({{DiarioPerc, d(1, 3, 2000), 1}, {DiarioPerc, d(3, 3, 2000), 3}, {DiarioPerc, d(4, 3, 2000), 4}})
        << d(1, 3, 2000) << d(4, 3, 2000) << v << double(DiarioPerc) << v;
    // Figures that stop before the end date keep what was compounded, so days 1 to 3 give
    // 1061.106.
    QTest::newRow("diário %: figuras param antes do fim")
        << diarias({{DiarioPerc, d(1, 3, 2000), 1}, {DiarioPerc, d(2, 3, 2000), 2}, {DiarioPerc, d(3, 3, 2000), 3}})
        << d(1, 3, 2000) << d(10, 3, 2000) << v << double(DiarioPerc) << 1061.106;
    QTest::newRow("diário %: sem figura inicial")
        << diarias({{DiarioPerc, d(2, 3, 2000), 2}, {DiarioPerc, d(3, 3, 2000), 3}}) << d(1, 3, 2000)
        << d(3, 3, 2000) << v << double(DiarioPerc) << v;
    // The DiarioRef and OutroDiario figures on days 2 and 3 must not be read as DiarioPerc's, so
    // only day 1 applies: 1010.
    QTest::newRow("diário %: figuras do índice seguinte não contam")
        << diarias({{DiarioPerc, d(1, 3, 2000), 1}, {DiarioRef, d(2, 3, 2000), 2}, {OutroDiario, d(2, 3, 2000), 2},
                    {OutroDiario, d(3, 3, 2000), 3}})
        << d(1, 3, 2000) << d(3, 3, 2000) << v << double(DiarioPerc) << 1010.0;
    {
        // More figures than one read of the opening holds, and more years
        // of figures around them than the period uses.
        QList<Diaria> longa;
        // Every day of 1999 to 2001 at 0.1%, so figures exist well before and after the period.
        for (QDate dia = d(1, 1, 1999); dia <= d(31, 12, 2001); dia = dia.addDays(1))
            longa.append({DiarioPerc, dia, 0.1});
        double esperado = v;
        // Start and end both count, so 1 January plus 199 days gives 200 daily factors of 1.001.
        for (int i = 0; i < 200; ++i)
            esperado *= 1.001;
        QTest::newRow("diário %: período longo") << diarias(longa) << d(1, 1, 2000) << d(1, 1, 2000).addDays(199)
                                                 << v << double(DiarioPerc) << esperado;
    }

    // ---- daily reference values
    QTest::newRow("diário ref: figura no dia final")
        << diarias({{DiarioRef, d(1, 3, 2000), 2}, {DiarioRef, d(9, 3, 2000), 2.2}, {DiarioRef, d(10, 3, 2000), 2.5}})
        << d(1, 3, 2000) << d(10, 3, 2000) << v << double(DiarioRef) << 1250.0;
    // Daily reference values divide the end-day figure by the start-day figure (2.5 / 2 gives 1250
    // in the row above). Without an end-day figure the day before serves, 2.2 / 2 gives 1100, and
    // day 11 lies past the end.
    QTest::newRow("diário ref: só na véspera")
        << diarias({{DiarioRef, d(1, 3, 2000), 2}, {DiarioRef, d(9, 3, 2000), 2.2}, {DiarioRef, d(11, 3, 2000), 9}})
        << d(1, 3, 2000) << d(10, 3, 2000) << v << double(DiarioRef) << 1100.0;
    // Two days back is too far: day 8's figure is not taken, so the amount stays.
    QTest::newRow("diário ref: nem no dia final nem na véspera")
        << diarias({{DiarioRef, d(1, 3, 2000), 2}, {DiarioRef, d(8, 3, 2000), 2.2}, {DiarioRef, d(11, 3, 2000), 9}})
        << d(1, 3, 2000) << d(10, 3, 2000) << v << double(DiarioRef) << v;
    QTest::newRow("diário ref: sem figura inicial")
        << diarias({{DiarioRef, d(2, 3, 2000), 2}, {DiarioRef, d(10, 3, 2000), 2.5}}) << d(1, 3, 2000)
        << d(10, 3, 2000) << v << double(DiarioRef) << v;
    // The only figures on the end day belong to other indices, so DiarioRef has no end figure.
    QTest::newRow("diário ref: figura final de outro índice")
        << diarias({{DiarioRef, d(1, 3, 2000), 2}, {DiarioPerc, d(10, 3, 2000), 2.5},
                    {OutroDiario, d(10, 3, 2000), 2.5}})
        << d(1, 3, 2000) << d(10, 3, 2000) << v << double(DiarioRef) << v;
    // A start figure of 0 gives no quotient, as in the monthly case, and the amount goes back as
    // it was.
    QTest::newRow("diário ref: base zero")
        << diarias({{DiarioRef, d(1, 3, 2000), 0}, {DiarioRef, d(10, 3, 2000), 2.5}}) << d(1, 3, 2000)
        << d(10, 3, 2000) << v << double(DiarioRef) << v;
}

void TstCorrecao::corrige()
{
    QFETCH(Fixture, fixture);
    QFETCH(QDate, inicio);
    QFETCH(QDate, fim);
    QFETCH(double, valor);
    QFETCH(double, seq);
    QFETCH(double, esperado);

    // Writes this row's fixture into the tables init has just emptied, then corrects through the
    // direct call.
    grava(*m_db, fixture);
    const double obtido = tvx::CorrigeValor(*m_db, inicio, fim, valor, seq);
    // Relative tolerance of 1e-9, floored at an absolute 1e-9 for results below 1; the message
    // prints 17 significant digits so the whole double shows.
    QVERIFY2(qAbs(obtido - esperado) <= 1e-9 * qMax(1.0, qAbs(esperado)),
             qPrintable(QStringLiteral("obtido %1, esperado %2").arg(obtido, 0, 'g', 17).arg(esperado, 0, 'g', 17)));

    // The figures read once give the very same number.
    tvx::CorrecaoIndices emMemoria(*m_db);
    // A reader built after the write sees the same figures and must give the direct call's result.
    QCOMPARE(emMemoria.CorrigeValor(inicio, fim, valor, seq), obtido);
}

// One reader kept over many corrections, as an account uses it: every start
// day of four months around a year's turn, to ends in and past the figures,
// by indices with a missing month or day, and an unknown index.
void TstCorrecao::emMemoriaComoDireto()
{
    QList<Mensal> mensais;
    int n = 0;
    // n counts months from October 1999 (0) to September 2000 (11), so each month gets its own
    // figure. MensalPerc skips January 2000 and MensalRef skips March 2000.
    for (QDate mes = d(1, 10, 1999); mes <= d(1, 9, 2000); mes = mes.addMonths(1), ++n) {
        if (mes != d(1, 1, 2000))
            mensais.append({MensalPerc, mes.year(), mes.month(), 0.5 * n});
        if (mes != d(1, 3, 2000))
            mensais.append({MensalRef, mes.year(), mes.month(), 100.0 + 3 * n});
    }
    QList<Diaria> diarias;
    // DiarioRef has every day from December 1999 to March 2000, while DiarioPerc misses 10
    // February 2000. Figures vary with the day of the month.
    for (QDate dia = d(1, 12, 1999); dia <= d(31, 3, 2000); dia = dia.addDays(1)) {
        diarias.append({DiarioRef, dia, 2 + dia.day() / 100.0});
        if (dia != d(10, 2, 2000))
            diarias.append({DiarioPerc, dia, 0.03 + dia.day() / 1000.0});
    }
    Fixture f = indices();
    f.mensais = mensais;
    f.diarias = diarias;
    grava(*m_db, f);

    // Built once and kept for the whole sweep, so a reader that has answered earlier calls must
    // still agree with the direct call.
    tvx::CorrecaoIndices emMemoria(*m_db);
    const QList<QDate> fins{d(31, 12, 1999), d(1, 1, 2000), d(29, 2, 2000), d(1, 3, 2000), d(15, 5, 2000)};
    int corrigidos = 0;
    // 122 start days by five ends by five indices gives 3050 pairs of calls, compared exactly with
    // ==.
    for (QDate inicio = d(15, 11, 1999); inicio <= d(15, 3, 2000); inicio = inicio.addDays(1)) {
        for (const QDate &fim : fins) {
            for (double seq : {double(MensalPerc), double(MensalRef), double(DiarioPerc), double(DiarioRef), 99.0}) {
                const double direto = tvx::CorrigeValor(*m_db, inicio, fim, 1234.56, seq);
                const double lido = emMemoria.CorrigeValor(inicio, fim, 1234.56, seq);
                QVERIFY2(lido == direto, qPrintable(QStringLiteral("índice %1 de %2 a %3: %4 e %5")
                                                        .arg(seq)
                                                        .arg(inicio.toString(Qt::ISODate), fim.toString(Qt::ISODate))
                                                        .arg(lido, 0, 'g', 17)
                                                        .arg(direto, 0, 'g', 17)));
                // Counts the calls that changed the amount, so the sweep cannot pass on unchanged
                // results alone.
                corrigidos += direto != 1234.56;
            }
        }
    }
    QVERIFY(corrigidos > 500); // the sweep is not all uncorrected amounts
}

// Figures changed after the first read count only once the reader forgets.
void TstCorrecao::emMemoriaLeDeNovo()
{
    grava(*m_db, mensais({{MensalPerc, 2000, 1, 1}, {MensalPerc, 2000, 2, 2}}));
    tvx::CorrecaoIndices emMemoria(*m_db);
    QCOMPARE(emMemoria.CorrigeValor(d(15, 1, 2000), d(10, 2, 2000), 1000, MensalPerc), 1000 * 1.01 * 1.02);
    // The reader also answers whether an index is daily; MensalPerc was written with Diario "N".
    QVERIFY(!emMemoria.diario(MensalPerc));
    // Changes February's figure in the table after the reader has read it.
    m_db->exec(QStringLiteral("UPDATE IndiceM SET Correcao = 3 WHERE SeqIndice = ? AND Mes = 2"), {double(MensalPerc)});
    // Still 1.02: the reader keeps the figures it read before the update.
    QCOMPARE(emMemoria.CorrigeValor(d(15, 1, 2000), d(10, 2, 2000), 1000, MensalPerc), 1000 * 1.01 * 1.02);
    // After esquece the next call reads the tables again, so February's new 3 applies.
    emMemoria.esquece();
    QCOMPARE(emMemoria.CorrigeValor(d(15, 1, 2000), d(10, 2, 2000), 1000, MensalPerc), 1000 * 1.01 * 1.03);
}

// The full-precision result rounds only when shown with two decimals. The
// Brazilian locale groups thousands ("1.061,11") unless told not to.
void TstCorrecao::exibicaoComDuasDecimais()
{
    grava(*m_db, mensais({{MensalPerc, 2000, 1, 1}, {MensalPerc, 2000, 2, 2}, {MensalPerc, 2000, 3, 3}}));
    // Full precision: 1000 × 1.01 × 1.02 × 1.03 = 1061.106.
    const double v = tvx::CorrigeValor(*m_db, d(15, 1, 2000), d(10, 3, 2000), 1000.0, MensalPerc);
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    br.setNumberOptions(QLocale::OmitGroupSeparator);
    // 1061.106 rounds to two decimals, with a comma as the decimal separator and no thousands
    // group.
    QCOMPARE(br.toString(v, 'f', 2), QStringLiteral("1061,11"));
}

TARVEX_TEST_MAIN(TstCorrecao)
#include "tst_correcao.moc"
