// The sample report page of the configuration screen: the office header and
// footer of every report, drawn from settings still being edited (never
// from a table, so two workstations previewing at once see their own).
#pragma once

#include "reports/frame/relatorio.h"

namespace tvx {

class TFRlModelo : public TFRlBase {
public:
    TFRlModelo(store::Database &db, const ConfigRelatorio &config);

    // The laid-out page, from the settings given at construction.
    report::PageModel Paginas();
    // Shows the page in the preview window (no destination dialog).
    void Visualiza();

};

} // namespace tvx
