/*
 * Registers every library's screens and builds the main window's menus from the item lists each
 * library supplies. PoeNoMenu turns each item into a menu entry guarded by its right check. The
 * configuration, backup and restore entries are added directly with their own checks.
 * RegistraTelas runs once before the main window exists; MontaMenus then fills the menus of that
 * one window.
 */
#include "app/menus.h"

#include "agenda/diario/entradas.h"
#include "agenda/menu.h"
#include "app/copia.h"
#include "app/principal.h"
#include "catalogs/catalogos/menu.h"
#include "catalogs/config/fmconfig.h"
#include "clients/menu.h"
#include "data/sessao.h"
#include "exchange/fmimportacao.h"
#include "finance/menu.h"
#include "processes/procand/menu.h"
#include "reports/relatorios/menu.h"
#include "users/menu.h"

#include <QMenu>

namespace tvx {

namespace {

// The libraries' menu entries share one shape: text, right, opening.
template <typename Itens> void PoeNoMenu(TFmPrincipal &principal, QMenu *menu, const Itens &itens)
{
    // Each entry's action holds principal by reference and a copy of the item's abre, so the
    // action outlives the list it came from.
    for (const auto &item : itens)
        principal.adicionaTela(menu, item.texto, item.direito,
                               [&principal, abre = item.abre] { abre(&principal); });
}

} // namespace

void RegistraTelas()
{
    RegistraTelasCatalogos();
    RegistraTelasAgenda();
    RegistraTelasDiario();
    RegistraTelasFinanceiro();
    RegistraTelasClientes();
    RegistraTelasUsuarios();
    RegistraTelasRelatorios();
}

void MontaMenus(store::Database &db, TFmPrincipal &principal)
{
    // The process screen is registered first, with db and this window, ahead of the process menu
    // items.
    RegistraTelasProcessos(db, &principal);
    PoeNoMenu(principal, principal.mnuProcessos, ItensProcessos());
    // The Agenda menu lists the diary's items before the Agenda library's own items.
    PoeNoMenu(principal, principal.mnuAgenda, ItensDiario() + ItensAgenda());
    PoeNoMenu(principal, principal.mnuFinanceiro, ItensFinanceiro());
    PoeNoMenu(principal, principal.mnuCadastros, ItensCatalogos());
    PoeNoMenu(principal, principal.mnuClientes, ItensClientes());
    principal.mnuCadastros->addSeparator();
    principal.adicionaTela(
        principal.mnuCadastros, QStringLiteral("Configuração do Sistema..."),
        [] { return Sessao->logado() && Sessao->pode(Sessao->TelaConfig); },
        [&principal] { AbreConfiguracao(&principal); });
    PoeNoMenu(principal, principal.mnuSistema, ItensUsuarios());
    PoeNoMenu(principal, principal.mnuSistema, ItensImportacao());
    // Backup needs only a logged-in user, while restore needs a supervisor. Both lambdas hold db
    // and principal by reference, so both must outlive the menus.
    principal.adicionaTela(
        principal.mnuSistema, QStringLiteral("Cópia de segurança..."), [] { return Sessao->logado(); },
        [&db, &principal] { FazCopiaDeSeguranca(db, &principal); });
    principal.adicionaTela(
        principal.mnuSistema, QStringLiteral("Restaurar cópia de segurança..."),
        [] { return Sessao->logado() && Sessao->Supervisor; },
        [&db, &principal] { RestauraCopiaDeSeguranca(db, &principal); });
    PoeNoMenu(principal, principal.mnuRelatorios, ItensRelatorios());
}

} // namespace tvx
