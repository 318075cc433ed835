/*
 * Implements the register screen for one kind of client, legal or natural, as chosen by
 * TipoCliente. The screen is built on TelaRegistro's Pessoa table, which acts as master to a
 * per-kind detail table keyed by SeqPessoa. Widgets are bound to either table through their
 * "campo" property. Saving posts the detail row from inside Pessoa's afterPost. restauraDetalhe,
 * called from the state routine, reopens that row if the transaction failed, and beforeDelete
 * re-checks references and removes the row first. The rest covers name search in either order, a
 * cached record count, shortcuts, and passing the current client to other screens through Sessao.
 */
#include "clients/cliente/cliente.h"

#include "ui/listanomes.h"
#include "data/configuracao.h"
#include "data/dados.h"
#include "data/mensagens.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/errors.h"
#include "ui/abretela.h"
#include "ui/ajudantes/atalhos.h"
#include "ui/ajudantes/dica.h"
#include "ui/aosair.h"
#include "ui/calendario.h"
#include "ui/dialogos.h"
#include "ui/icones.h"
#include "ui/vinculo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

// The pictures of the client screens live in this library.
static void iniciaRecursosClientes()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this helper sits above namespace tvx.
    Q_INIT_RESOURCE(clientes);
}

namespace tvx {

using store::Condition;
using store::StoreError;
using store::Table;

namespace {

// The same text is both shown to the user and carried by the StoreError that antesDeRemover throws
// inside the delete's transaction.
const QString kEmUso =
    QStringLiteral("Este Cliente não pode ser removido, pois ele contém processos ou lançamentos em conta corrente.");
const QString kComProcessos = QStringLiteral("Este Cliente não pode ser removido, pois ele contém processos.");
const QString kComLancamentos =
    QStringLiteral("Este Cliente não pode ser removido, pois ele contém lançamentos em Conta Corrente.");
const QString kErroRemocao = QStringLiteral("Erro na remoção do registro.");

MensagensRegistro mensagensDe(const TipoCliente &tipo)
{
    // falhaGravar is left empty here; save failures get their wording from mensagemFalha instead.
    return {.artigo = QStringLiteral("O"),
            .substantivo = QStringLiteral("cliente"),
            .prefixoLog = tipo.prefixoLog,
            .duplicado = QStringLiteral("Cliente já cadastrado."),
            .emUso = kEmUso,
            .falhaGravar = {}};
}

QString filtroDo(const TipoCliente &tipo)
{
    // Builds a filter on the boolean Juridica field. The same expression is given to tblPessoa,
    // the name list, the search table and MostraRegistro, so all of them see the same clients.
    return tipo.juridica ? QStringLiteral("Juridica") : QStringLiteral("not Juridica");
}

template <typename T> T *acha(QWidget *corpo, const char *nome)
{
    // Looks the widget up by object name. The assertion only fires in debug builds; in release
    // builds a missing name yields null.
    auto *w = corpo->findChild<T *>(QLatin1String(nome));
    Q_ASSERT_X(w, "TFmCliente", nome);
    return w;
}

// Calls its function when the watched field loses the focus to the user's move.
class SaidaDoCampo : public QObject {
public:
    // The filter object is a child of the field, so it is destroyed with the field.
    SaidaDoCampo(QWidget *campo, std::function<void(Qt::FocusReason)> f) : QObject(campo), m_f(std::move(f))
    {
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
            // Focus lost to popups, window switches or programmatic setFocus calls is ignored.
            // Only tab, back-tab, mouse and shortcut moves count.
            if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason
                || r == Qt::ShortcutFocusReason)
                m_f(r);
        }
        // Returning false lets the field still receive its own focus-out event.
        return false;
    }

private:
    std::function<void(Qt::FocusReason)> m_f;
};

void refrescaSeAberta(Table *t)
{
    // A table that is closed or holding an unsaved edit is left alone.
    if (t && t->isActive() && !t->isEditing())
        t->refresh();
}

} // namespace

TFmCliente::TFmCliente(store::Database &db, const TipoCliente &tipo, QWidget *parent)
    : TelaRegistro(db, QStringLiteral("Pessoa"), mensagensDe(tipo), parent), tblPessoa(tabela()), m_db(db),
      m_tipo(tipo), m_detalhe(std::make_unique<Table>(db, tipo.detalhe)),
      m_atalhos(std::make_unique<Table>(db, QStringLiteral("Atalho")))
{
    // Each screen lists only its own kind of client.
    tblPessoa.setIndexName(QStringLiteral("indNome"));
    tblPessoa.setFilter(filtroDo(tipo));
    tblPessoa.setFiltered(true);
    // The detail table follows the current Pessoa row through SeqPessoa.
    m_detalhe->setMaster(&tblPessoa, {QStringLiteral("SeqPessoa")});
    tblPessoa.onNewRecord = [this](Table &t) { padroesPessoa(t); };
    m_detalhe->onNewRecord = [this](Table &t) {
        // A new detail row takes its key from the Pessoa row being edited, then the per-kind
        // defaults.
        t.setValue(QStringLiteral("SeqPessoa"), tblPessoa.value(QStringLiteral("SeqPessoa")));
        PadroesDetalhe(t, m_tipo.juridica);
    };
    tblPessoa.beforeDelete = [this](Table &) { antesDeRemover(); };
    // The Qt parent (this) owns the detail binding.
    m_vinculoDetalhe = new Vinculo(*m_detalhe, this);
}

TFmCliente::~TFmCliente() = default;

// ---- building ----------------------------------------------------------------

void TFmCliente::monta(QWidget *corpo)
{
    // The static initialiser runs the resource registration once per process, however many client
    // screens are opened.
    static const bool recursos = (iniciaRecursosClientes(), true);
    Q_UNUSED(recursos)
    m_corpo = corpo;
    edtNome = acha<QLineEdit>(corpo, "edtNome");
    lucNome = acha<ListaNomes>(corpo, "lucNome");
    edtPasta = acha<QLineEdit>(corpo, "edtPasta");
    btnMudaOrdem = acha<QToolButton>(corpo, "btnMudaOrdem");
    dtmDataE = acha<QDateEdit>(corpo, "dtmDataE");
    PageControl1 = acha<QTabWidget>(corpo, "PageControl1");
    TabSheet1 = acha<QWidget>(corpo, "TabSheet1");
    TabSheet2 = acha<QWidget>(corpo, "TabSheet2");
    lucUF = acha<QComboBox>(corpo, "lucUF");
    lucUF2 = acha<QComboBox>(corpo, "lucUF2");
    rgpCorresp = acha<QGroupBox>(corpo, "rgpCorresp");
    DBMObs = acha<QPlainTextEdit>(corpo, "DBMObs");

    ligaCampos(corpo);
    edtNome->hide();
    // If the layout exists, the calendar button goes right after the date edit; otherwise no
    // button is added.
    if (auto *lay = corpo->findChild<QHBoxLayout *>(QStringLiteral("layDataEntrada")))
        lay->insertWidget(lay->indexOf(dtmDataE) + 1, new BotaoCalendario(dtmDataE, corpo));

    lucNome->configura(m_db, QStringLiteral("Pessoa"), QStringLiteral("indNome"), filtroDo(m_tipo),
                       QStringLiteral("Nome"));
    lucNome->defineBusca([this](const QString &inicio) { return ProcuraNome(inicio); });
    connect(lucNome, &ListaNomes::escolhido, this, &TFmCliente::vaiPara);
    btnMudaOrdem->setFocusPolicy(Qt::NoFocus);
    connect(btnMudaOrdem, &QToolButton::clicked, this, &TFmCliente::btnMudaOrdemClick);

    // ligaBotoes dereferences the base's SB buttons, so it must run after the frame is built.
    montaMoldura(corpo, BotoesTodos, {}, m_tipo.dica);
    ligaBotoes();

    // The detail row is saved inside the Pessoa row's transaction, after the
    // audit row: a refusal of any of the three leaves none of them.
    Table::Event audita = tblPessoa.afterPost;
    tblPessoa.afterPost = [this, audita](Table &t) {
        if (audita)
            audita(t);
        postaDetalhe();
    };
    Table::Event auditaRemocao = tblPessoa.afterDelete;
    tblPessoa.afterDelete = [this, auditaRemocao](Table &t) {
        if (auditaRemocao)
            auditaRemocao(t);
        // m_removeu tells btnRemoveClick that the delete went through. A count of -1 forces the
        // next contaRegistros to count again.
        m_removeu = true;
        m_contagem = -1;
    };

    // The screen starts in name order, which also sets the tooltip, glyph and window title.
    defineOrdem(true);
    PageControl1->setCurrentIndex(0);
    tamanhoInicial(0.6, 0.7);
}

// Every widget of the layout that names a field in its "campo" property is
// bound to Pessoa when Pessoa has the field, else to the kind's own table.
void TFmCliente::ligaCampos(QWidget *corpo)
{
    for (QWidget *w : corpo->findChildren<QWidget *>()) {
        const QString nome = w->property("campo").toString();
        if (nome.isEmpty())
            continue;
        // A field that exists in Pessoa goes to Pessoa even when the detail table has one of the
        // same name.
        Vinculo &v = tblPessoa.hasField(nome) ? vinculo() : *m_vinculoDetalhe;
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            v.liga(e, nome);
            LarguraPorConteudo(e);
        } else if (auto *d = qobject_cast<QDateEdit *>(w)) {
            v.liga(d, nome);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            m->setTabChangesFocus(true);
            v.liga(m, nome);
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            if (c->isEditable()) {
                // A fixed list that also takes a value typed (civil status).
                v.liga(c->lineEdit(), nome);
            } else {
                c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
                // Non-editable combos are lookups whose values, keys and display text all come
                // from the UF table's UF field.
                v.ligaLookup(c, nome, QStringLiteral("UF"), QStringLiteral("UF"), QStringLiteral("UF"));
            }
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            // Two choices: the first means true, the second false.
            auto *grupo = new QButtonGroup(g);
            const QList<QRadioButton *> botoes = g->findChildren<QRadioButton *>();
            // Only the first two radio buttons found are used; ids 0 and 1 map to true and false.
            for (qsizetype i = 0; i < botoes.size() && i < 2; ++i)
                grupo->addButton(botoes.at(i), int(i));
            v.liga(grupo, nome, {{0, true}, {1, false}});
        }
    }
}

// Returns the first widget whose "campo" matches, ignoring case, or null if none does. It scans
// the whole body on each call.
QWidget *TFmCliente::campo(const QString &nome) const
{
    for (QWidget *w : m_corpo->findChildren<QWidget *>())
        if (w->property("campo").toString().compare(nome, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

void TFmCliente::ligaBotoes()
{
    // Each pair copies a base button into this screen's own member.
    const std::pair<QToolButton *TelaRegistro::*, QToolButton *TFmCliente::*> nomes[] = {
        {&TelaRegistro::SBPrimeiro, &TFmCliente::btnFirst},  {&TelaRegistro::SBAnterior, &TFmCliente::btnPrior},
        {&TelaRegistro::SBProximo, &TFmCliente::btnNext},    {&TelaRegistro::SBUltimo, &TFmCliente::btnLast},
        {&TelaRegistro::SBNovo, &TFmCliente::btnNovo},       {&TelaRegistro::SBExcluir, &TFmCliente::btnRemove},
        {&TelaRegistro::SBAlterar, &TFmCliente::btnEdita},   {&TelaRegistro::SBGravar, &TFmCliente::btnSalva},
        {&TelaRegistro::SBIgnorar, &TFmCliente::btnCancela}, {&TelaRegistro::SBImprimir, &TFmCliente::btnImprimir},
        {&TelaRegistro::SBVoltar, &TFmCliente::btnSai},
    };
    // This array must keep the same order and length as nomes, since both are walked by the same
    // index.
    static const char *const objetos[] = {"btnFirst", "btnPrior", "btnNext",     "btnLast",     "btnNovo", "btnRemove",
                                          "btnEdita", "btnSalva", "btnCancela", "btnImprimir", "btnSai"};
    for (size_t i = 0; i < std::size(nomes); ++i) {
        QToolButton *b = this->*nomes[i].first;
        this->*nomes[i].second = b;
        b->setObjectName(QLatin1String(objetos[i]));
    }
    // A new client needs its number first, and a removal its references
    // checked before the question is asked.
    disconnect(btnNovo, &QToolButton::clicked, this, &TelaRegistro::SBNovoClick);
    connect(btnNovo, &QToolButton::clicked, this, &TFmCliente::btnNovoClick);
    disconnect(btnRemove, &QToolButton::clicked, this, &TelaRegistro::SBExcluirClick);
    connect(btnRemove, &QToolButton::clicked, this, &TFmCliente::btnRemoveClick);

    btnProcesso = adicionaBotao(QStringLiteral("btnProcesso"), QStringLiteral("Processos"), QStringLiteral("PROCESSO2"));
    connect(btnProcesso, &QToolButton::clicked, this, &TFmCliente::btnProcessoClick);
    btnContaCor = adicionaBotao(QStringLiteral("btnContaCor"), QStringLiteral("Conta Corrente dos Clientes"),
                                QStringLiteral("CONTACOR2"));
    connect(btnContaCor, &QToolButton::clicked, this, &TFmCliente::btnContaCorClick);
    SBAtalho = adicionaBotao(QStringLiteral("SBAtalho"), QStringLiteral("Adicionar atalho para busca rápida de registros"),
                             QStringLiteral("ATALHO"));
    connect(SBAtalho, &QToolButton::clicked, this, &TFmCliente::SBAtalhoClick);
}

void TFmCliente::aoSair(QWidget *campoVigiado, std::function<void(Qt::FocusReason)> f)
{
    // The filter is parented to the watched field, which owns it.
    new SaidaDoCampo(campoVigiado, std::move(f));
}

void TFmCliente::focaPaginas()
{
    // A zero-delay timer defers the call to the event loop, so the focus move in progress finishes
    // before the tab bar takes the focus.
    QTimer::singleShot(0, this, [this] { PageControl1->tabBar()->setFocus(Qt::TabFocusReason); });
}

// ---- opening -------------------------------------------------------------------

void TFmCliente::abreTabelas()
{
    // Errors from opening are swallowed, leaving the screen empty rather than closed.
    try {
        tblPessoa.open();
        m_detalhe->open();
        // The client handed over by the screen that opened this one.
        if (Sessao->PessoaAtual > 0 && !Sessao->IncluirAoAbrir)
            tblPessoa.gotoKey({Sessao->PessoaAtual});
        if (Dados) {
            for (Table *t : {Dados->tblpessoa.get(), Dados->Tbl2ProcAux.get()})
                if (!t->isActive())
                    t->open();
        }
    } catch (const StoreError &) {
        // The screen stays, with nothing to browse; the state routine says so.
    }
}

void TFmCliente::FormActivate()
{
    // A dynamic property on the window marks the first activation, so the automatic add below
    // happens only once.
    static const char *const kAtivada = "tvxClienteAtivada";
    const bool primeira = !property(kAtivada).toBool();
    setProperty(kAtivada, true);
    TelaRegistro::FormActivate();
    if (primeira && Sessao->IncluirAoAbrir) {
        // The flag is cleared before the add starts, so later activations do not add again.
        Sessao->IncluirAoAbrir = false;
        btnNovoClick();
    }
}

void TFmCliente::fechaTabelas()
{
    // The screens opened after this one start on the client it showed.
    if (tblPessoa.isActive() && !tblPessoa.isEmpty() && !tblPessoa.isEditing()) {
        // The hand-over is skipped while editing, so an unsaved row is never passed on.
        Sessao->PessoaAtual = seqAtual();
        Sessao->NomePessoaAtual = tblPessoa.asString(QStringLiteral("Nome"));
    }
    // The detail table is closed and flushed before the base closes Pessoa.
    m_detalhe->close();
    m_detalhe->flush();
    if (m_porNomeBusca)
        m_porNomeBusca->close();
    TelaRegistro::fechaTabelas();
}

// ---- showing ----------------------------------------------------------------------

double TFmCliente::seqAtual() const
{
    // Returns 0 when there is no current row; callers treat a value of 0 or less as no client.
    return tblPessoa.isActive() && !tblPessoa.isEmpty() ? tblPessoa.asFloat(QStringLiteral("SeqPessoa")) : 0;
}

QWidget *TFmCliente::campoEdicao() const
{
    // After a refused save, the refused field gets the focus instead of the name field.
    if (m_campoRecusado)
        return m_campoRecusado;
    return tblPessoa.isEditing() ? static_cast<QWidget *>(edtNome) : lucNome;
}

void TFmCliente::mostraRegistro()
{
    const bool editando = tblPessoa.isEditing();
    m_vinculoDetalhe->carrega();
    // The name is typed in edtNome while editing and chosen in lucNome while
    // browsing; the focus goes along from one to the other.
    QWidget *mostra = editando ? static_cast<QWidget *>(edtNome) : lucNome;
    QWidget *esconde = editando ? static_cast<QWidget *>(lucNome) : edtNome;
    mostra->setVisible(true);
    // The focus moves before the focused widget is hidden, so it does not jump elsewhere.
    if (esconde->hasFocus())
        mostra->setFocus();
    esconde->setVisible(false);
    const bool comLinha = tblPessoa.isActive() && !tblPessoa.isEmpty();
    if (!editando)
        lucNome->mostraNome(comLinha ? tblPessoa.asString(QStringLiteral("Nome")) : QString());
    // With no client to show, the entry date shows today's date.
    if (!comLinha && !editando)
        dtmDataE->setDate(Relogio::hoje());
    for (QComboBox *c : m_corpo->findChildren<QComboBox *>())
        if (c->isEditable())
            c->setEnabled(editando);
    mostraDetalhe();
}

// Counting tens of thousands of clients reads them all: a saved change
// leaves the count as it was, so only adding, removing and coming back from
// another screen count again.
int TFmCliente::contaRegistros()
{
    // A value of -1 means stale. Any other value is returned without reading the table again.
    if (m_contagem < 0)
        m_contagem = TelaRegistro::contaRegistros();
    return m_contagem;
}

void TFmCliente::ajustaEstado(TStatus &s)
{
    // The state routine is where a save whose transaction failed is noticed, so the detail edit is
    // taken up again before the buttons are set.
    restauraDetalhe();
    const bool editando = tblPessoa.isEditing();
    const bool consultando = tblPessoa.isActive() && !editando;
    // Printing needs a detail row for the current client, print permission and the report screen
    // registered.
    s.PodeImprimir = consultando && m_detalhe->isActive() && !m_detalhe->isEmpty()
                     && Sessao->pode(Sessao->Imprimir) && TelaRegistrada(kTelaRelatorioClientes);
    // The shortcut button also needs a shortcut limit above 0 and at least one record.
    SBAtalho->setEnabled(consultando && Sessao->LimiteAtalhos > 0 && s.Quantidade > 0);
    btnMudaOrdem->setEnabled(consultando);
    // The screens this one leads to: each while its re-entry flag is set,
    // the user may open it, and a library has registered it.
    btnProcesso->setEnabled(consultando && Sessao->ProcessosLiberados && Dados && Dados->TemProcessosDoCliente()
                            && Sessao->pode(Sessao->TelaProcAnd) && TelaRegistrada(kTelaProcessos));
    btnContaCor->setEnabled(consultando && Sessao->ContaCorLiberada && Dados && Dados->TemClientes()
                            && Sessao->pode(Sessao->TelaContaCor) && TelaRegistrada(kTelaContaCorrente));
}

// ---- order and search -----------------------------------------------------------

void TFmCliente::defineOrdem(bool porNome)
{
    m_porNome = porNome;
    // The current client stays current.
    tblPessoa.setIndexName(porNome ? QStringLiteral("indNome") : QStringLiteral("indPasta"));
    btnMudaOrdem->setToolTip(porNome ? QStringLiteral("Ordenar por Pasta") : QStringLiteral("Ordenar por Nome"));
    DefineGlifo(btnMudaOrdem, porNome ? QStringLiteral("Pastas") : QStringLiteral("Picture"));
    setWindowTitle(msg::TituloPrograma + QStringLiteral(" - ") + m_tipo.cadastro
                   + (porNome ? QStringLiteral(" ordenado por Nome") : QStringLiteral(" ordenado por Pasta")));
}

void TFmCliente::btnMudaOrdemClick()
{
    // The order cannot change during an edit.
    if (tblPessoa.isEditing())
        return;
    defineOrdem(!m_porNome);
    atualiza();
}

void TFmCliente::vaiPara(const QVariantList &chave)
{
    if (!tblPessoa.isActive() || tblPessoa.isEditing())
        return;
    tblPessoa.gotoKey(chave);
    atualiza();
}

QString TFmCliente::ProcuraNome(const QString &inicio)
{
    if (!tblPessoa.isActive() || tblPessoa.isEditing() || inicio.isEmpty())
        return {};
    // The current key is kept so the position can be restored when nothing matches.
    const QVariantList antes = tblPessoa.isEmpty() ? QVariantList() : tblPessoa.keyValues();
    const QString nomeCampo = QStringLiteral("Nome");
    QString achado;
    if (m_porNome) {
        // In name order the screen's own opening finds it with one read.
        tblPessoa.findNearest({inicio});
        if (!tblPessoa.isEmpty() && ComecaCom(tblPessoa.asString(nomeCampo), inicio))
            achado = tblPessoa.asString(nomeCampo);
    } else {
        // In folder order, tblPessoa cannot seek by name. A second table on indNome, created on
        // first use, finds the name, and tblPessoa then moves to that key.
        if (!m_porNomeBusca) {
            m_porNomeBusca = std::make_unique<Table>(m_db, QStringLiteral("Pessoa"));
            m_porNomeBusca->setIndexName(QStringLiteral("indNome"));
            m_porNomeBusca->setFilter(filtroDo(m_tipo));
        }
        if (!m_porNomeBusca->isActive())
            m_porNomeBusca->open();
        m_porNomeBusca->findNearest({inicio});
        // For example, typing "Ma" when the nearest name is "Marta" moves to Marta. If the nearest
        // name were "Mb…", ComecaCom fails, achado stays empty and the key is restored below.
        if (!m_porNomeBusca->isEmpty() && ComecaCom(m_porNomeBusca->asString(nomeCampo), inicio)
            && tblPessoa.gotoKey(m_porNomeBusca->keyValues()))
            achado = tblPessoa.asString(nomeCampo);
    }
    // The key is restored only if the search actually moved the row.
    if (achado.isEmpty() && !antes.isEmpty() && tblPessoa.keyValues() != antes)
        tblPessoa.gotoKey(antes); // no name begins so: stay on the client shown
    atualiza();
    return achado;
}

// ---- a new client -----------------------------------------------------------------

void TFmCliente::btnNovoClick()
{
    if (!tblPessoa.isActive() || tblPessoa.isEditing() || !Sessao->pode(Sessao->Adicionar) || !Dados)
        return;
    try {
        // The number must be known before SBNovoClick, because the new-record handler
        // (padroesPessoa) writes m_seqNovo into SeqPessoa.
        m_seqNovo = Dados->ProximoSeqPessoa();
    } catch (const StoreError &) {
        dialogos().erro(QStringLiteral("Erro na geração do Código Sequencial."));
        return;
    }
    // The key is kept so a cancelled add can go back to this client.
    m_chaveAntes = tblPessoa.isEmpty() ? QVariantList() : tblPessoa.keyValues();
    PageControl1->setCurrentIndex(0);
    SBNovoClick();
}

void PadroesPessoa(Table &pessoa, bool juridica)
{
    if (Dados) {
        TConfiguracao &config = Dados->Configuracao();
        // City and UF defaults are applied only when CidadeDefault has text. UFDefault is then
        // copied even if it is empty.
        if (!config.texto(QStringLiteral("CidadeDefault")).isEmpty()) {
            pessoa.setValue(QStringLiteral("Cidade"), config.valor(QStringLiteral("CidadeDefault")));
            pessoa.setValue(QStringLiteral("UF"), config.valor(QStringLiteral("UFDefault")));
        }
    }
    pessoa.setValue(QStringLiteral("Juridica"), juridica);
    pessoa.setValue(QStringLiteral("DataEntrada"), Relogio::hoje());
    pessoa.setValue(QStringLiteral("Pais"), QStringLiteral("Brasil"));
    pessoa.setValue(QStringLiteral("CorrespResid"), true);
}

void PadroesDetalhe(Table &detalhe, bool juridica)
{
    // The DDD default also depends on CidadeDefault having text, not on DDDDefault itself.
    if (Dados && !Dados->Configuracao().texto(QStringLiteral("CidadeDefault")).isEmpty())
        detalhe.setValue(QStringLiteral("DDD"), Dados->Configuracao().valor(QStringLiteral("DDDDefault")));
    if (!juridica)
        detalhe.setValue(QStringLiteral("Nacionalidade"), QStringLiteral("Brasileira"));
}

void TFmCliente::padroesPessoa(Table &pessoa)
{
    if (Dados)
        Dados->Configuracao().Le(); // another workstation may have changed the defaults
    PadroesPessoa(pessoa, m_tipo.juridica);
    // m_seqNovo was set by btnNovoClick just before the add began.
    pessoa.setValue(QStringLiteral("SeqPessoa"), m_seqNovo);
}

void TFmCliente::preencheVazios(const QList<std::pair<QString, QString>> &campoPadrao)
{
    // Blanks are filled only while the detail row is being added, and only in widgets still empty.
    if (!Dados || m_detalhe->state() != Table::State::Insert)
        return;
    TConfiguracao &config = Dados->Configuracao();
    for (const auto &[nome, padrao] : campoPadrao) {
        const QString valor = config.texto(padrao);
        QWidget *w = campo(nome);
        if (auto *e = qobject_cast<QLineEdit *>(w); e && e->text().trimmed().isEmpty()) {
            e->setText(valor);
        } else if (auto *c = qobject_cast<QComboBox *>(w); c && c->currentData().toString().isEmpty()) {
            // A value not among the combo's data gives -1, which clears the selection.
            c->setCurrentIndex(c->findData(valor));
        }
    }
}

// ---- editing ------------------------------------------------------------------------

// Pessoa is in its add or change state: its detail row follows it. A client
// whose detail row went missing gets one, so the save puts it back.
void TFmCliente::depoisDeEditar()
{
    m_campoRecusado = nullptr;
    m_detalhePendente = false;
    // The add-or-change flag decides, after saving or cancelling, whether to recount and where to
    // return.
    m_inserindo = tblPessoa.state() == Table::State::Insert;
    try {
        // A new client, or an existing one without a detail row, gets an inserted row; otherwise
        // the row is edited.
        if (m_inserindo || m_detalhe->isEmpty())
            m_detalhe->insert();
        else
            m_detalhe->edit();
    } catch (const StoreError &e) {
        // If the detail row cannot follow, the Pessoa edit is cancelled too, so the two never
        // diverge.
        tblPessoa.cancel();
        sincronizaDetalhe();
        dialogos().erro(mensagemFalha(Operacao::Alterar, e));
    }
}

bool TFmCliente::valida()
{
    m_campoRecusado = nullptr;
    // The detail bindings are written first. On failure, their offending widget becomes the one
    // that takes the focus back.
    if (!m_vinculoDetalhe->grava()) {
        dialogos().erro(m_vinculoDetalhe->ultimoErro());
        m_campoRecusado = m_vinculoDetalhe->widgetInvalido();
        return false;
    }
    const QString nome = tblPessoa.asString(QStringLiteral("Nome")).trimmed();
    // The trimmed name is written back only when it differs. For example, "  Ana " becomes "Ana".
    if (nome != tblPessoa.asString(QStringLiteral("Nome")))
        tblPessoa.setValue(QStringLiteral("Nome"), nome);
    edtNome->setText(nome);
    if (nome.isEmpty()) {
        dialogos().erro(QStringLiteral("Informe o Nome do Cliente!"));
        recusaCampo(nullptr, edtNome);
        return false;
    }
    if (!validaDetalhe())
        return false;
    // Juridica is forced to the screen's kind, so a client can never be saved under the other
    // screen.
    if (tblPessoa.isNull(QStringLiteral("Juridica")) || tblPessoa.asBoolean(QStringLiteral("Juridica")) != m_tipo.juridica)
        tblPessoa.setValue(QStringLiteral("Juridica"), m_tipo.juridica);
    return true;
}

void TFmCliente::recusaCampo(QWidget *pagina, QLineEdit *campoRecusado)
{
    if (pagina)
        PageControl1->setCurrentWidget(pagina);
    campoRecusado->setFocus();
    campoRecusado->selectAll();
    // campoEdicao returns this field until the next edit, save or cancel.
    m_campoRecusado = campoRecusado;
}

QString TFmCliente::textoLog() const
{
    return m_tipo.prefixoLog + tblPessoa.asString(QStringLiteral("Nome")).trimmed();
}

// Runs inside the Pessoa row's post, after its audit row.
void TFmCliente::postaDetalhe()
{
    if (!m_detalhe->isEditing())
        return;
    // The insert-or-edit state and the typed values are captured before post, because post ends
    // the edit.
    m_detalheEraNovo = m_detalhe->state() == Table::State::Insert;
    m_valoresDetalhe.clear();
    for (const QString &f : m_detalhe->fieldNames())
        m_valoresDetalhe << m_detalhe->value(f);
    m_detalhe->post();
    // Until the transaction commits, the row may still go away with it.
    m_detalhePendente = true;
}

// The transaction of a save failed after the detail row was posted: the row
// is gone with it (or back as it was), so the edit is taken up again with
// the values the user typed.
void TFmCliente::restauraDetalhe()
{
    // Acts only when a posted row is pending, Pessoa is still editing (so the save did not
    // finish), and the detail table is not already editing.
    if (!m_detalhePendente || !tblPessoa.isEditing() || m_detalhe->isEditing())
        return;
    m_detalhePendente = false;
    try {
        if (m_detalheEraNovo)
            m_detalhe->insert();
        else
            m_detalhe->edit();
        // Only what differs from the row as stored is written again.
        const QStringList campos = m_detalhe->fieldNames();
        // Values are paired with fields by position, up to the shorter of the two lists.
        for (qsizetype i = 0; i < campos.size() && i < m_valoresDetalhe.size(); ++i)
            if (m_detalhe->value(campos.at(i)) != m_valoresDetalhe.at(i))
                m_detalhe->setValue(campos.at(i), m_valoresDetalhe.at(i));
    } catch (const StoreError &e) {
        dialogos().erro(mensagemFalha(Operacao::Alterar, e));
    }
    // The bound widgets are reloaded either way, so they match the detail row.
    m_vinculoDetalhe->carrega();
}

void TFmCliente::depoisDeGravar()
{
    // A change leaves the count alone; only an add makes it stale.
    if (m_inserindo)
        m_contagem = -1;
    m_detalhePendente = false;
    m_campoRecusado = nullptr;
    m_detalhe->flush();
    if (Dados && m_inserindo)
        refrescaSeAberta(Dados->tblpessoa.get()); // TemClientes
    m_inserindo = false;
    PageControl1->setCurrentIndex(0);
}

void TFmCliente::depoisDeCancelar()
{
    m_detalhePendente = false;
    m_campoRecusado = nullptr;
    if (m_detalhe->isEditing())
        m_detalhe->cancel();
    m_detalhe->flush();
    // A new client cancelled: back to the client shown before it (the rows a
    // refused save read are not there).
    if (m_inserindo && tblPessoa.isActive()) {
        try {
            // The client shown before the add is restored; if it is gone or none was kept, the
            // first client is shown.
            if (m_chaveAntes.isEmpty() || !tblPessoa.gotoKey(m_chaveAntes))
                tblPessoa.first();
        } catch (const StoreError &) {
        }
    }
    m_inserindo = false;
    sincronizaDetalhe();
}

// The detail opening reads its row again for the current Pessoa row.
void TFmCliente::sincronizaDetalhe()
{
    try {
        if (m_detalhe->isActive() && !m_detalhe->isEditing())
            m_detalhe->first();
    } catch (const StoreError &) {
    }
}

QString TFmCliente::mensagemFalha(Operacao operacao, const StoreError &e) const
{
    // Save and removal failures get client wording by condition. Alterar falls through to the
    // base's message.
    switch (operacao) {
    case Operacao::Gravar:
        switch (e.condition()) {
        case Condition::DiskFull: return msg::DiscoCheio;
        case Condition::KeyViolation: return mensagens().duplicado;
        case Condition::RecordLocked: return msg::EmUso;
        case Condition::RecordDeleted:
        case Condition::DeletedBeforeEdit: return QStringLiteral("Informações do cliente não foram atualizadas.");
        default: return QStringLiteral("Erro na gravação do registro.");
        }
    case Operacao::Remover:
        switch (e.condition()) {
        case Condition::DetailRecordsExist: return kEmUso;
        case Condition::RecordLocked: return msg::EmUso;
        default: return kErroRemocao;
        }
    case Operacao::Alterar:
        break;
    }
    return TelaRegistro::mensagemFalha(operacao, e);
}

// ---- removal ---------------------------------------------------------------------

bool TFmCliente::temLinhas(const QString &tabela, const QString &indice, double seqPessoa) const
{
    // Opens a throwaway table on the given index and reports whether any row has this SeqPessoa as
    // its key.
    Table t(m_db, tabela);
    t.setIndexName(indice);
    t.open();
    return t.findKey({seqPessoa});
}

void TFmCliente::btnRemoveClick()
{
    if (!tblPessoa.isActive() || tblPessoa.isEmpty() || tblPessoa.isEditing() || !Sessao->pode(Sessao->Apagar))
        return;
    const double seq = seqAtual();
    // Refused before the question is asked.
    try {
        if (temLinhas(QStringLiteral("ProcAux"), QStringLiteral("indPessoa"), seq)) {
            dialogos().erro(kComProcessos);
            return;
        }
        if (temLinhas(QStringLiteral("Lancamen"), QStringLiteral("indSeqPessoa"), seq)) {
            dialogos().erro(kComLancamentos);
            return;
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return;
    }
    // m_textoRemocao is set only by antesDeRemover and m_removeu only by afterDelete. Together
    // they tell apart three outcomes: not started, removed, and refused after starting.
    m_textoRemocao.clear();
    m_removeu = false;
    SBExcluirClick();
    if (m_textoRemocao.isEmpty())
        return; // refused before the delete began, or not confirmed
    if (m_removeu) {
        m_detalhe->flush();
        if (Dados)
            refrescaSeAberta(Dados->tblpessoa.get());
        return;
    }
    // The delete was refused and undone whole: the detail row is back too.
    if (Dados) {
        try {
            // A delete that began and failed is logged as a failure under the client's name.
            Dados->GravaLog(int(AcaoLog::Falha), m_textoRemocao);
        } catch (const StoreError &) {
        }
    }
    sincronizaDetalhe();
    atualiza();
}

// After the confirmation: the detail row shown must be this client's.
bool TFmCliente::podeRemover()
{
    // If the detail row does not belong to the current client, the removal is refused and logged
    // as a failure.
    if (!m_detalhe->isEmpty() && m_detalhe->asFloat(QStringLiteral("SeqPessoa")) != seqAtual()) {
        dialogos().erro(kErroRemocao);
        if (Dados) {
            try {
                Dados->GravaLog(int(AcaoLog::Falha), textoLog());
            } catch (const StoreError &) {
            }
        }
        return false;
    }
    return true;
}

// Inside the delete's transaction: what another workstation linked to the
// client meanwhile stops it, and the detail row goes first.
void TFmCliente::antesDeRemover()
{
    m_textoRemocao = textoLog();
    const double seq = seqAtual();
    if (temLinhas(QStringLiteral("ProcAux"), QStringLiteral("indPessoa"), seq)
        || temLinhas(QStringLiteral("Lancamen"), QStringLiteral("indSeqPessoa"), seq))
        throw StoreError(Condition::DetailRecordsExist, kEmUso);
    if (m_detalhe->isActive() && !m_detalhe->isEmpty())
        m_detalhe->remove();
}

// ---- shortcut, other screens, print ------------------------------------------------

void TFmCliente::SBAtalhoClick()
{
    if (Sessao->LimiteAtalhos <= 0 || !tblPessoa.isActive() || tblPessoa.isEmpty() || tblPessoa.isEditing())
        return;
    // The shortcut records the screen's shortcut kind and the current SeqPessoa.
    IncluiAtalho(*m_atalhos, m_tipo.tipoAtalho, seqAtual());
}

void TFmCliente::btnProcessoClick()
{
    if (!tblPessoa.isActive() || tblPessoa.isEditing())
        return;
    if (seqAtual() <= 0) {
        dialogos().informacao(QStringLiteral("Selecione o Cliente antes de entrar nos Processos."));
        return;
    }
    // The processes screen is told not to open in its andamentos mode.
    Sessao->AbrirEmAndamentos = false;
    abreOutraTela(kTelaProcessos, &TSessao::ProcessosLiberados);
}

void TFmCliente::btnContaCorClick()
{
    if (!tblPessoa.isActive() || tblPessoa.isEditing())
        return;
    abreOutraTela(kTelaContaCorrente, &TSessao::ContaCorLiberada);
}

// The other screen gets the client, and its re-entry flag is cleared while
// it is open, so it is never opened twice in one chain.
void TFmCliente::abreOutraTela(const QString &tela, bool TSessao::*liberada)
{
    const double seq = seqAtual();
    {
        // The re-entry flag is cleared while the other screen is open. volta is given a lambda
        // that sets it back, and this inner block ends volta's life before voltaDeOutraTela runs.
        Sessao->*liberada = false;
        AoSair volta([liberada] { Sessao->*liberada = true; });
        if (seq > 0) {
            Sessao->PessoaAtual = seq;
            Sessao->NomePessoaAtual = tblPessoa.asString(QStringLiteral("Nome"));
        }
        // -1 tells the other screen that no process is current.
        Sessao->ProcessoAtual = -1;
        AbreTela(tela, this);
    }
    // seq was read before the other screen opened, so this screen returns to the same client.
    voltaDeOutraTela(seq);
}

// Back from another screen: what it changed is read again, on the same client.
void TFmCliente::voltaDeOutraTela(double seqPessoa)
{
    try {
        if (Dados) {
            refrescaSeAberta(Dados->tblpessoa.get());
            refrescaSeAberta(Dados->Tbl2ProcAux.get());
        }
        if (tblPessoa.isActive() && !tblPessoa.isEditing()) {
            // If the client is gone or there was none, the table is refreshed where it stands.
            if (seqPessoa <= 0 || !tblPessoa.gotoKey({seqPessoa}))
                tblPessoa.refresh();
        }
    } catch (const StoreError &) {
    }
    // The other screen may have added or removed clients, so the count is redone.
    m_contagem = -1;
    recontar();
    atualiza();
    if (SBDica)
        AlternaDica(SBDica, Sessao->DicaVisivel, false);
    // The hint panel takes up the session's setting, which the other screen may have changed.
    mmoDica->aplicaSessao();
}

void TFmCliente::imprime()
{
    if (!tblPessoa.isActive() || tblPessoa.isEmpty())
        return;
    // The report screen reads the client from the session and the person kind from a dialog
    // property set before it opens.
    Sessao->PessoaAtual = seqAtual();
    Sessao->NomePessoaAtual = tblPessoa.asString(QStringLiteral("Nome"));
    const bool fisica = !m_tipo.juridica;
    AbreTela(kTelaRelatorioClientes, this,
             [fisica](QDialog &d) { d.setProperty(kPropriedadePessoaFisica, fisica); });
}

// ---- the entry point of the shortcuts -------------------------------------------------

void TFmCliente::MostraRegistro(const TipoCliente &tipo, QWidget *dono, double seqPessoa)
{
    // The filter makes a SeqPessoa of the other kind count as not found.
    bool achou = false;
    QString nome;
    if (Dados) {
        try {
            Table pessoa(Dados->db(), QStringLiteral("Pessoa"));
            pessoa.setFilter(filtroDo(tipo));
            pessoa.open();
            achou = pessoa.gotoKey({seqPessoa});
            if (achou)
                nome = pessoa.asString(QStringLiteral("Nome"));
        } catch (const StoreError &) {
        }
    }
    if (!achou) {
        dialogos().informacao(msg::NaoEncontrado);
        return;
    }
    Sessao->PessoaAtual = seqPessoa;
    Sessao->NomePessoaAtual = nome;
    // IncluirAoAbrir is cleared so the screen opens on this client instead of starting an add.
    Sessao->IncluirAoAbrir = false;
    AbreTela(tipo.tela, dono);
}

} // namespace tvx
