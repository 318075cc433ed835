// Toolbar pictures by their resource names ("ADDTBL", "SLVTBL", "PRIMEIRO",
// ...), mapped to icons in one place.
//
// Each name resolves, in order, to the bundled ":/icones/<nome>.svg" (when the
// program carries its resources and Qt can render SVG), to the desktop
// theme's icon of the same meaning, or to a small glyph drawn here, so a
// button never ends up blank.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

class QAbstractButton;

namespace tvx {

QIcon Icone(const QString &nomeRecurso);

// Sets the button's icon and records the name in its "glyph" property.
void DefineGlifo(QAbstractButton *botao, const QString &nomeRecurso);

// The resource names the program knows.
QStringList NomesIcones();

} // namespace tvx
