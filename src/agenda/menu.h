// The agenda library's screens for the rest of the program: each is
// registered under its class name (ui/abretela.h), and the main menu's
// Agenda entries open them by that name.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tvx {

// Registers "TFmFeriado" and "TFmCalcdt". Start-up calls it once.
void RegistraTelasAgenda();

struct ItemAgenda {
    QString texto;
    QString tela; // the registered name
    std::function<bool()> direito;
    std::function<void(QWidget *)> abre;
};

// In menu order: Feriados, Calculadora de Datas. No screen right governs
// them: every user may open them; the holiday list's buttons follow the
// user's add, change and remove rights.
QList<ItemAgenda> ItensAgenda();

} // namespace tvx
