// The process list: the text built for an order, a client and the filters,
// the user's limits, the caption, the folder list, and the browse by key that
// walks the list in the order the engine sorts it, on both engines.
#include "data/brancos.h"
#include "data/sessao.h"
#include "escritorio.h"
#include "processes/procand/consulta.h"
#include "processes/procand/listaprocessos.h"
#include "store/collation.h"
#include "store/query.h"
#include "testdb.h"

#include <QTest>
#include <algorithm>

using namespace tvx;
using namespace tvx::store;
using namespace Qt::StringLiterals;
using tvx::test::Escritorio;
using tvx::test::TestDatabase;

// Qt test object: QTest runs initTestCase before the first test slot and cleanupTestCase after the
// last one, so the 97 processes built once are shared by every test below.
class TstConsultaProcessos : public QObject {
    Q_OBJECT
private slots:
    // The suite only reads: one office serves every test.
    void initTestCase();
    // Frees the office objects in the reverse of their creation, then clears the session user that
    // initTestCase cleared before building.
    void cleanupTestCase();

    void textoOrdemProcessoSemFiltro();
    void textoOrdemDeCatalogoComCliente();
    void limitesDoUsuario_data();
    void limitesDoUsuario();
    void titulo_data();
    void titulo();
    void listaDePastas();
    void percorreCadaOrdem_data();
    void percorreCadaOrdem();
    void localizaEVoltaAoInicio();

private:
    // Owns the database that m_db is taken from, so it is reset last.
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<Database> m_db;
    // Holds a reference to *m_db, so it is reset before m_db.
    std::unique_ptr<Escritorio> m_esc;
    // SeqProcesso of each created process, by loop index; index 0 has i % 7 == 0 and so is
    // archived.
    QList<double> m_processos;
    double m_ana = 0;
    // Catalog and user ids kept for the filters and the limit checks.
    int m_forumCentral = 0, m_areaCivel = 0, m_areaPenal = 0, m_joao = 0;

    // Builds a ListaProcessos with the process-number key and returns every SeqProcesso of the
    // text, in list order.
    QList<double> seqs(const TextoLista &t);
};

void TstConsultaProcessos::initTestCase()
{
    m_tdb = std::make_unique<TestDatabase>();
    m_db = m_tdb->workstation();
    // The session user is cleared before the office is built, and again in cleanupTestCase.
    Sessao->limpaUsuario();
    TtdmBrancos(*m_db).ObtemTodos(*Sessao);
    m_esc = std::make_unique<Escritorio>(*m_db);
    Escritorio &e = *m_esc;
    const int ana = e.usuario({.nome = u"Ana"_s});
    m_joao = e.usuario({.nome = u"João"_s});
    m_areaCivel = e.catalogo(u"Area"_s, u"Cível"_s);
    m_areaPenal = e.catalogo(u"Area"_s, u"Penal"_s);
    // Names that sort with accents and case, and two courthouses with one name.
    const QList<int> foruns{e.catalogo(u"Forum"_s, u"Central"_s), e.catalogo(u"Forum"_s, u"Álvares Machado"_s),
                            e.catalogo(u"Forum"_s, u"alvorada"_s), e.catalogo(u"Forum"_s, u"Zona Leste"_s),
                            e.catalogo(u"Forum"_s, u"Central"_s), 0};
    // The first "Central" row.
    m_forumCentral = foruns.first();
    // The trailing 0 gives processes with i % 3 == 2 natureza 0.
    const QList<int> naturezas{e.catalogo(u"Natureza"_s, u"Inventário"_s), e.catalogo(u"Natureza"_s, u"Ação Cível"_s), 0};
    m_ana = e.cliente(u"Ana Beatriz"_s);
    const double bruno = e.cliente(u"Bruno"_s);
    m_processos.clear();
    // 97 processes, more than a few of each kind: 33 for Ana, 25 for João, 14 archived, so 83
    // live.
    for (int i = 0; i < 97; ++i) {
        test::Processo p;
        // Numbers that tie in case only, and folders that repeat or are empty.
        p.numero = (i % 10 == 3) ? u"proc-%1"_s.arg(i / 10, 3, 10, QLatin1Char('0'))
                                 : u"PROC-%1"_s.arg(i % 50, 3, 10, QLatin1Char('0'));
        p.clientes = {i % 3 == 0 ? m_ana : bruno};
        p.usuario = i % 4 == 0 ? m_joao : ana;
        // i % 5 == 0 is Penal, i % 5 == 1 has area 0, the rest are Cível.
        p.area = i % 5 == 0 ? m_areaPenal : (i % 5 == 1 ? 0 : m_areaCivel);
        p.forum = foruns.at(i % foruns.size());
        p.natureza = naturezas.at(i % naturezas.size());
        p.morto = i % 7 == 0;
        // Empty for multiples of 6; otherwise "P" plus i % 9, so i = 1 and i = 10 share "P1".
        p.pasta = i % 6 == 0 ? QString() : u"P%1"_s.arg(i % 9);
        // Five days apart: i = 73 lands on 2020-12-31, so i from 0 to 73 fall within 2020.
        p.distribuida = QDate(2020, 1, 1).addDays(i * 5);
        m_processos << e.processo(p);
    }
}

void TstConsultaProcessos::cleanupTestCase()
{
    m_esc.reset();
    m_db.reset();
    m_tdb.reset();
    Sessao->limpaUsuario();
}

// Every SeqProcesso of the list, in its order, by walking it forward.
QList<double> TstConsultaProcessos::seqs(const TextoLista &t)
{
    // The key passed is the process-number column, whatever ordering t was built for.
    ListaProcessos lista(*m_db);
    lista.defineTexto(t, OrdensLista().at(kOrdemProcesso).campoOrdem);
    lista.abre();
    QList<double> out;
    // An empty list returns before primeiro is called.
    if (lista.vazia())
        return out;
    // The row is taken before ehUltima is checked, so the last row is included once and proximo is
    // never called past it.
    for (lista.primeiro();; lista.proximo()) {
        out << lista.seqProcesso();
        if (lista.ehUltima())
            break;
    }
    return out;
}

void TstConsultaProcessos::textoOrdemProcessoSemFiltro()
{
    // A default request orders by process number, binds only the Morto parameter and reports no
    // filtered labels.
    const TextoLista t = MontaTextoLista(PedidoLista{});
    QCOMPARE(t.linhas, (QStringList{u"Select Processo.\"SeqProcesso\" ,"_s, u"Processo.\"NroProcesso\" ,"_s,
                                    u"Processo.\"Morto\""_s, u", Processo.\"NroProcesso_ord\""_s,
                                    u"FROM \"Processo.DB\" Processo"_s, u"WHERE "_s,
                                    u"( (Processo.\"Morto\" = :Morto)"_s, u" ) "_s,
                                    u"ORDER BY  Processo.\"NroProcesso_ord\""_s}));
    QCOMPARE(t.campoChave, u"NroProcesso_ord"_s);
    QCOMPARE(t.parametros.size(), 1);
    QCOMPARE(t.parametros.first().first, u"Morto"_s);
    QVERIFY(t.rotulosFiltrados.isEmpty());
}

void TstConsultaProcessos::textoOrdemDeCatalogoComCliente()
{
    PedidoLista p;
    // Ordering 4 joins Forum and sorts by its Nome_ord column.
    p.ordem = 4;
    // With the client filter the rows come from ProcAux joined to Processo and restricted by
    // SeqPessoa.
    p.filtroCliente = true;
    p.pessoa = 12;
    p.verMortos = true;
    p.filtros.area = 3;
    p.filtros.dataIni = QDate(2020, 1, 1);
    p.filtros.dataFim = QDate(2020, 12, 31);
    const TextoLista t = MontaTextoLista(p);
    QCOMPARE(t.linhas, (QStringList{
                           u"Select ProcAux.\"SeqProcesso\" ,"_s,
                           u"ProcAux.\"SeqPessoa\" ,"_s,
                           u"Processo.\"NroProcesso\" ,"_s,
                           u"Processo.\"SeqArea\","_s,
                           u"Processo.\"SeqForum\","_s,
                           u"Processo.\"Distribuida\" ,"_s,
                           u"Processo.\"Morto\""_s,
                           u", Forum.\"Nome\", Forum.\"Nome_ord\""_s,
                           u"FROM \"Processo.DB\" Processo, \"Forum.DB\" Forum"_s,
                           u", \"ProcAux.DB\" ProcAux"_s,
                           u" WHERE ( ProcAux.SeqProcesso = Processo.SeqProcesso ) AND "_s,
                           u"( Processo.SeqForum = Forum.SeqForum ) AND "_s,
                           u"( ProcAux.\"SeqPessoa\" = :SeqPessoa) AND"_s,
                           u"( (Processo.\"Morto\" = :Morto)"_s,
                           u"AND (Processo.\"Distribuida\" >= :DataI)"_s,
                           u"AND (Processo.\"Distribuida\" <= :DataF)"_s,
                           u"AND (Processo.\"SeqArea\" = :SeqArea)"_s,
                           u" ) "_s,
                           u"ORDER BY  Forum.\"Nome_ord\""_s,
                       }));
    // Only the date and area filters report labels; the client and the archived setting add none.
    QCOMPARE(t.rotulosFiltrados, (QSet<QString>{u"lbDistribuicao"_s, u"lbArea"_s}));

    // The same text runs on the engine and holds the client's processes of the period and area.
    p.filtros.area = m_areaCivel;
    p.pessoa = m_ana;
    p.verMortos = false;
    TextoLista real = MontaTextoLista(p);
    ListaProcessos lista(*m_db);
    lista.defineTexto(real, u"Nome"_s);
    lista.abre();
    const int esperado = m_esc->conta(u"SELECT COUNT(*) FROM Processo JOIN ProcAux ON ProcAux.SeqProcesso = "
                                      "Processo.SeqProcesso WHERE ProcAux.SeqPessoa = %1 AND SeqArea = %2 AND "
                                      "Distribuida >= '2020-01-01' AND Distribuida <= '2020-12-31'"_s.arg(m_ana).arg(m_areaCivel)
                                      + (m_db->engine() == Engine::PostgreSQL ? u" AND NOT Processo.Morto"_s : u" AND Processo.Morto = 0"_s));
    QVERIFY(esperado > 0);
    // i = 3 matches: Ana, Cível, live, distributed on 2020-01-16. So esperado is above zero and
    // the list must hold exactly these rows.
    QCOMPARE(lista.quantidade(), esperado);
}

void TstConsultaProcessos::limitesDoUsuario_data()
{
    QTest::addColumn<bool>("outrosProcessos");
    QTest::addColumn<bool>("outrasAreas");
    QTest::addColumn<QString>("condicoes");
    QTest::addColumn<QString>("contagem");
    // condicoes is the sorted, comma-joined set of labels; contagem is a WHERE fragment whose {u}
    // and {a} are replaced with João's id and the Penal area.
    QTest::newRow("sem limites") << true << true << QString() << u"1 = 1"_s;
    QTest::newRow("só os seus processos") << false << true << u"lbResponsavel"_s << u"SeqUsuario = {u}"_s;
    QTest::newRow("só a sua área") << true << false << u"lbArea"_s << u"SeqArea = {a}"_s;
    QTest::newRow("os dois") << false << false << u"lbArea,lbResponsavel"_s << u"SeqUsuario = {u} AND SeqArea = {a}"_s;
}

// The list keeps to the user's limits whatever the dialog holds.
void TstConsultaProcessos::limitesDoUsuario()
{
    QFETCH(bool, outrosProcessos);
    QFETCH(bool, outrasAreas);
    QFETCH(QString, condicoes);
    QFETCH(QString, contagem);
    PedidoLista p;
    p.outrosProcessos = outrosProcessos;
    p.outrasAreas = outrasAreas;
    // The user is João and his area is Penal; only the two flags vary between rows.
    p.usuario = m_joao;
    p.areaUsuario = m_areaPenal;
    const TextoLista t = MontaTextoLista(p);
    // A QSet has no order, so the labels are sorted before comparison.
    QStringList rotulos = t.rotulosFiltrados.values();
    rotulos.sort();
    QCOMPARE(rotulos.join(u','), condicoes);

    const QList<double> lista = seqs(t);
    const QString morto = m_db->engine() == Engine::PostgreSQL ? u"NOT Morto"_s : u"Morto = 0"_s;
    QCOMPARE(lista.size(), m_esc->conta(u"SELECT COUNT(*) FROM Processo WHERE %1 AND "_s.arg(morto)
                                        + QString(contagem)
                                              .replace(u"{u}"_s, QString::number(m_joao))
                                              .replace(u"{a}"_s, QString::number(m_areaPenal))));
    // Each listed row is also checked field by field against the limits it must keep.
    for (double seq : lista) {
        if (!outrosProcessos)
            QCOMPARE(m_esc->campo(seq, u"SeqUsuario"_s).toInt(), m_joao);
        if (!outrasAreas)
            QCOMPARE(m_esc->campo(seq, u"SeqArea"_s).toInt(), m_areaPenal);
    }
}

void TstConsultaProcessos::titulo_data()
{
    QTest::addColumn<int>("ordem");
    QTest::addColumn<bool>("comCliente");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("esperado");
    // 25 characters, the longest name kept whole.
    const QString nome25 = u"Maria Aparecida da Silvaa"_s;
    // 30 characters, so the title keeps its first 25 and appends "...".
    const QString nome30 = u"Maria Aparecida da Silva Lima"_s + u"s"_s;
    // Without the client flag the name is left out of the title.
    QTest::newRow("ordem") << 4 << false << nome25 << u"Cadastro de Processos - Ordem: Fórum"_s;
    QTest::newRow("25 caracteres") << 7 << true << nome25
                                   << u"Cadastro de Processos - Ordem: Processo - de "_s + nome25;
    QTest::newRow("30 caracteres") << 7 << true << nome30
                                   << u"Cadastro de Processos - Ordem: Processo - de "_s + nome30.left(25) + u"..."_s;
}

void TstConsultaProcessos::titulo()
{
    QFETCH(int, ordem);
    QFETCH(bool, comCliente);
    QFETCH(QString, nome);
    QFETCH(QString, esperado);
    QCOMPARE(TituloLista(ordem, comCliente, nome), esperado);
}

// The go-to list of folders: no empty folder, each folder once per process,
// and no process the user may not see.
void TstConsultaProcessos::listaDePastas()
{
    PedidoLista p;
    p.outrosProcessos = false;
    p.usuario = m_joao;
    // The folder text is built with the same user limits as the list.
    const TextoLista t = MontaTextoPasta(p);
    QVERIFY(t.linhas.contains(u"AND (Processo.\"Pasta\" <> '')"_s));
    QVERIFY(t.linhas.contains(u"AND (Processo.\"SeqUsuario\" = :SeqUsuario)"_s));
    QCOMPARE(t.linhas.last(), u"ORDER BY  Processo.\"Pasta\""_s);

    // The text's named parameters are bound one by one before opening.
    Query q(*m_db, SqlExecutavel(t.linhas));
    for (const auto &par : t.parametros)
        q.setParam(par.first, par.second);
    q.open();
    QList<double> vistos;
    QStringList pastas;
    for (; !q.eof(); q.next()) {
        // No row has an empty folder, and no SeqProcesso appears twice.
        QVERIFY(!q.asString(u"Pasta"_s).isEmpty());
        QVERIFY(!vistos.contains(q.asFloat(u"SeqProcesso"_s)));
        vistos << q.asFloat(u"SeqProcesso"_s);
        pastas << q.asString(u"Pasta"_s);
    }
    for (double seq : vistos)
        QCOMPARE(m_esc->campo(seq, u"SeqUsuario"_s).toInt(), m_joao);
    // QString's operator< compares code units; the folders here are ASCII "P0" to "P8".
    QVERIFY(std::is_sorted(pastas.begin(), pastas.end()));
    const QString morto = m_db->engine() == Engine::PostgreSQL ? u"NOT Morto"_s : u"Morto = 0"_s;
    QCOMPARE(vistos.size(), m_esc->conta(u"SELECT COUNT(*) FROM Processo WHERE Pasta IS NOT NULL AND SeqUsuario = %1 AND "_s
                                             .arg(m_joao)
                                         + morto));
}

void TstConsultaProcessos::percorreCadaOrdem_data()
{
    QTest::addColumn<int>("ordem");
    QTest::addColumn<bool>("mortos");
    // Two rows per ordering: the default list and the archived setting.
    for (int i = 0; i < OrdensLista().size(); ++i) {
        QTest::addRow("%s", qPrintable(OrdensLista().at(i).nome)) << i << false;
        QTest::addRow("%s, arquivo morto", qPrintable(OrdensLista().at(i).nome)) << i << true;
    }
}

// Walking the list forward and backward by key gives exactly the rows of the
// query in the order a Brazilian reader expects: empty values first, accents
// and case beside their letters, ties by SeqProcesso.
void TstConsultaProcessos::percorreCadaOrdem()
{
    QFETCH(int, ordem);
    QFETCH(bool, mortos);
    PedidoLista p;
    p.ordem = ordem;
    p.verMortos = mortos;
    const TextoLista t = MontaTextoLista(p);
    // The column the list is keyed and walked by.
    const QString campo = OrdensLista().at(ordem).campoOrdem;

    struct Linha {
        QVariant chave;
        double seq;
    };
    QList<Linha> esperado;
    Query q(*m_db, SqlExecutavel(t.linhas));
    for (const auto &par : t.parametros)
        q.setParam(par.first, par.second);
    // The engine's own row order is discarded; the rows are re-sorted below by the rule the list
    // must follow.
    for (q.open(); !q.eof(); q.next())
        esperado.append({q.value(campo), q.asFloat(u"SeqProcesso"_s)});
    std::sort(esperado.begin(), esperado.end(), [](const Linha &a, const Linha &b) {
        // A null key sorts before any non-null one. Non-null keys compare with compareText. Equal
        // keys, such as the two "Central" forums, fall back to ascending SeqProcesso.
        const bool an = a.chave.isNull(), bn = b.chave.isNull();
        if (an != bn)
            return an;
        if (!an) {
            const int c = compareText(a.chave.toString(), b.chave.toString());
            if (c != 0)
                return c < 0;
        }
        return a.seq < b.seq;
    });
    QList<double> seqEsperado;
    for (const Linha &l : esperado)
        seqEsperado << l.seq;
    if (!mortos)
        QVERIFY(seqEsperado.size() > ListaProcessos::kLote); // more than one read of rows

    ListaProcessos lista(*m_db);
    lista.defineTexto(t, campo);
    lista.abre();
    QCOMPARE(lista.quantidade(), seqEsperado.size());
    QList<double> frente, tras;
    for (lista.primeiro();; lista.proximo()) {
        frente << lista.seqProcesso();
        if (lista.ehUltima())
            break;
    }
    QCOMPARE(frente, seqEsperado);
    // Backward from the last row, which is read without reading the others.
    ListaProcessos deTras(*m_db);
    deTras.defineTexto(t, campo);
    deTras.abre();
    for (deTras.ultimo();; deTras.anterior()) {
        // Prepending keeps tras in forward order for the comparison.
        tras.prepend(deTras.seqProcesso());
        if (deTras.ehPrimeira())
            break;
    }
    QCOMPARE(tras, seqEsperado);
}

// A process found far from the rows read starts a new stretch; moving back
// from it reaches the first row of the list.
void TstConsultaProcessos::localizaEVoltaAoInicio()
{
    const TextoLista t = MontaTextoLista(PedidoLista{});
    ListaProcessos lista(*m_db);
    lista.defineTexto(t, u"NroProcesso"_s);
    lista.abre();
    const QList<double> todos = seqs(t);
    // With the 83 live processes, alvo is at index 78.
    const double alvo = todos.at(todos.size() - 5);
    QVERIFY(lista.localizaSeq(alvo));
    QCOMPARE(lista.seqProcesso(), alvo);
    QVERIFY(!lista.ehUltima());
    int passos = 0;
    // Each anterior moves one row back, so reaching the first row from index 78 takes 78 steps.
    while (!lista.ehPrimeira()) {
        lista.anterior();
        ++passos;
    }
    QCOMPARE(passos, todos.size() - 5);
    QCOMPARE(lista.seqProcesso(), todos.first());
    // A process the list does not hold (archived) leaves it where it was.
    QVERIFY(!lista.localizaSeq(m_processos.first()));
    QCOMPARE(lista.seqProcesso(), todos.first());
    // The folder of a process: the first row in order holding it.
    QVERIFY(lista.localiza(u"SeqProcesso"_s, todos.at(10)));
    QCOMPARE(lista.seqProcesso(), todos.at(10));
}

TARVEX_TEST_MAIN(TstConsultaProcessos)
#include "tst_consultaprocessos.moc"
