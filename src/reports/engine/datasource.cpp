#include "reports/engine/datasource.h"

#include "store/query.h"
#include "store/table.h"

namespace tvx::report {

void TableSource::first()
{
    if (!m_table.isActive())
        m_table.open();
    m_table.first();
}

void TableSource::next()
{
    m_table.next();
}

bool TableSource::eof() const
{
    return !m_table.isActive() || m_table.eof();
}

QVariant TableSource::value(const QString &field) const
{
    return m_table.value(field);
}

void TableSource::prior()
{
    m_table.prior();
}

void QuerySource::first()
{
    if (!m_query.isActive())
        m_query.open();
    m_query.first();
}

void QuerySource::next()
{
    m_query.next();
}

bool QuerySource::eof() const
{
    return !m_query.isActive() || m_query.eof();
}

QVariant QuerySource::value(const QString &field) const
{
    return m_query.value(field);
}

void QuerySource::prior()
{
    m_query.prior();
}

ListSource::ListSource(QList<QVariantMap> rows)
{
    // Keys folded once so that look-ups ignore case, as the store does.
    m_rows.reserve(rows.size());
    for (const QVariantMap &row : rows) {
        QVariantMap folded;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            folded.insert(it.key().toLower(), it.value());
        m_rows.append(folded);
    }
}

QVariant ListSource::value(const QString &field) const
{
    if (m_pos >= m_rows.size())
        return {};
    return m_rows.at(m_pos).value(field.toLower());
}

} // namespace tvx::report
