/*
 * Checks CPF and CGC numbers typed through their masks. A text with no digit typed passes.
 * Otherwise digits are read from the mask's fixed digit positions, and both check digits are
 * recomputed by modulus 11, the second over the leading digits followed by the first check digit.
 * ValidaCPF and ValidaCGC wrap the silent checks with an error box.
 */
#include "ui/ajudantes/documentos.h"

#include "ui/dialogos.h"

#include <QList>
#include <initializer_list>
#include <utility>

namespace tvx {

namespace {

// The mask with its literal characters, digit positions blank.
const QString kMascaraCPF = QStringLiteral("   .   .   -  ");
const QString kMascaraCGC = QStringLiteral("  .   .   /    -  ");

// No digit typed: only blanks, or the mask's own literals where they belong.
bool semNumero(const QString &texto, const QString &mascara)
{
    // A text longer than the mask cannot be an untouched mask.
    if (texto.size() > mascara.size())
        return false;
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (texto.at(i) != QLatin1Char(' ') && texto.at(i) != mascara.at(i))
            return false;
    return true;
}

// Digits at the 1-based inclusive position ranges; empty when any is missing
// or not a digit.
QList<int> digitos(const QString &texto, std::initializer_list<std::pair<int, int>> faixas)
{
    QList<int> d;
    for (const auto &[de, ate] : faixas) {
        for (int p = de; p <= ate; ++p) {
            // A text too short for the positions yields an empty list, which the size tests below
            // reject as invalid.
            if (p > texto.size())
                return {};
            const QChar c = texto.at(p - 1);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
            d << c.unicode() - '0';
        }
    }
    return d;
}

// Modulus 11 with the given weights over the leading digits.
int digitoVerificador(const QList<int> &d, std::initializer_list<int> pesos)
{
    int soma = 0, i = 0;
    for (int peso : pesos)
        soma += d.at(i++) * peso;
    const int r = soma % 11;
    // A remainder of 0 or 1 gives 0, otherwise 11-r: a sum of 100 leaves 1 and gives 0, and a sum
    // of 105 leaves 6 and gives 5.
    return r < 2 ? 0 : 11 - r;
}

} // namespace

bool CPFValido(const QString &texto)
{
    if (semNumero(texto, kMascaraCPF))
        return true;
    // The ranges skip the literals at positions 4, 8 and 12 of "999.999.999-99", leaving 11
    // digits.
    const QList<int> d = digitos(texto, {{1, 3}, {5, 7}, {9, 11}, {13, 14}});
    if (d.size() == 11) {
        const int dv1 = digitoVerificador(d, {10, 9, 8, 7, 6, 5, 4, 3, 2});
        QList<int> comDv1 = d.mid(0, 9);
        comDv1 << dv1;
        const int dv2 = digitoVerificador(comDv1, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
        if (d.at(9) == dv1 && d.at(10) == dv2)
            return true;
    }
    return false;
}

bool CGCValido(const QString &texto)
{
    if (semNumero(texto, kMascaraCGC))
        return true;
    // The ranges skip the literals at 3, 7, 11 and 16 of "99.999.999/9999-99", leaving 14 digits.
    const QList<int> d = digitos(texto, {{1, 2}, {4, 6}, {8, 10}, {12, 15}, {17, 18}});
    if (d.size() == 14) {
        const int dv1 = digitoVerificador(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
        QList<int> comDv1 = d.mid(0, 12);
        comDv1 << dv1;
        const int dv2 = digitoVerificador(comDv1, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
        // Both check digits must match; any missing digit or mismatch makes the number invalid.
        if (d.at(12) == dv1 && d.at(13) == dv2)
            return true;
    }
    return false;
}

bool ValidaCPF(const QString &texto)
{
    if (CPFValido(texto))
        return true;
    dialogos().erro(QStringLiteral("CPF Inválido !"));
    return false;
}

bool ValidaCGC(const QString &texto)
{
    if (CGCValido(texto))
        return true;
    dialogos().erro(QStringLiteral("C.G.C. Inválido !"));
    return false;
}

} // namespace tvx
