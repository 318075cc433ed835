// The printed list of the reminder window: the user's due annotations
// ("compromissos"), grouped by day, inside the office frame.
#pragma once

#include "reports/frame/relatorio.h"
#include "users/lembretes/lembretes.h"

namespace tvx {

class TFRlTimer : public TFRlBase {
public:
    TFRlTimer(store::Database &db, const QString &usuario, const QList<Lembrete> &lembretes);
    ~TFRlTimer() override;

    report::Band *qrbusuario, *qrbDataPauta, *qrbCompromisso, *qrbGFooter;
    report::Item *qrlTipo = nullptr;
};

} // namespace tvx
