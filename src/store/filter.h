// Filter expressions of the table openings ("Juridica", "(Tipo<3)or(Tipo=4)",
// "Descricao <> '' and Diario = 'N'") turned into a SQL condition whose values
// travel as bound parameters, never as text inside the SQL.
#pragma once

#include "store/errors.h"
#include "store/schema.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tvx::store {

// A value to bind, already converted to the type of the column it is compared
// with: QString, double, qint64, bool, QDate or QTime. Never null: comparisons
// with null or an empty text are written as IS NULL forms instead.
struct BoundValue {
    QVariant value;
    ColType type = ColType::Text;
};

// A condition with positional '?' placeholders, bound in the order of binds.
// An empty sql means no condition at all.
struct SqlCondition {
    QString sql;
    QList<BoundValue> binds;

    bool isEmpty() const { return sql.isEmpty(); }
};

// Translates a filter expression over the columns of table.
//
// Operators = <> < <= > >=, and/or/not (any letter case), parentheses; operands
// are column names (bare or in double quotes), 'text' literals ('' for a quote),
// numbers, true, false and null. A bare logical column is a condition by itself.
// An empty text compares as null and null is the smallest value of every type;
// each comparison yields true or false, never SQL NULL, so "not" is exact.
//
// Throws StoreError(Condition::InvalidFilter) with a Portuguese message on any
// malformed expression, unknown column or literal that does not fit its column.
SqlCondition translateFilter(const QString &expression, const TableDef &table);

} // namespace tvx::store
