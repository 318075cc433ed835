// The ten process reports, each over its selection query:
//
//   TFRlProc1  the current process with its latest progress entries
//   TFRlProc2  processes of a filter, compact, with their progress entries
//   TFRlProc3  the same, complete (opposing party's address)
//   TFRlProc4  general list with the clients of each process ("*" the head)
//   TFRlProc5  the diary entries of the current process
//   TFRlProc6  general list, compact
//   TFRlProc7  the attached processes of the current process
//   TFRlProc8  the whole family of attached processes of an origin
//   TFRlProc9  processes without progress entries since a cut-off date
//   TFRlFichaProc  a blank process card to fill in by hand
#pragma once

#include "agenda/relatorios/selecao.h"
#include "reports/relatorios/rlcomum.h"

namespace tvx {

// How many progress entries (0 all) or which period, and a page per process.
struct OpcoesAndamentos {
    int limite = 0;
    QDate dataI, dataF;
    bool novaPag = false;
};

class TFRlProc1 : public TFRlSql {
public:
    TFRlProc1(store::Database &db, double seqProcesso, const OpcoesAndamentos &a);
};

class TFRlProc2 : public TFRlSql {
public:
    TFRlProc2(store::Database &db, const FiltroProcessos &f, const OpcoesAndamentos &a, bool completo = false);
};

class TFRlProc3 : public TFRlProc2 {
public:
    TFRlProc3(store::Database &db, const FiltroProcessos &f, const OpcoesAndamentos &a)
        : TFRlProc2(db, f, a, true)
    {
    }
};

class TFRlProc4 : public TFRlSql {
public:
    TFRlProc4(store::Database &db, const FiltroProcessos &f, bool novaPag);
};

class TFRlProc5 : public TFRlSql {
public:
    // The process's diary entries of the selection (period and kind).
    TFRlProc5(store::Database &db, double seqProcesso, const SelecaoAgenda &s);
    bool semPautas() { return m_semPautas; }

private:
    bool m_semPautas = true;
};

class TFRlProc6 : public TFRlSql {
public:
    TFRlProc6(store::Database &db, const FiltroProcessos &f);
};

class TFRlProc7 : public TFRlSql {
public:
    // The processes attached to the process (direct) or of its family.
    TFRlProc7(store::Database &db, double seqProcesso, bool todaFamilia = false);
};

class TFRlProc8 : public TFRlProc7 {
public:
    TFRlProc8(store::Database &db, double origem) : TFRlProc7(db, origem, true) {}
};

class TFRlProc9 : public TFRlSql {
public:
    TFRlProc9(store::Database &db, const FiltroProcessos &f, const QDate &corte);
};

class TFRlFichaProc : public TFRlSql {
public:
    explicit TFRlFichaProc(store::Database &db);
};

// The client form, blank, of an individual or of a company.
class TFRlFichaCliente : public TFRlSql {
public:
    TFRlFichaCliente(store::Database &db, bool juridica);
};
using TFRlFichaPF = TFRlFichaCliente;
using TFRlFichaPJ = TFRlFichaCliente;

} // namespace tvx
