// How a database schema is declared, as data. The DDL for every engine is
// generated from these declarations (see ddl.h), and the openings read column
// types from them to convert values on the way in and out.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tvx::store {

enum class ColType {
    AutoInc,   // 32-bit integer assigned by the store on insert, never reused
    Integer,   // 32-bit integer
    SmallInt,  // 16-bit integer
    Number,    // double; also identifiers issued by the program's counters
    Currency,  // money, double, shown with two decimals
    Logical,   // boolean, may be null
    Date,      // QDate
    Time,      // QTime
    Text,      // QString with a maximum width; trailing blanks trimmed, "" == null
    Memo,      // long text
    Graphic,   // bytes of a picture
};

struct ColumnDef {
    QString name;
    ColType type = ColType::Text;
    int width = 0;  // Text only: maximum number of characters

    bool isText() const { return type == ColType::Text || type == ColType::Memo; }
};

struct IndexColumn {
    QString name;
    bool descending = false;
};

struct IndexDef {
    QString name;               // as the screens select it, e.g. "indProcData"
    QList<IndexColumn> columns; // leading columns; the primary key is appended for order
    bool unique = false;
};

struct TableDef {
    QString name;           // bare table name, e.g. "Processo"
    QList<ColumnDef> columns;
    QStringList primaryKey; // empty only for tables without a key
    QList<IndexDef> indexes;
    QList<QStringList> seedRows; // literal rows inserted when the table is created

    const ColumnDef *column(const QString &name) const; // case-insensitive
    int columnIndex(const QString &name) const;         // -1 when absent
    const IndexDef *index(const QString &name) const;   // case-insensitive
    bool hasAutoInc() const;
    // A text column that takes part in an index is ordered by a sort-key
    // column the store keeps beside it (see collation.h).
    bool hasSortKey(const ColumnDef &column) const;
    QList<int> sortKeyColumns() const; // indexes into columns, in column order
};

// The name of the sort-key column of a text column: "Nome" -> "Nome_ord".
inline QString sortKeyColumn(const QString &column)
{
    return column + QStringLiteral("_ord");
}

// A master row may not be deleted while rows of a detail table refer to it.
struct DeleteRestriction {
    QString masterTable;
    QString masterColumn;
    QString detailTable;
    QString detailColumn;
};

struct Schema {
    int version = 1;
    QList<TableDef> tables;
    QList<DeleteRestriction> restrictions;

    const TableDef *table(const QString &name) const; // case-insensitive
};

} // namespace tvx::store
