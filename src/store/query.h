// A query with named parameters (":SeqPessoa"), browsed like an opening.
// Table names may be written as their old file names ("Processo.DB"); they
// are read as the bare table name. Its rows are read when it opens (one
// round trip, a statement prepared once per connection); they are a query's
// result, so a query over a large table should say what it wants in SQL.
// For the Brazilian order of a text column with a sort key, order by the key:
// "ORDER BY Nome_ord".
#pragma once

#include "store/cursor.h"
#include "store/database.h"

namespace tvx::store {

class Query : public Cursor {
public:
    explicit Query(Database &db, const QString &sql = {});

    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    void setParam(const QString &name, const QVariant &value);
    void clearParams() { m_params.clear(); }
    // The fields that identify a row, for keyValues() and gotoKey().
    void setKeyFields(const QStringList &fields) { m_keyFields = fields; }

    // Runs a SELECT and goes to its first row.
    void open() override;
    void close() override;
    bool isActive() const override { return m_active; }
    // Runs a statement that returns no rows; gives the rows it affected.
    int exec();

    void first() override;
    void next() override;
    void prior() override;
    void last() override;
    bool bof() const override { return m_bof; }
    bool eof() const override { return m_eof; }
    bool isEmpty() const override { return m_rows.isEmpty(); }
    bool isFirstRow() const override { return m_pos <= 0; }
    bool isLastRow() const override { return m_pos >= m_rows.size() - 1; }
    int recordCount() override { return int(m_rows.size()); }
    int recNo() const { return m_pos; }

    QStringList fieldNames() const override { return m_names; }
    bool hasField(const QString &name) const override { return fieldIndex(name) >= 0; }
    QVariant value(const QString &name) const override;
    QVariant value(int column) const;
    std::optional<ColType> knownFieldType(const QString &name) const override;

    QVariantList keyValues() const override;
    bool gotoKey(const QVariantList &key) override;

    QList<Row> readRows(const QStringList &fields, const Row *from, bool forward, int count) override;
    QList<Row> readRowsAt(const QStringList &fields, qint64 offset, int count) override;
    std::optional<std::pair<qint64, Row>> locateRow(const QStringList &fields, const QVariantList &key) override;

    // Old file names ("Processo.DB") become bare table names.
    static QString portableSql(const QString &sql);

private:
    int fieldIndex(const QString &name) const;
    QVariantList binds() const;
    Row rowAt(const QStringList &fields, qsizetype index) const;
    QVariantList keyOf(const QVariantList &row) const;

    Database &m_db;
    QString m_sql;          // as written, with :names
    QString m_positional;   // the same with '?' for each :name
    QStringList m_order;    // the :name of each '?', in order
    QList<QPair<QString, QVariant>> m_params;
    QStringList m_keyFields;
    bool m_active = false;
    QStringList m_names;
    QList<ColType> m_types;
    QList<bool> m_typed;
    QList<QVariantList> m_rows;
    int m_pos = -1;
    bool m_bof = true, m_eof = true;
};

} // namespace tvx::store
