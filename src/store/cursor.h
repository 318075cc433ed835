// What a grid, a report or a status counter browses, a table opening or a
// query alike: one interface, so that each of them has one path.
//
// Besides the current row and its moves, a cursor reads rows for a grid
// without moving: a stretch after or before a row read earlier, a stretch at
// an offset, and the place of a row given by its key. A grid reads what is
// visible and a margin, whatever the size of the table.
#pragma once

#include "store/schema.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <optional>
#include <utility>

namespace tvx::store {

class Cursor {
public:
    virtual ~Cursor() = default;

    virtual bool isActive() const = 0;
    virtual void open() = 0;
    virtual void close() = 0;

    virtual void first() = 0;
    virtual void last() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual bool bof() const = 0;
    virtual bool eof() const = 0;
    virtual bool isEmpty() const = 0;
    // Whether no row comes before (after) the current one. True when empty.
    virtual bool isFirstRow() const = 0;
    virtual bool isLastRow() const = 0;
    virtual int recordCount() = 0;
    // A row being added or changed (tables only).
    virtual bool isEditing() const { return false; }

    // Fields of the current row, by name, without regard to letter case.
    virtual QStringList fieldNames() const = 0;
    virtual bool hasField(const QString &name) const = 0;
    virtual QVariant value(const QString &name) const = 0;
    // The field's column type when the cursor knows it.
    virtual std::optional<ColType> knownFieldType(const QString &name) const = 0;

    bool isNull(const QString &name) const;
    QString asString(const QString &name) const; // dates dd/MM/yyyy, times HH:mm
    double asFloat(const QString &name) const;
    int asInteger(const QString &name) const;
    bool asBoolean(const QString &name) const;
    QDate asDate(const QString &name) const;
    QTime asTime(const QString &name) const;

    // The current row's identity (a table's primary key, a query's key
    // fields) and the way back to it.
    virtual QVariantList keyValues() const = 0;
    virtual bool gotoKey(const QVariantList &key) = 0;

    // ---- reading without moving the current row
    struct Row {
        QVariantList values;   // the fields asked for, in their order
        QVariantList key;      // the row's identity
        QVariantList position; // where a later read continues from
    };
    // Up to count rows right after (forward) or before `from`, in the
    // cursor's order; from the first (or the last) row when from is null.
    virtual QList<Row> readRows(const QStringList &fields, const Row *from, bool forward, int count) = 0;
    // Up to count rows from the one at the offset (0 is the first).
    virtual QList<Row> readRowsAt(const QStringList &fields, qint64 offset, int count) = 0;
    // The row with the key and its offset; nothing when the cursor does not
    // show such a row (another filter, range or master row).
    virtual std::optional<std::pair<qint64, Row>> locateRow(const QStringList &fields, const QVariantList &key) = 0;
};

} // namespace tvx::store
