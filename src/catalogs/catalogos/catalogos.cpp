#include "catalogs/catalogos/catalogos.h"

#include "catalogs/catalogos/relcatalogos.h"
#include "data/sessao.h"

namespace tvx {

namespace {

template <typename Relatorio> std::unique_ptr<TFRlBase> cria(store::Database &db)
{
    return std::make_unique<Relatorio>(db);
}

const QString kDescricao = QStringLiteral("Descricao");
const QString kIndDescr = QStringLiteral("indDescr");
const QString kIndNome = QStringLiteral("indNome");

QString usadoPorProcesso(const char *inicio)
{
    return QString::fromUtf8(inicio) + QStringLiteral(" por algum processo cadastrado. ");
}

const CampoCatalogo kCidade{QStringLiteral("Cidade"), QStringLiteral("Cidade"), TipoCampo::Linha,
                            QStringLiteral("CidadeDefault")};
const CampoCatalogo kUF{QStringLiteral("UF"), QStringLiteral("UF"), TipoCampo::Estado, QStringLiteral("UFDefault")};
const CampoCatalogo kDDD{QStringLiteral("DDD"), QStringLiteral("DDD"), TipoCampo::Linha, QStringLiteral("DDDDefault")};

CampoCatalogo campo(const char *nome, const char *rotulo)
{
    return {QString::fromUtf8(nome), QString::fromUtf8(rotulo), TipoCampo::Linha, {}};
}

} // namespace

// clang-format off
const Catalogo kCatAssunto{
    QStringLiteral("Assunto"), QStringLiteral("SeqAssunto"), kDescricao, kIndDescr,
    QStringLiteral("Assuntos"), QStringLiteral("Descrição"), QStringLiteral("O"), QStringLiteral("assunto"),
    QStringLiteral("Assunto - "),
    QStringLiteral("Informe os diversos tipos de Assuntos de seus processos. Exemplo: Adicional de insalubridade, "
                   "Cheque sem fundo, Isenção de ICMS, etc."),
    QStringLiteral("Assunto já cadastrado."), QStringLiteral("Entre com a descrição do Assunto."),
    usadoPorProcesso("Este Assunto não será removido, pois está sendo utilizado"),
    QStringLiteral("SeqAssunto"), {}, &TSessao::BrancoAssunto, false, {}, cria<TFRlAssu>};

const Catalogo kCatNatureza{
    QStringLiteral("Natureza"), QStringLiteral("SeqNatureza"), kDescricao, kIndDescr,
    QStringLiteral("Naturezas"), QStringLiteral("Descrição"), QStringLiteral("A"), QStringLiteral("natureza"),
    QStringLiteral("Natureza - "),
    QStringLiteral("Informe as diversos Naturezas de seus processos. Exemplo: Arrolamento, Inventário, Mandado de "
                   "segurança, etc."),
    QStringLiteral("Natureza já cadastrada."), QStringLiteral("Entre com a descrição da Natureza."),
    usadoPorProcesso("Esta Natureza não será removida, pois está sendo utilizada"),
    QStringLiteral("SeqNatureza"), {}, &TSessao::BrancoNatureza, false, {}, cria<TFRlNatu>};

const Catalogo kCatRito{
    QStringLiteral("Rito"), QStringLiteral("SeqRito"), kDescricao, kIndDescr,
    QStringLiteral("Ritos"), QStringLiteral("Descrição"), QStringLiteral("O"), QStringLiteral("rito"),
    QStringLiteral("Rito - "),
    QStringLiteral("Informe os diversos tipos de Ritos de seus processos. Exemplo: Especial, Ordinário, Sumário, etc."),
    QStringLiteral("Rito já cadastrado."), QStringLiteral("Entre com o Rito."),
    usadoPorProcesso("Este Rito não será removido, pois está sendo utilizado"),
    QStringLiteral("SeqRito"), {}, &TSessao::BrancoRito, false, {}, cria<TFRlRito>};

const Catalogo kCatVara{
    QStringLiteral("Vara"), QStringLiteral("SeqVara"), kDescricao, kIndDescr,
    QStringLiteral("Varas"), QStringLiteral("Descrição"), QStringLiteral("A"), QStringLiteral("vara"),
    QStringLiteral("Vara - "),
    QStringLiteral("Informe as diversas Varas de seus processos. Exemplo: 1a. Cível, 6a. Fazenda Pública, 25a. J.C.J., "
                   "etc."),
    QStringLiteral("Vara já cadastrada."), QStringLiteral("Entre com a Vara."),
    usadoPorProcesso("Esta Vara não será removida, pois está sendo utilizada"),
    QStringLiteral("SeqVara"), {}, &TSessao::BrancoVara, false, {}, cria<TFRlVara>};

// Procedures are referred to by progress entries, not by processes.
const Catalogo kCatProced{
    QStringLiteral("Procedim"), QStringLiteral("SeqProcedimento"), kDescricao, kIndDescr,
    QStringLiteral("Procedimentos"), QStringLiteral("Descrição"), QStringLiteral("O"), QStringLiteral("procedimento"),
    QStringLiteral("Procedimento - "),
    QStringLiteral("Informe os diversos tipos de Procedimentos utilizados durante o Andamento de um processo. Exemplo: "
                   "Citação por edital, Distribuída a petição inicial, Enviado ao TST, etc."),
    QStringLiteral("Procedimento já cadastrado."), QStringLiteral("Entre com a descrição do Procedimento."),
    QStringLiteral("Este Procedimento não será removido, pois está sendo utilizado por algum andamento de processo. "),
    {},
    {{QStringLiteral("Agenda"), QStringLiteral("SeqProcedi"),
      QStringLiteral("Este Procedimento não será removido, pois está sendo utilizado por algum andamento de processo. ")}},
    &TSessao::BrancoProcedimento, false, {}, cria<TFRlProcedimento>};

// An area is also the working area of users.
const Catalogo kCatArea{
    QStringLiteral("Area"), QStringLiteral("SeqArea"), kDescricao, kIndDescr,
    QStringLiteral("Áreas"), QStringLiteral("Descrição"), QStringLiteral("A"), QStringLiteral("área"),
    QStringLiteral("Área - "),
    QStringLiteral("Informe as diversas Áreas de seus processos. Exemplo: Cível, Trabalhista, Criminal, Tributária, etc."),
    QStringLiteral("Área já cadastrada."), QStringLiteral("Entre com a descrição da Área."),
    usadoPorProcesso("Esta Área não será removida, pois está sendo utilizada"),
    QStringLiteral("SeqArea"),
    {{QStringLiteral("Usuario"), QStringLiteral("SeqArea"),
      QStringLiteral("Existe algum advogado cadastrado nesta Área, \rportanto ela não será removida.")}},
    &TSessao::BrancoArea, false, {}, cria<TFRlArea>};

const Catalogo kCatForum{
    QStringLiteral("Forum"), QStringLiteral("SeqForum"), QStringLiteral("Nome"), kIndNome,
    QStringLiteral("Fóruns"), QStringLiteral("Nome"), QStringLiteral("O"), QStringLiteral("fórum"),
    QStringLiteral("Fórum - "),
    QStringLiteral("Informe os diversos Fóruns de seus processos. Exemplo: Central - João Mendes, Guarulhos, etc."),
    QStringLiteral("Fórum já cadastrado."), QStringLiteral("Entre com o nome do Fórum."),
    usadoPorProcesso("Este Fórum não será removido, pois está sendo utilizado"),
    QStringLiteral("SeqForum"), {}, &TSessao::BrancoForum, false,
    {campo("Endereco", "Endereço"), kCidade, kUF, campo("CEP", "CEP"), kDDD, campo("Telefone", "Telefone"),
     campo("Fax", "Fax"), {QStringLiteral("Obs"), QStringLiteral("Observações"), TipoCampo::Memo, {}}},
    cria<TFRlForum>};

const Catalogo kCatAdvContra{
    QStringLiteral("AdvContr"), QStringLiteral("SeqAdvContra"), QStringLiteral("NomeAdv"), QStringLiteral("indNomeAdv"),
    QStringLiteral("Advogados da Parte Contrária"), QStringLiteral("Nome"), QStringLiteral("O"),
    QStringLiteral("advogado"), QStringLiteral("Adv. da Parte Contrária - "),
    QStringLiteral("Informe os Advogados que irão representar as partes contrárias dos processos de seus clientes."),
    QStringLiteral("Advogado já cadastrado."), QStringLiteral("Entre com o nome do Advogado."),
    usadoPorProcesso("Este Advogado não será removido, pois está sendo utilizado"),
    QStringLiteral("SeqAdvContraria"), {}, &TSessao::BrancoAdvContraria, true,
    {campo("OABAdv", "OAB"), {QStringLiteral("DDDAdv"), QStringLiteral("DDD"), TipoCampo::Linha,
                              QStringLiteral("DDDDefault")},
     campo("FoneAdv", "Telefone"), campo("FaxAdv", "Fax")},
    cria<TFRlAdv>};

const Catalogo kCatPContra{
    QStringLiteral("contra"), QStringLiteral("Seqcontrario"), QStringLiteral("Nome"), kIndNome,
    QStringLiteral("Partes Contrárias"), QStringLiteral("Nome"), QStringLiteral("A"), QStringLiteral("parte contrária"),
    QStringLiteral("Parte Contrária - "),
    QStringLiteral("Informe as Partes Contrárias dos processos de seus clientes."),
    QStringLiteral("Parte Contrária já cadastrada."), QStringLiteral("Entre com o nome da Parte Contrária."),
    usadoPorProcesso("Esta Parte Contrária não será removida, pois está sendo utilizada"),
    QStringLiteral("SeqContraria"), {}, &TSessao::BrancoContraria, true,
    {campo("Endereco", "Endereço"), kCidade, kUF, campo("CEP", "CEP"), kDDD, campo("Fone1", "Telefone 1"),
     campo("Fone2", "Telefone 2"), campo("Fax", "Fax")},
    cria<TFRlContra>};
// clang-format on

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
