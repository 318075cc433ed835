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

// The same, from pages handed over one at a time as a report is laid out:
// only the texts of the detail lines and column headings are kept, not the
// pages.
class MontaTabela {
public:
    void pagina(const Page &p);
    QList<QStringList> tabela() const;

private:
    struct Texto {
        int esquerda, direita, topo; // tenths of a millimetre
        QString texto;
    };
    QList<QList<Texto>> m_linhas; // detail texts by page, in the order laid out
    QList<Texto> m_titulos;       // the headings of the first page that prints any
};

} // namespace tvx::report
