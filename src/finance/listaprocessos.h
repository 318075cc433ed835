// The process chosen by number over every process of the office, as the
// fees screens and the fees report choose it: typing the first characters
// goes to the first number that begins with them, the list reads as it
// scrolls. `escolhe` runs with the SeqProcesso of each process chosen.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tvx {

class ListaNomes;

namespace store {
class Database;
}

ListaNomes *ListaProcessos(QWidget *pai, store::Database &db, const QString &nome,
                           std::function<void(double seqProcesso)> escolhe);

} // namespace tvx
