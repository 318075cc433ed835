// The internal mail as data: one Correio row per message and recipient.
// A message reaches its recipient's inbox from its sending date on; the
// first fetch on or after that day marks it received (DataReceb) and counts
// it as new once (MsgLida). Each side removes it from its own box; the row
// goes when both have, or when the sender withdraws it before it arrived.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace tvx {

namespace store {
class Database;
}

// Marks the messages that reached the user by today; gives how many of them
// are new. A row another workstation holds at the moment arrives at the
// next fetch. Arrivals write nothing to the audit trail.
int MarcaChegadas(store::Database &db, int usuario);

// The polling count: the messages that arrived now, 0 when the user is not
// (or no longer) in the register.
int TemMsgParaTimer(store::Database &db, int usuario);

// How many messages wait for the user's next fetch (deliverable by today,
// not yet received). Reads only.
int MensagensAChegar(store::Database &db, int usuario);

// One row per recipient, all or none. Gives how many were written (a
// recipient removed meanwhile is skipped).
int EnviaMensagem(store::Database &db, int origem, const QList<int> &destinos, const QDate &dataEnvio,
                  const QString &assunto, const QString &mensagem);

enum class Caixa { Entrada, Saida };

// Removes a message from one of the user's boxes; false when it is no
// longer there. Audited as a removal of internal mail.
bool RemoveMensagem(store::Database &db, Caixa caixa, int seqCorreio);

// "Chegou uma nova mensagem." / "Chegaram N novas mensagens."; empty for 0.
QString TextoChegada(int novas);

} // namespace tvx
