/*
 * Edits the single Config row in one four-tab screen: the office's address, the default values for
 * new records, the logo with two styled header lines, and the general settings. The constructor
 * builds the pages, binds the plain fields through vinculo(), loads the row and locks the font
 * bars. Controls with no binding (the reminder sliders, the shortcut limit, the backup days, the
 * two EstiloLinha styles and the logo bytes in m_logo) are filled by CarregaGerais and
 * InicializaCabec. Table1BeforePost writes them back into the row, and valida calls it. When
 * editing starts, depoisDeEditar reloads and unlocks; depoisDeGravar and depoisDeCancelar reload
 * the stored row through mostraGravado. The sample page is built from the on-screen values by
 * ConfigDaTela.
 */
#include "catalogs/config/fmconfig.h"

#include "ui/ajudantes/ajudantes.h"
#include "ui/ajudantes/dica.h"
#include "data/dados.h"
#include "ui/dialogos.h"
#include "data/inicio.h"
#include "catalogs/config/modelo.h"
#include "ui/ocupado.h"
#include "data/sessao.h"
#include "store/errors.h"
#include "store/table.h"
#include "ui/formato.h"
#include "ui/icones.h"
#include "ui/vinculo.h"
#include "ui/abretela.h"
#include "data/configuracao.h"
#include "data/mensagens.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace tvx {

using store::Condition;
using store::StoreError;
using store::Table;

namespace {

// This is the help text passed to montaMoldura for the Dica button.
const QString kTextoDica = QStringLiteral(
    "Informe seu endereço para impressão de etiquetas e relatórios. Entre com valores para preenchimento automático "
    "durante a inclusão de novos registros. Informe qual o logotipo de seu escritório e defina um cabeçalho para as "
    "páginas de seus relatórios. Configure o programa para executar de forma adequada às suas necessidades. "
    "Atenção - os parâmetros alterados na ficha GERAL só passarão a valer quando o usuário der uma nova entrada no "
    "sistema.");
// The same text serves as the log prefix of the screen and as the audit text when abreTabelas
// fills in a missing default index.
const QString kTextoLog = QStringLiteral("Configuração do Sistema");

// The pages of PageControl1; the focus goes to the first field of the first two.
enum Pagina { PaginaEscritorio = 0, PaginaPadroes = 1, PaginaCabecalho = 2, PaginaGeral = 3 };

// The shortcut limits offered, in the order of rdb0 .. rdb25.
const int kAtalhos[] = {0, 5, 10, 15, 20, 25};

// Truncates toward zero, so 12.9 becomes 12 and -3.7 becomes -3. Stored floats go through it
// before they become spin box, slider, shortcut or day values.
int inteiro(double v)
{
    return int(std::trunc(v));
}

// Writes the six style fields under the prefix, so "Cabec" gives CabecNegrito, CabecItalico and so
// on. Size is stored as a whole number held in a double, so 11.6 is saved as 11.0.
void gravaEstilo(Table &t, const QString &prefixo, const EstiloLinha &e)
{
    t.setValue(prefixo + QStringLiteral("Negrito"), e.Negrito);
    t.setValue(prefixo + QStringLiteral("Italico"), e.Italico);
    t.setValue(prefixo + QStringLiteral("Sublinhado"), e.Sublinhado);
    t.setValue(prefixo + QStringLiteral("Size"), double(inteiro(e.Size)));
    t.setValue(prefixo + QStringLiteral("Color"), e.Color);
    t.setValue(prefixo + QStringLiteral("Fonte"), e.Fonte);
    // Anything but right or centre is stored as left.
    const QString a = (e.Align == QLatin1String("R") || e.Align == QLatin1String("C")) ? e.Align : QStringLiteral("L");
    t.setValue(prefixo + QStringLiteral("Align"), a);
}

// Tool buttons are auto-raised. Only the toggles (the alignment buttons, bold, italic and
// underline) are made checkable.
QToolButton *botao(QWidget *pai, const QString &nome, bool marcavel = false)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setCheckable(marcavel);
    b->setAutoRaise(true);
    return b;
}

QLabel *painel(QWidget *pai, const QString &nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::NoFrame);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

QLineEdit *edicao(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    return e;
}

QRadioButton *radio(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *r = new QRadioButton(texto, pai);
    r->setObjectName(nome);
    return r;
}

// A two-choice group bound to a logical field: the first button is true.
QButtonGroup *grupoLogico(QWidget *pai, QLayout *onde, const QString &nome, const QString &sim, const QString &nao)
{
    auto *g = new QButtonGroup(pai);
    g->setObjectName(nome);
    auto *a = radio(pai, nome + QStringLiteral("Sim"), sim);
    auto *b = radio(pai, nome + QStringLiteral("Nao"), nao);
    // Ids 0 and 1 are the keys of the logico map the constructor binds with, so the first button
    // stores true and the second stores false.
    g->addButton(a, 0);
    g->addButton(b, 1);
    onde->addWidget(a);
    onde->addWidget(b);
    return g;
}

QLabel *figura(QWidget *pai, const QString &nome, const QString &recurso)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    // Each picture is drawn at 32 by 32 from its icon resource.
    l->setPixmap(Icone(recurso).pixmap(32, 32));
    return l;
}

} // namespace

// Opens the registered screen by name. A StoreError raised while the screen is built, for example
// by the table opening in its constructor, is shown in an error dialog and is not passed on.
void AbreConfiguracao(QWidget *dono)
{
    try {
        AbreTela(QStringLiteral("TFmConfig"), dono);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
}

// ---- creation ----------------------------------------------------------------

TFmConfig::TFmConfig(store::Database &db, QWidget *parent)
    : TelaRegistro(db, QStringLiteral("Config"),
                   {.artigo = QStringLiteral("O"),
                    .substantivo = QStringLiteral("cadastro de configuração"),
                    .prefixoLog = kTextoLog,
                    .falhaGravar = msg::ErroGravar},
                   parent),
      Table1(&tabela()), m_db(db)
{
    setObjectName(QStringLiteral("FmConfig"));
    // These two lookup tables are reopened in abreTabelas together with Table1.
    tblUF = std::make_unique<Table>(db, QStringLiteral("UF"));
    tblIndice = std::make_unique<Table>(db, QStringLiteral("Indice"));

    // The tabs are added in the order of the Pagina values, and campoEdicao relies on that order.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(montaEscritorio(), QStringLiteral("Escritório"));
    PageControl1->addTab(montaPadroes(), QStringLiteral("Valores Padrão"));
    PageControl1->addTab(montaCabecalho(), QStringLiteral("Logotipo e Cabeçalho"));
    PageControl1->addTab(montaGeral(), QStringLiteral("GERAL"));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int p) { PageControl1Change(p); });
    // The frame offers no new, remove or print buttons. ajustaEstado also clears those
    // permissions, because there is only one row.
    montaMoldura(PageControl1, BotaoAlterar | BotaoGravar | BotaoIgnorar | BotaoDica | BotaoVoltar,
                 QString(), kTextoDica);
    setWindowTitle(QStringLiteral("Configuração do Sistema"));
    // The sample-page button is added after the frame. ajustaEstado enables it only while
    // Sessao->ImpressaoLivre is set.
    btnAmostra = adicionaBotao(QStringLiteral("btnAmostra"), QStringLiteral("Visualizar página de relatório"),
                               QStringLiteral("PREVIEW"));
    connect(btnAmostra, &QToolButton::clicked, this, [this] { btnAmostraClick(); });
    // Glyphs and tips can only be set once the mont* calls above have created every button.
    PreparaBotoes();

    // The tables must be open, and the default index filled in, before the row is read below.
    abreTabelas();
    // mmoNome has no binding; it is filled by hand from Rodape. When saving, Table1BeforePost
    // writes Rodape from DBEdit6.
    mmoNome->setPlainText(Table1->asString(QStringLiteral("Rodape")));

    vinculo().liga(DBEdit6, QStringLiteral("NomeCorresp"));
    vinculo().liga(DBEdit10, QStringLiteral("EnderCorresp"));
    vinculo().liga(DBEdit11, QStringLiteral("CidadeCorresp"));
    vinculo().liga(DBEdit13, QStringLiteral("CEPCorresp"));
    // The UF combos look up the UF table and show and store its UF column.
    vinculo().ligaLookup(lucUF, QStringLiteral("UFCorresp"), QStringLiteral("UF"), QStringLiteral("UF"),
                         QStringLiteral("UF"));
    vinculo().liga(DBEdit3, QStringLiteral("DDD"));
    vinculo().liga(DBEdit4, QStringLiteral("Fone"));
    vinculo().liga(DBEdit5, QStringLiteral("Fax"));
    vinculo().liga(DBEdit2, QStringLiteral("Email"));
    vinculo().ligaImagem(DBImage1, QStringLiteral("Logotipo"));
    vinculo().liga(mmoCabec, QStringLiteral("Cabec"));
    vinculo().liga(DBEdit15, QStringLiteral("CidadeDefault"));
    vinculo().ligaLookup(DBLookupComboBox1, QStringLiteral("UFDefault"), QStringLiteral("UF"), QStringLiteral("UF"),
                         QStringLiteral("UF"));
    vinculo().liga(DBEdit14, QStringLiteral("DDDDefault"));
    vinculo().liga(DBEdit1, QStringLiteral("PaisDefault"));
    // The index combo stores SeqIndice, shows Descricao, and orders its list by indDescrInd.
    vinculo().ligaLookup(DBLookupComboBox3, QStringLiteral("IndiceDefault"), QStringLiteral("Indice"),
                         QStringLiteral("SeqIndice"), QStringLiteral("Descricao"), QStringLiteral("indDescrInd"));
    for (QLineEdit *e : {DBEdit6, DBEdit10, DBEdit11, DBEdit13, DBEdit3, DBEdit4, DBEdit5, DBEdit2, DBEdit15, DBEdit14,
                         DBEdit1})
        LarguraPorConteudo(e);
    // This maps a group's button id to the stored logical value: id 0 is true and id 1 is false,
    // as grupoLogico numbers them.
    const QHash<int, QVariant> logico{{0, true}, {1, false}};
    vinculo().liga(rdgCliente, QStringLiteral("ExibirPFisica"), logico);
    vinculo().liga(rdgOrdem, QStringLiteral("ExibirNome"), logico);
    vinculo().liga(rdgMorto, QStringLiteral("ExibirMorto"), logico);
    vinculo().liga(rdgDica, QStringLiteral("ExibirDica"), logico);
    // Loading comes after every liga call, so each bound widget receives its field.
    vinculo().carrega();
    // m_logo keeps the stored logo bytes; the logo buttons change it and ConfigDaTela reads it.
    m_logo = Table1->value(QStringLiteral("Logotipo")).toByteArray();

    CarregaGerais();
    PageControl1->setCurrentIndex(PaginaEscritorio);
    // The font lists are filled before InicializaCabec so that findText can locate the stored
    // fonts. Filling an empty combo changes its current text, and the ligaBarra handler then
    // writes the first family into the style. InicializaCabec runs afterwards and overwrites that
    // with the stored style.
    const QStringList familias = QFontDatabase::families();
    cmbFontes->addItems(familias);
    cmbFontes2->addItems(familias);
    // This shows the date of the last backup as a short date. It is set once here and is not
    // refreshed by mostraGravado.
    Panel20->setText(DataCurta(Table1->asDate(QStringLiteral("UltimoBackup"))));
    // The screen opens in browse mode, with the font bars and logo buttons locked and mmoNome
    // read-only.
    DesabilitaBotoes();
    InicializaCabec();
    // Checking the first-line button fires toggled, which shows bar 0. The next line sets the same
    // page directly as well.
    rdbPrimlinha->setChecked(true);
    Notebook1->setCurrentIndex(0);
    atualiza();
    // The signals fired during setup cannot set the flag, because marcaModificado acts only while
    // editing. The flag is cleared anyway so the screen starts unmodified.
    m_modificado = false;
    tamanhoInicial(0.5, 0.7);
}

TFmConfig::~TFmConfig() = default;

// The row exists (the accessor creates a missing one), and a row without a
// default index gets the blank one, audited like any change.
void TFmConfig::abreTabelas()
{
    // The configuration is read through the data module when one exists, and otherwise through a
    // temporary TConfiguracao on this database.
    if (Dados)
        Dados->Configuracao().Le();
    else
        TConfiguracao(m_db).Le();
    // Closing and reopening each table makes it read the current contents again.
    tblIndice->close();
    tblIndice->open();
    tblUF->close();
    tblUF->open();
    {
        // A separate Table object holds the row for the fix-up, so Table1 is never put into edit
        // mode by it.
        Table cfg(m_db, QStringLiteral("Config"));
        cfg.open();
        // The fix-up runs only when the row exists and has no IndiceDefault. A row that already
        // has an index is left untouched.
        if (!cfg.isEmpty() && cfg.isNull(QStringLiteral("IndiceDefault"))) {
            try {
                cfg.edit();
                cfg.setValue(QStringLiteral("IndiceDefault"), Sessao->BrancoIndice);
                // After the post succeeds, the change is logged as Alterou under the screen's log
                // text.
                cfg.afterPost = [](Table &) {
                    if (Dados)
                        Dados->GravaLog(int(AcaoLog::Alterou), kTextoLog);
                };
                cfg.post();
                cfg.flush();
            } catch (const StoreError &) {
                // Another workstation holds the row; the next opening tries again.
                if (cfg.isEditing())
                    cfg.cancel();
            }
        }
    }
    // Table1 is reopened last, so it sees the index that was just posted.
    Table1->close();
    Table1->open();
}

void TFmConfig::fechaTabelas()
{
    // Closes the three tables that abreTabelas opens.
    Table1->close();
    tblUF->close();
    tblIndice->close();
}

// Returns the field that takes focus during editing: the office name on the first tab, the default
// city on the second, and nothing on the logo and GERAL tabs or outside edit mode.
QWidget *TFmConfig::campoEdicao() const
{
    if (!Table1->isEditing())
        return nullptr;
    if (PageControl1->currentIndex() == PaginaEscritorio)
        return DBEdit6;
    if (PageControl1->currentIndex() == PaginaPadroes)
        return DBEdit15;
    return nullptr;
}

QWidget *TFmConfig::montaEscritorio()
{
    auto *p = new QWidget;
    auto *f = new QFormLayout(p);
    DBEdit6 = edicao(p, QStringLiteral("DBEdit6"));
    DBEdit10 = edicao(p, QStringLiteral("DBEdit10"));
    DBEdit11 = edicao(p, QStringLiteral("DBEdit11"));
    DBEdit13 = edicao(p, QStringLiteral("DBEdit13"));
    DBEdit3 = edicao(p, QStringLiteral("DBEdit3"));
    DBEdit4 = edicao(p, QStringLiteral("DBEdit4"));
    DBEdit5 = edicao(p, QStringLiteral("DBEdit5"));
    DBEdit2 = edicao(p, QStringLiteral("DBEdit2"));
    lucUF = new QComboBox(p);
    lucUF->setObjectName(QStringLiteral("lucUF"));
    // The UF combo and pnlEstado share one row. Aparencia shows the combo while editing and the
    // panel in browse mode.
    pnlEstado = painel(p, QStringLiteral("pnlEstado"));
    auto *uf = new QHBoxLayout;
    uf->addWidget(lucUF);
    uf->addWidget(pnlEstado);
    uf->addStretch();

    f->addRow(QStringLiteral("Nome do escritório:"), DBEdit6);
    f->addRow(QStringLiteral("Endereço:"), DBEdit10);
    f->addRow(QStringLiteral("Cidade:"), DBEdit11);
    f->addRow(QStringLiteral("UF:"), uf);
    f->addRow(QStringLiteral("CEP:"), DBEdit13);
    f->addRow(QStringLiteral("DDD:"), DBEdit3);
    f->addRow(QStringLiteral("Telefone:"), DBEdit4);
    f->addRow(QStringLiteral("Fax:"), DBEdit5);
    f->addRow(QStringLiteral("E-mail:"), DBEdit2);
    // When the user leaves the office name, DBEdit6Exit copies it into the first-line preview.
    connect(DBEdit6, &QLineEdit::editingFinished, this, [this] { DBEdit6Exit(); });
    return p;
}

QWidget *TFmConfig::montaPadroes()
{
    auto *p = new QWidget;
    auto *f = new QFormLayout(p);
    DBEdit15 = edicao(p, QStringLiteral("DBEdit15"));
    DBEdit14 = edicao(p, QStringLiteral("DBEdit14"));
    DBEdit1 = edicao(p, QStringLiteral("DBEdit1"));
    DBLookupComboBox1 = new QComboBox(p);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    pnlEstadoDefault = painel(p, QStringLiteral("pnlEstadoDefault"));
    DBLookupComboBox3 = new QComboBox(p);
    DBLookupComboBox3->setObjectName(QStringLiteral("DBLookupComboBox3"));
    // Keeps the index combo wide enough for about 30 characters of description.
    DBLookupComboBox3->setMinimumContentsLength(30);
    pnlIndice = painel(p, QStringLiteral("pnlIndice"));
    auto *uf = new QHBoxLayout;
    uf->addWidget(DBLookupComboBox1);
    uf->addWidget(pnlEstadoDefault);
    uf->addStretch();
    auto *indice = new QHBoxLayout;
    indice->addWidget(DBLookupComboBox3);
    indice->addWidget(pnlIndice);
    indice->addStretch();
    f->addRow(QStringLiteral("Cidade:"), DBEdit15);
    f->addRow(QStringLiteral("UF:"), uf);
    f->addRow(QStringLiteral("DDD:"), DBEdit14);
    f->addRow(QStringLiteral("País:"), DBEdit1);
    f->addRow(QStringLiteral("Índice financeiro:"), indice);
    return p;
}

// Builds one font bar into b. The suffix tells the two bars' object names apart: an empty suffix
// for the first line and "2" for the header, giving cmbFontes and cmbFontes2.
QWidget *TFmConfig::montaBarra(Barra &b, const QString &sufixo)
{
    auto *p = new QWidget;
    auto *h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    b.fontes = new QComboBox(p);
    b.fontes->setObjectName(QStringLiteral("cmbFontes") + sufixo);
    b.altura = new QSpinBox(p);
    b.altura->setObjectName(QStringLiteral("spnAltura") + sufixo);
    // Font sizes offered run from 1 to 96 points.
    b.altura->setRange(1, 96);
    b.esquerda = botao(p, QStringLiteral("btnEsquerda") + sufixo, true);
    b.centro = botao(p, QStringLiteral("btnCentro") + sufixo, true);
    b.direita = botao(p, QStringLiteral("btnDireita") + sufixo, true);
    // Auto-exclusive makes the three alignment buttons, which share one parent, act like radio
    // buttons.
    for (QToolButton *a : {b.esquerda, b.centro, b.direita})
        a->setAutoExclusive(true);
    b.negrito = botao(p, QStringLiteral("btnNegrito") + sufixo, true);
    b.italico = botao(p, QStringLiteral("btnItalico") + sufixo, true);
    b.sublinhado = botao(p, QStringLiteral("btnSublinhado") + sufixo, true);
    b.cor = botao(p, QStringLiteral("btnCor") + sufixo);
    h->addWidget(b.fontes, 1);
    h->addWidget(b.altura);
    for (QToolButton *x : {b.esquerda, b.centro, b.direita, b.negrito, b.italico, b.sublinhado, b.cor})
        h->addWidget(x);
    return p;
}

QWidget *TFmConfig::montaCabecalho()
{
    auto *p = new QWidget;
    auto *v = new QVBoxLayout(p);

    auto *logo = new QGroupBox(QStringLiteral("Logotipo"), p);
    auto *hl = new QHBoxLayout(logo);
    DBImage1 = new QLabel(logo);
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    DBImage1->setFixedSize(160, 100);
    DBImage1->setScaledContents(true);
    DBImage1->setFrameShape(QFrame::StyledPanel);
    btnInslogo = botao(logo, QStringLiteral("btnInslogo"));
    btnNenhumLogo = botao(logo, QStringLiteral("btnNenhumLogo"));
    auto *bl = new QVBoxLayout;
    bl->addWidget(btnInslogo);
    bl->addWidget(btnNenhumLogo);
    bl->addStretch();
    hl->addWidget(DBImage1);
    hl->addLayout(bl);
    hl->addStretch();
    v->addWidget(logo);

    auto *escolha = new QHBoxLayout;
    rdbPrimlinha = radio(p, QStringLiteral("rdbPrimlinha"), QStringLiteral("Primeira linha"));
    rdbOutraslinhas = radio(p, QStringLiteral("rdbOutraslinhas"), QStringLiteral("Outras linhas"));
    escolha->addWidget(rdbPrimlinha);
    escolha->addWidget(rdbOutraslinhas);
    escolha->addStretch();
    v->addLayout(escolha);

    // Bar 1 drives mmoNome through m_estiloNome, and bar 2 drives mmoCabec through m_estiloCabec.
    // ligaBarra dereferences these memo and style pointers, so they are set before it is called.
    m_barra1.memo = mmoNome = new QTextEdit(p);
    m_barra2.memo = mmoCabec = new QTextEdit(p);
    mmoNome->setObjectName(QStringLiteral("mmoNome"));
    mmoNome->setAcceptRichText(false);
    mmoNome->setMaximumHeight(50);
    // The filter marks the screen modified on each key press in the first-line memo.
    mmoNome->installEventFilter(this);
    mmoCabec->setObjectName(QStringLiteral("mmoCabec"));
    m_barra1.estilo = &m_estiloNome;
    m_barra2.estilo = &m_estiloCabec;

    // Page 0 of the stacked widget holds bar 1 and page 1 holds bar 2. rdbPrimlinhaClick switches
    // between them.
    Notebook1 = new QStackedWidget(p);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Notebook1->addWidget(montaBarra(m_barra1, QString()));
    Notebook1->addWidget(montaBarra(m_barra2, QStringLiteral("2")));
    v->addWidget(Notebook1);
    v->addWidget(mmoNome);
    v->addWidget(mmoCabec, 1);

    // These named members are aliases for the widgets of the bars, so code that uses the names
    // reaches the same widgets.
    cmbFontes = m_barra1.fontes;
    spnAltura = m_barra1.altura;
    btnEsquerda = m_barra1.esquerda;
    btnCentro = m_barra1.centro;
    btnDireita = m_barra1.direita;
    btnNegrito = m_barra1.negrito;
    btnItalico = m_barra1.italico;
    btnSublinhado = m_barra1.sublinhado;
    btnCor = m_barra1.cor;
    cmbFontes2 = m_barra2.fontes;
    spnAltura2 = m_barra2.altura;
    btnEsquerda2 = m_barra2.esquerda;
    btnCentro2 = m_barra2.centro;
    btnDireita2 = m_barra2.direita;
    btnNegrito2 = m_barra2.negrito;
    btnItalico2 = m_barra2.italico;
    btnSublinhado2 = m_barra2.sublinhado;
    btnCor2 = m_barra2.cor;
    ligaBarra(m_barra1);
    ligaBarra(m_barra2);

    connect(rdbPrimlinha, &QRadioButton::toggled, this, [this] { rdbPrimlinhaClick(); });
    connect(btnInslogo, &QToolButton::clicked, this, [this] { btnInslogoClick(); });
    connect(btnNenhumLogo, &QToolButton::clicked, this, [this] { btnNenhumLogoClick(); });
    return p;
}

QWidget *TFmConfig::montaGeral()
{
    auto *p = new QWidget;
    auto *g = new QGridLayout(p);

    // Each box puts its picture at the top left and returns the group box together with the column
    // its controls go into.
    auto caixa = [p](const QString &titulo, QLabel *imagem) {
        auto *box = new QGroupBox(titulo, p);
        auto *h = new QHBoxLayout(box);
        h->addWidget(imagem, 0, Qt::AlignTop);
        auto *v = new QVBoxLayout;
        h->addLayout(v, 1);
        return std::pair<QGroupBox *, QVBoxLayout *>(box, v);
    };
    imgCorreio = figura(p, QStringLiteral("imgCorreio"), QStringLiteral("CONFIGCORREIO"));
    imgAgenda = figura(p, QStringLiteral("imgAgenda"), QStringLiteral("CONFIGAGENDA"));
    imgOrdem = figura(p, QStringLiteral("imgOrdem"), QStringLiteral("CONFIGORDEM"));
    imgMorto = figura(p, QStringLiteral("imgMorto"), QStringLiteral("MORTO"));
    imgBackup = figura(p, QStringLiteral("imgBackup"), QStringLiteral("CONFIGBACKUP"));
    imgDica = figura(p, QStringLiteral("imgDica"), QStringLiteral("CONFIGDICA"));
    imgAtalho = figura(p, QStringLiteral("imgAtalho"), QStringLiteral("CONFIGATALHO"));

    // Client kind and order share the ordering picture.
    auto [bOrdem, vOrdem] = caixa(QStringLiteral("Clientes"), imgOrdem);
    auto *hc = new QHBoxLayout;
    rdgCliente = grupoLogico(p, hc, QStringLiteral("rdgCliente"), QStringLiteral("Pessoa Física"),
                             QStringLiteral("Pessoa Jurídica"));
    auto *ho = new QHBoxLayout;
    rdgOrdem = grupoLogico(p, ho, QStringLiteral("rdgOrdem"), QStringLiteral("Ordem por nome"),
                           QStringLiteral("Ordem por código"));
    vOrdem->addWidget(new QLabel(QStringLiteral("Exibir inicialmente:"), bOrdem));
    vOrdem->addLayout(hc);
    vOrdem->addLayout(ho);

    auto [bMorto, vMorto] = caixa(QStringLiteral("Processos mortos"), imgMorto);
    auto *hm = new QHBoxLayout;
    rdgMorto = grupoLogico(p, hm, QStringLiteral("rdgMorto"), QStringLiteral("Exibir"), QStringLiteral("Não exibir"));
    vMorto->addLayout(hm);

    auto [bDica, vDica] = caixa(QStringLiteral("Dicas"), imgDica);
    auto *hd = new QHBoxLayout;
    rdgDica = grupoLogico(p, hd, QStringLiteral("rdgDica"), QStringLiteral("Exibir"), QStringLiteral("Ocultar"));
    vDica->addLayout(hd);

    // Builds a reminder block: a pair of radio buttons for not checking and checking, a 1 to 59
    // slider with a page step of 5, a panel showing its value, and a 1 / 30 / 59 scale. The
    // results are written into the member pointers passed by reference.
    auto tempo = [&](const QString &nome, QLayout *v, QRadioButton *&naoVer, QRadioButton *&ver, QSlider *&barra,
                     QLabel *&pos, QLabel *&l1, QLabel *&l30, QLabel *&l59, const QString &textoNao,
                     const QString &textoSim, QWidget *dono) {
        auto *grupo = new QButtonGroup(dono);
        naoVer = radio(dono, QStringLiteral("rdbNaoVer") + nome, textoNao);
        ver = radio(dono, QStringLiteral("rdbVer") + nome, textoSim);
        grupo->addButton(naoVer);
        grupo->addButton(ver);
        barra = new QSlider(Qt::Horizontal, dono);
        barra->setObjectName(QStringLiteral("trb") + nome);
        barra->setRange(1, 59);
        barra->setTickPosition(QSlider::TicksBelow);
        barra->setTickInterval(1);
        barra->setPageStep(5);
        pos = painel(dono, QString());
        pos->setMinimumWidth(24);
        l1 = new QLabel(QStringLiteral("1"), dono);
        l30 = new QLabel(QStringLiteral("30"), dono);
        l59 = new QLabel(QStringLiteral("59"), dono);
        auto *escala = new QHBoxLayout;
        escala->addWidget(l1);
        escala->addStretch();
        escala->addWidget(l30);
        escala->addStretch();
        escala->addWidget(l59);
        auto *hb = new QHBoxLayout;
        hb->addWidget(barra, 1);
        hb->addWidget(pos);
        hb->addWidget(new QLabel(QStringLiteral("min"), dono));
        v->addWidget(naoVer);
        v->addWidget(ver);
        // The cast is valid because every layout passed in is the QVBoxLayout column created by
        // caixa.
        static_cast<QVBoxLayout *>(v)->addLayout(hb);
        static_cast<QVBoxLayout *>(v)->addLayout(escala);
    };
    auto [bAgenda, vAgenda] = caixa(QStringLiteral("Lembretes da agenda"), imgAgenda);
    tempo(QStringLiteral("Agenda"), vAgenda, rdbNaoVerAgenda, rdbVerAgenda, trbAgenda, Panel12, lblAgenda1,
          lblAgenda30, lblAgenda59, QStringLiteral("Não verificar a agenda"),
          QStringLiteral("Verificar a agenda a cada (minutos):"), bAgenda);
    // The value panel is created unnamed inside tempo, so it is named here.
    Panel12->setObjectName(QStringLiteral("Panel12"));
    auto [bCorreio, vCorreio] = caixa(QStringLiteral("Correio interno"), imgCorreio);
    tempo(QStringLiteral("Correio"), vCorreio, rdbNaoVerCorreio, rdbVerCorreio, trbCorreio, Panel11, lblCorreio1,
          lblCorreio30, lblCorreio59, QStringLiteral("Não verificar novas mensagens"),
          QStringLiteral("Verificar novas mensagens a cada (minutos):"), bCorreio);
    Panel11->setObjectName(QStringLiteral("Panel11"));

    auto [bAtalho, vAtalho] = caixa(QStringLiteral("Atalhos por usuário"), imgAtalho);
    auto *grupoAtalho = new QButtonGroup(bAtalho);
    auto *ha = new QHBoxLayout;
    // Buttons are named after their limit and use the limit as their group id, so rdb15 has id 15.
    // The order follows kAtalhos.
    QRadioButton **atalhos[] = {&rdb0, &rdb5, &rdb10, &rdb15, &rdb20, &rdb25};
    for (int i = 0; i < 6; ++i) {
        const int n = kAtalhos[i];
        *atalhos[i] = radio(bAtalho, QStringLiteral("rdb%1").arg(n), n == 0 ? QStringLiteral("Nenhum") : QString::number(n));
        grupoAtalho->addButton(*atalhos[i], n);
        ha->addWidget(*atalhos[i]);
        connect(*atalhos[i], &QRadioButton::clicked, this, [this] { atalhoClick(); });
    }
    vAtalho->addLayout(ha);

    auto [bBackup, vBackup] = caixa(QStringLiteral("Cópia de segurança"), imgBackup);
    auto *grupoBackup = new QButtonGroup(bBackup);
    rdbBackNao = radio(bBackup, QStringLiteral("rdbBackNao"), QStringLiteral("Não lembrar"));
    rdbBackSim = radio(bBackup, QStringLiteral("rdbBackSim"), QStringLiteral("Lembrar"));
    grupoBackup->addButton(rdbBackNao);
    grupoBackup->addButton(rdbBackSim);
    lblBack1 = new QLabel(QStringLiteral("a cada"), bBackup);
    edtBack = edicao(bBackup, QStringLiteral("edtBack"));
    // Four characters allow at most 9999 days, and the event filter lets only digits through.
    edtBack->setMaxLength(4);
    edtBack->setFixedWidth(50);
    edtBack->installEventFilter(this);
    lblBack2 = new QLabel(QStringLiteral("dias"), bBackup);
    auto *hb = new QHBoxLayout;
    hb->addWidget(rdbBackNao);
    hb->addWidget(rdbBackSim);
    hb->addWidget(lblBack1);
    hb->addWidget(edtBack);
    hb->addWidget(lblBack2);
    hb->addStretch();
    vBackup->addLayout(hb);
    Panel20 = painel(bBackup, QStringLiteral("Panel20"));
    auto *hu = new QHBoxLayout;
    hu->addWidget(new QLabel(QStringLiteral("Última cópia:"), bBackup));
    hu->addWidget(Panel20, 1);
    vBackup->addLayout(hu);

    g->addWidget(bOrdem, 0, 0);
    g->addWidget(bMorto, 1, 0);
    g->addWidget(bDica, 2, 0);
    g->addWidget(bAtalho, 3, 0);
    g->addWidget(bAgenda, 0, 1);
    g->addWidget(bCorreio, 1, 1);
    // The backup box spans rows 2 and 3 of the right-hand column.
    g->addWidget(bBackup, 2, 1, 2, 1);

    connect(rdbNaoVerAgenda, &QRadioButton::clicked, this, [this] { tempoClick(true); });
    connect(rdbVerAgenda, &QRadioButton::clicked, this, [this] { tempoClick(true); });
    connect(rdbNaoVerCorreio, &QRadioButton::clicked, this, [this] { tempoClick(false); });
    connect(rdbVerCorreio, &QRadioButton::clicked, this, [this] { tempoClick(false); });
    connect(rdbBackNao, &QRadioButton::clicked, this, [this] { backupClick(); });
    connect(rdbBackSim, &QRadioButton::clicked, this, [this] { backupClick(); });
    // Moving either slider refreshes both value panels. It counts as a change only while editing.
    connect(trbAgenda, &QSlider::valueChanged, this, [this] {
        mostraTempos();
        marcaModificado();
    });
    connect(trbCorreio, &QSlider::valueChanged, this, [this] {
        mostraTempos();
        marcaModificado();
    });
    // Only typing by the user marks a change. setText calls from carregaBackup and backupClick do
    // not fire textEdited.
    connect(edtBack, &QLineEdit::textEdited, this, [this] { marcaModificado(); });
    return p;
}

void TFmConfig::PreparaBotoes()
{
    // Each tool button gets a tooltip and a glyph from the named resource.
    auto prepara = [](QToolButton *b, const QString &dica, const QString &recurso) {
        b->setToolTip(dica);
        DefineGlifo(b, recurso);
    };
    // The logo buttons get glyphs but no tooltips.
    DefineGlifo(btnInslogo, QStringLiteral("COMLOGO"));
    DefineGlifo(btnNenhumLogo, QStringLiteral("SEMLOGO"));
    for (Barra *b : {&m_barra1, &m_barra2}) {
        b->fontes->setToolTip(QStringLiteral("Seleciona Fonte"));
        b->altura->setToolTip(QStringLiteral("Tamanho de Fonte"));
        prepara(b->esquerda, QStringLiteral("Alinhar à esquerda"), QStringLiteral("ESQUERDA"));
        prepara(b->centro, QStringLiteral("Centralizar"), QStringLiteral("CENTRO"));
        prepara(b->direita, QStringLiteral("Alinhar à direita"), QStringLiteral("DIREITA"));
        prepara(b->negrito, QStringLiteral("Negrito"), QStringLiteral("NEGRITO"));
        prepara(b->italico, QStringLiteral("Itálico"), QStringLiteral("ITALICO"));
        prepara(b->sublinhado, QStringLiteral("Sublinhado"), QStringLiteral("SUBLINHADO"));
        prepara(b->cor, QStringLiteral("Cor de Fonte"), QStringLiteral("CORES"));
    }
}

// ---- the font tool bars --------------------------------------------------------

void TFmConfig::ligaBarra(Barra &b)
{
    // The handlers capture a pointer to the member Barra and write the style it points at, so each
    // bar edits its own EstiloLinha. They then reapply that style to the bar's memo.
    Barra *pb = &b;
    auto aplica = [this, pb] {
        aplicaEstilo(pb->memo, *pb->estilo);
        marcaModificado();
    };
    connect(b.negrito, &QToolButton::toggled, this, [pb, aplica](bool on) {
        pb->estilo->Negrito = on;
        aplica();
    });
    connect(b.italico, &QToolButton::toggled, this, [pb, aplica](bool on) {
        pb->estilo->Italico = on;
        aplica();
    });
    connect(b.sublinhado, &QToolButton::toggled, this, [pb, aplica](bool on) {
        pb->estilo->Sublinhado = on;
        aplica();
    });
    connect(b.esquerda, &QToolButton::clicked, this, [pb, aplica] {
        pb->estilo->Align = QStringLiteral("L");
        aplica();
    });
    connect(b.centro, &QToolButton::clicked, this, [pb, aplica] {
        pb->estilo->Align = QStringLiteral("C");
        aplica();
    });
    connect(b.direita, &QToolButton::clicked, this, [pb, aplica] {
        pb->estilo->Align = QStringLiteral("R");
        aplica();
    });
    // An empty name, such as the one a cleared combo reports, leaves the style's font unchanged.
    connect(b.fontes, &QComboBox::currentTextChanged, this, [pb, aplica](const QString &nome) {
        if (nome.isEmpty())
            return;
        pb->estilo->Fonte = nome;
        aplica();
    });
    // A blank spin box while the user is typing leaves the size as it was.
    connect(b.altura, &QSpinBox::valueChanged, this, [pb, aplica](int) {
        if (pb->altura->text().trimmed().isEmpty())
            return;
        pb->estilo->Size = pb->altura->value();
        aplica();
    });
    // The stored color number is converted to a QColor for the dialog. If the dialog is cancelled
    // or returns an invalid color, the style is left unchanged.
    connect(b.cor, &QToolButton::clicked, this, [pb, aplica] {
        QColor c = CorDoNumero(pb->estilo->Color);
        if (!dialogos().cor(c) || !c.isValid())
            return;
        pb->estilo->Color = NumeroDaCor(c);
        aplica();
    });
}

// Applies a style to the whole memo. A blank font name keeps the memo's current family, and a size
// that truncates to 0 or less, such as 0.6, keeps the current size.
void TFmConfig::aplicaEstilo(QTextEdit *memo, const EstiloLinha &e)
{
    QFont f = memo->font();
    if (!e.Fonte.trimmed().isEmpty())
        f.setFamily(e.Fonte.trimmed());
    if (inteiro(e.Size) > 0)
        f.setPointSize(inteiro(e.Size));
    f.setBold(e.Negrito);
    f.setItalic(e.Italico);
    f.setUnderline(e.Sublinhado);
    memo->setFont(f);
    // Setting the document's default font as well makes new text take the style.
    memo->document()->setDefaultFont(f);
    QPalette pal = memo->palette();
    pal.setColor(QPalette::Text, CorDoNumero(e.Color));
    memo->setPalette(pal);
    // The whole memo takes one alignment, as a header line prints.
    const Qt::Alignment a = AlinhamentoDoCodigo(e.Align);
    QTextOption opcao = memo->document()->defaultTextOption();
    opcao.setAlignment(a);
    memo->document()->setDefaultTextOption(opcao);
    // Merging the alignment into every existing block realigns text that is already in the memo.
    // Changing the default text option alone would not affect blocks that carry their own
    // alignment.
    QTextCursor c(memo->document());
    c.select(QTextCursor::Document);
    QTextBlockFormat bf;
    bf.setAlignment(a);
    c.mergeBlockFormat(bf);
}

void TFmConfig::mostraEstilo(const Barra &b)
{
    const EstiloLinha &e = *b.estilo;
    // Blocking the bar's signals keeps the ligaBarra handlers from rewriting the style and marking
    // a change while the widgets are set from it.
    const QSignalBlocker s1(b.negrito), s2(b.italico), s3(b.sublinhado), s4(b.esquerda), s5(b.centro),
        s6(b.direita), s7(b.fontes), s8(b.altura);
    b.negrito->setChecked(e.Negrito);
    b.italico->setChecked(e.Italico);
    b.sublinhado->setChecked(e.Sublinhado);
    if (e.Align == QLatin1String("R"))
        b.direita->setChecked(true);
    else if (e.Align == QLatin1String("C"))
        b.centro->setChecked(true);
    else
        b.esquerda->setChecked(true);
    // The font match ignores case. An unknown font gives -1, which leaves the combo with no
    // current item.
    const int i = b.fontes->findText(e.Fonte.trimmed(), Qt::MatchFixedString);
    b.fontes->setCurrentIndex(i);
    // A stored size of 0 leaves the spin box at its current value.
    if (inteiro(e.Size) > 0)
        b.altura->setValue(inteiro(e.Size));
    // The memo is styled directly here, because the blocked handlers cannot do it.
    aplicaEstilo(b.memo, e);
}

// The tool bars and memos show the formatting stored in the row.
void TFmConfig::InicializaCabec()
{
    m_estiloNome = LeEstilo(*Table1, QStringLiteral("Rodape"));
    m_estiloCabec = LeEstilo(*Table1, QStringLiteral("Cabec"));
    mostraEstilo(m_barra1);
    mostraEstilo(m_barra2);
}

void TFmConfig::HabilitaBotoes()
{
    for (const Barra *b : {&m_barra1, &m_barra2})
        for (QWidget *w : std::initializer_list<QWidget *>{b->fontes, b->altura, b->esquerda, b->centro, b->direita,
                                                           b->negrito, b->italico, b->sublinhado, b->cor})
            w->setEnabled(true);
    btnInslogo->setEnabled(true);
    btnNenhumLogo->setEnabled(true);
    mmoNome->setReadOnly(false);
}

void TFmConfig::DesabilitaBotoes()
{
    for (const Barra *b : {&m_barra1, &m_barra2})
        for (QWidget *w : std::initializer_list<QWidget *>{b->fontes, b->altura, b->esquerda, b->centro, b->direita,
                                                           b->negrito, b->italico, b->sublinhado, b->cor})
            w->setEnabled(false);
    btnInslogo->setEnabled(false);
    btnNenhumLogo->setEnabled(false);
    mmoNome->setReadOnly(true);
}

void TFmConfig::rdbPrimlinhaClick()
{
    // toggled fires both when the button is checked and when it is unchecked, so choosing "Outras
    // linhas" shows bar 2.
    Notebook1->setCurrentIndex(rdbPrimlinha->isChecked() ? 0 : 1);
}

// ---- general settings ----------------------------------------------------------

void TFmConfig::carregaTempo(double valor, QRadioButton *ver, QRadioButton *naoVer, QSlider *barra, QLabel *painel)
{
    // Only the slider is blocked, so setting its value does not run the change handler.
    const QSignalBlocker s(barra);
    // A stored 15.0 checks "Ver", sets the slider to 15 and shows "15". A stored 0 checks "Não
    // ver" and empties the panel. A value above 59, such as 90, is clamped by the slider's range
    // and shown as 59.
    if (inteiro(valor) != 0) {
        ver->setChecked(true);
        barra->setValue(inteiro(valor));
        painel->setText(QString::number(barra->value()));
    } else {
        naoVer->setChecked(true);
        painel->clear();
    }
}

void TFmConfig::carregaAtalho()
{
    const int n = inteiro(Table1->asFloat(QStringLiteral("NumeroAtalho")));
    QRadioButton *botoes[] = {rdb0, rdb5, rdb10, rdb15, rdb20, rdb25};
    QButtonGroup *g = rdb0->group();
    // With exclusivity turned off, all six buttons can end up unchecked. A stored value that no
    // button shows, such as 12, checks none of them.
    g->setExclusive(false);
    for (int i = 0; i < 6; ++i)
        botoes[i]->setChecked(kAtalhos[i] == n);
    g->setExclusive(true);
}

void TFmConfig::carregaBackup()
{
    // A stored 30 checks "Lembrar" and shows "30". A stored 0 checks "Não lembrar" and shows a
    // single space.
    const int dias = inteiro(Table1->asFloat(QStringLiteral("DiasBackup")));
    if (dias != 0) {
        rdbBackSim->setChecked(true);
        edtBack->setText(QString::number(dias));
    } else {
        rdbBackNao->setChecked(true);
        edtBack->setText(QStringLiteral(" "));
    }
    lblBack1->setEnabled(!rdbBackNao->isChecked());
    lblBack2->setEnabled(!rdbBackNao->isChecked());
}

// Fills the general tab from the row, then locks both sliders and the days field as in browse
// mode. depoisDeEditar unlocks the days field after calling this.
void TFmConfig::CarregaGerais()
{
    carregaTempo(Table1->asFloat(QStringLiteral("TempoCorreio")), rdbVerCorreio, rdbNaoVerCorreio, trbCorreio, Panel11);
    habilitaTempo(trbCorreio, lblCorreio1, lblCorreio30, lblCorreio59, false);
    carregaTempo(Table1->asFloat(QStringLiteral("TempoAgenda")), rdbVerAgenda, rdbNaoVerAgenda, trbAgenda, Panel12);
    habilitaTempo(trbAgenda, lblAgenda1, lblAgenda30, lblAgenda59, false);
    carregaAtalho();
    carregaBackup();
    edtBack->setEnabled(false);
}

void TFmConfig::habilitaTempo(QSlider *barra, QLabel *a, QLabel *b, QLabel *c, bool sim)
{
    for (QWidget *w : std::initializer_list<QWidget *>{barra, a, b, c})
        w->setEnabled(sim);
}

void TFmConfig::mostraTempos()
{
    // A panel shows its slider's value only while that block's check button is chosen.
    Panel11->setText(rdbVerCorreio->isChecked() ? QString::number(trbCorreio->value()) : QString());
    Panel12->setText(rdbVerAgenda->isChecked() ? QString::number(trbAgenda->value()) : QString());
}

void TFmConfig::tempoClick(bool agenda)
{
    // Outside edit mode, clicking a radio button restores the stored state, so the display never
    // drifts from the row.
    if (!Table1->isEditing()) {
        // The settings change only while editing: show the stored one again.
        if (agenda)
            carregaTempo(Table1->asFloat(QStringLiteral("TempoAgenda")), rdbVerAgenda, rdbNaoVerAgenda, trbAgenda, Panel12);
        else
            carregaTempo(Table1->asFloat(QStringLiteral("TempoCorreio")), rdbVerCorreio, rdbNaoVerCorreio, trbCorreio,
                         Panel11);
        return;
    }
    // While editing, a slider is enabled only when its "check" button is chosen.
    if (agenda)
        habilitaTempo(trbAgenda, lblAgenda1, lblAgenda30, lblAgenda59, rdbVerAgenda->isChecked());
    else
        habilitaTempo(trbCorreio, lblCorreio1, lblCorreio30, lblCorreio59, rdbVerCorreio->isChecked());
    mostraTempos();
    marcaModificado();
}

void TFmConfig::atalhoClick()
{
    if (!Table1->isEditing()) {
        carregaAtalho();
        return;
    }
    marcaModificado();
}

void TFmConfig::backupClick()
{
    if (!Table1->isEditing()) {
        carregaBackup();
        return;
    }
    const bool sim = rdbBackSim->isChecked();
    edtBack->setEnabled(sim);
    if (sim) {
        // Switching to "Lembrar" refills the field from the stored day count rather than from what
        // was typed. A stored 0 leaves the field empty for the user to type in.
        const int dias = inteiro(Table1->asFloat(QStringLiteral("DiasBackup")));
        edtBack->setText(dias != 0 ? QString::number(dias) : QString());
    } else {
        edtBack->setText(QStringLiteral(" "));
    }
    lblBack1->setEnabled(sim);
    lblBack2->setEnabled(sim);
    marcaModificado();
}

void TFmConfig::marcaModificado()
{
    // Only edit mode sets the flag, so signals fired while the screen is loaded or restored never
    // mark it modified.
    if (Table1 && Table1->isEditing())
        m_modificado = true;
}

bool TFmConfig::eventFilter(QObject *alvo, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (alvo == edtBack) {
            // Digits and backspace only; other typed characters are refused.
            const QString t = k->text();
            const bool digito = t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9');
            // Backspace, digits and keys with no printable text (such as arrows, Tab or Delete)
            // pass through. Any printable non-digit, such as "a", beeps and is consumed by
            // returning true.
            if (k->key() == Qt::Key_Backspace || digito || t.isEmpty() || !t.at(0).isPrint())
                return QObject::eventFilter(alvo, e);
            QApplication::beep();
            return true;
        }
        // Every key press in mmoNome counts as a change, including keys that do not change the
        // text.
        if (alvo == mmoNome)
            marcaModificado();
    }
    return TelaRegistro::eventFilter(alvo, e);
}

// ---- state ---------------------------------------------------------------------

// Panel 1 stays empty: there is one row. The sample page follows the
// print rule: not while a report is being produced.
void TFmConfig::ajustaEstado(TStatus &s)
{
    s.Total.clear();
    // New, remove and print are always turned off.
    s.PodeNovo = s.PodeRemover = s.PodeImprimir = false;
    btnAmostra->setEnabled(Sessao->ImpressaoLivre);
}

// Browse shows the office fields as plain text and the lists as panels;
// edit gives the fields their frames and the lists back.
void TFmConfig::Aparencia()
{
    const bool editando = Table1->isEditing();
    // Only the four address fields lose their frame and focus in browse mode.
    for (QLineEdit *e : {DBEdit6, DBEdit10, DBEdit11, DBEdit13}) {
        e->setFrame(editando);
        e->setFocusPolicy(editando ? Qt::StrongFocus : Qt::NoFocus);
    }
    for (QComboBox *c : {lucUF, DBLookupComboBox1, DBLookupComboBox3})
        c->setFocusPolicy(editando ? Qt::StrongFocus : Qt::NoFocus);
    lucUF->setVisible(editando);
    DBLookupComboBox1->setVisible(editando);
    DBLookupComboBox3->setVisible(editando);
    pnlEstado->setText(lucUF->currentText());
    pnlEstadoDefault->setText(DBLookupComboBox1->currentText());
    // The index panel shows the trimmed description after one leading space.
    pnlIndice->setText(QStringLiteral(" ") + DBLookupComboBox3->currentText().trimmed());
    pnlEstado->setVisible(!editando);
    pnlEstadoDefault->setVisible(!editando);
    pnlIndice->setVisible(!editando);
    if (editando) {
        // On entering edit mode, the sliders follow the stored times: a stored time above 0
        // enables its slider.
        habilitaTempo(trbAgenda, lblAgenda1, lblAgenda30, lblAgenda59,
                      Table1->asFloat(QStringLiteral("TempoAgenda")) > 0);
        habilitaTempo(trbCorreio, lblCorreio1, lblCorreio30, lblCorreio59,
                      Table1->asFloat(QStringLiteral("TempoCorreio")) > 0);
    } else {
        habilitaTempo(trbAgenda, lblAgenda1, lblAgenda30, lblAgenda59, false);
        habilitaTempo(trbCorreio, lblCorreio1, lblCorreio30, lblCorreio59, false);
    }
}

void TFmConfig::mostraRegistro()
{
    // The display refreshes by restyling the fields first and then redrawing the value panels.
    Aparencia();
    mostraTempos();
}

// ---- editing -------------------------------------------------------------------

void TFmConfig::depoisDeEditar()
{
    // Everything is reloaded from the row, the bars are unlocked, and "Nenhum logotipo" stays
    // disabled when there is no logo to remove.
    mmoNome->setPlainText(Table1->asString(QStringLiteral("Rodape")));
    m_logo = Table1->value(QStringLiteral("Logotipo")).toByteArray();
    CarregaGerais();
    InicializaCabec();
    HabilitaBotoes();
    if (m_logo.isEmpty())
        btnNenhumLogo->setEnabled(false);
    edtBack->setEnabled(true);
    m_modificado = false;
}

void TFmConfig::Table1BeforePost()
{
    Table &t = *Table1;
    // Each field is trimmed, and a blank one is stored as null: "  " becomes null and " 11 "
    // becomes "11".
    for (const char *campo : {"PaisDefault", "Email", "DDD", "Fone", "Fax", "NomeCorresp", "EnderCorresp",
                              "CidadeCorresp", "CEPCorresp", "DDDDefault", "CidadeDefault"}) {
        const QString nome = QString::fromLatin1(campo);
        const QString texto = t.asString(nome).trimmed();
        t.setValue(nome, texto.isEmpty() ? QVariant() : QVariant(texto));
    }
    gravaEstilo(t, QStringLiteral("Cabec"), m_estiloCabec);
    // The stored first line is the office name field, trimmed, not the text of mmoNome.
    t.setValue(QStringLiteral("Rodape"), DBEdit6->text().trimmed());
    gravaEstilo(t, QStringLiteral("Rodape"), m_estiloNome);

    // Choosing "Não verificar" stores 0. Otherwise the slider's 1 to 59 value is stored.
    t.setValue(QStringLiteral("TempoCorreio"), rdbNaoVerCorreio->isChecked() ? 0 : trbCorreio->value());
    t.setValue(QStringLiteral("TempoAgenda"), rdbNaoVerAgenda->isChecked() ? 0 : trbAgenda->value());

    // A limit no button shows (a value typed elsewhere) is saved as the largest.
    int atalhos = 25;
    // Only the first five buttons are tested. rdb25 being checked, or no button being checked
    // after carregaAtalho found a value such as 12, both save 25.
    QRadioButton *botoes[] = {rdb0, rdb5, rdb10, rdb15, rdb20};
    for (int i = 0; i < 5; ++i)
        if (botoes[i]->isChecked())
            atalhos = kAtalhos[i];
    t.setValue(QStringLiteral("NumeroAtalho"), atalhos);

    // The typed text "0007" saves 7. Empty or zero text saves 0 and switches the display back to
    // "Não lembrar".
    int dias = 0;
    if (!rdbBackNao->isChecked()) {
        const QString texto = edtBack->text().trimmed();
        if (!texto.isEmpty())
            dias = texto.toInt();
        if (dias == 0)
            rdbBackNao->setChecked(true);
    }
    t.setValue(QStringLiteral("DiasBackup"), dias);
}

bool TFmConfig::valida()
{
    // The unbound controls are copied into the row here, and validation never refuses.
    Table1BeforePost();
    return true;
}

// The row as stored, on the screen again with the tool bars locked.
void TFmConfig::mostraGravado()
{
    DesabilitaBotoes();
    m_logo = Table1->value(QStringLiteral("Logotipo")).toByteArray();
    mmoNome->setPlainText(Table1->asString(QStringLiteral("Rodape")));
    InicializaCabec();
    CarregaGerais();
    edtBack->setEnabled(false);
    m_modificado = false;
}

// The general settings reach every workstation, this one included, at the
// next login, where the configuration is read into the session; the office's
// name reaches the main window's caption at once.
void TFmConfig::depoisDeGravar()
{
    mostraGravado();
    // The data module is told the row was saved, when one exists.
    if (Dados)
        Dados->Configuracao().Gravou();
}

void TFmConfig::depoisDeCancelar()
{
    mostraGravado();
}

void TFmConfig::btnInslogoClick()
{
    // The file dialog starts in the folder returned by ObtemAliasPath for this database.
    const QString arquivo = dialogos().arquivoAbrir(
        QStringLiteral("Logotipo"), QStringLiteral("Imagens (*.bmp *.jpg *.jpeg *.png *.gif);;Todos os arquivos (*)"),
        ObtemAliasPath(m_db));
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    QByteArray dados;
    if (f.open(QIODevice::ReadOnly))
        dados = f.readAll();
    // An unreadable or empty file, or image data that defineImagem rejects, shows an error and
    // keeps the previous logo.
    if (dados.isEmpty() || !vinculo().defineImagem(DBImage1, dados)) {
        dialogos().erro(QStringLiteral("Não foi possível carregar a imagem."));
        return;
    }
    // m_logo takes the new bytes, so the sample page shows the new logo before saving.
    m_logo = dados;
    btnNenhumLogo->setEnabled(true);
    marcaModificado();
}

void TFmConfig::btnNenhumLogoClick()
{
    // The display and m_logo are cleared together, and the button is disabled until a logo is
    // inserted again.
    vinculo().defineImagem(DBImage1, QByteArray());
    m_logo.clear();
    btnNenhumLogo->setEnabled(false);
    marcaModificado();
}

void TFmConfig::DBEdit6Exit()
{
    // setPlainText replaces the whole text, so the first-line style is applied again to the new
    // block.
    mmoNome->setPlainText(DBEdit6->text());
    aplicaEstilo(mmoNome, m_estiloNome);
}

void TFmConfig::PageControl1Change(int)
{
    // Changing tabs also refreshes the first-line preview from the office name.
    DBEdit6Exit();
    VerificaTabela();
}

// ---- the sample page -----------------------------------------------------------

ConfigRelatorio TFmConfig::ConfigDaTela() const
{
    ConfigRelatorio c;
    c.TemCabec = Table1->asBoolean(QStringLiteral("TemCabec"));
    // The logo is used only when the bytes decode to an image. An empty m_logo gives a null image,
    // so the sample page has no logo.
    const QImage logo = QImage::fromData(m_logo);
    if (!logo.isNull() && (logo.width() > 0 || logo.height() > 0))
        c.Logotipo = m_logo;
    c.Email = DBEdit2->text();
    c.EnderCorresp = DBEdit10->text();
    c.CidadeCorresp = DBEdit11->text();
    // The UF is taken from the combo's text rather than from the row.
    c.UFCorresp = lucUF->currentText();
    c.CEPCorresp = DBEdit13->text();
    c.DDD = DBEdit3->text();
    c.Fone = DBEdit4->text();
    c.Fax = DBEdit5->text();
    c.Cabec = mmoCabec->toPlainText();
    c.EstiloCabec = m_estiloCabec;
    c.Rodape = DBEdit6->text().trimmed();
    c.EstiloRodape = m_estiloNome;
    // As in gravaEstilo, any alignment other than R or C becomes L.
    for (EstiloLinha *e : {&c.EstiloCabec, &c.EstiloRodape})
        if (e->Align != QLatin1String("R") && e->Align != QLatin1String("C"))
            e->Align = QStringLiteral("L");
    return c;
}

void TFmConfig::btnAmostraClick()
{
    // The sample is built from the values on the screen, in memory: the
    // shared tables stay as they are until the user saves.
    try {
        // ImpressaoOcupada is held for the whole preview and is released when the try block ends.
        ImpressaoOcupada ocupada;
        VerificaTabela();
        // The sample report is built from ConfigDaTela.
        TFRlModelo rel(m_db, ConfigDaTela());
        rel.Visualiza();
    } catch (const StoreError &e) {
        // Report errors are shown as the ErroRelatorio message, a carriage return, and then the
        // error's own text.
        dialogos().erro(msg::ErroRelatorio + QStringLiteral("\r") + e.message());
    } catch (const std::exception &e) {
        dialogos().erro(msg::ErroRelatorio + QStringLiteral("\r") + QString::fromUtf8(e.what()));
    }
    // VerificaTabela runs again after the preview, whether or not the preview failed.
    VerificaTabela();
}

} // namespace tvx
