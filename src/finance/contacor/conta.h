// The arithmetic of the client current account, apart from its screen so
// that the screen, the reports and the benchmark share it: the period of a
// filter choice and the four totals of a client's entries.
#pragma once

#include "finance/dinheiro.h"

#include <QDate>

namespace tvx {

namespace store {
class Database;
}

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

// The totals of a client's entries in the period, of one process when
// seqProcesso > 0. Each entry is corrected from its date to `hoje` by its
// index (CorrigeValor) and rounded to the cent before it is added, so the
// corrected balance is the sum of the corrected amounts the grid shows.
TotaisConta CalculaSaldo(store::Database &db, double seqPessoa, const Periodo &periodo, double seqProcesso,
                         const QDate &hoje);

// The corrected amount of one entry, unsigned: the amount itself without an index.
double CorrecaoLancamento(store::Database &db, const QDate &data, double valor, const QVariant &seqIndice,
                          const QDate &hoje);

} // namespace tvx
