// The one clock of the program: every "today" and "now" comes from here, so
// that tests can fix the moment.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace tvx {

class Relogio {
public:
    static QDateTime agoraCompleto();
    static QDate hoje() { return agoraCompleto().date(); }
    // Time of day to the second.
    static QTime agora();

    // Tests: the clock stands at this moment until liberar().
    static void fixar(const QDateTime &momento);
    static void liberar();
};

} // namespace tvx
