/*
 * Shows one lawyer's fees, filtered by a period and optionally by one process, in a grid with
 * their total, and on a second page as a bar chart of per-day sums. Two openings of Honora share
 * the (SeqUsuario, Data) order and the same range: tblHonora drives navigation and the record
 * routines, and m_grade feeds the grid model with lookup and calculated columns. Changing the
 * lawyer, the period or the process leads to MontaPeriodo, which re-ranges both openings, reloads
 * the model and recomputes the total and day sums through LeHonorarios. New and changed fees go
 * through TFmHonor, after which recarrega rebuilds the view.
 */
#include "finance/honorarios/fmhonorario.h"

#include "ui/listanomes.h"
#include "data/dados.h"
#include "data/mensagens.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "finance/componentes.h"
#include "finance/listaprocessos.h"
#include "finance/honorarios/fmhonor.h"
#include "finance/periodo.h"
#include "store/errors.h"
#include "store/query.h"
#include "ui/abretela.h"
#include "ui/ajudantes/atalhos.h"
#include "ui/ajudantes/fmdetalhe.h"
#include "ui/aosair.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/gradetabela.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace tvx {

using namespace Qt::StringLiterals;
using store::StoreError;
using store::Table;

namespace {

const QString kDica =
    u"Informe os honorários dos advogados ou consulte os valores calculados por período e/ou processo desejado. O "
    u"honorário pode ser um valor fixo, um percentual em relação ao valor da causa, ou então, um valor proporcional "
    u"as horas trabalhadas pelo advogado. No último caso, o cálculo será executado apenas se o salário por hora do "
    u"advogado tiver sido informado corretamente (veja cadastro de Usuários)."_s;

// Read on every call, so each check follows the session's current rights.
bool VeOutros()
{
    return Sessao->pode(Sessao->OutrosHonorarios);
}

} // namespace

// m_anoAtual is taken once, when the screen is built, and handed to the period group whenever a
// period is read.
TFmHonorario::TFmHonorario(store::Database &db, QWidget *parent)
    : TelaRegistro(db, u"Honora"_s, MensagensHonorario, parent), tblHonora(tabela()), m_db(db), m_grade(db, u"Honora"_s),
      m_anoAtual(Relogio::hoje().year())
{
    setObjectName(u"TFmHonorario"_s);
    setWindowTitle(msg::TituloPrograma + u" - Honorários"_s);

    // The lawyer's fees in date order, in both openings.
    for (Table *t : {&tblHonora, &m_grade})
        t->setIndexFields({u"SeqUsuario"_s, u"Data"_s});
    // Joins each fee to its process's number and claim value; ValorDaCausa is what the percentage
    // fees are priced from below.
    m_grade.addLookupField(u"NroProcesso"_s, u"SeqProcesso"_s, u"Processo"_s, u"SeqProcesso"_s, u"NroProcesso"_s);
    m_grade.addLookupField(u"ValorDaCausa"_s, u"SeqProcesso"_s, u"Processo"_s, u"SeqProcesso"_s, u"ValorCausa"_s);
    m_grade.addCalculatedField(u"DescrTipo"_s, store::ColType::Text);
    m_grade.addCalculatedField(u"HonoraCalc"_s, store::ColType::Currency);
    // Prices each grid row with m_taxa, the rate of the lawyer MostraUsuario loaded; the range
    // keeps the grid on that lawyer's fees, so rate and rows belong together.
    m_grade.onCalcFields = [this](Table &t) {
        const int tipo = t.asInteger(u"Tipo"_s);
        t.setValue(u"DescrTipo"_s, DescrTipo(tipo));
        t.setValue(u"HonoraCalc"_s,
                   EmReais(ValorHonorario(tipo, t.asFloat(u"Valor"_s), t.asFloat(u"Percentual"_s),
                                          t.asTime(u"HoraInic"_s), t.asTime(u"HoraFim"_s),
                                          t.asFloat(u"ValorDaCausa"_s), m_taxa)));
    };

    auto *corpo = new QWidget(this);

    // ---- the lawyer
    cmbUsuario = new QComboBox(corpo);
    cmbUsuario->setObjectName(u"cmbUsuario"_s);
    cmbUsuario->setMinimumContentsLength(30);
    pnlUsuario = new QLabel(corpo);
    pnlUsuario->setObjectName(u"pnlUsuario"_s);
    pnlUsuario->setFrameShape(QFrame::StyledPanel);
    // Exactly one of the combo and the name panel is visible, chosen by the right to see other
    // lawyers' fees.
    cmbUsuario->setVisible(VeOutros());
    pnlUsuario->setVisible(!VeOutros());
    connect(cmbUsuario, &QComboBox::activated, this, &TFmHonorario::cmbUsuarioChange);
    auto *linhaUsuario = new QHBoxLayout;
    linhaUsuario->addWidget(new QLabel(u"Advogado:"_s, corpo));
    linhaUsuario->addWidget(cmbUsuario);
    linhaUsuario->addWidget(pnlUsuario);
    linhaUsuario->addStretch();

    // ---- period and process
    const QDate hoje = Relogio::hoje();
    // Every change in the period group calls MontaPeriodo.
    const GrupoPeriodo periodo = MontaGrupoPeriodo(corpo, hoje, [this] { MontaPeriodo(); });
    chkTodos = periodo.chkTodos;
    chkDeAte = periodo.chkDeAte;
    chkMes = periodo.chkMes;
    tmrInicio = periodo.tmrInicio;
    tmrFim = periodo.tmrFim;
    cmbMeses = periodo.cmbMeses;

    // Picking a process in the list calls EscolheProcesso with its key.
    cmbProcessos = ListaProcessos(corpo, db, u"cmbProcessos"_s, [this](double seq) { EscolheProcesso(seq); });
    const GrupoProcessos processos =
        MontaGrupoProcessos(corpo, u"T&odos os processos"_s, cmbProcessos, [this] { ProcessoClick(); });
    auto *grpProcesso = processos.grupo;
    chkTodosProcessos = processos.chkTodosProcessos;
    chkProcesso = processos.chkProcesso;
    pnlProcessos = processos.pnlProcessos;
    SBDetalhe = processos.SBDetalhe;
    connect(SBDetalhe, &QToolButton::clicked, this, &TFmHonorario::SBDetalheClick);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(periodo.grupo, 1);
    filtros->addWidget(grpProcesso, 1);

    // ---- page 0: the list and its total
    PageControl1 = new QStackedWidget(corpo);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto *lista = new QWidget(PageControl1);
    DBGrid1 = GradeConsulta(lista);
    m_modelo = new ModeloTabela(m_grade, this);
    m_modelo->defineColunas({{u"Data"_s, u"Data"_s, FormatoColuna::Data},
                             {u"NroProcesso"_s, u"Processo"_s, FormatoColuna::Texto},
                             {u"Historico"_s, u"Tarefa"_s, FormatoColuna::Texto},
                             {u"DescrTipo"_s, u"Tipo"_s, FormatoColuna::Texto},
                             {u"HonoraCalc"_s, u"Honorário"_s, FormatoColuna::DuasCasas}});
    DBGrid1->setModel(m_modelo);
    DBGrid1->installEventFilter(this);
    LigaGrade(DBGrid1, m_modelo, tblHonora);
    // Goes through the button's enabled state, so a double-click obeys the same rules as the
    // button.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (SBAlterar->isEnabled())
            SBAlterarClick();
    });
    lblTotalHonor = PainelValor(lista, u"lblTotalHonor"_s, u"R$ 99.999.999,99"_s);
    auto *linhaTotal = new QHBoxLayout;
    linhaTotal->addStretch();
    linhaTotal->addWidget(new QLabel(u"Total:"_s, lista));
    linhaTotal->addWidget(lblTotalHonor);
    auto *colLista = new QVBoxLayout(lista);
    colLista->setContentsMargins(0, 0, 0, 0);
    colLista->addWidget(DBGrid1, 1);
    colLista->addLayout(linhaTotal);
    PageControl1->addWidget(lista);

    // ---- page 1: the chart of the fees by day
    auto *grafico = new QWidget(PageControl1);
    DBChart1 = new QChartView(grafico);
    DBChart1->setObjectName(u"DBChart1"_s);
    DBChart1->setRenderHint(QPainter::Antialiasing);
    SBExibirReg = BotaoBarra(grafico, u"SBExibirReg"_s, u"Exibir registros novamente"_s, u"EXIBEREG"_s);
    SBVoltarGrafico = BotaoBarra(grafico, u"SBVoltarGrafico"_s, u"Voltar para tela anterior"_s, u"SBVOLTAR"_s);
    connect(SBExibirReg, &QToolButton::clicked, this, &TFmHonorario::SBExibirRegClick);
    // Both buttons on the chart page lead back to the list.
    connect(SBVoltarGrafico, &QToolButton::clicked, this, &TFmHonorario::SBExibirRegClick);
    auto *barraGrafico = new QHBoxLayout;
    barraGrafico->addWidget(SBExibirReg);
    barraGrafico->addStretch();
    barraGrafico->addWidget(SBVoltarGrafico);
    auto *colGrafico = new QVBoxLayout(grafico);
    colGrafico->setContentsMargins(0, 0, 0, 0);
    colGrafico->addLayout(barraGrafico);
    colGrafico->addWidget(DBChart1, 1);
    PageControl1->addWidget(grafico);

    auto *coluna = new QVBoxLayout(corpo);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addLayout(linhaUsuario);
    coluna->addLayout(filtros);
    coluna->addWidget(PageControl1, 1);

    montaMoldura(corpo, BotoesNavegacao | BotaoNovo | BotaoExcluir | BotaoAlterar | BotaoImprimir | BotaoDica
                            | BotaoVoltar,
                 {}, kDica);
    // The list is browse-only: adding and changing go through the fee dialog.
    SBNovo->disconnect(this);
    // Every connection from these buttons to this screen is dropped before the new ones are made,
    // so a click runs only the dialog path and not the frame's own insert or edit as well.
    SBAlterar->disconnect(this);
    connect(SBNovo, &QToolButton::clicked, this, &TFmHonorario::SBNovoClick);
    connect(SBAlterar, &QToolButton::clicked, this, &TFmHonorario::SBAlterarClick);
    SBUsuario = adicionaBotao(u"SBUsuario"_s, u"Usuários do Sistema"_s, u"USUARIO2"_s);
    SBGrafico = adicionaBotao(u"SBGrafico"_s, u"Exibir gráfico"_s, u"GRAFICO"_s);
    SBAtalho = adicionaBotao(u"SBAtalho"_s, u"Adicionar atalho para busca rápida de registros"_s, u"ATALHO"_s);
    connect(SBUsuario, &QToolButton::clicked, this, &TFmHonorario::SBUsuarioClick);
    connect(SBGrafico, &QToolButton::clicked, this, &TFmHonorario::SBGraficoClick);
    connect(SBAtalho, &QToolButton::clicked, this, &TFmHonorario::SBAtalhoClick);
    tamanhoInicial(0.7, 0.75);
}

TFmHonorario::~TFmHonorario() = default;

void TFmHonorario::Atalho(QWidget *dono, int seqUsuario)
{
    // Stays false when there is no Dados or the count query throws, so any failure shows as not
    // found.
    bool achou = false;
    if (Dados) {
        try {
            store::Query q(Dados->db(), u"SELECT COUNT(*) FROM Usuario WHERE SeqUsuario = :SeqUsuario"_s);
            q.setParam(u"SeqUsuario"_s, seqUsuario);
            q.open();
            achou = q.value(0).toInt() > 0;
        } catch (const StoreError &) {
        }
    }
    if (!achou) {
        dialogos().erro(msg::NaoEncontrado);
        return;
    }
    // The lawyer travels as the dialog's "usuario" property; abreTabelas honours it only for a
    // user who may see other lawyers' fees.
    AbreTela(u"TFmHonorario"_s, dono, [seqUsuario](QDialog &d) { d.setProperty("usuario", seqUsuario); });
}

// ---- openings ---------------------------------------------------------------------

void TFmHonorario::abreTabelas()
{
    try {
        // Exists only between abreTabelas and fechaTabelas; SBAtalhoClick checks for it.
        m_atalhos = std::make_unique<Table>(m_db, u"Atalho"_s);
        // The combo is filled before MostraUsuario selects the lawyer in it by data.
        carregaUsuarios();
        tblHonora.open();
        m_grade.open();
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        // Returns without showing a lawyer, so m_usuario keeps its value and, while it is not
        // positive, ajustaEstado refuses new fees.
        return;
    }
    // The lawyer asked for (by the users screen or a shortcut) only for a
    // user who may see other lawyers' fees; everybody else sees their own.
    const QVariant pedido = property("usuario");
    const int usuario = pedido.isValid() && VeOutros() ? pedido.toInt() : Sessao->UsuarioAtual;
    // From the process screen, the fees of its process.
    if (Sessao->ProcessoAtual > 0) {
        EscolheProcesso(Sessao->ProcessoAtual);
        // m_montando makes the ProcessoClick that the check triggers return early from
        // MontaPeriodo; the one real load comes from MostraUsuario below. EscolheProcesso above
        // does not reload either, since the box is still unchecked then.
        m_montando = true;
        chkProcesso->setChecked(true);
        m_montando = false;
    }
    m_usuario = -2; // nobody yet: MostraUsuario always loads
    MostraUsuario(usuario);
    (VeOutros() ? static_cast<QWidget *>(cmbUsuario) : DBGrid1)->setFocus();
}

void TFmHonorario::fechaTabelas()
{
    // The grid opening and the shortcuts table are closed here; the rest is left to the base
    // class.
    m_grade.close();
    m_atalhos.reset();
    TelaRegistro::fechaTabelas();
}

void TFmHonorario::carregaUsuarios()
{
    cmbUsuario->clear();
    Table usuarios(m_db, u"Usuario"_s);
    usuarios.setIndexName(u"indNomeUsu"_s);
    // Users with blank names are left out; each item carries SeqUsuario as data, which
    // MostraUsuario looks up with findData.
    usuarios.setFilter(u"Nome <> ''"_s);
    usuarios.open();
    for (usuarios.first(); !usuarios.eof(); usuarios.next())
        cmbUsuario->addItem(usuarios.asString(u"Nome"_s), usuarios.asInteger(u"SeqUsuario"_s));
}

void TFmHonorario::cmbUsuarioChange()
{
    // The index is -1 when the combo is empty.
    if (cmbUsuario->currentIndex() >= 0)
        MostraUsuario(cmbUsuario->currentData().toInt());
}

void TFmHonorario::MostraUsuario(int seqUsuario)
{
    // A user without the right always ends on their own fees, whatever number was asked for.
    if (!VeOutros())
        seqUsuario = Sessao->UsuarioAtual;
    // Same lawyer, no reload; callers set m_usuario to -2 first to force one.
    if (seqUsuario == m_usuario)
        return;
    try {
        store::Query q(m_db, u"SELECT Nome, Honorarios FROM Usuario WHERE SeqUsuario = :SeqUsuario"_s);
        q.setParam(u"SeqUsuario"_s, seqUsuario);
        q.open();
        // Set even when no row came back: the name is then empty and the rate 0, so per-hour fees
        // are priced at 0.
        m_usuario = seqUsuario;
        m_nome = q.eof() ? QString() : q.asString(u"Nome"_s);
        m_taxa = q.eof() ? 0 : q.asFloat(u"Honorarios"_s);
    } catch (const StoreError &e) {
        // On failure the previous lawyer, name and rate stay in place.
        dialogos().erro(e.message());
        return;
    }
    // findData gives -1 for a lawyer missing from the combo, which clears its selection.
    cmbUsuario->setCurrentIndex(cmbUsuario->findData(m_usuario));
    pnlUsuario->setText(m_nome);
    MontaPeriodo();
}

void TFmHonorario::EscolheProcesso(double seqProcesso)
{
    // Kept even when the process is not found; the number shown is then empty.
    m_processo = seqProcesso;
    QString numero;
    try {
        store::Query q(m_db, u"SELECT NroProcesso FROM Processo WHERE SeqProcesso = :SeqProcesso"_s);
        q.setParam(u"SeqProcesso"_s, seqProcesso);
        q.open();
        numero = q.eof() ? QString() : q.asString(u"NroProcesso"_s);
    } catch (const StoreError &) {
    }
    cmbProcessos->mostraNome(numero);
    pnlProcessos->setText(numero);
    // In all-processes mode the choice is only remembered, for when the one-process box is
    // checked.
    if (chkProcesso->isChecked())
        MontaPeriodo();
}

double TFmHonorario::ProcessoEscolhido() const
{
    // -1 stands for all processes; the filter and LeHonorarios only restrict when the value is
    // above 0.
    return chkProcesso->isChecked() ? m_processo : -1;
}

void TFmHonorario::ProcessoClick()
{
    const bool um = chkProcesso->isChecked();
    cmbProcessos->setVisible(um);
    pnlProcessos->setVisible(!um);
    MontaPeriodo();
}

// ---- filter, total and chart -------------------------------------------------------------

void TFmHonorario::MontaPeriodo()
{
    // Builds a GrupoPeriodo over the existing widgets, with no group box, only to read the period
    // from them.
    const Periodo periodo =
        GrupoPeriodo{nullptr, chkTodos, chkDeAte, chkMes, tmrInicio, tmrFim, cmbMeses}.periodo(m_anoAtual);
    // Set before the early return, so the detail button follows the process box even while the
    // screen is being built.
    SBDetalhe->setEnabled(chkProcesso->isChecked() && m_processo > 0);
    // Nothing is re-ranged while the screen is being built, before the table opens, or while a fee
    // is edited, so the cursor is not moved under an edit.
    if (m_montando || !tblHonora.isActive() || tblHonora.isEditing())
        return;
    // m_periodo changes only when it is applied, so CalculaSaldo reads the same period the
    // openings show.
    m_periodo = periodo;
    const double processo = ProcessoEscolhido();
    // A process key of 1234 gives "SeqProcesso = 1234"; the cast drops the fractional part of the
    // double.
    const QString filtro = processo > 0 ? u"SeqProcesso = %1"_s.arg(qint64(processo)) : QString();
    try {
        for (Table *t : {&tblHonora, &m_grade}) {
            // With the index on (SeqUsuario, Data), a range on the user alone covers all dates; a
            // period from 01/03 to 31/03 for user 5 becomes {5, 01/03}..{5, 31/03}.
            if (m_periodo.todos())
                t->setRange({m_usuario}, {m_usuario});
            else
                t->setRange({m_usuario, m_periodo.inicio}, {m_usuario, m_periodo.fim});
            t->setFilter(filtro);
            t->setFiltered(!filtro.isEmpty());
        }
    } catch (const StoreError &e) {
        // The error is shown, but the grid, count, total and state are still refreshed below.
        dialogos().erro(e.message());
    }
    m_modelo->recarrega();
    recontar();
    CalculaSaldo();
    atualiza();
}

void TFmHonorario::CalculaSaldo()
{
    try {
        // Read through SQL, apart from the openings, with the same lawyer, period and process.
        m_honorarios = LeHonorarios(m_db, m_usuario, m_periodo, ProcessoEscolhido());
    } catch (const StoreError &e) {
        // After a failure the total is 0 and there are no day sums, so the chart has nothing to
        // plot.
        m_honorarios.clear();
        dialogos().erro(e.message());
    }
    m_total = TotalHonorarios(m_honorarios);
    m_dias = SomaPorDia(m_honorarios);
    lblTotalHonor->setText(Moeda(EmReais(m_total)));
    // The chart is rebuilt only when its page is showing; SBGraficoClick builds it when that page
    // is opened.
    if (PageControl1->currentIndex() == 1)
        GeraTotal();
}

// The chart of the day sums, computed in memory: another workstation
// reading the same fees sees them unchanged.
void TFmHonorario::GeraTotal()
{
    if (m_dias.isEmpty()) {
        // The message is shown only when the chart page was asked for; either way the screen
        // returns to the list.
        if (PageControl1->currentIndex() == 1)
            dialogos().informacao(u"Total de registros encontrados nestas condições igual a zero."_s);
        PageControl1->setCurrentIndex(0);
        VerificaTabela();
        return;
    }
    auto *conjunto = new QBarSet(u"Honorários"_s);
    QStringList dias;
    double maior = 0;
    for (const DiaHonorario &d : m_dias) {
        *conjunto << EmReais(d.total);
        dias << d.data.toString(u"dd/MM"_s);
        maior = qMax(maior, EmReais(d.total));
    }
    auto *serie = new QBarSeries;
    serie->append(conjunto);
    auto *grafico = new QChart;
    grafico->addSeries(serie);
    grafico->setTitle(u"Honorários por dia - "_s + m_nome);
    grafico->legend()->hide();
    auto *eixoX = new QBarCategoryAxis;
    eixoX->append(dias);
    grafico->addAxis(eixoX, Qt::AlignBottom);
    serie->attachAxis(eixoX);
    auto *eixoY = new QValueAxis;
    // Leaves 10% above the tallest bar: a tallest day of 1.250,00 gives an axis up to 1.375,00.
    eixoY->setRange(0, maior * 1.1);
    eixoY->setLabelFormat(u"%.2f"_s);
    grafico->addAxis(eixoY, Qt::AlignLeft);
    serie->attachAxis(eixoY);
    grafico->setLocalizeNumbers(true);
    grafico->setLocale(LocaleBr());
    // QChartView releases ownership of the chart it replaces, so the previous chart is deleted
    // here once the new one is set.
    QChart *antigo = DBChart1->chart();
    DBChart1->setChart(grafico);
    delete antigo;
}

void TFmHonorario::SBGraficoClick()
{
    // Also guards direct calls made while the button is disabled.
    if (!SBGrafico->isEnabled())
        return;
    // The page is switched before GeraTotal, so an empty result reports itself and goes back to
    // the list.
    PageControl1->setCurrentIndex(1);
    GeraTotal();
    VerificaTabela();
}

void TFmHonorario::SBExibirRegClick()
{
    PageControl1->setCurrentIndex(0);
    VerificaTabela();
}

void TFmHonorario::listaMudou()
{
    // Reloads the grid and the total without re-ranging the openings.
    m_modelo->recarrega();
    CalculaSaldo();
}

void TFmHonorario::mostraRegistro()
{
    // Keeps the grid's selection on tblHonora's current row.
    AcompanhaAbertura(DBGrid1, m_modelo, tblHonora);
}

void TFmHonorario::ajustaEstado(TStatus &s)
{
    s.Total = u"Total de registros : %1"_s.arg(s.Quantidade);
    const bool consultando = tblHonora.isActive() && !tblHonora.isEditing();
    // Without a lawyer no fee can be added; PodeNovo also gates the chart button below.
    if (m_usuario <= 0)
        s.PodeNovo = false;
    SBGrafico->setEnabled(consultando && s.PodeNovo && s.Quantidade > 0);
    // The users screen cannot be opened while it is already open from here: SBUsuarioClick clears
    // UsuariosLiberados for that time.
    SBUsuario->setEnabled(consultando && Sessao->UsuariosLiberados && Sessao->pode(Sessao->TelaUsu)
                          && TelaRegistrada(u"TFmUsuario"_s));
    SBAtalho->setEnabled(consultando && Sessao->LimiteAtalhos > 0 && m_usuario > 0);
    s.PodeImprimir = s.PodeImprimir && TelaRegistrada(u"TfrmRlFPerAdvogado"_s);
}

QString TFmHonorario::textoLog() const
{
    return mensagens().prefixoLog + m_nome;
}

QString TFmHonorario::mensagemFalha(Operacao operacao, const StoreError &erro) const
{
    // Any removal failure other than a locked record gets the fee-specific text; locks keep the
    // base message.
    if (operacao == Operacao::Remover && erro.condition() != store::Condition::RecordLocked)
        return u"Ocorreu um erro ao tentar remover o registro. O honorário não será removido."_s;
    return TelaRegistro::mensagemFalha(operacao, erro);
}

bool TFmHonorario::eventFilter(QObject *objeto, QEvent *evento)
{
    // The column shares are applied again on each resize of the grid.
    if (objeto == DBGrid1 && evento->type() == QEvent::Resize)
        AjustaColunas(DBGrid1, {13.0 / 126, 22.0 / 126, 19.0 / 126, 14.0 / 126});
    return TelaRegistro::eventFilter(objeto, evento);
}

void TFmHonorario::recarrega(double seqHonorario)
{
    // Rebuilds the view, then returns to the given fee; -1, or a fee no longer in range, leaves
    // the cursor where MontaPeriodo left it.
    MontaPeriodo();
    if (seqHonorario > 0 && tblHonora.gotoKey({seqHonorario}))
        atualiza();
}

// ---- the fee dialog and the screens this one leads to ------------------------------------

void TFmHonorario::SBNovoClick()
{
    if (!SBNovo->isEnabled() || m_usuario <= 0)
        return;
    TFmHonor FmHonor(m_db, this);
    // The dialog is preset with the chosen process, or -1 in all-processes mode.
    FmHonor.IncluiHonorario(m_usuario, m_nome, ProcessoEscolhido());
    recarrega(-1);
}

void TFmHonorario::SBAlterarClick()
{
    if (!SBAlterar->isEnabled() || tblHonora.isEmpty())
        return;
    // The key is read before the dialog so the row can be found again after the rebuild.
    const double seq = tblHonora.asFloat(u"SeqHonorario"_s);
    // The flag is raised only for the duration of the probe and lowered before the dialog opens.
    m_sondando = true;
    const bool pode = ChecaAlteracao(tblHonora, u"O"_s, u"honorário"_s);
    m_sondando = false;
    if (pode) {
        TFmHonor FmHonor(m_db, this);
        FmHonor.AlteraHonorario(m_nome, seq);
    }
    // The notices and the reload run even when the probe refused the change.
    MostraAvisos();
    recarrega(seq);
}

void TFmHonorario::SBUsuarioClick()
{
    if (!SBUsuario->isEnabled())
        return;
    {
        // AoSair restores UsuariosLiberados when the block ends, including when AbreTela throws.
        Sessao->UsuariosLiberados = false;
        AoSair volta([] { Sessao->UsuariosLiberados = true; });
        AbreTela(u"TFmUsuario"_s, this);
    }
    // The users screen may have changed a rate or a name.
    const int usuario = m_usuario;
    carregaUsuarios();
    m_usuario = -2;
    MostraUsuario(usuario);
    PainelDica::aplicaSessaoEmTodos();
}

void TFmHonorario::SBDetalheClick()
{
    // Does nothing in all-processes mode or while no process is chosen.
    if (ProcessoEscolhido() > 0)
        MostraDetalheProcesso(this, ProcessoEscolhido());
}

void TFmHonorario::SBAtalhoClick()
{
    // Also guards direct calls made while the button's conditions do not hold.
    if (Sessao->LimiteAtalhos <= 0 || !m_atalhos || m_usuario <= 0)
        return;
    IncluiAtalho(*m_atalhos, 8, m_usuario);
}

void TFmHonorario::imprime()
{
    // The report is opened on the lawyer currently shown.
    AbreTela(u"TfrmRlFPerAdvogado"_s, this, [this](QDialog &d) { d.setProperty("usuario", m_usuario); });
}

} // namespace tvx
