// The report engine and the office frame: header and footer from Config,
// the header switch, pages of a grouped list, copies, PDF files and the
// print-idle flag.
#include "ui/dialogos.h"
#include "reports/engine/render.h"
#include "reports/frame/destino.h"
#include "reports/frame/grupoopcoes.h"
#include "reports/frame/progresso.h"
#include "reports/frame/relatorio.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/errors.h"
#include "store/table.h"
#include "testdb.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QDir>
#include <QTest>
#include <stdexcept>

using namespace tvx;
using namespace tvx::report;
using tvx::test::TestDatabase;

namespace {

// Qt Test cases for the report frame and its engine, covering the header, the footer, the header
// switch, grouped lists, sub-details and each output destination. Before each test, init installs
// the scripted dialog responder, fixes the clock and sets Sessao->ImpressaoLivre; cleanup removes
// the installed printer and dialogs. Most tests follow the same path: gravaConfig writes one
// Config row, gravaFeriados fills Feriado, and relatorioFeriados or relatorioLongo builds a
// TFRlBase. The test then either inspects the PageModel from GeraPaginas by item name, or runs
// Executa against a PDF-writing printer and scripted dialogs and checks the files and messages
// left behind.
const QString kEscritorio = QStringLiteral("Silva & Souza Advogados");

// Counts page objects in a PDF file, or returns -1 when the file cannot be opened or lacks the
// %PDF signature. `[^s]` keeps the /Pages tree node out of the count. fromLatin1 maps each byte to
// one character, so binary streams cannot break the text scan.
int paginasPdf(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    if (!pdf.startsWith("%PDF"))
        return -1;
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral(R"(/Type\s*/Page[^s])"))));
}

// Builds an 80 by 40 dark blue PNG in memory, used as the Logotipo column so the header has an
// image to place.
QByteArray logoPng()
{
    QImage img(80, 40, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Prints the way the program does, into a PDF-format printer.
class ImpressoraPdf : public Impressora {
public:
    // Output file; it must be set before the printer is installed and Executa runs.
    QString arquivo;
    // Stays 0 until imprime is called, so a test can tell whether printing was reached and how
    // many copies the page model asked for.
    int copias = 0;
    // Records the requested copies, then hands the pages to the shared print routine with a
    // high-resolution PDF printer. That printer makes no copies itself, so repeated pages show up
    // in the file.
    bool imprime(const PageModel &paginas) override
    {
        copias = paginas.copies;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(arquivo);
        return print(printer, paginas);
    }
};

} // namespace

class TstRelatorio : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before every test function and cleanup after it, so each test starts with
    // a fresh database, empty dialog scripts and a fixed clock.
    void init();
    void cleanup();

    // Each `_data` slot declares columns and rows that Qt Test feeds, one row at a time, to the
    // slot of the same name through QFETCH.
    void cabecalho_data();
    void cabecalho();
    void rodape_data();
    void rodape();
    void cabecalhoOpcional_data();
    void cabecalhoOpcional();
    void listaAgrupadaEmDuasPaginas();
    void subDetalhe();
    void copiasNaImpressora_data();
    void copiasNaImpressora();
    void salvaComoPdf();
    void paginasEmFluxo();
    void longoParaPdfPaginaAPagina();
    void cancelaSemDeixarNada_data();
    void cancelaSemDeixarNada();
    void visualizacaoComImpressaoOcupada();
    void impressaoLivreRestaurada_data();
    void impressaoLivreRestaurada();

private:
    // Owns the test database; m_db is a workstation connection taken from it, so it is released
    // first in cleanup.
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<store::Database> m_db;
    // Scripted dialog responder: tests queue answers (respondeTela, respondeValor, responde) and
    // later read back the texts and kinds of every dialog shown.
    DialogosRoteiro m_dialogos;
    // Lives as long as the suite object, so files from different tests share one folder; the
    // copies test puts the copy count in the file name to keep its rows apart.
    QTemporaryDir m_dir;

    void gravaConfig(const QVariantMap &valores);
    void gravaFeriados();
    // The list of holidays grouped by month, over the Feriado opening.
    std::unique_ptr<TFRlBase> relatorioFeriados(store::Table &tbl);
    // A list of `linhas` numbered lines from an iterator that counts the
    // rows it has been asked for.
    std::unique_ptr<TFRlBase> relatorioLongo(int linhas, int &lidas);
};

void TstRelatorio::init()
{
    // A new database per test, so each test's Config and Feriado rows never leak into the next.
    m_tdb = std::make_unique<TestDatabase>();
    m_db = m_tdb->workstation();
    m_dialogos.limpa();
    instalaDialogos(&m_dialogos);
    // A fixed clock makes the printed date in the footer predictable, as rodape checks.
    Relogio::fixar(QDateTime(QDate(2024, 5, 15), QTime(10, 30)));
    // Every test starts with printing idle; several tests assert the flag is true again after the
    // report ends or fails.
    Sessao->ImpressaoLivre = true;
}

void TstRelatorio::cleanup()
{
    // Uninstall the printer and dialogs first: the installed printer is a local of the test that
    // has already returned.
    instalaImpressora(nullptr);
    instalaDialogos(nullptr);
    Relogio::liberar();
    // The connection is dropped before the database that produced it, the reverse of the order
    // init creates them.
    m_db.reset();
    m_tdb.reset();
}

void TstRelatorio::gravaConfig(const QVariantMap &valores)
{
    // Defaults for every column the header and footer read; keys in `valores` replace them, so a
    // test states only what it varies.
    QVariantMap v{{"Rodape", kEscritorio}, {"TemCabec", true},        {"RodapeFonte", "Arial"},
                  {"RodapeSize", 14},      {"RodapeAlign", "C"},       {"RodapeNegrito", true},
                  {"CabecFonte", "Arial"}, {"CabecSize", 10},          {"CabecAlign", "C"},
                  {"EnderCorresp", "Rua Direita, 10"}, {"CidadeCorresp", "Santos"}, {"UFCorresp", "SP"},
                  {"CEPCorresp", "11010-000"}};
    // QVariantMap::insert overwrites an existing key, so a value such as {"TemCabec", false} wins
    // over the default true.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        v.insert(it.key(), it.value());
    store::Table cfg(*m_db, QStringLiteral("Config"));
    cfg.open();
    // Writes a single new row holding the merged values; an empty map still writes the full set of
    // defaults.
    cfg.insert();
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        cfg.setValue(it.key(), it.value());
    cfg.post();
}

void TstRelatorio::gravaFeriados()
{
    // 30 in January, 30 in February, 20 in March, written out of order.
    store::Table f(*m_db, QStringLiteral("Feriado"));
    f.open();
    // Months are written in the order 3, 1, 2 and days from high to low, so correct output order
    // can only come from the index set in relatorioFeriados.
    const QList<QPair<int, int>> meses{{3, 20}, {1, 30}, {2, 30}};
    for (const auto &[mes, quantos] : meses) {
        for (int dia = quantos; dia >= 1; --dia) {
            f.append();
            f.setValue(QStringLiteral("Dia"), dia);
            f.setValue(QStringLiteral("Mes"), mes);
            f.setValue(QStringLiteral("Ano"), 2024);
            f.setValue(QStringLiteral("Fixo"), true);
            // Zero-padded description, e.g. day 5 of month 3 gives "Feriado 05/03";
            // listaAgrupadaEmDuasPaginas rebuilds the same strings in sorted order.
            f.setValue(QStringLiteral("Descricao"), QStringLiteral("Feriado %1/%2").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0')));
            f.post();
        }
    }
}

// `tbl` is captured by reference in the field lambdas and the TableSource, so the caller's table
// must outlive the returned report; the tests declare it before the report for that reason.
std::unique_ptr<TFRlBase> TstRelatorio::relatorioFeriados(store::Table &tbl)
{
    // Sorting on Mes then Dia turns the scrambled insert order into month-by-month, day-by-day
    // rows, which the grouping on Mes needs.
    tbl.setIndexFields({QStringLiteral("Mes"), QStringLiteral("Dia")});
    auto rel = std::make_unique<TFRlBase>(*m_db, QStringLiteral("Relação de Feriados"));
    Report &r = rel->QuickReport1;
    rel->qrbPHeaderD->addText(QStringLiteral("Dia"), {0, 0, 15, 5});
    rel->qrbPHeaderD->addText(QStringLiteral("Descrição"), {20, 0, 100, 5});
    // Page-of-pages needs the total page count, which is why the engine counts pages before
    // handing them over (see paginasEmFluxo); the page text reads e.g. "Folha 1 de 2".
    rel->qrbPHeaderD->addSystemData(SystemData::PageOfPages, {140, 0, 50, 5}, QStringLiteral("Folha "), QStringLiteral("folha"));

    Group &mes = r.addGroup(QStringLiteral("Mes"), 7, 6, QStringLiteral("mes"));
    mes.header->addField([&tbl] { return QStringLiteral("Mês %1").arg(tbl.asInteger(QStringLiteral("Mes"))); },
                         {0, 1, 60, 5}, QStringLiteral("mesCabec"));
    // Shared so both band callbacks and the footer field, which outlive this function, see one
    // counter.
    auto noMes = std::make_shared<int>(0);
    // Reset at each group header, so the footer count is per month and not running over the whole
    // list.
    mes.header->beforePrint = [noMes](Band &, bool &) { *noMes = 0; };
    // Read from the source: the footer must still see the group's last row.
    mes.footer->addField([&tbl, noMes] {
        return QStringLiteral("%1 feriados no mês %2").arg(*noMes).arg(tbl.asInteger(QStringLiteral("Mes")));
    }, {20, 0, 100, 5}, QStringLiteral("mesRodape"));

    Band &det = r.addBand(BandKind::Detail, 4.5, QStringLiteral("detalhe"));
    det.addField(QStringLiteral("Dia"), {0, 0, 15, 4.5});
    det.addField(QStringLiteral("Descricao"), {20, 0, 100, 4.5}, QStringLiteral("descricao"));
    // Counts each detail row printed in the current month; for March it reaches 20 before the
    // footer prints "20 feriados no mês 3".
    det.beforePrint = [noMes](Band &, bool &) { ++*noMes; };

    Band &sum = r.addBand(BandKind::Summary, 8, QStringLiteral("resumo"));
    // DetailCount prints the number of detail rows over the whole report, 80 with gravaFeriados'
    // data.
    sum.addSystemData(SystemData::DetailCount, {0, 2, 100, 5}, QStringLiteral("Total de feriados: "), QStringLiteral("total"));
    r.setDataSource(std::make_unique<TableSource>(tbl));
    return rel;
}

// `lidas` is held by reference in the callbacks, so the caller's int must outlive the report. It
// always equals the number of rows the source has been moved onto.
std::unique_ptr<TFRlBase> TstRelatorio::relatorioLongo(int linhas, int &lidas)
{
    auto rel = std::make_unique<TFRlBase>(*m_db, QStringLiteral("Relação longa"));
    Band &det = rel->QuickReport1.addBand(BandKind::Detail, 5, QStringLiteral("detalhe"));
    det.addField(QStringLiteral("Linha"), {0, 0, 60, 5}, QStringLiteral("linha"));
    auto pos = std::make_shared<int>(0);
    CallbackSource::Callbacks cb;
    // Positioning on the first row counts as reading it, so lidas starts at 1.
    cb.first = [pos, &lidas] { *pos = 0; lidas = 1; };
    // After each move lidas is pos + 1, capped at linhas. With 3000 lines, after five moves pos is
    // 5 and lidas is 6; at the end pos is 3000 and lidas stays 3000.
    cb.next = [pos, &lidas, linhas] { lidas = qMin(linhas, ++*pos + 1); };
    cb.eof = [pos, linhas] { return *pos >= linhas; };
    // Every field reads the same value, e.g. pos 0 yields "Linha 1"; the field name is ignored.
    cb.value = [pos](const QString &) { return QVariant(QStringLiteral("Linha %1").arg(*pos + 1)); };
    rel->QuickReport1.setDataSource(std::make_unique<CallbackSource>(cb));
    return rel;
}

// ---- header ----------------------------------------------------------------------

void TstRelatorio::cabecalho_data()
{
    QTest::addColumn<QString>("align");
    QTest::addColumn<bool>("negrito");
    QTest::addColumn<bool>("italico");
    QTest::addColumn<bool>("sublinhado");
    QTest::addColumn<double>("cor");
    QTest::addColumn<bool>("logo");
    QTest::addColumn<int>("alinhamento");
    QTest::addColumn<QColor>("corEsperada");

    // The last column is the colour the test expects from CabecColor: 0 gives black, 255 gives
    // red, 16711680.9 gives blue, so the fraction must be dropped before the colour is split.
    QTest::newRow("centro, negrito, sem logo") << "C" << true << false << false << 0.0 << false << int(Qt::AlignHCenter) << QColor(Qt::black);
    QTest::newRow("direita, itálico e sublinhado, vermelho") << "R" << false << true << true << 255.0 << false << int(Qt::AlignRight) << QColor(255, 0, 0);
    // Any alignment code other than those handled falls back to left, as "X" shows.
    QTest::newRow("código desconhecido alinha à esquerda") << "X" << false << false << false << 16711680.9 << false << int(Qt::AlignLeft) << QColor(0, 0, 255);
    QTest::newRow("com logo") << "L" << true << true << false << 32768.0 << true << int(Qt::AlignLeft) << QColor(0, 128, 0);
}

void TstRelatorio::cabecalho()
{
    QFETCH(QString, align);
    QFETCH(bool, negrito);
    QFETCH(bool, italico);
    QFETCH(bool, sublinhado);
    QFETCH(double, cor);
    QFETCH(bool, logo);
    QFETCH(int, alinhamento);
    QFETCH(QColor, corEsperada);

    // The stored header text uses "\r\n" line breaks; the page item is expected to carry "\n"
    // only.
    QVariantMap cfg{{"Cabec", "OAB/SP 12.345\r\nAtendimento com hora marcada"},
                    {"CabecAlign", align},      {"CabecNegrito", negrito},   {"CabecItalico", italico},
                    {"CabecSublinhado", sublinhado}, {"CabecColor", cor},    {"CabecSize", 9.8},
                    // The first line is designed bold: not bold, italic leaves it italic only.
                    {"RodapeNegrito", false},   {"RodapeItalico", true},     {"RodapeAlign", "R"}};
    // Only the logo row stores an image; in the others Logotipo is left out of the map, so no
    // image item is expected.
    if (logo)
        cfg.insert(QStringLiteral("Logotipo"), logoPng());
    gravaConfig(cfg);

    TFRlBase rel(*m_db, QStringLiteral("Relação de Assuntos"));
    const PageModel m = rel.GeraPaginas();
    // TFRlBase with no bands added still produces one page holding the frame's own header and
    // footer.
    QCOMPARE(m.pageCount(), 1);
    const Page &p = m.pages.first();
    const PageItem *empresa = p.item(QStringLiteral("qrdEmpresa"));
    const PageItem *cabec = p.item(QStringLiteral("qrdcabec"));
    QVERIFY(empresa && cabec);

    // The office name comes from the Rodape column and its style from the Rodape* columns, not
    // from the Cabec* ones.
    QCOMPARE(empresa->text, kEscritorio);
    QCOMPARE(empresa->alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QVERIFY(!empresa->font.bold());
    QVERIFY(empresa->font.italic());
    // From the default RodapeSize 14 in gravaConfig.
    QCOMPARE(empresa->font.pointSize(), 14);

    QCOMPARE(cabec->text, QStringLiteral("OAB/SP 12.345\nAtendimento com hora marcada"));
    QCOMPARE(int(cabec->alignment & Qt::AlignHorizontal_Mask), alinhamento);
    QCOMPARE(cabec->font.bold(), negrito);
    QCOMPARE(cabec->font.italic(), italico);
    QCOMPARE(cabec->font.underline(), sublinhado);
    // CabecSize 9.8 is expected to print at 9 points, so the size is truncated, not rounded.
    QCOMPARE(cabec->font.pointSize(), 9);
    QCOMPARE(cabec->color, corEsperada);
    // Two lines: the item grows, and the rule under the header moves down with it.
    QVERIFY2(cabec->rect.height() > 7, qPrintable(QString::number(cabec->rect.height())));
    const PageItem *regua = p.item(QStringLiteral("qrsCabec"));
    // A tolerance of 0.01 mm absorbs floating-point error in the layout positions.
    QVERIFY(regua && regua->rect.top() >= cabec->rect.bottom() - 0.01);
    const PageItem *titulo = p.item(QStringLiteral("QRLabel1"));
    QVERIFY(titulo && titulo->rect.top() >= regua->rect.bottom() - 0.01);

    // The printable rect's left edge in millimetres is the page margin that texts start from when
    // no logo is present.
    const double margem = m.layout.paintRect(QPageLayout::Millimeter).left();
    const PageItem *img = p.item(QStringLiteral("qrdLogotipo"));
    if (logo) {
        QVERIFY(img && !img->image.isNull());
        // With a logo, both the office name and the header lines are shifted to start right of the
        // image.
        QVERIFY(empresa->rect.left() > img->rect.right());
        QVERIFY(cabec->rect.left() > img->rect.right());
    } else {
        // Without a logo the texts use the whole width of the band.
        QVERIFY(!img);
        QVERIFY(empresa->rect.left() < margem + 3);
        QVERIFY(cabec->rect.left() < margem + 3);
        QVERIFY(cabec->rect.width() > rel.LarguraUtil() - 5);
    }
}

// ---- footer ----------------------------------------------------------------------

void TstRelatorio::rodape_data()
{
    // Eight values per row, in the order of `nomes` in rodape; an empty string is stored as a null
    // column.
    QTest::addColumn<QStringList>("campos"); // Ender, Cidade, UF, CEP, DDD, Fone, Fax, Email
    QTest::addColumn<QString>("linha1");
    QTest::addColumn<QString>("linha2");

    QTest::newRow("tudo preenchido")
        << QStringList{"Rua Direita, 10", "Santos", "SP", "11010-000", "13", "3222-1111", "3222-2222", "adv@silva.com.br"}
        << "Rua Direita, 10 - Santos - SP - 11010-000"
        << "Fone: 13   3222-1111     Fax: 3222-2222     E-mail: adv@silva.com.br";
    QTest::newRow("sem fone, com DDD e fax")
        << QStringList{"Rua Direita, 10", "Santos", "SP", "11010-000", "13", "", "3222-2222", "adv@silva.com.br"}
        << "Rua Direita, 10 - Santos - SP - 11010-000" << "Fax: 13 3222-2222     E-mail: adv@silva.com.br";
    QTest::newRow("sem fone nem DDD, com fax")
        << QStringList{"Rua Direita, 10", "", "SP", "", "", "", "3222-2222", ""}
        << "Rua Direita, 10 -  - SP - " << "Fax: 3222-2222     ";
    QTest::newRow("só fone") << QStringList{"", "Santos", "", "", "13", "3222-1111", "", ""}
                             << " - Santos -  - " << "Fone: 13   3222-1111     ";
    QTest::newRow("tudo vazio") << QStringList{"", "", "", "", "", "", "", ""} << " -  -  - " << "";
}

void TstRelatorio::rodape()
{
    QFETCH(QStringList, campos);
    QFETCH(QString, linha1);
    QFETCH(QString, linha2);
    const QStringList nomes{"EnderCorresp", "CidadeCorresp", "UFCorresp", "CEPCorresp", "DDD", "Fone", "Fax", "Email"};
    QVariantMap cfg;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        cfg.insert(nomes.at(i), campos.at(i).isEmpty() ? QVariant() : QVariant(campos.at(i)));
    gravaConfig(cfg);

    TFRlBase rel(*m_db, QStringLiteral("Relação de Usuários"));
    const PageModel m = rel.GeraPaginas();
    const Page &p = m.pages.first();
    QCOMPARE(p.item(QStringLiteral("qrlRodape"))->text, linha1);
    QCOMPARE(p.item(QStringLiteral("qrlRodape2"))->text, linha2);
    // Date and page number come from system-data items on every page.
    QCOMPARE(p.item(QStringLiteral("QRSysData3"))->text, QStringLiteral("15/05/2024"));
    QCOMPARE(p.item(QStringLiteral("QRSysData1"))->text, QStringLiteral("Página 1"));
}

// ---- header switch ---------------------------------------------------------------

void TstRelatorio::cabecalhoOpcional_data()
{
    QTest::addColumn<bool>("temCabec");
    QTest::addColumn<bool>("consulta");
    QTest::addColumn<bool>("imprimeCabecalho");
    // With ConsultaTemCabec on, the Config TemCabec value decides; with it off, the header prints
    // whatever TemCabec says.
    QTest::newRow("relatório que consulta, TemCabec desligado") << false << true << false;
    QTest::newRow("relatório que consulta, TemCabec ligado") << true << true << true;
    QTest::newRow("relatório que não consulta") << false << false << true;
}

void TstRelatorio::cabecalhoOpcional()
{
    QFETCH(bool, temCabec);
    QFETCH(bool, consulta);
    QFETCH(bool, imprimeCabecalho);
    // "Linha 2" is put in Cabec so the header lines can be found by text on each page.
    gravaConfig({{"TemCabec", temCabec}, {"Cabec", "Linha 2"}});
    gravaFeriados();
    store::Table tbl(*m_db, QStringLiteral("Feriado"));
    auto rel = relatorioFeriados(tbl);
    rel->ConsultaTemCabec = consulta;
    const PageModel m = rel->GeraPaginas();
    // At least two pages, so the header rule is checked on a page after the first as well.
    QVERIFY(m.pageCount() >= 2);
    const double topo = m.layout.paintRect(QPageLayout::Millimeter).top();
    for (const Page &p : m.pages) {
        QCOMPARE(p.item(QStringLiteral("qrdEmpresa")) != nullptr, imprimeCabecalho);
        QCOMPARE(p.texts().contains(QStringLiteral("Linha 2")), imprimeCabecalho);
        // The footer prints whatever the switch says.
        QVERIFY(p.item(QStringLiteral("qrlRodape")));
    }
    const PageItem *titulo = m.pages.first().item(QStringLiteral("QRLabel1"));
    QVERIFY(titulo);
    // Without the header, the report title moves up to within 2 mm of the top of the printable
    // area.
    QCOMPARE(titulo->rect.top() < topo + 2, !imprimeCabecalho); // the title moves up to the margin
}

// ---- the engine over a table -----------------------------------------------------

void TstRelatorio::listaAgrupadaEmDuasPaginas()
{
    // An empty map writes the defaults, with the header on.
    gravaConfig({});
    gravaFeriados();
    store::Table tbl(*m_db, QStringLiteral("Feriado"));
    auto rel = relatorioFeriados(tbl);
    const PageModel m = rel->GeraPaginas();
    // 80 details, 3 group headers and footers and the summary fill exactly two pages with these
    // band heights.
    QCOMPARE(m.pageCount(), 2);

    QStringList esperados;
    // Expected order after sorting: every day of January, then February, then March, e.g. "Feriado
    // 01/01" first and "Feriado 20/03" last.
    for (const auto &[mes, quantos] : QList<QPair<int, int>>{{1, 30}, {2, 30}, {3, 20}})
        for (int dia = 1; dia <= quantos; ++dia)
            esperados << QStringLiteral("Feriado %1/%2").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0'));

    QStringList descricoes, grupos;
    // The footer rule's top on page 1 is the reference every page must match.
    const double rodapeTopo = m.pages.first().item(QStringLiteral("qrsRodape"))->rect.top();
    const double base = m.layout.paintRect(QPageLayout::Millimeter).bottom();
    for (qsizetype n = 0; n < m.pages.size(); ++n) {
        const Page &p = m.pages.at(n);
        const QStringList t = p.texts();
        QCOMPARE(p.item(QStringLiteral("QRSysData1"))->text, QStringLiteral("Página %1").arg(n + 1));
        QCOMPARE(p.item(QStringLiteral("folha"))->text, QStringLiteral("Folha %1 de 2").arg(n + 1));
        QCOMPARE(p.item(QStringLiteral("qrdEmpresa"))->text, kEscritorio);
        // The column headings belong to the page header, so they repeat once per page while the
        // title appears only on page 1.
        QCOMPARE(t.count(QStringLiteral("Descrição")), 1);
        QCOMPARE(t.contains(QStringLiteral("Relação de Feriados")), n == 0);
        // The office header, then the title, then the column headings.
        QVERIFY(t.indexOf(kEscritorio) < t.indexOf(QStringLiteral("Descrição")));
        double fundo = 0;
        for (const PageItem &i : p.items) {
            // Footer items are skipped, since they are expected to sit below the body; every other
            // item must end above the footer rule.
            if (i.band == BandKind::PageFooter)
                continue;
            fundo = qMax(fundo, i.rect.bottom());
            if (i.name == QLatin1String("descricao"))
                descricoes << i.text;
            if (i.name == QLatin1String("mesCabec") || i.name == QLatin1String("mesRodape"))
                grupos << i.text;
        }
        // Nothing runs into the footer, which sits at the foot of every page.
        QVERIFY2(fundo <= rodapeTopo + 0.01, qPrintable(QStringLiteral("página %1: %2").arg(n + 1).arg(fundo)));
        QCOMPARE(p.item(QStringLiteral("qrsRodape"))->rect.top(), rodapeTopo);
        // The page number must stay inside the printable area, not past the bottom margin.
        QVERIFY(p.item(QStringLiteral("QRSysData1"))->rect.bottom() <= base + 0.01);
    }
    QCOMPARE(descricoes, esperados);
    // Each group prints its header before its rows and its footer after, and the footer count is
    // correct even across the page break.
    QCOMPARE(grupos, QStringList({"Mês 1", "30 feriados no mês 1", "Mês 2", "30 feriados no mês 2", "Mês 3",
                                  "20 feriados no mês 3"}));
    // The page broke inside the list; the summary follows the last row.
    QVERIFY(m.pageOf(esperados.first()) == 0 && m.pageOf(esperados.last()) == 1);
    const QStringList ultima = m.pages.last().texts();
    QCOMPARE(m.pageOf(QStringLiteral("Total de feriados: 80")), 1);
    // The summary comes after the last group footer on the last page.
    QVERIFY(ultima.indexOf(QStringLiteral("Total de feriados: 80")) > ultima.indexOf(QStringLiteral("20 feriados no mês 3")));
}

void TstRelatorio::subDetalhe()
{
    // Bia has no processes, which shows that an empty sub-detail prints neither its header nor its
    // footer.
    const QHash<QString, QStringList> processos{{"Ana", {"0001/2024", "0002/2024"}}, {"Bia", {}}, {"Caio", {"0003/2024"}}};
    Report r;
    // Ownership passes to the report below; the raw pointer stays valid for the lambdas while `r`
    // lives.
    auto *clientes = new ListSource({{{"Nome", "Ana"}}, {{"Nome", "Bia"}}, {{"Nome", "Caio"}}});
    r.setDataSource(std::unique_ptr<DataSource>(clientes));
    // The field is named NOME while the row key is Nome; the expected output shows the field still
    // finds the value.
    r.addBand(BandKind::Detail, 5).addField(QStringLiteral("NOME"), {0, 0, 50, 5});

    // A plain iterator over the processes of the current client.
    auto pos = std::make_shared<int>(0);
    // Re-reads the current client on every call, so the sub-detail follows the master row; an
    // unknown name yields an empty list.
    auto lista = [clientes, processos] { return processos.value(clientes->value(QStringLiteral("Nome")).toString()); };
    CallbackSource::Callbacks cb;
    cb.first = [pos] { *pos = 0; };
    cb.next = [pos] { ++*pos; };
    // The sub-detail stops once pos reaches the current client's count, which for Bia is 0 at
    // once.
    cb.eof = [pos, lista] { return *pos >= lista().size(); };
    cb.value = [pos, lista](const QString &) { return QVariant(lista().value(*pos)); };
    SubDetail &sub = r.addSubDetail(std::make_unique<CallbackSource>(cb), 5);
    sub.detail->addField(QStringLiteral("NroProcesso"), {10, 0, 50, 5});
    r.addSubDetailHeader(sub, 5).addText(QStringLiteral("Processos:"), {5, 0, 50, 5});
    // Prints after the sub-detail reaches its end, when pos equals the number of processes, e.g. 2
    // for Ana.
    r.addSubDetailFooter(sub, 5).addField([pos] { return QStringLiteral("%1 processo(s)").arg(*pos); }, {5, 0, 50, 5});
    // DetailCount counts master rows only, giving 3, not the 3 processes plus clients.
    r.addBand(BandKind::Summary, 5).addSystemData(SystemData::DetailCount, {0, 0, 50, 5}, QStringLiteral("Clientes: "));

    // A bare Report with no frame: the texts are only the bands added here, in print order.
    QCOMPARE(r.layout().texts(),
             QStringList({"Ana", "Processos:", "0001/2024", "0002/2024", "2 processo(s)", "Bia", "Caio", "Processos:",
                          "0003/2024", "1 processo(s)", "Clientes: 3"}));
}

// ---- destinations ----------------------------------------------------------------

void TstRelatorio::copiasNaImpressora_data()
{
    QTest::addColumn<int>("copias");
    QTest::newRow("uma") << 1;
    QTest::newRow("três") << 3;
}

void TstRelatorio::copiasNaImpressora()
{
    QFETCH(int, copias);
    gravaConfig({});
    gravaFeriados();
    store::Table tbl(*m_db, QStringLiteral("Feriado"));
    auto rel = relatorioFeriados(tbl);
    rel->Copias = copias;
    ImpressoraPdf impressora;
    impressora.arquivo = m_dir.filePath(QStringLiteral("impresso%1.pdf").arg(copias));
    // The printer destination uses whichever printer is installed, here the PDF one, and cleanup
    // uninstalls it.
    instalaImpressora(&impressora);

    QVERIFY(rel->Executa(DestinoImpressora));
    // The copy count set on the frame reaches the page model handed to the printer.
    QCOMPARE(impressora.copias, copias);
    // A printer that makes no copies itself gets the pages again, collated.
    QCOMPARE(paginasPdf(impressora.arquivo), 2 * copias);
    QVERIFY(Sessao->ImpressaoLivre);
    // A successful print shows no dialog at all.
    QCOMPARE(m_dialogos.textos(), QStringList());
}

void TstRelatorio::salvaComoPdf()
{
    gravaConfig({{"Logotipo", logoPng()}});
    gravaFeriados();
    store::Table tbl(*m_db, QStringLiteral("Feriado"));
    auto rel = relatorioFeriados(tbl);
    // Three copies are asked for, yet the file is expected to hold the two pages once.
    rel->Copias = 3; // a file holds one copy

    const QString arquivo = m_dir.filePath(QStringLiteral("feriados"));
    // Accepts only when the destination box offers 4 choices and starts on the screen; otherwise
    // it rejects, and the destination check below fails.
    m_dialogos.respondeTela([](QDialog &tela) {
        auto &d = dynamic_cast<TFrmRlDestino &>(tela);
        if (d.rgpDestino->count() != 4 || d.rgpDestino->itemIndex() != DestinoTela)
            return int(QDialog::Rejected);
        d.rgpDestino->setItemIndex(DestinoPdf);
        return int(QDialog::Accepted);
    });
    // Queued answer for the file box; it has no extension and ".pdf" is expected to be added.
    m_dialogos.respondeValor(arquivo);
    TFrmRlDestx destino;
    const int escolha = EscolheDestino(destino);
    QCOMPARE(escolha, int(DestinoPdf));
    QVERIFY(rel->Executa(escolha));
    // The user is told where the file went and may open it at once.
    const QString pdf = arquivo + QStringLiteral(".pdf");
    // The dialogs in order: the destination box (by class name), the file box title, the done
    // message with native separators, and the opened file.
    QCOMPARE(m_dialogos.textos(),
             QStringList({"tvx::TFrmRlDestx", "Salvar como PDF",
                          QStringLiteral("Relatório salvo em %1.\rDeseja abri-lo agora ?").arg(QDir::toNativeSeparators(pdf)),
                          pdf}));
    QCOMPARE(m_dialogos.mostrados().last().tipo, QStringLiteral("abreArquivo"));
    QCOMPARE(paginasPdf(pdf), 2);

    m_dialogos.limpa();
    m_dialogos.respondeValor(arquivo);
    // Declining the open prompt leaves the confirmation as the last dialog, with no file opened.
    m_dialogos.responde(Resposta::Nao);
    QVERIFY(rel->Executa(DestinoPdf));
    QCOMPARE(m_dialogos.mostrados().last().tipo, QStringLiteral("confirma"));

    // Cancelling the file box writes nothing and says nothing.
    m_dialogos.limpa();
    // No answer is queued, so the file box is cancelled and Executa reports failure.
    QVERIFY(!rel->Executa(DestinoPdf));
    QCOMPARE(m_dialogos.textos(), QStringList({"Salvar como PDF"}));

    // A folder that cannot be written is reported.
    m_dialogos.limpa();
    // SalvaPdf called directly with a folder that does not exist must fail with a single error
    // dialog.
    QVERIFY(!rel->SalvaPdf(rel->GeraPaginas(), m_dir.filePath(QStringLiteral("nao/existe/x.pdf"))));
    QCOMPARE(m_dialogos.mostrados().size(), 1);
    QCOMPARE(m_dialogos.mostrados().first().tipo, QStringLiteral("erro"));
    QVERIFY(Sessao->ImpressaoLivre);
}

// Laid out for a printer or a file, each page is handed over when it is
// complete, page counts included (the pages are counted first).
void TstRelatorio::paginasEmFluxo()
{
    gravaConfig({});
    gravaFeriados();
    store::Table tbl(*m_db, QStringLiteral("Feriado"));
    auto rel = relatorioFeriados(tbl);
    // The whole model is laid out first as a reference for the pages delivered one by one.
    const PageModel inteiro = rel->GeraPaginas();
    QList<QStringList> entregues;
    // layout with a sink returns the page count when every call returns true.
    QCOMPARE(rel->QuickReport1.layout([&](const Page &p) {
        entregues << p.texts();
        return true;
    }), 2);
    QCOMPARE(entregues, (QList<QStringList>{inteiro.pages.at(0).texts(), inteiro.pages.at(1).texts()}));
    // Page counts are already final when the second page is handed over.
    QVERIFY(entregues.last().contains(QStringLiteral("Folha 2 de 2")));

    // A sink that says stop ends the layout there.
    int chamadas = 0;
    // The sink returns false on its first call, so layout stops after one page and returns -1.
    QCOMPARE(rel->QuickReport1.layout([&](const Page &) { return ++chamadas < 1; }), -1);
    QCOMPARE(chamadas, 1);
}

void TstRelatorio::longoParaPdfPaginaAPagina()
{
    gravaConfig({});
    int lidas = 0;
    // 3000 rows of 5 mm give well over 40 pages, enough for a row-count check per page to mean
    // something.
    const int linhas = 3000;
    auto rel = relatorioLongo(linhas, lidas);
    const PageModel inteiro = rel->GeraPaginas();
    const int paginas = inteiro.pageCount();
    QVERIFY(paginas > 40);
    QList<int> ateAPagina; // rows printed up to each page
    // Running totals of rows printed through each page; if page 1 held 50 rows and page 2 another
    // 50, the list starts 50, 100.
    for (const Page &p : inteiro.pages)
        ateAPagina << (ateAPagina.isEmpty() ? 0 : ateAPagina.last()) + int(p.itemsNamed(QStringLiteral("linha")).size());

    // Each page reaches the file as soon as the row that does not fit on it
    // has been read: nothing but the page being laid out is held.
    QList<int> lidasAoEntregar;
    // Called once per page written to the file; it records how many rows had been read at that
    // moment.
    instalaProgresso([&](int) {
        lidasAoEntregar << lidas;
        return true;
    });
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("longo.pdf"));
    m_dialogos.respondeValor(pdf);
    // Declines the "open it now" prompt after the file is saved.
    m_dialogos.responde(Resposta::Nao);
    const bool ok = rel->Executa(DestinoPdf);
    // Removes the progress hook before any check can fail, so later tests run without it.
    instalaProgresso({});
    QVERIFY(ok);
    QCOMPARE(lidasAoEntregar.size(), paginas);
    for (int n = 0; n < paginas; ++n)
        QVERIFY2(lidasAoEntregar.at(n) <= ateAPagina.at(n) + 1,
                 qPrintable(QStringLiteral("página %1: %2 linhas lidas").arg(n + 1).arg(lidasAoEntregar.at(n))));
    QCOMPARE(paginasPdf(pdf), paginas);
    // Only the final file remains in the folder, with no side files left behind.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("longo.pdf")});
}

// Cancelling in the progress window stops the report wherever it goes,
// says nothing and leaves no file: an older file of that name stays whole.
void TstRelatorio::cancelaSemDeixarNada_data()
{
    QTest::addColumn<int>("destino");
    QTest::newRow("tela") << int(DestinoTela);
    QTest::newRow("impressora") << int(DestinoImpressora);
    QTest::newRow("pdf") << int(DestinoPdf);
}

void TstRelatorio::cancelaSemDeixarNada()
{
    QFETCH(int, destino);
    gravaConfig({});
    int lidas = 0;
    auto rel = relatorioLongo(2000, lidas);
    QTemporaryDir pasta;
    ImpressoraPdf impressora;
    // The printer is installed for every destination; in the screen and PDF rows its file must
    // simply never appear.
    impressora.arquivo = pasta.filePath(QStringLiteral("impresso.pdf"));
    instalaImpressora(&impressora);
    const QString pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
    {
        QFile antigo(pdf);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        // A file of the same name exists beforehand; a cancelled PDF run must leave its contents
        // untouched.
        antigo.write("antigo");
    }
    if (destino == DestinoPdf)
        m_dialogos.respondeValor(pdf);
    int ultima = 0;
    // Returns false on page 3, which is the cancel; ultima proves no later page was reported.
    instalaProgresso([&](int pagina) {
        ultima = pagina;
        return pagina < 3;
    });
    const bool ok = rel->Executa(destino);
    instalaProgresso({});

    QVERIFY(!ok);
    QCOMPARE(ultima, 3);
    // Fewer than all 2000 rows were read, so cancelling stopped reading as well as output.
    QVERIFY(lidas < 2000);
    // For the PDF row only the file box was shown; cancelling adds no message.
    QCOMPARE(m_dialogos.textos(), destino == DestinoPdf ? QStringList{QStringLiteral("Salvar como PDF")} : QStringList());
    QVERIFY(!QFile::exists(impressora.arquivo));
    QFile antigo(pdf);
    QVERIFY(antigo.open(QIODevice::ReadOnly));
    QCOMPARE(antigo.readAll(), QByteArray("antigo"));
    // Only the older file remains: no partial output, printer file or temporary file.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("relatorio.pdf")});
    QVERIFY(Sessao->ImpressaoLivre);
}

void TstRelatorio::visualizacaoComImpressaoOcupada()
{
    gravaConfig({});
    gravaFeriados();
    store::Table tbl(*m_db, QStringLiteral("Feriado"));
    auto rel = relatorioFeriados(tbl);
    bool livreDurante = true;
    int paginas = 0;
    QString pdf = m_dir.filePath(QStringLiteral("da-visualizacao.pdf"));
    // Runs while the preview is open, so it samples the flag during the preview, then saves a PDF
    // from inside the preview.
    m_dialogos.respondeTela([&](QDialog &tela) {
        livreDurante = Sessao->ImpressaoLivre;
        auto &v = dynamic_cast<PreviewDialog &>(tela);
        paginas = v.model().pageCount();
        v.actSalvarPdf->trigger();
        return int(QDialog::Accepted);
    });
    // Answers the file box that the preview's save action opens.
    m_dialogos.respondeValor(pdf);
    QVERIFY(rel->Executa(DestinoTela));
    // The flag is false while the preview is open, and true again once Executa returns.
    QVERIFY(!livreDurante);
    QVERIFY(Sessao->ImpressaoLivre);
    QCOMPARE(paginas, 2);
    QCOMPARE(paginasPdf(pdf), 2);
}

// ---- the print-idle flag ---------------------------------------------------------

void TstRelatorio::impressaoLivreRestaurada_data()
{
    QTest::addColumn<int>("falha");
    QTest::addColumn<QString>("mensagem");
    // Column falha picks the exception thrown; mensagem is the one dialog expected, empty meaning
    // none.
    QTest::newRow("erro") << 0 << "Ocorreu um erro ao gerar o relatório.\rfalhou";
    QTest::newRow("erro do banco") << 1 << "Ocorreu um erro ao gerar o relatório.\rRegistro travado.";
    QTest::newRow("interrompido") << 2 << "";
}

void TstRelatorio::impressaoLivreRestaurada()
{
    QFETCH(int, falha);
    QFETCH(QString, mensagem);
    gravaConfig({});
    gravaFeriados();
    store::Table tbl(*m_db, QStringLiteral("Feriado"));
    auto rel = relatorioFeriados(tbl);
    bool livreDurante = true;
    // Replaces the detail callback, so the per-month counting from relatorioFeriados no longer
    // runs; only the flag and the failure matter here.
    rel->QuickReport1.band(QStringLiteral("detalhe"))->beforePrint = [&](Band &, bool &) {
        livreDurante = Sessao->ImpressaoLivre;
        // The first 50 details print normally, so the failure lands in the middle of a page run.
        if (rel->QuickReport1.detailCount() < 50)
            return;
        switch (falha) {
        // A generic exception puts its what() text after the fixed message and a "\r".
        case 0: throw std::runtime_error("falhou");
        // A store error shows its own message in the same pattern.
        case 1: throw store::StoreError(store::Condition::RecordLocked, QStringLiteral("Registro travado."));
        // An abort ends the report with no message at all.
        default: throw store::Abort();
        }
    };
    ImpressoraPdf impressora;
    impressora.arquivo = m_dir.filePath(QStringLiteral("nunca.pdf"));
    instalaImpressora(&impressora);

    QVERIFY(!rel->Executa(DestinoImpressora));
    QVERIFY(!livreDurante);
    QVERIFY(Sessao->ImpressaoLivre);
    QCOMPARE(m_dialogos.textos(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    // The failure happens before printing, so the printer never writes its file.
    QVERIFY(!QFile::exists(impressora.arquivo));

    // A launcher's own guard gives the flag back when the error passes through it.
    try {
        // Guard that marks printing busy for its lifetime; GeraPaginas throws again because the
        // failing callback is still in place.
        ImpressaoOcupada ocupada;
        rel->GeraPaginas();
        QFAIL("the report should have failed");
    } catch (...) {
    }
    // The guard's destruction during unwinding has set the flag back to idle.
    QVERIFY(Sessao->ImpressaoLivre);
}

int main(int argc, char **argv)
{
    // QApplication rather than a core application, since the tests build dialogs, fonts and
    // printers.
    QApplication app(argc, argv);
    TstRelatorio suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_relatorio.moc"
