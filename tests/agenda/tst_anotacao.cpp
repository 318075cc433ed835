// Annotations apart from the screens: the reminder moment of an advance
// (across midnight), the advance read back from a stored moment, the
// reminder carried along when the Pauta dialog moves an annotation, and the
// questions asked before a date is used.
#include "agenda/diario/anotacao.h"
#include "escritoriodiario.h"

#include <QTest>

using namespace tvx;
using tvx::test::Escritorio;

// Registers UnidadeAviso with the meta-type system so that QTest data columns can hold it.
Q_DECLARE_METATYPE(tvx::UnidadeAviso)

class TstAnotacao : public QObject {
    Q_OBJECT
private slots:
    void momentoDoAviso_data();
    void momentoDoAviso();
    void antecedenciaLidaDeVolta_data();
    void antecedenciaLidaDeVolta();
    void avisoAcompanhaAPauta_data();
    void avisoAcompanhaAPauta();
    void diaOk_data();
    void diaOk();
};

namespace {
// Wednesday 15 May 2024, the same day as the test clock.
const QDate kQuarta(2024, 5, 15);
}

// A reminder earlier than midnight is moved to 00:00 of the day before. For example, 01:00 minus 3
// hours would be 22:00 on the 14th, which becomes 14th 00:00. A reminder in days keeps its date
// and drops its time: 16:00 minus 5 days gives the 10th at 00:00.
void TstAnotacao::momentoDoAviso_data()
{
    QTest::addColumn<QDate>("dia");
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<UnidadeAviso>("unidade");
    QTest::addColumn<int>("valor");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QTime>("horaAviso");
    const QDate q = kQuarta, v = kQuarta.addDays(-1);
    QTest::newRow("2 horas") << q << QTime(14, 30) << UnidadeAviso::Horas << 2 << q << QTime(12, 30);
    // 01:00 minus 3 hours crosses midnight, so the expected reminder is 00:00 of the previous day.
    QTest::newRow("3 horas antes da 1h: véspera") << q << QTime(1, 0) << UnidadeAviso::Horas << 3 << v << QTime(0, 0);
    // 02:30 minus 2 hours is exactly 00:30, still on the same day, so the reminder stays there.
    QTest::newRow("até a meia-noite do dia") << q << QTime(2, 30) << UnidadeAviso::Horas << 2 << q << QTime(0, 30);
    QTest::newRow("15 min antes de 00:10: véspera") << q << QTime(0, 10) << UnidadeAviso::Minutos << 15 << v
                                                    << QTime(0, 0);
    QTest::newRow("15 min") << q << QTime(9, 10) << UnidadeAviso::Minutos << 15 << q << QTime(8, 55);
    // 01:05 minus 10 minutes is 00:55; it crosses the hour but not the day.
    QTest::newRow("minutos atravessando a hora") << q << QTime(1, 5) << UnidadeAviso::Minutos << 10 << q << QTime(0, 55);
    QTest::newRow("5 dias") << q << QTime(16, 0) << UnidadeAviso::Dias << 5 << q.addDays(-5) << QTime(0, 0);
    // 00:20 on 1 January minus 30 minutes crosses midnight into 31 December 2023, at 00:00.
    QTest::newRow("véspera atravessando o ano") << QDate(2024, 1, 1) << QTime(0, 20) << UnidadeAviso::Minutos << 30
                                                << QDate(2023, 12, 31) << QTime(0, 0);
}

void TstAnotacao::momentoDoAviso()
{
    QFETCH(QDate, dia);
    QFETCH(QTime, hora);
    QFETCH(UnidadeAviso, unidade);
    QFETCH(int, valor);
    QFETCH(QDate, data);
    QFETCH(QTime, horaAviso);
    // The whole MomentoAviso is compared, so both the date and the time must match.
    QCOMPARE(MomentoDoAviso(dia, hora, unidade, valor), (MomentoAviso{data, horaAviso}));
}

// Each row stores a reminder and reads it back as a unit and a count. Only the row whose reminder
// was moved to the day before reads differently.
void TstAnotacao::antecedenciaLidaDeVolta_data()
{
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<UnidadeAviso>("unidade");
    QTest::addColumn<int>("valor");
    QTest::addColumn<UnidadeAviso>("lida");
    QTest::addColumn<int>("valorLido");
    QTest::newRow("2 horas") << QTime(14, 30) << UnidadeAviso::Horas << 2 << UnidadeAviso::Horas << 2;
    // 01:00 minus 3 hours is stored as 14/05 00:00; that moment is read back as 1 day, not 3
    // hours.
    QTest::newRow("véspera às 00:00 lê 1 dia") << QTime(1, 0) << UnidadeAviso::Horas << 3 << UnidadeAviso::Dias << 1;
    QTest::newRow("15 minutos") << QTime(9, 10) << UnidadeAviso::Minutos << 15 << UnidadeAviso::Minutos << 15;
    QTest::newRow("45 minutos atravessando a hora") << QTime(10, 20) << UnidadeAviso::Minutos << 45
                                                    << UnidadeAviso::Minutos << 45;
    QTest::newRow("10 dias") << QTime(8, 0) << UnidadeAviso::Dias << 10 << UnidadeAviso::Dias << 10;
}

// What the dialog shows again is what the user chose, except a reminder
// moved to the day before, which reads as 1 day.
void TstAnotacao::antecedenciaLidaDeVolta()
{
    QFETCH(QTime, hora);
    QFETCH(UnidadeAviso, unidade);
    QFETCH(int, valor);
    QFETCH(UnidadeAviso, lida);
    QFETCH(int, valorLido);
    // The reminder is computed first, then read back against the same annotation moment, so each
    // row is a full round trip.
    const MomentoAviso m = MomentoDoAviso(kQuarta, hora, unidade, valor);
    QCOMPARE(AntecedenciaDoAviso(kQuarta, hora, m.data, m.hora), (Antecedencia{lida, valorLido}));
}

// The reminder keeps its distance from the annotation when the annotation moves. 10:00 with a
// reminder at 08:00 is 2 hours; moved to 09:00, the reminder becomes 07:00. Moved to 01:00, it
// falls before midnight and becomes 00:00 of the day before. A reminder two days ahead at 00:00
// follows the move to 3 June 11:00 and lands on 1 June at 00:00.
void TstAnotacao::avisoAcompanhaAPauta_data()
{
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<QDate>("dataAviso");
    QTest::addColumn<QTime>("horaAviso");
    QTest::addColumn<QDate>("novaData");
    QTest::addColumn<QTime>("novaHora");
    QTest::addColumn<QDate>("esperadaData");
    QTest::addColumn<QTime>("esperadaHora");
    QTest::newRow("10:00→09:00, aviso 2 h antes") << QTime(10, 0) << kQuarta << QTime(8, 0) << kQuarta << QTime(9, 0)
                                                 << kQuarta << QTime(7, 0);
    QTest::newRow("para 01:00: véspera") << QTime(10, 0) << kQuarta << QTime(8, 0) << kQuarta << QTime(1, 0)
                                         << kQuarta.addDays(-1) << QTime(0, 0);
    QTest::newRow("outro dia, mesma distância") << QTime(10, 0) << kQuarta << QTime(8, 0) << QDate(2024, 6, 3)
                                                << QTime(15, 0) << QDate(2024, 6, 3) << QTime(13, 0);
    QTest::newRow("aviso em dias") << QTime(10, 0) << kQuarta.addDays(-2) << QTime(0, 0) << QDate(2024, 6, 3)
                                   << QTime(11, 0) << QDate(2024, 6, 1) << QTime(0, 0);
}

void TstAnotacao::avisoAcompanhaAPauta()
{
    QFETCH(QTime, hora);
    QFETCH(QDate, dataAviso);
    QFETCH(QTime, horaAviso);
    QFETCH(QDate, novaData);
    QFETCH(QTime, novaHora);
    QFETCH(QDate, esperadaData);
    QFETCH(QTime, esperadaHora);
    // The distance is taken from the original annotation on the Wednesday, then applied to the new
    // date and time.
    const DistanciaAviso d = DistanciaDoAviso(kQuarta, hora, dataAviso, horaAviso);
    QCOMPARE(AvisoNaMesmaDistancia(d, novaData, novaHora), (MomentoAviso{esperadaData, esperadaHora}));
}

// Each row queues answers for the questions in the order they are asked and expects exactly those
// question texts. A single Não ends the check with false.
void TstAnotacao::diaOk_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QList<int>>("respostas"); // 1 Sim, 0 Não
    QTest::addColumn<QStringList>("perguntas");
    QTest::addColumn<bool>("ok");
    const QString domingo = QStringLiteral("O dia escolhido para marcar anotação na \rAgenda/Pauta é um DOMINGO. "
                                           "Deseja salvar \ras informações com esta data ?");
    const QString sabado = QStringLiteral("O dia escolhido para marcar anotação na \rAgenda/Pauta é um SÁBADO. "
                                          "Deseja salvar \ras informações com esta data ?");
    const QString feriado = QStringLiteral("O dia escolhido para marcar anotação na Agenda/Pauta é um FERIADO "
                                           "(Tiradentes).Deseja salvar as informações com esta data ?");
    // The message names the owner given to DiaOk.
    const QString lotado = QStringLiteral("O dia escolhido está anotado como não disponível na Agenda Pessoal de Ana "
                                          "Souza. Deseja salvar as informações com esta data ?");
    // A weekday with no holiday and no mark asks nothing.
    QTest::newRow("dia útil") << QDate(2024, 5, 15) << QList<int>{} << QStringList{} << true;
    QTest::newRow("domingo, Não") << QDate(2024, 5, 19) << QList<int>{0} << QStringList{domingo} << false;
    QTest::newRow("domingo, Sim") << QDate(2024, 5, 19) << QList<int>{1} << QStringList{domingo} << true;
    // 21/04/2029 is a Saturday and Tiradentes: two questions.
    QTest::newRow("sábado e feriado") << QDate(2029, 4, 21) << QList<int>{1, 1} << QStringList{sabado, feriado} << true;
    // Sim to the Saturday but Não to the holiday still ends false, after both questions.
    QTest::newRow("sábado e feriado, Não ao feriado") << QDate(2029, 4, 21) << QList<int>{1, 0}
                                                     << QStringList{sabado, feriado} << false;
    // 20/05/2024 carries the not-available mark written below, so its question is asked.
    QTest::newRow("não disponível primeiro") << QDate(2024, 5, 20) << QList<int>{0} << QStringList{lotado} << false;
}

void TstAnotacao::diaOk()
{
    QFETCH(QDate, data);
    QFETCH(QList<int>, respostas);
    QFETCH(QStringList, perguntas);
    QFETCH(bool, ok);
    // Each data row gets a fresh office, with its own holiday and mark.
    Escritorio e;
    // The holiday is fixed and stored for 2000, yet it matches 21/04/2029, so a fixed holiday
    // counts in any year.
    e.feriado(21, 4, 2000, true, QStringLiteral("Tiradentes"));
    e.anota({.tipo = TipoNaoDisponivel, .usuario = e.ana, .data = QDate(2024, 5, 20)});
    // The answers are queued before the call. The script records each question text, and these are
    // compared afterwards with the expected list.
    for (int r : respostas)
        e.dialogos.responde(r ? Resposta::Sim : Resposta::Nao);
    QCOMPARE(DiaOk(*e.db, data, e.ana, QStringLiteral("Ana Souza")), ok);
    QCOMPARE(e.dialogos.textos(), perguntas);
}

int main(int argc, char **argv)
{
    // Only a QCoreApplication: this suite opens no screen.
    QCoreApplication app(argc, argv);
    TstAnotacao suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_anotacao.moc"
