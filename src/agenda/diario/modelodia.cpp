/*
 * Holds one day's annotations in memory as a table model for the day's list views. carrega resets
 * the model and refills it from a single query, storing each row as a map keyed by lower-case
 * field names plus a few computed entries, together with an index from SeqAgenda to row. Views
 * read cells through data and valor. LigaGradeDia moves the screen's working Table when the user
 * picks a row, and AcompanhaListaDia moves the view's selection when the Table moves. A property
 * on the grid keeps each direction from setting off the other.
 */
#include "agenda/diario/modelodia.h"

#include "agenda/diario/anotacao.h"
#include "store/query.h"
#include "store/table.h"
#include "ui/ajudantes/ajudantes.h"
#include "ui/formato.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace tvx {

namespace {

// The name of a dynamic property on the grid. It is true only while AcompanhaListaDia moves the
// current index, so the handler in LigaGradeDia ignores that move instead of sending the Table
// back.
constexpr const char *kSincronizando = "tvxSincronizandoDia";

} // namespace

ModeloDia::ModeloDia(store::Database &db, bool pauta, QList<Coluna> colunas, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_pauta(pauta), m_colunas(std::move(colunas))
{
}

// The clearing happens inside the reset brackets so attached views drop their rows and selection.
void ModeloDia::limpa()
{
    beginResetModel();
    m_linhas.clear();
    m_porSeq.clear();
    endResetModel();
}

// When the day is not marked, the query never runs and the model ends the reset empty.
void ModeloDia::carrega(int usuario, const QDate &dia, bool diaMarcado)
{
    beginResetModel();
    m_linhas.clear();
    m_porSeq.clear();
    if (diaMarcado) {
        // The order of the working opening: by time, nulls first, then key.
        const QString ordem = QStringLiteral(" ORDER BY ") + m_db.orderTerm(QStringLiteral("Agenda.HoraPautaPessoal"), false)
                              + QStringLiteral(", Agenda.SeqAgenda");
        const QString colunas = QStringLiteral(
            "SELECT Agenda.SeqAgenda, Agenda.SeqProcesso, Agenda.Tipo, Agenda.SeqUsuario, Agenda.DataPautaPessoal, "
            "Agenda.HoraPautaPessoal, Agenda.Descricao, Agenda.ObsPessoal, Agenda.AvisarAntes, Agenda.JaAvisouAntes, "
            "Agenda.ControlarExecucao, Agenda.JaExecutou");
        store::Query q(m_db);
        // The Pauta joins in the process number and the owner's name across all users. The
        // personal list filters by user, adds kind 4 and joins nothing.
        if (m_pauta) {
            q.setSql(colunas + QStringLiteral(", Processo.NroProcesso, Usuario.Nome FROM Agenda LEFT JOIN Processo ON "
                                              "Processo.SeqProcesso = Agenda.SeqProcesso LEFT JOIN Usuario ON "
                                              "Usuario.SeqUsuario = Agenda.SeqUsuario WHERE Agenda.DataPautaPessoal = "
                                              ":Data AND Agenda.Tipo < 3")
                     + ordem);
        } else {
            q.setSql(colunas + QStringLiteral(" FROM Agenda WHERE Agenda.SeqUsuario = :SeqUsuario AND "
                                              "Agenda.DataPautaPessoal = :Data AND (Agenda.Tipo < 3 OR Agenda.Tipo = 4)")
                     + ordem);
            q.setParam(QStringLiteral(":SeqUsuario"), usuario);
        }
        q.setParam(QStringLiteral(":Data"), dia);
        q.open();
        // Field names are lower-cased once here, and valor lowers the name it is asked for. So
        // valor(r, "NroProc") finds the "nroproc" entry.
        QStringList nomes;
        for (const QString &c : q.fieldNames())
            nomes << c.toLower();
        for (; !q.eof(); q.next()) {
            QVariantMap l;
            for (int i = 0; i < nomes.size(); ++i)
                l.insert(nomes.at(i), q.value(i));
            const int tipo = q.asInteger(QStringLiteral("Tipo"));
            // The personal query has no NroProcesso field, so there "nroproc" holds a null
            // QVariant.
            l.insert(QStringLiteral("nroproc"), q.hasField(QStringLiteral("NroProcesso")) ? q.value(QStringLiteral("NroProcesso")) : QVariant());
            l.insert(QStringLiteral("tipocalc"), TipoCalc(tipo));
            // The summary comes from Descricao on the Pauta and from ObsPessoal in the personal
            // list.
            l.insert(QStringLiteral("resumodescr"),
                     ResumoDescricao(q.asString(m_pauta ? QStringLiteral("Descricao") : QStringLiteral("ObsPessoal"))));
            l.insert(QStringLiteral("msgaviso"),
                     MsgAviso(q.asBoolean(QStringLiteral("AvisarAntes")), q.asBoolean(QStringLiteral("JaAvisouAntes"))));
            l.insert(QStringLiteral("msgexecucao"), MsgExecucao(q.asBoolean(QStringLiteral("ControlarExecucao")),
                                                                q.asBoolean(QStringLiteral("JaExecutou"))));
            // The index is recorded before the append, so it equals the position the row is about
            // to take.
            m_porSeq.insert(q.asInteger(QStringLiteral("SeqAgenda")), int(m_linhas.size()));
            m_linhas.append(l);
        }
    }
    endResetModel();
}

// Gives -1 for any row outside the list; LigaGradeDia checks for a positive key before moving.
int ModeloDia::SeqAgenda(int linha) const
{
    return linha >= 0 && linha < m_linhas.size() ? m_linhas.at(linha).value(QStringLiteral("seqagenda")).toInt() : -1;
}

int ModeloDia::linhaDe(int seqAgenda) const
{
    return m_porSeq.value(seqAgenda, -1);
}

QVariant ModeloDia::valor(int linha, const QString &campo) const
{
    return linha >= 0 && linha < m_linhas.size() ? m_linhas.at(linha).value(campo.toLower()) : QVariant();
}

int ModeloDia::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_linhas.size());
}

int ModeloDia::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colunas.size());
}

// Only the display role is served. A QTime value is formatted through Hora, and every other value
// is shown with toString.
QVariant ModeloDia::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.column() >= m_colunas.size())
        return {};
    const QVariant v = valor(index.row(), m_colunas.at(index.column()).campo);
    if (v.typeId() == QMetaType::QTime)
        return Hora(v.toTime());
    return v.toString();
}

QVariant ModeloDia::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_colunas.size())
        return m_colunas.at(section).titulo;
    return {};
}

void LigaGradeDia(QTableView *grade, ModeloDia *modelo, store::Table &abertura)
{
    // Moves the Table only when it is open, not being edited, not already on that key, and the
    // change did not come from AcompanhaListaDia.
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, grade,
                     [grade, modelo, &abertura](const QModelIndex &atual) {
                         if (!atual.isValid() || grade->property(kSincronizando).toBool() || abertura.isEditing()
                             || !abertura.isActive())
                             return;
                         const int seq = modelo->SeqAgenda(atual.row());
                         if (seq > 0 && abertura.asInteger(QStringLiteral("SeqAgenda")) != seq)
                             abertura.gotoKey({seq});
                     });
}

// Does nothing when the Table is closed or empty, or when its current key is not one of the
// model's rows. Otherwise it keeps the view's current column, or uses column 0 when there is none.
void AcompanhaListaDia(QTableView *grade, ModeloDia *modelo, const store::Table &abertura)
{
    if (!abertura.isActive() || abertura.isEmpty())
        return;
    const int linha = modelo->linhaDe(abertura.asInteger(QStringLiteral("SeqAgenda")));
    if (linha < 0)
        return;
    grade->setProperty(kSincronizando, true);
    const QModelIndex atual = grade->currentIndex();
    grade->setCurrentIndex(modelo->index(linha, atual.isValid() ? atual.column() : 0));
    grade->setProperty(kSincronizando, false);
}

} // namespace tvx
