// The users as the rest of the library reads them: the rights of a Usuario
// row and how they reach the session, and the users by name.
#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace tvx {

namespace store {
class Database;
class Table;
} // namespace store

struct TSessao;

// The rights of Usuario, each with its tick box's text, in the order of the
// users screen's pages (operations and visibility first, then the screens).
struct DireitoUsuario {
    const char *campo;
    const char *texto;
    bool TSessao::*sessao;
};
const QList<DireitoUsuario> &DireitosDoUsuario();

// Loads the rights and the area of a Usuario row into the session, as the
// login does; the row's own key and name too.
void CarregaDireitos(store::Database &db, const store::Table &usuario, TSessao &sessao);

// Every user with a name (SeqUsuario, Nome), in name order: the blank row
// is nobody.
QList<std::pair<int, QString>> UsuariosPorNome(store::Database &db);

} // namespace tvx
