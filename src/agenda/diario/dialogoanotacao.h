// What the two annotation dialogs share: their own opening of Agenda, the
// date and time pickers, OK / Cancel, the status bar, and the steps of an
// edit that report their failure in the dialog's words ("Problema na
// gravação do registro de Agenda.").
#pragma once

#include "store/table.h"
#include "ui/tela.h"

#include <QDate>
#include <QTime>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimeEdit;

namespace tvx {

class DialogoAnotacao : public Tela {
    Q_OBJECT
public:
    ~DialogoAnotacao() override;

    store::Table tblAgenda;
    QDateEdit *tmrData;
    QTimeEdit *tmrHora;
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Cancelar
    QStatusBar *StatusBar1;

    QDate dataEscolhida() const;
    QTime horaEscolhida() const;
    // The state shown in the first panel of StatusBar1.
    QString situacao() const;

public slots:
    void BitBtn2Click();
    void reject() override;

protected:
    // `registro` names the record in messages: "Agenda" or "Pauta".
    DialogoAnotacao(store::Database &db, const QString &registro, QWidget *parent);

    // The OK / Cancel row and the date and time row, for the dialog's layout.
    QHBoxLayout *linhaBotoes();
    QHBoxLayout *linhaDataHora();
    void defineSituacao(const QString &texto);
    void mostraDataHora(const QDate &data, const QTime &hora);

    // Reopens the opening on the annotation; false (told) when it is gone.
    bool localiza(int seqAgenda);
    // Starts the edit of the current row, or a new row; false (told) on failure.
    bool comecaEdicao();
    bool comecaInclusao();
    // Posts the row; a failure is told and the row cancelled. The dialog
    // closes either way.
    bool grava();
    // The owner still exists (another workstation may have removed the user).
    bool donoExiste(int usuario);
    // Shows the dialog through the seam; true when the row was saved.
    bool exibe();

    virtual void FormActivate() {}

    store::Database &m_db;
    QString m_registro;
    QDate m_dataAntes; // the annotation's date before the change
    QTime m_horaAntes;
    bool m_gravou = false;

private:
    QLabel *m_situacao;
};

} // namespace tvx
