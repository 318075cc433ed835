// The report library's screens for the rest of the program: the launchers
// are registered under their class names (ui/abretela.h) — the process and
// client screens' print buttons open "TFrmRlProc" and "TFrmRlCli" — and the
// main menu's "Relatórios" entries open the general menu, the labels and
// the statistics.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tvx {

// Registers "TFrmRlProc", "TFrmRlCli", "TFrmRlGeral", "TFrmRlOpt" and
// "TFmEstati". Start-up calls it once.
void RegistraTelasRelatorios();

struct ItemRelatorio {
    QString texto;
    std::function<bool()> direito;
    std::function<void(QWidget *)> abre;
};

// Mailing labels: the clients, the destination, then the label dialog.
void AbreEtiquetasDeClientes(QWidget *dono);

// In menu order: the general reports, the mailing and sender labels, the
// statistics; reports and labels need the print right (supervisors
// always), the statistics only a logged-in user.
QList<ItemRelatorio> ItensRelatorios();

} // namespace tvx
