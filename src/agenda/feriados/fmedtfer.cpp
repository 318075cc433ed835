/*
 * The edit dialog for one Feriado record, over the table that TelaRegistro opens for it. Mostra
 * stores the key and opens the dialog. On its first activation with the table open, FormActivate
 * either finds the key and starts editing, or starts a new row with defaults, and then copies Mes,
 * Dia and Ano into the unbound fields. Kind and description are bound through vinculo. Day, month
 * and year reach the record only through valida, after ValidaCamposFeriado accepts them.
 * m_modificado counts only user edits, so done can drop an untouched row.
 */
#include "agenda/feriados/fmedtfer.h"

#include "agenda/feriados/feriados.h"
#include "data/relogio.h"
#include "store/table.h"
#include "ui/dialogos.h"
#include "ui/icones.h"
#include "ui/vinculo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

// Button ids of rdgTipo; the binding below stores id Fixo as true and Movel as false in the Fixo
// column.
enum Tipo { Fixo = 0, Movel = 1 };

} // namespace

const MensagensRegistro &MensagensFeriado()
{
    // A function-local static, built on the first call and returned by reference to this dialog
    // and to the list screen alike.
    static const MensagensRegistro m{.artigo = u"O"_s,
                                     .substantivo = u"feriado"_s,
                                     .prefixoLog = u"Feriado - "_s,
                                     .duplicado = {},
                                     .emUso = {},
                                     .falhaGravar = {}};
    return m;
}

TFmEdtFer::TFmEdtFer(store::Database &db, QWidget *parent)
    : TelaRegistro(db, u"Feriado"_s, MensagensFeriado(), parent),
      tblFeriado(tabela()), m_anoAtual(Relogio::hoje().year())
{
    setObjectName(u"TFmEdtFer"_s);
    auto *corpo = new QWidget(this);

    auto *grupo = new QGroupBox(u"Tipo"_s, corpo);
    rdbFixo = new QRadioButton(u"Fixo (todos os anos)"_s, grupo);
    rdbMovel = new QRadioButton(u"Móvel (só no ano informado)"_s, grupo);
    rdgTipo = new QButtonGroup(this);
    rdgTipo->addButton(rdbFixo, Fixo);
    rdgTipo->addButton(rdbMovel, Movel);
    auto *tipos = new QHBoxLayout(grupo);
    tipos->addWidget(rdbFixo);
    tipos->addWidget(rdbMovel);
    tipos->addStretch();
    vinculo().liga(rdgTipo, u"Fixo"_s, {{Fixo, true}, {Movel, false}});

    // Day and year are typed as text and checked on OK, so that anything
    // pasted in gets the field's message rather than reaching the record.
    edtDia = new QLineEdit(corpo);
    edtDia->setObjectName(u"edtDia"_s);
    edtDia->setMaxLength(2);
    // The pattern accepts empty text, so it is VerTudoOk, not the validator, that keeps OK
    // disabled while the day is blank.
    edtDia->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,2}"_s), edtDia));
    LarguraPorConteudo(edtDia, 2);
    cmbMesesAno = new QComboBox(corpo);
    cmbMesesAno->setObjectName(u"cmbMesesAno"_s);
    // The item index is the month minus one: FormActivate subtracts one, and ValidaCampos and
    // valida add it back.
    for (int mes = 1; mes <= 12; ++mes)
        cmbMesesAno->addItem(NomesDosMeses[mes]);
    Label4 = new QLabel(u"Ano:"_s, corpo);
    // The year has no validator, so non-digits reach ValidaCamposFeriado, which refuses them as if
    // the year were empty.
    edtAno = new QLineEdit(corpo);
    edtAno->setObjectName(u"edtAno"_s);
    edtAno->setMaxLength(4);
    LarguraPorConteudo(edtAno, 4);
    Label4->setBuddy(edtAno);
    auto *data = new QHBoxLayout;
    data->addWidget(edtDia);
    data->addSpacing(8);
    auto *rotuloMes = new QLabel(u"Mês:"_s, corpo);
    rotuloMes->setBuddy(cmbMesesAno);
    data->addWidget(rotuloMes);
    data->addWidget(cmbMesesAno);
    data->addSpacing(8);
    data->addWidget(Label4);
    data->addWidget(edtAno);
    data->addStretch();

    edtDescr = new QLineEdit(corpo);
    edtDescr->setObjectName(u"edtDescr"_s);
    vinculo().liga(edtDescr, u"Descricao"_s);

    auto *form = new QFormLayout;
    form->addRow(u"Dia:"_s, data);
    form->addRow(u"Descrição:"_s, edtDescr);

    BitBtn1 = new QPushButton(u"OK"_s, corpo);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    DefineGlifo(BitBtn1, u"OK"_s);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(u"Cancelar"_s, corpo);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    DefineGlifo(BitBtn2, u"CANCELAR"_s);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);

    auto *coluna = new QVBoxLayout(corpo);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(grupo);
    coluna->addLayout(form);
    coluna->addStretch();
    coluna->addLayout(botoes);

    montaMoldura(corpo, 0, {}, {});
    setWindowTitle(u"Feriado"_s);
    // The dialog has no hint of its own.
    delete mmoDica;
    mmoDica = nullptr;

    connect(rdgTipo, &QButtonGroup::idClicked, this, &TFmEdtFer::rdgTipoChange);
    // textEdited and activated fire only on user action, not on setText or setCurrentIndex, so
    // filling the fields from code never marks the record modified.
    connect(edtDia, &QLineEdit::textEdited, this, &TFmEdtFer::edtDiaChange);
    connect(edtAno, &QLineEdit::textEdited, this, &TFmEdtFer::edtAnoChange);
    connect(cmbMesesAno, &QComboBox::activated, this, &TFmEdtFer::Modificou);
    connect(edtDescr, &QLineEdit::textEdited, this, &TFmEdtFer::Modificou);
    connect(BitBtn1, &QPushButton::clicked, this, &TFmEdtFer::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFmEdtFer::BitBtn2Click);
    tamanhoInicial(0.3, 0.2);
}

int TFmEdtFer::Mostra(int chave)
{
    m_chave = chave;
    m_iniciado = false;
    return dialogos().abreTela(*this);
}

void TFmEdtFer::FormActivate()
{
    TelaRegistro::FormActivate();
    // FormActivate runs on every activation; the flag makes the loading happen once per Mostra,
    // and only once the table is open.
    if (m_iniciado || !tblFeriado.isActive())
        return;
    m_iniciado = true;
    // If SBAlterarClick could not start editing, the reject is queued so that it runs after this
    // activation handler has returned.
    if (m_chave != -1 && tblFeriado.locate(u"SeqFeriado"_s, m_chave)) {
        SBAlterarClick();
        if (!tblFeriado.isEditing()) {
            // Held by another workstation: the probe has said so.
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
    } else {
        SBNovoClick();
        // Defaults for a new row: 1 January of the current year, fixed.
        tblFeriado.setValue(u"Dia"_s, 1);
        tblFeriado.setValue(u"Mes"_s, 1);
        tblFeriado.setValue(u"Ano"_s, m_anoAtual);
        tblFeriado.setValue(u"Fixo"_s, true);
    }
    {
        // For example, a stored Mes of 0 shows January and 13 shows December, because of the bound
        // to 1-12.
        const QSignalBlocker a(edtAno), d(edtDia), m(cmbMesesAno);
        cmbMesesAno->setCurrentIndex(qBound(1, tblFeriado.asInteger(u"Mes"_s), 12) - 1);
        edtDia->setText(QString::number(tblFeriado.asInteger(u"Dia"_s)));
        edtAno->setText(QString::number(tblFeriado.asInteger(u"Ano"_s)));
    }
    atualiza();
    m_modificado = false;
    m_foco = nullptr;
    // Applies the kind to the year field. It goes through Modificou, so the flag is cleared again
    // after it.
    rdgTipoChange();
    m_modificado = false;
    if (QAbstractButton *b = rdgTipo->checkedButton())
        b->setFocus();
}

QWidget *TFmEdtFer::campoEdicao() const
{
    // After a refused check, focus goes to the refused field; otherwise it goes to the day.
    return m_foco ? m_foco : edtDia;
}

void TFmEdtFer::ajustaEstado(TStatus &s)
{
    s.Total.clear(); // one holiday: nothing to count
}

// A fixed holiday falls every year: its year is always the current one.
void TFmEdtFer::mostraRegistro()
{
    if (tblFeriado.isActive() && tblFeriado.asBoolean(u"Fixo"_s) && rdbFixo->isChecked()) {
        const QSignalBlocker b(edtAno);
        edtAno->setText(QString::number(m_anoAtual));
    }
}

void TFmEdtFer::rdgTipoChange()
{
    // Switching back to movable keeps the current year already in the field; the record's own year
    // is not restored.
    const bool movel = rdbMovel->isChecked();
    edtAno->setEnabled(movel);
    Label4->setEnabled(movel);
    if (!movel) {
        const QSignalBlocker b(edtAno);
        edtAno->setText(QString::number(m_anoAtual));
    }
    Modificou();
}

void TFmEdtFer::edtDiaChange()
{
    Modificou();
}

void TFmEdtFer::edtAnoChange()
{
    Modificou();
}

void TFmEdtFer::Modificou()
{
    m_modificado = true;
    VerTudoOk();
}

void TFmEdtFer::VerTudoOk()
{
    // currentIndex is -1 after ValidaCampos has emptied the month, so OK stays off until a month
    // is chosen.
    BitBtn1->setEnabled(cmbMesesAno->currentIndex() >= 0 && !edtDia->text().isEmpty() && !edtAno->text().isEmpty()
                        && !edtDescr->text().isEmpty());
}

bool TFmEdtFer::ValidaCampos(bool nomeObrigatorio)
{
    // An emptied month combo gives mes 0, the "no month" value of CamposFeriado.
    CamposFeriado c{.fixo = rdbFixo->isChecked(),
                    .dia = edtDia->text(),
                    .mes = cmbMesesAno->currentIndex() + 1,
                    .ano = edtAno->text(),
                    .descricao = edtDescr->text()};
    const ValidacaoFeriado v = ValidaCamposFeriado(c, nomeObrigatorio, m_anoAtual);
    {
        const QSignalBlocker b(edtAno);
        // The year is written back even when the check fails, so a typed "5" shows as "2005".
        edtAno->setText(c.ano);
    }
    if (v.ok()) {
        m_foco = nullptr;
        m_dia = v.dia;
        m_ano = v.ano;
        return true;
    }
    switch (v.campo) {
    case CampoFeriado::Dia: m_foco = edtDia; break;
    case CampoFeriado::Mes: m_foco = cmbMesesAno; break;
    case CampoFeriado::Ano: m_foco = edtAno; break;
    // Description failures, and any other field, put the focus on the description.
    default: m_foco = edtDescr; break;
    }
    // The cast holds because every target other than the combo is a line edit: day, year or
    // description.
    if (v.limpaCampo) {
        const QSignalBlocker b(m_foco);
        if (m_foco == cmbMesesAno)
            cmbMesesAno->setCurrentIndex(-1);
        else
            static_cast<QLineEdit *>(m_foco)->clear();
    }
    dialogos().erro(v.erro);
    // Emptying a field with its signals blocked skipped Modificou, so the OK state is worked out
    // again here.
    VerTudoOk();
    return false;
}

bool TFmEdtFer::valida()
{
    if (!ValidaCampos(true))
        return false;
    // The description is bound, but it is stored trimmed here. Day, month and year are not bound,
    // so this is the only place they are written. A fixed holiday stores the current year, taken
    // from the check.
    tblFeriado.setValue(u"Descricao"_s, edtDescr->text().trimmed());
    tblFeriado.setValue(u"Dia"_s, m_dia);
    tblFeriado.setValue(u"Mes"_s, cmbMesesAno->currentIndex() + 1);
    tblFeriado.setValue(u"Ano"_s, m_ano);
    return true;
}

QString TFmEdtFer::textoLog() const
{
    return mensagens().prefixoLog + tblFeriado.asString(u"Descricao"_s);
}

void TFmEdtFer::BitBtn1Click()
{
    // The dialog closes only when the save succeeds; otherwise it stays open with the user's
    // input.
    if (SBGravarClick())
        accept();
}

void TFmEdtFer::BitBtn2Click()
{
    // The edit is discarded before closing, so done finds no row being edited.
    SBIgnorarClick();
    reject();
}

// Closing without a change asks nothing: the untouched row goes away.
void TFmEdtFer::done(int r)
{
    if (!m_modificado && tblFeriado.isEditing())
        SBIgnorarClick();
    TelaRegistro::done(r);
}

} // namespace tvx
