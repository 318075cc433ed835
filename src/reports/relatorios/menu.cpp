#include "reports/relatorios/menu.h"

#include "data/dados.h"
#include "data/sessao.h"
#include "reports/relatorios/lancadores.h"
#include "ui/abretela.h"

namespace tvx {

void RegistraTelasRelatorios()
{
    RegistraTela(QStringLiteral("TFrmRlProc"), [](QWidget *dono) { return std::make_unique<TFrmRlProc>(Dados->db(), dono); });
    RegistraTela(QStringLiteral("TFrmRlCli"), [](QWidget *dono) { return std::make_unique<TFrmRlCli>(Dados->db(), dono); });
    RegistraTela(QStringLiteral("TFrmRlGeral"), [](QWidget *dono) { return std::make_unique<TFrmRlGeral>(Dados->db(), dono); });
}

QList<ItemRelatorio> ItensRelatorios()
{
    auto imprime = [] { return Sessao->pode(Sessao->Imprimir) && Sessao->ImpressaoLivre; };
    return {
        {QStringLiteral("Relatórios &Gerais..."), imprime, [](QWidget *dono) { AbreTela(QStringLiteral("TFrmRlGeral"), dono); }},
    };
}

} // namespace tvx
