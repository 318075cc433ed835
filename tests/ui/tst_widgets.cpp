// The screen toolkit: display formats, icons, the hint panel, window sizes, the
// lazy grid model and the field binder.
#include "data/sessao.h"
#include "store/query.h"
#include "store/table.h"
#include "testdb.h"
#include "ui/formato.h"
#include "ui/gradetabela.h"
#include "ui/icones.h"
#include "ui/tela.h"
#include "ui/vinculo.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tvx;
using namespace tvx::store;
using tvx::test::TestDatabase;

namespace {

const QString kNome = QStringLiteral("Nome");
const QString kSeqPessoa = QStringLiteral("SeqPessoa");
// Large enough that loading in batches of 30 to 50 rows must stop well before the end of the
// table.
constexpr int kPessoas = 5000;

// Row i (1-based) gets a name that sorts in the opposite order of its key,
// so the grid's order shows whether it follows the index or the key.
QString nomeDaPessoa(int i)
{
    // For example, i = 1 gives "Pessoa 5000" and i = 5000 gives "Pessoa 0001". Padding to four
    // digits makes text order match numeric order, so name order is descending key order.
    return QStringLiteral("Pessoa %1").arg(kPessoas + 1 - i, 4, 10, QLatin1Char('0'));
}

// Returns the first column of the first row of sql, or a null QVariant when there are no rows. It
// reads the stored state directly rather than any Table's buffer.
QVariant lido(Database &db, const QString &sql)
{
    Query q(db, sql);
    q.open();
    return q.eof() ? QVariant() : q.value(0);
}

} // namespace

// Each slot gets a new TestDatabase and one workstation connection. Helpers add people, areas or
// one process only when a test needs them.
class TstWidgets : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void money_data();
    void money();
    void dates_data();
    void dates();
    void parseValue_data();
    void parseValue();
    void everyGlyphPaintsWithoutResources();
    void hintPanelFollowsSession();
    void firstSize_data();
    void firstSize();
    void fieldWidthsFollowContent();

    void gridReadsOnlyWhatIsShown();
    void gridFollowsOrderAndFilter();
    void gridKeepsScreenOpeningInStep();
    void gridFormatsAndEditsOnlyWhenAllowed();
    void gridOverQuery();

    void browsingNeverChangesAField();
    void editingWritesTheChangedFields();
    void badValueWritesNothing();
    void maskedFieldsAndPictures();

private:
    void criaPessoas();
    void criaAreas();
    double novoProcesso();

    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<Database> m_db;
    // Filled by criaAreas. m_areaBranca is set to 0 there for the blank row.
    int m_areaBranca = 0, m_areaCivel = 0, m_areaTrabalhista = 0;
};

void TstWidgets::init()
{
    m_tdb = std::make_unique<TestDatabase>();
    m_db = m_tdb->workstation();
}

void TstWidgets::cleanup()
{
    m_db.reset();
    m_tdb.reset();
    // The session is global, and hintPanelFollowsSession turns hints off, so they are turned back
    // on for the next test.
    Sessao->DicaVisivel = true;
}

// Inserts kPessoas Pessoa rows through raw prepared SQL in a single transaction. SeqPessoa is i,
// the name comes from nomeDaPessoa(i), Juridica is true for every multiple of 3 and DataEntrada
// cycles through 300 consecutive days.
void TstWidgets::criaPessoas()
{
    Transaction tx(*m_db);
    QSqlQuery q = m_db->prepare(QStringLiteral("INSERT INTO Pessoa (SeqPessoa, Nome, Juridica, DataEntrada) VALUES (?, ?, ?, ?)"));
    for (int i = 1; i <= kPessoas; ++i) {
        q.addBindValue(double(i));
        q.addBindValue(nomeDaPessoa(i));
        // toStorage converts each value to the engine's stored form, since these rows bypass
        // Table.
        q.addBindValue(toStorage(m_db->engine(), ColType::Logical, i % 3 == 0));
        q.addBindValue(toStorage(m_db->engine(), ColType::Date, QDate(2024, 1, 1).addDays(i % 300)));
        m_db->execPrepared(q);
    }
    // Written around the store: the name index's sort keys come after.
    m_db->refreshSortKeys(m_db->tableDef(QStringLiteral("Pessoa")));
    // Committed only after the sort keys are rebuilt, so readers see the rows and their name index
    // together.
    tx.commit();
}

// Trabalhista is added before Cível, so insertion order differs from the name order the lookup
// list must show.
void TstWidgets::criaAreas()
{
    Table a(*m_db, QStringLiteral("Area"));
    a.open();
    auto nova = [&](const QString &descricao) {
        a.insert();
        a.setValue(QStringLiteral("Descricao"), descricao);
        a.post();
        return a.asInteger(QStringLiteral("SeqArea"));
    };
    m_areaTrabalhista = nova(QStringLiteral("Trabalhista"));
    m_areaBranca = 0; // the catalog's blank row, created with the database
    m_areaCivel = nova(QStringLiteral("Cível"));
}

// One Processo row with key 7 and known values that the grid and binder tests read back. For
// example, ValorCausa 1061.106 must display as 1.061,11.
double TstWidgets::novoProcesso()
{
    Table p(*m_db, QStringLiteral("Processo"));
    p.open();
    p.insert();
    p.setValue(QStringLiteral("SeqProcesso"), 7.0);
    p.setValue(QStringLiteral("NroProcesso"), QStringLiteral("0001/2024"));
    p.setValue(QStringLiteral("Distribuida"), QDate(2024, 5, 15));
    p.setValue(QStringLiteral("ValorCausa"), 1061.106);
    p.setValue(QStringLiteral("Autor"), true);
    p.setValue(QStringLiteral("Morto"), false);
    p.setValue(QStringLiteral("SeqArea"), m_areaCivel);
    p.setValue(QStringLiteral("Obs"), QStringLiteral("primeira linha\nsegunda"));
    p.post();
    return 7.0;
}

// ---- formats --------------------------------------------------------------------

void TstWidgets::money_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("moeda");
    QTest::addColumn<QString>("duasCasas");
    QTest::newRow("milhar") << 1061.106 << "R$ 1.061,11" << "1.061,11";
    QTest::newRow("zero") << 0.0 << "R$ 0,00" << "0,00";
    // As a double, 2.675 lies just below 2.675, yet it is expected to show 2,68, so rounding does
    // not follow the raw binary value.
    QTest::newRow("meio centavo") << 2.675 << "R$ 2,68" << "2,68";
    QTest::newRow("milhoes") << 1234567.891 << "R$ 1.234.567,89" << "1.234.567,89";
    QTest::newRow("negativo") << -10.5 << "R$ -10,50" << "-10,50";
    // A value that rounds to zero shows no minus sign.
    QTest::newRow("quase zero negativo") << -0.001 << "R$ 0,00" << "0,00";
}

void TstWidgets::money()
{
    QFETCH(double, valor);
    QFETCH(QString, moeda);
    QFETCH(QString, duasCasas);
    QCOMPARE(Moeda(valor), moeda); // plain spaces only: no U+00A0 from the locale
    QCOMPARE(DuasCasas(valor), duasCasas);
    bool ok = false;
    // Both formatted texts read back to the value rounded to cents, so formatting and parsing
    // round-trip.
    QCOMPARE(LeValor(moeda, &ok), ArredondaCentavos(valor));
    QVERIFY(ok);
    QCOMPARE(LeValor(duasCasas, &ok), ArredondaCentavos(valor));
    QVERIFY(ok);
}

void TstWidgets::dates_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("data");
    QTest::newRow("dd/MM/yyyy") << "15/05/2024" << QDate(2024, 5, 15);
    QTest::newRow("sem zeros") << "5/5/2024" << QDate(2024, 5, 5);
    // A two-digit year "24" is read as 2024.
    QTest::newRow("ano curto") << "15/05/24" << QDate(2024, 5, 15);
    QTest::newRow("bissexto") << "29/02/2004" << QDate(2004, 2, 29);
    QTest::newRow("mascara em branco") << "  /  /    " << QDate();
    QTest::newRow("mascara sem brancos") << "//" << QDate();
    QTest::newRow("vazio") << "" << QDate();
    // A day that does not exist gives an invalid date instead of rolling over into March.
    QTest::newRow("dia que nao existe") << "31/02/2024" << QDate();
    QTest::newRow("incompleta") << "15/05/    " << QDate();
    QTest::newRow("texto") << "amanhã" << QDate();
}

void TstWidgets::dates()
{
    QFETCH(QString, texto);
    QFETCH(QDate, data);
    QCOMPARE(LeData(texto), data);
    // Each valid date survives a round trip through DataCurta and back through LeData.
    if (data.isValid())
        QCOMPARE(LeData(DataCurta(data)), data);
    QCOMPARE(DataCurta(QDate(2004, 2, 9)), QStringLiteral("09/02/2004"));
    QCOMPARE(DataCurta(QDate()), QString());
    // Hora drops the seconds without rounding: 09:05:59 gives "09:05".
    QCOMPARE(Hora(QTime(9, 5, 59)), QStringLiteral("09:05"));
}

void TstWidgets::parseValue_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    QTest::addColumn<bool>("ok");
    QTest::newRow("agrupado") << "1.234,56" << 1234.56 << true;
    QTest::newRow("sem grupo") << "1234,56" << 1234.56 << true;
    QTest::newRow("moeda") << "R$ 1.234,56" << 1234.56 << true;
    QTest::newRow("moeda nbsp") << QStringLiteral("R$\u00a01.234,56") << 1234.56 << true;
    // Contrast with the next row: "1.234" reads as 1234, while "1234.56" reads its dot as the
    // decimal point.
    QTest::newRow("milhar") << "1.234" << 1234.0 << true;
    QTest::newRow("ponto decimal") << "1234.56" << 1234.56 << true;
    QTest::newRow("negativo") << "-10,5" << -10.5 << true;
    // Failed reads return 0.0 with ok false.
    QTest::newRow("vazio") << "" << 0.0 << false;
    QTest::newRow("letras") << "abc" << 0.0 << false;
    QTest::newRow("duas virgulas") << "1,2,3" << 0.0 << false;
}

void TstWidgets::parseValue()
{
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QFETCH(bool, ok);
    // Starts as the opposite of the expected flag, so the test proves LeValor sets it in both
    // directions.
    bool lidoOk = !ok;
    QCOMPARE(LeValor(texto, &lidoOk), valor);
    QCOMPARE(lidoOk, ok);
}

// ---- icons, hints, scaling -----------------------------------------------------

void TstWidgets::everyGlyphPaintsWithoutResources()
{
    // This suite does not link the bundled resources: each name must still
    // give an icon that paints, and the button must carry its name.
    QStringList nomes = NomesIcones();
    // The number of known icon names. Adding an icon requires updating this count.
    QCOMPARE(nomes.size(), 34);
    // Every known name has a picture of its own, not the lettered tile an
    // unknown name of the same initial gets.
    for (const QString &nome : std::as_const(nomes)) {
        const QImage proprio = Icone(nome).pixmap(24, 24).toImage();
        // A made-up name with the same first letter yields the fallback tile, which each known
        // icon must differ from.
        const QImage letra = Icone(nome.left(1) + QStringLiteral("_desconhecido")).pixmap(24, 24).toImage();
        QVERIFY2(proprio != letra, qPrintable(nome));
    }
    // "SemNome" is unknown and is added to show that even it gets a painted icon and keeps its
    // name on the button.
    nomes << QStringLiteral("SemNome");
    for (const QString &nome : std::as_const(nomes)) {
        QToolButton b;
        DefineGlifo(&b, nome);
        QCOMPARE(b.property("glyph").toString(), nome);
        const QImage img = b.icon().pixmap(24, 24).toImage();
        QVERIFY2(!img.isNull(), qPrintable(nome));
        bool pintado = false;
        // Looks for any pixel with non-zero alpha, proving something was drawn.
        for (int y = 0; y < img.height() && !pintado; ++y)
            for (int x = 0; x < img.width() && !pintado; ++x)
                pintado = qAlpha(img.pixel(x, y)) > 0;
        QVERIFY2(pintado, qPrintable(nome));
    }
}

void TstWidgets::hintPanelFollowsSession()
{
    // Quebras turns both "\r" and "\r\n" into "\n".
    QCOMPARE(Quebras(QStringLiteral("um\rdois\r\ntrês")), QStringLiteral("um\ndois\ntrês"));
    QWidget tela;
    // Hints are turned off before the panel is created, so the panel stays hidden when its parent
    // is shown.
    Sessao->DicaVisivel = false;
    auto *mmoDica = new PainelDica(QStringLiteral("Clique em Gravar\rpara salvar."), &tela);
    QCOMPARE(mmoDica->objectName(), QStringLiteral("mmoDica"));
    QCOMPARE(mmoDica->toPlainText(), QStringLiteral("Clique em Gravar\npara salvar."));
    QVERIFY(mmoDica->isReadOnly());
    tela.show();
    QVERIFY(mmoDica->isHidden());
    Sessao->DicaVisivel = true;
    // After the session flag changes, aplicaSessaoEmTodos makes existing panels follow it.
    PainelDica::aplicaSessaoEmTodos();
    QVERIFY(mmoDica->isVisible());

    // A panel made without a parent takes the session's choice when placed
    // on a screen already shown.
    auto *outro = new PainelDica;
    outro->setParent(&tela);
    QVERIFY(outro->isVisible());
}

void TstWidgets::firstSize_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("tamanho");
    // A window asking for 40 % x 50 % of the area, whose layout needs 500x300.
    QTest::newRow("1366x768") << QRect(0, 0, 1366, 728) << QSize(546, 364);
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1040) << QSize(768, 520);
    // 3840x2160 at a device pixel ratio of 2 is 1920x1080 in Qt's units.
    QTest::newRow("3840x2160 @2") << QRect(0, 0, 1920, 1080) << QSize(768, 540);
    // Never smaller than the layout needs, never larger than the area.
    QTest::newRow("800x600") << QRect(0, 0, 800, 600) << QSize(500, 300);
    QTest::newRow("tiny") << QRect(0, 0, 400, 250) << QSize(400, 250);
}

void TstWidgets::firstSize()
{
    QFETCH(QRect, area);
    QFETCH(QSize, tamanho);
    QWidget tela;
    const double fonte = tela.font().pointSizeF();
    auto *layout = new QVBoxLayout(&tela);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *corpo = new QWidget(&tela);
    corpo->setMinimumSize(500, 300);
    layout->addWidget(corpo);
    // Asks for 40 % of the area's width and 50 % of its height. The corpo minimum of 500x300 sets
    // the lower bound.
    TamanhoInicial(&tela, 0.4, 0.5, area);
    QCOMPARE(tela.size(), tamanho);
    // The window is also placed so that it lies wholly inside the area.
    QVERIFY(area.contains(QRect(tela.pos(), tela.size())));
    // The size comes from the layout and the screen; fonts stay the desktop's.
    QCOMPARE(tela.font().pointSizeF(), fonte);
    QCOMPARE(corpo->font().pointSizeF(), fonte);
}

// LarguraPorConteudo sizes each line edit from its maxLength. The 9-character field gets between 9
// and 16 digit widths, the 2-character one less than that, and the 60-character one expands with
// the window.
void TstWidgets::fieldWidthsFollowContent()
{
    QWidget tela;
    auto *cep = new QLineEdit(&tela);
    cep->setMaxLength(9);
    auto *uf = new QLineEdit(&tela);
    uf->setMaxLength(2);
    auto *nome = new QLineEdit(&tela);
    nome->setMaxLength(60);
    for (QLineEdit *e : {cep, uf, nome})
        LarguraPorConteudo(e);
    const int digito = cep->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QVERIFY(cep->maximumWidth() >= digito * 9);
    QVERIFY(cep->maximumWidth() < digito * 16);
    QVERIFY(uf->maximumWidth() < cep->maximumWidth());
    // A long field grows with the window.
    QCOMPARE(nome->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QVERIFY(nome->maximumWidth() > 10000);
    QVERIFY(nome->minimumWidth() > cep->maximumWidth());
}

// ---- grid model --------------------------------------------------------------------

void TstWidgets::gridReadsOnlyWhatIsShown()
{
    criaPessoas();
    Table grade(*m_db, QStringLiteral("Pessoa"));
    grade.open();
    ModeloTabela modelo(grade);
    // Sets the batch size, so recarrega loads 50 rows and each fetchMore adds 50 more.
    modelo.defineLote(50);
    modelo.adicionaColuna(kNome, QStringLiteral("Nome"));
    modelo.recarrega();
    QCOMPARE(modelo.rowCount(), 50);
    QVERIFY(modelo.canFetchMore({}));
    modelo.fetchMore({});
    QCOMPARE(modelo.rowCount(), 100);
    // Without setIndexName, the rows come in key order, so row 99 holds key 100.
    QCOMPARE(modelo.valor(99, kNome).toString(), nomeDaPessoa(100));

    // A view asks for more only as it scrolls.
    QTableView view;
    view.resize(400, 300);
    view.setModel(&modelo);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Gives the view a chance to request more rows before the count is taken.
    QCoreApplication::processEvents();
    const int antes = modelo.rowCount();
    QVERIFY(antes < 200);
    view.scrollToBottom();
    // QTRY_VERIFY waits until scrolling has made the view fetch another batch.
    QTRY_VERIFY(modelo.rowCount() > antes);
    QVERIFY(modelo.rowCount() < kPessoas);

    // Reading through to the end gives every row once, in order.
    while (modelo.canFetchMore({}))
        modelo.fetchMore({});
    QCOMPARE(modelo.rowCount(), kPessoas);
    QVERIFY(modelo.lidoAteOFim());
    QCOMPARE(modelo.valor(kPessoas - 1, kNome).toString(), nomeDaPessoa(kPessoas));
}

void TstWidgets::gridFollowsOrderAndFilter()
{
    criaPessoas();
    Table grade(*m_db, QStringLiteral("Pessoa"));
    // indNome sorts by name, which here means descending key order. The filter "Juridica" keeps
    // only rows whose logical column is true, that is, keys that are multiples of 3.
    grade.setIndexName(QStringLiteral("indNome"));
    grade.setFilter(QStringLiteral("Juridica"));
    grade.open();
    ModeloTabela modelo(grade);
    modelo.defineLote(40);
    modelo.adicionaColuna(kNome, QStringLiteral("Nome"));
    modelo.adicionaColuna(kSeqPessoa, QStringLiteral("Código"));
    modelo.recarrega();
    // indNome: the highest keys first; the filter: only every third key.
    QCOMPARE(modelo.valor(0, kSeqPessoa).toDouble(), 4998.0);
    QCOMPARE(modelo.valor(1, kSeqPessoa).toDouble(), 4995.0);
    modelo.fetchMore({});
    // Two batches of 40 rows each.
    QCOMPARE(modelo.rowCount(), 80);
    for (int r = 1; r < modelo.rowCount(); ++r) {
        QVERIFY(modelo.valor(r - 1, kNome).toString() < modelo.valor(r, kNome).toString());
        QCOMPARE(int(modelo.valor(r, kSeqPessoa).toDouble()) % 3, 0);
    }
    QCOMPARE(modelo.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Código"));

    // Changing the table's filter takes effect once recarrega reads again. Keys 1 and 2 remain,
    // and name order puts 2 first.
    grade.setFilter(QStringLiteral("SeqPessoa < 3"));
    modelo.recarrega();
    QCOMPARE(modelo.rowCount(), 2);
    QVERIFY(!modelo.canFetchMore({}));
    QCOMPARE(modelo.valor(0, kSeqPessoa).toDouble(), 2.0);
}

void TstWidgets::gridKeepsScreenOpeningInStep()
{
    criaPessoas();
    Table grade(*m_db, QStringLiteral("Pessoa"));
    grade.setIndexName(QStringLiteral("indNome"));
    grade.open();
    // A second table plays the screen's own opening. LigaGrade moves it with the grid's current
    // row, and afterScroll counts those moves.
    Table tela(*m_db, QStringLiteral("Pessoa"));
    tela.setIndexName(QStringLiteral("indNome"));
    tela.open();
    int rolagens = 0;
    tela.afterScroll = [&](Table &) { ++rolagens; };

    ModeloTabela modelo(grade);
    modelo.defineLote(50);
    modelo.adicionaColuna(kNome, QStringLiteral("Nome"));
    QTableView view;
    view.setModel(&modelo);
    modelo.recarrega();
    LigaGrade(&view, &modelo, tela);

    // In name order, row r holds "Pessoa <r+1>".
    view.setCurrentIndex(modelo.index(5, 0));
    // Row 5 in name order is the sixth name, "Pessoa 0006".
    QCOMPARE(tela.asString(kNome), QStringLiteral("Pessoa 0006"));
    QVERIFY(rolagens > 0);

    // The screen's opening moves far ahead: the grid reads up to that row only.
    QVERIFY(tela.findKey({QStringLiteral("Pessoa 3000")}));
    AcompanhaAbertura(&view, &modelo, tela);
    // "Pessoa 3000" is row 2999 in name order, so the grid must read at least that far.
    QCOMPARE(view.currentIndex().row(), 2999);
    // The grid reads only about as far as the target row, far short of all 5000.
    QVERIFY(modelo.rowCount() < 3100);
    QCOMPARE(tela.asString(kNome), QStringLiteral("Pessoa 3000")); // not moved back by the grid

    // A key the opening does not show is not found.
    QCOMPARE(modelo.posiciona({-1.0}), -1);
}

void TstWidgets::gridFormatsAndEditsOnlyWhenAllowed()
{
    criaAreas();
    const double seq = novoProcesso();
    Table grade(*m_db, QStringLiteral("Processo"));
    grade.open();
    ModeloTabela modelo(grade);
    modelo.adicionaColuna(QStringLiteral("NroProcesso"), QStringLiteral("Número"));
    modelo.adicionaColuna(QStringLiteral("Distribuida"), QStringLiteral("Distribuída"));
    modelo.adicionaColuna(QStringLiteral("ValorCausa"), QStringLiteral("Valor"));
    // The same column is added twice: first with its default currency format, then in the
    // two-decimal format.
    modelo.adicionaColuna(QStringLiteral("ValorCausa"), QStringLiteral("Valor"), FormatoColuna::DuasCasas);
    modelo.adicionaColuna(QStringLiteral("Autor"), QStringLiteral("Autor"));
    modelo.recarrega();
    QCOMPARE(modelo.data(modelo.index(0, 1)).toString(), QStringLiteral("15/05/2024"));
    QCOMPARE(modelo.data(modelo.index(0, 2)).toString(), QStringLiteral("R$ 1.061,11"));
    QCOMPARE(modelo.data(modelo.index(0, 3)).toString(), QStringLiteral("1.061,11"));
    // A logical column is shown through CheckStateRole.
    QCOMPARE(modelo.data(modelo.index(0, 4), Qt::CheckStateRole).toInt(), int(Qt::Checked));

    const QModelIndex nro = modelo.index(0, 0);
    QVERIFY(!(modelo.flags(nro) & Qt::ItemIsEditable));
    QVERIFY(!modelo.setData(nro, QStringLiteral("9999/2024")));
    modelo.defineEditavel(QStringLiteral("NroProcesso"), true);
    // Editing needs both switches: defineEditavel for the column and permiteEdicao for the model.
    QVERIFY(!modelo.setData(nro, QStringLiteral("9999/2024"))); // the screen has not allowed edits
    const QString sql = QStringLiteral("SELECT NroProcesso FROM Processo WHERE SeqProcesso = %1").arg(seq);
    QCOMPARE(lido(*m_db, sql).toString(), QStringLiteral("0001/2024"));

    modelo.permiteEdicao(true);
    QVERIFY(modelo.flags(nro) & Qt::ItemIsEditable);
    // setData writes through to the store and leaves the table back in Browse.
    QVERIFY(modelo.setData(nro, QStringLiteral("0002/2024")));
    QCOMPARE(lido(*m_db, sql).toString(), QStringLiteral("0002/2024"));
    QCOMPARE(modelo.data(nro).toString(), QStringLiteral("0002/2024"));
    QCOMPARE(grade.state(), Table::State::Browse);

    // A lock held by another workstation stops the edit with the store's message.
    auto outra = m_tdb->workstation();
    Table alheia(*outra, QStringLiteral("Processo"));
    alheia.open();
    // The other workstation holds the first row open in edit, so this workstation cannot write it.
    alheia.edit();
    QList<int> falhas;
    // aoFalharEdicao receives the store's error, and its code is compared as given.
    modelo.aoFalharEdicao = [&](const StoreError &e) { falhas << e.code(); };
    QVERIFY(!modelo.setData(nro, QStringLiteral("0003/2024")));
    QCOMPARE(falhas, QList<int>{10241});
    // A failed edit leaves the table in Browse rather than stuck in Edit.
    QCOMPARE(grade.state(), Table::State::Browse);
    alheia.cancel();
    QCOMPARE(lido(*m_db, sql).toString(), QStringLiteral("0002/2024"));
}

void TstWidgets::gridOverQuery()
{
    criaPessoas();
    Query q(*m_db, QStringLiteral("SELECT SeqPessoa, Nome, DataEntrada FROM Pessoa WHERE SeqPessoa > :Minimo ORDER BY SeqPessoa"));
    q.setParam(QStringLiteral("Minimo"), 10);
    // A model over a Query with {SeqPessoa} as its key columns, which posiciona searches by.
    ModeloTabela modelo(q, {kSeqPessoa});
    modelo.defineLote(30);
    modelo.adicionaColuna(kNome, QStringLiteral("Nome"));
    modelo.adicionaColuna(QStringLiteral("DataEntrada"), QStringLiteral("Entrada"));
    modelo.recarrega();
    QCOMPARE(modelo.rowCount(), 30);
    QCOMPARE(modelo.valor(0, kNome).toString(), nomeDaPessoa(11));
    QCOMPARE(modelo.data(modelo.index(0, 1)).toString(), DataCurta(QDate(2024, 1, 1).addDays(11)));
    // With keys starting at 11, key 200 sits at row 200 − 11 = 189. posiciona fetches only as far
    // as that row.
    QCOMPARE(modelo.posiciona({200.0}), 189);
    QVERIFY(modelo.rowCount() < 250);
    // A query-backed model offers no editable cells.
    QVERIFY(!(modelo.flags(modelo.index(0, 0)) & Qt::ItemIsEditable));
}

// ---- binder ------------------------------------------------------------------------

struct TelaProcesso {
    QWidget tela;
    QLineEdit *edtNro = new QLineEdit(&tela);
    QLineEdit *edtDistribuida = new QLineEdit(&tela);
    QLineEdit *edtValor = new QLineEdit(&tela);
    QCheckBox *chkMorto = new QCheckBox(&tela);
    QRadioButton *rdbAutor = new QRadioButton(&tela);
    QRadioButton *rdbReu = new QRadioButton(&tela);
    QButtonGroup *rgpAutor = new QButtonGroup(&tela);
    QPlainTextEdit *mmoObs = new QPlainTextEdit(&tela);
    QComboBox *lucArea = new QComboBox(&tela);

    explicit TelaProcesso(Vinculo &v)
    {
        rgpAutor->addButton(rdbAutor, 0);
        rgpAutor->addButton(rdbReu, 1);
        v.liga(edtNro, QStringLiteral("NroProcesso"));
        v.liga(edtDistribuida, QStringLiteral("Distribuida"));
        v.liga(edtValor, QStringLiteral("ValorCausa"));
        v.liga(chkMorto, QStringLiteral("Morto"));
        v.liga(rgpAutor, QStringLiteral("Autor"), {{0, true}, {1, false}});
        v.liga(mmoObs, QStringLiteral("Obs"));
        v.ligaLookup(lucArea, QStringLiteral("SeqArea"), QStringLiteral("Area"), QStringLiteral("SeqArea"),
                     QStringLiteral("Descricao"));
    }
};

void TstWidgets::browsingNeverChangesAField()
{
    criaAreas();
    novoProcesso();
    Table tbl(*m_db, QStringLiteral("Processo"));
    tbl.open();
    Vinculo v(tbl);
    TelaProcesso t(v);
    t.tela.show();
    // The table is in Browse, so carrega both fills the widgets and locks them.
    v.carrega();

    QCOMPARE(t.edtNro->text(), QStringLiteral("0001/2024"));
    // A line edit's maxLength comes from the column's width.
    QCOMPARE(t.edtNro->maxLength(), tbl.def().column(QStringLiteral("NroProcesso"))->width);
    QCOMPARE(t.edtDistribuida->text(), QStringLiteral("15/05/2024"));
    // A money column is shown in the two-decimal format, without the currency symbol.
    QCOMPARE(t.edtValor->text(), QStringLiteral("1.061,11"));
    QVERIFY(t.rdbAutor->isChecked());
    QCOMPARE(t.mmoObs->toPlainText(), QStringLiteral("primeira linha\nsegunda"));
    // The catalog in name order, its blank row shown empty.
    QStringList itens;
    for (int i = 0; i < t.lucArea->count(); ++i)
        itens << t.lucArea->itemText(i);
    QCOMPARE(itens, (QStringList{QString(), QStringLiteral("Cível"), QStringLiteral("Trabalhista")}));
    // The blank area row carries m_areaBranca as its item data.
    QCOMPARE(t.lucArea->itemData(0).toInt(), m_areaBranca);
    QCOMPARE(t.lucArea->currentText(), QStringLiteral("Cível"));

    QVERIFY(t.edtNro->isReadOnly());
    QVERIFY(t.mmoObs->isReadOnly());
    QVERIFY(!t.chkMorto->isEnabled());
    QVERIFY(!t.rdbReu->isEnabled());
    QVERIFY(!t.lucArea->isEnabled());

    // Keys and clicks reach widgets that are read-only or disabled and change nothing.
    QTest::keyClicks(t.edtNro, QStringLiteral("XYZ"));
    QTest::mouseClick(t.chkMorto, Qt::LeftButton);
    QCOMPARE(t.edtNro->text(), QStringLiteral("0001/2024"));
    QVERIFY(!t.chkMorto->isChecked());
    QVERIFY(!v.alterado());

    // Even widgets changed behind the binder's back are not written.
    t.edtNro->setText(QStringLiteral("Mudado"));
    t.chkMorto->setChecked(true);
    t.lucArea->setCurrentIndex(2);
    QVERIFY(v.alterado());
    // grava writes nothing while the table is in Browse, even though alterado reports changes.
    QVERIFY(!v.grava());
    QCOMPARE(tbl.state(), Table::State::Browse);
    QVERIFY(!tbl.modified());
    QCOMPARE(tbl.asString(QStringLiteral("NroProcesso")), QStringLiteral("0001/2024"));
    QCOMPARE(lido(*m_db, QStringLiteral("SELECT NroProcesso FROM Processo")).toString(), QStringLiteral("0001/2024"));
    QCOMPARE(lido(*m_db, QStringLiteral("SELECT SeqArea FROM Processo")).toInt(), m_areaCivel);
}

void TstWidgets::editingWritesTheChangedFields()
{
    criaAreas();
    novoProcesso();
    Table tbl(*m_db, QStringLiteral("Processo"));
    tbl.open();
    Vinculo v(tbl);
    TelaProcesso t(v);
    t.tela.show();
    // edit() comes before carrega so the widgets are loaded unlocked.
    tbl.edit();
    v.carrega();
    QVERIFY(!t.edtNro->isReadOnly());
    QVERIFY(t.lucArea->isEnabled());
    QVERIFY(!v.alterado());

    t.edtNro->selectAll();
    QTest::keyClicks(t.edtNro, QStringLiteral("0002/2024"));
    t.edtDistribuida->setText(QStringLiteral("01/02/2024"));
    // Currency text with a single decimal digit is accepted.
    t.edtValor->setText(QStringLiteral("R$ 2.500,5"));
    QTest::mouseClick(t.chkMorto, Qt::LeftButton);
    t.rdbReu->setChecked(true);
    // Item 0 is the blank area, so SeqArea becomes m_areaBranca.
    t.lucArea->setCurrentIndex(0);
    // An emptied memo is stored as null.
    t.mmoObs->setPlainText(QString());
    QVERIFY(v.alterado());
    QVERIFY(v.grava());
    // grava clears alterado. Posting the table is left to the caller.
    QVERIFY(!v.alterado());
    tbl.post();

    Table fresca(*m_db, QStringLiteral("Processo"));
    fresca.open();
    QCOMPARE(fresca.asString(QStringLiteral("NroProcesso")), QStringLiteral("0002/2024"));
    QCOMPARE(fresca.asDate(QStringLiteral("Distribuida")), QDate(2024, 2, 1));
    QCOMPARE(fresca.asFloat(QStringLiteral("ValorCausa")), 2500.5);
    QVERIFY(fresca.asBoolean(QStringLiteral("Morto")));
    QVERIFY(!fresca.asBoolean(QStringLiteral("Autor")));
    QCOMPARE(fresca.asInteger(QStringLiteral("SeqArea")), m_areaBranca);
    QVERIFY(fresca.isNull(QStringLiteral("Obs")));
    QVERIFY(fresca.isNull(QStringLiteral("Contato"))); // untouched

    // Back to browsing: the widgets lock again.
    v.carrega();
    QVERIFY(t.edtNro->isReadOnly());
    // The stored 2500.5 is shown again in two-decimal form.
    QCOMPARE(t.edtValor->text(), QStringLiteral("2.500,50"));
    QCOMPARE(t.lucArea->currentIndex(), 0);
}

// An invalid field makes grava write no column at all, not even the valid NroProcesso change.
// ultimoErro and widgetInvalido name the field to fix.
void TstWidgets::badValueWritesNothing()
{
    criaAreas();
    novoProcesso();
    Table tbl(*m_db, QStringLiteral("Processo"));
    tbl.open();
    Vinculo v(tbl);
    TelaProcesso t(v);
    // Binding a date column gives the line edit a date input mask.
    QCOMPARE(t.edtDistribuida->inputMask().left(10), QStringLiteral("99/99/9999"));
    tbl.edit();
    v.carrega();
    t.edtNro->setText(QStringLiteral("0009/2024"));

    t.edtDistribuida->setText(QStringLiteral("31/02/2024"));
    QVERIFY(!v.grava());
    QCOMPARE(v.ultimoErro(), QStringLiteral("Data inválida."));
    QCOMPARE(v.widgetInvalido(), t.edtDistribuida);
    QVERIFY(!tbl.modified());
    QCOMPARE(tbl.asString(QStringLiteral("NroProcesso")), QStringLiteral("0001/2024"));

    t.edtDistribuida->setText(QString()); // the blank mask clears the date
    t.edtValor->setText(QStringLiteral("muito"));
    QVERIFY(!v.grava());
    QCOMPARE(v.ultimoErro(), QStringLiteral("Valor inválido."));
    QCOMPARE(v.widgetInvalido(), t.edtValor);

    t.edtValor->setText(QString());
    // Empty date and value texts write null.
    QVERIFY(v.grava());
    QVERIFY(tbl.isNull(QStringLiteral("Distribuida")));
    QVERIFY(tbl.isNull(QStringLiteral("ValorCausa")));
    tbl.cancel();
}

// A CPF mask stores the typed digits with the mask's punctuation, and clearing the field stores
// null. A null date shows the blank mask in a QDateEdit. A picture can only be set while its table
// is in edit.
void TstWidgets::maskedFieldsAndPictures()
{
    Table fisica(*m_db, QStringLiteral("Fisica"));
    fisica.open();
    Vinculo v(fisica);
    QLineEdit edtCIC;
    QDateEdit dtpAniv;
    v.ligaMascara(&edtCIC, QStringLiteral("CIC"), kMascaraCPF);
    v.liga(&dtpAniv, QStringLiteral("Aniv"));
    fisica.insert();
    fisica.setValue(kSeqPessoa, 1.0);
    v.carrega();
    QVERIFY(!edtCIC.isReadOnly());
    edtCIC.setFocus();
    // Moves the cursor to the first mask position so that typing fills the mask from the start.
    edtCIC.home(false);
    QTest::keyClicks(&edtCIC, QStringLiteral("12345678901"));
    QVERIFY(v.grava());
    fisica.post();
    QCOMPARE(fisica.asString(QStringLiteral("CIC")), QStringLiteral("123.456.789-01"));
    QVERIFY(fisica.isNull(QStringLiteral("Aniv")));

    fisica.edit();
    v.carrega();
    QCOMPARE(edtCIC.text(), QStringLiteral("123.456.789-01"));
    QCOMPARE(dtpAniv.text(), QStringLiteral("  /  /    "));
    edtCIC.clear();
    dtpAniv.setDate(QDate(1980, 3, 4));
    QVERIFY(v.grava());
    fisica.post();
    QVERIFY(fisica.isNull(QStringLiteral("CIC")));
    QCOMPARE(fisica.asDate(QStringLiteral("Aniv")), QDate(1980, 3, 4));

    // A picture keeps the bytes it was given and can change only in edit.
    Table config(*m_db, QStringLiteral("Config2"));
    config.open();
    config.insert();
    // Posts an empty row so that there is a record to bind.
    config.post();
    Vinculo vc(config);
    QLabel imgLogotipo;
    vc.ligaImagem(&imgLogotipo, QStringLiteral("Logotipo"));
    vc.carrega();
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // Refused while the table is in Browse.
    QVERIFY(!vc.defineImagem(&imgLogotipo, png));
    config.edit();
    vc.carrega();
    // Bytes that do not decode as an image are refused even in edit.
    QVERIFY(!vc.defineImagem(&imgLogotipo, QByteArray("não é imagem")));
    QVERIFY(vc.defineImagem(&imgLogotipo, png));
    QVERIFY(vc.grava());
    config.post();
    // The stored bytes equal the PNG given, with no re-encoding.
    QCOMPARE(config.value(QStringLiteral("Logotipo")).toByteArray(), png);
    imgLogotipo.clear();
    vc.carrega();
    // The cleared label is filled again from the stored bytes.
    QCOMPARE(imgLogotipo.pixmap().size(), QSize(4, 3));
}

// Widgets need a QApplication. The suite is then passed to runOnEngines, whose result is returned.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstWidgets suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_widgets.moc"
