#include "agenda/diario/anotacao.h"

#include "agenda/feriados/feriados.h"
#include "store/table.h"
#include "ui/dialogos.h"

namespace tvx {

namespace {

constexpr int kSegundosDia = 24 * 3600;

int segundosDoDia(const QTime &hora)
{
    return hora.isValid() ? hora.msecsSinceStartOfDay() / 1000 : 0;
}

// A moment `recuo` seconds before (data, hora); one that falls on an
// earlier day goes to 00:00 of the day before.
MomentoAviso recua(const QDate &data, const QTime &hora, qint64 recuo)
{
    const qint64 t = segundosDoDia(hora) - recuo;
    if (t >= 0)
        return {data, QTime(0, 0).addSecs(int(t))};
    return {data.addDays(-1), QTime(0, 0)};
}

} // namespace

QString TipoCalc(int tipo)
{
    switch (tipo) {
    case TipoAudiencia: return QStringLiteral("Audiência");
    case TipoPrazo: return QStringLiteral("Prazo");
    case TipoCompromisso: return QStringLiteral("Compromisso");
    case TipoPessoal: return QStringLiteral("Pessoal");
    default: return {};
    }
}

QString MsgAviso(bool avisarAntes, bool jaAvisou)
{
    if (!avisarAntes)
        return {};
    return jaAvisou ? QStringLiteral("Já Avisou? Sim") : QStringLiteral("Já Avisou? Não");
}

QString MsgExecucao(bool controlar, bool jaExecutou)
{
    if (!controlar)
        return {};
    return jaExecutou ? QStringLiteral("Já executou? Sim") : QStringLiteral("Já executou? Não");
}

int MaximoAviso(UnidadeAviso unidade)
{
    switch (unidade) {
    case UnidadeAviso::Horas: return 23;
    case UnidadeAviso::Minutos: return 59;
    case UnidadeAviso::Dias: return 30;
    }
    return 23;
}

int PassoAviso(UnidadeAviso unidade)
{
    return unidade == UnidadeAviso::Minutos ? 5 : 1;
}

MomentoAviso MomentoDoAviso(const QDate &data, const QTime &hora, UnidadeAviso unidade, int valor)
{
    switch (unidade) {
    case UnidadeAviso::Dias: return {data.addDays(-valor), QTime(0, 0)};
    case UnidadeAviso::Horas: return recua(data, hora, qint64(valor) * 3600);
    case UnidadeAviso::Minutos: return recua(data, hora, qint64(valor) * 60);
    }
    return {data, hora};
}

Antecedencia AntecedenciaDoAviso(const QDate &data, const QTime &hora, const QDate &dataAviso, const QTime &horaAviso)
{
    const qint64 dias = dataAviso.isValid() && data.isValid() ? dataAviso.daysTo(data) : 0;
    if (dias != 0)
        return {UnidadeAviso::Dias, int(dias)};
    // The time of day between reminder and annotation, as a clock reads it.
    const int diferenca = ((segundosDoDia(hora) - segundosDoDia(horaAviso)) % kSegundosDia + kSegundosDia) % kSegundosDia;
    if (hora.minute() == horaAviso.minute())
        return {UnidadeAviso::Horas, diferenca / 3600};
    return {UnidadeAviso::Minutos, (diferenca / 60) % 60};
}

DistanciaAviso DistanciaDoAviso(const QDate &data, const QTime &hora, const QDate &dataAviso, const QTime &horaAviso)
{
    DistanciaAviso d;
    d.dias = dataAviso.isValid() && data.isValid() ? int(dataAviso.daysTo(data)) : 0;
    d.segundos = segundosDoDia(hora) - segundosDoDia(horaAviso);
    return d;
}

MomentoAviso AvisoNaMesmaDistancia(const DistanciaAviso &distancia, const QDate &data, const QTime &hora)
{
    if (distancia.dias != 0)
        return {data.addDays(-distancia.dias), QTime(0, 0)};
    return recua(data, hora, distancia.segundos);
}

bool DiaOk(store::Database &db, const QDate &data, int usuario, const QString &nomeUsuario)
{
    if (usuario > 0) {
        store::Table naoDispo(db, QStringLiteral("Agenda"));
        naoDispo.setIndexName(QStringLiteral("indUsuDataTipo"));
        naoDispo.open();
        if (naoDispo.findKey({usuario, data, int(TipoNaoDisponivel)})
            && !dialogos().confirma(QStringLiteral("O dia escolhido está anotado como não disponível na Agenda Pessoal de ")
                                    + nomeUsuario + QStringLiteral(". Deseja salvar as informações com esta data ?")))
            return false;
    }
    // Weekday numbers run 1 = Sunday ... 7 = Saturday.
    const int diaDaSemana = data.dayOfWeek() % 7 + 1;
    if (diaDaSemana == 1
        && !dialogos().confirma(QStringLiteral("O dia escolhido para marcar anotação na \rAgenda/Pauta é um DOMINGO. "
                                               "Deseja salvar \ras informações com esta data ?")))
        return false;
    if (diaDaSemana == 7
        && !dialogos().confirma(QStringLiteral("O dia escolhido para marcar anotação na \rAgenda/Pauta é um SÁBADO. "
                                               "Deseja salvar \ras informações com esta data ?")))
        return false;
    QString feriado;
    if (EhFeriado(db, data, &feriado)
        && !dialogos().confirma(QStringLiteral("O dia escolhido para marcar anotação na Agenda/Pauta é um FERIADO (")
                                + feriado + QStringLiteral(").Deseja salvar as informações com esta data ?")))
        return false;
    return true;
}

} // namespace tvx
