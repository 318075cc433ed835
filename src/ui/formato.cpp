#include "ui/formato.h"

#include <QRegularExpression>
#include <cmath>

namespace tvx {

const QLocale &LocaleBr()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

double ArredondaCentavos(double valor)
{
    // A nudge far below a cent and far above a double's error at money
    // magnitudes, so that x.xx5 written in decimal rounds up as a person expects.
    const double cents = std::round(valor * 100.0 + std::copysign(1e-6, valor));
    return cents == 0 ? 0.0 : cents / 100.0; // never "-0,00"
}

namespace {

// QLocale separates the symbol with a no-break space; texts compared or
// written to files must not carry it.
QString espacosSimples(QString s)
{
    s.replace(QChar(0x00A0), QLatin1Char(' '));
    s.replace(QChar(0x202F), QLatin1Char(' '));
    return s;
}

} // namespace

QString Moeda(double valor)
{
    return espacosSimples(LocaleBr().toCurrencyString(ArredondaCentavos(valor), QStringLiteral("R$"), 2));
}

QString DuasCasas(double valor)
{
    return espacosSimples(LocaleBr().toString(ArredondaCentavos(valor), 'f', 2));
}

QString DataCurta(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString DataPorExtenso(const QDate &data)
{
    return data.isValid() ? LocaleBr().toString(data, QStringLiteral("d 'de' MMMM 'de' yyyy")) : QString();
}

QString DiaDaSemana(const QDate &data)
{
    QString dia = data.isValid() ? LocaleBr().toString(data, QStringLiteral("dddd")) : QString();
    if (!dia.isEmpty())
        dia[0] = dia.at(0).toUpper();
    return dia;
}

QString Hora(const QTime &hora)
{
    return hora.isValid() ? hora.toString(QStringLiteral("HH:mm")) : QString();
}

bool DataEmBranco(const QString &texto)
{
    for (QChar c : texto)
        if (!c.isSpace() && c != QLatin1Char('/') && c != QLatin1Char('_'))
            return false;
    return true;
}

QDate LeData(const QString &texto)
{
    if (DataEmBranco(texto))
        return {};
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\s*/\\s*(\\d{1,2})\\s*/\\s*(\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch m = re.match(texto);
    if (!m.hasMatch())
        return {};
    int ano = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        ano += ano < 50 ? 2000 : 1900;
    return QDate(ano, m.captured(2).toInt(), m.captured(1).toInt()); // invalid day -> null
}

double LeValor(const QString &texto, bool *ok)
{
    QString s = espacosSimples(texto).trimmed();
    if (s.startsWith(QLatin1String("-R$"))) // how QLocale writes a negative amount
        s = QLatin1Char('-') + s.mid(3);
    s.remove(QStringLiteral("R$"));
    s.remove(QLatin1Char(' '));
    bool lido = false;
    double valor = 0;
    if (!s.isEmpty()) {
        valor = LocaleBr().toDouble(s, &lido);
        // "1234.56" typed out of habit: a point that cannot be a thousands
        // separator is a decimal point.
        if (!lido && !s.contains(QLatin1Char(',')))
            valor = QLocale::c().toDouble(s, &lido);
    }
    if (!lido)
        valor = 0;
    if (ok)
        *ok = lido;
    return valor;
}

} // namespace tvx
