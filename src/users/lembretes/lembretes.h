// The reminders of a user's diary as data: which of his pending annotations
// (UsuAge) have something to give at a moment, and what giving it writes
// back. An advance notice is due once its moment (DataAviso, HoraAviso) is
// reached; the question whether a followed task was done once the
// annotation's own moment has passed (an annotation without a time: once
// its day is over). Each is given once.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace tvx {

namespace store {
class Database;
}

struct Lembrete {
    int seqAgenda = 0;
    int tipo = 0;
    QDate data;
    QTime hora;
    QString processo; // the process number, empty for an annotation of no process
    QString texto;
    bool avisoAntes = false;       // the advance notice is due
    bool perguntaExecucao = false; // the execution question is due
};

// The user's annotations with a notice due at `agora`, in the order of their
// date and time.
QList<Lembrete> LembretesDevidos(store::Database &db, int usuario, const QDateTime &agora);

// Records the annotation's notices as given: JaAvisouAntes, and when the
// user told whether the task was done (`executou`) and the annotation
// follows its execution, JaAvisouExecucao with JaExecutou from the answer;
// the pending row is then refreshed. False when the annotation is gone or
// another workstation holds it (it stays pending for the next check).
bool RegistraAviso(store::Database &db, int seqAgenda, std::optional<bool> executou = std::nullopt);

// "Lembrete" for an advance notice, "Execução" for the execution question.
QString TipoDeAviso(const Lembrete &lembrete);

} // namespace tvx
