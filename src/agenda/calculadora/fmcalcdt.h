// The date calculator: counts a number of days forward or backward from a
// start date, optionally not counting Saturdays, Sundays, the office's
// holidays and the courts' year-end recess, and shows the date reached.
//
// Two modes: the utility (main menu), for repeated calculations, closed with
// SBVoltar; and the deadline mode of the progress entries, where OK hands the
// calculated date back:
//
//     QDate prazo = ...;
//     if (CalculaPrazo(db, prazo, this)) ...   // prazo is the calculated date
//
// Opened by its registered name "TFmCalcdt" it is the utility; a date set in
// the property "DataPrazo" before it is shown selects the deadline mode, and
// on OK the property holds the calculated date while QDialog::accepted runs.
#pragma once

#include "agenda/calculadora/prazo.h"
#include "ui/tela.h"

#include <QDate>

class QCalendarWidget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace tvx {

class TFmCalcdt : public Tela {
    Q_OBJECT
public:
    explicit TFmCalcdt(store::Database &db, QWidget *parent = nullptr);

    // Deadline mode: starts at the date; true, with the date replaced by the
    // calculated one, only when the user closed with OK.
    bool CalculaPrazo(QDate &data);

    // The start date, the result shown (null while there is none).
    QDate DataInicial() const;
    QDate Resultado() const { return m_resultado; }

    QStackedWidget *Notebook1; // pages "Utilit" and "Andamento"
    QToolButton *SBDica, *SBVoltar, *SBDica2;
    QPushButton *btnOk, *btnCancel;
    QCalendarWidget *Calendar2; // the start date
    QLabel *Panel6;             // the start date written out
    QPushButton *btnAnterior, *btnProximo;
    QSpinBox *spnAno;
    QLineEdit *edtDias;
    QPushButton *btnSoma, *btnSubtrai;
    QCheckBox *chkSabado, *chkDomingo, *chkFeriado, *chkRecesso;
    QStackedWidget *pnlAux;     // covers the result while there is none
    QLabel *pnlDiaCalc;         // the result written out
    QCalendarWidget *Calendar1; // the result
    PainelDica *mmoDica;

    static constexpr int kPaginaUtilit = 0;
    static constexpr int kPaginaAndamento = 1;

public slots:
    void FormActivate();
    void edtDiasChange();
    // False when the text is not a number of days (the user has been told).
    bool edtDiasExit();
    void btnSomaClick();
    void btnSubtraiClick();
    void chkClick();
    void chkRecessoClick();
    void Calendar2Change();
    void btnAnteriorClick();
    void btnProximoClick();
    void spnAnoChange(int ano);
    void btnOkClick();
    void btnCancelClick();
    void SBVoltarClick();
    void SBDicaClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Calcula(bool avancar);
    void SemResultado();
    void MudaDataInicial(const QDate &data);
    void PreparaPrazo(const QDate &data);

    store::Database &m_db;
    int m_dias = 0;
    bool m_diasLidos = true;
    bool m_avancar = true;
    QDate m_resultado;
};

// The deadline entry for other screens: builds the calculator in deadline
// mode on the date, shows it, and frees it.
bool CalculaPrazo(store::Database &db, QDate &data, QWidget *dono = nullptr);

} // namespace tvx
