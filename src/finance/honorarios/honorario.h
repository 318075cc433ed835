// The arithmetic of the lawyers' fees, apart from the screens so that the
// fees screen, its chart, the fees report and the benchmark share it: the
// amount of a fee by its kind, the fees of a lawyer over a period, and the
// per-day sums the chart plots.
#pragma once

#include "finance/contacor/conta.h"
#include "finance/dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

namespace tvx {

namespace store {
class Database;
}

enum TipoHonorario { HonorarioFixo = 0, HonorarioPercentual = 1, HonorarioPorHora = 2 };

// "Valor Fixo", "Percentual", "Por Hora".
QString DescrTipo(int tipo);

// The span from inicio to fim as whole hours and minutes (seconds dropped);
// 0 when the end is not after the start.
int MinutosTrabalhados(const QTime &inicio, const QTime &fim);

// The amount of a fee: the fixed amount; the claim value × the percentage as
// stored (12,5 % of 10.000,00 is 1.250,00); or the hourly rate × the hours
// and minutes worked. Rounded to the cent once, at the end.
Centavos ValorHonorario(int tipo, double valor, double percentual, const QTime &inicio, const QTime &fim,
                        double valorCausa, double taxaHora);

struct Honorario {
    double seqHonorario = 0;
    int seqUsuario = 0;
    double seqProcesso = 0;
    QDate data;
    int tipo = 0;
    double valor = 0, percentual = 0;
    QTime horaInic, horaFim;
    QString historico;
    QString nroProcesso;
    double valorCausa = 0;
    double taxaHora = 0; // the lawyer's hourly rate
    Centavos calculado = 0;
};

// The fees of a lawyer (every lawyer when seqUsuario <= 0) in the period, of
// one process when seqProcesso > 0, in date and start-time order. A fee
// whose process is gone still counts, with no number and no claim value.
QList<Honorario> LeHonorarios(store::Database &db, int seqUsuario, const Periodo &periodo, double seqProcesso);

struct DiaHonorario {
    QDate data;
    Centavos total = 0;
};

// The sums of the fees by day, in date order. Kept in memory for the screen
// and its chart: nothing is written to the shared rows.
QList<DiaHonorario> SomaPorDia(const QList<Honorario> &honorarios);

Centavos TotalHonorarios(const QList<Honorario> &honorarios);

} // namespace tvx
