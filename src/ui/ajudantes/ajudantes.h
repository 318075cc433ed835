// Helpers every editing screen shares: the status counter behind the toolbar
// and status bar, the probes run before an edit or a removal to learn whether
// another workstation holds or removed the row, the uniqueness checks and a
// few text helpers.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace tvx {

namespace store {
class Table;
class Query;
} // namespace store

// What a screen's state routine copies to its buttons and status bar.
struct TStatus {
    bool PodeNovo = false;
    bool PodeEditar = false;
    bool PodeSalvar = false;
    bool PodeRemover = false;
    bool PodeCancelar = false;
    bool PodeImprimir = false;
    bool PodePrimeiro = false;
    bool PodeAnterior = false;
    bool PodeProximo = false;
    bool PodeUltimo = false;
    QString Situacao;
    QString Total;
    int Quantidade = 0;
};

// Fills the status from the opening's state, row count and position, then
// applies the session rights. A closed opening enables nothing.
void ContaRegistros(TStatus &status, store::Table &abertura);
// The same with the row count the screen keeps (counted once, again after
// its own writes), so browsing a large table never counts it per click.
void ContaRegistros(TStatus &status, store::Table &abertura, int quantidade);
// Queries are read-only, so they are always browsing.
void ContaRegistros(TStatus &status, store::Query &abertura);
// A list the screen browses by itself (a query read by key): its row count
// and whether its current row is the first or the last one.
void ContaRegistros(TStatus &status, int quantidade, bool primeira, bool ultima);

// Puts the current row into edit, trying again at once while it is busy.
// An empty message means msg::EmUso.
bool EditaRegistro(store::Table &abertura, const QString &mensagem = {}, int tentativas = 3);

// The probes edit and at once cancel the current row. The article ("A"/"O")
// picks the feminine or masculine ending of the messages.
bool ChecaAlteracao(store::Table &abertura, const QString &artigo, const QString &nome);
bool ChecaRemocao(store::Table &abertura, const QString &artigo, const QString &nome);
bool ChecaReferencia(store::Table &abertura, const QString &artigo, const QString &nome);

// True when no other row of the table holds the trimmed value in the column
// (letter case counts). New rows pass identificador 0.
bool ValorUnico(store::Table &tabela, const QString &coluna, const QString &valor, const QString &msgDuplicado,
                const QString &msgVazio, double identificador, const QString &colunaId);
// True unless a search of the value on the given index columns finds a row
// other than the one being saved (identificador -1 for a new row), told apart
// by the table's first column. An empty msgVazio lets an empty value be searched.
bool ChaveUnica(store::Table &tabela, const QStringList &colunasIndice, const QString &msgDuplicado,
                double identificador, const QString &valor, const QString &msgVazio);

// Shows, as error boxes, what the data module queued for the user while it
// worked (TDados::Avisa). Screens call it once an operation has ended.
void MostraAvisos();

bool SoBrancos(const QString &texto);
// Key filter of amount and percentage edits: digits, backspace and a first
// comma pass; anything else is refused and the key becomes null.
bool FiltraTeclaNumero(const QString &texto, QChar &tecla);
// At most 240 characters on one line.
QString ResumoDescricao(const QString &texto);

} // namespace tvx
