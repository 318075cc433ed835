#include "finance/contacor/conta.h"

#include "data/correcao.h"
#include "store/query.h"

#include <QList>
#include <map>
#include <tuple>

namespace tvx {

using namespace Qt::StringLiterals;

Periodo MontaPeriodo(TipoPeriodo tipo, const QDate &inicio, const QDate &fim, int mes, int ano)
{
    switch (tipo) {
    case TipoPeriodo::Todos:
        return {};
    case TipoPeriodo::DeAte:
        return {inicio, fim};
    case TipoPeriodo::Mes: {
        const QDate primeiro(ano, mes, 1);
        return {primeiro, primeiro.addMonths(1).addDays(-1)};
    }
    }
    return {};
}

double CorrecaoLancamento(store::Database &db, const QDate &data, double valor, const QVariant &seqIndice,
                          const QDate &hoje)
{
    if (!seqIndice.isValid() || seqIndice.isNull())
        return valor;
    return CorrigeValor(db, data, hoje, valor, seqIndice.toDouble());
}

TotaisConta CalculaSaldo(store::Database &db, double seqPessoa, const Periodo &periodo, double seqProcesso,
                         const QDate &hoje)
{
    QString sql = u"SELECT Data, Valor, Lancamento, SeqIndice FROM Lancamen WHERE SeqPessoa = :SeqPessoa"_s;
    if (!periodo.todos())
        sql += u" AND Data >= :DataI AND Data <= :DataF"_s;
    if (seqProcesso > 0)
        sql += u" AND SeqProcesso = :SeqProcesso"_s;
    store::Query q(db, sql);
    q.setParam(u"SeqPessoa"_s, seqPessoa);
    if (!periodo.todos()) {
        q.setParam(u"DataI"_s, periodo.inicio);
        q.setParam(u"DataF"_s, periodo.fim);
    }
    if (seqProcesso > 0)
        q.setParam(u"SeqProcesso"_s, seqProcesso);

    // Read whole before any correction runs its own queries: PostgreSQL
    // drops a half-read result when the connection runs another statement.
    struct Linha {
        QDate data;
        Centavos valor;
        bool credito;
        QVariant indice;
    };
    QList<Linha> linhas;
    for (q.open(); !q.eof(); q.next())
        linhas.append({q.asDate(u"Data"_s), EmCentavos(q.asFloat(u"Valor"_s)), q.asBoolean(u"Lancamento"_s),
                       q.value(u"SeqIndice"_s)});
    q.close();

    // Entries of one index on one day with one amount correct alike; an
    // account often repeats them (monthly fees), so each is corrected once.
    std::map<std::tuple<double, qint64, Centavos>, Centavos> corrigidos;
    TotaisConta t;
    for (const Linha &l : linhas) {
        Centavos corrigido = l.valor;
        if (l.indice.isValid() && !l.indice.isNull()) {
            const auto chave = std::make_tuple(l.indice.toDouble(), l.data.toJulianDay(), l.valor);
            auto it = corrigidos.find(chave);
            if (it == corrigidos.end())
                it = corrigidos
                         .emplace(chave, EmCentavos(CorrigeValor(db, l.data, hoje, EmReais(l.valor), l.indice.toDouble())))
                         .first;
            corrigido = it->second;
        }
        ++t.quantidade;
        if (l.credito) {
            t.creditos += l.valor;
            t.corrigido += corrigido;
        } else {
            t.debitos += l.valor;
            t.corrigido -= corrigido;
        }
    }
    return t;
}

} // namespace tvx
