// The Brazilian display formats, kept in one place so every screen, grid and
// report shows money, dates and times the same way.
//
//     Moeda(1061.106)      -> "R$ 1.061,11"
//     DuasCasas(1061.106)  -> "1.061,11"
//     DataCurta(date)      -> "15/05/2024"  ("" for a null date)
//     Hora(time)           -> "09:30"
//     DataPorExtenso(date) -> "15 de maio de 2024"
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace tvx {

// Portuguese (Brazil), with the program's own number options.
const QLocale &LocaleBr();

// Rounds to cents, halves away from zero (2.675 -> 2.68 although the double
// is a hair below).
double ArredondaCentavos(double valor);

QString Moeda(double valor);
QString DuasCasas(double valor);
QString DataCurta(const QDate &data);
QString Hora(const QTime &hora);
// "15 de maio de 2024" ("" for a null date).
QString DataPorExtenso(const QDate &data);
// "Quarta-feira", capitalised as a panel shows it.
QString DiaDaSemana(const QDate &data);

// A day/month/year text ("15/05/2024", "5/5/2024", "15/05/24"). Blank,
// the blank mask "  /  /    " and anything that is not a real day give a
// null date.
QDate LeData(const QString &texto);
// True when the text holds nothing but blanks and the mask's separators.
bool DataEmBranco(const QString &texto);

// "1.234,56", "1234,56", "R$ 1.234,56", "-10,5", also "1234.56". Blank text
// or a malformed number gives 0 with *ok false.
double LeValor(const QString &texto, bool *ok = nullptr);

} // namespace tvx
