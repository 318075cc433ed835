/*
 * Checks, converts and orders the values of table columns. normalizeValue turns what a user types
 * or the program passes into the one form each ColType keeps, and refuses anything else with a
 * StoreError. toStorage turns that form into what each engine is bound with, and fromStorage reads
 * the raw column back into the same form. keyText and compareValues then work on normalized
 * values: the first joins a key into one string, and the second orders two values with nulls
 * first.
 */
#include "store/values.h"

#include "store/collation.h"
#include "store/errors.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

namespace tvx::store {
namespace {

// Strips trailing whitespace only; leading spaces stay. For example, "Ana  " becomes "Ana".
QString rightTrimmed(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// Never returns. The message quotes at most the first 40 characters of the rejected value's text.
[[noreturn]] void badValue(const ColumnDef &column, const QVariant &value)
{
    throw StoreError(Condition::Other,
                     QStringLiteral("Valor inválido para o campo %1: \"%2\".").arg(column.name, value.toString().left(40)));
}

[[noreturn]] void refuse(const QString &message)
{
    throw StoreError(Condition::Other, message);
}

// Doubles hold every whole number up to 2^53; beyond it they round.
constexpr qint64 kExactWholeInt = qint64(1) << 53;

// QDate also takes years outside this span, so every date a column accepts is bounded here.
bool yearInRange(const QDate &d)
{
    return d.year() >= 1 && d.year() <= 9999;
}

QDate checkedDate(const ColumnDef &column, const QDate &d)
{
    if (!yearInRange(d))
        refuse(QStringLiteral("Data fora do intervalo permitido no campo %1: o ano vai de 1 a 9999.").arg(column.name));
    return d;
}

// Callers check the string's length first, so from + n stays inside it. Any non-digit gives -1,
// which makes the QDate or QTime built from it invalid when -1 lands on a month, day, hour, minute
// or second.
int digits(const QString &s, int from, int n)
{
    int v = 0;
    for (int i = from; i < from + n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// A date typed or handed by the program: one of the accepted forms and
// nothing else, or a timestamp whose time is a real time (its date is kept).
QDate parseInputDate(const QString &s)
{
    // The ISO form is read by position. An impossible day, such as the 30th of February, returns
    // an invalid date here instead of trying the other forms, so the caller refuses it.
    if (s.size() == 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-'))
        return QDate(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2));
    // Day-first forms. d/M/yyyy also takes one-digit days and months, such as 5/3/yyyy.
    for (const char *format : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(s, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    // A timestamp counts only when its whole text parses, including the time, either as ISO (with
    // a T and optional milliseconds) or with a space and seconds. Only the date is kept.
    if (s.size() > 10 && s.at(4) == QLatin1Char('-')) {
        const QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (dt.isValid())
            return dt.date();
        const QDateTime spaced = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (spaced.isValid())
            return spaced.date();
    }
    return {};
}

// The stored forms are read by position: a general parser is several times
// slower, and a row of the diary holds six dates and times.
QDate parseDate(const QString &s)
{
    // More lenient than parseInputDate. For a timestamp only the first ten characters are parsed,
    // so a malformed time part is ignored, and an unreadable value becomes null in fromStorage
    // instead of an error.
    if (s.size() == 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
        const QDate d(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2));
        if (d.isValid())
            return d;
    }
    for (const char *format : {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(s, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    // Timestamps written by other tools: keep the date part.
    if (s.size() > 10 && s.at(4) == QLatin1Char('-'))
        return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    return {};
}

QTime parseTime(const QString &s)
{
    // Tries the stored HH:mm:ss by position first. The formats below it also take a time without
    // seconds, one with milliseconds, and a one-digit hour.
    if (s.size() == 8 && s.at(2) == QLatin1Char(':') && s.at(5) == QLatin1Char(':')) {
        const QTime t(digits(s, 0, 2), digits(s, 3, 2), digits(s, 6, 2));
        if (t.isValid())
            return t;
    }
    for (const char *format : {"HH:mm:ss", "HH:mm", "HH:mm:ss.zzz", "H:mm"}) {
        const QTime t = QTime::fromString(s, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return {};
}

} // namespace

// A null or invalid input always gives a null QVariant. Each branch either returns the column's
// single form or throws, so a row never holds a value its column cannot store.
QVariant normalizeValue(const ColumnDef &column, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (column.type) {
    case ColType::Text:
    case ColType::Memo: {
        // Text is right-trimmed before it is stored, while Memo keeps its trailing spaces unless
        // it is all blank, in which case it becomes null.
        const QString s = column.type == ColType::Text ? rightTrimmed(value.toString()) : value.toString();
        if (s.isEmpty() || (column.type == ColType::Memo && rightTrimmed(s).isEmpty()))
            return {};
        // SQLite would keep it and PostgreSQL refuse it or cut the text there.
        if (s.contains(QChar(0)))
            refuse(QStringLiteral("O campo %1 não aceita o caractere nulo (código 0) no texto.").arg(column.name));
        return s;
    }
    case ColType::AutoInc:
    case ColType::Integer:
    case ColType::SmallInt: {
        // A blank string means null. Other values go through double, so "12.0" gives 12, while
        // "12.5" or "abc" is refused.
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok || d != std::floor(d))
            badValue(column, value);
        // SmallInt takes magnitudes up to 32767 and the other integer types up to 2147483647, so
        // the int() below cannot overflow.
        if (column.type == ColType::SmallInt ? std::abs(d) > 32767 : std::abs(d) > 2147483647.0)
            badValue(column, value);
        return int(d);
    }
    case ColType::Number:
    case ColType::Currency: {
        const auto tooBig = [&] {
            refuse(QStringLiteral("Número grande demais para o campo %1: acima de 9007199254740992 ele seria "
                                  "arredondado.")
                       .arg(column.name));
        };
        if (value.typeId() == QMetaType::QString) {
            QString s = value.toString().trimmed();
            if (s.isEmpty())
                return {};
            bool ok = false;
            double d = s.toDouble(&ok);
            // The C-locale form is tried first, then the Brazilian one. For example, "12,5" gives
            // 12.5 and "1.234,5" gives 1234.5.
            if (!ok)
                d = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(s, &ok);
            if (!ok || !std::isfinite(d)) // "nan" and "inf" read as numbers
                badValue(column, value);
            static const QRegularExpression whole(QStringLiteral("^[-+]?[0-9]+$"));
            // Whole-number strings are checked exactly, because the double above has already
            // rounded them. "9007199254740993" is refused, and so is a string too long for qint64,
            // where toLongLong fails.
            if (whole.match(s).hasMatch()) {
                bool exact = false;
                const qint64 n = s.toLongLong(&exact);
                if (!exact || n > kExactWholeInt || n < -kExactWholeInt)
                    tooBig();
            }
            return d;
        }
        // 64-bit integers are checked before the conversion to double, which would round them
        // silently.
        if (value.typeId() == QMetaType::LongLong) {
            const qint64 n = value.toLongLong();
            if (n > kExactWholeInt || n < -kExactWholeInt)
                tooBig();
        } else if (value.typeId() == QMetaType::ULongLong && value.toULongLong() > quint64(kExactWholeInt)) {
            tooBig();
        }
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            badValue(column, value);
        return d;
    }
    case ColType::Logical:
        // After trimming and lower-casing, only true/1/t and false/0/f are accepted. A string such
        // as "yes" is refused, and other types go through toBool.
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed().toLower();
            if (s.isEmpty())
                return {};
            if (s == QLatin1String("true") || s == QLatin1String("1") || s == QLatin1String("t"))
                return true;
            if (s == QLatin1String("false") || s == QLatin1String("0") || s == QLatin1String("f"))
                return false;
            badValue(column, value);
        }
        return value.toBool();
    case ColType::Date: {
        // An invalid QDate or QDateTime becomes null. A valid one still has its year checked
        // against 1 to 9999.
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().isValid() ? QVariant(checkedDate(column, value.toDate())) : QVariant();
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? QVariant(checkedDate(column, value.toDateTime().date())) : QVariant();
        const QString s = value.toString().trimmed();
        // "/  /" is an empty masked date entry and is kept as null.
        if (s.isEmpty() || s == QLatin1String("/  /"))
            return {};
        const QDate d = parseInputDate(s);
        if (!d.isValid())
            badValue(column, value);
        return checkedDate(column, d);
    }
    case ColType::Time: {
        // Milliseconds are dropped, so a QTime input keeps hour, minute and second only.
        if (value.typeId() == QMetaType::QTime)
            return value.toTime().isValid() ? QVariant(QTime(value.toTime().hour(), value.toTime().minute(),
                                                             value.toTime().second()))
                                            : QVariant();
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().time();
        const QString s = value.toString().trimmed();
        if (s.isEmpty())
            return {};
        const QTime t = parseTime(s);
        if (!t.isValid())
            badValue(column, value);
        return t;
    }
    case ColType::Graphic: {
        const QByteArray bytes = value.toByteArray();
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
    }
    // Reached only for a type that no case above handles; the value passes unchanged.
    return value;
}

QVariant toStorage(Engine engine, ColType type, const QVariant &value)
{
    // Null is bound as a typed null matching the column. On SQLite, Logical, Date and Time use the
    // same types their non-null values are bound with below.
    if (!value.isValid() || value.isNull()) {
        // Typed nulls keep PostgreSQL from guessing a parameter's type.
        switch (type) {
        case ColType::Text:
        case ColType::Memo:
            return QVariant(QMetaType::fromType<QString>());
        case ColType::Logical:
            return engine == Engine::SQLite ? QVariant(QMetaType::fromType<int>()) : QVariant(QMetaType::fromType<bool>());
        case ColType::Date:
            return engine == Engine::SQLite ? QVariant(QMetaType::fromType<QString>()) : QVariant(QMetaType::fromType<QDate>());
        case ColType::Time:
            return engine == Engine::SQLite ? QVariant(QMetaType::fromType<QString>()) : QVariant(QMetaType::fromType<QTime>());
        case ColType::Graphic:
            return QVariant(QMetaType::fromType<QByteArray>());
        case ColType::Number:
        case ColType::Currency:
            return QVariant(QMetaType::fromType<double>());
        default:
            return QVariant(QMetaType::fromType<int>());
        }
    }
    // SQLite gets dates as yyyy-MM-dd text, times as HH:mm:ss and logicals as 0/1. In these text
    // forms, string order matches date and time order.
    if (engine == Engine::SQLite) {
        switch (type) {
        case ColType::Date:
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case ColType::Time:
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        case ColType::Logical:
            return value.toBool() ? 1 : 0;
        default:
            return value;
        }
    }
    // PostgreSQL receives times as HH:mm:ss text; every other type passes unchanged.
    if (type == ColType::Time)
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    return value;
}

// The inverse of toStorage, and it accepts the forms either engine may return. Blank text, an
// unparsable date or time, and empty bytes all read as null, just as normalizeValue would store
// them.
QVariant fromStorage(ColType type, const QVariant &raw)
{
    if (!raw.isValid() || raw.isNull())
        return {};
    switch (type) {
    case ColType::Text:
    case ColType::Memo: {
        QString s = raw.toString();
        const QString trimmed = rightTrimmed(s);
        if (trimmed.isEmpty())
            return {};
        return type == ColType::Text ? trimmed : s;
    }
    case ColType::AutoInc:
    case ColType::Integer:
    case ColType::SmallInt:
        return raw.toInt();
    case ColType::Number:
    case ColType::Currency:
        return raw.toDouble();
    case ColType::Logical:
        // A logical stored as text reads as true only for "true", "t" or "1", ignoring case; any
        // other text reads as false.
        if (raw.typeId() == QMetaType::QString) {
            const QString s = raw.toString().toLower();
            return s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1");
        }
        return raw.toBool();
    case ColType::Date: {
        if (raw.typeId() == QMetaType::QDate)
            return raw;
        if (raw.typeId() == QMetaType::QDateTime)
            return raw.toDateTime().date();
        const QDate d = parseDate(raw.toString());
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case ColType::Time: {
        if (raw.typeId() == QMetaType::QTime)
            return raw;
        const QTime t = parseTime(raw.toString());
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case ColType::Graphic: {
        const QByteArray b = raw.toByteArray();
        return b.isEmpty() ? QVariant() : QVariant(b);
    }
    }
    return raw;
}

// Counts code points: each surrogate pair counts once, because its low half is subtracted. A
// character outside the BMP, two UTF-16 units, gives 1.
qsizetype characterCount(const QString &text)
{
    qsizetype n = text.size();
    for (QChar c : text)
        if (c.isLowSurrogate())
            --n;
    return n;
}

// Doubles use 17 significant digits, so distinct doubles give distinct texts. Parts are joined
// with U+001F, so the key {3, 2.5} gives "3", U+001F, "2.5". A null part is empty.
QString keyText(const QVariantList &keyValues)
{
    QStringList parts;
    for (const QVariant &v : keyValues) {
        if (!v.isValid() || v.isNull())
            parts << QString();
        else if (v.typeId() == QMetaType::Double)
            parts << QString::number(v.toDouble(), 'g', 17);
        else if (v.typeId() == QMetaType::QDate)
            parts << v.toDate().toString(Qt::ISODate);
        else if (v.typeId() == QMetaType::QTime)
            parts << v.toTime().toString(QStringLiteral("HH:mm:ss"));
        else
            parts << v.toString();
    }
    return parts.join(QChar(0x1F));
}

// Nulls are equal to each other and come before every other value. Text follows compareText,
// Logical puts false before true, and numeric types compare as doubles.
int compareValues(ColType type, const QVariant &a, const QVariant &b)
{
    const bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (type) {
    case ColType::Text:
    case ColType::Memo:
        return compareText(a.toString(), b.toString());
    case ColType::Date:
        return a.toDate() < b.toDate() ? -1 : (a.toDate() == b.toDate() ? 0 : 1);
    case ColType::Time:
        return a.toTime() < b.toTime() ? -1 : (a.toTime() == b.toTime() ? 0 : 1);
    case ColType::Logical:
        return int(a.toBool()) - int(b.toBool());
    case ColType::Graphic:
        return a.toByteArray() < b.toByteArray() ? -1 : (a.toByteArray() == b.toByteArray() ? 0 : 1);
    default: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    }
}

} // namespace tvx::store
