/*
 * Short-circuits the cases that need no correction and hands the rest, with the index, to
 * CorrigeValor.
 */
#include "finance/atuval/atualiza.h"

#include "data/correcao.h"

namespace tvx {

std::optional<double> AtualizaValor(store::Database &db, const QDate &inicio, const QDate &fim, double valor,
                                    double seqIndice, bool diario, QString *erro)
{
    if (inicio == fim)
        return valor;
    if (fim < inicio) {
        if (erro)
            *erro = QStringLiteral("Data inválida. A data inicial deve ser menor que a data final.");
        return std::nullopt;
    }
    // A monthly index with both dates in one month, say 3 and 28 March, leaves the amount
    // unchanged.
    if (!diario && inicio.year() == fim.year() && inicio.month() == fim.month())
        return valor;
    return CorrigeValor(db, inicio, fim, valor, seqIndice);
}

} // namespace tvx
