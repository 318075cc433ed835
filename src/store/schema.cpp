/*
 * Name look-ups over a declared schema. Each is a linear scan with a case-insensitive compare, and
 * the first match wins when names repeat. The pointer-returning look-ups point into the owning
 * list, so their pointers stay valid only while that list is not changed.
 */
#include "store/schema.h"

#include <utility>

namespace tvx::store {

// ---------------------------------------------------------------------------
// Look-ups. Names are compared case-insensitively because PostgreSQL folds
// unquoted identifiers to lower case and the screens spell names freely.

const ColumnDef *TableDef::column(const QString &name) const
{
    const int i = columnIndex(name);
    return i < 0 ? nullptr : &columns[i];
}

int TableDef::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const IndexDef *TableDef::index(const QString &name) const
{
    for (const IndexDef &ix : indexes)
        if (ix.name.compare(name, Qt::CaseInsensitive) == 0)
            return &ix;
    return nullptr;
}

bool TableDef::hasAutoInc() const
{
    for (const ColumnDef &c : columns)
        if (c.type == ColType::AutoInc)
            return true;
    return false;
}

// Only Text columns qualify, not Memo, and any position in any declared index counts: a Text
// column listed second in one index still gets a sort key.
bool TableDef::hasSortKey(const ColumnDef &c) const
{
    if (c.type != ColType::Text)
        return false;
    for (const IndexDef &ix : indexes)
        for (const IndexColumn &ic : ix.columns)
            if (ic.name.compare(c.name, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

QList<int> TableDef::sortKeyColumns() const
{
    QList<int> out;
    // The indexes come in column order, which is the order in which an opening's row places the
    // sort keys after its fields.
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (hasSortKey(columns.at(i)))
            out << int(i);
    return out;
}

const TableDef *Schema::table(const QString &name) const
{
    for (const TableDef &t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

} // namespace tvx::store
