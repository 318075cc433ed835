// Mailing labels and statistics: the page geometry of a layout and of the
// position test, the checks of a layout (limits, rows and columns of at
// least one, a page that fits, one layout per name), the label texts by
// kind of client and chosen address, sender labels on each workstation's
// own work rows, the position test offered only for the printer; the
// statistics counts over a small office.
#include "escritoriorel.h"
#include "reports/frame/destino.h"
#include "reports/frame/grupoopcoes.h"
#include "reports/relatorios/etiquetas.h"
#include "reports/relatorios/fmestati.h"
#include "store/query.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace tvx;
using tvx::test::EscritorioRel;
using tvx::test::Nomeados;

namespace {

// A layout that ChecaEtiqueta accepts, as the "válida" row shows: two columns of ten labels. The
// check cases change one or two fields of it.
Etiqueta valida()
{
    Etiqueta e;
    e.Nome = QStringLiteral("Pimaco");
    e.MSup = 1.27;
    e.MEsq = 1;
    e.Altura = 2.54;
    e.DVert = 2.54;
    e.Larg = 8.89;
    e.DHoriz = 9.14;
    e.NCol = 2;
    e.NLin = 10;
    return e;
}

} // namespace

// Qt Test suite for labels and statistics. init gives each test a new EscritorioRel, and cleanup
// destroys it, which also uninstalls its printer.
class TstEtiquetas : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void geometria();
    void checaEtiqueta_data();
    void checaEtiqueta();
    void textosDasEtiquetas();
    void remetentePorEstacao();
    void testeDePosicao_data();
    void testeDePosicao();
    void telaDeLayouts();
    void estatisticas();

private:
    std::unique_ptr<EscritorioRel> e;
};

void TstEtiquetas::init()
{
    e = std::make_unique<EscritorioRel>();
}

void TstEtiquetas::cleanup()
{
    e.reset();
}

// Geometry comes out in millimetres from layout fields in centimetres. The continuous width is 2 ×
// 10 margin + 2 × 88.9 label + 2.5 gap = 200.3 mm, and the gap is 91.4 − 88.9.
void TstEtiquetas::geometria()
{
    Etiqueta continuo = valida();
    continuo.Matricial = true;
    const GeometriaEtiqueta c = ProcessaLbx(continuo);
    QCOMPARE(qRound(c.larguraPagina * 10), 2003);
    QCOMPARE(qRound(c.espacoColunas * 10), 25);
    // A continuous sheet is one row high (DVert, 25.4 mm) with no top margin.
    QCOMPARE(qRound(c.alturaPagina * 10), 254);
    QCOMPARE(c.margemSup, 0.0);

    const GeometriaEtiqueta folha = ProcessaLbx(valida());
    // A sheet's height is 2 × 12.7 margin + 10 × 25.4 rows = 279.4 mm.
    QCOMPARE(qRound(folha.alturaPagina * 10), 2794);
    QCOMPARE(qRound(folha.margemSup * 10), 127);

    // The built-in continuous sheets as their geometry says.
    QCOMPARE(qRound(ProcessaLbx(EtiquetaPadrao(3)).larguraPagina * 10), 1109);
    QCOMPARE(qRound(ProcessaLbx(EtiquetaPadrao(4)).larguraPagina * 10), 2003);
    QCOMPARE(qRound(ProcessaLbx(EtiquetaPadrao(5)).larguraPagina * 10), 2237);
    QCOMPARE(qRound(GeometriaTeste(EtiquetaPadrao(5)).larguraPagina * 10), 1196);

    // The label of the second column and second row of a sheet.
    QList<LinhasEtiqueta> tres;
    for (const char *n : {"Um", "Dois", "Três"})
        tres << LinhasEtiqueta{QString::fromUtf8(n), QStringLiteral("Rua"), QStringLiteral("Cidade - SP"),
                               QStringLiteral("01000-000 - Brasil")};
    // Three labels on the two-column layout fill the first two rows. A fourth slot shows with
    // empty text, as the comparison below expects.
    TFRlLbs folhaRel(e->db, valida(), tres);
    const report::PageModel m = folhaRel.GeraPaginas();
    QCOMPARE(m.pageCount(), 1);
    // The page width in points is converted back to millimetres: about 200 mm, matching
    // larguraPagina.
    QCOMPARE(qRound(m.layout.fullRectPoints().width() / 72.0 * 25.4), 200); // 200.3 mm
    const QList<const report::PageItem *> linhas1 = m.pages.first().itemsNamed(QStringLiteral("qrlLin1"));
    QStringList textos;
    for (const report::PageItem *i : linhas1)
        textos << i->text;
    QCOMPARE(textos, (QStringList{"Um", "Dois", "Três", ""}));
    // Second column: one label width plus the column space to the right.
    QCOMPARE(qRound((linhas1.at(1)->rect.left() - linhas1.at(0)->rect.left()) * 10), 914);
    // Second row: DVert below.
    QCOMPARE(qRound((linhas1.at(2)->rect.top() - linhas1.at(0)->rect.top()) * 10), 254);
    QCOMPARE(qRound(linhas1.at(0)->rect.left() * 10), 100 + 10);
}

void TstEtiquetas::checaEtiqueta_data()
{
    // caso picks which fields checaEtiqueta changes from valida(); mensagem is the expected text,
    // empty when the layout passes.
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("mensagem");
    const QString tamanhos = QStringLiteral("Conferir largura e altura da etiqueta!\rLargura da Etiqueta deve ser <= "
                                            "Dist.Horizontal,\rAltura da Etiqueta deve ser <= Dist.Vertical");
    const QString negativos = QStringLiteral("As margens e tamanhos da etiqueta não podem ter valores negativos.");
    const QString numero = QStringLiteral("Nro. de etiquetas inválido!\rLinhas/página deve ser <= 12\re Col./página deve "
                                          "ser <= 5");
    const QString minimo = QStringLiteral("Nro. de etiquetas inválido!\rLinhas/página e Col./página devem ser >= 1");
    const QString tamanho = QStringLiteral("Tamanho da etiqueta inválido!\rDist.Vertical e Altura podem ter no\rmáximo "
                                           "20 cm. e no mínimo 1 cm.,\rDist.Horiz. e Largura podem ter no\rmáximo 30 cm. e "
                                           "no mínimo 5 cm.");
    QTest::newRow("válida") << 0 << QString();
    QTest::newRow("largura maior que a distância") << 1 << tamanhos;
    // A top margin of exactly zero is answered with the negative-values message.
    QTest::newRow("margem zero") << 2 << negativos;
    QTest::newRow("13 linhas") << 3 << numero;
    QTest::newRow("6 colunas") << 4 << numero;
    // Twelve rows and five columns are the largest accepted counts, given narrow enough labels.
    QTest::newRow("12 linhas e 5 colunas") << 5 << QString();
    QTest::newRow("DVert 0,9") << 6 << tamanho;
    QTest::newRow("zero linhas") << 7 << minimo;
    QTest::newRow("zero colunas") << 8 << minimo;
    // Five columns of 20 cm labels exceed the 42 cm page limit, even though each size is within
    // its own limits.
    QTest::newRow("página que não cabe") << 9
                                         << QStringLiteral("As etiquetas não cabem na página!\rLargura e altura da página "
                                                           "(colunas, linhas, distâncias e margens) devem ser <= 42 cm");
    QTest::newRow("sem nome") << 10 << QStringLiteral("Entre com o nome da Etiqueta.");
}

void TstEtiquetas::checaEtiqueta()
{
    QFETCH(int, caso);
    QFETCH(QString, mensagem);
    Etiqueta x = valida();
    switch (caso) {
    // Case 1: a label 6 cm wide with only 5.5 cm between columns. Case 6: 0.9 cm, below the 1 cm
    // minimum for height and vertical distance.
    case 1: x.Larg = 6; x.DHoriz = 5.5; break;
    case 2: x.MSup = 0; break;
    case 3: x.NLin = 13; break;
    case 4: x.NCol = 6; break;
    case 5: x.NLin = 12; x.NCol = 5; x.DVert = 2.54; x.DHoriz = 5.5; x.Larg = 5; break;
    case 6: x.DVert = 0.9; x.Altura = 0.9; break;
    case 7: x.NLin = 0; break;
    case 8: x.NCol = 0; break;
    case 9: x.NCol = 5; x.DHoriz = 20; x.Larg = 20; break;
    // A name of blanks counts as no name.
    case 10: x.Nome = QStringLiteral("  "); break;
    default: break;
    }
    QCOMPARE(ChecaEtiqueta(x), mensagem);
}

void TstEtiquetas::textosDasEtiquetas()
{
    // Ana chooses the commercial address (CorrespResid false). Her label is headed by the firm,
    // then "A/C" and her name, then the firm address.
    e->cliente(QStringLiteral("Ana Firma"), false,
               {{QStringLiteral("Endereco"), QStringLiteral("Rua A, 1")}, {QStringLiteral("CorrespResid"), false}},
               {{QStringLiteral("Firma"), QStringLiteral("Firma X")}, {QStringLiteral("EnderFirma"), QStringLiteral("Av. B, 2")},
                {QStringLiteral("CEPFirma"), QStringLiteral("02000-000")}, {QStringLiteral("CidadeFirma"), QStringLiteral("Rio")},
                {QStringLiteral("UFFirma"), QStringLiteral("RJ")}, {QStringLiteral("PaisFirma"), QStringLiteral("Brasil")}});
    // Commercial address chosen but no postal code there: no label.
    e->cliente(QStringLiteral("Bia Sem CEP"), false,
               {{QStringLiteral("Endereco"), QStringLiteral("Rua C")}, {QStringLiteral("CEP"), QStringLiteral("03000-000")},
                {QStringLiteral("CorrespResid"), false}},
               {{QStringLiteral("EnderFirma"), QStringLiteral("Av. D")}});
    e->cliente(QStringLiteral("Caio D'Ávila"), false,
               {{QStringLiteral("Endereco"), QStringLiteral("Rua E")}, {QStringLiteral("CEP"), QStringLiteral("04000-000")},
                {QStringLiteral("Cidade"), QStringLiteral("Santos")}, {QStringLiteral("UF"), QStringLiteral("SP")},
                {QStringLiteral("Pais"), QStringLiteral("Brasil")}, {QStringLiteral("CorrespResid"), true}});
    // juridica is set to 0 in the filter; the three clients are all individuals.
    FiltroClientes c;
    c.juridica = 0;
    // Bia produces no label, so only two come back: Ana's from the firm address and Caio's from
    // his home address. Caio's has no country line of its own, and his country goes on the line
    // after the postal code.
    const QList<LinhasEtiqueta> todas = EtiquetasDeClientes(e->db, c, false);
    QCOMPARE(todas.size(), 2);
    QCOMPARE(todas.at(0), (QStringList{"Firma X", "A/C Ana Firma", "Av. B, 2", "02000-000 - Rio - RJ - Brasil"}));
    QCOMPARE(todas.at(1), (QStringList{"Caio D'Ávila", "Rua E", "Santos - SP", "04000-000 - Brasil"}));
    // Sheet 0 leaves the employer's country out.
    QCOMPARE(EtiquetasDeClientes(e->db, c, true).at(0).at(3), QStringLiteral("02000-000 - Rio - RJ"));
    // A range of one name with a quote.
    c.deNome = c.ateNome = QStringLiteral("Caio D'Ávila");
    QCOMPARE(EtiquetasDeClientes(e->db, c, false).size(), 1);
}

void TstEtiquetas::remetentePorEstacao()
{
    // The sender's data starts empty and is written as the only Config row.
    QCOMPARE(tvx::test::Conta(e->db, QStringLiteral("SELECT COUNT(*) FROM Config")), 0);
    tvx::test::Insere(e->db, QStringLiteral("Config"),
                      {{QStringLiteral("NomeCorresp"), QStringLiteral("Escritório Modelo")},
                       {QStringLiteral("EnderCorresp"), QStringLiteral("Rua F, 5")},
                       {QStringLiteral("CidadeCorresp"), QStringLiteral("Campinas")},
                       {QStringLiteral("UFCorresp"), QStringLiteral("SP")},
                       {QStringLiteral("CEPCorresp"), QStringLiteral("13000-000")}});
    // Another workstation holds its own work rows meanwhile.
    auto outra = e->base.outraEstacao();
    // The other workstation creates and fills its own Tempk work table before this one asks for
    // sender labels.
    outra->createWorkTable(tempkTableDef());
    tvx::test::Insere(*outra, QStringLiteral("Tempk"), {{QStringLiteral("Nome"), QStringLiteral("Da outra estação")}});
    // Five copies of the sender label are asked for. The last line is only the postal code, since
    // no country was given.
    const QList<LinhasEtiqueta> cinco = EtiquetasDoRemetente(e->db, 5);
    QCOMPARE(cinco.size(), 5);
    QCOMPARE(cinco.first(), (QStringList{"Escritório Modelo", "Rua F, 5", "Campinas - SP", "13000-000"}));
    // After the labels, this connection keeps no Tempk definition, and the other workstation's
    // single row is still there.
    QVERIFY(!e->db.findTableDef(QStringLiteral("Tempk")));
    QCOMPARE(tvx::test::Conta(*outra, QStringLiteral("SELECT COUNT(*) FROM Tempk")), 1);
}

void TstEtiquetas::testeDePosicao_data()
{
    // folha is the row picked in the layout list; the row names call 4 continuous and 1 a sheet.
    QTest::addColumn<int>("folha");
    QTest::addColumn<int>("destino");
    QTest::addColumn<bool>("oferece");
    QTest::newRow("contínuo na impressora") << 4 << int(DestinoImpressora) << true;
    QTest::newRow("contínuo na tela") << 4 << int(DestinoTela) << false;
    QTest::newRow("folha na impressora") << 1 << int(DestinoImpressora) << false;
}

void TstEtiquetas::testeDePosicao()
{
    QFETCH(int, folha);
    QFETCH(int, destino);
    QFETCH(bool, oferece);
    e->cliente(QStringLiteral("Caio"), false,
               {{QStringLiteral("Endereco"), QStringLiteral("Rua E")}, {QStringLiteral("CEP"), QStringLiteral("04000-000")},
                {QStringLiteral("CorrespResid"), true}});
    TFrmRlOpt opt(e->db);
    opt.MalaDireta = true;
    opt.Clientes.juridica = 0;
    opt.Destino = destino;
    opt.lbxEtiqueta->setCurrentRow(folha);
    // Yes to the test, yes to another, then no.
    e->dialogos.responde(Resposta::Sim);
    e->dialogos.responde(Resposta::Sim);
    e->dialogos.responde(Resposta::Nao);
    opt.btnOkClick();
    const int testes = oferece ? 2 : 0;
    // Sending to the screen prints nothing through the printer fixture. On the printer, the real
    // labels come after any tests.
    const int impressos = destino == DestinoImpressora ? testes + 1 : 0;
    QCOMPARE(e->impressora.impressos.size(), impressos);
    if (oferece) {
        // A test printout fills the first line with Xs instead of client data.
        QCOMPARE(Nomeados(e->impressora.impressos.first(), QStringLiteral("qrlLin1")).first(),
                 QStringLiteral("XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"));
        QCOMPARE(e->dialogos.textos().mid(0, 2),
                 (QStringList{"Deseja Testar o posicionamento da Impressora ?", "Continua Teste ?"}));
    }
    if (impressos)
        QCOMPARE(Nomeados(e->impressora.impressos.last(), QStringLiteral("qrlLin1")).first(), QStringLiteral("Caio"));
}

void TstEtiquetas::telaDeLayouts()
{
    // FormActivate is called before editing, as the screen would be shown. Decimal fields are
    // typed with commas.
    TfrmDefLb tela(e->db);
    tela.FormActivate();
    auto preenche = [&](const QString &nome, int linhas) {
        tela.SBNovoClick();
        tela.edtNome->setText(nome);
        tela.edtMSup->setText(QStringLiteral("1,27"));
        tela.edtMEsq->setText(QStringLiteral("1"));
        tela.edtAlt->setText(QStringLiteral("2,54"));
        tela.edtDVert->setText(QStringLiteral("2,54"));
        tela.edtLarg->setText(QStringLiteral("8,89"));
        tela.edtDHoriz->setText(QStringLiteral("9,14"));
        tela.speLin->setValue(linhas);
        tela.speCol->setValue(2);
        // SBGravarClick returns whether the layout was saved.
        return tela.SBGravarClick();
    };
    QVERIFY(preenche(QStringLiteral("Pimaco"), 10));
    QCOMPARE(tvx::test::Conta(e->db, QStringLiteral("SELECT COUNT(*) FROM Etiqueta WHERE NLin = 10 AND NCol = 2")), 1);
    // A second layout of the same name, then one with no rows.
    QVERIFY(!preenche(QStringLiteral("Pimaco"), 10));
    QCOMPARE(e->dialogos.textos().last(), QStringLiteral("Etiqueta já cadastrada."));
    tela.SBIgnorarClick();
    // Zero rows are refused with the same message ChecaEtiqueta gives, and the table still holds
    // one layout.
    QVERIFY(!preenche(QStringLiteral("Outra"), 0));
    QCOMPARE(e->dialogos.textos().last(),
             QStringLiteral("Nro. de etiquetas inválido!\rLinhas/página e Col./página devem ser >= 1"));
    tela.SBIgnorarClick();
    QCOMPARE(tvx::test::Conta(e->db, QStringLiteral("SELECT COUNT(*) FROM Etiqueta")), 1);
    // The label dialog lists it after the six built-in sheets.
    TFrmRlOpt opt(e->db);
    // The label dialog lists six built-in sheets, then the saved layout at index 6.
    QCOMPARE(opt.lbxEtiqueta->count(), 7);
    QCOMPARE(opt.lbxEtiqueta->item(6)->text(), QStringLiteral("Pimaco"));
}

void TstEtiquetas::estatisticas()
{
    TFmEstati vazia(e->db);
    vazia.MostraEstatistica();
    // Ana and Bruno of the fixture; the blank user row is nobody.
    const QStringList inicio{vazia.lblPFisica->text(), vazia.lblPJuridica->text(), vazia.lblProcAtivo->text(),
                             vazia.lblProcMorto->text(), vazia.lblAndam->text(), vazia.lblUsuario->text()};
    QCOMPARE(inicio, (QStringList{"0", "0", "0", "0", "0", "2"}));

    // Six individuals and four companies, the last company being the client of both processes, one
    // of them archived.
    for (int i = 0; i < 6; ++i)
        e->cliente(QStringLiteral("Pessoa %1").arg(i), false);
    double empresa = 0;
    for (int i = 0; i < 4; ++i)
        empresa = e->cliente(QStringLiteral("Empresa %1").arg(i), true);
    const double p = e->processo(QStringLiteral("1/24"), {}, {empresa});
    e->processo(QStringLiteral("2/24"), {{QStringLiteral("Morto"), true}}, {empresa});
    // The single ProcAnd row is what the entries count shows as 1.
    tvx::test::Insere(e->db, QStringLiteral("ProcAnd"), {{QStringLiteral("SeqProcesso"), p}});
    TFmEstati tela(e->db);
    tela.MostraEstatistica();
    QCOMPARE((QStringList{tela.lblPFisica->text(), tela.lblPJuridica->text(), tela.lblProcAtivo->text(),
                          tela.lblProcMorto->text(), tela.lblAndam->text()}),
             (QStringList{"6", "4", "1", "1", "1"}));
    // Archived on another workstation: seen at the next computation.
    auto outra = e->base.outraEstacao();
    // The archive runs on another connection through a Query with named parameters. A second
    // MostraEstatistica recomputes and moves p from 1 active to 2 archived.
    store::Query arquiva(*outra, QStringLiteral("UPDATE Processo SET Morto = :M WHERE SeqProcesso = :S"));
    arquiva.setParam(QStringLiteral("M"), true);
    arquiva.setParam(QStringLiteral("S"), p);
    arquiva.exec();
    tela.MostraEstatistica();
    QCOMPARE(tela.lblProcAtivo->text(), QStringLiteral("0"));
    QCOMPARE(tela.lblProcMorto->text(), QStringLiteral("2"));
}

int main(int argc, char **argv)
{
    // A QApplication is created first because the tests build widgets.
    QApplication app(argc, argv);
    TstEtiquetas suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_etiquetas.moc"
