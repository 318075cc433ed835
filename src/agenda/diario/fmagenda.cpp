/*
 * The diary screen: a month calendar beside two tabs, the user's personal diary and the office's
 * Pauta. Each tab shows the selected day's annotations either as a table or as cards over one
 * model and one selection. Choosing a day saves any pending memo, narrows the DataAgenda openings
 * to that day, reloads the day models, reads the day's not-available mark and memo, and repaints
 * the calendar. Day states and holidays are reread only when the month, page or user changes.
 * Writes go through tblAnotacaoAgenda and tblAgendaAtalho, whose post and delete hooks write the
 * audit row prepared in m_codigoLog and m_textoLog. After a dialog or a removal, refazTudo
 * rebuilds the day.
 */
#include "agenda/diario/fmagenda.h"

#include "agenda/diario/anotacao.h"
#include "agenda/diario/cartoes.h"
#include "agenda/diario/componentes.h"
#include "agenda/diario/fmedtagenda.h"
#include "agenda/diario/fmedtpauta.h"
#include "agenda/diario/icalendario.h"
#include "agenda/diario/modelodia.h"
#include "agenda/relatorios/fmrloptagenda.h"
#include "reports/frame/grupoopcoes.h"
#include "data/dados.h"
#include "data/mensagens.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/errors.h"
#include "ui/abretela.h"
#include "ui/aosair.h"
#include "ui/ajudantes/atalhos.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/icones.h"
#include "ui/ocupado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tvx {

using store::StoreError;
using store::Table;

namespace {

// The hint shown in the frame's hint box, passed to montaMoldura.
const QString kDica = QStringLiteral(
    "Controle audiências, prazos e compromissos profissionais ou pessoais. Indique se deseja que o sistema controle se "
    "a tarefa anotada já foi executada ou não. Informe com que antecedência o sistema deve alertá-lo sobre alguma "
    "tarefa agendada.");

// Six week rows cover any month. A 31-day month whose day 1 falls on Saturday starts in cell 6,
// and day 31 lands in cell 36, which is the sixth row.
constexpr int kSemanas = 6;
// The headers start on Sunday to match column 0 = Sunday in MostraCalendario.
const char *const kCabecalho[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};

// The day lists: annotations of the day by time, with the computed columns.
void preparaLista(Table &t, bool pauta)
{
    // The Pauta list holds only kinds below 3. It is ordered by date and time and looks up the
    // owner's name and the process number.
    if (pauta) {
        t.setIndexFields({QStringLiteral("DataPautaPessoal"), QStringLiteral("HoraPautaPessoal")});
        t.setFilter(QStringLiteral("Tipo<3"));
        t.addLookupField(QStringLiteral("Nome"), QStringLiteral("SeqUsuario"), QStringLiteral("Usuario"),
                         QStringLiteral("SeqUsuario"), QStringLiteral("Nome"));
        t.addLookupField(QStringLiteral("NroProc"), QStringLiteral("SeqProcesso"), QStringLiteral("Processo"),
                         QStringLiteral("SeqProcesso"), QStringLiteral("NroProcesso"));
    } else {
        // The personal list is ordered by user, date and time. kFiltroAnotacoes keeps its marks
        // and memos out.
        t.setIndexFields({QStringLiteral("SeqUsuario"), QStringLiteral("DataPautaPessoal"), QStringLiteral("HoraPautaPessoal")});
        t.setFilter(kFiltroAnotacoes);
    }
    // The four computed columns are declared as text and filled for each row by onCalcFields.
    for (const char *campo : {"TipoCalc", "ResumoDescr", "MsgAviso", "MsgExecucao"})
        t.addCalculatedField(QString::fromLatin1(campo), store::ColType::Text);
    // pauta is captured by value, so each opening keeps its own choice of text field.
    t.onCalcFields = [pauta](Table &r) {
        r.setValue(QStringLiteral("TipoCalc"), TipoCalc(r.asInteger(QStringLiteral("Tipo"))));
        // The summary comes from Descricao on the Pauta and from ObsPessoal on the personal diary.
        r.setValue(QStringLiteral("ResumoDescr"),
                   ResumoDescricao(r.asString(pauta ? QStringLiteral("Descricao") : QStringLiteral("ObsPessoal"))));
        r.setValue(QStringLiteral("MsgAviso"),
                   MsgAviso(r.asBoolean(QStringLiteral("AvisarAntes")), r.asBoolean(QStringLiteral("JaAvisouAntes"))));
        r.setValue(QStringLiteral("MsgExecucao"), MsgExecucao(r.asBoolean(QStringLiteral("ControlarExecucao")),
                                                              r.asBoolean(QStringLiteral("JaExecutou"))));
    };
}

QLabel *amostra(QWidget *pai, const QString &nome, const QColor &cor)
{
    auto *p = new QLabel(pai);
    p->setObjectName(nome);
    p->setFixedSize(18, 14);
    p->setFrameShape(QFrame::Box);
    // autoFillBackground makes the Window colour of the palette paint the whole sample.
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, cor);
    p->setPalette(pal);
    return p;
}

QTableView *gradeDia(QWidget *pai, const QString &nome)
{
    auto *g = new QTableView(pai);
    g->setObjectName(nome);
    // Whole rows are selected, one at a time, and never edited in place. Rows are as tall as the
    // font plus 8 pixels.
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 8);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setWordWrap(false);
    return g;
}

QListView *cartoesDia(QWidget *pai, const QString &nome)
{
    auto *l = new QListView(pai);
    l->setObjectName(nome);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Uniform sizes are safe because DelegadoCartao gives every card the same height.
    l->setUniformItemSizes(true);
    l->setSpacing(2);
    return l;
}

Cartao cartaoDe(const ModeloDia &m, int linha, bool pauta)
{
    Cartao c;
    // The title is "hh:mm   Tipo". On the Pauta, "   Processo n" is added when the row has a
    // process number.
    c.titulo = Hora(m.valor(linha, QStringLiteral("HoraPautaPessoal")).toTime()) + QStringLiteral("   ")
               + m.valor(linha, QStringLiteral("TipoCalc")).toString();
    if (pauta) {
        const QString nro = m.valor(linha, QStringLiteral("NroProc")).toString();
        if (!nro.isEmpty())
            c.titulo += QStringLiteral("   Processo ") + nro;
        // On the Pauta the footer is the owner's name.
        c.rodape = m.valor(linha, QStringLiteral("Nome")).toString();
    } else {
        // The trim drops the spacing when one message is empty. An empty reminder message and "Já
        // executou? Sim" give just "Já executou? Sim".
        c.rodape = (m.valor(linha, QStringLiteral("MsgAviso")).toString() + QStringLiteral("   ")
                    + m.valor(linha, QStringLiteral("MsgExecucao")).toString())
                       .trimmed();
    }
    c.texto = m.valor(linha, QStringLiteral("ResumoDescr")).toString();
    return c;
}

} // namespace

// These colours are shared by the legend samples and the calendar cells, so both always match.
QColor TFmAgenda::CorAnotacao() { return QColor(0x15, 0x65, 0xc0); }
QColor TFmAgenda::CorNaoDisponivel() { return QColor(0xe6, 0x51, 0x00); }
QColor TFmAgenda::CorDiaSelecionado() { return QColor(0xff, 0xe0, 0x82); }
QColor TFmAgenda::CorFeriado() { return QColor(0xc6, 0x28, 0x28); }

// The base's opening of Agenda is tblAgenda, the personal list. Separate openings serve the Pauta
// list, the day rows of each page, the lookup of the day's mark and memo, the writes by key, and
// the shortcuts.
TFmAgenda::TFmAgenda(store::Database &db, QWidget *parent)
    : TelaRegistro(db, QStringLiteral("Agenda"),
                   {.artigo = QStringLiteral("A"), .substantivo = QStringLiteral("Agenda"),
                    .prefixoLog = QStringLiteral("Agenda Pessoal - "), .duplicado = {}, .emUso = {}, .falhaGravar = {}},
                   parent),
      tblAgenda(tabela()), tblDataAgenda(db, QStringLiteral("DataAgenda")), tblPauta(db, QStringLiteral("Agenda")),
      tblDataPauta(db, QStringLiteral("DataAgenda")), tblAnotacaoAgenda(db, QStringLiteral("Agenda")),
      tblAgendaAtalho(db, QStringLiteral("Agenda")), tblAtalho(db, QStringLiteral("Atalho")), m_db(db)
{
    // Emptied so that MostraData shows the day of the year until the first MontaFeriados fills the
    // month's holidays.
    m_feriados.fill(QString());
    m_estados.fill(EstadoDia::Livre);
    // Defaults until defineAbertura, called from abreTabelas, replaces them.
    UsuarioAgenda = Sessao->UsuarioAtual;
    m_data = Relogio::hoje();

    // Each list is a detail of its day's row of DataAgenda.
    preparaLista(tblAgenda, false);
    preparaLista(tblPauta, true);
    // The personal list follows the DataAgenda row of (user, date); the Pauta list follows its
    // DataAgenda row by date alone.
    tblAgenda.setMaster(&tblDataAgenda, {QStringLiteral("SeqUsuario"), QStringLiteral("Data")});
    tblPauta.setMaster(&tblDataPauta, {QStringLiteral("Data")});
    // With this index, findKey({user, date, kind}) finds a day's not-available mark or memo.
    tblAnotacaoAgenda.setIndexName(QStringLiteral("indUsuDataTipo"));

    // The writes of this screen go through these two openings; their audit
    // row commits with them.
    for (Table *t : {&tblAnotacaoAgenda, &tblAgendaAtalho}) {
        t->afterPost = [this](Table &) { gravaLogPendente(); };
        t->afterDelete = [this](Table &) { gravaLogPendente(); };
        t->afterCancel = [](Table &tabela) { tabela.flush(); };
        t->beforeClose = [](Table &tabela) { tabela.flush(); };
    }

    montaTela();
    tamanhoInicial(0.94, 0.9);
}

TFmAgenda::~TFmAgenda() = default;

void TFmAgenda::montaTela()
{
    // ---- the calendar
    auto *calendario = new QWidget(this);
    auto *colCal = new QVBoxLayout(calendario);
    colCal->setContentsMargins(0, 0, 0, 0);

    cmbMesesCalendario = new QComboBox(calendario);
    cmbMesesCalendario->setObjectName(QStringLiteral("cmbMesesCalendario"));
    // NomesDosMeses is indexed from 1, so the combo's index is the month minus 1. MostraData and
    // cmbMesesCalendarioChange rely on this.
    for (int m = 1; m <= 12; ++m)
        cmbMesesCalendario->addItem(NomesDosMeses[m]);
    cmbAnoCalendario = new QComboBox(calendario);
    cmbAnoCalendario->setObjectName(QStringLiteral("cmbAnoCalendario"));
    // Years 1900 to 2100, so a year's index is the year minus 1900. The Page Up / Page Down
    // handler keeps to the same range.
    for (int a = 1900; a <= 2100; ++a)
        cmbAnoCalendario->addItem(QString::number(a));
    auto *linhaMes = new QHBoxLayout;
    linhaMes->addWidget(cmbMesesCalendario, 2);
    linhaMes->addWidget(cmbAnoCalendario, 1);
    colCal->addLayout(linhaMes);

    // Row 0 holds the weekday headers; rows 1 to kSemanas hold the weeks.
    grdCalendario = new QTableWidget(kSemanas + 1, 7, calendario);
    grdCalendario->setObjectName(QStringLiteral("grdCalendario"));
    grdCalendario->horizontalHeader()->hide();
    grdCalendario->verticalHeader()->hide();
    grdCalendario->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdCalendario->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdCalendario->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCalendario->setSelectionMode(QAbstractItemView::NoSelection);
    grdCalendario->setFocusPolicy(Qt::StrongFocus);
    QFont fonteDia = grdCalendario->font();
    fonteDia.setPointSizeF(fonteDia.pointSizeF() * 1.15);
    grdCalendario->setFont(fonteDia);
    const int alturaLinha = QFontMetrics(fonteDia).height() + 14;
    // The calendar is at least seven times the width of four digits, and its rows are the font
    // height plus 14 pixels.
    grdCalendario->setMinimumSize(7 * QFontMetrics(fonteDia).horizontalAdvance(QStringLiteral("0000")),
                                  (kSemanas + 1) * alturaLinha + 4);
    // Every cell gets an item, so item(r, c) is never null later. Cells are enabled but neither
    // selectable nor editable.
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r <= kSemanas; ++r) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            item->setFlags(Qt::ItemIsEnabled);
            grdCalendario->setItem(r, c, item);
        }
    for (int c = 0; c < 7; ++c) {
        QTableWidgetItem *item = grdCalendario->item(0, c);
        item->setText(QString::fromUtf8(kCabecalho[c]));
        item->setTextAlignment(Qt::AlignCenter);
        item->setBackground(palette().button());
        // The Sunday header uses the holiday colour, like the Sunday cells in MostraCalendario.
        item->setForeground(c == 0 ? CorFeriado() : palette().buttonText().color());
    }
    colCal->addWidget(grdCalendario, 1);

    btnAnotacaoAnt = new QToolButton(calendario);
    btnAnotacaoAnt->setObjectName(QStringLiteral("btnAnotacaoAnt"));
    btnAnotacaoAnt->setToolTip(QStringLiteral("Procurar anotação nos meses anteriores"));
    DefineGlifo(btnAnotacaoAnt, QStringLiteral("CALENDARIO2"));
    btnProxAnotacao = new QToolButton(calendario);
    btnProxAnotacao->setObjectName(QStringLiteral("btnProxAnotacao"));
    btnProxAnotacao->setToolTip(QStringLiteral("Procurar anotação nos meses posteriores"));
    DefineGlifo(btnProxAnotacao, QStringLiteral("CALENDARIO3"));
    btnHoje = new QPushButton(calendario);
    btnHoje->setObjectName(QStringLiteral("btnHoje"));
    btnHoje->setToolTip(QStringLiteral("Exibir anotações para hoje"));
    DefineGlifo(btnHoje, QStringLiteral("HOJE"));
    auto *linhaBusca = new QHBoxLayout;
    linhaBusca->addWidget(btnAnotacaoAnt);
    linhaBusca->addWidget(btnHoje, 1);
    linhaBusca->addWidget(btnProxAnotacao);
    colCal->addLayout(linhaBusca);

    Panel17 = PainelTexto(calendario, QStringLiteral("Panel17"), true);
    colCal->addWidget(Panel17);

    pnlAnotacao = amostra(calendario, QStringLiteral("pnlAnotacao"), CorAnotacao());
    pnlNaoDispo = amostra(calendario, QStringLiteral("pnlNaoDispo"), CorNaoDisponivel());
    pnlDiaSel = amostra(calendario, QStringLiteral("pnlDiaSel"), CorDiaSelecionado());
    pnlFeriado = amostra(calendario, QStringLiteral("pnlFeriado"), CorFeriado());
    Label7 = new QLabel(calendario);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label8 = new QLabel(QStringLiteral("Dia não disponível"), calendario);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label9 = new QLabel(QStringLiteral("Dia selecionado"), calendario);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label10 = new QLabel(QStringLiteral("Feriado e domingo"), calendario);
    Label10->setObjectName(QStringLiteral("Label10"));
    auto *legenda = new QGridLayout;
    legenda->addWidget(pnlAnotacao, 0, 0);
    legenda->addWidget(Label7, 0, 1);
    legenda->addWidget(pnlNaoDispo, 1, 0);
    legenda->addWidget(Label8, 1, 1);
    legenda->addWidget(pnlDiaSel, 2, 0);
    legenda->addWidget(Label9, 2, 1);
    legenda->addWidget(pnlFeriado, 3, 0);
    legenda->addWidget(Label10, 3, 1);
    legenda->setColumnStretch(1, 1);
    colCal->addLayout(legenda);

    btnExportar = new QPushButton(QStringLiteral("Exportar para iCalendar…"), calendario);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    btnExportar->setToolTip(QStringLiteral("Gravar as anotações de um período num arquivo .ics para outros calendários"));
    colCal->addWidget(btnExportar);

    // ---- the personal page
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *p1 = new QVBoxLayout(TabSheet1);
    cmbUsuario = new QComboBox(TabSheet1);
    cmbUsuario->setObjectName(QStringLiteral("cmbUsuario"));
    cmbUsuario->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    txtUsuario = new QLineEdit(TabSheet1);
    txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    txtUsuario->setReadOnly(true);
    Panel9 = PainelTexto(TabSheet1, QStringLiteral("Panel9"), true);
    QFont negrito = Panel9->font();
    negrito.setBold(true);
    Panel9->setFont(negrito);
    auto *linhaUsuario = new QHBoxLayout;
    linhaUsuario->addWidget(new QLabel(QStringLiteral("Usuário:"), TabSheet1));
    linhaUsuario->addWidget(cmbUsuario);
    linhaUsuario->addWidget(txtUsuario);
    linhaUsuario->addWidget(Panel9, 1);
    p1->addLayout(linhaUsuario);

    chkNaoDispo = new QCheckBox(QStringLiteral("Dia não disponível"), TabSheet1);
    chkNaoDispo->setObjectName(QStringLiteral("chkNaoDispo"));
    mmoLembrete = new QPlainTextEdit(TabSheet1);
    mmoLembrete->setObjectName(QStringLiteral("mmoLembrete"));
    mmoLembrete->setTabChangesFocus(true);
    mmoLembrete->setPlaceholderText(QStringLiteral("Lembrete do dia"));
    // The memo's height is fixed at three lines plus a frame allowance.
    mmoLembrete->setFixedHeight(mmoLembrete->fontMetrics().lineSpacing() * 3 + 12);
    auto *linhaDia = new QHBoxLayout;
    auto *colMarca = new QVBoxLayout;
    colMarca->addWidget(chkNaoDispo);
    colMarca->addWidget(new QLabel(QStringLiteral("Lembrete do dia:"), TabSheet1));
    colMarca->addStretch();
    linhaDia->addLayout(colMarca);
    linhaDia->addWidget(mmoLembrete, 1);
    p1->addLayout(linhaDia);

    DBGrid1 = gradeDia(TabSheet1, QStringLiteral("DBGrid1"));
    DBCtrlGrid2 = cartoesDia(TabSheet1, QStringLiteral("DBCtrlGrid2"));
    // Index 0 is the table and index 1 the cards; mostraCartoes switches both pages together.
    m_pilhaAgenda = new QStackedWidget(TabSheet1);
    m_pilhaAgenda->addWidget(DBGrid1);
    m_pilhaAgenda->addWidget(DBCtrlGrid2);
    p1->addWidget(m_pilhaAgenda, 1);
    PageControl1->addTab(TabSheet1, QStringLiteral("Agenda Pessoal"));

    // ---- the Pauta page
    TabSheet2 = new QWidget(PageControl1);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto *p2 = new QVBoxLayout(TabSheet2);
    Panel2 = PainelTexto(TabSheet2, QStringLiteral("Panel2"), true);
    Panel2->setFont(negrito);
    p2->addWidget(Panel2);
    DBGrid2 = gradeDia(TabSheet2, QStringLiteral("DBGrid2"));
    DBCtrlGrid1 = cartoesDia(TabSheet2, QStringLiteral("DBCtrlGrid1"));
    m_pilhaPauta = new QStackedWidget(TabSheet2);
    m_pilhaPauta->addWidget(DBGrid2);
    m_pilhaPauta->addWidget(DBCtrlGrid1);
    p2->addWidget(m_pilhaPauta, 1);
    PageControl1->addTab(TabSheet2, QStringLiteral("Pauta"));

    // ---- the grids' models
    m_modeloAgenda = new ModeloDia(m_db, false,
                                   {{QStringLiteral("HoraPautaPessoal"), QStringLiteral("Hora")},
                                    {QStringLiteral("TipoCalc"), QStringLiteral("Tipo")},
                                    {QStringLiteral("ResumoDescr"), QStringLiteral("Descrição")},
                                    {QStringLiteral("MsgAviso"), QStringLiteral("Aviso")},
                                    {QStringLiteral("MsgExecucao"), QStringLiteral("Execução")}},
                                   this);
    m_modeloPauta = new ModeloDia(m_db, true,
                                  {{QStringLiteral("HoraPautaPessoal"), QStringLiteral("Hora")},
                                   {QStringLiteral("TipoCalc"), QStringLiteral("Tipo")},
                                   {QStringLiteral("NroProc"), QStringLiteral("Processo")},
                                   {QStringLiteral("Nome"), QStringLiteral("Usuário")},
                                   {QStringLiteral("ResumoDescr"), QStringLiteral("Descrição")}},
                                  this);
    // Both pages are wired the same way through this pair.
    struct Par {
        QTableView *grade;
        QListView *cartoes;
        ModeloDia *modelo;
        Table *lista;
        bool pauta;
    };
    for (const Par &p : {Par{DBGrid1, DBCtrlGrid2, m_modeloAgenda, &tblAgenda, false},
                         Par{DBGrid2, DBCtrlGrid1, m_modeloPauta, &tblPauta, true}}) {
        p.grade->setModel(p.modelo);
        p.cartoes->setModel(p.modelo);
        // The cards share the table's selection model, so a row chosen in either view is current
        // in both. currentRowChanged is connected once, on that shared model.
        p.cartoes->setSelectionModel(p.grade->selectionModel());
        const ModeloDia *modelo = p.modelo;
        const bool pauta = p.pauta;
        // The delegate builds each card from the model row when it paints. The model is a child of
        // this screen, so the captured pointer lives as long as the cards.
        p.cartoes->setItemDelegate(new DelegadoCartao([modelo, pauta](int linha) { return cartaoDe(*modelo, linha, pauta); },
                                                      p.cartoes));
        LigaGradeDia(p.grade, p.modelo, *p.lista);
        connect(p.grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ChecaEstado(); });
        for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(p.grade), static_cast<QAbstractItemView *>(p.cartoes)})
            connect(v, &QAbstractItemView::doubleClicked, this, [this] {
                if (SBAlterar->isEnabled())
                    SBAlterarClick();
            });
    }
    auto *grade = DBGrid1->horizontalHeader();
    // The table columns are sized from sample strings. The last column takes the rest of the
    // width.
    grade->resizeSection(0, DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("000:000")));
    grade->resizeSection(1, DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("Compromisso00")));
    grade->resizeSection(2, DBGrid1->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('m'))));
    grade->resizeSection(3, DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("Já Avisou? Não00")));
    auto *gradeP = DBGrid2->horizontalHeader();
    gradeP->resizeSection(0, DBGrid2->fontMetrics().horizontalAdvance(QStringLiteral("000:000")));
    gradeP->resizeSection(1, DBGrid2->fontMetrics().horizontalAdvance(QStringLiteral("Compromisso00")));
    gradeP->resizeSection(2, DBGrid2->fontMetrics().horizontalAdvance(QStringLiteral("0000000-00.0000.0.00.000000")));
    gradeP->resizeSection(3, DBGrid2->fontMetrics().horizontalAdvance(QString(18, QLatin1Char('m'))));

    auto *corpo = new QSplitter(this);
    corpo->addWidget(calendario);
    corpo->addWidget(PageControl1);
    // The calendar and the pages share the width 2 : 3, and neither side can be collapsed.
    corpo->setStretchFactor(0, 2);
    corpo->setStretchFactor(1, 3);
    corpo->setChildrenCollapsible(false);

    // ---- the toolbar: the base's hint and back buttons, the rest in order before them
    montaMoldura(corpo, BotaoDica | BotaoVoltar, QString(), kDica);
    // The hint is a few lines: the month and the day lists get the room.
    mmoDica->setFixedHeight(mmoDica->fontMetrics().lineSpacing() * 3 + 12);
    setWindowTitle(QStringLiteral("Agenda e Pauta"));
    SBPrimeiro = adicionaBotao(QStringLiteral("SBPrimeiro"), QStringLiteral("Primeiro"), QStringLiteral("PRIMEIRO"));
    SBAnterior = adicionaBotao(QStringLiteral("SBAnterior"), QStringLiteral("Anterior"), QStringLiteral("ANTERIOR"));
    SBProximo = adicionaBotao(QStringLiteral("SBProximo"), QStringLiteral("Próximo"), QStringLiteral("PROXIMO"));
    SBUltimo = adicionaBotao(QStringLiteral("SBUltimo"), QStringLiteral("Último"), QStringLiteral("ULTIMO"));
    SBNovo = adicionaBotao(QStringLiteral("SBNovo"), QStringLiteral("Adicionar"), QStringLiteral("ADDTBL"));
    SBExcluir = adicionaBotao(QStringLiteral("SBExcluir"), QStringLiteral("Remover"), QStringLiteral("DELTBL"));
    SBAlterar = adicionaBotao(QStringLiteral("SBAlterar"), QStringLiteral("Alterar"), QStringLiteral("EDTTBL"));
    SBImprimir = adicionaBotao(QStringLiteral("SBImprimir"), QStringLiteral("Imprimir"), QStringLiteral("PRNTBL"));
    SBAtalho = adicionaBotao(QStringLiteral("SBAtalho"), QStringLiteral("Adicionar atalho para busca rápida de registros"),
                             QStringLiteral("ATALHO"));
    btnProcesso = adicionaBotao(QStringLiteral("btnProcesso"), QStringLiteral("Processos"), QStringLiteral("PROCESSO2"));
    btnAndamento = adicionaBotao(QStringLiteral("btnAndamento"), QStringLiteral("Andamentos"), QStringLiteral("ANDAMENTO2"));
    SBZoomOn = adicionaBotao(QStringLiteral("SBZoomOn"), QStringLiteral("Exibir Agenda/Pauta com detalhe"),
                             QStringLiteral("ZOOMON"));
    SBZoomOff = adicionaBotao(QStringLiteral("SBZoomOff"), QStringLiteral("Exibir Agenda/Pauta sem detalhe"),
                              QStringLiteral("ZOOMOFF"));
    // The two zoom buttons are checkable, so they show which view is current. mostraCartoes checks
    // one and unchecks the other.
    SBZoomOn->setCheckable(true);
    SBZoomOff->setCheckable(true);
    // The base's own opening is never written here: the writes go through
    // tblAnotacaoAgenda and tblAgendaAtalho, which carry the audit.
    tblAgenda.beforePost = nullptr;
    tblAgenda.afterPost = nullptr;
    tblAgenda.afterDelete = nullptr;

    connect(SBPrimeiro, &QToolButton::clicked, this, &TFmAgenda::SBPrimeiroClick);
    connect(SBAnterior, &QToolButton::clicked, this, &TFmAgenda::SBAnteriorClick);
    connect(SBProximo, &QToolButton::clicked, this, &TFmAgenda::SBProximoClick);
    connect(SBUltimo, &QToolButton::clicked, this, &TFmAgenda::SBUltimoClick);
    connect(SBNovo, &QToolButton::clicked, this, &TFmAgenda::SBNovoClick);
    connect(SBExcluir, &QToolButton::clicked, this, &TFmAgenda::SBExcluirClick);
    connect(SBAlterar, &QToolButton::clicked, this, &TFmAgenda::SBAlterarClick);
    connect(SBImprimir, &QToolButton::clicked, this, &TelaRegistro::SBImprimirClick);
    connect(SBAtalho, &QToolButton::clicked, this, &TFmAgenda::SBAtalhoClick);
    connect(btnProcesso, &QToolButton::clicked, this, &TFmAgenda::btnProcessoClick);
    connect(btnAndamento, &QToolButton::clicked, this, &TFmAgenda::btnAndamentoClick);
    connect(SBZoomOn, &QToolButton::clicked, this, &TFmAgenda::SBZoomOnClick);
    connect(SBZoomOff, &QToolButton::clicked, this, &TFmAgenda::SBZoomOffClick);
    connect(btnAnotacaoAnt, &QToolButton::clicked, this, &TFmAgenda::btnAnotacaoAntClick);
    connect(btnProxAnotacao, &QToolButton::clicked, this, &TFmAgenda::btnProxAnotacaoClick);
    connect(btnHoje, &QPushButton::clicked, this, &TFmAgenda::btnHojeClick);
    connect(btnExportar, &QPushButton::clicked, this, &TFmAgenda::btnExportarClick);
    connect(grdCalendario, &QTableWidget::cellClicked, this, &TFmAgenda::grdCalendarioClick);
    // Moving the current cell with the keyboard also chooses the day. The flag stops
    // MostraCalendario's own setCurrentCell from choosing it again.
    connect(grdCalendario, &QTableWidget::currentCellChanged, this, [this](int linha, int coluna) {
        if (!m_mostrandoCalendario)
            grdCalendarioClick(linha, coluna);
    });
    // activated comes only from the user, not from the setCurrentIndex calls in MostraData.
    connect(cmbMesesCalendario, &QComboBox::activated, this, &TFmAgenda::cmbMesesCalendarioChange);
    connect(cmbAnoCalendario, &QComboBox::activated, this, &TFmAgenda::cmbAnoCalendarioChange);
    connect(cmbUsuario, &QComboBox::activated, this, &TFmAgenda::cmbUsuarioClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFmAgenda::PageControl1Change);
    connect(chkNaoDispo, &QCheckBox::clicked, this, &TFmAgenda::chkNaoDispoClick);
    // Loading a memo in ExibirAnotacaoAgenda happens with m_mostrandoCalendario set, so only
    // typing marks the memo as changed.
    connect(mmoLembrete, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_mostrandoCalendario)
            m_lembreteAlterado = true;
        ChecaEstado();
    });
    // The filter saves the memo when it loses focus and handles the calendar's paging keys.
    mmoLembrete->installEventFilter(this);
    grdCalendario->installEventFilter(this);

    // Only who may see other diaries picks the user.
    const bool escolhe = Sessao->pode(Sessao->OutrasAgendas);
    // The combo or the read-only name is shown, never both.
    cmbUsuario->setVisible(escolhe);
    txtUsuario->setVisible(!escolhe);
    // The screen starts with the table view.
    mostraCartoes(false);
}

// ---- opening and the state routine ---------------------------------------------------

void TFmAgenda::defineAbertura(Pagina pagina, const QDate &data, int usuario, int seqAgenda)
{
    m_paginaInicial = pagina;
    if (data.isValid())
        m_data = data;
    // Another user's diary only for who may see it.
    if (usuario > 0 && (usuario == Sessao->UsuarioAtual || Sessao->pode(Sessao->OutrasAgendas)))
        UsuarioAgenda = usuario;
    m_anotacaoInicial = seqAgenda;
}

void TFmAgenda::abreTabelas()
{
    // What an opener handed over by name (agenda/diario/entradas.h).
    const QVariant pagina = property(kPropPagina), data = property(kPropData), usuario = property(kPropUsuario),
                   anotacao = property(kPropAnotacao);
    // The properties from entradas.cpp are applied only if at least one was set. A page other than
    // 1 keeps m_paginaInicial, and a missing user becomes -1, which defineAbertura ignores.
    if (pagina.isValid() || data.isValid() || usuario.isValid() || anotacao.isValid())
        defineAbertura(pagina.toInt() == PaginaPauta ? PaginaPauta : m_paginaInicial, data.toDate(),
                       usuario.isValid() ? usuario.toInt() : -1, anotacao.isValid() ? anotacao.toInt() : m_anotacaoInicial);
    try {
        // An error stops the loop at the failing table; the openings after it stay closed. The
        // rest of the screen checks isActive before using them.
        for (Table *t : {&tblDataAgenda, &tblDataPauta, &tblAgenda, &tblPauta, &tblAnotacaoAgenda, &tblAgendaAtalho})
            t->open();
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    preencheUsuarios();
}

void TFmAgenda::fechaTabelas()
{
    for (Table *t : {&tblAgenda, &tblPauta, &tblDataAgenda, &tblDataPauta, &tblAnotacaoAgenda, &tblAgendaAtalho, &tblAtalho})
        t->close();
}

void TFmAgenda::preencheUsuarios()
{
    // The blocker keeps signals from the clearing and refilling away from the slots.
    const QSignalBlocker bloqueio(cmbUsuario);
    cmbUsuario->clear();
    Table usuarios(m_db, QStringLiteral("Usuario"));
    usuarios.setIndexName(QStringLiteral("indNomeUsu"));
    // Users with an empty name are left off the list.
    usuarios.setFilter(QStringLiteral("Nome <> ''"));
    usuarios.open();
    for (usuarios.first(); !usuarios.eof(); usuarios.next())
        cmbUsuario->addItem(usuarios.asString(QStringLiteral("Nome")), usuarios.asInteger(QStringLiteral("SeqUsuario")));
    // If the diary's owner is not on the list, it is added, with its name read by key or an empty
    // name when its row is gone. The combo therefore always holds the owner.
    int i = cmbUsuario->findData(UsuarioAgenda);
    if (i < 0) {
        // A user not on the list (the list may be older than the diary's owner).
        const QString nome = usuarios.gotoKey({UsuarioAgenda}) ? usuarios.asString(QStringLiteral("Nome")) : QString();
        cmbUsuario->addItem(nome, UsuarioAgenda);
        i = cmbUsuario->count() - 1;
    }
    cmbUsuario->setCurrentIndex(i);
    // The read-only field shows the same name for sessions that cannot pick another user.
    txtUsuario->setText(cmbUsuario->itemText(i));
}

QString TFmAgenda::nomeUsuarioAgenda() const
{
    const int i = cmbUsuario->findData(UsuarioAgenda);
    // Empty only if the combo does not hold UsuarioAgenda.
    return i >= 0 ? cmbUsuario->itemText(i) : QString();
}

void TFmAgenda::FormActivate()
{
    // FormActivate runs on each activation. The base's work runs every time, the setup below only
    // the first time.
    const bool primeira = !m_ativada;
    m_ativada = true;
    TelaRegistro::FormActivate();
    if (!primeira)
        return;
    CursorOcupado ocupado;
    {
        // The page is set with signals blocked, so PageControl1Change does not run before the day
        // is first shown.
        const QSignalBlocker bloqueio(PageControl1);
        PageControl1->setCurrentIndex(m_paginaInicial);
    }
    MostraFichaPautaOuPessoal();
    selecionaData(m_data);
    // The annotation asked for by the opener is selected only if it is in the current page's list
    // for the chosen day.
    if (m_anotacaoInicial > 0 && listaAtual().isActive() && listaAtual().gotoKey({m_anotacaoInicial}))
        listaMudou();
    ChecaEstado();
}

TFmAgenda::Pagina TFmAgenda::pagina() const
{
    // Any index other than the Pauta's is treated as the personal page.
    return PageControl1->currentIndex() == PaginaPauta ? PaginaPauta : PaginaPessoal;
}

Table &TFmAgenda::listaAtual()
{
    return pagina() == PaginaPauta ? tblPauta : tblAgenda;
}

// The list's rows are the model's: counted without another query.
int TFmAgenda::contaRegistros()
{
    return listaAtual().isActive() ? (pagina() == PaginaPauta ? m_modeloPauta : m_modeloAgenda)->rowCount() : 0;
}

void TFmAgenda::ajustaEstado(TStatus &s)
{
    Table &lista = listaAtual();
    // On the Pauta the counts are redone from tblPauta, and Adicionar is always off there.
    if (pagina() == PaginaPauta) {
        TStatus pauta;
        ContaRegistros(pauta, tblPauta, s.Quantidade);
        pauta.PodeNovo = false;
        s = pauta;
    }
    s.PodeImprimir = lista.isActive() && Sessao->pode(Sessao->Imprimir);
    // A shortcut needs a positive shortcut limit and an open list. On the Pauta it needs a row. On
    // the personal page a row, a not-available mark or a memo is enough.
    const bool podeAtalho = Sessao->LimiteAtalhos > 0 && lista.isActive()
                            && (pagina() == PaginaPauta ? s.Quantidade > 0 : s.Quantidade > 0 || diaTemAlgo());
    SBAtalho->setEnabled(podeAtalho);
    // Both process buttons need the process screen to be registered and allowed, the processes to
    // be released, and the data module to report client processes.
    const bool processo = Sessao->ProcessosLiberados && TelaRegistrada(QStringLiteral("TFrmProcAnd"))
                          && Sessao->pode(Sessao->TelaProcAnd) && Dados && Dados->TemProcessosDoCliente();
    btnProcesso->setEnabled(processo);
    btnAndamento->setEnabled(processo);
}

// The day has an annotation, a not-available mark or a memo (typed or stored).
bool TFmAgenda::diaTemAlgo() const
{
    return m_temNaoDispo || m_temLembrete || !SoBrancos(mmoLembrete->toPlainText());
}

void TFmAgenda::ChecaEstado()
{
    // Does nothing before the first activation and while Calendar1Change is reloading;
    // Calendar1Change calls it once at the end.
    if (!m_ativada || m_atualizando)
        return;
    VerificaTabela();
}

void TFmAgenda::done(int r)
{
    // The memo is saved however the screen closes.
    GravaLembrete();
    TelaRegistro::done(r);
}

// ---- the selected day ------------------------------------------------------------

void TFmAgenda::selecionaData(const QDate &data)
{
    if (!data.isValid())
        return;
    m_data = data;
    Calendar1Change();
}

// The memo is saved first, for the day and user it belongs to, before ExibirAnotacaoAgenda
// replaces its text. Grid repaints and state checks are held back until the whole day is reloaded.
void TFmAgenda::Calendar1Change()
{
    GravaLembrete();
    m_atualizando = true;
    DBGrid1->setUpdatesEnabled(false);
    DBGrid2->setUpdatesEnabled(false);
    posicionaListas();
    ExibirAnotacaoAgenda();
    // Zeroing m_anoMostrado or m_mesMostrado elsewhere forces this branch, so holidays and day
    // states are read again.
    if (m_data.year() != m_anoMostrado || m_data.month() != m_mesMostrado) {
        // A new month always brings its own holidays.
        MontaFeriados(m_db, m_data, m_feriados);
        m_anoMostrado = m_data.year();
        m_mesMostrado = m_data.month();
        MostraCalendario();
    } else {
        MostraCalendario(false); // the same month: only the selected cell moves
    }
    MostraData();
    DBGrid1->setUpdatesEnabled(true);
    DBGrid2->setUpdatesEnabled(true);
    m_atualizando = false;
    ChecaEstado();
}

void TFmAgenda::posicionaListas()
{
    // Nothing is narrowed or reloaded until the DataAgenda openings are open.
    if (!tblDataAgenda.isActive())
        return;
    try {
        // A range of one key leaves only the day's DataAgenda row for the diary's owner and for
        // kUsuarioPauta. The lists follow those rows through setMaster.
        tblDataAgenda.setRange({UsuarioAgenda, m_data}, {UsuarioAgenda, m_data});
        tblDataPauta.setRange({kUsuarioPauta, m_data}, {kUsuarioPauta, m_data});
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    recarregaListas();
}

void TFmAgenda::recarregaListas()
{
    recontar();
    try {
        // Each model is also told whether its day has a DataAgenda row.
        m_modeloAgenda->carrega(UsuarioAgenda, m_data, tblDataAgenda.isActive() && !tblDataAgenda.isEmpty());
        m_modeloPauta->carrega(kUsuarioPauta, m_data, tblDataPauta.isActive() && !tblDataPauta.isEmpty());
    } catch (const StoreError &e) {
        // After an error both models are emptied, so neither keeps rows of another day.
        m_modeloAgenda->limpa();
        m_modeloPauta->limpa();
        dialogos().erro(e.message());
    }
    AcompanhaListaDia(DBGrid1, m_modeloAgenda, tblAgenda);
    AcompanhaListaDia(DBGrid2, m_modeloPauta, tblPauta);
}

void TFmAgenda::listaMudou()
{
    // Only the current page's table follows its list.
    AcompanhaListaDia(pagina() == PaginaPauta ? DBGrid2 : DBGrid1,
                      pagina() == PaginaPauta ? m_modeloPauta : m_modeloAgenda, listaAtual());
    ChecaEstado();
}

void TFmAgenda::ExibirAnotacaoAgenda()
{
    // The flag keeps the memo's textChanged from counting this load as typing.
    m_mostrandoCalendario = true;
    m_temNaoDispo = m_temLembrete = false;
    QString lembrete;
    if (tblAnotacaoAgenda.isActive()) {
        // findKey leaves tblAnotacaoAgenda on the memo row when one exists, so ObsPessoal must be
        // read right after it.
        m_temNaoDispo = tblAnotacaoAgenda.findKey({UsuarioAgenda, m_data, int(TipoNaoDisponivel)});
        m_temLembrete = tblAnotacaoAgenda.findKey({UsuarioAgenda, m_data, int(TipoLembrete)});
        if (m_temLembrete)
            lembrete = tblAnotacaoAgenda.asString(QStringLiteral("ObsPessoal"));
    }
    chkNaoDispo->setChecked(m_temNaoDispo);
    mmoLembrete->setPlainText(lembrete);
    // The memo remembers its owner and date. GravaLembrete then writes it to that day even after
    // m_data or UsuarioAgenda have changed.
    m_lembreteUsuario = UsuarioAgenda;
    m_lembreteData = m_data;
    m_lembreteAlterado = false;
    m_mostrandoCalendario = false;
}

// With releEstados false the states already in m_estados are reused, and only the painting and the
// selected cell are redone.
void TFmAgenda::MostraCalendario(bool releEstados)
{
    m_mostrandoCalendario = true;
    const int ano = m_data.year(), mes = m_data.month();
    const bool pauta = pagina() == PaginaPauta;
    try {
        if (releEstados)
            m_estados = EstadosDoMesAgenda(m_db, m_data, UsuarioAgenda, pauta, m_feriados);
    } catch (const StoreError &e) {
        m_estados.fill(EstadoDia::Livre);
        dialogos().erro(e.message());
    }
    // QDate's dayOfWeek runs from 1 (Monday) to 7 (Sunday), and % 7 turns Sunday into 0. A month
    // starting on a Wednesday puts day 1 in column 3.
    const int primeiro = QDate(ano, mes, 1).dayOfWeek() % 7; // column of day 1, 0 = Sunday
    const int dias = DiasNoMes(mes, ano);
    const QColor texto = palette().text().color();
    const QBrush fundo = palette().base();
    for (int r = 1; r <= kSemanas; ++r)
        for (int c = 0; c < 7; ++c) {
            QTableWidgetItem *item = grdCalendario->item(r, c);
            // The day number of a cell. With day 1 in column 3, row 1 column 0 gives -2 and stays
            // blank, and row 2 column 0 gives 5.
            const int dia = (r - 1) * 7 + c - primeiro + 1;
            const bool temDia = dia >= 1 && dia <= dias;
            item->setText(temDia ? QString::number(dia) : QString());
            // Sundays start red and bold. A day's state then replaces the colour.
            QColor cor = c == 0 ? CorFeriado() : texto;
            bool marcado = c == 0;
            if (temDia) {
                // m_estados is indexed by day number, from 1 to the last day of the month.
                switch (m_estados[dia]) {
                case EstadoDia::NaoDisponivel: cor = CorNaoDisponivel(); marcado = true; break;
                case EstadoDia::Anotacao: cor = CorAnotacao(); marcado = true; break;
                case EstadoDia::Feriado: cor = CorFeriado(); marcado = true; break;
                case EstadoDia::Livre: break;
                }
            }
            item->setForeground(cor);
            QFont f = grdCalendario->font();
            // Only cells that hold a day can be bold.
            f.setBold(temDia && marcado);
            item->setFont(f);
            const bool selecionado = temDia && dia == m_data.day();
            item->setBackground(selecionado ? QBrush(CorDiaSelecionado()) : fundo);
            // The tooltip is the holiday's name, or empty.
            item->setToolTip(temDia ? m_feriados[dia] : QString());
        }
    // The selected day's cell. Day 15 with day 1 in column 3 is cell 17, which is row 17 / 7 + 1 =
    // 3 and column 17 % 7 = 3.
    const int celula = m_data.day() - 1 + primeiro;
    grdCalendario->setCurrentCell(celula / 7 + 1, celula % 7);
    m_mostrandoCalendario = false;
}

void TFmAgenda::MostraData()
{
    // dayOfWeek % 7 + 1 maps Sunday (7) to 1 and Monday (1) to 2 in NomesDosDias.
    const QString extenso = NomesDosDias[m_data.dayOfWeek() % 7 + 1] + QStringLiteral(" , ") + QString::number(m_data.day())
                            + QStringLiteral(" de ") + NomesDosMeses[m_data.month()] + QStringLiteral(" de ")
                            + QString::number(m_data.year());
    Panel9->setText(extenso);
    Panel2->setText(extenso);
    {
        // The combos follow the date with their signals blocked, so no month or year change is
        // sent back.
        const QSignalBlocker b1(cmbMesesCalendario), b2(cmbAnoCalendario);
        cmbMesesCalendario->setCurrentIndex(m_data.month() - 1);
        cmbAnoCalendario->setCurrentIndex(m_data.year() - 1900);
    }
    const QString feriado = m_feriados[m_data.day()];
    // A holiday shows its name; any other day shows its place in the year, so 1 February gives
    // "32º Dia do Ano".
    Panel17->setText(feriado.isEmpty() ? QStringLiteral("%1º Dia do Ano").arg(m_data.dayOfYear()) : feriado);
    btnHoje->setText(QStringLiteral("Data atual ( ") + Relogio::hoje().toString(QStringLiteral("dd/MM/yy"))
                     + QStringLiteral(")"));
}

void TFmAgenda::MostraFichaPautaOuPessoal()
{
    const bool pessoal = pagina() == PaginaPessoal;
    Label7->setText(pessoal ? QStringLiteral("Dia com Anotação na Agenda") : QStringLiteral("Dia com Pauta"));
    // The not-available legend appears only on the personal page.
    pnlNaoDispo->setVisible(pessoal);
    Label8->setVisible(pessoal);
}

void TFmAgenda::grdCalendarioClick(int linha, int coluna)
{
    // Row 0 is the header row. A column of -1 comes from currentCellChanged when there is no
    // current cell.
    if (linha < 1 || coluna < 0)
        return;
    bool ok = false;
    // Blank cells fail the number conversion and are ignored, as is the day already chosen.
    const int dia = grdCalendario->item(linha, coluna)->text().toInt(&ok);
    if (ok && dia != m_data.day())
        selecionaData(QDate(m_data.year(), m_data.month(), dia));
}

void TFmAgenda::cmbMesesCalendarioChange(int indice)
{
    const int mes = indice + 1;
    // The day is clamped to the new month: 31 March moved to February 2024 becomes 29 February.
    selecionaData(QDate(m_data.year(), mes, qMin(m_data.day(), DiasNoMes(mes, m_data.year()))));
}

void TFmAgenda::cmbAnoCalendarioChange(int indice)
{
    const int ano = 1900 + indice;
    // The same clamp for the year: 29 February 2024 moved to 2023 becomes 28 February.
    selecionaData(QDate(ano, m_data.month(), qMin(m_data.day(), DiasNoMes(m_data.month(), ano))));
}

void TFmAgenda::btnHojeClick()
{
    m_anoMostrado = m_mesMostrado = 0; // the holidays are read again
    selecionaData(Relogio::hoje());
}

void TFmAgenda::cmbUsuarioClick(int indice)
{
    // findData's -1 from abreProcesso, when the owner is not in the combo, ends here without a
    // reload.
    if (indice < 0)
        return;
    // The memo is saved under the previous owner before UsuarioAgenda changes.
    GravaLembrete();
    UsuarioAgenda = cmbUsuario->itemData(indice).toInt();
    txtUsuario->setText(cmbUsuario->itemText(indice));
    m_mesMostrado = 0; // another diary: its own day states
    Calendar1Change();
}

void TFmAgenda::PageControl1Change(int)
{
    GravaLembrete();
    // Both are zeroed: each page has its own day states, and holidays are read again as well.
    m_anoMostrado = m_mesMostrado = 0;
    MostraFichaPautaOuPessoal();
    recontar();
    Calendar1Change();
}

// ---- the day's memo and not-available mark ------------------------------------------

bool TFmAgenda::eventFilter(QObject *objeto, QEvent *evento)
{
    // Leaving the memo saves it. The event still goes on to the base.
    if (objeto == mmoLembrete && evento->type() == QEvent::FocusOut)
        GravaLembrete();
    // On the month grid Page Up / Page Down turn the month, Home goes to today.
    if (objeto == grdCalendario && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_PageUp || tecla == Qt::Key_PageDown) {
            // addMonths clamps the day, so 31 January with Page Down becomes the last day of
            // February.
            const QDate mes = m_data.addMonths(tecla == Qt::Key_PageUp ? -1 : 1);
            // Outside the years in the combo the key is still consumed, but nothing moves.
            if (mes.year() >= 1900 && mes.year() <= 2100)
                selecionaData(mes);
            return true;
        }
        if (tecla == Qt::Key_Home) {
            btnHojeClick();
            return true;
        }
    }
    return TelaRegistro::eventFilter(objeto, evento);
}

void TFmAgenda::GravaLembrete()
{
    // Nothing is written when the memo was not typed in or the opening is closed.
    if (!m_lembreteAlterado || !tblAnotacaoAgenda.isActive())
        return;
    // The flag is cleared before the write. After a failure the text is not written again until
    // the memo is typed in once more.
    m_lembreteAlterado = false;
    const QString texto = mmoLembrete->toPlainText();
    const bool vazio = SoBrancos(texto);
    // The log text and code are set before the write, because the post and delete hooks of
    // tblAnotacaoAgenda write the audit row.
    m_textoLog = QStringLiteral("Agenda Pessoal - ") + DataCurta(m_lembreteData);
    Table &t = tblAnotacaoAgenda;
    try {
        const bool achou = t.findKey({m_lembreteUsuario, m_lembreteData, int(TipoLembrete)});
        // Three cases, each with its own log code. An existing memo with text is edited (2). An
        // existing memo left with only blanks is removed (3). New text with no memo row is
        // appended (1). Blanks with no row change nothing.
        if (achou && !vazio) {
            m_codigoLog = 2;
            t.edit();
            t.setValue(QStringLiteral("ObsPessoal"), texto);
            t.post();
        } else if (achou) {
            m_codigoLog = 3;
            t.remove();
        } else if (!vazio) {
            m_codigoLog = 1;
            t.append();
            t.setValue(QStringLiteral("Tipo"), int(TipoLembrete));
            t.setValue(QStringLiteral("SeqUsuario"), m_lembreteUsuario);
            t.setValue(QStringLiteral("DataPautaPessoal"), m_lembreteData);
            // A memo row is stored at 12:00.
            t.setValue(QStringLiteral("HoraPautaPessoal"), QTime(12, 0));
            t.setValue(QStringLiteral("ObsPessoal"), texto);
            t.post();
        } else {
            return;
        }
        t.flush();
    } catch (const StoreError &e) {
        if (t.isEditing())
            t.cancel();
        // A locked row shows msg::EmUso; any other error shows the store's own message.
        dialogos().erro(e.condition() == store::Condition::RecordLocked ? msg::EmUso : e.message());
        return;
    }
    // The calendar is repainted, with states reread, only when the memo's month is the month
    // shown.
    m_temLembrete = !vazio;
    if (m_lembreteData.year() == m_anoMostrado && m_lembreteData.month() == m_mesMostrado)
        MostraCalendario();
}

void TFmAgenda::chkNaoDispoClick()
{
    // The memo is saved first: it shares tblAnotacaoAgenda and the pending log fields with the
    // mark.
    GravaLembrete();
    m_codigoLog = 2;
    m_textoLog = QStringLiteral("Agenda Pessoal - ") + DataCurta(m_data);
    Table &t = tblAnotacaoAgenda;
    try {
        const bool existe = t.findKey({UsuarioAgenda, m_data, int(TipoNaoDisponivel)});
        // A checked box with no mark appends one at 00:00, and an unchecked box with a mark
        // removes it. Otherwise only the flush runs. Log code 2 is used either way.
        if (chkNaoDispo->isChecked() && !existe) {
            t.append();
            t.setValue(QStringLiteral("Tipo"), int(TipoNaoDisponivel));
            t.setValue(QStringLiteral("SeqUsuario"), UsuarioAgenda);
            t.setValue(QStringLiteral("DataPautaPessoal"), m_data);
            t.setValue(QStringLiteral("HoraPautaPessoal"), QTime(0, 0));
            t.post();
        } else if (!chkNaoDispo->isChecked() && existe) {
            t.remove();
        }
        t.flush();
    } catch (const StoreError &e) {
        if (t.isEditing())
            t.cancel();
        dialogos().erro(e.condition() == store::Condition::RecordLocked ? msg::EmUso : e.message());
    }
    // The mark is reread from the store, so after a failure the box again shows what is stored.
    ExibirAnotacaoAgenda();
    MostraCalendario();
    ChecaEstado();
}

void TFmAgenda::gravaLogPendente()
{
    // Called from the post and delete hooks of the two writing openings, with the code and text
    // set just before the write.
    if (Dados)
        Dados->GravaLog(m_codigoLog, m_textoLog);
}

// ---- the day lists ---------------------------------------------------------------------

// After a dialog or a removal: the day's rows again, on the given annotation
// when it is still there.
void TFmAgenda::refazTudo(int seqAgenda)
{
    // The day rows are refreshed, so a DataAgenda row added or removed by the dialog is seen.
    for (Table *t : {&tblDataAgenda, &tblDataPauta})
        if (t->isActive())
            t->refresh();
    m_mesMostrado = 0; // the day states may have changed
    Calendar1Change();
    Table &lista = listaAtual();
    // The list returns to the given annotation while it still exists, otherwise to its first row.
    // After a removal refazTudo is called without one, so the first row is chosen.
    if (lista.isActive() && !lista.isEmpty() && !(seqAgenda > 0 && lista.gotoKey({seqAgenda})))
        lista.first();
    listaMudou();
}

void TFmAgenda::SBNovoClick()
{
    // Adicionar works only on the personal page and only while the button is enabled.
    if (pagina() != PaginaPessoal || !SBNovo->isEnabled())
        return;
    GravaLembrete();
    edtAgenda().IncluiAnotacao(UsuarioAgenda, nomeUsuarioAgenda(), m_data);
    refazTudo();
}

void TFmAgenda::SBAlterarClick()
{
    GravaLembrete();
    Table &lista = listaAtual();
    if (!lista.isActive() || lista.isEmpty())
        return;
    const bool pauta = pagina() == PaginaPauta;
    // The key is read before the dialog, which may move or change the list, so refazTudo can find
    // the row again.
    const int seq = lista.asInteger(QStringLiteral("SeqAgenda"));
    m_sondando = true;
    const bool pode = ChecaAlteracao(lista, QStringLiteral("A"), pauta ? QStringLiteral("Pauta") : QStringLiteral("Agenda"));
    m_sondando = false;
    if (pode) {
        // The Pauta dialog gets the owner's name and process number from the list's lookup fields.
        if (pauta)
            edtPauta().AlteraPauta(lista.asString(QStringLiteral("Nome")), lista.asString(QStringLiteral("NroProc")), seq);
        else
            edtAgenda().AlteraAnotacao(UsuarioAgenda, nomeUsuarioAgenda(), seq);
    }
    // The day is rebuilt even when the change was refused, staying on the same annotation.
    refazTudo(seq);
}

void TFmAgenda::SBExcluirClick()
{
    GravaLembrete();
    Table &lista = listaAtual();
    if (!lista.isActive() || lista.isEmpty())
        return;
    if (!dialogos().confirma(QStringLiteral("Confirma remoção do registro?")))
        return;
    removeAnotacao(pagina() == PaginaPauta);
    refazTudo();
}

// Removing a personal note deletes it; removing an annotation of a progress
// entry keeps the entry and detaches it from the diary. The day marks, the
// reminder index and the entry's list row follow, in one transaction.
void TFmAgenda::removeAnotacao(bool pauta)
{
    Table &lista = listaAtual();
    m_sondando = true;
    const bool pode = ChecaRemocao(lista, QStringLiteral("A"), pauta ? QStringLiteral("Pauta") : QStringLiteral("Agenda"));
    m_sondando = false;
    if (!pode)
        return;
    // The row's values are read before the write, because the list moves once the row changes.
    const int seq = lista.asInteger(QStringLiteral("SeqAgenda"));
    const int tipo = lista.asInteger(QStringLiteral("Tipo"));
    const int dono = lista.asInteger(QStringLiteral("SeqUsuario"));
    const QDate data = lista.asDate(QStringLiteral("DataPautaPessoal"));
    m_codigoLog = 3;
    // Set before the write so the audit row written by the hooks carries them.
    m_textoLog = (pauta ? QStringLiteral("Pauta - ") : QStringLiteral("Agenda Pessoal - ")) + DataCurta(data);
    Table &t = tblAgendaAtalho;
    try {
        store::Transaction tx(m_db);
        // A row that is already gone raises an error inside the transaction, so the catch shows
        // its general message.
        if (!t.gotoKey({seq}))
            throw StoreError(store::Condition::RecordDeleted, msg::Removido);
        // Only a non-Pauta kind on the personal page is deleted; a personal note (4) goes
        // entirely. A Pauta kind, from either page, is kept as a progress entry: a hearing (0)
        // becomes kind 3 with no owner, date, time or notes.
        if (!pauta && !EhDaPauta(tipo)) {
            t.remove();
        } else {
            t.edit();
            t.setValue(QStringLiteral("Tipo"), int(TipoAndamento));
            for (const char *campo : {"SeqUsuario", "DataPautaPessoal", "HoraPautaPessoal", "ObsPessoal"})
                t.clearValue(QString::fromLatin1(campo));
            t.post();
        }
        // The day marks, the reminder index and the process link are cleared in the same
        // transaction as the row.
        if (Dados) {
            Dados->LimpaDataAgenda(data, dono);
            // The office's mark goes too when nothing is left on the day.
            Dados->LimpaDataAgenda(data, kUsuarioPauta);
            Dados->RemoveUsuAge(seq);
            if (EhDaPauta(tipo))
                Dados->DesligaProcAnd(seq);
        }
        // The commit comes before the flush, so a failure in any step above is caught before
        // anything is committed.
        tx.commit();
        t.flush();
    } catch (const StoreError &) {
        if (t.isEditing())
            t.cancel();
        dialogos().erro(QStringLiteral("Problema na remoção do registro de Agenda."));
    }
}

void TFmAgenda::SBPrimeiroClick()
{
    // Each navigation button moves the current page's list, and listaMudou then makes the table
    // follow it.
    listaAtual().first();
    listaMudou();
}

void TFmAgenda::SBAnteriorClick()
{
    listaAtual().prior();
    listaMudou();
}

void TFmAgenda::SBProximoClick()
{
    listaAtual().next();
    listaMudou();
}

void TFmAgenda::SBUltimoClick()
{
    listaAtual().last();
    listaMudou();
}

void TFmAgenda::mostraCartoes(bool cartoes)
{
    // Both pages switch together, so changing tabs keeps the chosen view.
    m_pilhaAgenda->setCurrentIndex(cartoes ? 1 : 0);
    m_pilhaPauta->setCurrentIndex(cartoes ? 1 : 0);
    SBZoomOn->setChecked(cartoes);
    SBZoomOff->setChecked(!cartoes);
}

void TFmAgenda::SBZoomOnClick()
{
    mostraCartoes(true);
}

void TFmAgenda::SBZoomOffClick()
{
    mostraCartoes(false);
}

// ---- previous and next month with annotations --------------------------------------------

void TFmAgenda::procuraAnotacao(bool anterior)
{
    GravaLembrete();
    const bool pauta = pagina() == PaginaPauta;
    QDate alvo;
    try {
        // MesComAnotacao returns a date in an earlier or later month with an annotation, or an
        // invalid date when there is none.
        alvo = MesComAnotacao(m_db, m_data, UsuarioAgenda, pauta, anterior);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return;
    }
    if (alvo.isValid()) {
        selecionaData(alvo);
        return;
    }
    // With nothing found, the current day is chosen again before the message.
    selecionaData(m_data);
    QString texto;
    if (pauta)
        texto = anterior ? QStringLiteral("Não há anotação na Pauta para os \rmeses anteriores a esta data.")
                         : QStringLiteral("Não há anotação na Pauta para os \rmeses posteriores a esta data.");
    else
        texto = anterior
                    ? QStringLiteral("Não há anotação na Agenda Pessoal deste usuário\rpara os meses anteriores a esta data.")
                    : QStringLiteral("Não há anotação na Agenda Pessoal deste usuário\rpara os meses posteriores a esta data.");
    dialogos().informacao(texto);
}

void TFmAgenda::btnAnotacaoAntClick()
{
    procuraAnotacao(true);
}

void TFmAgenda::btnProxAnotacaoClick()
{
    procuraAnotacao(false);
}

// ---- shortcuts, the process screen, printing, export -------------------------------------------

void TFmAgenda::SBAtalhoClick()
{
    GravaLembrete();
    if (Sessao->LimiteAtalhos <= 0)
        return;
    Table &lista = listaAtual();
    // Shortcut kind 6 is a personal day and kind 7 a Pauta day, the kinds registered in
    // entradas.cpp.
    int tipo = 6;
    int seq = 0;
    if (pagina() == PaginaPessoal) {
        if (lista.isEmpty() && !diaTemAlgo()) {
            dialogos().informacao(
                QStringLiteral("Escolha um dia com anotação na Agenda Pessoal para poder criar o atalho desejado."));
            return;
        }
        if (UsuarioAgenda != Sessao->UsuarioAtual) {
            dialogos().informacao(QStringLiteral("Não é permitido criar um atalho para a agenda de outro usuário."));
            return;
        }
        // The key is the selected row. With no row it is the day's not-available mark, or else its
        // memo; the memo is searched only when the mark is missing. findKey leaves the opening on
        // the row it found.
        if (!lista.isEmpty())
            seq = lista.asInteger(QStringLiteral("SeqAgenda"));
        else if (tblAnotacaoAgenda.findKey({UsuarioAgenda, m_data, int(TipoNaoDisponivel)})
                 || tblAnotacaoAgenda.findKey({UsuarioAgenda, m_data, int(TipoLembrete)}))
            seq = tblAnotacaoAgenda.asInteger(QStringLiteral("SeqAgenda"));
    } else {
        tipo = 7;
        if (lista.isEmpty()) {
            dialogos().informacao(QStringLiteral("Escolha um dia com anotação na Pauta para poder criar o atalho desejado."));
            return;
        }
        seq = lista.asInteger(QStringLiteral("SeqAgenda"));
    }
    IncluiAtalho(tblAtalho, tipo, seq);
}

void TFmAgenda::abreProcesso(bool andamentos)
{
    GravaLembrete();
    Table &lista = listaAtual();
    // The process screen reads these session values. They are cleared first, then filled from the
    // selected row.
    Sessao->AbrirEmAndamentos = andamentos;
    Sessao->ProcessosLiberados = false;
    Sessao->PessoaAtual = Sessao->ProcessoAtual = -1;
    Sessao->AnotacaoAtual = -1;
    if (lista.isActive() && !lista.isEmpty()) {
        Sessao->AnotacaoAtual = lista.asInteger(QStringLiteral("SeqAgenda"));
        // A process is passed only from a Pauta row whose SeqProcesso is positive.
        if (pagina() == PaginaPauta && lista.asFloat(QStringLiteral("SeqProcesso")) > 0)
            Sessao->ProcessoAtual = lista.asFloat(QStringLiteral("SeqProcesso"));
    }
    {
        // This diary is open: whoever opened it, the process screen must not
        // open a second one in the chain.
        const bool agendaLiberada = Sessao->AgendaLiberada;
        Sessao->AgendaLiberada = false;
        // The earlier AgendaLiberada is captured so that libera can restore it together with
        // ProcessosLiberados.
        AoSair libera([agendaLiberada] {
            Sessao->ProcessosLiberados = true;
            Sessao->AgendaLiberada = agendaLiberada;
        });
        AbreTela(QStringLiteral("TFrmProcAnd"), this);
    }
    if (mmoDica)
        mmoDica->aplicaSessao();
    // The day is reloaded for the same owner, as choosing the user would. Changes made on the
    // process screen then show.
    cmbUsuarioClick(cmbUsuario->findData(UsuarioAgenda));
    ChecaEstado();
}

void TFmAgenda::btnProcessoClick()
{
    abreProcesso(false);
}

void TFmAgenda::btnAndamentoClick()
{
    abreProcesso(true);
}

void TFmAgenda::imprime()
{
    GravaLembrete();
    TFrmRlOptAgenda opcoes(m_db, this);
    // The report launcher is preset to the current page: 0 personal, 1 Pauta.
    opcoes.rgpAgenda->setItemIndex(pagina() == PaginaPauta ? 1 : 0);
    dialogos().abreTela(opcoes);
}

void TFmAgenda::btnExportarClick()
{
    GravaLembrete();
    const bool pauta = pagina() == PaginaPauta;
    // The current page's owner is exported (kUsuarioPauta on the Pauta), starting from the first
    // day of the shown month.
    ExportaICalendario(m_db, this, pauta ? kUsuarioPauta : UsuarioAgenda, pauta,
                       QDate(m_data.year(), m_data.month(), 1));
}

// ---- the dialogs ---------------------------------------------------------------------------

TFmEdtAgenda &TFmAgenda::edtAgenda()
{
    // The dialog is created on first use and reused for later edits; the unique_ptr owns it.
    if (!m_edtAgenda)
        m_edtAgenda = std::make_unique<TFmEdtAgenda>(m_db, this);
    return *m_edtAgenda;
}

TFmEdtPauta &TFmAgenda::edtPauta()
{
    if (!m_edtPauta)
        m_edtPauta = std::make_unique<TFmEdtPauta>(m_db, this);
    return *m_edtPauta;
}

} // namespace tvx
