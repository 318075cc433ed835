// What a diary annotation is, apart from any screen: its kinds, the reminder
// moment derived from an advance and the advance read back from the moment,
// and the question asked before a date is used (not available, Sunday,
// Saturday, holiday). The annotation dialogs, the calendar and the progress
// entries share them, so the advance read back is the same everywhere.
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace tvx {

namespace store {
class Database;
}

// Agenda.Tipo
enum TipoAnotacao {
    TipoAudiencia = 0,
    TipoPrazo = 1,
    TipoCompromisso = 2,
    TipoAndamento = 3,     // a progress entry only
    TipoPessoal = 4,
    TipoNaoDisponivel = 5, // the day is marked not available
    TipoLembrete = 6,      // the day's free note
};

// Hearings, deadlines and appointments make the office's schedule.
inline bool EhDaPauta(int tipo) { return tipo >= TipoAudiencia && tipo <= TipoCompromisso; }
// What the day lists show: the Pauta kinds and personal notes.
inline bool EhAnotacao(int tipo) { return EhDaPauta(tipo) || tipo == TipoPessoal; }
// The filter of the openings that see annotations only.
inline const QString kFiltroAnotacoes = QStringLiteral("(Tipo<3)or(Tipo=4)");

// "Audiência", "Prazo", "Compromisso", "Pessoal"; empty for other kinds.
QString TipoCalc(int tipo);
// "Já Avisou? Sim" / "Já Avisou? Não", empty without an advance reminder.
QString MsgAviso(bool avisarAntes, bool jaAvisou);
// "Já executou? Sim" / "Já executou? Não", empty without execution control.
QString MsgExecucao(bool controlar, bool jaExecutou);

// The units of cmbTempoAviso, in their order on the list.
enum class UnidadeAviso { Horas = 0, Minutos = 1, Dias = 2 };
// The largest advance of each unit (23 hours, 59 minutes, 30 days) and the
// step of the spin buttons.
int MaximoAviso(UnidadeAviso unidade);
int PassoAviso(UnidadeAviso unidade);

struct MomentoAviso {
    QDate data;
    QTime hora;
    bool operator==(const MomentoAviso &) const = default;
};

struct Antecedencia {
    UnidadeAviso unidade = UnidadeAviso::Horas;
    int valor = 1;
    bool operator==(const Antecedencia &) const = default;
};

// The reminder moment of an annotation at (data, hora) with an advance of
// `valor` units. A reminder that would fall on an earlier day goes to 00:00
// of the day before (hours and minutes) or of the day `valor` days before.
MomentoAviso MomentoDoAviso(const QDate &data, const QTime &hora, UnidadeAviso unidade, int valor);

// The advance as the dialog shows it again, read from the stored moment:
// whole days when the dates differ, else hours when the minutes agree, else
// minutes. A reminder moved to 00:00 of the day before reads as 1 day.
Antecedencia AntecedenciaDoAviso(const QDate &data, const QTime &hora, const QDate &dataAviso, const QTime &horaAviso);

// The distance of a reminder from its annotation, kept when the Pauta
// dialog moves the annotation.
struct DistanciaAviso {
    int dias = 0;
    int segundos = 0; // annotation time minus reminder time
};
DistanciaAviso DistanciaDoAviso(const QDate &data, const QTime &hora, const QDate &dataAviso, const QTime &horaAviso);
// The reminder of the annotation moved to (data, hora), at the same distance;
// a reminder that would fall on the day before goes to 00:00 of that day.
MomentoAviso AvisoNaMesmaDistancia(const DistanciaAviso &distancia, const QDate &data, const QTime &hora);

// Asks the user to confirm a date that the owner marked as not available
// (when `usuario` is given), a Sunday, a Saturday or a holiday, in that
// order; false as soon as an answer is No.
bool DiaOk(store::Database &db, const QDate &data, int usuario = -1, const QString &nomeUsuario = {});

} // namespace tvx
