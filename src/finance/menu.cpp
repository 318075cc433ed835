#include "finance/menu.h"

#include "data/dados.h"
#include "data/sessao.h"
#include "finance/atuval/fmatuval.h"
#include "finance/indices/fmindice.h"
#include "ui/abretela.h"

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

template <typename Tela> void registra(const QString &nome)
{
    RegistraTela(nome, [](QWidget *dono) -> std::unique_ptr<QDialog> {
        if (!Dados)
            return nullptr;
        return std::make_unique<Tela>(Dados->db(), dono);
    });
}

ItemFinanceiro item(const QString &texto, const QString &tela)
{
    return {.texto = texto,
            .tela = tela,
            .direito = [] { return Sessao->logado() && Sessao->pode(Sessao->TelaIndice); },
            .abre = [tela](QWidget *dono) { AbreTela(tela, dono); }};
}

} // namespace

void RegistraTelasFinanceiro()
{
    registra<TFmIndice>(u"TFmIndice"_s);
    registra<TFmAtuVal>(u"TFmAtuVal"_s);
}

QList<ItemFinanceiro> ItensFinanceiro()
{
    return {item(u"Índices Financeiros"_s, u"TFmIndice"_s), item(u"Atualizador de Valores"_s, u"TFmAtuVal"_s)};
}

} // namespace tvx
