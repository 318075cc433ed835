// The text of the process list and of its go-to lists, built line by line
// from the chosen order, the filters and the client, with every value bound
// as a parameter. The lines are what the list was always built from (old
// file names and quoted columns included); SqlExecutavel() turns them into
// the SQL both engines run.
#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tvx {

// One of the eleven orders of the list (index 0..10 in cbxOrdem).
struct OrdemLista {
    QString nome;         // completes "Cadastro de Processos - Ordem: "
    QString linhaColuna;  // the column the order adds (empty: none)
    QString linhaFrom;    // the FROM line
    QString juncao;       // the catalog's join condition (empty: Processo alone)
    QString linhaOrdem;   // the ORDER BY line
    QString campoOrdem;   // the result column the list is sorted by
    QString campoChave;   // its sort key, when it has one (NomeAdv_ord)
    QString rotuloIrPara; // the go-to label
    QString tabelaIrPara; // the catalog the go-to lists (empty: the list itself)
    QString nomeIrPara;   // its shown column
    QString indiceIrPara; // its name order
    QString chaveIrPara;  // its key
    QString chaveLista;   // the list's column the go-to searches
};

inline constexpr int kOrdemProcesso = 7;
inline constexpr int kOrdemPasta = 6;
const QList<OrdemLista> &OrdensLista();

// The selections of the filter dialog; an invalid value is no filter.
struct FiltrosLista {
    QVariant responsavel, area, assunto, natureza, forum, vara, contra, advContra;
    QDate dataIni, dataFim; // a null dataIni: no period

    bool operator==(const FiltrosLista &) const = default;
};

// What the list is built from.
struct PedidoLista {
    int ordem = kOrdemProcesso;
    bool filtroCliente = false;
    double pessoa = 0; // the client of the client filter
    bool verMortos = false;
    FiltrosLista filtros;
    // The session's limits: without OutrasAreas the list keeps to the
    // user's area; without OutrosProcessos to the user's own processes.
    bool outrasAreas = true;
    double areaUsuario = 0;
    bool outrosProcessos = true;
    int usuario = -1;
};

struct TextoLista {
    QStringList linhas;
    QList<QPair<QString, QVariant>> parametros;
    // The labels of the fields a condition filters ("lbArea", ...): drawn red.
    QSet<QString> rotulosFiltrados;
    // The sort-key column (NomeAdv_ord beside NomeAdv) the list is ordered
    // and searched by in the Brazilian order; empty: the shown column itself.
    QString campoChave;
};

// The list query (MontaQry with its parameters, ExecutaParams).
TextoLista MontaTextoLista(const PedidoLista &pedido);
// The folder list of the go-to (MontaPorPasta). Unlike the list it used to
// ignore the user's limits; it now keeps to them, so the go-to never offers
// a process the list hides.
TextoLista MontaTextoPasta(const PedidoLista &pedido);

// The lines as one statement both engines run: old file names become table
// names and quoted column names lose their quotes.
QString SqlExecutavel(const QStringList &linhas);
// The statement without its ORDER BY line (the last one).
QString SqlSemOrdem(const QStringList &linhas);

// "Cadastro de Processos - Ordem: Fórum", plus " - de " and the client's name
// (a name of 26 characters or more cut to 25 and "...").
QString TituloLista(int ordem, bool filtroCliente, const QString &nomeCliente);

} // namespace tvx
