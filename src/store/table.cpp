/*
 * Browses one declared table in the order of an index through a short window of rows. The next or
 * previous window is read with a keyset condition (the rows beyond a given row in that order) plus
 * ORDER BY and LIMIT, not with an offset. baseWhere() joins the filter, the range and the master
 * link; fetch() runs them, in two reads when the nulls of a leading column must follow a bounded
 * scan. Each row holds the table's columns, then the calculated and look-up fields, then the sort
 * keys of indexed texts, and sometimes a pending slot. Edits go to a buffer under a lock and are
 * written by post(), and the window is then placed at the stored row; the hooks and detail
 * openings run as the position moves.
 */
#include "store/table.h"

#include "store/ddl.h"
#include "store/filter.h"
#include "store/locks.h"
#include "store/log.h"

#include "store/collation.h"

#include <QSqlQuery>

namespace tvx::store {
namespace {

// Rows read at a time: a screenful of a grid and one more, so that showing
// a screen and learning whether more follow takes one read.
constexpr int kWindow = 41;
// Rows read when going to a row found by key; the next read continues.
constexpr int kPositionRows = 16;

// Treats an invalid QVariant and a typed null alike.
bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// The condition of a detail opening whose master has no key: no row can
// match, so no statement is sent.
const QString kNoRows = QStringLiteral("1 = 0");

} // namespace

void Table::Where::add(const QString &sql, const QVariantList &values)
{
    // Parts and binds grow together, and the parts are joined in order, so the binds stay in the
    // order of the '?' marks in sql().
    parts << sql;
    binds << values;
}

QString Table::Where::sql() const
{
    // No parts give an empty string, so callers can append it without a test: the result is either
    // " WHERE a AND b" or nothing.
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

Table::Table(Database &db, const QString &tableName) : m_db(db), m_def(&db.tableDef(tableName))
{
    // One field per column, in declared order, each holding its column index; calculated fields
    // are appended later. Until an index is chosen, the order is the primary key's.
    for (qsizetype i = 0; i < m_def->columns.size(); ++i)
        m_fields.append({m_def->columns.at(i).name, m_def->columns.at(i).type, int(i), {}, {}, {}, {}});
    m_ordColumns = m_def->sortKeyColumns();
    m_indexColumns = primaryColumns();
}

QList<IndexColumn> Table::primaryColumns() const
{
    QList<IndexColumn> cols;
    // Each primary-key name must be a declared column, because column() is dereferenced without a
    // test. The declared spelling is used, whatever case the key list has.
    for (const QString &k : m_def->primaryKey)
        cols.append({m_def->column(k)->name, false});
    return cols;
}

Table::~Table()
{
    // close() runs hooks and may write; a StoreError is logged here rather than thrown out of the
    // destructor.
    try {
        close();
    } catch (const StoreError &e) {
        qCWarning(lcStore) << "fechar" << m_def->name << "falhou:" << e.detail();
    }
    // Unlinking in both directions keeps the master and the details from holding a pointer to this
    // opening.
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
    // The state goes to Browse first because first() requires an active opening. A failed first
    // read makes the opening inactive again.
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
    // A pending edit is dropped, never written.
    if (isEditing())
        cancel();
    releaseLock();
    m_state = State::Inactive;
    m_window.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    m_lookupCache.clear();
    // With this opening now inactive, masterValues() is empty for each detail, so each detail
    // reads again and finds no rows.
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
    // An empty name means primary-key order. An unknown name throws before anything changes.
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
    // The current row stays current in the new order: the window is read again from it, or from
    // the first row when there is none.
    if (isActive() && !isEditing())
        positionAt(m_window.isEmpty() ? QVariantList() : currentRow());
}

void Table::setIndexFields(const QStringList &columns)
{
    // An index whose leading columns are these, if declared; else the columns themselves.
    for (const IndexDef &index : m_def->indexes) {
        // An index matches when its first columns equal the given ones, in order and
        // case-insensitively: {"Data"} picks an index on (Data, Seq). An empty list picks the
        // first declared index.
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
    // Without a matching index the order is ad hoc, with every column ascending. An unknown column
    // throws before anything changes.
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
    // Gives the full order, including the columns fullIndexColumns adds after the chosen ones.
    for (const IndexColumn &c : orderColumns())
        names << c.name;
    return names;
}

QList<IndexColumn> Table::orderColumns() const
{
    // fullIndexColumns completes the order; by the IndexDef declaration it appends the primary
    // key, so each row has its own place in the order. The keyset conditions rely on that.
    IndexDef index;
    index.columns = m_indexColumns;
    return fullIndexColumns(*m_def, &index);
}

void Table::setFilter(const QString &expression)
{
    const SqlCondition condition = translateFilter(expression, *m_def); // throws before anything changes
    // The values are converted for the engine now, so the lambda below only swaps settings.
    QVariantList binds;
    for (const BoundValue &b : condition.binds)
        binds << bindValue(b.type, b.value);
    changeFilter([&] {
        m_filterText = expression;
        m_filterSql = condition.sql;
        m_filterBinds = binds;
    });
}

void Table::setFiltered(bool on)
{
    // An unchanged flag costs no read.
    if (m_filtered == on)
        return;
    changeFilter([&] { m_filtered = on; });
}

// Applies a change of filter and reads the rows again. When the engine
// refuses the filter, everything is put back as it was, the rows and the
// position included, and the refusal is an invalid filter.
void Table::changeFilter(const std::function<void()> &change)
{
    // Everything that the change or the new read can touch is saved first: the filter settings and
    // the window, with its position and end flags.
    const QString text = m_filterText, sql = m_filterSql;
    const QVariantList binds = m_filterBinds;
    const bool filtered = m_filtered;
    const QList<QVariantList> window = m_window;
    const int pos = m_pos;
    const bool bof = m_bof, eof = m_eof, atStart = m_windowAtStart, atEnd = m_windowAtEnd;
    change();
    // An inactive or editing opening keeps the new settings without a read; its next read uses
    // them.
    if (!isActive() || isEditing())
        return;
    try {
        first();
    } catch (const StoreError &e) {
        m_filterText = text;
        m_filterSql = sql;
        m_filterBinds = binds;
        m_filtered = filtered;
        m_window = window;
        m_pos = pos;
        m_bof = bof;
        m_eof = eof;
        m_windowAtStart = atStart;
        m_windowAtEnd = atEnd;
        // A refusal already classed as an invalid filter, or a lost connection, passes on
        // unchanged. Any other StoreError is reported as an invalid filter, keeping the engine's
        // detail.
        if (e.condition() == Condition::InvalidFilter || e.condition() == Condition::ConnectionFailed)
            throw;
        throw StoreError(Condition::InvalidFilter,
                         QStringLiteral("Filtro inválido: o banco de dados recusou a expressão."), e.detail());
    }
}

void Table::setRange(const QVariantList &low, const QVariantList &high)
{
    // Low and high give values for the same leading columns of the chosen index, and no more
    // values than it declares. A wrong size throws before anything changes.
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
    // The old link goes first, so a null master just unlinks, and a throw below leaves the opening
    // without any master.
    clearMaster();
    if (!master)
        return;
    // The i-th master field is matched with the i-th column of this opening's chosen index (see
    // baseWhere()), so the index needs at least as many columns as there are master fields.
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
    // A missing or inactive master gives no values, and baseWhere() then matches no rows.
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

// Where a column's sort key sits in a row: after the columns and the
// calculated fields; -1 for a column without one.
int Table::ordSlot(int column) const
{
    // Sort keys sit after all the fields. With 5 columns, 2 calculated fields and sort keys for
    // columns 1 and 3, column 1's key is at 7 and column 3's at 8, while column 0 gives -1.
    const int j = int(m_ordColumns.indexOf(column));
    return j < 0 ? -1 : int(m_fields.size()) + j;
}

QString Table::selectList() const
{
    QStringList names;
    // Columns come in declared order, then each sort-key column, e.g. "Seq, Nome, Nome_ord".
    // readRow() and writeInsert() build rows in this same layout.
    for (const ColumnDef &c : m_def->columns)
        names << c.name;
    for (int i : m_ordColumns)
        names << sortKeyColumn(m_def->columns.at(i).name);
    return names.join(QStringLiteral(", "));
}

QString Table::orderName(const QString &column) const
{
    return orderColumnName(*m_def, column);
}

QString Table::orderBy(bool reversed) const
{
    QStringList terms;
    // A column runs descending when its declared direction differs from reversed. A backward read
    // therefore orders the other way, and fetchOnce() turns its rows around.
    for (const IndexColumn &c : orderColumns())
        terms << m_db.orderTerm(orderName(c.name), c.descending != reversed);
    return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// A row's value in the order of a column, as read: its sort key, or itself.
QVariant Table::orderValue(const QVariantList &row, const ColumnDef &column) const
{
    const int i = m_def->columnIndex(column.name);
    const int slot = ordSlot(i);
    return slot >= 0 ? row.value(slot) : row.value(i);
}

// A value sought in a column, made comparable with orderName(): the sort
// key of a text that has one. Null for null or empty.
QVariant Table::searchValue(const ColumnDef &column, const QVariant &value) const
{
    const QVariant v = normalizeValue(column, value);
    if (isNullValue(v) || ordSlot(m_def->columnIndex(column.name)) < 0)
        return v;
    // The sort key is text, which is why callers bind it as Text.
    return orderKey(v.toString());
}

// "column = value" in the order's terms, or IS NULL.
QString Table::equalsTerm(const ColumnDef &column, const QVariant &value, QVariantList &binds) const
{
    const QVariant v = searchValue(column, value);
    const QString name = orderName(column.name);
    // IS NULL adds no bind, which keeps the binds in step with the marks.
    if (isNullValue(v))
        return name + QStringLiteral(" IS NULL");
    binds << bindValue(ordSlot(m_def->columnIndex(column.name)) >= 0 ? ColType::Text : column.type, v);
    return name + QStringLiteral(" = ?");
}

Table::Where Table::baseWhere() const
{
    // Conditions come in a fixed order, filter then range then master, and their binds follow that
    // same order.
    Where w;
    if (m_filtered && !m_filterSql.isEmpty())
        w.add(QLatin1Char('(') + m_filterSql + QLatin1Char(')'), m_filterBinds);
    // The i-th range pair bounds the i-th column of the chosen index. Both null allows only nulls,
    // and equal values give an equality. Otherwise a set low value gives a lower bound, and the
    // upper bound also lets nulls through, since nulls are the smallest values. A range from "A"
    // to "C" on Nome gives Nome_ord >= key("A") AND (Nome_ord IS NULL OR Nome_ord <= key("C")).
    for (qsizetype i = 0; i < m_rangeLow.size(); ++i) {
        const ColumnDef &col = *m_def->column(m_indexColumns.at(i).name);
        const QVariant lo = normalizeValue(col, m_rangeLow.at(i)), hi = normalizeValue(col, m_rangeHigh.at(i));
        const QString name = orderName(col.name);
        const ColType type = ordSlot(m_def->columnIndex(col.name)) >= 0 ? ColType::Text : col.type;
        if (isNullValue(lo) && isNullValue(hi)) {
            w.add(name + QStringLiteral(" IS NULL"));
        } else if (compareValues(col.type, lo, hi) == 0) {
            QVariantList binds;
            w.add(equalsTerm(col, lo, binds), binds);
        } else {
            if (!isNullValue(lo))
                w.add(name + QStringLiteral(" >= ?"), {bindValue(type, searchValue(col, lo))});
            if (!isNullValue(hi))
                w.add(QStringLiteral("(%1 IS NULL OR %1 <= ?)").arg(name), {bindValue(type, searchValue(col, hi))});
        }
    }
    if (m_master) {
        const QVariantList values = masterValues();
        // Each master value must equal the matching leading index column; a null value means no
        // rows.
        for (qsizetype i = 0; i < values.size(); ++i) {
            const ColumnDef &col = *m_def->column(m_indexColumns.at(i).name);
            if (isNullValue(normalizeValue(col, values.at(i)))) {
                w.add(kNoRows); // a master without key has no details
            } else {
                QVariantList binds;
                w.add(equalsTerm(col, values.at(i), binds), binds);
            }
        }
        // A master that gives no values, because it is inactive or linked by no fields, also means
        // no rows.
        if (values.isEmpty())
            w.add(kNoRows);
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
    // For each column in order, one alternative says that the columns before it equal the row's
    // and this one is beyond it. With order (Data, Seq), the rows after Data=D, Seq=5 are (Data >
    // D) OR (Data = D AND Seq > 5); inclusive adds (Data = D AND Seq = 5).
    for (qsizetype i = 0; i < cols.size(); ++i) {
        const IndexColumn &c = cols.at(i);
        const ColumnDef &col = *m_def->column(c.name);
        const QString name = orderName(c.name);
        // A column ordered by its sort key compares as Text.
        const ColType type = name == col.name ? col.type : ColType::Text;
        const QVariant v = orderValue(row, col);
        const bool greater = after != c.descending; // moving towards larger values
        QString beyond;
        QVariantList beyondBinds;
        // From a null, the larger values are all the non-nulls and there are no smaller ones. From
        // a value, the smaller ones include the nulls.
        if (isNullValue(v)) {
            beyond = greater ? name + QStringLiteral(" IS NOT NULL") : QString();
        } else if (greater) {
            beyond = name + QStringLiteral(" > ?");
            beyondBinds << bindValue(type, v);
        } else {
            beyond = QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(name);
            beyondBinds << bindValue(type, v);
        }
        if (!beyond.isEmpty()) {
            QStringList term = eqChain;
            term << beyond;
            alternatives << QLatin1Char('(') + term.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            altBinds << eqBinds << beyondBinds;
        }
        if (isNullValue(v)) {
            eqChain << name + QStringLiteral(" IS NULL");
        } else {
            eqChain << name + QStringLiteral(" = ?");
            eqBinds << bindValue(type, v);
        }
    }
    if (inclusive) {
        alternatives << QLatin1Char('(') + eqChain.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        altBinds << eqBinds;
    }
    // No alternative is left only without inclusive, when moving towards smaller values from a row
    // that is null in every order column: nothing precedes such a row.
    if (alternatives.isEmpty()) {
        w.add(kNoRows);
        return;
    }
    // A bound on the leading column lets the engine range-scan the index.
    const IndexColumn &lead = cols.first();
    const ColumnDef &leadCol = *m_def->column(lead.name);
    const QString leadName = orderName(lead.name);
    const QVariant leadValue = orderValue(row, leadCol);
    if (!isNullValue(leadValue)) {
        const bool greater = after != lead.descending;
        const ColType type = leadName == leadCol.name ? leadCol.type : ColType::Text;
        if (greater) {
            w.add(leadName + QStringLiteral(" >= ?"), {bindValue(type, leadValue)});
        } else {
            // "<= ? OR IS NULL" would stop the engine from range-scanning.
            w.nullTailPart = int(w.parts.size());
            w.nullTailBind = int(w.binds.size());
            w.nullTailColumn = leadName;
            w.add(leadName + QStringLiteral(" <= ?"), {bindValue(type, leadValue)});
        }
    }
    w.add(QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'), altBinds);
}

// Turns a raw row in selectList() layout into the opening's layout. Five columns, 2 calculated
// fields and 1 sort key give 8 values, and the calculated ones stay null until computed.
QVariantList Table::readRow(const QVariantList &raw) const
{
    QVariantList row;
    const qsizetype columns = m_def->columns.size();
    row.reserve(m_fields.size() + m_ordColumns.size());
    for (qsizetype i = 0; i < columns; ++i)
        row << fromStorage(m_def->columns.at(i).type, raw.value(i));
    for (qsizetype i = columns; i < m_fields.size(); ++i)
        row << QVariant();
    for (qsizetype j = 0; j < m_ordColumns.size(); ++j) {
        const QVariant key = raw.value(columns + j);
        row << (isNullValue(key) ? QVariant() : QVariant(key.toString()));
    }
    return row;
}

QList<QVariantList> Table::fetch(const Where &where, bool reversed, int limit) const
{
    // A part that means no rows saves the round trip.
    if (where.parts.contains(kNoRows))
        return {};
    QList<QVariantList> rows = fetchOnce(where, reversed, limit);
    // The second read runs only when the first left room, and it takes at most the remainder: 30
    // rows of 41 leave room for 11.
    if (where.nullTailPart >= 0 && (limit <= 0 || rows.size() < limit)) {
        // The rows whose leading column is empty come after the others here.
        Where tail = where;
        tail.parts[tail.nullTailPart] = where.nullTailColumn + QStringLiteral(" IS NULL");
        tail.binds.removeAt(tail.nullTailBind);
        tail.nullTailPart = -1;
        QList<QVariantList> more = fetchOnce(tail, reversed, limit <= 0 ? 0 : limit - int(rows.size()));
        // A reversed read moves towards smaller values, so its null rows belong before the rows
        // already read. A forward read over a descending leading column meets them after.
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
    // A limit of 0 or less reads every row.
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    QList<QVariantList> rows;
    for (const QVariantList &raw : m_db.select(sql, where.binds))
        rows << readRow(raw);
    // Rows read backwards are turned around, so every caller gets them in the opening's order.
    if (reversed)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

qint64 Table::countRows(const Where &where) const
{
    // Counts the same two parts that fetch() would read, so a count matches what paging shows.
    if (where.parts.contains(kNoRows))
        return 0;
    auto count = [this](const Where &w) {
        const QList<QVariantList> r = m_db.select(QStringLiteral("SELECT COUNT(*) FROM ") + m_def->name + w.sql(), w.binds);
        return r.isEmpty() ? 0 : r.first().value(0).toLongLong();
    };
    qint64 n = count(where);
    if (where.nullTailPart >= 0) {
        Where tail = where;
        tail.parts[tail.nullTailPart] = where.nullTailColumn + QStringLiteral(" IS NULL");
        tail.binds.removeAt(tail.nullTailBind);
        n += count(tail);
    }
    return n;
}

// ---- window and position -----------------------------------------------------

const QVariantList &Table::currentRow() const
{
    // The row whose calculated fields are being set comes first, then the edit buffer, then the
    // window's row, and a shared empty list when there is none. The reference points into the
    // window's storage and lasts until the window changes.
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
    // While this is set, value() and setValue() act on this row, so onCalcFields handlers can read
    // and write it; it is reset whatever happens.
    m_calcRow = &row;
    try {
        for (qsizetype i = m_def->columns.size(); i < m_fields.size(); ++i) {
            const Field &f = m_fields.at(i);
            // Plain calculated fields are left to onCalcFields. Look-up fields read the other
            // table by the value of this table's key column.
            if (f.lookupTable.isEmpty())
                continue;
            const QVariant key = row.value(m_def->columnIndex(f.lookupKey));
            if (isNullValue(key)) {
                row[i] = QVariant();
                continue;
            }
            // The cache is keyed by field and key text and also keeps misses, as null. Each key is
            // therefore read once, until refresh() or close() clears the cache.
            const QString cacheKey = f.name + QChar(0x1F) + keyText({key});
            auto it = m_lookupCache.find(cacheKey);
            if (it == m_lookupCache.end()) {
                const TableDef &other = m_db.tableDef(f.lookupTable);
                const ColumnDef *keyCol = other.column(f.lookupTableKey);
                const ColumnDef *resCol = other.column(f.lookupResult);
                const QList<QVariantList> found =
                    m_db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(resCol->name, other.name, keyCol->name),
                                {bindValue(keyCol->type, normalizeValue(*keyCol, key))});
                it = m_lookupCache.insert(cacheKey,
                                          found.isEmpty() ? QVariant() : fromStorage(resCol->type, found.first().value(0)));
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

// Calculated and look-up fields of the current row are set when one of them
// is first read (see value()): browsing, positioning and writing pass over
// many rows nobody reads them of. Until then the row carries one slot more
// than its fields and sort keys.
static void markCalcPending(QVariantList &row, qsizetype width, bool hasCalculated)
{
    // Appends only at exactly the width, so a row already marked is never marked twice.
    if (hasCalculated && row.size() == width)
        row.append(QVariant());
}

void Table::setWindow(QList<QVariantList> rows, int pos)
{
    m_window = std::move(rows);
    m_windowUnread = false;
    // The position is clamped into the rows: 3 rows and pos 5 give 2, and no rows give -1. Only
    // the row made current is marked for its calculated fields.
    m_pos = m_window.isEmpty() ? -1 : std::clamp(pos, 0, int(m_window.size()) - 1);
    if (m_pos >= 0)
        markCalcPending(m_window[m_pos], m_fields.size() + m_ordColumns.size(), m_fields.size() > m_def->columns.size());
}

void Table::scrolled()
{
    // AfterScroll runs before the details read again, and only active details are told.
    if (afterScroll)
        afterScroll(*this);
    for (Table *d : std::as_const(m_details))
        if (d->isActive())
            d->masterChanged();
}

void Table::first()
{
    requireActive();
    // A pending edit is written first; if that throws, nothing moves.
    if (isEditing())
        post();
    setWindow(fetch(baseWhere(), false, kWindow), 0);
    // This flag is set after setWindow(), which clears it, so this window can serve a grid's first
    // read.
    m_windowUnread = true;
    m_windowAtStart = true;
    // A short read proves the end: 12 rows do, but 41 rows do not, and next() at the 41st row
    // reads again.
    m_windowAtEnd = m_window.size() < kWindow;
    m_bof = true;
    m_eof = m_window.isEmpty();
    scrolled();
}

void Table::last()
{
    requireActive();
    if (isEditing())
        post();
    // A reversed read gives the last rows, returned in ascending order, with the position on the
    // final one.
    QList<QVariantList> rows = fetch(baseWhere(), true, kWindow);
    setWindow(rows, int(rows.size()) - 1);
    m_windowAtStart = m_window.size() < kWindow;
    m_windowAtEnd = true;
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
    // Inside the window a step needs no read.
    if (m_pos + 1 < m_window.size()) {
        ++m_pos;
        markCalcPending(m_window[m_pos], m_fields.size() + m_ordColumns.size(), m_fields.size() > m_def->columns.size());
        m_bof = false;
        scrolled();
        return;
    }
    if (m_windowAtEnd) { // a short window ended the rows already
        m_eof = true;
        return;
    }
    // Past the window, the rows after the current one are read as a fresh window. The old rows are
    // dropped, so prior() at the start of this window reads again.
    Where w = baseWhere();
    addKeysetCondition(w, m_window.at(m_pos), true, false);
    QList<QVariantList> rows = fetch(w, false, kWindow);
    // Nothing further: eof is set, and the window and position stay as they were.
    if (rows.isEmpty()) {
        m_windowAtEnd = true;
        m_eof = true;
        return;
    }
    setWindow(rows, 0);
    m_windowAtStart = false;
    m_windowAtEnd = m_window.size() < kWindow;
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
        markCalcPending(m_window[m_pos], m_fields.size() + m_ordColumns.size(), m_fields.size() > m_def->columns.size());
        m_eof = false;
        scrolled();
        return;
    }
    if (m_windowAtStart) {
        m_bof = true;
        return;
    }
    // The rows before the current one are read backwards, and the position goes to the last of
    // them.
    Where w = baseWhere();
    addKeysetCondition(w, m_window.at(m_pos), false, false);
    QList<QVariantList> rows = fetch(w, true, kWindow);
    if (rows.isEmpty()) {
        m_windowAtStart = true;
        m_bof = true;
        return;
    }
    setWindow(rows, int(rows.size()) - 1);
    m_windowAtStart = m_window.size() < kWindow;
    m_windowAtEnd = false;
    m_bof = false;
    m_eof = false;
    scrolled();
}

bool Table::isAtEnd(bool forward) const
{
    // An empty or inactive opening, or one that is inserting, is at both ends.
    if (!isActive() || m_window.isEmpty() || m_state == State::Insert)
        return true;
    if (forward ? m_pos + 1 < m_window.size() : m_pos > 0)
        return false; // the window holds a neighbour on that side
    // A short window, or an end reached by first() or last() or by stepping
    // past it: known without a read (which, under a filter, may pass many
    // rows to find none).
    if (forward ? (m_windowAtEnd || m_eof) : (m_windowAtStart || m_bof))
        return true;
    // Otherwise at most one row beyond the current one is read.
    Where w = baseWhere();
    addKeysetCondition(w, m_window.at(m_pos), forward, false);
    return fetch(w, !forward, 1).isEmpty();
}

int Table::moveBy(int distance)
{
    // Counts only the steps that landed on a new row, and stops at eof or bof: asked for 5 with 3
    // rows ahead, it moves 3 and returns 3. With eof already set, as after last(), a forward move
    // reads nothing and returns 0.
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
    // Runs a COUNT(*) over the filter, range and master on every call; nothing is cached.
    requireActive();
    return int(countRows(baseWhere()));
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
    // Inclusive: the row itself if it is still there, else the next one in order; no row at all
    // means last().
    addKeysetCondition(after, row, true, true);
    QList<QVariantList> rows = fetch(after, false, kPositionRows);
    if (rows.isEmpty()) {
        last();
        return;
    }
    setWindow(rows, 0);
    // The rows before it are not read, so the window does not claim the start.
    m_windowAtStart = false;
    m_windowAtEnd = m_window.size() < kPositionRows;
    m_bof = false;
    m_eof = false;
    // cancel() passes false, which skips AfterScroll and the detail reads.
    if (notify)
        scrolled();
}

void Table::refresh()
{
    requireActive();
    // During an edit nothing is read again. Otherwise the look-ups are read again, and the window
    // is read again from the current row, which shows other workstations' changes.
    if (isEditing())
        return;
    m_lookupCache.clear();
    positionAt(m_window.isEmpty() ? QVariantList() : m_window.at(m_pos));
}

// ---- searching ---------------------------------------------------------------

bool Table::findKey(const QVariantList &values)
{
    requireActive();
    if (isEditing())
        post();
    // Values are for the chosen index's declared columns only; more values throw.
    if (values.size() > m_indexColumns.size())
        throw StoreError(Condition::Other, QStringLiteral("Valores demais para o índice de %1.").arg(m_def->name));
    const QList<IndexColumn> cols = orderColumns();
    Where w = baseWhere();
    for (qsizetype i = 0; i < values.size(); ++i) {
        QVariantList binds;
        w.add(equalsTerm(*m_def->column(cols.at(i).name), values.at(i), binds), binds);
    }
    // The rows with the key are contiguous in the index order, so they can
    // be the window itself: next() continues from the last of them.
    QList<QVariantList> found = fetch(w, false, kPositionRows);
    // No match leaves the window and position as they were.
    if (found.isEmpty())
        return false;
    showFound(std::move(found), kPositionRows);
    // Only rows with the key were read: the rows after them are not known.
    m_windowAtEnd = false;
    return true;
}

void Table::showFound(QList<QVariantList> rows, int limit)
{
    setWindow(std::move(rows), 0);
    m_windowAtStart = false;
    // A found window never claims the start, because the rows before it were not read.
    m_windowAtEnd = m_window.size() < limit;
    m_bof = false;
    m_eof = false;
    scrolled();
}

void Table::findNearest(const QVariantList &values)
{
    requireActive();
    if (isEditing())
        post();
    const QList<IndexColumn> cols = orderColumns();
    if (values.size() > cols.size())
        throw StoreError(Condition::Other, QStringLiteral("Valores demais para o índice de %1.").arg(m_def->name));
    // Everything at or after the values on the leading columns. In ascending
    // order null is smallest, so the probe sits before every row with those
    // leading values; a descending column needs the largest value instead,
    // which no probe can hold, so compare on the leading columns only.
    Where w = baseWhere();
    QStringList alternatives;
    QVariantList binds;
    QStringList eqChain;
    QVariantList eqBinds;
    // With index (Nome, Seq) ascending and {"Ana"}, the result is (Nome_ord > key) OR (Nome_ord =
    // key), narrowed by Nome_ord >= key. A null value gives IS NOT NULL OR IS NULL, which is every
    // row.
    for (qsizetype i = 0; i < values.size(); ++i) {
        const IndexColumn &c = cols.at(i);
        const ColumnDef &col = *m_def->column(c.name);
        const QString name = orderName(col.name);
        const ColType type = name == col.name ? col.type : ColType::Text;
        const QVariant v = searchValue(col, values.at(i));
        QString beyond;
        if (isNullValue(v))
            beyond = c.descending ? QString() : name + QStringLiteral(" IS NOT NULL");
        else
            beyond = c.descending ? QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(name) : name + QStringLiteral(" > ?");
        if (!beyond.isEmpty()) {
            QStringList term = eqChain;
            term << beyond;
            alternatives << QLatin1Char('(') + term.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            // Each alternative's binds are the equalities before it, then its own value, in the
            // order of its marks.
            binds << eqBinds;
            if (!isNullValue(v))
                binds << bindValue(type, v);
        }
        if (isNullValue(v)) {
            eqChain << name + QStringLiteral(" IS NULL");
        } else {
            eqChain << name + QStringLiteral(" = ?");
            eqBinds << bindValue(type, v);
        }
    }
    // No values add no condition, so the first rows in order are shown.
    if (!eqChain.isEmpty()) {
        alternatives << QLatin1Char('(') + eqChain.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        binds << eqBinds;
        w.add(QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'), binds);
        // A bound on the leading column lets the engine range-scan the index.
        const IndexColumn &lead = cols.first();
        const ColumnDef &leadCol = *m_def->column(lead.name);
        const QString leadName = orderName(leadCol.name);
        const QVariant leadValue = searchValue(leadCol, values.first());
        if (!lead.descending && !isNullValue(leadValue))
            w.add(leadName + QStringLiteral(" >= ?"),
                  {bindValue(leadName == leadCol.name ? leadCol.type : ColType::Text, leadValue)});
    }
    QList<QVariantList> found = fetch(w, false, kPositionRows);
    // Nothing at or after the values means the last rows are shown.
    if (found.isEmpty()) {
        last();
        return;
    }
    showFound(std::move(found), kPositionRows);
}

bool Table::locate(const QStringList &columns, const QVariantList &values, LocateOptions options)
{
    requireActive();
    if (isEditing())
        post();
    if (columns.size() != values.size())
        throw StoreError(Condition::Other, QStringLiteral("Localização com campos e valores em número diferente."));
    // The columns may be any columns of the table, not only the index's. The first matching row in
    // the current order wins.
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
        if (col->isText() && !options.caseInsensitive && !options.partialKey
            && ordSlot(m_def->columnIndex(col->name)) >= 0) {
            QVariantList binds; // exact: its sort key, which an index serves
            w.add(equalsTerm(*col, v, binds), binds);
        } else if (col->isText()) {
            QString text = v.toString();
            QString lhs = col->name;
            // Case-insensitive searches compare tvx_lower() of the column with the lowered text.
            // Partial ones compare as many leading characters as the text has: "Jo" gives
            // substr(Nome, 1, 2) = 'Jo'.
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
    // The window is then read from the found row, so AfterScroll and the details run.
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
    // An exact locate on the primary key, limited by the current filter, range and master.
    return locate(m_def->primaryKey, key, {});
}

std::optional<QVariantList> Table::readByKey(const QVariantList &key) const
{
    // Applies no filter, range or master: gives the row as stored, or nullopt when it is gone. A
    // null key part matches IS NULL.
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
    // A fresh buffer of nulls for every field and sort key, with no pending slot.
    m_buffer.clear();
    for (qsizetype i = 0; i < m_fields.size() + m_ordColumns.size(); ++i)
        m_buffer << QVariant();
    m_editKey.clear();
    m_changed.fill(false, m_def->columns.size());
    // The state is Insert before onNewRecord, so its handlers can set defaults with setValue(). If
    // they throw, the opening is back in Browse.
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
    // The details read again against the buffer's values (see masterValues()).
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
    // The lock is taken before the fresh read, so the values read are those in place once the lock
    // is held.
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
    // The window row is replaced with the fresh one, its calculated fields already set.
    m_window[m_pos] = *fresh;
    m_buffer = *fresh;
    // The key at edit time, which the update and the delete use even if key columns are changed.
    m_editKey = key;
    m_changed.fill(false, m_def->columns.size());
    m_state = State::Edit;
    m_modified = false;
    if (afterEdit)
        afterEdit(*this);
}

// The sort keys of the row's texts, into their slots (those of the texts
// this edit changed, or all).
void Table::setSortKeys(QVariantList &row, bool onlyChanged) const
{
    for (int i : m_ordColumns) {
        if (onlyChanged && !m_changed.value(i))
            continue;
        const QString key = orderKey(row.value(i).toString());
        // An empty sort key is stored as null.
        row[ordSlot(i)] = key.isEmpty() ? QVariant() : QVariant(key);
    }
}

// Both writes leave the row as stored in m_buffer, known without a read
// (empty when the row is gone). The schema gives no column a default, so an
// added row holds what was bound, as the engine gives it back, and the
// numbers the engine drew for its numbered keys, returned by the INSERT.
void Table::writeInsert()
{
    setSortKeys(m_buffer, false);
    QStringList names, marks, numbered;
    QVariantList binds, stored;
    stored.reserve(m_def->columns.size() + m_ordColumns.size());
    for (qsizetype i = 0; i < m_def->columns.size(); ++i) {
        const ColumnDef &c = m_def->columns.at(i);
        // An AutoInc column left null is left out of the INSERT and read back with RETURNING; an
        // AutoInc column that is set is bound like any other column.
        if (c.type == ColType::AutoInc && isNullValue(m_buffer.at(i))) {
            numbered << c.name;
            stored << QVariant();
            continue;
        }
        names << c.name;
        marks << QStringLiteral("?");
        binds << bindValue(c.type, m_buffer.at(i));
        // stored follows selectList()'s layout, so readRow() can rebuild the row. With Seq as
        // AutoInc and Nome set to "Ana", the statement is INSERT INTO T (Nome, Nome_ord) VALUES
        // (?, ?) RETURNING Seq.
        stored << binds.last();
    }
    for (int i : m_ordColumns) {
        names << sortKeyColumn(m_def->columns.at(i).name);
        marks << QStringLiteral("?");
        binds << bindValue(ColType::Text, m_buffer.at(ordSlot(i)));
        stored << binds.last();
    }
    // DEFAULT VALUES serves a row with nothing to name, which happens only with null AutoInc
    // columns and no sort keys.
    QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_def->name)
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(m_def->name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (numbered.isEmpty()) {
        m_db.execute(sql, binds);
    } else {
        sql += QStringLiteral(" RETURNING ") + numbered.join(QStringLiteral(", "));
        const QList<QVariantList> rows = m_db.select(sql, binds);
        for (qsizetype i = 0; i < numbered.size() && !rows.isEmpty(); ++i)
            stored[m_def->columnIndex(numbered.at(i))] = rows.first().value(i);
    }
    m_buffer = readRow(stored);
}

// An update gives back the whole row: a column another workstation wrote
// meanwhile is shown as stored.
void Table::writeUpdate()
{
    setSortKeys(m_buffer, true);
    QStringList sets;
    QVariantList binds;
    // Only what this edit changed: a column another workstation or a derived
    // copy rewrote meanwhile keeps its value.
    for (qsizetype i = 0; i < m_def->columns.size(); ++i) {
        const ColumnDef &c = m_def->columns.at(i);
        // AutoInc columns are never updated. A changed indexed text also rewrites its sort key.
        if (c.type == ColType::AutoInc || !m_changed.value(i))
            continue;
        sets << c.name + QStringLiteral(" = ?");
        binds << bindValue(c.type, m_buffer.at(i));
        if (const int slot = ordSlot(int(i)); slot >= 0) {
            sets << sortKeyColumn(c.name) + QStringLiteral(" = ?");
            binds << bindValue(ColType::Text, m_buffer.at(slot));
        }
    }
    // When nothing changed, the row is read as stored, or the buffer is emptied when the row is
    // gone.
    if (sets.isEmpty()) {
        m_buffer = readByKey(m_editKey).value_or(QVariantList());
        return;
    }
    QStringList where;
    // The row is found by the key it had when the edit began.
    for (qsizetype i = 0; i < m_def->primaryKey.size(); ++i) {
        const ColumnDef &c = *m_def->column(m_def->primaryKey.at(i));
        where << c.name + QStringLiteral(" = ?");
        binds << bindValue(c.type, m_editKey.at(i));
    }
    const QList<QVariantList> rows = m_db.select(QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
                                                     .arg(m_def->name, sets.join(QStringLiteral(", ")),
                                                          where.join(QStringLiteral(" AND ")), selectList()),
                                                 binds);
    // No row updated means the row was deleted after the edit began.
    if (rows.isEmpty())
        throw StoreError(Condition::RecordDeleted, QStringLiteral("Registro foi excluído por outro usuário."));
    m_buffer = readRow(rows.first());
}

void Table::post()
{
    requireActive();
    if (!isEditing())
        return;
    if (beforePost)
        beforePost(*this);
    // Text widths are checked before anything is written; an overlong value throws and the edit
    // stays.
    for (qsizetype i = 0; i < m_def->columns.size(); ++i) {
        const ColumnDef &c = m_def->columns.at(i);
        if (c.type == ColType::Text && c.width > 0 && characterCount(m_buffer.at(i).toString()) > c.width)
            throw StoreError(Condition::Other, QStringLiteral("O campo %1 aceita no máximo %2 caracteres.")
                                                   .arg(c.name)
                                                   .arg(c.width));
    }
    // Primary-key columns must be set, except an AutoInc column, which the engine can number.
    for (const QString &k : m_def->primaryKey) {
        const int i = m_def->columnIndex(k);
        if (isNullValue(m_buffer.at(i)) && m_def->columns.at(i).type != ColType::AutoInc)
            throw StoreError(Condition::Other,
                             QStringLiteral("O campo %1 precisa ser preenchido.").arg(m_def->columns.at(i).name));
    }
    const State wasState = m_state;
    // The user's values are kept so the edit can be restored if the write or a hook fails.
    const QVariantList saved = m_buffer;
    // Whether the opening shows a row, known without a read.
    auto showsWithoutRead = [this](const QVariantList &row) {
        // Any filter or range needs a read to know. So does a master link, unless each linked
        // column holds the master's value; sort keys are compared as strings, and other texts are
        // never counted as known.
        if ((m_filtered && !m_filterSql.isEmpty()) || !m_rangeLow.isEmpty())
            return false;
        if (!m_master)
            return true;
        const QVariantList values = masterValues();
        if (values.isEmpty())
            return false;
        for (qsizetype i = 0; i < values.size(); ++i) {
            const ColumnDef &col = *m_def->column(m_indexColumns.at(i).name);
            const QVariant wanted = searchValue(col, values.at(i));
            const QVariant have = orderValue(row, col);
            if (isNullValue(wanted) || isNullValue(have))
                return false;
            if (ordSlot(m_def->columnIndex(col.name)) >= 0) {
                if (have.toString() != wanted.toString())
                    return false;
            } else if (col.isText() || compareValues(col.type, have, wanted) != 0) {
                return false;
            }
        }
        return true;
    };
    // The write and what the events run on it (AfterPost, AfterScroll, the
    // details following) commit together. A lone write is atomic by itself,
    // also inside a transaction on SQLite, where a failed statement leaves
    // the rest of the transaction as it was; PostgreSQL needs the savepoint.
    std::optional<Transaction> tx;
    // A transaction is opened only when hooks or details may write after the save, or inside an
    // outer PostgreSQL transaction.
    if (afterPost || afterScroll || !m_details.isEmpty()
        || (m_db.inTransaction() && m_db.engine() == Engine::PostgreSQL))
        tx.emplace(m_db);
    try {
        wasState == State::Insert ? writeInsert() : writeUpdate();
        // The saved row becomes current before AfterPost runs, so handlers
        // read what was stored. When the opening surely shows it (no filter
        // or range, the master's key in the row) it is the window by itself:
        // its neighbours are read only if the caller moves. Otherwise the
        // window is placed at it, or at the row after it.
        m_state = State::Browse;
        m_modified = false;
        // An empty buffer means the row is gone, so the window is placed where the row was.
        if (m_buffer.isEmpty() || !showsWithoutRead(m_buffer)) {
            positionAt(m_buffer.isEmpty() ? saved : m_buffer);
        } else {
            // The window holds just this row; neither end is known, so the next move reads.
            setWindow({m_buffer}, 0);
            m_windowAtStart = false;
            m_windowAtEnd = false;
            m_bof = false;
            m_eof = false;
            scrolled();
        }
        if (afterPost)
            afterPost(*this);
        if (tx)
            tx->commit();
    } catch (...) {
        // Nothing of this save stays: back to the edit with the user's values.
        m_state = wasState;
        m_buffer = saved;
        m_modified = true;
        throw;
    }
    // The lock is released only after the save commits; a failed save keeps the lock with the
    // edit.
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
        // An insert never moved the window, so its current row is marked to have its calculated
        // fields computed again on the next read.
        if (!m_window.isEmpty())
            markCalcPending(m_window[m_pos], m_fields.size() + m_ordColumns.size(),
                            m_fields.size() > m_def->columns.size());
    } else {
        // The row may have changed or gone meanwhile: show what is stored.
        positionAt(m_window.at(m_pos), false);
    }
    if (afterCancel)
        afterCancel(*this);
    // The details read again for the new row at insert(). After an edit they were never moved, so
    // only an insert tells them.
    if (wasInsert)
        for (Table *d : std::as_const(m_details))
            if (d->isActive())
                d->masterChanged();
}

void Table::releaseLock()
{
    if (m_lockedKey.isEmpty())
        return;
    // The member is cleared before releasing, so a failed release is not tried again.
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
    // Removing a row that is being inserted only abandons it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_window.isEmpty())
        throw StoreError(Condition::Other, QStringLiteral("Não há registro para excluir."));
    // In an edit, the key from edit time and the lock already held are used.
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
        const int affected = m_db.execute(
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_def->name, where.join(QStringLiteral(" AND "))), binds);
        if (affected == 0)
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
    // An edit's lock goes through releaseLock(), which clears the held key; otherwise the lock
    // taken here is released directly.
    if (hadLock)
        releaseLock();
    else
        m_db.locks().release(m_def->name, lockKey);
}

// ---- reading for grids -----------------------------------------------------------

Cursor::Row Table::rowFor(const QStringList &fields, QVariantList row)
{
    QList<int> indexes;
    indexes.reserve(fields.size());
    // Calculated fields are computed only when a requested field is one of them.
    bool calculated = false;
    for (const QString &f : fields) {
        indexes << fieldIndex(f);
        calculated = calculated || indexes.last() >= m_def->columns.size();
    }
    if (calculated)
        calcFields(row);
    Row out;
    out.values.reserve(fields.size());
    for (int i : indexes)
        out.values << (i < 0 ? QVariant() : row.value(i));
    out.key = keyOf(row);
    // The whole row serves as the position, so a later readRows() can continue beyond it with a
    // keyset condition.
    out.position = std::move(row);
    return out;
}

QList<Cursor::Row> Table::readRows(const QStringList &fields, const Row *from, bool forward, int count)
{
    requireActive();
    QList<Row> out;
    // A grid opened with its opening reads the rows the opening just read,
    // once: a later read of the first rows (a grid read again) may follow
    // writes of other openings.
    if (!from && forward && m_windowUnread && m_windowAtStart && !isEditing()
        && (m_window.size() >= count || m_windowAtEnd)) {
        // The window covers the request: after first() read 41 rows, a grid asking for 40 gets
        // them with no read, but only once.
        m_windowUnread = false;
        for (qsizetype i = 0; i < m_window.size() && i < count; ++i)
            out << rowFor(fields, m_window.at(i));
        return out;
    }
    Where w = baseWhere();
    // Otherwise the rows beyond from's row in the given direction are read, or the rows from the
    // start of the order; a backward read still comes back in ascending order.
    if (from)
        addKeysetCondition(w, from->position, forward, false);
    for (QVariantList &row : fetch(w, !forward, count))
        out << rowFor(fields, std::move(row));
    return out;
}

// A stretch far from any row read: the engine skips the rows before it in
// the index alone, then reads only the stretch's rows.
QList<Cursor::Row> Table::readRowsAt(const QStringList &fields, qint64 offset, int count)
{
    requireActive();
    const Where w = baseWhere();
    const QString keys = m_def->primaryKey.join(QStringLiteral(", "));
    // The inner query pages over the key columns alone in index order, and the outer query reads
    // those rows whole, ordered the same way; the binds serve only the inner WHERE. Offset 400 and
    // count 40 give the 401st to the 440th rows.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE (%3) IN (SELECT %3 FROM %2%4%5 LIMIT %6 OFFSET %7)%5")
                            .arg(selectList(), m_def->name, keys, w.sql(), orderBy(false))
                            .arg(count)
                            .arg(offset);
    QList<Row> out;
    for (const QVariantList &raw : m_db.select(sql, w.binds))
        out << rowFor(fields, readRow(raw));
    return out;
}

std::optional<std::pair<qint64, Cursor::Row>> Table::locateRow(const QStringList &fields, const QVariantList &key)
{
    requireActive();
    // A key of the wrong size, or with a null part, is not located.
    if (key.size() != m_def->primaryKey.size())
        return std::nullopt;
    Where w = baseWhere();
    for (qsizetype i = 0; i < key.size(); ++i) {
        const ColumnDef &c = *m_def->column(m_def->primaryKey.at(i));
        const QVariant v = normalizeValue(c, key.at(i));
        if (isNullValue(v))
            return std::nullopt;
        w.add(c.name + QStringLiteral(" = ?"), {bindValue(c.type, v)});
    }
    const QList<QVariantList> found = fetch(w, false, 1);
    if (found.isEmpty())
        return std::nullopt;
    // The row's offset is the count of rows before it in the current order, with the filter, range
    // and master applied.
    Where before = baseWhere();
    addKeysetCondition(before, found.first(), false, false);
    return std::make_pair(countRows(before), rowFor(fields, found.first()));
}

// ---- fields ------------------------------------------------------------------

int Table::fieldIndex(const QString &name) const
{
    // Names are mostly written as declared: that match is the cheap one.
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name == name)
            return int(i);
    // Then a case-insensitive pass runs, and the first field with that name wins.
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
    // A row longer than its fields and sort keys carries the pending slot. The slot is removed
    // before calcFields() so the other slots line up, and put back if the calculation throws. The
    // const_cast is needed because computing the fields writes the window's row.
    if (i >= m_def->columns.size() && !m_calcRow && !isEditing() && m_pos >= 0 && m_pos < m_window.size()
        && m_window.at(m_pos).size() > m_fields.size() + m_ordColumns.size()) {
        // The current row's calculated fields, set now that one is read.
        auto *self = const_cast<Table *>(this);
        QVariantList &row = self->m_window[m_pos];
        row.removeLast();
        try {
            self->calcFields(row);
        } catch (...) {
            row.append(QVariant());
            throw;
        }
    }
    return currentRow().value(i);
}

void Table::setValue(const QString &name, const QVariant &v)
{
    const int i = requireField(name);
    const Field &f = m_fields.at(i);
    // Inside calcFields(), only calculated and look-up fields may be set, and only on the row
    // being calculated.
    if (m_calcRow) {
        if (f.column >= 0)
            throw StoreError(Condition::Other, QStringLiteral("Só campos calculados mudam no cálculo."));
        (*m_calcRow)[i] = v;
        return;
    }
    if (!isEditing())
        throw StoreError(Condition::Other,
                         QStringLiteral("A tabela %1 não está em inclusão ou alteração.").arg(m_def->name));
    // A calculated field set during an edit changes the buffer but touches neither m_changed nor
    // m_modified.
    if (f.column < 0) {
        m_buffer[i] = v;
        return;
    }
    const ColumnDef &col = m_def->columns.at(f.column);
    // An AutoInc value may be given on insert, where it is then bound, but it may not be changed
    // in an edit.
    if (col.type == ColType::AutoInc && m_state == State::Edit)
        throw StoreError(Condition::Other, QStringLiteral("O campo %1 é numerado automaticamente.").arg(col.name));
    m_buffer[i] = normalizeValue(col, v);
    m_changed[f.column] = true;
    m_modified = true;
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
    // Throws for an unknown name; knownFieldType() gives nullopt instead.
    return m_fields.at(requireField(name)).type;
}

std::optional<ColType> Table::knownFieldType(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        return std::nullopt;
    return m_fields.at(i).type;
}

void Table::addCalculatedField(const QString &name, ColType type)
{
    // Fields must be added before open(), since each row's layout and the slot of every sort key
    // depend on the number of fields.
    if (isActive())
        throw StoreError(Condition::Other, QStringLiteral("Campos calculados são definidos antes de abrir a tabela."));
    m_fields.append({name, type, -1, {}, {}, {}, {}});
}

void Table::addLookupField(const QString &name, const QString &keyField, const QString &lookupTable,
                           const QString &lookupKey, const QString &resultField)
{
    if (isActive())
        throw StoreError(Condition::Other, QStringLiteral("Campos de consulta são definidos antes de abrir a tabela."));
    // tableDef() and the three column checks run first, so a badly named look-up throws before any
    // field is added. The field's type is the result column's.
    const TableDef &other = m_db.tableDef(lookupTable);
    const ColumnDef *result = other.column(resultField);
    if (!m_def->column(keyField) || !other.column(lookupKey) || !result)
        throw StoreError(Condition::Other, QStringLiteral("Campo de consulta %1 mal definido.").arg(name));
    m_fields.append({name, result->type, -1, keyField, other.name, lookupKey, resultField});
}

} // namespace tvx::store
