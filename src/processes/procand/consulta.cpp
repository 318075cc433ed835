/*
 * Builds the SQL text of the process list and of its folder go-to as lines plus named parameters,
 * from a PedidoLista. MontaTextoLista picks one of the eleven OrdemLista entries. It selects a
 * Processo column for each active filter and for the order's column, writes a FROM/WHERE prefix
 * that depends on whether the order joins a catalog and whether a client filter applies, then the
 * bracketed conditions and the ORDER BY line. The session's limits are folded into the filters
 * first by efetivos. SqlExecutavel and SqlSemOrdem turn the lines into one statement, and
 * TituloLista reads the same order table for the window title.
 */
#include "processes/procand/consulta.h"

#include "store/query.h"

#include <QRegularExpression>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

// Builds the OrdemLista of an order that joins a catalog table, deriving its sort-key column by
// appending "_ord" to campoOrdem. Example: campoOrdem "Descricao" and tabela "Area" give
// campoChave "Descricao_ord", a column line ending in ", Area.\"Descricao_ord\"", the FROM line
// "FROM \"Processo.DB\" Processo, \"Area.DB\" Area" (tabelaArquivo arrives without its opening
// quote, which is added here) and "ORDER BY  Area.\"Descricao_ord\"".
OrdemLista catalogo(const QString &nome, const QString &linhaColuna, const QString &tabelaArquivo,
                    const QString &juncao, const QString &campoOrdem,
                    const QString &rotulo, const QString &tabela, const QString &mostrado, const QString &indice,
                    const QString &chave, const QString &chaveLista)
{
    // The catalog's name is shown; its sort key orders the list.
    const QString colunaChave = campoOrdem + u"_ord"_s;
    // The key column is selected as well as ordered by, so each row carries the value it is sorted
    // on.
    return {.nome = nome,
            .linhaColuna = linhaColuna + u", "_s + tabela + u".\""_s + colunaChave + u"\""_s,
            .linhaFrom = u"FROM \"Processo.DB\" Processo, \""_s + tabelaArquivo,
            .juncao = juncao,
            .linhaOrdem = u"ORDER BY  "_s + tabela + u".\""_s + colunaChave + u"\""_s,
            .campoOrdem = campoOrdem,
            .campoChave = colunaChave,
            .rotuloIrPara = rotulo,
            .tabelaIrPara = tabela,
            .nomeIrPara = mostrado,
            .indiceIrPara = indice,
            .chaveIrPara = chave,
            .chaveLista = chaveLista};
}

const QString kSoProcesso = u"FROM \"Processo.DB\" Processo"_s;
// The client filter reaches the processes through ProcAux: kLigaClientes joins the two tables on
// SeqProcesso and kCondicaoCliente binds :SeqPessoa. Both end in AND, so whatever line follows
// continues the same WHERE clause.
const QString kComClientes = u"FROM \"ProcAux.DB\" ProcAux, \"Processo.DB\" Processo"_s;
const QString kLigaClientes = u" WHERE ( ProcAux.SeqProcesso = Processo.SeqProcesso ) AND "_s;
const QString kCondicaoCliente = u"( ProcAux.\"SeqPessoa\" = :SeqPessoa) AND"_s;

bool temValor(const QVariant &v)
{
    // A filter counts only when its variant is both valid and non-null, so an empty combo's
    // default QVariant adds no column, no condition and no parameter.
    return v.isValid() && !v.isNull();
}

// One catalog condition of the filters: its column line, its WHERE line,
// its parameter and the label it turns red.
struct Condicao {
    // Both the Processo column and the name of its bound parameter, e.g. SeqVara for ":SeqVara".
    QString coluna;
    QString rotulo;
    // The FiltrosLista member holding this filter's value, read as f.*c.valor, so one loop covers
    // all eight filters.
    QVariant FiltrosLista::*valor;
    int ordem; // the order that sorts by this catalog
};

// In the order the column lines are written.
const Condicao kColunas[] = {
    {u"SeqAssunto"_s, u"lbAssunto"_s, &FiltrosLista::assunto, 2},
    {u"SeqArea"_s, u"lbArea"_s, &FiltrosLista::area, 1},
    {u"SeqForum"_s, u"lbForum"_s, &FiltrosLista::forum, 4},
    {u"SeqNatureza"_s, u"lbNatureza"_s, &FiltrosLista::natureza, 5},
    {u"SeqUsuario"_s, u"lbResponsavel"_s, &FiltrosLista::responsavel, 8},
    {u"SeqVara"_s, u"lbVara"_s, &FiltrosLista::vara, 10},
    {u"SeqContraria"_s, u"lbContraria"_s, &FiltrosLista::contra, 3},
    {u"SeqAdvContraria"_s, u"lbAdvContra"_s, &FiltrosLista::advContra, 0},
};

// In the order the conditions are written (after the period).
const Condicao kCondicoes[] = {
    {u"SeqAssunto"_s, u"lbAssunto"_s, &FiltrosLista::assunto, 2},
    {u"SeqArea"_s, u"lbArea"_s, &FiltrosLista::area, 1},
    {u"SeqForum"_s, u"lbForum"_s, &FiltrosLista::forum, 4},
    {u"SeqNatureza"_s, u"lbNatureza"_s, &FiltrosLista::natureza, 5},
    {u"SeqUsuario"_s, u"lbResponsavel"_s, &FiltrosLista::responsavel, 8},
    {u"SeqVara"_s, u"lbVara"_s, &FiltrosLista::vara, 10},
    {u"SeqContraria"_s, u"lbContraria"_s, &FiltrosLista::contra, 3},
    {u"SeqAdvContraria"_s, u"lbAdvContra"_s, &FiltrosLista::advContra, 0},
};

// The filters with the session's limits applied: a user who may not see
// other lawyers' processes or other areas gets those conditions whatever
// the dialog holds.
FiltrosLista efetivos(const PedidoLista &p)
{
    FiltrosLista f = p.filtros;
    // The session's limits replace the dialog's value rather than combining with it: without
    // OutrosProcessos the responsible filter becomes the user, and without OutrasAreas the area
    // filter becomes the user's area.
    if (!p.outrosProcessos)
        f.responsavel = p.usuario;
    if (!p.outrasAreas)
        f.area = p.areaUsuario;
    return f;
}

// The FROM and WHERE lines of the orders without a catalog (6 and 7).
void fromSemCatalogo(QStringList &l, const PedidoLista &p)
{
    // Both branches leave an open WHERE clause: the client branch ends in the client condition's
    // AND, the other in a bare WHERE. In either case the next line written is the "(
    // (Processo.\"Morto\" = :Morto)" that opens the conditions.
    if (p.filtroCliente) {
        l << kComClientes << kLigaClientes << kCondicaoCliente;
    } else {
        l << kSoProcesso << (p.ordem == kOrdemPasta ? u"WHERE  "_s : u"WHERE "_s);
    }
}

} // namespace

// The eleven orders, built once on the first call. Their positions are the indexes of cbxOrdem and
// of PedidoLista::ordem, and kColunas' ordem values, kOrdemPasta (6) and kOrdemProcesso (7) all
// refer to those positions, so inserting or moving an entry shifts every one of them.
const QList<OrdemLista> &OrdensLista()
{
    // The Pasta and Processo entries join nothing. Their empty juncao sends MontaTextoLista to
    // fromSemCatalogo, and their empty tabelaIrPara makes the screen's go-to search the list
    // itself. Pasta sets no campoChave, so it is ordered and searched by the stored folder text.
    static const QList<OrdemLista> ordens = {
        catalogo(u"Advogado Contrária"_s, u",AdvContr.\"NomeAdv\""_s, u"AdvContr.DB\" AdvContr"_s,
                 u"( Processo.SeqAdvContraria = AdvContr.SeqAdvContra )"_s, u"NomeAdv"_s, u"Ir &Para Adv.Contr."_s,
                 u"AdvContr"_s, u"NomeAdv"_s, u"indNomeAdv"_s, u"SeqAdvContra"_s, u"SeqAdvContraria"_s),
        catalogo(u"Area"_s, u", Area.\"Descricao\""_s, u"Area.DB\" Area"_s,
                 u"( Processo.SeqArea = Area.SeqArea )"_s, u"Descricao"_s, u"Ir &Para Área"_s,
                 u"Area"_s, u"Descricao"_s, u"indDescr"_s, u"SeqArea"_s, u"SeqArea"_s),
        catalogo(u"Assunto"_s, u", Assunto.\"Descricao\""_s, u"Assunto.DB\" Assunto"_s,
                 u"( Processo.SeqAssunto = Assunto.SeqAssunto )"_s, u"Descricao"_s, u"Ir &Para Assunto"_s,
                 u"Assunto"_s, u"Descricao"_s, u"indDescr"_s, u"SeqAssunto"_s, u"SeqAssunto"_s),
        catalogo(u"Contrária"_s, u", contra.\"Nome\""_s, u"contra.DB\" contra"_s,
                 u"( Processo.SeqContraria = contra.Seqcontrario )"_s, u"Nome"_s, u"Ir &Para Contrária"_s,
                 u"contra"_s, u"Nome"_s, u"indNome"_s, u"Seqcontrario"_s, u"SeqContraria"_s),
        catalogo(u"Fórum"_s, u", Forum.\"Nome\""_s, u"Forum.DB\" Forum"_s,
                 u"( Processo.SeqForum = Forum.SeqForum )"_s, u"Nome"_s, u"Ir &Para Fórum"_s,
                 u"Forum"_s, u"Nome"_s, u"indNome"_s, u"SeqForum"_s, u"SeqForum"_s),
        catalogo(u"Natureza"_s, u", Natureza.\"Descricao\""_s, u"Natureza.DB\" Natureza"_s,
                 u"( Processo.SeqNatureza = Natureza.SeqNatureza )"_s, u"Descricao"_s, u"Ir &Para Natureza"_s,
                 u"Natureza"_s, u"Descricao"_s, u"indDescr"_s, u"SeqNatureza"_s, u"SeqNatureza"_s),
        {.nome = u"Pasta"_s,
         .linhaColuna = u", Processo.\"Pasta\""_s,
         .linhaFrom = kSoProcesso,
         .juncao = {},
         .linhaOrdem = u"ORDER BY  Processo.\"Pasta\""_s,
         .campoOrdem = u"Pasta"_s,
         .rotuloIrPara = u"Ir &Para Pasta"_s,
         .tabelaIrPara = {},
         .nomeIrPara = u"Pasta"_s,
         .indiceIrPara = {},
         .chaveIrPara = u"Pasta"_s,
         .chaveLista = u"Pasta"_s},
        {.nome = u"Processo"_s,
         .linhaColuna = u", Processo.\"NroProcesso_ord\""_s,
         .linhaFrom = kSoProcesso,
         .juncao = {},
         .linhaOrdem = u"ORDER BY  Processo.\"NroProcesso_ord\""_s,
         .campoOrdem = u"NroProcesso"_s,
         .campoChave = u"NroProcesso_ord"_s,
         .rotuloIrPara = u"Ir &Para Processo"_s,
         .tabelaIrPara = {},
         .nomeIrPara = u"NroProcesso"_s,
         .indiceIrPara = {},
         .chaveIrPara = u"SeqProcesso"_s,
         .chaveLista = u"SeqProcesso"_s},
        catalogo(u"Responsável"_s, u", Usuario.\"Nome\""_s, u"Usuario.DB\" Usuario"_s,
                 u"( Processo.SeqUsuario = Usuario.SeqUsuario )"_s, u"Nome"_s, u"Ir &Para Respons."_s,
                 u"Usuario"_s, u"Nome"_s, u"indNomeUsu"_s, u"SeqUsuario"_s, u"SeqUsuario"_s),
        catalogo(u"Rito"_s, u", Processo.\"SeqRito\", Rito.\"Descricao\""_s, u"Rito.DB\" Rito"_s,
                 u"( Processo.SeqRito = Rito.SeqRito )"_s, u"Descricao"_s, u"Ir &Para Rito"_s,
                 u"Rito"_s, u"Descricao"_s, u"indDescr"_s, u"SeqRito"_s, u"SeqRito"_s),
        catalogo(u"Vara"_s, u", Vara.\"Descricao\""_s, u"Vara.DB\" Vara"_s,
                 u"( Processo.SeqVara = Vara.SeqVara )"_s, u"Descricao"_s, u"Ir &Para Vara"_s,
                 u"Vara"_s, u"Descricao"_s, u"indDescr"_s, u"SeqVara"_s, u"SeqVara"_s),
    };
    return ordens;
}

TextoLista MontaTextoLista(const PedidoLista &p)
{
    // An out-of-range order is clamped to the nearest end of the table: -1 reads entry 0 (Advogado
    // Contrária) and 12 reads entry 10 (Vara).
    const OrdemLista &ordem = OrdensLista().at(qBound(0, p.ordem, 10));
    const FiltrosLista f = efetivos(p);
    // There is a period only when dataIni is valid. TfrmFiltros::filtros() sets it only when a
    // start date was typed.
    const bool periodo = f.dataIni.isValid();
    TextoLista t;
    QStringList &l = t.linhas;

    // With a client filter the rows come from ProcAux, so each row also carries the client's
    // SeqPessoa.
    if (p.filtroCliente)
        l << u"Select ProcAux.\"SeqProcesso\" ,"_s << u"ProcAux.\"SeqPessoa\" ,"_s;
    else
        l << u"Select Processo.\"SeqProcesso\" ,"_s;
    l << u"Processo.\"NroProcesso\" ,"_s;
    // A column is added for each filter that is set and for the chosen order's own column.
    // Example: order 1 (Area) with an Assunto filter adds "Processo.\"SeqAssunto\"," and
    // "Processo.\"SeqArea\",". Each such line ends in a comma because "Processo.\"Morto\"" always
    // closes the list.
    for (const Condicao &c : kColunas)
        if (temValor(f.*c.valor) || p.ordem == c.ordem)
            l << u"Processo.\""_s + c.coluna + u"\","_s;
    if (periodo)
        l << u"Processo.\"Distribuida\" ,"_s;
    l << u"Processo.\"Morto\""_s;

    // Orders without a catalog add at most their own column, which starts with a comma and
    // continues after Morto, followed by the shared FROM/WHERE prefix. Catalog orders add the
    // catalog's columns, a FROM line that names the catalog table, and its join condition.
    if (ordem.juncao.isEmpty()) {
        if (!ordem.linhaColuna.isEmpty())
            l << ordem.linhaColuna;
        fromSemCatalogo(l, p);
    } else {
        l << ordem.linhaColuna << ordem.linhaFrom;
        // With a client filter, ProcAux is appended to the catalog's FROM line. The WHERE then
        // holds the ProcAux link, the catalog join and the client condition, each ended by AND.
        if (p.filtroCliente) {
            l << u", \"ProcAux.DB\" ProcAux"_s << kLigaClientes << ordem.juncao + u" AND "_s
              << (p.ordem == 0 ? u"(ProcAux.\"SeqPessoa\" = :SeqPessoa) AND"_s : kCondicaoCliente);
        } else {
            l << u"WHERE "_s + ordem.juncao + u" AND "_s;
        }
    }

    // The conditions (ExecutaFiltros) and their parameters (ExecutaParams).
    l << u"( (Processo.\"Morto\" = :Morto)"_s;
    // The conditions open with two parentheses, and the " ) " line closes the outer one. Every
    // value is bound through a named parameter; SeqPessoa is added after the conditions even
    // though its placeholder appears earlier, which works because binding is by name.
    t.parametros << qMakePair(u"Morto"_s, QVariant(p.verMortos));
    if (periodo) {
        l << u"AND (Processo.\"Distribuida\" >= :DataI)"_s << u"AND (Processo.\"Distribuida\" <= :DataF)"_s;
        // When only the start was typed, filtros() fills dataFim with today, so both bounds always
        // carry a value.
        t.parametros << qMakePair(u"DataI"_s, QVariant(f.dataIni)) << qMakePair(u"DataF"_s, QVariant(f.dataFim));
        // rotulosFiltrados names the screen labels to draw red. The Morto condition always applies
        // and marks no label.
        t.rotulosFiltrados << u"lbDistribuicao"_s;
    }
    for (const Condicao &c : kCondicoes) {
        const QVariant &v = f.*c.valor;
        if (!temValor(v))
            continue;
        // Example: a Vara filter of 12 adds "AND (Processo.\"SeqVara\" = :SeqVara)", the pair
        // ("SeqVara", 12) and the label lbVara.
        l << u"AND (Processo.\""_s + c.coluna + u"\" = :"_s + c.coluna + u")"_s;
        t.parametros << qMakePair(c.coluna, v);
        t.rotulosFiltrados << c.rotulo;
    }
    l << u" ) "_s;
    if (p.filtroCliente)
        t.parametros << qMakePair(u"SeqPessoa"_s, QVariant(p.pessoa));
    // The ORDER BY line is always the last one, which SqlSemOrdem relies on to strip it.
    // campoChave is empty for Pasta.
    l << ordem.linhaOrdem;
    t.campoChave = ordem.campoChave;
    return t;
}

TextoLista MontaTextoPasta(const PedidoLista &pedido)
{
    PedidoLista p = pedido;
    // Forcing order 6 sends fromSemCatalogo down the Pasta branch. This text ignores the dialog's
    // filters and checks the session's limits directly.
    p.ordem = kOrdemPasta;
    TextoLista t;
    QStringList &l = t.linhas;
    if (p.filtroCliente)
        l << u"Select ProcAux.\"SeqProcesso\" ,"_s << u"ProcAux.\"SeqPessoa\" ,"_s;
    else
        l << u"Select Processo.\"SeqProcesso\" ,"_s;
    l << u"Processo.\"Pasta\" ,"_s << u"Processo.\"Morto\""_s;
    fromSemCatalogo(l, p);
    // Processes with an empty folder are left out, so the folder go-to offers only real folder
    // names.
    l << u"( (Processo.\"Morto\" = :Morto)"_s << u"AND (Processo.\"Pasta\" <> '')"_s;
    t.parametros << qMakePair(u"Morto"_s, QVariant(p.verMortos));
    if (!p.outrosProcessos) {
        l << u"AND (Processo.\"SeqUsuario\" = :SeqUsuario)"_s;
        t.parametros << qMakePair(u"SeqUsuario"_s, QVariant(p.usuario));
    }
    if (!p.outrasAreas) {
        l << u"AND (Processo.\"SeqArea\" = :SeqArea)"_s;
        t.parametros << qMakePair(u"SeqArea"_s, QVariant(p.areaUsuario));
    }
    // The GROUP BY names every selected column, the folder first; the client variant also groups
    // by SeqPessoa.
    l << u" ) "_s << u"GROUP BY Processo.\"Pasta\""_s;
    if (p.filtroCliente) {
        l << u",ProcAux.\"SeqProcesso\",ProcAux.\"SeqPessoa\""_s;
        t.parametros << qMakePair(u"SeqPessoa"_s, QVariant(p.pessoa));
    } else {
        l << u",Processo.\"SeqProcesso\""_s;
    }
    l << u",Processo.\"Morto\""_s << u"ORDER BY  Processo.\"Pasta\""_s;
    return t;
}

QString SqlExecutavel(const QStringList &linhas)
{
    // Built once. It matches a double-quoted name made only of ASCII letters, digits and
    // underscores that does not start with a digit.
    static const QRegularExpression citado(u"\"([A-Za-z_][A-Za-z0-9_]*)\""_s);
    QString sql = store::Query::portableSql(linhas.join(QLatin1Char('\n')));
    // After portableSql has run on the joined text, the quotes around such names are dropped:
    // Processo."NroProcesso_ord" becomes Processo.NroProcesso_ord. A quoted name holding other
    // characters keeps its quotes.
    sql.replace(citado, u"\\1"_s);
    return sql;
}

QString SqlSemOrdem(const QStringList &linhas)
{
    QStringList semOrdem = linhas;
    // Only a last line that begins with ORDER BY is dropped; any other list passes unchanged, and
    // an empty list yields an empty statement.
    if (!semOrdem.isEmpty() && semOrdem.last().startsWith(u"ORDER BY"_s))
        semOrdem.removeLast();
    return SqlExecutavel(semOrdem);
}

QString TituloLista(int ordem, bool filtroCliente, const QString &nomeCliente)
{
    // The order is clamped to 0..10 as in MontaTextoLista, so any int gives a title.
    QString titulo = u"Cadastro de Processos - Ordem: "_s + OrdensLista().at(qBound(0, ordem, 10)).nome;
    if (filtroCliente)
        titulo += u" - de "_s + (nomeCliente.size() >= 26 ? nomeCliente.left(25) + u"..."_s : nomeCliente);
    return titulo;
}

} // namespace tvx
