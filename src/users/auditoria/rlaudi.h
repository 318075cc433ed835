// The printed audit trail: exactly the rows the viewer lists, in its order,
// inside the office frame.
#pragma once

#include "reports/frame/relatorio.h"
#include "store/query.h"
#include "users/auditoria/auditoria.h"

namespace tvx {

class TFRlAudi : public TFRlBase {
public:
    TFRlAudi(store::Database &db, const FiltroAuditoria &filtro);
    ~TFRlAudi() override;

    store::Query qryLog;
    report::Band *QRBDetail;
};

} // namespace tvx
