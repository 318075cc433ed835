// The short lists of the process screens' look-ups that are not tied to a
// field (the filters, the go-to of a catalog): a catalog's rows in name
// order, its blank row left out.
#pragma once

#include <QString>
#include <QVariant>

class QComboBox;

namespace tvx {

namespace store {
class Database;
}

// Fills the combo with the rows of the table whose name is not empty, the
// key in each item's data; with itemVazio an empty first item stands for
// "none". The choice is kept when its row is still there.
void PreencheLista(QComboBox *combo, store::Database &db, const QString &tabela, const QString &chave,
                   const QString &nome, const QString &indice, bool itemVazio);
// Selects the item of the key (none when absent or invalid).
void EscolheNaLista(QComboBox *combo, const QVariant &chave);
// The key of the selected item; invalid for the empty item or none.
QVariant ChaveEscolhida(const QComboBox *combo);

} // namespace tvx
