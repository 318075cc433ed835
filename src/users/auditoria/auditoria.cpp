/*
 * Builds and runs queries over the LogTrans audit table. condicoes() and parametros() turn one
 * filter into the same WHERE clause and parameters: a date range always, plus the name and the
 * type when given. This keeps the listing and the count in step. PurgaAuditoria deletes old rows
 * inside a transaction and writes the purge itself into the trail.
 */
#include "users/auditoria/auditoria.h"

#include "data/dados.h"
#include "data/sessao.h"
#include "store/database.h"
#include "store/query.h"
#include "ui/aosair.h"
#include "ui/formato.h"

namespace tvx {

using namespace Qt::StringLiterals;
using store::Query;

namespace {

QString condicoes(const FiltroAuditoria &f)
{
    QString sql = u"WHERE ( (LogTrans.Data >= :DataIni) AND (LogTrans.Data <= :DataFim) "_s;
    if (!f.Nome.isEmpty())
        sql += u"AND (LogTrans.Nome = :Nome) "_s;
    // A TipoTrans of 0 or less means any type.
    if (f.TipoTrans > 0)
        sql += u"AND (LogTrans.TipoTrans = :TipoTrans) "_s;
    return sql + u") "_s;
}

void parametros(Query &q, const FiltroAuditoria &f)
{
    q.clearParams();
    q.setParam(u"DataIni"_s, f.DataIni);
    q.setParam(u"DataFim"_s, f.DataFim);
    if (!f.Nome.isEmpty())
        q.setParam(u"Nome"_s, f.Nome);
    if (f.TipoTrans > 0)
        q.setParam(u"TipoTrans"_s, f.TipoTrans);
}

} // namespace

void MontaConsultaAuditoria(Query &q, const FiltroAuditoria &f)
{
    q.close();
    // Newest first by date and time, with SeqLog breaking ties.
    q.setSql(u"SELECT LogTrans.SeqLog, LogTrans.Nome, LogTrans.Data, LogTrans.Hora, LogTrans.Transacao, "
             "LogTrans.TipoTrans FROM LogTrans "_s
             + condicoes(f) + u"ORDER BY LogTrans.Data DESC, LogTrans.Hora DESC, LogTrans.SeqLog"_s);
    parametros(q, f);
}

int ContaAuditoria(store::Database &db, const FiltroAuditoria &f)
{
    Query q(db, u"SELECT COUNT(*) AS Total FROM LogTrans "_s + condicoes(f));
    parametros(q, f);
    q.open();
    // The count is the single column of the single row.
    return q.value(0).toInt();
}

ResultadoPurga PurgaAuditoria(store::Database &db, const QDate &dia)
{
    ResultadoPurga r;
    store::Transaction tx(db);
    // The walk in writing order ends at the first row dated after the day;
    // operational errors are never walked.
    Query limite(db, u"SELECT MIN(SeqLog) AS Limite FROM LogTrans WHERE TipoTrans <> 6 AND Data > :Dia"_s);
    limite.setParam(u"Dia"_s, dia);
    limite.open();
    const bool temLimite = !limite.isNull(u"Limite"_s);
    // Rows with no date count as old. With no limit, every non-error row up to the day, or
    // undated, is removed.
    Query apaga(db, u"DELETE FROM LogTrans WHERE TipoTrans <> 6 AND (Data <= :Dia OR Data IS NULL)"_s
                        + (temLimite ? u" AND SeqLog < :Limite"_s : QString()));
    apaga.setParam(u"Dia"_s, dia);
    if (temLimite)
        apaga.setParam(u"Limite"_s, limite.asInteger(u"Limite"_s));
    r.removidos = apaga.exec();

    // Counts the dated rows the limit kept back, reported as restantes.
    Query restam(db, u"SELECT COUNT(*) AS Total FROM LogTrans WHERE TipoTrans <> 6 AND Data <= :Dia"_s);
    restam.setParam(u"Dia"_s, dia);
    restam.open();
    r.restantes = restam.value(0).toInt();

    // The purge of the trail is always recorded, whoever purged it.
    if (Dados) {
        // Auditoria is forced on so GravaLog records code 3 (Removeu); AoSair restores the old
        // value when the block ends.
        const bool auditado = Sessao->Auditoria;
        Sessao->Auditoria = true;
        AoSair volta([auditado] { Sessao->Auditoria = auditado; });
        Dados->GravaLog(3, u"Auditoria - até %1 - %2 registro(s)"_s.arg(DataCurta(dia)).arg(r.removidos));
    }
    tx.commit();
    return r;
}

} // namespace tvx
