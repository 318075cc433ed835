// The process library's screens for the rest of the program.
#pragma once

#include "catalogs/catalogos/menu.h"

#include <QList>

class QWidget;

namespace tvx {

namespace store {
class Database;
}

// Makes the one process screen of the run (FrmProcAnd, owned by dono) and
// registers it under "TFrmProcAnd" (ui/abretela.h), with the entry points of
// the shortcut kinds 3 (a process) and 4 (a progress entry). Start-up calls
// it once, after the data module exists.
void RegistraTelasProcessos(store::Database &db, QWidget *dono);

// The main window's Processos menu: "Processos" and "Pesquisar andamentos…",
// both with the TelaProcAnd right.
QList<ItemCatalogo> ItensProcessos();

} // namespace tvx
