// The audit trail as the viewer reads and purges it: the list's selection
// (period, user, kind of action) as one query, and the purge up to a day.
#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace tvx {

namespace store {
class Database;
class Query;
} // namespace store

// What the audit list shows. An empty name is every user; kind 0 is every
// kind of action, 1 to 6 the codes of the trail.
struct FiltroAuditoria {
    QDate DataIni = QDate(1900, 1, 1);
    QDate DataFim = QDate(2100, 1, 1);
    QString Nome;
    int TipoTrans = 0;
};

// The list, newest day first, within a day latest time first, rows of the
// same moment in the order they were written.
void MontaConsultaAuditoria(store::Query &q, const FiltroAuditoria &filtro);
// How many rows the selection holds.
int ContaAuditoria(store::Database &db, const FiltroAuditoria &filtro);

struct ResultadoPurga {
    int removidos = 0;
    // Rows dated up to the day that stayed because a later-dated row was
    // written before them (the walk stops there).
    int restantes = 0;
};

// Removes, in the order the rows were written, every row up to the day
// except the operational errors, stopping at the first row dated after it;
// then records who purged up to which day and how many rows, whatever the
// purger's audit right. All of it or nothing: a failure throws StoreError
// and removes nothing.
ResultadoPurga PurgaAuditoria(store::Database &db, const QDate &dia);

} // namespace tvx
