#include "store/table.h"

#include "store/ddl.h"
#include "store/filter.h"
#include "store/locks.h"
#include "store/log.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace tvx::store {
namespace {

// Rows read at a time: a screenful of a grid and one more, so that showing
// a screen and learning whether more follow takes one read.
constexpr int kWindow = 41;
// Rows read when going to a row found by key; the next read continues.
constexpr int kPositionRows = 16;



bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

} // namespace

void Table::Where::add(const QString &sql, const QVariantList &values)
{
    parts << sql;
    binds << values;
}

QString Table::Where::sql() const
{
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

Table::Table(Database &db, const QString &tableName) : m_db(db), m_def(&db.tableDef(tableName))
{
    for (qsizetype i = 0; i < m_def->columns.size(); ++i)
        m_fields.append({m_def->columns.at(i).name, m_def->columns.at(i).type, int(i), {}, {}, {}, {}});
    m_indexColumns = primaryColumns();
}

QList<IndexColumn> Table::primaryColumns() const
{
    QList<IndexColumn> cols;
    for (const QString &k : m_def->primaryKey)
        cols.append({m_def->column(k)->name, false});
    return cols;
}

Table::~Table()
{
    try {
        close();
    } catch (const StoreError &e) {
        qCWarning(lcStore) << "fechar" << m_def->name << "falhou:" << e.detail();
    }
    if (m_master)
        m_master->m_details.removeAll(this);
    for (Table *d : std::as_const(m_details))
        d->m_master = nullptr;
}

// ---- opening ---------------------------------------------------------------

void Table::open()
{
    if (isActive())
        return;
    m_state = State::Browse;
    try {
        first();
    } catch (...) {
        m_state = State::Inactive;
        throw;
    }
}

void Table::close()
{
    if (!isActive())
        return;
    if (beforeClose)
        beforeClose(*this);
    if (isEditing())
        cancel();
    releaseLock();
    m_state = State::Inactive;
    m_window.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    m_lookupCache.clear();
    for (Table *d : std::as_const(m_details))
        if (d->isActive())
            d->masterChanged();
}

void Table::requireActive() const
{
    if (!isActive())
        throw StoreError(Condition::Other, QStringLiteral("A tabela %1 não está aberta.").arg(m_def->name));
}

// ---- index, filter, range, master ------------------------------------------

void Table::setIndexName(const QString &name)
{
    QList<IndexColumn> cols = primaryColumns();
    if (!name.isEmpty()) {
        const IndexDef *index = m_def->index(name);
        if (!index)
            throw StoreError(Condition::Other,
                             QStringLiteral("Índice %1 não existe na tabela %2.").arg(name, m_def->name));
        cols = index->columns;
    }
    m_indexName = name;
    m_indexColumns = cols;
    if (isActive() && !isEditing())
        positionAt(m_window.isEmpty() ? QVariantList() : currentRow());
}

void Table::setIndexFields(const QStringList &columns)
{
    // An index whose leading columns are these, if declared; else the columns themselves.
    for (const IndexDef &index : m_def->indexes) {
        if (index.columns.size() < columns.size())
            continue;
        bool match = true;
        for (qsizetype i = 0; i < columns.size() && match; ++i)
            match = index.columns.at(i).name.compare(columns.at(i), Qt::CaseInsensitive) == 0;
        if (match) {
            setIndexName(index.name);
            return;
        }
    }
    QList<IndexColumn> cols;
    for (const QString &c : columns) {
        const ColumnDef *def = m_def->column(c);
        if (!def)
            throw StoreError(Condition::Other, QStringLiteral("Campo %1 não existe na tabela %2.").arg(c, m_def->name));
        cols.append({def->name, false});
    }
    m_indexName.clear();
    m_indexColumns = cols;
    if (isActive() && !isEditing())
        positionAt(m_window.isEmpty() ? QVariantList() : currentRow());
}

QStringList Table::indexFields() const
{
    QStringList names;
    for (const IndexColumn &c : orderColumns())
        names << c.name;
    return names;
}

QList<IndexColumn> Table::orderColumns() const
{
    IndexDef index;
    index.columns = m_indexColumns;
    return fullIndexColumns(*m_def, &index);
}

void Table::setFilter(const QString &expression)
{
    const SqlCondition condition = translateFilter(expression, *m_def); // throws before anything changes
    m_filterText = expression;
    m_filterSql = condition.sql;
    m_filterBinds.clear();
    for (const BoundValue &b : condition.binds)
        m_filterBinds << bindValue(b.type, b.value);
    if (isActive() && !isEditing())
        first();
}

void Table::setFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (isActive() && !isEditing())
        first();
}

void Table::setRange(const QVariantList &low, const QVariantList &high)
{
    if (low.size() != high.size() || low.size() > m_indexColumns.size())
        throw StoreError(Condition::Other, QStringLiteral("Faixa inválida para o índice da tabela %1.").arg(m_def->name));
    m_rangeLow = low;
    m_rangeHigh = high;
    if (isActive() && !isEditing())
        first();
}

void Table::cancelRange()
{
    m_rangeLow.clear();
    m_rangeHigh.clear();
    if (isActive() && !isEditing())
        first();
}

void Table::setMaster(Table *master, const QStringList &masterFields)
{
    clearMaster();
    if (!master)
        return;
    if (masterFields.size() > m_indexColumns.size())
        throw StoreError(Condition::Other,
                         QStringLiteral("O índice ativo de %1 não tem os campos da ligação.").arg(m_def->name));
    for (const QString &f : masterFields)
        master->requireField(f);
    m_master = master;
    m_masterFields = masterFields;
    master->m_details.append(this);
    if (isActive() && !isEditing())
        first();
}

void Table::clearMaster()
{
    if (m_master)
        m_master->m_details.removeAll(this);
    m_master = nullptr;
    m_masterFields.clear();
}

QVariantList Table::masterValues() const
{
    QVariantList values;
    if (!m_master || !m_master->isActive())
        return values;
    for (const QString &f : m_masterFields)
        values << ((m_master->m_window.isEmpty() && !m_master->isEditing()) ? QVariant() : m_master->value(f));
    return values;
}

void Table::masterChanged()
{
    if (isEditing())
        return; // the screen decides what happens to a pending edit
    first();
}

// ---- SQL building ------------------------------------------------------------

QVariant Table::bindValue(ColType type, const QVariant &v) const
{
    return toStorage(m_db.engine(), type, v);
}

QString Table::selectList() const
{
    QStringList names;
    for (const ColumnDef &c : m_def->columns)
        names << c.name;
    return names.join(QStringLiteral(", "));
}

QString Table::orderBy(bool reversed) const
{
    QStringList terms;
    for (const IndexColumn &c : orderColumns())
        terms << m_db.orderTerm(c.name, c.descending != reversed);
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

Table::Where Table::baseWhere() const
{
    Where w;
    if (m_filtered && !m_filterSql.isEmpty())
        w.add(QLatin1Char('(') + m_filterSql + QLatin1Char(')'), m_filterBinds);
    for (qsizetype i = 0; i < m_rangeLow.size(); ++i) {
        const IndexColumn &c = m_indexColumns.at(i);
        const ColType type = m_def->column(c.name)->type;
        const ColumnDef &col = *m_def->column(c.name);
        const QVariant lo = normalizeValue(col, m_rangeLow.at(i)), hi = normalizeValue(col, m_rangeHigh.at(i));
        if (isNullValue(lo) && isNullValue(hi))
            w.add(c.name + QStringLiteral(" IS NULL"));
        else if (compareValues(type, lo, hi) == 0)
            w.add(c.name + QStringLiteral(" = ?"), {bindValue(type, lo)});
        else {
            if (!isNullValue(lo))
                w.add(c.name + QStringLiteral(" >= ?"), {bindValue(type, lo)});
            if (!isNullValue(hi))
                w.add(QStringLiteral("(%1 IS NULL OR %1 <= ?)").arg(c.name), {bindValue(type, hi)});
        }
    }
    if (m_master) {
        const QVariantList values = masterValues();
        for (qsizetype i = 0; i < values.size(); ++i) {
            const ColumnDef &col = *m_def->column(m_indexColumns.at(i).name);
            const QVariant v = normalizeValue(col, values.at(i));
            if (isNullValue(v))
                w.add(QStringLiteral("1 = 0")); // a master without key has no details
            else
                w.add(col.name + QStringLiteral(" = ?"), {bindValue(col.type, v)});
        }
        if (values.isEmpty())
            w.add(QStringLiteral("1 = 0"));
    }
    return w;
}

// Rows strictly after (or before) the given row in index order; with
// inclusive, the row itself too. Nulls are the smallest values.
void Table::addKeysetCondition(Where &w, const QVariantList &row, bool after, bool inclusive) const
{
    const QList<IndexColumn> cols = orderColumns();
    QStringList eqChain;
    QVariantList eqBinds;
    QStringList alternatives;
    QVariantList altBinds;
    for (qsizetype i = 0; i < cols.size(); ++i) {
        const IndexColumn &c = cols.at(i);
        const ColumnDef &col = *m_def->column(c.name);
        const QVariant v = row.value(m_def->columnIndex(c.name));
        const bool greater = after != c.descending; // moving towards larger values
        QString beyond;
        QVariantList beyondBinds;
        if (isNullValue(v)) {
            beyond = greater ? c.name + QStringLiteral(" IS NOT NULL") : QString();
        } else if (greater) {
            beyond = c.name + QStringLiteral(" > ?");
            beyondBinds << bindValue(col.type, v);
        } else {
            beyond = QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(c.name);
            beyondBinds << bindValue(col.type, v);
        }
        if (!beyond.isEmpty()) {
            QStringList term = eqChain;
            term << beyond;
            alternatives << QLatin1Char('(') + term.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            altBinds << eqBinds << beyondBinds;
        }
        if (isNullValue(v)) {
            eqChain << c.name + QStringLiteral(" IS NULL");
        } else {
            eqChain << c.name + QStringLiteral(" = ?");
            eqBinds << bindValue(col.type, v);
        }
    }
    if (inclusive) {
        alternatives << QLatin1Char('(') + eqChain.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        altBinds << eqBinds;
    }
    if (alternatives.isEmpty()) {
        w.add(QStringLiteral("1 = 0"));
        return;
    }
    // A bound on the leading column lets the engine range-scan the index.
    const IndexColumn &lead = cols.first();
    const QVariant leadValue = row.value(m_def->columnIndex(lead.name));
    if (!isNullValue(leadValue)) {
        const bool greater = after != lead.descending;
        const ColType type = m_def->column(lead.name)->type;
        if (greater) {
            w.add(lead.name + QStringLiteral(" >= ?"), {bindValue(type, leadValue)});
        } else {
            // "<= ? OR IS NULL" would stop the engine from range-scanning.
            w.nullTailPart = int(w.parts.size());
            w.nullTailBind = int(w.binds.size());
            w.nullTailColumn = lead.name;
            w.add(lead.name + QStringLiteral(" <= ?"), {bindValue(type, leadValue)});
        }
    }
    w.add(QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'), altBinds);
}

QVariantList Table::readRow(const QSqlQuery &q) const
{
    QVariantList row;
    row.reserve(m_fields.size());
    for (qsizetype i = 0; i < m_def->columns.size(); ++i)
        row << fromStorage(m_def->columns.at(i).type, q.value(int(i)));
    for (qsizetype i = m_def->columns.size(); i < m_fields.size(); ++i)
        row << QVariant();
    return row;
}

QList<QVariantList> Table::fetch(const Where &where, bool reversed, int limit) const
{
    QList<QVariantList> rows = fetchOnce(where, reversed, limit);
    if (where.nullTailPart >= 0 && (limit <= 0 || rows.size() < limit)) {
        // The rows whose leading column is empty come after the others here.
        Where tail = where;
        tail.parts[tail.nullTailPart] = where.nullTailColumn + QStringLiteral(" IS NULL");
        tail.binds.removeAt(tail.nullTailBind);
        tail.nullTailPart = -1;
        QList<QVariantList> more = fetchOnce(tail, reversed, limit <= 0 ? 0 : limit - int(rows.size()));
        if (reversed)
            rows = more + rows;
        else
            rows += more;
    }
    return rows;
}

QList<QVariantList> Table::fetchOnce(const Where &where, bool reversed, int limit) const
{
    QString sql = QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ") + m_def->name + where.sql()
                  + orderBy(reversed);
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    QSqlQuery q = m_db.exec(sql, where.binds);
    QList<QVariantList> rows;
    while (q.next())
        rows << readRow(q);
    if (reversed)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

// ---- window and position -----------------------------------------------------

const QVariantList &Table::currentRow() const
{
    static const QVariantList empty;
    if (m_calcRow)
        return *m_calcRow;
    if (isEditing())
        return m_buffer;
    if (m_pos < 0 || m_pos >= m_window.size())
        return empty;
    return m_window.at(m_pos);
}

void Table::calcFields(QVariantList &row)
{
    if (m_fields.size() == m_def->columns.size())
        return;
    m_calcRow = &row;
    try {
        for (qsizetype i = m_def->columns.size(); i < m_fields.size(); ++i) {
            const Field &f = m_fields.at(i);
            if (f.lookupTable.isEmpty())
                continue;
            const QVariant key = row.value(m_def->columnIndex(f.lookupKey));
            if (isNullValue(key)) {
                row[i] = QVariant();
                continue;
            }
            const QString cacheKey = f.name + QChar(0x1F) + keyText({key});
            auto it = m_lookupCache.find(cacheKey);
            if (it == m_lookupCache.end()) {
                const TableDef &other = m_db.tableDef(f.lookupTable);
                const ColumnDef *keyCol = other.column(f.lookupTableKey);
                const ColumnDef *resCol = other.column(f.lookupResult);
                QSqlQuery q = m_db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                            .arg(resCol->name, other.name, keyCol->name),
                                        {bindValue(keyCol->type, normalizeValue(*keyCol, key))});
                it = m_lookupCache.insert(cacheKey, q.next() ? fromStorage(resCol->type, q.value(0)) : QVariant());
            }
            row[i] = it.value();
        }
        if (onCalcFields)
            onCalcFields(*this);
    } catch (...) {
        m_calcRow = nullptr;
        throw;
    }
    m_calcRow = nullptr;
}

void Table::setWindow(QList<QVariantList> rows, int pos)
{
    m_window = std::move(rows);
    m_pos = m_window.isEmpty() ? -1 : std::clamp(pos, 0, int(m_window.size()) - 1);
    if (m_pos >= 0)
        calcFields(m_window[m_pos]);
}

void Table::scrolled()
{
    if (afterScroll)
        afterScroll(*this);
    for (Table *d : std::as_const(m_details))
        if (d->isActive())
            d->masterChanged();
}

void Table::first()
{
    requireActive();
    if (isEditing())
        post();
    setWindow(fetch(baseWhere(), false, kWindow), 0);
    m_bof = true;
    m_eof = m_window.isEmpty();
    scrolled();
}

void Table::last()
{
    requireActive();
    if (isEditing())
        post();
    QList<QVariantList> rows = fetch(baseWhere(), true, kWindow);
    setWindow(rows, int(rows.size()) - 1);
    m_eof = true;
    m_bof = m_window.isEmpty();
    scrolled();
}

void Table::next()
{
    requireActive();
    if (isEditing())
        post();
    if (m_window.isEmpty()) {
        m_eof = true;
        return;
    }
    if (m_pos + 1 < m_window.size()) {
        ++m_pos;
        calcFields(m_window[m_pos]);
        m_bof = false;
        scrolled();
        return;
    }
    Where w = baseWhere();
    addKeysetCondition(w, m_window.at(m_pos), true, false);
    QList<QVariantList> rows = fetch(w, false, kWindow);
    if (rows.isEmpty()) {
        m_eof = true;
        return;
    }
    setWindow(rows, 0);
    m_bof = false;
    m_eof = false;
    scrolled();
}

void Table::prior()
{
    requireActive();
    if (isEditing())
        post();
    if (m_window.isEmpty()) {
        m_bof = true;
        return;
    }
    if (m_pos > 0) {
        --m_pos;
        calcFields(m_window[m_pos]);
        m_eof = false;
        scrolled();
        return;
    }
    Where w = baseWhere();
    addKeysetCondition(w, m_window.at(m_pos), false, false);
    QList<QVariantList> rows = fetch(w, true, kWindow);
    if (rows.isEmpty()) {
        m_bof = true;
        return;
    }
    setWindow(rows, int(rows.size()) - 1);
    m_bof = false;
    m_eof = false;
    scrolled();
}

bool Table::isAtEnd(bool forward) const
{
    if (!isActive() || m_window.isEmpty() || m_state == State::Insert)
        return true;
    if (forward ? m_pos + 1 < m_window.size() : m_pos > 0)
        return false; // the window holds a neighbour on that side
    // Reached by first() or last(), or by stepping past that end: known
    // without a read (which, under a filter, may pass many rows to find none).
    if (forward ? m_eof : m_bof)
        return true;
    Where w = baseWhere();
    addKeysetCondition(w, m_window.at(m_pos), forward, false);
    return fetch(w, !forward, 1).isEmpty();
}

int Table::moveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !m_eof) {
        next();
        if (!m_eof) {
            ++moved;
            --distance;
        }
    }
    while (distance < 0 && !m_bof) {
        prior();
        if (!m_bof) {
            --moved;
            ++distance;
        }
    }
    return moved;
}

int Table::recordCount()
{
    requireActive();
    const Where w = baseWhere();
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT COUNT(*) FROM ") + m_def->name + w.sql(), w.binds);
    return q.next() ? q.value(0).toInt() : 0;
}

// Places the window at the given row, or at the nearest one after it (the
// last row when nothing follows). Rows before it are read when prior()
// reaches them.
void Table::positionAt(const QVariantList &row, bool notify)
{
    if (row.isEmpty()) {
        first();
        return;
    }
    Where after = baseWhere();
    addKeysetCondition(after, row, true, true);
    QList<QVariantList> rows = fetch(after, false, kPositionRows);
    if (rows.isEmpty()) {
        last();
        return;
    }
    setWindow(rows, 0);
    m_bof = false;
    m_eof = false;
    if (notify)
        scrolled();
}

void Table::refresh()
{
    requireActive();
    if (isEditing())
        return;
    m_lookupCache.clear();
    positionAt(m_window.isEmpty() ? QVariantList() : m_window.at(m_pos));
}

void Table::reloadAround()
{
    positionAt(m_buffer);
}

// ---- searching ---------------------------------------------------------------

bool Table::findKey(const QVariantList &values)
{
    requireActive();
    if (isEditing())
        post();
    if (values.size() > m_indexColumns.size())
        throw StoreError(Condition::Other, QStringLiteral("Valores demais para o índice de %1.").arg(m_def->name));
    const QList<IndexColumn> cols = orderColumns();
    Where w = baseWhere();
    for (qsizetype i = 0; i < values.size(); ++i) {
        const ColumnDef &col = *m_def->column(cols.at(i).name);
        const QVariant v = normalizeValue(col, values.at(i));
        if (isNullValue(v))
            w.add(col.name + QStringLiteral(" IS NULL"));
        else
            w.add(col.name + QStringLiteral(" = ?"), {bindValue(col.type, v)});
    }
    // The rows with the key are contiguous in the index order, so they can
    // be the window itself: next() continues from the last of them.
    QList<QVariantList> found = fetch(w, false, kPositionRows);
    if (found.isEmpty())
        return false;
    showFound(std::move(found));
    return true;
}

void Table::showFound(QList<QVariantList> rows)
{
    setWindow(std::move(rows), 0);
    m_bof = false;
    m_eof = false;
    scrolled();
}

void Table::findNearest(const QVariantList &values)
{
    requireActive();
    if (isEditing())
        post();
    // A row holding the values in the leading columns and the smallest of
    // everything else, so that the keyset bound starts right before them.
    QVariantList probe;
    for (qsizetype i = 0; i < m_def->columns.size(); ++i)
        probe << QVariant();
    const QList<IndexColumn> cols = orderColumns();
    if (values.size() > cols.size())
        throw StoreError(Condition::Other, QStringLiteral("Valores demais para o índice de %1.").arg(m_def->name));
    for (qsizetype i = 0; i < values.size(); ++i) {
        const ColumnDef &col = *m_def->column(cols.at(i).name);
        probe[m_def->columnIndex(col.name)] = normalizeValue(col, values.at(i));
    }
    // Remaining columns: in ascending order null is smallest, so the probe
    // sits before every row with those leading values; a descending column
    // needs the largest value instead, which no probe can hold, so compare on
    // the leading columns only.
    Where w = baseWhere();
    QStringList alternatives;
    QVariantList binds;
    QStringList eqChain;
    QVariantList eqBinds;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const IndexColumn &c = cols.at(i);
        const ColumnDef &col = *m_def->column(c.name);
        const QVariant v = probe.at(m_def->columnIndex(c.name));
        QString beyond;
        if (isNullValue(v))
            beyond = c.descending ? QString() : c.name + QStringLiteral(" IS NOT NULL");
        else
            beyond = c.descending ? QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(c.name) : c.name + QStringLiteral(" > ?");
        if (!beyond.isEmpty()) {
            QStringList term = eqChain;
            term << beyond;
            alternatives << QLatin1Char('(') + term.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            binds << eqBinds;
            if (!isNullValue(v))
                binds << bindValue(col.type, v);
        }
        if (isNullValue(v))
            eqChain << c.name + QStringLiteral(" IS NULL");
        else {
            eqChain << c.name + QStringLiteral(" = ?");
            eqBinds << bindValue(col.type, v);
        }
    }
    if (!eqChain.isEmpty()) {
        alternatives << QLatin1Char('(') + eqChain.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        binds << eqBinds;
        w.add(QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'), binds);
        // A bound on the leading column lets the engine range-scan the index.
        const IndexColumn &lead = cols.first();
        const QVariant leadValue = probe.at(m_def->columnIndex(lead.name));
        if (!lead.descending && !isNullValue(leadValue))
            w.add(lead.name + QStringLiteral(" >= ?"), {bindValue(m_def->column(lead.name)->type, leadValue)});
    }
    // Everything at or after the values, in index order: a window as it stands.
    QList<QVariantList> found = fetch(w, false, kPositionRows);
    if (found.isEmpty()) {
        last();
        return;
    }
    showFound(std::move(found));
}

bool Table::locate(const QStringList &columns, const QVariantList &values, LocateOptions options)
{
    requireActive();
    if (isEditing())
        post();
    if (columns.size() != values.size())
        throw StoreError(Condition::Other, QStringLiteral("Localização com campos e valores em número diferente."));
    Where w = baseWhere();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const ColumnDef *col = m_def->column(columns.at(i));
        if (!col)
            throw StoreError(Condition::Other,
                             QStringLiteral("Campo %1 não existe na tabela %2.").arg(columns.at(i), m_def->name));
        const QVariant v = normalizeValue(*col, values.at(i));
        if (isNullValue(v)) {
            w.add(col->name + QStringLiteral(" IS NULL"));
            continue;
        }
        if (col->isText()) {
            QString text = v.toString();
            QString lhs = col->name;
            if (options.caseInsensitive) {
                lhs = QStringLiteral("tvx_lower(%1)").arg(col->name);
                text = text.toLower();
            }
            if (options.partialKey)
                w.add(QStringLiteral("substr(%1, 1, %2) = ?").arg(lhs).arg(text.size()), {text});
            else
                w.add(lhs + QStringLiteral(" = ?"), {text});
        } else {
            w.add(col->name + QStringLiteral(" = ?"), {bindValue(col->type, v)});
        }
    }
    const QList<QVariantList> found = fetch(w, false, 1);
    if (found.isEmpty())
        return false;
    positionAt(found.first());
    return true;
}

QVariantList Table::keyOf(const QVariantList &row) const
{
    QVariantList key;
    for (const QString &k : m_def->primaryKey)
        key << row.value(m_def->columnIndex(k));
    return key;
}

QVariantList Table::keyValues() const
{
    return keyOf(currentRow());
}

bool Table::gotoKey(const QVariantList &key)
{
    return locate(m_def->primaryKey, key, {});
}

std::optional<QVariantList> Table::readByKey(const QVariantList &key) const
{
    Where w;
    for (qsizetype i = 0; i < m_def->primaryKey.size(); ++i) {
        const ColumnDef &col = *m_def->column(m_def->primaryKey.at(i));
        if (isNullValue(key.value(i)))
            w.add(col.name + QStringLiteral(" IS NULL"));
        else
            w.add(col.name + QStringLiteral(" = ?"), {bindValue(col.type, key.at(i))});
    }
    const QList<QVariantList> rows = fetch(w, false, 1);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// ---- editing -----------------------------------------------------------------

void Table::insert()
{
    requireActive();
    if (isEditing())
        post();
    if (beforeInsert)
        beforeInsert(*this);
    m_buffer.clear();
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        m_buffer << QVariant();
    m_editKey.clear();
    m_changed.fill(false, m_def->columns.size());
    m_state = State::Insert;
    m_modified = false;
    try {
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        m_state = State::Browse;
        throw;
    }
    calcFields(m_buffer);
    if (afterInsert)
        afterInsert(*this);
    for (Table *d : std::as_const(m_details))
        if (d->isActive())
            d->masterChanged();
}

void Table::append()
{
    insert();
}

void Table::edit()
{
    requireActive();
    if (isEditing())
        return;
    if (m_window.isEmpty())
        throw StoreError(Condition::Other, QStringLiteral("Não há registro para alterar."));
    if (beforeEdit)
        beforeEdit(*this);
    const QVariantList key = keyOf(m_window.at(m_pos));
    const QString lockKey = keyText(key);
    m_db.locks().acquire(m_def->name, lockKey);
    std::optional<QVariantList> fresh;
    try {
        fresh = readByKey(key);
    } catch (...) {
        m_db.locks().release(m_def->name, lockKey);
        throw;
    }
    if (!fresh) {
        m_db.locks().release(m_def->name, lockKey);
        throw StoreError(Condition::DeletedBeforeEdit, QStringLiteral("Registro foi excluído por outro usuário."));
    }
    m_lockedKey = lockKey;
    calcFields(*fresh);
    m_window[m_pos] = *fresh;
    m_buffer = *fresh;
    m_editKey = key;
    m_changed.fill(false, m_def->columns.size());
    m_state = State::Edit;
    m_modified = false;
    if (afterEdit)
        afterEdit(*this);
}

void Table::writeInsert()
{
    QStringList names, marks, returning;
    QVariantList binds;
    for (qsizetype i = 0; i < m_def->columns.size(); ++i) {
        const ColumnDef &c = m_def->columns.at(i);
        if (c.type == ColType::AutoInc && isNullValue(m_buffer.at(i))) {
            returning << c.name;
            continue;
        }
        names << c.name;
        marks << QStringLiteral("?");
        binds << bindValue(c.type, m_buffer.at(i));
    }
    QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_def->name)
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(m_def->name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!returning.isEmpty())
        sql += QStringLiteral(" RETURNING ") + returning.join(QStringLiteral(", "));
    QSqlQuery q = m_db.exec(sql, binds);
    if (!returning.isEmpty() && q.next()) {
        for (qsizetype i = 0; i < returning.size(); ++i)
            m_buffer[m_def->columnIndex(returning.at(i))] = q.value(int(i)).toInt();
    }
}

void Table::writeUpdate()
{
    QStringList sets;
    QVariantList binds;
    // Only what this edit changed: a column another workstation or a derived
    // copy rewrote meanwhile keeps its value.
    for (qsizetype i = 0; i < m_def->columns.size(); ++i) {
        const ColumnDef &c = m_def->columns.at(i);
        if (c.type == ColType::AutoInc || !m_changed.value(i))
            continue;
        sets << c.name + QStringLiteral(" = ?");
        binds << bindValue(c.type, m_buffer.at(i));
    }
    QStringList where;
    for (qsizetype i = 0; i < m_def->primaryKey.size(); ++i) {
        const ColumnDef &c = *m_def->column(m_def->primaryKey.at(i));
        where << c.name + QStringLiteral(" = ?");
        binds << bindValue(c.type, m_editKey.at(i));
    }
    if (sets.isEmpty())
        return;
    QSqlQuery q = m_db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(m_def->name, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
                            binds);
    if (q.numRowsAffected() == 0)
        throw StoreError(Condition::RecordDeleted, QStringLiteral("Registro foi excluído por outro usuário."));
}

void Table::post()
{
    requireActive();
    if (!isEditing())
        return;
    if (beforePost)
        beforePost(*this);
    for (qsizetype i = 0; i < m_def->columns.size(); ++i) {
        const ColumnDef &c = m_def->columns.at(i);
        if (c.type == ColType::Text && c.width > 0 && characterCount(m_buffer.at(i).toString()) > c.width)
            throw StoreError(Condition::Other, QStringLiteral("O campo %1 aceita no máximo %2 caracteres.")
                                                   .arg(c.name)
                                                   .arg(c.width));
    }
    for (const QString &k : m_def->primaryKey) {
        const int i = m_def->columnIndex(k);
        if (isNullValue(m_buffer.at(i)) && m_def->columns.at(i).type != ColType::AutoInc)
            throw StoreError(Condition::Other,
                             QStringLiteral("O campo %1 precisa ser preenchido.").arg(m_def->columns.at(i).name));
    }
    const State wasState = m_state;
    const QVariantList saved = m_buffer;
    Transaction tx(m_db);
    try {
        wasState == State::Insert ? writeInsert() : writeUpdate();
        // The saved row becomes current before AfterPost runs, so handlers
        // read what was written.
        m_state = State::Browse;
        m_modified = false;
        positionAt(m_buffer);
        if (afterPost)
            afterPost(*this);
        tx.commit();
    } catch (...) {
        // Nothing of this save stays: back to the edit with the user's values.
        m_state = wasState;
        m_buffer = saved;
        m_modified = true;
        throw;
    }
    releaseLock();
}

void Table::cancel()
{
    if (!isEditing())
        return;
    const bool wasInsert = m_state == State::Insert;
    m_state = State::Browse;
    m_buffer.clear();
    m_modified = false;
    releaseLock();
    if (wasInsert) {
        if (!m_window.isEmpty())
            calcFields(m_window[m_pos]);
    } else {
        // The row may have changed or gone meanwhile: show what is stored.
        positionAt(m_window.at(m_pos), false);
    }
    if (afterCancel)
        afterCancel(*this);
    if (wasInsert)
        for (Table *d : std::as_const(m_details))
            if (d->isActive())
                d->masterChanged();
}

void Table::releaseLock()
{
    if (m_lockedKey.isEmpty())
        return;
    const QString key = m_lockedKey;
    m_lockedKey.clear();
    try {
        m_db.locks().release(m_def->name, key);
    } catch (const StoreError &) {
        // A lock row left behind is reclaimed once this workstation is gone.
    }
}

void Table::remove()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_window.isEmpty())
        throw StoreError(Condition::Other, QStringLiteral("Não há registro para excluir."));
    const QVariantList row = m_state == State::Edit ? m_buffer : m_window.at(m_pos);
    const QVariantList key = m_state == State::Edit ? m_editKey : keyOf(row);
    const QString lockKey = keyText(key);
    const bool hadLock = !m_lockedKey.isEmpty();
    // The lock first, outside the transaction, so that the other workstations
    // see it at once; then BeforeDelete, which may remove rows that depend on
    // this one: they go or stay together with it.
    if (!hadLock)
        m_db.locks().acquire(m_def->name, lockKey);
    try {
        Transaction tx(m_db);
        if (beforeDelete)
            beforeDelete(*this);
        QStringList where;
        QVariantList binds;
        for (qsizetype i = 0; i < m_def->primaryKey.size(); ++i) {
            const ColumnDef &c = *m_def->column(m_def->primaryKey.at(i));
            where << c.name + QStringLiteral(" = ?");
            binds << bindValue(c.type, key.at(i));
        }
        QSqlQuery q = m_db.exec(
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_def->name, where.join(QStringLiteral(" AND "))), binds);
        if (q.numRowsAffected() == 0)
            throw StoreError(Condition::RecordDeleted, QStringLiteral("Registro foi excluído por outro usuário."));
        m_state = State::Browse;
        m_buffer.clear();
        m_modified = false;
        positionAt(row); // the next row now sits where the removed one was
        if (afterDelete)
            afterDelete(*this);
        tx.commit();
    } catch (...) {
        // The transaction is undone by now, so the release is not lost with it.
        if (!hadLock)
            m_db.locks().release(m_def->name, lockKey);
        throw;
    }
    if (hadLock)
        releaseLock();
    else
        m_db.locks().release(m_def->name, lockKey);
}

// ---- fields ------------------------------------------------------------------

int Table::fieldIndex(const QString &name) const
{
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int Table::requireField(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw StoreError(Condition::Other, QStringLiteral("Campo %1 não existe na tabela %2.").arg(name, m_def->name));
    return i;
}

QVariant Table::value(const QString &name) const
{
    const int i = requireField(name);
    return currentRow().value(i);
}

void Table::setValue(const QString &name, const QVariant &v)
{
    const int i = requireField(name);
    const Field &f = m_fields.at(i);
    if (m_calcRow) {
        if (f.column >= 0)
            throw StoreError(Condition::Other, QStringLiteral("Só campos calculados mudam no cálculo."));
        (*m_calcRow)[i] = v;
        return;
    }
    if (!isEditing())
        throw StoreError(Condition::Other,
                         QStringLiteral("A tabela %1 não está em inclusão ou alteração.").arg(m_def->name));
    if (f.column < 0) {
        m_buffer[i] = v;
        return;
    }
    const ColumnDef &col = m_def->columns.at(f.column);
    if (col.type == ColType::AutoInc && m_state == State::Edit)
        throw StoreError(Condition::Other, QStringLiteral("O campo %1 é numerado automaticamente.").arg(col.name));
    m_buffer[i] = normalizeValue(col, v);
    m_changed[f.column] = true;
    m_modified = true;
}

bool Table::isNull(const QString &name) const
{
    return isNullValue(value(name));
}

QString Table::asString(const QString &name) const
{
    const QVariant v = value(name);
    if (isNullValue(v))
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("HH:mm"));
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        return d == std::floor(d) && std::abs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }
    return v.toString();
}

double Table::asFloat(const QString &name) const
{
    return value(name).toDouble();
}

int Table::asInteger(const QString &name) const
{
    return int(std::llround(value(name).toDouble()));
}

bool Table::asBoolean(const QString &name) const
{
    return value(name).toBool();
}

QDate Table::asDate(const QString &name) const
{
    return value(name).toDate();
}

QTime Table::asTime(const QString &name) const
{
    return value(name).toTime();
}

QStringList Table::fieldNames() const
{
    QStringList names;
    for (const Field &f : m_fields)
        names << f.name;
    return names;
}

ColType Table::fieldType(const QString &name) const
{
    return m_fields.at(requireField(name)).type;
}

void Table::addCalculatedField(const QString &name, ColType type)
{
    if (isActive())
        throw StoreError(Condition::Other, QStringLiteral("Campos calculados são definidos antes de abrir a tabela."));
    m_fields.append({name, type, -1, {}, {}, {}, {}});
}

void Table::addLookupField(const QString &name, const QString &keyField, const QString &lookupTable,
                           const QString &lookupKey, const QString &resultField)
{
    if (isActive())
        throw StoreError(Condition::Other, QStringLiteral("Campos de consulta são definidos antes de abrir a tabela."));
    const TableDef &other = m_db.tableDef(lookupTable);
    const ColumnDef *result = other.column(resultField);
    if (!m_def->column(keyField) || !other.column(lookupKey) || !result)
        throw StoreError(Condition::Other, QStringLiteral("Campo de consulta %1 mal definido.").arg(name));
    m_fields.append({name, result->type, -1, keyField, other.name, lookupKey, resultField});
}

} // namespace tvx::store
