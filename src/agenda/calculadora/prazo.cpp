#include "agenda/calculadora/prazo.h"

#include "agenda/feriados/feriados.h"

namespace tvx {

int LeNumeroDias(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    if (t.size() > 9)
        return -1;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    const int n = t.toInt();
    return n <= kMaximoDiasPrazo ? n : -1;
}

bool NoRecesso(const QDate &data)
{
    return (data.month() == 12 && data.day() >= 20) || (data.month() == 1 && data.day() <= 20);
}

QDate CalculaNovaData(int n, const QDate &inicio, bool avancar, const OpcoesPrazo &opcoes,
                      VisaoFeriados &feriados)
{
    // A full year of skipped days means nothing will ever count (fixed
    // holidays repeat every year): give up rather than loop forever.
    constexpr int kMaximoPulados = 366;
    QDate d = inicio;
    int contados = 0;
    int pulados = 0;
    while (contados < n) {
        d = d.addDays(avancar ? 1 : -1);
        if (!d.isValid())
            return {};
        const int w = NumeroDiaSemana(d);
        bool conta = true;
        if ((opcoes.domingo && w == 1) || (opcoes.sabado && w == 7))
            conta = false;
        else if (opcoes.recesso && NoRecesso(d))
            conta = false;
        else if (opcoes.feriado && feriados.ehFeriado(d))
            conta = false;
        if (conta) {
            ++contados;
            pulados = 0;
        } else if (++pulados > kMaximoPulados) {
            return {};
        }
    }
    return d;
}

QDate CalculaNovaData(store::Database &db, int n, const QDate &inicio, bool avancar, const OpcoesPrazo &opcoes)
{
    VisaoFeriados feriados(db);
    return CalculaNovaData(n, inicio, avancar, opcoes, feriados);
}

} // namespace tvx
