// The tables of Tarvex, declared once as data. The store generates the DDL
// for each engine from this declaration and converts values by its column types.
#include "data/esquema.h"

#include "store/textsearch.h"

#include <utility>

namespace tvx {

using namespace store;

// ---------------------------------------------------------------------------
// Declaration helpers.

namespace {

// Text widths shared by columns whose values are copied into one another
// (client, office and court addresses, defaults), so a copy never truncates.
constexpr int kName = 60;     // names of people, companies, courthouses
constexpr int kAddr = 60;     // street addresses
constexpr int kCity = 40;
constexpr int kUF = 2;        // state code
constexpr int kCep = 12;
constexpr int kCountry = 30;
constexpr int kDDD = 5;       // area code, room for "(011)"
constexpr int kPhone = 20;
constexpr int kEmail = 80;
constexpr int kDoc = 20;      // RG, OAB, IE, CCM, CTPS and similar registrations
constexpr int kCpf = 14;      // 999.999.999-99
constexpr int kCgc = 18;      // 99.999.999/9999-99
constexpr int kDescr = 60;    // catalog descriptions
// Processo and ProcAux both use this width for NroProcesso, and AtualizaProcAux copies the number
// from one into the other.
constexpr int kNroProc = 40;
// Processo and Pessoa both size their Pasta column with this.
constexpr int kPasta = 20;

// Each helper builds a ColumnDef of one store type from a name alone; only text also takes a
// width.
ColumnDef autoInc(const char *n) { return {n, ColType::AutoInc}; }
ColumnDef integer(const char *n) { return {n, ColType::Integer}; }
ColumnDef smallInt(const char *n) { return {n, ColType::SmallInt}; }
ColumnDef num(const char *n) { return {n, ColType::Number}; }
ColumnDef money(const char *n) { return {n, ColType::Currency}; }
ColumnDef logical(const char *n) { return {n, ColType::Logical}; }
ColumnDef date(const char *n) { return {n, ColType::Date}; }
ColumnDef time(const char *n) { return {n, ColType::Time}; }
ColumnDef text(const char *n, int width) { return {n, ColType::Text, width}; }
ColumnDef memo(const char *n) { return {n, ColType::Memo}; }
ColumnDef graphic(const char *n) { return {n, ColType::Graphic}; }

// Index on ascending columns; only primary keys are unique.
IndexDef idx(const char *name, const QStringList &cols)
{
    // IndexColumn's second field false means ascending; agendaProcData below passes true for its
    // newest-first DataAndam.
    IndexDef ix{name, {}, false};
    for (const QString &c : cols)
        ix.columns.append(IndexColumn{c, false});
    return ix;
}

// Indexes and seed rows default to empty. Each seed row is a list of texts in column order, which
// the store converts by column type; a shorter row, such as kLinhaBranca's {"0"}, fills only its
// leading columns.
TableDef table(const char *name, QList<ColumnDef> columns, QStringList primaryKey,
               QList<IndexDef> indexes = {}, QList<QStringList> seedRows = {})
{
    TableDef t;
    t.name = name;
    t.columns = std::move(columns);
    t.primaryKey = std::move(primaryKey);
    t.indexes = std::move(indexes);
    t.seedRows = std::move(seedRows);
    return t;
}

// The blank row of a catalog (its name empty: "not informed") is created
// with the table, under key 0, which no counter or autoincrement ever issues,
// so start-up finds it instead of inserting it.
const QList<QStringList> kLinhaBranca = {{"0"}};

// The six catalogs that are a key and a description.
TableDef descrCatalog(const char *name, const char *key)
{
    // Each of these tables gets the same shape: an autoincrement key, a kDescr-wide Descricao with
    // a non-unique index for look-ups by name, and the blank row 0.
    return table(
        name,
        {autoInc(key), text("Descricao", kDescr)},
        {key},
        {idx("indDescr", {"Descricao"})},
        kLinhaBranca
    );
}

// Single-row counter tables. The rows carry no key of their own, so a constant
// Seq is added to give the row something to be locked and updated by, and the
// row is seeded so issuing never has to create it.
TableDef counter(const char *name, const char *column)
{
    // Seeded as Seq 1 with the counter column at 0. Seq is the primary key, so a second row with
    // Seq 1 cannot be added and the seeded row stays the only one.
    return table(
        name,
        {integer("Seq"), num(column)},
        {"Seq"},
        {}, {{"1", "0"}}
    );
}

// Report header, footer and office address columns, shared by Config and its
// sample copy Config2.
QList<ColumnDef> officeAddressColumns()
{
    // One shared list, so Config and Config2 cannot differ in widths. Config places it before
    // Logotipo and Config2 after, so their column orders differ.
    return {
        text("NomeCorresp", kName), text("EnderCorresp", kAddr), text("CidadeCorresp", kCity),
        text("UFCorresp", kUF), text("CEPCorresp", kCep), text("DDD", kDDD),
        text("Fone", kPhone), text("Fax", kPhone), text("Email", kEmail),
    };
}

QList<ColumnDef> headerColumns()
{
    // Header and footer each get a presence flag, a memo text, bold, italic and underline flags, a
    // size, a colour, a font name of up to 60 characters and a one-character alignment.
    return {
        logical("TemCabec"), logical("TemRodape"),
        memo("Cabec"), memo("Rodape"),
        logical("CabecNegrito"), logical("CabecItalico"), logical("CabecSublinhado"),
        logical("RodapeNegrito"), logical("RodapeItalico"), logical("RodapeSublinhado"),
        num("CabecSize"), num("CabecColor"), num("RodapeSize"), num("RodapeColor"),
        text("CabecFonte", 60), text("CabecAlign", 1),
        text("RodapeFonte", 60), text("RodapeAlign", 1),
    };
}

Schema buildSchema()
{
    Schema s;
    // 2: the full-text index of the progress entries.
    s.version = 2;
    // t is a reference to s.tables, so each << below appends to the schema itself, in the order
    // written.
    QList<TableDef> &t = s.tables;

    // SeqProcesso is num, not autoincrement: its values come from ProximoSeqProcesso and the
    // IDProcesso counter. The integer Seq columns carry catalog keys, where 0 is the blank row.
    t << table(
        "Processo",
        {
            num("SeqProcesso"), text("NroProcesso", kNroProc), text("Pasta", kPasta),
            date("Distribuida"), logical("Autor"), text("AutorReu", 100),
            text("Contato", kName), logical("Morto"), memo("Obs"), money("ValorCausa"),
            num("SeqIndice"), integer("SeqUsuario"), integer("SeqArea"),
            integer("SeqNatureza"), integer("SeqAssunto"), integer("SeqRito"),
            integer("SeqForum"), integer("SeqVara"), integer("SeqContraria"),
            integer("SeqAdvContraria"),
        },
        {"SeqProcesso"},
        // NroProcesso is unique only case-insensitively, which the process
        // screen checks itself; the index just serves look-ups.
        {
            idx("indUsuario", {"SeqUsuario"}),
            idx("indIndice", {"SeqIndice"}),
            idx("indNroProc", {"NroProcesso"}),
        }
    );

    // One row per client of a process, keyed by the pair. NroProcesso and Morto repeat the process
    // row's values, kept in step by AtualizaProcAux, so indPessoaNroProc can list a client's
    // processes by number without reading Processo.
    t << table(
        "ProcAux",
        {
            num("SeqProcesso"), num("SeqPessoa"), text("Cabeca", 1),
            text("NroProcesso", kNroProc), logical("Morto"),
        },
        {"SeqProcesso", "SeqPessoa"},
        {
            idx("indPessoa", {"SeqPessoa"}),
            idx("indPessoaNroProc", {"SeqPessoa", "NroProcesso"}),
        }
    );

    // Keyed by the attached process itself, so a process has at most one Apenso row. ApensoPai and
    // Origem are indexed, and both are checked by the delete restrictions below.
    t << table(
        "Apenso",
        {num("SeqProcesso"), num("ApensoPai"), num("Origem")},
        {"SeqProcesso"},
        {idx("indPai", {"ApensoPai"}), idx("indOrigem", {"Origem"})}
    );

    // Ties a progress entry, SeqAge, to a process and a date. GravaProcAnd, ApagaProcAnd and
    // DesligaProcAnd maintain it, and indAge finds an entry's rows when it is removed or unlinked.
    t << table(
        "ProcAnd",
        {
            autoInc("Seq"), num("SeqProcesso"), integer("SeqAge"), date("Data"),
            text("Gerou", 3),
        },
        {"Seq"},
        {
            idx("indProcData", {"SeqProcesso", "Data"}),
            idx("indAge", {"SeqAge"}),
        }
    );

    // Latest progress entry first within a process: the report of processes
    // without recent entries reads only the first row of each.
    IndexDef agendaProcData{"indProcData", {{"SeqProcesso", false}, {"DataAndam", true}}, false};
    // SeqAgenda is the value that UsuAge and ProcAnd carry as SeqAge. indUsuDataTipo and
    // indUsuData read one user's personal diary by DataPautaPessoal.
    t << table(
        "Agenda",
        {
            autoInc("SeqAgenda"), num("SeqProcesso"), integer("SeqProcedi"),
            date("DataAndam"), time("HoraAndam"), memo("Descricao"), smallInt("Tipo"),
            integer("SeqUsuario"), date("DataPautaPessoal"), time("HoraPautaPessoal"),
            memo("ObsPessoal"), logical("AvisarAntes"), date("DataAviso"), time("HoraAviso"),
            logical("ControlarExecucao"), logical("JaAvisouAntes"), logical("JaExecutou"),
            logical("JaAvisouExecucao"),
        },
        {"SeqAgenda"},
        {
            idx("indProcAndam", {"SeqProcesso"}),
            agendaProcData,
            idx("indUsuDataTipo", {"SeqUsuario", "DataPautaPessoal", "Tipo"}),
            idx("indProcedi", {"SeqProcedi"}),
            idx("indDataPauta", {"DataPautaPessoal"}),
            idx("indUsuData", {"SeqUsuario", "DataPautaPessoal"}),
        }
    );

    // The per-user diary lines of an entry, indexed by user, day and hour so a user's day reads in
    // time order. indAge lets RemoveUsuAge find an entry's lines.
    t << table(
        "UsuAge",
        {
            autoInc("Seq"), integer("SeqUsuario"), integer("SeqAge"), date("Data"), time("Hora"),
        },
        {"Seq"},
        {
            idx("indUsuData", {"SeqUsuario", "Data", "Hora"}),
            idx("indAge", {"SeqAge"}),
        }
    );

    // Marks a user's day as having diary entries. The composite key allows one mark per user and
    // day, which marcaDia and desmarcaDiaVazio add and remove.
    t << table(
        "DataAgenda",
        {integer("SeqUsuario"), date("Data")},
        {"SeqUsuario", "Data"}
    );

    // The columns common to every client. Fisica and Juridica share its SeqPessoa key, and the
    // Juridica flag here is what FiltraJuridica filters on.
    t << table(
        "Pessoa",
        {
            num("SeqPessoa"), text("Nome", kName), logical("Juridica"), text("Pasta", kPasta),
            date("DataEntrada"), text("Endereco", kAddr), text("Cidade", kCity),
            text("UF", kUF), text("CEP", kCep), text("Pais", kCountry), text("EMail", kEmail),
            logical("CorrespResid"), memo("Obs"),
        },
        {"SeqPessoa"},
        {idx("indNome", {"Nome"}), idx("indPasta", {"Pasta"})}
    );

    t << table(
        "Fisica",
        {
            num("SeqPessoa"), text("Profissao", 40), text("Nacionalidade", kCountry),
            text("EstCivil", 20), text("RG", kDoc), text("CIC", kCpf), text("CTPS", kDoc),
            date("Aniv"), text("DDD", kDDD), text("Fone1", kPhone), text("Fone2", kPhone),
            text("Firma", kName), text("Cargo", 40),
            text("EnderFirma", kAddr), text("CidadeFirma", kCity), text("UFFirma", kUF),
            text("CEPFirma", kCep), text("PaisFirma", kCountry),
            text("DDDFirma", kDDD), text("Fone1Firma", kPhone), text("Fone2Firma", kPhone),
            text("FaxFirma", kPhone),
        },
        {"SeqPessoa"}
    );

    t << table(
        "Juridica",
        {
            num("SeqPessoa"), text("CGC", kCgc), text("IE", kDoc), text("CCM", kDoc),
            text("Fantasia", kName), text("ObjSocial", 100),
            text("DDD", kDDD), text("Fone1", kPhone), text("Fone2", kPhone), text("Fone3", kPhone),
            text("Ramal1", 10), text("Ramal2", 10), text("Ramal3", 10),
            text("Contato1", kName), text("Contato2", kName), text("Contato3", kName),
            text("Fax", kPhone), text("Representante", kName),
            text("CICRepres", kCpf), text("RGRepres", kDoc), text("NacioRepres", kCountry),
            text("FuncaoRepres", 40),
            text("EnderRepres", kAddr), text("CidadeRepres", kCity), text("UFRepres", kUF),
            text("CEPRepres", kCep), text("PaisRepres", kCountry),
            text("DDDRepres", kDDD), text("Fone1Repres", kPhone), text("Fone2Repres", kPhone),
        },
        {"SeqPessoa"}
    );

    // SeqPessoa and SeqProcesso are issued from these two counters, not by autoincrement.
    t << counter("IDPessoa", "NextID");
    t << counter("IDProcesso", "NextID");

    // Like the catalogs, it is seeded with the blank row 0. Senha holds a hash string of up to 128
    // characters.
    t << table(
        "Usuario",
        {
            autoInc("SeqUsuario"), text("Nome", kName),
            text("Senha", 128),  // an Argon2id hash string
            text("Cargo", 40), text("OAB", kDoc), text("CPF", kCpf),
            text("Endereco", kAddr), text("Cidade", kCity), text("UF", kUF), text("CEP", kCep),
            text("DDD", kDDD), text("Fone", kPhone), text("Fax", kPhone), memo("OBS"),
            money("Honorarios"), num("SeqArea"),
            logical("Supervisor"), logical("Auditoria"),
            logical("Editar"), logical("Adicionar"), logical("Apagar"), logical("Imprimir"),
            logical("OutrosProcessos"), logical("OutrasAgendas"), logical("OutrosHonorarios"),
            logical("OutrasAreas"),
            logical("TelaProcAnd"), logical("TelaPessoa"), logical("TelaContaCor"),
            logical("TelaHonor"), logical("TelaIndice"), logical("TelaPContra"),
            logical("TelaAdvContra"), logical("TelaNatAsRitPro"), logical("TelaForVar"),
            logical("TelaUsu"), logical("TelaConfig"), logical("Tela12"),
        },
        {"SeqUsuario"},
        {idx("indNomeUsu", {"Nome"})},
        kLinhaBranca
    );

    t << descrCatalog("Area", "SeqArea");
    t << descrCatalog("Natureza", "SeqNatureza");
    t << descrCatalog("Assunto", "SeqAssunto");
    t << descrCatalog("Rito", "SeqRito");
    t << descrCatalog("Vara", "SeqVara");

    // Kept out of descrCatalog because a court also has an address and phones, but it still gets
    // the blank row 0 and a name index.
    t << table(
        "Forum",
        {
            autoInc("SeqForum"), text("Nome", kName), text("Endereco", kAddr),
            text("Cidade", kCity), text("UF", kUF), text("CEP", kCep), text("DDD", kDDD),
            text("Telefone", kPhone), text("Fax", kPhone), memo("Obs"),
        },
        {"SeqForum"},
        {idx("indNome", {"Nome"})},
        kLinhaBranca
    );

    // The sixth descrCatalog; its key column is named SeqProcedimento, while Agenda names its own
    // column SeqProcedi.
    t << descrCatalog("Procedim", "SeqProcedimento");

    // The opposing parties: an autoincrement key, address and phone columns, a name index and the
    // blank row 0.
    t << table(
        "contra",
        {
            autoInc("Seqcontrario"), text("Nome", kName), text("Endereco", kAddr),
            text("Cidade", kCity), text("UF", kUF), text("CEP", kCep), text("DDD", kDDD),
            text("Fone1", kPhone), text("Fone2", kPhone), text("Fax", kPhone),
        },
        {"Seqcontrario"},
        {idx("indNome", {"Nome"})},
        kLinhaBranca
    );

    t << table(
        "AdvContr",
        {
            autoInc("SeqAdvContra"), text("NomeAdv", kName), text("OABAdv", kDoc),
            text("DDDAdv", kDDD), text("FoneAdv", kPhone), text("FaxAdv", kPhone),
        },
        {"SeqAdvContra"},
        {idx("indNomeAdv", {"NomeAdv"})},
        kLinhaBranca
    );

    // The key is num, not autoincrement, yet row 0 is still seeded.
    t << table(
        "Indice",
        {
            num("SeqIndice"), text("Descricao", kDescr), text("Diario", 1),
            text("Percentual", 1),
        },
        {"SeqIndice"},
        {idx("indDescrInd", {"Descricao"})},
        kLinhaBranca
    );

    // Daily values, one per index and date by the composite key.
    t << table(
        "IndiceD",
        {num("SeqIndice"), date("Data"), num("Correcao")},
        {"SeqIndice", "Data"}
    );

    // Monthly values, one per index, year and month by the composite key.
    t << table(
        "IndiceM",
        {num("SeqIndice"), num("Ano"), num("Mes"), num("Correcao")},
        {"SeqIndice", "Ano", "Mes"}
    );

    t << counter("ProxIndice", "ProxInd");

    // Account entries. The Lancamento flag decides whether the report module's Lanc or Deb
    // receives Valor; rows are indexed by client, process and index.
    t << table(
        "Lancamen",
        {
            autoInc("SeqLancamento"), num("SeqPessoa"), num("SeqProcesso"), num("SeqIndice"),
            date("Data"), text("Discriminacao", 100), money("Valor"), logical("Lancamento"),
        },
        {"SeqLancamento"},
        {
            idx("indSeqPessoa", {"SeqPessoa"}),
            idx("indSeqProcesso", {"SeqProcesso"}),
            idx("indIndice", {"SeqIndice"}),
        }
    );

    // Fee rows, indexed by process; the Processo delete restriction below looks them up.
    t << table(
        "Honora",
        {
            autoInc("SeqHonorario"), integer("SeqUsuario"), num("SeqProcesso"), date("Data"),
            smallInt("Tipo"), money("Valor"), num("Percentual"), time("HoraInic"),
            time("HoraFim"), text("Historico", 255), money("Total"),
        },
        {"SeqHonorario"},
        {idx("indSeqProcesso", {"SeqProcesso"})}
    );

    t << table(
        "Atalho",
        {
            autoInc("SeqAtalho"), num("SeqUsuario"), text("Descricao", 60),
            num("TipoAtalho"), num("IDRegistro"), date("DataAtalho"),
        },
        {"SeqAtalho"},
        {idx("indUsuDescr", {"SeqUsuario", "Descricao"})}
    );

    // Audit rows of name, date, time, text and type, indexed by date then time so they read in
    // chronological order.
    t << table(
        "LogTrans",
        {
            autoInc("SeqLog"), text("Nome", kName), date("Data"), time("Hora"),
            text("Transacao", 255), num("TipoTrans"),
        },
        {"SeqLog"},
        {idx("indData", {"Data", "Hora"})}
    );

    // Messages with sender and recipient columns, each indexed so either side's messages can be
    // listed.
    t << table(
        "Correio",
        {
            autoInc("SeqCorreio"), num("SeqOrigem"), num("SeqDestino"), date("DataEnvio"),
            date("DataReceb"), logical("MsgLida"), logical("DelOrigem"), logical("DelDestino"),
            text("Assunto", 100), memo("Mensagem"),
        },
        {"SeqCorreio"},
        {idx("indDestino", {"SeqDestino"}), idx("indOrigem", {"SeqOrigem"})}
    );

    // Holidays, indexed by day then month.
    t << table(
        "Feriado",
        {
            autoInc("SeqFeriado"), num("Dia"), num("Mes"), num("Ano"), logical("Fixo"),
            text("Descricao", kDescr),
        },
        {"SeqFeriado"},
        {idx("indDiaMes", {"Dia", "Mes"})}
    );

    // Config's own columns come first; the shared lists and its later settings are appended below.
    QList<ColumnDef> config = {
        autoInc("SeqConfig"),
        text("CidadeDefault", kCity), text("UFDefault", kUF), text("DDDDefault", kDDD),
        text("PaisDefault", kCountry), num("IndiceDefault"),
    };
    // QList's << takes whole lists and single columns alike, appending each in order.
    config << officeAddressColumns() << graphic("Logotipo") << headerColumns();
    config << logical("ExibirPFisica") << logical("ExibirNome") << logical("ExibirMorto")
           << logical("ExibirDica") << num("TempoAgenda") << num("TempoCorreio")
           << num("NumeroAtalho") << num("DiasBackup") << date("UltimoBackup")
           << date("DataInstal");
    // Unlike the catalogs, Config and Config2 get no seed row.
    t << table("Config", config, {"SeqConfig"});

    QList<ColumnDef> config2 = {autoInc("SeqConfig"), graphic("Logotipo")};
    config2 << officeAddressColumns() << headerColumns();
    t << table("Config2", config2, {"SeqConfig"});

    t << table(
        "Etiqueta",
        {
            autoInc("SeqEtiq"), text("Nome", kName), num("MSup"), num("MEsq"), num("Altura"),
            num("Larg"), num("DVert"), num("DHoriz"), smallInt("NCol"), smallInt("NLin"),
            logical("Matricial"),
        },
        {"SeqEtiq"}
    );

    // Seeded with the 27 state codes and names, so the UF table never starts empty.
    t << table(
        "UF",
        {text("UF", kUF), text("Nome", 40)},
        {"UF"},
        {}, {
            {"AC", "Acre"}, {"AL", "Alagoas"}, {"AP", "Amapá"}, {"AM", "Amazonas"},
            {"BA", "Bahia"}, {"CE", "Ceará"}, {"DF", "Distrito Federal"},
            {"ES", "Espírito Santo"}, {"GO", "Goiás"}, {"MA", "Maranhão"},
            {"MT", "Mato Grosso"}, {"MS", "Mato Grosso do Sul"}, {"MG", "Minas Gerais"},
            {"PA", "Pará"}, {"PB", "Paraíba"}, {"PR", "Paraná"}, {"PE", "Pernambuco"},
            {"PI", "Piauí"}, {"RJ", "Rio de Janeiro"}, {"RN", "Rio Grande do Norte"},
            {"RS", "Rio Grande do Sul"}, {"RO", "Rondônia"}, {"RR", "Roraima"},
            {"SC", "Santa Catarina"}, {"SP", "São Paulo"}, {"SE", "Sergipe"},
            {"TO", "Tocantins"},
        }
    );

    // A process may not be deleted while anything still hangs off it; attached
    // processes count whichever end of the attachment it is.
    for (const char *detail : {"Agenda", "Lancamen", "Honora"})
        s.restrictions << DeleteRestriction{"Processo", "SeqProcesso", detail, "SeqProcesso"};
    // One restriction per Apenso column, so a process is blocked whether it is the attached one,
    // the parent or the origin.
    for (const char *column : {"SeqProcesso", "ApensoPai", "Origem"})
        s.restrictions << DeleteRestriction{"Processo", "SeqProcesso", "Apenso", column};

    return s;
}

} // namespace

const Schema &tarvexSchema()
{
    // Built on the first call only; later calls return the same object.
    static const Schema schema = buildSchema();
    // "Pesquisar andamentos…" looks words up in every entry's text.
    static const bool indices = [] {
        // The lambda runs once, when indices is first initialised, after schema exists. It
        // registers AndamentoBusca over Agenda.Descricao, keyed by SeqAgenda.
        store::declareTextSearch(schema, {QStringLiteral("AndamentoBusca"), QStringLiteral("Agenda"),
                                          QStringLiteral("SeqAgenda"), QStringLiteral("Descricao")});
        return true;
    }();
    // indices exists only for its initialiser's one-time effect.
    Q_UNUSED(indices);
    return schema;
}

// A separate table, built anew on each call and not part of tarvexSchema. Its widths are literal
// values, except UF, which uses the shared kUF.
TableDef tempkTableDef()
{
    return table(
        "Tempk",
        {
            autoInc("Seq"), text("Nome", 45), text("Ender", 45), text("Cidade", 35),
            text("Cep", 12), text("UF", kUF),
        },
        {"Seq"},
        {idx("SeqIndex", {"Seq"})}
    );
}

} // namespace tvx
