/*
 * Registers the report screens by class name and supplies the report menu entries and the
 * client-label sequence. Each factory builds a new screen on `Dados->db()`, which is read when the
 * screen is opened rather than at registration. The label sequence runs three steps in order:
 * client selection, destination choice, and then the `TFrmRlOpt` screen filled with the chosen
 * clients and destination. Cancelling either of the first two steps ends the sequence. Each menu
 * entry pairs a caption, a right check for the caller to evaluate and an opener.
 */
#include "reports/relatorios/menu.h"

#include "data/dados.h"
#include "data/sessao.h"
#include "reports/frame/destino.h"
#include "reports/relatorios/etiquetas.h"
#include "reports/relatorios/fmestati.h"
#include "reports/relatorios/lancadores.h"
#include "ui/dialogos.h"
#include "ui/abretela.h"

namespace tvx {

void RegistraTelasRelatorios()
{
    RegistraTela(QStringLiteral("TFrmRlProc"), [](QWidget *dono) { return std::make_unique<TFrmRlProc>(Dados->db(), dono); });
    RegistraTela(QStringLiteral("TFrmRlCli"), [](QWidget *dono) { return std::make_unique<TFrmRlCli>(Dados->db(), dono); });
    RegistraTela(QStringLiteral("TFrmRlGeral"), [](QWidget *dono) { return std::make_unique<TFrmRlGeral>(Dados->db(), dono); });
    RegistraTela(QStringLiteral("TFrmRlOpt"), [](QWidget *dono) { return std::make_unique<TFrmRlOpt>(Dados->db(), dono); });
    RegistraTela(QStringLiteral("TFmEstati"), [](QWidget *dono) { return std::make_unique<TFmEstati>(Dados->db(), dono); });
}

void AbreEtiquetasDeClientes(QWidget *dono)
{
    // Which clients, where to, then the sheet.
    TfrmRlFMalaD selecao(Dados->db(), dono);
    dialogos().abreTela(selecao);
    // A selection dialog closed without confirming leaves `chkOk` false, so nothing else opens.
    if (!selecao.chkOk)
        return;
    TFrmRlDestx destino(dono);
    // A negative value means no destination was chosen.
    const int d = EscolheDestino(destino);
    if (d < 0)
        return;
    const FiltroClientes clientes = selecao.clientes();
    // The callback receives the screen as a `QDialog`. The `static_cast` holds only while
    // "TFrmRlOpt" stays registered to a `TFrmRlOpt` factory.
    AbreTela(QStringLiteral("TFrmRlOpt"), dono, [&](QDialog &tela) {
        auto &opt = static_cast<TFrmRlOpt &>(tela);
        opt.MalaDireta = true;
        opt.Clientes = clientes;
        opt.Destino = d;
    });
}

QList<ItemRelatorio> ItensRelatorios()
{
    // The print right alone is not enough: `ImpressaoLivre` must also be set.
    auto imprime = [] { return Sessao->pode(Sessao->Imprimir) && Sessao->ImpressaoLivre; };
    return {
        {QStringLiteral("Relatórios &Gerais..."), imprime, [](QWidget *dono) { AbreTela(QStringLiteral("TFrmRlGeral"), dono); }},
        {QStringLiteral("Etiquetas de &Clientes..."), imprime, [](QWidget *dono) { AbreEtiquetasDeClientes(dono); }},
        {QStringLiteral("Etiquetas do &Remetente..."), imprime, [](QWidget *dono) { AbreTela(QStringLiteral("TFrmRlOpt"), dono); }},
        {QStringLiteral("&Estatísticas..."), [] { return Sessao->logado(); },
         [](QWidget *dono) { AbreTela(QStringLiteral("TFmEstati"), dono); }},
    };
}

} // namespace tvx
