// The process and client reports read from their page models over a small
// office: the rows each selection keeps (filters by key, period, archived,
// order, the session's restrictions), the clients' captions, the latest
// progress entries, processes without progress, attachments, the client
// cards and lists, clients with their processes, birthdays; the checks of
// the selection dialogs; the launchers through the dialog seam. A client
// and a user named with a quote select like any other.
#include "escritoriorel.h"
#include "reports/frame/destino.h"
#include "reports/frame/grupoopcoes.h"
#include "reports/relatorios/filtros.h"
#include "reports/relatorios/lancadores.h"
#include "reports/relatorios/rlclientes.h"
#include "reports/relatorios/rlprocessos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>

using namespace tvx;
using tvx::test::EscritorioRel;
using tvx::test::Nomeados;

// Qt Test suite: each private slot runs as a test function, and each *_data slot fills the rows
// for the slot of the same name without the suffix. init builds a new fixture before every test
// and cleanup drops it, so the database, the recorded dialogs and the printer start empty each
// time.
class TstRelProcessos : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function. It replaces the fixture and keeps the keys of four clients
    // and four processes, which the tests pass to the reports and compare their rows against.
    void init();
    void cleanup();

    void selecaoDeProcessos_data();
    void selecaoDeProcessos();
    void legendaDoCliente();
    void andamentosMaisRecentes_data();
    void andamentosMaisRecentes();
    void semAndamentos();
    void apensos();
    void fichaEListasDeClientes();
    void clientesComProcessos_data();
    void clientesComProcessos();
    void aniversariantes();
    void dialogoDiaMes_data();
    void dialogoDiaMes();
    void dialogoPeriodo_data();
    void dialogoPeriodo();
    void lancadorDeClientes();
    void lancadorDeProcessos();

private:
    // Owned fixture. init recreates it and cleanup destroys it, so reports, dialog answers and
    // printouts never carry over between tests.
    std::unique_ptr<EscritorioRel> e;
    // Client keys returned by cliente, stored as double and filled by init.
    double alvaro = 0, beatriz = 0, davila = 0, carlos = 0;
    // Process keys returned by processo, filled by init.
    double p1 = 0, p2 = 0, p3 = 0, p4 = 0;
};

void TstRelProcessos::init()
{
    e = std::make_unique<EscritorioRel>();
    // Individual with UF, CEP and the residential flag. The card expects "SP   01000-000" and
    // "Residencial", and the birthday tests expect "10/Mar".
    alvaro = e->cliente(QStringLiteral("Álvaro Lima"), false,
                        {{QStringLiteral("UF"), QStringLiteral("SP")}, {QStringLiteral("CEP"), QStringLiteral("01000-000")},
                         {QStringLiteral("CorrespResid"), true}},
                        {{QStringLiteral("Aniv"), QDate(1992, 3, 10)}});
    // Has a city and a country, so the individuals list prints "Santos  SP  11000-000  Brasil". A
    // December birthday keeps her out of the March report but in the whole-year one.
    beatriz = e->cliente(QStringLiteral("Beatriz Reis"), false,
                         {{QStringLiteral("Cidade"), QStringLiteral("Santos")}, {QStringLiteral("UF"), QStringLiteral("SP")},
                          {QStringLiteral("CEP"), QStringLiteral("11000-000")}, {QStringLiteral("Pais"), QStringLiteral("Brasil")}},
                         {{QStringLiteral("Aniv"), QDate(1992, 12, 20)}});
    // The client whose name has a quote; the tests use her as the company. The phone parts come
    // back as "11  5555-0000 R.12", and the contact gives her row the "Contato:" label.
    davila = e->cliente(QStringLiteral("D'Ávila Ltda"), true, {{QStringLiteral("CorrespResid"), true}},
                        {{QStringLiteral("DDD"), QStringLiteral("11")}, {QStringLiteral("Fone1"), QStringLiteral("5555-0000")},
                         {QStringLiteral("Ramal1"), QStringLiteral("12")}, {QStringLiteral("Contato1"), QStringLiteral("Rui")}});
    // No process and no birthday, so he is missing from clients-with-processes and from both
    // birthday reports.
    carlos = e->cliente(QStringLiteral("Carlos Nunes"), false);

    // Two clients, so its caption reads "Álvaro Lima e Outros". Autor true prints "Autor" where
    // the others print "Réu". Distributed on 10 January 2024, it is the only row in the January
    // period.
    p1 = e->processo(QStringLiteral("0001/24"),
                     {{QStringLiteral("SeqArea"), e->areaCivel}, {QStringLiteral("SeqAssunto"), e->assuntoCobranca},
                      {QStringLiteral("Distribuida"), QDate(2024, 1, 10)}, {QStringLiteral("Autor"), true}},
                     {alvaro, beatriz});
    // Responsible user is bruno, so only the user filter and the restricted session keep it. It
    // has no progress entries.
    p2 = e->processo(QStringLiteral("0002/24"),
                     {{QStringLiteral("SeqArea"), e->areaTrab}, {QStringLiteral("SeqAssunto"), 0},
                      {QStringLiteral("Distribuida"), QDate(2024, 3, 1)}, {QStringLiteral("SeqUsuario"), e->bruno}},
                     {davila});
    // Archived, so it is listed only when morto is true and is left out of the active reports.
    p3 = e->processo(QStringLiteral("0003/23"),
                     {{QStringLiteral("Morto"), true}, {QStringLiteral("Distribuida"), QDate(2023, 5, 5)}}, {beatriz});
    // Its subject key is the one the order-by-subject row leaves out. Its single entry is the date
    // printed as "Último andamento".
    p4 = e->processo(QStringLiteral("0004/24"),
                     {{QStringLiteral("SeqArea"), e->areaCivel}, {QStringLiteral("SeqAssunto"), 999},
                      {QStringLiteral("Distribuida"), QDate(2024, 2, 1)}},
                     {alvaro});
    // p1 gets five entries, one without text. With limit 2 the expected list is Saneamento then
    // Réplica, newest first.
    e->andamento(p1, QDate(2024, 2, 1), QStringLiteral("Citação"));
    e->andamento(p1, QDate(2024, 3, 1), QStringLiteral("Contestação"));
    e->andamento(p1, QDate(2024, 4, 1), QString()); // no text: never printed
    e->andamento(p1, QDate(2024, 4, 20), QStringLiteral("Réplica"));
    e->andamento(p1, QDate(2024, 5, 10), QStringLiteral("Saneamento"));
    e->andamento(p3, QDate(2024, 5, 1), QStringLiteral("Arquivamento"));
    e->andamento(p4, QDate(2024, 1, 5), QStringLiteral("Distribuição"));
    // p2 is attached to p1, and p4 is attached to p2 with p1 as the third argument. The direct
    // attachments of p1 give p1 and p2, while the family from p1 or from p4 gives all three.
    e->apenso(p2, p1, p1);
    e->apenso(p4, p2, p1);
}

void TstRelProcessos::cleanup()
{
    // Destroys the fixture after each test so the next init starts from an empty office.
    e.reset();
}

void TstRelProcessos::selecaoDeProcessos_data()
{
    QTest::addColumn<int>("campo"); // 0 none, 1 area, 2 user, 3 period, 4 order by subject
    QTest::addColumn<bool>("morto");
    // When false, the numbers obtained are sorted before comparing, so only which rows were kept
    // is checked.
    QTest::addColumn<bool>("ordemImporta");
    QTest::addColumn<QStringList>("numeros");
    // Default filter: active processes only, ordered by number. The archived p3 is left out.
    QTest::newRow("ativos") << 0 << false << true << QStringList{"0001/24", "0002/24", "0004/24"};
    QTest::newRow("arquivados") << 0 << true << true << QStringList{"0003/23"};
    QTest::newRow("área por chave") << 1 << false << true << QStringList{"0001/24", "0004/24"};
    QTest::newRow("responsável com aspas") << 2 << false << true << QStringList{"0002/24"};
    // January 2024 keeps p1 (10 Jan). p4, distributed 1 Feb, is outside the period.
    QTest::newRow("período de distribuição") << 3 << false << true << QStringList{"0001/24"};
    // The subject's table joins the order: a process whose subject row is
    // missing is not listed (the blank row sorts apart on each engine).
    QTest::newRow("ordem por assunto") << 4 << false << false << QStringList{"0001/24", "0002/24"};
}

void TstRelProcessos::selecaoDeProcessos()
{
    QFETCH(int, campo);
    QFETCH(bool, morto);
    QFETCH(bool, ordemImporta);
    QFETCH(QStringList, numeros);
    // Default filter plus only the field chosen by the row's campo, so each row tests one
    // criterion on its own.
    FiltroProcessos f;
    f.morto = morto;
    if (campo == 1)
        f.area = e->areaCivel;
    if (campo == 2)
        f.usuario = e->bruno;
    if (campo == 3) {
        f.dataI = QDate(2024, 1, 1);
        f.dataF = QDate(2024, 1, 31);
    }
    if (campo == 4)
        f.ordem = OrdemAssunto;
    TFRlProc6 rel(e->db, f);
    // The process numbers are read back from the page items named qrdNroProcesso, in page order.
    QStringList obtidos = Nomeados(rel.GeraPaginas(), QStringLiteral("qrdNroProcesso"));
    if (!ordemImporta)
        obtidos.sort();
    QCOMPARE(obtidos, numeros);
}

void TstRelProcessos::legendaDoCliente()
{
    // Default filter gives the three active processes in the order p1, p2, p4. The captions below
    // follow that order.
    TFRlProc6 rel(e->db, FiltroProcessos());
    const report::PageModel m = rel.GeraPaginas();
    // p1 has two clients, so " e Outros" is added to its first client; p2 and p4 show their only
    // client.
    QCOMPARE(Nomeados(m, QStringLiteral("qrlCliente")),
             (QStringList{"Álvaro Lima e Outros", "D'Ávila Ltda", "Álvaro Lima"}));
    QCOMPARE(Nomeados(m, QStringLiteral("qrlAutor")), (QStringList{"Autor", "Réu", "Réu"}));
    // The total counts the three listed rows, not the archived one.
    QCOMPARE(Nomeados(m, QStringLiteral("qrlTotal")), QStringList{"Total de processos: 3"});
}

void TstRelProcessos::andamentosMaisRecentes_data()
{
    QTest::addColumn<int>("limite");
    QTest::addColumn<QDate>("de");
    QTest::addColumn<QDate>("ate");
    QTest::addColumn<QStringList>("textos");
    QTest::newRow("os dois mais recentes") << 2 << QDate() << QDate() << QStringList{"Saneamento", "Réplica"};
    // Every entry of p1 except the one without text, newest first.
    QTest::newRow("todos com texto") << 0 << QDate() << QDate()
                                     << QStringList{"Saneamento", "Réplica", "Contestação", "Citação"};
    // 1 March to 30 April keeps Contestação (1 March, so the start bound is inclusive) and Réplica
    // (20 April). The blank 1 April entry is still omitted.
    QTest::newRow("do período") << 0 << QDate(2024, 3, 1) << QDate(2024, 4, 30) << QStringList{"Réplica", "Contestação"};
}

void TstRelProcessos::andamentosMaisRecentes()
{
    QFETCH(int, limite);
    QFETCH(QDate, de);
    QFETCH(QDate, ate);
    QFETCH(QStringList, textos);
    // Options given by position: limit, start, end, and a flag left false.
    TFRlProc1 rel(e->db, p1, {limite, de, ate, false});
    const report::PageModel m = rel.GeraPaginas();
    QCOMPARE(Nomeados(m, QStringLiteral("qrdAndamento")), textos);
    // This report also shows the client caption built from p1's two clients.
    QCOMPARE(Nomeados(m, QStringLiteral("qrlCliente")), QStringList{"Álvaro Lima e Outros"});
}

void TstRelProcessos::semAndamentos()
{
    // Thirty days before 15/05/2024: p2 has none and was distributed, p4's
    // latest is older; p1's latest is recent; p3 is archived.
    TFRlProc9 rel(e->db, FiltroProcessos(), QDate(2024, 4, 15));
    const report::PageModel m = rel.GeraPaginas();
    // p2 comes before p4 by number. p2 has no entry at all, and p4's only entry is older than the
    // cut-off.
    QCOMPARE(Nomeados(m, QStringLiteral("qrdNroProcesso")), (QStringList{"0002/24", "0004/24"}));
    // Each line either says there is no entry or prints the date of the latest one.
    QCOMPARE(Nomeados(m, QStringLiteral("qrlUltimo")), (QStringList{"Sem andamentos", "Último andamento: 05/01/2024"}));

    // A page per process in the period report: three processes, three pages.
    OpcoesAndamentos a;
    a.novaPag = true;
    TFRlProc2 porPagina(e->db, FiltroProcessos(), a);
    QCOMPARE(porPagina.GeraPaginas().pageCount(), 3);
}

void TstRelProcessos::apensos()
{
    // Direct attachments of p1: p1 itself, then p2. p4 hangs from p2 and is not direct.
    TFRlProc7 diretos(e->db, p1);
    QCOMPARE(Nomeados(diretos.GeraPaginas(), QStringLiteral("qrdNroProcesso")), (QStringList{"0001/24", "0002/24"}));
    // The family also reaches p4 through p2.
    TFRlProc8 familia(e->db, p1);
    QCOMPARE(Nomeados(familia.GeraPaginas(), QStringLiteral("qrdNroProcesso")),
             (QStringList{"0001/24", "0002/24", "0004/24"}));
}

void TstRelProcessos::fichaEListasDeClientes()
{
    TFRlCli1 fichaPF(e->db, alvaro);
    const report::PageModel pf = fichaPF.GeraPaginas();
    QCOMPARE(Nomeados(pf, QStringLiteral("qrdNome")), QStringList{"Álvaro Lima"});
    // The card has no city, so the line starts at the UF. It uses three spaces before the CEP,
    // while the lists use two.
    QCOMPARE(Nomeados(pf, QStringLiteral("qrlcidade")), QStringList{"SP   01000-000"});
    QCOMPARE(Nomeados(pf, QStringLiteral("qrlCorresp")), QStringList{"Residencial"});
    QCOMPARE(Nomeados(pf, QStringLiteral("qrlAniv")), QStringList{"10/Mar"});

    // Company card. The same residential flag set for davila prints "Rep.Legal" here, where the
    // individual's card printed "Residencial".
    TFRlCli1J fichaPJ(e->db, davila);
    const report::PageModel pj = fichaPJ.GeraPaginas();
    QCOMPARE(Nomeados(pj, QStringLiteral("qrdNome")), QStringList{"D'Ávila Ltda"});
    QCOMPARE(Nomeados(pj, QStringLiteral("qrlCorresp")), QStringList{"Rep.Legal"});

    TFRlCli2T todos(e->db);
    const report::PageModel t = todos.GeraPaginas();
    // All clients by name: the accented Álvaro sorts first and D'Ávila after Carlos.
    QCOMPARE(Nomeados(t, QStringLiteral("qrdNome")), (QStringList{"Álvaro Lima", "Beatriz Reis", "Carlos Nunes", "D'Ávila Ltda"}));
    // One entry per row, empty where there is no contact, so positions line up with the names.
    QCOMPARE(Nomeados(t, QStringLiteral("QRLbContato")), (QStringList{"", "", "", "Contato:"}));
    QCOMPARE(Nomeados(t, QStringLiteral("QRLFone")).last(), QStringLiteral("11  5555-0000 R.12"));
    // Index 1 is Beatriz. This list omits her country.
    QCOMPARE(Nomeados(t, QStringLiteral("qrlCidade")).at(1), QStringLiteral("Santos  SP  11000-000"));

    TFRlCli2 fisicas(e->db);
    const report::PageModel f = fisicas.GeraPaginas();
    // Individuals only, so D'Ávila, the company, is absent.
    QCOMPARE(Nomeados(f, QStringLiteral("qrdNome")), (QStringList{"Álvaro Lima", "Beatriz Reis", "Carlos Nunes"}));
    // This list adds Beatriz's country, unlike the all-clients list.
    QCOMPARE(Nomeados(f, QStringLiteral("qrlCidade")).mid(0, 2),
             (QStringList{"SP  01000-000", "Santos  SP  11000-000  Brasil"}));
    TFRlCli2J juridicas(e->db);
    // Only one company exists, so exactly one "Ramal:" label appears.
    QCOMPARE(Nomeados(juridicas.GeraPaginas(), QStringLiteral("qrlbRamal")), QStringList{"Ramal:"});
}

void TstRelProcessos::clientesComProcessos_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<bool>("restrito");
    QTest::addColumn<QStringList>("clientes");
    QTest::addColumn<QStringList>("processos");
    // Carlos has no process and is left out; archived processes count here.
    QTest::newRow("todos") << int(RelClientesProcResumo) << QString() << QString() << false
                           << QStringList{"Álvaro Lima", "Beatriz Reis", "D'Ávila Ltda"}
                           << QStringList{"0001/24", "0004/24", "0001/24", "0003/23", "0002/24"};
    // Equal bounds on the name select exactly the client whose name contains a quote.
    QTest::newRow("nome com aspas") << int(RelClientesProcDetalhe) << QStringLiteral("D'Ávila Ltda")
                                    << QStringLiteral("D'Ávila Ltda") << false << QStringList{"D'Ávila Ltda"}
                                    << QStringList{"0002/24"};
    // With the session limited to bruno's processes, only p2 and its client remain.
    QTest::newRow("só os processos do usuário") << int(RelClientesProcResumo) << QString() << QString() << true
                                                << QStringList{"D'Ávila Ltda"} << QStringList{"0002/24"};
}

void TstRelProcessos::clientesComProcessos()
{
    QFETCH(int, codigo);
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(bool, restrito);
    QFETCH(QStringList, clientes);
    QFETCH(QStringList, processos);
    OpcoesClientesProc o;
    o.codigo = codigo;
    o.clientes.juridica = -1;
    o.clientes.deNome = de;
    o.clientes.ateNome = ate;
    // The session fields must be set before DaSessao reads them into the restriction. Setting them
    // afterwards would leave the report unrestricted.
    if (restrito) {
        Sessao->Supervisor = false;
        Sessao->OutrosProcessos = false;
        Sessao->UsuarioAtual = e->bruno;
        o.restricao = RestricaoSessao::DaSessao();
    }
    TFRlCliProc rel(e->db, o);
    const report::PageModel m = rel.GeraPaginas();
    QCOMPARE(Nomeados(m, QStringLiteral("qrdCliente")), clientes);
    QCOMPARE(Nomeados(m, QStringLiteral("qrdNroProcesso")), processos);
    // The processes, indented under their client, stand under their
    // headings and inside the right margin.
    if (codigo == RelClientesProcResumo) {
        // Only the first page's items are checked; here the whole summary fits on it.
        const report::Page &p = m.pages.first();
        // Right edge of the printable area in millimetres. The 0.01 allowance absorbs rounding in
        // item positions.
        const double direita = m.layout.paintRect(QPageLayout::Millimeter).right();
        for (const report::PageItem &i : p.items) {
            // The "Processo" column header must start where the process numbers start, since they
            // are indented under their client.
            if (i.band == report::BandKind::ColumnHeader && i.text == QLatin1String("Processo"))
                QCOMPARE(i.rect.left(), p.item(QStringLiteral("qrdNroProcesso"))->rect.left());
            QVERIFY2(i.rect.right() <= direita + 0.01, qPrintable(i.name + QLatin1Char(' ') + i.text));
        }
    }
}

void TstRelProcessos::aniversariantes()
{
    // March range: only Álvaro's 10 March birthday falls inside it.
    TFRlAniv marco(e->db, QDate(1992, 3, 1), QDate(1992, 3, 31));
    const report::PageModel m = marco.GeraPaginas();
    QCOMPARE(Nomeados(m, QStringLiteral("qrlDiaMes")), QStringList{"10/Mar"});
    QCOMPARE(Nomeados(m, QStringLiteral("qrdNome")), QStringList{"Álvaro Lima"});
    TFRlAniv ano(e->db, QDate(1992, 1, 1), QDate(1992, 12, 31));
    // Whole year: both birthdays in date order, and Carlos, who has none, is absent.
    QCOMPARE(Nomeados(ano.GeraPaginas(), QStringLiteral("qrdNome")), (QStringList{"Álvaro Lima", "Beatriz Reis"}));
}

void TstRelProcessos::dialogoDiaMes_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("mensagem");
    // A range that wraps past the year end is rejected as inverted rather than read as spanning
    // January.
    QTest::newRow("dezembro a janeiro") << "15/12" << "15/01" << "Período Inválido";
    // Day/month carries no year, so 29 February is accepted.
    QTest::newRow("29 de fevereiro") << "01/02" << "29/02" << "";
    QTest::newRow("30 de fevereiro") << "01/02" << "30/02" << "Data Inválida";
    QTest::newRow("31 de abril") << "01/04" << "31/04" << "Data Inválida";
    // Giving only one end is rejected with this message.
    QTest::newRow("só o início") << "01/04" << "" << "Digite a data inicial e final do período";
    // Both empty is accepted.
    QTest::newRow("o ano todo") << "" << "" << "";
}

void TstRelProcessos::dialogoDiaMes()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, mensagem);
    // The dialog is built directly and its OK button clicked. chkOk records acceptance, and any
    // message is captured by the fixture's dialog seam.
    TfrmRlFDiaMes d;
    d.edtDataIni->setText(de);
    d.edtDataFim->setText(ate);
    d.btnOk->click();
    QCOMPARE(d.chkOk, mensagem.isEmpty());
    // A rejection shows exactly one message; an acceptance shows none.
    QCOMPARE(e->dialogos.textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
}

void TstRelProcessos::dialogoPeriodo_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<int>("andamentos");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QDate>("fimLido");
    // A count together with a date is refused; the user must pick one or the other.
    QTest::newRow("número e data") << "01/05/2024" << "" << 5
                                   << "Informe o período para os Andamentos ou o número de andamentos desejado no relatório."
                                   << QDate();
    QTest::newRow("só o fim") << "" << "10/05/2024" << 0 << "Digite a data inicial do período" << QDate();
    // Start without end is accepted, and the end is taken as today, which this fixture makes
    // 15/05/2024.
    QTest::newRow("início sem fim: até hoje") << "01/05/2024" << "" << 0 << "" << QDate(2024, 5, 15);
    QTest::newRow("invertido") << "10/05/2024" << "01/05/2024" << 0 << "Período Inválido" << QDate();
    // 31 February 2024 does not exist even in a leap year.
    QTest::newRow("data impossível") << "31/02/2024" << "01/03/2024" << 0 << "Data Inválida" << QDate();
    // A count alone, with no dates, is accepted and read back as the limit.
    QTest::newRow("cinco sem datas") << "" << "" << 5 << "" << QDate();
}

void TstRelProcessos::dialogoPeriodo()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(int, andamentos);
    QFETCH(QString, mensagem);
    QFETCH(QDate, fimLido);
    TfrmRlFPeriodo d;
    d.edtDataIni->setText(de);
    d.edtDataFim->setText(ate);
    d.speNAndam->setValue(andamentos);
    d.btnOk->click();
    QCOMPARE(d.chkOk, mensagem.isEmpty());
    QCOMPARE(e->dialogos.textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    // The values read back are only checked when the dialog accepted.
    if (d.chkOk) {
        QCOMPARE(d.dataF, fimLido);
        QCOMPARE(d.limite, andamentos);
    }
}

void TstRelProcessos::lancadorDeClientes()
{
    // The birthdays of March, printed twice; then the card of the current
    // company, a name with a quote, to a PDF-less preview-free printer.
    TFrmRlCli l(e->db);
    // Dynamic Qt property set on the launcher before it runs.
    l.setProperty("PessoaFisica", true);
    l.rgpOptRel->setItemIndex(8);
    l.speCopias->setValue(2);
    l.rgpDestino->setItemIndex(DestinoImpressora);
    // The callback answers the next screen shown. The reference dynamic_cast throws std::bad_cast
    // if a different dialog appears, which fails the test.
    e->dialogos.respondeTela([](QDialog &d) {
        auto &f = dynamic_cast<TfrmRlFDiaMes &>(d);
        f.edtDataIni->setText(QStringLiteral("01/03"));
        f.edtDataFim->setText(QStringLiteral("31/03"));
        f.btnOk->click();
        return int(QDialog::Accepted);
    });
    // Runs synchronously: the dialog answer, the report and the printing all happen before it
    // returns.
    l.btnOkClick();
    QCOMPARE(e->impressora.impressos.size(), 1);
    QCOMPARE(e->impressora.impressos.first().copies, 2);
    QCOMPARE(Nomeados(e->impressora.impressos.first(), QStringLiteral("qrdNome")), QStringList{"Álvaro Lima"});
    // The session flag must be true after a launch; it is checked again after a launch that stops
    // on its message.
    QVERIFY(Sessao->ImpressaoLivre);

    l.setProperty("PessoaFisica", false);
    // The card takes its client from the session's current person, so both fields are set before
    // clicking.
    Sessao->PessoaAtual = davila;
    Sessao->NomePessoaAtual = QStringLiteral("D'Ávila Ltda");
    l.rgpOptRel->setItemIndex(0);
    l.btnOkClick();
    QCOMPARE(e->impressora.impressos.size(), 2);
    QCOMPARE(Nomeados(e->impressora.impressos.last(), QStringLiteral("qrdNome")), QStringList{"D'Ávila Ltda"});

    // The blank card is previewed even with the printer chosen.
    l.rgpOptRel->setItemIndex(7);
    l.btnOkClick();
    // No new printout: this card went to a preview screen instead.
    QCOMPARE(e->impressora.impressos.size(), 2);
    // mostrados keeps every shown dialog with its type and text; the last one is the preview.
    QCOMPARE(e->dialogos.mostrados().last().tipo, QStringLiteral("tela"));
    QVERIFY(e->dialogos.mostrados().last().texto.contains(QStringLiteral("PreviewDialog")));
}

void TstRelProcessos::lancadorDeProcessos()
{
    TFrmRlProc l(e->db);
    l.rgpDestino->setItemIndex(DestinoImpressora);
    // An archived process without attachments.
    Sessao->ProcessoAtual = p3;
    l.rgpOptRel->setItemIndex(6);
    // Each click adds its message, so the two messages are expected in order.
    l.btnOkClick();
    l.rgpOptRel->setItemIndex(7);
    l.btnOkClick();
    QCOMPARE(e->dialogos.textos(),
             (QStringList{"Não é possível gerar relatório de apensos, pois o Processo Corrente não tem apensos.",
                          "Não é possível gerar relatório de apensos, pois o Processo Corrente não é apenso e não tem "
                          "apensos."}));
    // The family of an attached process is its origin's.
    e->dialogos.limpa();
    // p4 hangs from p2, which hangs from p1, so its family printout lists p1's whole family.
    Sessao->ProcessoAtual = p4;
    l.btnOkClick();
    QCOMPARE(e->impressora.impressos.size(), 1);
    QCOMPARE(Nomeados(e->impressora.impressos.last(), QStringLiteral("qrdNroProcesso")),
             (QStringList{"0001/24", "0002/24", "0004/24"}));

    // A filter that selects nothing stops with its message.
    l.rgpOptRel->setItemIndex(5);
    e->dialogos.respondeTela([](QDialog &d) {
        auto &f = dynamic_cast<TfrmRlFiltros &>(d);
        f.edtDataIni->setText(QStringLiteral("01/01/2020"));
        f.edtDataFim->setText(QStringLiteral("31/12/2020"));
        f.btnOk->click();
        return int(QDialog::Accepted);
    });
    l.btnOkClick();
    QCOMPARE(e->dialogos.textos().last(), QStringLiteral("Não há nenhum processo dentro das condições especificadas."));
    // The empty selection prints nothing, so the count stays at one.
    QCOMPARE(e->impressora.impressos.size(), 1);
    QVERIFY(Sessao->ImpressaoLivre);

    // The launcher's own destinations include the CSV export: the list's
    // columns and rows, UTF-8 with a BOM and ';'.
    QTemporaryDir pasta;
    // The file lives in the temporary directory and is removed with it when the test ends.
    const QString csv = pasta.filePath(QStringLiteral("processos.csv"));
    l.rgpDestino->setItemIndex(DestinoCsv);
    // The filter is accepted unchanged, so the export has the default selection with p1 first.
    e->dialogos.respondeTela([](QDialog &d) {
        dynamic_cast<TfrmRlFiltros &>(d).btnOk->click();
        return int(QDialog::Accepted);
    });
    // Supplies the file path the launcher asks for next.
    e->dialogos.respondeValor(csv);
    l.btnOkClick();
    QFile arquivo(csv);
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The three BOM bytes are dropped before decoding, and lines are split on CRLF.
    const QStringList linhas = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QVERIFY2(linhas.value(0).startsWith(QStringLiteral("Processo;Pasta;Cliente;Parte contrária")), qPrintable(linhas.value(0)));
    // The first data row is p1's, with ';' as the separator.
    QVERIFY(linhas.size() > 1 && linhas.at(1).startsWith(QStringLiteral("0001/24;")));
    // Exporting to CSV adds no printout.
    QCOMPARE(e->impressora.impressos.size(), 1);
}

int main(int argc, char **argv)
{
    // A QApplication is needed because the tests build widgets and dialogs.
    QApplication app(argc, argv);
    TstRelProcessos suite;
    // Runs the suite through runOnEngines instead of QTest::qExec, passing the command-line
    // arguments on.
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_relprocessos.moc"
