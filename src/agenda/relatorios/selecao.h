// What the diary reports select: a period, a kind, a user or a process,
// always as keys and bound dates. The selection query qryAnda is written
// line by line from it, with named parameters, so no name or date typed by
// the user ever becomes SQL text.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tvx {

namespace store {
class Query;
}

// The report codes the launcher stores before its filter dialog.
inline constexpr int kCodigoRelPauta = 16;
inline constexpr int kCodigoRelPessoal = 17;

struct SelecaoAgenda {
    QDate dataI, dataF;   // both null: any date
    int tipo = -1;        // the Pauta's kind 0-2; -1 all three
    int usuario = -1;     // SeqUsuario; -1 every user
    double processo = -1; // SeqProcesso (the process reports); -1 any

    bool temPeriodo() const { return dataI.isValid() && dataF.isValid(); }
};

// The lines of qryAnda for the Pauta report: its kinds (or the one chosen),
// of the period, of the user or of the process, with each annotation's
// process number, party flag and owner's name.
QStringList LinhasQryAndaPauta(const SelecaoAgenda &s);
// The lines for the personal diary report: the annotations (kinds 0, 1, 2
// and 4) of the user or of every named user, by user and day.
QStringList LinhasQryAndaPessoal(const SelecaoAgenda &s);
// Puts the lines into the query and binds the parameters they name.
void PreparaQryAnda(store::Query &q, const QStringList &linhas, const SelecaoAgenda &s);

} // namespace tvx
