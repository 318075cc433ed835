// Holidays: the calendar arithmetic, whether a day is a holiday over fixed and
// movable records, the month table, Easter and the national holidays, and
// the edit dialog's field check.
#include "agenda/feriados/feriados.h"
#include "escritorio.h"
#include "fixtures.h"
#include "store/query.h"

#include <QTest>

using namespace tvx;
using namespace tvx::store;
using namespace tvx::test;

namespace {

// One holiday row as the tests write it. The cases expect a fixed row to match its day and month
// in any year, and a movable row only in its own year.
struct Registro {
    int dia, mes, ano;
    bool fixo;
    QString descricao;
};

// Writes the records in list order. Order matters: ehFeriado expects the first applicable record
// to name the day, and montaFeriados expects a later record on the same day to win.
void grava(Database &db, const QList<Registro> &registros)
{
    for (const Registro &r : registros)
        GravaFeriado(db, r.dia, r.mes, r.ano, r.fixo, r.descricao);
}

} // namespace

// Needed so QList<Registro> can be a QTest data column; addColumn and QFETCH only take registered
// metatypes.
Q_DECLARE_METATYPE(QList<Registro>)

class TstFeriados : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void calendario_data();
    void calendario();
    void nomes();

    void ehFeriado_data();
    void ehFeriado();
    void montaFeriados();

    void pascoa_data();
    void pascoa();
    void feriadosNacionais();
    void incluiFeriadosNacionais();

    void validaCampos_data();
    void validaCampos();

private:
    // Owns the environment for the whole run; m_db points into it and is valid only while this
    // pointer holds it.
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    Database *m_db = nullptr;
};

// Runs once, so every case shares one database; init empties it between cases.
void TstFeriados::initTestCase()
{
    m_escritorio = std::make_unique<EscritorioDeTeste>();
    m_db = &m_escritorio->db();
}

void TstFeriados::cleanupTestCase()
{
    // Releasing the environment leaves m_db dangling, which is harmless because no case runs after
    // this.
    m_escritorio.reset();
}

// Each case starts from empty tables on the one database of the run.
void TstFeriados::init()
{
    m_db->exec(QStringLiteral("DELETE FROM Feriado"));
    // The log is emptied too, so the Auditoria counts in incluiFeriadosNacionais start from zero.
    m_db->exec(QStringLiteral("DELETE FROM LogTrans"));
}

void TstFeriados::calendario_data()
{
    QTest::addColumn<int>("ano");
    QTest::addColumn<bool>("bissexto");
    // The rows cover each branch of the leap-year rule: 1900 and 2100 are divisible by 100 but not
    // 400, 2000 by 400, 2004 only by 4, and 2003 by none.
    QTest::newRow("1900: secular não divisível por 400") << 1900 << false;
    QTest::newRow("2000: divisível por 400") << 2000 << true;
    QTest::newRow("2004: divisível por 4") << 2004 << true;
    QTest::newRow("2003: comum") << 2003 << false;
    QTest::newRow("2100: secular") << 2100 << false;
}

void TstFeriados::calendario()
{
    QFETCH(int, ano);
    QFETCH(bool, bissexto);
    QCOMPARE(AnoBiSexto(ano), bissexto);
    // February is checked here against the leap flag; the table below holds -1 for it, and the
    // loop skips that entry.
    QCOMPARE(DiasNoMes(2, ano), bissexto ? 29 : 28);
    const int comprimentos[] = {31, -1, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int mes = 1; mes <= 12; ++mes)
        if (mes != 2)
            QCOMPARE(DiasNoMes(mes, ano), comprimentos[mes - 1]);
    // Agrees with the calendar for every month.
    for (int mes = 1; mes <= 12; ++mes)
        QCOMPARE(DiasNoMes(mes, ano), QDate(ano, mes, 1).daysInMonth());
    // Months outside 1..12 give 0 rather than failing.
    QCOMPARE(DiasNoMes(0, ano), 0);
    QCOMPARE(DiasNoMes(13, ano), 0);
}

void TstFeriados::nomes()
{
    // Both name tables are indexed from 1, so January is at 1 and December at 12.
    QCOMPARE(NomesDosMeses[1], QStringLiteral("Janeiro"));
    QCOMPARE(NomesDosMeses[3], QStringLiteral("Março"));
    QCOMPARE(NomesDosMeses[12], QStringLiteral("Dezembro"));
    QCOMPARE(NomesDosDias[1], QStringLiteral("Domingo"));
    QCOMPARE(NomesDosDias[7], QStringLiteral("Sábado"));
    // 1 = Sunday ... 7 = Saturday.
    QCOMPARE(NumeroDiaSemana(d(5, 9, 2004)), 1);
    QCOMPARE(NumeroDiaSemana(d(6, 9, 2004)), 2);
    QCOMPARE(NumeroDiaSemana(d(4, 9, 2004)), 7);
    QCOMPARE(NomesDosDias[NumeroDiaSemana(d(3, 9, 2004))], QStringLiteral("Sexta-Feira"));
    // A null date yields 0 instead of a weekday.
    QCOMPARE(NumeroDiaSemana(QDate()), 0);
}

void TstFeriados::ehFeriado_data()
{
    QTest::addColumn<QList<Registro>>("registros");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<bool>("feriado");
    QTest::addColumn<QString>("nome");

    // Each record isolates one rule: a fixed row from 2003, a movable row from 2004, and a row on
    // day 25 of another month, so day, month and year matching are tested apart.
    const QList<Registro> base = {
        {25, 12, 2003, true, QStringLiteral("Natal")},
        {24, 2, 2004, false, QStringLiteral("Cinzas")},
        {25, 11, 2010, false, QStringLiteral("Outro dia")},
    };
    QTest::newRow("fixo gravado em 2003 vale em 2010") << base << d(25, 12, 2010) << true << QStringLiteral("Natal");
    QTest::newRow("móvel no seu ano") << base << d(24, 2, 2004) << true << QStringLiteral("Cinzas");
    // Same day and month as the movable 2004 record, but a different year, so it does not apply.
    QTest::newRow("móvel noutro ano") << base << d(24, 2, 2005) << false << QString();
    // Day 25 matches the November and December records, but the month does not.
    QTest::newRow("mesmo dia de outro mês") << base << d(25, 1, 2010) << false << QString();
    QTest::newRow("dia sem registro") << base << d(26, 12, 2010) << false << QString();
    QTest::newRow("tabela vazia") << QList<Registro>{} << d(25, 12, 2010) << false << QString();

    // Every record of the day and month is examined, not only the first two.
    const QList<Registro> tres = {
        {2, 4, 2010, false, QStringLiteral("Móvel 2010")},
        {2, 4, 2015, false, QStringLiteral("Móvel 2015")},
        {2, 4, 2021, false, QStringLiteral("Móvel 2021")},
    };
    // All three rows share 2 April and differ only in year, so a match in 2015 or 2021 requires
    // scanning past the earlier rows.
    QTest::newRow("02/04/2015: segundo registro") << tres << d(2, 4, 2015) << true << QStringLiteral("Móvel 2015");
    QTest::newRow("02/04/2021: terceiro registro") << tres << d(2, 4, 2021) << true << QStringLiteral("Móvel 2021");
    QTest::newRow("02/04/2022: nenhum se aplica") << tres << d(2, 4, 2022) << false << QString();

    // The name is the first applicable record's in index order.
    const QList<Registro> dois = {
        {7, 9, 1999, false, QStringLiteral("Móvel antigo")},
        {7, 9, 2001, true, QStringLiteral("Independência")},
        {7, 9, 2024, false, QStringLiteral("Móvel de 2024")},
    };
    // The 1999 movable row does not apply in 2024. The fixed 2001 row does, and it precedes the
    // exact 2024 row, so its name wins.
    QTest::newRow("primeiro aplicável dá o nome") << dois << d(7, 9, 2024) << true << QStringLiteral("Independência");
    // Weekends are not excluded; a record on a Sunday still counts.
    QTest::newRow("domingo que é feriado") << QList<Registro>{{5, 9, 2004, false, QStringLiteral("Domingo festivo")}}
                                           << d(5, 9, 2004) << true << QStringLiteral("Domingo festivo");
    // A null date answers false and leaves the name untouched.
    QTest::newRow("data nula") << base << QDate() << false << QString();
}

void TstFeriados::ehFeriado()
{
    QFETCH(QList<Registro>, registros);
    QFETCH(QDate, data);
    QFETCH(bool, feriado);
    QFETCH(QString, nome);

    grava(*m_db, registros);
    // The sentinel proves EhFeriado writes the name only when it returns true.
    QString obtido = QStringLiteral("intocado");
    QCOMPARE(EhFeriado(*m_db, data, &obtido), feriado);
    if (feriado)
        QCOMPARE(obtido, nome);
    else
        QCOMPARE(obtido, QStringLiteral("intocado"));

    // One view answering many questions gives the same answer, and sees a
    // record added by another workstation once a new view is opened.
    VisaoFeriados visao(*m_db);
    // Asked twice to show that repeated questions on one view give a stable answer.
    QCOMPARE(visao.ehFeriado(data), feriado);
    QCOMPARE(visao.ehFeriado(data), feriado);
    // Only for a valid date that is not yet a holiday. A null date has no day or month to record,
    // and otherwise an existing record would name the day instead of "Novo".
    if (!feriado && data.isValid()) {
        auto outra = m_escritorio->outraEstacao();
        grava(*outra, {{data.day(), data.month(), data.year(), false, QStringLiteral("Novo")}});
        QVERIFY(EhFeriado(*m_db, data, &obtido));
        QCOMPARE(obtido, QStringLiteral("Novo"));
    }
}

void TstFeriados::montaFeriados()
{
    FeriadosDoMes mes;
    // The dirty fill proves MontaFeriados clears every slot from 1 to 31, not only the days that
    // are holidays.
    mes.fill(QStringLiteral("sujo"));
    MontaFeriados(*m_db, d(1, 4, 2021), mes);
    for (int dia = 1; dia <= 31; ++dia)
        QVERIFY(mes[dia].isEmpty());

    // Tiradentes is fixed from 1990, so it applies in 2021. The 2015 movable row must not appear
    // in 2021. Two rows share 30 April, and 1 May lies outside the month.
    grava(*m_db, {
                     {21, 4, 1990, true, QStringLiteral("Tiradentes")},
                     {2, 4, 2021, false, QStringLiteral("Sexta-feira Santa")},
                     {2, 4, 2015, false, QStringLiteral("Outro ano")},
                     {30, 4, 2021, false, QStringLiteral("Primeiro")},
                     {30, 4, 2021, true, QStringLiteral("Segundo")},
                     {1, 5, 2021, true, QStringLiteral("Dia do Trabalho")},
                 });
    // Any day of the month selects the month; the 15th is given here.
    MontaFeriados(*m_db, d(15, 4, 2021), mes);
    QCOMPARE(mes[21], QStringLiteral("Tiradentes"));
    QCOMPARE(mes[2], QStringLiteral("Sexta-feira Santa"));
    QCOMPARE(mes[30], QStringLiteral("Segundo")); // the later record overwrites
    QCOMPARE(mes[1], QString());                 // May's holiday stays out
    int cheios = 0;
    for (int dia = 1; dia <= 31; ++dia)
        cheios += !mes[dia].isEmpty();
    // Only days 2, 21 and 30 are filled; the 2015 row and the May holiday stay out.
    QCOMPARE(cheios, 3);

    // Rebuilding for 2015 over the previous contents replaces day 2 with the 2015 movable row. The
    // fixed "Segundo" remains, while the movable "Primeiro" never applies in either year.
    MontaFeriados(*m_db, d(15, 4, 2015), mes);
    QCOMPARE(mes[2], QStringLiteral("Outro ano"));
    QCOMPARE(mes[30], QStringLiteral("Segundo"));
}

void TstFeriados::pascoa_data()
{
    QTest::addColumn<int>("ano");
    QTest::addColumn<QDate>("pascoa");
    // The rows include both extremes of the Easter range, 22 March and 25 April, and an
    // early-March year.
    QTest::newRow("2024") << 2024 << d(31, 3, 2024);
    QTest::newRow("2025") << 2025 << d(20, 4, 2025);
    QTest::newRow("2026") << 2026 << d(5, 4, 2026);
    QTest::newRow("2000") << 2000 << d(23, 4, 2000);
    QTest::newRow("2019: a mais tardia do século perto") << 2019 << d(21, 4, 2019);
    QTest::newRow("2008: cedo em março") << 2008 << d(23, 3, 2008);
    QTest::newRow("1818: a mais cedo possível") << 1818 << d(22, 3, 1818);
    QTest::newRow("2038: a mais tardia possível") << 2038 << d(25, 4, 2038);
}

void TstFeriados::pascoa()
{
    QFETCH(int, ano);
    QFETCH(QDate, pascoa);
    QCOMPARE(Pascoa(ano), pascoa);
    // Every result must also fall on weekday 1, Sunday.
    QCOMPARE(NumeroDiaSemana(Pascoa(ano)), 1);
}

void TstFeriados::feriadosNacionais()
{
    const QList<FeriadoNacional> lista = FeriadosNacionais(2025);
    // Of the 13 entries, 9 are fixed and 4 movable. With Easter 2025 on 20 April, the movable
    // dates are 48 days before (3 March), 47 before (4 March), 2 before (18 April) and 60 after
    // (19 June).
    QCOMPARE(lista.size(), 13);
    // A missing name returns a default FeriadoNacional, so the date comparison fails instead of
    // the test crashing.
    auto acha = [&](const QString &nome) {
        for (const FeriadoNacional &f : lista)
            if (f.descricao == nome)
                return f;
        return FeriadoNacional{};
    };
    QCOMPARE(acha(QStringLiteral("Carnaval (segunda-feira)")).data, d(3, 3, 2025));
    QCOMPARE(acha(QStringLiteral("Carnaval (terça-feira)")).data, d(4, 3, 2025));
    QCOMPARE(acha(QStringLiteral("Sexta-feira Santa")).data, d(18, 4, 2025));
    QCOMPARE(acha(QStringLiteral("Corpus Christi")).data, d(19, 6, 2025));
    QVERIFY(!acha(QStringLiteral("Corpus Christi")).fixo);
    QCOMPARE(acha(QStringLiteral("Dia Nacional de Zumbi e da Consciência Negra")).data, d(20, 11, 2025));
    QVERIFY(acha(QStringLiteral("Natal")).fixo);
    int fixos = 0;
    for (const FeriadoNacional &f : lista)
        fixos += f.fixo;
    QCOMPARE(fixos, 9);
}

void TstFeriados::incluiFeriadosNacionais()
{
    // Natal is typed already (fixed, another year) and so is a municipal
    // holiday on Good Friday 2025: neither day gets a second record.
    grava(*m_db, {{25, 12, 2001, true, QStringLiteral("Natal")},
                  {18, 4, 2025, false, QStringLiteral("Aniversário da cidade")}});
    const QList<FeriadoNacional> incluidos = IncluiFeriadosNacionais(*m_db, 2025);
    // The 13 nationals, minus Natal and Good Friday whose dates already hold a holiday, gives 11
    // added.
    QCOMPARE(incluidos.size(), 11);
    for (const FeriadoNacional &f : incluidos) {
        QVERIFY(f.descricao != QLatin1String("Natal"));
        QVERIFY(f.descricao != QLatin1String("Sexta-feira Santa"));
    }
    QString nome;
    QVERIFY(EhFeriado(*m_db, d(4, 3, 2025), &nome));
    QCOMPARE(nome, QStringLiteral("Carnaval (terça-feira)"));
    // Carnaval was saved as movable for 2025, so the same date in 2026 does not match.
    QVERIFY(!EhFeriado(*m_db, d(4, 3, 2026)));    // movable: that year only
    QVERIFY(EhFeriado(*m_db, d(21, 4, 2031), &nome)); // fixed: every year
    QCOMPARE(nome, QStringLiteral("Tiradentes"));
    QVERIFY(EhFeriado(*m_db, d(18, 4, 2025), &nome));
    QCOMPARE(nome, QStringLiteral("Aniversário da cidade"));

    // Fixed records keep the year they were saved in, movable ones their own.
    Query q(*m_db, QStringLiteral("SELECT Ano, Fixo FROM Feriado WHERE Descricao = 'Tiradentes' OR Descricao = "
                                  "'Corpus Christi' ORDER BY Fixo"));
    q.open();
    QCOMPARE(q.asInteger(QStringLiteral("Ano")), 2025);
    q.next();
    QCOMPARE(q.asInteger(QStringLiteral("Ano")), 2024);

    // Each addition logs one entry, in list order, so the first is the 1 January holiday.
    const QStringList log = Auditoria(*m_db);
    QCOMPARE(log.size(), 11);
    QCOMPARE(log.first(), QStringLiteral("Adicionou - Feriado - Confraternização Universal"));

    // A second run adds nothing.
    QVERIFY(IncluiFeriadosNacionais(*m_db, 2025).isEmpty());
    QCOMPARE(Auditoria(*m_db).size(), 11);
    // The 2 records written earlier plus the 11 added.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Feriado")), 13);
    // Next year only the movable ones are missing.
    QCOMPARE(IncluiFeriadosNacionais(*m_db, 2026).size(), 4);
}

void TstFeriados::validaCampos_data()
{
    // Inputs as typed, then the current year handed to the check, the expected message, the field
    // it points to, and the year text expected after the call rewrites it.
    QTest::addColumn<bool>("fixo");
    QTest::addColumn<QString>("dia");
    QTest::addColumn<int>("mes");
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<int>("anoAtual");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<int>("campo");
    QTest::addColumn<QString>("anoFinal");

    // An empty message means no error.
    const QString ok;
    const QString msgDia = QStringLiteral("Informe o dia do feriado.");
    const QString msgMes = QStringLiteral("Informe o mês do feriado.");
    const QString msgAno = QStringLiteral("Informe o ano do feriado.");
    const QString msgIncorreto = QStringLiteral("O dia informado está incorreto para o mês e ano escolhidos!");
    const QString msgDescr = QStringLiteral("Entre com a descrição do feriado.");
    const int nenhum = int(CampoFeriado::Nenhum), dia = int(CampoFeriado::Dia), mes = int(CampoFeriado::Mes),
              ano = int(CampoFeriado::Ano), descr = int(CampoFeriado::Descricao);
    const QString x = QStringLiteral("Feriado");

    QTest::newRow("móvel válido") << false << "2" << 4 << "2021" << x << 2024 << ok << nenhum << "2021";
    QTest::newRow("31/04 recusado") << false << "31" << 4 << "2021" << x << 2024 << msgIncorreto << dia << "2021";
    QTest::newRow("29/02/2004 aceito") << false << "29" << 2 << "2004" << x << 2024 << ok << nenhum << "2004";
    QTest::newRow("29/02/2003 recusado") << false << "29" << 2 << "2003" << x << 2024 << msgIncorreto << dia << "2003";
    // Short years take the century of the current year: 5 in 2003 gives 2005, 98 in 2024 gives
    // 2098, and 98 in 1999 gives 1998. Four digits are kept as typed.
    QTest::newRow("ano curto 5 em 2003") << false << "1" << 1 << "5" << x << 2003 << ok << nenhum << "2005";
    QTest::newRow("ano curto 98 depois de 2000") << false << "1" << 1 << "98" << x << 2024 << ok << nenhum << "2098";
    QTest::newRow("ano curto antes de 2000") << false << "1" << 1 << "98" << x << 1999 << ok << nenhum << "1998";
    QTest::newRow("ano de quatro dígitos fica") << false << "1" << 1 << "0999" << x << 2024 << ok << nenhum << "0999";
    // A fixed holiday is checked against the current year.
    QTest::newRow("fixo toma o ano atual") << true << "1" << 1 << "1850" << x << 2024 << ok << nenhum << "2024";
    QTest::newRow("29/02 fixo em ano bissexto") << true << "29" << 2 << "" << x << 2024 << ok << nenhum << "2024";
    QTest::newRow("29/02 fixo em ano comum") << true << "29" << 2 << "" << x << 2023 << msgIncorreto << dia << "2023";
    // Field messages, in the dialog's order, never an exception.
    QTest::newRow("dia vazio") << false << "" << 4 << "2021" << x << 2024 << msgDia << dia << "2021";
    QTest::newRow("dia zero") << false << "0" << 4 << "2021" << x << 2024 << msgDia << dia << "2021";
    QTest::newRow("dia negativo") << false << "-3" << 4 << "2021" << x << 2024 << msgDia << dia << "2021";
    QTest::newRow("dia com letras") << false << "1a" << 4 << "2021" << x << 2024 << msgDia << dia << "2021";
    QTest::newRow("sem mês") << false << "1" << 0 << "2021" << x << 2024 << msgMes << mes << "2021";
    QTest::newRow("ano vazio") << false << "1" << 4 << "" << x << 2024 << msgAno << ano << "";
    QTest::newRow("ano negativo") << false << "1" << 4 << "-5" << x << 2024 << msgAno << ano << "-5";
    QTest::newRow("ano com letras") << false << "1" << 4 << "20a4" << x << 2024 << msgAno << ano << "20a4";
    // Four digits but zero, so the year is still refused.
    QTest::newRow("ano zero") << false << "1" << 4 << "0000" << x << 2024 << msgAno << ano << "0000";
    // A description of only spaces counts as empty.
    QTest::newRow("sem descrição") << false << "1" << 4 << "2021" << "   " << 2024 << msgDescr << descr << "2021";
    QTest::newRow("o dia vem antes da descrição") << false << "" << 4 << "2021" << "" << 2024 << msgDia << dia << "2021";
}

void TstFeriados::validaCampos()
{
    QFETCH(bool, fixo);
    QFETCH(QString, dia);
    QFETCH(int, mes);
    QFETCH(QString, ano);
    QFETCH(QString, descricao);
    QFETCH(int, anoAtual);
    QFETCH(QString, erro);
    QFETCH(int, campo);
    QFETCH(QString, anoFinal);

    // The call must rewrite c.ano, since the test compares it with the expected final year
    // afterwards.
    CamposFeriado c{fixo, dia, mes, ano, descricao};
    const ValidacaoFeriado v = ValidaCamposFeriado(c, true, anoAtual);
    QCOMPARE(v.erro, erro);
    QCOMPARE(int(v.campo), campo);
    QCOMPARE(c.ano, anoFinal);
    // On success the result carries the parsed day and the resolved year as integers.
    if (v.ok()) {
        QCOMPARE(v.dia, dia.toInt());
        QCOMPARE(v.ano, anoFinal.toInt());
    }
    // Without the name required an empty name passes.
    if (campo == int(CampoFeriado::Descricao)) {
        // A fresh copy is built because the first call may already have rewritten the year in c.
        CamposFeriado c2{fixo, dia, mes, ano, descricao};
        QVERIFY(ValidaCamposFeriado(c2, false, anoAtual).ok());
    }
}

TARVEX_TEST_MAIN(TstFeriados)
#include "tst_feriados.moc"
