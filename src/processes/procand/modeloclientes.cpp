/*
 * Keeps the clients of one process as rows (person key, name, head flag) and shows them as a
 * two-column table: the name, and a check mark for the head client. recarrega rebuilds the rows
 * inside a model reset from one joined query, then lays the pending row of the given opening over
 * them. linhaDe finds a row by key, compared as doubles. The accessors give empty values for rows
 * out of range. defineTitulo sets the first column's header text and its red colour.
 */
#include "processes/procand/modeloclientes.h"

#include "store/query.h"
#include "store/table.h"

#include <QBrush>
#include <QColor>

namespace tvx {

using namespace Qt::StringLiterals;
using store::Table;

ModeloClientes::ModeloClientes(store::Database &db, QObject *parent) : QAbstractTableModel(parent), m_db(db) {}

namespace {

// Opens a fresh Pessoa table for a single name look-up; the name is empty when the key is not
// found.
QString nomeDe(store::Database &db, const QVariant &pessoa)
{
    Table p(db, u"Pessoa"_s);
    p.open();
    return p.findKey({pessoa}) ? p.asString(u"Nome"_s) : QString();
}

} // namespace

void ModeloClientes::recarrega(double seqProcesso, const Table *pendente)
{
    beginResetModel();
    m_linhas.clear();
    // A process key of zero or less reads nothing, so the grid stays empty.
    if (seqProcesso > 0) {
        // One read for the rows and their names, in key order.
        store::Query q(m_db, u"SELECT ProcAux.SeqPessoa, ProcAux.Cabeca, Pessoa.Nome AS NomeCli FROM ProcAux "
                             "LEFT JOIN Pessoa ON Pessoa.SeqPessoa = ProcAux.SeqPessoa "
                             "WHERE ProcAux.SeqProcesso = :SeqProcesso ORDER BY ProcAux.SeqPessoa"_s);
        q.setParam(u"SeqProcesso"_s, seqProcesso);
        for (q.open(); !q.eof(); q.next())
            m_linhas.append({q.value(u"SeqPessoa"_s), q.asString(u"NomeCli"_s), q.asString(u"Cabeca"_s) == kMarcaCabeca});
    }
    // The row being added or changed shows what it will be stored as.
    if (pendente && pendente->isEditing() && pendente->asFloat(u"SeqProcesso"_s) == seqProcesso) {
        // Only a row in insert or edit for this same process is shown. A person already listed
        // just takes the pending head flag. A new person with a key above zero is appended with
        // its name read apart, so it always comes after the stored rows, whatever its key.
        const QVariant pessoa = pendente->value(u"SeqPessoa"_s);
        const bool cabeca = pendente->asString(u"Cabeca"_s) == kMarcaCabeca;
        const int linha = linhaDe(pessoa);
        if (linha >= 0)
            m_linhas[linha].cabeca = cabeca;
        else if (pessoa.toDouble() > 0)
            m_linhas.append({pessoa, nomeDe(m_db, pessoa), cabeca});
    }
    endResetModel();
}

void ModeloClientes::limpa()
{
    beginResetModel();
    m_linhas.clear();
    endResetModel();
}

QVariant ModeloClientes::pessoa(int linha) const
{
    return linha >= 0 && linha < m_linhas.size() ? m_linhas.at(linha).pessoa : QVariant();
}

QString ModeloClientes::nome(int linha) const
{
    return linha >= 0 && linha < m_linhas.size() ? m_linhas.at(linha).nome : QString();
}

bool ModeloClientes::cabeca(int linha) const
{
    return linha >= 0 && linha < m_linhas.size() && m_linhas.at(linha).cabeca;
}

int ModeloClientes::linhaDe(const QVariant &pessoa) const
{
    // The first match wins; keys are compared as doubles, so 12 and 12.0 are the same person.
    for (int i = 0; i < m_linhas.size(); ++i)
        if (m_linhas.at(i).pessoa.toDouble() == pessoa.toDouble())
            return i;
    return -1;
}

void ModeloClientes::defineTitulo(const QString &titulo, bool vermelho)
{
    // An unchanged title and colour emit nothing, so the header is not repainted.
    if (titulo == m_titulo && vermelho == m_vermelho)
        return;
    m_titulo = titulo;
    m_vermelho = vermelho;
    // Only section 0 carries the title and the colour, so only it is announced.
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

int ModeloClientes::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_linhas.size());
}

int ModeloClientes::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ModeloClientes::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_linhas.size())
        return {};
    const Linha &l = m_linhas.at(index.row());
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? QVariant(l.nome) : QVariant(l.cabeca ? u"✔"_s : QString());
    if (role == Qt::TextAlignmentRole && index.column() == 1)
        return int(Qt::AlignCenter);
    if (role == Qt::ToolTipRole && index.column() == 1 && l.cabeca)
        return u"Cliente cabeça do processo"_s;
    return {};
}

QVariant ModeloClientes::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers keep the base class's row numbers.
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return section == 0 ? m_titulo : u"Cabeça"_s;
    if (role == Qt::ForegroundRole && section == 0 && m_vermelho)
        return QBrush(QColor(Qt::red));
    return {};
}

} // namespace tvx
