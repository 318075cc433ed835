/*
 * Answers every clock query from g_fixo while it holds a valid moment, and from the system clock
 * otherwise.
 */
#include "data/relogio.h"

namespace tvx {
namespace {
QDateTime g_fixo;
}

QDateTime Relogio::agoraCompleto()
{
    return g_fixo.isValid() ? g_fixo : QDateTime::currentDateTime();
}

QTime Relogio::agora()
{
    const QTime t = agoraCompleto().time();
    // Rebuilding the time drops its milliseconds.
    return QTime(t.hour(), t.minute(), t.second());
}

void Relogio::fixar(const QDateTime &momento)
{
    g_fixo = momento;
}

void Relogio::liberar()
{
    g_fixo = QDateTime();
}

} // namespace tvx
