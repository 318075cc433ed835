// The process screen driven through its handlers: opening, the user's
// limits, caption, go-to, the filter dialog, the save with each of its checks
// and its one transaction, removal, clients, attached processes, quick
// additions, the national number check, the shortcut entry point and the
// hand-over of the process and client to and from other screens.
#include "data/brancos.h"
#include "data/dados.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "escritorio.h"
#include "processes/procand/campobusca.h"
#include "processes/procand/catalogorapido.h"
#include "processes/procand/clientesproc.h"
#include "processes/procand/fmprocand.h"
#include "processes/procand/listaprocessos.h"
#include "processes/procand/listas.h"
#include "processes/procand/menu.h"
#include "processes/procand/modeloclientes.h"
#include "store/query.h"
#include "store/table.h"
#include "testdb.h"
#include "ui/abretela.h"
#include "ui/dialogos.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace tvx;
using namespace tvx::store;
using namespace Qt::StringLiterals;
using tvx::test::Escritorio;
using tvx::test::TestDatabase;

namespace {

// Message the save shows when the area chosen for the new process was deleted from the Area table
// by another workstation before the save ran.
const QString kRemovidoArea = u"Área - Registro foi excluido por outro usuário."_s;

// Returns true only when the label's WindowText colour is exactly Qt::red. The tests read this as
// the mark of a limit or filter that is in force, for example the responsible and area labels of a
// limited user, or the courthouse label once that filter is set.
bool vermelho(const QLabel *l)
{
    return l->palette().color(QPalette::WindowText) == QColor(Qt::red);
}

} // namespace

// Each slot drives the process screen through its handlers, with no real clicks, against a fresh
// database. init builds the database before every slot and cleanup tears it down after. The _data
// slots supply the rows for the slot of the same name.
class TstFmProcAnd : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void abreNaOrdemDoProcesso();
    void recebeClienteEProcesso_data();
    void recebeClienteEProcesso();
    void outraTelaRecebeOProcesso();
    void limitesDoUsuario_data();
    void limitesDoUsuario();
    void legendaDoClienteEArquivoMorto_data();
    void legendaDoClienteEArquivoMorto();
    void trocaDeOrdemEIrPara();
    void datasDoFiltro_data();
    void datasDoFiltro();
    void filtroSoDoClienteReabre();
    void gravacaoParaNaPrimeiraFalha_data();
    void gravacaoParaNaPrimeiraFalha();
    void numeroDuplicado();
    void falhaDepoisDoProcessoDesfazTudo();
    void alterarProcessoRemovidoPorOutro();
    void remocaoRecusada_data();
    void remocaoRecusada();
    void remocaoLevaClientesEApenso();
    void clientesDoProcesso();
    void cadeiaDeApensos();
    void cancelarApensoNaoDeixaLinhas();
    void listasDeApensosObedecemLimites();
    void naturezaIncluidaNaHora();
    void numeroNacional_data();
    void numeroNacional();
    void atalhoDeProcesso();
    void perguntaAoFechar();

private:
    // Owns the test database. Each call to workstation() on it opens another connection, which the
    // tests use to stand in for another user.
    std::unique_ptr<TestDatabase> m_tdb;
    // The connection the screen, the data module and the seeding helper all share; it must outlive
    // all three, so cleanup resets it after them.
    std::unique_ptr<Database> m_db;
    // Owns the data module that the global Dados points to while a slot runs.
    std::unique_ptr<TDados> m_dados;
    // Seeding helper that inserts catalogs, users, clients and processes, and reads counts,
    // fields, clients and the audit trail back.
    std::unique_ptr<Escritorio> m_esc;
    // The screen under test. atalhoDeProcesso resets it so the screen registry can build its own
    // instance.
    std::unique_ptr<TFrmProcAnd> m_fm;
    // Installed as the dialog handler. It records each message text or screen class name shown,
    // and answers with the scripted reply or callback.
    DialogosRoteiro m_dialogos;
    // Keys of the seeded users (Ana, João) and of the catalog rows: areas, courthouses and the
    // nature.
    int m_ana = 0, m_joao = 0, m_civel = 0, m_penal = 0, m_central = 0, m_leste = 0, m_inventario = 0;
    // Client keys (SeqPessoa) for Maria and Pedro.
    double m_maria = 0, m_pedro = 0;
    // Keys of the four seeded processes in creation order: index 0 is 0001 and index 3 is the
    // archived 0004.
    QList<double> m_procs;

    // Runs FormActivate, which reads the session handover values set beforehand, and returns the
    // screen for chaining.
    TFrmProcAnd &abre();
    // Starts a new process with its number and client (as the grid's picker would leave it).
    void novo(const QString &numero, double cliente);
    // Returns the newest SeqProcesso carrying the number, or 0 when none does. The descending
    // order makes the second 0002 win in numeroDuplicado.
    double procurado(const QString &numero);
};

void TstFmProcAnd::init()
{
    // Every slot gets its own database, so no data carries over between slots.
    m_tdb = std::make_unique<TestDatabase>();
    m_db = m_tdb->workstation();
    // Message boxes and screens go to the script from here on instead of blocking.
    instalaDialogos(&m_dialogos);
    // The clock is pinned to 15/05/2024 10:30, so "today" in the date filter checks is always
    // 15/05/2024.
    Relogio::fixar(QDateTime(QDate(2024, 5, 15), QTime(10, 30)));
    Sessao->limpaUsuario();
    TtdmBrancos(*m_db).ObtemTodos(*Sessao);
    m_dados = std::make_unique<TDados>(*m_db);
    // The global must point at the owned instance before the helper and the screen are built;
    // cleanup sets it to null again.
    Dados = m_dados.get();
    m_esc = std::make_unique<Escritorio>(*m_db);
    Escritorio &e = *m_esc;
    m_civel = e.catalogo(u"Area"_s, u"Cível"_s);
    m_penal = e.catalogo(u"Area"_s, u"Penal"_s);
    m_ana = e.usuario({.nome = u"Ana"_s});
    // João is not a supervisor and his area is Penal; the seeded processes 0002 and 0003 are his.
    m_joao = e.usuario({.nome = u"João"_s, .supervisor = false, .area = m_penal});
    m_central = e.catalogo(u"Forum"_s, u"Central"_s);
    m_leste = e.catalogo(u"Forum"_s, u"Zona Leste"_s);
    m_inventario = e.catalogo(u"Natureza"_s, u"Inventário"_s);
    m_maria = e.cliente(u"Maria Aparecida da Silva Lima Souza"_s);
    m_pedro = e.cliente(u"Pedro"_s);
    m_procs.clear();
    // Four processes: 0001 (Maria, Ana, Cível, Central) and 0002 (Pedro and Maria, João, Penal,
    // Central, folder P2).
    m_procs << e.processo({.numero = u"0001"_s, .clientes = {m_maria}, .usuario = m_ana, .area = m_civel,
                           .forum = m_central});
    m_procs << e.processo({.numero = u"0002"_s, .clientes = {m_pedro, m_maria}, .usuario = m_joao, .area = m_penal,
                           .forum = m_central, .pasta = u"P2"_s});
    // 0003 has no courthouse, so it sorts first in the courthouse order; 0004 is archived, so the
    // active list starts with three processes.
    m_procs << e.processo({.numero = u"0003"_s, .clientes = {m_pedro}, .usuario = m_joao, .area = m_civel});
    m_procs << e.processo({.numero = u"0004"_s, .clientes = {m_maria}, .usuario = m_ana, .area = m_penal,
                           .morto = true});
    // Ana is the logged-in user for every slot unless a slot logs in someone else.
    e.entra(m_ana);
    Sessao->ImpressaoLivre = true;
    Sessao->LimiteAtalhos = 5;
    // The screen is built only after the session and data exist; it is not activated until abre is
    // called.
    m_fm = std::make_unique<TFrmProcAnd>(*m_db);
    // Setup may already have recorded texts, and each slot compares its messages against an empty
    // record.
    m_dialogos.limpa();
}

void TstFmProcAnd::cleanup()
{
    // Teardown runs in dependency order: screen, helper, data module, connection, database. The
    // connection must outlive everything that uses it.
    m_fm.reset();
    m_esc.reset();
    m_dados.reset();
    Dados = nullptr;
    m_db.reset();
    m_tdb.reset();
    // The clock, the user and the handover values are restored, so the next slot's opener starts
    // with nothing handed over.
    instalaDialogos(nullptr);
    Relogio::liberar();
    Sessao->limpaUsuario();
    // -1 means nothing handed over, the same value the recebeClienteEProcesso rows use for "none".
    Sessao->PessoaAtual = Sessao->ProcessoAtual = -1;
    Sessao->IncluirAoAbrir = Sessao->AbrirEmAndamentos = false;
}

TFrmProcAnd &TstFmProcAnd::abre()
{
    m_fm->FormActivate();
    return *m_fm;
}

void TstFmProcAnd::novo(const QString &numero, double cliente)
{
    // After the new-record click the process table must be in Insert; the QCOMPARE stops the slot
    // early if it is not.
    m_fm->btnNovoClick();
    QCOMPARE(Dados->tblprocesso->state(), Table::State::Insert);
    m_fm->edtProcesso->setText(numero);
    // A client of 0 leaves the client row empty, which the "sem cliente" save row relies on.
    if (cliente > 0)
        Dados->tblprocaux->setValue(u"SeqPessoa"_s, cliente);
}

double TstFmProcAnd::procurado(const QString &numero)
{
    // More than one process can share a number once the duplicate prompt is answered Yes.
    Query q(*m_db, u"SELECT SeqProcesso FROM Processo WHERE NroProcesso = :n ORDER BY SeqProcesso DESC"_s);
    q.setParam(u"n"_s, numero);
    q.open();
    return q.eof() ? 0 : q.asFloat(u"SeqProcesso"_s);
}

// ---- opening and the list ------------------------------------------------------------

void TstFmProcAnd::abreNaOrdemDoProcesso()
{
    // Opening with nothing handed over shows Ana's active list in number order, on the first
    // process.
    TFrmProcAnd &fm = abre();
    QCOMPARE(fm.windowTitle(), u"Cadastro de Processos - Ordem: Processo"_s);
    QCOMPARE(fm.textoPainel(0), u"Consultando ..."_s);
    QCOMPARE(fm.textoPainel(1), u"Total de itens : 3"_s); // the archived one is not in the list
    QCOMPARE(fm.edtProcesso->text(), u"0001"_s);
    QCOMPARE(fm.lbIrPara->text(), u"Ir &Para Processo"_s);
    // The opposing party's and lawyer's details are shown, not edited, while browsing.
    QVERIFY(fm.edtEnderContra->isReadOnly());
    QVERIFY(fm.edtOABAdv->isReadOnly());
    // On the first record First is off and Last is on.
    QVERIFY(!fm.btnFirst->isEnabled());
    QVERIFY(fm.btnLast->isEnabled());
    fm.btnLastClick();
    QCOMPARE(fm.edtProcesso->text(), u"0003"_s);
    QVERIFY(!fm.btnNext->isEnabled());
    // The clients of the process shown, with the count in the title.
    fm.btnPriorClick();
    QCOMPARE(fm.grdClientes->model()->rowCount(), 2);
    QCOMPARE(fm.grdClientes->model()->headerData(0, Qt::Horizontal).toString(), u"(2) Clientes"_s);
}

// What the opener hands over (PessoaAtual, ProcessoAtual) decides the client
// filter, the archived switch and the process shown; leaving hands back the
// process shown and, without a client filter, the client of the grid.
void TstFmProcAnd::recebeClienteEProcesso_data()
{
    // The key word is mapped to a client key in recebeClienteEProcesso; Zeca is created there with
    // the archived 0005.
    QTest::addColumn<QString>("cliente"); // "" none, "maria", "pedro", "zeca" (only archived processes)
    QTest::addColumn<int>("processo");    // index in the office's processes, -1 none
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<bool>("filtroCliente");
    QTest::addColumn<bool>("verMortos");
    // 0004 is Maria's but archived, so the archived list is switched on to show it.
    QTest::newRow("cliente e um processo dele") << u"maria"_s << 3 << u"0004"_s << true << true;
    // Pedro with no process handed over opens on the first process of his filtered list, 0002.
    QTest::newRow("cliente sem processo") << u"pedro"_s << -1 << u"0002"_s << true << false;
    // 0001 is not Pedro's, so the handed process is dropped and his first process, 0002, is shown.
    QTest::newRow("processo de outro cliente") << u"pedro"_s << 0 << u"0002"_s << true << false;
    // Zeca's only process is archived, so the screen switches to the archived list to have
    // something to show.
    QTest::newRow("cliente só com arquivados") << u"zeca"_s << -1 << u"0005"_s << true << true;
    // With no client but an archived process handed over, the archived list opens on it and no
    // client filter applies.
    QTest::newRow("sem cliente, processo arquivado") << u""_s << 3 << u"0004"_s << false << true;
}

void TstFmProcAnd::recebeClienteEProcesso()
{
    QFETCH(QString, cliente);
    QFETCH(int, processo);
    QFETCH(QString, mostrado);
    QFETCH(bool, filtroCliente);
    QFETCH(bool, verMortos);
    // Created per row so only this slot's data holds Zeca and 0005.
    const double zeca = m_esc->cliente(u"Zeca"_s);
    m_esc->processo({.numero = u"0005"_s, .clientes = {zeca}, .usuario = m_ana, .morto = true});
    const QHash<QString, double> clientes{{u"maria"_s, m_maria}, {u"pedro"_s, m_pedro}, {u"zeca"_s, zeca}};
    // -1 stands for nothing handed over; otherwise the session holds the row's client key.
    Sessao->PessoaAtual = cliente.isEmpty() ? -1 : clientes.value(cliente);
    Sessao->ProcessoAtual = processo < 0 ? -1 : m_procs.at(processo);
    TFrmProcAnd &fm = abre();
    QCOMPARE(fm.edtProcesso->text(), mostrado);
    QCOMPARE(fm.FiltroCliente, filtroCliente);
    QCOMPARE(fm.VerMortos, verMortos);
    QCOMPARE(fm.btnMorto->isChecked(), verMortos);

    // Leaving hands the shown process back to the session, and the client too when no client
    // filter was on.
    fm.FormDeactivate();
    QCOMPARE(Sessao->ProcessoAtual, fm.ProcessoMostrado());
    if (!filtroCliente) // the grid's client goes back: 0004's only client
        QCOMPARE(Sessao->PessoaAtual, m_maria);
}

// A screen opened from this one gets the process and client shown, cannot
// open its own kind again while it is open, and the list comes back on the
// same process whatever the other screen left in the session.
void TstFmProcAnd::outraTelaRecebeOProcesso()
{
    TFrmProcAnd &fm = abre();
    fm.btnNextClick(); // 0002: Pedro and Maria
    // The index button stays disabled until a screen is registered under that name and the state
    // is checked again.
    QVERIFY(!fm.btnIndice->isEnabled()); // nothing registered under that name
    RegistraTela(u"TFmIndice"_s, [](QWidget *dono) { return std::make_unique<QDialog>(dono); });
    // The screen re-reads the registry only when ChecaEstado runs.
    fm.ChecaEstado();
    QVERIFY(fm.btnIndice->isEnabled());

    auto *clientes = qobject_cast<ModeloClientes *>(fm.grdClientes->model());
    // Selecting Pedro's row makes him the client handed over, even though 0002 also has Maria.
    fm.grdClientes->setCurrentIndex(clientes->index(clientes->linhaDe(m_pedro), 0));
    bool liberadaDentro = true;
    double processoDentro = 0, pessoaDentro = 0;
    // The callback runs in place of the other screen's exec and copies the session as it was while
    // that screen was open.
    m_dialogos.respondeTela([&](QDialog &) {
        liberadaDentro = Sessao->IndicesLiberados;
        processoDentro = Sessao->ProcessoAtual;
        pessoaDentro = Sessao->PessoaAtual;
        Sessao->ProcessoAtual = m_procs.at(0); // the other screen moved on
        return int(QDialog::Accepted);
    });
    fm.btnIndiceClick();
    RegistraTela(u"TFmIndice"_s, {}); // the registry as the other tests expect it
    // Inside, IndicesLiberados was false, so the index screen could not open again; after the
    // close it is true again.
    QVERIFY(!liberadaDentro);
    QCOMPARE(processoDentro, m_procs.at(1));
    QCOMPARE(pessoaDentro, m_pedro);
    QVERIFY(Sessao->IndicesLiberados);
    // The other screen moved the session to 0001, yet the list came back on 0002.
    QCOMPARE(Sessao->ProcessoAtual, m_procs.at(1));
    QCOMPARE(fm.edtProcesso->text(), u"0002"_s);

    // While a process is edited the other screens stay closed.
    fm.btnEditaClick();
    // While a process is being edited the index and client buttons are off.
    QVERIFY(!fm.btnIndice->isEnabled());
    QVERIFY(!fm.btnCliente->isEnabled());
    fm.btnCancelaClick();
}

void TstFmProcAnd::limitesDoUsuario_data()
{
    QTest::addColumn<bool>("outrosProcessos");
    QTest::addColumn<bool>("outrasAreas");
    // 2 gives the user the Penal area; 0 leaves the area blank.
    QTest::addColumn<int>("area");
    QTest::addColumn<QStringList>("numeros");
    QTest::newRow("supervisor") << true << true << 0 << QStringList{u"0001"_s, u"0002"_s, u"0003"_s};
    // Only João's processes become Zé's below: 0002 and 0003. Ana's 0001 drops out.
    QTest::newRow("só os seus") << false << true << 0 << QStringList{u"0002"_s, u"0003"_s};
    // Zé keeps only Penal: 0001 and 0003 are Cível, which leaves 0002.
    QTest::newRow("só a sua área") << true << false << 2 << QStringList{u"0002"_s};
    // A blank area lifts the area limit, so all three active processes show.
    QTest::newRow("área em branco: todas") << true << false << 0 << QStringList{u"0001"_s, u"0002"_s, u"0003"_s};
}

void TstFmProcAnd::limitesDoUsuario()
{
    QFETCH(bool, outrosProcessos);
    QFETCH(bool, outrasAreas);
    QFETCH(int, area);
    QFETCH(QStringList, numeros);
    const int usuario = m_esc->usuario({.nome = u"Zé"_s, .supervisor = false, .outrosProcessos = outrosProcessos,
                                        .outrasAreas = outrasAreas, .area = area == 2 ? m_penal : 0});
    // The lawyer of 0002 and 0003 is João: the test user takes his place there.
    m_db->exec(u"UPDATE Processo SET SeqUsuario = ? WHERE SeqUsuario = ?"_s, {usuario, m_joao});
    m_esc->entra(usuario);
    TFrmProcAnd &fm = abre();
    QStringList vistos;
    // Walks from the first record until Next turns off, collecting every number the user can see.
    for (fm.btnFirstClick();; fm.btnNextClick()) {
        vistos << fm.edtProcesso->text();
        if (!fm.btnNext->isEnabled())
            break;
    }
    QCOMPARE(vistos, numeros);
    // The responsible label is red, and its filter picker locked, exactly when the user may not
    // see other lawyers' processes.
    QCOMPARE(vermelho(fm.lbResponsavel), !outrosProcessos);
    QCOMPARE(fm.frmFiltros->lucResponsavel->isEnabled(), outrosProcessos);
    // The value comes from the session as entra left it, not from the row's columns.
    const bool limitadoNaArea = !Sessao->OutrasAreas;
    QCOMPARE(vermelho(fm.lbArea), limitadoNaArea);
    QCOMPARE(fm.frmFiltros->lucArea->isEnabled(), !limitadoNaArea);
    // The filter button shows as checked whenever either limit applies.
    QCOMPARE(fm.btnFiltros->isChecked(), !outrosProcessos || limitadoNaArea);
}

void TstFmProcAnd::legendaDoClienteEArquivoMorto_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("legenda");
    // A name this long appears whole in the title.
    QTest::newRow("25 caracteres") << u"Maria Aparecida da Silvaa"_s << u"Maria Aparecida da Silvaa"_s;
    // A longer name is shortened in the title and ends in "...".
    QTest::newRow("30 caracteres") << u"Maria Aparecida da Silva Lima"_s << u"Maria Aparecida da Silva ..."_s;
}

void TstFmProcAnd::legendaDoClienteEArquivoMorto()
{
    QFETCH(QString, nome);
    QFETCH(QString, legenda);
    // Maria's name is replaced before opening, so the title shows the row's name.
    m_db->exec(u"UPDATE Pessoa SET Nome = ? WHERE SeqPessoa = ?"_s, {nome, m_maria});
    Sessao->PessoaAtual = m_maria;
    Sessao->ProcessoAtual = m_procs.at(0);
    TFrmProcAnd &fm = abre();
    // With a client handed over, the title appends " - de " and the client's caption.
    const QString titulo = u"Cadastro de Processos - Ordem: Processo - de "_s + legenda;
    QCOMPARE(fm.windowTitle(), titulo);
    QVERIFY(fm.FiltroCliente);
    QCOMPARE(fm.textoPainel(1), u"Total de itens : 2"_s); // 0001 and 0002, active

    // The archived list keeps the order, the client and the filters.
    fm.btnMortoClick();
    QCOMPARE(fm.windowTitle(), titulo + u" - Arquivo Morto"_s);
    QVERIFY(fm.btnMorto->isChecked());
    // The tooltip always names the list the button would switch to, not the one shown.
    QCOMPARE(fm.btnMorto->toolTip(), u"Visualizar processos Ativos"_s);
    // Maria's only archived process is 0004, which leaves one item.
    QCOMPARE(fm.edtProcesso->text(), u"0004"_s);
    QCOMPARE(fm.textoPainel(1), u"Total de itens : 1"_s);
    QVERIFY(fm.FiltroCliente);
    fm.btnMortoClick();
    QCOMPARE(fm.windowTitle(), titulo);
    QCOMPARE(fm.btnMorto->toolTip(), u"Visualizar processos do arquivo Morto"_s);
}

void TstFmProcAnd::trocaDeOrdemEIrPara()
{
    TFrmProcAnd &fm = abre();
    // The title below confirms that index 4 selects the courthouse order.
    fm.cbxOrdemChange(4);
    QCOMPARE(fm.windowTitle(), u"Cadastro de Processos - Ordem: Fórum"_s);
    QCOMPARE(fm.lbIrPara->text(), u"Ir &Para Fórum"_s);
    // The courthouse order hides the typed go-to field and shows the list picker luc2IrPara
    // instead.
    QVERIFY(fm.lucIrPara->isHidden());
    QVERIFY(!fm.luc2IrPara->isHidden());
    // The list stays on the process shown; the blank courthouse comes first.
    QCOMPARE(fm.edtProcesso->text(), u"0001"_s);
    fm.btnFirstClick();
    // 0003 has no courthouse, so it comes first in this order.
    QCOMPARE(fm.edtProcesso->text(), u"0003"_s);

    // A courthouse no process of the list uses.
    EscolheNaLista(fm.luc2IrPara, m_leste);
    fm.luc2IrParaCloseUp();
    // Zona Leste is used by no process of the list, so the go-to only shows this message.
    QCOMPARE(m_dialogos.textos(), QStringList{u"Registro não disponível, verifique os filtros ou o Arquivo Morto!"_s});
    EscolheNaLista(fm.luc2IrPara, m_central);
    fm.luc2IrParaCloseUp();
    // Central is first used by 0001, which the go-to selects.
    QCOMPARE(fm.edtProcesso->text(), u"0001"_s);

    // Back to the number order: the go-to types a number.
    fm.cbxOrdemChange(7);
    fm.lucIrPara->setText(u"0002"_s);
    // escolheDigitado returns true when a process with the typed number is found and shown.
    QVERIFY(fm.lucIrPara->escolheDigitado());
    QCOMPARE(fm.edtProcesso->text(), u"0002"_s);
    m_dialogos.limpa();
    fm.lucIrPara->setText(u"9"_s);
    // No process number is "9", so the go-to returns false and shows one message.
    QVERIFY(!fm.lucIrPara->escolheDigitado());
    QCOMPARE(m_dialogos.textos().size(), 1);
}

void TstFmProcAnd::datasDoFiltro_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("fimDepois");
    // "  /  /    " is the empty date mask. fimDepois is the end date the dialog should show after
    // OK.
    QTest::newRow("fim sem início") << u"  /  /    "_s << u"10/05/2024"_s << u"Digite a data inicial do período"_s
                                    << u"10/05/2024"_s;
    QTest::newRow("início depois do fim") << u"11/05/2024"_s << u"10/05/2024"_s << u"Período Inválido"_s
                                          << u"10/05/2024"_s;
    QTest::newRow("dia que não existe") << u"31/02/2024"_s << u"10/05/2024"_s << u"Data Inválida"_s
                                        << u"10/05/2024"_s;
    // A start with no end gets the pinned clock's day, 15/05/2024, as its end.
    QTest::newRow("sem fim: até hoje") << u"01/01/2024"_s << u"  /  /    "_s << QString() << u"15/05/2024"_s;
    // No dates at all is accepted and leaves both fields empty.
    QTest::newRow("sem período") << u"  /  /    "_s << u"  /  /    "_s << QString() << u"  /  /    "_s;
}

void TstFmProcAnd::datasDoFiltro()
{
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QString, mensagem);
    QFETCH(QString, fimDepois);
    TfrmFiltros &f = *abre().frmFiltros;
    // The filter dialog is activated before its fields are set, as the screen does when it opens
    // it.
    f.FormActivate();
    f.edtDataIni->setText(inicio);
    f.edtDataFim->setText(fim);
    // OK checks the dates: a failed check shows its message and leaves the dialog rejected.
    f.btnOkClick();
    QCOMPARE(m_dialogos.textos(), mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
    QCOMPARE(f.result(), mensagem.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(f.edtDataFim->displayText(), fimDepois);
    QVERIFY(f.chkClientes->isChecked()); // confirmed without a client
}

// A new client alone reopens the list on it; its text stays as it was.
void TstFmProcAnd::filtroSoDoClienteReabre()
{
    Sessao->PessoaAtual = m_maria;
    Sessao->ProcessoAtual = m_procs.at(0);
    TFrmProcAnd &fm = abre();
    // Snapshot of the current query's text lines, to show below that only a parameter changed.
    const QStringList texto = fm.qryAtivo().linhas();
    m_dialogos.respondeTela([&](QDialog &) {
        // The callback acts for the user inside the filter dialog, choosing Pedro and confirming.
        fm.frmFiltros->defineCliente(m_pedro, u"Pedro"_s);
        return int(QDialog::Accepted);
    });
    fm.btnFiltrosClick();
    // Only the SeqPessoa parameter changes; the query text is not rebuilt.
    QCOMPARE(fm.qryAtivo().linhas(), texto);
    QCOMPARE(fm.qryAtivo().parametro(u"SeqPessoa"_s).toDouble(), m_pedro);
    // Pedro's active processes are 0002 and 0003.
    QCOMPARE(fm.textoPainel(1), u"Total de itens : 2"_s);
    QCOMPARE(fm.windowTitle(), u"Cadastro de Processos - Ordem: Processo - de Pedro"_s);

    // Any other change builds it again.
    m_dialogos.respondeTela([&](QDialog &) {
        EscolheNaLista(fm.frmFiltros->lucForum, m_central);
        return int(QDialog::Accepted);
    });
    fm.btnFiltrosClick();
    // A courthouse filter rebuilds the text with its own clause.
    QVERIFY(fm.qryAtivo().linhas().contains(u"AND (Processo.\"SeqForum\" = :SeqForum)"_s));
    QVERIFY(vermelho(fm.lbForum));
    // Of Pedro's two, only 0002 is at Central; 0003 has no courthouse.
    QCOMPARE(fm.textoPainel(1), u"Total de itens : 1"_s);
}

// ---- the save ----------------------------------------------------------------------------

void TstFmProcAnd::gravacaoParaNaPrimeiraFalha_data()
{
    // caso selects which check the row triggers; mensagem is the only text the save should show.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("sem número") << u"numero"_s << u"Informe o Número do Processo!"_s;
    QTest::newRow("sem cliente") << u"cliente"_s << u"Informe o Cliente deste Processo!"_s;
    QTest::newRow("área removida") << u"area"_s << kRemovidoArea;
    // The "natureza", "pessoa" and "contra" rows delete their catalog row from another workstation
    // before the save.
    QTest::newRow("natureza removida") << u"natureza"_s << u"Natureza - Registro foi excluido por outro usuário."_s;
    QTest::newRow("cliente removido") << u"pessoa"_s << u"Cliente - Registro foi excluido por outro usuário."_s;
    QTest::newRow("parte contrária removida") << u"contra"_s
                                              << u"Parte Contrária - Registro foi excluido por outro usuário."_s;
    // Typing a new opposing party whose trimmed name matches an existing one is refused.
    QTest::newRow("parte contrária nova já existe") << u"contraNova"_s << u"Parte Contrária já cadastrada."_s;
}

// Each check stops the save with its message and leaves the new process in
// its add state, nothing stored and no row left locked.
void TstFmProcAnd::gravacaoParaNaPrimeiraFalha()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    // The opposing party chosen in every row, and the clash for the contraNova row.
    const int contra = m_esc->catalogo(u"contra"_s, u"Empresa X"_s);
    const double cliente = m_esc->cliente(u"Cliente Novo"_s);
    TFrmProcAnd &fm = abre();
    // Blanks only count as no number; a client of 0 leaves the process without one.
    novo(caso == u"numero"_s ? u"  "_s : u"9999"_s, caso == u"cliente"_s ? 0 : cliente);
    EscolheNaLista(fm.lucArea, m_civel);
    EscolheNaLista(fm.lucNatureza, m_inventario);
    EscolheNaLista(fm.luccontraria, contra);
    if (caso == u"contraNova"_s) {
        fm.btnContrariaClick();
        // The spaces around the name do not stop the clash with "Empresa X".
        fm.edtContraria->setText(u"  Empresa X "_s);
    }
    // A second connection plays the other user who removes rows while the screen is adding.
    auto outra = m_tdb->workstation();
    const QHash<QString, QString> remocoes{{u"area"_s, u"DELETE FROM Area WHERE SeqArea = %1"_s.arg(m_civel)},
                                           {u"natureza"_s, u"DELETE FROM Natureza WHERE SeqNatureza = %1"_s.arg(m_inventario)},
                                           {u"pessoa"_s, u"DELETE FROM Pessoa WHERE SeqPessoa = %1"_s.arg(cliente)},
                                           {u"contra"_s, u"DELETE FROM contra WHERE Seqcontrario = %1"_s.arg(contra)}};
    // Only the four "removed" rows delete anything; the other rows fail on their own input.
    if (remocoes.contains(caso))
        outra->exec(remocoes.value(caso));
    m_dialogos.limpa();

    // m_fm is the same screen as fm. The click returns false when the save stops.
    QVERIFY(!m_fm->btnSalvaClick());
    QCOMPARE(m_dialogos.textos(), QStringList{mensagem});
    QVERIFY(fm.GravacaoFalhou);
    QCOMPARE(Dados->tblprocesso->state(), Table::State::Insert);
    // Still only the four seeded processes.
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM Processo"_s), 4);
    // The rows the save locked are free again.
    Table pessoa(*outra, u"Pessoa"_s);
    pessoa.open();
    // The edit works only if no lock from the failed save remains on Pedro's Pessoa row.
    if (pessoa.findKey({m_pedro}))
        pessoa.edit();
    QVERIFY(pessoa.isEditing());
    pessoa.cancel();
    fm.btnCancelaClick();
    QCOMPARE(Dados->tblprocesso->state(), Table::State::Browse);
    // After the cancel, no client row of the dropped new process is left.
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM ProcAux WHERE SeqProcesso > 4"_s), 0);
}

void TstFmProcAnd::numeroDuplicado()
{
    TFrmProcAnd &fm = abre();
    const QString pergunta = u"Número de Processo já cadastrado. Deseja salvar as informações ? "_s;
    novo(u"0002"_s, m_pedro);
    // Answering No to the duplicate prompt stops the save and keeps the record in Insert.
    m_dialogos.responde(Resposta::Nao);
    QVERIFY(!fm.btnSalvaClick());
    QCOMPARE(m_dialogos.textos(), QStringList{pergunta});
    QCOMPARE(Dados->tblprocesso->state(), Table::State::Insert);
    m_dialogos.limpa();
    // Yes stores a second 0002.
    m_dialogos.responde(Resposta::Sim);
    QVERIFY(fm.btnSalvaClick());
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM Processo WHERE NroProcesso = '0002'"_s), 2);
    QCOMPARE(fm.edtProcesso->text(), u"0002"_s);
    // procurado takes the newest 0002, whose only client is Pedro, marked ü.
    QCOMPARE(m_esc->clientesDe(procurado(u"0002"_s)), QStringList{u"%1:ü"_s.arg(m_pedro)});
    QVERIFY(m_esc->auditoria().contains(u"Adicionou - Processo - 0002"_s));

    // Another letter case is the same number; changing the other fields of a
    // process that keeps its number asks nothing.
    m_dialogos.limpa();
    novo(u"abc"_s, m_pedro);
    QVERIFY(fm.btnSalvaClick());
    // "ABC" clashes with the stored "abc", so the same prompt comes.
    novo(u"ABC"_s, m_pedro);
    m_dialogos.responde(Resposta::Nao);
    QVERIFY(!fm.btnSalvaClick());
    QCOMPARE(m_dialogos.textos(), QStringList{pergunta});
    fm.btnCancelaClick();
    m_dialogos.limpa();
    // Editing a stored process that keeps its number must not prompt.
    fm.btnEditaClick();
    QCOMPARE(Dados->tblprocesso->state(), Table::State::Edit);
    fm.DBEdit33->setText(u"Pasta nova"_s);
    QVERIFY(fm.btnSalvaClick());
    QCOMPARE(m_dialogos.textos(), QStringList{});
}

// A failure after the process was written undoes the whole save: the
// process, the new opposing party, their audit rows. The screen stays in the
// add state with the user's values, and a second save goes through.
void TstFmProcAnd::falhaDepoisDoProcessoDesfazTudo()
{
    TFrmProcAnd &fm = abre();
    fm.btnInsApensoClick(); // attached to 0001
    // The key already exists during the insert, before any save.
    const double novoSeq = Dados->tblprocesso->asFloat(u"SeqProcesso"_s);
    fm.edtProcesso->setText(u"0001-A"_s);
    fm.btnContrariaClick();
    fm.edtContraria->setText(u"Banco Y"_s);
    auto outra = m_tdb->workstation();
    // The other workstation takes the attachment row for that key, so the save fails after the
    // process row was written.
    outra->exec(u"INSERT INTO Apenso (SeqProcesso, ApensoPai, Origem) VALUES (?, 3, 3)"_s, {novoSeq});
    m_dialogos.limpa();

    QVERIFY(!fm.btnSalvaClick());
    QCOMPARE(m_dialogos.textos(), QStringList{u"Processo Apenso já cadastrado."_s});
    QVERIFY(fm.GravacaoFalhou);
    QCOMPARE(Dados->tblprocesso->state(), Table::State::Insert);
    // Neither the process nor the new opposing party survives the failure.
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM Processo WHERE SeqProcesso = %1"_s.arg(novoSeq)), 0);
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM contra WHERE Nome = 'Banco Y'"_s), 0);
    QVERIFY(!m_esc->auditoria().contains(u"Adicionou - Processo - 0001-A"_s));
    // The failure is audited as an operational error, and no add entry is left.
    QVERIFY(m_esc->auditoria().contains(u"Erro Operacional - Processo - 0001-A"_s));
    QCOMPARE(fm.edtProcesso->text(), u"0001-A"_s);
    // The user's typed values remain on screen for another try.
    QCOMPARE(fm.edtContraria->text(), u"Banco Y"_s);

    // With the other row gone, the same save goes through.
    outra->exec(u"DELETE FROM Apenso WHERE SeqProcesso = ?"_s, {novoSeq});
    m_dialogos.limpa();
    QVERIFY(fm.btnSalvaClick());
    QCOMPARE(m_dialogos.textos(), QStringList{});
    QCOMPARE(m_esc->campo(novoSeq, u"NroProcesso"_s).toString(), u"0001-A"_s);
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM contra WHERE Nome = 'Banco Y'"_s), 1);
    // The attachment's parent is 0001's key, taken from the process shown when the attachment was
    // started.
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM Apenso WHERE SeqProcesso = %1 AND ApensoPai = 1"_s.arg(novoSeq)), 1);
    QVERIFY(m_esc->auditoria().contains(u"Adicionou - Contrária - Banco Y"_s));
}

// The process shown was removed by another workstation before the change began.
void TstFmProcAnd::alterarProcessoRemovidoPorOutro()
{
    TFrmProcAnd &fm = abre();
    auto outra = m_tdb->workstation();
    // The other workstation deletes the client rows first, then the process.
    outra->exec(u"DELETE FROM ProcAux WHERE SeqProcesso = 1"_s);
    outra->exec(u"DELETE FROM Processo WHERE SeqProcesso = 1"_s);
    // The edit attempt finds the row gone, refuses, and moves on.
    fm.btnEditaClick();
    QCOMPARE(m_dialogos.textos(), QStringList{u"O registro foi removido por outro usuário!"_s});
    QVERIFY(!fm.Editando());
    // The screen moves to the next process, and the count drops to 0002 and 0003.
    QCOMPARE(fm.edtProcesso->text(), u"0002"_s);
    QCOMPARE(fm.textoPainel(1), u"Total de itens : 2"_s);
}

// ---- removal ------------------------------------------------------------------------------

void TstFmProcAnd::remocaoRecusada_data()
{
    QTest::addColumn<QString>("insercao");
    QTest::addColumn<QString>("mensagem");
    // Each row inserts one dependent row that points at process 1 and shows the refusal for that
    // kind of use.
    QTest::newRow("andamentos") << u"INSERT INTO Agenda (SeqProcesso, Tipo) VALUES (1, 3)"_s
                                << u"Este processo não pode ser removido, pois ele contém andamentos."_s;
    QTest::newRow("honorários") << u"INSERT INTO Honora (SeqProcesso, SeqUsuario) VALUES (1, 1)"_s
                                << u"Este processo não pode ser removido, pois ele está sendo utilizado em honorários."_s;
    QTest::newRow("conta corrente")
        << u"INSERT INTO Lancamen (SeqProcesso, SeqPessoa, Valor) VALUES (1, 1, 10)"_s
        << u"Este processo não pode ser removido, pois ele está sendo utilizado em conta corrente."_s;
    // Here 3 is attached under 1, so 1 has attachments.
    QTest::newRow("apensos") << u"INSERT INTO Apenso (SeqProcesso, ApensoPai, Origem) VALUES (3, 1, 1)"_s
                             << u"Este processo não pode ser removido, pois ele contém apensos."_s;
}

void TstFmProcAnd::remocaoRecusada()
{
    QFETCH(QString, insercao);
    QFETCH(QString, mensagem);
    // The row is inserted before opening, so the screen shows 0001 with it in place.
    m_db->exec(insercao);
    TFrmProcAnd &fm = abre();
    fm.btnRemoveClick();
    QCOMPARE(m_dialogos.textos(), QStringList{mensagem});
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM Processo WHERE SeqProcesso = 1"_s), 1);
    // A refused removal also leaves the process's client rows alone.
    QCOMPARE(m_esc->clientesDe(1).size(), 1);
}

void TstFmProcAnd::remocaoLevaClientesEApenso()
{
    // 0002 is attached under 0001, which is also its origin.
    m_esc->apensa(m_procs.at(1), m_procs.at(0), m_procs.at(0));
    Sessao->ProcessoAtual = m_procs.at(1);
    TFrmProcAnd &fm = abre();
    QCOMPARE(fm.edtProcesso->text(), u"0002"_s);
    // No to the confirmation removes nothing.
    m_dialogos.responde(Resposta::Nao);
    fm.btnRemoveClick();
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM Processo"_s), 4);

    // A client row another workstation holds stops everything: nothing half-removed.
    auto outra = m_tdb->workstation();
    // The other workstation keeps Maria's client row of 0002 in edit, which holds it locked.
    Table dela(*outra, u"ProcAux"_s);
    dela.open();
    QVERIFY(dela.findKey({m_procs.at(1), m_maria}));
    dela.edit();
    m_dialogos.limpa();
    fm.btnRemoveClick();
    // The confirmation comes first; the lock stops the removal after it.
    QCOMPARE(m_dialogos.textos(),
             (QStringList{u"Confirma remoção do registro ?"_s, u"Registro está sendo utilizado por outro usuário."_s}));
    // The attachment row and both client rows survive, so nothing is half-removed.
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM Apenso"_s), 1);
    QCOMPARE(m_esc->clientesDe(m_procs.at(1)).size(), 2);
    QVERIFY(m_esc->auditoria().contains(u"Erro Operacional - Clientes do Processo - 0002"_s));
    QCOMPARE(fm.edtProcesso->text(), u"0002"_s);
    // The lock is released, so the next removal can proceed.
    dela.cancel();

    m_dialogos.limpa();
    fm.btnRemoveClick();
    // The process, its two client rows and its attachment row all go, and the screen moves to the
    // next record.
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM Processo WHERE SeqProcesso = 2"_s), 0);
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM ProcAux WHERE SeqProcesso = 2"_s), 0);
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM Apenso"_s), 0);
    QVERIFY(m_esc->auditoria().contains(u"Removeu - Processo - 0002"_s));
    QCOMPARE(fm.edtProcesso->text(), u"0003"_s); // the next one
}

// ---- clients --------------------------------------------------------------------------------

void TstFmProcAnd::clientesDoProcesso()
{
    TFrmProcAnd &fm = abre(); // on 0001, one client
    // The last client cannot be removed.
    fm.btnRemoveCliClick();
    QCOMPARE(m_dialogos.textos(),
             QStringList{u"Não é possível a exclusão, pois é necessário \rter pelo menos um cliente no processo!"_s});

    // Adding Pedro through the picker, as head client.
    m_dialogos.limpa();
    // The callback types "ped" into the picker, marks the client as head and confirms, as a user
    // would.
    m_dialogos.respondeTela([](QDialog &d) {
        auto &p = static_cast<TfrmClientesproc &>(d);
        p.edtClienteChange(u"ped"_s);
        p.edtCliente->setText(u"ped"_s);
        p.chkCabeca->setChecked(true);
        p.btnOkClick();
        return p.result();
    });
    fm.btnClientesClick();
    // Each screen shown is recorded by its class name.
    QCOMPARE(m_dialogos.textos(), QStringList{u"tvx::TfrmClientesproc"_s});
    // Pedro, marked as head, carries ü; Maria now carries -.
    QCOMPARE(m_esc->clientesDe(1), (QStringList{u"%1:-"_s.arg(m_maria), u"%1:ü"_s.arg(m_pedro)}));
    QCOMPARE(fm.grdClientes->model()->headerData(0, Qt::Horizontal).toString(), u"(2) Clientes"_s);

    // The same client again, or one that does not exist, is refused in the picker.
    m_dialogos.limpa();
    QStringList recusas;
    // In one showing, a client the process already has and a name with no client are each refused;
    // Rejected then closes the picker.
    m_dialogos.respondeTela([&](QDialog &d) {
        auto &p = static_cast<TfrmClientesproc &>(d);
        p.edtCliente->setText(u"Pedro"_s);
        p.btnOkClick();
        p.edtCliente->setText(u"Zuleica"_s);
        p.btnOkClick();
        return int(QDialog::Rejected);
    });
    fm.btnClientesClick();
    QCOMPARE(m_dialogos.textos(), (QStringList{u"tvx::TfrmClientesproc"_s, u"Cliente já cadastrado para este processo"_s,
                                               u"Cliente não cadastrado! Selecione um dos clientes já cadastrado."_s}));

    // Removing one of two leaves the other.
    m_dialogos.limpa();
    // Row 1 is Pedro, the second client.
    fm.grdClientes->setCurrentIndex(fm.grdClientes->model()->index(1, 0));
    fm.btnRemoveCliClick();
    QCOMPARE(m_dialogos.textos(), QStringList{u"Deseja eliminar do Processo o cliente \rPedro ?"_s});
    // Only Maria is left.
    QCOMPARE(m_esc->clientesDe(1), QStringList{u"%1:-"_s.arg(m_maria)});
}

// ---- attached processes ---------------------------------------------------------------------

void TstFmProcAnd::cadeiaDeApensos()
{
    TFrmProcAnd &fm = abre(); // on A = 0001
    // A new process is started attached to the shown 0001; the label names the parent.
    fm.btnInsApensoClick();
    QVERIFY(!fm.lbApenso->isHidden());
    QCOMPARE(fm.lbApenso->text(), u"Apenso de 0001"_s);
    fm.edtProcesso->setText(u"B"_s);
    QVERIFY(fm.btnSalvaClick());
    const double b = procurado(u"B"_s);
    // The attachment takes 0001's area, and Maria as its head client.
    QCOMPARE(m_esc->campo(b, u"SeqArea"_s).toInt(), m_civel);
    QCOMPARE(m_esc->clientesDe(b), QStringList{u"%1:ü"_s.arg(m_maria)});
    QCOMPARE(fm.edtProcesso->text(), u"B"_s);
    // Once saved, the record shows a button naming its parent, with the parent's state in the
    // tooltip.
    QVERIFY(!fm.btnApenso->isHidden());
    QCOMPARE(fm.btnApenso->text(), u"Apenso de 0001"_s);
    QCOMPARE(fm.btnApenso->toolTip(), u"Apenso do Processo No.0001, Ativo."_s);

    // Started while B is shown, so C is attached to B.
    fm.btnInsApensoClick(); // C attached to B
    fm.edtProcesso->setText(u"C"_s);
    QVERIFY(fm.btnSalvaClick());
    const double c = procurado(u"C"_s);
    Table apenso(*m_db, u"Apenso"_s);
    apenso.open();
    QVERIFY(apenso.findKey({b}));
    // B's parent and origin are both 0001's key, 1.
    QCOMPARE(apenso.asFloat(u"ApensoPai"_s), 1.0);
    QCOMPARE(apenso.asFloat(u"Origem"_s), 1.0);
    QVERIFY(apenso.findKey({c}));
    // C's parent is B, but its origin stays the head of the chain, 0001.
    QCOMPARE(apenso.asFloat(u"ApensoPai"_s), b);
    QCOMPARE(apenso.asFloat(u"Origem"_s), 1.0);
    fm.btnApensoClick();
    // Clicking the button reports the parent, then the originating process.
    QCOMPARE(m_dialogos.textos().last(),
             u"Apenso do Processo No.B, Ativo.\rProcesso originário No.0001, Ativo."_s);

    // C has no attachments: no tab. B has: the tab lists C, the whole tree B and C.
    const int aba = fm.pgeProcesso->indexOf(fm.tbsApensos);
    QVERIFY(!fm.pgeProcesso->isTabVisible(aba));
    fm.btnPriorClick();
    QCOMPARE(fm.edtProcesso->text(), u"B"_s);
    QVERIFY(fm.pgeProcesso->isTabVisible(aba));
    fm.pgeProcesso->setCurrentWidget(fm.tbsApensos);
    // B's own list holds only its direct attachment, C.
    QCOMPARE(fm.grdApenso->model()->rowCount(), 1);
    QCOMPARE(fm.grdApenso->model()->index(0, 0).data().toString(), u"C"_s);
    // The full tree is read from the origin, 0001: B and C.
    fm.btnTodosApensosClick();
    QCOMPARE(fm.ProcOrigem->text(), u"0001"_s);
    QCOMPARE(fm.grdTodosApensos->model()->rowCount(), 2);
    // Going to C from the list: the record follows and the tab is left.
    fm.grdApensoDblClick(fm.grdTodosApensos->model()->index(1, 0));
    QCOMPARE(fm.edtProcesso->text(), u"C"_s);
    QCOMPARE(fm.pgeProcesso->currentWidget(), fm.tbsIdentifica);

    // With a folder the parent's description carries it.
    m_db->exec(u"UPDATE Processo SET Pasta = 'X9', Morto = ? WHERE SeqProcesso = ?"_s, {true, b});
    fm.ChecaEstado();
    // A folder makes the parent's description show it, and the archived state reads "Morto".
    QCOMPARE(fm.btnApenso->toolTip(), u"Apenso do Processo No.B,\nPasta: X9, Morto."_s);
}

void TstFmProcAnd::cancelarApensoNaoDeixaLinhas()
{
    TFrmProcAnd &fm = abre();
    fm.btnNextClick(); // 0002, two clients
    // Starting an attachment writes the new process's client rows at once.
    fm.btnInsApensoClick();
    const double novoSeq = Dados->tblprocesso->asFloat(u"SeqProcesso"_s);
    QCOMPARE(m_esc->clientesDe(novoSeq).size(), 2); // stored at once
    // Cancelling deletes those rows. No attachment row is left, and the screen returns to 0002.
    fm.btnCancelaClick();
    QCOMPARE(m_esc->clientesDe(novoSeq), QStringList{});
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM Apenso"_s), 0);
    QCOMPARE(fm.edtProcesso->text(), u"0002"_s);
    QVERIFY(fm.lbApenso->isHidden());
}

// A user who sees only his own processes does not see the others' attachments listed.
void TstFmProcAnd::listasDeApensosObedecemLimites()
{
    // 0002 (João) is attached under 0003.
    m_esc->apensa(m_procs.at(1), m_procs.at(2), m_procs.at(2)); // 0002 (João) under 0003 (João)
    const double outro = m_esc->processo({.numero = u"0005"_s, .clientes = {m_pedro}, .usuario = m_ana});
    m_esc->apensa(outro, m_procs.at(2), m_procs.at(2));          // 0005 (Ana) under 0003
    m_esc->entra(m_joao);
    // The session overrides come after entra: only own processes, any area.
    Sessao->OutrosProcessos = false;
    Sessao->AreaUsuario = 0;
    Sessao->OutrasAreas = true;
    Sessao->ProcessoAtual = m_procs.at(2);
    TFrmProcAnd &fm = abre();
    QCOMPARE(fm.edtProcesso->text(), u"0003"_s);
    fm.pgeProcesso->setCurrentWidget(fm.tbsApensos);
    // 0005 is Ana's, so João's lists show only 0002.
    QCOMPARE(fm.grdApenso->model()->rowCount(), 1);
    QCOMPARE(fm.grdApenso->model()->index(0, 0).data().toString(), u"0002"_s);
    fm.btnTodosApensosClick();
    QCOMPARE(fm.grdTodosApensos->model()->rowCount(), 1);
}

// ---- quick additions ------------------------------------------------------------------------

void TstFmProcAnd::naturezaIncluidaNaHora()
{
    TFrmProcAnd &fm = abre();
    fm.btnEditaClick();
    // Scripts the quick-add dialog to take the given text and save it.
    auto digita = [&](const QString &texto) {
        m_dialogos.respondeTela([texto](QDialog &d) {
            auto &n = static_cast<TfrmCatalogoRapido &>(d);
            n.edtNome->setText(texto);
            n.btnSalvaClick();
            return n.result();
        });
    };
    // The spaces are trimmed, so the nature is stored as "Arrolamento".
    digita(u" Arrolamento "_s);
    fm.btnNaturezaClick();
    QCOMPARE(m_dialogos.textos(), QStringList{u"tvx::TfrmNatu"_s});
    QCOMPARE(fm.lucNatureza->currentText(), u"Arrolamento"_s);
    // Saving the process stores the new nature's key in process 1.
    QVERIFY(fm.btnSalvaClick());
    Table natureza(*m_db, u"Natureza"_s);
    natureza.setIndexName(u"indDescr"_s);
    natureza.open();
    QVERIFY(natureza.findKey({u"Arrolamento"_s}));
    // Process 1 now points at the new nature row.
    QCOMPARE(m_esc->campo(1, u"SeqNatureza"_s).toInt(), natureza.asInteger(u"SeqNatureza"_s));
    QVERIFY(m_esc->auditoria().contains(u"Adicionou - Natureza - Arrolamento"_s));

    // A description that exists adds nothing and the process keeps its nature.
    m_dialogos.limpa();
    fm.btnEditaClick();
    // An existing description is refused; no row is added and the picker keeps its choice.
    digita(u"Inventário"_s);
    fm.btnNaturezaClick();
    QCOMPARE(m_dialogos.textos(), (QStringList{u"tvx::TfrmNatu"_s, u"Natureza já cadastrada."_s}));
    QCOMPARE(fm.lucNatureza->currentText(), u"Arrolamento"_s);
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM Natureza WHERE Descricao = 'Inventário'"_s), 1);
    fm.btnCancelaClick();
}

// ---- the national number ----------------------------------------------------------------------

void TstFmProcAnd::numeroNacional_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("pergunta");
    // pergunta is true only when the national number's check digits do not match the rest.
    QTest::newRow("TJSP, dígitos certos") << u"0001234-13.2020.8.26.0100"_s << false;
    QTest::newRow("TRT2, dígitos certos") << u"1002345-73.2019.5.02.0001"_s << false;
    QTest::newRow("TRF3, dígitos certos") << u"0000001-71.2015.4.03.6100"_s << false;
    QTest::newRow("TJMG, dígitos certos") << u"5001234-85.2021.8.13.0024"_s << false;
    // The twenty digits with no separators are checked the same way.
    QTest::newRow("só os vinte dígitos") << u"00012341320208260100"_s << false;
    // Same number as the first row with the check digits changed, so the prompt comes.
    QTest::newRow("dígito trocado") << u"0001234-14.2020.8.26.0100"_s << true;
    // Only the year changes, so the old check digits no longer match.
    QTest::newRow("ano trocado") << u"1002345-73.2018.5.02.0001"_s << true;
    // Numbers that are not in the national layout are not checked.
    QTest::newRow("numeração antiga") << u"583.00.2004.123456-7"_s << false;
    QTest::newRow("texto livre") << u"Proc. 123/99"_s << false;
}

void TstFmProcAnd::numeroNacional()
{
    QFETCH(QString, numero);
    QFETCH(bool, pergunta);
    const QString texto =
        u"Número de processo fora do padrão CNJ (dígito verificador não confere). Deseja salvar assim mesmo?"_s;
    TFrmProcAnd &fm = abre();
    novo(numero, m_pedro);
    // No stops the save only when the prompt comes; otherwise no prompt shows and the save goes
    // through.
    m_dialogos.responde(Resposta::Nao);
    const bool gravou = fm.btnSalvaClick();
    QCOMPARE(m_dialogos.textos(), pergunta ? QStringList{texto} : QStringList{});
    QCOMPARE(gravou, !pergunta);
    if (pergunta) {
        QCOMPARE(Dados->tblprocesso->state(), Table::State::Insert);
        // Yes keeps the number as typed.
        m_dialogos.responde(Resposta::Sim);
        QVERIFY(fm.btnSalvaClick());
        // Kept once, the number is not questioned again when the process changes.
        m_dialogos.limpa();
        // Editing another field of a saved process does not ask about the number again.
        fm.btnEditaClick();
        QCOMPARE(fm.edtProcesso->text(), numero);
        fm.DBEdit1->setText(u"Outro contato"_s);
        QVERIFY(fm.btnSalvaClick());
        QCOMPARE(m_dialogos.textos(), QStringList{});
    }
    // Every row ends with the number stored.
    QVERIFY(procurado(numero) > 0);
}

// ---- shortcuts and closing -------------------------------------------------------------------

void TstFmProcAnd::atalhoDeProcesso()
{
    // A fresh data module is built and the slot's own screen dropped, so the shortcut works only
    // through the registry.
    m_dados.reset();
    m_dados = std::make_unique<TDados>(*m_db);
    Dados = m_dados.get();
    m_fm.reset();
    // Registers the process screens; nullptr is passed as the second argument.
    RegistraTelasProcessos(*m_db, nullptr);
    QVERIFY(TelaRegistrada(u"TFrmProcAnd"_s));
    // A missing key still returns true but shows only "not found".
    QVERIFY(AbreAtalho(3, 999));
    QCOMPARE(m_dialogos.textos(), QStringList{u"Registro não encontrado."_s});
    m_dialogos.limpa();
    // The callback accepts only if the screen opened on 0004 with the archived list on.
    m_dialogos.respondeTela([](QDialog &d) {
        auto &fm = static_cast<TFrmProcAnd &>(d);
        fm.FormActivate();
        return fm.edtProcesso->text() == u"0004"_s && fm.VerMortos ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    QVERIFY(AbreAtalho(3, 4));
    // The screen was shown once, recorded by its class name.
    QCOMPARE(m_dialogos.textos(), QStringList{u"tvx::TFrmProcAnd"_s});
    // The same instance is what every opener shows.
    QCOMPARE(AbreTela(u"TFrmProcAnd"_s), int(QDialog::Rejected));
    QCOMPARE(m_dialogos.textos().size(), 2);
    // The registry's instance lives in the global FrmProcAnd and is deleted here.
    delete FrmProcAnd;
}

void TstFmProcAnd::perguntaAoFechar()
{
    TFrmProcAnd &fm = abre();
    // A new process with no number, so saving on close must fail.
    novo(u""_s, m_pedro);
    // Cancel on the close prompt keeps the screen and the edit.
    m_dialogos.responde(Resposta::Cancelar);
    fm.reject();
    QVERIFY(fm.Editando());
    m_dialogos.responde(Resposta::Sim); // the save fails: the screen stays
    fm.reject();
    QVERIFY(fm.Editando());
    QCOMPARE(m_dialogos.textos().last(), u"Informe o Número do Processo!"_s);
    // No discards the new process.
    m_dialogos.responde(Resposta::Nao);
    fm.reject();
    QVERIFY(!fm.Editando());
    // 5 is the seeded client rows (1 + 2 + 1 + 1), so none of the discarded process's rows remain.
    QCOMPARE(m_esc->conta(u"SELECT COUNT(*) FROM ProcAux"_s), 5);
}

int main(int argc, char **argv)
{
    // The screens are widgets, so a QApplication must exist before the suite runs.
    QApplication app(argc, argv);
    TstFmProcAnd suite;
    // The suite and the command line are handed to runOnEngines, whose return value is the exit
    // code.
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_fmprocand.moc"
