/*
 * Describes each of the nine catalog screens as a constant Catalogo and gives each screen class a
 * constructor that hands its description to the grid or form layout. The six catalogs without
 * further fields use the grid layout, while the forum, opposing-lawyer and opposing-party catalogs
 * list fields in campos and use the form layout. Screens keep a reference to their description, so
 * these namespace-level constants outlive every screen. Removal checks come from colunaProcesso,
 * which the data module checks against processes, and from referencias, each looked up by key in
 * its own table.
 */
#include "catalogs/catalogos/catalogos.h"

#include "catalogs/catalogos/relcatalogos.h"
#include "data/sessao.h"

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

// Instantiated once per report class to fit the relatorio pointer. The printing routine calls it
// only after a destination is chosen, so no report exists until then.
template <typename Relatorio> std::unique_ptr<TFRlBase> cria(store::Database &db)
{
    return std::make_unique<Relatorio>(db);
}

// Appends the shared ending of the in-use messages, trailing space included: "Este Rito não será
// removido, pois está sendo utilizado" becomes "... utilizado por algum processo cadastrado. ".
// Procedures write theirs out in full, since progress entries, not processes, use them.
QString usadoPorProcesso(const QString &inicio)
{
    return inicio + u" por algum processo cadastrado. "_s;
}

// Address fields shared by the forum and opposing-party forms and copied into their campos below.
// Each names a configuration key, so a new record starts with that default, read again from the
// configuration row every time a record is added. kUF, as Estado, becomes a lookup on the UF
// table, with a read-only panel shown while browsing.
const CampoCatalogo kCidade{.campo = u"Cidade"_s, .rotulo = u"Cidade"_s, .padraoConfig = u"CidadeDefault"_s};
const CampoCatalogo kUF{.campo = u"UF"_s, .rotulo = u"UF"_s, .tipo = TipoCampo::Estado, .padraoConfig = u"UFDefault"_s};
const CampoCatalogo kDDD{.campo = u"DDD"_s, .rotulo = u"DDD"_s, .padraoConfig = u"DDDDefault"_s};

// A one-line field with no configuration default. The designated initializers follow
// CampoCatalogo's member order, as the language requires.
CampoCatalogo campo(const QString &nome, const QString &rotulo)
{
    return {.campo = nome, .rotulo = rotulo};
}

} // namespace

// With no campos this catalog uses the grid layout. Removal only asks whether some process holds
// the entry in SeqAssunto, since there are no referencias. On saving, the name is trimmed and
// checked for uniqueness, with msgVazio and msgDuplicado as the refusals.
const Catalogo kCatAssunto{
    .tabela = u"Assunto"_s, .chave = u"SeqAssunto"_s, .campoNome = u"Descricao"_s, .indiceNome = u"indDescr"_s,
    .titulo = u"Assuntos"_s, .rotuloNome = u"Descrição"_s, .artigo = u"O"_s, .substantivo = u"assunto"_s,
    .prefixoLog = u"Assunto - "_s,
    .dica = u"Informe os diversos tipos de Assuntos de seus processos. Exemplo: Adicional de insalubridade, "
            "Cheque sem fundo, Isenção de ICMS, etc."_s,
    .msgDuplicado = u"Assunto já cadastrado."_s,
    .msgVazio = u"Entre com a descrição do Assunto."_s,
    .msgEmUso = usadoPorProcesso(u"Este Assunto não será removido, pois está sendo utilizado"_s),
    .colunaProcesso = u"SeqAssunto"_s,
    .branco = &TSessao::BrancoAssunto,
    .relatorio = cria<TFRlAssu>,
};

const Catalogo kCatNatureza{
    .tabela = u"Natureza"_s, .chave = u"SeqNatureza"_s, .campoNome = u"Descricao"_s, .indiceNome = u"indDescr"_s,
    .titulo = u"Naturezas"_s, .rotuloNome = u"Descrição"_s, .artigo = u"A"_s, .substantivo = u"natureza"_s,
    .prefixoLog = u"Natureza - "_s,
    .dica = u"Informe as diversos Naturezas de seus processos. Exemplo: Arrolamento, Inventário, Mandado de "
            "segurança, etc."_s,
    .msgDuplicado = u"Natureza já cadastrada."_s,
    .msgVazio = u"Entre com a descrição da Natureza."_s,
    .msgEmUso = usadoPorProcesso(u"Esta Natureza não será removida, pois está sendo utilizada"_s),
    .colunaProcesso = u"SeqNatureza"_s,
    .branco = &TSessao::BrancoNatureza,
    .relatorio = cria<TFRlNatu>,
};

const Catalogo kCatRito{
    .tabela = u"Rito"_s, .chave = u"SeqRito"_s, .campoNome = u"Descricao"_s, .indiceNome = u"indDescr"_s,
    .titulo = u"Ritos"_s, .rotuloNome = u"Descrição"_s, .artigo = u"O"_s, .substantivo = u"rito"_s,
    .prefixoLog = u"Rito - "_s,
    .dica = u"Informe os diversos tipos de Ritos de seus processos. Exemplo: Especial, Ordinário, Sumário, etc."_s,
    .msgDuplicado = u"Rito já cadastrado."_s,
    .msgVazio = u"Entre com o Rito."_s,
    .msgEmUso = usadoPorProcesso(u"Este Rito não será removido, pois está sendo utilizado"_s),
    .colunaProcesso = u"SeqRito"_s,
    .branco = &TSessao::BrancoRito,
    .relatorio = cria<TFRlRito>,
};

const Catalogo kCatVara{
    .tabela = u"Vara"_s, .chave = u"SeqVara"_s, .campoNome = u"Descricao"_s, .indiceNome = u"indDescr"_s,
    .titulo = u"Varas"_s, .rotuloNome = u"Descrição"_s, .artigo = u"A"_s, .substantivo = u"vara"_s,
    .prefixoLog = u"Vara - "_s,
    .dica = u"Informe as diversas Varas de seus processos. Exemplo: 1a. Cível, 6a. Fazenda Pública, 25a. J.C.J., "
            "etc."_s,
    .msgDuplicado = u"Vara já cadastrada."_s,
    .msgVazio = u"Entre com a Vara."_s,
    .msgEmUso = usadoPorProcesso(u"Esta Vara não será removida, pois está sendo utilizada"_s),
    .colunaProcesso = u"SeqVara"_s,
    .branco = &TSessao::BrancoVara,
    .relatorio = cria<TFRlVara>,
};

// Procedures are referred to by progress entries, not by processes.
const Catalogo kCatProced{
    .tabela = u"Procedim"_s, .chave = u"SeqProcedimento"_s, .campoNome = u"Descricao"_s,
    .indiceNome = u"indDescr"_s, .titulo = u"Procedimentos"_s, .rotuloNome = u"Descrição"_s, .artigo = u"O"_s,
    .substantivo = u"procedimento"_s, .prefixoLog = u"Procedimento - "_s,
    .dica = u"Informe os diversos tipos de Procedimentos utilizados durante o Andamento de um processo. Exemplo: "
            "Citação por edital, Distribuída a petição inicial, Enviado ao TST, etc."_s,
    .msgDuplicado = u"Procedimento já cadastrado."_s,
    .msgVazio = u"Entre com a descrição do Procedimento."_s,
    .msgEmUso = u"Este Procedimento não será removido, pois está sendo utilizado por algum andamento de processo. "_s,
    .referencias = {{.tabela = u"Agenda"_s, .coluna = u"SeqProcedi"_s,
                     .mensagem = u"Este Procedimento não será removido, pois está sendo utilizado por algum "
                                 "andamento de processo. "_s}},
    .branco = &TSessao::BrancoProcedimento,
    .relatorio = cria<TFRlProcedimento>,
};

// An area is also the working area of users.
const Catalogo kCatArea{
    .tabela = u"Area"_s, .chave = u"SeqArea"_s, .campoNome = u"Descricao"_s, .indiceNome = u"indDescr"_s,
    .titulo = u"Áreas"_s, .rotuloNome = u"Descrição"_s, .artigo = u"A"_s, .substantivo = u"área"_s,
    .prefixoLog = u"Área - "_s,
    .dica = u"Informe as diversas Áreas de seus processos. Exemplo: Cível, Trabalhista, Criminal, Tributária, etc."_s,
    .msgDuplicado = u"Área já cadastrada."_s,
    .msgVazio = u"Entre com a descrição da Área."_s,
    .msgEmUso = usadoPorProcesso(u"Esta Área não será removida, pois está sendo utilizada"_s),
    .colunaProcesso = u"SeqArea"_s,
    .referencias = {{.tabela = u"Usuario"_s, .coluna = u"SeqArea"_s,
                     .mensagem = u"Existe algum advogado cadastrado nesta Área, \rportanto ela não será removida."_s}},
    .branco = &TSessao::BrancoArea,
    .relatorio = cria<TFRlArea>,
};

// The form lays out campos in this order below the name. Obs, as Memo, becomes DBMemo1, four lines
// tall, and kUF is what gives this screen its pnlUF.
const Catalogo kCatForum{
    .tabela = u"Forum"_s, .chave = u"SeqForum"_s, .campoNome = u"Nome"_s, .indiceNome = u"indNome"_s,
    .titulo = u"Fóruns"_s, .rotuloNome = u"Nome"_s, .artigo = u"O"_s, .substantivo = u"fórum"_s,
    .prefixoLog = u"Fórum - "_s,
    .dica = u"Informe os diversos Fóruns de seus processos. Exemplo: Central - João Mendes, Guarulhos, etc."_s,
    .msgDuplicado = u"Fórum já cadastrado."_s,
    .msgVazio = u"Entre com o nome do Fórum."_s,
    .msgEmUso = usadoPorProcesso(u"Este Fórum não será removido, pois está sendo utilizado"_s),
    .colunaProcesso = u"SeqForum"_s,
    .branco = &TSessao::BrancoForum,
    .campos = {campo(u"Endereco"_s, u"Endereço"_s), kCidade, kUF, campo(u"CEP"_s, u"CEP"_s), kDDD,
               campo(u"Telefone"_s, u"Telefone"_s), campo(u"Fax"_s, u"Fax"_s),
               {.campo = u"Obs"_s, .rotulo = u"Observações"_s, .tipo = TipoCampo::Memo}},
    .relatorio = cria<TFRlForum>,
};

// The key column is SeqAdvContra, while Processo refers to the entry through SeqAdvContraria.
// DDDAdv takes the same DDDDefault as kDDD under another column name. With no Estado field, pnlUF
// stays null and the form skips the state panel.
const Catalogo kCatAdvContra{
    .tabela = u"AdvContr"_s, .chave = u"SeqAdvContra"_s, .campoNome = u"NomeAdv"_s, .indiceNome = u"indNomeAdv"_s,
    .titulo = u"Advogados da Parte Contrária"_s, .rotuloNome = u"Nome"_s, .artigo = u"O"_s,
    .substantivo = u"advogado"_s, .prefixoLog = u"Adv. da Parte Contrária - "_s,
    .dica = u"Informe os Advogados que irão representar as partes contrárias dos processos de seus clientes."_s,
    .msgDuplicado = u"Advogado já cadastrado."_s,
    .msgVazio = u"Entre com o nome do Advogado."_s,
    .msgEmUso = usadoPorProcesso(u"Este Advogado não será removido, pois está sendo utilizado"_s),
    .colunaProcesso = u"SeqAdvContraria"_s,
    .branco = &TSessao::BrancoAdvContraria,
    .campos = {campo(u"OABAdv"_s, u"OAB"_s),
               {.campo = u"DDDAdv"_s, .rotulo = u"DDD"_s, .padraoConfig = u"DDDDefault"_s},
               campo(u"FoneAdv"_s, u"Telefone"_s), campo(u"FaxAdv"_s, u"Fax"_s)},
    .relatorio = cria<TFRlAdv>,
};

// Names are used as they stand, case included: table contra, key Seqcontrario, Processo column
// SeqContraria. The address fields match the forum's, with two phones in place of one and no memo.
const Catalogo kCatPContra{
    .tabela = u"contra"_s, .chave = u"Seqcontrario"_s, .campoNome = u"Nome"_s, .indiceNome = u"indNome"_s,
    .titulo = u"Partes Contrárias"_s, .rotuloNome = u"Nome"_s, .artigo = u"A"_s, .substantivo = u"parte contrária"_s,
    .prefixoLog = u"Parte Contrária - "_s,
    .dica = u"Informe as Partes Contrárias dos processos de seus clientes."_s,
    .msgDuplicado = u"Parte Contrária já cadastrada."_s,
    .msgVazio = u"Entre com o nome da Parte Contrária."_s,
    .msgEmUso = usadoPorProcesso(u"Esta Parte Contrária não será removida, pois está sendo utilizada"_s),
    .colunaProcesso = u"SeqContraria"_s,
    .branco = &TSessao::BrancoContraria,
    .campos = {campo(u"Endereco"_s, u"Endereço"_s), kCidade, kUF, campo(u"CEP"_s, u"CEP"_s), kDDD,
               campo(u"Fone1"_s, u"Telefone 1"_s), campo(u"Fone2"_s, u"Telefone 2"_s), campo(u"Fax"_s, u"Fax"_s)},
    .relatorio = cria<TFRlContra>,
};

// The named table reference binds only after the base constructor has run, so it cannot be used
// during it. It refers to the record screen's table, already filtered to non-blank names in name
// order. Grid screens do not open their tables here; that waits for abreTabelas.
TFmAssuntos::TFmAssuntos(store::Database &db, QWidget *parent)
    : TFmCatalogoGrade(db, kCatAssunto, parent), tblAssunto(tabela())
{
}

TFmNatureza::TFmNatureza(store::Database &db, QWidget *parent)
    : TFmCatalogoGrade(db, kCatNatureza, parent), tblNatureza(tabela())
{
}

TFmRito::TFmRito(store::Database &db, QWidget *parent) : TFmCatalogoGrade(db, kCatRito, parent), tblRito(tabela()) {}

TFmVara::TFmVara(store::Database &db, QWidget *parent) : TFmCatalogoGrade(db, kCatVara, parent), tblVara(tabela()) {}

TFmProced::TFmProced(store::Database &db, QWidget *parent)
    : TFmCatalogoGrade(db, kCatProced, parent), tblProced(tabela())
{
}

TFmArea::TFmArea(store::Database &db, QWidget *parent) : TFmCatalogoGrade(db, kCatArea, parent), tblArea(tabela()) {}

// Before tblForum is bound, the form base constructor has already opened the tables, filled the
// name list and shown the current record.
TFmForum::TFmForum(store::Database &db, QWidget *parent)
    : TFmCatalogoFicha(db, kCatForum, parent), tblForum(tabela())
{
}

TFmAdvContra::TFmAdvContra(store::Database &db, QWidget *parent)
    : TFmCatalogoFicha(db, kCatAdvContra, parent), tblAdvContra(tabela())
{
}

TFmPContra::TFmPContra(store::Database &db, QWidget *parent)
    : TFmCatalogoFicha(db, kCatPContra, parent), tblContra(tabela())
{
}

} // namespace tvx
