/*
 * LembretesDevidos reads the user's pending agenda rows and decides, for a given moment, whether
 * each one is due an advance notice or an execution question. RegistraAviso writes back the result
 * of a notice for one row. TipoDeAviso labels a reminder by which of the two it carries. The flags
 * RegistraAviso sets (JaAvisouAntes, JaAvisouExecucao, JaExecutou) are the ones LembretesDevidos
 * checks, so a recorded notice drops out of later checks.
 */
#include "users/lembretes/lembretes.h"

#include "data/dados.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/query.h"
#include "store/table.h"

namespace tvx {

using namespace Qt::StringLiterals;
using store::StoreError;

namespace {

// The moment a task without a time of its own is over: the end of its day.
QDateTime FimDaTarefa(const QDate &data, const QTime &hora)
{
    // For example, a task on 10/03 with no time ends at 11/03 00:00, so its question comes only
    // after its day is over. At 14:30 it ends on 10/03 at 14:30.
    return hora.isValid() ? QDateTime(data, hora) : QDateTime(data.addDays(1), QTime(0, 0));
}

} // namespace

QList<Lembrete> LembretesDevidos(store::Database &db, int usuario, const QDateTime &agora)
{
    // Every pending row of the user: an advance notice may fall days before
    // the annotation, so the annotation's date cannot narrow the search.
    store::Query q(db, u"SELECT Agenda.SeqAgenda, Agenda.Tipo, Agenda.DataPautaPessoal, Agenda.HoraPautaPessoal, "
                       "Agenda.ObsPessoal, Agenda.AvisarAntes, Agenda.DataAviso, Agenda.HoraAviso, "
                       "Agenda.ControlarExecucao, Agenda.JaExecutou, Agenda.JaAvisouAntes, Agenda.JaAvisouExecucao, "
                       "Processo.NroProcesso "
                       "FROM UsuAge JOIN Agenda ON Agenda.SeqAgenda = UsuAge.SeqAge "
                       "LEFT JOIN Processo ON Processo.SeqProcesso = Agenda.SeqProcesso "
                       "WHERE UsuAge.SeqUsuario = :SeqUsuario AND Agenda.SeqUsuario = :SeqUsuario "
                       "ORDER BY Agenda.DataPautaPessoal, Agenda.HoraPautaPessoal, Agenda.SeqAgenda"_s);
    q.setParam(u"SeqUsuario"_s, usuario);
    QList<Lembrete> devidos;
    for (q.open(); !q.eof(); q.next()) {
        Lembrete l;
        l.seqAgenda = q.asInteger(u"SeqAgenda"_s);
        // Copies of one annotation share its date and time, and SeqAgenda is the last sort key, so
        // copies come one after another. Comparing with the last kept row is therefore enough.
        if (!devidos.isEmpty() && devidos.last().seqAgenda == l.seqAgenda)
            continue; // a doubled pending row
        l.tipo = q.asInteger(u"Tipo"_s);
        l.data = q.asDate(u"DataPautaPessoal"_s);
        l.hora = q.asTime(u"HoraPautaPessoal"_s);
        l.processo = q.asString(u"NroProcesso"_s);
        l.texto = q.asString(u"ObsPessoal"_s);
        const bool controla = q.asBoolean(u"ControlarExecucao"_s);
        const bool executou = q.asBoolean(u"JaExecutou"_s);
        const QDate dataAviso = q.asDate(u"DataAviso"_s);
        // The advance notice is due when it was requested and not yet given, the task is not
        // controlled and already done, the notice date is valid, and that date at its time
        // (midnight when null) has passed.
        l.avisoAntes = q.asBoolean(u"AvisarAntes"_s) && !q.asBoolean(u"JaAvisouAntes"_s) && !(controla && executou)
                       && dataAviso.isValid()
                       && QDateTime(dataAviso, q.isNull(u"HoraAviso"_s) ? QTime(0, 0) : q.asTime(u"HoraAviso"_s))
                              <= agora;
        // The execution question is due when execution is controlled, the task is not done and not
        // asked about yet, it has a date, and its end has passed.
        l.perguntaExecucao = controla && !executou && !q.asBoolean(u"JaAvisouExecucao"_s) && l.data.isValid()
                             && FimDaTarefa(l.data, l.hora) <= agora;
        if (l.avisoAntes || l.perguntaExecucao)
            devidos << l;
    }
    return devidos;
}

bool RegistraAviso(store::Database &db, int seqAgenda, std::optional<bool> executou)
{
    store::Table agenda(db, u"Agenda"_s);
    agenda.open();
    // The key is checked again because gotoKey may land on another row. A missing annotation gives
    // false.
    if (!agenda.gotoKey({seqAgenda}) || agenda.asInteger(u"SeqAgenda"_s) != seqAgenda)
        return false;
    try {
        store::Transaction tx(db);
        agenda.edit();
        // An advance notice not given yet is given now: the answer about
        // the execution answers for it too.
        if (agenda.asBoolean(u"AvisarAntes"_s))
            agenda.setValue(u"JaAvisouAntes"_s, true);
        // With nullopt, or when execution is not controlled, the execution flags are left as they
        // are.
        if (executou && agenda.asBoolean(u"ControlarExecucao"_s)) {
            agenda.setValue(u"JaAvisouExecucao"_s, true);
            agenda.setValue(u"JaExecutou"_s, *executou);
        }
        agenda.post();
        // Dados may be null; then only the Agenda row is written.
        if (Dados)
            Dados->AtualizaUsuAge(agenda);
        tx.commit();
    } catch (const StoreError &e) {
        // The edit is cancelled so the table is not left in edit mode after an error.
        if (agenda.isEditing())
            agenda.cancel();
        // A locked or deleted row only gives false, and the caller goes on. Any other store error
        // is thrown again.
        switch (e.condition()) {
        case store::Condition::RecordLocked:
        case store::Condition::RecordDeleted:
        case store::Condition::DeletedBeforeEdit:
            return false;
        default:
            throw;
        }
    }
    agenda.flush();
    return true;
}

QString TipoDeAviso(const Lembrete &lembrete)
{
    // When both are due, the execution question is the label shown.
    return lembrete.perguntaExecucao ? u"Execução"_s : u"Lembrete"_s;
}

} // namespace tvx
