/*
 * Registers the agenda's two screens, each made on the Dados database, and builds the menu entries
 * that open them. The entries find their screens by the registered name, so each string in
 * ItensAgenda must match one passed to registra.
 */
#include "agenda/menu.h"

#include "agenda/calculadora/fmcalcdt.h"
#include "agenda/feriados/fmferiado.h"
#include "data/dados.h"
#include "data/sessao.h"
#include "ui/abretela.h"

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

template <typename Tela> void registra(const QString &nome)
{
    RegistraTela(nome, [](QWidget *dono) -> std::unique_ptr<QDialog> {
        // With no Dados loaded the factory gives no dialog at all.
        if (!Dados)
            return nullptr;
        return std::make_unique<Tela>(Dados->db(), dono);
    });
}

ItemAgenda item(const QString &texto, const QString &tela)
{
    // The entry's right depends only on the session being logged in.
    return {.texto = texto,
            .tela = tela,
            .direito = [] { return Sessao->logado(); },
            .abre = [tela](QWidget *dono) { AbreTela(tela, dono); }};
}

} // namespace

void RegistraTelasAgenda()
{
    registra<TFmFeriado>(u"TFmFeriado"_s);
    registra<TFmCalcdt>(u"TFmCalcdt"_s);
}

QList<ItemAgenda> ItensAgenda()
{
    return {item(u"Feriados"_s, u"TFmFeriado"_s), item(u"Calculadora de Datas"_s, u"TFmCalcdt"_s)};
}

} // namespace tvx
