/*
 * Edits one current-account entry in the Lancamen table through a modal form. IncluiLancamento and
 * AlteraLancamento open the table when needed and load the client's name and processes with
 * carregaCliente. They then put the record into insert or edit with SBNovoClick or SBAlterarClick,
 * fill the controls, show the dialog and return its result. The description, index, amount and
 * credit/debit controls are bound to fields through vinculo; the date and process controls are
 * not, so valida checks them and copies them into the record. OK closes only when the save
 * succeeds; Cancel discards and closes.
 */
#include "finance/contacor/fmlanca.h"

#include "agenda/diario/componentes.h"
#include "data/mensagens.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "finance/componentes.h"
#include "finance/referencia.h"
#include "store/errors.h"
#include "store/query.h"
#include "store/table.h"
#include "ui/ajudantes/ajudantes.h"
#include "ui/ajudantes/fmdetalhe.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/icones.h"
#include "ui/vinculo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;
using store::StoreError;

namespace {

// Button ids of rgpLancamento; the binding below stores Credito as true and Debito as false in the
// Lancamento field.
enum { Credito = 0, Debito = 1 };

} // namespace

// Record messages for this dialog: the article, the noun and the audit prefix that textoLog puts
// before the client's name; the other three texts are left empty.
const MensagensRegistro MensagensConta{.artigo = u"A"_s,
                                      .substantivo = u"conta corrente"_s,
                                      .prefixoLog = u"Conta Corrente - "_s,
                                      .duplicado = {},
                                      .emUso = {},
                                      .falhaGravar = {}};

// tblLancamen is a reference to the base class's table opened on Lancamen, so both names reach the
// same record.
TFmLanca::TFmLanca(store::Database &db, QWidget *parent)
    : TelaRegistro(db, u"Lancamen"_s, MensagensConta, parent), tblLancamen(tabela()), m_db(db)
{
    setObjectName(u"TFmLanca"_s);
    setWindowTitle(u"Lançamento em Conta Corrente"_s);
    auto *corpo = new QWidget(this);

    Label8 = RotuloNegrito(corpo, u"Label8"_s);
    tmrData = CampoData(corpo, u"tmrData"_s);

    // Each item's data is a SeqProcesso, filled by carregaCliente; the combo is not bound to a
    // field, so valida writes the chosen one into SeqProcesso.
    cmbProcesso = new QComboBox(corpo);
    cmbProcesso->setObjectName(u"cmbProcesso"_s);
    cmbProcesso->setMinimumContentsLength(20);
    SBDetalhe = BotaoDetalhe(corpo);
    auto *linhaProcesso = new QHBoxLayout;
    linhaProcesso->addWidget(cmbProcesso, 1);
    linhaProcesso->addWidget(SBDetalhe);

    edtDiscriminacao = new QLineEdit(corpo);
    edtDiscriminacao->setObjectName(u"edtDiscriminacao"_s);
    vinculo().liga(edtDiscriminacao, u"Discriminacao"_s);

    cmbIndice = new QComboBox(corpo);
    cmbIndice->setObjectName(u"cmbIndice"_s);
    // Lookup binding of the SeqIndice field to the Indice table over indDescrInd; an entry may
    // leave it empty, and valida then stores Sessao->BrancoIndice.
    vinculo().ligaLookup(cmbIndice, u"SeqIndice"_s, u"Indice"_s, u"SeqIndice"_s, u"Descricao"_s, u"indDescrInd"_s);

    DBEdit3 = new QLineEdit(corpo);
    DBEdit3->setObjectName(u"DBEdit3"_s);
    vinculo().liga(DBEdit3, u"Valor"_s);
    DBEdit3->setAlignment(Qt::AlignRight);
    // Key presses on the amount go through eventFilter, which refuses the characters
    // FiltraTeclaNumero rejects.
    DBEdit3->installEventFilter(this);
    LarguraPorConteudo(DBEdit3);

    rdbCredito = new QRadioButton(u"&Crédito"_s, corpo);
    rdbCredito->setObjectName(u"rdbCredito"_s);
    rdbDebito = new QRadioButton(u"&Débito"_s, corpo);
    rdbDebito->setObjectName(u"rdbDebito"_s);
    rgpLancamento = new QButtonGroup(this);
    rgpLancamento->addButton(rdbCredito, Credito);
    rgpLancamento->addButton(rdbDebito, Debito);
    // The record's boolean Lancamento follows the checked button: true for credit, false for
    // debit.
    vinculo().liga(rgpLancamento, u"Lancamento"_s, {{Credito, true}, {Debito, false}});
    auto *linhaTipo = new QHBoxLayout;
    linhaTipo->addWidget(rdbCredito);
    linhaTipo->addWidget(rdbDebito);
    linhaTipo->addStretch();

    BitBtn1 = BotaoOk(corpo, u"BitBtn1"_s);
    BitBtn2 = BotaoCancela(corpo, u"BitBtn2"_s);
    auto *botoes = LinhaBotoes({BitBtn1, BitBtn2});

    auto *form = new QFormLayout;
    form->addRow(u"Cliente:"_s, Label8);
    form->addRow(u"D&ata:"_s, tmrData);
    auto *rotuloProcesso = new QLabel(u"&Processo:"_s, corpo);
    rotuloProcesso->setBuddy(cmbProcesso);
    form->addRow(rotuloProcesso, linhaProcesso);
    form->addRow(u"D&iscriminação:"_s, edtDiscriminacao);
    form->addRow(u"Í&ndice:"_s, cmbIndice);
    auto *linhaValor = new QHBoxLayout;
    linhaValor->addWidget(DBEdit3);
    linhaValor->addStretch();
    auto *rotuloValor = new QLabel(u"&Valor:"_s, corpo);
    rotuloValor->setBuddy(DBEdit3);
    form->addRow(rotuloValor, linhaValor);
    form->addRow(u"Tipo:"_s, linhaTipo);
    auto *coluna = new QVBoxLayout(corpo);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addLayout(form);
    coluna->addStretch();
    coluna->addLayout(botoes);

    montaMoldura(corpo, 0, {}, {});
    delete mmoDica; // the dialog has no hint of its own
    // Nulling the member after the delete leaves no dangling pointer in it.
    mmoDica = nullptr;

    connect(BitBtn1, &QPushButton::clicked, this, &TFmLanca::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFmLanca::BitBtn2Click);
    connect(SBDetalhe, &QToolButton::clicked, this, &TFmLanca::SBDetalheClick);
    // The detail button stays enabled only while an item is selected; a cleared or unselected list
    // gives ProcessoEscolhido -1 and disables it.
    connect(cmbProcesso, &QComboBox::currentIndexChanged, this,
            [this] { SBDetalhe->setEnabled(ProcessoEscolhido() > 0); });
    tamanhoInicial(0.35, 0.3);
}

// Shows the client's name, which is empty when no Pessoa row has this SeqPessoa, and refills
// cmbProcesso with the client's ProcAux rows through a range on the client over indPessoaNroProc.
// Returns whether the client has any process: IncluiLancamento refuses a new entry when there is
// none, while AlteraLancamento ignores the result.
bool TFmLanca::carregaCliente(double seqPessoa)
{
    store::Query pessoa(m_db, u"SELECT Nome FROM Pessoa WHERE SeqPessoa = :SeqPessoa"_s);
    pessoa.setParam(u"SeqPessoa"_s, seqPessoa);
    pessoa.open();
    m_nomeCliente = pessoa.eof() ? QString() : pessoa.asString(u"Nome"_s);
    Label8->setText(m_nomeCliente);

    // The client's processes by number.
    cmbProcesso->clear();
    store::Table processos(m_db, u"ProcAux"_s);
    processos.setIndexName(u"indPessoaNroProc"_s);
    processos.setRange({seqPessoa}, {seqPessoa});
    processos.open();
    for (processos.first(); !processos.eof(); processos.next())
        cmbProcesso->addItem(processos.asString(u"NroProcesso"_s), processos.asFloat(u"SeqProcesso"_s));
    return cmbProcesso->count() > 0;
}

void TFmLanca::posicionaProcesso(double seqProcesso)
{
    // Zero or -1 gives no selection; a process missing from the client's items makes findData
    // return -1, so the list is left blank there too and valida will ask for one.
    cmbProcesso->setCurrentIndex(seqProcesso > 0 ? cmbProcesso->findData(seqProcesso) : -1);
    SBDetalhe->setEnabled(ProcessoEscolhido() > 0);
}

double TFmLanca::ProcessoEscolhido() const
{
    // Index -1 means nothing is selected; otherwise the item's data, its SeqProcesso, is returned.
    return cmbProcesso->currentIndex() < 0 ? -1 : cmbProcesso->currentData().toDouble();
}

int TFmLanca::IncluiLancamento(double seqProcesso, double seqPessoa)
{
    try {
        if (!tblLancamen.isActive())
            tblLancamen.open();
        // The client's list must be loaded before the process is positioned, because
        // posicionaProcesso looks the process up in it.
        if (!carregaCliente(seqPessoa)) {
            dialogos().erro(u"Inclusão em Conta Corrente ignorada.\rEste cliente não tem processo cadastrado."_s);
            return QDialog::Rejected;
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return QDialog::Rejected;
    }
    // Once the table is in insert, the defaults are written: the blank index, the client, today's
    // date and credit (true in Lancamento).
    SBNovoClick();
    tblLancamen.setValue(u"SeqIndice"_s, Sessao->BrancoIndice);
    tblLancamen.setValue(u"SeqPessoa"_s, seqPessoa);
    tblLancamen.setValue(u"Data"_s, Relogio::hoje());
    tblLancamen.setValue(u"Lancamento"_s, true);
    // Without a process chosen beforehand none is shown: the user picks it,
    // and the save asks for it rather than taking the client's first one.
    posicionaProcesso(seqProcesso);
    // Checked again because a seqProcesso outside the client's list leaves nothing selected.
    if (ProcessoEscolhido() > 0)
        tblLancamen.setValue(u"SeqProcesso"_s, ProcessoEscolhido());
    // The date edit is not bound, so it is set here and copied back to Data by valida.
    tmrData->setDate(Relogio::hoje());
    atualiza();
    return dialogos().abreTela(*this);
}

int TFmLanca::AlteraLancamento(double seqLancamento, double seqPessoa)
{
    try {
        if (!tblLancamen.isActive())
            tblLancamen.open();
        // The result is not checked here, so an existing entry still opens even when its client
        // lists no process.
        carregaCliente(seqPessoa);
        if (!tblLancamen.gotoKey({seqLancamento})) {
            dialogos().erro(msg::NaoEncontrado);
            return QDialog::Rejected;
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return QDialog::Rejected;
    }
    SBAlterarClick();
    // When the table did not enter editing, the dialog is not shown and Rejected is returned.
    if (!tblLancamen.isEditing())
        return QDialog::Rejected;
    // The stored process and date go into the unbound controls; a process missing from the
    // client's list shows none.
    posicionaProcesso(tblLancamen.asFloat(u"SeqProcesso"_s));
    tmrData->setDate(tblLancamen.asDate(u"Data"_s));
    return dialogos().abreTela(*this);
}

QWidget *TFmLanca::campoEdicao() const
{
    return tmrData;
}

void TFmLanca::ajustaEstado(TStatus &s)
{
    s.Total.clear(); // one entry: nothing to count
}

// The amount takes digits, Backspace and one comma.
bool TFmLanca::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only single printable characters are tested; keys with no text or with a control character
    // pass to the base filter unchanged.
    if (objeto == DBEdit3 && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        if (texto.size() == 1 && texto.at(0).isPrint()) {
            QChar c = texto.at(0);
            if (!FiltraTeclaNumero(DBEdit3->text(), c)) {
                QApplication::beep();
                // Returning true consumes the refused key, so the edit never receives it.
                return true;
            }
        }
    }
    return TelaRegistro::eventFilter(objeto, evento);
}

bool TFmLanca::valida()
{
    // The checks run in order: the process, its existence, the index, then the amount. The record
    // is written only after all of them pass, so a refusal leaves the fields as they were, with
    // the focus on the field to fix.
    const double processo = ProcessoEscolhido();
    if (processo <= 0) {
        dialogos().erro(u"Escolha o processo do lançamento."_s);
        cmbProcesso->setFocus();
        return false;
    }
    if (!ExisteReferencia(m_db, u"Processo"_s, u"SeqProcesso"_s, processo, u"O"_s, u"processo"_s))
        return false;
    const QVariant indice = tblLancamen.value(u"SeqIndice"_s);
    // The index is checked only when set; an empty one is replaced below by Sessao->BrancoIndice.
    if (indice.isValid() && !indice.isNull()
        && !ExisteReferencia(m_db, u"Indice"_s, u"SeqIndice"_s, indice, u"O"_s, u"índice"_s))
        return false;
    // Zero and negative amounts are both refused here.
    if (tblLancamen.asFloat(u"Valor"_s) <= 0) {
        dialogos().erro(u"Valor não permitido."_s);
        DBEdit3->setFocus();
        return false;
    }
    tblLancamen.setValue(u"Data"_s, tmrData->date());
    tblLancamen.setValue(u"SeqProcesso"_s, processo);
    if (tblLancamen.isNull(u"SeqIndice"_s))
        tblLancamen.setValue(u"SeqIndice"_s, Sessao->BrancoIndice);
    return true;
}

QString TFmLanca::textoLog() const
{
    // Audit text: the prefix "Conta Corrente - " followed by the client's name that carregaCliente
    // loaded.
    return mensagens().prefixoLog + m_nomeCliente;
}

void TFmLanca::BitBtn1Click()
{
    // Closes with Accepted only when the save succeeds; otherwise the dialog stays open.
    if (SBGravarClick())
        accept();
}

void TFmLanca::BitBtn2Click()
{
    // Discards the pending insert or change before closing with Rejected.
    SBIgnorarClick();
    reject();
}

void TFmLanca::SBDetalheClick()
{
    // Opens the process detail only when a process is selected.
    if (ProcessoEscolhido() > 0)
        MostraDetalheProcesso(this, ProcessoEscolhido());
}

} // namespace tvx
