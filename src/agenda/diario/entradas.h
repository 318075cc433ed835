// How the rest of the program reaches the diary.
//
// Start-up calls RegistraTelasDiario() once; from then on any library opens
// the calendar by name, without including its screen:
//
//     AbreTela("TFmAgenda", this);                         // personal diary, today
//     AbreTela("TFmAgenda", this, [&](QDialog &d) {        // the Pauta on a day
//         d.setProperty("pagina", 1);
//         d.setProperty("data", dia);
//     });
//     AbreTela("TFmAgenda", this, [&](QDialog &d) { d.setProperty("usuario", seqUsuario); });
//     AbreAtalho(7, seqAgenda, this);                      // MostraAnotacao on the Pauta
//
// Properties: "pagina" (0 personal diary, 1 Pauta), "data" (QDate),
// "usuario" (whose diary; honoured only for the logged-in user or a session
// that may see other diaries), "anotacao" (a SeqAgenda of that day to select).
// Libraries that link tarvex_agenda may call the functions below instead.
#pragma once

#include "agenda/menu.h"

#include <QDate>
#include <QList>
#include <QString>

class QWidget;

namespace tvx {

// Registers "TFmAgenda", the diary reports' launcher "TFrmRlOptAgenda" (its
// presets: agenda/relatorios/fmrloptagenda.h) and the shortcut kinds 6 (a
// day of the user's diary) and 7 (a day of the Pauta), both served by
// MostraAnotacao.
void RegistraTelasDiario();

// The main menu's entries: "Agenda Pessoal" and "Pauta do Escritório",
// before the agenda library's other screens (agenda/menu.h).
QList<ItemAgenda> ItensDiario();

// The calendar on a page; a null date opens on today, a user of -1 on the
// logged-in user's diary. The screen's result (QDialog::Accepted...).
int AbreAgendaPessoal(QWidget *dono, const QDate &data = {}, int usuario = -1);
int AbrePauta(QWidget *dono, const QDate &data = {});

// Kind 6 opens the personal page, kind 7 the Pauta page, on the date of the
// annotation, with it selected. An annotation removed meanwhile (or no longer
// in any diary) says "Registro não encontrado." and opens nothing; false then.
bool MostraAnotacao(QWidget *dono, int tipo, int seqAgenda);

} // namespace tvx
