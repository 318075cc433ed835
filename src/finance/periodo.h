// The period choice the current-account and fees screens share: all dates,
// a range of two dates, or a month of the current year.
#pragma once

#include "finance/contacor/conta.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QRadioButton;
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

} // namespace tvx
