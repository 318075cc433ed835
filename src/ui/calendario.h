// The date picker: a small modal month calendar that every date field with a
// calendar button opens. One instance serves the whole run.
//
//     TfrmCalendario &f = Calendario();
//     f.PreparaData(Relogio::hoje());
//     if (dialogos().abreTela(f) == QDialog::Accepted)
//         edtInicio->setText(DataCurta(f.DataEscolhida()));
//
// BotaoCalendario does exactly that for the date edit it sits beside.
#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QToolButton>

class QCalendarWidget;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tvx {

class TfrmCalendario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalendario(QWidget *parent = nullptr);

    // Sets the calendar to the date and spnAno to its year.
    void PreparaData(const QDate &data);
    // The calendar's date, for the caller after OK.
    QDate DataEscolhida() const;

    QCalendarWidget *Calendar1;
    QLabel *Panel1;         // "Fevereiro, 2004"
    QPushButton *btnAnterior;
    QPushButton *btnProximo;
    QSpinBox *spnAno;
    QPushButton *btnHoje;   // "Hoje: 31/01/04", back to the date the picker opened on
    QPushButton *btnOk;
    QPushButton *btnCancela;

public slots:
    void FormActivate();
    void Calendar1Change();
    void btnAnteriorClick();
    void btnProximoClick();
    void spnAnoChange(int ano);
    void btnHojeClick();
    void btnOkClick();
    void btnCancelaClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void mudaData(const QDate &data);

    QDate m_ativacao;
};

// The one picker of the run (created on first use, freed when the program ends).
TfrmCalendario &Calendario();

// The button beside a date edit: opens the picker on today and writes the
// chosen day into the edit. A read-only or disabled edit is left alone.
class BotaoCalendario : public QToolButton {
    Q_OBJECT
public:
    explicit BotaoCalendario(QLineEdit *campo, QWidget *parent = nullptr);
    explicit BotaoCalendario(QDateEdit *campo, QWidget *parent = nullptr);

public slots:
    // True when a date was chosen and written.
    bool escolhe();

signals:
    void dataEscolhida(const QDate &data);

private:
    void prepara();

    QPointer<QLineEdit> m_linha;
    QPointer<QDateEdit> m_data;
};

} // namespace tvx
