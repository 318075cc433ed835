// The clients grid of the process screen: the stored client rows of the
// process, plus the row being added in the data module's client opening
// (tblprocaux) before it is stored, with the head client marked.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>

namespace tvx {

namespace store {
class Database;
class Table;
} // namespace store

class ModeloClientes : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloClientes(store::Database &db, QObject *parent = nullptr);

    // Reads the clients of the process; pendente is the client opening,
    // whose row in insert or edit shows as it stands.
    void recarrega(double seqProcesso, const store::Table *pendente);
    void limpa();
    int quantidade() const { return int(m_linhas.size()); }
    QVariant pessoa(int linha) const;
    QString nome(int linha) const;
    bool cabeca(int linha) const;
    int linhaDe(const QVariant &pessoa) const;
    // The first column's title and whether it is drawn red (a client filter).
    void defineTitulo(const QString &titulo, bool vermelho);
    QString titulo() const { return m_titulo; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Linha {
        QVariant pessoa;
        QString nome;
        bool cabeca = false;
    };
    store::Database &m_db;
    QList<Linha> m_linhas;
    QString m_titulo;
    bool m_vermelho = false;
};

// The mark a head client's row carries in ProcAux.Cabeca.
inline const QString kMarcaCabeca = QStringLiteral("ü");

} // namespace tvx
