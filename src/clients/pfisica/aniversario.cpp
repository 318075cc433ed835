/*
 * Reads and writes the day-and-month birthday text: par turns each two-character half into a
 * number, LeAniversario checks the slash and the day against the month, and texto and
 * TextoAniversario turn the values back into text.
 */
#include "clients/pfisica/aniversario.h"

#include "ui/formato.h"

namespace tvx {

namespace {

// A pair of characters as a number: -1 when it is not digits and blanks.
int par(QChar a, QChar b)
{
    const bool brancoA = a == QLatin1Char(' '), brancoB = b == QLatin1Char(' ');
    if (brancoA && brancoB)
        return 0;
    if (brancoB)
        std::swap(a, b);
    // After the swap the digit sits in b and the blank in a, which becomes '0': "5 " is swapped to
    // " 5" and then read as 05.
    if (brancoA || brancoB)
        a = QLatin1Char('0');
    // isDigit accepts digits of other scripts too, so the comparison with '9' keeps only ASCII
    // ones.
    if (!a.isDigit() || !b.isDigit() || a.unicode() > '9' || b.unicode() > '9')
        return -1;
    return (a.unicode() - '0') * 10 + (b.unicode() - '0');
}

} // namespace

QString Aniversario::texto() const
{
    return vazio ? kAniversarioEmBranco
                 : QStringLiteral("%1/%2").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0'));
}

Aniversario LeAniversario(const QString &texto)
{
    Aniversario a;
    const QString t = texto.leftJustified(5, QLatin1Char(' '));
    if (t.left(5) == kAniversarioEmBranco || t.trimmed().isEmpty() || t.trimmed() == QLatin1String("/"))
        return a;
    a.vazio = false;
    a.dia = par(t.at(0), t.at(1));
    a.mes = par(t.at(3), t.at(4));
    const bool trinta = a.mes == 4 || a.mes == 6 || a.mes == 9 || a.mes == 11;
    // February allows up to 29 because 1992 is a leap year; "31/04" fails the thirty-day rule, and
    // "05-03" fails for the missing slash.
    a.valido = t.at(2) == QLatin1Char('/') && a.dia > 0 && a.dia < 32 && a.mes > 0 && a.mes <= 12
               && !(a.mes == 2 && a.dia >= 30) && !(trinta && a.dia > 30);
    return a;
}

QString TextoAniversario(const QDate &aniv)
{
    return aniv.isValid() ? DataCurta(aniv).left(5) : kAniversarioEmBranco;
}

} // namespace tvx
