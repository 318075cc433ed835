// The finance library's screens for the rest of the program: each is
// registered under its class name (ui/abretela.h), and the main menu's
// Financeiro entries open them by that name.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tvx {

// Registers the finance screens by class name ("TFmContaCor", "TFmIndice",
// "TFmAtuVal", ...) and the shortcut kinds of the current account (5) and of
// the fees (8). Start-up calls it once.
void RegistraTelasFinanceiro();

struct ItemFinanceiro {
    QString texto;
    QString tela; // the registered name
    std::function<bool()> direito;
    std::function<void(QWidget *)> abre;
};

// In menu order, each needing the right to open its screen: Conta Corrente
// (TelaContaCor), Honorários (TelaHonor), Índices Financeiros and
// Atualizador de Valores (TelaIndice).
QList<ItemFinanceiro> ItensFinanceiro();

} // namespace tvx
