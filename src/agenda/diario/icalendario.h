// The diary as an iCalendar file (RFC 5545), so that a phone's calendar
// shows the hearings: one VEVENT per annotation of a period, with a UID that
// stays the same across exports (from SeqAgenda), the moment in the office's
// local time (floating: the hour the court writes), the kind and process
// number as the summary, the text as the description and the advance
// reminder as a VALARM.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

class QWidget;

namespace tvx {

namespace store {
class Database;
}

struct EventoAgenda {
    int seqAgenda = 0;
    int tipo = 0;
    QDate data;
    QTime hora;
    QString texto;
    QString nroProcesso;
    QString responsavel; // the owner's name, on the office's schedule
    bool avisar = false;
    QDate dataAviso;
    QTime horaAviso;
};

// The annotations of a period (both days included): the user's kinds 0, 1,
// 2 and 4, or the office's 0, 1 and 2 of every user (pauta), by date and time.
QList<EventoAgenda> EventosDaAgenda(store::Database &db, int usuario, bool pauta, const QDate &de, const QDate &ate);

// The calendar file's text: CRLF line ends, lines folded at 75 octets
// without splitting a character, texts escaped. `carimbo` is the DTSTAMP.
QByteArray GeraICalendario(const QList<EventoAgenda> &eventos, const QString &nomeCalendario, const QDateTime &carimbo);

// TEXT escaping: backslash, semicolon, comma and line breaks.
QString EscapaTextoICal(const QString &texto);
// One content line folded as RFC 5545 asks, with its CRLF.
QByteArray DobraLinhaICal(const QString &linha);

// The export from the calendar screen: asks the period (from the given
// month's first day to its last), then the file, then writes it. Tells the
// user how it went.
void ExportaICalendario(store::Database &db, QWidget *dono, int usuario, bool pauta, const QDate &mes);

} // namespace tvx
