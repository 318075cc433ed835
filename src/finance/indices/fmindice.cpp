/*
 * Maintains financial indexes and their figures on two pages, monthly and daily, each a
 * TFmIndicePagina showing a list of indexes filtered by Diario and a grid of the figures of the
 * index selected there. Figures are typed in line editors laid over the grid row; Grava reads them
 * through the figure rules, drops a figure left blank and otherwise saves through the base record
 * routines with valida as the check. Indexes are added and changed in TFmInsInd and removed here
 * after several checks. TFmIndice hosts both pages as tabs, refuses to switch tabs while a figure
 * is being edited, and asks about unsaved figures on closing.
 */
#include "finance/indices/fmindice.h"

#include "data/mensagens.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "finance/atuval/fmatuval.h"
#include "finance/componentes.h"
#include "finance/indices/fminsind.h"
#include "finance/indices/indices.h"
#include "store/errors.h"
#include "ui/abretela.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/gradetabela.h"
#include "ui/icones.h"
#include "ui/ocupado.h"
#include "ui/vinculo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;
using store::StoreError;
using store::Table;

namespace {

const QString kDica =
    u"Informe e mantenha atualizado os índices financeiros que você gostaria de utilizar para fazer a correção "
    u"monetária dos valores das causas dos processos e dos lançamentos em conta corrente dos clientes. Os índices "
    u"podem ter correção diária ou mensal. A forma de correção pode ser um valor percentual (Poupança), ou então, "
    u"um valor de referência para o cálculo no período (Dólar, preço do café, etc)."_s;
const QString kRelatorio = u"TFrmRlIndice"_s;

// Only the duplicate text is given here; the noun differs for the daily and monthly pages.
MensagensRegistro mensagensFigura(bool diario)
{
    return {.artigo = u"O"_s,
            .substantivo = diario ? u"índice diário"_s : u"índice mensal"_s,
            .prefixoLog = {},
            .duplicado = u"Índice já cadastrado."_s,
            .emUso = {},
            .falhaGravar = {}};
}

// A read-only grid with whole-row, single selection and no horizontal scroll bar.
QTableView *grade(QWidget *pai, const QString &nome)
{
    auto *g = new QTableView(pai);
    g->setObjectName(nome);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from one editor of the row to the next, not through the cells.
    g->setTabKeyNavigation(false);
    g->verticalHeader()->hide();
    // The row height is also the height posicionaEditores gives the editors, so they cover exactly
    // one row.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 8);
    g->horizontalHeader()->setMinimumSectionSize(8);
    return g;
}

// The columns take these shares (numerator over denominator) of the grid;
// the last one the rest.
void larguras(QTableView *g, std::initializer_list<int> partes, int total)
{
    const int w = g->viewport()->width();
    // One pixel is held back from the remainder: a 546-pixel viewport with {160} over 273 gives a
    // first column of 320 and a last one of 225.
    int resto = w - 1;
    int coluna = 0;
    for (int parte : partes) {
        const int largura = w * parte / total;
        g->setColumnWidth(coluna++, largura);
        resto -= largura;
    }
    // Never negative, even when the shares add up to the whole width.
    g->setColumnWidth(coluna, qMax(resto, 0));
}

// Editors stay hidden until posicionaEditores shows them during an edit; an empty pattern means no
// validator.
QLineEdit *editor(QWidget *pai, const QString &nome, const QString &padrao)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (!padrao.isEmpty())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(padrao), e));
    e->hide();
    return e;
}

} // namespace

// ---- a page ----------------------------------------------------------------------

TFmIndicePagina::TFmIndicePagina(store::Database &db, bool diario, QWidget *parent)
    : TelaRegistro(db, diario ? u"IndiceD"_s : u"IndiceM"_s, mensagensFigura(diario), parent),
      tblFigura(tabela()), tblIndice(db, u"Indice"_s), m_diario(diario), m_anoAtual(Relogio::hoje().year()),
      m_gradeIndice(db, u"Indice"_s), m_gradeFigura(db, tblFigura.tableName())
{
    setObjectName(diario ? u"pagDiario"_s : u"pagMensal"_s);
    const QString filtro = diario ? u"Diario = 'S'"_s : u"Diario = 'N'"_s;
    // The list and its grid opening share the order and the Diario filter, so navigating and the
    // grid see the same indexes.
    for (Table *t : {&tblIndice, &m_gradeIndice}) {
        t->setIndexName(u"indDescrInd"_s);
        t->setFilter(filtro);
    }
    m_gradeIndice.addCalculatedField(u"DescrTipo"_s, store::ColType::Text);
    // Any Percentual other than "S" is shown as a value in reais.
    m_gradeIndice.onCalcFields = [](Table &t) {
        t.setValue(u"DescrTipo"_s, t.asString(u"Percentual"_s) == u"S"_s ? u"Percentual (%)"_s : u"Valor (R$)"_s);
    };
    // The figures are those of the index selected in the list.
    for (Table *t : {&tblFigura, &m_gradeFigura})
        t->setMaster(&tblIndice, {u"SeqIndice"_s});

    auto *corpo = new QWidget(this);

    // ---- the index list
    auto *lista = new QWidget(corpo);
    SBAnteriorInd = BotaoBarra(lista, u"SBAnteriorInd"_s, u"Anterior"_s, u"ANTERIOR"_s);
    SBProximoInd = BotaoBarra(lista, u"SBProximoInd"_s, u"Próximo"_s, u"PROXIMO"_s);
    SBNovoInd = BotaoBarra(lista, u"SBNovoInd"_s, u"Adicionar"_s, u"ADDTBL"_s);
    SBExcluirInd = BotaoBarra(lista, u"SBExcluirInd"_s, u"Remover"_s, u"DELTBL"_s);
    SBAlterarInd = BotaoBarra(lista, u"SBAlterarInd"_s, u"Alterar"_s, u"EDTTBL"_s);
    auto *barraLista = new QHBoxLayout;
    barraLista->setSpacing(0);
    auto *rotuloLista = new QLabel(diario ? u"Índices diários"_s : u"Índices mensais"_s, lista);
    QFont negrito = rotuloLista->font();
    negrito.setBold(true);
    rotuloLista->setFont(negrito);
    barraLista->addWidget(rotuloLista);
    barraLista->addStretch();
    for (QToolButton *b : {SBAnteriorInd, SBProximoInd, SBNovoInd, SBExcluirInd, SBAlterarInd})
        barraLista->addWidget(b);
    grdIndice = grade(lista, u"grdIndice"_s);
    m_modeloIndice = new ModeloTabela(m_gradeIndice, this);
    m_modeloIndice->adicionaColuna(u"Descricao"_s, u"Índice"_s);
    m_modeloIndice->adicionaColuna(u"DescrTipo"_s, u"Tipo"_s);
    grdIndice->setModel(m_modeloIndice);
    LigaGrade(grdIndice, m_modeloIndice, tblIndice);
    auto *colunaLista = new QVBoxLayout(lista);
    colunaLista->setContentsMargins(0, 0, 0, 0);
    colunaLista->addLayout(barraLista);
    colunaLista->addWidget(grdIndice, 1);

    // ---- the figures
    auto *figuras = new QWidget(corpo);
    pnlValores = new QLabel(figuras);
    pnlValores->setObjectName(u"pnlValores"_s);
    pnlValores->setFont(negrito);
    grdFigura = grade(figuras, u"grdFigura"_s);
    m_modeloFigura = new ModeloTabela(m_gradeFigura, this);
    grdFigura->setModel(m_modeloFigura);
    LigaGrade(grdFigura, m_modeloFigura, tblFigura);
    // Only digits pass, and the comma in the figure; the date has its mask.
    QWidget *vista = grdFigura->viewport();
    // The daily page has a masked date editor; the monthly page has month and year editors, at
    // most 2 and 4 digits.
    if (diario) {
        edtData = editor(vista, u"edtData"_s, {});
        edtData->setInputMask(kMascaraData);
    } else {
        edtMes = editor(vista, u"edtMes"_s, u"[0-9]{0,2}"_s);
        edtAno = editor(vista, u"edtAno"_s, u"[0-9]{0,4}"_s);
    }
    // Digits with at most one comma: "12,5" passes, "1.5" does not.
    edtCorrecao = editor(vista, u"edtCorrecao"_s, u"[0-9]*,?[0-9]*"_s);
    edtCorrecao->setAlignment(Qt::AlignRight);
    auto *colunaFiguras = new QVBoxLayout(figuras);
    colunaFiguras->setContentsMargins(0, 0, 0, 0);
    colunaFiguras->addWidget(pnlValores);
    colunaFiguras->addWidget(grdFigura, 1);

    auto *linha = new QHBoxLayout(corpo);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(lista, 3);
    linha->addWidget(figuras, 2);

    montaMoldura(corpo, BotoesNavegacao | BotoesEdicao | BotaoImprimir | BotaoDica, {}, kDica);
    mmoDica->setMaximumHeight(mmoDica->fontMetrics().lineSpacing() * 4);
    SBAtuVal = adicionaBotao(u"SBAtuVal"_s, u"Atualizador de Valores"_s, u"CALCDATA"_s);
    // Two panels put at the front of the status bar carry the index list's own state and count,
    // filled by VerificaIndices.
    pnlEstadoInd = new QLabel(StatusBar1);
    pnlTotalInd = new QLabel(StatusBar1);
    StatusBar1->insertWidget(0, pnlEstadoInd, 1);
    StatusBar1->insertWidget(1, pnlTotalInd, 1);

    // Saving goes through the figure rules first.
    disconnect(SBGravar, &QToolButton::clicked, this, nullptr);
    // Enter in any editor saves the same way, below.
    connect(SBGravar, &QToolButton::clicked, this, [this] { Grava(); });
    for (QLineEdit *e : editores()) {
        connect(e, &QLineEdit::returnPressed, this, [this] { Grava(); });
        // textEdited fires only on typing, not on setText, so m_digitou marks user input;
        // depoisDeEditar clears it.
        connect(e, &QLineEdit::textEdited, this, [this] { m_digitou = true; });
    }
    connect(SBAnteriorInd, &QToolButton::clicked, this, &TFmIndicePagina::SBAnteriorIndClick);
    connect(SBProximoInd, &QToolButton::clicked, this, &TFmIndicePagina::SBProximoIndClick);
    connect(SBNovoInd, &QToolButton::clicked, this, &TFmIndicePagina::SBNovoIndClick);
    connect(SBExcluirInd, &QToolButton::clicked, this, &TFmIndicePagina::SBExcluirIndClick);
    connect(SBAlterarInd, &QToolButton::clicked, this, &TFmIndicePagina::SBAlterarIndClick);
    connect(SBAtuVal, &QToolButton::clicked, this, &TFmIndicePagina::SBAtuValClick);
    // A new index row reloads its figures only when no figure is being edited.
    connect(grdIndice->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!tblFigura.isEditing())
            indiceMudou();
    });
    connect(grdIndice, &QTableView::doubleClicked, this, [this] {
        if (SBAlterarInd->isEnabled())
            SBAlterarIndClick();
    });
    connect(grdFigura->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!tblFigura.isEditing())
            atualiza();
    });
    connect(grdFigura, &QTableView::doubleClicked, this, [this] {
        if (SBAlterar->isEnabled())
            SBAlterarClick();
    });
    // The filters watch the viewports so that a resize re-splits the columns and moves the
    // editors.
    grdIndice->viewport()->installEventFilter(this);
    grdFigura->viewport()->installEventFilter(this);
}

TFmIndicePagina::~TFmIndicePagina() = default;

QList<QLineEdit *> TFmIndicePagina::editores() const
{
    // The order matches the grid's columns: posicionaEditores places editor n over column n.
    if (m_diario)
        return {edtData, edtCorrecao};
    return {edtMes, edtAno, edtCorrecao};
}

void TFmIndicePagina::abreTabelas()
{
    try {
        for (Table *t : {&tblIndice, &m_gradeIndice, &tblFigura, &m_gradeFigura})
            t->open();
    } catch (const StoreError &) {
        // The page stays, with nothing to browse; the state routines say so.
    }
    // Runs even when opening failed, so the grid and panels show an empty page.
    m_modeloIndice->recarrega();
    indiceMudou();
}

void TFmIndicePagina::fechaTabelas()
{
    // The figure openings, which follow tblIndice as their master, close before it.
    for (Table *t : {&m_gradeFigura, &m_gradeIndice, &tblFigura, &tblIndice})
        t->close();
}

QString TFmIndicePagina::TituloCorrecao() const
{
    if (!tblIndice.isActive() || tblIndice.isEmpty())
        return u"Correção "_s;
    // Only "S" counts as a percentage.
    const bool percentual = tblIndice.asString(u"Percentual"_s) == u"S"_s;
    if (m_diario)
        return percentual ? u"Percentual Diário (%)"_s : u"Valor Diário (R$)"_s;
    return percentual ? u"Percentual Mensal (%)"_s : u"Valor Mensal (R$)"_s;
}

// The list moved to another index: its figures, the figure column's title
// and the panel above the grid.
void TFmIndicePagina::indiceMudou()
{
    const bool temIndice = tblIndice.isActive() && !tblIndice.isEmpty();
    pnlValores->setText(u" Valores para : "_s + (temIndice ? tblIndice.asString(u"Descricao"_s) : QString()));
    // The columns are rebuilt on every move, since the figure column's title depends on the
    // selected index's kind.
    QList<ColunaGrade> colunas;
    if (m_diario)
        colunas << ColunaGrade{u"Data"_s, u"Data"_s, FormatoColuna::Data};
    else
        colunas << ColunaGrade{u"Mes"_s, u"Mês"_s, FormatoColuna::Numero}
                << ColunaGrade{u"Ano"_s, u"Ano"_s, FormatoColuna::Numero};
    colunas << ColunaGrade{u"Correcao"_s, TituloCorrecao(), FormatoColuna::Numero};
    m_modeloFigura->defineColunas(colunas);
    m_modeloFigura->recarrega();
    if (temIndice) {
        // Blocked so that aligning the list's selection does not fire currentRowChanged and call
        // this again.
        const QSignalBlocker b(grdIndice->selectionModel());
        AcompanhaAbertura(grdIndice, m_modeloIndice, tblIndice);
    }
    recontar();
    atualiza();
}

void TFmIndicePagina::recarregaIndices(double seqIndice)
{
    if (!tblIndice.isActive())
        return;
    // The row to return to is the given key, else the current row's key, else none; an empty or
    // missing key falls back to the first index.
    const QVariantList chave =
        seqIndice >= 0 ? QVariantList{seqIndice} : (tblIndice.isEmpty() ? QVariantList() : tblIndice.keyValues());
    if (chave.isEmpty() || !tblIndice.gotoKey(chave))
        tblIndice.first();
    {
        // The model reload is kept from firing indiceMudou; it is called once after.
        const QSignalBlocker b(grdIndice->selectionModel());
        m_modeloIndice->recarrega();
    }
    indiceMudou();
}

void TFmIndicePagina::listaMudou()
{
    // The figure grid is reloaded without its selection signals refreshing the state.
    const QSignalBlocker b(grdFigura->selectionModel());
    m_modeloFigura->recarrega();
}

// ---- the state routines ------------------------------------------------------------

void TFmIndicePagina::VerificaIndices()
{
    TStatus s;
    ContaRegistros(s, tblIndice);
    // While a figure is typed the list stays where it is.
    const bool livre = !tblFigura.isEditing();
    // While a figure is typed every list button and the list itself are disabled.
    SBNovoInd->setEnabled(livre && s.PodeNovo);
    SBAlterarInd->setEnabled(livre && s.PodeEditar);
    SBExcluirInd->setEnabled(livre && s.PodeRemover);
    SBAnteriorInd->setEnabled(livre && s.PodeAnterior);
    SBProximoInd->setEnabled(livre && s.PodeProximo);
    grdIndice->setEnabled(livre);
    // The text set during the index dialogs replaces the counted state.
    pnlEstadoInd->setText(m_situacaoInd.isEmpty() ? s.Situacao : m_situacaoInd);
    pnlTotalInd->setText(u"Total de registros : %1"_s.arg(s.Quantidade));
}

void TFmIndicePagina::ajustaEstado(TStatus &s)
{
    const bool editando = tblFigura.isEditing();
    const bool temIndice = tblIndice.isActive() && !tblIndice.isEmpty();
    s.Total = u"Total de registros : %1"_s.arg(s.Quantidade);
    // Figures need an index to belong to, so with none every figure operation is refused.
    if (!temIndice)
        s.PodeNovo = s.PodeEditar = s.PodeRemover = false;
    // The index report, when the reports are there, with the right to print.
    s.PodeImprimir = !editando && Sessao->pode(Sessao->Imprimir) && TelaRegistrada(kRelatorio);
    SBDica->setEnabled(!editando);
    SBAtuVal->setEnabled(!editando);
    // The index list's buttons are refreshed on every state refresh of the figures.
    VerificaIndices();
}

// ---- the figures ----------------------------------------------------------------------

QWidget *TFmIndicePagina::campoEdicao() const
{
    // The grid itself while browsing; the first editor of the row while editing.
    if (!tblFigura.isEditing())
        return grdFigura;
    return m_diario ? edtData : edtMes;
}

void TFmIndicePagina::depoisDeEditar()
{
    m_digitou = false;
    // A new figure gets the current index's SeqIndice and empty editors.
    if (tblFigura.state() == Table::State::Insert) {
        tblFigura.setValue(u"SeqIndice"_s, tblIndice.asFloat(u"SeqIndice"_s));
        for (QLineEdit *e : editores())
            e->clear();
        return;
    }
    if (m_diario) {
        edtData->setText(DataCurta(tblFigura.asDate(u"Data"_s)));
    } else {
        edtMes->setText(QString::number(tblFigura.asInteger(u"Mes"_s)));
        edtAno->setText(QString::number(tblFigura.asInteger(u"Ano"_s)));
    }
    // The figure as the grid shows it.
    const int linha = grdFigura->currentIndex().row();
    // The text comes from the grid model so the editor shows the figure as the grid formats it;
    // empty when null or when there is no current row.
    edtCorrecao->setText(tblFigura.isNull(u"Correcao"_s) || linha < 0
                             ? QString()
                             : m_modeloFigura->index(linha, m_modeloFigura->colunaDe(u"Correcao"_s)).data().toString());
}

// What was typed, by the figure rules: a year under 1000 is completed, a
// figure that is negative or not a number leaves the figure as it was, a
// date that is not one clears the day.
void TFmIndicePagina::leEditores()
{
    if (m_diario) {
        // An unreadable date clears the field, which valida then refuses.
        const QDate data = LeData(edtData->text());
        if (data.isValid())
            tblFigura.setValue(u"Data"_s, data);
        else
            tblFigura.clearValue(u"Data"_s);
    } else {
        const QString mes = edtMes->text().trimmed();
        // A blank month is cleared, and valida then refuses it.
        if (mes.isEmpty())
            tblFigura.clearValue(u"Mes"_s);
        else
            tblFigura.setValue(u"Mes"_s, mes.toInt());
        // When LeAnoFigura gives no year the stored year is left as it was.
        if (const std::optional<int> ano = LeAnoFigura(edtAno->text(), m_anoAtual))
            tblFigura.setValue(u"Ano"_s, *ano);
    }
    double correcao = 0;
    // A refused figure leaves Correcao untouched; an empty one clears it.
    switch (LeCorrecao(edtCorrecao->text(), correcao)) {
    case LeituraCorrecao::Valor: tblFigura.setValue(u"Correcao"_s, correcao); break;
    case LeituraCorrecao::Vazio: tblFigura.clearValue(u"Correcao"_s); break;
    case LeituraCorrecao::Recusada: break;
    }
}

bool TFmIndicePagina::Grava()
{
    // Nothing being edited counts as saved.
    if (!tblFigura.isEditing())
        return true;
    leEditores();
    // A blank figure is discarded and reported as success, so closing and switching can go on.
    if (FiguraEmBranco(tblFigura, m_diario)) {
        SBIgnorarClick();
        return true;
    }
    return SBGravarClick();
}

// A figure needs its month (1 to 12) and year, or its day: without them the
// row could never be found again, nor used by the correction.
bool TFmIndicePagina::valida()
{
    if (m_diario) {
        if (tblFigura.isNull(u"Data"_s)) {
            dialogos().erro(u"Data inválida."_s);
            return false;
        }
        return true;
    }
    // The number is read first, but the null test decides: a null month is refused, as are 0 and
    // 13.
    const int mes = tblFigura.asInteger(u"Mes"_s);
    if (tblFigura.isNull(u"Mes"_s) || mes < 1 || mes > 12) {
        dialogos().erro(u"Mês inválido. Informe um mês de 1 a 12."_s);
        return false;
    }
    if (tblFigura.isNull(u"Ano"_s)) {
        dialogos().erro(u"Ano inválido."_s);
        return false;
    }
    return true;
}

QString TFmIndicePagina::textoLog() const
{
    const QString indice = tblIndice.asString(u"Descricao"_s);
    if (m_diario)
        return TextoLogFiguraDiaria(indice, tblFigura.asDate(u"Data"_s));
    return TextoLogFiguraMensal(indice, tblFigura.asInteger(u"Ano"_s), tblFigura.asInteger(u"Mes"_s));
}

void TFmIndicePagina::mostraRegistro()
{
    // Blocked so that aligning the selection does not call atualiza again through
    // currentRowChanged.
    if (tblFigura.isActive() && !tblFigura.isEditing()) {
        const QSignalBlocker b(grdFigura->selectionModel());
        AcompanhaAbertura(grdFigura, m_modeloFigura, tblFigura);
    }
    CorrigirLarguraGrid();
    posicionaEditores();
}

// The editors cover the current row while altering and the row after the
// last one while adding.
void TFmIndicePagina::posicionaEditores()
{
    const QList<QLineEdit *> lista = editores();
    if (!tblFigura.isEditing()) {
        for (QLineEdit *e : lista)
            e->hide();
        return;
    }
    // One grid row high.
    const int altura = grdFigura->verticalHeader()->defaultSectionSize();
    int y = 0;
    if (tblFigura.state() == Table::State::Edit) {
        const int linha = grdFigura->currentIndex().row();
        // No current row puts the editors at the top.
        y = linha >= 0 ? grdFigura->rowViewportPosition(linha) : 0;
    } else if (const int linhas = m_modeloFigura->rowCount(); linhas > 0) {
        // While adding, the grid is scrolled to the end and the editors go one row below the last;
        // an empty grid puts them at the top.
        grdFigura->scrollToBottom();
        y = grdFigura->rowViewportPosition(linhas - 1) + altura;
    }
    // Kept inside the viewport: with a 200-pixel viewport and 24-pixel rows, y is at most 176.
    y = qBound(0, y, qMax(0, grdFigura->viewport()->height() - altura));
    for (int coluna = 0; coluna < lista.size(); ++coluna) {
        QLineEdit *e = lista.at(coluna);
        // Each editor takes its column's left edge and width.
        e->setGeometry(grdFigura->columnViewportPosition(coluna), y, grdFigura->columnWidth(coluna), altura);
        e->show();
        e->raise();
    }
}

void TFmIndicePagina::CorrigirLarguraGrid()
{
    larguras(grdIndice, {160}, 273);
    if (m_diario)
        larguras(grdFigura, {110}, 273);
    else
        larguras(grdFigura, {37, 47}, 272);
}

bool TFmIndicePagina::eventFilter(QObject *objeto, QEvent *evento)
{
    // Either grid's resize re-splits the columns and moves the editors with them.
    if (evento->type() == QEvent::Resize && (objeto == grdIndice->viewport() || objeto == grdFigura->viewport())) {
        CorrigirLarguraGrid();
        posicionaEditores();
    }
    return TelaRegistro::eventFilter(objeto, evento);
}

// ---- the index list ---------------------------------------------------------------------

void TFmIndicePagina::SBAnteriorIndClick()
{
    // The list does not move while a figure is being edited.
    if (tblIndice.isActive() && !tblFigura.isEditing()) {
        tblIndice.prior();
        indiceMudou();
    }
}

void TFmIndicePagina::SBProximoIndClick()
{
    if (tblIndice.isActive() && !tblFigura.isEditing()) {
        tblIndice.next();
        indiceMudou();
    }
}

void TFmIndicePagina::SBNovoIndClick()
{
    if (!SBNovoInd->isEnabled())
        return;
    // This text replaces the list state for as long as the dialog is open.
    m_situacaoInd = u"Inserindo ..."_s;
    VerificaIndices();
    double novo = -1;
    {
        // The dialog lives only in this block, so it is gone before the list is reloaded.
        TFmInsInd dialogo(tblIndice.database(), m_diario, this);
        dialogo.Novo();
        // The key the dialog reports; a negative one makes recarregaIndices keep the current row.
        novo = dialogo.SeqIndice();
    }
    m_situacaoInd.clear();
    recarregaIndices(novo);
}

void TFmIndicePagina::SBAlterarIndClick()
{
    if (!SBAlterarInd->isEnabled() || tblIndice.isEmpty())
        return;
    // The key is read first, so the list returns to the index after the dialog.
    const double seq = tblIndice.asFloat(u"SeqIndice"_s);
    m_situacaoInd = u"Alterando ..."_s;
    VerificaIndices();
    {
        TFmInsInd dialogo(tblIndice.database(), m_diario, this);
        dialogo.Altera(seq);
    }
    m_situacaoInd.clear();
    recarregaIndices(seq);
}

void TFmIndicePagina::SBExcluirIndClick()
{
    if (!SBExcluirInd->isEnabled() || tblIndice.isEmpty())
        return;
    store::Database &db = tblIndice.database();
    const double seq = tblIndice.asFloat(u"SeqIndice"_s);
    // Checks run in this order: confirmation, refusal of the default index, the record probe, the
    // usage check, then the removal.
    const bool padrao = IndicePadrao(db, seq);
    if (!dialogos().confirma(msg::ConfirmaRemocao))
        return;
    if (padrao) {
        dialogos().erro(u"O Índice não poderá ser removido.\rEle está sendo utilizado como \ríndice financeiro "
                        u"padrão. Veja \rSistema Configurar."_s);
        return;
    }
    // The flag is raised only for the duration of the probe.
    m_sondando = true;
    const bool pode = ChecaRemocao(tblIndice, u"O"_s, u"índice"_s);
    m_sondando = false;
    if (!pode) {
        VerificaIndices();
        return;
    }
    // IndiceEmUso gives the refusal text, empty when nothing uses the index.
    if (const QString uso = IndiceEmUso(db, seq); !uso.isEmpty()) {
        dialogos().erro(uso);
        return;
    }
    try {
        // The busy cursor lasts until the end of this block.
        CursorOcupado ocupado;
        RemoveIndice(db, seq);
    } catch (const StoreError &e) {
        // Removal failures are worded by mensagemFalha.
        dialogos().erro(mensagemFalha(Operacao::Remover, e));
    }
    // -1 keeps the current row if it still exists, else goes to the first index.
    recarregaIndices(-1);
}

// ---- other screens -------------------------------------------------------------------------

void TFmIndicePagina::SBAtuValClick()
{
    // The state is refreshed when the value updater closes.
    TFmAtuVal tela(tblIndice.database(), this);
    dialogos().abreTela(tela);
    VerificaTabela();
}

void TFmIndicePagina::imprime()
{
    AbreTela(kRelatorio, this);
}

// Shown inside the index screen, a page closes with it.
void TFmIndicePagina::done(int r)
{
    // Inside TFmIndice the window is that dialog, so a page's close closes the whole screen; a
    // page shown alone closes itself.
    if (auto *janela = qobject_cast<QDialog *>(window()); janela && janela != this)
        janela->done(r);
    else
        TelaRegistro::done(r);
}

// ---- the screen -------------------------------------------------------------------------------

TFmIndice::TFmIndice(store::Database &db, QWidget *parent) : Tela(parent)
{
    setObjectName(u"TFmIndice"_s);
    setWindowTitle(u"Índices Financeiros"_s);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    // The pages are record screens turned into plain child widgets of the tabs.
    pagMensal = new TFmIndicePagina(db, false, PageControl1);
    pagDiario = new TFmIndicePagina(db, true, PageControl1);
    for (TFmIndicePagina *p : {pagMensal, pagDiario}) {
        p->setWindowFlags(Qt::Widget);
        p->setModal(false);
    }
    PageControl1->addTab(pagMensal, u"Índices Mensais"_s);
    PageControl1->addTab(pagDiario, u"Índices Diários"_s);
    SBVoltar = BotaoBarra(PageControl1, u"SBVoltar"_s, msg::DicaVoltar, u"SBVOLTAR"_s);
    PageControl1->setCornerWidget(SBVoltar, Qt::TopRightCorner);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(PageControl1);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFmIndice::PageControl1Change);
    connect(SBVoltar, &QToolButton::clicked, this, &TFmIndice::SBVoltarClick);
    tamanhoInicial(0.7, 0.75);
}

TFmIndicePagina *TFmIndice::paginaAtual() const
{
    // Tab 1 is the daily page, any other the monthly one.
    return PageControl1->currentIndex() == 1 ? pagDiario : pagMensal;
}

// No other page while a figure is being typed.
void TFmIndice::PageControl1Change(int pagina)
{
    // m_pagina still holds the tab shown before this change.
    TFmIndicePagina *antes = m_pagina == 1 ? pagDiario : pagMensal;
    if (antes->tblFigura.isEditing()) {
        {
            // Blocked so that putting the old tab back does not re-enter this handler.
            const QSignalBlocker b(PageControl1);
            PageControl1->setCurrentIndex(m_pagina);
        }
        dialogos().erro(u"Não será possível mudar de ficha.\rCadastro de índices em edição."_s);
        return;
    }
    m_pagina = pagina;
    // The page now shown is activated.
    paginaAtual()->FormActivate();
}

void TFmIndice::SBVoltarClick()
{
    close();
}

bool TFmIndice::FormCloseQuery()
{
    // The focus leaves the grid, so that a figure being typed is not lost.
    if (QLineEdit *parada = paginaAtual()->Edit1)
        parada->setFocus();
    // Each page with a figure in edit is settled in turn; any refusal or cancel keeps the screen
    // open.
    for (TFmIndicePagina *p : {pagMensal, pagDiario}) {
        if (!p->tblFigura.isEditing())
            continue;
        // An edit with nothing changed is dropped without asking.
        if (!p->Alterada()) {
            p->SBIgnorarClick();
            continue;
        }
        switch (dialogos().pergunta3(msg::SalvarAntesDeVoltar)) {
        case Resposta::Sim:
            // A failed save keeps the screen open.
            if (!p->Grava())
                return false;
            break;
        case Resposta::Nao:
            p->SBIgnorarClick();
            break;
        case Resposta::Cancelar:
            // Cancel keeps the screen open and puts the focus back in the edit.
            p->focaEdicao();
            return false;
        }
    }
    return true;
}

void TFmIndice::done(int r)
{
    // m_fechado makes the close query and the pages' FormClose run only once, even if done is
    // called again.
    if (!m_fechado) {
        if (!FormCloseQuery())
            return;
        m_fechado = true;
        pagMensal->FormClose();
        pagDiario->FormClose();
    }
    Tela::done(r);
}

} // namespace tvx
