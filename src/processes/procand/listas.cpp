/*
 * Fills, selects and reads combo boxes whose items carry a catalog key in their data.
 * PreencheLista rebuilds the items from a table and keeps the earlier choice: it reads it with
 * ChaveEscolhida before clearing and puts it back with EscolheNaLista after filling. Keys are
 * compared as doubles. An empty first item with no data means no choice.
 */
#include "processes/procand/listas.h"

#include "store/table.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace tvx {

void PreencheLista(QComboBox *combo, store::Database &db, const QString &tabela, const QString &chave,
                   const QString &nome, const QString &indice, bool itemVazio)
{
    // Read before clear(), which drops the current index.
    const QVariant escolhida = ChaveEscolhida(combo);
    // No index-change signals while the combo is emptied and refilled.
    const QSignalBlocker bloqueio(combo);
    combo->clear();
    if (itemVazio)
        combo->addItem(QString());
    store::Table t(db, tabela);
    if (!indice.isEmpty())
        t.setIndexName(indice);
    else
        t.setIndexFields({nome});
    t.setFilter(nome + QStringLiteral(" <> ''"));
    t.open();
    for (t.first(); !t.eof(); t.next())
        combo->addItem(t.asString(nome), t.value(chave));
    EscolheNaLista(combo, escolhida);
}

void EscolheNaLista(QComboBox *combo, const QVariant &chave)
{
    int indice = -1;
    if (chave.isValid() && !chave.isNull()) {
        for (int i = 0; i < combo->count() && indice < 0; ++i) {
            const QVariant d = combo->itemData(i);
            if (d.isValid() && !d.isNull() && d.toDouble() == chave.toDouble())
                indice = i;
        }
    }
    // With no match, the empty first item without data is chosen when present; otherwise -1 leaves
    // nothing selected.
    if (indice < 0 && combo->count() > 0 && combo->itemText(0).isEmpty() && !combo->itemData(0).isValid())
        indice = 0;
    combo->setCurrentIndex(indice);
}

QVariant ChaveEscolhida(const QComboBox *combo)
{
    if (combo->currentIndex() < 0)
        return {};
    const QVariant d = combo->currentData();
    return d.isValid() && !d.isNull() ? d : QVariant();
}

} // namespace tvx
