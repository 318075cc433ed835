/*
 * Registers the three user screens under their class names with factories that build each one on
 * the shared database. It also builds the menu entries, which open a screen by that same name and
 * are allowed only to a logged-in session that also passes the entry's own check.
 */
#include "users/menu.h"

#include "data/dados.h"
#include "data/sessao.h"
#include "ui/abretela.h"
#include "users/auditoria/fmaudi.h"
#include "users/correio/fmcorreio.h"
#include "users/usuarios/fmusuario.h"

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

template <typename Tela> void registra(const QString &nome)
{
    RegistraTela(nome, [](QWidget *dono) -> std::unique_ptr<QDialog> {
        // Without the data module there is no database to give the screen, so the factory yields
        // no dialog.
        if (!Dados)
            return nullptr;
        return std::make_unique<Tela>(Dados->db(), dono);
    });
}

ItemUsuarios item(const QString &texto, const QString &tela, std::function<bool()> direito)
{
    return {.texto = texto,
            .tela = tela,
            .direito = [direito] { return Sessao->logado() && direito(); },
            .abre = [tela](QWidget *dono) { AbreTela(tela, dono); }};
}

} // namespace

void RegistraTelasUsuarios()
{
    registra<TFmUsuario>(u"TFmUsuario"_s);
    registra<TFmAudi>(u"TFmAudi"_s);
    registra<TFmCorreio>(u"TFmCorreio"_s);
}

QList<ItemUsuarios> ItensUsuarios()
{
    // Usuários and Auditoria share this one check on the TelaUsu right.
    auto usuarios = [] { return Sessao->pode(Sessao->TelaUsu); };
    return {
        item(u"Correio Interno"_s, u"TFmCorreio"_s, [] { return true; }),
        item(u"Usuários"_s, u"TFmUsuario"_s, usuarios),
        item(u"Auditoria"_s, u"TFmAudi"_s, usuarios),
    };
}

} // namespace tvx
