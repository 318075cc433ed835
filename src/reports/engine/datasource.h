// Where a report's rows come from: an opening, a query, a list of rows or
// any iterator given as callbacks. The engine browses a source from first()
// until eof(); items read its current row by field name.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace tvx::store {
class Cursor;
class Table;
class Query;
} // namespace tvx::store

namespace tvx::report {

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual QVariant value(const QString &field) const = 0;
    // Sources that can step back let group footers print while the source
    // still stands on the last row of their group.
    virtual bool canStepBack() const { return false; }
    virtual void prior() {}
};

// A table opening or a query, browsed through the store's one cursor
// interface (its index, filter and master link for a table); opened when
// closed.
class CursorSource : public DataSource {
public:
    explicit CursorSource(store::Cursor &cursor) : m_cursor(cursor) {}
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &field) const override;
    bool canStepBack() const override { return true; }
    void prior() override;

private:
    store::Cursor &m_cursor;
};
using TableSource = CursorSource;
using QuerySource = CursorSource;

// Rows held in memory, field names case-insensitive.
class ListSource : public DataSource {
public:
    explicit ListSource(QList<QVariantMap> rows);
    void first() override { m_pos = 0; }
    void next() override
    {
        if (m_pos < m_rows.size())
            ++m_pos;
    }
    bool eof() const override { return m_pos >= m_rows.size(); }
    QVariant value(const QString &field) const override;
    bool canStepBack() const override { return true; }
    void prior() override
    {
        if (m_pos > 0)
            --m_pos;
    }
    int size() const { return int(m_rows.size()); }

private:
    QList<QVariantMap> m_rows;
    qsizetype m_pos = 0;
};

// A plain iterator given as callbacks. Without a prior callback, group
// footers print with the iterator already on the first row of the next
// group (or past the end); read the closing group's key with
// Report::groupValue() there.
class CallbackSource : public DataSource {
public:
    struct Callbacks {
        std::function<void()> first;
        std::function<void()> next;
        std::function<bool()> eof;
        std::function<QVariant(const QString &)> value;
        std::function<void()> prior; // optional
    };
    explicit CallbackSource(Callbacks c) : m_c(std::move(c)) {}
    void first() override { m_c.first(); }
    void next() override { m_c.next(); }
    bool eof() const override { return m_c.eof(); }
    QVariant value(const QString &field) const override { return m_c.value ? m_c.value(field) : QVariant(); }
    bool canStepBack() const override { return bool(m_c.prior); }
    void prior() override
    {
        if (m_c.prior)
            m_c.prior();
    }

private:
    Callbacks m_c;
};

} // namespace tvx::report
