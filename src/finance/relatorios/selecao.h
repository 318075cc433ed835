// What the finance reports select, always as keys and bound dates: the
// dialogs fill these structures, so no name, description or date chosen by
// the user ever becomes SQL text (a client, lawyer or index whose name has
// an apostrophe is selected like any other).
#pragma once

#include "finance/contacor/conta.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tvx {

namespace store {
class Database;
}

// The report codes the current-account launcher stores for each run.
enum CodigoRelFinanceiro {
    RelExtratoPorCliente = 21, RelSaldosComLancamentos = 30, RelSaldosTodos = 22, RelExtratoTotalNoFim = 24
};

struct SelecaoLancamentos {
    double pessoa = -1;   // the client, by key
    Periodo periodo;      // null: all dates
    double processo = -1; // one process; -1 all the client's
};

struct SelecaoIndices {
    bool diario = false;
    double indice = -1; // one index; -1 every index of the kind but the blank one
    QDate dataI, dataF; // both null: every figure
    bool temPeriodo() const { return dataI.isValid() && dataF.isValid(); }
};

struct SelecaoHonorarios {
    int usuario = -1;     // one lawyer; -1 every lawyer
    Periodo periodo;      // null: all dates
    double processo = -1; // one process; -1 any
};

struct FiguraMensal {
    int ano = 0, mes = 0;
    double correcao = 0;
};

struct FiguraDiaria {
    QDate data;
    double correcao = 0;
};

// "Jan" … "Dez" for 1 to 12, empty otherwise.
QString MesAbreviado(int mes);

// The indices of the selection by description: the chosen one, or every
// index of the kind except the blank one.
QList<QPair<double, QString>> IndicesSelecionados(store::Database &db, const SelecaoIndices &s);
// The figures of one index in (year, month) order, of the months from the
// month of dataI to the month of dataF when a period is given.
QList<FiguraMensal> FigurasMensais(store::Database &db, double seqIndice, const SelecaoIndices &s);
// The figures of one daily index in date order, between the two dates when given.
QList<FiguraDiaria> FigurasDiarias(store::Database &db, double seqIndice, const SelecaoIndices &s);

} // namespace tvx
