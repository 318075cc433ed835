// Deadlines: counting days forward and backward, skipping Saturdays, Sundays,
// holidays and the year-end recess, and reading the number of days typed.
#include "agenda/calculadora/prazo.h"
#include "agenda/feriados/feriados.h"
#include "fixtures.h"
#include "testdb.h"

#include <QTest>

using namespace tvx;
using namespace tvx::store;
using namespace tvx::test;

namespace {

// "SDF": skip Saturdays, Sundays and holidays; "R": the recess.
OpcoesPrazo opcoes(const QString &pula)
{
    // Each letter is tested on its own, so order and repeats don't matter, and an empty string
    // sets all four flags to false.
    OpcoesPrazo o;
    o.sabado = pula.contains(QLatin1Char('S'));
    o.domingo = pula.contains(QLatin1Char('D'));
    o.feriado = pula.contains(QLatin1Char('F'));
    o.recesso = pula.contains(QLatin1Char('R'));
    return o;
}

} // namespace

class TstPrazo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void calcula_data();
    void calcula();
    void semDiaParaContar();
    void numeroDeDias_data();
    void numeroDeDias();

private:
    // m_tdb owns the test database and m_db is the connection every deadline is counted against;
    // cleanupTestCase releases the connection before the database it came from.
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<Database> m_db;
};

void TstPrazo::initTestCase()
{
    m_tdb = std::make_unique<TestDatabase>();
    m_db = m_tdb->workstation();
    // Fixed holidays recur every year: 7/9 is stored for 2001 yet is skipped on Tuesday 07/09/2004
    // below. The Sunday 05/09/2004 is stored as movable, for 2004.
    GravaFeriado(*m_db, 7, 9, 2001, true, QStringLiteral("Independência"));
    GravaFeriado(*m_db, 5, 9, 2004, false, QStringLiteral("Domingo festivo"));
    GravaFeriado(*m_db, 12, 10, 1990, true, QStringLiteral("Nossa Senhora Aparecida"));
    GravaFeriado(*m_db, 25, 12, 1990, true, QStringLiteral("Natal"));
    GravaFeriado(*m_db, 1, 1, 1990, true, QStringLiteral("Confraternização Universal"));
}

void TstPrazo::cleanupTestCase()
{
    m_db.reset();
    m_tdb.reset();
}

void TstPrazo::calcula_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<int>("dias");
    QTest::addColumn<bool>("avancar");
    QTest::addColumn<QString>("pula");
    QTest::addColumn<QDate>("esperado");

    // Friday 03/09/2004.
    QTest::newRow("sexta + 1 sem pular") << d(3, 9, 2004) << 1 << true << "" << d(4, 9, 2004);
    // Friday + 1 with weekends skipped: Saturday 04 and Sunday 05 are passed over, landing on
    // Monday 06/09.
    QTest::newRow("sexta + 1 pulando fim de semana") << d(3, 9, 2004) << 1 << true << "SD" << d(6, 9, 2004);
    // Tuesday 07/09 is the fixed holiday, so one day after Monday lands on Wednesday 08/09.
    QTest::newRow("segunda + 1 pulando o 7 de setembro") << d(6, 9, 2004) << 1 << true << "F" << d(8, 9, 2004);
    // Backward works the same way: from Monday, Sunday 05 and Saturday 04 are skipped, giving
    // Friday 03.
    QTest::newRow("segunda - 1 pulando fim de semana") << d(6, 9, 2004) << 1 << false << "SD" << d(3, 9, 2004);
    // With zero days the start comes back even with every skip on.
    QTest::newRow("zero dias é a data inicial") << d(3, 9, 2004) << 0 << true << "SDF" << d(3, 9, 2004);
    // Sunday 05/09/2004 is also a holiday: skipped as a Sunday or as a holiday.
    QTest::newRow("domingo feriado, só domingos") << d(4, 9, 2004) << 1 << true << "D" << d(6, 9, 2004);
    QTest::newRow("domingo feriado, só feriados") << d(4, 9, 2004) << 1 << true << "F" << d(6, 9, 2004);
    // Only Saturdays are skipped: 04/09 is passed over and Sunday 05/09 counts, since holidays are
    // not skipped here.
    QTest::newRow("só sábados") << d(3, 9, 2004) << 1 << true << "S" << d(5, 9, 2004);
    // From Tuesday 01/10/2024 the business days run 2, 3, 4, 7 … 18, 21, 22, the fifteenth being
    // 22/10; the fixed 12/10 falls on a Saturday anyway.
    QTest::newRow("quinze dias úteis") << d(1, 10, 2024) << 15 << true << "SDF" << d(22, 10, 2024);
    // From Wednesday 23/10 back: 22, 21, 18, 17, 16, 15, 14, 11, 10, 9, the tenth being 09/10.
    QTest::newRow("para trás, dez dias úteis") << d(23, 10, 2024) << 10 << false << "SDF" << d(9, 10, 2024);
    // The recess, 20/12 to 20/01, suspends the count; off it counts.
    QTest::newRow("recesso desligado") << d(18, 12, 2024) << 5 << true << "SDF" << d(26, 12, 2024);
    // With the recess off (row above), 19, 20, 23 and 24 count, 25/12 is Christmas, and the fifth
    // day is 26/12. With it on, only 19/12 counts before the recess, then 21, 22, 23 and 24/01
    // make five.
    QTest::newRow("recesso: 5 dias úteis atravessam") << d(18, 12, 2024) << 5 << true << "SDFR" << d(24, 1, 2025);
    // The start inside the recess is not counted; the first day counted is 21/01, right after the
    // recess ends.
    QTest::newRow("recesso: começa dentro dele") << d(22, 12, 2024) << 1 << true << "R" << d(21, 1, 2025);
    QTest::newRow("recesso: 19/12 e 21/01 contam") << d(18, 12, 2024) << 2 << true << "R" << d(21, 1, 2025);
    // Backward from 21/01 the whole recess is skipped and 19/12 is the day counted.
    QTest::newRow("recesso para trás") << d(21, 1, 2025) << 1 << false << "R" << d(19, 12, 2024);
    // With nothing skipped the result is start plus days; the expected value holds only while
    // kMaximoDiasPrazo is 36500, the same limit numeroDeDias checks.
    QTest::newRow("muitos dias") << d(1, 1, 2000) << kMaximoDiasPrazo << true << "" << d(1, 1, 2000).addDays(36500);
}

void TstPrazo::calcula()
{
    QFETCH(QDate, inicio);
    QFETCH(int, dias);
    QFETCH(bool, avancar);
    QFETCH(QString, pula);
    QFETCH(QDate, esperado);
    // Arguments go as count, start, direction (true is forward), then options.
    QCOMPARE(CalculaNovaData(*m_db, dias, inicio, avancar, opcoes(pula)), esperado);
}

// More than a year in which every day is a holiday: the count gives up
// instead of looking for a countable day forever.
void TstPrazo::semDiaParaContar()
{
    // A second workstation writes the holidays and m_db then counts against them, so the rows are
    // read after being committed elsewhere.
    auto outra = m_tdb->workstation();
    Table t(*outra, QStringLiteral("Feriado"));
    t.open();
    {
        Transaction tx(*outra);
        // 367 consecutive holidays, 01/01/2030 to 02/01/2031, each movable and dated in its own
        // year.
        for (QDate dia = d(1, 1, 2030); dia <= d(2, 1, 2031); dia = dia.addDays(1)) {
            t.append();
            t.setValue(QStringLiteral("Dia"), dia.day());
            t.setValue(QStringLiteral("Mes"), dia.month());
            t.setValue(QStringLiteral("Ano"), dia.year());
            t.setValue(QStringLiteral("Fixo"), false);
            t.setValue(QStringLiteral("Descricao"), QStringLiteral("Todo dia"));
            t.post();
        }
        tx.commit();
    }
    // Forward from 31/12/2029 every candidate day is a holiday, so an invalid date comes back
    // instead of a result.
    QVERIFY(!CalculaNovaData(*m_db, 1, d(31, 12, 2029), true, opcoes(QStringLiteral("F"))).isValid());
    // The same start with no skips gives 01/01/2030, so the invalid result above comes from the
    // skipping.
    QCOMPARE(CalculaNovaData(*m_db, 1, d(31, 12, 2029), true, {}), d(1, 1, 2030));
    // Backward from 03/01/2031 the first candidate, 02/01, starts the same run of holidays.
    QVERIFY(!CalculaNovaData(*m_db, 1, d(3, 1, 2031), false, opcoes(QStringLiteral("F"))).isValid());
    // Removes the rows so that later tests see only the holidays from initTestCase.
    outra->exec(QStringLiteral("DELETE FROM Feriado WHERE Descricao = 'Todo dia'"));
}

void TstPrazo::numeroDeDias_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("dias");
    // Empty text reads as zero days, not as an error; -1 marks every refused entry.
    QTest::newRow("vazio") << "" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("quinze") << "15" << 15;
    QTest::newRow("zeros à esquerda") << "007" << 7;
    // 36500 is the largest count accepted; one more is refused.
    QTest::newRow("limite") << "36500" << 36500;
    QTest::newRow("acima do limite") << "36501" << -1;
    QTest::newRow("enorme") << "99999999999999" << -1;
    QTest::newRow("negativo") << "-1" << -1;
    QTest::newRow("letras") << "1a" << -1;
    // Only plain digits pass: a sign, a letter or a decimal comma each give -1.
    QTest::newRow("fração") << "1,5" << -1;
}

void TstPrazo::numeroDeDias()
{
    QFETCH(QString, texto);
    QFETCH(int, dias);
    QCOMPARE(LeNumeroDias(texto), dias);
}

TARVEX_TEST_MAIN(TstPrazo)
#include "tst_prazo.moc"
