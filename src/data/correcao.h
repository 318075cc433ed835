// Monetary correction of an amount between two dates by one of the office's
// financial indices (Indice, with its figures in IndiceM or IndiceD).
#pragma once

#include "store/database.h"

#include <QDate>
#include <QHash>
#include <vector>

namespace tvx {

// Corrects an amount between two dates by a financial index (monthly or daily,
// percentage or reference value). Reads Indice, IndiceM and IndiceD; changes nothing.
//
// Missing data never fails: an unknown index, a missing start or end figure,
// dates in the wrong order (or null) and a same-month monthly request all give
// back the amount itself. The result is at full precision, never rounded.
// Engine failures propagate as store::StoreError.
double CorrigeValor(store::Database &db, const QDate &dataInicial, const QDate &dataFinal, double valor,
                    double seqIndice);

// The same correction for a run of many amounts (an account, a statement, a
// list): each index's kind and figures are read once, when the index is
// first asked for, and every correction is computed from memory, with
// results identical to CorrigeValor's. The figures are those of that read:
// a screen that outlives a change of figures calls esquece() when it
// refreshes, and the next correction reads them again.
class CorrecaoIndices {
public:
    explicit CorrecaoIndices(store::Database &db) : m_db(db) {}

    double CorrigeValor(const QDate &dataInicial, const QDate &dataFinal, double valor, double seqIndice);
    // Whether the index exists and is daily.
    bool diario(double seqIndice);
    // Drops what was read.
    void esquece() { m_indices.clear(); }

private:
    struct Figura {
        qint64 chave; // the Julian day, or the year
        int mes;      // 0 for a daily figure
        double correcao;
        bool operator<(const Figura &o) const { return chave != o.chave ? chave < o.chave : mes < o.mes; }
    };
    struct Indice {
        bool existe = false, diario = false, percentual = false;
        std::vector<Figura> figuras; // in key order
    };
    const Indice &indice(double seqIndice);

    store::Database &m_db;
    QHash<double, Indice> m_indices;
};

} // namespace tvx
