// Monetary correction of an amount between two dates by one of the office's
// financial indices (Indice, with its figures in IndiceM or IndiceD).
#pragma once

#include "store/database.h"

#include <QDate>

namespace tvx {

// Corrects an amount between two dates by a financial index (monthly or daily,
// percentage or reference value). Reads Indice, IndiceM and IndiceD; changes nothing.
//
// Missing data never fails: an unknown index, a missing start or end figure,
// dates in the wrong order (or null) and a same-month monthly request all give
// back the amount itself. The result is at full precision, never rounded.
// Engine failures propagate as store::StoreError.
double CorrigeValor(store::Database &db, const QDate &dataInicial, const QDate &dataFinal, double valor,
                    double seqIndice);

} // namespace tvx
