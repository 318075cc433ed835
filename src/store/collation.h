// Brazilian text order and accent-aware case folding.
//
// Names sort by their letters without accents or case first ("Álvaro" beside
// "Alvaro", not after "Zé"); ties are broken by the exact text, so two texts
// are equal only when identical. On SQLite the order is registered as the
// collation PTBR and the folding as the function tvx_lower(); on PostgreSQL
// an ICU collation and an SQL function of the same name do the same work.
#pragma once

#include <QString>

struct sqlite3;

namespace tvx::store {

// Lower case that also folds accented capitals ("ÉDSON" -> "édson").
QString foldCase(const QString &text);
// Letters without accents, lower case: the primary sort key.
QString sortKey(const QString &text);
// The order of the PTBR collation.
int compareText(const QString &a, const QString &b);

// Registers PTBR and tvx_lower() on a SQLite connection.
bool registerSqliteCollation(sqlite3 *db);

} // namespace tvx::store
