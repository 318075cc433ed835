/*
 * A single dialog class, set up from a DescricaoRapida, that adds one named row to a catalog table
 * and reports the new row's key. Two Table openings cover the same table: m_tabela receives the
 * uniqueness check and the insert, and m_grade feeds the grid's model, filtered to non-empty
 * names. Typing moves the grid to the nearest name through a third, short-lived opening. Save
 * writes the row and keeps its key, then closes with accept whether or not the write happened.
 * AbreCatalogoRapido builds the subclass through desc.cria, shows it and returns chaveIncluida.
 */
#include "processes/procand/catalogorapido.h"

#include "catalogs/catalogos/catalogos.h"
#include "data/dados.h"
#include "data/mensagens.h"
#include "store/errors.h"
#include "store/table.h"
#include "ui/ajudantes/ajudantes.h"
#include "ui/dialogos.h"
#include "ui/gradetabela.h"
#include "ui/icones.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;
using store::Condition;
using store::StoreError;
using store::Table;

namespace {

// Gives each description a plain function pointer that builds its own subclass, so
// AbreCatalogoRapido needs no branch per catalog.
template <typename Dialogo> std::unique_ptr<TfrmCatalogoRapido> cria(store::Database &db, QWidget *dono)
{
    return std::make_unique<Dialogo>(db, dono);
}

} // namespace

const DescricaoRapida kFrmNatu{.catalogo = &kCatNatureza, .edit = u"edtNatureza"_s, .botao = u"btnNatureza"_s,
                               .cria = cria<TfrmNatu>};
const DescricaoRapida kFrmAssu{.catalogo = &kCatAssunto, .edit = u"edtAssunto"_s, .botao = u"btnAssunto"_s,
                               .cria = cria<TfrmAssu>};
const DescricaoRapida kFrmForu{.catalogo = &kCatForum, .edit = u"edtForum"_s, .botao = u"btnForum"_s,
                               .cria = cria<TfrmForu>};
// Only kFrmRit and kFrmVar set avisaChave; for the others, a too-long text is ignored silently in
// edtNomeChange.
const DescricaoRapida kFrmRit{.catalogo = &kCatRito, .edit = u"edtRito"_s, .botao = u"btnRito"_s, .avisaChave = true,
                              .cria = cria<TfrmRit>};
const DescricaoRapida kFrmVar{.catalogo = &kCatVara, .edit = u"edtVara"_s, .botao = u"btnVara"_s, .avisaChave = true,
                              .cria = cria<TfrmVar>};
const DescricaoRapida kFrmArea{.catalogo = &kCatArea, .edit = u"edtArea"_s, .botao = u"btnArea"_s,
                               .cria = cria<TfrmArea>};
// Step kinds are added from the progress-entry page; the key violation is
// their only refusal, and a refused row is cancelled like the others.
const DescricaoRapida kFrmProce{.catalogo = &kCatProced, .edit = u"edtProcedimento"_s,
                                .botao = u"btnProcedimento"_s, .unico = false, .cria = cria<TFrmProce>};

TfrmCatalogoRapido::TfrmCatalogoRapido(store::Database &db, const DescricaoRapida &desc, QWidget *parent)
    : Tela(parent), m_db(db), m_desc(desc)
{
    const Catalogo &c = *desc.catalogo;
    setWindowTitle(u"Cadastro de "_s + c.titulo);
    // m_tabela has no filter, so ValorUnico and the insert see every row, including rows with
    // empty names that the grid hides.
    m_tabela = std::make_unique<Table>(db, c.tabela);
    m_tabela->setIndexName(c.indiceNome);
    m_grade = std::make_unique<Table>(db, c.tabela);
    m_grade->setIndexName(c.indiceNome);
    m_grade->setFilter(c.campoNome + u" <> ''"_s);

    auto *raiz = new QVBoxLayout(this);
    auto *linha = new QHBoxLayout;
    auto *rotulo = new QLabel(c.rotuloNome + u":"_s, this);
    edtNome = new QLineEdit(this);
    edtNome->setObjectName(desc.edit);
    // The field's limit follows the column width, so a name the column cannot hold cannot be
    // typed; when the column is not found or has no width, QLineEdit keeps its default limit.
    if (const store::ColumnDef *col = db.tableDef(c.tabela).column(c.campoNome); col && col->width > 0)
        edtNome->setMaxLength(col->width);
    rotulo->setBuddy(edtNome);
    linha->addWidget(rotulo);
    linha->addWidget(edtNome, 1);
    raiz->addLayout(linha);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // NoFocus keeps the keyboard in edtNome; the grid only follows the typing and is never edited.
    DBGrid1->setFocusPolicy(Qt::NoFocus);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    m_modelo = new ModeloTabela(*m_grade, this);
    m_modelo->adicionaColuna(c.campoNome, c.titulo);
    DBGrid1->setModel(m_modelo);
    raiz->addWidget(DBGrid1, 1);

    btnSalva = new QPushButton(u"&Salvar"_s, this);
    btnSalva->setObjectName(u"btnSalva"_s);
    btnSalva->setDefault(true);
    DefineGlifo(btnSalva, u"SLVTBL"_s);
    btnCancela = new QPushButton(u"&Cancelar"_s, this);
    btnCancela->setObjectName(u"btnCancela"_s);
    DefineGlifo(btnCancela, u"CANCELAR"_s);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalva);
    botoes->addWidget(btnCancela);
    raiz->addLayout(botoes);

    connect(edtNome, &QLineEdit::textEdited, this, &TfrmCatalogoRapido::edtNomeChange);
    connect(btnSalva, &QPushButton::clicked, this, &TfrmCatalogoRapido::btnSalvaClick);
    connect(btnCancela, &QPushButton::clicked, this, &TfrmCatalogoRapido::btnCancelaClick);

    // The table is read on its name order from the start.
    m_tabela->open();
    m_grade->open();
    // The model is loaded after m_grade is open, since it reads through that table.
    m_modelo->recarrega();
    tamanhoInicial(0.25, 0.45);
}

TfrmCatalogoRapido::~TfrmCatalogoRapido() = default;

void TfrmCatalogoRapido::showEvent(QShowEvent *e)
{
    Tela::showEvent(e);
    // Runs on every show, so a dialog shown again starts with an empty name field that has focus.
    FormActivate();
}

void TfrmCatalogoRapido::FormActivate()
{
    edtNome->clear();
    edtNome->setFocus();
}

// Typing moves the list to the nearest name.
void TfrmCatalogoRapido::edtNomeChange(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return;
    // Such text is refused before any search; a warning and clearing happen only when the
    // description sets avisaChave.
    if (texto.size() > edtNome->maxLength()) {
        if (m_desc.avisaChave) {
            dialogos().erro(u"Tipo de Chave Inválido"_s);
            edtNome->clear();
        }
        return;
    }
    // A fresh opening with the grid's index and filter, so the nearest row found is one the grid
    // shows, and m_grade's own position is untouched.
    Table busca(m_db, m_desc.catalogo->tabela);
    busca.setIndexName(m_desc.catalogo->indiceNome);
    busca.setFilter(m_desc.catalogo->campoNome + u" <> ''"_s);
    busca.open();
    busca.findNearest({texto});
    if (busca.isEmpty())
        return;
    // posiciona looks the found key up among the model's rows; -1, when the key is not there,
    // leaves the selection as it was.
    const int linha = m_modelo->posiciona(busca.keyValues());
    if (linha >= 0) {
        DBGrid1->selectRow(linha);
        DBGrid1->scrollTo(m_modelo->index(linha, 0));
    }
}

void TfrmCatalogoRapido::btnSalvaClick()
{
    const Catalogo &c = *m_desc.catalogo;
    const QString texto = edtNome->text().trimmed();
    // With empty text nothing is written; when unico is false, ValorUnico is never called, and a
    // duplicate is refused only by the store's key violation below.
    const bool podeGravar = !texto.isEmpty()
                            && (!m_desc.unico
                                || ValorUnico(*m_tabela, c.campoNome, texto, c.msgDuplicado, c.msgVazio, 0, c.chave));
    if (podeGravar) {
        Table &t = *m_tabela;
        // The audit row commits with the new row, or neither does.
        t.afterPost = [&](Table &) {
            if (Dados)
                Dados->GravaLog(1, c.prefixoLog + texto);
        };
        try {
            t.insert();
            t.setValue(c.campoNome, texto);
            t.post();
            t.flush();
            // If any step above throws, m_incluida keeps its earlier value (invalid on a new
            // dialog), which chaveIncluida reports as nothing added.
            m_incluida = t.value(c.chave);
        } catch (const StoreError &e) {
            switch (e.condition()) {
            case Condition::DiskFull: dialogos().erro(msg::DiscoCheio); break;
            case Condition::KeyViolation: dialogos().erro(c.msgDuplicado); break;
            default: dialogos().erro(u"Erro na gravação do registro."_s); break;
            }
            // Every description here leaves cancelaFalha at its default true, so a refused insert
            // is cancelled rather than left pending in m_tabela.
            if (m_desc.cancelaFalha)
                t.cancel();
        }
        t.afterPost = nullptr;
    }
    // Reached on every path: empty text, a refused uniqueness check, a failed write or a success;
    // callers tell them apart only by chaveIncluida.
    accept();
}

void TfrmCatalogoRapido::btnCancelaClick()
{
    reject();
}

QVariant AbreCatalogoRapido(store::Database &db, const DescricaoRapida &desc, QWidget *dono)
{
    // All seven descriptions set cria; the unique_ptr keeps the dialog alive until its key has
    // been read.
    std::unique_ptr<TfrmCatalogoRapido> dialogo = desc.cria(db, dono);
    dialogos().abreTela(*dialogo);
    return dialogo->chaveIncluida();
}

} // namespace tvx
