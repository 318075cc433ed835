/*
 * Answers the month calendar's two questions with a few aggregate queries. EstadosDoMesAgenda
 * colours each day from one query and then marks holidays on the days still free. MesComAnotacao
 * finds the nearest marked day beyond the current month through maisProximo's MIN or MAX queries,
 * and for the personal diary it compares the DataAgenda and Agenda answers.
 */
#include "agenda/diario/mesagenda.h"

#include "agenda/diario/anotacao.h"
#include "store/query.h"

namespace tvx {

using store::Query;

// The Pauta reads the office's DataAgenda rows. The personal diary groups the user's Agenda rows
// by date, and NaoDispo is 1 when any row of that day has the not-available kind.
EstadosDoMes EstadosDoMesAgenda(store::Database &db, const QDate &diaDoMes, int usuario, bool pauta,
                                const FeriadosDoMes &feriados)
{
    EstadosDoMes estados;
    // Every slot starts as Livre, including slot 0, which no day ever writes.
    estados.fill(EstadoDia::Livre);
    const QDate inicio(diaDoMes.year(), diaDoMes.month(), 1);
    const QDate fim(diaDoMes.year(), diaDoMes.month(), inicio.daysInMonth());

    Query q(db);
    if (pauta) {
        q.setSql(QStringLiteral("SELECT Data FROM DataAgenda WHERE SeqUsuario = :SeqUsuario "
                                "AND Data >= :DataI AND Data <= :DataF"));
        q.setParam(QStringLiteral(":SeqUsuario"), kUsuarioPauta);
    } else {
        q.setSql(QStringLiteral("SELECT DataPautaPessoal, "
                                "MAX(CASE WHEN Tipo = %1 THEN 1 ELSE 0 END) AS NaoDispo FROM Agenda "
                                "WHERE SeqUsuario = :SeqUsuario AND DataPautaPessoal >= :DataI "
                                "AND DataPautaPessoal <= :DataF GROUP BY DataPautaPessoal")
                     .arg(int(TipoNaoDisponivel)));
        q.setParam(QStringLiteral(":SeqUsuario"), usuario);
    }
    q.setParam(QStringLiteral(":DataI"), inicio);
    q.setParam(QStringLiteral(":DataF"), fim);
    for (q.open(); !q.eof(); q.next()) {
        const QDate dia = q.asDate(pauta ? QStringLiteral("Data") : QStringLiteral("DataPautaPessoal"));
        // Skips null dates and dates outside the month, so the index into estados stays between 1
        // and the month's last day.
        if (!dia.isValid() || dia < inicio || dia > fim)
            continue;
        // On a day that mixes kinds, MAX makes NaoDispo 1, so the not-available state wins over a
        // plain annotation.
        estados[dia.day()] = !pauta && q.asInteger(QStringLiteral("NaoDispo")) == 1 ? EstadoDia::NaoDisponivel
                                                                                      : EstadoDia::Anotacao;
    }
    // Holidays colour only free days, so an annotation or a not-available mark hides the holiday.
    for (int d = 1; d <= fim.day(); ++d)
        if (estados[d] == EstadoDia::Livre && !feriados[d].isEmpty())
            estados[d] = EstadoDia::Feriado;
    return estados;
}

namespace {

// The nearest marked day before `limite` (anterior) or after it, in one
// table of dates of one user.
QDate maisProximo(store::Database &db, const QString &tabela, const QString &coluna, int usuario,
                  const QDate &limite, bool anterior)
{
    // MAX over strictly earlier dates or MIN over strictly later ones. The table and column names
    // are spliced into the SQL text; only the user and the limit are bound.
    Query q(db, QStringLiteral("SELECT %1(%2) AS %2 FROM %3 WHERE SeqUsuario = :SeqUsuario AND %2 %4 :Limite")
                    .arg(anterior ? QStringLiteral("MAX") : QStringLiteral("MIN"), coluna, tabela,
                         anterior ? QStringLiteral("<") : QStringLiteral(">")));
    q.setParam(QStringLiteral(":SeqUsuario"), usuario);
    q.setParam(QStringLiteral(":Limite"), limite);
    q.open();
    return q.eof() ? QDate() : q.asDate(coluna);
}

} // namespace

QDate MesComAnotacao(store::Database &db, const QDate &partida, int usuario, bool pauta, bool anterior)
{
    const QDate inicio(partida.year(), partida.month(), 1);
    // With strict comparisons, limiting at the month's first day (going back) or its last day
    // (going forward) excludes the whole current month. From 20 Mar 2024, looking back searches
    // dates before 1 Mar, and looking forward searches dates after 31 Mar.
    const QDate limite = anterior ? inicio : inicio.addMonths(1).addDays(-1);
    const int dono = pauta ? kUsuarioPauta : usuario;
    QDate alvo = maisProximo(db, QStringLiteral("DataAgenda"), QStringLiteral("Data"), dono, limite, anterior);
    // The personal diary also checks the user's Agenda rows and keeps the nearer of the two
    // answers: the later one when looking back, the earlier one when looking forward.
    if (!pauta) {
        const QDate outro = maisProximo(db, QStringLiteral("Agenda"), QStringLiteral("DataPautaPessoal"), usuario,
                                        limite, anterior);
        if (outro.isValid() && (!alvo.isValid() || (anterior ? outro > alvo : outro < alvo)))
            alvo = outro;
    }
    return alvo;
}

} // namespace tvx
