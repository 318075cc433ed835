// The internal mail: sending through the send dialog, arrival on the
// sending date, the announcement of the polling, the boxes and removals.
#include "escritorio.h"
#include "fixtures.h"
#include "users/correio/correio.h"
#include "users/correio/fmcorreio.h"
#include "users/correio/fmmail.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace tvx;
using namespace tvx::store;
using namespace tvx::test;

namespace {

// The send dialog as the user fills it.
bool envia(Database &db, const QStringList &para, const QString &assunto, const QDate &data = {})
{
    // FormActivate comes first: destinatariosDoEnvio shows it is what fills the recipient list and
    // sets the date to the clock's day, so Marca and the date below act on a prepared dialog.
    TFmMail dialogo(db);
    dialogo.FormActivate();
    // The first name Marca cannot tick ends envia with false before Grava, so a bad name writes
    // nothing; an empty list ticks nothing and leaves the refusal to Grava.
    for (const QString &nome : para)
        if (!dialogo.Marca(nome))
            return false;
    // A default QDate is invalid, so callers passing no date keep the date FormActivate set,
    // 15/05/2024 under the test clock; chegadaNaData and remocoes pass a later one.
    if (data.isValid())
        dialogo.tmrData->setDate(data);
    dialogo.edtAssunto->setText(assunto);
    // The body is the subject prefixed with "Texto de ", so a box's memo can be checked by subject
    // alone: sending "Agora" gives "Texto de Agora".
    dialogo.mmoMensagem->setPlainText(QStringLiteral("Texto de ") + assunto);
    // envia returns Grava's verdict unchanged; semDestinatario relies on it being false when no
    // recipient is ticked.
    return dialogo.Grava();
}

// Takes field number coluna, counting from 0, of each row LinhasDaGrade renders with '|' between
// fields: for a row "!|x|Ana", coluna 2 gives "Ana"; QString::section gives an empty string when
// the row has no such field.
QStringList colunas(QTableView *grade, int coluna)
{
    QStringList l;
    for (const QString &linha : LinhasDaGrade(grade))
        l << linha.section(QLatin1Char('|'), coluna, coluna);
    return l;
}

} // namespace

// Each private slot is a QtTest case; init runs before and cleanup after every one, so each case
// gets its own office with Ana logged in.
class TstCorreio : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void destinatariosDoEnvio();
    void semDestinatario();
    void chegadaNaData();
    void anuncioDaChegada_data();
    void anuncioDaChegada();
    void receberSemNovidade();
    void caixas();
    void remocoes();
    void usuarioRemovidoNaoRecebe();

private:
    // Switches the logged-in user; the cases call it before fetching or opening the mail screen,
    // since whose box is shown and who fetches follow the session.
    void como(int usuario) { EntraComo(*m_db, usuario); }

    // Records every dialog text shown and feeds the scripted answers; declared before
    // m_escritorio, which is built with its address, so it is destroyed after the office.
    DialogosRoteiro m_dialogos;
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    Database *m_db = nullptr;
    // Keys GravaUsuario returns; only Ana is created with the true flag, and she sends every
    // message.
    int m_ana = 0, m_bruno = 0, m_carla = 0;
};

void TstCorreio::init()
{
    // A new office per case: Correio and the audit trail start empty, so counts such as the 2
    // below belong to this case alone.
    m_escritorio = std::make_unique<EscritorioDeTeste>(&m_dialogos);
    m_db = &m_escritorio->db();
    m_ana = GravaUsuario(*m_db, QStringLiteral("Ana"), true);
    m_bruno = GravaUsuario(*m_db, QStringLiteral("Bruno"));
    m_carla = GravaUsuario(*m_db, QStringLiteral("Carla"));
    como(m_ana);
}

void TstCorreio::cleanup()
{
    m_escritorio.reset();
}

// Every other user with a name, in name order, none ticked.
void TstCorreio::destinatariosDoEnvio()
{
    TFmMail dialogo(*m_db);
    dialogo.FormActivate();
    // Two entries for three users: Ana, who is logged in and sends, is not offered, and the other
    // two come in name order.
    QCOMPARE(dialogo.CheckListBox1->count(), 2);
    QCOMPARE(dialogo.CheckListBox1->item(0)->text(), QStringLiteral("Bruno"));
    QCOMPARE(dialogo.CheckListBox1->item(1)->text(), QStringLiteral("Carla"));
    QCOMPARE(dialogo.CheckListBox1->item(0)->checkState(), Qt::Unchecked);
    QCOMPARE(dialogo.tmrData->date(), QDate(2024, 5, 15));
    QVERIFY(dialogo.edtAssunto->text().isEmpty());

    // One row per recipient; sending writes no audit row.
    QVERIFY(envia(*m_db, {QStringLiteral("Bruno"), QStringLiteral("Carla")}, QStringLiteral("Reunião")));
    // Two rows, one per ticked recipient, each from Ana, unread and with no DataReceb: sending
    // alone records no arrival.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Correio WHERE SeqOrigem = :p0 AND MsgLida = :p1 "
                                         "AND DataReceb IS NULL"),
                   {m_ana, false}),
             2);
    QVERIFY(Auditoria(*m_db).isEmpty());
}

void TstCorreio::semDestinatario()
{
    QVERIFY(!envia(*m_db, {}, QStringLiteral("Ninguém")));
    // Compared exactly, the "\r" breaks and the double space included.
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Sua mensagem não será enviada. \rÉ preciso escolher "
                                                             "algum usuário do  \rsistema para receber a mensagem.")});
    // A refused send leaves the table without any row.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Correio")), 0);
}

// A message dated tomorrow is neither listed nor counted today; on the
// first fetch tomorrow it arrives, once.
void TstCorreio::chegadaNaData()
{
    // Dated 16/05 while the clock says 15/05, so the message exists but must not arrive yet.
    QVERIFY(envia(*m_db, {QStringLiteral("Bruno")}, QStringLiteral("Amanhã"), QDate(2024, 5, 16)));
    como(m_bruno);
    // Before its date neither the count nor the fetch sees it, and the screen's grid below stays
    // empty.
    QCOMPARE(MensagensAChegar(*m_db, m_bruno), 0);
    QCOMPARE(TemMsgParaTimer(*m_db, m_bruno), 0);
    {
        TFmCorreio tela(*m_db);
        tela.FormActivate();
        QCOMPARE(tela.DBGrid1->model()->rowCount(), 0);
    }
    // Moving the test clock to 16/05 08:00 is all that changes; the row is the same one written
    // above.
    Relogio::fixar(QDateTime(QDate(2024, 5, 16), QTime(8, 0)));
    // MensagensAChegar only counts: it reports 1 and leaves the row for TemMsgParaTimer, whose
    // first call takes it (1) and whose second finds nothing (0).
    QCOMPARE(MensagensAChegar(*m_db, m_bruno), 1);
    QCOMPARE(TemMsgParaTimer(*m_db, m_bruno), 1);
    QCOMPARE(TemMsgParaTimer(*m_db, m_bruno), 0);
    // Only one Correio row exists, so the table opens on it: the fetch stamped DataReceb with the
    // fetch day and set MsgLida, which was false after sending.
    Table t(*m_db, QStringLiteral("Correio"));
    t.open();
    QCOMPARE(t.asDate(QStringLiteral("DataReceb")), QDate(2024, 5, 16));
    QVERIFY(t.asBoolean(QStringLiteral("MsgLida")));
    // Arrivals are no removals: nothing in the trail.
    QVERIFY(Auditoria(*m_db).isEmpty());
}

void TstCorreio::anuncioDaChegada_data()
{
    // The announcement is singular for one message and carries the number for two.
    QTest::addColumn<int>("mensagens");
    QTest::addColumn<QString>("anuncio");
    QTest::newRow("uma") << 1 << "Chegou uma nova mensagem.";
    QTest::newRow("duas") << 2 << "Chegaram 2 novas mensagens.";
}

// The polling fetches, then shows the mail screen, which announces without
// fetching again; a later polling finds nothing and shows nothing.
void TstCorreio::anuncioDaChegada()
{
    QFETCH(int, mensagens);
    QFETCH(QString, anuncio);
    // All are sent to Bruno and dated today, so every one is due when Bruno polls.
    for (int i = 0; i < mensagens; ++i)
        QVERIFY(envia(*m_db, {QStringLiteral("Bruno")}, QStringLiteral("Assunto %1").arg(i)));
    como(m_bruno);
    int linhas = -1;
    // Runs in place of showing the mail screen: it answers -1 unless exactly one mail screen is
    // open, then activates it and keeps the grid's row count, which already holds what the polling
    // fetched.
    m_dialogos.respondeTela([&](QDialog &d) {
        auto &tela = static_cast<TFmCorreio &>(d);
        if (TFmCorreio::Abertas() != 1)
            return -1;
        tela.FormActivate(&tela);
        linhas = tela.DBGrid1->model()->rowCount();
        return int(QDialog::Accepted);
    });
    // The polling returns how many it fetched, 1 or 2 here.
    QCOMPARE(AvisaNovasMensagens(*m_db), mensagens);
    // The screen's class name is recorded before the announcement, and nothing else is shown.
    QCOMPARE(m_dialogos.textos(), (QStringList{QStringLiteral("tvx::TFmCorreio"), anuncio}));
    QCOMPARE(linhas, mensagens);
    // Once the polling returns, no mail screen is left open.
    QCOMPARE(TFmCorreio::Abertas(), 0);

    m_dialogos.limpa();
    // A second polling right after finds every row taken: it returns 0 and shows nothing.
    QCOMPARE(AvisaNovasMensagens(*m_db), 0);
    QVERIFY(m_dialogos.mostrados().isEmpty());
}

void TstCorreio::receberSemNovidade()
{
    // Ana has no mail: activating her screen shows no dialog, and only the explicit Receber click
    // reports that nothing new came.
    TFmCorreio tela(*m_db);
    tela.FormActivate(&tela);
    QVERIFY(m_dialogos.mostrados().isEmpty());
    tela.SBReceberClick();
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Não há nenhuma nova mensagem.")});
}

// The inbox marks with "!" what arrived today, whatever its sending date;
// the outbox lists what was sent, with whom to.
void TstCorreio::caixas()
{
    // On 15/05 "Ontem" is sent and Bruno takes it that same day, so its arrival is 15/05.
    QVERIFY(envia(*m_db, {QStringLiteral("Bruno")}, QStringLiteral("Ontem")));
    como(m_bruno);
    MarcaChegadas(*m_db, m_bruno);
    como(m_ana);
    // "Hoje" is also sent on 15/05, but nobody fetches it before the clock moves.
    QVERIFY(envia(*m_db, {QStringLiteral("Bruno")}, QStringLiteral("Hoje")));
    Relogio::fixar(QDateTime(QDate(2024, 5, 16), QTime(8, 0)));
    // "Agora" is sent on 16/05 to two people, giving two rows.
    QVERIFY(envia(*m_db, {QStringLiteral("Bruno"), QStringLiteral("Carla")}, QStringLiteral("Agora")));

    como(m_bruno);
    TFmCorreio tela(*m_db);
    // Opening Bruno's screen on 16/05 fetches "Hoje" and "Agora" and announces both; "Ontem" had
    // already arrived.
    tela.FormActivate(&tela);
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Chegaram 2 novas mensagens.")});
    // Field 4 is the subject, newest first.
    QCOMPARE(colunas(tela.DBGrid1, 4), (QStringList{QStringLiteral("Agora"), QStringLiteral("Hoje"), QStringLiteral("Ontem")}));
    // Field 0 holds "!" for the two arrivals of 16/05, "Hoje" included though sent on 15/05;
    // "Ontem", which arrived on 15/05, is blank.
    QCOMPARE(colunas(tela.DBGrid1, 0), (QStringList{QStringLiteral("!"), QStringLiteral("!"), QString()}));
    QCOMPARE(colunas(tela.DBGrid1, 2), QStringList(3, QStringLiteral("Ana")));
    QCOMPARE(tela.DBMemo1->toPlainText(), QStringLiteral("Texto de Agora"));
    QVERIFY(tela.DBMemo1->isReadOnly());
    // The memo follows the current row, the first; the panel counts all three; the first-row
    // button stays off until the cursor leaves row one.
    QCOMPARE(tela.textoPainel(1), QStringLiteral("Total de itens : 3"));
    QVERIFY(!tela.SBPrimeiro->isEnabled());
    tela.SBUltimoClick();
    QCOMPARE(tela.DBMemo1->toPlainText(), QStringLiteral("Texto de Ontem"));
    QVERIFY(tela.SBPrimeiro->isEnabled());

    como(m_ana);
    TFmCorreio saida(*m_db);
    saida.FormActivate(&saida);
    saida.PageControl1->setCurrentIndex(1);
    // Four rows for three messages: the outbox lists one row per recipient, so "Agora" appears for
    // Carla and for Bruno.
    QCOMPARE(colunas(saida.DBGrid2, 1), (QStringList{QStringLiteral("Carla"), QStringLiteral("Bruno"),
                                                     QStringLiteral("Bruno"), QStringLiteral("Bruno")}));
    QCOMPARE(saida.textoPainel(1), QStringLiteral("Total de itens : 4"));
}

// The sender withdraws a message until it arrives; afterwards each side
// hides it from his own box, and the row goes when both have.
void TstCorreio::remocoes()
{
    // "Engano" is dated 20/05 and cannot arrive before the clock gets there; "Prazo" is dated
    // today.
    QVERIFY(envia(*m_db, {QStringLiteral("Bruno")}, QStringLiteral("Engano"), QDate(2024, 5, 20)));
    QVERIFY(envia(*m_db, {QStringLiteral("Bruno")}, QStringLiteral("Prazo")));
    {
        TFmCorreio tela(*m_db);
        tela.FormActivate(&tela);
        tela.PageControl1->setCurrentIndex(1);
        QCOMPARE(colunas(tela.DBGrid2, 3), (QStringList{QStringLiteral("Engano"), QStringLiteral("Prazo")}));
        // The queued Sim answers the confirmation; the removal acts on the current row, the first,
        // "Engano".
        m_dialogos.responde(Resposta::Sim);
        tela.SBExcluirClick();
        QCOMPARE(m_dialogos.textos().first(), QStringLiteral("Confirma remoção do registro?"));
        QCOMPARE(colunas(tela.DBGrid2, 3), QStringList{QStringLiteral("Prazo")});
    }
    // Not yet arrived, "Engano" left the table at once rather than being hidden.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Correio")), 1);

    como(m_bruno);
    // Bruno takes "Prazo"; from here on Ana can only hide it.
    QCOMPARE(MarcaChegadas(*m_db, m_bruno), 1);
    como(m_ana);
    // With "Engano" gone, MAX(SeqCorreio) is the key of "Prazo", the only row left; removing it
    // from Ana's outbox keeps the row and sets DelOrigem.
    QVERIFY(RemoveMensagem(*m_db, Caixa::Saida, Conta(*m_db, QStringLiteral("SELECT MAX(SeqCorreio) FROM Correio"))));
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Correio WHERE DelOrigem = :p0"), {true}), 1);
    como(m_bruno);
    {
        TFmCorreio tela(*m_db);
        tela.FormActivate(&tela);
        // Ana's removal did not touch Bruno's box: "Prazo" is still there.
        QCOMPARE(colunas(tela.DBGrid1, 4), QStringList{QStringLiteral("Prazo")});
        m_dialogos.responde(Resposta::Sim);
        tela.SBExcluirClick();
        // Bruno hiding it too empties his grid and turns the remove button off.
        QCOMPARE(tela.DBGrid1->model()->rowCount(), 0);
        QVERIFY(!tela.SBExcluir->isEnabled());
    }
    // Both sides have hidden it, so the row is gone.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Correio")), 0);
    // Three entries for three removals: each side's hide is audited as a removal too.
    QCOMPARE(Auditoria(*m_db), (QStringList{QStringLiteral("Removeu - Correio Interno - Engano"),
                                            QStringLiteral("Removeu - Correio Interno - Prazo"),
                                            QStringLiteral("Removeu - Correio Interno - Prazo")}));
}

void TstCorreio::usuarioRemovidoNaoRecebe()
{
    QVERIFY(envia(*m_db, {QStringLiteral("Carla")}, QStringLiteral("Oi")));
    // Removed straight in the table while her message is already due.
    Executa(*m_db, QStringLiteral("DELETE FROM Usuario WHERE SeqUsuario = :p0"), {m_carla});
    // A message to a user who no longer exists is not fetched, and a call for -1 also returns 0.
    QCOMPARE(TemMsgParaTimer(*m_db, m_carla), 0);
    QCOMPARE(TemMsgParaTimer(*m_db, -1), 0);
}

int main(int argc, char **argv)
{
    // QApplication must exist before any widget the cases build; runOnEngines then runs the whole
    // suite, init and cleanup included, per engine.
    QApplication app(argc, argv);
    TstCorreio suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_correio.moc"
