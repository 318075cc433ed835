// A grid model over an opening or a query (any store::Cursor) that reads
// only the rows the view shows, and a margin, so that a grid over a table of
// a million rows opens, scrolls and goes to a row far down as fast as one over
// ten, and holds a bounded number of rows whatever the table's size.
//
// The model reads through the cursor without moving it, in the opening's own
// order, filter, range and master link. Its rows are counted as they are
// read: fetchMore() adds the next block when the view scrolls to the end of
// what is known; going to a row by key (posiciona) counts the rows before it
// in the index and reads around it only; a row far from any read (the scroll
// bar dragged) is read at its offset. The screen keeps its working opening in
// step by key:
//
//     tblGrade.setIndexName("indNome");  tblGrade.open();
//     auto *m = new ModeloTabela(tblGrade, this);
//     m->adicionaColuna("Nome", "Nome");
//     m->adicionaColuna("DataEntrada", "Entrada");
//     grdPessoa->setModel(m);
//     m->recarrega();
//     LigaGrade(grdPessoa, m, tblPessoa);         // a click moves tblPessoa
//     AcompanhaAbertura(grdPessoa, m, tblPessoa); // after tblPessoa moved
//
// Read-only unless the screen makes a column editable and allows edits;
// then a cell edit is an edit/setValue/post on the model's opening.
#pragma once

#include "store/cursor.h"
#include "store/errors.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <functional>
#include <map>

class QTableView;

namespace tvx::store {
class Table;
class Query;
} // namespace tvx::store

namespace tvx {

enum class FormatoColuna {
    Auto,      // by the column's type: dates, times, money "R$ 1.234,56", check boxes
    Texto,
    Moeda,     // "R$ 1.234,56"
    DuasCasas, // "1.234,56"
    Data,      // "dd/MM/yyyy"
    Hora,      // "HH:mm"
    Numero,    // plain number, no thousands separator
    Logico,    // a check box
};

struct ColunaGrade {
    QString campo;
    QString titulo;
    FormatoColuna formato = FormatoColuna::Auto;
    bool editavel = false;
};

class ModeloTabela : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloTabela(store::Table &abertura, QObject *parent = nullptr);
    // A query has no key of its own: name the fields that identify a row
    // when the grid must find rows by key.
    ModeloTabela(store::Query &consulta, const QStringList &camposChave, QObject *parent = nullptr);

    void adicionaColuna(const QString &campo, const QString &titulo, FormatoColuna formato = FormatoColuna::Auto);
    void defineColunas(const QList<ColunaGrade> &colunas);
    const QList<ColunaGrade> &colunas() const { return m_colunas; }
    int colunaDe(const QString &campo) const;

    // A column the user may change in place, while edits are allowed.
    void defineEditavel(const QString &campo, bool editavel);
    void permiteEdicao(bool permite);
    bool edicaoPermitida() const { return m_permiteEdicao; }
    // Rows read per block (default 100); the model keeps a few blocks.
    void defineLote(int linhas) { m_lote = qMax(1, linhas); }
    // The most rows the model keeps at a time.
    int limiteDeLinhas() const { return std::max(4 * m_lote, 400); }
    int linhasGuardadas() const { return int(m_linhas.size()); }

    // Forgets every row and reads the first ones again (a query is run again).
    void recarrega();

    // The key of a row (primary key of a table, the key fields of a query).
    QVariantList chave(int linha) const;
    QVariant valor(int linha, const QString &campo) const;
    // The row of a key, counted in the opening's order and read with its
    // neighbours; -1 when the opening does not show it.
    int posiciona(const QVariantList &chave);
    // Moves another opening of the same table to the row's key.
    bool levaAbertura(int linha, store::Table &abertura) const;
    // True once the rows are counted to the last.
    bool lidoAteOFim() const { return m_fim; }

    // Called when a cell edit fails; by default the error box shows the message.
    std::function<void(const store::StoreError &)> aoFalharEdicao;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct Linha {
        QVariantList valores; // one per column
        store::Cursor::Row lida; // its key and where the reading continues
    };

    QStringList campos() const;
    // The row, read with its neighbours when the model does not hold it.
    const Linha *linha(int indice) const;
    void guarda(int indice, store::Cursor::Row lida) const;
    void carregaEm(int indice) const;
    void limita(int foco) const;
    void esquece();
    FormatoColuna formatoEfetivo(int coluna) const;
    bool podeEditar(int coluna) const;
    QVariant converte(int coluna, const QVariant &valor, bool *ok) const;

    store::Cursor *m_cursor = nullptr;
    store::Table *m_tabela = nullptr;  // a table's model may edit it
    store::Query *m_consulta = nullptr; // a query's model runs it again
    QList<ColunaGrade> m_colunas;
    // The rows held, by their place in the grid; only some of them.
    mutable std::map<int, Linha> m_linhas;
    mutable QHash<QString, int> m_porChave;
    int m_total = 0;   // rows counted so far
    bool m_fim = false; // and no more follow
    bool m_permiteEdicao = false;
    int m_lote = 100;
};

// Column widths as fractions of the grid's client width; screens call it
// when activated and whenever the current row changes.
void AjustaColunas(QTableView *grade, const QList<double> &proporcoes);
// Choosing a row in the grid moves the screen's opening to it.
void LigaGrade(QTableView *grade, ModeloTabela *modelo, store::Table &abertura);
// Makes the grid's current row the opening's current row.
void AcompanhaAbertura(QTableView *grade, ModeloTabela *modelo, const store::Table &abertura);

} // namespace tvx
