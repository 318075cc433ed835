/*
 * Gives every cursor typed readers built on its one virtual value() lookup, so table and query
 * cursors convert a field the same way; a missing or null field reads as empty, zero, false or a
 * null date.
 */
#include "store/cursor.h"

#include "store/values.h"

#include <cmath>

namespace tvx::store {

bool Cursor::isNull(const QString &name) const
{
    const QVariant v = value(name);
    return !v.isValid() || v.isNull();
}

QString Cursor::asString(const QString &name) const
{
    const QVariant v = value(name);
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm"));
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Whole numbers below 1e15 print without decimals (3.0 gives "3"); any other value keeps
        // 15 significant digits, so 0.1 stays "0.1".
        return d == std::floor(d) && std::abs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    default: return v.toString();
    }
}

double Cursor::asFloat(const QString &name) const
{
    return value(name).toDouble();
}

int Cursor::asInteger(const QString &name) const
{
    // Rounded half away from zero: 2.5 gives 3, -2.5 gives -3.
    return int(std::llround(value(name).toDouble()));
}

// Typed or as an engine gives it (SQLite keeps dates as text, logicals as 0/1).
bool Cursor::asBoolean(const QString &name) const
{
    return fromStorage(ColType::Logical, value(name)).toBool();
}

QDate Cursor::asDate(const QString &name) const
{
    return fromStorage(ColType::Date, value(name)).toDate();
}

QTime Cursor::asTime(const QString &name) const
{
    return fromStorage(ColType::Time, value(name)).toTime();
}

} // namespace tvx::store
