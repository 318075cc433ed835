// An opening of a keyed table: its own current row, active index, filter,
// range and master link, browsed row by row and edited one row at a time.
//
// Rows are read in small windows in the order of the active index (keyset
// reads, never whole tables), so an opening of a million-row table costs the
// same as one of ten rows. Text columns of an index are ordered by their
// sort-key columns, in the Brazilian order (collation.h). Putting a row into
// edit takes the record lock that the other workstations see; post writes
// the row and runs AfterPost in one transaction (a savepoint when one is
// already open), so the rows that handlers derive from it commit with it.
//
//     Table t(db, "Pessoa");
//     t.setIndexName("indNome");
//     t.setFilter("not Juridica");
//     t.open();
//     for (t.first(); !t.eof(); t.next())
//         qDebug() << t.asString("Nome");
#pragma once

#include "store/cursor.h"
#include "store/database.h"

#include <QDate>
#include <QTime>
#include <functional>
#include <optional>

namespace tvx::store {

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // text columns: the value is a prefix
};

class Table : public Cursor {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Event = std::function<void(Table &)>;

    Table(Database &db, const QString &tableName);
    ~Table() override;
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    Database &database() const { return m_db; }
    const TableDef &def() const { return *m_def; }
    QString tableName() const { return m_def->name; }

    // Opening and closing.
    void open() override;
    void close() override;
    bool isActive() const override { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const override { return m_state == State::Edit || m_state == State::Insert; }

    // Active index: by name ("" = primary key, the default) or by leading columns.
    void setIndexName(const QString &name);
    QString indexName() const { return m_indexName; }
    void setIndexFields(const QStringList &columns);
    QStringList indexFields() const;

    // Filter in the expression language ("not Juridica", "(Tipo<3)or(Tipo=4)").
    // A filter that does not parse, holds a value its column cannot take, or
    // that the engine refuses throws InvalidFilter with the reason and leaves
    // the opening exactly as it was (filter, rows and position).
    void setFilter(const QString &expression);
    QString filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    // Range on the leading columns of the active index (inclusive bounds).
    void setRange(const QVariantList &low, const QVariantList &high);
    void cancelRange();

    // Master–detail: only rows whose leading index columns equal the given
    // columns of the master's current row. An empty master key shows nothing.
    void setMaster(Table *master, const QStringList &masterFields);
    void clearMaster();

    // Navigation.
    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    int moveBy(int distance);
    bool bof() const override { return m_bof; }
    bool eof() const override { return m_eof; }
    // Whether no row of the opening comes before (after) the current one,
    // however it was reached; reads at most one row. True when empty.
    bool isFirstRow() const override { return isAtEnd(false); }
    bool isLastRow() const override { return isAtEnd(true); }
    bool isEmpty() const override { return m_window.isEmpty() && m_state != State::Insert; }
    int recordCount() override;
    // Re-reads the current row and its neighbours (other workstations' changes).
    void refresh();

    // Key search on the active index (fewer values match fewer columns).
    bool findKey(const QVariantList &values);
    // Goes to the first row at or after the values; at the last row if none.
    void findNearest(const QVariantList &values);
    bool locate(const QStringList &columns, const QVariantList &values, LocateOptions options);
    bool locate(const QString &column, const QVariant &value, LocateOptions options = {})
    {
        return locate(QStringList{column}, QVariantList{value}, options);
    }

    // The primary key of the current row, usable with gotoKey().
    QVariantList keyValues() const override;
    bool gotoKey(const QVariantList &key) override;

    // Editing.
    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void remove(); // delete the current row
    bool modified() const { return m_modified; }

    // Fields (names are case-insensitive). Null is an invalid QVariant.
    bool hasField(const QString &name) const override { return fieldIndex(name) >= 0; }
    QVariant value(const QString &name) const override;
    void setValue(const QString &name, const QVariant &value);
    void clearValue(const QString &name) { setValue(name, QVariant()); }
    QStringList fieldNames() const override;
    ColType fieldType(const QString &name) const;
    std::optional<ColType> knownFieldType(const QString &name) const override;

    // Calculated fields are set by onCalcFields each time a row becomes
    // current; look-up fields read a column of another table by key.
    void addCalculatedField(const QString &name, ColType type);
    void addLookupField(const QString &name, const QString &keyField, const QString &lookupTable,
                        const QString &lookupKey, const QString &resultField);

    // Events, as callbacks. A Before... handler throwing Abort stops the
    // operation silently; any other exception stops it and propagates.
    Event onNewRecord, beforeInsert, afterInsert, beforeEdit, afterEdit, beforePost, afterPost, beforeDelete,
        afterDelete, afterCancel, afterScroll, beforeClose, onCalcFields;

    // Flushes this table's changes to the other workstations.
    void flush() { m_db.flush(m_def->name); }

    // Reading for grids (see Cursor): calculated and look-up fields included.
    QList<Row> readRows(const QStringList &fields, const Row *from, bool forward, int count) override;
    QList<Row> readRowsAt(const QStringList &fields, qint64 offset, int count) override;
    std::optional<std::pair<qint64, Row>> locateRow(const QStringList &fields, const QVariantList &key) override;

private:
    struct Field {
        QString name;
        ColType type;
        int column = -1; // index in the table's columns, -1 for calculated/look-up
        QString lookupKey, lookupTable, lookupTableKey, lookupResult;
    };
    struct Where {
        QStringList parts;
        QVariantList binds;
        // A backward bound on the leading column leaves out its empty values,
        // which sort before all others; fetch() reads them in a second step.
        int nullTailPart = -1, nullTailBind = -1;
        QString nullTailColumn;
        void add(const QString &sql, const QVariantList &values = {});
        QString sql() const;
    };

    void changeFilter(const std::function<void()> &change);
    int fieldIndex(const QString &name) const;
    int requireField(const QString &name) const;
    const QVariantList &currentRow() const;
    QList<IndexColumn> orderColumns() const;
    QList<IndexColumn> primaryColumns() const;
    QString selectList() const;
    QString orderBy(bool reversed) const;
    QString orderName(const QString &column) const;
    QVariant orderValue(const QVariantList &row, const ColumnDef &column) const;
    QVariant searchValue(const ColumnDef &column, const QVariant &value) const;
    QString equalsTerm(const ColumnDef &column, const QVariant &value, QVariantList &binds) const;
    Where baseWhere() const;
    void addKeysetCondition(Where &w, const QVariantList &row, bool after, bool inclusive) const;
    QList<QVariantList> fetch(const Where &where, bool reversed, int limit) const;
    QList<QVariantList> fetchOnce(const Where &where, bool reversed, int limit) const;
    qint64 countRows(const Where &where) const;
    QVariantList readRow(const QVariantList &raw) const;
    QVariant bindValue(ColType type, const QVariant &v) const;
    int ordSlot(int column) const;
    void setSortKeys(QVariantList &row, bool onlyChanged) const;
    Row rowFor(const QStringList &fields, QVariantList row);
    void setWindow(QList<QVariantList> rows, int pos);
    void showFound(QList<QVariantList> rows, int limit);
    void positionAt(const QVariantList &row, bool notify = true);
    void calcFields(QVariantList &row);
    void scrolled();
    void masterChanged();
    QVariantList masterValues() const;
    std::optional<QVariantList> readByKey(const QVariantList &key) const;
    QVariantList keyOf(const QVariantList &row) const;
    void writeInsert();
    void writeUpdate();
    void releaseLock();
    void requireActive() const;
    bool isAtEnd(bool forward) const;

    Database &m_db;
    const TableDef *m_def;
    QList<Field> m_fields;
    QList<int> m_ordColumns;   // columns with a sort key, in column order
    State m_state = State::Inactive;
    QString m_indexName;
    QList<IndexColumn> m_indexColumns; // leading columns of the active index
    QString m_filterText;
    QString m_filterSql;
    QVariantList m_filterBinds;
    bool m_filtered = true;
    QVariantList m_rangeLow, m_rangeHigh;
    Table *m_master = nullptr;
    QStringList m_masterFields;
    QList<Table *> m_details;

    // Rows in index order around the current one: the columns, then the
    // calculated and look-up fields, then the sort keys as read.
    QList<QVariantList> m_window;
    int m_pos = -1;
    bool m_bof = true, m_eof = true;
    // Whether the window holds the opening's first (last) row: moving past
    // it needs no query.
    bool m_windowAtStart = false, m_windowAtEnd = false;
    bool m_windowUnread = false; // read by first() and not yet given to a grid
    QVariantList m_buffer;        // the row being edited or inserted
    QVariantList m_editKey;       // primary key of the row in edit, as read
    QList<bool> m_changed;        // columns set since the edit or insert began
    QString m_lockedKey;
    bool m_modified = false;
    QVariantList *m_calcRow = nullptr;
    mutable QHash<QString, QVariant> m_lookupCache;
};

} // namespace tvx::store
