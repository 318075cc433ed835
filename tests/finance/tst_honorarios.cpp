// The lawyers' fees: each kind's amount, the day sums of the chart (kept
// in memory, never written to the shared rows), the list in date order, the
// fee dialog's checks, and who may see whose fees however the screen opens.
#include "escritorio.h"
#include "finance/honorarios/fmhonor.h"
#include "finance/honorarios/fmhonorario.h"
#include "finance/honorarios/honorario.h"
#include "finance/menu.h"
#include "fixtures.h"
#include "ui/abretela.h"
#include "ui/formato.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace tvx;
using namespace tvx::store;
using namespace tvx::test;

namespace {

// User numbers of the two lawyers written in init.
enum : int { Ana = 1, Bruno = 2 };
// Process numbers written in init, both without a client.
enum : int { ProcA = 10, ProcB = 11 };

} // namespace

class TstHonorarios : public QObject {
    Q_OBJECT
private slots:
    // Builds a fresh office, grants the fee screen right and clears the current process before
    // writing two lawyers and two processes.
    void init();
    void cleanup();

    void valorPorTipo_data();
    void valorPorTipo();
    void somasPorDia();
    void listaEmOrdemDeData();
    void quemVeQuais_data();
    void quemVeQuais();
    void novoHonorario_data();
    void novoHonorario();
    void honorarioRecusado_data();
    void honorarioRecusado();
    void semProcessos();
    void grafico();
    void removeHonorario();

private:
    // Sets no user or process itself; the screen activates with whatever the session holds.
    std::unique_ptr<TFmHonorario> abre()
    {
        auto tela = std::make_unique<TFmHonorario>(*m_db);
        tela->FormActivate();
        return tela;
    }

    // Scripted answers for messages and screens; textos() records each one in order.
    DialogosRoteiro m_dialogos;
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    // Points into the office's database and is valid only between init and cleanup.
    Database *m_db = nullptr;
};

void TstHonorarios::init()
{
    m_escritorio = std::make_unique<EscritorioDeTeste>(&m_dialogos);
    m_db = &m_escritorio->db();
    Sessao->TelaHonor = true;
    // -1 leaves no process chosen in advance; novoHonorario sets ProcA to see the process filter
    // come up checked.
    Sessao->ProcessoAtual = -1;
    // Ana charges 100 an hour; Bruno's rate of 0 prices his hours at nothing.
    GravaAdvogado(*m_db, Ana, QStringLiteral("Ana"), 100);
    GravaAdvogado(*m_db, Bruno, QStringLiteral("Bruno"), 0);
    // A client of 0 skips the ProcAux link. Claim values of 10000 and 5000 are the bases for
    // percentage fees.
    GravaProcesso(*m_db, ProcA, QStringLiteral("100/24"), 0, 10000);
    GravaProcesso(*m_db, ProcB, QStringLiteral("200/24"), 0, 5000);
}

void TstHonorarios::cleanup()
{
    m_escritorio.reset();
}

void TstHonorarios::valorPorTipo_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("percentual");
    QTest::addColumn<QTime>("inicio");
    QTest::addColumn<QTime>("fim");
    QTest::addColumn<double>("causa");
    QTest::addColumn<double>("taxa");
    QTest::addColumn<qint64>("centavos");
    QTest::addColumn<QString>("texto");
    // The fixed kind takes the value as given: 500 is 50000 cents.
    QTest::newRow("fixo") << 0 << 500.0 << 0.0 << QTime() << QTime() << 0.0 << 0.0 << qint64(50000) << "Valor Fixo";
    // 10 % of a 5000 claim is 500,00.
    QTest::newRow("10 % de 5.000") << 1 << 0.0 << 10.0 << QTime() << QTime() << 5000.0 << 0.0 << qint64(50000)
                                   << "Percentual";
    // The percentage as stored, fractions included.
    QTest::newRow("12,5 % de 10.000") << 1 << 0.0 << 12.5 << QTime() << QTime() << 10000.0 << 0.0 << qint64(125000)
                                      << "Percentual";
    // 08:00 to 10:45 is 2,75 hours; at 100 an hour that is 275,00.
    QTest::newRow("8:00 às 10:45 a 100") << 2 << 0.0 << 0.0 << QTime(8, 0) << QTime(10, 45) << 0.0 << 100.0
                                         << qint64(27500) << "Por Hora";
    // 08:00:00 to 08:30:59 counts 30 minutes; half an hour at 60 is 30,00.
    QTest::newRow("segundos não contam") << 2 << 0.0 << 0.0 << QTime(8, 0, 0) << QTime(8, 30, 59) << 0.0 << 60.0
                                         << qint64(3000) << "Por Hora";
    // With no hourly rate, four hours are worth nothing.
    QTest::newRow("sem taxa") << 2 << 0.0 << 0.0 << QTime(8, 0) << QTime(12, 0) << 0.0 << 0.0 << qint64(0)
                              << "Por Hora";
    // An end before the start is worth zero, not a negative amount.
    QTest::newRow("fim antes do início") << 2 << 0.0 << 0.0 << QTime(10, 0) << QTime(9, 0) << 0.0 << 100.0
                                         << qint64(0) << "Por Hora";
}

void TstHonorarios::valorPorTipo()
{
    QFETCH(int, tipo);
    QFETCH(double, valor);
    QFETCH(double, percentual);
    QFETCH(QTime, inicio);
    QFETCH(QTime, fim);
    QFETCH(double, causa);
    QFETCH(double, taxa);
    // ValorHonorario returns cents, compared straight with the qint64 column.
    QTEST(ValorHonorario(tipo, valor, percentual, inicio, fim, causa, taxa), "centavos");
    // DescrTipo maps 0, 1 and 2 to the fixed, percentage and per-hour texts.
    QTEST(DescrTipo(tipo), "texto");
}

void TstHonorarios::somasPorDia()
{
    // Three fixed fees on 2 May add up to 100 + 200 + 50 = 350,00 for that day, across both
    // processes.
    GravaHonorario(*m_db, Ana, ProcA, d(2, 5, 2024), 0, 100);
    GravaHonorario(*m_db, Ana, ProcA, d(2, 5, 2024), 0, 200);
    GravaHonorario(*m_db, Ana, ProcB, d(2, 5, 2024), 0, 50);
    // On 3 May, 1,5 hours at Ana's 100 gives 150,00.
    GravaHonorario(*m_db, Ana, ProcB, d(3, 5, 2024), 2, 0, 0, QTime(8, 0), QTime(9, 30)); // 150 at 100 an hour
    // Bruno's fee on the same day stays out of the sums, since the screen shows Ana's fees.
    GravaHonorario(*m_db, Bruno, ProcB, d(2, 5, 2024), 0, 999);
    auto tela = abre();
    // One entry for each day with fees, in date order.
    QCOMPARE(tela->Dias().size(), 2);
    QCOMPARE(tela->Dias().at(0).data, d(2, 5, 2024));
    QCOMPARE(tela->Dias().at(0).total, Centavos(35000));
    QCOMPARE(tela->Dias().at(1).total, Centavos(15000));
    // The label shows the sum of the days: 350 + 150.
    QCOMPARE(tela->lblTotalHonor->text(), Moeda(500));
    // Nothing written into the shared rows another workstation reads.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Honora WHERE Total IS NOT NULL")), 0);
}

void TstHonorarios::listaEmOrdemDeData()
{
    // Written out of date order, so the grid's order must come from the screen.
    GravaHonorario(*m_db, Ana, ProcA, d(9, 5, 2024), 0, 30);
    GravaHonorario(*m_db, Ana, ProcA, d(1, 5, 2024), 0, 10);
    // 12,5 % of 200/24's 5000 claim is 625,00.
    GravaHonorario(*m_db, Ana, ProcB, d(5, 5, 2024), 1, 0, 12.5);
    // April lies outside the current month the screen opens on.
    GravaHonorario(*m_db, Ana, ProcB, d(1, 4, 2024), 0, 99); // another month
    auto tela = abre();
    QCOMPARE(LinhasDaGrade(tela->DBGrid1),
             (QStringList{QStringLiteral("01/05/2024|100/24|tarefa|Valor Fixo|10,00"),
                          QStringLiteral("05/05/2024|200/24|tarefa|Percentual|625,00"),
                          QStringLiteral("09/05/2024|100/24|tarefa|Valor Fixo|30,00")}));
    // The April fee is not counted while the month filter is on.
    QCOMPARE(tela->textoPainel(1), QStringLiteral("Total de registros : 3"));
    tela->chkTodos->setChecked(true);
    // All dates: 99 + 10 + 625 + 30 in cents.
    QCOMPARE(tela->Total(), Centavos(9900 + 1000 + 62500 + 3000));
    tela->chkProcesso->setChecked(true);
    // Only 200/24: the April 99 and the 625 percentage fee.
    tela->EscolheProcesso(ProcB);
    QCOMPARE(tela->Total(), Centavos(9900 + 62500));
}

void TstHonorarios::quemVeQuais_data()
{
    QTest::addColumn<bool>("outros");
    QTest::addColumn<bool>("supervisor");
    QTest::addColumn<int>("visto");
    // Without the right or supervisor rank, asking for Bruno still shows Ana.
    QTest::newRow("sem o direito") << false << false << int(Ana);
    QTest::newRow("com o direito") << true << false << int(Bruno);
    QTest::newRow("supervisor") << false << true << int(Bruno);
}

void TstHonorarios::quemVeQuais()
{
    QFETCH(bool, outros);
    QFETCH(bool, supervisor);
    QFETCH(int, visto);
    // Both flags are read by the screen when it activates, so they are set before it opens.
    Sessao->OutrosHonorarios = outros;
    Sessao->Supervisor = supervisor;
    GravaHonorario(*m_db, Ana, ProcA, d(2, 5, 2024), 0, 100);
    GravaHonorario(*m_db, Bruno, ProcA, d(2, 5, 2024), 0, 700);
    // Registers the screens so both AbreTela and AbreAtalho can find TFmHonorario.
    RegistraTelasFinanceiro();

    // Bruno's fees asked for by the users screen, then by a shortcut.
    for (bool atalho : {false, true}) {
        // Stays -1 if the screen never opened, which then fails the comparison with visto.
        int mostrado = -1;
        bool escolhe = true;
        m_dialogos.respondeTela([&](QDialog &dlg) {
            auto &t = static_cast<TFmHonorario &>(dlg);
            t.FormActivate();
            // Choosing in the list, for those who have it, changes nothing for the others.
            t.MostraUsuario(Bruno);
            mostrado = t.UsuarioMostrado();
            escolhe = t.cmbUsuario->isVisibleTo(&t);
            // The total must belong to whoever is shown: Ana's 100 is 10000 cents, Bruno's 700 is
            // 70000.
            return mostrado == int(Ana) ? (t.Total() == 10000 ? 1 : -1) : (t.Total() == 70000 ? 1 : -1);
        });
        // Shortcut 8 opens the fee screen with Bruno as its argument.
        if (atalho)
            QVERIFY(AbreAtalho(8, Bruno));
        else
            AbreTela(QStringLiteral("TFmHonorario"), nullptr, [](QDialog &dlg) { dlg.setProperty("usuario", int(Bruno)); });
        QCOMPARE(mostrado, visto);
        // The user list is visible only with the right or as supervisor.
        QCOMPARE(escolhe, outros || supervisor);
    }
    // Registers the fee screen name with an empty entry at the end of the function.
    RegistraTela(QStringLiteral("TFmHonorario"), {});
}

// ---- the fee dialog -----------------------------------------------------------------

void TstHonorarios::novoHonorario_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QTime>("inicio");
    QTest::addColumn<QTime>("fim");
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("percentual");
    QTest::addColumn<qint64>("total");
    // "1.500,50" in Brazilian format is stored as 1500.5.
    QTest::newRow("fixo") << 0 << "1.500,50" << QTime(0, 0) << QTime(0, 0) << 1500.5 << 0.0 << qint64(150050);
    // 12,5 % of 100/24's 10000 claim is 1250,00.
    QTest::newRow("percentual") << 1 << "12,5" << QTime(0, 0) << QTime(0, 0) << 0.0 << 12.5 << qint64(125000);
    // 2,75 hours at 100 is 275,00.
    QTest::newRow("por hora") << 2 << "" << QTime(8, 0) << QTime(10, 45) << 0.0 << 0.0 << qint64(27500);
}

void TstHonorarios::novoHonorario()
{
    QFETCH(int, tipo);
    QFETCH(QString, texto);
    QFETCH(QTime, inicio);
    QFETCH(QTime, fim);
    Sessao->ProcessoAtual = ProcA; // opened from the process screen
    auto tela = abre();
    // A current process from the session checks the process filter on opening.
    QVERIFY(tela->chkProcesso->isChecked());
    m_dialogos.respondeTela([&](QDialog &dlg) {
        auto &f = static_cast<TFmHonor &>(dlg);
        f.FormActivate();
        // The script refuses unless the dialog opened for Ana, on ProcA, with the fixed kind and a
        // start of 08:00.
        if (f.Label8->text() != QLatin1String("Ana") || f.ProcessoEscolhido() != double(ProcA) || !f.rdbValor->isChecked()
            || f.tmrHoraInic->time() != QTime(8, 0))
            return -1;
        f.edtTarefa->setText(QStringLiteral("Audiência"));
        f.tmrData->setDate(d(3, 5, 2024));
        (tipo == 0 ? f.rdbValor : tipo == 1 ? f.rdbPerc : f.rdbHora)->click();
        if (tipo == 0)
            f.DBEdit1->setText(texto);
        if (tipo == 1) {
            f.edtPerc->setText(texto);
            // The dialog must work out 12,5 % of 10.000 itself and show 1.250,00 before OK.
            if (f.lblPercCalc->text() != Moeda(1250))
                return -1;
        }
        if (tipo == 2) {
            f.tmrHoraInic->setTime(inicio);
            f.tmrHoraFim->setTime(fim);
            // 08:00 to 10:45 must show 02:45 and 275,00 at Ana's rate.
            if (f.lblDuracao->text() != QLatin1String("02:45") || f.lblHoraCalc->text() != Moeda(275))
                return -1;
        }
        f.btnOkClick();
        return f.result();
    });
    tela->SBNovoClick();
    // Only the dialog's class name: no refusal message appeared.
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("tvx::TFmHonor")});
    Query q(*m_db, QStringLiteral("SELECT * FROM Honora"));
    q.open();
    QVERIFY(!q.eof());
    QCOMPARE(q.asInteger(QStringLiteral("Tipo")), tipo);
    QCOMPARE(q.asInteger(QStringLiteral("SeqUsuario")), int(Ana));
    QCOMPARE(q.asInteger(QStringLiteral("SeqProcesso")), int(ProcA));
    QCOMPARE(q.asDate(QStringLiteral("Data")), d(3, 5, 2024));
    // The value and percentage columns hold only what the chosen kind takes; the other stays 0.
    QTEST(q.asFloat(QStringLiteral("Valor")), "valor");
    QTEST(q.asFloat(QStringLiteral("Percentual")), "percentual");
    QCOMPARE(q.asTime(QStringLiteral("HoraInic")), inicio);
    QCOMPARE(q.asTime(QStringLiteral("HoraFim")), fim);
    QCOMPARE(Auditoria(*m_db), QStringList{QStringLiteral("Adicionou - Honorário - Ana")});
    // The screen's total reprices the stored fee by its kind.
    QTEST(qint64(tela->Total()), "total");
}

void TstHonorarios::honorarioRecusado_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QTime>("fim");
    QTest::addColumn<bool>("comProcesso");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("valor zero") << 0 << "0" << QTime() << true << "Valor não permitido.";
    // An empty percentage counts as zero and is refused.
    QTest::newRow("percentual zero") << 1 << "" << QTime() << true << "Percentual não permitido.";
    // Anything above 100 % is refused.
    QTest::newRow("percentual acima de 100") << 1 << "100,5" << QTime() << true << "Percentual não permitido.";
    // An end equal to the 08:00 default start is refused.
    QTest::newRow("horário igual") << 2 << "" << QTime(8, 0) << true
                                   << "Foi informado um período de trabalho inválido. \rO horário inicial é igual ao "
                                      "horário final.";
    // 07:00 falls before the default start.
    QTest::newRow("fim antes do início") << 2 << "" << QTime(7, 0) << true
                                         << "Foi informado um período de trabalho inválido. \rO horário inicial não "
                                            "pode ser posterior ao \rhorário final.";
    // With no current process the dialog has none chosen, and OK refuses.
    QTest::newRow("sem processo") << 0 << "10" << QTime() << false << "Escolha o processo do honorário.";
}

void TstHonorarios::honorarioRecusado()
{
    QFETCH(int, tipo);
    QFETCH(QString, texto);
    QFETCH(QTime, fim);
    QFETCH(bool, comProcesso);
    QFETCH(QString, mensagem);
    auto tela = abre();
    m_dialogos.respondeTela([&](QDialog &dlg) {
        auto &f = static_cast<TFmHonor &>(dlg);
        f.FormActivate();
        // Chooses ProcB only when the row wants a process.
        if (comProcesso)
            f.EscolheProcesso(ProcB);
        (tipo == 0 ? f.rdbValor : tipo == 1 ? f.rdbPerc : f.rdbHora)->click();
        (tipo == 0 ? f.DBEdit1 : f.edtPerc)->setText(texto);
        if (tipo == 2)
            f.tmrHoraFim->setTime(fim);
        f.btnOkClick();
        // After a refusal the fee table is still being edited, meaning the dialog stayed open;
        // cancel then closes it.
        const bool aberto = f.tblHonora.isEditing();
        f.btnCancelarClick();
        return aberto ? 1 : -1;
    });
    tela->SBNovoClick();
    // mid(1) skips the dialog's class name and leaves exactly one message.
    QCOMPARE(m_dialogos.textos().mid(1), QStringList{mensagem});
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Honora")), 0);
}

void TstHonorarios::semProcessos()
{
    // With every process gone, there is nothing to attach a fee to.
    m_db->exec(QStringLiteral("DELETE FROM Processo"));
    auto tela = abre();
    // The dialog never opens; only the message is recorded.
    tela->SBNovoClick();
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Inclusão em Honorários ignorada.\rNão há processo cadastrado.")});
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Honora")), 0);
}

void TstHonorarios::grafico()
{
    auto tela = abre();
    // With no fees to draw, the chart button starts disabled.
    QVERIFY(!tela->SBGrafico->isEnabled());
    GravaHonorario(*m_db, Ana, ProcA, d(2, 5, 2024), 0, 100);
    GravaHonorario(*m_db, Ana, ProcA, d(7, 5, 2024), 0, 40);
    // The opening filter already takes in May; all dates enables the chart button too.
    tela->chkTodos->setChecked(true);
    QVERIFY(tela->SBGrafico->isEnabled());
    tela->SBGraficoClick();
    // Page 1 of the page control holds the chart.
    QCOMPARE(tela->PageControl1->currentIndex(), 1);
    auto series = tela->DBChart1->chart()->series();
    QCOMPARE(series.size(), 1);
    // One bar set with one bar for each day: 100 on 2 May and 40 on 7 May.
    QBarSet *barras = static_cast<QBarSeries *>(series.first())->barSets().first();
    QCOMPARE(barras->count(), 2);
    QCOMPARE(barras->at(0), 100.0);
    QCOMPARE(barras->at(1), 40.0);

    // A period with no fee goes back to the list and says so.
    tela->chkDeAte->setChecked(true);
    // The range filter at its starting dates finds no fee, so the screen goes back to the list
    // page and shows the zero-records message.
    QCOMPARE(tela->PageControl1->currentIndex(), 0);
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Total de registros encontrados nestas condições igual a zero.")});
}

void TstHonorarios::removeHonorario()
{
    GravaHonorario(*m_db, Ana, ProcA, d(2, 5, 2024), 0, 100);
    auto tela = abre();
    // Answers yes to the confirmation before the screen asks.
    m_dialogos.responde(Resposta::Sim);
    tela->SBExcluirClick();
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Honora")), 0);
    // The total is recomputed after the removal and drops to nothing.
    QCOMPARE(tela->Total(), Centavos(0));
    QCOMPARE(Auditoria(*m_db), QStringList{QStringLiteral("Removeu - Honorário - Ana")});
}

int main(int argc, char **argv)
{
    // The QApplication is created before the suite because the test functions build widgets and
    // charts.
    QApplication app(argc, argv);
    TstHonorarios suite;
    // Hands the suite and the command line to runOnEngines, whose result becomes the exit code.
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_honorarios.moc"
