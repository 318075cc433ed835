/*
 * Builds the audit viewer: three filter groups (user, period, kind of action) above a read-only,
 * single-row grid, with buttons to purge and to print. Each filter change ends in OpenQuery.
 * MontaPeriodo first writes the dates into m_filtro, and escolheTipo writes the user and kind.
 * OpenQuery then rebuilds qryLog through MontaConsultaAuditoria, recounts the rows and reloads the
 * model. The count m_quantidade, together with the session's rights, decides in ChecaEstado
 * whether purge and print are enabled. The first show that the application requests runs
 * FormActivate once, which loads the user names and opens the whole trail. Purging goes through
 * TFmDelAudi and PurgaAuditoria; printing goes through TFRlAudi with the same filter.
 */
#include "users/auditoria/fmaudi.h"

#include "data/relogio.h"
#include "data/sessao.h"
#include "reports/frame/destino.h"
#include "store/errors.h"
#include "store/table.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/gradetabela.h"
#include "ui/ocupado.h"
#include "users/auditoria/fmdelaudi.h"
#include "users/auditoria/rlaudi.h"
#include "users/usuarios/usuarios.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;
using store::StoreError;

namespace {

// Help text handed to montaMoldura together with the frame's title.
const QString kDica =
    u"A auditoria informa o que cada usuário do sistema executou. O acompanhamento pode ser feito definindo-se o "
    "período, a tarefa e/ou usuário. Para que as tarefas executadas sejam gravadas na auditoria, é preciso que esta "
    "opção esteja configurada na ficha do usuário desejado."_s;

// The kinds of action, in the order of their codes.
const QStringList kTarefas = {u"Inclusões"_s,        u"Alterações"_s,         u"Remoções"_s,
                              u"Entradas no sistema"_s, u"Saídas do sistema"_s, u"Erros operacionais"_s};

// Puts each radio button in a group, and a QButtonGroup is exclusive by default, so one choice per
// filter stays checked.
QRadioButton *radio(QWidget *pai, const QString &nome, const QString &texto, QButtonGroup *grupo)
{
    auto *r = new QRadioButton(texto, pai);
    r->setObjectName(nome);
    grupo->addButton(r);
    return r;
}

// Shows the date as day/month/year and offers a calendar popup for picking the day.
QDateEdit *campoData(QWidget *pai, const QString &nome)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(nome);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    d->setCalendarPopup(true);
    return d;
}

} // namespace

// Builds and wires the widgets but runs no query; the list first opens in FormActivate. The
// defaults below are set before their change signals are connected, so setting them triggers no
// query.
TFmAudi::TFmAudi(store::Database &db, QWidget *parent) : TelaLista(parent), qryLog(db), m_db(db)
{
    SBExcluir = adicionaBotao(u"SBExcluir"_s, u"Remover"_s, u"DELTBL"_s);
    SBImprimir = adicionaBotao(u"SBImprimir"_s, u"Imprimir"_s, u"PRNTBL"_s);
    connect(SBExcluir, &QToolButton::clicked, this, &TFmAudi::SBExcluirClick);
    connect(SBImprimir, &QToolButton::clicked, this, &TFmAudi::SBImprimirClick);

    auto *corpo = new QWidget(this);
    auto *filtros = new QHBoxLayout;

    GroupBox3 = new QGroupBox(u"Usuário"_s, corpo);
    auto *gUsuario = new QButtonGroup(GroupBox3);
    rdbTodos = radio(GroupBox3, u"rdbTodos"_s, u"&Todos"_s, gUsuario);
    rdbSel = radio(GroupBox3, u"rdbSel"_s, u"&Somente:"_s, gUsuario);
    cmbUsuario = new QComboBox(GroupBox3);
    cmbUsuario->setObjectName(u"cmbUsuario"_s);
    cmbUsuario->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbUsuario->setMinimumContentsLength(18);
    auto *lUsuario = new QGridLayout(GroupBox3);
    lUsuario->addWidget(rdbTodos, 0, 0, 1, 2);
    lUsuario->addWidget(rdbSel, 1, 0);
    lUsuario->addWidget(cmbUsuario, 1, 1);
    lUsuario->setRowStretch(2, 1);

    GroupBox1 = new QGroupBox(u"Período"_s, corpo);
    auto *gPeriodo = new QButtonGroup(GroupBox1);
    chkTodosDias = radio(GroupBox1, u"chkTodosDias"_s, u"Todos os &dias"_s, gPeriodo);
    chkDeAte = radio(GroupBox1, u"chkDeAte"_s, u"D&e:"_s, gPeriodo);
    tmrInicio = campoData(GroupBox1, u"tmrInicio"_s);
    tmrFim = campoData(GroupBox1, u"tmrFim"_s);
    chkMes = radio(GroupBox1, u"chkMes"_s, u"&Mês:"_s, gPeriodo);
    cmbMeses = new QComboBox(GroupBox1);
    cmbMeses->setObjectName(u"cmbMeses"_s);
    // Index m-1 holds month m with its first letter capitalised; MontaPeriodo relies on this when
    // it adds 1 to the current index.
    for (int m = 1; m <= 12; ++m) {
        const QString mes = LocaleBr().standaloneMonthName(m);
        cmbMeses->addItem(mes.left(1).toUpper() + mes.mid(1));
    }
    auto *lPeriodo = new QGridLayout(GroupBox1);
    lPeriodo->addWidget(chkTodosDias, 0, 0, 1, 4);
    lPeriodo->addWidget(chkDeAte, 1, 0);
    lPeriodo->addWidget(tmrInicio, 1, 1);
    lPeriodo->addWidget(new QLabel(u"até"_s, GroupBox1), 1, 2);
    lPeriodo->addWidget(tmrFim, 1, 3);
    lPeriodo->addWidget(chkMes, 2, 0);
    lPeriodo->addWidget(cmbMeses, 2, 1);
    lPeriodo->setColumnStretch(4, 1);

    // The items follow the code order, so item i stands for code i+1 (see escolheTipo).
    GroupBox2 = new QGroupBox(u"Tarefa"_s, corpo);
    auto *gTarefa = new QButtonGroup(GroupBox2);
    chkTodosProced = radio(GroupBox2, u"chkTodosProced"_s, u"T&odas"_s, gTarefa);
    rdbProced = radio(GroupBox2, u"rdbProced"_s, u"So&mente:"_s, gTarefa);
    cmbProced = new QComboBox(GroupBox2);
    cmbProced->setObjectName(u"cmbProced"_s);
    cmbProced->addItems(kTarefas);
    auto *lTarefa = new QGridLayout(GroupBox2);
    lTarefa->addWidget(chkTodosProced, 0, 0, 1, 2);
    lTarefa->addWidget(rdbProced, 1, 0);
    lTarefa->addWidget(cmbProced, 1, 1);
    lTarefa->setRowStretch(2, 1);

    filtros->addWidget(GroupBox3);
    filtros->addWidget(GroupBox1);
    filtros->addWidget(GroupBox2);
    filtros->addStretch();

    DBGrid1 = new QTableView(corpo);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The model is keyed on SeqLog; chave and posiciona use that key to find the selected row
    // again after a purge reloads the list.
    m_modelo = new ModeloTabela(qryLog, {u"SeqLog"_s}, this);
    m_modelo->adicionaColuna(u"Data"_s, u"Data"_s, FormatoColuna::Data);
    m_modelo->adicionaColuna(u"Hora"_s, u"Hora"_s, FormatoColuna::Hora);
    m_modelo->adicionaColuna(u"Nome"_s, u"Usuário"_s);
    m_modelo->adicionaColuna(u"Transacao"_s, u"Tarefa executada"_s);
    DBGrid1->setModel(m_modelo);
    // Moving the current row re-checks which buttons are enabled.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ChecaEstado(); });

    auto *v = new QVBoxLayout(corpo);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(filtros);
    v->addWidget(DBGrid1, 1);
    montaMoldura(corpo, u"Auditoria"_s, kDica);

    // Creation: every kind, the whole period, today in the from-to dates,
    // the current month in the month list.
    cmbProced->setCurrentIndex(0);
    // The from-to fields and the month list start on today, but the period in use stays the whole
    // trail until the user picks another option.
    const QDate hoje = Relogio::hoje();
    tmrInicio->setDate(hoje);
    tmrFim->setDate(hoje);
    cmbMeses->setCurrentIndex(hoje.month() - 1);

    // clicked is emitted only by user action, not by setChecked, so the setChecked calls in
    // FormActivate do not reach these handlers.
    connect(rdbTodos, &QRadioButton::clicked, this, [this] {
        cmbUsuario->setEnabled(false);
        OpenQuery();
    });
    connect(rdbSel, &QRadioButton::clicked, this, [this] {
        cmbUsuario->setEnabled(true);
        OpenQuery();
    });
    // activated fires only on a user choice, even when the same name is chosen again. It reruns
    // the query only while "Somente" is chosen, since otherwise the name is not part of the
    // filter.
    connect(cmbUsuario, &QComboBox::activated, this, [this] {
        if (rdbSel->isChecked())
            OpenQuery();
    });
    // Each period option goes through MontaPeriodo, which sets the dates and enables only that
    // option's inputs before requerying.
    for (QRadioButton *r : {chkTodosDias, chkDeAte, chkMes})
        connect(r, &QRadioButton::clicked, this, &TFmAudi::MontaPeriodo);
    // Unlike activated, currentIndexChanged also fires on programmatic changes, so the month check
    // keeps it quiet unless the month option is in use.
    connect(cmbMeses, &QComboBox::currentIndexChanged, this, [this] {
        if (chkMes->isChecked())
            MontaPeriodo();
    });
    // dateChanged fires on each accepted edit, so while "De" is chosen the list is rebuilt after
    // every change to either date.
    for (QDateEdit *d : {tmrInicio, tmrFim})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (chkDeAte->isChecked())
                MontaPeriodo();
        });
    connect(chkTodosProced, &QRadioButton::clicked, this, [this] {
        cmbProced->setEnabled(false);
        OpenQuery();
    });
    connect(rdbProced, &QRadioButton::clicked, this, [this] {
        cmbProced->setEnabled(true);
        OpenQuery();
    });
    // Only a chosen kind narrows the list; while "Todas" is checked, the combo's index is ignored
    // by escolheTipo.
    connect(cmbProced, &QComboBox::currentIndexChanged, this, [this] {
        if (rdbProced->isChecked())
            OpenQuery();
    });
    tamanhoInicial(0.7, 0.75);
}

TFmAudi::~TFmAudi() = default;

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Only shows that the application requests reach FormActivate, which itself runs just
// once.
void TFmAudi::showEvent(QShowEvent *e)
{
    TelaLista::showEvent(e);
    if (!e->spontaneous())
        FormActivate();
}

// The column fractions depend on the grid's width, so they are recomputed on every resize.
void TFmAudi::resizeEvent(QResizeEvent *e)
{
    TelaLista::resizeEvent(e);
    CorrigirLarguraGrid();
}

// The list of names: the trail names its users by name.
void TFmAudi::carregaUsuarios()
{
    cmbUsuario->clear();
    try {
        // The names come from the pair's second member, and the list is filled in the order
        // UsuariosPorNome gives. A StoreError leaves the list as far as it was filled.
        for (const auto &usuario : UsuariosPorNome(m_db))
            cmbUsuario->addItem(usuario.second);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    // Preselects the session's user. findText gives -1 when the name is absent, and qMax turns
    // that into the first entry.
    cmbUsuario->setCurrentIndex(qMax(0, cmbUsuario->findText(Sessao->NomeUsuario)));
}

// The first activation opens on the whole trail of every user and kind.
void TFmAudi::FormActivate()
{
    // The guard keeps the user's filter choices when the window is shown again.
    if (m_ativado)
        return;
    m_ativado = true;
    CursorOcupado ocupado;
    carregaUsuarios();
    rdbTodos->setChecked(true);
    chkTodosDias->setChecked(true);
    chkTodosProced->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{cmbUsuario, cmbProced, cmbMeses, tmrInicio, tmrFim})
        w->setEnabled(false);
    OpenQuery();
    CorrigirLarguraGrid();
}

void TFmAudi::escolheTipo()
{
    // For example, "Remoções" is index 2, giving code 3; "Todas" gives 0. An unchecked "Somente"
    // leaves the name empty, meaning every user.
    m_filtro.TipoTrans = rdbProced->isChecked() ? cmbProced->currentIndex() + 1 : 0;
    m_filtro.Nome = rdbSel->isChecked() ? cmbUsuario->currentText() : QString();
}

void TFmAudi::OpenQuery()
{
    escolheTipo();
    try {
        // The rows and their count come from two separate reads of the same filter. On a
        // StoreError the count drops to 0, which disables purge and print.
        MontaConsultaAuditoria(qryLog, m_filtro);
        m_quantidade = ContaAuditoria(m_db, m_filtro);
        m_modelo->recarrega();
    } catch (const StoreError &e) {
        m_quantidade = 0;
        dialogos().erro(e.message());
    }
    // Selects the first row so a listed row is always current when the list is not empty.
    if (m_modelo->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_modelo->index(0, 0));
    ChecaEstado();
}

void TFmAudi::MontaPeriodo()
{
    if (chkMes->isChecked()) {
        // The month is always taken in the current year. For example, February 2024 gives
        // 2024-02-01 and, through addDays(29 - 1), 2024-02-29.
        const QDate inicio(Relogio::hoje().year(), cmbMeses->currentIndex() + 1, 1);
        m_filtro.DataIni = inicio;
        m_filtro.DataFim = inicio.addDays(inicio.daysInMonth() - 1);
    } else if (chkDeAte->isChecked()) {
        m_filtro.DataIni = tmrInicio->date();
        m_filtro.DataFim = tmrFim->date();
    } else {
        m_filtro.DataIni = QDate(1900, 1, 1);
        m_filtro.DataFim = QDate(2100, 1, 1);
    }
    cmbMeses->setEnabled(chkMes->isChecked());
    tmrInicio->setEnabled(chkDeAte->isChecked());
    tmrFim->setEnabled(chkDeAte->isChecked());
    OpenQuery();
}

// Purging needs a supervisor and a listed row; printing a listed row, the
// print right and no report under way.
void TFmAudi::ChecaEstado()
{
    TelaLista::ChecaEstado();
    // m_quantidade counts the filtered rows, yet PurgaAuditoria receives only the day and ignores
    // the user and kind filters.
    SBExcluir->setEnabled(m_quantidade > 0 && Sessao->Supervisor);
    SBImprimir->setEnabled(m_quantidade > 0 && Sessao->pode(Sessao->Imprimir) && Sessao->ImpressaoLivre);
}

// Date, time, user and the action, the last taking what is left.
void TFmAudi::CorrigirLarguraGrid()
{
    // Gives the date, time and user columns 35, 23 and 90 parts of 312 of the grid's width; the
    // stretched last column takes the rest.
    AjustaColunas(DBGrid1, {35.0 / 312, 23.0 / 312, 90.0 / 312});
}

void TFmAudi::SBExcluirClick()
{
    // Repeats the conditions from ChecaEstado because the slot is public and can be called while
    // the button is disabled.
    if (!Sessao->Supervisor || m_quantidade == 0)
        return;
    QString texto;
    {
        // The dialog lives in its own block, so it is gone before any message or confirmation
        // appears.
        TFmDelAudi dialogo(this);
        texto = dialogo.Executa();
    }
    // A cancelled dialog clears its field, and Executa then returns the blank mask text.
    if (texto == TFmDelAudi::kSemData)
        return;
    // The dialog already refuses an invalid date on OK, but the text is parsed again here and
    // checked before use.
    const QDate dia = LeData(texto);
    if (!dia.isValid()) {
        dialogos().erro(u"A remoção de auditoria foi cancelada.\r"_s + texto + u" é uma data inválida."_s);
        return;
    }
    if (!dialogos().confirma(u"Serão removidos todos os registros de Auditoria\r até o dia "_s + texto
                             + u". Confirma remoção ?"_s))
        return;

    // OpenQuery moves the selection to the first row, so the key of the current row is taken first
    // and searched for again after the reload. If that row was purged, posiciona gives a negative
    // line and the first row stays selected.
    const QModelIndex atual = DBGrid1->currentIndex();
    const QVariantList marcada = atual.isValid() ? m_modelo->chave(atual.row()) : QVariantList();
    ResultadoPurga r;
    QString falha;
    {
        CursorOcupado ocupado;
        try {
            // The purge is all or nothing. A failure is only stored here, so the list is reloaded
            // either way and the message comes after the busy cursor is gone.
            r = PurgaAuditoria(m_db, dia);
        } catch (const StoreError &e) {
            falha = e.message();
        }
        OpenQuery();
        if (!marcada.isEmpty())
            if (const int linha = m_modelo->posiciona(marcada); linha >= 0)
                DBGrid1->setCurrentIndex(m_modelo->index(linha, 0));
    }
    // Runs again after the reload because the count may have dropped to 0.
    ChecaEstado();
    // The user learns what was done, and above all what was not.
    if (!falha.isEmpty())
        dialogos().erro(u"Nenhum registro de auditoria foi removido.\r"_s + falha);
    else if (r.restantes > 0)
        dialogos().informacao(u"Foram removidos %1 registro(s) de auditoria.\r%2 registro(s) até o dia %3 ficaram, "
                              "gravados depois de um registro de data posterior."_s
                                  .arg(r.removidos)
                                  .arg(r.restantes)
                                  .arg(texto));
    else
        dialogos().informacao(u"Foram removidos %1 registro(s) de auditoria."_s.arg(r.removidos));
}

void TFmAudi::SBImprimirClick()
{
    // The enabled state already combines the count, the print right and the print-free flag, so it
    // serves as the guard.
    if (!SBImprimir->isEnabled())
        return;
    {
        // ChecaEstado runs while ImpressaoOcupada is alive and again after it is gone, so the
        // buttons follow whatever state it sets for the length of the print.
        ImpressaoOcupada ocupada;
        ChecaEstado();
        TFrmRlDestino destino(this);
        // A negative choice means no destination was picked, and nothing is built.
        const int escolha = EscolheDestino(destino);
        if (escolha >= 0) {
            std::unique_ptr<TFRlAudi> rel;
            {
                CursorOcupado ocupado;
                // The report is built from the same m_filtro, so it prints exactly the listed
                // rows. It is built under a busy cursor but run without one, and it is freed at
                // the end of this block.
                rel = std::make_unique<TFRlAudi>(m_db, m_filtro);
            }
            rel->Executa(escolha);
        }
    }
    ChecaEstado();
}

} // namespace tvx
