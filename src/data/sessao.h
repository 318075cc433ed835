// The session of this workstation: who is logged in with which rights, the
// blank identifiers of the catalogs, the configuration values read at start
// and the values screens hand to each other. One object, global Sessao.
#pragma once

#include <QString>

namespace tvx {

struct TSessao {
    // The logged-in user (loaded at login).
    int UsuarioAtual = -1;
    QString NomeUsuario;
    bool Supervisor = false;
    bool Auditoria = false;
    bool Editar = false;
    bool Adicionar = false;
    bool Apagar = false;
    bool Imprimir = false;
    bool OutrosProcessos = false;
    bool OutrasAgendas = false;
    bool OutrosHonorarios = false;
    double AreaUsuario = 0;
    QString DescricaoArea;
    bool OutrasAreas = false;
    bool TelaProcAnd = false, TelaPessoa = false, TelaContaCor = false, TelaHonor = false, TelaIndice = false,
         TelaPContra = false, TelaAdvContra = false, TelaNatAsRitPro = false, TelaForVar = false, TelaUsu = false,
         TelaConfig = false;

    // Blank identifiers of the catalogs, fixed for the run.
    int BrancoArea = 0, BrancoNatureza = 0, BrancoAssunto = 0, BrancoRito = 0, BrancoForum = 0, BrancoVara = 0,
        BrancoContraria = 0, BrancoAdvContraria = 0, BrancoProcedimento = 0, BrancoUsuario = 0;
    double BrancoIndice = 0;

    // Configuration values read at start and at login.
    int LimiteAtalhos = 0;
    bool DicaVisivel = true;
    double IndiceDefault = 0;
    int TempoAgenda = 0;
    int TempoCorreio = 0;
    bool ExibirPFisica = true, ExibirNome = true, ExibirMorto = false;

    // Values handed between screens.
    bool ImpressaoLivre = true;
    double PessoaAtual = -1;
    QString NomePessoaAtual;
    double ProcessoAtual = -1;
    int AnotacaoAtual = -1;
    bool AbrirEmAndamentos = false;
    bool IncluirAoAbrir = false;
    bool ProcessosLiberados = true, ContaCorLiberada = true, AgendaLiberada = true, ClientesLiberados = true,
         HonorariosLiberados = true, UsuariosLiberados = true, IndicesLiberados = true;

    bool logado() const { return UsuarioAtual != -1; }
    // A right is effective for a supervisor or when the right itself is set.
    bool pode(bool direito) const { return Supervisor || direito; }
    // Forgets the logged-in user and every right.
    void limpaUsuario();
};

extern TSessao *Sessao;

} // namespace tvx
