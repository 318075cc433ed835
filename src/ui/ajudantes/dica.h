// The hint switch shared by every screen: one flag (the session's
// DicaVisivel) shows or hides each screen's hint panel.
#pragma once

#include <QString>

class QAbstractButton;

namespace tvx {

// Names the bitmap resource the button shows ("SBDicaOn", "SBVOLTAR"...),
// kept in the button's "glyph" property.
void AplicaGlifo(QAbstractButton *botao, const QString &recurso);

// With alterna, inverts the flag; sets the button's glyph to match and
// returns the flag, which says whether the hint panel is shown.
bool AlternaDica(QAbstractButton *botao, bool &dicaVisivel, bool alterna);

} // namespace tvx
