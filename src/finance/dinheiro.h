// Money of the finance screens and reports, summed in whole cents so that a
// column of entries adds up to exactly what its printed lines show (no
// binary-float drift over thousands of rows). The store keeps currency as a
// double; each amount becomes cents once, on reading, and goes back to a
// double only to be shown through Moeda() (ui/formato.h).
#pragma once

#include <QtGlobal>
#include <cmath>

namespace tvx {

using Centavos = qint64;

// Rounded to the nearest cent, halves away from zero, with the same nudge as
// ArredondaCentavos so that 2,675 typed in decimal is 2,68.
inline Centavos EmCentavos(double valor)
{
    return static_cast<Centavos>(std::llround(valor * 100.0 + std::copysign(1e-6, valor)));
}

inline double EmReais(Centavos c)
{
    return static_cast<double>(c) / 100.0;
}

} // namespace tvx
