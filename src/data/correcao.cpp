/*
 * Corrects an amount between two dates by a financial index, either straight from the tables or
 * from figures cached in memory, with the same rules on both paths. CorrigeValor checks the dates,
 * reads the index's kind from Indice and hands over to the daily (IndiceD) or monthly (IndiceM)
 * walk. CorrecaoIndices reads each index's kind and figures once, sorts them and answers later
 * corrections by binary search. In reference mode the amount follows the ratio of the end figure
 * to the start figure. In percentage mode each period's percentage is compounded. Missing data
 * gives back the amount unchanged.
 */
#include "data/correcao.h"

#include "store/query.h"
#include "store/table.h"

#include <algorithm>

namespace tvx {

using store::Table;

namespace {

const QString kSeqIndice = QStringLiteral("SeqIndice");
const QString kData = QStringLiteral("Data");
const QString kAno = QStringLiteral("Ano");
const QString kMes = QStringLiteral("Mes");
const QString kCorrecao = QStringLiteral("Correcao");

// A calendar month as year and month number, the key of IndiceM rows. seguinte and anterior wrap
// across the year: month 12 of year Y is followed by month 1 of Y+1, and month 1 is preceded by
// month 12 of Y-1.
struct Mes {
    int ano = 0;
    int mes = 0;

    static Mes of(const QDate &d) { return {d.year(), d.month()}; }
    Mes seguinte() const { return mes == 12 ? Mes{ano + 1, 1} : Mes{ano, mes + 1}; }
    Mes anterior() const { return mes == 1 ? Mes{ano - 1, 12} : Mes{ano, mes - 1}; }
    bool operator==(const Mes &o) const { return ano == o.ano && mes == o.mes; }
    // Compares the year first and only then the month, so month 1 of Y+1 is after month 12 of Y.
    bool depoisDe(const Mes &o) const { return ano != o.ano ? ano > o.ano : mes > o.mes; }
};

// valor × figure / base; a base of 0 leaves no defined quotient, so the
// amount goes back uncorrected rather than as inf or NaN.
double porReferencia(double valor, double figura, double base)
{
    if (base == 0)
        return valor;
    // Example: an amount of 100 with an end figure of 120 over a start figure of 100 gives 120, so
    // the amount follows the ratio of the two figures.
    return valor * figura / base;
}

// IndiceD holds one figure per day. In reference mode the start figure and the end figure (or the
// previous day's) give a ratio. In percentage mode the percentage of each day from the start date
// to the end date, both included, is compounded.
double corrigeDiario(store::Database &db, const QDate &inicio, const QDate &fim, double valor, double seq,
                     bool percentual)
{
    // The range keeps every read (the opening's first window included)
    // inside this index's figures between the two dates.
    Table t(db, QStringLiteral("IndiceD"));
    t.setIndexFields({kSeqIndice, kData});
    t.setRange({seq, inicio}, {seq, fim});
    t.open();

    // Positions the opening on the start day's row, and the percentage walk below begins from this
    // row. With no start figure there is no correction.
    if (!t.findKey({seq, inicio}))
        return valor;

    if (!percentual) {
        // Read before the lookups below move the opening to the end row.
        const double base = t.asFloat(kCorrecao);
        // When the end day has no figure, the day before is used instead. With neither, the amount
        // goes back unchanged.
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
        // The end date itself is included, so two dates one day apart use two daily figures.
        if (dia > fim)
            break;
        // One missing day spoils the whole product: no partial correction.
        if (dia != esperado)
            return valor;
        // Example: 100 over two days of 1 and 2 percent gives 100 × 1.01 × 1.02 = 103.02. If the
        // figures stop before the end date, the loop ends with the product so far.
        resultado *= 1 + t.asFloat(kCorrecao) / 100;
        esperado = esperado.addDays(1);
    }
    return resultado;
}

// Only the months of the two dates count, not their days, and both edge months are included.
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

    // The year range also lets in earlier months of the start year, so the opening is placed on
    // the start month explicitly.
    if (!t.findKey({seq, primeiro.ano, primeiro.mes}))
        return valor;

    if (!percentual) {
        const double base = t.asFloat(kCorrecao);
        // As with days, the end month's figure is used, or else the previous month's.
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
        // Example: 100 over three consecutive months of 1 percent each gives 100 × 1.01³ ≈ 103.03.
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
        // The block ends this opening's lifetime before the helper opens the figures' table.
        Table indice(db, QStringLiteral("Indice"));
        indice.setIndexFields({kSeqIndice});
        indice.setRange({seqIndice}, {seqIndice});
        indice.open();
        if (!indice.findKey({seqIndice}))
            return valor;
        // Only the exact text S sets either flag. Any other value, lower-case s included, means
        // monthly or reference mode.
        diario = indice.asString(QStringLiteral("Diario")) == QLatin1String("S");
        percentual = indice.asString(QStringLiteral("Percentual")) == QLatin1String("S");
    }

    return diario ? corrigeDiario(db, dataInicial, dataFinal, valor, seqIndice, percentual)
                  : corrigeMensal(db, dataInicial, dataFinal, valor, seqIndice, percentual);
}

// ---- the same rules over figures held in memory --------------------------------

const CorrecaoIndices::Indice &CorrecaoIndices::indice(double seqIndice)
{
    // Every index asked for is cached, including one that does not exist, which stays unknown here
    // until esquece() drops the cache.
    auto it = m_indices.constFind(seqIndice);
    if (it != m_indices.cend())
        return *it;
    Indice i;
    store::Query q(m_db, QStringLiteral("SELECT Diario, Percentual FROM Indice WHERE SeqIndice = :SeqIndice"));
    q.setParam(kSeqIndice, seqIndice);
    q.open();
    // With no Indice row, existe stays false and there are no figures, which CorrigeValor reads as
    // no correction.
    if (!q.eof()) {
        i.existe = true;
        i.diario = q.asString(QStringLiteral("Diario")) == QLatin1String("S");
        i.percentual = q.asString(QStringLiteral("Percentual")) == QLatin1String("S");
        // In the key order the openings walk; a figure without its date,
        // year or month is out of every range they use.
        store::Query f(m_db, i.diario ? QStringLiteral("SELECT Data, Correcao FROM IndiceD WHERE SeqIndice = :SeqIndice "
                                                      "ORDER BY Data")
                                     : QStringLiteral("SELECT Ano, Mes, Correcao FROM IndiceM WHERE SeqIndice = "
                                                      ":SeqIndice ORDER BY Ano, Mes"));
        f.setParam(kSeqIndice, seqIndice);
        for (f.open(); !f.eof(); f.next()) {
            if (i.diario) {
                const QDate dia = f.asDate(kData);
                if (dia.isValid())
                    i.figuras.push_back({dia.toJulianDay(), 0, f.asFloat(kCorrecao)});
            } else if (!f.value(kAno).isNull() && !f.value(kMes).isNull()) {
                i.figuras.push_back({f.asInteger(kAno), f.asInteger(kMes), f.asFloat(kCorrecao)});
            }
        }
        // Sorted by Figura's own order, which is the order lower_bound in CorrigeValor searches
        // with.
        std::sort(i.figuras.begin(), i.figuras.end());
    }
    return *m_indices.insert(seqIndice, std::move(i));
}

bool CorrecaoIndices::diario(double seqIndice)
{
    const Indice &i = indice(seqIndice);
    return i.existe && i.diario;
}

double CorrecaoIndices::CorrigeValor(const QDate &dataInicial, const QDate &dataFinal, double valor, double seqIndice)
{
    if (!dataInicial.isValid() || !dataFinal.isValid() || dataInicial >= dataFinal)
        return valor;
    const Indice &i = indice(seqIndice);
    if (!i.existe)
        return valor;
    const std::vector<Figura> &figuras = i.figuras;
    // The figure at a key, or none.
    const auto acha = [&figuras](qint64 chave, int mes) -> const Figura * {
        const Figura alvo{chave, mes, 0};
        const auto it = std::lower_bound(figuras.begin(), figuras.end(), alvo);
        // lower_bound gives the first figure not less than the target. That figure is the target
        // only when the target is not less than it either.
        return it != figuras.end() && !(alvo < *it) ? &*it : nullptr;
    };

    if (i.diario) {
        const qint64 inicio = dataInicial.toJulianDay(), fim = dataFinal.toJulianDay();
        const Figura *base = acha(inicio, 0);
        if (!base)
            return valor;
        if (!i.percentual) {
            const Figura *ultima = acha(fim, 0);
            if (!ultima)
                ultima = acha(fim - 1, 0);
            return ultima ? porReferencia(valor, ultima->correcao, base->correcao) : valor;
        }
        double resultado = valor;
        qint64 esperado = inicio;
        // The walk stops at the last figure or past the end day. A day with no figure returns the
        // amount unchanged, as corrigeDiario does.
        for (const Figura *f = base; f != figuras.data() + figuras.size() && f->chave <= fim; ++f) {
            if (f->chave != esperado)
                return valor;
            resultado *= 1 + f->correcao / 100;
            ++esperado;
        }
        return resultado;
    }

    const Mes primeiro = Mes::of(dataInicial);
    const Mes ultimo = Mes::of(dataFinal);
    if (primeiro == ultimo)
        return valor;
    const Figura *base = acha(primeiro.ano, primeiro.mes);
    if (!base)
        return valor;
    if (!i.percentual) {
        const Mes antes = ultimo.anterior();
        const Figura *ultima = acha(ultimo.ano, ultimo.mes);
        if (!ultima)
            ultima = acha(antes.ano, antes.mes);
        return ultima ? porReferencia(valor, ultima->correcao, base->correcao) : valor;
    }
    double resultado = valor;
    Mes esperado = primeiro;
    for (const Figura *f = base; f != figuras.data() + figuras.size(); ++f) {
        // For monthly figures the year sits in chave. Every cached figure belongs to this index,
        // so unlike the table walk no index check is needed.
        const Mes atual{int(f->chave), f->mes};
        if (atual.depoisDe(ultimo))
            break;
        if (atual == esperado)
            resultado *= 1 + f->correcao / 100;
        esperado = esperado.seguinte();
    }
    return resultado;
}

} // namespace tvx
