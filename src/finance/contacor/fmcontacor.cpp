/*
 * Runs the client current-account screen. A client picker, a period group and a process group
 * narrow two openings of Lancamen: tblLancamen for the record actions and m_grade for the grid
 * with its lookup and calculated columns. Every filter change goes through MontaPeriodo, which
 * sets both openings' range and filter through limitaLancamentos; mostraLancamentos then reloads
 * the grid and recomputes the totals labels. m_correcao serves both the grid's corrected column
 * and the totals, and is emptied after another screen returns. Adding and changing go through the
 * TFmLanca dialog, and the client shown travels through Sessao to and from the screens opened
 * here.
 */
#include "finance/contacor/fmcontacor.h"

#include "ui/listanomes.h"
#include "data/dados.h"
#include "data/mensagens.h"
#include "data/relogio.h"
#include "finance/componentes.h"
#include "finance/contacor/fmlanca.h"
#include "finance/periodo.h"
#include "store/errors.h"
#include "store/query.h"
#include "ui/abretela.h"
#include "ui/ajudantes/atalhos.h"
#include "ui/ajudantes/dica.h"
#include "ui/ajudantes/fmdetalhe.h"
#include "ui/aosair.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/gradetabela.h"
#include "ui/ocupado.h"
#include "ui/vinculo.h"

#include <QComboBox>
#include <QEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;
using store::StoreError;
using store::Table;

namespace {

const QString kDica =
    u"Informe os valores de créditos e débitos para controle de Conta Corrente de seus clientes. É possível manter os "
    u"valores atualizados em relação a inflação, escolhendo um dos índices financeiros para o cálculo da correção. "
    u"As consultas poderão ser realizadas por processo e/ou período. "_s;

// A total in its label; a balance is red below zero.
void MostraTotal(QLabel *rotulo, Centavos valor, bool saldo = true)
{
    rotulo->setText(Moeda(EmReais(valor)));
    // Qt polishes the label again at every style sheet set, even the same one.
    const QString estilo = saldo && valor < 0 ? u"color: red;"_s : QString();
    if (rotulo->styleSheet() != estilo)
        rotulo->setStyleSheet(estilo);
}

QLabel *Total(QWidget *pai, const QString &nome)
{
    // Each panel is sized for the widest expected amount, a negative value in the millions.
    return PainelValor(pai, nome, u"R$ -9.999.999,99"_s);
}

} // namespace

// m_seqPessoa starts as the client Sessao hands over; abreTabelas checks that this client still
// exists.
TFmContaCor::TFmContaCor(store::Database &db, QWidget *parent)
    : TelaRegistro(db, u"Lancamen"_s, MensagensConta, parent), tblLancamen(tabela()), m_db(db),
      m_grade(db, u"Lancamen"_s), m_pessoas(db, u"Pessoa"_s), m_seqPessoa(Sessao->PessoaAtual),
      m_nomePessoa(Sessao->NomePessoaAtual), m_anoAtual(Relogio::hoje().year()), m_correcao(db, Relogio::hoje())
{
    setObjectName(u"TFmContaCor"_s);
    setWindowTitle(msg::TituloPrograma + u" - Conta Corrente"_s);

    // Both openings list the client's entries in date order.
    for (Table *t : {&tblLancamen, &m_grade})
        t->setIndexFields({u"SeqPessoa"_s, u"Data"_s});
    m_grade.addLookupField(u"NroProcesso"_s, u"SeqProcesso"_s, u"Processo"_s, u"SeqProcesso"_s, u"NroProcesso"_s);
    m_grade.addLookupField(u"Indice"_s, u"SeqIndice"_s, u"Indice"_s, u"SeqIndice"_s, u"Descricao"_s);
    m_grade.addCalculatedField(u"Lanc"_s, store::ColType::Currency);
    m_grade.addCalculatedField(u"Deb"_s, store::ColType::Currency);
    m_grade.addCalculatedField(u"Correcao"_s, store::ColType::Currency);
    const QDate hoje = Relogio::hoje();
    // This runs for each grid row. Valor is stored unsigned, so Crédito gets it on credits, Débito
    // gets it negated on debits, and Corrigido carries the sign of its side. A debit of 100,00
    // therefore shows -100,00 under Débito and the negative corrected amount under Corrigido.
    m_grade.onCalcFields = [this](Table &t) {
        const bool credito = t.asBoolean(u"Lancamento"_s);
        const double valor = t.asFloat(u"Valor"_s);
        t.setValue(u"Lanc"_s, credito ? QVariant(valor) : QVariant());
        t.setValue(u"Deb"_s, credito ? QVariant() : QVariant(-valor));
        // It uses the same cache as the totals, so the grid column and Saldo corrigido round the
        // same way.
        const Centavos corrigido = m_correcao.corrige(t.asDate(u"Data"_s), EmCentavos(valor), t.value(u"SeqIndice"_s));
        t.setValue(u"Correcao"_s, EmReais(credito ? corrigido : -corrigido));
    };
    m_pessoas.setIndexName(u"indNome"_s);

    auto *corpo = new QWidget(this);

    cmbCliente = new ListaNomes(corpo);
    cmbCliente->setObjectName(u"cmbCliente"_s);
    cmbCliente->configura(db, u"Pessoa"_s, u"indNome"_s, {}, u"Nome"_s);
    // Typing searches by name prefix, and ProcuraNome also switches to the client it finds.
    cmbCliente->defineBusca([this](const QString &inicio) { return ProcuraNome(inicio); });
    connect(cmbCliente, &ListaNomes::escolhido, this,
            [this](const QVariantList &chave) { MostraCliente(chave.value(0).toDouble()); });
    auto *linhaCliente = new QHBoxLayout;
    auto *rotuloCliente = new QLabel(u"C&liente:"_s, corpo);
    rotuloCliente->setBuddy(cmbCliente);
    linhaCliente->addWidget(rotuloCliente);
    linhaCliente->addWidget(cmbCliente, 1);

    // ---- period
    const GrupoPeriodo periodo = MontaGrupoPeriodo(corpo, hoje, [this] { MontaPeriodo(); });
    auto *grpPeriodo = periodo.grupo;
    chkTodos = periodo.chkTodos;
    chkDeAte = periodo.chkDeAte;
    chkMes = periodo.chkMes;
    tmrInicio = periodo.tmrInicio;
    tmrFim = periodo.tmrFim;
    cmbMeses = periodo.cmbMeses;

    // ---- process
    cmbProcessos = new QComboBox(corpo);
    cmbProcessos->setObjectName(u"cmbProcessos"_s);
    cmbProcessos->setMinimumContentsLength(20);
    const GrupoProcessos processos =
        MontaGrupoProcessos(corpo, u"T&odos os processos do cliente"_s, cmbProcessos, [this] { ProcessoClick(); });
    auto *grpProcesso = processos.grupo;
    chkTodosProcessos = processos.chkTodosProcessos;
    chkProcesso = processos.chkProcesso;
    pnlProcessos = processos.pnlProcessos;
    SBDetalhe = processos.SBDetalhe;
    // Choosing another process refilters just as a period change does.
    connect(cmbProcessos, &QComboBox::currentIndexChanged, this, &TFmContaCor::MontaPeriodo);
    connect(SBDetalhe, &QToolButton::clicked, this, &TFmContaCor::SBDetalheClick);

    auto *filtros = new QHBoxLayout;
    filtros->addWidget(grpPeriodo, 1);
    filtros->addWidget(grpProcesso, 1);

    // ---- entries
    DBGrid1 = GradeConsulta(corpo);
    m_modelo = new ModeloTabela(m_grade, this);
    m_modelo->defineColunas({{u"Data"_s, u"Data"_s, FormatoColuna::Data},
                             {u"NroProcesso"_s, u"Processo"_s, FormatoColuna::Texto},
                             {u"Discriminacao"_s, u"Discriminação"_s, FormatoColuna::Texto},
                             {u"Indice"_s, u"Índice"_s, FormatoColuna::Texto},
                             {u"Lanc"_s, u"Crédito"_s, FormatoColuna::DuasCasas},
                             {u"Deb"_s, u"Débito"_s, FormatoColuna::DuasCasas},
                             {u"Correcao"_s, u"Corrigido"_s, FormatoColuna::DuasCasas}});
    DBGrid1->setModel(m_modelo);
    // The filter catches the grid's resizes so its column widths can be shared out again.
    DBGrid1->installEventFilter(this);
    LigaGrade(DBGrid1, m_modelo, tblLancamen);
    // A double-click acts as the change button, but only while that button is enabled.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (SBAlterar->isEnabled())
            SBAlterarClick();
    });

    // ---- totals
    lblCreditos = Total(corpo, u"lblCreditos"_s);
    lblDebitos = Total(corpo, u"lblDebitos"_s);
    lblSaldo = Total(corpo, u"lblSaldo"_s);
    lblSaldoCorrigido = Total(corpo, u"lblSaldoCorrigido"_s);
    auto *totais = new QHBoxLayout;
    totais->addStretch();
    const std::pair<const char *, QLabel *> rotulos[] = {
        {"Créditos:", lblCreditos}, {"Débitos:", lblDebitos}, {"Saldo:", lblSaldo}, {"Saldo corrigido:", lblSaldoCorrigido}};
    for (const auto &[texto, rotulo] : rotulos) {
        totais->addWidget(new QLabel(QString::fromUtf8(texto), corpo));
        totais->addWidget(rotulo);
    }

    auto *coluna = new QVBoxLayout(corpo);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addLayout(linhaCliente);
    coluna->addLayout(filtros);
    coluna->addWidget(DBGrid1, 1);
    coluna->addLayout(totais);

    montaMoldura(corpo, BotoesNavegacao | BotaoNovo | BotaoExcluir | BotaoAlterar | BotaoImprimir | BotaoDica
                            | BotaoVoltar,
                 {}, kDica);
    // The list is browse-only: adding and changing go through the entry dialog.
    SBNovo->disconnect(this);
    SBAlterar->disconnect(this);
    // disconnect(this) drops every connection from the button to this screen, so only these
    // dialog-based handlers run.
    connect(SBNovo, &QToolButton::clicked, this, &TFmContaCor::SBNovoClick);
    connect(SBAlterar, &QToolButton::clicked, this, &TFmContaCor::SBAlterarClick);
    btnCliente = adicionaBotao(u"btnCliente"_s, u"Clientes"_s, u"CLIENTE"_s);
    btnProcesso = adicionaBotao(u"btnProcesso"_s, u"Processos"_s, u"PROCESSO2"_s);
    btnIndice = adicionaBotao(u"btnIndice"_s, u"Índices financeiros"_s, u"INDICE"_s);
    SBAtalho = adicionaBotao(u"SBAtalho"_s, u"Adicionar atalho para busca rápida de registros"_s, u"ATALHO"_s);
    connect(btnCliente, &QToolButton::clicked, this, &TFmContaCor::btnClienteClick);
    connect(btnProcesso, &QToolButton::clicked, this, &TFmContaCor::btnProcessoClick);
    connect(btnIndice, &QToolButton::clicked, this, &TFmContaCor::btnIndiceClick);
    connect(SBAtalho, &QToolButton::clicked, this, &TFmContaCor::SBAtalhoClick);
    tamanhoInicial(0.7, 0.75);
}

TFmContaCor::~TFmContaCor() = default;

// Opens the screen on a given client from elsewhere. The client's name is read first; when Dados
// is null, the query fails or no row matches, the user is told and nothing opens. Otherwise the
// client goes through Sessao, where the constructor picks it up.
void TFmContaCor::MostraRegistro(QWidget *dono, double seqPessoa)
{
    QString nome;
    bool achou = false;
    if (Dados) {
        try {
            store::Query q(Dados->db(), u"SELECT Nome FROM Pessoa WHERE SeqPessoa = :SeqPessoa"_s);
            q.setParam(u"SeqPessoa"_s, seqPessoa);
            q.open();
            achou = !q.eof();
            if (achou)
                nome = q.asString(u"Nome"_s);
        } catch (const StoreError &) {
        }
    }
    if (!achou) {
        dialogos().informacao(msg::NaoEncontrado);
        return;
    }
    Sessao->PessoaAtual = seqPessoa;
    Sessao->NomePessoaAtual = nome;
    AbreTela(u"TFmContaCor"_s, dono);
}

// ---- openings -------------------------------------------------------------------

void TFmContaCor::abreTabelas()
{
    try {
        m_pessoas.open();
        m_atalhos = std::make_unique<Table>(m_db, u"Atalho"_s);
        // The client handed over, read again by key; else the first by name.
        if (m_seqPessoa <= 0 || !m_pessoas.locate(u"SeqPessoa"_s, m_seqPessoa))
            m_pessoas.first();
        // With no clients at all the key becomes -1, which keeps New disabled in ajustaEstado and
        // SBNovoClick.
        m_seqPessoa = m_pessoas.isEmpty() ? -1 : m_pessoas.asFloat(u"SeqPessoa"_s);
        m_nomePessoa = m_pessoas.isEmpty() ? QString() : m_pessoas.asString(u"Nome"_s);
        // The entries open already limited to the client, the period and
        // the process the controls show.
        carregaProcessos();
        m_periodo = PeriodoDosControles();
        // limitaLancamentos reads the process combo that carregaProcessos has just filled, so
        // these calls must run in this order.
        limitaLancamentos();
        tblLancamen.open();
        m_grade.open();
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return;
    }
    // This is reached only after a successful opening; a failure returns with the error shown.
    cmbCliente->mostraNome(m_nomePessoa);
    mostraLancamentos();
    cmbCliente->setFocus();
}

void TFmContaCor::fechaTabelas()
{
    m_grade.close();
    m_pessoas.close();
    // m_atalhos is released here and created again at each opening.
    m_atalhos.reset();
    TelaRegistro::fechaTabelas();
}

// Leaving hands the client shown back to the screen that opened this one.
void TFmContaCor::done(int r)
{
    TelaRegistro::done(r);
    // The session is written back only when the dialog really closed with this result.
    if (result() == r && !isVisible()) {
        Sessao->PessoaAtual = m_seqPessoa;
        Sessao->NomePessoaAtual = m_nomePessoa;
    }
}

QString TFmContaCor::ProcuraNome(const QString &inicio)
{
    // The result is the matched name, or empty when the clients opening is closed, the text is
    // empty or the nearest name does not start with the text.
    if (!m_pessoas.isActive() || inicio.isEmpty())
        return {};
    m_pessoas.findNearest({inicio});
    if (m_pessoas.isEmpty() || !ComecaCom(m_pessoas.asString(u"Nome"_s), inicio))
        return {};
    MostraCliente(m_pessoas.asFloat(u"SeqPessoa"_s));
    return m_nomePessoa;
}

void TFmContaCor::MostraCliente(double seqPessoa)
{
    // Choosing the client already shown does nothing, and an unknown key leaves the shown client
    // in place.
    if (seqPessoa == m_seqPessoa || !m_pessoas.isActive())
        return;
    if (!m_pessoas.locate(u"SeqPessoa"_s, seqPessoa))
        return;
    m_seqPessoa = seqPessoa;
    m_nomePessoa = m_pessoas.asString(u"Nome"_s);
    cmbCliente->mostraNome(m_nomePessoa);
    carregaProcessos();
    MontaPeriodo();
}

void TFmContaCor::carregaProcessos()
{
    // The previous choice is captured before clear() resets the combo.
    const double antes = ProcessoEscolhido();
    // m_montando stops the index changes from clear and addItem from refiltering through
    // MontaPeriodo halfway through the fill.
    m_montando = true;
    cmbProcessos->clear();
    try {
        Table processos(m_db, u"ProcAux"_s);
        processos.setIndexName(u"indPessoaNroProc"_s);
        processos.setRange({m_seqPessoa}, {m_seqPessoa});
        processos.open();
        for (processos.first(); !processos.eof(); processos.next())
            cmbProcessos->addItem(processos.asString(u"NroProcesso"_s), processos.asFloat(u"SeqProcesso"_s));
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    // The process handed over by the screen that opened this one, else the one chosen before.
    const double preferido = Sessao->ProcessoAtual > 0 ? Sessao->ProcessoAtual : antes;
    const int linha = cmbProcessos->findData(preferido);
    // The fallback is the first process, or no selection when the client has none. pnlProcessos
    // mirrors the text for the all-processes view.
    cmbProcessos->setCurrentIndex(linha >= 0 ? linha : (cmbProcessos->count() > 0 ? 0 : -1));
    pnlProcessos->setText(cmbProcessos->currentText());
    m_montando = false;
}

Periodo TFmContaCor::PeriodoDosControles() const
{
    // A GrupoPeriodo without a group box is rebuilt from the stored controls only to reuse its
    // period() reading.
    return GrupoPeriodo{nullptr, chkTodos, chkDeAte, chkMes, tmrInicio, tmrFim, cmbMeses}.periodo(m_anoAtual);
}

double TFmContaCor::ProcessoEscolhido() const
{
    // -1 stands for all processes: either the radio for one process is off or the combo is empty.
    if (!chkProcesso->isChecked() || cmbProcessos->currentIndex() < 0)
        return -1;
    return cmbProcessos->currentData().toDouble();
}

// ---- filter and totals ----------------------------------------------------------------

void TFmContaCor::ProcessoClick()
{
    const bool um = chkProcesso->isChecked();
    cmbProcessos->setVisible(um);
    pnlProcessos->setVisible(!um);
    MontaPeriodo();
}

void TFmContaCor::MontaPeriodo()
{
    const Periodo periodo = PeriodoDosControles();
    // The detail button follows the controls even while refiltering is held off.
    SBDetalhe->setEnabled(chkProcesso->isChecked() && cmbProcessos->count() > 0);
    // There is no refilter while carregaProcessos fills the combo, before the openings are open,
    // or while a row is being edited. In those cases m_periodo keeps the previous period.
    if (m_montando || !tblLancamen.isActive() || tblLancamen.isEditing())
        return;
    m_periodo = periodo;
    try {
        limitaLancamentos();
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    mostraLancamentos();
}

void TFmContaCor::mostraLancamentos()
{
    m_modelo->recarrega();
    CalculaSaldo();
    recontar();
    atualiza();
}

// The totals walk exactly the rows the opening shows.
int TFmContaCor::contaRegistros()
{
    return m_totais.quantidade;
}

// The client's entries in the period, of the chosen process. Set before the
// openings open too: without a client they would sort every entry of the
// office. An open opening reads its rows again at each change, so only what
// changed is set.
void TFmContaCor::limitaLancamentos()
{
    const double processo = ProcessoEscolhido();
    // The process key goes into the filter text as a whole number, so 42.0 becomes SeqProcesso =
    // 42.
    const QString filtro = processo > 0 ? u"SeqProcesso = %1"_s.arg(qint64(processo)) : QString();
    for (Table *t : {&tblLancamen, &m_grade}) {
        if (t->filter() != filtro)
            t->setFilter(filtro);
        // The range runs over the SeqPessoa, Data index: the client alone for all dates, otherwise
        // the client from the first date to the last.
        if (m_periodo.todos())
            t->setRange({m_seqPessoa}, {m_seqPessoa});
        else
            t->setRange({m_seqPessoa, m_periodo.inicio}, {m_seqPessoa, m_periodo.fim});
        t->setFiltered(!filtro.isEmpty());
    }
}

void TFmContaCor::CalculaSaldo()
{
    try {
        // The totals come from a separate query with the same client, period and process, so they
        // must agree with the openings' range and filter. contaRegistros relies on that agreement.
        m_totais = tvx::CalculaSaldo(m_db, m_seqPessoa, m_periodo, ProcessoEscolhido(), m_correcao);
    } catch (const StoreError &e) {
        // A failing query zeroes the totals, which also makes the record count zero.
        m_totais = {};
        dialogos().erro(e.message());
    }
    MostraTotal(lblCreditos, m_totais.creditos);
    // Debits are shown negated, with saldo false so they never turn red.
    MostraTotal(lblDebitos, -m_totais.debitos, false);
    MostraTotal(lblSaldo, m_totais.saldo());
    MostraTotal(lblSaldoCorrigido, m_totais.corrigido);
}

void TFmContaCor::recarrega(double seqLancamento)
{
    MontaPeriodo();
    // A key of -1, or one that no longer exists, leaves the cursor where the refilter put it.
    if (seqLancamento > 0 && tblLancamen.gotoKey({seqLancamento}))
        atualiza();
}

void TFmContaCor::listaMudou()
{
    // This reloads the grid and totals without touching the filters.
    m_modelo->recarrega();
    CalculaSaldo();
}

void TFmContaCor::mostraRegistro()
{
    AcompanhaAbertura(DBGrid1, m_modelo, tblLancamen);
}

void TFmContaCor::ajustaEstado(TStatus &s)
{
    s.Total = u"Total de registros : %1"_s.arg(s.Quantidade);
    const bool consultando = tblLancamen.isActive() && !tblLancamen.isEditing();
    // New needs a client. The other buttons also need the list to be browsing rather than editing.
    if (m_seqPessoa <= 0)
        s.PodeNovo = false;
    // Each of these buttons also needs its session flag, which abreDeFora clears for as long as
    // the screen it opens is open.
    btnCliente->setEnabled(consultando && Sessao->ClientesLiberados && Dados && Dados->TemClientes()
                           && TelaRegistrada(u"TfrmPFisica"_s));
    btnProcesso->setEnabled(consultando && Sessao->ProcessosLiberados && cmbProcessos->count() > 0
                            && TelaRegistrada(u"TFrmProcAnd"_s));
    btnIndice->setEnabled(consultando && Sessao->IndicesLiberados && TelaRegistrada(u"TFmIndice"_s));
    SBAtalho->setEnabled(consultando && Sessao->LimiteAtalhos > 0 && m_seqPessoa > 0);
    s.PodeImprimir = s.PodeImprimir && TelaRegistrada(u"TFrmRlLanc"_s);
}

QString TFmContaCor::textoLog() const
{
    return mensagens().prefixoLog + m_nomePessoa;
}

QString TFmContaCor::mensagemFalha(Operacao operacao, const StoreError &erro) const
{
    // A locked record keeps the general message; any other removal failure gets this one.
    if (operacao == Operacao::Remover && erro.condition() != store::Condition::RecordLocked)
        return u"Ocorreu um erro ao tentar remover o registro. O registro de Conta Corrente não será removido."_s;
    return TelaRegistro::mensagemFalha(operacao, erro);
}

// ---- the entry dialog -----------------------------------------------------------------

void TFmContaCor::SBNovoClick()
{
    if (!SBNovo->isEnabled() || m_seqPessoa <= 0)
        return;
    TFmLanca FmLanca(m_db, this);
    FmLanca.IncluiLancamento(ProcessoEscolhido(), m_seqPessoa);
    // After an addition the list refilters without seeking any particular entry.
    recarrega(-1);
}

void TFmContaCor::SBAlterarClick()
{
    if (!SBAlterar->isEnabled() || tblLancamen.isEmpty())
        return;
    const double seq = tblLancamen.asFloat(u"SeqLancamento"_s);
    m_sondando = true;
    const bool pode = ChecaAlteracao(tblLancamen, u"A"_s, u"conta corrente"_s);
    m_sondando = false;
    if (pode) {
        TFmLanca FmLanca(m_db, this);
        FmLanca.AlteraLancamento(seq, m_seqPessoa);
    }
    MostraAvisos();
    // recarrega(seq) brings the cursor back to the same entry after the refilter.
    recarrega(seq);
}

// ---- the screens this one leads to ------------------------------------------------------

void TFmContaCor::abreDeFora(const QString &tela, bool TSessao::*liberada, const std::function<void()> &antes)
{
    Sessao->PessoaAtual = m_seqPessoa;
    Sessao->NomePessoaAtual = m_nomePessoa;
    {
        Sessao->*liberada = false;
        // volta sets the flag back at the end of this block.
        AoSair volta([liberada] { Sessao->*liberada = true; });
        if (antes)
            antes();
        AbreTela(tela, this);
    }
    // What the other screen changed is read again, on the same client; the
    // index screen may have changed the figures behind the corrections.
    m_correcao.esquece();
    if (m_pessoas.isActive())
        m_pessoas.refresh();
    cmbCliente->mostraNome(m_nomePessoa);
    // Processes are reloaded because the other screen may have changed them; MontaPeriodo then
    // refilters and recomputes the totals.
    carregaProcessos();
    MontaPeriodo();
    PainelDica::aplicaSessaoEmTodos();
}

void TFmContaCor::btnClienteClick()
{
    if (!btnCliente->isEnabled())
        return;
    bool juridica = false;
    try {
        store::Query q(m_db, u"SELECT Juridica FROM Pessoa WHERE SeqPessoa = :SeqPessoa"_s);
        q.setParam(u"SeqPessoa"_s, m_seqPessoa);
        q.open();
        // A failed or empty lookup leaves juridica false, so TfrmPFisica opens.
        juridica = !q.eof() && q.asBoolean(u"Juridica"_s);
    } catch (const StoreError &) {
    }
    abreDeFora(juridica ? u"TfrmPJuridica"_s : u"TfrmPFisica"_s, &TSessao::ClientesLiberados);
}

void TFmContaCor::btnProcessoClick()
{
    if (!btnProcesso->isEnabled())
        return;
    // The current entry's process is handed over only when that row belongs to the client shown;
    // otherwise -1 is passed.
    const double processo =
        !tblLancamen.isEmpty() && tblLancamen.asFloat(u"SeqPessoa"_s) == m_seqPessoa
                ? tblLancamen.asFloat(u"SeqProcesso"_s)
                : -1;
    abreDeFora(u"TFrmProcAnd"_s, &TSessao::ProcessosLiberados, [processo] {
        Sessao->AbrirEmAndamentos = false;
        Sessao->ProcessoAtual = processo > 0 ? processo : -1;
    });
}

void TFmContaCor::btnIndiceClick()
{
    if (btnIndice->isEnabled())
        abreDeFora(u"TFmIndice"_s, &TSessao::IndicesLiberados);
}

void TFmContaCor::SBDetalheClick()
{
    if (ProcessoEscolhido() > 0)
        MostraDetalheProcesso(this, ProcessoEscolhido());
}

void TFmContaCor::SBAtalhoClick()
{
    if (Sessao->LimiteAtalhos <= 0 || !m_atalhos || m_seqPessoa <= 0)
        return;
    IncluiAtalho(*m_atalhos, 5, m_seqPessoa);
}

void TFmContaCor::imprime()
{
    // The report screen receives the client through a dynamic property set before it is shown.
    AbreTela(u"TFrmRlLanc"_s, this, [this](QDialog &d) { d.setProperty("pessoa", m_seqPessoa); });
}

bool TFmContaCor::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == DBGrid1 && evento->type() == QEvent::Resize)
        CorrigirLarguraGrid();
    return TelaRegistro::eventFilter(objeto, evento);
}

// Date 13, process 22, description, index, credit, debit 16 each out of 126;
// the corrected amount takes the rest.
void TFmContaCor::CorrigirLarguraGrid()
{
    // The six fractions add up to 99/126, leaving 27/126, about 21% of the width, for the
    // corrected column.
    AjustaColunas(DBGrid1, {13.0 / 126, 22.0 / 126, 16.0 / 126, 16.0 / 126, 16.0 / 126, 16.0 / 126});
}

} // namespace tvx
