#include "store/query.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <cmath>

namespace tvx::store {

Query::Query(Database &db, const QString &sql) : m_db(db)
{
    setSql(sql);
}

QString Query::portableSql(const QString &sql)
{
    static const QRegularExpression fileName(QStringLiteral("\"([A-Za-z_][A-Za-z0-9_]*)\\.[dD][bB]\""));
    QString out = sql;
    out.replace(fileName, QStringLiteral("\\1"));
    return out;
}

void Query::setSql(const QString &sql)
{
    close();
    m_sql = portableSql(sql);
}

void Query::setParam(const QString &name, const QVariant &value)
{
    const QString key = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    for (auto &p : m_params) {
        if (p.first.compare(key, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.append({key, value});
}

void Query::bindAll(QSqlQuery &q)
{
    for (const auto &p : std::as_const(m_params)) {
        QVariant v = p.second;
        ColType type = ColType::Text;
        switch (v.typeId()) {
        case QMetaType::QDate: type = ColType::Date; break;
        case QMetaType::QTime: type = ColType::Time; break;
        case QMetaType::Bool: type = ColType::Logical; break;
        case QMetaType::Double: type = ColType::Number; break;
        case QMetaType::Int:
        case QMetaType::LongLong: type = ColType::Integer; break;
        case QMetaType::QString: {
            // Texts follow the store's rule: trailing blanks go, empty is null.
            QString s = v.toString();
            while (!s.isEmpty() && s.back().isSpace())
                s.chop(1);
            v = s.isEmpty() ? QVariant() : QVariant(s);
            break;
        }
        default: break;
        }
        q.bindValue(p.first, toStorage(m_db.engine(), type, v));
    }
}

void Query::open()
{
    close();
    m_query = m_db.prepare(m_sql);
    bindAll(m_query);
    m_db.execPrepared(m_query);
    const QSqlRecord rec = m_query.record();
    for (int i = 0; i < rec.count(); ++i) {
        m_names << rec.fieldName(i);
        // A result column named like a column of a table of the query reads
        // with that column's type (SQLite keeps dates as text).
        bool typed = false;
        ColType type = ColType::Text;
        for (const TableDef &t : m_db.schema().tables) {
            const ColumnDef *c = t.column(rec.fieldName(i));
            if (c && m_sql.contains(t.name, Qt::CaseInsensitive)) {
                type = c->type;
                typed = true;
                break;
            }
        }
        m_types << type;
        m_typed << typed;
    }
    m_active = true;
    m_exhausted = false;
    first();
}

void Query::close()
{
    m_query = QSqlQuery();
    m_active = false;
    m_exhausted = true;
    m_names.clear();
    m_types.clear();
    m_typed.clear();
    m_rows.clear();
    m_pos = -1;
    m_bof = m_eof = true;
}

int Query::exec()
{
    close();
    QSqlQuery q = m_db.prepare(m_sql);
    bindAll(q);
    m_db.execPrepared(q);
    return q.numRowsAffected();
}

bool Query::fetchMore()
{
    if (m_exhausted)
        return false;
    if (!m_query.next()) {
        m_exhausted = true;
        m_query.finish();
        return false;
    }
    QVariantList row;
    for (int i = 0; i < m_names.size(); ++i) {
        const QVariant raw = m_query.value(i);
        row << (m_typed.at(i) ? fromStorage(m_types.at(i), raw) : (raw.isNull() ? QVariant() : raw));
    }
    m_rows << row;
    return true;
}

void Query::first()
{
    if (!m_active)
        return;
    if (m_rows.isEmpty())
        fetchMore();
    m_pos = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

void Query::next()
{
    if (!m_active || m_rows.isEmpty()) {
        m_eof = true;
        return;
    }
    if (m_pos + 1 >= m_rows.size() && !fetchMore()) {
        m_eof = true;
        return;
    }
    ++m_pos;
    m_bof = false;
}

void Query::prior()
{
    if (m_pos <= 0) {
        m_bof = true;
        return;
    }
    --m_pos;
    m_eof = false;
}

void Query::last()
{
    while (fetchMore()) {
    }
    m_pos = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
}

int Query::recordCount()
{
    while (fetchMore()) {
    }
    return int(m_rows.size());
}

int Query::fieldIndex(const QString &name) const
{
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant Query::value(int column) const
{
    if (m_pos < 0 || m_pos >= m_rows.size())
        return {};
    return m_rows.at(m_pos).value(column);
}

QVariant Query::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw StoreError(Condition::Other, QStringLiteral("Campo %1 não existe na consulta.").arg(name));
    return value(i);
}

bool Query::isNull(const QString &name) const
{
    const QVariant v = value(name);
    return !v.isValid() || v.isNull();
}

QString Query::asString(const QString &name) const
{
    const QVariant v = value(name);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("HH:mm"));
    return v.toString();
}

double Query::asFloat(const QString &name) const
{
    return value(name).toDouble();
}

int Query::asInteger(const QString &name) const
{
    return int(std::llround(value(name).toDouble()));
}

bool Query::asBoolean(const QString &name) const
{
    return fromStorage(ColType::Logical, value(name)).toBool();
}

QDate Query::asDate(const QString &name) const
{
    return fromStorage(ColType::Date, value(name)).toDate();
}

QTime Query::asTime(const QString &name) const
{
    return fromStorage(ColType::Time, value(name)).toTime();
}

} // namespace tvx::store
