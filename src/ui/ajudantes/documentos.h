// Check digits of the Brazilian tax numbers, typed through their edit masks:
// CPF "999.999.999-99" and CGC (now CNPJ) "99.999.999/9999-99". An empty
// text or a blank mask is valid; an invalid number shows its message.
#pragma once

#include <QString>

namespace tvx {

bool ValidaCPF(const QString &texto);
bool ValidaCGC(const QString &texto);
// The same checks without a word to the user (the import of a file reports
// its refused lines itself).
bool CPFValido(const QString &texto);
bool CGCValido(const QString &texto);

} // namespace tvx
