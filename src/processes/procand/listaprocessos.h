// The process list of the process screen (qryAtivo): the built query,
// browsed by key in its own order, so that a list of a hundred thousand
// processes shows its first screenful, its last one or any process in it by
// reading only the rows around it.
//
// The rows read form one contiguous stretch of the list (the loaded rows),
// grown at either end as the user moves or scrolls and replaced when the
// list jumps (last row, go-to). Rows are told apart by the column the list
// is sorted by and then SeqProcesso, so equal names keep a stable order.
//
//     ListaProcessos lista(db);
//     lista.defineTexto(MontaTextoLista(pedido), "NroProcesso");
//     lista.abre();                 // count and first rows
//     lista.localizaSeq(1234);      // reads the rows from process 1234 on
//     lista.valor("NroProcesso");
#pragma once

#include "processes/procand/consulta.h"

#include <QAbstractTableModel>
#include <QObject>
#include <QVariantList>

namespace tvx {

namespace store {
class Database;
}

class ListaProcessos : public QObject {
    Q_OBJECT
public:
    explicit ListaProcessos(store::Database &db, QObject *parent = nullptr);

    // A new text closes the list. campoOrdem names the result column the
    // text's ORDER BY line sorts by (or whose sort key, the text's campoChave,
    // it sorts by); campoId the column that tells rows apart (SeqProcesso
    // unless another list uses this browse).
    void defineTexto(const TextoLista &texto, const QString &campoOrdem,
                     const QString &campoId = QStringLiteral("SeqProcesso"));
    const QStringList &linhas() const { return m_linhas; }
    QString campoOrdem() const { return m_campoOrdem; }
    // Changes a parameter (the archived switch, the client) for the next abre().
    void defineParametro(const QString &nome, const QVariant &valor);
    QVariant parametro(const QString &nome) const;
    const QList<QPair<QString, QVariant>> &parametros() const { return m_parametros; }

    // Counts the rows and reads the first ones. Throws StoreError.
    void abre();
    void fecha();
    bool aberta() const { return m_aberta; }
    int quantidade() const { return m_quantidade; }
    bool vazia() const { return m_quantidade == 0 || m_carregadas.isEmpty(); }

    void primeiro();
    void ultimo();
    void proximo();
    void anterior();
    bool ehPrimeira() const;
    bool ehUltima() const;
    // Goes to the process; false (staying where it was) when the list does not hold it.
    bool localizaSeq(double seqProcesso);
    // Goes to the first row, in the list's order, whose column holds the value.
    bool localiza(const QString &campo, const QVariant &valor);
    // Goes to the first row whose sort value is at or after the value (the
    // last row when none is); false when the list is empty.
    bool localizaProximo(const QVariant &valorOrdem);

    QVariant valor(const QString &campo) const;
    double seqProcesso() const;
    QStringList campos() const { return m_campos; }

    // ---- the loaded rows, for the grid
    int linhasCarregadas() const { return int(m_carregadas.size()); }
    QVariant valorNaLinha(int linha, const QString &campo) const;
    int linhaAtual() const { return m_atual; }
    bool inicioCarregado() const { return m_inicio; }
    bool fimCarregado() const { return m_fim; }
    // Reads up to n more rows after (before) the loaded ones; gives how many came.
    int carregaAbaixo(int n);
    int carregaAcima(int n);
    void vaiParaLinha(int linha);

    // Rows per read: a screenful and one more.
    static constexpr int kLote = 41;

signals:
    void janelaTrocada();                // the loaded rows were replaced
    void linhasAbaixo(int primeira, int quantas);
    void linhasAcima(int quantas);
    void moveu();                        // the current row changed

private:
    enum class Sentido { Frente, Tras };
    QList<QVariantList> le(Sentido sentido, const QVariantList *ancora, bool inclusive, int limite) const;
    QVariantList leUma(const QString &condicao, const QVariant &valor) const;
    QString sqlLeitura(const QString &where, Sentido sentido, int limite) const;
    QVariant chaveDe(const QVariantList &linha) const;
    double seqDe(const QVariantList &linha) const;
    int indiceCampo(const QString &campo) const;
    void trocaJanela(QList<QVariantList> linhas, int atual, bool inicio, bool fim);

    store::Database &m_db;
    QStringList m_linhas;
    QString m_base;
    QString m_campoOrdem;
    QString m_campoChave;   // the column compared and ordered by
    QString m_campoId = QStringLiteral("SeqProcesso");
    QList<QPair<QString, QVariant>> m_parametros;
    bool m_aberta = false;
    int m_quantidade = 0;
    QStringList m_campos;
    QList<QVariantList> m_carregadas;
    int m_atual = -1;
    bool m_inicio = false, m_fim = false;
};

// The grid over the loaded rows of the list: it grows downwards as the
// view asks (fetchMore) and upwards when the screen calls carregaAcima().
class ModeloLista : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloLista(ListaProcessos &lista, QObject *parent = nullptr);

    // Columns: field and title.
    void defineColunas(const QList<QPair<QString, QString>> &colunas);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    ListaProcessos &m_lista;
    QList<QPair<QString, QString>> m_colunas;
    int m_quantas = 0;
};

} // namespace tvx
