#include "catalogs/catalogos/catalogo.h"

#include "ui/ajudantes/ajudantes.h"
#include "ui/ajudantes/dica.h"
#include "data/dados.h"
#include "ui/dialogos.h"
#include "reports/frame/destino.h"
#include "reports/frame/relatorio.h"
#include "ui/ocupado.h"
#include "data/sessao.h"
#include "store/errors.h"
#include "store/query.h"
#include "ui/gradetabela.h"
#include "ui/icones.h"
#include "ui/vinculo.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tvx {

using store::StoreError;
using store::Table;

namespace {

// The screens were laid out for this monitor; others scale to it.
const QSize kDesenhadaPara(640, 480);

const QString kSalvar = QStringLiteral("Deseja salvar as alterações antes de voltar ?");
const QString kConfirmaRemocao = QStringLiteral("Confirma remoção do registro ?");

QToolButton *botao(QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// ---- the shared part -----------------------------------------------------------

TFmCatalogo::TFmCatalogo(store::Database &db, const Catalogo &desc, QWidget *parent)
    : Tela(parent), m_db(db), m_desc(desc), m_tabela(std::make_unique<Table>(db, desc.tabela))
{
    m_tabela->setIndexName(desc.indiceNome);
    m_vinculo = new Vinculo(*m_tabela, this);
    ligaEventos();
}

TFmCatalogo::~TFmCatalogo() = default;

QString TFmCatalogo::MensagemBranco()
{
    return QStringLiteral("Este registro representa o valor em branco dos processos\re não pode ser alterado nem "
                          "removido.");
}

QString TFmCatalogo::textoPainel(int painel) const
{
    return m_painel[painel]->text();
}

void TFmCatalogo::montaMoldura(QWidget *corpo, const QString &titulo)
{
    setWindowTitle(titulo);
    SBPrimeiro = botao(this);
    SBAnterior = botao(this);
    SBProximo = botao(this);
    SBUltimo = botao(this);
    SBNovo = botao(this);
    SBExcluir = botao(this);
    SBAlterar = botao(this);
    SBGravar = botao(this);
    SBIgnorar = botao(this);
    SBImprimir = botao(this);
    SBDica = botao(this);
    SBVoltar = botao(this);

    auto *barra = new QHBoxLayout;
    barra->setSpacing(0);
    for (QToolButton *b : {SBPrimeiro, SBAnterior, SBProximo, SBUltimo, SBNovo, SBExcluir, SBAlterar, SBGravar,
                           SBIgnorar, SBImprimir, SBDica})
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(SBVoltar); // at the right end of the bar

    StaticText1 = new QLabel(titulo, this);
    StaticText1->setAlignment(Qt::AlignCenter);
    QFont f = StaticText1->font();
    f.setBold(true);
    StaticText1->setFont(f);

    // Focus stop: a value being typed reaches the record when the focus leaves it.
    Edit1 = new QLineEdit(this);
    Edit1->setFixedSize(1, 1);
    Edit1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, Edit1, &QLineEdit::clear);

    mmoDica = new PainelDica(this);
    mmoDica->setMaximumHeight(56);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    m_painel[0] = new QLabel(StatusBar1);
    m_painel[1] = new QLabel(StatusBar1);
    StatusBar1->addWidget(m_painel[0], 1);
    StatusBar1->addWidget(m_painel[1], 1);

    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 0);
    raiz->addLayout(barra);
    raiz->addWidget(StaticText1);
    raiz->addWidget(corpo, 1);
    raiz->addWidget(mmoDica);
    raiz->addWidget(Edit1);
    raiz->addWidget(StatusBar1);

    connect(SBPrimeiro, &QToolButton::clicked, this, &TFmCatalogo::SBPrimeiroClick);
    connect(SBAnterior, &QToolButton::clicked, this, &TFmCatalogo::SBAnteriorClick);
    connect(SBProximo, &QToolButton::clicked, this, &TFmCatalogo::SBProximoClick);
    connect(SBUltimo, &QToolButton::clicked, this, &TFmCatalogo::SBUltimoClick);
    connect(SBNovo, &QToolButton::clicked, this, &TFmCatalogo::SBNovoClick);
    connect(SBExcluir, &QToolButton::clicked, this, &TFmCatalogo::SBExcluirClick);
    connect(SBAlterar, &QToolButton::clicked, this, &TFmCatalogo::SBAlterarClick);
    connect(SBGravar, &QToolButton::clicked, this, &TFmCatalogo::SBGravarClick);
    connect(SBIgnorar, &QToolButton::clicked, this, &TFmCatalogo::SBIgnorarClick);
    connect(SBImprimir, &QToolButton::clicked, this, &TFmCatalogo::SBImprimirClick);
    connect(SBDica, &QToolButton::clicked, this, &TFmCatalogo::SBDicaClick);
    connect(SBVoltar, &QToolButton::clicked, this, &TFmCatalogo::SBVoltarClick);
}

void TFmCatalogo::PreparaBotoes()
{
    const struct {
        QToolButton *botao;
        const char *dica;
        const char *glifo;
    } botoes[] = {
        {SBPrimeiro, "Primeiro", "PRIMEIRO"},   {SBAnterior, "Anterior", "ANTERIOR"},
        {SBProximo, "Próximo", "PROXIMO"},      {SBUltimo, "Último", "ULTIMO"},
        {SBNovo, "Adicionar", "ADDTBL"},        {SBExcluir, "Remover", "DELTBL"},
        {SBAlterar, "Alterar", "EDTTBL"},       {SBGravar, "Salvar", "SLVTBL"},
        {SBIgnorar, "Cancelar", "IGNTBL"},      {SBImprimir, "Imprimir", "PRNTBL"},
        {SBVoltar, "Voltar para tela anterior", "SBVOLTAR"},
    };
    for (const auto &b : botoes) {
        b.botao->setToolTip(QString::fromUtf8(b.dica));
        DefineGlifo(b.botao, QString::fromLatin1(b.glifo));
    }
    SBDica->setToolTip(QStringLiteral("Ativar / Desativar Dica"));
}

void TFmCatalogo::FormCreate()
{
    m_sondando = false;
    m_ativado = false;
    PreparaBotoes();
    escala(kDesenhadaPara);
    mmoDica->defineTexto(m_desc.dica);
    AlternaDica(SBDica, Sessao->DicaVisivel, false);
    mmoDica->aplicaSessao();
    m_textoLog.clear();
}

void TFmCatalogo::ligaEventos()
{
    Table &t = *m_tabela;
    t.beforePost = [this](Table &tb) { tblBeforePost(tb); };
    t.afterPost = [this](Table &tb) { tblAfterPost(tb); };
    t.afterDelete = [this](Table &tb) { tblAfterDelete(tb); };
    t.afterCancel = [](Table &tb) { tb.flush(); };
    t.beforeClose = [](Table &tb) { tb.flush(); };
}

void TFmCatalogo::showEvent(QShowEvent *e)
{
    Tela::showEvent(e);
    FormActivate();
}

void TFmCatalogo::FormActivate()
{
    if (m_ativado)
        return;
    m_ativado = true;
    {
        CursorOcupado ocupado;
        m_tabela->close();
        abreTabelas();
    }
    atualiza();
    focaNome();
}

void TFmCatalogo::atualiza()
{
    m_vinculo->carrega();
    mostraRegistro();
    VerificaTabela();
}

bool TFmCatalogo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Edit1 && evento->type() == QEvent::FocusIn && !m_fechando)
        focaNome();
    return Tela::eventFilter(objeto, evento);
}

void TFmCatalogo::focaNome()
{
    if (QWidget *w = campoNome())
        w->setFocus();
}

bool TFmCatalogo::nomeEmBranco() const
{
    return m_tabela->isActive() && !m_tabela->isEmpty() && SoBrancos(m_tabela->asString(m_desc.campoNome));
}

bool TFmCatalogo::ehLinhaBranca() const
{
    const Table &t = *m_tabela;
    if (!t.isActive() || t.isEmpty() || t.state() == Table::State::Insert)
        return false;
    return m_desc.branco && t.value(m_desc.chave).toInt() == Sessao->*m_desc.branco;
}

// The screens that skip blank rows never rest on one.
void TFmCatalogo::pulaBrancos()
{
    if (!m_desc.pulaBranco || !m_tabela->isActive())
        return;
    while (nomeEmBranco() && !m_tabela->eof())
        m_tabela->next();
}

// ---- the state routine -----------------------------------------------------------

bool TFmCatalogo::naPonta(bool inicio) const
{
    return inicio ? m_tabela->isFirstRow() : m_tabela->isLastRow();
}

int TFmCatalogo::quantidade() const
{
    int total = m_tabela->recordCount();
    if (m_desc.pulaBranco) {
        store::Query q(m_db, QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE %2 IS NULL OR TRIM(%2) = ''")
                                 .arg(m_tabela->def().name, m_tabela->def().column(m_desc.campoNome)->name));
        q.open();
        total -= q.asInteger(QStringLiteral("n"));
    }
    return qMax(0, total);
}

void TFmCatalogo::VerificaTabela()
{
    if (m_sondando)
        return;
    Table &t = *m_tabela;
    switch (t.state()) {
    case Table::State::Insert: m_painel[0]->setText(QStringLiteral("Inserindo ...")); break;
    case Table::State::Edit: m_painel[0]->setText(QStringLiteral("Alterando ...")); break;
    default: m_painel[0]->setText(QStringLiteral("Consultando ..."));
    }
    bool primeiro = false, ultimo = false, novo = false, gravar = false;
    int total = 0;
    if (t.isActive()) {
        if (t.isEditing()) {
            gravar = true;
        } else {
            primeiro = !naPonta(true);
            ultimo = !naPonta(false);
            novo = true;
        }
        total = quantidade();
    }
    m_painel[1]->setText(QStringLiteral("Total de registros : %1").arg(total));

    // Removal, change and print follow adding before the rights apply, so
    // lacking only Adicionar does not turn them off.
    const bool comRegistros = t.isActive() && total > 0;
    const bool demais = comRegistros && novo;
    SBPrimeiro->setEnabled(primeiro);
    SBAnterior->setEnabled(primeiro);
    SBUltimo->setEnabled(ultimo);
    SBProximo->setEnabled(ultimo);
    SBNovo->setEnabled(novo && Sessao->pode(Sessao->Adicionar));
    SBGravar->setEnabled(gravar);
    SBIgnorar->setEnabled(gravar);
    SBAlterar->setEnabled(demais && Sessao->pode(Sessao->Editar));
    SBExcluir->setEnabled(demais && Sessao->pode(Sessao->Apagar));
    SBImprimir->setEnabled(demais && Sessao->pode(Sessao->Imprimir) && Sessao->ImpressaoLivre);
}

// ---- navigation ---------------------------------------------------------------

void TFmCatalogo::SBPrimeiroClick()
{
    m_tabela->first();
    pulaBrancos();
    atualiza();
}

void TFmCatalogo::SBAnteriorClick()
{
    m_tabela->prior();
    pulaBrancos();
    atualiza();
}

void TFmCatalogo::SBProximoClick()
{
    m_tabela->next();
    atualiza();
}

void TFmCatalogo::SBUltimoClick()
{
    m_tabela->last();
    atualiza();
}

// ---- editing ---------------------------------------------------------------

void TFmCatalogo::SBNovoClick()
{
    if (!m_tabela->isActive() || m_tabela->isEditing())
        return;
    m_acaoLog = 1;
    m_tabela->append();
    atualiza();
    focaNome();
}

void TFmCatalogo::SBAlterarClick()
{
    Table &t = *m_tabela;
    if (!t.isActive() || t.isEmpty() || t.isEditing())
        return;
    // The blank row stands for "not informed" in every process: never renamed.
    if (ehLinhaBranca()) {
        dialogos().erro(MensagemBranco());
        return;
    }
    m_sondando = true;
    const bool pode = ChecaAlteracao(t, m_desc.artigo, m_desc.substantivo);
    m_sondando = false;
    if (!pode) {
        atualiza();
        return;
    }
    m_acaoLog = 2;
    try {
        t.edit();
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        atualiza();
        return;
    }
    atualiza();
    focaNome();
}

void TFmCatalogo::SBGravarClick()
{
    grava();
}

// Posts the record being edited; false (the record still in its edit) when
// the validation or the engine refused it, the user having been told why.
bool TFmCatalogo::grava()
{
    Table &t = *m_tabela;
    if (!t.isEditing())
        return true;
    if (!m_vinculo->grava()) {
        dialogos().erro(m_vinculo->ultimoErro());
        focaNome();
        return false;
    }
    try {
        t.post();
    } catch (const store::Abort &) {
        focaNome();
        return false;
    } catch (const StoreError &e) {
        OnPostError(e);
        return false;
    }
    t.flush();
    listaMudou();
    atualiza();
    return true;
}

void TFmCatalogo::SBIgnorarClick()
{
    m_tabela->cancel();
    pulaBrancos();
    atualiza();
}

void TFmCatalogo::tblBeforePost(Table &t)
{
    const double id = t.state() == Table::State::Insert ? 0 : t.asFloat(m_desc.chave);
    const QString nome = t.asString(m_desc.campoNome).trimmed();
    t.setValue(m_desc.campoNome, nome);
    if (!ValorUnico(t, m_desc.campoNome, nome, m_desc.msgDuplicado, m_desc.msgVazio, id, m_desc.chave))
        throw store::Abort();
}

// Only a key violation means the name is taken; any other refusal (disk
// full, a lock, a too-long value) is told in its own words.
void TFmCatalogo::OnPostError(const StoreError &e)
{
    const QString nome = m_tabela->asString(m_desc.campoNome);
    if (e.condition() == store::Condition::KeyViolation)
        dialogos().erro(nome.trimmed().isEmpty() ? m_desc.msgVazio : m_desc.msgDuplicado);
    else
        dialogos().erro(e.message());
    try {
        Dados->GravaLog(6, m_desc.prefixoLog + nome);
    } catch (const StoreError &) {
        // The refusal has been shown; a failed audit row adds nothing.
    }
    focaNome();
}

void TFmCatalogo::tblAfterPost(Table &t)
{
    m_textoLog = m_desc.prefixoLog + t.asString(m_desc.campoNome);
    Dados->GravaLog(m_acaoLog, m_textoLog);
}

void TFmCatalogo::tblAfterDelete(Table &)
{
    Dados->GravaLog(m_acaoLog, m_textoLog);
}

// ---- removal ---------------------------------------------------------------

bool TFmCatalogo::referenciado(double id)
{
    if (!m_desc.colunaProcesso.isEmpty() && Dados->UsadoEmProcesso(m_desc.colunaProcesso, m_desc.msgEmUso, id)) {
        MostraAvisos();
        return true;
    }
    for (const Referencia &r : m_desc.referencias) {
        Table outra(m_db, r.tabela);
        outra.setIndexFields({r.coluna});
        outra.open();
        const bool achou = outra.findKey({id});
        outra.close();
        if (achou) {
            dialogos().erro(r.mensagem);
            return true;
        }
    }
    return false;
}

void TFmCatalogo::SBExcluirClick()
{
    Table &t = *m_tabela;
    if (!t.isActive() || t.isEmpty() || t.isEditing())
        return;
    if (m_desc.pulaBranco && nomeEmBranco())
        return;
    if (ehLinhaBranca()) {
        dialogos().erro(MensagemBranco());
        return;
    }
    if (!dialogos().confirma(kConfirmaRemocao))
        return;
    m_sondando = true;
    const bool pode = ChecaRemocao(t, m_desc.artigo, m_desc.substantivo);
    m_sondando = false;
    if (!pode) {
        atualiza();
        return;
    }
    if (referenciado(t.asFloat(m_desc.chave))) {
        focaNome();
        return;
    }
    m_acaoLog = 3;
    m_textoLog = m_desc.prefixoLog + t.asString(m_desc.campoNome);
    try {
        t.remove();
    } catch (const StoreError &) {
        dialogos().erro(m_desc.msgEmUso);
        atualiza();
        focaNome();
        return;
    }
    t.flush();
    pulaBrancos();
    listaMudou();
    atualiza();
}

// ---- hint, print, close ---------------------------------------------------------

void TFmCatalogo::SBDicaClick()
{
    AlternaDica(SBDica, Sessao->DicaVisivel, true);
    PainelDica::aplicaSessaoEmTodos();
}

void TFmCatalogo::SBImprimirClick()
{
    if (!m_desc.relatorio)
        return;
    {
        ImpressaoOcupada ocupada;
        VerificaTabela();
        TFrmRlDestino destino(this);
        const int escolha = EscolheDestino(destino);
        if (escolha >= 0) {
            std::unique_ptr<TFRlBase> rel;
            {
                CursorOcupado ocupado;
                rel = m_desc.relatorio(m_db);
            }
            rel->Executa(escolha);
        }
    }
    VerificaTabela();
}

void TFmCatalogo::SBVoltarClick()
{
    close();
}

bool TFmCatalogo::FormCloseQuery()
{
    m_fechando = true;
    Edit1->setFocus();
    m_fechando = false;
    if (!m_tabela->isActive() || !m_tabela->isEditing())
        return true;
    switch (dialogos().pergunta3(kSalvar)) {
    case Resposta::Sim: return grava();
    case Resposta::Nao: SBIgnorarClick(); return true;
    case Resposta::Cancelar: break;
    }
    focaNome();
    return false;
}

void TFmCatalogo::fechaTabelas()
{
    m_tabela->close();
}

void TFmCatalogo::FormClose()
{
    if (m_fechado)
        return;
    m_fechado = true;
    fechaTabelas();
}

void TFmCatalogo::done(int r)
{
    if (!FormCloseQuery())
        return;
    FormClose();
    Tela::done(r);
}

// ---- grid layout -------------------------------------------------------------

TFmCatalogoGrade::TFmCatalogoGrade(store::Database &db, const Catalogo &desc, QWidget *parent)
    : TFmCatalogo(db, desc, parent), m_grade(std::make_unique<Table>(db, desc.tabela))
{
    m_grade->setIndexName(desc.indiceNome);
    DBGrid1 = new QTableView(this);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->setFixedWidth(12);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    m_modelo = new ModeloTabela(*m_grade, this);
    m_modelo->adicionaColuna(desc.campoNome, desc.rotuloNome);
    DBGrid1->setModel(m_modelo);
    LigaGrade(DBGrid1, m_modelo, *m_tabela);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_tabela->isEditing())
            atualiza();
    });

    edtDescricao = new QLineEdit(DBGrid1->viewport());
    edtDescricao->hide();
    m_vinculo->liga(edtDescricao, desc.campoNome);
    connect(edtDescricao, &QLineEdit::returnPressed, this, &TFmCatalogo::SBGravarClick);

    montaMoldura(DBGrid1, desc.titulo);
    resize(width(), 351);
    FormCreate();
    ajustaColuna();
    atualiza();
}

TFmCatalogoGrade::~TFmCatalogoGrade() = default;

QWidget *TFmCatalogoGrade::campoNome() const
{
    return m_tabela->isEditing() ? static_cast<QWidget *>(edtDescricao) : DBGrid1;
}

void TFmCatalogoGrade::ajustaColuna()
{
    DBGrid1->setColumnWidth(0, qMax(40, DBGrid1->viewport()->width() - 12));
}

void TFmCatalogoGrade::resizeEvent(QResizeEvent *e)
{
    TFmCatalogo::resizeEvent(e);
    ajustaColuna();
    posicionaEditor();
}

void TFmCatalogoGrade::abreTabelas()
{
    try {
        m_tabela->open();
        m_grade->close();
        m_grade->open();
    } catch (const StoreError &) {
        // The screen stays, with nothing to browse; the state routine says so.
    }
    m_modelo->recarrega();
    ajustaColuna();
}

void TFmCatalogoGrade::fechaTabelas()
{
    m_grade->close();
    TFmCatalogo::fechaTabelas();
}

void TFmCatalogoGrade::FormActivate()
{
    TFmCatalogo::FormActivate();
    ajustaColuna();
}

void TFmCatalogoGrade::listaMudou()
{
    m_modelo->recarrega();
}

// The editor covers the current row while altering and the row after the
// last one while adding.
void TFmCatalogoGrade::posicionaEditor()
{
    if (!m_tabela->isEditing()) {
        edtDescricao->hide();
        return;
    }
    const int altura = DBGrid1->verticalHeader()->defaultSectionSize();
    int y = 0;
    if (m_tabela->state() == Table::State::Edit) {
        const int linha = DBGrid1->currentIndex().row();
        y = linha >= 0 ? DBGrid1->rowViewportPosition(linha) : 0;
    } else if (const int linhas = m_modelo->rowCount(); linhas > 0) {
        DBGrid1->scrollToBottom();
        y = DBGrid1->rowViewportPosition(linhas - 1) + altura;
    }
    y = qBound(0, y, qMax(0, DBGrid1->viewport()->height() - altura));
    edtDescricao->setGeometry(0, y, DBGrid1->columnWidth(0), altura);
    edtDescricao->show();
    edtDescricao->raise();
}

void TFmCatalogoGrade::mostraRegistro()
{
    if (m_tabela->isActive() && !m_tabela->isEditing())
        AcompanhaAbertura(DBGrid1, m_modelo, *m_tabela);
    ajustaColuna();
    posicionaEditor();
}

// ---- form layout -------------------------------------------------------------

TFmCatalogoFicha::TFmCatalogoFicha(store::Database &db, const Catalogo &desc, QWidget *parent)
    : TFmCatalogo(db, desc, parent), tblConfig(std::make_unique<Table>(db, QStringLiteral("Config")))
{
    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    DBLookupComboBox1 = new QComboBox(corpo);
    DBEdit1 = new QLineEdit(corpo);
    DBEdit1->hide();
    auto *nome = new QHBoxLayout;
    nome->addWidget(DBLookupComboBox1, 1);
    nome->addWidget(DBEdit1, 1);
    form->addRow(desc.rotuloNome, nome);
    m_vinculo->liga(DBEdit1, desc.campoNome);
    connect(DBLookupComboBox1, &QComboBox::activated, this, &TFmCatalogoFicha::DBLookupComboBox1Click);

    for (const CampoCatalogo &c : desc.campos) {
        QWidget *w = nullptr;
        switch (c.tipo) {
        case TipoCampo::Linha: {
            auto *e = new QLineEdit(corpo);
            m_vinculo->liga(e, c.campo);
            w = e;
            break;
        }
        case TipoCampo::Memo:
            DBMemo1 = new QPlainTextEdit(corpo);
            m_vinculo->liga(DBMemo1, c.campo);
            w = DBMemo1;
            break;
        case TipoCampo::Estado: {
            // While browsing a read-only panel stands where the list is.
            auto *caixa = new QWidget(corpo);
            auto *l = new QHBoxLayout(caixa);
            l->setContentsMargins(0, 0, 0, 0);
            DBLookupComboBox2 = new QComboBox(caixa);
            pnlUF = new QLabel(caixa);
            pnlUF->setFrameShape(QFrame::Panel);
            pnlUF->setFrameShadow(QFrame::Sunken);
            l->addWidget(DBLookupComboBox2);
            l->addWidget(pnlUF);
            l->addStretch();
            m_vinculo->ligaLookup(DBLookupComboBox2, c.campo, QStringLiteral("UF"), QStringLiteral("UF"),
                                  QStringLiteral("UF"));
            w = caixa;
            campos.append(DBLookupComboBox2);
            form->addRow(c.rotulo, w);
            continue;
        }
        }
        campos.append(w);
        form->addRow(c.rotulo, w);
    }

    m_tabela->onNewRecord = [this](Table &t) { tblNewRecord(t); };
    montaMoldura(corpo, desc.titulo);
    resize(520, desc.campos.size() > 5 ? 440 : 320);
    FormCreate();
    // These screens read their tables as soon as they exist.
    abreTabelas();
    atualiza();
}

TFmCatalogoFicha::~TFmCatalogoFicha() = default;

QWidget *TFmCatalogoFicha::campoNome() const
{
    return DBEdit1->isVisibleTo(const_cast<TFmCatalogoFicha *>(this)) || m_tabela->isEditing()
               ? static_cast<QWidget *>(DBEdit1)
               : DBLookupComboBox1;
}

void TFmCatalogoFicha::abreTabelas()
{
    try {
        tblConfig->open();
        m_tabela->open();
    } catch (const StoreError &) {
        // Left closed: the state routine shows an empty, inert screen.
    }
    pulaBrancos();
    listaMudou();
}

void TFmCatalogoFicha::fechaTabelas()
{
    tblConfig->close();
    TFmCatalogo::fechaTabelas();
}

void TFmCatalogoFicha::FormActivate()
{
    // The tables are open since creation; activation only shows the list.
    DBLookupComboBox1->show();
    atualiza();
    focaNome();
}

void TFmCatalogoFicha::tblNewRecord(Table &t)
{
    t.setValue(m_desc.campoNome, QString());
    if (!tblConfig->isActive() || tblConfig->isEmpty())
        return;
    for (const CampoCatalogo &c : m_desc.campos)
        if (!c.padraoConfig.isEmpty())
            t.setValue(c.campo, tblConfig->value(c.padraoConfig));
}

void TFmCatalogoFicha::listaMudou()
{
    DBLookupComboBox1->clear();
    if (!m_tabela->isActive())
        return;
    Table lista(m_db, m_desc.tabela);
    lista.setIndexName(m_desc.indiceNome);
    for (lista.open(); !lista.eof(); lista.next()) {
        const QString nome = lista.asString(m_desc.campoNome);
        if (m_desc.pulaBranco && SoBrancos(nome))
            continue;
        DBLookupComboBox1->addItem(nome, lista.value(m_desc.chave));
    }
}

void TFmCatalogoFicha::DBLookupComboBox1Click(int indice)
{
    if (indice < 0 || m_tabela->isEditing() || !m_tabela->isActive())
        return;
    m_tabela->gotoKey({DBLookupComboBox1->itemData(indice)});
    pulaBrancos();
    atualiza();
}

void TFmCatalogoFicha::mostraRegistro()
{
    const bool editando = m_tabela->isEditing();
    DBEdit1->setVisible(editando);
    DBLookupComboBox1->setVisible(!editando);
    if (m_tabela->isActive() && !m_tabela->isEmpty() && !editando)
        DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(m_tabela->value(m_desc.chave)));
    else if (!m_tabela->isActive() || m_tabela->isEmpty())
        DBLookupComboBox1->setCurrentIndex(-1);
    if (pnlUF) {
        DBLookupComboBox2->setVisible(editando);
        pnlUF->setVisible(!editando);
        pnlUF->setMinimumSize(DBLookupComboBox2->sizeHint());
        pnlUF->setText(DBLookupComboBox2->currentText());
    }
}

} // namespace tvx
