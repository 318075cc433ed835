/*
 * Runs the process screen: a grid over ListaProcessos, which executes the text MontaTextoLista
 * builds, and the current row's record shown through Vinculo bindings on Dados' tables, with its
 * clients, opposing party, attachments and an entries page. FormActivate runs on each show and
 * reads what the opener left in Sessao (client, process, annotation, IncluirAoAbrir,
 * AbrirEmAndamentos) to choose the client filter, the archive and the starting row. done() writes
 * the current client and process back through FormDeactivate. MontaQry rebuilds the query, and
 * MontaQryAtivo reuses UltimaConsulta when only parameters changed. m_movendo, set through
 * SemRedesenho, keeps listaMoveu quiet during moves made in several steps.
 */
#include "processes/procand/fmprocand.h"

#include "data/dados.h"
#include "data/mensagens.h"
#include "data/sessao.h"
#include "processes/andamentos/paginaandamentos.h"
#include "processes/pesquisa/pesquisaandamentos.h"
#include "processes/procand/campobusca.h"
#include "processes/procand/listaprocessos.h"
#include "processes/procand/listas.h"
#include "processes/procand/modeloclientes.h"
#include "store/collation.h"
#include "store/errors.h"
#include "store/query.h"
#include "store/table.h"
#include "ui/abretela.h"
#include "ui/ajudantes/ajudantes.h"
#include "ui/ajudantes/atalhos.h"
#include "ui/ajudantes/dica.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/gradetabela.h"
#include "ui/icones.h"
#include "ui/ocupado.h"
#include "ui/vinculo.h"

#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>

namespace tvx {

using namespace Qt::StringLiterals;
using store::StoreError;
using store::Table;

// The screen's single instance. CriaFrmProcAnd replaces it, and the destructor clears it only
// while it still points to the object being destroyed.
TFrmProcAnd *FrmProcAnd = nullptr;

namespace {

// Shown when a go-to target is not in the current list, for instance because the filters or the
// archive setting hide it.
const QString kNaoDisponivel = u"Registro não disponível, verifique os filtros ou o Arquivo Morto!"_s;

const QString kDicaProcessos =
    u"Cadastre aqui os processos do escritório, com seus clientes, a parte contrária e o seu advogado. "
    "Use Ordem para mudar a ordem da lista e Ir Para para chegar a um processo; o botão de filtros limita a "
    "lista (os rótulos em vermelho mostram os campos filtrados) e o botão do Arquivo Morto alterna entre os "
    "processos ativos e os arquivados."_s;

// Keeps the list's moves from redrawing the record one by one while a
// routine moves it several times; the routine shows the result once.
class SemRedesenho {
public:
    // Saves the flag's previous value and restores it on destruction. Nested guards, such as
    // MontaQry inside FormActivate, therefore keep the flag set until the outermost one ends, and
    // an exception still restores it.
    explicit SemRedesenho(bool &flag) : m_flag(flag), m_antes(flag) { m_flag = true; }
    ~SemRedesenho() { m_flag = m_antes; }

private:
    bool &m_flag;
    bool m_antes;
};

void vermelho(QLabel *rotulo, bool sim)
{
    QPalette p = rotulo->palette();
    // Turning the colour off uses the parent's text colour rather than a fixed one, so the label
    // follows the window's palette.
    p.setColor(QPalette::WindowText, sim ? QColor(Qt::red) : rotulo->parentWidget()->palette().color(QPalette::WindowText));
    rotulo->setPalette(p);
}

} // namespace

// ---- building ---------------------------------------------------------------------

TFrmProcAnd::TFrmProcAnd(store::Database &db, QWidget *parent)
    : Tela(parent), m_db(db), m_lista(std::make_unique<ListaProcessos>(db))
{
    // setupUi must run before anything touches the widgets. The filter dialog and the entries page
    // must exist before montaTela, which connects to and reads them. Tab 1 is hidden when the
    // entries page reports it is not available.
    setupUi(this);
    frmFiltros = new TfrmFiltros(db, this);
    paginaAndamentos = new TPaginaAndamentos(*this, tbsAndamentos);
    layAndamentos->addWidget(paginaAndamentos);
    pgcPrincipal->setTabVisible(1, paginaAndamentos->Disponivel());
    montaTela();
    tamanhoInicial(0.96, 0.94);
}

TFrmProcAnd::~TFrmProcAnd()
{
    if (FrmProcAnd == this)
        FrmProcAnd = nullptr;
}

TFrmProcAnd *CriaFrmProcAnd(store::Database &db, QWidget *dono)
{
    // The old instance's destructor sees FrmProcAnd pointing to itself and resets it to null; the
    // new instance is assigned right after.
    delete FrmProcAnd;
    FrmProcAnd = new TFrmProcAnd(db, dono);
    return FrmProcAnd;
}

void TFrmProcAnd::montaTela()
{
    const struct {
        QToolButton *botao;
        const char *glifo;
    } glifos[] = {
        {btnFirst, "PRIMEIRO"},   {btnPrior, "ANTERIOR"},     {btnNext, "PROXIMO"},        {btnLast, "ULTIMO"},
        {btnNovo, "ADDTBL"},      {btnEdita, "EDTTBL"},       {btnSalva, "SLVTBL"},        {btnCancela, "IGNTBL"},
        {btnRemove, "DELTBL"},    {btnInsApenso, "IAPENSO"},  {btnImprimir, "PRNTBL"},     {SBAtalho, "SBAtalho"},
        {btnFiltros, "FILTRO"},   {btnMorto, "MORTO"},        {btnSai, "SBVOLTAR"},        {btnApensos, "APENSOS"},
        {btnTodosApensos, "APENSOST"}, {btnClientes, "ADDTBL"}, {btnRemoveCli, "DELTBL"}, {btnArea, "ADD2"},
        {btnNatureza, "ADD2"},    {btnAssunto, "ADD2"},       {btnForum, "ADD2"},          {btnRito, "ADD2"},
        {btnVara, "ADD2"},        {btnContraria, "ADD2"},     {btnAdvContraria, "ADD2"},
    };
    for (const auto &g : glifos)
        DefineGlifo(g.botao, QString::fromLatin1(g.glifo));
    AlternaDica(SBDica, Sessao->DicaVisivel, false);
    mmoDicaProc->defineTexto(kDicaProcessos);
    mmoDicaProc->setFixedHeight(mmoDicaProc->fontMetrics().lineSpacing() * 3 + 10);

    // The items are added in OrdensLista order, so a combo index is the order number used
    // everywhere else.
    for (const OrdemLista &o : OrdensLista())
        cbxOrdem->addItem(o.nome);
    cbxOrdem->setCurrentIndex(OrdemAtual);

    // The list.
    m_modeloLista = new ModeloLista(*m_lista, this);
    grdProcessos->setModel(m_modeloLista);
    grdProcessos->verticalHeader()->hide();
    grdProcessos->horizontalHeader()->setStretchLastSection(true);
    layProcessos->setStretch(layProcessos->indexOf(divisor), 1);
    grdProcessos->verticalHeader()->setDefaultSectionSize(grdProcessos->fontMetrics().height() + 6);
    divisor->setStretchFactor(0, 0);
    divisor->setStretchFactor(1, 1);
    grdProcessos->setMinimumWidth(grdProcessos->fontMetrics().horizontalAdvance(u"0000000-00.0000.0.00.0000"_s) + 40);
    // Every move of the list reaches listaMoveu, which redraws the record unless m_movendo is set.
    connect(m_lista.get(), &ListaProcessos::moveu, this, &TFrmProcAnd::listaMoveu);
    connect(grdProcessos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // Only a row change made by the user moves the list. Changes made while m_movendo
                // is set, such as mostraProcesso selecting the list's row, or changes to the row
                // the list is already on are ignored, so the two never chase each other.
                if (atual.isValid() && !m_movendo && atual.row() != m_lista->linhaAtual()) {
                    limpaIrPara();
                    m_lista->vaiParaLinha(atual.row());
                }
            });
    // Reaching the top of the rows read reads the ones before them.
    connect(grdProcessos->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valor) {
        // The list is read in batches. When the scroll bar reaches 0, the rows before the first
        // loaded one are fetched.
        if (valor == 0)
            carregaAcimaDaGrade();
    });
    // The viewport filter catches wheel events and the grid filter catches key presses; both are
    // handled in eventFilter.
    grdProcessos->viewport()->installEventFilter(this);
    grdProcessos->installEventFilter(this);

    // The go-to fields.
    lucIrPara->defineFonte([this](const QString &inicio, int limite) {
        // lucIrPara is visible only for the orders without a catalog: Pasta searches folders and
        // Processo searches numbers. Catalog orders use luc2IrPara instead.
        return OrdemAtual == kOrdemPasta ? pastasAPartirDe(inicio, limite) : numerosAPartirDe(inicio, limite);
    });
    connect(lucIrPara, &CampoBusca::escolhido, this, &TFrmProcAnd::lucIrParaCloseUp);
    connect(lucIrPara, &CampoBusca::naoEncontrado, this, [] { dialogos().informacao(kNaoDisponivel); });
    // Catalog names match the typed text anywhere in the name, not only at its start.
    luc2IrPara->completer()->setFilterMode(Qt::MatchContains);
    luc2IrPara->completer()->setCompletionMode(QCompleter::PopupCompletion);
    connect(luc2IrPara, &QComboBox::activated, this, &TFrmProcAnd::luc2IrParaCloseUp);

    // The record's controls, bound twice: to the process shown and to the one edited.
    m_vincP = new Vinculo(*Dados->tblProcessoP, this);
    m_vincE = new Vinculo(*Dados->tblprocesso, this);
    // The same widgets are bound to two tables: tblProcessoP for browsing and tblprocesso for
    // editing. The date editor dtmDataD is bound only to the edited table, and while browsing the
    // date is shown in pnlData.
    for (Vinculo *v : {m_vincP, m_vincE}) {
        v->liga(edtProcesso, u"NroProcesso"_s);
        v->liga(DBEdit33, u"Pasta"_s);
        v->ligaLookup(lucResponsavel, u"SeqUsuario"_s, u"Usuario"_s, u"SeqUsuario"_s, u"Nome"_s, u"indNomeUsu"_s);
        v->liga(chkMorto, u"Morto"_s);
        v->ligaLookup(lucArea, u"SeqArea"_s, u"Area"_s, u"SeqArea"_s, u"Descricao"_s, u"indDescr"_s);
        v->ligaLookup(lucNatureza, u"SeqNatureza"_s, u"Natureza"_s, u"SeqNatureza"_s, u"Descricao"_s, u"indDescr"_s);
        v->ligaLookup(lucAssunto, u"SeqAssunto"_s, u"Assunto"_s, u"SeqAssunto"_s, u"Descricao"_s, u"indDescr"_s);
        v->ligaLookup(lucForum, u"SeqForum"_s, u"Forum"_s, u"SeqForum"_s, u"Nome"_s, u"indNome"_s);
        v->ligaLookup(lucRito, u"SeqRito"_s, u"Rito"_s, u"SeqRito"_s, u"Descricao"_s, u"indDescr"_s);
        v->ligaLookup(lucVara, u"SeqVara"_s, u"Vara"_s, u"SeqVara"_s, u"Descricao"_s, u"indDescr"_s);
        v->ligaLookup(lucIndice, u"SeqIndice"_s, u"Indice"_s, u"SeqIndice"_s, u"Descricao"_s, u"indDescrInd"_s);
        v->liga(DBRadioGroup2, u"Autor"_s, {{1, true}, {0, false}});
        v->liga(DBEdit2, u"AutorReu"_s);
        v->liga(DBEdit1, u"Contato"_s);
        v->liga(DBMemo1, u"Obs"_s);
        v->ligaLookup(luccontraria, u"SeqContraria"_s, u"contra"_s, u"Seqcontrario"_s, u"Nome"_s, u"indNome"_s);
        v->ligaLookup(lucAdvContra, u"SeqAdvContraria"_s, u"AdvContr"_s, u"SeqAdvContra"_s, u"NomeAdv"_s,
                      u"indNomeAdv"_s);
    }
    // These ids carry the values mapped for Autor: 1 for rdbAutor and 0 for rdbReu.
    DBRadioGroup2->setId(rdbAutor, 1);
    DBRadioGroup2->setId(rdbReu, 0);
    m_vincE->liga(dtmDataD, u"Distribuida"_s);
    LarguraPorConteudo(DBEdit33);
    // A unified national number (25 characters) and a little more; a longer
    // number scrolls. The attachment button beside it needs the rest of the row.
    LarguraPorConteudo(edtProcesso, 27);
    LarguraPorConteudo(lucIrPara, 27);
    edtValor->installEventFilter(this);
    edtValor->setAlignment(Qt::AlignRight);
    edtCorrigido->setReadOnly(true);
    edtCorrigido->setAlignment(Qt::AlignRight);
    edtCorrigido->setFocusPolicy(Qt::NoFocus);
    connect(edtValor, &QLineEdit::editingFinished, this, &TFrmProcAnd::edtValorExit);
    // pnlData mirrors the editor's date, so the panel also follows a date typed during editing.
    connect(dtmDataD, &QDateEdit::dateChanged, this, [this](const QDate &d) { pnlData->setText(DataCurta(d)); });
    // Picking another opposing party or lawyer refreshes the details shown below them.
    for (QComboBox *c : {luccontraria, lucAdvContra})
        connect(c, &QComboBox::activated, this, &TFrmProcAnd::mostraContraria);
    connect(lucIndice, &QComboBox::activated, this, &TFrmProcAnd::mostraCorrigido);

    // The opposing party's and lawyer's details, as stored (editable only while one is added here).
    tbl2contra = std::make_unique<Table>(m_db, u"contra"_s);
    tbl2advcontra = std::make_unique<Table>(m_db, u"AdvContr"_s);
    m_vincContra = new Vinculo(*tbl2contra, this);
    m_vincContra->liga(edtContraria, u"Nome"_s);
    m_vincContra->liga(edtEnderContra, u"Endereco"_s);
    m_vincContra->liga(edtCidadeContra, u"Cidade"_s);
    m_vincContra->ligaLookup(cmbUFContra, u"UF"_s, u"UF"_s, u"UF"_s, u"UF"_s);
    m_vincContra->liga(edtCEPContra, u"CEP"_s);
    m_vincContra->liga(edtDDDContra, u"DDD"_s);
    m_vincContra->liga(edtFone1Contra, u"Fone1"_s);
    m_vincContra->liga(edtFone2Contra, u"Fone2"_s);
    m_vincContra->liga(edtFaxContra, u"Fax"_s);
    m_vincAdv = new Vinculo(*tbl2advcontra, this);
    m_vincAdv->liga(edtAdvContra, u"NomeAdv"_s);
    m_vincAdv->liga(edtOABAdv, u"OABAdv"_s);
    m_vincAdv->liga(edtDDDAdv, u"DDDAdv"_s);
    m_vincAdv->liga(edtFoneAdv, u"FoneAdv"_s);
    m_vincAdv->liga(edtFaxAdv, u"FaxAdv"_s);
    for (QLineEdit *e : {edtCEPContra, edtDDDContra, edtDDDAdv, edtOABAdv})
        LarguraPorConteudo(e);
    cmbUFContra->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A few lines of remarks; the clients grid takes what is left.
    DBMemo1->setFixedHeight(DBMemo1->fontMetrics().lineSpacing() * 4 + 12);
    gridIdentifica->setRowStretch(9, 1);
    edtContraria->hide();
    edtAdvContra->hide();

    // The clients.
    m_modeloClientes = new ModeloClientes(m_db, this);
    grdClientes->setModel(m_modeloClientes);
    grdClientes->verticalHeader()->hide();
    grdClientes->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdClientes->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grdClientes->installEventFilter(this);
    connect(grdClientes, &QTableView::doubleClicked, this, &TFrmProcAnd::grdClientesDblClick);

    // The other openings of the screen.
    tblAtalho = std::make_unique<Table>(m_db, u"Atalho"_s);

    // Each button's clicked signal goes straight to a slot that takes no arguments. btnSalva is
    // connected separately through a lambda because btnSalvaClick returns a bool, which done()
    // uses.
    const struct {
        QAbstractButton *botao;
        void (TFrmProcAnd::*acao)();
    } acoes[] = {
        {btnFirst, &TFrmProcAnd::btnFirstClick},        {btnPrior, &TFrmProcAnd::btnPriorClick},
        {btnNext, &TFrmProcAnd::btnNextClick},          {btnLast, &TFrmProcAnd::btnLastClick},
        {btnNovo, &TFrmProcAnd::btnNovoClick},          {btnEdita, &TFrmProcAnd::btnEditaClick},
        {btnCancela, &TFrmProcAnd::btnCancelaClick},    {btnRemove, &TFrmProcAnd::btnRemoveClick},
        {btnImprimir, &TFrmProcAnd::btnImprimirClick},  {SBAtalho, &TFrmProcAnd::SBAtalhoClick},
        {SBDica, &TFrmProcAnd::SBDicaClick},            {btnSai, &TFrmProcAnd::btnSaiClick},
        {btnFiltros, &TFrmProcAnd::btnFiltrosClick},    {btnMorto, &TFrmProcAnd::btnMortoClick},
        {btnPesquisaAnd, &TFrmProcAnd::btnPesquisaAndClick},
        {btnCliente, &TFrmProcAnd::btnClienteClick},    {btnContaCor, &TFrmProcAnd::btnContaCorClick},
        {btnHonorario, &TFrmProcAnd::btnHonorarioClick}, {btnPauta, &TFrmProcAnd::btnPautaClick},
        {btnUsuario, &TFrmProcAnd::btnUsuarioClick},    {btnIndice, &TFrmProcAnd::btnIndiceClick},
        {btnClientes, &TFrmProcAnd::btnClientesClick},  {btnRemoveCli, &TFrmProcAnd::btnRemoveCliClick},
        {btnArea, &TFrmProcAnd::btnAreaClick},          {btnNatureza, &TFrmProcAnd::btnNaturezaClick},
        {btnAssunto, &TFrmProcAnd::btnAssuntoClick},    {btnForum, &TFrmProcAnd::btnForumClick},
        {btnRito, &TFrmProcAnd::btnRitoClick},          {btnVara, &TFrmProcAnd::btnVaraClick},
        {btnContraria, &TFrmProcAnd::btnContrariaClick}, {btnAdvContraria, &TFrmProcAnd::btnAdvContrariaClick},
        {btnInsApenso, &TFrmProcAnd::btnInsApensoClick}, {btnApenso, &TFrmProcAnd::btnApensoClick},
        {btnApensos, &TFrmProcAnd::btnApensosClick},    {btnTodosApensos, &TFrmProcAnd::btnTodosApensosClick},
    };
    for (const auto &a : acoes)
        connect(a.botao, &QAbstractButton::clicked, this, a.acao);
    connect(btnSalva, &QAbstractButton::clicked, this, [this] { btnSalvaClick(); });
    connect(cbxOrdem, &QComboBox::activated, this, &TFrmProcAnd::cbxOrdemChange);
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, &TFrmProcAnd::pgcPrincipalChange);

    // The status bar's two panels: the state and the count.
    for (const char *nome : {"pnlSituacao", "pnlTotal"}) {
        auto *painel = new QLabel(StatusBar);
        painel->setObjectName(QString::fromLatin1(nome));
        StatusBar->addWidget(painel, 1);
    }
    lbApenso->hide();
    btnApenso->hide();
    // Sets up the go-to widgets for the order that is current at construction.
    preparaIrPara();
    ligaApensos();
}

QString TFrmProcAnd::textoPainel(int painel) const
{
    // Panel 0 is the state; any other number reads the count. An empty string is returned when the
    // panel is missing.
    const auto *p = StatusBar->findChild<QLabel *>(painel == 0 ? u"pnlSituacao"_s : u"pnlTotal"_s);
    return p ? p->text() : QString();
}

// The look-ups read their tables again: the screen lives for the whole run
// while the catalogs change on other screens and workstations.
void TFrmProcAnd::recarregaListas()
{
    // A store error is shown and stops the reload; it is not passed on to the caller.
    try {
        for (QComboBox *c : {lucResponsavel, lucArea, lucNatureza, lucAssunto, lucForum, lucRito, lucVara, lucIndice,
                             luccontraria, lucAdvContra})
            m_vincP->recarregaLookup(c);
        m_vincContra->recarregaLookup(cmbUFContra);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
}

void TFrmProcAnd::abreTabelas()
{
    // Only tables that are not active are opened, so repeated activations keep the open tables and
    // their positions.
    for (Table *t : {Dados->tblProcessoP.get(), Dados->tblprocesso.get(), Dados->tblprocaux.get(),
                     Dados->Tbl2ProcAux.get(), Dados->tblpessoa.get(), tbl2contra.get(), tbl2advcontra.get(),
                     tblApenso.get(), tbl2Apenso.get(), tbl2Proc.get()})
        if (!t->isActive())
            t->open();
}

double TFrmProcAnd::ProcessoMostrado() const
{
    // While editing, the process comes from the edited table, or 0 when it is closed. Otherwise it
    // comes from the list's current row, or 0 for a closed or empty list. Callers treat 0 as no
    // process.
    if (m_editando)
        return Dados->tblprocesso->isActive() ? Dados->tblprocesso->asFloat(u"SeqProcesso"_s) : 0;
    return m_lista->aberta() && !m_lista->vazia() ? m_lista->seqProcesso() : 0;
}

bool TFrmProcAnd::Editando() const
{
    // Returns false before Dados exists.
    return Dados && Dados->tblprocesso->isEditing();
}

// ---- opening and leaving ---------------------------------------------------------

void TFrmProcAnd::showEvent(QShowEvent *e)
{
    Tela::showEvent(e);
    m_fechado = false;
    // While it is open no screen of its chain opens it a second time.
    m_liberadaAntes = Sessao->ProcessosLiberados;
    // While this screen is open, no screen in its chain opens it a second time; done() restores
    // the earlier value.
    Sessao->ProcessosLiberados = false;
    FormActivate();
}

void TFrmProcAnd::FormActivate()
{
    // The list is closed first and rebuilt below. If opening the tables fails, activation stops
    // with the list closed.
    CursorOcupado ocupado;
    SemRedesenho semRedesenho(m_movendo);
    m_lista->fecha();
    try {
        abreTabelas();
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return;
    }

    // The client and the process handed over by the opener.
    ClienteFiltro = Sessao->PessoaAtual;
    ProcessoSelecionado = Sessao->ProcessoAtual;
    // The client handed over is checked against Pessoa. An unknown key drops the client filter; a
    // known one refreshes the name kept in Sessao.
    if (ClienteFiltro > 0) {
        Table pessoa(m_db, u"Pessoa"_s);
        pessoa.open();
        if (pessoa.findKey({ClienteFiltro}))
            Sessao->NomePessoaAtual = pessoa.asString(u"Nome"_s);
        else
            ClienteFiltro = 0;
    }
    PainelDica::aplicaSessaoEmTodos();
    AlternaDica(SBDica, Sessao->DicaVisivel, false);
    recarregaListas();
    modoNavegacao();

    // The filters start empty each time; the user's limits are applied again.
    frmFiltros->btnLimparClick();
    // Order matters here: the filters are cleared, then all combos are re-enabled, then
    // aplicaDireitosNosFiltros fixes the ones the current user's limits decide.
    frmFiltros->liberaRestricoes();
    aplicaDireitosNosFiltros();

    // The order returns to Processo, and the archive to active processes, when no list was built
    // before, the user changed, or the screen was opened by a shortcut.
    const bool outroUsuario = !UltimaConsulta.valida || UltimaConsulta.UsuarioAtual != Sessao->UsuarioAtual;
    if (outroUsuario || AbertoPorAtalho) {
        OrdemAtual = kOrdemProcesso;
        cbxOrdem->setCurrentIndex(OrdemAtual);
        preparaIrPara();
        VerMortos = false;
    }
    pgeProcesso->setCurrentWidget(tbsIdentifica);

    // Whether the client still matters.
    if (ClienteFiltro > 0) {
        // The client is dropped when it has no ProcAux row, unless a process is about to be added
        // directly on the process page. In that case no process is preselected either.
        if (!Sessao->IncluirAoAbrir || Sessao->AbrirEmAndamentos) {
            Table doCliente(m_db, u"ProcAux"_s);
            doCliente.setIndexName(u"indPessoa"_s);
            doCliente.open();
            if (!doCliente.findKey({ClienteFiltro}))
                ClienteFiltro = 0;
        } else {
            ProcessoSelecionado = 0;
        }
    }

    // IncluirAoAbrir is cleared before btnNovoClick, so a later activation does not start another
    // new process.
    auto iniciaProcessoNovo = [this] {
        Sessao->IncluirAoAbrir = false;
        ativaPaginaProcessos(false);
        btnNovoClick();
    };

    if (ClienteFiltro > 0) {
        FiltroCliente = true;
        VerMortos = false;
        // An opener that gives only a client (the client screens) gets that
        // client's processes, on the first one; one that gives a process too
        // gets it within the client's list when it is the client's.
        const bool processoDado = Sessao->ProcessoAtual > 0;
        Table doCliente(m_db, u"ProcAux"_s);
        doCliente.setIndexName(u"indPessoa"_s);
        doCliente.open();
        // With only a client given, the process of the client's first ProcAux row in indPessoa
        // order becomes the selection.
        if (ProcessoSelecionado <= 0 && !Sessao->IncluirAoAbrir && doCliente.findKey({ClienteFiltro}))
            ProcessoSelecionado = doCliente.asFloat(u"SeqProcesso"_s);
        // The client filter is set before the list is built. Unless the screen opens on entries, a
        // new process is started and activation ends there, without showing the process page.
        if (Sessao->IncluirAoAbrir) {
            frmFiltros->defineCliente(ClienteFiltro, Sessao->NomePessoaAtual);
            MontaQryAtivo();
            if (!Sessao->AbrirEmAndamentos) {
                iniciaProcessoNovo();
                return;
            }
        } else if (processoDado) {
            Table aux(m_db, u"ProcAux"_s);
            aux.open();
            Table proc(m_db, u"Processo"_s);
            proc.open();
            // When the process belongs to the client, the list is filtered by the client. The
            // archive setting follows the process's Morto value, so the process is among the rows
            // shown.
            if (aux.findKey({ProcessoSelecionado, ClienteFiltro})) {
                frmFiltros->defineCliente(ClienteFiltro, Sessao->NomePessoaAtual);
                if (proc.findKey({ProcessoSelecionado}))
                    VerMortos = proc.asBoolean(u"Morto"_s);
            } else {
                // The first of the client's processes the user's limits let through.
                const FiltrosLista f = frmFiltros->filtros();
                // Tests a Processo row against the responsible and area filters, which at this
                // point hold only the user's limits. An unset filter lets any row through.
                auto passa = [&](Table &p) {
                    auto igual = [&](const QVariant &filtro, const char *coluna) {
                        return !filtro.isValid() || p.asFloat(QString::fromLatin1(coluna)) == filtro.toDouble();
                    };
                    return igual(f.responsavel, "SeqUsuario") && igual(f.area, "SeqArea");
                };
                double achado = 0;
                // Walks the client's ProcAux rows in index order and stops at the first process
                // that passes. Example: if the first process is in another area and the second in
                // the user's area, the second is chosen. When none passes, the client filter is
                // dropped.
                for (doCliente.findKey({ClienteFiltro});
                     !doCliente.eof() && doCliente.asFloat(u"SeqPessoa"_s) == ClienteFiltro && achado == 0;
                     doCliente.next())
                    if (proc.findKey({doCliente.value(u"SeqProcesso"_s)}) && passa(proc))
                        achado = proc.asFloat(u"SeqProcesso"_s);
                if (achado > 0 && proc.findKey({achado})) {
                    ProcessoSelecionado = achado;
                    VerMortos = proc.asBoolean(u"Morto"_s);
                    frmFiltros->defineCliente(ClienteFiltro, Sessao->NomePessoaAtual);
                } else {
                    FiltroCliente = false;
                }
            }
            MontaQryAtivo();
        } else {
            frmFiltros->defineCliente(ClienteFiltro, Sessao->NomePessoaAtual);
            // All archived: the archived list is the one that shows them.
            bool todosMortos = true;
            // The check above guarantees at least one ProcAux row here. The loop stops at the
            // first row not archived, so VerMortos ends up true only when every one of the
            // client's rows is archived.
            for (doCliente.findKey({ClienteFiltro});
                 !doCliente.eof() && doCliente.asFloat(u"SeqPessoa"_s) == ClienteFiltro && todosMortos;
                 doCliente.next())
                todosMortos = doCliente.asBoolean(u"Morto"_s);
            VerMortos = todosMortos;
            MontaQryAtivo();
        }
    } else {
        FiltroCliente = false;
        // Without a client filter, the archive setting follows the handed process, so that process
        // can be found in the list.
        if (ProcessoSelecionado > 0) {
            Table proc(m_db, u"Processo"_s);
            proc.open();
            if (proc.findKey({ProcessoSelecionado}))
                VerMortos = proc.asBoolean(u"Morto"_s);
        }
        if (Sessao->IncluirAoAbrir && !Sessao->AbrirEmAndamentos) {
            VerMortos = false;
            MontaQryAtivo();
            iniciaProcessoNovo();
            return;
        }
        MontaQryAtivo();
        // AbertoPorAtalho is cleared only after MontaQryAtivo has used it. While it is set,
        // mesmaConsulta reports a different query and the list is rebuilt.
        AbertoPorAtalho = false;
    }

    // When the entries page is asked for and available, it opens on the handed annotation and,
    // with IncluirAoAbrir, on a new entry.
    if (Sessao->AbrirEmAndamentos && paginaAndamentos->Disponivel()) {
        pgcPrincipal->setCurrentWidget(tbsAndamentos);
        paginaAndamentos->Entra();
        if (Sessao->AnotacaoAtual > 0)
            paginaAndamentos->PosicionaAnotacao(Sessao->AnotacaoAtual);
        if (Sessao->IncluirAoAbrir) {
            Sessao->IncluirAoAbrir = false;
            paginaAndamentos->NovoAndamento();
        }
    } else {
        ativaPaginaProcessos(true);
    }
    // Opens the list with the current parameters if none of the steps above left it open.
    if (!m_lista->aberta())
        ReabreLista();
}

void TFrmProcAnd::FormDeactivate()
{
    // Under a client filter, Sessao keeps the client it handed over. Otherwise it receives the
    // client selected in the grid, with -1 and an empty name when there is none.
    if (!FiltroCliente) {
        const double pessoa = pessoaDaGrade();
        Sessao->PessoaAtual = pessoa > 0 ? pessoa : -1;
        const int linha = m_modeloClientes->linhaDe(pessoa);
        Sessao->NomePessoaAtual = linha >= 0 ? m_modeloClientes->nome(linha) : QString();
    }
    const double mostrado = ProcessoMostrado();
    // -1 stands for no process, as it does for the client above.
    Sessao->ProcessoAtual = mostrado > 0 ? mostrado : -1;
    Sessao->AnotacaoAtual = paginaAndamentos->AnotacaoAtual();
}

void TFrmProcAnd::done(int r)
{
    // Once the screen has been closed, a further call goes straight through without asking again.
    if (m_fechado) {
        Tela::done(r);
        return;
    }
    if (Editando()) {
        // Yes saves and stays open if the save fails or reports a failure, No cancels the edit,
        // and Cancel keeps the screen open.
        switch (dialogos().pergunta3(msg::SalvarAntesDeVoltar)) {
        case Resposta::Sim:
            if (!btnSalvaClick() || GravacaoFalhou)
                return;
            break;
        case Resposta::Nao:
            btnCancelaClick();
            break;
        case Resposta::Cancelar:
            return;
        }
    }
    // The entries page may refuse, for instance while it holds its own unsaved work.
    if (!paginaAndamentos->PerguntaAoSair())
        return;
    FormDeactivate();
    m_fechado = true;
    // The flag is restored only once closing is certain, after the last point where the user could
    // stay.
    Sessao->ProcessosLiberados = m_liberadaAntes;
    Tela::done(r);
}

void TFrmProcAnd::btnSaiClick()
{
    reject();
}

// A process page shown afresh: the record follows the list again.
void TFrmProcAnd::ativaPaginaProcessos(bool foco)
{
    {
        // Blocking the signal keeps this switch from running pgcPrincipalChange, which would call
        // Sai and this method again.
        const QSignalBlocker b(pgcPrincipal);
        pgcPrincipal->setCurrentWidget(tbsProcessos);
    }
    pgeProcesso->setCurrentWidget(tbsIdentifica);
    if (!m_editando)
        mostraProcesso();
    ChecaEstado();
    if (foco)
        edtProcesso->setFocus();
}

void TFrmProcAnd::pgcPrincipalChange(int indice)
{
    QWidget *nova = pgcPrincipal->widget(indice);
    // A tab switch is refused while either page is editing. The previous tab is put back with
    // signals blocked, so the refusal does not fire this handler again.
    if (nova == tbsAndamentos && Editando()) {
        const QSignalBlocker b(pgcPrincipal);
        pgcPrincipal->setCurrentWidget(tbsProcessos);
        dialogos().informacao(u"Salve ou cancele o registro atual\rantes de mudar para andamentos."_s);
        return;
    }
    if (nova == tbsProcessos && paginaAndamentos->Editando()) {
        const QSignalBlocker b(pgcPrincipal);
        pgcPrincipal->setCurrentWidget(tbsAndamentos);
        dialogos().informacao(u"Salve ou cancele o registro atual\rantes de mudar para processos."_s);
        return;
    }
    if (nova == tbsAndamentos) {
        paginaAndamentos->Entra();
    } else {
        paginaAndamentos->Sai();
        ativaPaginaProcessos(true);
    }
}

// ---- the user's limits -------------------------------------------------------------

void TFrmProcAnd::aplicaDireitosNosFiltros()
{
    // The filter button is pressed and the labels are painted only when some limit applies;
    // otherwise both are left as they are.
    bool filtrado = false;
    if (!Sessao->pode(Sessao->OutrosProcessos)) {
        frmFiltros->fixaResponsavel(Sessao->UsuarioAtual);
        filtrado = true;
    }
    if (!Sessao->pode(Sessao->OutrasAreas)) {
        frmFiltros->fixaArea(Sessao->AreaUsuario);
        filtrado = true;
    }
    if (filtrado) {
        vermelho(lbResponsavel, !Sessao->pode(Sessao->OutrosProcessos));
        vermelho(lbArea, !Sessao->pode(Sessao->OutrasAreas));
        btnFiltros->setChecked(true);
    }
}

PedidoLista TFrmProcAnd::pedido() const
{
    // MontaTextoLista enforces the limits itself through efetivos, so they hold even if the
    // dialog's fixed combos were changed.
    PedidoLista p;
    p.ordem = OrdemAtual;
    p.filtroCliente = FiltroCliente;
    p.pessoa = ClienteFiltro;
    p.verMortos = VerMortos;
    p.filtros = frmFiltros->filtros();
    p.outrasAreas = Sessao->pode(Sessao->OutrasAreas);
    p.areaUsuario = Sessao->AreaUsuario;
    p.outrosProcessos = Sessao->pode(Sessao->OutrosProcessos);
    p.usuario = Sessao->UsuarioAtual;
    return p;
}

// ---- the list ------------------------------------------------------------------------

void TFrmProcAnd::pintaRotulos(const QSet<QString> &vermelhos)
{
    for (QLabel *l : {lbResponsavel, lbArea, lbAssunto, lbNatureza, lbForum, lbVara, lbContraria, lbAdvContra,
                      lbDistribuicao})
        vermelho(l, vermelhos.contains(l->objectName()));
}

void TFrmProcAnd::MontaQry()
{
    CursorOcupado ocupado;
    SemRedesenho semRedesenho(m_movendo);
    // The labels and the button are reset first, so a failed build leaves no stale marks.
    pintaRotulos({});
    btnFiltros->setChecked(false);
    // The current row's process is remembered, so the new list opens on it when it is still
    // included.
    if (m_lista->aberta() && m_lista->seqProcesso() > 0)
        ProcessoSelecionado = m_lista->seqProcesso();
    m_lista->fecha();

    const OrdemLista &ordem = OrdensLista().at(OrdemAtual);
    m_textoLista = MontaTextoLista(pedido());
    m_lista->defineTexto(m_textoLista, ordem.campoOrdem);
    pintaRotulos(m_textoLista.rotulosFiltrados);
    btnFiltros->setChecked(FiltroCliente || !m_textoLista.rotulosFiltrados.isEmpty());
    // The number column is always shown. Every other order adds its own column, e.g. order Area
    // adds ("Descricao", "Area").
    QList<QPair<QString, QString>> colunas{{u"NroProcesso"_s, u"Processo"_s}};
    if (OrdemAtual != kOrdemProcesso)
        colunas.append({ordem.campoOrdem, ordem.nome});
    m_modeloLista->defineColunas(colunas);
    grdProcessos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The list widens to show the order's column beside the number.
    const int largura = grdProcessos->minimumWidth() + (colunas.size() > 1 ? fontMetrics().averageCharWidth() * 24 : 0);
    // The grid gets its minimum width plus 24 average characters when it shows a second column.
    // The splitter is resized only when it is wider than that.
    const int total = divisor->width();
    if (total > largura)
        divisor->setSizes({largura, total - largura});

    // TituloOrdem never names the client, while TituloAtual does under a client filter.
    TituloOrdem = TituloLista(OrdemAtual, false, {});
    TituloAtual = TituloLista(OrdemAtual, FiltroCliente, Sessao->NomePessoaAtual);
    tituloClientes();
    try {
        m_lista->abre();
        posicionaLista(ProcessoSelecionado);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    aplicaMorto();
    // The Pasta order builds the folder go-to text. The Processo order copies the list text for
    // the number go-to, and other orders leave m_textoNumeros unchanged.
    if (OrdemAtual == kOrdemPasta)
        MontaPorPasta();
    else if (OrdemAtual == kOrdemProcesso)
        m_textoNumeros = m_textoLista;
    // Recording the query lets MontaQryAtivo tell later whether only the parameters changed.
    guardaConsulta();
    limpaIrPara();
    mostraProcesso();
    ChecaEstado();
}

void TFrmProcAnd::MontaPorPasta()
{
    // A client chosen in the dialog with a nonzero key replaces the client of the request.
    PedidoLista p = pedido();
    // The client chosen in the dialog, when there is one.
    if (const QVariant c = frmFiltros->cliente(); c.isValid() && c.toDouble() != 0)
        p.pessoa = c.toDouble();
    m_textoPastas = MontaTextoPasta(p);
}

bool TFrmProcAnd::mesmaConsulta() const
{
    // VerMortos and ClienteFiltro are left out of the comparison: they are parameters, which
    // MontaQryAtivo rebinds without rebuilding the query.
    const Consulta &u = UltimaConsulta;
    if (!u.valida || AbertoPorAtalho)
        return false;
    if (u.FiltroCliente != FiltroCliente || u.OrdemAtual != OrdemAtual || !(u.filtros == frmFiltros->filtros()))
        return false;
    if (u.UsuarioAtual != Sessao->UsuarioAtual) {
        // A list built before anyone logged in holds everything: it serves a
        // user who may see every process of every area.
        const bool semLimites = Sessao->pode(Sessao->OutrosProcessos) && Sessao->pode(Sessao->OutrasAreas);
        return u.UsuarioAtual == -1 && semLimites;
    }
    return true;
}

void TFrmProcAnd::guardaConsulta()
{
    UltimaConsulta = {.valida = true,
                      .FiltroCliente = FiltroCliente,
                      .VerMortos = VerMortos,
                      .ClienteFiltro = ClienteFiltro,
                      .UsuarioAtual = Sessao->UsuarioAtual,
                      .OrdemAtual = OrdemAtual,
                      .filtros = frmFiltros->filtros()};
}

void TFrmProcAnd::MontaQryAtivo()
{
    if (!mesmaConsulta()) {
        MontaQry();
        return;
    }
    // Example: with the same query but VerMortos flipped, the list reopens with the new Morto
    // value instead of being rebuilt. A different client counts only under a client filter.
    const bool parametrosMudaram =
        UltimaConsulta.VerMortos != VerMortos || (FiltroCliente && UltimaConsulta.ClienteFiltro != ClienteFiltro);
    if (parametrosMudaram || !m_lista->aberta()) {
        TituloAtual = TituloLista(OrdemAtual, FiltroCliente, Sessao->NomePessoaAtual);
        tituloClientes();
        ReabreLista();
        aplicaMorto();
        guardaConsulta();
    } else {
        // Nothing changed, so the list only moves to the selected process.
        SemRedesenho semRedesenho(m_movendo);
        posicionaLista(ProcessoSelecionado);
    }
    mostraProcesso();
    ChecaEstado();
}

void TFrmProcAnd::ReabreLista()
{
    CursorOcupado ocupado;
    SemRedesenho semRedesenho(m_movendo);
    // Only the parameters of the existing text are rebound. The number go-to copies them, so its
    // search runs with the same values as the list.
    m_lista->defineParametro(u"Morto"_s, VerMortos);
    m_textoNumeros.parametros = m_lista->parametros();
    if (FiltroCliente)
        m_lista->defineParametro(u"SeqPessoa"_s, ClienteFiltro);
    m_textoNumeros.parametros = m_lista->parametros();
    try {
        m_lista->abre();
        posicionaLista(ProcessoSelecionado);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    // The folder text is rebuilt because it carries the client and the archive setting.
    if (OrdemAtual == kOrdemPasta)
        MontaPorPasta();
}

void TFrmProcAnd::posicionaLista(double seqProcesso)
{
    if (!m_lista->aberta())
        return;
    // With no process or one that is not in the list, for instance because the filters hide it,
    // the list falls back to its first row.
    if (seqProcesso <= 0 || !m_lista->localizaSeq(seqProcesso))
        m_lista->primeiro();
}

void TFrmProcAnd::aplicaMorto()
{
    setWindowTitle(VerMortos ? TituloAtual + u" - Arquivo Morto"_s : TituloAtual);
    btnMorto->setChecked(VerMortos);
    btnMorto->setToolTip(VerMortos ? u"Visualizar processos Ativos"_s : u"Visualizar processos do arquivo Morto"_s);
}

void TFrmProcAnd::btnMortoClick()
{
    // Recording the query right after reopening keeps MontaQryAtivo from seeing the new VerMortos
    // as a change.
    VerMortos = !VerMortos;
    m_lista->fecha();
    aplicaMorto();
    limpaIrPara();
    ReabreLista();
    guardaConsulta();
    mostraProcesso();
    ChecaEstado();
}

void TFrmProcAnd::listaMoveu()
{
    // Moves made inside a SemRedesenho guard are shown once by the routine that made them.
    if (m_movendo)
        return;
    mostraProcesso();
    ChecaEstado();
}

// The rows before the first one read, when the grid is already at its top.
void TFrmProcAnd::carregaAcimaDaGrade()
{
    // Does nothing once the list's start has been read.
    if (!m_lista->aberta() || m_lista->inicioCarregado())
        return;
    SemRedesenho s(m_movendo);
    try {
        const int vieram = m_lista->carregaAcima(ListaProcessos::kLote);
        // The scroll bar moves down by the number of rows that arrived, so the same rows stay in
        // view: at value 0, with 50 new rows it becomes 50.
        grdProcessos->verticalScrollBar()->setValue(grdProcessos->verticalScrollBar()->value() + vieram);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
}

void TFrmProcAnd::btnFirstClick()
{
    // The go-to text is cleared on any move, so it never names a row other than the current one.
    m_lista->primeiro();
    limpaIrPara();
}

void TFrmProcAnd::btnPriorClick()
{
    m_lista->anterior();
    limpaIrPara();
}

void TFrmProcAnd::btnNextClick()
{
    m_lista->proximo();
    limpaIrPara();
}

void TFrmProcAnd::btnLastClick()
{
    CursorOcupado ocupado;
    m_lista->ultimo();
    limpaIrPara();
}

// ---- orders and go-to ----------------------------------------------------------------

void TFrmProcAnd::preparaIrPara()
{
    const OrdemLista &o = OrdensLista().at(OrdemAtual);
    // An order without a catalog (Pasta, Processo) searches the list through lucIrPara. Catalog
    // orders fill luc2IrPara from the catalog table, ordered by its name index.
    const bool daLista = o.tabelaIrPara.isEmpty();
    lucIrPara->setVisible(daLista);
    luc2IrPara->setVisible(!daLista);
    lucIrPara->limpa();
    lbIrPara->setText(o.rotuloIrPara);
    lbIrPara->setBuddy(daLista ? static_cast<QWidget *>(lucIrPara) : luc2IrPara);
    if (!daLista) {
        try {
            PreencheLista(luc2IrPara, m_db, o.tabelaIrPara, o.chaveIrPara, o.nomeIrPara, o.indiceIrPara, false);
        } catch (const StoreError &e) {
            dialogos().erro(e.message());
        }
    }
    // Starts with nothing chosen, so the first pick always emits activated.
    luc2IrPara->setCurrentIndex(-1);
}

void TFrmProcAnd::limpaIrPara()
{
    lucIrPara->limpa();
    // Clearing with signals blocked keeps luc2IrParaCloseUp from running on the cleared value.
    const QSignalBlocker b(luc2IrPara);
    luc2IrPara->setCurrentIndex(-1);
    luc2IrPara->setEditText({});
}

void TFrmProcAnd::cbxOrdemChange(int indice)
{
    // Ignored when nothing is selected, when the order is unchanged, or while a record is being
    // edited.
    if (indice < 0 || indice == OrdemAtual || Editando())
        return;
    CursorOcupado ocupado;
    OrdemAtual = indice;
    preparaIrPara();
    MontaQryAtivo();
    // The attachments page shows the list's order as well, so it is refreshed when it is on view.
    if (pgeProcesso->currentWidget() == tbsApensos)
        AtualizaQryApenso();
}

// The rows of the list from a typed number on (qryProc2).
QList<QPair<QString, QVariant>> TFrmProcAnd::numerosAPartirDe(const QString &inicio, int limite) const
{
    QList<QPair<QString, QVariant>> itens;
    if (!m_lista->aberta() || m_textoNumeros.linhas.isEmpty())
        return itens;
    // The list text without its ORDER BY becomes subquery L. Numbers whose sort key is at or after
    // the typed start's key are kept, ordered by that key and then SeqProcesso, up to limite rows.
    // NroProcesso_ord exists in L because the Processo order selects it.
    store::Query q(m_db, u"SELECT L.SeqProcesso, L.NroProcesso FROM (\n"_s + SqlSemOrdem(m_textoNumeros.linhas)
                             + u"\n) L WHERE L.NroProcesso_ord >= :tvxInicio ORDER BY "_s
                             + m_db.orderTerm(u"L.NroProcesso_ord"_s, false) + u", L.SeqProcesso LIMIT "_s
                             + QString::number(limite));
    // The list's own parameters apply inside the subquery.
    for (const auto &p : m_textoNumeros.parametros)
        q.setParam(p.first, p.second);
    // Numbers from the typed beginning on, in the list's order (by sort key).
    q.setParam(u"tvxInicio"_s, inicio.isEmpty() ? QVariant(u" "_s) : QVariant(store::sortKey(inicio)));
    // An empty start binds a single space as the lower bound.
    try {
        for (q.open(); !q.eof(); q.next())
            itens.append({q.asString(u"NroProcesso"_s), q.value(u"SeqProcesso"_s)});
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    return itens;
}

// The folders of the list from a typed text on (qryProcesso).
QList<QPair<QString, QVariant>> TFrmProcAnd::pastasAPartirDe(const QString &inicio, int limite) const
{
    QList<QPair<QString, QVariant>> itens;
    if (m_textoPastas.linhas.isEmpty())
        return itens;
    // Folders are compared as stored, not through a sort key.
    store::Query q(m_db, u"SELECT L.SeqProcesso, L.Pasta FROM (\n"_s + SqlSemOrdem(m_textoPastas.linhas)
                             + u"\n) L WHERE L.Pasta >= :tvxInicio ORDER BY "_s + m_db.orderTerm(u"L.Pasta"_s, false)
                             + u", L.SeqProcesso LIMIT "_s + QString::number(limite));
    for (const auto &p : m_textoPastas.parametros)
        q.setParam(p.first, p.second);
    // Morto is rebound to the current archive setting, overriding the value stored with the folder
    // text.
    q.setParam(u"Morto"_s, VerMortos);
    q.setParam(u"tvxInicio"_s, inicio.isEmpty() ? QVariant(u" "_s) : QVariant(inicio));
    try {
        for (q.open(); !q.eof(); q.next())
            itens.append({q.asString(u"Pasta"_s), q.value(u"SeqProcesso"_s)});
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    return itens;
}

void TFrmProcAnd::vaiPara(const QString &campo, const QVariant &valor)
{
    if (!m_lista->aberta())
        return;
    bool achou = false;
    try {
        CursorOcupado ocupado;
        // Looks the value up in the named list column and reports whether the list found it.
        achou = m_lista->localiza(campo, valor);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    if (!achou)
        dialogos().informacao(kNaoDisponivel);
    ChecaEstado();
}

void TFrmProcAnd::lucIrParaCloseUp()
{
    const QVariant valor = lucIrPara->valor();
    if (!valor.isValid())
        return;
    // Folders are looked up by their text; the Processo order uses the process key carried by the
    // chosen item.
    if (OrdemAtual == kOrdemPasta)
        vaiPara(u"Pasta"_s, lucIrPara->text());
    else
        vaiPara(u"SeqProcesso"_s, valor);
}

void TFrmProcAnd::luc2IrParaCloseUp()
{
    const QVariant chave = ChaveEscolhida(luc2IrPara);
    if (!chave.isValid())
        return;
    // The catalog key is searched in the list column named by chaveLista, e.g. SeqVara for the
    // Vara order.
    vaiPara(OrdensLista().at(OrdemAtual).chaveLista, chave);
}

// ---- filters ---------------------------------------------------------------------------

void TFrmProcAnd::btnFiltrosClick()
{
    // The click has already toggled the button.
    const bool estavaPressionado = !btnFiltros->isChecked();
    // The button keeps its earlier state while the dialog is open; MontaQry sets it from the
    // result.
    btnFiltros->setChecked(estavaPressionado);
    // This snapshot is compared with the dialog's state after OK to decide between doing nothing,
    // rebinding the client, and rebuilding.
    const TfrmFiltros::Selecao antes = frmFiltros->selecao();
    try {
        frmFiltros->recarregaListas();
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    if (dialogos().abreTela(*frmFiltros) != QDialog::Accepted) {
        btnFiltros->setChecked(estavaPressionado);
        return;
    }
    const TfrmFiltros::Selecao depois = frmFiltros->selecao();
    // When the filters and the all-clients box are unchanged, at most the client changed. A new
    // client is only a parameter, so the list reopens instead of being rebuilt; when nothing
    // changed, nothing runs.
    if (depois.mesmosFiltros(antes) && depois.todosClientes == antes.todosClientes) {
        if (!depois.todosClientes && depois.cliente != antes.cliente) {
            Sessao->PessoaAtual = depois.cliente.toDouble();
            Sessao->NomePessoaAtual = depois.nomeCliente;
            ClienteFiltro = Sessao->PessoaAtual;
            TituloAtual = TituloLista(OrdemAtual, FiltroCliente, Sessao->NomePessoaAtual);
            ReabreLista();
            aplicaMorto();
            guardaConsulta();
            mostraProcesso();
            ChecaEstado();
        }
        btnFiltros->setChecked(estavaPressionado);
        return;
    }
    // Anything else rebuilds the list. A chosen client is handed to Sessao as well, so other
    // screens and FormDeactivate see it.
    FiltroCliente = !frmFiltros->todosClientes();
    if (FiltroCliente) {
        Sessao->PessoaAtual = frmFiltros->cliente().toDouble();
        Sessao->NomePessoaAtual = frmFiltros->nomeCliente();
        ClienteFiltro = Sessao->PessoaAtual;
    }
    // Updates are held on the record page during the rebuild, so it repaints once.
    pgeProcesso->setUpdatesEnabled(false);
    MontaQry();
    pgeProcesso->setUpdatesEnabled(true);
    limpaIrPara();
    if (pgeProcesso->currentWidget() == tbsApensos)
        AtualizaQryApenso();
}

void TFrmProcAnd::tituloClientes()
{
    // Examples: 0 clients gives "Cliente(s)", 1 gives "Cliente" and 3 gives "(3) Clientes".
    const int n = m_modeloClientes->quantidade();
    m_modeloClientes->defineTitulo(n == 0 ? u"Cliente(s)"_s
                                          : n == 1 ? u"Cliente"_s
                                                   : u"(%1) Clientes"_s.arg(n),
                                   FiltroCliente);
}

// ---- the record shown ---------------------------------------------------------------

void TFrmProcAnd::mostraProcesso()
{
    // While editing, the record comes from the edited table and is left untouched.
    if (m_editando)
        return;
    // 0 when the list is closed or empty, which closes the shown table below so the bindings show
    // nothing.
    const double seq = m_lista->aberta() && !m_lista->vazia() ? m_lista->seqProcesso() : 0;
    try {
        Table &p = *Dados->tblProcessoP;
        if (seq > 0) {
            if (!p.isActive())
                p.open();
            p.findKey({seq});
        } else {
            p.close(); // nothing to show
        }
        m_vincP->carrega();
        pnlData->setText(seq > 0 ? DataCurta(p.asDate(u"Distribuida"_s)) : QString());
        edtValor->setText(seq > 0 ? DuasCasas(p.asFloat(u"ValorCausa"_s)) : QString());
        mostraCorrigido();
        mostraContraria();
        recarregaClientes();
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    // The grid is synchronised under a guard, so its row-change handler ignores the selection.
    if (m_lista->linhaAtual() >= 0) {
        SemRedesenho s(m_movendo);
        grdProcessos->selectRow(m_lista->linhaAtual());
        grdProcessos->scrollTo(m_modeloLista->index(m_lista->linhaAtual(), 0));
    }
    // The entries page is told on every call, including when no process is shown.
    paginaAndamentos->ProcessoMudou();
}

double TFrmProcAnd::pessoaDaGrade() const
{
    // With no current cell, the first row's client is used.
    const int linha = grdClientes->currentIndex().isValid() ? grdClientes->currentIndex().row() : 0;
    return m_modeloClientes->pessoa(linha).toDouble();
}

void TFrmProcAnd::ChecaEstado()
{
    if (m_editando) {
        ChecaEstadotb();
        return;
    }
    const bool vazia = !m_lista->aberta() || m_lista->vazia();
    TStatus s;
    // The count and the first and last flags fill TStatus. A closed or empty list counts as both
    // first and last.
    ContaRegistros(s, m_lista->aberta() ? m_lista->quantidade() : 0, vazia || m_lista->ehPrimeira(),
                   vazia || m_lista->ehUltima());
    btnNovo->setEnabled(s.PodeNovo);
    btnEdita->setEnabled(s.PodeEditar);
    btnSalva->setEnabled(s.PodeSalvar);
    btnRemove->setEnabled(s.PodeRemover);
    btnCancela->setEnabled(s.PodeCancelar);
    btnFirst->setEnabled(s.PodePrimeiro);
    btnPrior->setEnabled(s.PodeAnterior);
    btnNext->setEnabled(s.PodeProximo);
    btnLast->setEnabled(s.PodeUltimo);
    // Changing clients and adding an attachment need a process on view, not only the right to
    // edit.
    btnClientes->setEnabled(s.PodeEditar && !vazia);
    btnRemoveCli->setEnabled(s.PodeEditar && !vazia);
    btnInsApenso->setEnabled(s.PodeNovo && !vazia);
    if (vazia)
        pnlData->clear();
    // These browsing controls are enabled whenever no record is being edited.
    for (QWidget *w : {static_cast<QWidget *>(btnFiltros), static_cast<QWidget *>(btnMorto), static_cast<QWidget *>(btnPesquisaAnd),
                       static_cast<QWidget *>(cbxOrdem), static_cast<QWidget *>(lucIrPara),
                       static_cast<QWidget *>(luc2IrPara), static_cast<QWidget *>(grdProcessos)})
        w->setEnabled(true);
    atualizaBotoesDeTelas(true);
    btnImprimir->setEnabled(Sessao->ImpressaoLivre && !vazia && Sessao->pode(Sessao->Imprimir)
                            && TelaRegistrada(u"TFrmRlProc"_s));
    SBAtalho->setEnabled(Sessao->LimiteAtalhos > 0 && !vazia);
    // The catalog add buttons and the date editor belong to editing, so browsing hides them and
    // shows pnlData instead.
    for (QWidget *w : {btnArea, btnNatureza, btnAssunto, btnForum, btnRito, btnVara, btnContraria, btnAdvContraria})
        w->hide();
    dtmDataD->hide();
    pnlData->show();
    if (auto *p = StatusBar->findChild<QLabel *>(u"pnlSituacao"_s))
        p->setText(s.Situacao);
    if (auto *p = StatusBar->findChild<QLabel *>(u"pnlTotal"_s))
        p->setText(s.Total);
    mostraAbaApensos();
    tituloClientes();
}

// ---- other screens ---------------------------------------------------------------------

bool TFrmProcAnd::podeAbrir(const QString &nome, bool TSessao::*liberada, bool TSessao::*direito) const
{
    // A screen can open when it is registered and not already open in the chain, and when the user
    // has the right. Passing no right, as the diary does, skips that test.
    return TelaRegistrada(nome) && Sessao->*liberada && (!direito || Sessao->pode(Sessao->*direito));
}

void TFrmProcAnd::atualizaBotoesDeTelas(bool navegando)
{
    // The client screens need a client in the grid.
    const bool comCliente = Dados->TemClientes() && m_modeloClientes->quantidade() > 0;
    btnCliente->setEnabled(navegando && comCliente && Sessao->ClientesLiberados && Sessao->pode(Sessao->TelaPessoa)
                           && (TelaRegistrada(u"TfrmPFisica"_s) || TelaRegistrada(u"TfrmPJuridica"_s)));
    btnContaCor->setEnabled(navegando && comCliente
                            && podeAbrir(u"TFmContaCor"_s, &TSessao::ContaCorLiberada, &TSessao::TelaContaCor));
    // Fees also need a process on view.
    btnHonorario->setEnabled(navegando && Dados->TemProcessosDoCliente() && ProcessoMostrado() > 0
                             && podeAbrir(u"TFmHonorario"_s, &TSessao::HonorariosLiberados, &TSessao::TelaHonor));
    btnPauta->setEnabled(navegando && podeAbrir(u"TFmAgenda"_s, &TSessao::AgendaLiberada, nullptr));
    btnUsuario->setEnabled(navegando && podeAbrir(u"TFmUsuario"_s, &TSessao::UsuariosLiberados, &TSessao::TelaUsu));
    btnIndice->setEnabled(navegando && podeAbrir(u"TFmIndice"_s, &TSessao::IndicesLiberados, &TSessao::TelaIndice));
}

// Opens another screen over this one, handing it the process and the client
// shown; while it is open it cannot be opened again from its own chain.
void TFrmProcAnd::abreOutraTela(const QString &nome, bool TSessao::*liberada, const std::function<void()> &antes,
                                const std::function<void(QDialog &)> &naTela)
{
    // Clearing the flag keeps the other screen's chain from opening it again; it is set back once
    // that screen closes.
    Sessao->*liberada = false;
    // Without a client filter, ClienteFiltro takes the client Sessao held before the grid's client
    // is handed over.
    ClienteFiltro = FiltroCliente ? ClienteFiltro : Sessao->PessoaAtual;
    const double pessoa = pessoaDaGrade();
    if (pessoa > 0) {
        Sessao->PessoaAtual = pessoa;
        if (!FiltroCliente)
            Sessao->NomePessoaAtual = m_modeloClientes->nome(m_modeloClientes->linhaDe(pessoa));
    }
    Sessao->ProcessoAtual = ProcessoMostrado();
    ProcessoSelecionado = Sessao->ProcessoAtual;
    // The values handed over are saved and put back after the other screen closes, undoing any
    // change it made to them.
    const double pessoaSalva = Sessao->PessoaAtual, processoSalvo = Sessao->ProcessoAtual;
    if (antes)
        antes();
    AbreTela(nome, this, naTela);
    Sessao->*liberada = true;
    Sessao->PessoaAtual = pessoaSalva;
    Sessao->ProcessoAtual = processoSalvo;
    // The other screen may have changed what the list shows.
    ReabreLista();
    PainelDica::aplicaSessaoEmTodos();
    AlternaDica(SBDica, Sessao->DicaVisivel, false);
    mostraProcesso();
    ChecaEstado();
    if (pgcPrincipal->currentWidget() == tbsAndamentos)
        paginaAndamentos->Checa2Estado();
}

void TFrmProcAnd::btnClienteClick()
{
    const double pessoa = pessoaDaGrade();
    if (pessoa <= 0)
        return;
    Table p(m_db, u"Pessoa"_s);
    p.open();
    // Another workstation may have deleted the client since the grid was read.
    if (!p.findKey({pessoa})) {
        dialogos().erro(u"Cliente - Registro foi excluido por outro usuário."_s);
        return;
    }
    // The Juridica flag chooses between the two person screens.
    abreOutraTela(p.asBoolean(u"Juridica"_s) ? u"TfrmPJuridica"_s : u"TfrmPFisica"_s, &TSessao::ClientesLiberados);
}

void TFrmProcAnd::btnContaCorClick()
{
    abreOutraTela(u"TFmContaCor"_s, &TSessao::ContaCorLiberada);
}

void TFrmProcAnd::btnHonorarioClick()
{
    abreOutraTela(u"TFmHonorario"_s, &TSessao::HonorariosLiberados);
}

void TFrmProcAnd::btnUsuarioClick()
{
    abreOutraTela(u"TFmUsuario"_s, &TSessao::UsuariosLiberados);
}

void TFrmProcAnd::btnIndiceClick()
{
    abreOutraTela(u"TFmIndice"_s, &TSessao::IndicesLiberados);
}

// The diary: on the annotation of the entry shown when it made one, else on the Pauta.
void TFrmProcAnd::btnPautaClick()
{
    Sessao->AgendaLiberada = false;
    const int anotacao = paginaAndamentos->AnotacaoAtual();
    Sessao->AnotacaoAtual = anotacao;
    // The annotation opens through shortcut 7 only when the entry shown created one and that
    // shortcut is registered; otherwise the diary opens on its Pauta.
    if (anotacao != -1 && paginaAndamentos->GerouAnotacao() && AtalhoRegistrado(7)) {
        Sessao->ProcessoAtual = ProcessoMostrado();
        AbreAtalho(7, anotacao, this);
        Sessao->AgendaLiberada = true;
        ReabreLista();
        mostraProcesso();
        ChecaEstado();
        return;
    }
    // No annotation to show: the office's Pauta, as the diary's own menu item opens it.
    abreOutraTela(u"TFmAgenda"_s, &TSessao::AgendaLiberada, {}, [](QDialog &agenda) {
        agenda.setProperty("pagina", 1);
    });
}

// A hit of the search shows its process on its entry, as a shortcut of kind 4
// opens the screen: the list rebuilt around the process, whatever the filters.
void TFrmProcAnd::btnPesquisaAndClick()
{
    // Ignored while either page is editing, since the screen is about to be reactivated.
    if (Editando() || paginaAndamentos->Editando())
        return;
    TFrmPesquisaAndamentos pesquisa(m_db, true, this);
    if (dialogos().abreTela(pesquisa) != QDialog::Accepted || pesquisa.Escolhido() <= 0)
        return;
    double processo = 0;
    // The chosen hit's process is the one whose agenda entry matches the choice.
    for (const AchadoAndamento &a : pesquisa.Achados())
        if (a.seqAgenda == pesquisa.Escolhido())
            processo = a.seqProcesso;
    if (processo <= 0)
        return;
    // Reactivating as a shortcut does: the set flag forces a rebuild and resets the order, no
    // client is handed over, and the entries page opens on the chosen annotation.
    AbertoPorAtalho = true;
    Sessao->PessoaAtual = -1;
    Sessao->ProcessoAtual = processo;
    Sessao->AnotacaoAtual = pesquisa.Escolhido();
    Sessao->AbrirEmAndamentos = true;
    FormActivate();
    // The flag is cleared again, so it applies only to this activation.
    Sessao->AbrirEmAndamentos = false;
}

void TFrmProcAnd::btnImprimirClick()
{
    Sessao->ProcessoAtual = ProcessoMostrado();
    AbreTela(u"TFrmRlProc"_s, this);
    ChecaEstado();
}

void TFrmProcAnd::SBAtalhoClick()
{
    const double seq = ProcessoMostrado();
    if (seq <= 0)
        return;
    try {
        IncluiAtalho(*tblAtalho, 3, seq);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
}

void TFrmProcAnd::SBDicaClick()
{
    AlternaDica(SBDica, Sessao->DicaVisivel, true);
    PainelDica::aplicaSessaoEmTodos();
}

// ---- shortcuts ---------------------------------------------------------------------------

void TFrmProcAnd::MostraRegistro(double identificador)
{
    // When the screen is already open further down the chain, nothing is done.
    if (isVisible())
        return; // already open further down the chain
    AbertoPorAtalho = true;
    double processo = 0;
    try {
        abreTabelas();
        // On entries the identifier is an Agenda key, and the process is the entry's own.
        // Otherwise it is a Processo key.
        if (Sessao->AbrirEmAndamentos) {
            Table agenda(m_db, u"Agenda"_s);
            agenda.open();
            if (agenda.findKey({identificador}) && agenda.asFloat(u"SeqProcesso"_s) > 0) {
                Sessao->AnotacaoAtual = int(identificador);
                processo = agenda.asFloat(u"SeqProcesso"_s);
            }
        } else {
            Table proc(m_db, u"Processo"_s);
            proc.open();
            if (proc.findKey({identificador}))
                processo = identificador;
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        AbertoPorAtalho = false;
        return;
    }
    // The flag is cleared whenever the shortcut leads nowhere, so the next activation is not
    // treated as a shortcut.
    if (processo <= 0) {
        AbertoPorAtalho = false;
        dialogos().informacao(msg::NaoEncontrado);
        return;
    }
    Sessao->PessoaAtual = -1;
    Sessao->ProcessoAtual = processo;
    // Showing the screen runs FormActivate, which reads the client, process and annotation set
    // here.
    dialogos().abreTela(*this);
}

// ---- keys ------------------------------------------------------------------------------------

bool TFrmProcAnd::eventFilter(QObject *objeto, QEvent *evento)
{
    // Scrolling or stepping up past the first row read reads the rows before it.
    if (objeto == grdProcessos->viewport() && evento->type() == QEvent::Wheel
        && static_cast<QWheelEvent *>(evento)->angleDelta().y() > 0
        && grdProcessos->verticalScrollBar()->value() == 0)
        carregaAcimaDaGrade();
    // Up or Page Up on row 0 reads the earlier rows before the key moves the selection.
    if (objeto == grdProcessos && evento->type() == QEvent::KeyPress && m_lista->linhaAtual() == 0) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Up || tecla == Qt::Key_PageUp)
            carregaAcimaDaGrade();
    }
    // A printable key typed in the value field passes through FiltraTeclaNumero. A key it turns
    // into a null character is swallowed.
    if (objeto == edtValor && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        if (texto.size() == 1 && texto.at(0).isPrint()) {
            QChar c = texto.at(0);
            FiltraTeclaNumero(edtValor->text(), c);
            if (c.isNull())
                return true;
        }
    }
    // Queued so the client dialog opens after the focus change completes.
    if (objeto == grdClientes && evento->type() == QEvent::FocusIn) {
        // The empty grid of a new process asks for its first client.
        if (Dados->tblprocesso->state() == Table::State::Insert && !FiltroCliente
            && m_modeloClientes->quantidade() == 0)
            QMetaObject::invokeMethod(this, &TFrmProcAnd::grdClientesDblClick, Qt::QueuedConnection);
    }
    // Leaving the clients grid stores the row being edited.
    if (objeto == grdClientes && evento->type() == QEvent::FocusOut)
        gravaLinhaDeCliente();
    return Tela::eventFilter(objeto, evento);
}

} // namespace tvx
