// The unified national process number (NNNNNNN-DD.AAAA.J.TR.OOOO): its two
// check digits DD follow ISO 7064 mod 97-10 over the other eighteen digits.
#pragma once

#include <QString>

namespace tvx {

enum class NumeroCNJ {
    OutraForma,   // not shaped as the national number: accepted as it is
    Valido,
    DigitoErrado, // shaped as the national number, its check digits do not fit
};

NumeroCNJ ConfereNumeroCNJ(const QString &numero);

} // namespace tvx
