// The client reports:
//
//   TFRlCli1 / TFRlCli1J  the card of one client (individual / company)
//   TFRlCli2 / TFRlCli2J / TFRlCli2T  client lists: individuals, companies, both
//   TFRlCli3  the processes of one client (by the process filter)
//   TFRlCli4 ... TFRlCli7  clients with their processes: detailed, compact,
//             with progress entries, by the process filter
//   TFRlAniv  birthdays of individuals
#pragma once

#include "reports/relatorios/rlcomum.h"

namespace tvx {

// The city line of a card or list: without a city, UF and CEP alone;
// otherwise city, UF, CEP and country, joined by `sep`.
QString LinhaCidade(const QString &cidade, const QString &uf, const QString &cep, const QString &pais,
                    const QString &sep);

class TFRlCli1 : public TFRlSql {
public:
    TFRlCli1(store::Database &db, double seqPessoa, bool juridica = false);
};
class TFRlCli1J : public TFRlCli1 {
public:
    TFRlCli1J(store::Database &db, double seqPessoa) : TFRlCli1(db, seqPessoa, true) {}
};

// juridica: 0 individuals, 1 companies, -1 both kinds.
class TFRlCli2 : public TFRlSql {
public:
    TFRlCli2(store::Database &db, int juridica = 0);
};
class TFRlCli2J : public TFRlCli2 {
public:
    explicit TFRlCli2J(store::Database &db) : TFRlCli2(db, 1) {}
};
class TFRlCli2T : public TFRlCli2 {
public:
    explicit TFRlCli2T(store::Database &db) : TFRlCli2(db, -1) {}
};

// Clients with their processes. Codes: 3 one client's processes, 4
// detailed, 5 compact, 6 with progress entries, 7 by the process filter.
struct OpcoesClientesProc {
    int codigo = RelClientesProcDetalhe;
    FiltroClientes clientes;
    bool temFiltro = false;    // the process filter dialog chose the processes
    FiltroProcessos processos;
    RestricaoSessao restricao; // the range dialog's restrictions (codes 4, 5)
    bool procPorPasta = false;
    bool novaPag = false;
    int limite = 0;            // progress entries per process (code 6)
    QDate dataI, dataF;
};

class TFRlCliProc : public TFRlSql {
public:
    TFRlCliProc(store::Database &db, const OpcoesClientesProc &o);
    // The processes of one client (code 7 checks the current client has some).
    bool temProcessosDe(double seqPessoa);
};
using TFRlCli3 = TFRlCliProc;
using TFRlCli4 = TFRlCliProc;
using TFRlCli5 = TFRlCliProc;
using TFRlCli6 = TFRlCliProc;
using TFRlCli7 = TFRlCliProc;

class TFRlAniv : public TFRlSql {
public:
    // Day and month of both ends, stored in 1992.
    TFRlAniv(store::Database &db, const QDate &inicio, const QDate &fim);
};

} // namespace tvx
