// The report data module: the derived columns the reports print and the
// filter helpers of the client openings. One instance, global DadosRl.
#pragma once

#include "store/database.h"
#include "store/table.h"

namespace tvx {

class TDadosRl {
public:
    explicit TDadosRl(store::Database &db) : m_db(db) {}
    ~TDadosRl();

    store::Database &db() const { return m_db; }

    // The corrected amount of a process claim or an account entry: the
    // amount itself when it has no index.
    double Corrigido(const QDate &data, double valor, const QVariant &seqIndice) const;
    // "Sim" / "Não" of an archived flag.
    static QString MortoS(bool morto);
    // An account entry's amount goes to the credit or the debit column.
    static double Lanc(bool lancamento, double valor) { return lancamento ? valor : 0; }
    static double Deb(bool lancamento, double valor) { return lancamento ? 0 : valor; }

    // Filter helpers of the client openings.
    static void FiltraJuridica(store::Table &t, bool juridica);
    static void Filtra(store::Table &t, const QString &filtro);
    static void SemFiltro(store::Table &t);

private:
    store::Database &m_db;
};

extern TDadosRl *DadosRl;

} // namespace tvx
