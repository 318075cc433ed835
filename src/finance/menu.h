// The finance library's screens for the rest of the program: each is
// registered under its class name (ui/abretela.h), and the main menu's
// Financeiro entries open them by that name.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tvx {

// Registers "TFmIndice" and "TFmAtuVal". Start-up calls it once.
void RegistraTelasFinanceiro();

struct ItemFinanceiro {
    QString texto;
    QString tela; // the registered name
    std::function<bool()> direito;
    std::function<void(QWidget *)> abre;
};

// In menu order: Índices Financeiros, Atualizador de Valores; both need the
// right to open the index screen (TelaIndice).
QList<ItemFinanceiro> ItensFinanceiro();

} // namespace tvx
