// Brazilian text order and accent-aware case folding, without anything in
// the database that other tools cannot read.
//
// Names sort by their letters without accents or case first ("Álvaro" beside
// "Alvaro", not after "Zé"), then by accents, then by case (lower first), and
// last by the exact text, so two texts are equal only when identical. The
// store keeps, beside every text column that takes part in an index, a
// sort-key column (Nome_ord for Nome) holding orderKey() of the text: plain
// binary comparison of the keys (SQLite's BINARY, PostgreSQL's "C") gives
// that order, so the indexes serve it and the sqlite3 shell, DB Browser for
// SQLite or psql read and check the file with no collation of ours.
// A query of the program wants "ORDER BY Nome_ord" for the Brazilian order.
//
// tvx_lower() folds case the same way on both engines: registered on each
// SQLite connection of the program, an SQL function on PostgreSQL.
#pragma once

#include <QString>

struct sqlite3;

namespace tvx::store {

// Lower case that also folds accented capitals ("ÉDSON" -> "édson").
QString foldCase(const QString &text);
// Letters without accents, lower case: the primary weights alone (a prefix
// of a name's is the key of how the name begins).
QString sortKey(const QString &text);
// The binary-comparable key of the Brazilian order, kept in the sort-key
// columns; empty for an empty text.
QString orderKey(const QString &text);
// The Brazilian order itself (the order of the keys).
int compareText(const QString &a, const QString &b);

// Registers tvx_lower() on a SQLite connection, and the collation PTBR that
// files written by earlier versions name until they are upgraded.
bool registerSqliteFunctions(sqlite3 *db);
// CREATE FUNCTION tvx_lower for PostgreSQL, folding like foldCase() for the
// Latin letters whatever the server's locale.
QString postgresLowerFunctionSql();

} // namespace tvx::store
