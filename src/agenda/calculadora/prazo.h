// Counting days for procedural deadlines: N days forward or backward from a
// start date, optionally not counting Saturdays, Sundays, the office's
// holidays and the courts' year-end recess.
#pragma once

#include "store/database.h"

#include <QDate>
#include <QString>

namespace tvx {

class VisaoFeriados;

struct OpcoesPrazo {
    bool sabado = false;   // do not count Saturdays
    bool domingo = false;  // do not count Sundays
    bool feriado = false;  // do not count the holidays of Feriado
    bool recesso = false;  // do not count 20 December to 20 January
};

// A number of days beyond this is refused: counting a century of days is
// already more than any deadline, and a huge count with every day skipped
// would never end.
inline constexpr int kMaximoDiasPrazo = 36500;

// Reads the number of days typed: an empty text is 0; digits up to
// kMaximoDiasPrazo give the number; anything else gives -1 ("Número de dias
// inválido.").
int LeNumeroDias(const QString &texto);

// Whether the day falls in the courts' recess, 20 December to 20 January.
bool NoRecesso(const QDate &data);

// The date reached by counting n days from the start (which never counts) in
// the direction given; the result is always a counted day. Holidays are
// looked up through the view, one opening for the whole count. A null date
// when no day could be counted for a whole year (every day skipped).
QDate CalculaNovaData(int n, const QDate &inicio, bool avancar, const OpcoesPrazo &opcoes,
                      VisaoFeriados &feriados);
// The same, opening its own view of Feriado.
QDate CalculaNovaData(store::Database &db, int n, const QDate &inicio, bool avancar, const OpcoesPrazo &opcoes);

} // namespace tvx
