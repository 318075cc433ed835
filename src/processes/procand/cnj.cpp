#include "processes/procand/cnj.h"

#include <QRegularExpression>

namespace tvx {

NumeroCNJ ConfereNumeroCNJ(const QString &numero)
{
    // With its separators, or the twenty digits alone.
    static const QRegularExpression forma(
        QStringLiteral("^(\\d{7})-(\\d{2})\\.(\\d{4})\\.(\\d)\\.(\\d{2})\\.(\\d{4})$"));
    static const QRegularExpression soDigitos(QStringLiteral("^(\\d{7})(\\d{2})(\\d{4})(\\d)(\\d{2})(\\d{4})$"));
    const QString t = numero.trimmed();
    QRegularExpressionMatch m = forma.match(t);
    if (!m.hasMatch())
        m = soDigitos.match(t);
    if (!m.hasMatch())
        return NumeroCNJ::OutraForma;
    // The sequence, year, segment, court and origin, then the check digits,
    // read as one number, leave 1 when divided by 97.
    const QString arranjo = m.captured(1) + m.captured(3) + m.captured(4) + m.captured(5) + m.captured(6) + m.captured(2);
    int resto = 0;
    for (QChar c : arranjo)
        resto = (resto * 10 + c.digitValue()) % 97;
    return resto == 1 ? NumeroCNJ::Valido : NumeroCNJ::DigitoErrado;
}

} // namespace tvx
