/*
 * Adds or changes one financial index, monthly or daily, as a record screen over the Indice table,
 * with the description field and the percent/reference choice bound to its Descricao and
 * Percentual fields. Mostra stores the key and opens the dialog. The first activation, once the
 * table is open, either locates that index and starts changing it, or takes a new sequence number
 * and starts a new row with defaults. OK and closing the window save through the record screen,
 * Cancel drops the edit, and a save leaves the saved index's number in m_salvo.
 */
#include "finance/indices/fminsind.h"

#include "agenda/diario/componentes.h"
#include "finance/indices/indices.h"
#include "store/table.h"
#include "ui/ajudantes/ajudantes.h"
#include "ui/dialogos.h"
#include "ui/icones.h"
#include "ui/vinculo.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;
using store::StoreError;

namespace {

// Button ids in grpTipo; the binding turns Percentual into "S" and Referencia into "N" in the
// Percentual field.
enum Tipo { Percentual = 0, Referencia = 1 };

// Texts the record screen uses for this dialog; the duplicate text matches the one valida passes
// to ValorUnico.
MensagensRegistro mensagensIndice(bool diario)
{
    return {.artigo = u"O"_s,
            .substantivo = diario ? u"índice diário"_s : u"índice mensal"_s,
            .prefixoLog = TituloIndice(diario) + u" - "_s,
            .duplicado = u"Índice já cadastrado."_s,
            .emUso = {},
            .falhaGravar = {}};
}

} // namespace

TFmInsInd::TFmInsInd(store::Database &db, bool diario, QWidget *parent)
    : TelaRegistro(db, u"Indice"_s, mensagensIndice(diario), parent), tblIndice(tabela()), m_diario(diario)
{
    setObjectName(u"TFmInsInd"_s);
    auto *corpo = new QWidget(this);
    txtTitulo = new QLabel(TituloIndice(diario), corpo);
    txtTitulo->setObjectName(u"txtTitulo"_s);
    txtTitulo->setAlignment(Qt::AlignCenter);
    QFont f = txtTitulo->font();
    f.setBold(true);
    txtTitulo->setFont(f);

    edtDescricao = new QLineEdit(corpo);
    edtDescricao->setObjectName(u"edtDescricao"_s);
    vinculo().liga(edtDescricao, u"Descricao"_s);

    auto *grupo = new QGroupBox(u"Forma de correção"_s, corpo);
    rdbPerc = new QRadioButton(u"Percentual (%)"_s, grupo);
    rdbPerc->setObjectName(u"rdbPerc"_s);
    rdbReferencia = new QRadioButton(u"Valor de referência (R$)"_s, grupo);
    rdbReferencia->setObjectName(u"rdbReferencia"_s);
    grpTipo = new QButtonGroup(this);
    grpTipo->addButton(rdbPerc, Percentual);
    grpTipo->addButton(rdbReferencia, Referencia);
    vinculo().liga(grpTipo, u"Percentual"_s, {{Percentual, u"S"_s}, {Referencia, u"N"_s}});
    auto *tipos = new QVBoxLayout(grupo);
    tipos->addWidget(rdbPerc);
    tipos->addWidget(rdbReferencia);

    btnOk = BotaoOk(corpo, u"btnOk"_s);
    btnCancelar = BotaoCancela(corpo, u"btnCancelar"_s);
    auto *botoes = LinhaBotoes({btnOk, btnCancelar});

    auto *form = new QFormLayout;
    form->addRow(u"&Descrição:"_s, edtDescricao);
    auto *coluna = new QVBoxLayout(corpo);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(txtTitulo);
    coluna->addLayout(form);
    coluna->addWidget(grupo);
    coluna->addStretch();
    coluna->addLayout(botoes);

    montaMoldura(corpo, 0, {}, {});
    setWindowTitle(TituloIndice(diario));
    // The dialog has no hint of its own.
    delete mmoDica;
    // Nulling the pointer keeps the base screen from holding a deleted widget.
    mmoDica = nullptr;

    connect(edtDescricao, &QLineEdit::textChanged, this, &TFmInsInd::edtDescricaoChange);
    connect(btnOk, &QPushButton::clicked, this, &TFmInsInd::btnOkClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFmInsInd::btnCancelarClick);
    tamanhoInicial(0.3, 0.2);
}

int TFmInsInd::Mostra(double chave)
{
    // Resetting m_iniciado makes each call redo the setup at the next activation.
    m_chave = chave;
    m_iniciado = false;
    return dialogos().abreTela(*this);
}

void TFmInsInd::FormActivate()
{
    TelaRegistro::FormActivate();
    // Later activations, or ones before the table opens, skip the setup, so it runs once per
    // Mostra.
    if (m_iniciado || !tblIndice.isActive())
        return;
    m_iniciado = true;
    // A key of zero or more means change that index; a negative key means a new one.
    if (m_chave >= 0) {
        if (tblIndice.locate(u"SeqIndice"_s, m_chave))
            SBAlterarClick();
        else
            dialogos().erro(u"O registro foi removido por outro usuário!"_s);
    } else {
        // The number is used up even when the new index is then cancelled.
        double seq = 0;
        try {
            seq = ProximoSeqIndice(tblIndice.database());
        } catch (const StoreError &e) {
            dialogos().erro(e.message());
        }
        // seq stays 0 when taking the number failed, and then no row is started.
        if (seq > 0) {
            SBNovoClick();
            tblIndice.setValue(u"SeqIndice"_s, seq);
            tblIndice.setValue(u"Diario"_s, m_diario ? u"S"_s : u"N"_s);
            tblIndice.setValue(u"Percentual"_s, u"S"_s);
            atualiza();
        }
    }
    // When neither branch began an edit (index gone or no number), the dialog closes itself;
    // queued so the reject runs after this handler returns.
    if (!tblIndice.isEditing()) {
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    // Sets OK for the loaded description, so a new blank row starts with OK disabled.
    edtDescricaoChange();
    edtDescricao->setFocus();
}

QWidget *TFmInsInd::campoEdicao() const
{
    return edtDescricao;
}

void TFmInsInd::ajustaEstado(TStatus &s)
{
    s.Total.clear(); // one index: nothing to count
}

void TFmInsInd::edtDescricaoChange()
{
    // A blank or spaces-only description disables OK.
    btnOk->setEnabled(!edtDescricao->text().trimmed().isEmpty());
}

bool TFmInsInd::valida()
{
    const QString descricao = edtDescricao->text().trimmed();
    // Refuses an empty or already used description; false stops the save.
    if (!ValorUnico(tblIndice, u"Descricao"_s, descricao, u"Índice já cadastrado."_s,
                    u"Entre com a descrição do índice."_s, tblIndice.asFloat(u"SeqIndice"_s), u"SeqIndice"_s))
        return false;
    // The trimmed text is stored, so "Taxa " is saved as "Taxa".
    tblIndice.setValue(u"Descricao"_s, descricao);
    tblIndice.setValue(u"Percentual"_s, rdbPerc->isChecked() ? u"S"_s : u"N"_s);
    return true;
}

QString TFmInsInd::textoLog() const
{
    return mensagens().prefixoLog + tblIndice.asString(u"Descricao"_s);
}

void TFmInsInd::depoisDeGravar()
{
    // Kept so the caller can learn which index was saved.
    m_salvo = tblIndice.asFloat(u"SeqIndice"_s);
}

void TFmInsInd::btnOkClick()
{
    if (SBGravarClick())
        accept();
}

void TFmInsInd::btnCancelarClick()
{
    SBIgnorarClick();
    reject();
}

// Closing the window saves the index like OK does, and stays open when the
// description is refused.
void TFmInsInd::done(int r)
{
    // A refused save returns before the base done, so the dialog stays open with the typed values.
    if (tblIndice.isEditing() && !SBGravarClick())
        return;
    TelaRegistro::done(r);
}

} // namespace tvx
