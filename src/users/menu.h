// The users library's screens for the rest of the program: each is
// registered under its class name (ui/abretela.h), and the main window's
// menu entries open them by that name.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tvx {

// Registers "TFmUsuario", "TFmAudi" and "TFmCorreio". Start-up calls it once.
void RegistraTelasUsuarios();

struct ItemUsuarios {
    QString texto;
    QString tela; // the registered name
    std::function<bool()> direito;
    std::function<void(QWidget *)> abre;
};

// In menu order: Correio Interno (every user), Usuários (TelaUsu),
// Auditoria (TelaUsu: who manages the users reads their trail; only a
// supervisor purges it).
QList<ItemUsuarios> ItensUsuarios();

} // namespace tvx
