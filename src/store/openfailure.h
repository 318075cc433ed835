// Why a database could not be opened, told to the user in one Portuguese
// sentence or two: which server or file, what went wrong, what to check.
#pragma once

#include <QString>

namespace tvx::store {

struct ConnectionInfo;

// "Não foi possível abrir o banco de dados <url>. <why>", from the engine's
// own text of the failure (libpq's or SQLite's message, in English).
QString openFailureMessage(const ConnectionInfo &info, const QString &engineText);

// What keeps the SQLite file at path from being opened for writing (a missing
// or read-only folder, a read-only file, a folder in its place); empty when
// nothing does. The checks are the current user's.
QString sqliteFileProblem(const QString &path);

// A statement refused for lack of privilege on the server (SQLSTATE 42501).
QString noPermissionMessage(const ConnectionInfo &info);

} // namespace tvx::store
