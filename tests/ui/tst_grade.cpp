// The grid model on large openings: rows found by key without reading the
// rows before them, what is held bounded whatever the table's size, blocks
// read around what the view shows.
#include "store/query.h"
#include "store/table.h"
#include "testdb.h"
#include "ui/gradetabela.h"

#include <QApplication>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace tvx;
using namespace tvx::store;
using tvx::test::TestDatabase;

namespace {

const QString kNome = QStringLiteral("Nome");
constexpr int kPessoas = 3000;

// Names sort in the opposite order of the keys, with accents that the
// Brazilian order sets beside the plain letters.
QString nome(int seq)
{
    return QStringLiteral("%1 %2").arg(seq % 2 ? QStringLiteral("Álvaro") : QStringLiteral("Alvaro"))
        .arg(kPessoas + 1 - seq, 4, 10, QLatin1Char('0'));
}

} // namespace

class TstGrade : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void positionsByKeyReadingOnlyAroundIt();
    void readsWhatTheViewShows();
    void followsFilterAndQuery();

private:
    // A grid of the clients' names in name order, its first block read.
    std::unique_ptr<ModeloTabela> grade(Table &tabela, int lote, const QString &filtro = {});

    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<Database> m_db;
};

void TstGrade::init()
{
    m_tdb = std::make_unique<TestDatabase>();
    m_db = m_tdb->workstation();
    Table t(*m_db, QStringLiteral("Pessoa"));
    t.open();
    Transaction tx(*m_db);
    for (int seq = 1; seq <= kPessoas; ++seq) {
        t.insert();
        t.setValue(QStringLiteral("SeqPessoa"), seq);
        t.setValue(kNome, nome(seq));
        t.setValue(QStringLiteral("Juridica"), seq % 3 == 0);
        t.post();
    }
    tx.commit();
}

std::unique_ptr<ModeloTabela> TstGrade::grade(Table &tabela, int lote, const QString &filtro)
{
    tabela.setIndexName(QStringLiteral("indNome"));
    tabela.setFilter(filtro);
    tabela.open();
    auto modelo = std::make_unique<ModeloTabela>(tabela);
    modelo->defineLote(lote);
    modelo->adicionaColuna(kNome, QStringLiteral("Nome"));
    modelo->recarrega();
    return modelo;
}

void TstGrade::cleanup()
{
    m_db.reset();
    m_tdb.reset();
}

// Going to a row at 90 % reads it and a margin, counts the rows before it in
// the index, and keeps a bounded number of rows; the rows between are read
// when the view reaches them, in the same order as reading from the start.
void TstGrade::positionsByKeyReadingOnlyAroundIt()
{
    Table pessoas(*m_db, QStringLiteral("Pessoa"));
    auto m = grade(pessoas, 40);
    ModeloTabela &modelo = *m;
    QCOMPARE(modelo.rowCount(), 40);

    // In name order the row of key s is at kPessoas - s; "Alvaro" and
    // "Álvaro" alternate without their accents pulling them apart.
    const int alvo = 300; // row 2700, at 90 %
    const qint64 antes = m_db->statementCount();
    QCOMPARE(modelo.posiciona({double(alvo)}), kPessoas - alvo);
    QVERIFY(m_db->statementCount() - antes <= 5);
    QVERIFY(modelo.rowCount() > kPessoas - alvo);
    QVERIFY(modelo.rowCount() < kPessoas - alvo + 50);
    QCOMPARE(modelo.valor(kPessoas - alvo, kNome).toString(), nome(alvo));
    QCOMPARE(modelo.valor(kPessoas - alvo - 1, kNome).toString(), nome(alvo + 1));
    QVERIFY(modelo.linhasGuardadas() <= modelo.limiteDeLinhas());

    // The rows far from both ends are read at their place, in order.
    for (int linha = 1000; linha < 1100; ++linha)
        QCOMPARE(modelo.valor(linha, kNome).toString(), nome(kPessoas - linha));
    // Reading on to the end, the count comes out right and the rows held stay few.
    while (modelo.canFetchMore({}))
        modelo.fetchMore({});
    QCOMPARE(modelo.rowCount(), kPessoas);
    QVERIFY(modelo.lidoAteOFim());
    for (int linha = 0; linha < kPessoas; linha += 7)
        QCOMPARE(modelo.chave(linha), QVariantList{double(kPessoas - linha)});
    QVERIFY(modelo.linhasGuardadas() <= modelo.limiteDeLinhas());
    QCOMPARE(modelo.posiciona({-1.0}), -1);
}

// A view asks for the rows it shows: scrolling to the middle reads there,
// not everything before it.
void TstGrade::readsWhatTheViewShows()
{
    Table pessoas(*m_db, QStringLiteral("Pessoa"));
    auto m = grade(pessoas, 50);
    ModeloTabela &modelo = *m;
    QTableView view;
    view.resize(400, 300);
    view.setModel(&modelo);
    QCOMPARE(modelo.posiciona({1.0}), kPessoas - 1); // the last row: all are counted
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    const QModelIndex meio = view.indexAt(QPoint(5, 5));
    QVERIFY(meio.isValid());
    QCOMPARE(modelo.data(meio).toString(), nome(kPessoas - meio.row()));
    QVERIFY(modelo.linhasGuardadas() <= modelo.limiteDeLinhas());
}

void TstGrade::followsFilterAndQuery()
{
    Table pessoas(*m_db, QStringLiteral("Pessoa"));
    auto m = grade(pessoas, 30, QStringLiteral("Juridica"));
    ModeloTabela &modelo = *m;
    // A row the filter hides is not found; one it shows is counted among its own.
    QCOMPARE(modelo.posiciona({1.0}), -1);
    const int linha = modelo.posiciona({300.0});
    QCOMPARE(linha, (kPessoas - 300) / 3);
    QCOMPARE(modelo.valor(linha, kNome).toString(), nome(300));
    while (modelo.canFetchMore({}))
        modelo.fetchMore({});
    QCOMPARE(modelo.rowCount(), kPessoas / 3);
    QCOMPARE(modelo.rowCount(), pessoas.recordCount());

    // Over a query, with the key fields it names.
    Query q(*m_db, QStringLiteral("SELECT SeqPessoa, Nome FROM Pessoa WHERE SeqPessoa <= :Ate ORDER BY Nome_ord"));
    q.setParam(QStringLiteral("Ate"), 100);
    ModeloTabela daConsulta(q, {QStringLiteral("SeqPessoa")});
    daConsulta.defineLote(30);
    daConsulta.adicionaColuna(kNome, QStringLiteral("Nome"));
    daConsulta.recarrega();
    QCOMPARE(daConsulta.posiciona({50.0}), 50);
    QCOMPARE(daConsulta.valor(0, kNome).toString(), nome(100));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstGrade suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_grade.moc"
