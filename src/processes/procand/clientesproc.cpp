/*
 * A dialog that chooses one client for a process and marks whether it is the head client.
 * ListaProcessos reads the clients through the query from textoClientes, and ModeloLista shows
 * them in the grid. Typing calls localizaProximo, and the list's moveu signal selects the current
 * row. A click, double-click or Enter in the grid copies that row's name into the field. OK
 * resolves the typed name against Pessoa's name index, refuses a client already stored in ProcAux
 * for this process, keeps the key and name, and accepts; an empty name accepts with no client.
 */
#include "processes/procand/clientesproc.h"

#include "processes/procand/listaprocessos.h"
#include "store/errors.h"
#include "store/table.h"
#include "ui/dialogos.h"
#include "ui/icones.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

// The clients in name order, read by key as the list moves.
TextoLista textoClientes()
{
    // Empty names are left out and rows come in Nome_ord order, the same column named as
    // campoChave.
    return {.linhas = {u"Select Pessoa.\"SeqPessoa\", Pessoa.\"Nome\", Pessoa.\"Nome_ord\""_s,
                       u"FROM \"Pessoa.DB\" Pessoa"_s, u"WHERE Pessoa.\"Nome\" <> ''"_s,
                       u"ORDER BY Pessoa.\"Nome_ord\""_s},
            .parametros = {},
            .rotulosFiltrados = {},
            .campoChave = u"Nome_ord"_s};
}

} // namespace

TfrmClientesproc::TfrmClientesproc(store::Database &db, const QString &numero, double seqProcesso, QWidget *parent)
    : Tela(parent), m_db(db), m_processo(seqProcesso)
{
    setObjectName(u"TfrmClientesproc"_s);
    setWindowTitle(u"Cadastra Clientes do Processo"_s);
    auto *raiz = new QVBoxLayout(this);
    lblnproc = new QLabel(u"Processo Nro. "_s + numero, this);
    lblnproc->setObjectName(u"lblnproc"_s);
    lblnproc->setAlignment(Qt::AlignCenter);
    QFont negrito = lblnproc->font();
    negrito.setBold(true);
    lblnproc->setFont(negrito);
    raiz->addWidget(lblnproc);

    auto *linha = new QHBoxLayout;
    auto *rotulo = new QLabel(u"&Cliente:"_s, this);
    edtCliente = new QLineEdit(this);
    edtCliente->setObjectName(u"edtCliente"_s);
    // The field's limit follows the width of Pessoa.Nome, so a typed name never exceeds what the
    // column stores.
    if (const store::ColumnDef *c = db.tableDef(u"Pessoa"_s).column(u"Nome"_s); c && c->width > 0)
        edtCliente->setMaxLength(c->width);
    rotulo->setBuddy(edtCliente);
    linha->addWidget(rotulo);
    linha->addWidget(edtCliente, 1);
    raiz->addLayout(linha);

    m_lista = new ListaProcessos(db, this);
    m_lista->defineTexto(textoClientes(), u"Nome"_s, u"SeqPessoa"_s);
    m_modelo = new ModeloLista(*m_lista, this);
    m_modelo->defineColunas({{u"Nome"_s, u"Nome"_s}});
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setModel(m_modelo);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The filter lets this dialog see key presses in the grid before the view handles them.
    DBGrid1->installEventFilter(this);
    raiz->addWidget(DBGrid1, 1);

    chkCabeca = new QCheckBox(u"Cliente &cabeça do processo"_s, this);
    chkCabeca->setObjectName(u"chkCabeca"_s);
    raiz->addWidget(chkCabeca);

    btnOk = new QPushButton(u"&OK"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnOk->setDefault(true);
    DefineGlifo(btnOk, u"OK"_s);
    btnCancela = new QPushButton(u"&Cancelar"_s, this);
    btnCancela->setObjectName(u"btnCancela"_s);
    DefineGlifo(btnCancela, u"CANCELAR"_s);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancela);
    raiz->addLayout(botoes);

    connect(edtCliente, &QLineEdit::textEdited, this, &TfrmClientesproc::edtClienteChange);
    connect(DBGrid1, &QTableView::clicked, this, &TfrmClientesproc::DBGrid1Click);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TfrmClientesproc::DBGrid1Click);
    connect(btnOk, &QPushButton::clicked, this, &TfrmClientesproc::btnOkClick);
    // Cancel rejects directly, so SeqPessoa stays invalid, as it starts.
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lista, &ListaProcessos::moveu, this, [this] {
        // linhaAtual is -1 when the list has no current row; then the selection is left as it was.
        if (m_lista->linhaAtual() >= 0)
            DBGrid1->selectRow(m_lista->linhaAtual());
    });

    // A failed open shows the store's message, but the dialog is still built, with an empty list.
    try {
        m_lista->abre();
    } catch (const store::StoreError &e) {
        dialogos().erro(e.message());
    }
    tamanhoInicial(0.3, 0.5);
}

bool TfrmClientesproc::Cabeca() const
{
    return chkCabeca->isChecked();
}

// Typing moves the list to the nearest name.
void TfrmClientesproc::edtClienteChange(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return;
    // Unlike the catalog dialog, this one always warns and clears a text over the field's limit.
    if (texto.size() > edtCliente->maxLength()) {
        dialogos().erro(u"Tipo de Chave Inválido"_s);
        edtCliente->clear();
        return;
    }
    try {
        m_lista->localizaProximo(texto);
    } catch (const store::StoreError &e) {
        dialogos().erro(e.message());
    }
}

void TfrmClientesproc::DBGrid1Click()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return;
    // The list's current row is moved first because valor reads the name from that row.
    m_lista->vaiParaLinha(i.row());
    edtCliente->setText(m_lista->valor(u"Nome"_s).toString());
}

// Enter in the grid takes the row's name as a click does.
bool TfrmClientesproc::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            DBGrid1Click();
            // Consuming the key keeps Enter from also reaching the dialog, whose default OK button
            // would otherwise run.
            return true;
        }
    }
    return Tela::eventFilter(objeto, evento);
}

void TfrmClientesproc::btnOkClick()
{
    const QString nome = edtCliente->text().trimmed();
    // Cleared first, so a refused OK leaves no earlier choice behind for SeqPessoa or
    // NomeEscolhido.
    m_pessoa = QVariant();
    m_nome.clear();
    if (!nome.isEmpty()) {
        store::Table pessoas(m_db, u"Pessoa"_s);
        pessoas.setIndexName(u"indNome"_s);
        pessoas.open();
        // A name typed exactly, else the nearest one when it begins with the text.
        if (!pessoas.findKey({nome})) {
            // With no exact name, the nearest row counts only when it starts with the text: for
            // "Mar", "Maria Souza" is taken, but a nearest row "Mateus" is refused.
            pessoas.findNearest({nome});
            if (pessoas.isEmpty() || !pessoas.asString(u"Nome"_s).startsWith(nome, Qt::CaseInsensitive)) {
                dialogos().erro(u"Cliente não cadastrado! Selecione um dos clientes já cadastrado."_s);
                edtCliente->setFocus();
                return;
            }
        }
        const QVariant pessoa = pessoas.value(u"SeqPessoa"_s);
        store::Table doProcesso(m_db, u"ProcAux"_s);
        doProcesso.open();
        // ProcAux is searched by process and person; with m_processo at 0 or below, the check is
        // skipped and any client is taken.
        if (m_processo > 0 && doProcesso.findKey({m_processo, pessoa})) {
            dialogos().erro(u"Cliente já cadastrado para este processo"_s);
            edtCliente->setFocus();
            return;
        }
        m_pessoa = pessoa;
        m_nome = pessoas.asString(u"Nome"_s);
    }
    // Reached with an empty name too, which accepts with SeqPessoa invalid and NomeEscolhido
    // empty.
    accept();
}

} // namespace tvx
