#include "catalogs/catalogos/catalogo.h"

#include "data/configuracao.h"
#include "data/dados.h"
#include "data/sessao.h"
#include "reports/frame/destino.h"
#include "reports/frame/relatorio.h"
#include "store/errors.h"
#include "ui/ajudantes/ajudantes.h"
#include "ui/dialogos.h"
#include "ui/gradetabela.h"
#include "ui/ocupado.h"
#include "ui/vinculo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace tvx {

using store::StoreError;
using store::Table;

namespace {

// Shows `editor` while editing and `painel` otherwise, hiding first.
void troca(QWidget *painel, QWidget *editor, bool editando)
{
    QWidget *sai = editando ? painel : editor;
    QWidget *entra = editando ? editor : painel;
    sai->hide();
    entra->show();
}

MensagensRegistro mensagensDe(const Catalogo &c)
{
    return {.artigo = c.artigo,
            .substantivo = c.substantivo,
            .prefixoLog = c.prefixoLog,
            .duplicado = c.msgDuplicado,
            .emUso = c.msgEmUso,
            .falhaGravar = {}};
}

// Every catalog opening leaves the blank row out.
std::unique_ptr<Table> abertura(store::Database &db, const Catalogo &c)
{
    auto t = std::make_unique<Table>(db, c.tabela);
    t->setIndexName(c.indiceNome);
    t->setFilter(c.campoNome + QStringLiteral(" <> ''"));
    t->setFiltered(true);
    return t;
}

} // namespace

// ---- the shared part -----------------------------------------------------------

TFmCatalogo::TFmCatalogo(store::Database &db, const Catalogo &desc, QWidget *parent)
    : TelaRegistro(db, desc.tabela, mensagensDe(desc), parent), m_db(db), m_desc(desc)
{
    tabela().setIndexName(desc.indiceNome);
    tabela().setFilter(desc.campoNome + QStringLiteral(" <> ''"));
    tabela().setFiltered(true);
}

TFmCatalogo::~TFmCatalogo() = default;

QString TFmCatalogo::textoLog() const
{
    return m_desc.prefixoLog + tabela().asString(m_desc.campoNome);
}

// The catalogs count "Total de registros : " (the blank row is no record).
void TFmCatalogo::ajustaEstado(TStatus &s)
{
    s.Total = QStringLiteral("Total de registros : %1").arg(s.Quantidade);
}

bool TFmCatalogo::valida()
{
    Table &t = tabela();
    const double id = t.state() == Table::State::Insert ? 0 : t.asFloat(m_desc.chave);
    const QString nome = t.asString(m_desc.campoNome).trimmed();
    t.setValue(m_desc.campoNome, nome);
    return ValorUnico(t, m_desc.campoNome, nome, m_desc.msgDuplicado, m_desc.msgVazio, id, m_desc.chave);
}

// A key violation means the name is taken (or empty); a failed delete means
// the entry is in use; any other refusal is told in its own words.
QString TFmCatalogo::mensagemFalha(Operacao operacao, const StoreError &e) const
{
    if (operacao == Operacao::Remover)
        return m_desc.msgEmUso;
    if (operacao == Operacao::Gravar && e.condition() == store::Condition::KeyViolation)
        return tabela().asString(m_desc.campoNome).trimmed().isEmpty() ? m_desc.msgVazio : m_desc.msgDuplicado;
    return TelaRegistro::mensagemFalha(operacao, e);
}

bool TFmCatalogo::podeRemover()
{
    const double id = tabela().asFloat(m_desc.chave);
    if (!m_desc.colunaProcesso.isEmpty() && Dados && Dados->UsadoEmProcesso(m_desc.colunaProcesso, m_desc.msgEmUso, id))
        return false; // the data module queued the message
    for (const Referencia &r : m_desc.referencias) {
        Table outra(m_db, r.tabela);
        outra.setIndexFields({r.coluna});
        outra.open();
        const bool achou = outra.findKey({id});
        outra.close();
        if (achou) {
            dialogos().erro(r.mensagem);
            return false;
        }
    }
    return true;
}

void TFmCatalogo::imprime()
{
    if (!m_desc.relatorio)
        return;
    TFrmRlDestino destino(this);
    const int escolha = EscolheDestino(destino);
    if (escolha < 0)
        return;
    std::unique_ptr<TFRlBase> rel;
    {
        CursorOcupado ocupado;
        rel = m_desc.relatorio(m_db);
    }
    rel->Executa(escolha);
}

// ---- grid layout -------------------------------------------------------------

TFmCatalogoGrade::TFmCatalogoGrade(store::Database &db, const Catalogo &desc, QWidget *parent)
    : TFmCatalogo(db, desc, parent), m_grade(abertura(db, desc))
{
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setTabKeyNavigation(false); // Tab leaves the grid; the arrows move in it
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    m_modelo = new ModeloTabela(*m_grade, this);
    m_modelo->adicionaColuna(desc.campoNome, desc.rotuloNome);
    DBGrid1->setModel(m_modelo);
    // Rows as tall as the desktop's font needs, whatever the screen.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 8);
    LigaGrade(DBGrid1, m_modelo, tabela());
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFmCatalogoGrade::linhaEscolhida);

    edtDescricao = new QLineEdit(DBGrid1->viewport());
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->hide();
    vinculo().liga(edtDescricao, desc.campoNome);
    connect(edtDescricao, &QLineEdit::returnPressed, this, [this] { SBGravarClick(); });

    montaMoldura(DBGrid1, BotoesTodos, desc.titulo, desc.dica);
    tamanhoInicial(0.35, 0.5);
}

TFmCatalogoGrade::~TFmCatalogoGrade() = default;

QWidget *TFmCatalogoGrade::campoEdicao() const
{
    return tabela().isEditing() ? static_cast<QWidget *>(edtDescricao) : DBGrid1;
}

void TFmCatalogoGrade::ajustaColuna()
{
    DBGrid1->setColumnWidth(0, qMax(40, DBGrid1->viewport()->width()));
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
        tabela().open();
        m_grade->close();
        m_grade->open();
    } catch (const StoreError &) {
        // The screen stays, with nothing to browse; the state routine says so.
    }
    listaMudou();
}

void TFmCatalogoGrade::fechaTabelas()
{
    m_grade->close();
    TFmCatalogo::fechaTabelas();
}

// The list read again keeps the screen's row selected.
void TFmCatalogoGrade::listaMudou()
{
    m_recarregando = true;
    m_modelo->recarrega();
    m_recarregando = false;
    ajustaColuna();
}

// Another row clicked while one is being edited: the edit is saved and the
// grid moves there; a refused save keeps the edited row selected.
void TFmCatalogoGrade::linhaEscolhida(const QModelIndex &atual, const QModelIndex &anterior)
{
    if (m_recarregando || !atual.isValid())
        return;
    if (!tabela().isEditing()) {
        atualiza();
        return;
    }
    const QVariantList destino = m_modelo->chave(atual.row());
    if (!SBGravarClick()) {
        const QSignalBlocker b(DBGrid1->selectionModel());
        DBGrid1->setCurrentIndex(anterior);
        return;
    }
    if (tabela().gotoKey(destino))
        atualiza();
}

// The editor covers the current row while altering and the row after the
// last one while adding.
void TFmCatalogoGrade::posicionaEditor()
{
    if (!tabela().isEditing()) {
        // The focus goes back to the grid itself: hiding the focused editor
        // would let the grid pass it on as a Tab, moving to the next row.
        if (edtDescricao->hasFocus())
            DBGrid1->setFocus();
        edtDescricao->hide();
        return;
    }
    const int altura = DBGrid1->verticalHeader()->defaultSectionSize();
    int y = 0;
    if (tabela().state() == Table::State::Edit) {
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
    if (tabela().isActive() && !tabela().isEditing()) {
        m_recarregando = true; // the grid follows the opening, not the other way round
        AcompanhaAbertura(DBGrid1, m_modelo, tabela());
        m_recarregando = false;
    }
    ajustaColuna();
    posicionaEditor();
}

// ---- form layout -------------------------------------------------------------

TFmCatalogoFicha::TFmCatalogoFicha(store::Database &db, const Catalogo &desc, QWidget *parent)
    : TFmCatalogo(db, desc, parent)
{
    auto *corpo = new QWidget(this);
    auto *coluna = new QVBoxLayout(corpo);
    coluna->setContentsMargins(0, 0, 0, 0);
    auto *form = new QFormLayout;
    coluna->addLayout(form);
    coluna->addStretch(); // room left over goes below the fields
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    DBLookupComboBox1 = new QComboBox(corpo);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    DBLookupComboBox1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    DBEdit1 = new QLineEdit(corpo);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->hide();
    auto *nome = new QHBoxLayout;
    nome->addWidget(DBLookupComboBox1);
    nome->addWidget(DBEdit1);
    form->addRow(desc.rotuloNome + QLatin1Char(':'), nome);
    vinculo().liga(DBEdit1, desc.campoNome);
    LarguraPorConteudo(DBEdit1);
    DBLookupComboBox1->setMinimumContentsLength(qMin(DBEdit1->maxLength(), kLarguraLonga));
    connect(DBLookupComboBox1, &QComboBox::activated, this, &TFmCatalogoFicha::DBLookupComboBox1Click);

    for (const CampoCatalogo &c : desc.campos) {
        QWidget *w = nullptr;
        switch (c.tipo) {
        case TipoCampo::Linha: {
            auto *e = new QLineEdit(corpo);
            e->setObjectName(QStringLiteral("edt") + c.campo);
            vinculo().liga(e, c.campo);
            LarguraPorConteudo(e);
            w = e;
            break;
        }
        case TipoCampo::Memo:
            DBMemo1 = new QPlainTextEdit(corpo);
            DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
            DBMemo1->setTabChangesFocus(true);
            vinculo().liga(DBMemo1, c.campo);
            DBMemo1->setFixedHeight(DBMemo1->fontMetrics().lineSpacing() * 4 + 12);
            w = DBMemo1;
            break;
        case TipoCampo::Estado: {
            // While browsing a read-only panel stands where the list is.
            auto *caixa = new QWidget(corpo);
            caixa->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            auto *l = new QHBoxLayout(caixa);
            l->setContentsMargins(0, 0, 0, 0);
            DBLookupComboBox2 = new QComboBox(caixa);
            DBLookupComboBox2->setObjectName(QStringLiteral("DBLookupComboBox2"));
            DBLookupComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            pnlUF = new QLabel(caixa);
            pnlUF->setObjectName(QStringLiteral("pnlUF"));
            l->addWidget(DBLookupComboBox2);
            l->addWidget(pnlUF);
            l->addStretch();
            vinculo().ligaLookup(DBLookupComboBox2, c.campo, QStringLiteral("UF"), QStringLiteral("UF"),
                                 QStringLiteral("UF"));
            // The panel takes the list's place at the list's size, so
            // nothing moves between browsing and editing.
            pnlUF->setFrameShape(QFrame::StyledPanel);
            pnlUF->setFixedSize(DBLookupComboBox2->sizeHint());
            pnlUF->setContentsMargins(4, 0, 4, 0);
            w = caixa;
            campos.append(DBLookupComboBox2);
            form->addRow(c.rotulo + QLatin1Char(':'), w);
            continue;
        }
        }
        campos.append(w);
        form->addRow(c.rotulo + QLatin1Char(':'), w);
    }

    tabela().onNewRecord = [this](Table &t) { tblNewRecord(t); };
    montaMoldura(corpo, BotoesTodos, desc.titulo, desc.dica);
    // These screens read their tables as soon as they exist.
    abreTabelas();
    listaMudou();
    atualiza();
    tamanhoInicial(0.3, 0.3);
}

TFmCatalogoFicha::~TFmCatalogoFicha() = default;

QWidget *TFmCatalogoFicha::campoEdicao() const
{
    return tabela().isEditing() ? static_cast<QWidget *>(DBEdit1) : DBLookupComboBox1;
}

void TFmCatalogoFicha::tblNewRecord(Table &t)
{
    t.setValue(m_desc.campoNome, QString());
    if (!Dados)
        return;
    TConfiguracao &config = Dados->Configuracao();
    config.Le(); // another workstation may have changed the defaults
    for (const CampoCatalogo &c : m_desc.campos)
        if (!c.padraoConfig.isEmpty())
            t.setValue(c.campo, config.valor(c.padraoConfig));
}

void TFmCatalogoFicha::listaMudou()
{
    DBLookupComboBox1->clear();
    if (!tabela().isActive())
        return;
    auto lista = abertura(m_db, m_desc);
    for (lista->open(); !lista->eof(); lista->next())
        DBLookupComboBox1->addItem(lista->asString(m_desc.campoNome), lista->value(m_desc.chave));
}

void TFmCatalogoFicha::DBLookupComboBox1Click(int indice)
{
    if (indice < 0 || tabela().isEditing() || !tabela().isActive())
        return;
    tabela().gotoKey({DBLookupComboBox1->itemData(indice)});
    atualiza();
}

void TFmCatalogoFicha::mostraRegistro()
{
    const bool editando = tabela().isEditing();
    // The one leaving goes first: both shown for a moment would widen the
    // window for good.
    troca(DBLookupComboBox1, DBEdit1, editando);
    if (tabela().isActive() && !tabela().isEmpty() && !editando)
        DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->findData(tabela().value(m_desc.chave)));
    else if (!tabela().isActive() || tabela().isEmpty())
        DBLookupComboBox1->setCurrentIndex(-1);
    if (pnlUF) {
        troca(pnlUF, DBLookupComboBox2, editando);
        pnlUF->setText(DBLookupComboBox2->currentText());
    }
}

} // namespace tvx
