#include "catalogs/catalogos/menu.h"

#include "catalogs/catalogos/catalogos.h"
#include "data/dados.h"
#include "ui/dialogos.h"
#include "data/sessao.h"

namespace tvx {

namespace {

template <typename Tela> std::function<void(QWidget *)> abre()
{
    return [](QWidget *dono) {
        Tela tela(Dados->db(), dono);
        dialogos().abreTela(tela);
    };
}

// A supervisor opens every screen.
std::function<bool()> direito(bool TSessao::*tela)
{
    return [tela] { return Sessao->pode(Sessao->*tela); };
}

} // namespace

QList<ItemCatalogo> ItensCatalogos()
{
    // The area catalog classifies processes like natures and subjects do, so
    // it goes with their right.
    return {
        {QStringLiteral("Assuntos"), direito(&TSessao::TelaNatAsRitPro), abre<TFmAssuntos>()},
        {QStringLiteral("Naturezas"), direito(&TSessao::TelaNatAsRitPro), abre<TFmNatureza>()},
        {QStringLiteral("Ritos"), direito(&TSessao::TelaNatAsRitPro), abre<TFmRito>()},
        {QStringLiteral("Procedimentos"), direito(&TSessao::TelaNatAsRitPro), abre<TFmProced>()},
        {QStringLiteral("Áreas"), direito(&TSessao::TelaNatAsRitPro), abre<TFmArea>()},
        {QStringLiteral("Fóruns"), direito(&TSessao::TelaForVar), abre<TFmForum>()},
        {QStringLiteral("Varas"), direito(&TSessao::TelaForVar), abre<TFmVara>()},
        {QStringLiteral("Partes Contrárias"), direito(&TSessao::TelaPContra), abre<TFmPContra>()},
        {QStringLiteral("Advogados da Parte Contrária"), direito(&TSessao::TelaAdvContra), abre<TFmAdvContra>()},
    };
}

} // namespace tvx
