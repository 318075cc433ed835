/*
 * Builds the text of the diary-report selection query as a list of lines, then binds its named
 * parameters. LinhasQryAndaPauta and LinhasQryAndaPessoal each choose their joins, WHERE clauses
 * and order from a SelecaoAgenda. PreparaQryAnda joins either list into the query and binds only
 * the parameters that the joined text names, so it accepts both lists. The two lists share the
 * same leading column list.
 */
#include "agenda/relatorios/selecao.h"

#include "store/query.h"

namespace tvx {

namespace {

const QString kColunas = QStringLiteral(
    "SELECT Agenda.SeqProcesso, Agenda.SeqAgenda, Agenda.SeqUsuario, Agenda.SeqProcedi, Agenda.DataAndam, "
    "Agenda.HoraAndam, Agenda.DataPautaPessoal, Agenda.HoraPautaPessoal, Agenda.Descricao, Agenda.Tipo, "
    "Agenda.ObsPessoal");
const QString kOrdem = QStringLiteral("ORDER BY Agenda.DataPautaPessoal, Agenda.HoraPautaPessoal, Agenda.SeqAgenda");

} // namespace

QStringList LinhasQryAndaPauta(const SelecaoAgenda &s)
{
    QStringList l;
    l << kColunas + QStringLiteral(", Processo.NroProcesso, Processo.Autor, Usuario.Nome")
      << QStringLiteral("FROM Agenda")
      // Only annotations whose process still exists are printed.
      << QStringLiteral("INNER JOIN Processo ON Processo.SeqProcesso = Agenda.SeqProcesso")
      << QStringLiteral("LEFT JOIN Usuario ON Usuario.SeqUsuario = Agenda.SeqUsuario");
    // With no kind chosen the test becomes Tipo <= :Tipo, which PreparaQryAnda binds to 2. So tipo
    // -1 selects kinds 2 and below, while tipo 1 selects only kind 1.
    l << (s.tipo >= 0 ? QStringLiteral("WHERE ( (Agenda.Tipo = :Tipo)") : QStringLiteral("WHERE ( (Agenda.Tipo <= :Tipo)"));
    if (s.temPeriodo())
        l << QStringLiteral("AND (Agenda.DataPautaPessoal >= :DataI)") << QStringLiteral("AND (Agenda.DataPautaPessoal <= :DataF)");
    // A process filter wins over a user filter. processo 0 or below together with usuario -1
    // leaves both filters out.
    if (s.processo > 0)
        l << QStringLiteral("AND (Agenda.SeqProcesso = :SeqProcesso)");
    else if (s.usuario >= 0)
        l << QStringLiteral("AND (Agenda.SeqUsuario = :SeqUsuario)");
    l << QStringLiteral(")") << kOrdem;
    return l;
}

QStringList LinhasQryAndaPessoal(const SelecaoAgenda &s)
{
    QStringList l;
    l << kColunas + QStringLiteral(", Usuario.Nome") << QStringLiteral("FROM Agenda")
      << QStringLiteral("INNER JOIN Usuario ON Usuario.SeqUsuario = Agenda.SeqUsuario");
    // The outer parenthesis opened here is closed by the ")" line before ORDER BY, which keeps
    // every AND inside one group.
    l << QStringLiteral("WHERE ( ((Agenda.Tipo < 3) OR (Agenda.Tipo = 4))");
    if (s.usuario >= 0)
        l << QStringLiteral("AND (Agenda.SeqUsuario = :SeqUsuario)");
    else
        l << QStringLiteral("AND (Usuario.Nome <> '')");
    if (s.temPeriodo())
        l << QStringLiteral("AND (Agenda.DataPautaPessoal >= :DataI)") << QStringLiteral("AND (Agenda.DataPautaPessoal <= :DataF)");
    l << QStringLiteral(")")
      << QStringLiteral("ORDER BY Usuario.Nome_ord, Agenda.SeqUsuario, Agenda.DataPautaPessoal, Agenda.HoraPautaPessoal, "
                        "Agenda.SeqAgenda");
    return l;
}

void PreparaQryAnda(store::Query &q, const QStringList &linhas, const SelecaoAgenda &s)
{
    // The query is closed before its SQL and parameters are replaced.
    q.close();
    const QString sql = linhas.join(QLatin1Char('\n'));
    q.setSql(sql);
    q.clearParams();
    // Each parameter is bound only when the joined text names it. The Pessoal lines carry no
    // :Tipo, and either list may lack the period or the key filters.
    if (sql.contains(QStringLiteral(":Tipo")))
        q.setParam(QStringLiteral(":Tipo"), s.tipo >= 0 ? s.tipo : 2);
    // :DataI and :DataF are always added together, so one test binds both.
    if (sql.contains(QStringLiteral(":DataI"))) {
        q.setParam(QStringLiteral(":DataI"), s.dataI);
        q.setParam(QStringLiteral(":DataF"), s.dataF);
    }
    if (sql.contains(QStringLiteral(":SeqProcesso")))
        q.setParam(QStringLiteral(":SeqProcesso"), s.processo);
    if (sql.contains(QStringLiteral(":SeqUsuario")))
        q.setParam(QStringLiteral(":SeqUsuario"), s.usuario);
}

} // namespace tvx
