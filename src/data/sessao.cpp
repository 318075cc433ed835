/*
 * Keeps the one session object behind the Sessao pointer and resets its logged-in part.
 */
#include "data/sessao.h"

namespace tvx {

namespace {
TSessao g_sessao;
}

TSessao *Sessao = &g_sessao;

void TSessao::limpaUsuario()
{
    // A default-built session supplies the starting user identifier, so the reset matches the
    // field's initializer.
    const TSessao fresh;
    UsuarioAtual = fresh.UsuarioAtual;
    NomeUsuario.clear();
    Supervisor = Auditoria = Editar = Adicionar = Apagar = Imprimir = false;
    OutrosProcessos = OutrasAgendas = OutrosHonorarios = false;
    // The area returns to the blank area identifier, not to zero.
    AreaUsuario = BrancoArea;
    DescricaoArea.clear();
    OutrasAreas = false;
    TelaProcAnd = TelaPessoa = TelaContaCor = TelaHonor = TelaIndice = TelaPContra = TelaAdvContra = TelaNatAsRitPro =
        TelaForVar = TelaUsu = TelaConfig = false;
}

} // namespace tvx
