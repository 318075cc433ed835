#include "processes/procand/menu.h"

#include "data/sessao.h"
#include "processes/pesquisa/pesquisaandamentos.h"
#include "processes/procand/fmprocand.h"
#include "ui/abretela.h"

namespace tvx {

void RegistraTelasProcessos(store::Database &db, QWidget *dono)
{
    CriaFrmProcAnd(db, dono);
    // The one instance is shown by every opener, but never twice at once.
    RegistraTelaUnica(QStringLiteral("TFrmProcAnd"), []() -> QDialog * {
        return FrmProcAnd && !FrmProcAnd->isVisible() ? FrmProcAnd : nullptr;
    });
    RegistraAtalho(3, [](QWidget *, int, double id) {
        if (FrmProcAnd)
            FrmProcAnd->MostraRegistro(id);
    });
    RegistraAtalho(4, [](QWidget *, int, double id) {
        if (!FrmProcAnd)
            return;
        // The screen opens on the entry's page; the flag is the opener's to clear.
        Sessao->AbrirEmAndamentos = true;
        FrmProcAnd->MostraRegistro(id);
        Sessao->AbrirEmAndamentos = false;
    });
    RegistraPesquisaAndamentos(db);
}

QList<ItemCatalogo> ItensProcessos()
{
    return {{.texto = QStringLiteral("Processos"),
             .tela = QStringLiteral("TFrmProcAnd"),
             .direito = [] { return Sessao->pode(Sessao->TelaProcAnd); },
             .abre = [](QWidget *dono) {
                 // No screen of the chain opens it twice.
                 if (!Sessao->ProcessosLiberados)
                     return;
                 AbreTela(QStringLiteral("TFrmProcAnd"), dono);
             }},
            {.texto = QStringLiteral("Pesquisar andamentos…"),
             .tela = kTelaPesquisaAndamentos,
             .direito = [] { return Sessao->pode(Sessao->TelaProcAnd); },
             .abre = [](QWidget *dono) {
                 // A hit opens the process screen: not while it is open.
                 if (!Sessao->ProcessosLiberados)
                     return;
                 AbreTela(kTelaPesquisaAndamentos, dono);
             }}};
}

} // namespace tvx
