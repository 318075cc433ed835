/*
 * Computes what the fee screens need from stored fees: the label and amount of a fee by its kind,
 * one lawyer's fees read by SQL, and their per-day and overall sums. LeHonorarios builds a single
 * query carrying only the filters asked for, prices each row with ValorHonorario using its own
 * lawyer's rate, and SomaPorDia and TotalHonorarios fold the resulting calculado amounts.
 */
#include "finance/honorarios/honorario.h"

#include "store/query.h"

#include <map>

namespace tvx {

using namespace Qt::StringLiterals;

QString DescrTipo(int tipo)
{
    switch (tipo) {
    case HonorarioFixo: return u"Valor Fixo"_s;
    case HonorarioPercentual: return u"Percentual"_s;
    case HonorarioPorHora: return u"Por Hora"_s;
    }
    // An unknown kind gives an empty text.
    return {};
}

int MinutosTrabalhados(const QTime &inicio, const QTime &fim)
{
    if (!inicio.isValid() || !fim.isValid())
        return 0;
    // Integer division drops the seconds: 08:00:30 to 09:15:10 is 4.480.000 ms, or 74 minutes.
    const int minutos = (fim.msecsSinceStartOfDay() - inicio.msecsSinceStartOfDay()) / 60000;
    // An end before the start, as in 23:00 to 01:00, gives 0; spans do not cross midnight.
    return qMax(minutos, 0);
}

Centavos ValorHonorario(int tipo, double valor, double percentual, const QTime &inicio, const QTime &fim,
                        double valorCausa, double taxaHora)
{
    switch (tipo) {
    case HonorarioFixo:
        return EmCentavos(valor);
    case HonorarioPercentual:
        // The percentage is stored as a percent: 12,5 becomes a factor of 0,125.
        return EmCentavos(valorCausa * percentual * 0.01);
    case HonorarioPorHora: {
        const int minutos = MinutosTrabalhados(inicio, fim);
        // Whole hours plus the minutes left over: 90 minutes at 200,00 per hour is 200,00 + 100,00
        // = 300,00.
        return EmCentavos(taxaHora * (minutos / 60) + taxaHora * (minutos % 60) / 60.0);
    }
    }
    return 0;
}

QList<Honorario> LeHonorarios(store::Database &db, int seqUsuario, const Periodo &periodo, double seqProcesso)
{
    QString sql = u"SELECT Honora.SeqHonorario, Honora.SeqUsuario, Honora.SeqProcesso, Honora.Data, Honora.Tipo, "
                  u"Honora.Valor, Honora.Percentual, Honora.HoraInic, Honora.HoraFim, Honora.Historico, "
                  u"Processo.NroProcesso, Processo.ValorCausa, Usuario.Honorarios "
                  u"FROM Honora LEFT JOIN Processo ON Processo.SeqProcesso = Honora.SeqProcesso "
                  u"LEFT JOIN Usuario ON Usuario.SeqUsuario = Honora.SeqUsuario WHERE 1 = 1"_s;
    // "WHERE 1 = 1" lets every optional condition start with AND.
    if (seqUsuario > 0)
        sql += u" AND Honora.SeqUsuario = :SeqUsuario"_s;
    if (!periodo.todos())
        sql += u" AND Honora.Data >= :DataI AND Honora.Data <= :DataF"_s;
    if (seqProcesso > 0)
        sql += u" AND Honora.SeqProcesso = :SeqProcesso"_s;
    sql += u" ORDER BY Honora.SeqUsuario, Honora.Data, Honora.HoraInic, Honora.SeqHonorario"_s;
    store::Query q(db, sql);
    // Parameters are bound under the same tests that added their clauses.
    if (seqUsuario > 0)
        q.setParam(u"SeqUsuario"_s, seqUsuario);
    if (!periodo.todos()) {
        q.setParam(u"DataI"_s, periodo.inicio);
        q.setParam(u"DataF"_s, periodo.fim);
    }
    if (seqProcesso > 0)
        q.setParam(u"SeqProcesso"_s, seqProcesso);
    QList<Honorario> lista;
    for (q.open(); !q.eof(); q.next()) {
        Honorario h;
        h.seqHonorario = q.asFloat(u"SeqHonorario"_s);
        h.seqUsuario = q.asInteger(u"SeqUsuario"_s);
        h.seqProcesso = q.asFloat(u"SeqProcesso"_s);
        h.data = q.asDate(u"Data"_s);
        h.tipo = q.asInteger(u"Tipo"_s);
        h.valor = q.asFloat(u"Valor"_s);
        h.percentual = q.asFloat(u"Percentual"_s);
        h.horaInic = q.asTime(u"HoraInic"_s);
        h.horaFim = q.asTime(u"HoraFim"_s);
        h.historico = q.asString(u"Historico"_s);
        h.nroProcesso = q.asString(u"NroProcesso"_s);
        h.valorCausa = q.asFloat(u"ValorCausa"_s);
        // The rate comes from the fee's own lawyer, so with seqUsuario <= 0 each lawyer's fees are
        // priced at their own rate.
        h.taxaHora = q.asFloat(u"Honorarios"_s);
        h.calculado = ValorHonorario(h.tipo, h.valor, h.percentual, h.horaInic, h.horaFim, h.valorCausa, h.taxaHora);
        lista.append(h);
    }
    return lista;
}

QList<DiaHonorario> SomaPorDia(const QList<Honorario> &honorarios)
{
    // A map keyed by date merges fees of the same day and yields the days in ascending order.
    std::map<QDate, Centavos> dias;
    for (const Honorario &h : honorarios)
        dias[h.data] += h.calculado;
    QList<DiaHonorario> lista;
    for (const auto &[data, total] : dias)
        lista.append({data, total});
    return lista;
}

Centavos TotalHonorarios(const QList<Honorario> &honorarios)
{
    Centavos total = 0;
    for (const Honorario &h : honorarios)
        total += h.calculado;
    return total;
}

} // namespace tvx
