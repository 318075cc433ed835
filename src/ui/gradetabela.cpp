#include "ui/gradetabela.h"

#include "ui/dialogos.h"
#include "ui/ocupado.h"
#include "store/query.h"
#include "store/table.h"
#include "ui/formato.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <cmath>
#include <optional>

namespace tvx {

using store::ColType;

namespace {

QString numeroSimples(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15)
        return QString::number(qint64(v));
    QLocale l = LocaleBr();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 15);
}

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

ModeloTabela::ModeloTabela(store::Table &abertura, QObject *parent)
    : QAbstractTableModel(parent), m_tabela(&abertura)
{
}

ModeloTabela::ModeloTabela(store::Query &consulta, const QStringList &camposChave, QObject *parent)
    : QAbstractTableModel(parent), m_consulta(&consulta), m_camposChave(camposChave)
{
}

void ModeloTabela::adicionaColuna(const QString &campo, const QString &titulo, FormatoColuna formato)
{
    QList<ColunaGrade> c = m_colunas;
    c.append({campo, titulo, formato, false});
    defineColunas(c);
}

void ModeloTabela::defineColunas(const QList<ColunaGrade> &colunas)
{
    // The cache holds values per column, so new columns mean reading again.
    beginResetModel();
    m_colunas = colunas;
    m_linhas.clear();
    m_porChave.clear();
    m_iniciado = false;
    m_fim = false;
    endResetModel();
}

int ModeloTabela::colunaDe(const QString &campo) const
{
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas.at(i).campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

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
    if (!m_linhas.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_linhas.size()) - 1, columnCount() - 1), {});
}

void ModeloTabela::recarrega()
{
    beginResetModel();
    m_linhas.clear();
    m_porChave.clear();
    m_iniciado = false;
    m_fim = false;
    if (m_consulta) {
        m_consulta->open(); // runs again with the parameters it has
        m_iniciado = false;
    }
    acrescenta(leBloco(m_lote), false);
    endResetModel();
}

QVariant ModeloTabela::valorAtual(const QString &campo) const
{
    return m_tabela ? m_tabela->value(campo) : m_consulta->value(campo);
}

ModeloTabela::Linha ModeloTabela::leAtual() const
{
    Linha l;
    l.valores.reserve(m_colunas.size());
    for (const ColunaGrade &c : m_colunas)
        l.valores.append(valorAtual(c.campo));
    if (m_tabela) {
        l.chave = m_tabela->keyValues();
    } else {
        for (const QString &campo : m_camposChave)
            l.chave.append(m_consulta->value(campo));
    }
    return l;
}

// Reads up to `quantas` rows after the last cached one.
QList<ModeloTabela::Linha> ModeloTabela::leBloco(int quantas)
{
    QList<Linha> novas;
    if (m_fim)
        return novas;
    if (m_tabela && !m_tabela->isActive()) {
        m_fim = true;
        return novas;
    }
    if (m_consulta && !m_consulta->isActive()) {
        m_fim = true;
        return novas;
    }
    auto fim = [this] { return m_tabela ? m_tabela->eof() : m_consulta->eof(); };
    if (!m_iniciado) {
        m_iniciado = true;
        if (m_tabela) {
            if (m_tabela->isEditing()) { // never post someone's pending edit by moving
                m_fim = true;
                return novas;
            }
            m_tabela->first();
        } else {
            m_consulta->first();
        }
        if (fim() || (m_tabela && m_tabela->isEmpty())) {
            m_fim = true;
            return novas;
        }
        novas.append(leAtual());
    } else if (m_tabela) {
        // A cell edit or a look-up may have moved the opening: continue from
        // the last row shown.
        if (m_tabela->isEditing()) {
            return novas;
        }
        const QVariantList ultima = m_linhas.last().chave;
        if (m_tabela->keyValues() != ultima && !m_tabela->gotoKey(ultima)) {
            m_fim = true; // the row went away; recarrega() starts over
            return novas;
        }
    }
    while (novas.size() < quantas) {
        if (m_tabela)
            m_tabela->next();
        else
            m_consulta->next();
        if (fim()) {
            m_fim = true;
            break;
        }
        novas.append(leAtual());
    }
    return novas;
}

void ModeloTabela::acrescenta(QList<Linha> novas, bool avisar)
{
    if (novas.isEmpty())
        return;
    const int primeira = int(m_linhas.size());
    if (avisar)
        beginInsertRows({}, primeira, primeira + int(novas.size()) - 1);
    for (Linha &l : novas) {
        if (!l.chave.isEmpty())
            m_porChave.insert(store::keyText(l.chave), int(m_linhas.size()));
        m_linhas.append(std::move(l));
    }
    if (avisar)
        endInsertRows();
}

bool ModeloTabela::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_fim;
}

void ModeloTabela::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    acrescenta(leBloco(m_lote), true);
}

QVariantList ModeloTabela::chave(int linha) const
{
    return linha >= 0 && linha < m_linhas.size() ? m_linhas.at(linha).chave : QVariantList();
}

QVariant ModeloTabela::valor(int linha, const QString &campo) const
{
    const int c = colunaDe(campo);
    if (c < 0 || linha < 0 || linha >= m_linhas.size())
        return {};
    return m_linhas.at(linha).valores.value(c);
}

int ModeloTabela::posiciona(const QVariantList &chave)
{
    if (chave.isEmpty())
        return -1;
    const QString texto = store::keyText(chave);
    auto achado = m_porChave.constFind(texto);
    if (achado != m_porChave.constEnd())
        return *achado;
    // Far rows take a while to reach: show it.
    std::optional<CursorOcupado> ocupado;
    int blocos = 0;
    while (!m_fim) {
        if (++blocos == 2)
            ocupado.emplace();
        const int antes = int(m_linhas.size());
        acrescenta(leBloco(m_lote), true);
        if (m_linhas.size() == antes)
            break;
        achado = m_porChave.constFind(texto);
        if (achado != m_porChave.constEnd())
            return *achado;
    }
    return -1;
}

bool ModeloTabela::levaAbertura(int linha, store::Table &abertura) const
{
    const QVariantList k = chave(linha);
    return !k.isEmpty() && abertura.gotoKey(k);
}

int ModeloTabela::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_linhas.size());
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
    if (m_tabela && m_tabela->hasField(c.campo))
        return formatoDoTipo(m_tabela->fieldType(c.campo));
    for (const Linha &l : m_linhas) {
        const QVariant &v = l.valores.at(coluna);
        if (v.isValid() && !v.isNull())
            return formatoDoValor(v);
    }
    return FormatoColuna::Texto;
}

QVariant ModeloTabela::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_linhas.size() || index.column() >= m_colunas.size())
        return {};
    const QVariant &v = m_linhas.at(index.row()).valores.at(index.column());
    const FormatoColuna formato = formatoEfetivo(index.column());
    switch (role) {
    case Qt::DisplayRole: return textoDe(v, formato);
    case Qt::EditRole:
        // Editors get what the user reads, in the same formats.
        if (formato == FormatoColuna::Moeda || formato == FormatoColuna::DuasCasas)
            return v.isValid() ? DuasCasas(v.toDouble()) : QString();
        return formato == FormatoColuna::Logico ? v : QVariant(textoDe(v, formato));
    case Qt::CheckStateRole:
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
    if (valor.typeId() != QMetaType::QString)
        return valor;
    const QString texto = valor.toString();
    switch (formatoEfetivo(coluna)) {
    case FormatoColuna::Data: {
        if (DataEmBranco(texto))
            return {};
        const QDate d = LeData(texto);
        *ok = d.isValid();
        return d;
    }
    case FormatoColuna::Hora: {
        if (texto.trimmed().isEmpty())
            return {};
        const QTime t = QTime::fromString(texto.trimmed(), QStringLiteral("H:mm"));
        *ok = t.isValid();
        return t;
    }
    case FormatoColuna::Moeda:
    case FormatoColuna::DuasCasas:
    case FormatoColuna::Numero: {
        if (texto.trimmed().isEmpty())
            return {};
        return LeValor(texto, ok);
    }
    default: return texto;
    }
}

bool ModeloTabela::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_linhas.size() || !podeEditar(index.column()))
        return false;
    const bool logico = formatoEfetivo(index.column()) == FormatoColuna::Logico;
    if (logico ? role != Qt::CheckStateRole : role != Qt::EditRole)
        return false;
    bool ok = false;
    const QVariant novo = logico ? QVariant(value.toInt() == Qt::Checked) : converte(index.column(), value, &ok);
    if (!logico && !ok)
        return false;
    store::Table &t = *m_tabela;
    if (t.isEditing() || !t.gotoKey(m_linhas.at(index.row()).chave))
        return false;
    try {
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
    Linha relida = leAtual();
    relida.chave = m_linhas.at(index.row()).chave;
    m_linhas[index.row()] = relida;
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

void AjustaColunas(QTableView *grade, const QList<double> &proporcoes)
{
    if (!grade)
        return;
    const int largura = grade->viewport()->width();
    for (int i = 0; i < proporcoes.size(); ++i)
        grade->setColumnWidth(i, int(std::lround(largura * proporcoes.at(i))));
}

namespace {
const char *const kSincronizando = "tvxSincronizando";
}

void LigaGrade(QTableView *grade, ModeloTabela *modelo, store::Table &abertura)
{
    if (!grade || !modelo || !grade->selectionModel())
        return;
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, grade,
                     [grade, modelo, &abertura](const QModelIndex &atual) {
                         if (!atual.isValid() || grade->property(kSincronizando).toBool())
                             return;
                         if (abertura.isEditing())
                             return; // moving would post the row being edited
                         if (abertura.keyValues() != modelo->chave(atual.row()))
                             modelo->levaAbertura(atual.row(), abertura);
                     });
}

void AcompanhaAbertura(QTableView *grade, ModeloTabela *modelo, const store::Table &abertura)
{
    if (!grade || !modelo || !abertura.isActive() || abertura.isEmpty())
        return;
    const int linha = modelo->posiciona(abertura.keyValues());
    if (linha < 0)
        return;
    grade->setProperty(kSincronizando, true);
    const QModelIndex atual = grade->currentIndex();
    grade->setCurrentIndex(modelo->index(linha, atual.isValid() ? atual.column() : 0));
    grade->setProperty(kSincronizando, false);
}

} // namespace tvx
