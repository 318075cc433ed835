// The catalog entries of the main menu: caption, the screen right that
// enables the entry, and how to open the screen (modally).
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tvx {

struct ItemCatalogo {
    QString texto;
    std::function<bool()> direito;
    std::function<void(QWidget *)> abre;
};

// In menu order: Assuntos, Naturezas, Ritos, Procedimentos, Áreas, Fóruns,
// Varas, Partes Contrárias, Advogados da Parte Contrária.
QList<ItemCatalogo> ItensCatalogos();

} // namespace tvx
