/*
 * Registers both client screens and builds the Clientes menu items from the same TipoCliente
 * values, so a menu item, AbreTela with the screen's name and a shortcut of the kind all reach one
 * factory per kind.
 */
#include "clients/menu.h"

#include "clients/pfisica/pfisica.h"
#include "clients/pjuridica/pjuridica.h"
#include "data/dados.h"
#include "data/sessao.h"
#include "ui/abretela.h"

namespace tvx {

namespace {

template <typename Tela> void registra(const TipoCliente &tipo)
{
    // The factory returns null while Dados is unset; otherwise the screen is built on Dados'
    // database, owned by the returned pointer.
    RegistraTela(tipo.tela, [](QWidget *dono) -> std::unique_ptr<QDialog> {
        if (!Dados)
            return nullptr;
        return std::make_unique<Tela>(Dados->db(), dono);
    });
    RegistraAtalho(tipo.tipoAtalho, [](QWidget *dono, int, double id) { Tela::MostraRegistro(dono, id); });
}

ItemCliente item(const char *texto, const TipoCliente &tipo)
{
    // The name is captured by value in the opening lambda, so each item keeps its own copy of the
    // screen's name.
    const QString nome = tipo.tela;
    return {.texto = QString::fromUtf8(texto),
            .tela = nome,
            .direito = [] { return Sessao->pode(Sessao->TelaPessoa); },
            .abre = [nome](QWidget *dono) { AbreTela(nome, dono); }};
}

} // namespace

void RegistraTelasClientes()
{
    registra<TfrmPFisica>(kPessoaFisica);
    registra<TfrmPJuridica>(kPessoaJuridica);
}

QList<ItemCliente> ItensClientes()
{
    return {item("Pessoa Física...", kPessoaFisica), item("Pessoa Jurídica...", kPessoaJuridica)};
}

} // namespace tvx
