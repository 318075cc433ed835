// The birthday of an individual client: only day and month count. It is
// typed as "dd/mm" (blank form "  /  ") and stored as that day of 1992, a
// leap year, so 29/02 is a birthday like any other.
#pragma once

#include <QDate>
#include <QString>

namespace tvx {

inline const QString kAniversarioEmBranco = QStringLiteral("  /  ");

struct Aniversario {
    bool vazio = true;  // no birthday typed
    bool valido = true; // vazio, or a real day and month
    int dia = 0;
    int mes = 0;
    QDate data() const { return valido && !vazio ? QDate(1992, mes, dia) : QDate(); }
    // "05/03": day and month of two digits each.
    QString texto() const;
};

// Reads the typed text. In each pair of digits a lone digit counts as that
// digit with a 0 in front, whichever side the blank is on ("5 " and " 5"
// are 05).
Aniversario LeAniversario(const QString &texto);
// What the birthday field shows for a stored date ("  /  " for none).
QString TextoAniversario(const QDate &aniv);

} // namespace tvx
