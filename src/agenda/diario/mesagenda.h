// The month as the calendar draws it: the state of each day of a user's
// personal diary or of the office's schedule (the Pauta), and the search for
// the nearest earlier or later month that has annotations. Each question is
// one query over the indexes, so changing month costs the same in a diary
// of ten rows and in one of a million.
#pragma once

#include "agenda/feriados/feriados.h"

#include <QDate>
#include <array>

namespace tvx {

namespace store {
class Database;
}

// The user of the office's rows of DataAgenda (the Pauta).
inline constexpr int kUsuarioPauta = 0;

// What colours a day in the grid, first match wins: a day marked not
// available, a day with annotations, a holiday.
enum class EstadoDia { Livre, Anotacao, NaoDisponivel, Feriado };

// Slot d (1-31) holds the state of day d of the month; slot 0 is unused.
using EstadosDoMes = std::array<EstadoDia, 32>;

// The personal diary of `usuario`: a day with a not-available row, a day
// with any other row of the user (memo, annotation, progress entry), a
// holiday of the given slots. The Pauta (usuario kUsuarioPauta): a day
// marked for the office in DataAgenda, a holiday.
EstadosDoMes EstadosDoMesAgenda(store::Database &db, const QDate &diaDoMes, int usuario, bool pauta,
                                const FeriadosDoMes &feriados);

// The day to show when the user looks for annotations in earlier (or later)
// months than the one of `partida`: the latest (earliest) day of another
// month that the user's diary marks in DataAgenda or on which the user has
// any Agenda row (memos and not-available marks count). The Pauta looks at
// the office's DataAgenda rows only. A null date when there is none.
QDate MesComAnotacao(store::Database &db, const QDate &partida, int usuario, bool pauta, bool anterior);

} // namespace tvx
