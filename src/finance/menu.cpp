/*
 * Connects the finance screens to the rest of the program. RegistraTelasFinanceiro puts one
 * factory per class name and two shortcut handlers into the ui registries. ItensFinanceiro builds
 * the menu entries that open those names through AbreTela.
 */
#include "finance/menu.h"

#include "data/dados.h"
#include "data/sessao.h"
#include "finance/atuval/fmatuval.h"
#include "finance/contacor/fmcontacor.h"
#include "finance/honorarios/fmhonorario.h"
#include "finance/indices/fmindice.h"
#include "finance/relatorios/fmrlfinanceiro.h"
#include "ui/abretela.h"

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

template <typename Tela> void registra(const QString &nome)
{
    // The factory yields no dialog while Dados is null.
    RegistraTela(nome, [](QWidget *dono) -> std::unique_ptr<QDialog> {
        if (!Dados)
            return nullptr;
        return std::make_unique<Tela>(Dados->db(), dono);
    });
}

// Each item needs the right to open its screen.
ItemFinanceiro item(const QString &texto, const QString &tela, bool TSessao::*direito)
{
    // The right is checked each time the menu asks, not when the item is built, so a later login
    // or change of rights shows in the menu.
    return {.texto = texto,
            .tela = tela,
            .direito = [direito] { return Sessao->logado() && Sessao->pode(Sessao->*direito); },
            .abre = [tela](QWidget *dono) { AbreTela(tela, dono); }};
}

} // namespace

void RegistraTelasFinanceiro()
{
    registra<TFmIndice>(u"TFmIndice"_s);
    registra<TFmAtuVal>(u"TFmAtuVal"_s);
    registra<TFmContaCor>(u"TFmContaCor"_s);
    // Shortcut kind 5: a client's current account.
    RegistraAtalho(5, [](QWidget *dono, int, double id) { TFmContaCor::MostraRegistro(dono, id); });
    registra<TFmHonorario>(u"TFmHonorario"_s);
    // Shortcut kind 8: a lawyer's fees.
    RegistraAtalho(8, [](QWidget *dono, int, double id) { TFmHonorario::Atalho(dono, int(id)); });
    // Their reports: the print buttons of the account, index and fees screens.
    registra<TFrmRlLanc>(u"TFrmRlLanc"_s);
    registra<TFrmRlIndice>(u"TFrmRlIndice"_s);
    registra<TfrmRlFPerAdvogado>(u"TfrmRlFPerAdvogado"_s);
}

QList<ItemFinanceiro> ItensFinanceiro()
{
    // Atualizador de Valores is gated by the same TelaIndice right as the index screen.
    return {item(u"Conta Corrente dos Clientes"_s, u"TFmContaCor"_s, &TSessao::TelaContaCor),
            item(u"Honorários dos Advogados"_s, u"TFmHonorario"_s, &TSessao::TelaHonor),
            item(u"Índices Financeiros"_s, u"TFmIndice"_s, &TSessao::TelaIndice),
            item(u"Atualizador de Valores"_s, u"TFmAtuVal"_s, &TSessao::TelaIndice)};
}

} // namespace tvx
