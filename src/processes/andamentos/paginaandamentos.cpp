#include "processes/andamentos/paginaandamentos.h"

#include "processes/procand/fmprocand.h"

namespace tvx {

// The page's contents come with the progress entries; until then the screen
// keeps its tab hidden and every operation has nothing to do.
TPaginaAndamentos::TPaginaAndamentos(TFrmProcAnd &tela, QWidget *parent) : QWidget(parent), m_tela(tela)
{
    setObjectName(QStringLiteral("paginaAndamentos"));
}

bool TPaginaAndamentos::Disponivel() const { return false; }
void TPaginaAndamentos::Entra() {}
bool TPaginaAndamentos::PodeSair() { return true; }
void TPaginaAndamentos::Sai() {}
bool TPaginaAndamentos::Editando() const { return false; }
void TPaginaAndamentos::ProcessoMudou() {}
void TPaginaAndamentos::PosicionaAnotacao(int) {}
void TPaginaAndamentos::NovoAndamento() {}
int TPaginaAndamentos::AnotacaoAtual() const { return -1; }
bool TPaginaAndamentos::GerouAnotacao() const { return false; }
bool TPaginaAndamentos::PerguntaAoSair() { return true; }
void TPaginaAndamentos::Checa2Estado() {}

} // namespace tvx
