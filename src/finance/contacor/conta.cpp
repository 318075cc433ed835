/*
 * Computes a client's current-account figures from the Lancamen table: the plain credit and debit
 * sums, and a corrected balance in which each entry is brought to `hoje` by its index.
 * CorrecaoEmCache keeps one correction factor per index and month, or per index and day for a
 * daily index, so each key costs one CorrigeValor call. condicoes adds the optional period and
 * process conditions and liga binds exactly the matching parameters, so the two must change
 * together. Rows are read in full and the query closed before any correction runs; soma then folds
 * them into TotaisConta.
 */
#include "finance/contacor/conta.h"

#include "store/query.h"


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
        // The last day is the first of the next month minus one day. Month 2 of 2024 gives 1 to 29
        // February, and month 12 gives 1 to 31 December.
        const QDate primeiro(ano, mes, 1);
        return {primeiro, primeiro.addMonths(1).addDays(-1)};
    }
    }
    return {};
}

Centavos CorrecaoEmCache::corrige(const QDate &data, Centavos valor, const QVariant &seqIndice)
{
    if (!seqIndice.isValid() || seqIndice.isNull())
        return valor;
    const double indice = seqIndice.toDouble();
    // The key is the Julian day for a daily index. Otherwise it is year*12+month, so every day of
    // a month shares one key; March 2024 is 2024*12+3 = 24291.
    const qint64 quando = m_indices.diario(indice) ? data.toJulianDay() : qint64(data.year()) * 12 + data.month();
    auto it = m_fatores.find({indice, quando});
    if (it == m_fatores.end())
        it = m_fatores.emplace(std::make_pair(indice, quando), m_indices.CorrigeValor(data, m_hoje, 1.0, indice)).first;
    // The multiplication is done in reais and converted back, so rounding to the cent happens once
    // per entry.
    return EmCentavos(EmReais(valor) * it->second);
}

void CorrecaoEmCache::esquece()
{
    m_indices.esquece();
    m_fatores.clear();
}

namespace {

// The period and process conditions of the entries, with their parameters.
QString condicoes(const Periodo &periodo, double seqProcesso)
{
    QString sql;
    if (!periodo.todos())
        sql += u" AND Lancamen.Data >= :DataI AND Lancamen.Data <= :DataF"_s;
    if (seqProcesso > 0)
        sql += u" AND Lancamen.SeqProcesso = :SeqProcesso"_s;
    return sql;
}

void liga(store::Query &q, const Periodo &periodo, double seqProcesso)
{
    if (!periodo.todos()) {
        q.setParam(u"DataI"_s, periodo.inicio);
        q.setParam(u"DataF"_s, periodo.fim);
    }
    if (seqProcesso > 0)
        q.setParam(u"SeqProcesso"_s, seqProcesso);
}

// A debit lowers the corrected total while the plain debit sum stays positive. Every entry counts
// once in quantidade, whichever side it is on.
void soma(TotaisConta &t, bool credito, Centavos valor, Centavos corrigido)
{
    ++t.quantidade;
    if (credito) {
        t.creditos += valor;
        t.corrigido += corrigido;
    } else {
        t.debitos += valor;
        t.corrigido -= corrigido;
    }
}

// The totals by client of the entries the query selects (SeqPessoa, Data,
// Valor, Lancamento, SeqIndice).
QHash<qint64, TotaisConta> somaPorCliente(store::Query &q, CorrecaoEmCache &correcao)
{
    // Read whole before any correction runs its own queries: PostgreSQL
    // drops a half-read result when the connection runs another statement.
    struct Linha {
        qint64 pessoa;
        QDate data;
        Centavos valor;
        bool credito;
        QVariant indice;
    };
    QList<Linha> linhas;
    // SeqPessoa arrives as a float and is truncated to the integer hash key.
    for (q.open(); !q.eof(); q.next())
        linhas.append({qint64(q.asFloat(u"SeqPessoa"_s)), q.asDate(u"Data"_s), EmCentavos(q.asFloat(u"Valor"_s)),
                       q.asBoolean(u"Lancamento"_s), q.value(u"SeqIndice"_s)});
    q.close();

    QHash<qint64, TotaisConta> totais;
    for (const Linha &l : linhas)
        soma(totais[l.pessoa], l.credito, l.valor, correcao.corrige(l.data, l.valor, l.indice));
    return totais;
}

} // namespace

TotaisConta CalculaSaldo(store::Database &db, double seqPessoa, const Periodo &periodo, double seqProcesso,
                         const QDate &hoje)
{
    CorrecaoEmCache correcao(db, hoje);
    return CalculaSaldo(db, seqPessoa, periodo, seqProcesso, correcao);
}

TotaisConta CalculaSaldo(store::Database &db, double seqPessoa, const Periodo &periodo, double seqProcesso,
                         CorrecaoEmCache &correcao)
{
    store::Query q(db, u"SELECT SeqPessoa, Data, Valor, Lancamento, SeqIndice FROM Lancamen "
                       u"WHERE SeqPessoa = :SeqPessoa"_s
                           + condicoes(periodo, seqProcesso));
    q.setParam(u"SeqPessoa"_s, seqPessoa);
    liga(q, periodo, seqProcesso);
    // value() gives all-zero totals when no entry of the client matches.
    return somaPorCliente(q, correcao).value(qint64(seqPessoa));
}

QHash<qint64, TotaisConta> SaldosDosClientes(store::Database &db, const QDate &hoje)
{
    // There is no WHERE clause, so every entry of every client is held in memory before the
    // corrections run.
    store::Query q(db, u"SELECT SeqPessoa, Data, Valor, Lancamento, SeqIndice FROM Lancamen"_s);
    CorrecaoEmCache correcao(db, hoje);
    return somaPorCliente(q, correcao);
}

QList<LancamentoConta> LeLancamentos(store::Database &db, double seqPessoa, const Periodo &periodo,
                                     double seqProcesso, const QDate &hoje)
{
    store::Query q(db, u"SELECT Lancamen.SeqLancamento, Lancamen.SeqPessoa, Lancamen.SeqProcesso, Lancamen.SeqIndice, "
                       u"Lancamen.Data, Lancamen.Discriminacao, Lancamen.Valor, Lancamen.Lancamento, "
                       u"Processo.NroProcesso, Indice.Descricao "
                       u"FROM Lancamen LEFT JOIN Processo ON Processo.SeqProcesso = Lancamen.SeqProcesso "
                       u"LEFT JOIN Indice ON Indice.SeqIndice = Lancamen.SeqIndice "
                       u"WHERE Lancamen.SeqPessoa = :SeqPessoa"_s
                           + condicoes(periodo, seqProcesso)
                           + u" ORDER BY Lancamen.Data, Lancamen.SeqLancamento"_s);
    q.setParam(u"SeqPessoa"_s, seqPessoa);
    liga(q, periodo, seqProcesso);
    QList<LancamentoConta> lista;
    // The SeqIndice values go into a parallel list so the corrections can run after the query
    // closes; they are matched to lista by position.
    QList<QVariant> indices;
    for (q.open(); !q.eof(); q.next()) {
        LancamentoConta l;
        l.seqLancamento = q.asFloat(u"SeqLancamento"_s);
        l.seqPessoa = q.asFloat(u"SeqPessoa"_s);
        l.seqProcesso = q.asFloat(u"SeqProcesso"_s);
        l.data = q.asDate(u"Data"_s);
        l.discriminacao = q.asString(u"Discriminacao"_s);
        l.nroProcesso = q.asString(u"NroProcesso"_s);
        l.indice = q.asString(u"Descricao"_s);
        l.credito = q.asBoolean(u"Lancamento"_s);
        l.valor = EmCentavos(q.asFloat(u"Valor"_s));
        lista.append(l);
        indices.append(q.value(u"SeqIndice"_s));
    }
    q.close();
    CorrecaoEmCache correcao(db, hoje);
    for (qsizetype i = 0; i < lista.size(); ++i)
        lista[i].corrigido = correcao.corrige(lista[i].data, lista[i].valor, indices.at(i));
    return lista;
}

TotaisConta Totaliza(const QList<LancamentoConta> &lancamentos)
{
    TotaisConta t;
    for (const LancamentoConta &l : lancamentos)
        soma(t, l.credito, l.valor, l.corrigido);
    return t;
}

} // namespace tvx
