// The finance reports read from their page models: the statement of a
// client by period and process with its balances in exact cents, the
// balances of the clients, the monthly and daily index figures over a
// period, the fees of each lawyer with their totals; the selections by key
// (names with an apostrophe), the launchers from the screens' print buttons
// and who may print whose fees.
#include "../reports/escritoriorel.h"
#include "escritorio.h"
#include "finance/contacor/fmcontacor.h"
#include "finance/honorarios/fmhonorario.h"
#include "finance/menu.h"
#include "finance/relatorios/fmrlfinanceiro.h"
#include "finance/relatorios/rlfinanceiro.h"
#include "fixtures.h"
#include "reports/frame/destino.h"
#include "reports/frame/grupoopcoes.h"
#include "ui/abretela.h"
#include "ui/formato.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace tvx;
using namespace tvx::store;
using namespace tvx::test;

namespace {

// Keys of the people: clients in the account reports and lawyers in the fee reports.
enum : int { Ana = 1, Bruno = 2, Carla = 3 };
enum : int { ProcA = 10, ProcB = 11, ProcBruno = 20 };
// Index keys; Vazio has no figures at all and DiariaVazia has only one, in 2020, outside every
// period asked for.
enum : int { Poupanca = 1, Selic = 2, Vazio = 3, Diaria = 4, DiariaVazia = 5 };

// Formats money the way the reports do, through Moeda, so expected strings match whatever format
// that uses.
QString R(double v)
{
    return Moeda(v);
}

// Bundles the period and the process of one statement case into one data column; processo -1
// selects all processes.
struct Caso {
    Periodo periodo;
    double processo;
};

} // namespace

// Unlike the index tests, init builds a whole new office before each case and cleanup discards it,
// so no case sees another's rows.
class TstRelFinanceiro : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void extrato_data();
    void extrato();
    void saldos_data();
    void saldos();
    void indicesMensais_data();
    void indicesMensais();
    void indicesDiarios();
    void honorarios_data();
    void honorarios();
    void lancadorDaContaCorrente();
    void honorariosDaTela_data();
    void honorariosDaTela();
    void lancadorDeIndices();

private:
    // Ana with two processes, Bruno D'Ávila with one, Carla without entries;
    // a monthly index with 1 %, 2 % and 3 % for March to May 2024 (today is
    // 15/05/2024).
    void escritorio()
    {
        GravaIndice(*m_db, Poupanca, QStringLiteral("Poupança"), false);
        GravaMensal(*m_db, Poupanca, 2024, 3, 1);
        GravaMensal(*m_db, Poupanca, 2024, 4, 2);
        GravaMensal(*m_db, Poupanca, 2024, 5, 3);
        GravaCliente(*m_db, Ana, QStringLiteral("Ana Souza"));
        // Bruno's name carries an apostrophe, so every selection that filters by this person must
        // still find him.
        GravaCliente(*m_db, Bruno, QStringLiteral("Bruno D'Ávila"), true);
        GravaCliente(*m_db, Carla, QStringLiteral("Carla Lima"));
        // ProcA's 10000 is the base of Ana's 12.5 % fee in honorarios, giving 1250.
        GravaProcesso(*m_db, ProcA, QStringLiteral("100/24"), Ana, 10000);
        GravaProcesso(*m_db, ProcB, QStringLiteral("200/24"), Ana, 5000);
        GravaProcesso(*m_db, ProcBruno, QStringLiteral("300/24"), Bruno, 1000);
    }

    // Scripted answers to the dialogs the office opens; declared before m_escritorio, so it is
    // destroyed after the office that refers to it.
    DialogosRoteiro m_dialogos;
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    Database *m_db = nullptr;
};

void TstRelFinanceiro::init()
{
    // The script is handed to the office so the launcher tests can answer its modal dialogs.
    m_escritorio = std::make_unique<EscritorioDeTeste>(&m_dialogos);
    m_db = &m_escritorio->db();
    escritorio();
}

void TstRelFinanceiro::cleanup()
{
    // Uninstalls the test printer, which lives on the stack of the launcher tests and is gone once
    // they return.
    instalaImpressora(nullptr);
    m_escritorio.reset();
}

// ---- current account -------------------------------------------------------------------

void TstRelFinanceiro::extrato_data()
{
    QTest::addColumn<double>("pessoa");
    QTest::addColumn<Caso>("caso");
    QTest::addColumn<QStringList>("valores");
    QTest::addColumn<QStringList>("corrigidos");
    QTest::addColumn<QString>("saldo");
    QTest::addColumn<QString>("corrigido");

    // Credit 100,00 and debit 30,00 of Bruno, both on the blank index; a
    // credit of 1.000,00 of Ana corrected from March (1061,106), a debit of
    // 200,00 in April and 50,00 on the other process in May.
    QTest::newRow("cliente com apóstrofo, índice em branco")
        << double(Bruno) << Caso{{}, -1} << QStringList{R(100), R(-30)} << QStringList{R(100), R(-30)} << R(70)
        << R(70);
    // Ana: the March credit corrected by 1 %, 2 % and 3 % gives 1061,106, shown as 1061,11; the
    // balance is 1000 − 200 − 50 = 750 and the corrected one 1061,11 − 250 = 811,11.
    QTest::newRow("todas as datas, todos os processos")
        << double(Ana) << Caso{{}, -1} << QStringList{R(1000), R(-200), R(-50)}
        << QStringList{R(1061.11), R(-200), R(-50)} << R(750) << R(811.11);
    // April to May leaves out the March credit, so only the two uncorrected debits remain: −250.
    QTest::newRow("período")
        << double(Ana) << Caso{{d(1, 4, 2024), d(30, 5, 2024)}, -1} << QStringList{R(-200), R(-50)}
        << QStringList{R(-200), R(-50)} << R(-250) << R(-250);
    // Only ProcB is kept, whose single entry is the 50 debit.
    QTest::newRow("um processo")
        << double(Ana) << Caso{{}, double(ProcB)} << QStringList{R(-50)} << QStringList{R(-50)} << R(-50) << R(-50);
}

void TstRelFinanceiro::extrato()
{
    QFETCH(double, pessoa);
    QFETCH(Caso, caso);
    QFETCH(QStringList, valores);
    // Sessao->BrancoIndice is the blank index key; entries on it are shown uncorrected.
    GravaLancamento(*m_db, Bruno, ProcBruno, Sessao->BrancoIndice, d(1, 5, 2024), 100, true, QStringLiteral("honorário"));
    GravaLancamento(*m_db, Bruno, ProcBruno, Sessao->BrancoIndice, d(2, 5, 2024), 30, false, QStringLiteral("custas"));
    GravaLancamento(*m_db, Ana, ProcA, Poupanca, d(15, 3, 2024), 1000, true, QStringLiteral("depósito"));
    GravaLancamento(*m_db, Ana, ProcA, Sessao->BrancoIndice, d(10, 4, 2024), 200, false, QStringLiteral("perícia"));
    GravaLancamento(*m_db, Ana, ProcB, Sessao->BrancoIndice, d(10, 5, 2024), 50, false, QStringLiteral("cópias"));

    const SelecaoLancamentos s{pessoa, caso.periodo, caso.processo};
    // Both layouts run on the same selection: TFRlLanc1 puts the balances in the sub-detail
    // footer, TFRlLanc3 in the summary and also shows each entry's index.
    for (bool totaisNoFim : {false, true}) {
        std::unique_ptr<TFRlExtrato> rel;
        if (totaisNoFim)
            rel = std::make_unique<TFRlLanc3>(*m_db, s);
        else
            rel = std::make_unique<TFRlLanc1>(*m_db, s);
        // vazio() tells whether the selection found any entry; a launcher would show a message
        // instead of printing.
        QVERIFY(!rel->vazio());
        const report::PageModel m = rel->GeraPaginas();
        QCOMPARE(Nomeados(m, QStringLiteral("qrdNome")),
                 QStringList{QStringLiteral("Cliente: ") + (pessoa == double(Bruno) ? QStringLiteral("Bruno D'Ávila")
                                                                            : QStringLiteral("Ana Souza"))});
        QCOMPARE(Nomeados(m, QStringLiteral("qrlValor")), valores);
        QTEST(Nomeados(m, QStringLiteral("qrlCorrigido")), "corrigidos");
        // value(0) yields an empty string when no balance item exists, so a missing item fails the
        // compare instead of crashing.
        QTEST(Nomeados(m, QStringLiteral("qrlSaldo")).value(0), "saldo");
        QTEST(Nomeados(m, QStringLiteral("qrlSaldoCorrigido")).value(0), "corrigido");
        // The second layout shows the index of each entry and closes the report with the balances.
        QCOMPARE(Nomeados(m, QStringLiteral("qrdIndice")).size(), totaisNoFim ? valores.size() : 0);
        // The balance item is looked up on the last page, where the closing band lands in either
        // layout.
        const report::PageItem *saldo = m.pages.last().item(QStringLiteral("qrlSaldo"));
        QVERIFY(saldo);
        QCOMPARE(saldo->band, totaisNoFim ? report::BandKind::Summary : report::BandKind::SubDetailFooter);
    }
}

void TstRelFinanceiro::saldos_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QStringList>("nomes");
    QTest::addColumn<QStringList>("saldos");
    QTest::addColumn<QStringList>("corrigidos");
    // Ana's credits equal her debits; Carla has no entry.
    QTest::newRow("clientes com lançamentos")
        << int(RelSaldosComLancamentos) << QStringList{QStringLiteral("Ana Souza"), QStringLiteral("Bruno D'Ávila")}
        << QStringList{R(0), R(70)} << QStringList{R(61.11), R(70)};
    // Carla, who has no entries, appears only here, with zero balances.
    QTest::newRow("todos os clientes")
        << int(RelSaldosTodos)
        << QStringList{QStringLiteral("Ana Souza"), QStringLiteral("Bruno D'Ávila"), QStringLiteral("Carla Lima")}
        << QStringList{R(0), R(70), R(0)} << QStringList{R(61.11), R(70), R(0)};
}

void TstRelFinanceiro::saldos()
{
    QFETCH(int, codigo);
    GravaLancamento(*m_db, Bruno, ProcBruno, Sessao->BrancoIndice, d(1, 5, 2024), 100, true);
    GravaLancamento(*m_db, Bruno, ProcBruno, Sessao->BrancoIndice, d(2, 5, 2024), 30, false);
    GravaLancamento(*m_db, Ana, ProcA, Poupanca, d(15, 3, 2024), 1000, true);
    GravaLancamento(*m_db, Ana, ProcB, Sessao->BrancoIndice, d(10, 4, 2024), 1000, false);

    // The code picks between clients with entries and all clients.
    TFRlLanc2 rel(*m_db, codigo);
    const report::PageModel m = rel.GeraPaginas();
    QTEST(Nomeados(m, QStringLiteral("qrdNome")), "nomes");
    QTEST(Nomeados(m, QStringLiteral("qrlSaldo")), "saldos");
    QTEST(Nomeados(m, QStringLiteral("qrlCorrigido")), "corrigidos");
}

// ---- indices ---------------------------------------------------------------------------------

void TstRelFinanceiro::indicesMensais_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    QTest::addColumn<double>("indice");
    QTest::addColumn<QStringList>("indices");
    QTest::addColumn<QStringList>("meses");

    // The Selic months that lie in the first period; October 2001 and March 2004 are stored too
    // but fall outside it.
    const QStringList selic{QStringLiteral("Nov/2001"), QStringLiteral("Dez/2001"), QStringLiteral("Jun/2002"),
                            QStringLiteral("Dez/2003"), QStringLiteral("Jan/2004"), QStringLiteral("Fev/2004")};
    // Every month from November 2001 to February 2004, and nothing around them.
    QTest::newRow("anos entre o início e o fim")
        << d(15, 11, 2001) << d(10, 2, 2004) << double(Selic) << QStringList{QStringLiteral("Selic D'Ouro")} << selic;
    QTest::newRow("anos seguidos")
        << d(1, 12, 2003) << d(31, 1, 2004) << double(Selic) << QStringList{QStringLiteral("Selic D'Ouro")}
        << QStringList{QStringLiteral("Dez/2003"), QStringLiteral("Jan/2004")};
    // From March to August 2002 only the June figure exists.
    QTest::newRow("um ano") << d(10, 3, 2002) << d(20, 8, 2002) << double(Selic)
                            << QStringList{QStringLiteral("Selic D'Ouro")} << QStringList{QStringLiteral("Jun/2002")};
    // All monthly indices but the blank one; an index without figures in
    // the period is left out, name and all.
    QTest::newRow("todos os índices")
        << d(1, 3, 2024) << d(31, 3, 2024) << -1.0 << QStringList{QStringLiteral("Poupança")}
        << QStringList{QStringLiteral("Mar/2024")};
    // With null dates no period applies, so every figure of both monthly indices is listed,
    // Selic's eight including October 2001 and March 2004.
    QTest::newRow("sem período") << QDate() << QDate() << -1.0
                                 << QStringList{QStringLiteral("Poupança"), QStringLiteral("Selic D'Ouro")}
                                 << QStringList{QStringLiteral("Mar/2024"), QStringLiteral("Abr/2024"),
                                                QStringLiteral("Mai/2024")}
                                        + QStringList{QStringLiteral("Out/2001")} + selic
                                        + QStringList{QStringLiteral("Mar/2004")};
}

void TstRelFinanceiro::indicesMensais()
{
    QFETCH(QDate, inicio);
    QFETCH(QDate, fim);
    QFETCH(double, indice);
    GravaIndice(*m_db, Selic, QStringLiteral("Selic D'Ouro"), false);
    GravaIndice(*m_db, Vazio, QStringLiteral("Índice Vazio"), false);
    GravaIndice(*m_db, Diaria, QStringLiteral("CDI"), true);
    for (const auto &[ano, mes] : {std::pair{2001, 10}, {2001, 11}, {2001, 12}, {2002, 6}, {2003, 12}, {2004, 1},
                                   {2004, 2}, {2004, 3}})
        GravaMensal(*m_db, Selic, ano, mes, 0.5);
    GravaDiaria(*m_db, Diaria, d(2, 3, 2024), 0.04);

    // The first field chooses daily figures; false here gives the monthly report, and -1 as the
    // index selects all of them.
    TFRlIndM rel(*m_db, SelecaoIndices{false, indice, inicio, fim});
    const report::PageModel m = rel.GeraPaginas();
    QTEST(Nomeados(m, QStringLiteral("qrdDescricao")), "indices");
    // Month and year are separate items paired by position; value(i) gives an empty year if the
    // lists ever differ in length.
    const QStringList meses = Nomeados(m, QStringLiteral("qrlMes")), anos = Nomeados(m, QStringLiteral("qrdAno"));
    QStringList mesAno;
    for (qsizetype i = 0; i < meses.size(); ++i)
        mesAno << meses.at(i) + QLatin1Char('/') + anos.value(i);
    QTEST(mesAno, "meses");
}

void TstRelFinanceiro::indicesDiarios()
{
    GravaIndice(*m_db, Diaria, QStringLiteral("CDI"), true);
    GravaIndice(*m_db, DiariaVazia, QStringLiteral("TR diária"), true);
    for (int dia = 1; dia <= 5; ++dia)
        GravaDiaria(*m_db, Diaria, d(dia, 4, 2024), 0.04 + dia / 100.0);
    // The other daily index only has a 2020 figure, so it is left out, name and all.
    GravaDiaria(*m_db, DiariaVazia, d(1, 1, 2020), 1);

    TFRlIndD rel(*m_db, SelecaoIndices{true, -1, d(2, 4, 2024), d(4, 4, 2024)});
    const report::PageModel m = rel.GeraPaginas();
    QCOMPARE(Nomeados(m, QStringLiteral("qrdDescricao")), QStringList{QStringLiteral("CDI")});
    QCOMPARE(Nomeados(m, QStringLiteral("qrdData")),
             (QStringList{QStringLiteral("02/04/2024"), QStringLiteral("03/04/2024"), QStringLiteral("04/04/2024")}));
    QCOMPARE(Nomeados(m, QStringLiteral("qrdCorrecao")),
             (QStringList{QStringLiteral("0,06"), QStringLiteral("0,07"), QStringLiteral("0,08")}));
}

// ---- fees ------------------------------------------------------------------------------------

void TstRelFinanceiro::honorarios_data()
{
    QTest::addColumn<int>("usuario");
    QTest::addColumn<QStringList>("advogados");
    QTest::addColumn<QStringList>("valores");
    QTest::addColumn<QStringList>("totais");
    QTest::addColumn<QStringList>("geral");

    // Ana: 12,5 % of 10.000,00 and 8:00 to 10:45 at 100,00 an hour (newest
    // first); Bruno D'Ávila: a fixed 300,00 and an hourly fee without a rate.
    QTest::newRow("um advogado, sem total geral")
        << int(Ana) << QStringList{QStringLiteral("Advogado: Ana")} << QStringList{R(275), R(1250)}
        << QStringList{R(1525)} << QStringList{};
    // All lawyers: Bruno's hourly fee at rate 0 gives 0, newer than his fixed 300; totals 1525 and
    // 300, general total 1825. The 999 fee of 30/04 is never counted.
    QTest::newRow("todos, em ordem de nome")
        << -1 << QStringList{QStringLiteral("Advogado: Ana"), QStringLiteral("Advogado: Bruno D'Ávila")}
        << QStringList{R(275), R(1250), R(0), R(300)} << QStringList{R(1525), R(300)} << QStringList{R(1825)};
    QTest::newRow("advogado com apóstrofo")
        << int(Bruno) << QStringList{QStringLiteral("Advogado: Bruno D'Ávila")} << QStringList{R(0), R(300)}
        << QStringList{R(300)} << QStringList{};
}

void TstRelFinanceiro::honorarios()
{
    QFETCH(int, usuario);
    GravaAdvogado(*m_db, Ana, QStringLiteral("Ana"), 100);
    GravaAdvogado(*m_db, Bruno, QStringLiteral("Bruno D'Ávila"), 0);
    GravaHonorario(*m_db, Ana, ProcA, d(2, 5, 2024), HonorarioPercentual, 0, 12.5);
    GravaHonorario(*m_db, Ana, ProcB, d(3, 5, 2024), HonorarioPorHora, 0, 0, QTime(8, 0), QTime(10, 45));
    GravaHonorario(*m_db, Bruno, ProcA, d(1, 5, 2024), HonorarioFixo, 300);
    GravaHonorario(*m_db, Bruno, ProcA, d(4, 5, 2024), HonorarioPorHora, 0, 0, QTime(9, 0), QTime(10, 0));
    // Outside the period.
    GravaHonorario(*m_db, Ana, ProcA, d(30, 4, 2024), HonorarioFixo, 999);

    // Selection fields: lawyer (-1 for all), period and process (-1 for all).
    TFRlHonorarios rel(*m_db, SelecaoHonorarios{usuario, {d(1, 5, 2024), d(31, 5, 2024)}, -1});
    const report::PageModel m = rel.GeraPaginas();
    QTEST(Nomeados(m, QStringLiteral("qrdNome")), "advogados");
    QTEST(Nomeados(m, QStringLiteral("qrlHonorCalc")), "valores");
    QTEST(Nomeados(m, QStringLiteral("qrlTotal")), "totais");
    QTEST(Nomeados(m, QStringLiteral("qrlTotalG")), "geral");
    if (usuario == Ana) {
        QCOMPARE(Nomeados(m, QStringLiteral("qrlTipo")), (QStringList{QStringLiteral("Por Hora"), QStringLiteral("Percentual")}));
        // Times only for the hourly fee.
        QCOMPARE(Nomeados(m, QStringLiteral("qrdHoraInic")), (QStringList{QStringLiteral("08:00"), QString()}));
    }

    // One process only.
    TFRlHonorarios umProcesso(*m_db, SelecaoHonorarios{-1, {}, double(ProcB)});
    QCOMPARE(Nomeados(umProcesso.GeraPaginas(), QStringLiteral("qrlHonorCalc")), QStringList{R(275)});
}

// ---- launchers ------------------------------------------------------------------------------

// From the account screen's print button: the statement of the client shown
// there, by key, to the printer with its copies; nothing selected gives
// the message and no report.
void TstRelFinanceiro::lancadorDaContaCorrente()
{
    // Registers the finance screens so the print button can open TFrmRlLanc by its name.
    RegistraTelasFinanceiro();
    QVERIFY(TelaRegistrada(QStringLiteral("TFrmRlLanc")));
    GravaLancamento(*m_db, Bruno, ProcBruno, Sessao->BrancoIndice, d(1, 5, 2024), 100, true);
    // Ana also has an entry, so the single "Cliente: Bruno" below shows the report follows the
    // client shown on the screen.
    GravaLancamento(*m_db, Ana, ProcA, Sessao->BrancoIndice, d(1, 5, 2024), 55, true);
    ImpressoraDeTeste impressora;
    instalaImpressora(&impressora);

    Sessao->TelaContaCor = true;
    // The account screen reads its client from the session; Bruno is the one shown.
    Sessao->PessoaAtual = Bruno;
    TFmContaCor tela(*m_db);
    tela.FormActivate();
    QVERIFY(tela.SBImprimir->isEnabled());
    QStringList processos;
    bool ocupada = false;
    // Answers the next modal dialog, the launcher; the nested respondeTela calls answer the filter
    // dialogs the launcher opens in turn.
    m_dialogos.respondeTela([&](QDialog &d) {
        auto &lanc = dynamic_cast<TFrmRlLanc &>(d);
        // Option 0 is the statement by client, as CodigoRelatorio confirms afterwards.
        lanc.rgpOptRel->setItemIndex(0);
        lanc.speCopias->setValue(2);
        lanc.rgpDestino->setItemIndex(DestinoImpressora);
        m_dialogos.respondeTela([&](QDialog &f) {
            auto &filtro = dynamic_cast<TfrmRlFPerProc &>(f);
            // The filter's process list is recorded: the all-processes entry plus Bruno's only
            // process.
            for (int i = 0; i < filtro.lucProcesso->count(); ++i)
                processos << filtro.lucProcesso->itemText(i);
            filtro.btnOkClick();
            return f.result();
        });
        // The first OK prints Bruno's statement, two copies, to the test printer.
        lanc.btnOkClick();
        // A period without entries: the message, no report.
        m_dialogos.respondeTela([](QDialog &f) {
            auto &filtro = dynamic_cast<TfrmRlFPerProc &>(f);
            filtro.edtDataIni->setText(QStringLiteral("01/01/2020"));
            filtro.edtDataFim->setText(QStringLiteral("31/01/2020"));
            filtro.btnOkClick();
            return f.result();
        });
        lanc.btnOkClick();
        // While the launcher is open, the session marks printing as busy, so no other report can
        // start.
        ocupada = !Sessao->ImpressaoLivre;
        // Rejecting closes the launcher and returns control to the click below.
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(tela.SBImprimir, Qt::LeftButton);
    QVERIFY(ocupada); // no other report starts meanwhile
    QCOMPARE(processos, (QStringList{QStringLiteral("(Todos os processos)"), QStringLiteral("300/24")}));
    QCOMPARE(impressora.impressos.size(), 1);
    QCOMPARE(impressora.impressos.at(0).copies, 2);
    QCOMPARE(Nomeados(impressora.impressos.at(0), QStringLiteral("qrdNome")),
             QStringList{QStringLiteral("Cliente: Bruno D'Ávila")});
    QCOMPARE(CodigoRelatorio, int(RelExtratoPorCliente));
    QVERIFY(m_dialogos.textos().contains(
        QStringLiteral("Não há lançamentos do Cliente corrente nas condições especificadas.")));
    // Closing the launcher frees printing again.
    QVERIFY(Sessao->ImpressaoLivre);
}

void TstRelFinanceiro::honorariosDaTela_data()
{
    QTest::addColumn<bool>("outros");
    QTest::addColumn<QStringList>("advogados");
    QTest::newRow("com OutrosHonorarios escolhe todos")
        << true << QStringList{QStringLiteral("Advogado: Ana"), QStringLiteral("Advogado: Bruno D'Ávila")};
    QTest::newRow("sem OutrosHonorarios só os seus") << false << QStringList{QStringLiteral("Advogado: Ana")};
}

// From the fees screen's print button: the lawyer, period and destination,
// then the report; a user without OutrosHonorarios cannot change the lawyer.
void TstRelFinanceiro::honorariosDaTela()
{
    QFETCH(bool, outros);
    RegistraTelasFinanceiro();
    Sessao->TelaHonor = true;
    Sessao->OutrosHonorarios = outros;
    GravaAdvogado(*m_db, Ana, QStringLiteral("Ana"), 100);
    GravaAdvogado(*m_db, Bruno, QStringLiteral("Bruno D'Ávila"), 0);
    GravaHonorario(*m_db, Ana, ProcA, d(15, 5, 2024), HonorarioFixo, 500);
    GravaHonorario(*m_db, Bruno, ProcA, d(15, 5, 2024), HonorarioFixo, 300);
    ImpressoraDeTeste impressora;
    instalaImpressora(&impressora);

    TFmHonorario tela(*m_db);
    // Activating the screen is what enables its print button.
    tela.FormActivate();
    QVERIFY(tela.SBImprimir->isEnabled());
    bool fixo = false;
    QString abertura;
    m_dialogos.respondeTela([&](QDialog &d) {
        auto &filtro = dynamic_cast<TfrmRlFPerAdvogado &>(d);
        // Records the dates and lawyer the filter opens with, before anything is changed.
        abertura = filtro.edtDataIni->text() + QLatin1Char(' ') + filtro.edtDataFim->text() + QLatin1Char(' ')
                   + filtro.lucUsuario->currentText();
        // A disabled lawyer list means the user cannot pick another lawyer.
        fixo = !filtro.lucUsuario->isEnabled();
        filtro.lucUsuario->setCurrentIndex(0); // "(Todos os advogados)", when it may
        // The filter's OK opens the destination dialog, answered here with the printer.
        m_dialogos.respondeTela([](QDialog &dest) {
            dynamic_cast<TFrmRlDestino &>(dest).rgpDestino->setItemIndex(DestinoImpressora);
            dest.accept();
            return int(QDialog::Accepted);
        });
        filtro.btnOkClick();
        return filtro.result();
    });
    QTest::mouseClick(tela.SBImprimir, Qt::LeftButton);
    // Opened on today-today, on the lawyer the screen shows.
    QCOMPARE(abertura, QStringLiteral("15/05/2024 15/05/2024 Ana"));
    QCOMPARE(fixo, !outros);
    QCOMPARE(impressora.impressos.size(), 1);
    // Both cases ask for all lawyers, yet without OutrosHonorarios the report still lists only
    // Ana.
    QTEST(Nomeados(impressora.impressos.at(0), QStringLiteral("qrdNome")), "advogados");
    QVERIFY(Sessao->ImpressaoLivre);
}

// From the index screen: monthly or daily, with the dialog's index list of that kind.
void TstRelFinanceiro::lancadorDeIndices()
{
    RegistraTelasFinanceiro();
    QVERIFY(TelaRegistrada(QStringLiteral("TFrmRlIndice")));
    GravaIndice(*m_db, Diaria, QStringLiteral("CDI"), true);
    GravaDiaria(*m_db, Diaria, d(15, 5, 2024), 0.04);
    ImpressoraDeTeste impressora;
    instalaImpressora(&impressora);

    TFrmRlIndice lanc(*m_db);
    // Item 1 chooses daily figures, so the filter lists only daily indices: the monthly Poupança
    // is absent.
    lanc.rgpIndice->setItemIndex(1);
    lanc.rgpDestino->setItemIndex(DestinoImpressora);
    QStringList indices;
    m_dialogos.respondeTela([&](QDialog &d) {
        auto &filtro = dynamic_cast<TfrmRlFPerIndice &>(d);
        for (int i = 0; i < filtro.lucIndice->count(); ++i)
            indices << filtro.lucIndice->itemText(i);
        filtro.btnOkClick(); // today to today
        return filtro.result();
    });
    lanc.btnOkClick();
    QCOMPARE(indices, (QStringList{QStringLiteral("(Todos os índices)"), QStringLiteral("CDI")}));
    QCOMPARE(impressora.impressos.size(), 1);
    // The default period is today, 15/05/2024, the date of the only CDI figure.
    QCOMPARE(Nomeados(impressora.impressos.at(0), QStringLiteral("qrdData")), QStringList{QStringLiteral("15/05/2024")});
}

int main(int argc, char **argv)
{
    // A QApplication is needed because the launcher tests create widgets and dialogs.
    QApplication app(argc, argv);
    TstRelFinanceiro suite;
    // The suite is run through runOnEngines, whose result is the process exit code.
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_relfinanceiro.moc"
