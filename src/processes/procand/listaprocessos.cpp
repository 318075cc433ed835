/*
 * Keeps a moving window of rows from a list statement and reads it a batch at a time by keyset
 * paging: every read orders by the sort key, then the identifier, and continues from an anchor row
 * instead of an offset. defineTexto sets the statement and parameters; abre counts the rows,
 * learns the column names and loads the first batch. Moving and searching then extend or replace
 * the window, with m_inicio and m_fim telling whether it already reaches either end of the list.
 * Signals report each change (janelaTrocada, linhasAbaixo, linhasAcima, moveu), and ModeloLista
 * shows the window in a grid, asking for more rows below as the view scrolls.
 */
#include "processes/procand/listaprocessos.h"

#include "store/database.h"
#include "store/collation.h"
#include "store/query.h"

#include <algorithm>

namespace tvx {

using namespace Qt::StringLiterals;
using store::Query;

namespace {

// Both an invalid QVariant and an SQL null count as empty, so an anchor with no sort value takes
// the IS NULL branches of le.
bool nulo(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Parameter names of the key reads, apart from the list's own.
const QString kChave = u"tvxChave"_s;
const QString kSeq = u"tvxSeq"_s;

} // namespace

ListaProcessos::ListaProcessos(store::Database &db, QObject *parent) : QObject(parent), m_db(db) {}

// Closing first drops the old window and count before the statement changes. The key column falls
// back to the order column when the text names none, and m_base is the statement without ordering,
// later wrapped as the subquery L.
void ListaProcessos::defineTexto(const TextoLista &texto, const QString &campoOrdem, const QString &campoId)
{
    fecha();
    m_linhas = texto.linhas;
    m_parametros = texto.parametros;
    m_campoOrdem = campoOrdem;
    m_campoChave = texto.campoChave.isEmpty() ? campoOrdem : texto.campoChave;
    m_campoId = campoId;
    m_base = SqlSemOrdem(m_linhas);
}

// Names match without regard to case, so a differently cased name replaces the value instead of
// adding a second one. The new value only counts from the next read or abre; loaded rows are not
// re-read.
void ListaProcessos::defineParametro(const QString &nome, const QVariant &valor)
{
    for (auto &p : m_parametros) {
        if (p.first.compare(nome, Qt::CaseInsensitive) == 0) {
            p.second = valor;
            return;
        }
    }
    m_parametros.append({nome, valor});
}

QVariant ListaProcessos::parametro(const QString &nome) const
{
    for (const auto &p : m_parametros)
        if (p.first.compare(nome, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

// ---- reading -------------------------------------------------------------------

QString ListaProcessos::sqlLeitura(const QString &where, Sentido sentido, int limite) const
{
    // Tras reverses both sort terms, so rows before the anchor come nearest first. The identifier
    // as a second term makes the order total, so an anchor with a repeated key continues without
    // skipping or repeating rows. A limit of 0 or less reads everything.
    const bool desc = sentido == Sentido::Tras;
    QString sql = u"SELECT * FROM (\n"_s + m_base + u"\n) L"_s;
    if (!where.isEmpty())
        sql += u" WHERE "_s + where;
    sql += u" ORDER BY "_s + m_db.orderTerm(u"L."_s + m_campoChave, desc) + u", "_s
           + m_db.orderTerm(u"L."_s + m_campoId, desc);
    if (limite > 0)
        sql += u" LIMIT "_s + QString::number(limite);
    return sql;
}

// Rows after (or before) the anchor in the list's order, nearest first;
// without an anchor, from the start (or the end) of the list. Empty sort
// values come first, as they sort.
QList<QVariantList> ListaProcessos::le(Sentido sentido, const QVariantList *ancora, bool inclusive, int limite) const
{
    // The list's own parameters are bound on every read; the anchor's key and identifier are bound
    // only when present, since only the branches that use them refer to them.
    auto executa = [&](const QString &where, const QVariant &chave, const QVariant &seq, int n) {
        Query q(m_db, sqlLeitura(where, sentido, n));
        for (const auto &p : m_parametros)
            q.setParam(p.first, p.second);
        if (!nulo(chave))
            q.setParam(kChave, chave);
        if (!nulo(seq))
            q.setParam(kSeq, seq);
        q.open();
        QList<QVariantList> linhas;
        const int colunas = int(q.fieldNames().size());
        for (; !q.eof(); q.next()) {
            QVariantList l;
            l.reserve(colunas);
            for (int c = 0; c < colunas; ++c)
                l << q.value(c);
            linhas << l;
        }
        return linhas;
    };

    const QString k = u"L."_s + m_campoChave;
    const QString id = u"L."_s + m_campoId;
    // inclusive keeps the anchor row itself; only localiza uses it, to start a window on the row
    // it found.
    const QString op = sentido == Sentido::Frente ? (inclusive ? u">="_s : u">"_s) : (inclusive ? u"<="_s : u"<"_s);
    if (!ancora)
        return executa({}, {}, {}, limite);
    const QVariant chave = chaveDe(*ancora);
    const QVariant seq = seqDe(*ancora);
    const QString pChave = u":"_s + kChave, pSeq = u":"_s + kSeq;
    if (sentido == Sentido::Frente) {
        // Empty keys sort first, so after an anchor with an empty key come the other empty-key
        // rows with a larger identifier, then every row with a key. Example: from (NULL, 5), both
        // (NULL, 7) and ("A", 2) follow.
        if (nulo(chave))
            return executa(u"((%1 IS NULL AND %2 %3 %4) OR %1 IS NOT NULL)"_s.arg(k, id, op, pSeq), {}, seq, limite);
        // The first term lets the engine read the sort column's index as a range.
        return executa(u"%1 >= %2 AND (%1 > %2 OR %3 %4 %5)"_s.arg(k, pChave, id, op, pSeq), chave, seq, limite);
    }
    // Before an anchor with an empty key, only empty-key rows with a smaller identifier remain.
    if (nulo(chave))
        return executa(u"%1 IS NULL AND %2 %3 %4"_s.arg(k, id, op, pSeq), {}, seq, limite);
    // Rows with an equal key and smaller identifier, or a smaller key, come first. Because the
    // read runs backwards, the empty-key rows are appended last. Example: limit 50 with 30 found
    // leaves room for 20 empty-key rows.
    QList<QVariantList> linhas =
        executa(u"%1 <= %2 AND (%1 < %2 OR %3 %4 %5)"_s.arg(k, pChave, id, op, pSeq), chave, seq, limite);
    // The rows with an empty sort value come before all others: read them apart,
    // so the comparison above stays a range of the index.
    if (limite <= 0 || linhas.size() < limite)
        linhas += executa(u"%1 IS NULL"_s.arg(k), {}, {}, limite > 0 ? limite - int(linhas.size()) : 0);
    return linhas;
}

// Returns the first row in list order that meets the condition, with the value bound as the key
// parameter, or an empty list when none does.
QVariantList ListaProcessos::leUma(const QString &condicao, const QVariant &valor) const
{
    Query q(m_db, sqlLeitura(condicao, Sentido::Frente, 1));
    for (const auto &p : m_parametros)
        q.setParam(p.first, p.second);
    q.setParam(kChave, valor);
    q.open();
    if (q.eof())
        return {};
    QVariantList l;
    for (int c = 0; c < q.fieldNames().size(); ++c)
        l << q.value(c);
    return l;
}

// -1 for an unknown column; QList::value then yields a default QVariant, so chaveDe gives an empty
// key and seqDe gives 0.
int ListaProcessos::indiceCampo(const QString &campo) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos.at(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ListaProcessos::chaveDe(const QVariantList &linha) const
{
    return linha.value(indiceCampo(m_campoChave));
}

double ListaProcessos::seqDe(const QVariantList &linha) const
{
    return linha.value(indiceCampo(m_campoId)).toDouble();
}

// ---- opening ---------------------------------------------------------------------

void ListaProcessos::abre()
{
    fecha();
    {
        // The count covers the whole statement, not the window, and is read again on each abre.
        Query n(m_db, u"SELECT COUNT(*) AS Quantos FROM (\n"_s + m_base + u"\n) L"_s);
        for (const auto &p : m_parametros)
            n.setParam(p.first, p.second);
        n.open();
        m_quantidade = n.asInteger(u"Quantos"_s);
    }
    {
        // The names of the columns, from the statement itself.
        Query q(m_db, sqlLeitura(u"1 = 0"_s, Sentido::Frente, 1));
        for (const auto &p : m_parametros)
            q.setParam(p.first, p.second);
        q.open();
        m_campos = q.fieldNames();
    }
    m_aberta = true;
    // With a count of zero no rows are read and the window opens empty, with the current row at
    // -1. A batch shorter than kLote means the list ended inside it.
    QList<QVariantList> linhas = m_quantidade > 0 ? le(Sentido::Frente, nullptr, false, kLote) : QList<QVariantList>{};
    const bool fim = linhas.size() < kLote;
    trocaJanela(std::move(linhas), 0, true, fim);
}

void ListaProcessos::fecha()
{
    // Closing an already closed, empty list emits nothing.
    if (!m_aberta && m_carregadas.isEmpty())
        return;
    m_aberta = false;
    m_quantidade = 0;
    trocaJanela({}, -1, false, false);
}

// Replaces the whole window and clamps the current row into it (-1 when empty). janelaTrocada is
// emitted before moveu, so the model resets before the current row is reported.
void ListaProcessos::trocaJanela(QList<QVariantList> linhas, int atual, bool inicio, bool fim)
{
    m_carregadas = std::move(linhas);
    m_atual = m_carregadas.isEmpty() ? -1 : qBound(0, atual, int(m_carregadas.size()) - 1);
    m_inicio = inicio;
    m_fim = fim;
    emit janelaTrocada();
    emit moveu();
}

// ---- moving -------------------------------------------------------------------------

void ListaProcessos::primeiro()
{
    if (!m_aberta)
        return;
    // If the window already holds the start, it only moves. Otherwise the first batch is read
    // again and the old window is dropped.
    if (m_inicio) {
        vaiParaLinha(0);
        return;
    }
    QList<QVariantList> linhas = le(Sentido::Frente, nullptr, false, kLote);
    const bool fim = linhas.size() < kLote;
    trocaJanela(std::move(linhas), 0, true, fim);
}

void ListaProcessos::ultimo()
{
    if (!m_aberta)
        return;
    if (m_fim) {
        vaiParaLinha(int(m_carregadas.size()) - 1);
        return;
    }
    // Reads the last batch backwards and reverses it into list order, with the current row on its
    // last row. A short batch means the whole list fits, so the start is reached too.
    QList<QVariantList> linhas = le(Sentido::Tras, nullptr, false, kLote);
    const bool inicio = linhas.size() < kLote;
    std::reverse(linhas.begin(), linhas.end());
    const int atual = int(linhas.size()) - 1;
    trocaJanela(std::move(linhas), atual, inicio, true);
}

void ListaProcessos::proximo()
{
    if (!m_aberta || m_atual < 0)
        return;
    // On the last loaded row another batch is loaded below. If none arrives the list has ended and
    // the position stays.
    if (m_atual + 1 >= m_carregadas.size() && carregaAbaixo(kLote) == 0)
        return;
    vaiParaLinha(m_atual + 1);
}

void ListaProcessos::anterior()
{
    if (!m_aberta || m_atual < 0)
        return;
    // carregaAcima shifts m_atual by the rows it prepends, so m_atual - 1 is still the row just
    // before the old current one.
    if (m_atual == 0 && carregaAcima(kLote) == 0)
        return;
    vaiParaLinha(m_atual - 1);
}

void ListaProcessos::vaiParaLinha(int linha)
{
    if (linha < 0 || linha >= m_carregadas.size())
        return;
    m_atual = linha;
    emit moveu();
}

// Anchored on the last loaded row. A short batch marks the end; the return is the number of rows
// added, 0 at the end or when closed.
int ListaProcessos::carregaAbaixo(int n)
{
    if (!m_aberta || m_fim || m_carregadas.isEmpty())
        return 0;
    QList<QVariantList> novas = le(Sentido::Frente, &m_carregadas.last(), false, n);
    if (novas.size() < n)
        m_fim = true;
    if (novas.isEmpty())
        return 0;
    // Index of the first new row, e.g. 100 loaded plus 50 gives rows 100 to 149.
    const int primeira = int(m_carregadas.size());
    m_carregadas += novas;
    emit linhasAbaixo(primeira, int(novas.size()));
    return int(novas.size());
}

int ListaProcessos::carregaAcima(int n)
{
    if (!m_aberta || m_inicio || m_carregadas.isEmpty())
        return 0;
    // Anchored on the first loaded row. The rows come nearest first, so they are reversed before
    // being put in front, and m_atual moves with them so the same row stays current.
    QList<QVariantList> novas = le(Sentido::Tras, &m_carregadas.first(), false, n);
    if (novas.size() < n)
        m_inicio = true;
    if (novas.isEmpty())
        return 0;
    std::reverse(novas.begin(), novas.end());
    const int quantas = int(novas.size());
    m_carregadas = novas + m_carregadas;
    m_atual += quantas;
    emit linhasAcima(quantas);
    return quantas;
}

// Though const, this may load rows above through const_cast, so asking can emit linhasAcima and
// shift row indexes.
bool ListaProcessos::ehPrimeira() const
{
    if (m_atual > 0)
        return false;
    if (m_inicio || m_atual < 0)
        return true;
    // Nothing loaded above: ask for one row.
    auto *eu = const_cast<ListaProcessos *>(this);
    return eu->carregaAcima(kLote) == 0;
}

// Likewise may load a batch below, emitting linhasAbaixo, before answering.
bool ListaProcessos::ehUltima() const
{
    if (m_atual < 0)
        return true;
    if (m_atual + 1 < m_carregadas.size())
        return false;
    if (m_fim)
        return true;
    auto *eu = const_cast<ListaProcessos *>(this);
    return eu->carregaAbaixo(kLote) == 0;
}

bool ListaProcessos::localizaSeq(double seqProcesso)
{
    return localiza(m_campoId, seqProcesso);
}

// Moves to the first row whose key is at least the value. An empty value goes to the first row and
// a value past every key goes to the last; both return true.
bool ListaProcessos::localizaProximo(const QVariant &valorOrdem)
{
    if (!m_aberta || m_quantidade == 0)
        return false;
    if (nulo(valorOrdem)) {
        primeiro();
        return true;
    }
    // A typed beginning of a name is searched by its letters alone, which
    // come first in the name's sort key.
    const QVariant chave = m_campoChave == m_campoOrdem ? valorOrdem : QVariant(store::sortKey(valorOrdem.toString()));
    const QVariantList achada = leUma(u"L."_s + m_campoChave + u" >= :"_s + kChave, chave);
    if (achada.isEmpty()) {
        ultimo();
        return true;
    }
    // The row found is then reached by its identifier, which also builds a new window around it
    // when needed.
    return localiza(m_campoId, seqDe(achada));
}

// Returns false when closed, when the value is empty or when the column is unknown.
bool ListaProcessos::localiza(const QString &campo, const QVariant &valor)
{
    if (!m_aberta || nulo(valor))
        return false;
    const int c = indiceCampo(campo);
    if (c < 0)
        return false;
    // Among the loaded rows, the first in order.
    auto igual = [&](const QVariant &v) {
        if (nulo(v))
            return false;
        // Text is compared as text and anything else as a number, so 12 matches 12.0.
        if (valor.typeId() == QMetaType::QString)
            return v.toString() == valor.toString();
        return v.toDouble() == valor.toDouble();
    };
    // A window that starts at the list's start is searched in memory first, so the first match is
    // the first in order. If it also reaches the end, the whole list is loaded and a miss is
    // final.
    if (m_inicio) {
        for (int i = 0; i < m_carregadas.size(); ++i) {
            if (igual(m_carregadas.at(i).at(c))) {
                vaiParaLinha(i);
                return true;
            }
        }
        if (m_fim)
            return false;
    }
    // Otherwise the database gives the first row in order with that value.
    const QVariantList achada = leUma(u"L."_s + m_campos.at(c) + u" = :"_s + kChave, valor);
    if (achada.isEmpty())
        return false;
    if (!m_inicio || !m_fim) {
        for (int i = 0; i < m_carregadas.size(); ++i) {
            // A loaded row matches only when every column equals the row read.
            if (m_carregadas.at(i) == achada) {
                vaiParaLinha(i);
                return true;
            }
        }
    }
    // A new stretch: the row found and those after it, with a few before for context.
    QList<QVariantList> linhas = le(Sentido::Frente, &achada, true, kLote);
    const bool fim = linhas.size() < kLote;
    // Up to 10 rows before the found one are kept; fewer than 10 means the start is reached.
    // Example: 4 rows before give a window of those 4, then the found row at index 4.
    QList<QVariantList> antes = le(Sentido::Tras, &achada, false, 10);
    const bool inicio = antes.size() < 10;
    std::reverse(antes.begin(), antes.end());
    const int atual = int(antes.size());
    trocaJanela(antes + linhas, atual, inicio, fim);
    return true;
}

QVariant ListaProcessos::valor(const QString &campo) const
{
    return valorNaLinha(m_atual, campo);
}

QVariant ListaProcessos::valorNaLinha(int linha, const QString &campo) const
{
    // A row outside the window reads as empty, as does any field before abre.
    if (linha < 0 || linha >= m_carregadas.size())
        return {};
    return m_carregadas.at(linha).value(indiceCampo(campo));
}

double ListaProcessos::seqProcesso() const
{
    // 0 when there is no current row.
    return valor(m_campoId).toDouble();
}

// ---- the grid ---------------------------------------------------------------------

ModeloLista::ModeloLista(ListaProcessos &lista, QObject *parent) : QAbstractTableModel(parent), m_lista(lista)
{
    // The list has already changed when it tells: the model keeps its own
    // count, so the view sees the rows arrive in the proper order.
    connect(&lista, &ListaProcessos::janelaTrocada, this, [this] {
        beginResetModel();
        m_quantas = m_lista.linhasCarregadas();
        endResetModel();
    });
    connect(&lista, &ListaProcessos::linhasAbaixo, this, [this](int, int quantas) {
        // Rows below are appended after the model's own count, e.g. 100 shown and 50 new give rows
        // 100 to 149. The list's first-row argument is not used.
        beginInsertRows({}, m_quantas, m_quantas + quantas - 1);
        m_quantas += quantas;
        endInsertRows();
    });
    connect(&lista, &ListaProcessos::linhasAcima, this, [this](int quantas) {
        // Rows above are inserted at the top, from 0 to quantas - 1.
        beginInsertRows({}, 0, quantas - 1);
        m_quantas += quantas;
        endInsertRows();
    });
}

// Each pair is a column name of the list and its header text; the reset also takes up the rows
// loaded so far.
void ModeloLista::defineColunas(const QList<QPair<QString, QString>> &colunas)
{
    beginResetModel();
    m_colunas = colunas;
    m_quantas = m_lista.linhasCarregadas();
    endResetModel();
}

int ModeloLista::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_quantas;
}

int ModeloLista::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

QVariant ModeloLista::data(const QModelIndex &index, int role) const
{
    // Only the display role is served. Null values show as blank, and others as text.
    if (!index.isValid() || role != Qt::DisplayRole || index.column() >= m_colunas.size())
        return {};
    const QVariant v = m_lista.valorNaLinha(index.row(), m_colunas.at(index.column()).first);
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

QVariant ModeloLista::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_colunas.size())
        return m_colunas.at(section).second;
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ModeloLista::canFetchMore(const QModelIndex &parent) const
{
    // More rows are offered while the list is open and its end not yet loaded; fetchMore loads one
    // batch below, and the model grows through the linhasAbaixo connection above.
    return !parent.isValid() && m_lista.aberta() && !m_lista.fimCarregado();
}

void ModeloLista::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        m_lista.carregaAbaixo(ListaProcessos::kLote);
}

} // namespace tvx
