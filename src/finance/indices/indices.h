// The office's financial indices (Indice) and their monthly (IndiceM) or
// daily (IndiceD) figures: issuing an index's number, what may keep an index
// from being removed, its removal with its figures, and reading the figures
// as the user types them.
#pragma once

#include "store/database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tvx {

namespace store {
class Table;
}

// The next SeqIndice, from the counter ProxIndice, serialised by the lock on
// its row. The first number issued is 1: 0 is the blank index. A number is
// used up even when the new index is then cancelled. Throws StoreError when
// the counter stays locked by another workstation.
double ProximoSeqIndice(store::Database &db);

// Whether the index is the one the configuration gives new processes.
bool IndicePadrao(store::Database &db, double seqIndice);

// Why processes or current-account entries keep the index from being
// removed, as the message to show; empty when nothing refers to it.
QString IndiceEmUso(store::Database &db, double seqIndice);

// Removes the index's figures and then its row, all in one transaction, with
// one audit row per figure and one for the index. Returns the number of
// figures removed. Throws StoreError (a figure or the row held by another
// workstation, for one) and then removes nothing.
int RemoveIndice(store::Database &db, double seqIndice);

// The audit texts of the index screen.
QString TituloIndice(bool diario); // "Índice Financeiro Mensal" / "Índice Financeiro Diário"
QString TextoLogIndice(bool diario, const QString &descricao);
QString TextoLogFiguraMensal(const QString &descricao, int ano, int mes);
QString TextoLogFiguraDiaria(const QString &descricao, const QDate &data);

// ---- figures as typed

// A year typed in the monthly grid: below 1000 it is completed (98 is 1998
// before 2000 and 2098 from then on). Text that is not a number gives
// nothing: the year stays as it was.
std::optional<int> LeAnoFigura(const QString &texto, int anoAtual);

enum class LeituraCorrecao {
    Valor,    // a number of 0 or more: store it
    Vazio,    // empty text: clear the figure
    Recusada, // negative or not a number: leave the figure as it was
};
LeituraCorrecao LeCorrecao(const QString &texto, double &valor);

// A new figure row the user left untouched: no month and year (or day) and
// no figure other than 0. It is dropped silently instead of posted.
bool FiguraEmBranco(const store::Table &figura, bool diario);

} // namespace tvx
