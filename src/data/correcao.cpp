#include "data/correcao.h"

#include "store/table.h"

namespace tvx {

using store::Table;

namespace {

const QString kSeqIndice = QStringLiteral("SeqIndice");
const QString kData = QStringLiteral("Data");
const QString kAno = QStringLiteral("Ano");
const QString kMes = QStringLiteral("Mes");
const QString kCorrecao = QStringLiteral("Correcao");

struct Mes {
    int ano = 0;
    int mes = 0;

    static Mes of(const QDate &d) { return {d.year(), d.month()}; }
    Mes seguinte() const { return mes == 12 ? Mes{ano + 1, 1} : Mes{ano, mes + 1}; }
    Mes anterior() const { return mes == 1 ? Mes{ano - 1, 12} : Mes{ano, mes - 1}; }
    bool operator==(const Mes &o) const { return ano == o.ano && mes == o.mes; }
    bool depoisDe(const Mes &o) const { return ano != o.ano ? ano > o.ano : mes > o.mes; }
};

// valor × figure / base; a base of 0 leaves no defined quotient, so the
// amount goes back uncorrected rather than as inf or NaN.
double porReferencia(double valor, double figura, double base)
{
    if (base == 0)
        return valor;
    return valor * figura / base;
}

double corrigeDiario(store::Database &db, const QDate &inicio, const QDate &fim, double valor, double seq,
                     bool percentual)
{
    // The range keeps every read (the opening's first window included)
    // inside this index's figures between the two dates.
    Table t(db, QStringLiteral("IndiceD"));
    t.setIndexFields({kSeqIndice, kData});
    t.setRange({seq, inicio}, {seq, fim});
    t.open();

    if (!t.findKey({seq, inicio}))
        return valor;

    if (!percentual) {
        const double base = t.asFloat(kCorrecao);
        if (t.findKey({seq, fim}) || t.findKey({seq, fim.addDays(-1)}))
            return porReferencia(valor, t.asFloat(kCorrecao), base);
        return valor;
    }

    double resultado = valor;
    QDate esperado = inicio;
    for (; !t.eof(); t.next()) {
        if (t.asFloat(kSeqIndice) != seq)
            break;
        const QDate dia = t.asDate(kData);
        if (dia > fim)
            break;
        // One missing day spoils the whole product: no partial correction.
        if (dia != esperado)
            return valor;
        resultado *= 1 + t.asFloat(kCorrecao) / 100;
        esperado = esperado.addDays(1);
    }
    return resultado;
}

double corrigeMensal(store::Database &db, const QDate &inicio, const QDate &fim, double valor, double seq,
                     bool percentual)
{
    const Mes primeiro = Mes::of(inicio);
    const Mes ultimo = Mes::of(fim);
    if (primeiro == ultimo)
        return valor;

    // Bounded by index and years; the months at the edges are checked below.
    Table t(db, QStringLiteral("IndiceM"));
    t.setIndexFields({kSeqIndice, kAno, kMes});
    t.setRange({seq, primeiro.ano}, {seq, ultimo.ano});
    t.open();

    if (!t.findKey({seq, primeiro.ano, primeiro.mes}))
        return valor;

    if (!percentual) {
        const double base = t.asFloat(kCorrecao);
        const Mes antes = ultimo.anterior();
        if (t.findKey({seq, ultimo.ano, ultimo.mes}) || t.findKey({seq, antes.ano, antes.mes}))
            return porReferencia(valor, t.asFloat(kCorrecao), base);
        return valor;
    }

    // The expected month advances on every row, so after a gap no later row
    // matches and the result keeps what was accumulated before it.
    double resultado = valor;
    Mes esperado = primeiro;
    for (; !t.eof(); t.next()) {
        if (t.asFloat(kSeqIndice) != seq)
            break;
        const Mes atual{t.asInteger(kAno), t.asInteger(kMes)};
        if (atual.depoisDe(ultimo))
            break;
        if (atual == esperado)
            resultado *= 1 + t.asFloat(kCorrecao) / 100;
        esperado = esperado.seguinte();
    }
    return resultado;
}

} // namespace

double CorrigeValor(store::Database &db, const QDate &dataInicial, const QDate &dataFinal, double valor,
                    double seqIndice)
{
    if (!dataInicial.isValid() || !dataFinal.isValid() || dataInicial >= dataFinal)
        return valor;

    bool diario = false;
    bool percentual = false;
    {
        Table indice(db, QStringLiteral("Indice"));
        indice.setIndexFields({kSeqIndice});
        indice.setRange({seqIndice}, {seqIndice});
        indice.open();
        if (!indice.findKey({seqIndice}))
            return valor;
        diario = indice.asString(QStringLiteral("Diario")) == QLatin1String("S");
        percentual = indice.asString(QStringLiteral("Percentual")) == QLatin1String("S");
    }

    return diario ? corrigeDiario(db, dataInicial, dataFinal, valor, seqIndice, percentual)
                  : corrigeMensal(db, dataInicial, dataFinal, valor, seqIndice, percentual);
}

} // namespace tvx
