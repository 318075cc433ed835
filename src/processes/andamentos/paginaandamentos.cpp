/*
 * A page of the process screen (TFrmProcAnd) that lists the steps of the process shown and edits
 * one at a time, optionally as an annotation in a user's diary. The list comes from a joined query
 * shown through ModeloTabela. While browsing, the selected step is read by key from tblAgenda.
 * Adding and changing go through the shared buffer Dados->Tbl2Agenda. m_modo decides which of the
 * two the controls show and whether estadoNavegando or Checa2EstadoTb sets the buttons. The tables
 * open lazily in abreTabelas, and each toolbar button mirrors a twin on the process page in look
 * and, while browsing, in enabled state.
 */
#include "processes/andamentos/paginaandamentos.h"

#include "agenda/calculadora/fmcalcdt.h"
#include "agenda/diario/anotacao.h"
#include "data/dados.h"
#include "data/mensagens.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "processes/procand/catalogorapido.h"
#include "processes/procand/fmprocand.h"
#include "processes/travas.h"
#include "store/errors.h"
#include "store/query.h"
#include "store/table.h"
#include "ui/ajudantes/ajudantes.h"
#include "ui/ajudantes/atalhos.h"
#include "ui/ajudantes/dica.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/gradetabela.h"
#include "ui/icones.h"
#include "ui/ocupado.h"
#include "ui/tela.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <optional>
#include <vector>

namespace tvx {

using namespace Qt::StringLiterals;
using store::Condition;
using store::StoreError;
using store::Table;

namespace {

const QString kDicaAndamentos =
    u"Registre aqui os andamentos do processo escolhido na lista. Marque Agenda/Pauta para colocar uma "
    "audiência, um prazo ou um compromisso na agenda de um usuário, com aviso antecipado e controle de "
    "execução; o botão da calculadora conta os dias de um prazo."_s;

// The LEFT JOINs keep steps that have no Agenda row or no procedure, with empty columns. Ordering
// by date, time and then key keeps steps with the same moment in a fixed order.
const QString kListaSql =
    u"SELECT p.SeqAge AS SeqAge, p.Data AS Data, a.HoraAndam AS HoraAndam, pr.Descricao AS Procedimento, "
    "p.Gerou AS Gerou FROM ProcAnd p LEFT JOIN Agenda a ON a.SeqAgenda = p.SeqAge "
    "LEFT JOIN Procedim pr ON pr.SeqProcedimento = a.SeqProcedi "
    "WHERE p.SeqProcesso = :SeqProcesso ORDER BY p.Data, a.HoraAndam, p.SeqAge"_s;

// A flat tool button with an object name and hint, and a glyph only when one is given.
QToolButton *botao(QWidget *pai, const QString &nome, const QString &dica, const QString &glifo = {})
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    if (!glifo.isEmpty())
        DefineGlifo(b, glifo);
    return b;
}

// Gives a page button the picture, caption and hint of its process-page twin.
void copiaGemeo(QToolButton *b, const QToolButton *twin)
{
    b->setToolTip(twin->toolTip());
    b->setIcon(twin->icon());
    b->setIconSize(twin->iconSize());
    b->setText(twin->text());
    b->setToolButtonStyle(twin->toolButtonStyle());
}

} // namespace

// The process page sets its buttons' pictures after making this page.
void TPaginaAndamentos::copiaGemeos()
{
    // m_gemeos holds each page button with its process-page twin, filled by gemeo().
    for (const auto &[meu, dele] : m_gemeos)
        copiaGemeo(meu, dele);
}

// The button starts without picture or hint; copiaGemeos() fills them in once the twin has its
// own.
QToolButton *TPaginaAndamentos::gemeo(const QString &nome, QToolButton *twin)
{
    auto *b = botao(this, nome, {});
    m_gemeos.append(qMakePair(b, twin));
    return b;
}

TPaginaAndamentos::TPaginaAndamentos(TFrmProcAnd &tela, QWidget *parent) : QWidget(parent), m_tela(tela)
{
    setObjectName(u"paginaAndamentos"_s);
    montaTela();
}

TPaginaAndamentos::~TPaginaAndamentos() = default;

// ---- layout ---------------------------------------------------------------------------

void TPaginaAndamentos::montaTela()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);

    // The toolbar: moves in the process list, the entry's operations, other screens.
    auto *barra = new QHBoxLayout;
    btn2First = gemeo(u"btn2First"_s, m_tela.btnFirst);
    btn2Prior = gemeo(u"btn2Prior"_s, m_tela.btnPrior);
    btn2Next = gemeo(u"btn2Next"_s, m_tela.btnNext);
    btn2Last = gemeo(u"btn2Last"_s, m_tela.btnLast);
    btn2Novo = gemeo(u"btn2Novo"_s, m_tela.btnNovo);
    btn2Edita = gemeo(u"btn2Edita"_s, m_tela.btnEdita);
    btn2Salva = gemeo(u"btn2Salva"_s, m_tela.btnSalva);
    btn2Cancela = gemeo(u"btn2Cancela"_s, m_tela.btnCancela);
    btn2Remove = gemeo(u"btn2Remove"_s, m_tela.btnRemove);
    btn2Imprimir = gemeo(u"btn2Imprimir"_s, m_tela.btnImprimir);
    SBAtalho2 = gemeo(u"SBAtalho2"_s, m_tela.SBAtalho);
    btn2Cliente = gemeo(u"btn2Cliente"_s, m_tela.btnCliente);
    btn2ContaCor = gemeo(u"btn2ContaCor"_s, m_tela.btnContaCor);
    btn2Honorario = gemeo(u"btn2Honorario"_s, m_tela.btnHonorario);
    btn2Pauta = gemeo(u"btn2Pauta"_s, m_tela.btnPauta);
    btn2Usuario = gemeo(u"btn2Usuario"_s, m_tela.btnUsuario);
    btn2Indice = gemeo(u"btn2Indice"_s, m_tela.btnIndice);
    SBDica2 = gemeo(u"SBDica2"_s, m_tela.SBDica);
    btn2Sai = gemeo(u"btn2Sai"_s, m_tela.btnSai);
    // The groups appear left to right, each followed by 12 pixels of space.
    const QList<QList<QToolButton *>> grupos = {
        {btn2First, btn2Prior, btn2Next, btn2Last},
        {btn2Novo, btn2Edita, btn2Salva, btn2Cancela, btn2Remove},
        {btn2Imprimir, SBAtalho2},
        {btn2Cliente, btn2ContaCor, btn2Honorario, btn2Pauta, btn2Usuario, btn2Indice},
    };
    for (const auto &g : grupos) {
        for (QToolButton *b : g)
            barra->addWidget(b);
        barra->addSpacing(12);
    }
    // The hint and exit buttons are pushed to the far right.
    barra->addStretch();
    barra->addWidget(SBDica2);
    barra->addWidget(btn2Sai);
    raiz->addLayout(barra);

    auto *cabecalho = new QHBoxLayout;
    auto *rotProc = new QLabel(u"Processo:"_s, this);
    edt2Processo = new QLineEdit(this);
    edt2Processo->setObjectName(u"edt2Processo"_s);
    edt2Processo->setReadOnly(true);
    edt2Processo->setFocusPolicy(Qt::NoFocus);
    // The field is only for display and takes the width of the process page's own process field.
    edt2Processo->setFixedWidth(m_tela.edtProcesso->sizeHint().width());
    cabecalho->addWidget(rotProc);
    cabecalho->addWidget(edt2Processo);
    cabecalho->addStretch();
    raiz->addLayout(cabecalho);

    // The step list sits on the left and the step's form on the right, in a 2:3 ratio (see the
    // stretch factors below).
    auto *divisor = new QSplitter(Qt::Horizontal, this);
    raiz->addWidget(divisor, 1);

    // The entry list.
    grdPautas = new QTableView(divisor);
    grdPautas->setObjectName(u"grdPautas"_s);
    grdPautas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPautas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPautas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPautas->verticalHeader()->hide();
    grdPautas->horizontalHeader()->setStretchLastSection(true);
    // A single, read-only row selection. Clicking a row is the way to show another step.
    grdPautas->viewport()->setCursor(Qt::PointingHandCursor);

    auto *direita = new QWidget(divisor);
    auto *colDireita = new QVBoxLayout(direita);
    colDireita->setContentsMargins(0, 0, 0, 0);

    // The entry itself.
    GroupBox4 = new QGroupBox(u"Andamento"_s, direita);
    GroupBox4->setObjectName(u"GroupBox4"_s);
    auto *formA = new QGridLayout(GroupBox4);
    cbxProced = new QComboBox(GroupBox4);
    cbxProced->setObjectName(u"cbxProced"_s);
    cbxProced->setMinimumContentsLength(24);
    cbxProced->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    btnProcedimento = botao(GroupBox4, u"btnProcedimento"_s, u"Cadastrar novo Procedimento"_s, u"ADD2"_s);
    dtmDataA = new QDateEdit(GroupBox4);
    dtmDataA->setObjectName(u"dtmDataA"_s);
    dtmDataA->setCalendarPopup(true);
    dtmDataA->setDisplayFormat(u"dd/MM/yyyy"_s);
    dtmHoraA = new QTimeEdit(GroupBox4);
    dtmHoraA->setObjectName(u"dtmHoraA"_s);
    dtmHoraA->setDisplayFormat(u"HH:mm"_s);
    // pnlDataAnd and pnlHora show the step's date and time while browsing. Editing swaps them for
    // dtmDataA and dtmHoraA.
    pnlDataAnd = new QLabel(GroupBox4);
    pnlDataAnd->setObjectName(u"pnlDataAnd"_s);
    pnlHora = new QLabel(GroupBox4);
    pnlHora->setObjectName(u"pnlHora"_s);
    for (QLabel *l : {pnlDataAnd, pnlHora}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        // Wide enough for a dd/MM/yyyy date plus 12 pixels.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(u"00/00/0000"_s) + 12);
    }
    DBMemo1 = new QPlainTextEdit(GroupBox4);
    DBMemo1->setObjectName(u"DBMemo1"_s);
    DBMemo1->setTabChangesFocus(true);
    btnZoomOn = botao(GroupBox4, u"btnZoomOn"_s, u"Aumentar campo descrição"_s, u"ZoomOnDescr"_s);
    btnZoomOff = botao(GroupBox4, u"btnZoomOff"_s, u"Diminuir campo descrição"_s, u"ZoomOffDescr"_s);
    // Only one of the two zoom buttons shows at a time; btnZoomClick swaps them.
    btnZoomOff->hide();
    auto *linhaProc = new QHBoxLayout;
    linhaProc->addWidget(cbxProced, 1);
    linhaProc->addWidget(btnProcedimento);
    auto *linhaData = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(dtmDataA), static_cast<QWidget *>(pnlDataAnd)})
        linhaData->addWidget(w);
    linhaData->addSpacing(12);
    linhaData->addWidget(new QLabel(u"Hora:"_s, GroupBox4));
    linhaData->addWidget(dtmHoraA);
    linhaData->addWidget(pnlHora);
    linhaData->addStretch();
    linhaData->addWidget(btnZoomOn);
    linhaData->addWidget(btnZoomOff);
    formA->addWidget(new QLabel(u"Procedimento:"_s, GroupBox4), 0, 0);
    formA->addLayout(linhaProc, 0, 1);
    formA->addWidget(new QLabel(u"Data:"_s, GroupBox4), 1, 0);
    formA->addLayout(linhaData, 1, 1);
    formA->addWidget(new QLabel(u"Descrição:"_s, GroupBox4), 2, 0, Qt::AlignTop);
    formA->addWidget(DBMemo1, 2, 1);
    formA->setRowStretch(2, 1);
    colDireita->addWidget(GroupBox4, 1);

    // The annotation.
    GroupBox2 = new QGroupBox(u"Agenda/Pauta"_s, direita);
    GroupBox2->setObjectName(u"GroupBox2"_s);
    auto *formP = new QGridLayout(GroupBox2);
    chkPauta = new QCheckBox(u"Anotar na Agenda/Pauta"_s, GroupBox2);
    chkPauta->setObjectName(u"chkPauta"_s);
    lucUsuario = new QComboBox(GroupBox2);
    lucUsuario->setObjectName(u"lucUsuario"_s);
    lucUsuario->setMinimumContentsLength(20);
    lucUsuario->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Each radio button's id is its type code, so checkedId() is the annotation type itself, or -1
    // when none is checked.
    rgpTipo = new QButtonGroup(GroupBox2);
    rgpTipo->setObjectName(u"rgpTipo"_s);
    auto *linhaTipo = new QHBoxLayout;
    for (int tipo : {int(TipoAudiencia), int(TipoPrazo), int(TipoCompromisso)}) {
        auto *r = new QRadioButton(TipoCalc(tipo), GroupBox2);
        r->setObjectName(u"rgpTipo"_s + QString::number(tipo));
        rgpTipo->addButton(r, tipo);
        linhaTipo->addWidget(r);
    }
    linhaTipo->addStretch();
    dtmDataP = new QDateEdit(GroupBox2);
    dtmDataP->setObjectName(u"dtmDataP"_s);
    dtmDataP->setCalendarPopup(true);
    dtmDataP->setDisplayFormat(u"dd/MM/yyyy"_s);
    dtmHoraP = new QTimeEdit(GroupBox2);
    dtmHoraP->setObjectName(u"dtmHoraP"_s);
    dtmHoraP->setDisplayFormat(u"HH:mm"_s);
    edtDataP = new QLineEdit(GroupBox2);
    edtDataP->setObjectName(u"edtDataP"_s);
    edtHoraP = new QLineEdit(GroupBox2);
    edtHoraP->setObjectName(u"edtHoraP"_s);
    // Read-only text that stands in for the date and time pickers when there is no annotation.
    for (QLineEdit *e : {edtDataP, edtHoraP}) {
        e->setReadOnly(true);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 12);
    }
    btnCalc = botao(GroupBox2, u"btnCalc"_s, u"Calcular prazo"_s, u"CALCPRAZO"_s);
    dbmNota = new QPlainTextEdit(GroupBox2);
    dbmNota->setObjectName(u"dbmNota"_s);
    dbmNota->setTabChangesFocus(true);
    // Three lines of text tall.
    dbmNota->setFixedHeight(dbmNota->fontMetrics().lineSpacing() * 3 + 12);
    chkAviso = new QCheckBox(u"Avisar com antecedência de"_s, GroupBox2);
    chkAviso->setObjectName(u"chkAviso"_s);
    spnAviso = new QSpinBox(GroupBox2);
    spnAviso->setObjectName(u"spnAviso"_s);
    // The limit starts at the hours maximum because the unit combo starts at its first item,
    // Horas.
    spnAviso->setRange(0, MaximoAviso(UnidadeAviso::Horas));
    cmbTempoAviso = new QComboBox(GroupBox2);
    cmbTempoAviso->setObjectName(u"cmbTempoAviso"_s);
    // The item order must follow UnidadeAviso, because the combo's index is cast to that enum.
    cmbTempoAviso->addItems({u"Horas"_s, u"Minutos"_s, u"Dias"_s});
    chkExecucao = new QCheckBox(u"Perguntar se foi executado"_s, GroupBox2);
    chkExecucao->setObjectName(u"chkExecucao"_s);

    auto *linhaUsu = new QHBoxLayout;
    linhaUsu->addWidget(chkPauta);
    linhaUsu->addSpacing(12);
    linhaUsu->addWidget(new QLabel(u"Usuário:"_s, GroupBox2));
    linhaUsu->addWidget(lucUsuario, 1);
    auto *linhaQuando = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(dtmDataP), static_cast<QWidget *>(edtDataP),
                       static_cast<QWidget *>(btnCalc)})
        linhaQuando->addWidget(w);
    linhaQuando->addSpacing(12);
    linhaQuando->addWidget(new QLabel(u"Hora:"_s, GroupBox2));
    linhaQuando->addWidget(dtmHoraP);
    linhaQuando->addWidget(edtHoraP);
    linhaQuando->addStretch();
    auto *linhaAviso = new QHBoxLayout;
    linhaAviso->addWidget(chkAviso);
    linhaAviso->addWidget(spnAviso);
    linhaAviso->addWidget(cmbTempoAviso);
    linhaAviso->addSpacing(12);
    linhaAviso->addWidget(chkExecucao);
    linhaAviso->addStretch();
    formP->addLayout(linhaUsu, 0, 0, 1, 2);
    formP->addWidget(new QLabel(u"Tipo:"_s, GroupBox2), 1, 0);
    formP->addLayout(linhaTipo, 1, 1);
    formP->addWidget(new QLabel(u"Data:"_s, GroupBox2), 2, 0);
    formP->addLayout(linhaQuando, 2, 1);
    formP->addWidget(new QLabel(u"Nota:"_s, GroupBox2), 3, 0, Qt::AlignTop);
    formP->addWidget(dbmNota, 3, 1);
    formP->addLayout(linhaAviso, 4, 0, 1, 2);
    colDireita->addWidget(GroupBox2);

    divisor->setStretchFactor(0, 2);
    divisor->setStretchFactor(1, 3);

    mmoDicaAnd = new PainelDica(kDicaAndamentos, this);
    mmoDicaAnd->setObjectName(u"mmoDicaAnd"_s);
    raiz->addWidget(mmoDicaAnd);

    StatusBar2 = new QStatusBar(this);
    StatusBar2->setObjectName(u"StatusBar2"_s);
    StatusBar2->setSizeGripEnabled(false);
    pnlEstado = new QLabel(StatusBar2);
    pnlEstado->setObjectName(u"pnlEstado"_s);
    pnlTotal = new QLabel(StatusBar2);
    pnlTotal->setObjectName(u"pnlTotal"_s);
    StatusBar2->addWidget(pnlEstado, 1);
    StatusBar2->addWidget(pnlTotal, 1);
    raiz->addWidget(StatusBar2);

    // Handlers.
    connect(btn2First, &QToolButton::clicked, &m_tela, &TFrmProcAnd::btnFirstClick);
    connect(btn2Prior, &QToolButton::clicked, &m_tela, &TFrmProcAnd::btnPriorClick);
    connect(btn2Next, &QToolButton::clicked, &m_tela, &TFrmProcAnd::btnNextClick);
    connect(btn2Last, &QToolButton::clicked, &m_tela, &TFrmProcAnd::btnLastClick);
    connect(btn2Novo, &QToolButton::clicked, this, &TPaginaAndamentos::btn2NovoClick);
    connect(btn2Edita, &QToolButton::clicked, this, &TPaginaAndamentos::btn2EditaClick);
    connect(btn2Salva, &QToolButton::clicked, this, &TPaginaAndamentos::btn2SalvaClick);
    connect(btn2Cancela, &QToolButton::clicked, this, &TPaginaAndamentos::btn2CancelaClick);
    connect(btn2Remove, &QToolButton::clicked, this, &TPaginaAndamentos::btn2RemoveClick);
    connect(btn2Imprimir, &QToolButton::clicked, &m_tela, &TFrmProcAnd::btnImprimirClick);
    connect(SBAtalho2, &QToolButton::clicked, this, &TPaginaAndamentos::SBAtalho2Click);
    connect(SBDica2, &QToolButton::clicked, this, &TPaginaAndamentos::SBDica2Click);
    connect(btn2Sai, &QToolButton::clicked, &m_tela, &TFrmProcAnd::btnSaiClick);
    connect(btn2Cliente, &QToolButton::clicked, &m_tela, &TFrmProcAnd::btnClienteClick);
    connect(btn2ContaCor, &QToolButton::clicked, &m_tela, &TFrmProcAnd::btnContaCorClick);
    connect(btn2Honorario, &QToolButton::clicked, &m_tela, &TFrmProcAnd::btnHonorarioClick);
    connect(btn2Pauta, &QToolButton::clicked, this, &TPaginaAndamentos::btn2PautaClick);
    connect(btn2Usuario, &QToolButton::clicked, &m_tela, &TFrmProcAnd::btnUsuarioClick);
    connect(btn2Indice, &QToolButton::clicked, &m_tela, &TFrmProcAnd::btnIndiceClick);
    connect(btnCalc, &QToolButton::clicked, this, &TPaginaAndamentos::btnCalcClick);
    connect(btnProcedimento, &QToolButton::clicked, this, &TPaginaAndamentos::btnProcedimentoClick);
    connect(btnZoomOn, &QToolButton::clicked, this, &TPaginaAndamentos::btnZoomClick);
    connect(btnZoomOff, &QToolButton::clicked, this, &TPaginaAndamentos::btnZoomClick);
    connect(chkPauta, &QCheckBox::clicked, this, &TPaginaAndamentos::chkPautaClick);
    connect(chkAviso, &QCheckBox::clicked, this, &TPaginaAndamentos::chkAvisoClick);
    connect(rgpTipo, &QButtonGroup::idClicked, this, &TPaginaAndamentos::rgpTipoClick);
    // The advance's limits follow its unit, so that no advance that is not a
    // time of day (25 hours, 70 minutes) reaches the reminder moment.
    connect(cmbTempoAviso, &QComboBox::currentIndexChanged, this, [this](int unidade) {
        // qMax keeps the -1 of a cleared combo from becoming a unit.
        spnAviso->setMaximum(MaximoAviso(UnidadeAviso(qMax(0, unidade))));
        spnAviso->setSingleStep(PassoAviso(UnidadeAviso(qMax(0, unidade))));
    });
}

// ---- openings -----------------------------------------------------------------------

void TPaginaAndamentos::abreTabelas()
{
    // Runs once. Later calls return at once.
    if (m_aberta)
        return;
    // The twins' pictures are copied only now, since the process page sets them after building
    // this page.
    copiaGemeos();
    store::Database &db = m_tela.db();
    tblAgenda = std::make_unique<Table>(db, u"Agenda"_s);
    tblAgenda->open();
    tblAtalho = std::make_unique<Table>(db, u"Atalho"_s);
    tblProcAnd = std::make_unique<store::Query>(db, kListaSql);
    // A key of 0 until a process is loaded by recarregaLista.
    tblProcAnd->setParam(u"SeqProcesso"_s, 0.0);
    // Rows are keyed by SeqAge, which seqDaLinha() and posiciona() use.
    m_modelo = new ModeloTabela(*tblProcAnd, {u"SeqAge"_s}, this);
    m_modelo->adicionaColuna(u"Data"_s, u"Data"_s, FormatoColuna::Data);
    m_modelo->adicionaColuna(u"Procedimento"_s, u"Procedimento"_s, FormatoColuna::Texto);
    m_modelo->adicionaColuna(u"Gerou"_s, u"Agenda"_s, FormatoColuna::Texto);
    grdPautas->setModel(m_modelo);
    grdPautas->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Connected after setModel(), which gives the view a new selection model.
    connect(grdPautas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TPaginaAndamentos::grdPautasMoveu);
    // Set before recarregaLookups, so an error there does not make the next call build the tables
    // again.
    m_aberta = true;
    recarregaLookups();
}

// The step kinds and the users, read again at each opening of the page.
void TPaginaAndamentos::recarregaLookups()
{
    store::Database &db = m_tela.db();
    // Refills a combo while keeping its current choice by key. A key that is gone leaves nothing
    // selected, since findData returns -1.
    auto enche = [&](QComboBox *combo, const QString &sql, const QString &chave, const QString &nome) {
        const QVariant atual = combo->currentData();
        combo->clear();
        store::Query q(db, sql);
        q.open();
        for (; !q.eof(); q.next())
            combo->addItem(q.asString(nome), q.asInteger(chave));
        combo->setCurrentIndex(combo->findData(atual));
    };
    enche(cbxProced, u"SELECT SeqProcedimento, Descricao FROM Procedim ORDER BY Descricao_ord"_s, u"SeqProcedimento"_s,
          u"Descricao"_s);
    enche(lucUsuario, u"SELECT SeqUsuario, Nome FROM Usuario ORDER BY Nome_ord"_s, u"SeqUsuario"_s, u"Nome"_s);
}

double TPaginaAndamentos::processoAtual() const
{
    return m_tela.ProcessoMostrado();
}

int TPaginaAndamentos::seqDaLinha() const
{
    const QModelIndex i = grdPautas->currentIndex();
    // 0 means no step: there is no model yet or no current row.
    if (!m_modelo || !i.isValid())
        return 0;
    return m_modelo->chave(i.row()).value(0).toInt();
}

// Reads the entries of the process shown again and puts the list on the
// entry asked for (its first entry when absent).
void TPaginaAndamentos::recarregaLista(int posicionarEm)
{
    // Nothing to reload before the tables are open.
    if (!m_aberta)
        return;
    m_processo = processoAtual();
    try {
        tblProcAnd->setParam(u"SeqProcesso"_s, m_processo);
        m_modelo->recarrega();
        // m_quantidade is reset before the count, so a failed count leaves 0 and the page behaves
        // as if the process had no steps.
        m_quantidade = 0;
        {
            store::Query conta(m_tela.db(), u"SELECT COUNT(*) AS N FROM ProcAnd WHERE SeqProcesso = :SeqProcesso"_s);
            conta.setParam(u"SeqProcesso"_s, m_processo);
            conta.open();
            m_quantidade = conta.asInteger(u"N"_s);
        }
        // A key that is absent from the list gives -1 and falls back to the first row. An empty
        // list ends with no current index.
        int linha = posicionarEm > 0 ? m_modelo->posiciona({posicionarEm}) : -1;
        if (linha < 0 && m_modelo->rowCount() > 0)
            linha = 0;
        // Signals are blocked so grdPautasMoveu does not fire during repositioning. The state is
        // refreshed explicitly just below.
        const QSignalBlocker b(grdPautas->selectionModel());
        if (linha >= 0) {
            grdPautas->setCurrentIndex(m_modelo->index(linha, 0));
            grdPautas->selectRow(linha);
            grdPautas->scrollTo(m_modelo->index(linha, 0));
        } else {
            grdPautas->setCurrentIndex({});
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    // These steps run even after an error, so the controls match whatever the list now holds.
    m_seqAtual = seqDaLinha();
    edt2Processo->setText(m_processo > 0 ? nroProcessoDe(m_processo) : QString());
    mostraEntrada();
}

void TPaginaAndamentos::grdPautasMoveu()
{
    // Row changes are ignored while a step is being added or changed.
    if (m_modo != Modo::Navegando)
        return;
    m_seqAtual = seqDaLinha();
    mostraEntrada();
    estadoNavegando();
}

QString TPaginaAndamentos::nroProcessoDe(double seqProcesso) const
{
    store::Query p(m_tela.db(), u"SELECT NroProcesso FROM Processo WHERE SeqProcesso = :SeqProcesso"_s);
    p.setParam(u"SeqProcesso"_s, seqProcesso);
    p.open();
    // Empty when the process row no longer exists.
    return p.isEmpty() ? QString() : p.asString(u"NroProcesso"_s);
}

// ---- showing the entry ----------------------------------------------------------------

// The controls from the entry shown while browsing (tblAgenda), or from the
// entry being edited.
void TPaginaAndamentos::mostraEntrada()
{
    Table *t = nullptr;
    if (m_modo != Modo::Navegando) {
        // While editing, the controls show the edit buffer, not the browsing table.
        t = Dados->Tbl2Agenda.get();
    } else if (m_seqAtual > 0) {
        try {
            // A key missing from tblAgenda leaves t null, and the controls are cleared.
            if (tblAgenda->findKey({m_seqAtual}))
                t = tblAgenda.get();
        } catch (const StoreError &e) {
            dialogos().erro(e.message());
        }
    }
    // The combos' signals are blocked while they are filled from the table.
    const QSignalBlocker b1(cbxProced), b2(lucUsuario);
    if (!t) {
        cbxProced->setCurrentIndex(-1);
        DBMemo1->clear();
        lucUsuario->setCurrentIndex(-1);
        dbmNota->clear();
        edtDataP->clear();
        edtHoraP->clear();
        for (QAbstractButton *r : rgpTipo->buttons()) {
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
    } else {
        cbxProced->setCurrentIndex(cbxProced->findData(t->asInteger(u"SeqProcedi"_s)));
        DBMemo1->setPlainText(t->asString(u"Descricao"_s));
        // A null user leaves no user selected rather than matching key 0.
        lucUsuario->setCurrentIndex(t->isNull(u"SeqUsuario"_s) ? -1
                                                                : lucUsuario->findData(t->asInteger(u"SeqUsuario"_s)));
        // Trimmed because a blank note is stored as a single space (see gravaNaLinha).
        dbmNota->setPlainText(t->asString(u"ObsPessoal"_s).trimmed());
        // A null type counts as a plain step. TipoAndamento has no radio button, so that case
        // takes the branch that unchecks them all.
        const int tipo = t->isNull(u"Tipo"_s) ? TipoAndamento : t->asInteger(u"Tipo"_s);
        if (QAbstractButton *r = rgpTipo->button(tipo)) {
            r->setChecked(true);
        } else {
            for (QAbstractButton *r2 : rgpTipo->buttons()) {
                r2->setAutoExclusive(false);
                r2->setChecked(false);
                r2->setAutoExclusive(true);
            }
        }
        edtDataP->setText(DataCurta(t->asDate(u"DataPautaPessoal"_s)));
        edtHoraP->setText(t->isNull(u"HoraPautaPessoal"_s) ? QString() : Hora(t->asTime(u"HoraPautaPessoal"_s)));
    }
    // The unbound controls are refreshed only while browsing. During editing they keep what the
    // user has set.
    if (m_modo == Modo::Navegando)
        SetaNotDB(t);
}

void TPaginaAndamentos::limpaAviso()
{
    // The defaults are no reminder, 1 hour ahead and no execution check.
    chkAviso->setChecked(false);
    cmbTempoAviso->setCurrentIndex(int(UnidadeAviso::Horas));
    spnAviso->setValue(1);
    chkExecucao->setChecked(false);
}

// The controls that are not bound to a column, from the entry shown.
void TPaginaAndamentos::SetaNotDB()
{
    const Table *t = nullptr;
    try {
        // The step is found again in tblAgenda, and only when the process has steps and a step is
        // current.
        if (m_quantidade > 0 && m_seqAtual > 0 && tblAgenda->findKey({m_seqAtual}))
            t = tblAgenda.get();
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    SetaNotDB(t);
}

// `entrada` is the entry shown as just read, null when there is none.
void TPaginaAndamentos::SetaNotDB(const Table *entrada)
{
    // true shows the editable date and time pickers, false the read-only text in their place.
    auto mostraPickers = [this](bool pickers) {
        dtmDataP->setVisible(pickers);
        dtmHoraP->setVisible(pickers);
        edtDataP->setVisible(!pickers);
        edtHoraP->setVisible(!pickers);
    };
    // No steps, no current step, or a step that could not be read: every unbound control is
    // cleared.
    if (m_quantidade == 0 || m_seqAtual <= 0 || !entrada) {
        chkPauta->setChecked(false);
        mostraPickers(false);
        pnlDataAnd->clear();
        pnlHora->clear();
        limpaAviso();
        return;
    }
    const Table &t = *entrada;
    pnlDataAnd->setText(DataCurta(t.asDate(u"DataAndam"_s)));
    pnlHora->setText(t.isNull(u"HoraAndam"_s) ? QString() : Hora(t.asTime(u"HoraAndam"_s)));
    const int tipo = t.isNull(u"Tipo"_s) ? TipoAndamento : t.asInteger(u"Tipo"_s);
    // A step of a type outside the diary has no annotation to show.
    if (!EhDaPauta(tipo)) {
        chkPauta->setChecked(false);
        mostraPickers(false);
        limpaAviso();
        return;
    }
    chkPauta->setChecked(true);
    mostraPickers(true);
    const QDate data = t.asDate(u"DataPautaPessoal"_s);
    const QTime hora = t.asTime(u"HoraPautaPessoal"_s);
    dtmDataP->setDate(data);
    dtmHoraP->setTime(hora);
    if (t.asBoolean(u"AvisarAntes"_s)) {
        chkAviso->setChecked(true);
        // The advance is rebuilt from the annotation's moment and the stored reminder moment, as a
        // unit and a count.
        const Antecedencia a = AntecedenciaDoAviso(data, hora, t.asDate(u"DataAviso"_s), t.asTime(u"HoraAviso"_s));
        cmbTempoAviso->setCurrentIndex(int(a.unidade));
        spnAviso->setValue(a.valor);
    } else {
        limpaAviso();
    }
    chkExecucao->setChecked(t.asBoolean(u"ControlarExecucao"_s));
}

// Annotation controls editable (or read-only and disabled).
void TPaginaAndamentos::ligaAnotacao(bool editavel)
{
    lucUsuario->setEnabled(editavel);
    for (QAbstractButton *r : rgpTipo->buttons())
        r->setEnabled(editavel);
    dbmNota->setReadOnly(!editavel);
    for (QWidget *w : {static_cast<QWidget *>(dtmDataP), static_cast<QWidget *>(dtmHoraP),
                       static_cast<QWidget *>(chkAviso), static_cast<QWidget *>(chkExecucao)})
        w->setEnabled(editavel);
    // The advance can be edited only while the reminder is ticked.
    spnAviso->setEnabled(editavel && chkAviso->isChecked());
    cmbTempoAviso->setEnabled(editavel && chkAviso->isChecked());
    // The deadline calculator applies only to the deadline type.
    btnCalc->setEnabled(editavel && rgpTipo->checkedId() == TipoPrazo);
}

// ---- state routines -------------------------------------------------------------------

void TPaginaAndamentos::Checa2Estado()
{
    // While editing, only the edit state applies. While browsing, the buttons are set first and
    // then the unbound controls are read again.
    if (m_modo != Modo::Navegando) {
        Checa2EstadoTb();
        return;
    }
    estadoNavegando();
    SetaNotDB();
}

// The browse state without the unbound controls: what follows mostraEntrada(),
// which has just set those from the entry it read.
void TPaginaAndamentos::estadoNavegando()
{
    // The process list's buttons as the process page computed them, rights included.
    const QList<QPair<QAbstractButton *, QAbstractButton *>> gemeos = {
        {btn2Novo, m_tela.btnNovo},       {btn2Edita, m_tela.btnEdita},   {btn2Remove, m_tela.btnRemove},
        {btn2First, m_tela.btnFirst},     {btn2Prior, m_tela.btnPrior},   {btn2Next, m_tela.btnNext},
        {btn2Last, m_tela.btnLast},       {btn2Cliente, m_tela.btnCliente}, {btn2ContaCor, m_tela.btnContaCor},
        {btn2Honorario, m_tela.btnHonorario}, {btn2Pauta, m_tela.btnPauta}, {btn2Usuario, m_tela.btnUsuario},
        {btn2Indice, m_tela.btnIndice},   {btn2Imprimir, m_tela.btnImprimir},
    };
    // Each twin's enabled state is copied as it stands now.
    for (const auto &[meu, dele] : gemeos)
        meu->setEnabled(dele->isEnabled());
    btn2Salva->setEnabled(false);
    btn2Cancela->setEnabled(false);
    // With no steps there is nothing to change or remove, whatever the process page allows.
    if (m_quantidade == 0) {
        btn2Edita->setEnabled(false);
        btn2Remove->setEnabled(false);
    }
    // A shortcut needs the session's limit above 0 and a current step.
    SBAtalho2->setEnabled(Sessao->LimiteAtalhos > 0 && m_quantidade > 0 && m_seqAtual > 0);
    pnlEstado->setText(m_tela.textoPainel(0));
    pnlTotal->setText(u"Total de Andamentos : "_s + QString::number(m_quantidade));
    ModoBrowseAnda();
    pnlDataAnd->show();
    pnlHora->show();
    dtmDataA->hide();
    dtmHoraA->hide();
}

void TPaginaAndamentos::Checa2EstadoTb()
{
    // The page counts the process's entries itself; Agenda as a whole, all
    // diaries included, is never counted.
    TStatus s;
    // The status comes from the edit buffer, but with the page's own step count.
    ContaRegistros(s, *Dados->Tbl2Agenda, m_quantidade);
    btn2Novo->setEnabled(s.PodeNovo);
    btn2Edita->setEnabled(s.PodeEditar);
    btn2Salva->setEnabled(s.PodeSalvar);
    btn2Remove->setEnabled(s.PodeRemover);
    btn2Cancela->setEnabled(s.PodeCancelar);
    for (QWidget *w : {btn2First, btn2Prior, btn2Next, btn2Last, btn2Pauta, btn2Usuario, btn2Indice, btn2Honorario,
                       btn2ContaCor, btn2Cliente, SBAtalho2, btn2Imprimir})
        w->setEnabled(false);
    // While editing, the process page's filters, searches and jumps are off, so the process shown
    // cannot change under the open step.
    for (QWidget *w : {static_cast<QWidget *>(m_tela.btnFiltros), static_cast<QWidget *>(m_tela.btnMorto),
                       static_cast<QWidget *>(m_tela.btnPesquisaAnd),
                       static_cast<QWidget *>(m_tela.cbxOrdem), static_cast<QWidget *>(m_tela.lucIrPara),
                       static_cast<QWidget *>(m_tela.luc2IrPara)})
        w->setEnabled(false);
    grdPautas->setEnabled(false);
    chkPauta->setEnabled(true);
    cbxProced->setEnabled(true);
    DBMemo1->setReadOnly(false);
    // The add-procedure button shows only to users with the right to add.
    btnProcedimento->setVisible(Sessao->pode(Sessao->Adicionar));
    // The calculator is enabled only when an annotation is ticked and its type is the deadline.
    btnCalc->setEnabled(chkPauta->isChecked() && rgpTipo->checkedId() == TipoPrazo);
    pnlEstado->setText(s.Situacao);
    pnlTotal->setText(u"Total de Andamentos : "_s + QString::number(m_quantidade));
    pnlDataAnd->hide();
    pnlHora->hide();
    dtmDataA->show();
    dtmHoraA->show();
}

void TPaginaAndamentos::ModoBrowseAnda()
{
    // Back to browsing: the process page's controls are enabled again and every field of the form
    // becomes read-only.
    for (QWidget *w : {static_cast<QWidget *>(m_tela.btnFiltros), static_cast<QWidget *>(m_tela.btnMorto),
                       static_cast<QWidget *>(m_tela.btnPesquisaAnd),
                       static_cast<QWidget *>(m_tela.cbxOrdem), static_cast<QWidget *>(m_tela.lucIrPara),
                       static_cast<QWidget *>(m_tela.luc2IrPara)})
        w->setEnabled(true);
    grdPautas->setEnabled(true);
    ligaAnotacao(false);
    chkPauta->setEnabled(false);
    cbxProced->setEnabled(false);
    DBMemo1->setReadOnly(true);
    btnProcedimento->hide();
    btnCalc->setEnabled(false);
}

// ---- the screen's calls ---------------------------------------------------------------

bool TPaginaAndamentos::Disponivel() const { return true; }

void TPaginaAndamentos::Entra()
{
    try {
        abreTabelas();
        // abreTabelas loads the lookups only on its first run. This call refreshes them on every
        // entry to the page.
        recarregaLookups();
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return;
    }
    mmoDicaAnd->aplicaSessao();
    AlternaDica(SBDica2, Sessao->DicaVisivel, false);
    // If the page was left mid-edit, the edit stays as it was and the list is not reloaded.
    if (m_modo != Modo::Navegando) {
        Checa2Estado();
        return;
    }
    // The list is reread, staying on the step that was current.
    recarregaLista(m_seqAtual);
    estadoNavegando();
}

bool TPaginaAndamentos::PodeSair()
{
    if (!Editando())
        return true;
    // The message uses \r as its line break.
    dialogos().informacao(u"Salve ou cancele o registro atual\rantes de mudar para processos."_s);
    return false;
}

void TPaginaAndamentos::Sai() {}

bool TPaginaAndamentos::Editando() const { return m_modo != Modo::Navegando; }

void TPaginaAndamentos::ProcessoMudou()
{
    // Ignored before the tables open and while editing.
    if (!m_aberta || m_modo != Modo::Navegando)
        return;
    // A different process drops the old position so the list starts at its first step. The same
    // process keeps it.
    if (processoAtual() != m_processo)
        m_seqAtual = 0;
    recarregaLista(m_seqAtual);
    // The buttons are recomputed only while the page is showing.
    if (isVisible())
        estadoNavegando();
}

void TPaginaAndamentos::PosicionaAnotacao(int seqAgenda)
{
    // Opens the tables if needed so that another screen can place the list on a step.
    abreTabelas();
    recarregaLista(seqAgenda);
    if (m_modo == Modo::Navegando)
        estadoNavegando();
    else
        Checa2EstadoTb();
}

void TPaginaAndamentos::NovoAndamento()
{
    btn2NovoClick();
}

int TPaginaAndamentos::AnotacaoAtual() const
{
    // -1 whenever the list is not on a step of the process now shown.
    if (!m_aberta || m_quantidade == 0 || m_seqAtual <= 0 || m_processo != processoAtual() || m_processo <= 0)
        return -1;
    return m_seqAtual;
}

bool TPaginaAndamentos::GerouAnotacao() const
{
    const QModelIndex i = grdPautas->currentIndex();
    if (!m_modelo || !i.isValid())
        return false;
    // Any value other than "Não", in any letter case, counts as generated.
    return m_modelo->valor(i.row(), u"Gerou"_s).toString().compare(u"Não"_s, Qt::CaseInsensitive) != 0;
}

bool TPaginaAndamentos::PerguntaAoSair()
{
    if (!Editando())
        return true;
    switch (dialogos().pergunta3(msg::SalvarAntesDeVoltar)) {
    // Yes is true only when the save went through and the post did not fail.
    case Resposta::Sim: return btn2SalvaClick() && !m_tela.GravacaoFalhou;
    case Resposta::Nao: btn2CancelaClick(); return true;
    case Resposta::Cancelar: return false;
    }
    return false;
}

// ---- add, change ----------------------------------------------------------------------

void TPaginaAndamentos::btn2NovoClick()
{
    // A step needs a process to belong to.
    if (processoAtual() <= 0) {
        dialogos().erro(u"Não há Número de Processo para atualizar andamento!"_s);
        return;
    }
    abreTabelas();
    // AndamentoSalvo is where the list returns on cancel.
    AndamentoSalvo = m_seqAtual;
    Table &ag = *Dados->Tbl2Agenda;
    try {
        if (!ag.isActive())
            ag.open();
        ag.insert();
        // The new step is tied to the process now shown.
        ag.setValue(u"SeqProcesso"_s, processoAtual());
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return;
    }
    // The mode is set before mostraEntrada so that it reads the new buffer.
    m_modo = Modo::Incluindo;
    dtmDataA->setDate(Relogio::hoje());
    dtmHoraA->setTime(Relogio::agora());
    mostraEntrada();
    chkPauta->setChecked(false);
    dtmDataP->hide();
    dtmHoraP->hide();
    edtDataP->show();
    edtHoraP->show();
    limpaAviso();
    // The annotation controls stay off until Agenda/Pauta is ticked.
    ligaAnotacao(false);
    Checa2EstadoTb();
    dtmDataA->setFocus();
}

void TPaginaAndamentos::btn2EditaClick()
{
    // With no step current, Edit starts a new one instead.
    if (m_seqAtual <= 0) {
        btn2NovoClick();
        return;
    }
    AndamentoSalvo = m_seqAtual;
    Table &ag = *Dados->Tbl2Agenda;
    bool obtido = false;
    try {
        if (!ag.isActive())
            ag.open();
        if (!ag.findKey({m_seqAtual})) {
            dialogos().erro(msg::Removido);
        } else {
            // obtido stays false when EditaRegistro refuses, for instance on a step in use
            // elsewhere.
            obtido = EditaRegistro(ag);
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    // On failure the list is reread and placed back on the step, then the browse state is
    // restored.
    if (!obtido) {
        recarregaLista(AndamentoSalvo);
        Checa2Estado();
        return;
    }
    m_modo = Modo::Alterando;
    mostraEntrada();
    Checa2EstadoTb();
    // The date and time come from the buffer, after Checa2EstadoTb has made the pickers visible.
    dtmDataA->setDate(ag.asDate(u"DataAndam"_s));
    dtmHoraA->setTime(ag.asTime(u"HoraAndam"_s));
    const int tipo = ag.isNull(u"Tipo"_s) ? TipoAndamento : ag.asInteger(u"Tipo"_s);
    // An annotation, once made, is changed here but removed through the diary.
    chkPauta->setEnabled(!EhDaPauta(tipo));
    ligaAnotacao(EhDaPauta(tipo));
    DBMemo1->setFocus();
}

// Ticking puts the annotation in the logged-in user's diary by default, as
// a hearing today at 8:00; unticking takes the annotation away.
void TPaginaAndamentos::chkPautaClick(bool marcado)
{
    // Only while a step is being added or changed.
    if (!Editando())
        return;
    Table &ag = *Dados->Tbl2Agenda;
    if (!marcado) {
        // Unticking clears the annotation in the buffer at once, not only at save.
        ag.clearValue(u"SeqUsuario"_s);
        ag.clearValue(u"DataPautaPessoal"_s);
        ag.clearValue(u"HoraPautaPessoal"_s);
        ag.clearValue(u"ObsPessoal"_s);
        ag.setValue(u"Tipo"_s, int(TipoAndamento));
        lucUsuario->setCurrentIndex(-1);
        dbmNota->clear();
        for (QAbstractButton *r : rgpTipo->buttons()) {
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
        dtmDataP->hide();
        dtmHoraP->hide();
        edtDataP->show();
        edtHoraP->show();
        edtDataP->clear();
        edtHoraP->clear();
        limpaAviso();
        ligaAnotacao(false);
        return;
    }
    ligaAnotacao(true);
    // Fills the user only when none is chosen yet.
    if (lucUsuario->currentIndex() < 0)
        lucUsuario->setCurrentIndex(lucUsuario->findData(Sessao->UsuarioAtual));
    // No type checked, or an id above TipoCompromisso, selects the hearing.
    if (rgpTipo->checkedId() < 0 || rgpTipo->checkedId() > TipoCompromisso)
        rgpTipo->button(TipoAudiencia)->setChecked(true);
    edtDataP->hide();
    edtHoraP->hide();
    dtmDataP->show();
    dtmHoraP->show();
    // Each tick resets the annotation to today at 8:00, even when it had a moment before.
    dtmDataP->setDate(Relogio::hoje());
    dtmHoraP->setTime(QTime(8, 0));
    btnCalc->setEnabled(rgpTipo->checkedId() == TipoPrazo);
    lucUsuario->setFocus();
}

void TPaginaAndamentos::chkAvisoClick(bool marcado)
{
    spnAviso->setEnabled(marcado);
    cmbTempoAviso->setEnabled(marcado);
}

void TPaginaAndamentos::rgpTipoClick()
{
    if (Editando())
        btnCalc->setEnabled(chkPauta->isChecked() && rgpTipo->checkedId() == TipoPrazo);
}

void TPaginaAndamentos::btnCalcClick()
{
    QDate data = dtmDataP->date();
    // CalculaPrazo changes data in place. The picker takes it only when the call returns true.
    if (CalculaPrazo(m_tela.db(), data, this))
        dtmDataP->setDate(data);
}

void TPaginaAndamentos::btnProcedimentoClick()
{
    const QVariant chave = AbreCatalogoRapido(m_tela.db(), kFrmProce, this);
    // The lookups are reloaded so a newly added procedure appears in the combo. It is selected
    // only while editing.
    recarregaLookups();
    if (chave.isValid() && Editando())
        cbxProced->setCurrentIndex(cbxProced->findData(chave.toInt()));
}

// The description takes the annotation's place while enlarged.
void TPaginaAndamentos::btnZoomClick()
{
    // Enlarged exactly when the annotation box is hidden.
    const bool aumentar = GroupBox2->isVisible();
    GroupBox2->setVisible(!aumentar);
    btnZoomOn->setVisible(!aumentar);
    btnZoomOff->setVisible(aumentar);
    if (Editando())
        DBMemo1->setFocus();
}

// ---- save -----------------------------------------------------------------------------

// The controls' values into Tbl2Agenda, with the checks that stop a save.
bool TPaginaAndamentos::gravaNaLinha()
{
    Table &ag = *Dados->Tbl2Agenda;
    const QString texto = DBMemo1->toPlainText().trimmed();
    // The trimmed text is written back, so the control shows what is stored.
    DBMemo1->setPlainText(texto);
    if (texto.isEmpty()) {
        dialogos().erro(u"Informe a descrição do andamento!"_s);
        DBMemo1->setFocus();
        return false;
    }
    ag.setValue(u"Descricao"_s, texto);
    // With no procedure chosen, the session's blank procedure key is stored.
    ag.setValue(u"SeqProcedi"_s, cbxProced->currentIndex() >= 0 ? cbxProced->currentData()
                                                                  : QVariant(Sessao->BrancoProcedimento));
    if (chkPauta->isChecked()) {
        const int usuario = lucUsuario->currentIndex() >= 0 ? lucUsuario->currentData().toInt() : 0;
        const int tipo = rgpTipo->checkedId();
        // The user must be a real user, not the blank one, and the type must be one of the diary
        // types below TipoAndamento.
        if (usuario <= 0 || usuario == Sessao->BrancoUsuario || tipo < 0 || tipo >= TipoAndamento) {
            dialogos().erro(u"Informações da Agenda/Pauta incompletas! Nome do Usuário,\re tipo da Pauta devem ser "
                            "preenchidos."_s);
            lucUsuario->setFocus();
            return false;
        }
        if (chkAviso->isChecked() && spnAviso->value() < 0) {
            dialogos().erro(u"Valor não permitido."_s);
            spnAviso->setFocus();
            return false;
        }
        const QDate data = dtmDataP->date();
        const QTime hora = dtmHoraP->time();
        // DiaOk checks the chosen day for that user, and the save stops when it refuses.
        if (!DiaOk(m_tela.db(), data, usuario, lucUsuario->currentText())) {
            dtmDataP->setFocus();
            return false;
        }
        // A reminder already given was for the old moment: moving the
        // annotation, or its reminder, makes it due again.
        const MomentoAviso aviso = chkAviso->isChecked()
                                       ? MomentoDoAviso(data, hora, UnidadeAviso(cmbTempoAviso->currentIndex()),
                                                        spnAviso->value())
                                       : MomentoAviso{};
        // Only a changed step (Edit state) is compared with its stored values. Its reminder
        // becomes due again when the annotation moved, or when a ticked reminder now falls on
        // another moment.
        if (ag.state() == Table::State::Edit
            && (ag.asDate(u"DataPautaPessoal"_s) != data || ag.asTime(u"HoraPautaPessoal"_s) != hora
                || (chkAviso->isChecked()
                    && (ag.asDate(u"DataAviso"_s) != aviso.data || ag.asTime(u"HoraAviso"_s) != aviso.hora))))
            ag.setValue(u"JaAvisouAntes"_s, false);
        ag.setValue(u"SeqUsuario"_s, usuario);
        ag.setValue(u"Tipo"_s, tipo);
        ag.setValue(u"DataPautaPessoal"_s, data);
        ag.setValue(u"HoraPautaPessoal"_s, hora);
        const QString nota = dbmNota->toPlainText().trimmed();
        // A blank note is stored as a single space. mostraEntrada trims it back.
        ag.setValue(u"ObsPessoal"_s, nota.isEmpty() ? u" "_s : nota);
        ag.setValue(u"AvisarAntes"_s, chkAviso->isChecked());
        ag.setValue(u"ControlarExecucao"_s, chkExecucao->isChecked());
        // The reminder moment is written only when the reminder is ticked.
        if (chkAviso->isChecked()) {
            ag.setValue(u"DataAviso"_s, aviso.data);
            ag.setValue(u"HoraAviso"_s, aviso.hora);
        }
    } else {
        // Without an annotation the step goes back to a plain step, with no user, moment or note.
        ag.clearValue(u"SeqUsuario"_s);
        ag.clearValue(u"DataPautaPessoal"_s);
        ag.clearValue(u"HoraPautaPessoal"_s);
        ag.clearValue(u"ObsPessoal"_s);
        ag.setValue(u"Tipo"_s, int(TipoAndamento));
        limpaAviso();
    }
    ag.setValue(u"DataAndam"_s, dtmDataA->date());
    // The seconds are dropped from the step's time.
    ag.setValue(u"HoraAndam"_s, QTime(dtmHoraA->time().hour(), dtmHoraA->time().minute()));
    return true;
}

bool TPaginaAndamentos::btn2SalvaClick()
{
    Table &ag = *Dados->Tbl2Agenda;
    // Nothing to save counts as success, so PerguntaAoSair can go on.
    if (!Editando() || !ag.isEditing())
        return true;
    // Any early return below leaves the flag set, so PerguntaAoSair sees a failed save.
    m_tela.GravacaoFalhou = true; // until the post went through
    if (!gravaNaLinha()) {
        Checa2EstadoTb();
        return false;
    }

    // Held in an optional so that para() can end the busy cursor before its message.
    std::optional<CursorOcupado> ocupado(std::in_place);
    Travas refs;
    // Every failure before the post releases the locks, ends the busy cursor, reports the error
    // and stays in edit mode.
    auto para = [&](const QString &mensagem) {
        refs.libera();
        ocupado.reset();
        dialogos().erro(mensagem);
        Checa2EstadoTb();
        return false;
    };
    store::Database &db = m_tela.db();
    try {
        const QVariant proced = ag.value(u"SeqProcedi"_s);
        // Locks the rows the step refers to, skipping null and blank keys. A lock that fails means
        // the row was deleted.
        if (!proced.isNull() && proced.toInt() != Sessao->BrancoProcedimento && !refs.trava(db, u"Procedim"_s, proced))
            return para(u"Procedimento - Registro foi excluido por outro usuário."_s);
        if (!refs.trava(db, u"Processo"_s, ag.value(u"SeqProcesso"_s)))
            return para(u"Processo - Registro foi excluido por outro usuário."_s);
        const QVariant usuario = ag.value(u"SeqUsuario"_s);
        if (!usuario.isNull() && usuario.toInt() != Sessao->BrancoUsuario && !refs.trava(db, u"Usuario"_s, usuario))
            return para(u"Usuario - Registro foi excluido por outro usuário."_s);
    } catch (const StoreError &e) {
        return para(e.message());
    }

    // The entry, its audit row, its list row, reminder and day marks are
    // stored together or not at all.
    QString erro;
    try {
        store::Transaction tx(db);
        ag.post();
        tx.commit();
    } catch (const StoreError &e) {
        // A full disk gets its own message. Every other store error gets the generic one.
        erro = e.condition() == Condition::DiskFull ? msg::DiscoCheio : u"Erro na gravação do registro."_s;
    }
    // The locks are released only after the transaction, whatever its outcome.
    refs.libera();
    ocupado.reset();
    if (!erro.isEmpty()) {
        dialogos().erro(erro);
        MostraAvisos();
        Checa2EstadoTb();
        return false;
    }
    MostraAvisos();
    m_tela.GravacaoFalhou = false;
    const int seq = ag.asInteger(u"SeqAgenda"_s);
    // The list returns to the saved step's key when it has one, otherwise to the remembered step.
    voltaANavegar(seq >= 1 ? seq : AndamentoSalvo);
    return true;
}

void TPaginaAndamentos::voltaANavegar(int seqAgenda)
{
    // The mode returns to browsing before the reload, so recarregaLista and estadoNavegando act as
    // while browsing.
    m_modo = Modo::Navegando;
    recarregaLista(seqAgenda);
    estadoNavegando();
}

void TPaginaAndamentos::btn2CancelaClick()
{
    Table &ag = *Dados->Tbl2Agenda;
    try {
        // Only an open edit is cancelled. An error is reported, and the page still returns to
        // browsing.
        if (ag.isEditing())
            ag.cancel();
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    // Cancelling clears the failed-save flag.
    m_tela.GravacaoFalhou = false;
    voltaANavegar(AndamentoSalvo);
}

// ---- remove ---------------------------------------------------------------------------

void TPaginaAndamentos::btn2RemoveClick()
{
    // Removal works only while browsing, on a current step.
    if (Editando() || m_seqAtual <= 0)
        return;
    if (!dialogos().confirma(u"Confirma remoção do registro?"_s))
        return;
    const int seq = m_seqAtual;
    Table &ag = *Dados->Tbl2Agenda;
    // The audit names the entry's own process, whatever the list shows.
    QString numero;
    QString erro;
    try {
        if (!ag.isActive())
            ag.open();
        // A step that is already gone is thrown as a store error and handled with the others
        // below.
        if (!ag.findKey({seq}))
            throw StoreError(Condition::RecordDeleted, msg::Removido);
        // The process number is taken before the removal, while the row can still be read.
        numero = nroProcessoDe(ag.asFloat(u"SeqProcesso"_s));
        // The entry, its list row, its reminder and its day marks go
        // together: the data module's delete events do the bookkeeping.
        store::Transaction tx(m_tela.db());
        ag.remove();
        // The log entry is written inside the same transaction as the removal.
        Dados->GravaLog(3, u"Andamento - Processo "_s + numero);
        tx.commit();
    } catch (const StoreError &e) {
        // A locked step gets the in-use message. Any other error, the deleted step included, gets
        // the generic one.
        erro = e.condition() == Condition::RecordLocked ? msg::EmUso : u"Erro na remoção do registro."_s;
    }
    if (!erro.isEmpty()) {
        dialogos().erro(erro);
        try {
            // The failure is logged outside the transaction, falling back to the number of the
            // process shown. A failure to log is ignored.
            Dados->GravaLog(6, u"Andamento - Processo "_s + (numero.isEmpty() ? nroProcessoDe(m_processo) : numero));
        } catch (const StoreError &) {
            // the message above already says what failed
        }
        recarregaLista(seq);
        Checa2Estado();
        return;
    }
    MostraAvisos();
    // After a removal the list goes to the process's first step.
    m_seqAtual = 0;
    recarregaLista(-1);
    Checa2Estado();
}

// ---- other screens and tools ----------------------------------------------------------

void TPaginaAndamentos::btn2PautaClick()
{
    // The current annotation is remembered so the list can return to it after the diary screen.
    AndamentoSalvo = AnotacaoAtual();
    m_tela.btnPautaClick();
    AlternaDica(SBDica2, Sessao->DicaVisivel, false);
    mmoDicaAnd->aplicaSessao();
    // The list is reread only while browsing, since the diary may have changed it.
    if (m_modo == Modo::Navegando)
        recarregaLista(AndamentoSalvo);
    Checa2Estado();
}

void TPaginaAndamentos::SBAtalho2Click()
{
    // A shortcut needs a current step.
    if (m_seqAtual <= 0)
        return;
    try {
        IncluiAtalho(*tblAtalho, 4, m_seqAtual);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
}

void TPaginaAndamentos::SBDica2Click()
{
    // The process page toggles the hint, and this page's hint button follows the session's
    // setting.
    m_tela.SBDicaClick();
    AlternaDica(SBDica2, Sessao->DicaVisivel, false);
}

} // namespace tvx
