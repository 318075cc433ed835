/*
 * Creates the run's data modules, aims the Dados and DadosRl globals at them, then fills the
 * session from the database with nobody logged in.
 */
#include "data/inicio.h"

#include "data/brancos.h"
#include "data/configuracao.h"
#include "data/sessao.h"

namespace tvx {

void LeConfiguracao(store::Database &db, TSessao &s)
{
    // Reuses the configuration held by Dados only when Dados wraps this same database.
    if (Dados && &Dados->db() == &db)
        Dados->Configuracao().AplicaNaSessao(s);
    else
        TConfiguracao(db).AplicaNaSessao(s);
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
