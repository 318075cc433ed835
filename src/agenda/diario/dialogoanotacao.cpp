/*
 * Base of the annotation dialogs: it builds the date and time pickers, OK / Cancel and a status
 * bar, and keeps a separate opening of the Agenda table. A subclass finds its row with localiza or
 * starts one with comecaInclusao, calls comecaEdicao on an existing row, and finishes with grava.
 * exibe runs the dialog and returns whether grava succeeded. Each store failure is caught and
 * reported with m_registro in the message. Any edit still open when the dialog is cancelled or
 * closed is cancelled.
 */
#include "agenda/diario/dialogoanotacao.h"

#include "agenda/diario/componentes.h"

#include "store/errors.h"
#include "store/query.h"
#include "ui/dialogos.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimeEdit>

namespace tvx {

using store::StoreError;
using store::Table;

DialogoAnotacao::DialogoAnotacao(store::Database &db, const QString &registro, QWidget *parent)
    : Tela(parent), tblAgenda(db, QStringLiteral("Agenda")), m_db(db), m_registro(registro)
{
    tmrData = new QDateEdit(this);
    tmrData->setObjectName(QStringLiteral("tmrData"));
    tmrData->setCalendarPopup(true);
    tmrData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    tmrHora = new QTimeEdit(this);
    tmrHora->setObjectName(QStringLiteral("tmrHora"));
    tmrHora->setDisplayFormat(QStringLiteral("HH:mm"));

    BitBtn1 = BotaoOk(this, QStringLiteral("BitBtn1"));
    BitBtn2 = BotaoCancela(this, QStringLiteral("BitBtn2"));
    // Only Cancel is connected here; the OK button's action is the subclass's.
    connect(BitBtn2, &QPushButton::clicked, this, &DialogoAnotacao::BitBtn2Click);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_situacao = new QLabel(StatusBar1);
    // Stretch factor 1 lets the state label take the whole width of the status bar.
    StatusBar1->addWidget(m_situacao, 1);

    // The lock of the row goes when the edit ends, however it ends.
    tblAgenda.afterCancel = [](Table &t) { t.flush(); };
    tblAgenda.beforeClose = [](Table &t) { t.flush(); };
}

DialogoAnotacao::~DialogoAnotacao() = default;

QDate DialogoAnotacao::dataEscolhida() const
{
    return tmrData->date();
}

QTime DialogoAnotacao::horaEscolhida() const
{
    // Seconds and milliseconds are dropped, so the chosen time is always a whole minute.
    const QTime t = tmrHora->time();
    return QTime(t.hour(), t.minute());
}

QString DialogoAnotacao::situacao() const
{
    return m_situacao->text();
}

void DialogoAnotacao::defineSituacao(const QString &texto)
{
    m_situacao->setText(texto);
}

void DialogoAnotacao::mostraDataHora(const QDate &data, const QTime &hora)
{
    // An invalid date shows the picker's minimum date rather than keeping the previous dialog's
    // date. An invalid time shows 00:00.
    tmrData->setDate(data.isValid() ? data : tmrData->minimumDate());
    tmrHora->setTime(hora.isValid() ? hora : QTime(0, 0));
}

QHBoxLayout *DialogoAnotacao::linhaBotoes()
{
    return LinhaBotoes({BitBtn1, BitBtn2});
}

QHBoxLayout *DialogoAnotacao::linhaDataHora()
{
    auto *quando = new QHBoxLayout;
    quando->addWidget(tmrData);
    quando->addSpacing(12);
    quando->addWidget(new QLabel(QStringLiteral("Hora:"), this));
    quando->addWidget(tmrHora);
    quando->addStretch();
    return quando;
}

bool DialogoAnotacao::localiza(int seqAgenda)
{
    try {
        // A pending edit is cancelled first, because the table cannot be closed and reopened in
        // the middle of an edit.
        if (tblAgenda.isEditing())
            tblAgenda.cancel();
        // Closing and reopening rereads the table, so changes made elsewhere since the last
        // opening are seen.
        tblAgenda.close();
        tblAgenda.open();
        if (tblAgenda.gotoKey({seqAgenda}))
            return true;
    } catch (const StoreError &) {
    }
    // A store error and a missing row end in the same message.
    dialogos().erro(QStringLiteral("Registro de %1 não encontrado.").arg(m_registro));
    return false;
}

bool DialogoAnotacao::comecaEdicao()
{
    try {
        tblAgenda.edit();
        return true;
    } catch (const StoreError &) {
        dialogos().erro(QStringLiteral("Problema na edição do registro de %1.").arg(m_registro));
        return false;
    }
}

bool DialogoAnotacao::comecaInclusao()
{
    try {
        if (tblAgenda.isEditing())
            tblAgenda.cancel();
        if (!tblAgenda.isActive())
            tblAgenda.open();
        tblAgenda.append();
        return true;
    } catch (const StoreError &) {
        dialogos().erro(QStringLiteral("Problema na inserção do registro de %1.").arg(m_registro));
        return false;
    }
}

bool DialogoAnotacao::grava()
{
    try {
        // The row is posted and then flushed. m_gravou is set before accept, so exibe returns true
        // after the dialog closes.
        tblAgenda.post();
        tblAgenda.flush();
        m_gravou = true;
        accept();
        return true;
    } catch (const StoreError &) {
        // The failed row is cancelled here. QDialog::reject is then called directly, because this
        // class's reject would only try the same cancel again.
        if (tblAgenda.isEditing())
            tblAgenda.cancel();
        dialogos().erro(QStringLiteral("Problema na gravação do registro de %1.").arg(m_registro));
        QDialog::reject();
        return false;
    }
}

// Read again right before the save: another workstation may have removed
// the user meanwhile.
bool DialogoAnotacao::donoExiste(int usuario)
{
    store::Query q(m_db, QStringLiteral("SELECT SeqUsuario FROM Usuario WHERE SeqUsuario = :SeqUsuario"));
    q.setParam(QStringLiteral(":SeqUsuario"), usuario);
    q.open();
    // The user exists when the query returns a row.
    return !q.eof();
}

bool DialogoAnotacao::exibe()
{
    // Cleared so that a save from an earlier showing of the same dialog is not reported again.
    m_gravou = false;
    // Subclasses fill their fields in FormActivate before the dialog appears.
    FormActivate();
    dialogos().abreTela(*this);
    // A dialog closed by other means than its buttons leaves nothing in edit.
    if (tblAgenda.isEditing())
        tblAgenda.cancel();
    return m_gravou;
}

void DialogoAnotacao::BitBtn2Click()
{
    reject();
}

void DialogoAnotacao::reject()
{
    // isActive is checked because the dialog can be cancelled before any opening of Agenda exists.
    if (tblAgenda.isActive() && tblAgenda.isEditing())
        tblAgenda.cancel();
    QDialog::reject();
}

} // namespace tvx
