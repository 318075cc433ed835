/*
 * Implements the internal mail over the Correio table. MarcaChegadas first lists the deliverable,
 * unreceived rows with a query, then walks them with a Table, re-checking each one under edit
 * before stamping it received. TemMsgParaTimer runs that marking only for an existing user with
 * something waiting. EnviaMensagem appends one row per existing recipient inside a transaction.
 * RemoveMensagem either flags the user's side deleted or deletes the row, logging kind 3 through
 * Dados in both cases.
 */
#include "users/correio/correio.h"

#include "data/dados.h"
#include "data/relogio.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/query.h"
#include "store/table.h"

namespace tvx {

using namespace Qt::StringLiterals;
using store::Query;
using store::StoreError;
using store::Table;

int MarcaChegadas(store::Database &db, int usuario)
{
    const QDate hoje = Relogio::hoje();
    QList<int> chegando;
    {
        // The same conditions as MensagensAChegar, so the count that triggered the marking and the
        // rows marked agree at the time of reading.
        Query q(db, u"SELECT SeqCorreio FROM Correio WHERE SeqDestino = :SeqDestino AND DataEnvio <= :Hoje "
                    "AND DataReceb IS NULL AND (DelDestino = :Nao OR DelDestino IS NULL)"_s);
        q.setParam(u"SeqDestino"_s, usuario);
        q.setParam(u"Hoje"_s, hoje);
        q.setParam(u"Nao"_s, false);
        // The keys are gathered and the query is closed by its block before any row is edited.
        for (q.open(); !q.eof(); q.next())
            chegando << q.value(0).toInt();
    }
    int novas = 0;
    Table correio(db, u"Correio"_s);
    correio.open();
    for (int seq : std::as_const(chegando)) {
        try {
            if (!correio.gotoKey({seq}))
                continue; // withdrawn by its sender meanwhile
            correio.edit();
            // Another fetch may have stamped the row since the query ran; the edit is then dropped
            // without counting it.
            if (!correio.isNull(u"DataReceb"_s)) {
                correio.cancel();
                continue;
            }
            // A row already marked read before arriving counts as received but not as new.
            const bool nova = !correio.asBoolean(u"MsgLida"_s);
            correio.setValue(u"DataReceb"_s, hoje);
            correio.setValue(u"MsgLida"_s, true);
            correio.post();
            novas += nova;
        } catch (const StoreError &) {
            // A row that fails here stays unreceived and is taken by a later fetch; the other rows
            // go on.
            if (correio.isEditing())
                correio.cancel();
        }
    }
    correio.flush();
    return novas;
}

int TemMsgParaTimer(store::Database &db, int usuario)
{
    // A negative user returns 0 without opening any table.
    if (usuario < 0)
        return 0;
    Table usuarios(db, u"Usuario"_s);
    usuarios.open();
    // The SeqUsuario comparison makes sure the row found belongs to that user and not to another
    // row near the key.
    if (!usuarios.findKey({usuario}) || usuarios.asInteger(u"SeqUsuario"_s) != usuario)
        return 0;
    // The read-only count runs first, so the table is opened for editing only when something
    // waits.
    return MensagensAChegar(db, usuario) > 0 ? MarcaChegadas(db, usuario) : 0;
}

int MensagensAChegar(store::Database &db, int usuario)
{
    Query q(db, u"SELECT COUNT(*) AS Total FROM Correio WHERE SeqDestino = :SeqDestino AND DataEnvio <= :Hoje "
                "AND DataReceb IS NULL AND (DelDestino = :Nao OR DelDestino IS NULL)"_s);
    q.setParam(u"SeqDestino"_s, usuario);
    q.setParam(u"Hoje"_s, Relogio::hoje());
    q.setParam(u"Nao"_s, false);
    q.open();
    return q.value(0).toInt();
}

int EnviaMensagem(store::Database &db, int origem, const QList<int> &destinos, const QDate &dataEnvio,
                  const QString &assunto, const QString &mensagem)
{
    int enviadas = 0;
    // The commit comes only after every recipient has been written; a StoreError leaves before it.
    store::Transaction tx(db);
    Table usuarios(db, u"Usuario"_s);
    usuarios.open();
    Table correio(db, u"Correio"_s);
    correio.open();
    for (int destino : destinos) {
        // A recipient missing from the register is skipped and not counted.
        if (!usuarios.findKey({destino}) || usuarios.asInteger(u"SeqUsuario"_s) != destino)
            continue;
        correio.append();
        correio.setValue(u"DataEnvio"_s, dataEnvio);
        correio.setValue(u"SeqDestino"_s, destino);
        correio.setValue(u"SeqOrigem"_s, origem);
        correio.setValue(u"DelOrigem"_s, false);
        correio.setValue(u"DelDestino"_s, false);
        correio.setValue(u"MsgLida"_s, false);
        correio.setValue(u"Assunto"_s, assunto);
        correio.setValue(u"Mensagem"_s, mensagem);
        correio.post();
        ++enviadas;
    }
    tx.commit();
    correio.flush();
    return enviadas;
}

bool RemoveMensagem(store::Database &db, Caixa caixa, int seqCorreio)
{
    Table correio(db, u"Correio"_s);
    correio.open();
    if (!correio.gotoKey({seqCorreio}) || correio.asInteger(u"SeqCorreio"_s) != seqCorreio)
        return false;
    // The subject is read before the row may be deleted, because the logging hook uses it.
    const QString texto = u"Correio Interno - "_s + correio.asString(u"Assunto"_s);
    // The other side already removed it, or it has not arrived: the row goes.
    const QString outroLado = caixa == Caixa::Entrada ? u"DelOrigem"_s : u"DelDestino"_s;
    // For example, removing from the inbox a message the sender already dropped (DelOrigem true)
    // deletes the row. So does withdrawing from the outbox a message not yet received.
    const bool apaga = correio.asBoolean(outroLado) || correio.isNull(u"DataReceb"_s);
    // Both hooks log, so flagging and deleting are audited alike; nothing is logged when Dados is
    // null.
    correio.afterPost = correio.afterDelete = [texto](Table &) {
        if (Dados)
            Dados->GravaLog(3, texto);
    };
    try {
        if (apaga) {
            correio.remove();
        } else {
            correio.edit();
            correio.setValue(caixa == Caixa::Entrada ? u"DelDestino"_s : u"DelOrigem"_s, true);
            correio.post();
        }
    } catch (const StoreError &e) {
        if (correio.isEditing())
            correio.cancel();
        // A row that another workstation deleted meanwhile yields false; any other failure
        // propagates.
        if (e.condition() == store::Condition::RecordDeleted || e.condition() == store::Condition::DeletedBeforeEdit)
            return false;
        throw;
    }
    correio.flush();
    return true;
}

QString TextoChegada(int novas)
{
    if (novas == 1)
        return u"Chegou uma nova mensagem."_s;
    if (novas > 1)
        return u"Chegaram %1 novas mensagens."_s.arg(novas);
    return {};
}

} // namespace tvx
