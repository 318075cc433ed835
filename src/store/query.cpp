/*
 * Runs one SQL statement with named parameters against a Database and keeps its whole result in
 * memory as a cursor. setSql() rewrites the text once into '?' form and records which name each
 * mark stands for. setParam() stores values by name, and binds() lines them up with the marks when
 * open() or exec() runs. open() reads every row in one select, types the columns it can match to
 * the schema, and goes to the first row; moves and grid reads then only index into that list, and
 * a row's position is its index.
 */
#include "store/query.h"

#include <QRegularExpression>

namespace tvx::store {

Query::Query(Database &db, const QString &sql) : m_db(db)
{
    setSql(sql);
}

QString Query::portableSql(const QString &sql)
{
    // The pattern takes a double-quoted name ending in .db, in any case, and keeps only the name
    // without the quotes: SELECT * FROM "Processo.DB" becomes SELECT * FROM Processo. A quoted
    // name starting with a digit is left as written.
    static const QRegularExpression fileName(QStringLiteral("\"([A-Za-z_][A-Za-z0-9_]*)\\.[dD][bB]\""));
    QString out = sql;
    out.replace(fileName, QStringLiteral("\\1"));
    return out;
}

void Query::setSql(const QString &sql)
{
    // Closing first drops the rows of the previous statement, so no rows outlive the SQL they came
    // from; the parameters are kept.
    close();
    m_sql = portableSql(sql);
    // Named parameters become positional ones, so that the statement can be
    // prepared once and kept; a name used twice is bound twice. Quoted texts
    // and names, and PostgreSQL's "::" casts, are left alone.
    m_positional.clear();
    m_order.clear();
    const QString &s = m_sql;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A quoted run is copied as is up to its closing quote, or to the end when it is never
        // closed. A doubled quote closes one run and opens the next, so 'it''s' still comes
        // through unchanged.
        if (c == u'\'' || c == u'"') {
            const qsizetype close = s.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? s.size() : close + 1;
            m_positional += s.mid(i, end - i);
            i = end - 1;
            continue;
        }
        // Both colons are copied and skipped together, so in x::text the second colon never starts
        // a parameter.
        if (c == u':' && i + 1 < s.size() && s.at(i + 1) == u':') {
            m_positional += QStringLiteral("::");
            ++i;
            continue;
        }
        // A name starts with a letter or underscore: WHERE A = :Seq OR B = :Seq gives two marks
        // and m_order {":Seq", ":Seq"}. A colon before a digit or a blank stays a colon.
        if (c == u':' && i + 1 < s.size() && (s.at(i + 1).isLetter() || s.at(i + 1) == u'_')) {
            qsizetype j = i + 1;
            while (j < s.size() && (s.at(j).isLetterOrNumber() || s.at(j) == u'_'))
                ++j;
            m_order << s.mid(i, j - i);
            m_positional += u'?';
            i = j - 1;
            continue;
        }
        m_positional += c;
    }
}

void Query::setParam(const QString &name, const QVariant &value)
{
    // Names are stored with their colon and matched case-insensitively, so "seqpessoa" and
    // ":SeqPessoa" set the same value, and a second call replaces the first.
    const QString key = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    for (auto &p : m_params) {
        if (p.first.compare(key, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.append({key, value});
}

QVariantList Query::binds() const
{
    // One value per mark, in m_order's order, so a name used twice is looked up twice. The Qt type
    // picks the column type handed to toStorage; any other type, an invalid QVariant included,
    // goes as Text.
    QVariantList out;
    for (const QString &name : m_order) {
        auto it = std::find_if(m_params.cbegin(), m_params.cend(),
                               [&](const auto &p) { return p.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (it == m_params.cend())
            throw StoreError(Condition::Other, QStringLiteral("A consulta não recebeu o parâmetro %1.").arg(name));
        QVariant v = it->second;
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
            // Trimming comes before the null-character check and the empty test: "Ana  " binds as
            // "Ana", and "   " binds as null.
            while (!s.isEmpty() && s.back().isSpace())
                s.chop(1);
            if (s.contains(QChar(0)))
                throw StoreError(Condition::Other,
                                 QStringLiteral("O parâmetro %1 não aceita o caractere nulo (código 0) no texto.")
                                     .arg(name.mid(1)));
            v = s.isEmpty() ? QVariant() : QVariant(s);
            break;
        }
        default: break;
        }
        out << toStorage(m_db.engine(), type, v);
    }
    return out;
}

void Query::open()
{
    close();
    QStringList names;
    const QList<QVariantList> raw = m_db.select(m_positional, binds(), &names);
    for (const QString &name : std::as_const(names)) {
        m_names << name;
        // A result column named like a column of a table of the query reads
        // with that column's type (SQLite keeps dates as text).
        bool typed = false;
        ColType type = ColType::Text;
        // The first table in schema order that has a column of this name, and whose name occurs
        // anywhere in the statement text (a case-insensitive substring search), sets the type.
        // Otherwise the column stays untyped.
        for (const TableDef &t : m_db.schema().tables) {
            const ColumnDef *c = t.column(name);
            if (c && m_sql.contains(t.name, Qt::CaseInsensitive)) {
                type = c->type;
                typed = true;
                break;
            }
        }
        m_types << type;
        m_typed << typed;
    }
    m_rows.reserve(raw.size());
    for (const QVariantList &r : raw) {
        QVariantList row;
        row.reserve(r.size());
        for (qsizetype i = 0; i < r.size(); ++i) {
            const QVariant &v = r.at(i);
            // Typed values go through fromStorage for their column type. Untyped ones are passed
            // on, with the engine's null made an invalid QVariant.
            row << (m_typed.at(i) ? fromStorage(m_types.at(i), v) : (v.isNull() ? QVariant() : v));
        }
        m_rows << std::move(row);
    }
    m_active = true;
    first();
}

void Query::close()
{
    m_active = false;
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
    return m_db.execute(m_positional, binds());
}

// With rows, the cursor sits on row 0 with bof set and eof clear. An empty result leaves the
// position at -1 and both flags set.
void Query::first()
{
    if (!m_active)
        return;
    m_pos = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

// At the last row only eof is set, and the position stays on that row.
void Query::next()
{
    if (!m_active || m_pos + 1 >= m_rows.size()) {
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
    if (!m_active)
        return;
    // The position is size - 1, so -1 for an empty result. eof is set at the last row, as bof is
    // at the first row in first().
    m_pos = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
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

std::optional<ColType> Query::knownFieldType(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0 || !m_typed.at(i))
        return std::nullopt;
    return m_types.at(i);
}

QVariantList Query::keyOf(const QVariantList &row) const
{
    QVariantList key;
    // A key field absent from the result contributes null. With no key fields the key is an empty
    // list, which every row matches in gotoKey().
    for (const QString &f : m_keyFields) {
        const int i = fieldIndex(f);
        key << (i < 0 ? QVariant() : row.value(i));
    }
    return key;
}

QVariantList Query::keyValues() const
{
    if (m_pos < 0 || m_pos >= m_rows.size())
        return {};
    return keyOf(m_rows.at(m_pos));
}

bool Query::gotoKey(const QVariantList &key)
{
    // Linear scan over the rows in memory; the first row whose key list compares equal wins.
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (keyOf(m_rows.at(i)) == key) {
            m_pos = int(i);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

Cursor::Row Query::rowAt(const QStringList &fields, qsizetype index) const
{
    const QVariantList &row = m_rows.at(index);
    Row out;
    for (const QString &f : fields) {
        const int i = fieldIndex(f);
        out.values << (i < 0 ? QVariant() : row.value(i));
    }
    out.key = keyOf(row);
    out.position = {qint64(index)};
    return out;
}

QList<Cursor::Row> Query::readRows(const QStringList &fields, const Row *from, bool forward, int count)
{
    const qsizetype n = m_rows.size();
    qsizetype begin, end;
    // Forward reads start after from's index; backward reads end before it and still give rows in
    // ascending order. With 100 rows, from at 50 and count 20, a backward read gives rows 30 to
    // 49; without from it gives the last 20.
    if (forward) {
        begin = from ? from->position.value(0).toLongLong() + 1 : 0;
        end = std::min(n, begin + count);
    } else {
        end = from ? from->position.value(0).toLongLong() : n;
        begin = std::max<qsizetype>(0, end - count);
    }
    QList<Row> out;
    for (qsizetype i = std::max<qsizetype>(0, begin); i < end; ++i)
        out << rowAt(fields, i);
    return out;
}

QList<Cursor::Row> Query::readRowsAt(const QStringList &fields, qint64 offset, int count)
{
    QList<Row> out;
    for (qsizetype i = qsizetype(offset); i < m_rows.size() && i < offset + count; ++i)
        out << rowAt(fields, i);
    return out;
}

std::optional<std::pair<qint64, Cursor::Row>> Query::locateRow(const QStringList &fields, const QVariantList &key)
{
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (keyOf(m_rows.at(i)) == key)
            return std::make_pair(qint64(i), rowAt(fields, i));
    return std::nullopt;
}

} // namespace tvx::store
