/*
 * Builds an iCalendar export of a user's personal diary or of the office's Pauta and writes it to
 * a file the user picks. ExportaICalendario asks for the period in a small local dialog, reads the
 * rows with EventosDaAgenda, turns them into text with GeraICalendario and writes the result
 * through QSaveFile. GeraICalendario sends every content line through DobraLinhaICal and every
 * free text through EscapaTextoICal, and duracao turns the gap between an event's start and its
 * reminder into the alarm's TRIGGER. The calls share no state beyond the database they are given.
 */
#include "agenda/diario/icalendario.h"

#include "agenda/diario/anotacao.h"
#include "agenda/diario/componentes.h"
#include "data/relogio.h"
#include "store/errors.h"
#include "store/query.h"
#include "store/table.h"
#include "ui/ajudantes/ajudantes.h"
#include "ui/dialogos.h"
#include "ui/formato.h"

#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace tvx {

namespace {

// RFC 5545's length limit for a content line, in octets, not counting the CRLF.
constexpr int kOctetosPorLinha = 75;

// The date form used for all-day values and for the date part of momentoIcal: 5 March 2024 gives
// "20240305".
QString dataIcal(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// A floating local time with no 'Z' and no TZID, so the calendar shows the hour as written: 5
// March 2024 at 14:30 gives "20240305T143000".
QString momentoIcal(const QDate &d, const QTime &t)
{
    return dataIcal(d) + QLatin1Char('T') + t.toString(QStringLiteral("HHmmss"));
}

// A duration as RFC 5545 writes it: "-P1DT2H", "-PT15M", "PT0S".
QString duracao(qint64 segundos)
{
    // Works on the absolute value and puts the sign in front. For example, -93600 gives 1 day, 2
    // h, 0 m, 0 s, which is written "-P1DT2H".
    const bool negativa = segundos < 0;
    qint64 s = negativa ? -segundos : segundos;
    const qint64 dias = s / 86400;
    s %= 86400;
    const qint64 h = s / 3600, m = (s % 3600) / 60, seg = s % 60;
    QString texto = negativa ? QStringLiteral("-P") : QStringLiteral("P");
    if (dias)
        texto += QString::number(dias) + QLatin1Char('D');
    // The time part is written when something is left after the whole days, or when there are no
    // days at all, so the result is never a bare "P". An exact 86400 gives "P1D" with no 'T'.
    if (h || m || seg || !dias) {
        texto += QLatin1Char('T');
        if (h)
            texto += QString::number(h) + QLatin1Char('H');
        if (m)
            texto += QString::number(m) + QLatin1Char('M');
        // Seconds are written when they are nonzero, or when hours and minutes are both zero. So 0
        // gives "PT0S", while 900 gives "PT15M" with no seconds.
        if (seg || (!h && !m))
            texto += QString::number(seg) + QLatin1Char('S');
    }
    return texto;
}

// The kind's name from TipoCalc, then the process number when there is one. Without a number, it
// adds up to 60 trimmed characters of the text's summary. With neither, it is the kind alone.
QString resumo(const EventoAgenda &e)
{
    QString s = TipoCalc(e.tipo);
    if (!e.nroProcesso.isEmpty())
        s += QStringLiteral(" - Processo ") + e.nroProcesso;
    else if (!SoBrancos(e.texto))
        s += QStringLiteral(": ") + ResumoDescricao(e.texto).left(60).trimmed();
    return s;
}

// The period of the export, asked before the file.
class TFmExportaAgenda : public QDialog {
public:
    // The date edits start on the proposed bounds. OK accepts only when the start is not after the
    // end, so equal dates export a single day. Otherwise it shows an error and keeps the dialog
    // open with focus on the start date.
    TFmExportaAgenda(const QDate &de, const QDate &ate, QWidget *parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Exportar para iCalendar"));
        edtDe = new QDateEdit(de, this);
        edtDe->setObjectName(QStringLiteral("edtDe"));
        edtAte = new QDateEdit(ate, this);
        edtAte->setObjectName(QStringLiteral("edtAte"));
        for (QDateEdit *e : {edtDe, edtAte}) {
            e->setCalendarPopup(true);
            e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        }
        auto *form = new QFormLayout;
        form->addRow(QStringLiteral("De:"), edtDe);
        form->addRow(QStringLiteral("Até:"), edtAte);
        QPushButton *ok = BotaoOk(this);
        QPushButton *cancela = BotaoCancela(this);
        auto *raiz = new QVBoxLayout(this);
        raiz->addWidget(new QLabel(QStringLiteral("Período das anotações a exportar:"), this));
        raiz->addLayout(form);
        raiz->addLayout(LinhaBotoes({ok, cancela}));
        connect(ok, &QPushButton::clicked, this, [this] {
            if (edtDe->date() > edtAte->date()) {
                dialogos().erro(QStringLiteral("Período Inválido"));
                edtDe->setFocus();
                return;
            }
            accept();
        });
        connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
    }

    QDateEdit *edtDe;
    QDateEdit *edtAte;
};

} // namespace

// A single query reads the period, with both bounds inclusive. For the Pauta it takes kinds below
// 3 of every user; for the personal diary it takes the user's kinds below 3 plus kind 4. The LEFT
// JOINs keep rows that have no process or no user. Rows come ordered by date, then time, then key.
QList<EventoAgenda> EventosDaAgenda(store::Database &db, int usuario, bool pauta, const QDate &de, const QDate &ate)
{
    QString sql = QStringLiteral(
        "SELECT Agenda.SeqAgenda, Agenda.Tipo, Agenda.DataPautaPessoal, Agenda.HoraPautaPessoal, Agenda.ObsPessoal, "
        "Agenda.Descricao, Agenda.AvisarAntes, Agenda.DataAviso, Agenda.HoraAviso, Processo.NroProcesso, "
        "Usuario.Nome FROM Agenda LEFT JOIN Processo ON Processo.SeqProcesso = Agenda.SeqProcesso "
        "LEFT JOIN Usuario ON Usuario.SeqUsuario = Agenda.SeqUsuario "
        "WHERE Agenda.DataPautaPessoal >= :DataI AND Agenda.DataPautaPessoal <= :DataF ");
    // Only the personal branch names :SeqUsuario, which is why the parameter is bound
    // conditionally below.
    sql += pauta ? QStringLiteral("AND Agenda.Tipo < 3 ")
                 : QStringLiteral("AND Agenda.SeqUsuario = :SeqUsuario AND (Agenda.Tipo < 3 OR Agenda.Tipo = 4) ");
    sql += QStringLiteral("ORDER BY Agenda.DataPautaPessoal, Agenda.HoraPautaPessoal, Agenda.SeqAgenda");
    store::Query q(db, sql);
    q.setParam(QStringLiteral(":DataI"), de);
    q.setParam(QStringLiteral(":DataF"), ate);
    if (!pauta)
        q.setParam(QStringLiteral(":SeqUsuario"), usuario);
    QList<EventoAgenda> eventos;
    for (q.open(); !q.eof(); q.next()) {
        EventoAgenda e;
        e.seqAgenda = q.asInteger(QStringLiteral("SeqAgenda"));
        e.tipo = q.asInteger(QStringLiteral("Tipo"));
        e.data = q.asDate(QStringLiteral("DataPautaPessoal"));
        e.hora = q.asTime(QStringLiteral("HoraPautaPessoal"));
        // Each side falls back to the other field when its own is blank, so an event gets some
        // text whenever either field has any.
        const QString obs = q.asString(QStringLiteral("ObsPessoal")), descricao = q.asString(QStringLiteral("Descricao"));
        // The Pauta shows the progress entry's text, the personal diary the note.
        e.texto = pauta ? (SoBrancos(descricao) ? obs : descricao) : (SoBrancos(obs) ? descricao : obs);
        e.nroProcesso = q.asString(QStringLiteral("NroProcesso"));
        e.responsavel = q.asString(QStringLiteral("Nome"));
        e.avisar = q.asBoolean(QStringLiteral("AvisarAntes"));
        e.dataAviso = q.asDate(QStringLiteral("DataAviso"));
        e.horaAviso = q.asTime(QStringLiteral("HoraAviso"));
        // Rows without a valid date are dropped, since GeraICalendario needs a date for DTSTART.
        if (e.data.isValid())
            eventos << e;
    }
    return eventos;
}

// Backslash, semicolon and comma each get a backslash before them. CR, LF and CRLF each become a
// single literal "\n". For example, "a,b" CRLF "c" gives "a\,b\nc".
QString EscapaTextoICal(const QString &texto)
{
    QString s;
    s.reserve(texto.size() + 8);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(',')) {
            s += QLatin1Char('\\');
            s += c;
        } else if (c == QLatin1Char('\r')) {
            s += QStringLiteral("\\n");
            // Swallows the LF of a CRLF pair so that it produces one escaped break, not two.
            if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            s += QStringLiteral("\\n");
        } else {
            s += c;
        }
    }
    return s;
}

// Cuts the UTF-8 bytes, not the characters. The first piece may hold 75 octets; each later piece
// holds 74, because the leading space of a continuation counts. A 200-byte ASCII line becomes 75
// bytes, then " " plus 74, then " " plus the last 51, each followed by CRLF.
QByteArray DobraLinhaICal(const QString &linha)
{
    const QByteArray bytes = linha.toUtf8();
    QByteArray saida;
    qsizetype inicio = 0;
    int limite = kOctetosPorLinha; // the continuation's leading blank counts
    // A line at or under the limit skips the loop and is emitted whole with its CRLF.
    while (bytes.size() - inicio > limite) {
        qsizetype fim = inicio + limite;
        // Never between the bytes of one UTF-8 character.
        while (fim > inicio && (uchar(bytes.at(fim)) & 0xC0) == 0x80)
            --fim;
        // The loop only runs while more than limite bytes remain, so bytes.at(fim) above is always
        // inside the array. Backing up over continuation bytes (10xxxxxx) makes the cut land on
        // the first byte of a character.
        saida += bytes.mid(inicio, fim - inicio);
        saida += "\r\n ";
        inicio = fim;
        limite = kOctetosPorLinha - 1;
    }
    saida += bytes.mid(inicio);
    saida += "\r\n";
    return saida;
}

// Writes the calendar header, then one VEVENT per event in the list's order, then the closing
// line. The DTSTAMP is converted to UTC once and is the same for every event.
QByteArray GeraICalendario(const QList<EventoAgenda> &eventos, const QString &nomeCalendario, const QDateTime &carimbo)
{
    QByteArray out;
    auto linha = [&out](const QString &l) { out += DobraLinhaICal(l); };
    const QString stamp = carimbo.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    linha(QStringLiteral("BEGIN:VCALENDAR"));
    linha(QStringLiteral("VERSION:2.0"));
    linha(QStringLiteral("PRODID:-//Tarvex//Agenda//PT-BR"));
    linha(QStringLiteral("CALSCALE:GREGORIAN"));
    linha(QStringLiteral("METHOD:PUBLISH"));
    linha(QStringLiteral("X-WR-CALNAME:") + EscapaTextoICal(nomeCalendario));
    for (const EventoAgenda &e : eventos) {
        linha(QStringLiteral("BEGIN:VEVENT"));
        // The UID comes from SeqAgenda, so exporting the same row again gives the same UID. A
        // calendar that imports both files can then update the event instead of duplicating it.
        linha(QStringLiteral("UID:agenda-%1@tarvex").arg(e.seqAgenda));
        linha(QStringLiteral("DTSTAMP:") + stamp);
        QDateTime inicio;
        // A timed event lasts one hour. The end comes from QDateTime, so a 23:30 start ends at
        // 00:30 on the next day with the correct date.
        if (e.hora.isValid()) {
            inicio = QDateTime(e.data, e.hora);
            const QDateTime fim = inicio.addSecs(3600);
            linha(QStringLiteral("DTSTART:") + momentoIcal(e.data, e.hora));
            linha(QStringLiteral("DTEND:") + momentoIcal(fim.date(), fim.time()));
        } else {
            inicio = QDateTime(e.data, QTime(0, 0));
            linha(QStringLiteral("DTSTART;VALUE=DATE:") + dataIcal(e.data));
            linha(QStringLiteral("DTEND;VALUE=DATE:") + dataIcal(e.data.addDays(1)));
        }
        linha(QStringLiteral("SUMMARY:") + EscapaTextoICal(resumo(e)));
        QString descricao = e.texto;
        // The owner's name is appended only for kinds that EhDaPauta accepts, on a new line after
        // any text.
        if (!e.responsavel.isEmpty() && EhDaPauta(e.tipo))
            descricao += (descricao.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("Responsável: ")
                         + e.responsavel;
        if (!descricao.isEmpty())
            linha(QStringLiteral("DESCRIPTION:") + EscapaTextoICal(descricao));
        linha(QStringLiteral("CATEGORIES:") + EscapaTextoICal(TipoCalc(e.tipo)));
        // An alarm is written only when the reminder is on and has a valid date; a missing hour
        // counts as midnight. For an event at 10:00 with a reminder at 08:00 the day before,
        // secsTo gives -93600, so TRIGGER is "-P1DT2H".
        if (e.avisar && e.dataAviso.isValid()) {
            const QDateTime aviso(e.dataAviso, e.horaAviso.isValid() ? e.horaAviso : QTime(0, 0));
            linha(QStringLiteral("BEGIN:VALARM"));
            linha(QStringLiteral("ACTION:DISPLAY"));
            linha(QStringLiteral("DESCRIPTION:") + EscapaTextoICal(resumo(e)));
            linha(QStringLiteral("TRIGGER:") + duracao(inicio.secsTo(aviso)));
            linha(QStringLiteral("END:VALARM"));
        }
        linha(QStringLiteral("END:VEVENT"));
    }
    linha(QStringLiteral("END:VCALENDAR"));
    return out;
}

// Proposes the whole month of `mes`: 15 Feb 2024 gives 1 Feb to 29 Feb. The steps are period,
// calendar name, rows, file name, then write, and each step can end the export with a message or a
// silent return.
void ExportaICalendario(store::Database &db, QWidget *dono, int usuario, bool pauta, const QDate &mes)
{
    const QDate de(mes.year(), mes.month(), 1);
    TFmExportaAgenda periodo(de, de.addMonths(1).addDays(-1), dono);
    if (dialogos().abreTela(periodo) != QDialog::Accepted)
        return;
    // The calendar name is "Pauta", or "Agenda Pessoal" followed by the user's name when the
    // user's row is found.
    QString nome = QStringLiteral("Pauta");
    if (!pauta) {
        store::Table usuarios(db, QStringLiteral("Usuario"));
        usuarios.open();
        nome = QStringLiteral("Agenda Pessoal");
        if (usuarios.gotoKey({usuario}))
            nome += QStringLiteral(" - ") + usuarios.asString(QStringLiteral("Nome"));
    }
    QList<EventoAgenda> eventos;
    // A store error while reading is shown to the user and ends the export before the file name is
    // asked for.
    try {
        eventos = EventosDaAgenda(db, usuario, pauta, periodo.edtDe->date(), periodo.edtAte->date());
    } catch (const store::StoreError &e) {
        dialogos().erro(e.message());
        return;
    }
    if (eventos.isEmpty()) {
        dialogos().informacao(QStringLiteral("Não há anotações no período escolhido."));
        return;
    }
    // The suggested name lives in the home folder and carries the start date, for example
    // "pauta-2024-02-01.ics".
    const QString sugestao = QDir::home().filePath(
        (pauta ? QStringLiteral("pauta-") : QStringLiteral("agenda-")) + periodo.edtDe->date().toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(".ics"));
    const QString arquivo = dialogos().arquivoSalvar(QStringLiteral("Exportar para iCalendar"),
                                                     QStringLiteral("Calendário iCalendar (*.ics)"), sugestao);
    if (arquivo.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // write or commit therefore leaves any existing file as it was.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(GeraICalendario(eventos, nome, Relogio::agoraCompleto())) < 0
        || !f.commit()) {
        dialogos().erro(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(arquivo)));
        return;
    }
    // Picks the singular form when exactly one annotation was written.
    const QString quantas = eventos.size() == 1 ? QStringLiteral("1 anotação exportada")
                                                : QStringLiteral("%1 anotações exportadas").arg(eventos.size());
    dialogos().informacao(quantas + QStringLiteral(" para %1.").arg(QDir::toNativeSeparators(arquivo)));
}

} // namespace tvx
