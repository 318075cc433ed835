// The value updater's calculation: an amount brought from one date to another
// by a financial index.
#pragma once

#include "store/database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tvx {

// The amount corrected from inicio to fim by the index. Equal dates give the
// amount itself; so does a monthly index with both dates in one month.
// fim before inicio gives nothing, with erro set to the message to show.
std::optional<double> AtualizaValor(store::Database &db, const QDate &inicio, const QDate &fim, double valor,
                                    double seqIndice, bool diario, QString *erro = nullptr);

} // namespace tvx
