// Every library's screens, registered by name (ui/abretela.h) and placed on
// the main window's menus. A library that brings screens adds its lines here.
#pragma once

namespace tvx {

namespace store {
class Database;
}

class TFmPrincipal;

// Once per run, before the main window is built.
void RegistraTelas();
// The menus of a new main window, with the screens that live as long as it
// does (the one process screen of the run, owned by the window).
void MontaMenus(store::Database &db, TFmPrincipal &principal);

} // namespace tvx
