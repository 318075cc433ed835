#include "data/senha.h"

#include <sodium.h>

#include <atomic>
#include <stdexcept>

namespace tvx {
namespace {

void iniciaSodium()
{
    // sodium_init() is idempotent and thread-safe, but only needs to run once.
    static const bool pronto = sodium_init() >= 0;
    if (!pronto)
        throw std::runtime_error("libsodium não pôde ser iniciada");
}

// The form every password takes before hashing or comparing.
QByteArray normaliza(const QString &senha)
{
    return senha.trimmed().toUpper().toUtf8();
}

std::atomic<bool> g_custoMinimo{false};

unsigned long long opsLimite()
{
    return g_custoMinimo ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
}

size_t memLimite()
{
    return g_custoMinimo ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
}

bool ehHash(const QString &armazenada)
{
    return armazenada.startsWith(QLatin1String("$argon2"));
}

} // namespace

QString HashSenha(const QString &senha)
{
    const QByteArray texto = normaliza(senha);
    if (texto.isEmpty())
        return {};
    iniciaSodium();
    char saida[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(saida, texto.constData(), static_cast<unsigned long long>(texto.size()),
                          opsLimite(), memLimite())
        != 0)
        throw std::runtime_error("memória insuficiente para calcular o hash da senha");
    return QString::fromLatin1(saida);
}

bool ConfereSenha(const QString &armazenada, const QString &digitada)
{
    const QByteArray texto = normaliza(digitada);
    const QString guardada = armazenada.trimmed();
    if (guardada.isEmpty())
        return texto.isEmpty();
    if (ehHash(guardada)) {
        iniciaSodium();
        const QByteArray hash = guardada.toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), texto.constData(),
                                        static_cast<unsigned long long>(texto.size()))
            == 0;
    }
    // A row written before passwords were hashed holds the password itself.
    // It is still accepted; the login rehashes it on the first success.
    return guardada.toUpper().toUtf8() == texto;
}

bool SenhaPrecisaNovoHash(const QString &armazenada)
{
    const QString guardada = armazenada.trimmed();
    if (guardada.isEmpty())
        return false;
    if (!ehHash(guardada))
        return true;
    iniciaSodium();
    const QByteArray hash = guardada.toLatin1();
    return crypto_pwhash_str_needs_rehash(hash.constData(), opsLimite(), memLimite()) != 0;
}

void UsaCustoMinimoDeSenha()
{
    g_custoMinimo = true;
}

} // namespace tvx
