#include "data/inicio.h"

#include "data/brancos.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/table.h"

namespace tvx {

namespace {

void criaConfiguracao(store::Table &cfg, const TSessao &s)
{
    cfg.insert();
    cfg.setValue(QStringLiteral("PaisDefault"), QStringLiteral("Brasil"));
    cfg.setValue(QStringLiteral("IndiceDefault"), s.BrancoIndice);
    cfg.setValue(QStringLiteral("TemCabec"), true);
    cfg.setValue(QStringLiteral("TemRodape"), true);
    cfg.setValue(QStringLiteral("CabecFonte"), QStringLiteral("Arial"));
    cfg.setValue(QStringLiteral("CabecSize"), 12);
    cfg.setValue(QStringLiteral("CabecColor"), 0);
    cfg.setValue(QStringLiteral("CabecAlign"), QStringLiteral("C"));
    cfg.setValue(QStringLiteral("CabecNegrito"), true);
    cfg.setValue(QStringLiteral("CabecItalico"), false);
    cfg.setValue(QStringLiteral("CabecSublinhado"), false);
    cfg.setValue(QStringLiteral("RodapeFonte"), QStringLiteral("Arial"));
    cfg.setValue(QStringLiteral("RodapeSize"), 14);
    cfg.setValue(QStringLiteral("RodapeColor"), 0);
    cfg.setValue(QStringLiteral("RodapeAlign"), QStringLiteral("C"));
    cfg.setValue(QStringLiteral("RodapeNegrito"), true);
    cfg.setValue(QStringLiteral("RodapeItalico"), false);
    cfg.setValue(QStringLiteral("RodapeSublinhado"), false);
    cfg.setValue(QStringLiteral("ExibirPFisica"), true);
    cfg.setValue(QStringLiteral("ExibirNome"), true);
    cfg.setValue(QStringLiteral("ExibirMorto"), false);
    cfg.setValue(QStringLiteral("ExibirDica"), true);
    cfg.setValue(QStringLiteral("TempoAgenda"), 5);
    cfg.setValue(QStringLiteral("TempoCorreio"), 5);
    cfg.setValue(QStringLiteral("NumeroAtalho"), 10);
    cfg.setValue(QStringLiteral("DiasBackup"), 7);
    cfg.setValue(QStringLiteral("DataInstal"), Relogio::hoje());
    cfg.post();
}

} // namespace

void LeConfiguracao(store::Database &db, TSessao &s)
{
    store::Table cfg(db, QStringLiteral("Config"));
    cfg.open();
    if (cfg.isEmpty())
        criaConfiguracao(cfg, s);
    s.LimiteAtalhos = cfg.asInteger(QStringLiteral("NumeroAtalho"));
    s.DicaVisivel = cfg.isNull(QStringLiteral("ExibirDica")) || cfg.asBoolean(QStringLiteral("ExibirDica"));
    s.IndiceDefault = cfg.isNull(QStringLiteral("IndiceDefault")) ? s.BrancoIndice
                                                                   : cfg.asFloat(QStringLiteral("IndiceDefault"));
    s.TempoAgenda = cfg.asInteger(QStringLiteral("TempoAgenda"));
    s.TempoCorreio = cfg.asInteger(QStringLiteral("TempoCorreio"));
    s.ExibirPFisica = cfg.isNull(QStringLiteral("ExibirPFisica")) || cfg.asBoolean(QStringLiteral("ExibirPFisica"));
    s.ExibirNome = cfg.isNull(QStringLiteral("ExibirNome")) || cfg.asBoolean(QStringLiteral("ExibirNome"));
    s.ExibirMorto = cfg.asBoolean(QStringLiteral("ExibirMorto"));
}

Inicio::Inicio(store::Database &db)
{
    m_dados = std::make_unique<TDados>(db);
    Dados = m_dados.get();
    m_dadosRl = std::make_unique<TDadosRl>(db);
    DadosRl = m_dadosRl.get();
    m_avisos = TtdmBrancos(db).ObtemTodos(*Sessao);
    LeConfiguracao(db, *Sessao);
    Sessao->limpaUsuario();
}

Inicio::~Inicio()
{
    DadosRl = nullptr;
    Dados = nullptr;
}

} // namespace tvx
