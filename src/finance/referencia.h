// The check before a finance row is saved that a row it refers to (its
// process, index or lawyer) is still there: an opening on that one key, so a
// row removed by another workstation gives the probe's "provavelmente foi
// removido" message, and a row merely held by someone else passes.
#pragma once

#include "store/table.h"
#include "ui/ajudantes/ajudantes.h"

namespace tvx {

inline bool ExisteReferencia(store::Database &db, const QString &tabela, const QString &chave, const QVariant &valor,
                             const QString &artigo, const QString &nome)
{
    store::Table t(db, tabela);
    t.setIndexFields({chave});
    t.setRange({valor}, {valor});
    t.open();
    return ChecaReferencia(t, artigo, nome);
}

} // namespace tvx
