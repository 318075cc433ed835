/*
 * Builds the SQL text and parameter bindings of the process and client reports. Each Sql* builder
 * has a matching Liga* binder, which must bind exactly the parameters that the builder's text
 * names under the same tests. Process queries are assembled from ColunasProcesso, JuncoesProcesso,
 * CondicoesProcesso and OrdemProcesso. Every fragment ends in a space, or is joined with one, so
 * the pieces concatenate into valid SQL. The kCatalogos table drives both the catalog conditions
 * and their bindings, which keeps the two in step.
 */
#include "reports/relatorios/selecao.h"

#include "data/relogio.h"
#include "data/sessao.h"
#include "store/collation.h"
#include "store/query.h"

namespace tvx {

namespace {

// The head-client mark of ProcAux.Cabeca.
const QString kMarcaCabeca = QStringLiteral("ü");

// One catalog filter. chave points at the FiltroProcessos member holding the chosen key; only a
// value of 0 or more filters on it, and a negative value leaves the catalog unrestricted.
struct Catalogo {
    const char *coluna;  // Processo's key column
    const char *param;
    int FiltroProcessos::*chave;
};

const Catalogo kCatalogos[] = {
    {"SeqAssunto", "SeqAssunto", &FiltroProcessos::assunto},
    {"SeqArea", "SeqArea", &FiltroProcessos::area},
    {"SeqForum", "SeqForum", &FiltroProcessos::forum},
    {"SeqNatureza", "SeqNatureza", &FiltroProcessos::natureza},
    {"SeqUsuario", "SeqUsuario", &FiltroProcessos::usuario},
    {"SeqVara", "SeqVara", &FiltroProcessos::vara},
    {"SeqContraria", "SeqContraria", &FiltroProcessos::contraria},
    {"SeqAdvContraria", "SeqAdvContraria", &FiltroProcessos::advContraria},
};

// The catalog joins of the process columns: alias, table, join condition.
struct Juncao {
    int ordem;
    const char *sql; // "<table> <alias> ON <condition>"
};

// The join matching the report's order becomes an INNER JOIN, so sorting by a catalog drops
// processes without that catalog. For example, OrdemVara gives "INNER JOIN Vara ON ..." while
// every other catalog stays a LEFT JOIN.
const Juncao kJuncoes[] = {
    {OrdemAssunto, "Assunto ON Assunto.SeqAssunto = Processo.SeqAssunto"},
    {OrdemArea, "Area ON Area.SeqArea = Processo.SeqArea"},
    {OrdemForum, "Forum ON Forum.SeqForum = Processo.SeqForum"},
    {OrdemNatureza, "Natureza ON Natureza.SeqNatureza = Processo.SeqNatureza"},
    {OrdemResponsavel, "Usuario ON Usuario.SeqUsuario = Processo.SeqUsuario"},
    {OrdemVara, "Vara ON Vara.SeqVara = Processo.SeqVara"},
    {OrdemRito, "Rito ON Rito.SeqRito = Processo.SeqRito"},
    {OrdemContraria, "contra ON contra.Seqcontrario = Processo.SeqContraria"},
    {OrdemAdvContra, "AdvContr ON AdvContr.SeqAdvContra = Processo.SeqAdvContraria"},
};

// A logical column holds true, or false / nothing.
QString condicaoLogica(const QString &coluna, const QString &param, bool valor)
{
    // QString::arg fills every %1, so false gives, for example, "(Processo.Morto IS NULL OR
    // Processo.Morto = :Morto)", with :Morto bound to false.
    return valor ? QStringLiteral("(%1 = :%2)").arg(coluna, param)
                 : QStringLiteral("(%1 IS NULL OR %1 = :%2)").arg(coluna, param);
}

} // namespace

QStringList NomesDasOrdens()
{
    return {QStringLiteral("Advogado da parte contrária"), QStringLiteral("Área"), QStringLiteral("Assunto"),
            QStringLiteral("Parte contrária"), QStringLiteral("Fórum"), QStringLiteral("Natureza"),
            QStringLiteral("Pasta"), QStringLiteral("Número do processo"), QStringLiteral("Responsável"),
            QStringLiteral("Rito"), QStringLiteral("Vara")};
}

QString ColunasProcesso()
{
    // NomeCliente is the head client when one is marked; otherwise it is the client with the
    // lowest SeqPessoa. NClientes counts the clients other than SeqPessoa 0, which LegendaCliente
    // uses. The trailing space lets the FROM clause follow directly.
    return QStringLiteral(
        "Processo.SeqProcesso, Processo.NroProcesso, Processo.Pasta, Processo.Distribuida, Processo.Autor, "
        "Processo.AutorReu, Processo.Contato, Processo.Morto, Processo.ValorCausa, Processo.Obs, "
        "Assunto.Descricao AS DescAssunto, Area.Descricao AS DescArea, Forum.Nome AS NomeForum, "
        "Natureza.Descricao AS DescNatureza, Usuario.Nome AS NomeResponsavel, Vara.Descricao AS DescVara, "
        "Rito.Descricao AS DescRito, contra.Nome AS NomeContraria, contra.Endereco AS EnderContraria, "
        "contra.Cidade AS CidadeContraria, contra.UF AS UFContraria, contra.CEP AS CEPContraria, "
        "AdvContr.NomeAdv, "
        "(SELECT Cli.Nome FROM ProcAux Aux INNER JOIN Pessoa Cli ON Cli.SeqPessoa = Aux.SeqPessoa "
        "WHERE Aux.SeqProcesso = Processo.SeqProcesso ORDER BY CASE WHEN Aux.Cabeca = :MarcaCabeca THEN 0 ELSE 1 "
        "END, Aux.SeqPessoa LIMIT 1) AS NomeCliente, "
        "(SELECT COUNT(*) FROM ProcAux Aux2 WHERE Aux2.SeqProcesso = Processo.SeqProcesso AND Aux2.SeqPessoa <> 0) "
        "AS NClientes ");
}

QString JuncoesProcesso(int ordem)
{
    // An ordem that matches no kJuncoes entry gives LEFT JOINs for every catalog.
    QString sql = QStringLiteral("FROM Processo ");
    for (const Juncao &j : kJuncoes)
        sql += (j.ordem == ordem ? QStringLiteral("INNER JOIN ") : QStringLiteral("LEFT JOIN "))
               + QString::fromLatin1(j.sql) + QLatin1Char(' ');
    return sql;
}

QString OrdemProcesso(int ordem)
{
    // Each order sorts by the catalog's _ord column and then by process number. The default sorts
    // by process number, with SeqProcesso breaking ties.
    switch (ordem) {
    case OrdemAdvContra: return QStringLiteral("ORDER BY AdvContr.NomeAdv_ord, Processo.NroProcesso_ord");
    case OrdemArea: return QStringLiteral("ORDER BY Area.Descricao_ord, Processo.NroProcesso_ord");
    case OrdemAssunto: return QStringLiteral("ORDER BY Assunto.Descricao_ord, Processo.NroProcesso_ord");
    case OrdemContraria: return QStringLiteral("ORDER BY contra.Nome_ord, Processo.NroProcesso_ord");
    case OrdemForum: return QStringLiteral("ORDER BY Forum.Nome_ord, Processo.NroProcesso_ord");
    case OrdemNatureza: return QStringLiteral("ORDER BY Natureza.Descricao_ord, Processo.NroProcesso_ord");
    case OrdemPasta: return QStringLiteral("ORDER BY Processo.Pasta, Processo.NroProcesso_ord");
    case OrdemResponsavel: return QStringLiteral("ORDER BY Usuario.Nome_ord, Processo.NroProcesso_ord");
    case OrdemRito: return QStringLiteral("ORDER BY Rito.Descricao_ord, Processo.NroProcesso_ord");
    case OrdemVara: return QStringLiteral("ORDER BY Vara.Descricao_ord, Processo.NroProcesso_ord");
    default: return QStringLiteral("ORDER BY Processo.NroProcesso_ord, Processo.SeqProcesso");
    }
}

QString CondicoesProcesso(const FiltroProcessos &f)
{
    // The Morto condition is always present, so the WHERE clause is never empty and each later
    // condition can begin with AND. For example, morto false with only vara at 3 gives the Morto
    // condition followed by " AND (Processo.SeqVara = :SeqVara)".
    QString sql = condicaoLogica(QStringLiteral("Processo.Morto"), QStringLiteral("Morto"), f.morto);
    for (const Catalogo &c : kCatalogos)
        if (f.*(c.chave) >= 0)
            sql += QStringLiteral(" AND (Processo.%1 = :%2)").arg(QLatin1String(c.coluna), QLatin1String(c.param));
    if (f.temPeriodo())
        sql += QStringLiteral(" AND (Processo.Distribuida >= :DataI) AND (Processo.Distribuida <= :DataF)");
    return sql;
}

void LigaFiltro(store::Query &q, const FiltroProcessos &f)
{
    // :MarcaCabeca is bound only when the text contains it; SqlHaProcessos, for example, selects
    // SeqProcesso alone and has no client subquery.
    if (q.sql().contains(QStringLiteral(":MarcaCabeca")))
        q.setParam(QStringLiteral("MarcaCabeca"), kMarcaCabeca);
    q.setParam(QStringLiteral("Morto"), f.morto);
    // The same >= 0 and temPeriodo tests as in CondicoesProcesso decide which parameters are
    // bound, so each placeholder gets a value.
    for (const Catalogo &c : kCatalogos)
        if (f.*(c.chave) >= 0)
            q.setParam(QLatin1String(c.param), f.*(c.chave));
    if (f.temPeriodo()) {
        q.setParam(QStringLiteral("DataI"), f.dataI);
        q.setParam(QStringLiteral("DataF"), f.dataF);
    }
}

QString SqlProcessos(const FiltroProcessos &f)
{
    return QStringLiteral("SELECT ") + ColunasProcesso() + JuncoesProcesso(f.ordem) + QStringLiteral("WHERE ")
           + CondicoesProcesso(f) + QLatin1Char(' ') + OrdemProcesso(f.ordem);
}

QString SqlSemAndamentos(const FiltroProcessos &f)
{
    // UltimoAndamento follows the shared columns after a comma. A process whose Agenda rows all
    // have a NULL DataAndam has a NULL maximum, fails the < :Corte test and is not selected.
    return QStringLiteral("SELECT ") + ColunasProcesso()
           + QStringLiteral(", (SELECT MAX(Ult.DataAndam) FROM Agenda Ult WHERE Ult.SeqProcesso = "
                            "Processo.SeqProcesso) AS UltimoAndamento ")
           + JuncoesProcesso(f.ordem) + QStringLiteral("WHERE ") + CondicoesProcesso(f)
           + QStringLiteral(" AND ((NOT EXISTS (SELECT 1 FROM Agenda Sem WHERE Sem.SeqProcesso = Processo.SeqProcesso) "
                            "AND Processo.Distribuida <= :Hoje) OR (SELECT MAX(Ult.DataAndam) FROM Agenda Ult WHERE "
                            "Ult.SeqProcesso = Processo.SeqProcesso) < :Corte) ")
           + OrdemProcesso(f.ordem);
}

QString SqlHaProcessos(const FiltroProcessos &f)
{
    // LIMIT 1 makes this an existence test; it uses the same joins, so the INNER JOIN of the
    // chosen order restricts it too.
    return QStringLiteral("SELECT Processo.SeqProcesso ") + JuncoesProcesso(f.ordem) + QStringLiteral("WHERE ")
           + CondicoesProcesso(f) + QStringLiteral(" LIMIT 1");
}

QString SqlProcesso()
{
    return QStringLiteral("SELECT ") + ColunasProcesso() + JuncoesProcesso(-1)
           + QStringLiteral("WHERE Processo.SeqProcesso = :Seq");
}

QString SqlApensos(bool todaFamilia)
{
    // The leading "FROM Processo " is cut from the join text by its length, so the catalog joins
    // follow "FROM Apenso INNER JOIN Processo". todaFamilia filters on Apenso.Origem; otherwise
    // the filter is Apenso.ApensoPai.
    return QStringLiteral("SELECT Apenso.ApensoPai, Apenso.Origem, ") + ColunasProcesso()
           + QStringLiteral("FROM Apenso INNER JOIN Processo ON Processo.SeqProcesso = Apenso.SeqProcesso ")
           + JuncoesProcesso(-1).mid(QStringLiteral("FROM Processo ").size())
           + (todaFamilia ? QStringLiteral("WHERE Apenso.Origem = :Seq ") : QStringLiteral("WHERE Apenso.ApensoPai = :Seq "))
           + QStringLiteral("ORDER BY Processo.NroProcesso_ord");
}

QString LegendaCliente(const QString &nome, int clientes)
{
    // With no client name the caption is empty. With more than one client, "X" and 3 give "X e
    // Outros".
    if (nome.isEmpty())
        return {};
    return clientes > 1 ? nome + QStringLiteral(" e Outros") : nome;
}

// ---- clients ------------------------------------------------------------------------

namespace {

// Pasta and Obs are aliased to PastaCliente and ObsCliente because SqlClientesProcessos also
// selects Processo.Pasta and Processo.Obs in the same row.
const QString kColunasCliente = QStringLiteral(
    "Pessoa.SeqPessoa, Pessoa.Nome, Pessoa.Juridica, Pessoa.Pasta AS PastaCliente, Pessoa.DataEntrada, "
    "Pessoa.Endereco, Pessoa.Cidade, Pessoa.UF, Pessoa.CEP, Pessoa.Pais, Pessoa.EMail, Pessoa.CorrespResid, "
    "Pessoa.Obs AS ObsCliente, "
    "Fisica.Profissao, Fisica.Nacionalidade, Fisica.EstCivil, Fisica.RG, Fisica.CIC, Fisica.CTPS, Fisica.Aniv, "
    "Fisica.DDD AS DDDFisica, Fisica.Fone1 AS Fone1Fisica, Fisica.Fone2 AS Fone2Fisica, Fisica.Firma, Fisica.Cargo, "
    "Fisica.EnderFirma, Fisica.CidadeFirma, Fisica.UFFirma, Fisica.CEPFirma, Fisica.PaisFirma, Fisica.DDDFirma, "
    "Fisica.Fone1Firma, Fisica.FaxFirma, "
    "Juridica.CGC, Juridica.IE, Juridica.CCM, Juridica.Fantasia, Juridica.ObjSocial, Juridica.DDD AS DDDJuridica, "
    "Juridica.Fone1 AS Fone1Juridica, Juridica.Fone2 AS Fone2Juridica, Juridica.Ramal1, Juridica.Contato1, "
    "Juridica.Fax, Juridica.Representante, Juridica.CICRepres, Juridica.RGRepres, Juridica.FuncaoRepres, "
    "Juridica.EnderRepres, Juridica.CidadeRepres, Juridica.UFRepres, Juridica.CEPRepres, Juridica.PaisRepres ");

// Both joins are LEFT so that a person with a row in only one of Fisica or Juridica still appears;
// the other table's columns are then NULL.
const QString kJuncoesCliente = QStringLiteral(
    "LEFT JOIN Fisica ON Fisica.SeqPessoa = Pessoa.SeqPessoa LEFT JOIN Juridica ON Juridica.SeqPessoa = "
    "Pessoa.SeqPessoa ");

QString condicoesCliente(const FiltroClientes &c)
{
    // The SeqPessoa 0 row is always left out, and this first condition lets each later one begin
    // with AND.
    QString sql = QStringLiteral("Pessoa.SeqPessoa <> 0");
    if (c.juridica >= 0)
        sql += QStringLiteral(" AND ") + condicaoLogica(QStringLiteral("Pessoa.Juridica"), QStringLiteral("Juridica"),
                                                          c.juridica == 1);
    if (!c.deNome.isEmpty())
        sql += QStringLiteral(" AND Pessoa.Nome_ord >= :DeNome");
    if (!c.ateNome.isEmpty())
        sql += QStringLiteral(" AND Pessoa.Nome_ord <= :AteNome");
    if (c.pessoa >= 0)
        sql += QStringLiteral(" AND Pessoa.SeqPessoa = :SeqPessoa");
    return sql;
}

QString ordemCliente(const FiltroClientes &c)
{
    // SeqPessoa ends both orders, so rows of two people with the same name never interleave;
    // SqlClientesProcessos appends the process order after it.
    return c.porPasta ? QStringLiteral("Pessoa.Pasta_ord, Pessoa.Nome_ord, Pessoa.SeqPessoa")
                      : QStringLiteral("Pessoa.Nome_ord, Pessoa.SeqPessoa");
}

} // namespace

QString SqlClientes(const FiltroClientes &c)
{
    return QStringLiteral("SELECT ") + kColunasCliente + QStringLiteral("FROM Pessoa ") + kJuncoesCliente
           + QStringLiteral("WHERE ") + condicoesCliente(c) + QStringLiteral(" ORDER BY ") + ordemCliente(c);
}

void LigaClientes(store::Query &q, const FiltroClientes &c)
{
    if (c.juridica >= 0)
        q.setParam(QStringLiteral("Juridica"), c.juridica == 1);
    // The name bounds are compared against the Nome_ord columns, so they are bound as
    // store::orderKey of the typed text rather than as the text itself.
    if (!c.deNome.isEmpty())
        q.setParam(QStringLiteral("DeNome"), store::orderKey(c.deNome));
    if (!c.ateNome.isEmpty())
        q.setParam(QStringLiteral("AteNome"), store::orderKey(c.ateNome));
    if (c.pessoa >= 0)
        q.setParam(QStringLiteral("SeqPessoa"), c.pessoa);
}

RestricaoSessao RestricaoSessao::DaSessao()
{
    RestricaoSessao r;
    // The user restriction applies unless the session is a supervisor or may see other users'
    // processes. The area restriction applies unless other areas are allowed.
    if (!Sessao->Supervisor && !Sessao->OutrosProcessos)
        r.usuario = Sessao->UsuarioAtual;
    if (!Sessao->OutrasAreas)
        r.area = int(Sessao->AreaUsuario);
    return r;
}

QString SqlClientesProcessos(const FiltroClientes &c, const FiltroProcessos *f, const RestricaoSessao &r,
                             bool procPorPasta)
{
    // The join through ProcAux yields one row per client and process pair. The catalog joins are
    // those of SqlProcesso with their leading FROM cut, all LEFT joins.
    QString sql = QStringLiteral("SELECT ") + kColunasCliente + QStringLiteral(", ") + ColunasProcesso()
                  + QStringLiteral("FROM Pessoa ") + kJuncoesCliente
                  + QStringLiteral("INNER JOIN ProcAux ON ProcAux.SeqPessoa = Pessoa.SeqPessoa INNER JOIN Processo ON "
                                   "Processo.SeqProcesso = ProcAux.SeqProcesso ")
                  + JuncoesProcesso(-1).mid(QStringLiteral("FROM Processo ").size()) + QStringLiteral("WHERE ")
                  + condicoesCliente(c);
    if (f)
        sql += QStringLiteral(" AND ") + CondicoesProcesso(*f);
    if (r.usuario >= 0)
        sql += QStringLiteral(" AND (Processo.SeqUsuario = :RestUsuario)");
    if (r.area >= 0)
        sql += QStringLiteral(" AND (Processo.SeqArea = :RestArea)");
    return sql + QStringLiteral(" ORDER BY ") + ordemCliente(c)
           + (procPorPasta ? QStringLiteral(", Processo.Pasta, Processo.NroProcesso_ord")
                           : QStringLiteral(", Processo.NroProcesso_ord, Processo.SeqProcesso"));
}

void LigaClientesProcessos(store::Query &q, const FiltroClientes &c, const FiltroProcessos *f,
                           const RestricaoSessao &r)
{
    LigaClientes(q, c);
    // Without a process filter no Morto or catalog parameters exist, but the head-client subquery
    // in ColunasProcesso still needs :MarcaCabeca.
    if (f)
        LigaFiltro(q, *f);
    else
        q.setParam(QStringLiteral("MarcaCabeca"), kMarcaCabeca);
    if (r.usuario >= 0)
        q.setParam(QStringLiteral("RestUsuario"), r.usuario);
    if (r.area >= 0)
        q.setParam(QStringLiteral("RestArea"), r.area);
}

QString SqlAndamentos(bool comPeriodo)
{
    // Only entries with a non-empty description are listed, newest first; entries on the same date
    // are ordered by SeqAgenda descending.
    return QStringLiteral("SELECT Agenda.SeqProcesso, Agenda.SeqAgenda, Agenda.SeqUsuario, Agenda.SeqProcedi, "
                          "Agenda.DataAndam, Agenda.HoraAndam, Agenda.DataPautaPessoal, Agenda.HoraPautaPessoal, "
                          "Agenda.Descricao, Agenda.Tipo, Agenda.ObsPessoal, Procedim.Descricao AS DescProcedimento "
                          "FROM Agenda LEFT JOIN Procedim ON Procedim.SeqProcedimento = Agenda.SeqProcedi "
                          "WHERE Agenda.SeqProcesso = :SeqProcesso AND Agenda.Descricao IS NOT NULL "
                          "AND Agenda.Descricao <> '' ")
           + (comPeriodo ? QStringLiteral("AND Agenda.DataAndam >= :DataI AND Agenda.DataAndam <= :DataF ")
                         : QString())
           + QStringLiteral("ORDER BY Agenda.DataAndam DESC, Agenda.SeqAgenda DESC");
}

QString SqlAniversarios()
{
    return QStringLiteral("SELECT Pessoa.SeqPessoa, Pessoa.Nome, Pessoa.Cidade, Pessoa.Endereco, Pessoa.UF, "
                          "Pessoa.CEP, Fisica.DDD, Fisica.Fone1, Fisica.Fone2, Fisica.Aniv "
                          "FROM Pessoa INNER JOIN Fisica ON Pessoa.SeqPessoa = Fisica.SeqPessoa "
                          "WHERE Fisica.Aniv >= :AnivIni AND Fisica.Aniv <= :AnivFim "
                          "ORDER BY Fisica.Aniv, Pessoa.Nome_ord");
}

QDate DiaMes1992(const QString &ddmm)
{
    bool okD = false, okM = false;
    // The day is read from characters 0–1 and the month from 3–4, so "05/11" gives day 5 and month
    // 11; non-numeric parts give an invalid date.
    const int dia = ddmm.mid(0, 2).trimmed().toInt(&okD), mes = ddmm.mid(3, 2).trimmed().toInt(&okM);
    if (!okD || !okM)
        return {};
    // 1992 is a leap year, so 29/02 gives a valid date. Out-of-range values such as 31/02 give an
    // invalid QDate.
    return QDate(1992, mes, dia);
}

QString DiaMesAbreviado(const QDate &d)
{
    static const char *const kMeses[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                         "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    if (!d.isValid())
        return {};
    // The day is zero-padded to two digits and followed by the month's abbreviation, so the fifth
    // of November gives "05/Nov".
    return QStringLiteral("%1/").arg(d.day(), 2, 10, QLatin1Char('0')) + QString::fromLatin1(kMeses[d.month() - 1]);
}

} // namespace tvx
