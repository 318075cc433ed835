// The diary's printed lists and its iCalendar export: the Pauta and the
// personal diary read from their page models, the period check of the
// filter dialogs, selections by key (a user whose name has a quote), the
// launcher from the calendar's print button, and the .ics file read back.
#include "agenda/diario/entradas.h"
#include "agenda/diario/icalendario.h"
#include "agenda/relatorios/fmrlfperagenda.h"
#include "agenda/relatorios/fmrloptagenda.h"
#include "agenda/relatorios/rlagenda.h"
#include "escritoriodiario.h"
#include "reports/frame/grupoopcoes.h"
#include "ui/abretela.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace tvx;
using tvx::test::Anotacao;
using tvx::test::Escritorio;

namespace {

// The printer of the tests: keeps what it was given.
class ImpressoraDeTeste : public Impressora {
public:
    // Records every page model it is given and reports success, so a test can read what would have
    // been printed.
    bool imprime(const report::PageModel &paginas) override
    {
        impressos << paginas;
        return true;
    }
    // One entry per imprime call, in call order.
    QList<report::PageModel> impressos;
};

// Gathers the text of every item with this name, page by page and in item order, so a comparison
// also checks the order the rows were laid out in.
QStringList textosNomeados(const report::PageModel &m, const QString &nome)
{
    QStringList out;
    for (const report::Page &p : m.pages)
        for (const report::PageItem *i : p.itemsNamed(nome))
            out << i->text;
    return out;
}

// An .ics read back: lines unfolded, each property as (name with its
// parameters, unescaped value).
struct Propriedade {
    QString nome, valor;
};
// Turns an exported .ics into its events, each a list of properties in file order. When
// linhasDobradas is given, it gets each logical line that took in a continuation, plus one "longa
// demais" entry for every physical line over 75 octets.
QList<QList<Propriedade>> eventosDe(const QByteArray &ics, QStringList *linhasDobradas = nullptr)
{
    QList<QByteArray> fisicas = ics.split('\n');
    QStringList logicas;
    // Splitting on LF leaves the CR at each line end; an empty piece, such as the one after the
    // final LF, is skipped.
    for (QByteArray l : fisicas) {
        if (l.isEmpty())
            continue;
        // One line without its CR makes the whole result empty, so every event check that follows
        // fails.
        if (!l.endsWith('\r'))
            return {}; // every line ends in CRLF
        l.chop(1);
        // Measured in octets, after the CR is chopped, since l holds raw bytes.
        if (l.size() > 75 && linhasDobradas)
            linhasDobradas->append(QStringLiteral("longa demais"));
        // A leading space marks a folded continuation: the space is dropped and the rest joins the
        // previous logical line.
        if (l.startsWith(' ')) {
            logicas.last() += QString::fromUtf8(l.mid(1));
            if (linhasDobradas)
                linhasDobradas->append(logicas.last());
        } else {
            logicas << QString::fromUtf8(l);
        }
    }
    QList<QList<Propriedade>> eventos;
    for (const QString &l : std::as_const(logicas)) {
        // The name is everything before the first colon, parameters included, so a name with
        // parameters must be matched whole.
        const qsizetype dois = l.indexOf(QLatin1Char(':'));
        Propriedade p{l.left(dois), l.mid(dois + 1)};
        QString v;
        // Undoes text escaping: a backslash before n or N becomes a newline; before any other
        // character the backslash is dropped and that character kept; a lone trailing backslash
        // stays.
        for (qsizetype i = 0; i < p.valor.size(); ++i) {
            if (p.valor.at(i) == QLatin1Char('\\') && i + 1 < p.valor.size()) {
                const QChar c = p.valor.at(++i);
                v += (c == QLatin1Char('n') || c == QLatin1Char('N')) ? QStringLiteral("\n") : QString(c);
            } else {
                v += p.valor.at(i);
            }
        }
        p.valor = v;
        // BEGIN:VEVENT opens a new event and END:VEVENT is dropped. Every other line after the
        // first event joins the latest event, so a nested block's TRIGGER and ACTION, and the
        // closing END:VCALENDAR, land in it too. Lines before the first event are discarded.
        if (p.nome == QLatin1String("BEGIN") && p.valor == QLatin1String("VEVENT"))
            eventos.append(QList<Propriedade>());
        else if (!eventos.isEmpty() && !(p.nome == QLatin1String("END") && p.valor == QLatin1String("VEVENT")))
            eventos.last().append(p);
    }
    return eventos;
}

// Returns the value of the first property with exactly this name, or "<ausente>" when the event
// has none.
QString valor(const QList<Propriedade> &evento, const QString &nome)
{
    for (const Propriedade &p : evento)
        if (p.nome == nome)
            return p.valor;
    return QStringLiteral("<ausente>");
}

} // namespace

class TstRelAgenda : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pauta();
    void pautaPorTipoEUsuario();
    void agendaPessoal();
    void periodo_data();
    void periodo();
    void lancadorImprimeCopias();
    void semPautas();
    void lancadorPorNome();
    void icalendario();
    void dobraSemPartirCaracteres();

private:
    std::unique_ptr<Escritorio> e;
    // Keys of the two processes made in init, used to filter by process.
    double m_proc3 = 0, m_proc1 = 0;
};

void TstRelAgenda::init()
{
    // A fresh office for each test, so rows added by one test, like the extra entries in
    // agendaPessoal, never reach the next.
    e = std::make_unique<Escritorio>();
    // Three clients show in the Pauta as the first plus "& Outros". The true flag shows as "Autor"
    // and the false one below as "Réu".
    m_proc3 = e->processo(QStringLiteral("1000-24"), true,
                          {QStringLiteral("Álvaro Lima"), QStringLiteral("Beatriz Lima"), QStringLiteral("Caio Lima")});
    m_proc1 = e->processo(QStringLiteral("2000-24"), false, {QStringLiteral("Débora Reis")});
    // Four entries: Ana's hearing and Bruno's deadline in May, Ana's appointment in June, and
    // Ana's personal lunch on the hearing's day. The tests pick among them by date, kind, user and
    // process.
    e->anota({.tipo = TipoAudiencia, .usuario = e->ana, .data = QDate(2024, 5, 15), .hora = QTime(9, 0),
              .texto = QStringLiteral("Audiência de conciliação"), .processo = m_proc3});
    e->anota({.tipo = TipoPrazo, .usuario = e->bruno, .data = QDate(2024, 5, 16), .hora = QTime(18, 0),
              .texto = QStringLiteral("Prazo para contestação"), .processo = m_proc1});
    e->anota({.tipo = TipoCompromisso, .usuario = e->ana, .data = QDate(2024, 6, 3), .hora = QTime(14, 0),
              .texto = QStringLiteral("Reunião com o perito"), .processo = m_proc1});
    e->anota({.tipo = TipoPessoal, .usuario = e->ana, .data = QDate(2024, 5, 15), .hora = QTime(12, 0),
              .texto = QStringLiteral("Almoço")});
}

void TstRelAgenda::cleanup()
{
    e.reset();
}

void TstRelAgenda::pauta()
{
    SelecaoAgenda s;
    s.dataI = QDate(2024, 5, 1);
    s.dataF = QDate(2024, 5, 31);
    TFRlPauta rel(*e->db, s);
    const report::PageModel m = rel.GeraPaginas();
    // Kinds 0-2 only, by date and time; the personal note is not the office's.
    QCOMPARE(textosNomeados(m, QStringLiteral("qrlTipo")), (QStringList{QStringLiteral("Audiência"), QStringLiteral("Prazo")}));
    // One row per entry in date order, the 15/05 hearing and then the 16/05 deadline, so every
    // column lists them in that order.
    QCOMPARE(textosNomeados(m, QStringLiteral("qrdNroProcesso")), (QStringList{QStringLiteral("1000-24"), QStringLiteral("2000-24")}));
    QCOMPARE(textosNomeados(m, QStringLiteral("qrlCliente")),
             (QStringList{QStringLiteral("Álvaro Lima & Outros"), QStringLiteral("Débora Reis")}));
    QCOMPARE(textosNomeados(m, QStringLiteral("qrlAutor")), (QStringList{QStringLiteral("Autor"), QStringLiteral("Réu")}));
    QCOMPARE(textosNomeados(m, QStringLiteral("qrdUsuario")),
             (QStringList{QStringLiteral("Ana Souza"), QStringLiteral("Bruno D'Ávila")}));
    // One header per date, with the weekday and the month written out.
    QCOMPARE(textosNomeados(m, QStringLiteral("qrlData")),
             (QStringList{QStringLiteral("Quarta-feira, 15 de maio de 2024"), QStringLiteral("Quinta-feira, 16 de maio de 2024")}));
    QCOMPARE(textosNomeados(m, QStringLiteral("qrlPeriodo")), QStringList{QStringLiteral("Período: 01/05/2024 a 31/05/2024")});
    QVERIFY(m.texts().contains(QStringLiteral("Pauta")));
}

void TstRelAgenda::pautaPorTipoEUsuario()
{
    // By key: a name with a quote selects like any other.
    SelecaoAgenda s;
    // No dates are set, so the selection has no period; this is why the June appointment shows in
    // the next case.
    s.usuario = e->bruno;
    TFRlPauta doBruno(*e->db, s);
    // Bruno's only entry is the deadline.
    QCOMPARE(textosNomeados(doBruno.GeraPaginas(), QStringLiteral("qrlTipo")), QStringList{QStringLiteral("Prazo")});

    s = {};
    s.tipo = TipoCompromisso;
    TFRlPauta compromissos(*e->db, s);
    // Only the June appointment is of this kind, and it belongs to 2000-24.
    QCOMPARE(textosNomeados(compromissos.GeraPaginas(), QStringLiteral("qrdNroProcesso")), QStringList{QStringLiteral("2000-24")});

    // The process reports: the Pauta of one process.
    s = {};
    s.processo = m_proc3;
    TFRlPauta doProcesso(*e->db, s);
    // 1000-24 has only the hearing.
    QCOMPARE(textosNomeados(doProcesso.GeraPaginas(), QStringLiteral("qrdNroProcesso")), QStringList{QStringLiteral("1000-24")});
}

void TstRelAgenda::agendaPessoal()
{
    const QDate dia(2024, 5, 15);
    // Adds, for Ana on 15/05, an unavailable day and a memo; a memo alone on 20/05; and Bruno's
    // personal note on 15/05 to test the user filter.
    e->anota({.tipo = TipoNaoDisponivel, .usuario = e->ana, .data = dia});
    e->anota({.tipo = TipoLembrete, .usuario = e->ana, .data = dia, .texto = QStringLiteral("Levar a toga")});
    e->anota({.tipo = TipoLembrete, .usuario = e->ana, .data = QDate(2024, 5, 20), .texto = QStringLiteral("Só lembrete")});
    e->anota({.tipo = TipoPessoal, .usuario = e->bruno, .data = dia, .texto = QStringLiteral("Dentista")});

    SelecaoAgenda s;
    s.usuario = e->ana;
    s.dataI = QDate(2024, 5, 1);
    s.dataF = QDate(2024, 5, 31);
    TFRlPessoal rel(*e->db, s);
    const report::PageModel m = rel.GeraPaginas();
    const QStringList t = m.texts();
    // The day's header, its annotations by time, then its memo; a day with
    // only a memo is not listed.
    const int cabecalho = t.indexOf(QStringLiteral("Quarta-feira, 15 de maio de 2024"));
    // The unavailable line comes right after the day header.
    QVERIFY(cabecalho >= 0);
    QCOMPARE(t.at(cabecalho + 1), QStringLiteral("Dia não disponível"));
    // The hearing's caption ends in a dash; the personal note's caption is empty.
    QCOMPARE(textosNomeados(m, QStringLiteral("qrlTipo")), (QStringList{QStringLiteral("Audiência -"), QString()}));
    QCOMPARE(textosNomeados(m, QStringLiteral("qrdObsPessoal")),
             (QStringList{QStringLiteral("Audiência de conciliação"), QStringLiteral("Almoço")}));
    // The memo comes after the day's timed entries.
    QVERIFY(t.indexOf(QStringLiteral("Levar a toga")) > t.indexOf(QStringLiteral("Almoço")));
    QVERIFY(!t.contains(QStringLiteral("Só lembrete")));
    QVERIFY(!t.contains(QStringLiteral("Dentista")));
    QCOMPARE(textosNomeados(m, QStringLiteral("qrdUsuario")), QStringList{QStringLiteral("Usuário: Ana Souza")});
    // The personal note's text takes the room of the missing kind caption.
    const auto notas = m.pages.at(0).itemsNamed(QStringLiteral("qrdObsPessoal"));
    // On page 0 the personal note (second) starts further left than the hearing's text.
    QVERIFY(notas.at(1)->rect.left() < notas.at(0)->rect.left());

    // Every user: one block per user, by name.
    SelecaoAgenda todos;
    // An empty selection has no user and no period; the blocks come in name order, Ana before
    // Bruno.
    TFRlPessoal geral(*e->db, todos);
    QCOMPARE(textosNomeados(geral.GeraPaginas(), QStringLiteral("qrdUsuario")),
             (QStringList{QStringLiteral("Usuário: Ana Souza"), QStringLiteral("Usuário: Bruno D'Ávila")}));
}

void TstRelAgenda::periodo_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QDate>("dataI");
    QTest::addColumn<QDate>("dataF");
    // Both fields empty is accepted with no period: both dates are invalid.
    QTest::newRow("sem período") << QString() << QString() << QString() << QDate() << QDate();
    QTest::newRow("só o fim") << QString() << QStringLiteral("10/05/2004") << QStringLiteral("Digite a data inicial do período")
                              << QDate() << QDate();
    // An empty end takes today. The expected 15/05/2024 is the today these tests expect from the
    // office, the same date the launcher test reads.
    QTest::newRow("fim vazio é hoje") << QStringLiteral("10/05/2004") << QString() << QString() << QDate(2004, 5, 10)
                                      << QDate(2024, 5, 15);
    QTest::newRow("invertido") << QStringLiteral("20/05/2024") << QStringLiteral("10/05/2024")
                               << QStringLiteral("Período Inválido") << QDate() << QDate();
    // 31/02 is no date, and it has its own message, apart from the one for an inverted period.
    QTest::newRow("data impossível") << QStringLiteral("31/02/2024") << QStringLiteral("10/05/2024")
                                     << QStringLiteral("Data Inválida") << QDate() << QDate();
}

void TstRelAgenda::periodo()
{
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QString, erro);
    QFETCH(QDate, dataI);
    QFETCH(QDate, dataF);
    TfrmRlFPerAgenda dlg(*e->db);
    dlg.FormActivate();
    dlg.edtDataIni->setText(inicio);
    dlg.edtDataFim->setText(fim);
    // OK runs the checks: each error row must show exactly one message and leave the dialog
    // rejected.
    dlg.btnOkClick();
    QCOMPARE(e->dialogos.textos(), erro.isEmpty() ? QStringList() : QStringList{erro});
    QCOMPARE(dlg.result(), int(erro.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
    if (erro.isEmpty()) {
        QCOMPARE(dlg.selecao().dataI, dataI);
        QCOMPARE(dlg.selecao().dataF, dataF);
        QCOMPARE(dlg.selecao().tipo, -1); // "Todos": the three kinds
    }
}

// From the calendar's print button: the Pauta, three copies, to the printer.
void TstRelAgenda::lancadorImprimeCopias()
{
    // The printer is installed before the launcher runs and removed right after it returns, before
    // any check, so a failed check cannot skip the removal.
    ImpressoraDeTeste impressora;
    instalaImpressora(&impressora);
    TFrmRlOptAgenda opt(*e->db);
    // Index 1 of the report group is the Pauta, as CodigoRelatorio confirms below. Destination
    // index 1 is the one that sends the pages to the printer.
    opt.rgpAgenda->setItemIndex(1);
    opt.speCopias->setValue(3);
    opt.rgpDestino->setItemIndex(1);
    // Answers the period dialog the launcher opens: deadlines only, dates left empty, so the whole
    // diary is searched.
    e->dialogos.respondeTela([](QDialog &d) {
        auto &f = dynamic_cast<TfrmRlFPerAgenda &>(d);
        f.rgpTipoAge->setItemIndex(TipoPrazo);
        f.btnOkClick();
        return f.result();
    });
    opt.btnOkClick();
    instalaImpressora(nullptr);
    QCOMPARE(CodigoRelatorio, kCodigoRelPauta);
    // One print job carrying three copies, not three jobs.
    QCOMPARE(impressora.impressos.size(), 1);
    QCOMPARE(impressora.impressos.at(0).copies, 3);
    QCOMPARE(textosNomeados(impressora.impressos.at(0), QStringLiteral("qrlTipo")), QStringList{QStringLiteral("Prazo")});
    QVERIFY(Sessao->ImpressaoLivre);

    // Without OutrasAgendas the personal diary is the user's own.
    TfrmRlFPerUsu usu(*e->db);
    // The user combo is disabled and set to the session user.
    QVERIFY(!usu.lucUsuario->isEnabled());
    QCOMPARE(usu.lucUsuario->currentText(), QStringLiteral("Ana Souza"));
}

void TstRelAgenda::semPautas()
{
    // The same launcher: a January 2020 period matches no entry, so nothing is printed and the
    // message is shown.
    TFrmRlOptAgenda opt(*e->db);
    opt.rgpAgenda->setItemIndex(1);
    e->dialogos.respondeTela([](QDialog &d) {
        auto &f = dynamic_cast<TfrmRlFPerAgenda &>(d);
        f.edtDataIni->setText(QStringLiteral("01/01/2020"));
        f.edtDataFim->setText(QStringLiteral("31/01/2020"));
        f.btnOkClick();
        return f.result();
    });
    opt.btnOkClick();
    // textos records the period dialog by its class name, then the message.
    QCOMPARE(e->dialogos.textos(), (QStringList{QStringLiteral("tvx::TfrmRlFPerAgenda"),
                                                QStringLiteral("Não há Pautas dentro das condições especificadas.")}));
}

// Another library's launcher (the general reports menu) reaches the diary
// reports by name, with the report, copies, destination and a period of
// today preset.
void TstRelAgenda::lancadorPorNome()
{
    // Registering lets AbreTela find the options dialog by its class name.
    RegistraTelasDiario();
    ImpressoraDeTeste impressora;
    instalaImpressora(&impressora);
    int relatorio = -1;
    QString inicio, fim;
    // Scripted answers are used in order: first the options dialog, then the personal diary's
    // period dialog that it opens.
    e->dialogos.respondeTela([&](QDialog &d) {
        auto &opt = dynamic_cast<TFrmRlOptAgenda &>(d);
        relatorio = opt.rgpAgenda->itemIndex();
        opt.btnOkClick();
        return opt.result();
    });
    e->dialogos.respondeTela([&](QDialog &d) {
        auto &f = dynamic_cast<TfrmRlFPerUsu &>(d);
        inicio = f.edtDataIni->text();
        fim = f.edtDataFim->text();
        f.btnOkClick();
        return f.result();
    });
    // The callback sets the presets as properties before the dialog is handled: report 0, two
    // copies, destination 1 and a period of today.
    AbreTela(QStringLiteral("TFrmRlOptAgenda"), nullptr, [](QDialog &d) {
        d.setProperty("relatorio", 0);
        d.setProperty("copias", 2);
        d.setProperty("destino", 1);
        d.setProperty("periodoHoje", true);
    });
    instalaImpressora(nullptr);
    // Report 0 is the personal diary, as kCodigoRelPessoal confirms.
    QCOMPARE(relatorio, 0);
    QCOMPARE(inicio, QStringLiteral("15/05/2024"));
    QCOMPARE(fim, QStringLiteral("15/05/2024"));
    QCOMPARE(CodigoRelatorio, kCodigoRelPessoal);
    QCOMPARE(impressora.impressos.size(), 1);
    QCOMPARE(impressora.impressos.at(0).copies, 2);
    // The session user's entries on 15/05: the hearing, then the lunch.
    QCOMPARE(textosNomeados(impressora.impressos.at(0), QStringLiteral("qrdObsPessoal")),
             (QStringList{QStringLiteral("Audiência de conciliação"), QStringLiteral("Almoço")}));
}

void TstRelAgenda::icalendario()
{
    // The text has a backslash, a newline, commas, a semicolon, non-ASCII letters and enough
    // length to need folding, so escaping and folding are both exercised.
    const QString texto = QStringLiteral("Levar: procuração, RG; cópia\\original\nSala 3 – fórum João Mendes, "
                                         "ação de cobrança contra a Construtora Simões & Filhos, pedido de tutela");
    // anota returns the entry's key, which appears in the UID. A warning at 12:30 for an event at
    // 14:30 the same day gives TRIGGER -PT2H.
    const int seq = e->anota({.tipo = TipoPessoal, .usuario = e->ana, .data = QDate(2024, 5, 20), .hora = QTime(14, 30),
                              .texto = texto, .avisar = true, .dataAviso = QDate(2024, 5, 20), .horaAviso = QTime(12, 30)});
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("agenda.ics"));
    // Answers the export's period dialog with May 2024; respondeValor then supplies the file path
    // asked for next.
    e->dialogos.respondeTela([](QDialog &d) {
        d.findChild<QDateEdit *>(QStringLiteral("edtDe"))->setDate(QDate(2024, 5, 1));
        d.findChild<QDateEdit *>(QStringLiteral("edtAte"))->setDate(QDate(2024, 5, 31));
        d.accept();
        return int(QDialog::Accepted);
    });
    e->dialogos.respondeValor(arquivo);
    // Exports Ana's own diary; false means it is not the Pauta.
    ExportaICalendario(*e->db, nullptr, e->ana, false, QDate(2024, 5, 1));
    QCOMPARE(e->dialogos.textos().last(), QStringLiteral("3 anotações exportadas para %1.").arg(arquivo));

    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList dobradas;
    const auto eventos = eventosDe(f.readAll(), &dobradas);
    QVERIFY(!dobradas.isEmpty());                                // the long text was folded ...
    QVERIFY(!dobradas.contains(QStringLiteral("longa demais"))); // ... to 75 octets a line
    QCOMPARE(eventos.size(), 3); // Ana's hearing and notes of May; not her June appointment nor Bruno's deadline
    const auto &audiencia = eventos.at(0);
    QCOMPARE(valor(audiencia, QStringLiteral("SUMMARY")), QStringLiteral("Audiência - Processo 1000-24"));
    // Local times without a trailing Z, unlike DTSTAMP below. No end was given for the hearing,
    // and DTEND comes one hour after its start.
    QCOMPARE(valor(audiencia, QStringLiteral("DTSTART")), QStringLiteral("20240515T090000"));
    QCOMPARE(valor(audiencia, QStringLiteral("DTEND")), QStringLiteral("20240515T100000"));
    // The hearing has no warning, so its event has no alarm.
    QCOMPARE(valor(audiencia, QStringLiteral("TRIGGER")), QStringLiteral("<ausente>"));
    QCOMPARE(valor(eventos.at(1), QStringLiteral("SUMMARY")), QStringLiteral("Pessoal: Almoço"));
    const auto &nota = eventos.at(2);
    // The new note is last: 20/05 comes after the two entries of 15/05.
    QCOMPARE(valor(nota, QStringLiteral("UID")), QStringLiteral("agenda-%1@tarvex").arg(seq));
    // After unfolding and unescaping, DESCRIPTION equals the original text exactly.
    QCOMPARE(valor(nota, QStringLiteral("DESCRIPTION")), texto);
    // SUMMARY is "Pessoal: " followed by the text; only its start is checked.
    QVERIFY(valor(nota, QStringLiteral("SUMMARY")).startsWith(QStringLiteral("Pessoal: Levar: procuração, RG; cópia")));
    QCOMPARE(valor(nota, QStringLiteral("TRIGGER")), QStringLiteral("-PT2H"));
    QCOMPARE(valor(nota, QStringLiteral("ACTION")), QStringLiteral("DISPLAY"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}T\\d{6}Z$")).match(valor(nota, QStringLiteral("DTSTAMP"))).hasMatch());

    // The Pauta: the office's kinds of every user, with the owner named.
    e->dialogos.limpa();
    // The dialog is accepted as it opens, so the period is the one it shows by default. The
    // expected two events, which leave out the June appointment, depend on that range.
    e->dialogos.respondeTela([](QDialog &d) {
        d.accept();
        return int(QDialog::Accepted);
    });
    e->dialogos.respondeValor(arquivo);
    // User 0 with true: the Pauta of every user.
    ExportaICalendario(*e->db, nullptr, 0, true, QDate(2024, 5, 1));
    // Closed and opened again to read the rewritten file from its start.
    f.close();
    QVERIFY(f.open(QIODevice::ReadOnly));
    const auto pauta = eventosDe(f.readAll());
    QCOMPARE(pauta.size(), 2);
    // In the Pauta the description names the responsible user.
    QCOMPARE(valor(pauta.at(1), QStringLiteral("SUMMARY")), QStringLiteral("Prazo - Processo 2000-24"));
    QCOMPARE(valor(pauta.at(1), QStringLiteral("DESCRIPTION")),
             QStringLiteral("Prazo para contestação\nResponsável: Bruno D'Ávila"));
}

void TstRelAgenda::dobraSemPartirCaracteres()
{
    // 12 ASCII octets plus 100 two-octet characters make 212 octets, so there are several folds,
    // each of which must fall between characters.
    const QString linha = QStringLiteral("DESCRIPTION:") + QString(100, QChar(0x00E7)); // "ç" is two octets
    const QByteArray dobrada = DobraLinhaICal(linha);
    // Removing each continuation break with its space first, then the last CRLF, must give the
    // line back; in the other order the continuation spaces would remain.
    QCOMPARE(QString::fromUtf8(dobrada).remove(QStringLiteral("\r\n ")).remove(QStringLiteral("\r\n")), linha);
    for (const QByteArray &l : dobrada.split('\n')) {
        // Splitting on LF leaves the CR on each piece, hence 76.
        QVERIFY(l.size() <= 76); // 75 octets and the CR
        // A fold inside a two-octet character would decode as a replacement character.
        QVERIFY(!QString::fromUtf8(l).contains(QChar::ReplacementCharacter));
    }
    // Comma, semicolon and backslash each get a backslash before them, and CRLF becomes
    // backslash-n.
    QCOMPARE(EscapaTextoICal(QStringLiteral("a,b;c\\d\r\ne")), QStringLiteral("a\\,b\\;c\\\\d\\ne"));
}

int main(int argc, char **argv)
{
    // The dialogs and widgets the tests build need a QApplication to exist first.
    QApplication app(argc, argv);
    TstRelAgenda suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_relagenda.moc"
