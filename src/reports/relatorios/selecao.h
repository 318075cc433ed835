// What the process and client reports select, always as keys and bound
// values: the dialogs fill these structures and the queries are written
// from fixed fragments with named parameters, so no name, description or
// date typed or chosen by the user ever becomes SQL text.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tvx {

namespace store {
class Query;
}

// Report codes the launchers store before their filter dialogs: up to 9
// the client reports, from 10 the process reports.
enum CodigoRel {
    RelFichaCliente = 1, RelListaClientes = 2, RelProcessosDoCliente = 3, RelClientesProcDetalhe = 4,
    RelClientesProcResumo = 5, RelClientesAndamentos = 6, RelClientesFiltro = 7, RelAniversarios = 8,
    RelProcessoAtual = 11, RelPeriodoResumo = 12, RelPeriodoCompleto = 13, RelListaGeral = 14, RelPautaProcesso = 15,
    RelListaResumida = 23, RelApensosDiretos = 25, RelApensosTodos = 26, RelSemAndamentos = 27
};

// The orderings of the filter dialog's cbxOrdem, in its order.
enum OrdemProc {
    OrdemAdvContra, OrdemArea, OrdemAssunto, OrdemContraria, OrdemForum, OrdemNatureza, OrdemPasta, OrdemNumero,
    OrdemResponsavel, OrdemRito, OrdemVara
};
QStringList NomesDasOrdens();

// The process filter dialog's choice. A key of -1 sets no condition.
struct FiltroProcessos {
    bool morto = false;
    int assunto = -1, area = -1, forum = -1, natureza = -1, usuario = -1, vara = -1, contraria = -1,
        advContraria = -1;
    QDate dataI, dataF;        // period of distribution; both null: any
    int ordem = OrdemNumero;
    bool novaPag = false;

    bool temPeriodo() const { return dataI.isValid() && dataF.isValid(); }
};

// The columns every process report prints, joined from the catalogs: the
// process's own, its catalogs' descriptions, responsible user, opposing
// party with address, opposing lawyer, and its client caption parts
// (NomeCliente: the head client or the first; NClientes).
QString ColunasProcesso();
// FROM and joins for those columns; the table of the ordering is an inner
// join, so a process whose row there is missing is not listed.
QString JuncoesProcesso(int ordem);
QString OrdemProcesso(int ordem);
// The conditions of the filter (after WHERE), with their parameters.
QString CondicoesProcesso(const FiltroProcessos &f);
void LigaFiltro(store::Query &q, const FiltroProcessos &f);

// The process selection of the process reports (QryProcx).
QString SqlProcessos(const FiltroProcessos &f);
// Processes without progress entries since a cut-off: none at all and
// distributed up to today, or the latest entry before the cut-off.
QString SqlSemAndamentos(const FiltroProcessos &f);
// One row when the filter selects any process.
QString SqlHaProcessos(const FiltroProcessos &f);
// One process by key (the current process, the origin of a family).
QString SqlProcesso();
// The attached processes whose parent (ApensoPai) or origin (Origem) is :Seq.
QString SqlApensos(bool todaFamilia);

// The client caption of a process: the head client's name, " e Outros"
// when there are more clients; empty without clients.
QString LegendaCliente(const QString &nome, int clientes);

// ---- clients ------------------------------------------------------------------------

// Which clients: a kind (or both), a name range, an order.
struct FiltroClientes {
    int juridica = -1;          // -1 both kinds, 0 individuals, 1 companies
    QString deNome, ateNome;    // empty: open end
    bool porPasta = false;
    double pessoa = -1;         // one client by key
};

// The clients with their individual and company rows.
QString SqlClientes(const FiltroClientes &c);
void LigaClientes(store::Query &q, const FiltroClientes &c);

// The restrictions of the session over the clients-with-processes lists:
// own processes only, own area only.
struct RestricaoSessao {
    int usuario = -1;
    int area = -1;
    static RestricaoSessao DaSessao();
};

// Clients (kind, range) joined with their processes: by the filter dialog
// (codes 3, 6, 7) or by the range dialog (codes 4, 5: both archived and
// active, the session's restrictions, number or folder order of the processes).
QString SqlClientesProcessos(const FiltroClientes &c, const FiltroProcessos *f, const RestricaoSessao &r,
                             bool procPorPasta);
void LigaClientesProcessos(store::Query &q, const FiltroClientes &c, const FiltroProcessos *f,
                           const RestricaoSessao &r);

// Progress entries of :SeqProcesso, newest first, with a description; in
// the period when given.
QString SqlAndamentos(bool comPeriodo);

// Birthdays stored in 1992 between two days of the year.
QString SqlAniversarios();
// "dd/mm" of a day-and-month field as a date in 1992; null when unreadable.
QDate DiaMes1992(const QString &ddmm);

// "15/Mai" for the cards and the birthday list.
QString DiaMesAbreviado(const QDate &d);

} // namespace tvx
