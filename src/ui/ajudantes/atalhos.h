// The user's shortcuts to records: a screen's shortcut button asks for a
// description and adds a row of Atalho pointing at the record it shows.
#pragma once

#include <QString>

namespace tvx {

namespace store {
class Table;
}

// The description typed, trimmed; empty when cancelled.
QString PedeDescricaoAtalho();

// Adds a shortcut of the logged-in user to the record of the given kind
// (Atalho.TipoAtalho), dropping the oldest ones beyond LimiteAtalhos.
// atalhos is the screen's own opening of Atalho; it is left filtered on the
// user, in primary-key order.
void IncluiAtalho(store::Table &atalhos, int tipo, double identificador);

} // namespace tvx
