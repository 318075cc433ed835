// The rows of one day's list (a user's annotations, or the office's Pauta)
// for its table and card views. A day holds tens of annotations, not a
// table's worth, so the model reads them all in one query, with the owner's
// name and the process number joined in, instead of looking each row's up
// one by one; the screen's working opening of the list follows the chosen
// row by key.
#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

class QTableView;

namespace tvx {

namespace store {
class Database;
class Table;
} // namespace store

class ModeloDia : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Coluna {
        QString campo;
        QString titulo;
    };

    // The personal list of a user, or the Pauta (kinds 0-2 of every user).
    ModeloDia(store::Database &db, bool pauta, QList<Coluna> colunas, QObject *parent = nullptr);

    // Reads the day's rows; a day without its DataAgenda row shows none.
    void carrega(int usuario, const QDate &dia, bool diaMarcado);
    void limpa();

    int SeqAgenda(int linha) const;
    int linhaDe(int seqAgenda) const;
    // A column of a row: the table's, the joined "Nome" and "NroProc", and
    // the computed "TipoCalc", "ResumoDescr", "MsgAviso" and "MsgExecucao".
    QVariant valor(int linha, const QString &campo) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    store::Database &m_db;
    bool m_pauta;
    QList<Coluna> m_colunas;
    QList<QVariantMap> m_linhas;
    QHash<int, int> m_porSeq;
};

// Choosing a row in the view moves the working opening to it.
void LigaGradeDia(QTableView *grade, ModeloDia *modelo, store::Table &abertura);
// Selects in the view the working opening's current row.
void AcompanhaListaDia(QTableView *grade, ModeloDia *modelo, const store::Table &abertura);

} // namespace tvx
