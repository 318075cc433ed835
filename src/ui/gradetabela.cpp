/*
 * Implements a grid model that reads rows only as the view needs them. Rows live in a sparse map
 * keyed by grid position, alongside a hash from key text to position; guarda and limita are the
 * only code that changes both, so the two stay in step. The row count grows only as rows are read
 * (recarrega, fetchMore, posiciona) and never includes rows not yet reached. linha() fills gaps on
 * demand through carregaEm, and edits go through the model's own table opening, after which the
 * edited row is refreshed from it.
 */
#include "ui/gradetabela.h"

#include "ui/dialogos.h"
#include "store/query.h"
#include "store/table.h"
#include "ui/formato.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLoggingCategory>
#include <QTableView>
#include <cmath>

Q_LOGGING_CATEGORY(lcGrade, "tarvex.ui.grade")

namespace tvx {

using store::ColType;

namespace {

// Whole values below 1e15 print as integers with no decimals (3.0 -> "3"); anything else uses the
// Brazilian decimal comma, no thousands separator and up to 15 significant digits (1234.5 ->
// "1234,5").
QString numeroSimples(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15)
        return QString::number(qint64(v));
    QLocale l = LocaleBr();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 15);
}

// Maps a field's stored type to how its column is shown; types not listed fall back to plain text.
FormatoColuna formatoDoTipo(ColType tipo)
{
    switch (tipo) {
    case ColType::Currency: return FormatoColuna::Moeda;
    case ColType::Date: return FormatoColuna::Data;
    case ColType::Time: return FormatoColuna::Hora;
    case ColType::Logical: return FormatoColuna::Logico;
    case ColType::Number:
    case ColType::Integer:
    case ColType::SmallInt:
    case ColType::AutoInc: return FormatoColuna::Numero;
    default: return FormatoColuna::Texto;
    }
}

// Used only when the cursor does not know the field's type, to guess from a held value; it never
// picks Moeda, since a double alone cannot tell money from other numbers.
FormatoColuna formatoDoValor(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return FormatoColuna::Data;
    case QMetaType::QTime: return FormatoColuna::Hora;
    case QMetaType::Bool: return FormatoColuna::Logico;
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong: return FormatoColuna::Numero;
    default: return FormatoColuna::Texto;
    }
}

// Null or invalid values show as empty text; a logical column also shows no text, because its
// check box comes from CheckStateRole.
QString textoDe(const QVariant &v, FormatoColuna formato)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (formato) {
    case FormatoColuna::Moeda: return Moeda(v.toDouble());
    case FormatoColuna::DuasCasas: return DuasCasas(v.toDouble());
    case FormatoColuna::Data: return DataCurta(v.toDate());
    case FormatoColuna::Hora: return Hora(v.toTime());
    case FormatoColuna::Numero: return numeroSimples(v.toDouble());
    case FormatoColuna::Logico: return {};
    default: return v.toString();
    }
}

} // namespace

// A table's model keeps the table both as the cursor it reads and as the opening it may edit;
// m_consulta stays null, so recarrega reopens nothing.
ModeloTabela::ModeloTabela(store::Table &abertura, QObject *parent)
    : QAbstractTableModel(parent), m_cursor(&abertura), m_tabela(&abertura)
{
}

// With m_tabela null, podeEditar is always false for a query's model, so its cells are never
// editable.
ModeloTabela::ModeloTabela(store::Query &consulta, const QStringList &camposChave, QObject *parent)
    : QAbstractTableModel(parent), m_cursor(&consulta), m_consulta(&consulta)
{
    consulta.setKeyFields(camposChave);
}

// Appending goes through defineColunas, so every added column resets the model and drops all held
// rows.
void ModeloTabela::adicionaColuna(const QString &campo, const QString &titulo, FormatoColuna formato)
{
    QList<ColunaGrade> c = m_colunas;
    c.append({campo, titulo, formato, false});
    defineColunas(c);
}

void ModeloTabela::defineColunas(const QList<ColunaGrade> &colunas)
{
    // The rows hold values per column, so new columns mean reading again.
    beginResetModel();
    m_colunas = colunas;
    // After the reset the count is zero and m_fim false, so a view calls fetchMore, which reads
    // the first block again with the new columns.
    esquece();
    endResetModel();
}

// Case-insensitive match on the field name; the first matching column wins, and -1 means none
// does.
int ModeloTabela::colunaDe(const QString &campo) const
{
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas.at(i).campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// An unknown field is ignored silently.
void ModeloTabela::defineEditavel(const QString &campo, bool editavel)
{
    const int c = colunaDe(campo);
    if (c >= 0)
        m_colunas[c].editavel = editavel;
}

void ModeloTabela::permiteEdicao(bool permite)
{
    if (m_permiteEdicao == permite)
        return;
    m_permiteEdicao = permite;
    // An empty role list marks every role of all counted rows as changed; with no rows counted
    // nothing is emitted.
    if (m_total > 0)
        emit dataChanged(index(0, 0), index(m_total - 1, columnCount() - 1), {});
}

QStringList ModeloTabela::campos() const
{
    QStringList out;
    for (const ColunaGrade &c : m_colunas)
        out << c.campo;
    return out;
}

void ModeloTabela::esquece()
{
    m_linhas.clear();
    m_porChave.clear();
    m_total = 0;
    m_fim = false;
}

void ModeloTabela::recarrega()
{
    beginResetModel();
    esquece();
    if (m_consulta)
        m_consulta->open(); // runs again with the parameters it has
    if (m_cursor->isActive()) {
        // One row more than a block tells whether more follow.
        QList<store::Cursor::Row> lidas = m_cursor->readRows(campos(), nullptr, true, m_lote + 1);
        m_fim = lidas.size() <= m_lote;
        for (int i = 0; i < lidas.size() && i < m_lote; ++i)
            guarda(i, std::move(lidas[i]));
        m_total = int(std::min<qsizetype>(lidas.size(), m_lote));
    } else {
        // An inactive cursor yields an empty, finished model, so the view never asks for more.
        m_fim = true;
    }
    endResetModel();
}

void ModeloTabela::guarda(int indice, store::Cursor::Row lida) const
{
    // A position already held may carry a different key now, so its old key text leaves the hash
    // before the new row takes the place.
    if (auto antiga = m_linhas.find(indice); antiga != m_linhas.end())
        m_porChave.remove(store::keyText(antiga->second.lida.key));
    Linha l;
    // Values are copied before lida is moved into the row.
    l.valores = lida.values;
    l.lida = std::move(lida);
    // Rows without a key are held but cannot be found through the hash.
    if (!l.lida.key.isEmpty())
        m_porChave.insert(store::keyText(l.lida.key), indice);
    m_linhas[indice] = std::move(l);
}

// Keeps the rows nearest to the one in use, so that what the model holds
// does not grow with the table.
void ModeloTabela::limita(int foco) const
{
    const auto limite = size_t(limiteDeLinhas());
    while (m_linhas.size() > limite) {
        auto primeira = m_linhas.begin();
        auto ultima = std::prev(m_linhas.end());
        // Evicts whichever end is farther from foco; ties drop the last row. Example: rows 0..450
        // held, limit 400, foco 440: 440 - 0 > 450 - 440, so row 0 goes first.
        auto sai = (foco - primeira->first) > (ultima->first - foco) ? primeira : ultima;
        m_porChave.remove(store::keyText(sai->second.lida.key));
        m_linhas.erase(sai);
    }
}

// Reads the block around a row the model does not hold: on from a near row
// it holds (keyset reads), else at the row's offset.
void ModeloTabela::carregaEm(int indice) const
{
    // Example with m_lote 100, so meio 50: a held row at 120 and indice 150 reads 30 + 50 = 80
    // rows forward, stored at 121..200.
    const int meio = std::max(1, m_lote / 2);
    auto depois = m_linhas.lower_bound(indice);
    auto antes = depois == m_linhas.begin() ? m_linhas.end() : std::prev(depois);
    QList<store::Cursor::Row> lidas;
    int primeira = 0;
    if (antes != m_linhas.end() && indice - antes->first <= m_lote) {
        primeira = antes->first + 1;
        lidas = m_cursor->readRows(campos(), &antes->second.lida, true, indice - antes->first + meio);
    } else if (depois != m_linhas.end() && depois->first - indice <= m_lote) {
        const int quantas = depois->first - indice + meio;
        // Reading backwards from depois, the rows are stored upward from depois minus the count
        // returned, in list order; with depois 300, indice 260 and 90 rows back, they fill
        // 210..299.
        lidas = m_cursor->readRows(campos(), &depois->second.lida, false, quantas);
        primeira = depois->first - int(lidas.size());
    } else {
        // With no held row within a block, the read starts half a block before indice at its
        // offset: indice 5000 reads 4950..5049.
        primeira = std::max(0, indice - meio);
        lidas = m_cursor->readRowsAt(campos(), primeira, m_lote);
    }
    for (int i = 0; i < lidas.size(); ++i)
        if (primeira + i >= 0 && primeira + i < m_total)
            guarda(primeira + i, std::move(lidas[i]));
    limita(indice);
}

const ModeloTabela::Linha *ModeloTabela::linha(int indice) const
{
    // Although const, this may read and evict rows (the row maps are mutable); a returned pointer
    // can dangle once a later limita erases that row.
    if (indice < 0 || indice >= m_total || !m_cursor->isActive())
        return nullptr;
    auto it = m_linhas.find(indice);
    if (it == m_linhas.end()) {
        try {
            carregaEm(indice);
        } catch (const store::StoreError &e) {
            // A failed read leaves the row blank in the view instead of throwing out of a const
            // model call.
            qCWarning(lcGrade) << "leitura da linha" << indice << "falhou:" << e.detail();
            return nullptr;
        }
        it = m_linhas.find(indice);
        if (it == m_linhas.end())
            return nullptr; // the rows changed meanwhile; recarrega() reads them again
    }
    return &it->second;
}

bool ModeloTabela::canFetchMore(const QModelIndex &parent) const
{
    // Only the top level has rows, and only until the last row has been counted.
    return !parent.isValid() && !m_fim;
}

void ModeloTabela::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_fim || !m_cursor->isActive())
        return;
    QList<store::Cursor::Row> lidas;
    if (m_total == 0) {
        lidas = m_cursor->readRows(campos(), nullptr, true, m_lote + 1);
    } else if (const Linha *ultima = linha(m_total - 1)) {
        lidas = m_cursor->readRows(campos(), &ultima->lida, true, m_lote + 1);
    } else {
        lidas = m_cursor->readRowsAt(campos(), m_total, m_lote + 1);
    }
    // One extra row is asked for so an exact block still tells whether more follow; zero new rows
    // sets m_fim and changes nothing else.
    m_fim = lidas.size() <= m_lote;
    const int novas = int(std::min<qsizetype>(lidas.size(), m_lote));
    if (novas == 0)
        return;
    beginInsertRows({}, m_total, m_total + novas - 1);
    for (int i = 0; i < novas; ++i)
        guarda(m_total + i, std::move(lidas[i]));
    m_total += novas;
    endInsertRows();
    // Eviction is centred on the newest row, so scrolling down drops the oldest rows first.
    limita(m_total - 1);
}

QVariantList ModeloTabela::chave(int indice) const
{
    const Linha *l = linha(indice);
    return l ? l->lida.key : QVariantList();
}

QVariant ModeloTabela::valor(int indice, const QString &campo) const
{
    const int c = colunaDe(campo);
    const Linha *l = c < 0 ? nullptr : linha(indice);
    // Invalid when the field is not a column, the row cannot be read, or the row holds fewer
    // values than columns.
    return l ? l->valores.value(c) : QVariant();
}

int ModeloTabela::posiciona(const QVariantList &chave)
{
    if (chave.isEmpty() || !m_cursor->isActive())
        return -1;
    // A row already held answers at once without touching the cursor.
    if (auto achado = m_porChave.constFind(store::keyText(chave)); achado != m_porChave.constEnd())
        return *achado;
    // Its place is the count of the rows before it in the opening's order;
    // only it and a margin on each side are read.
    auto achada = m_cursor->locateRow(campos(), chave);
    if (!achada)
        return -1;
    const int indice = int(achada->first);
    // Both neighbour reads use achada->second as their anchor, so they must run before it is moved
    // into the model below.
    QList<store::Cursor::Row> depois = m_cursor->readRows(campos(), &achada->second, true, m_lote + 1);
    QList<store::Cursor::Row> antes = m_cursor->readRows(campos(), &achada->second, false, m_lote / 2);
    const bool fim = depois.size() <= m_lote;
    const int lidasDepois = int(std::min<qsizetype>(depois.size(), m_lote));
    // The count only grows: a row found within the counted rows leaves m_total and m_fim as they
    // were. Example: m_total 100 and a row found at 5000 with 101 rows after gives 5101 rows
    // counted; the ones in between are read later at their offsets.
    const int total = std::max(m_total, indice + 1 + lidasDepois);
    if (total > m_total) {
        beginInsertRows({}, m_total, total - 1);
        m_total = total;
        m_fim = fim;
        endInsertRows();
    }
    for (int i = 0; i < antes.size(); ++i)
        guarda(indice - int(antes.size()) + i, std::move(antes[i]));
    guarda(indice, std::move(achada->second));
    for (int i = 0; i < lidasDepois; ++i)
        guarda(indice + 1 + i, std::move(depois[i]));
    limita(indice);
    return indice;
}

bool ModeloTabela::levaAbertura(int linha, store::Table &abertura) const
{
    const QVariantList k = chave(linha);
    // False when the row has no readable key or the other opening cannot reach it.
    return !k.isEmpty() && abertura.gotoKey(k);
}

int ModeloTabela::rowCount(const QModelIndex &parent) const
{
    // The rows counted so far, not the table's size.
    return parent.isValid() ? 0 : m_total;
}

int ModeloTabela::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

FormatoColuna ModeloTabela::formatoEfetivo(int coluna) const
{
    const ColunaGrade &c = m_colunas.at(coluna);
    if (c.formato != FormatoColuna::Auto)
        return c.formato;
    if (const auto tipo = m_cursor->knownFieldType(c.campo))
        return formatoDoTipo(*tipo);
    // Guesses from the first non-null value among held rows in grid order, so a column whose held
    // values are all null shows as text until a read brings a value.
    for (const auto &[indice, l] : m_linhas) {
        const QVariant &v = l.valores.at(coluna);
        if (v.isValid() && !v.isNull())
            return formatoDoValor(v);
    }
    return FormatoColuna::Texto;
}

QVariant ModeloTabela::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_colunas.size())
        return {};
    const Linha *l = linha(index.row());
    if (!l)
        return {};
    const QVariant v = l->valores.value(index.column());
    const FormatoColuna formato = formatoEfetivo(index.column());
    switch (role) {
    case Qt::DisplayRole: return textoDe(v, formato);
    // Money is edited without "R$", the form LeValor reads back in converte.
    case Qt::EditRole:
        // Editors get what the user reads, in the same formats.
        if (formato == FormatoColuna::Moeda || formato == FormatoColuna::DuasCasas)
            return v.isValid() ? DuasCasas(v.toDouble()) : QString();
        // Check boxes edit the raw value; other formats edit the same text they display.
        return formato == FormatoColuna::Logico ? v : QVariant(textoDe(v, formato));
    case Qt::CheckStateRole:
        // The check follows the value's truthiness, so a null value shows unchecked.
        if (formato == FormatoColuna::Logico)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (formato == FormatoColuna::Moeda || formato == FormatoColuna::DuasCasas || formato == FormatoColuna::Numero)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default: return {};
    }
}

QVariant ModeloTabela::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_colunas.size()) {
        const ColunaGrade &c = m_colunas.at(section);
        return c.titulo.isEmpty() ? c.campo : c.titulo;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool ModeloTabela::podeEditar(int coluna) const
{
    // Editing needs a table's model, edits allowed for the whole grid and the column marked
    // editable.
    return m_tabela && m_permiteEdicao && coluna >= 0 && coluna < m_colunas.size() && m_colunas.at(coluna).editavel;
}

Qt::ItemFlags ModeloTabela::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (podeEditar(index.column()))
        f |= formatoEfetivo(index.column()) == FormatoColuna::Logico ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

QVariant ModeloTabela::converte(int coluna, const QVariant &valor, bool *ok) const
{
    *ok = true;
    // Non-text values pass through unchanged with *ok true.
    if (valor.typeId() != QMetaType::QString)
        return valor;
    const QString texto = valor.toString();
    switch (formatoEfetivo(coluna)) {
    case FormatoColuna::Data: {
        // A blank date, including the empty mask, becomes an invalid variant rather than an error.
        if (DataEmBranco(texto))
            return {};
        const QDate d = LeData(texto);
        *ok = d.isValid();
        return d;
    }
    case FormatoColuna::Hora: {
        // Only hour and minutes are read; blank text becomes an invalid variant.
        if (texto.trimmed().isEmpty())
            return {};
        const QTime t = QTime::fromString(texto.trimmed(), QStringLiteral("H:mm"));
        *ok = t.isValid();
        return t;
    }
    case FormatoColuna::Moeda:
    case FormatoColuna::DuasCasas:
    case FormatoColuna::Numero: {
        // Blank number text becomes an invalid variant; otherwise LeValor decides *ok.
        if (texto.trimmed().isEmpty())
            return {};
        return LeValor(texto, ok);
    }
    default: return texto;
    }
}

bool ModeloTabela::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const Linha *l = index.isValid() ? linha(index.row()) : nullptr;
    if (!l || !podeEditar(index.column()))
        return false;
    const bool logico = formatoEfetivo(index.column()) == FormatoColuna::Logico;
    // A logical cell accepts only a check-state change, any other cell only an edit-role value.
    if (logico ? role != Qt::CheckStateRole : role != Qt::EditRole)
        return false;
    bool ok = false;
    // A check box sends a Qt::CheckState; only Checked counts as true.
    const QVariant novo = logico ? QVariant(value.toInt() == Qt::Checked) : converte(index.column(), value, &ok);
    if (!logico && !ok)
        return false;
    store::Table &t = *m_tabela;
    const QVariantList chave = l->lida.key;
    // Refuses while the opening is already in an edit, so no pending change gets posted by this
    // one; otherwise moves the model's own opening to the row's key.
    if (t.isEditing() || !t.gotoKey(chave))
        return false;
    try {
        // Edit, setValue, post and flush form one step; a StoreError cancels any still-open edit
        // and is reported through aoFalharEdicao when set, else in the error dialog.
        t.edit();
        t.setValue(m_colunas.at(index.column()).campo, novo);
        t.post();
        t.flush();
    } catch (const store::StoreError &e) {
        if (t.isEditing())
            t.cancel();
        if (aoFalharEdicao)
            aoFalharEdicao(e);
        else
            dialogos().erro(e.message());
        return false;
    } catch (const store::Abort &) {
        if (t.isEditing())
            t.cancel();
        return false;
    }
    // The row shows what was stored; it keeps its place until recarrega().
    Linha &editada = m_linhas[index.row()];
    for (int c = 0; c < m_colunas.size(); ++c)
        editada.valores[c] = t.value(m_colunas.at(c).campo);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

void AjustaColunas(QTableView *grade, const QList<double> &proporcoes)
{
    if (!grade)
        return;
    const int largura = grade->viewport()->width();
    // Example: a viewport 800 pixels wide and 0.25 give a column 200 pixels wide; columns past the
    // list keep their widths.
    for (int i = 0; i < proporcoes.size(); ++i)
        grade->setColumnWidth(i, int(std::lround(largura * proporcoes.at(i))));
}

namespace {
// Dynamic property set on the grid while AcompanhaAbertura moves its current row, so LigaGrade's
// handler ignores that move instead of sending it back to the opening.
const char *const kSincronizando = "tvxSincronizando";
}

void LigaGrade(QTableView *grade, ModeloTabela *modelo, store::Table &abertura)
{
    if (!grade || !modelo || !grade->selectionModel())
        return;
    // The grid is the connection's context, so the handler goes away with the grid; the opening is
    // captured by reference and must outlive it.
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, grade,
                     [grade, modelo, &abertura](const QModelIndex &atual) {
                         if (!atual.isValid() || grade->property(kSincronizando).toBool())
                             return;
                         if (abertura.isEditing())
                             return; // moving would post the row being edited
                         // Moves only when the opening's key differs from the row's, so a row
                         // already in step causes no gotoKey.
                         if (abertura.keyValues() != modelo->chave(atual.row()))
                             modelo->levaAbertura(atual.row(), abertura);
                     });
}

void AcompanhaAbertura(QTableView *grade, ModeloTabela *modelo, const store::Table &abertura)
{
    if (!grade || !modelo || !abertura.isActive() || abertura.isEmpty())
        return;
    // posiciona may count and read more rows to reach the key, growing the grid.
    const int linha = modelo->posiciona(abertura.keyValues());
    if (linha < 0)
        return;
    grade->setProperty(kSincronizando, true);
    const QModelIndex atual = grade->currentIndex();
    // Keeps the current column, or the first when there was none.
    grade->setCurrentIndex(modelo->index(linha, atual.isValid() ? atual.column() : 0));
    grade->setProperty(kSincronizando, false);
}

} // namespace tvx
