// Conversion of column values between the program and each engine.
//
// In the program: number/currency -> double; integer kinds -> int; logical ->
// bool; date -> QDate; time -> QTime; text/memo -> QString; graphic ->
// QByteArray. Null is an invalid QVariant. Texts lose their trailing blanks on
// write, and an empty text is null, so a text of blanks reads back as null.
#pragma once

#include "store/schema.h"

#include <QVariant>

namespace tvx::store {

enum class Engine { SQLite, PostgreSQL };

// A program value made canonical for the column: converted to its type,
// text trimmed on the right, empty text -> null. Throws StoreError with a
// Portuguese message when the value cannot be stored exactly: "abc" or
// "2024-01-01 lixo" for a date, a year outside 1-9999, "nan", a whole number
// beyond 2^53 for a number column, a NUL character in a text.
QVariant normalizeValue(const ColumnDef &column, const QVariant &value);

// The value to bind in a statement for the column.
QVariant toStorage(Engine engine, ColType type, const QVariant &value);

// A value read from the engine, converted to the program's type.
QVariant fromStorage(ColType type, const QVariant &raw);

// Characters as a reader counts them, and as PostgreSQL's varchar does: a
// character outside the basic plane (an emoji) is one, not two UTF-16 units.
qsizetype characterCount(const QString &text);

// Text used to identify a row in the lock table (stable across engines).
QString keyText(const QVariantList &keyValues);

// Three-way comparison of two normalized values of one column, null first.
// Text follows the same order as the engine's collation.
int compareValues(ColType type, const QVariant &a, const QVariant &b);

} // namespace tvx::store
