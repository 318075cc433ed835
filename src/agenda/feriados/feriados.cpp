/*
 * Holds the holiday rules: month and weekday names, calendar helpers, holiday look-ups over the
 * Feriado table, the national holiday list with its Easter-based dates, and the check of the
 * holiday dialog's fields. VisaoFeriados reads a month's records on first use and reuses them for
 * later questions about that month. EhFeriado and MontaFeriados are one-shot forms of the same
 * look-ups. IncluiFeriadosNacionais uses one VisaoFeriados to skip any date that already has a
 * record, and inserts the rest inside a single transaction.
 */
#include "agenda/feriados/feriados.h"

#include "data/dados.h"
#include "data/relogio.h"
#include "store/query.h"
#include "store/table.h"

#include <algorithm>

namespace tvx {

using store::Table;

namespace {

const QString kDia = QStringLiteral("Dia");
const QString kMes = QStringLiteral("Mes");
const QString kAno = QStringLiteral("Ano");
const QString kFixo = QStringLiteral("Fixo");
const QString kDescricao = QStringLiteral("Descricao");

} // namespace

// Slot 0 is empty so that the index equals the month number, 1 to 12.
const std::array<QString, 13> NomesDosMeses = {
    QString(),
    QStringLiteral("Janeiro"),  QStringLiteral("Fevereiro"), QStringLiteral("Março"),    QStringLiteral("Abril"),
    QStringLiteral("Maio"),     QStringLiteral("Junho"),     QStringLiteral("Julho"),    QStringLiteral("Agosto"),
    QStringLiteral("Setembro"), QStringLiteral("Outubro"),   QStringLiteral("Novembro"), QStringLiteral("Dezembro"),
};

// Slot 0 is empty, and slots 1 to 7 run from Sunday to Saturday, the numbering NumeroDiaSemana
// returns.
const std::array<QString, 8> NomesDosDias = {
    QString(),
    QStringLiteral("Domingo"),      QStringLiteral("Segunda-Feira"), QStringLiteral("Terça-Feira"),
    QStringLiteral("Quarta-Feira"), QStringLiteral("Quinta-Feira"),  QStringLiteral("Sexta-Feira"),
    QStringLiteral("Sábado"),
};

int NumeroDiaSemana(const QDate &data)
{
    if (!data.isValid())
        return 0;
    // Sunday (7) gives 7 % 7 + 1 = 1, Monday (1) gives 2, and Saturday (6) gives 7. An invalid
    // date gives 0, the empty name slot.
    return data.dayOfWeek() % 7 + 1; // Qt counts Monday = 1 ... Sunday = 7
}

bool AnoBiSexto(int ano)
{
    // For example, 2024 and 2000 are leap years, while 1900 and 2023 are not.
    return ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0);
}

int DiasNoMes(int mes, int ano)
{
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mes < 1 || mes > 12)
        return 0;
    // Gives 0 for a month outside 1 to 12, and 29 for February 2024.
    return dias[mes - 1] + (mes == 2 && AnoBiSexto(ano) ? 1 : 0);
}

// ---- look-ups -------------------------------------------------------------------

namespace {

using Registro = VisaoFeriados::Registro;

// The records of a month, or of one day of it (dia > 0). Every record of the
// day and month counts, however many the office typed: a holiday missed here
// would move a legal deadline. Within a day the rows come in the order of the
// (Dia, Mes) index, ties by key.
QList<Registro> leRegistros(store::Database &db, int mes, int dia)
{
    // The day filter and its parameter are added only when a day is asked for; the month is always
    // bound.
    store::Query q(db, QStringLiteral("SELECT Dia, Ano, Fixo, Descricao FROM Feriado WHERE Mes = :Mes%1 "
                                      "ORDER BY Dia, SeqFeriado")
                           .arg(dia > 0 ? QStringLiteral(" AND Dia = :Dia") : QString()));
    q.setParam(kMes, mes);
    if (dia > 0)
        q.setParam(kDia, dia);
    QList<Registro> lista;
    for (q.open(); !q.eof(); q.next())
        lista.append({q.asInteger(kDia), q.asBoolean(kFixo), q.asInteger(kAno), q.asString(kDescricao)});
    return lista;
}

bool procura(const QList<Registro> &registros, const QDate &data, QString *nome)
{
    for (const Registro &r : registros) {
        // The first record that matches the day and passes its aplica check for the year wins. Its
        // description is written to nome only when nome is not null.
        if (r.dia == data.day() && r.aplica(data.year())) {
            if (nome)
                *nome = r.descricao;
            return true;
        }
    }
    return false;
}

} // namespace

const QList<Registro> &VisaoFeriados::registros(int mes)
{
    // A month with no records is cached as an empty list too, so asking about it again runs no
    // second query.
    auto it = m_porMes.find(mes);
    if (it == m_porMes.end())
        it = m_porMes.insert(mes, leRegistros(m_db, mes, 0));
    return *it;
}

bool VisaoFeriados::ehFeriado(const QDate &data, QString *nome)
{
    return data.isValid() && procura(registros(data.month()), data, nome);
}

void VisaoFeriados::doMes(const QDate &data, FeriadosDoMes &feriados)
{
    feriados.fill(QString());
    if (!data.isValid())
        return;
    // Records whose day falls outside 1 to 31 are ignored. When two applicable records share a
    // day, the later one's description overwrites the earlier one.
    for (const Registro &r : registros(data.month()))
        if (r.dia >= 1 && r.dia <= 31 && r.aplica(data.year()))
            feriados[r.dia] = r.descricao;
}

bool EhFeriado(store::Database &db, const QDate &data, QString *nome)
{
    // One question: only that day's records, through the (Dia, Mes) index.
    return data.isValid() && procura(leRegistros(db, data.month(), data.day()), data, nome);
}

void MontaFeriados(store::Database &db, const QDate &data, FeriadosDoMes &feriados)
{
    // A fresh view, so this runs exactly one query for the month.
    VisaoFeriados visao(db);
    visao.doMes(data, feriados);
}

// ---- national holidays ------------------------------------------------------------

QDate Pascoa(int ano)
{
    // Computes the Gregorian Easter date with integer arithmetic only. For 2024: a=10, b=20, c=24,
    // h=4, l=5, m=0, so the month is 123 / 31 = 3 and the day is 123 % 31 + 1 = 31, which is 31
    // March.
    const int a = ano % 19;
    const int b = ano / 100;
    const int c = ano % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int mes = (h + l - 7 * m + 114) / 31;
    const int dia = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(ano, mes, dia);
}

QList<FeriadoNacional> FeriadosNacionais(int ano)
{
    const QDate pascoa = Pascoa(ano);
    auto fixo = [ano](int dia, int mes, const char *nome) {
        return FeriadoNacional{QDate(ano, mes, dia), true, QString::fromUtf8(nome)};
    };
    auto movel = [](const QDate &data, const char *nome) {
        return FeriadoNacional{data, false, QString::fromUtf8(nome)};
    };
    // The movable dates are offsets from Easter. For 2024 they give Carnival on 12 and 13 Feb,
    // Good Friday on 29 Mar and Corpus Christi on 30 May.
    QList<FeriadoNacional> lista = {
        fixo(1, 1, "Confraternização Universal"),
        fixo(21, 4, "Tiradentes"),
        fixo(1, 5, "Dia do Trabalho"),
        fixo(7, 9, "Independência"),
        fixo(12, 10, "Nossa Senhora Aparecida"),
        fixo(2, 11, "Finados"),
        fixo(15, 11, "Proclamação da República"),
        fixo(20, 11, "Dia Nacional de Zumbi e da Consciência Negra"),
        fixo(25, 12, "Natal"),
        movel(pascoa.addDays(-48), "Carnaval (segunda-feira)"),
        movel(pascoa.addDays(-47), "Carnaval (terça-feira)"),
        movel(pascoa.addDays(-2), "Sexta-feira Santa"),
        movel(pascoa.addDays(60), "Corpus Christi"),
    };
    // The stable sort puts the list in calendar order and keeps the written order for any equal
    // dates.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const FeriadoNacional &a, const FeriadoNacional &b) { return a.data < b.data; });
    return lista;
}

// Returns only the holidays it inserted. Existing records are read through `existentes` before any
// insert.
QList<FeriadoNacional> IncluiFeriadosNacionais(store::Database &db, int ano)
{
    QList<FeriadoNacional> incluidos;
    store::Transaction tx(db);
    VisaoFeriados existentes(db);
    Table t(db, QStringLiteral("Feriado"));
    t.open();
    for (const FeriadoNacional &f : FeriadosNacionais(ano)) {
        if (existentes.ehFeriado(f.data))
            continue;
        t.append();
        t.setValue(kDia, f.data.day());
        t.setValue(kMes, f.data.month());
        // A fixed record keeps the year it was saved in, as the dialog does.
        t.setValue(kAno, f.fixo ? Relogio::hoje().year() : ano);
        t.setValue(kFixo, f.fixo);
        t.setValue(kDescricao, f.descricao);
        t.post();
        // The log entry is written only when the global Dados object exists.
        if (Dados)
            Dados->GravaLog(1, QStringLiteral("Feriado - ") + f.descricao);
        incluidos.append(f);
    }
    // Commits the transaction first, then flushes the Table.
    tx.commit();
    t.flush();
    return incluidos;
}

// ---- the holiday dialog's field check -----------------------------------------

namespace {

// A whole number written with digits only; -1 otherwise (signs, blanks,
// letters, overflow), so no text ever reaches the record as a number.
int soDigitos(const QString &texto)
{
    // At most 9 digits, so the value stays under 1,000,000,000 and cannot overflow an int.
    if (texto.isEmpty() || texto.size() > 9)
        return -1;
    for (QChar c : texto)
        if (!c.isDigit() || c.unicode() > '9')
            return -1;
    return texto.toInt();
}

ValidacaoFeriado falha(CampoFeriado campo, const char *texto, bool limpa)
{
    ValidacaoFeriado v;
    v.erro = QString::fromUtf8(texto);
    v.campo = campo;
    v.limpaCampo = limpa;
    return v;
}

} // namespace

// A fixed holiday always takes the current year. A year of 1 to 3 digits is expanded onto the
// current century base: with anoAtual 2025, "24" becomes 2024 and "5" becomes 2005. The checks run
// in the order day, month, year, day-in-month, description. The first three failures ask for the
// field to be cleared; the last two do not.
ValidacaoFeriado ValidaCamposFeriado(CamposFeriado &campos, bool nomeObrigatorio, int anoAtual)
{
    if (campos.fixo)
        campos.ano = QString::number(anoAtual);
    const QString ano = campos.ano.trimmed();
    if (ano.size() >= 1 && ano.size() <= 3 && soDigitos(ano) >= 0)
        campos.ano = QString::number(soDigitos(ano) + (anoAtual >= 2000 ? 2000 : 1900));

    const int dia = soDigitos(campos.dia.trimmed());
    if (dia <= 0)
        return falha(CampoFeriado::Dia, "Informe o dia do feriado.", true);
    if (campos.mes < 1 || campos.mes > 12)
        return falha(CampoFeriado::Mes, "Informe o mês do feriado.", true);
    const int a = soDigitos(campos.ano.trimmed());
    if (a <= 0 || a > 9999)
        return falha(CampoFeriado::Ano, "Informe o ano do feriado.", true);
    // The day is checked against the chosen month and year, so 29/2/2023 fails while 29/2/2024
    // passes.
    if (dia > DiasNoMes(campos.mes, a))
        return falha(CampoFeriado::Dia, "O dia informado está incorreto para o mês e ano escolhidos!", false);
    if (nomeObrigatorio && campos.descricao.trimmed().isEmpty())
        return falha(CampoFeriado::Descricao, "Entre com a descrição do feriado.", false);

    // On success, returns the parsed day and year; the caller takes the month from campos.
    ValidacaoFeriado v;
    v.dia = dia;
    v.ano = a;
    return v;
}

} // namespace tvx
