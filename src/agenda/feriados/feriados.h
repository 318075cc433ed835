// The office's holidays: whether a day is one, the holidays of a month, the
// calendar arithmetic the agenda screens share, and the Brazilian national
// holidays of a year (the movable ones from Easter).
//
// A record of Feriado applies to a day when Dia and Mes match and either it
// is fixed (every year) or its Ano is the day's year. Every look-up below
// uses that rule and no other.
//
//     QString nome;
//     if (EhFeriado(db, data, &nome)) ...            // one question
//
//     VisaoFeriados feriados(db);                    // many questions, one opening
//     for (...) if (feriados.ehFeriado(dia)) ...
#pragma once

#include "store/database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <array>

namespace tvx {

// 1 = "Janeiro" ... 12 = "Dezembro"; index 0 is empty.
extern const std::array<QString, 13> NomesDosMeses;
// By weekday number, 1 = "Domingo" ... 7 = "Sábado"; index 0 is empty.
extern const std::array<QString, 8> NomesDosDias;

// Weekday number of a date, 1 = Sunday ... 7 = Saturday (0 for a null date).
int NumeroDiaSemana(const QDate &data);

// Gregorian rule: divisible by 4, and not by 100 unless by 400.
bool AnoBiSexto(int ano);
// Length of the month (1-12) in that year; 0 for a month outside 1-12.
int DiasNoMes(int mes, int ano);

// The holidays of a month, by day: slot d (1-31) holds the name of the
// holiday on day d, empty when none; slot 0 is unused.
using FeriadosDoMes = std::array<QString, 32>;

// Holiday look-ups for work that asks about many days (a deadline of a
// hundred days asks a hundred times): the records of each month are read
// once per view, in day-and-month index order. Build a new view for each
// calculation, so that it sees the other workstations' latest holidays.
class VisaoFeriados {
public:
    explicit VisaoFeriados(store::Database &db) : m_db(db) {}

    // Whether any record applies to the date; nome gets the first applicable
    // record's Descricao in day-and-month index order.
    bool ehFeriado(const QDate &data, QString *nome = nullptr);
    // The holidays of the date's month and year, by day; when two applicable
    // records share a day, the later one in the table's order wins.
    void doMes(const QDate &data, FeriadosDoMes &feriados);

    // A record of Feriado as the look-ups read it.
    struct Registro {
        int dia;
        bool fixo;
        int ano;
        QString descricao;
        bool aplica(int anoData) const { return fixo || ano == anoData; }
    };

private:
    const QList<Registro> &registros(int mes);

    store::Database &m_db;
    QHash<int, QList<Registro>> m_porMes;
};

// One question about one date, through an opening of its own.
bool EhFeriado(store::Database &db, const QDate &data, QString *nome = nullptr);

// Fills the slots with the holidays of the date's month and year. When two
// applicable records share a day, the later one in the table's order wins.
void MontaFeriados(store::Database &db, const QDate &data, FeriadosDoMes &feriados);

// Easter Sunday of a Gregorian year (anonymous Gregorian algorithm).
QDate Pascoa(int ano);

struct FeriadoNacional {
    QDate data;
    bool fixo;
    QString descricao;
};

// The Brazilian national holidays of a year as the office would type them,
// in date order: the fixed ones and that year's Carnaval (Monday and
// Tuesday), Sexta-feira Santa and Corpus Christi.
QList<FeriadoNacional> FeriadosNacionais(int ano);

// Adds the national holidays of the year that no record already marks on
// their day (the applicability rule, any record), in one transaction, with an
// audit row each. Returns the holidays added, in date order.
QList<FeriadoNacional> IncluiFeriadosNacionais(store::Database &db, int ano);

// ---- the holiday dialog's field check

// What the dialog holds when the user confirms, as typed.
struct CamposFeriado {
    bool fixo = true;
    QString dia;
    int mes = 0; // 1-12; 0 when no month is chosen
    QString ano;
    QString descricao;
};

enum class CampoFeriado { Nenhum, Dia, Mes, Ano, Descricao };

struct ValidacaoFeriado {
    QString erro;                           // empty: the fields are sound
    CampoFeriado campo = CampoFeriado::Nenhum;
    bool limpaCampo = false;                // the dialog empties the field
    int dia = 0, ano = 0;                   // the values to store when sound

    bool ok() const { return erro.isEmpty(); }
};

// Checks the fields in the dialog's order, stopping at the first failure. A
// fixed holiday takes the current year; a year of one to three digits is
// completed ("5" is 2005 from 2000 on). Day or year typed with anything but
// digits, day 0 and year 0 fail like an empty one. campos.ano shows the year
// as completed.
ValidacaoFeriado ValidaCamposFeriado(CamposFeriado &campos, bool nomeObrigatorio, int anoAtual);

} // namespace tvx
