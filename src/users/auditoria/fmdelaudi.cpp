/*
 * Runs the purge dialog: a masked date field with a calendar button, plus OK and Cancel. Executa
 * presets today, shows the dialog and returns the field's displayed text. On any rejection, done
 * clears the field, so the caller sees kSemData. On OK, done refuses a text that is not a valid
 * date and keeps the dialog open.
 */
#include "users/auditoria/fmdelaudi.h"

#include "data/relogio.h"
#include "ui/calendario.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/icones.h"
#include "ui/vinculo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;

// It is compared with displayText, so it has to be what an empty field looks like under
// kMascaraData.
const QString TFmDelAudi::kSemData = u"  /  /    "_s;

TFmDelAudi::TFmDelAudi(QWidget *parent) : Tela(parent)
{
    setWindowTitle(u"Remoção de Auditoria"_s);
    Label1 = new QLabel(u"Remover os registros de auditoria até o dia:"_s, this);
    edtDataIni = new QLineEdit(this);
    edtDataIni->setObjectName(u"edtDataIni"_s);
    edtDataIni->setInputMask(kMascaraData);
    LarguraPorConteudo(edtDataIni, 10);
    btnDataIni = new BotaoCalendario(edtDataIni, this);
    btnDataIni->setObjectName(u"btnDataIni"_s);
    Label1->setBuddy(edtDataIni);

    btnOk = new QPushButton(u"OK"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    DefineGlifo(btnOk, u"OK"_s);
    btnOk->setDefault(true);
    btnCancela = new QPushButton(u"Cancelar"_s, this);
    btnCancela->setObjectName(u"btnCancela"_s);
    DefineGlifo(btnCancela, u"CANCELAR"_s);
    btnCancela->setAutoDefault(false);

    auto *data = new QHBoxLayout;
    data->addWidget(edtDataIni);
    data->addWidget(btnDataIni);
    data->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancela);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addLayout(data);
    v->addLayout(botoes);
    v->setSizeConstraint(QLayout::SetFixedSize);

    connect(edtDataIni, &QLineEdit::textChanged, this, &TFmDelAudi::edtDataIniChange);
    connect(btnOk, &QPushButton::clicked, this, &TFmDelAudi::btnOkClick);
    connect(btnCancela, &QPushButton::clicked, this, &TFmDelAudi::btnCancelaClick);
}

QString TFmDelAudi::Executa()
{
    // Presetting today makes OK enabled from the start.
    edtDataIni->setText(DataCurta(Relogio::hoje()));
    dialogos().abreTela(*this);
    // Read after the dialog has closed; the object is still alive until the caller's block ends.
    return edtDataIni->displayText();
}

void TFmDelAudi::showEvent(QShowEvent *e)
{
    Tela::showEvent(e);
    if (!e->spontaneous())
        FormActivate();
}

void TFmDelAudi::FormActivate()
{
    // Reset on each showing, so a cancel from an earlier run cannot turn a later OK into a
    // rejection.
    m_cancelou = false;
    edtDataIniChange();
    edtDataIni->setFocus();
}

void TFmDelAudi::edtDataIniChange()
{
    // Only the fully blank field disables OK. A partial date such as "12/  /    " passes here and
    // is caught in done.
    btnOk->setEnabled(edtDataIni->displayText() != kSemData);
}

void TFmDelAudi::btnOkClick()
{
    accept();
}

void TFmDelAudi::btnCancelaClick()
{
    m_cancelou = true;
    reject();
}

// Closing without the cancel button still asks for a date that is one.
void TFmDelAudi::done(int r)
{
    // Escape and closing the window also arrive as Rejected. Clearing the field makes Executa
    // return the blank mask.
    if (m_cancelou || r == QDialog::Rejected) {
        edtDataIni->setText(QString());
        Tela::done(QDialog::Rejected);
        return;
    }
    // For example, "31/02/2024" does not parse to a valid date, so the dialog stays open with the
    // focus back on the field.
    if (!LeData(edtDataIni->displayText()).isValid()) {
        dialogos().erro(u"Data Inválida"_s);
        edtDataIni->setFocus();
        return;
    }
    Tela::done(r);
}

} // namespace tvx
