/*
 * Registers the nine catalog screens and the configuration screen under their class names, each
 * with a factory that builds the screen on the shared database, and lists the Cadastros menu items
 * that open them by those same names. Each menu item carries its display text, the registered
 * name, a right check that reads the session when it is called, and an opener that goes through
 * AbreTela.
 */
#include "catalogs/catalogos/menu.h"

#include "catalogs/catalogos/catalogos.h"
#include "catalogs/config/fmconfig.h"
#include "data/dados.h"
#include "data/sessao.h"
#include "ui/abretela.h"

namespace tvx {

namespace {

template <typename Tela> void registra(const char *nome)
{
    // The factory returns no dialog while Dados is absent, so a screen opened before the data
    // module exists simply does not appear.
    RegistraTela(QString::fromLatin1(nome), [](QWidget *dono) -> std::unique_ptr<QDialog> {
        if (!Dados)
            return nullptr;
        return std::make_unique<Tela>(Dados->db(), dono);
    });
}

// A supervisor opens every screen.
std::function<bool()> direito(bool TSessao::*tela)
{
    // The lambda captures only the member pointer and reads the flag at call time, so rights
    // loaded by a later login are the ones checked.
    return [tela] { return Sessao->pode(Sessao->*tela); };
}

ItemCatalogo item(const char *texto, const char *tela, bool TSessao::*direitoTela)
{
    const QString nome = QString::fromLatin1(tela);
    // The opener captures its own copy of the registered name and hands the caller's widget to
    // AbreTela as the owner.
    return {.texto = QString::fromUtf8(texto),
            .tela = nome,
            .direito = direito(direitoTela),
            .abre = [nome](QWidget *dono) { AbreTela(nome, dono); }};
}

} // namespace

void RegistraTelasCatalogos()
{
    registra<TFmAssuntos>("TFmAssuntos");
    registra<TFmNatureza>("TFmNatureza");
    registra<TFmRito>("TFmRito");
    registra<TFmVara>("TFmVara");
    registra<TFmProced>("TFmProced");
    registra<TFmArea>("TFmArea");
    registra<TFmForum>("TFmForum");
    registra<TFmAdvContra>("TFmAdvContra");
    registra<TFmPContra>("TFmPContra");
    // TFmConfig is registered here but has no entry in ItensCatalogos; AbreConfiguracao opens it
    // by this name.
    registra<TFmConfig>("TFmConfig");
}

QList<ItemCatalogo> ItensCatalogos()
{
    // The area catalog classifies processes like natures and subjects do, so
    // it goes with their right.
    return {
        item("Assuntos", "TFmAssuntos", &TSessao::TelaNatAsRitPro),
        item("Naturezas", "TFmNatureza", &TSessao::TelaNatAsRitPro),
        item("Ritos", "TFmRito", &TSessao::TelaNatAsRitPro),
        item("Procedimentos", "TFmProced", &TSessao::TelaNatAsRitPro),
        item("Áreas", "TFmArea", &TSessao::TelaNatAsRitPro),
        item("Fóruns", "TFmForum", &TSessao::TelaForVar),
        item("Varas", "TFmVara", &TSessao::TelaForVar),
        item("Partes Contrárias", "TFmPContra", &TSessao::TelaPContra),
        item("Advogados da Parte Contrária", "TFmAdvContra", &TSessao::TelaAdvContra),
    };
}

} // namespace tvx
