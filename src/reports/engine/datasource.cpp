/*
 * Adapts a store cursor and an in-memory list of rows to the report engine's row calls. The cursor
 * source opens its cursor lazily in first(); the list source folds keys to lower case and answers
 * empty past the last row.
 */
#include "reports/engine/datasource.h"

#include "store/cursor.h"

namespace tvx::report {

void CursorSource::first()
{
    if (!m_cursor.isActive())
        m_cursor.open();
    m_cursor.first();
}

void CursorSource::next()
{
    m_cursor.next();
}

bool CursorSource::eof() const
{
    // A cursor never opened counts as exhausted, so eof() is true before first().
    return !m_cursor.isActive() || m_cursor.eof();
}

QVariant CursorSource::value(const QString &field) const
{
    return m_cursor.value(field);
}

void CursorSource::prior()
{
    m_cursor.prior();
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
    // With three rows, position 3 gives an invalid QVariant.
    if (m_pos >= m_rows.size())
        return {};
    return m_rows.at(m_pos).value(field.toLower());
}

} // namespace tvx::report
