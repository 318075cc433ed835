/*
 * Connects the diary to the program's registry of screens by name. It registers the calendar and
 * the report launcher, adds the shortcut kinds 6 and 7, and supplies the two menu entries. Every
 * opening goes through abre, which creates TFmAgenda by name and sets only the properties that
 * were given. TFmAgenda keeps its own defaults for the others and reads them when its tables open.
 */
#include "agenda/diario/entradas.h"

#include "agenda/diario/anotacao.h"
#include "agenda/diario/fmagenda.h"
#include "agenda/relatorios/fmrloptagenda.h"
#include "data/dados.h"
#include "data/mensagens.h"
#include "data/sessao.h"
#include "store/errors.h"
#include "store/table.h"
#include "ui/abretela.h"
#include "ui/dialogos.h"

namespace tvx {

namespace {

const QString kTela = QStringLiteral("TFmAgenda");

// Sets the opening properties in the callback, before the screen is shown.
int abre(QWidget *dono, int pagina, const QDate &data, int usuario, int seqAgenda)
{
    return AbreTela(kTela, dono, [&](QDialog &d) {
        d.setProperty(kPropPagina, pagina);
        // A null date, a user of 0 or less, or an annotation of 0 or less leaves the property
        // unset. For example, AbrePauta(dono) sets only the page, 1.
        if (data.isValid())
            d.setProperty(kPropData, data);
        if (usuario > 0)
            d.setProperty(kPropUsuario, usuario);
        if (seqAgenda > 0)
            d.setProperty(kPropAnotacao, seqAgenda);
    });
}

} // namespace

void RegistraTelasDiario()
{
    RegistraTela(kTela, [](QWidget *dono) -> std::unique_ptr<QDialog> {
        // Without a data module there is no database, so nothing can be created and the factory
        // returns null.
        if (!Dados)
            return nullptr;
        return std::make_unique<TFmAgenda>(Dados->db(), dono);
    });
    RegistraTela(QStringLiteral("TFrmRlOptAgenda"), [](QWidget *dono) -> std::unique_ptr<QDialog> {
        if (!Dados)
            return nullptr;
        return std::make_unique<TFrmRlOptAgenda>(Dados->db(), dono);
    });
    for (int tipo : {6, 7})
        RegistraAtalho(tipo, [](QWidget *dono, int t, double id) { MostraAnotacao(dono, t, int(id)); });
}

QList<ItemAgenda> ItensDiario()
{
    // The diary has no screen right of its own: every user keeps one.
    auto logado = [] { return Sessao->logado(); };
    return {
        {QStringLiteral("Agenda Pessoal"), kTela, logado, [](QWidget *dono) { AbreAgendaPessoal(dono); }},
        {QStringLiteral("Pauta do Escritório"), kTela, logado, [](QWidget *dono) { AbrePauta(dono); }},
    };
}

int AbreAgendaPessoal(QWidget *dono, const QDate &data, int usuario)
{
    // A user of -1 never reaches the property, so the screen opens on the logged-in user's diary.
    return abre(dono, TFmAgenda::PaginaPessoal, data, usuario, -1);
}

int AbrePauta(QWidget *dono, const QDate &data)
{
    return abre(dono, TFmAgenda::PaginaPauta, data, -1, -1);
}

bool MostraAnotacao(QWidget *dono, int tipo, int seqAgenda)
{
    // data stays null unless the row passes every test below. A null date is the one sign of
    // failure.
    QDate data;
    if (Dados && seqAgenda > 0) {
        try {
            store::Table anotacao(Dados->db(), QStringLiteral("Agenda"));
            anotacao.open();
            // Only a row still in a diary counts: one removed meanwhile, or a
            // progress entry detached from the diary, is not found.
            if (anotacao.gotoKey({seqAgenda}) && anotacao.asInteger(QStringLiteral("SeqAgenda")) == seqAgenda
                && !anotacao.isNull(QStringLiteral("DataPautaPessoal"))
                && anotacao.asInteger(QStringLiteral("Tipo")) != TipoAndamento)
                data = anotacao.asDate(QStringLiteral("DataPautaPessoal"));
        } catch (const store::StoreError &) {
        }
    }
    // Reached when there is no data module, seqAgenda is 0 or less, a store error occurred, or the
    // row failed a test.
    if (!data.isValid()) {
        dialogos().informacao(msg::NaoEncontrado);
        return false;
    }
    // Any kind other than 7 opens the personal page.
    abre(dono, tipo == 7 ? TFmAgenda::PaginaPauta : TFmAgenda::PaginaPessoal, data, -1, seqAgenda);
    return true;
}

} // namespace tvx
