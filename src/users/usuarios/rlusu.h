// The printed list of the users: name, position, bar number, address,
// telephones, area and each right as "Sim" or "Não", inside the office frame.
#pragma once

#include "reports/frame/relatorio.h"
#include "store/table.h"

#include <memory>

namespace tvx {

class TFRlUsu : public TFRlBase {
public:
    explicit TFRlUsu(store::Database &db);
    ~TFRlUsu() override;

    std::unique_ptr<store::Table> tblUsuario; // by name, with the area's description
    report::Band *QRBDetail;
};

} // namespace tvx
