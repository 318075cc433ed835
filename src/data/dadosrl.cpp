/*
 * Implements the report module's derived values and filter helpers. Corrigido corrects an amount
 * from its date to Relogio::hoje() through CorrigeValor on the module's database. The filter
 * helpers set or clear a Table's filter text together with its filtered flag.
 */
#include "data/dadosrl.h"

#include "data/correcao.h"
#include "data/relogio.h"

namespace tvx {

TDadosRl *DadosRl = nullptr;

TDadosRl::~TDadosRl()
{
    // Clears the global only while it still points at this instance, so destroying another
    // instance leaves the installed one in place.
    if (DadosRl == this)
        DadosRl = nullptr;
}

double TDadosRl::Corrigido(const QDate &data, double valor, const QVariant &seqIndice) const
{
    if (!seqIndice.isValid() || seqIndice.isNull())
        return valor;
    return CorrigeValor(m_db, data, Relogio::hoje(), valor, seqIndice.toDouble());
}

QString TDadosRl::MortoS(bool morto)
{
    return morto ? QStringLiteral("Sim") : QStringLiteral("Não");
}

void TDadosRl::FiltraJuridica(store::Table &t, bool juridica)
{
    Filtra(t, juridica ? QStringLiteral("Juridica") : QStringLiteral("not Juridica"));
}

void TDadosRl::Filtra(store::Table &t, const QString &filtro)
{
    t.setFilter(filtro);
    t.setFiltered(true);
}

void TDadosRl::SemFiltro(store::Table &t)
{
    t.setFiltered(false);
    t.setFilter(QString());
}

} // namespace tvx
