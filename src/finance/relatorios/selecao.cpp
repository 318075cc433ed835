/*
 * Reads what the index reports print, always with keys and dates bound as parameters.
 * IndicesSelecionados chooses the indices in description order. For each of them, the monthly or
 * daily report calls FigurasMensais or FigurasDiarias, whose period filter applies only when both
 * dates are valid. MesAbreviado gives the month's short name for the monthly rows.
 */
#include "finance/relatorios/selecao.h"

#include "store/query.h"
#include "store/table.h"

namespace tvx {

using namespace Qt::StringLiterals;

QString MesAbreviado(int mes)
{
    // Built once, on the first call.
    static const QStringList meses{u"Jan"_s, u"Fev"_s, u"Mar"_s, u"Abr"_s, u"Mai"_s, u"Jun"_s,
                                   u"Jul"_s, u"Ago"_s, u"Set"_s, u"Out"_s, u"Nov"_s, u"Dez"_s};
    // Month 1 maps to index 0. Zero, negatives and 13 or more give an empty string.
    return mes >= 1 && mes <= 12 ? meses.at(mes - 1) : QString();
}

QList<QPair<double, QString>> IndicesSelecionados(store::Database &db, const SelecaoIndices &s)
{
    // Browsed in description order. The filter keeps only the kind asked for (daily 'S' or monthly
    // 'N') and drops the blank description.
    store::Table t(db, u"Indice"_s);
    t.setIndexName(u"indDescrInd"_s);
    t.setFilter(s.diario ? u"Descricao <> '' and Diario = 'S'"_s : u"Descricao <> '' and Diario = 'N'"_s);
    t.open();
    QList<QPair<double, QString>> lista;
    for (t.first(); !t.eof(); t.next()) {
        const double seq = t.asFloat(u"SeqIndice"_s);
        // A negative index selects every index of the kind. Otherwise keys are compared as
        // doubles, which suits whole-number keys.
        if (s.indice < 0 || seq == s.indice)
            lista.append({seq, t.asString(u"Descricao"_s)});
    }
    return lista;
}

QList<FiguraMensal> FigurasMensais(store::Database &db, double seqIndice, const SelecaoIndices &s)
{
    // Months are counted as year × 12 + month, so a period across years
    // takes the end of the first year, the years between and the start of
    // the last.
    QString sql = u"SELECT Ano, Mes, Correcao FROM IndiceM WHERE SeqIndice = :SeqIndice"_s;
    // Only the months of dataI and dataF count, not their days. For 15/11/2022 to 02/2023 the
    // bounds are 2022×12+11 = 24275 and 2023×12+2 = 24278, which takes Nov and Dec 2022 and Jan
    // and Feb 2023.
    if (s.temPeriodo())
        sql += u" AND Ano * 12 + Mes >= :MesI AND Ano * 12 + Mes <= :MesF"_s;
    sql += u" ORDER BY Ano, Mes"_s;
    store::Query q(db, sql);
    q.setParam(u"SeqIndice"_s, seqIndice);
    if (s.temPeriodo()) {
        q.setParam(u"MesI"_s, s.dataI.year() * 12 + s.dataI.month());
        q.setParam(u"MesF"_s, s.dataF.year() * 12 + s.dataF.month());
    }
    QList<FiguraMensal> lista;
    for (q.open(); !q.eof(); q.next())
        lista.append({q.asInteger(u"Ano"_s), q.asInteger(u"Mes"_s), q.asFloat(u"Correcao"_s)});
    return lista;
}

QList<FiguraDiaria> FigurasDiarias(store::Database &db, double seqIndice, const SelecaoIndices &s)
{
    QString sql = u"SELECT Data, Correcao FROM IndiceD WHERE SeqIndice = :SeqIndice"_s;
    // Both dates are inclusive.
    if (s.temPeriodo())
        sql += u" AND Data >= :DataI AND Data <= :DataF"_s;
    sql += u" ORDER BY Data"_s;
    store::Query q(db, sql);
    q.setParam(u"SeqIndice"_s, seqIndice);
    if (s.temPeriodo()) {
        q.setParam(u"DataI"_s, s.dataI);
        q.setParam(u"DataF"_s, s.dataF);
    }
    QList<FiguraDiaria> lista;
    for (q.open(); !q.eof(); q.next())
        lista.append({q.asDate(u"Data"_s), q.asFloat(u"Correcao"_s)});
    return lista;
}

} // namespace tvx
