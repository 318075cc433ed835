// The filters the current-account and fees screens share: the period (all
// dates, a range of two dates, or a month of the current year) and the
// process (all, or one).
#pragma once

#include "finance/contacor/conta.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;
class QWidget;

namespace tvx {

struct GrupoPeriodo {
    QGroupBox *grupo = nullptr;
    QRadioButton *chkTodos = nullptr, *chkDeAte = nullptr, *chkMes = nullptr;
    QDateEdit *tmrInicio = nullptr, *tmrFim = nullptr;
    QComboBox *cmbMeses = nullptr;

    TipoPeriodo tipo() const;
    // Enables the controls of the chosen kind and gives its period.
    Periodo periodo(int ano) const;
};

// The group with both dates on `hoje` and the current month chosen; `mudou`
// runs after every change of choice, date or month.
GrupoPeriodo MontaGrupoPeriodo(QWidget *pai, const QDate &hoje, const std::function<void()> &mudou);

struct GrupoProcessos {
    QGroupBox *grupo = nullptr;
    QRadioButton *chkTodosProcessos = nullptr, *chkProcesso = nullptr;
    QWidget *escolha = nullptr;       // where one process is chosen
    QLabel *pnlProcessos = nullptr;   // in its place while all processes count
    QToolButton *SBDetalhe = nullptr; // the chosen process's detail
};

// The group on all processes; `escolha` is the screen's chooser;
// `mudou` runs when the choice between all and one changes.
GrupoProcessos MontaGrupoProcessos(QWidget *pai, const QString &todos, QWidget *escolha,
                                   const std::function<void()> &mudou);

} // namespace tvx
