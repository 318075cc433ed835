// The catalogs library's screens for the rest of the program: each is
// registered under its class name (ui/abretela.h), and the main menu's
// Cadastros entries open them by that name.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tvx {

// Registers the nine catalog screens and the configuration screen
// ("TFmAssuntos", ..., "TFmConfig"). Start-up calls it once.
void RegistraTelasCatalogos();

struct ItemCatalogo {
    QString texto;
    QString tela; // the registered name
    std::function<bool()> direito;
    std::function<void(QWidget *)> abre;
};

// In menu order: Assuntos, Naturezas, Ritos, Procedimentos, Áreas, Fóruns,
// Varas, Partes Contrárias, Advogados da Parte Contrária.
QList<ItemCatalogo> ItensCatalogos();

} // namespace tvx
