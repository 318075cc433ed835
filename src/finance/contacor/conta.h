// The arithmetic of the client current account, apart from its screen so
// that the screen, the reports and the benchmark share it: the period of a
// filter choice and the four totals of a client's entries.
#pragma once

#include "data/correcao.h"
#include "finance/dinheiro.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <map>
#include <utility>

namespace tvx {

// The period choices of the current-account and fees screens.
enum class TipoPeriodo { Todos, DeAte, Mes };

struct Periodo {
    QDate inicio, fim; // both null: all dates
    bool todos() const { return inicio.isNull(); }
};

// Todos: no bounds; DeAte: the two dates as given; Mes: the whole month of
// the given year (1 to 31 December, 1 to 29 February of a leap year).
Periodo MontaPeriodo(TipoPeriodo tipo, const QDate &inicio, const QDate &fim, int mes, int ano);

struct TotaisConta {
    Centavos creditos = 0;  // sum of the credits
    Centavos debitos = 0;   // sum of the debits, as a positive amount
    Centavos corrigido = 0; // corrected credits minus corrected debits
    int quantidade = 0;
    Centavos saldo() const { return creditos - debitos; }
};

// The correction of amounts to `hoje`, for a whole account at a time. The
// correction is proportional to the amount and depends on the entry's day
// only through its month for a monthly index, so each (index, month) or
// (index, day) is corrected once, from the index's figures read once, and
// every amount of it is that factor times the amount, rounded to the cent.
// What was read holds until esquece(): a screen calls it when it reads
// everything again (the figures may have changed meanwhile).
class CorrecaoEmCache {
public:
    CorrecaoEmCache(store::Database &db, const QDate &hoje) : m_indices(db), m_hoje(hoje) {}
    // The amount itself without an index.
    Centavos corrige(const QDate &data, Centavos valor, const QVariant &seqIndice);
    void esquece();

private:
    CorrecaoIndices m_indices;
    QDate m_hoje;
    std::map<std::pair<double, qint64>, double> m_fatores;
};

// The totals of a client's entries in the period, of one process when
// seqProcesso > 0. Each entry is corrected from its date to `hoje` by its
// index (as CorrigeValor does) and rounded to the cent before it is added, so the
// corrected balance is the sum of the corrected amounts the grid shows.
TotaisConta CalculaSaldo(store::Database &db, double seqPessoa, const Periodo &periodo, double seqProcesso,
                         const QDate &hoje);
// The same with the corrections of a screen that keeps them between filters.
TotaisConta CalculaSaldo(store::Database &db, double seqPessoa, const Periodo &periodo, double seqProcesso,
                         CorrecaoEmCache &correcao);

// The balances of every client that has entries, over all their entries
// (no period, no process), by SeqPessoa.
QHash<qint64, TotaisConta> SaldosDosClientes(store::Database &db, const QDate &hoje);

// One entry as the statement prints it.
struct LancamentoConta {
    double seqLancamento = 0, seqPessoa = 0, seqProcesso = 0;
    QDate data;
    QString discriminacao, nroProcesso, indice;
    bool credito = true;
    Centavos valor = 0;     // as stored, unsigned
    Centavos corrigido = 0; // corrected to today, unsigned
    Centavos valorComSinal() const { return credito ? valor : -valor; }
    Centavos corrigidoComSinal() const { return credito ? corrigido : -corrigido; }
};

// A client's entries in date order, in the period, of one process when
// seqProcesso > 0. An entry whose process or index is gone is still listed
// (the blank index is an index like any other), so the statement adds up to
// the screen's totals.
QList<LancamentoConta> LeLancamentos(store::Database &db, double seqPessoa, const Periodo &periodo,
                                     double seqProcesso, const QDate &hoje);
TotaisConta Totaliza(const QList<LancamentoConta> &lancamentos);

} // namespace tvx
