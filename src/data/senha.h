// Password hashing. Passwords are kept as Argon2id hash strings, never in the
// clear, and are compared without regard to letter case (users have always
// typed them in any case): the trimmed, upper-cased text is what gets hashed.
#pragma once

#include <QString>

namespace tvx {

// The hash string to store in Usuario.Senha; an empty (or all-blank)
// password gives an empty string, which means "no password".
// Throws std::runtime_error when the hash cannot be computed (out of memory).
QString HashSenha(const QString &senha);

// Whether the typed password matches the stored Senha.
bool ConfereSenha(const QString &armazenada, const QString &digitada);

// Whether a stored Senha that just matched should be replaced by a fresh
// hash: a clear-text row left from before hashing, or a hash made with
// weaker parameters than the current ones.
bool SenhaPrecisaNovoHash(const QString &armazenada);

// For test programs only: hashes with the cheapest Argon2id parameters, so
// that suites creating and logging in hundreds of users do not spend their
// time in the key derivation. The program never calls it.
void UsaCustoMinimoDeSenha();

} // namespace tvx
