// A laid-out list as a table: the rows its detail band printed and the
// columns they line up in, titled by the column headings above them. What a
// report's "Exportar para CSV…" writes.
#pragma once

#include "reports/engine/pagemodel.h"

namespace tvx::report {

// The column titles (empty when the report prints none), then one row per
// printed detail line, page after page, each cell the text printed in its
// column.
QList<QStringList> Tabela(const PageModel &paginas);

} // namespace tvx::report
