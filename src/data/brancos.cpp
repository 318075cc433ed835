/*
 * Finds or creates the blank row of each catalog. branco looks for the lowest-keyed row whose name
 * is null or only blanks, and otherwise inserts one with a single blank as name and queues a
 * notice. The eleven catalog methods only supply the table, key, name column and notice.
 * ObtemTodos runs them in a fixed order, stores each key in the session and hands back the notices
 * of that run.
 */
#include "data/brancos.h"

#include "data/sessao.h"
#include "store/query.h"
#include "store/table.h"

#include <utility>

namespace tvx {

double TtdmBrancos::branco(const QString &tabela, const QString &chave, const QString &nome, const QString &aviso)
{
    // The first row with an empty name, in the table's order. The name's
    // index holds the empty names first (no sort key), in key order, so the
    // engine reads only those instead of the whole catalog.
    const store::TableDef &def = m_db.tableDef(tabela);
    const store::ColumnDef *coluna = def.column(nome);
    // When the name column has a sort key, the prefix limits the search to rows whose sort key is
    // null; otherwise the condition is only the null-or-blank test. For Area with a sort key, the
    // query reads "<sortkey> IS NULL AND (Descricao IS NULL OR rtrim(Descricao) = '')".
    const QString indice = coluna && def.hasSortKey(*coluna) ? store::sortKeyColumn(coluna->name) + QStringLiteral(" IS NULL AND ")
                                                             : QString();
    // Ordering by the key with LIMIT 1 picks the lowest key when several empty rows exist, so
    // repeated calls return the same row.
    store::Query vazio(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %3(%4 IS NULL OR rtrim(%4) = '') ORDER BY %1 LIMIT 1")
                                 .arg(chave, tabela, indice, nome));
    vazio.open();
    if (!vazio.isEmpty())
        return vazio.asFloat(chave);
    store::Table t(m_db, tabela);
    t.open();
    t.insert();
    // The name is a single blank rather than empty; rtrim makes it match the search above, so the
    // next call finds this row instead of creating another.
    t.setValue(nome, QStringLiteral(" "));
    // Indice is keyed by a number issued elsewhere: its blank row takes 0,
    // which is what an empty key always read as.
    if (t.fieldType(chave) != store::ColType::AutoInc)
        t.setValue(chave, 0);
    // The key is read after post, so an auto-increment key comes back as the number the store
    // issued.
    t.post();
    const double key = t.asFloat(chave);
    // A notice is queued only when a row had to be created.
    m_avisos.append(aviso);
    return key;
}

int TtdmBrancos::Area()
{
    // The key is truncated to int here; only Indice keeps the double.
    return int(branco(QStringLiteral("Area"), QStringLiteral("SeqArea"), QStringLiteral("Descricao"),
                      QStringLiteral("Inserindo registro em AREA!")));
}

int TtdmBrancos::Assunto()
{
    return int(branco(QStringLiteral("Assunto"), QStringLiteral("SeqAssunto"), QStringLiteral("Descricao"),
                      QStringLiteral("Inserindo registro em ASSUNTO!")));
}

int TtdmBrancos::Forum()
{
    return int(branco(QStringLiteral("Forum"), QStringLiteral("SeqForum"), QStringLiteral("Nome"),
                      QStringLiteral("Inserindo registro em FORUM!")));
}

int TtdmBrancos::Procedimento()
{
    return int(branco(QStringLiteral("Procedim"), QStringLiteral("SeqProcedimento"), QStringLiteral("Descricao"),
                      QStringLiteral("Inserindo registro em PROCED!")));
}

int TtdmBrancos::Rito()
{
    return int(branco(QStringLiteral("Rito"), QStringLiteral("SeqRito"), QStringLiteral("Descricao"),
                      QStringLiteral("Inserindo registro em RITO!")));
}

int TtdmBrancos::Natureza()
{
    return int(branco(QStringLiteral("Natureza"), QStringLiteral("SeqNatureza"), QStringLiteral("Descricao"),
                      QStringLiteral("Inserindo registro em NATUREZA!")));
}

int TtdmBrancos::Vara()
{
    return int(branco(QStringLiteral("Vara"), QStringLiteral("SeqVara"), QStringLiteral("Descricao"),
                      QStringLiteral("Inserindo registro em VARA!")));
}

int TtdmBrancos::Contraria()
{
    return int(branco(QStringLiteral("contra"), QStringLiteral("Seqcontrario"), QStringLiteral("Nome"),
                      QStringLiteral("Inserindo registro em CONTRA!")));
}

int TtdmBrancos::AdvContraria()
{
    return int(branco(QStringLiteral("AdvContr"), QStringLiteral("SeqAdvContra"), QStringLiteral("NomeAdv"),
                      QStringLiteral("Inserindo registro em ADVCONTRA!")));
}

double TtdmBrancos::Indice()
{
    return branco(QStringLiteral("Indice"), QStringLiteral("SeqIndice"), QStringLiteral("Descricao"),
                  QStringLiteral("Inserindo registro em INDICE!"));
}

int TtdmBrancos::Usuario()
{
    return int(branco(QStringLiteral("Usuario"), QStringLiteral("SeqUsuario"), QStringLiteral("Nome"),
                      QStringLiteral("Inserindo registro em USUARIO!")));
}

QStringList TtdmBrancos::ObtemTodos(TSessao &s)
{
    // Clearing first keeps notices from earlier single calls out of this run's list.
    m_avisos.clear();
    s.BrancoArea = Area();
    s.BrancoAssunto = Assunto();
    s.BrancoForum = Forum();
    s.BrancoProcedimento = Procedimento();
    s.BrancoRito = Rito();
    s.BrancoNatureza = Natureza();
    s.BrancoVara = Vara();
    s.BrancoContraria = Contraria();
    s.BrancoAdvContraria = AdvContraria();
    s.BrancoIndice = Indice();
    s.BrancoUsuario = Usuario();
    // exchange hands the list back and leaves it empty for the next run.
    return std::exchange(m_avisos, {});
}

} // namespace tvx
