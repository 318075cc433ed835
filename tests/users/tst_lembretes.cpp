// The diary reminders: which notices are due at a moment, what giving them
// writes back, the reminder window's actions and the execution question,
// the check that never runs twice at once, and the printed list.
#include "escritorio.h"
#include "fixtures.h"
#include "users/lembretes/fmlembrete.h"
#include "users/lembretes/lembretes.h"
#include "users/lembretes/rltimer.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace tvx;
using namespace tvx::store;
using namespace tvx::test;

namespace {

const QDate kHoje(2024, 5, 15); // the test office's clock: 15/05/2024 10:30

// The flags an annotation is saved with, in brace-list order: avisar, dataAviso, horaAviso,
// controlar, executou, avisouAntes, avisouExecucao; so {false, {}, {}, true} is a followed task
// with no advance notice.
struct Marcas {
    bool avisar = false;
    // An invalid date or time here is not written at all, leaving that column unset.
    QDate dataAviso;
    QTime horaAviso;
    bool controlar = false;
    bool executou = false;
    bool avisouAntes = false;
    bool avisouExecucao = false;
};

// An annotation saved as the diary saves it: the row, then its pending row.
int Anota(Database &db, int usuario, const QDate &data, const QTime &hora, const Marcas &m, int tipo = 1,
          const QString &texto = QStringLiteral("Contestação"))
{
    // Appended on the whole table, so the key comes from the post.
    Table t(db, QStringLiteral("Agenda"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("SeqUsuario"), usuario);
    t.setValue(QStringLiteral("Tipo"), tipo);
    t.setValue(QStringLiteral("DataPautaPessoal"), data);
    // A default QTime stays unset, which is how the rows without a time are made.
    if (hora.isValid())
        t.setValue(QStringLiteral("HoraPautaPessoal"), hora);
    t.setValue(QStringLiteral("ObsPessoal"), texto);
    t.setValue(QStringLiteral("AvisarAntes"), m.avisar);
    if (m.dataAviso.isValid())
        t.setValue(QStringLiteral("DataAviso"), m.dataAviso);
    if (m.horaAviso.isValid())
        t.setValue(QStringLiteral("HoraAviso"), m.horaAviso);
    t.setValue(QStringLiteral("ControlarExecucao"), m.controlar);
    t.setValue(QStringLiteral("JaExecutou"), m.executou);
    t.setValue(QStringLiteral("JaAvisouAntes"), m.avisouAntes);
    t.setValue(QStringLiteral("JaAvisouExecucao"), m.avisouExecucao);
    t.post();
    // After post the table stands on the saved row, and AtualizaUsuAge is handed it; Le reads its
    // effect as pendente, whether a UsuAge row names this SeqAge.
    Dados->AtualizaUsuAge(t);
    // The key the post gave the row, which the cases use to find it again.
    return t.asInteger(QStringLiteral("SeqAgenda"));
}

// The four outcomes a case checks after a reminder run, compared whole through the defaulted ==
// (C++20).
struct Estado {
    bool avisouAntes, executou, avisouExecucao, pendente;
    bool operator==(const Estado &) const = default;
};

// Reads the flags back by key and counts UsuAge rows for the annotation; any count above zero
// means still pending.
Estado Le(Database &db, int seqAgenda)
{
    Table t(db, QStringLiteral("Agenda"));
    t.open();
    t.gotoKey({seqAgenda});
    return {t.asBoolean(QStringLiteral("JaAvisouAntes")), t.asBoolean(QStringLiteral("JaExecutou")),
            t.asBoolean(QStringLiteral("JaAvisouExecucao")),
            Conta(db, QStringLiteral("SELECT COUNT(*) FROM UsuAge WHERE SeqAge = :p0"), {seqAgenda}) > 0};
}

// Only the annotation keys of the reminders due at the clock's current moment, in the order
// LembretesDevidos gives.
QList<int> Devidos(Database &db, int usuario)
{
    QList<int> seqs;
    for (const Lembrete &l : LembretesDevidos(db, usuario, Relogio::agoraCompleto()))
        seqs << l.seqAgenda;
    return seqs;
}

} // namespace

// Lets QTest::addColumn<Marcas> and QFETCH carry the struct.
Q_DECLARE_METATYPE(Marcas)

class TstLembretes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void momentoDoAviso_data();
    void momentoDoAviso();
    void soOsDoUsuario();
    void janelaDaAsPerguntas();
    void acoesDaJanela();
    void anotacaoPresaFicaPendente();
    void semReentrada();
    void impressao();

private:
    DialogosRoteiro m_dialogos;
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    Database *m_db = nullptr;
    int m_ana = 0, m_bruno = 0;
};

void TstLembretes::init()
{
    m_escritorio = std::make_unique<EscritorioDeTeste>(&m_dialogos);
    m_db = &m_escritorio->db();
    m_ana = GravaUsuario(*m_db, QStringLiteral("Ana"), true);
    m_bruno = GravaUsuario(*m_db, QStringLiteral("Bruno"));
    EntraComo(*m_db, m_ana);
}

void TstLembretes::cleanup()
{
    m_escritorio.reset();
}

void TstLembretes::momentoDoAviso_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<Marcas>("marcas");
    QTest::addColumn<bool>("aviso");
    QTest::addColumn<bool>("pergunta");

    // Every row is judged at 15/05 10:30: notice moments sit around that minute, execution
    // questions around the appointment itself.
    const QDate amanha = kHoje.addDays(1), ontem = kHoje.addDays(-1);
    // 10:31 is a minute ahead, so not yet; the next row's 10:30 already counts.
    QTest::newRow("aviso ainda por vir") << amanha << QTime(9, 0) << Marcas{true, kHoje, QTime(10, 31)} << false << false;
    QTest::newRow("aviso no seu minuto") << amanha << QTime(9, 0) << Marcas{true, kHoje, QTime(10, 30)} << true << false;
    // Any earlier notice moment still counts: one due yesterday at 00:00 is given today.
    QTest::newRow("aviso de dias atrás") << amanha << QTime(9, 0) << Marcas{true, ontem, QTime(0, 0)} << true << false;
    QTest::newRow("aviso sem hora vale do início do dia")
        << amanha << QTime(9, 0) << Marcas{true, kHoje, QTime()} << true << false;
    // The sixth flag, avisouAntes, says the notice was given, so nothing is due though its moment
    // passed.
    QTest::newRow("aviso já dado") << amanha << QTime(9, 0) << Marcas{true, ontem, QTime(8, 0), false, false, true}
                                   << false << false;
    // controlar and executou both set: a task marked done needs neither notice nor question.
    QTest::newRow("tarefa feita dispensa o aviso")
        << amanha << QTime(9, 0) << Marcas{true, ontem, QTime(8, 0), true, true} << false << false;
    // Without advance notice only the question can come, and only once the appointment's own time
    // is reached: 10:31 not yet, 10:30 yes.
    QTest::newRow("execução antes da hora") << kHoje << QTime(10, 31) << Marcas{false, {}, {}, true} << false << false;
    QTest::newRow("execução passada a hora") << kHoje << QTime(10, 30) << Marcas{false, {}, {}, true} << false << true;
    // With no time the question waits for the day to end: today's gives nothing, yesterday's asks.
    QTest::newRow("execução sem hora: só depois do dia") << kHoje << QTime() << Marcas{false, {}, {}, true} << false
                                                         << false;
    QTest::newRow("execução sem hora do dia anterior") << ontem << QTime() << Marcas{false, {}, {}, true} << false
                                                       << true;
    // The seventh flag, avisouExecucao, says the question was asked; it is not asked again.
    QTest::newRow("pergunta já feita")
        << ontem << QTime(9, 0) << Marcas{false, {}, {}, true, false, false, true} << false << false;
    // One annotation due for both still makes one Lembrete, carrying both flags.
    QTest::newRow("aviso e pergunta juntos")
        << ontem << QTime(9, 0) << Marcas{true, ontem, QTime(8, 0), true} << true << true;
}

void TstLembretes::momentoDoAviso()
{
    QFETCH(QDate, data);
    QFETCH(QTime, hora);
    QFETCH(Marcas, marcas);
    QFETCH(bool, aviso);
    QFETCH(bool, pergunta);

    const int seq = Anota(*m_db, m_ana, data, hora, marcas);
    const QList<Lembrete> devidos = LembretesDevidos(*m_db, m_ana, Relogio::agoraCompleto());
    // One entry or none per annotation, whichever flag made it due.
    QCOMPARE(devidos.size(), aviso || pergunta ? 1 : 0);
    if (!devidos.isEmpty()) {
        QCOMPARE(devidos.first().seqAgenda, seq);
        QCOMPARE(devidos.first().avisoAntes, aviso);
        QCOMPARE(devidos.first().perguntaExecucao, pergunta);
    }
}

void TstLembretes::soOsDoUsuario()
{
    const Marcas vencido{true, kHoje, QTime(8, 0)};
    const int daAna = Anota(*m_db, m_ana, kHoje, QTime(14, 0), vencido);
    // The same overdue notice for Bruno must not reach Ana's list.
    Anota(*m_db, m_bruno, kHoje, QTime(14, 0), vencido);
    QCOMPARE(Devidos(*m_db, m_ana), QList<int>{daAna});
}

// Closing the window gives every notice listed; the execution question is
// asked for each followed task, and its answer is stored.
void TstLembretes::janelaDaAsPerguntas()
{
    // The tipo argument decides the kind shown: the listing below reads tipo 0 as Audiência, 1 as
    // Prazo and 2 as Compromisso.
    const int aviso = Anota(*m_db, m_ana, kHoje, QTime(16, 0), {true, kHoje, QTime(10, 0)}, 0);
    // Both followed tasks are past, 14/05 and 13/05 at 09:00, so their questions are due; the
    // first annotation is due by its 10:00 notice.
    const int feita = Anota(*m_db, m_ana, kHoje.addDays(-1), QTime(9, 0), {false, {}, {}, true}, 1);
    const int naoFeita = Anota(*m_db, m_ana, kHoje.addDays(-2), QTime(9, 0), {false, {}, {}, true}, 2);

    QStringList listados;
    // Instead of showing the window, record each row's kind (field 2) and reason (field 5), then
    // close it.
    m_dialogos.respondeTela([&](QDialog &d) {
        auto &tela = static_cast<TFmLembrete &>(d);
        for (int r = 0; r < tela.grdLembretes->rowCount(); ++r)
            listados << tela.grdLembretes->item(r, 2)->text() + QLatin1Char('|') + tela.grdLembretes->item(r, 5)->text();
        return int(QDialog::Rejected); // the window's close button
    });
    m_dialogos.responde(Resposta::Nao); // the older task (listed first) was not done
    // The second question, for the 14/05 task, is answered yes.
    m_dialogos.responde(Resposta::Sim);
    // All three reminders were given in this run.
    QCOMPARE(AvisaLembretes(*m_db), 3);

    // Oldest first: the two questions by their dates, then today's notice.
    QCOMPARE(listados, (QStringList{QStringLiteral("Compromisso|Execução"), QStringLiteral("Prazo|Execução"),
                                    QStringLiteral("Audiência|Lembrete")}));
    const QStringList textos = m_dialogos.textos();
    // The window, then exactly one question per followed task.
    QCOMPARE(textos.size(), 3);
    QCOMPARE(textos.at(0), QStringLiteral("tvx::TFmLembrete"));
    QVERIFY(textos.at(1).startsWith(QStringLiteral("A tarefa abaixo já foi executada?\r\r13/05/2024 às 09:00 - Compromisso")));

    QCOMPARE(Le(*m_db, aviso), (Estado{true, false, false, false}));
    // Answered yes: executed and asked; answered no: asked but not executed; neither stays
    // pending, and the notice is marked given.
    QCOMPARE(Le(*m_db, feita), (Estado{false, true, true, false}));
    QCOMPARE(Le(*m_db, naoFeita), (Estado{false, false, true, false}));

    // Each notice is given once: the next check finds nothing and shows nothing.
    m_dialogos.limpa();
    QCOMPARE(AvisaLembretes(*m_db), 0);
    QVERIFY(m_dialogos.textos().isEmpty());
}

void TstLembretes::acoesDaJanela()
{
    // Each is due by its 09:00 notice and none yet by its question, since all three are later
    // today.
    const Marcas controlada{true, kHoje, QTime(9, 0), true};
    const int executada = Anota(*m_db, m_ana, kHoje, QTime(15, 0), controlada);
    const int depois = Anota(*m_db, m_ana, kHoje, QTime(16, 0), controlada);
    const int fechada = Anota(*m_db, m_ana, kHoje, QTime(17, 0), controlada);

    m_dialogos.respondeTela([&](QDialog &d) {
        auto &tela = static_cast<TFmLembrete &>(d);
        // Row 0 is the 15:00 annotation for Executei and, as the results below show, the 16:00 one
        // for Depois; the 17:00 one stays when the window closes.
        tela.grdLembretes->selectRow(0);
        tela.btnExecutei->click();
        tela.grdLembretes->selectRow(0);
        tela.btnDepois->click();
        return int(QDialog::Rejected);
    });
    // All three count as given by this run, the one put off included.
    QCOMPARE(AvisaLembretes(*m_db), 3);

    // Done before its time: no question will come. Put off: untouched.
    // Closed with the window: its advance notice given, its question still
    // to come after 17:00.
    QCOMPARE(Le(*m_db, executada), (Estado{true, true, true, false}));
    QCOMPARE(Le(*m_db, depois), (Estado{false, false, false, true}));
    QCOMPARE(Le(*m_db, fechada), (Estado{true, false, false, true}));
    // Only the window: no question was due at 10:30.
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("tvx::TFmLembrete")});
    // Only the one put off is due again.
    QCOMPARE(Devidos(*m_db, m_ana), QList<int>{depois});

    // The last row put off closes the window; it comes back at the next check.
    m_dialogos.limpa();
    // Here the callback does not close the window: clicking Depois on its only row does, and
    // d.result() passes on the result that set.
    m_dialogos.respondeTela([&](QDialog &d) {
        auto &tela = static_cast<TFmLembrete &>(d);
        tela.btnDepois->click();
        return d.result();
    });
    // The put-off notice comes back at the next check, and putting it off again leaves it as it
    // was.
    QCOMPARE(AvisaLembretes(*m_db), 1);
    QCOMPARE(Le(*m_db, depois), (Estado{false, false, false, true}));
}

// A row another workstation is editing keeps its notice pending, to be given
// at the next check; the others are recorded.
void TstLembretes::anotacaoPresaFicaPendente()
{
    const int presa = Anota(*m_db, m_ana, kHoje, QTime(15, 0), {true, kHoje, QTime(9, 0)});
    const int livre = Anota(*m_db, m_ana, kHoje, QTime(16, 0), {true, kHoje, QTime(9, 0)});
    // A second connection to the same data; editing its row holds the annotation as another
    // workstation would.
    auto outra = m_escritorio->outraEstacao();
    Table t(*outra, QStringLiteral("Agenda"));
    t.open();
    QVERIFY(t.gotoKey({presa}));
    t.edit();

    // Both count as given, but only the free one is recorded; the held one keeps its flags and its
    // pending row.
    QCOMPARE(AvisaLembretes(*m_db), 2);
    QCOMPARE(Le(*m_db, presa), (Estado{false, false, false, true}));
    QCOMPARE(Le(*m_db, livre), (Estado{true, false, false, false}));
    // Once the other side lets go, the held notice is due again.
    t.cancel();
    QCOMPARE(Devidos(*m_db, m_ana), QList<int>{presa});
}

void TstLembretes::semReentrada()
{
    Anota(*m_db, m_ana, kHoje, QTime(15, 0), {true, kHoje, QTime(9, 0)});
    int dentro = -1;
    // This runs while the outer AvisaLembretes is still showing its window; a check started here
    // returns 0.
    m_dialogos.respondeTela([&](QDialog &) {
        dentro = AvisaLembretes(*m_db); // a timer firing while the window is up
        return int(QDialog::Rejected);
    });
    // The outer check gives its one reminder, and only one window is shown.
    QCOMPARE(AvisaLembretes(*m_db), 1);
    QCOMPARE(dentro, 0);
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("tvx::TFmLembrete")});

    // Nobody logged in: nothing is looked for.
    Sessao->limpaUsuario();
    Anota(*m_db, m_ana, kHoje, QTime(15, 0), {true, kHoje, QTime(9, 0)});
    // A due annotation exists, yet with no user in the session the check returns 0.
    QCOMPARE(AvisaLembretes(*m_db), 0);
}

void TstLembretes::impressao()
{
    // Process 77 is created so the update below can tie the untimed annotation to it.
    Executa(*m_db, QStringLiteral("INSERT INTO Processo (SeqProcesso, NroProcesso) VALUES (77, :p0)"),
            {QStringLiteral("0001234-55.2024.8.26.0100")});
    Anota(*m_db, m_ana, kHoje, QTime(15, 0), {true, kHoje, QTime(9, 0)}, 0, QStringLiteral("Audiência de instrução"));
    // Both are due: the first by its notice, the second, with no time, because its day is over.
    Anota(*m_db, m_ana, kHoje.addDays(-1), {}, {false, {}, {}, true}, 1, QStringLiteral("Prazo da réplica"));
    Executa(*m_db, QStringLiteral("UPDATE Agenda SET SeqProcesso = 77 WHERE ObsPessoal = :p0"),
            {QStringLiteral("Prazo da réplica")});

    const QList<Lembrete> devidos = LembretesDevidos(*m_db, m_ana, Relogio::agoraCompleto());
    QCOMPARE(devidos.size(), 2);
    // The report gets the user name for its header and the very list LembretesDevidos returned.
    TFRlTimer rel(*m_db, QStringLiteral("Ana"), devidos);
    // The text of every page item, in page order, so positions compare as on paper.
    const QStringList textos = rel.GeraPaginas().texts();
    const auto posicao = [&](const QString &t) { return textos.indexOf(t); };
    QVERIFY(posicao(QStringLiteral("Compromissos")) >= 0);
    QVERIFY(posicao(QStringLiteral("Usuário: Ana")) >= 0);
    // Grouped by day, in order, each row with its kind and process.
    QVERIFY(posicao(QStringLiteral("14/05/2024 - Terça-feira")) < posicao(QStringLiteral("Prazo da réplica")));
    // 14/05 prints as Tuesday and 15/05 as Wednesday, each day heading its own rows.
    QVERIFY(posicao(QStringLiteral("Prazo da réplica")) < posicao(QStringLiteral("15/05/2024 - Quarta-feira")));
    QVERIFY(posicao(QStringLiteral("15/05/2024 - Quarta-feira")) < posicao(QStringLiteral("Audiência de instrução")));
    // The linked process number, both kinds and the audiência's time all appear.
    QVERIFY(textos.contains(QStringLiteral("0001234-55.2024.8.26.0100")));
    QVERIFY(textos.contains(QStringLiteral("Audiência")));
    QVERIFY(textos.contains(QStringLiteral("Prazo")));
    QVERIFY(textos.contains(QStringLiteral("15:00")));
}

int main(int argc, char **argv)
{
    // QApplication first, for the widgets; the suite then runs on each engine.
    QApplication app(argc, argv);
    TstLembretes suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}
#include "tst_lembretes.moc"
