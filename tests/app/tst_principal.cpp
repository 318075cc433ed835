// The main window: each menu item enabled by the session's screen rights,
// a shortcut of each kind opening its record, the checks at the periods
// read at login and waiting while another check's window is up.
#include "../users/fixtures.h"
#include "app/copia.h"
#include "app/menus.h"
#include "app/principal.h"
#include "store/locks.h"
#include "finance/honorarios/fmhonorario.h"
#include "users/usuarios/fmusuario.h"
#include "data/esquema.h"
#include "data/inicio.h"
#include "escritorio.h"
#include "ui/abretela.h"
#include "users/correio/correio.h"
#include "users/lembretes/fmlembrete.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QTemporaryDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QSqlQuery>

using namespace tvx;
using namespace tvx::store;
using namespace tvx::test;

namespace {

// A menu item by its text, with or without the dots of a screen that asks more.
QAction *Item(TFmPrincipal &p, QString texto)
{
    // Both the wanted text and each item's text lose their "...", so "Agenda Pessoal..." and
    // "Agenda Pessoal" find the same action. Only the actions inside each top-level menu are
    // searched. When nothing matches the result is nullptr, and the caller turns that into a
    // failed check that names the text.
    texto.remove(QStringLiteral("..."));
    for (QAction *menu : p.menuBar()->actions())
        for (QAction *a : menu->menu()->actions())
            if (QString(a->text()).remove(QStringLiteral("...")) == texto)
                return a;
    return nullptr;
}

// Writes both periods to every Config row, since the UPDATE has no WHERE. The unit is minutes:
// periodosLidosNoLogin expects a value of 3 to become a timer interval of 3 * 60 * 1000 ms. The
// window only takes the new values at its next DepoisDoLogin.
void DefineTempos(Database &db, int agenda, int correio)
{
    Executa(db, QStringLiteral("UPDATE Config SET TempoAgenda = :p0, TempoCorreio = :p1"), {agenda, correio});
}

// Appends one Atalho row through the store's Table and returns the key read back after post. tipo
// is the kind of record the shortcut opens; the data rows below use 1 and 2 for people, 3 for a
// process, and 6 and 7 for agenda and pauta days. id is that record's key, stored as a double.
int GravaAtalho(Database &db, int usuario, const QString &descricao, int tipo, double id)
{
    Table t(db, QStringLiteral("Atalho"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("Descricao"), descricao);
    t.setValue(QStringLiteral("SeqUsuario"), usuario);
    t.setValue(QStringLiteral("TipoAtalho"), tipo);
    t.setValue(QStringLiteral("IDRegistro"), id);
    t.post();
    return t.asInteger(QStringLiteral("SeqAtalho"));
}

// The recorder, and what happens while its error box is up (the event loop
// of a real box runs meanwhile).
class DialogosDoTeste : public DialogosRoteiro {
public:
    // A test sets this just before the box it should run under. std::exchange clears it on first
    // use, so it runs under one error box only. A nested erro raised from inside it finds it empty
    // and does not recurse.
    std::function<void()> enquantoErro;
    void erro(const QString &texto) override
    {
        // The text is recorded before the hook runs, so the box already counts as shown.
        // Afterwards one round of processEvents lets anything the hook posted, such as a queued
        // box, run while this box is still "up".
        DialogosRoteiro::erro(texto);
        if (auto f = std::exchange(enquantoErro, nullptr)) {
            f();
            QCoreApplication::processEvents();
        }
    }
};

} // namespace

// Each test gets a fresh desk and main window from init, with two users: Ana, written with the
// extra true flag (menuPorDireito expects her to open everything), and Bruno. main runs the suite
// through runOnEngines, so several tests branch on m_db->engine().
class TstPrincipal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuPorDireito_data();
    void menuPorDireito();
    void atalhoAbreRegistro_data();
    void atalhoAbreRegistro();
    void atalhosDoUsuario();
    void periodosLidosNoLogin();
    void verificacaoEsperaJanelaDaOutra();
    void honorariosDoUsuario();
    void avisoDeCopia_data();
    void avisoDeCopia();
    void avisoDeCopiaNoLogin();
    void copiaEnquantoOutraEstacaoGrava();
    void restauraRecusaArquivo_data();
    void restauraRecusaArquivo();
    void restauraCopia();
    void falhaNaBatidaAvisada();

private:
    // The recorder lives as long as the suite, and each new desk is given its address in init.
    DialogosDoTeste m_dialogos;
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    // cleanup resets this before m_escritorio, so the window never outlives the database it was
    // built on.
    std::unique_ptr<TFmPrincipal> m_principal;
    // Points into the desk, so it is only valid between init and cleanup.
    Database *m_db = nullptr;
    int m_ana = 0, m_bruno = 0;
};

void TstPrincipal::initTestCase()
{
    // Registers the screens once for the whole run, before any test opens one from the main
    // window.
    RegistraTelas();
}

void TstPrincipal::init()
{
    m_escritorio = std::make_unique<EscritorioDeTeste>(&m_dialogos);
    m_db = &m_escritorio->db();
    // The configuration is read into the session before any user exists or logs in.
    LeConfiguracao(*m_db, *Sessao);
    m_ana = GravaUsuario(*m_db, QStringLiteral("Ana"), true);
    m_bruno = GravaUsuario(*m_db, QStringLiteral("Bruno"));
    // The users are written and the session is then emptied, so each test starts with nobody
    // logged in and every right-guarded item disabled.
    Sessao->limpaUsuario();
    m_principal = std::make_unique<TFmPrincipal>(*m_db);
    // Builds the menu bar that Item searches.
    MontaMenus(*m_db, *m_principal);
}

void TstPrincipal::cleanup()
{
    m_principal.reset();
    m_escritorio.reset();
}

void TstPrincipal::menuPorDireito_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("direito"); // empty: every logged-in user

    // Rows with an empty right are open to any logged-in user. Both "Pessoa" rows share
    // TelaPessoa, and "Usuários" and "Auditoria" share TelaUsu.
    QTest::newRow("processos") << QStringLiteral("Processos") << QStringLiteral("TelaProcAnd");
    QTest::newRow("honorários") << QStringLiteral("Honorários dos Advogados") << QStringLiteral("TelaHonor");
    QTest::newRow("agenda pessoal") << QStringLiteral("Agenda Pessoal...") << QString();
    QTest::newRow("pauta") << QStringLiteral("Pauta do Escritório...") << QString();
    QTest::newRow("correio") << QStringLiteral("Correio Interno") << QString();
    QTest::newRow("pessoa física") << QStringLiteral("Pessoa Física...") << QStringLiteral("TelaPessoa");
    QTest::newRow("pessoa jurídica") << QStringLiteral("Pessoa Jurídica...") << QStringLiteral("TelaPessoa");
    QTest::newRow("assuntos") << QStringLiteral("Assuntos") << QStringLiteral("TelaNatAsRitPro");
    QTest::newRow("fóruns") << QStringLiteral("Fóruns") << QStringLiteral("TelaForVar");
    QTest::newRow("partes contrárias") << QStringLiteral("Partes Contrárias") << QStringLiteral("TelaPContra");
    QTest::newRow("índices") << QStringLiteral("Índices Financeiros") << QStringLiteral("TelaIndice");
    QTest::newRow("configuração") << QStringLiteral("Configuração do Sistema...") << QStringLiteral("TelaConfig");
    QTest::newRow("usuários") << QStringLiteral("Usuários") << QStringLiteral("TelaUsu");
    QTest::newRow("auditoria") << QStringLiteral("Auditoria") << QStringLiteral("TelaUsu");
}

void TstPrincipal::menuPorDireito()
{
    QFETCH(QString, item);
    QFETCH(QString, direito);
    QAction *acao = Item(*m_principal, item);
    QVERIFY2(acao, qPrintable(item));
    QVERIFY(!acao->isEnabled()); // nobody logged in

    // Carla is written with no rights, so only rows with an empty right may be enabled for her.
    const int semDireitos = GravaUsuario(*m_db, QStringLiteral("Carla"));
    EntraComo(*m_db, semDireitos);
    // Every EntraComo is followed by DepoisDoLogin, which is where the items are expected to be
    // re-evaluated.
    m_principal->DepoisDoLogin();
    QCOMPARE(acao->isEnabled(), direito.isEmpty());

    if (!direito.isEmpty()) {
        // Davi is given just this one right, together with a password. The item must turn on for
        // him.
        const int comDireito = GravaUsuario(*m_db, QStringLiteral("Davi"), false, QStringLiteral("segredo"), {direito});
        EntraComo(*m_db, comDireito);
        m_principal->DepoisDoLogin();
        QVERIFY(acao->isEnabled());
    }
    EntraComo(*m_db, m_ana); // a supervisor opens everything
    m_principal->DepoisDoLogin();
    QVERIFY(acao->isEnabled());
}

void TstPrincipal::atalhoAbreRegistro_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<QString>("mostrado");

    const QString naoEncontrado = QStringLiteral("Registro não encontrado.");
    // The expected text is either the class name of the screen that opened, as the recorder logs
    // screens, or the not-found message.
    QTest::newRow("pessoa física") << 1 << true << QStringLiteral("tvx::TfrmPFisica");
    QTest::newRow("pessoa física removida") << 1 << false << naoEncontrado;
    QTest::newRow("pessoa jurídica") << 2 << true << QStringLiteral("tvx::TfrmPJuridica");
    QTest::newRow("pessoa jurídica removida") << 2 << false << naoEncontrado;
    QTest::newRow("processo") << 3 << true << QStringLiteral("tvx::TFrmProcAnd");
    QTest::newRow("processo removido") << 3 << false << naoEncontrado;
    QTest::newRow("dia da agenda") << 6 << true << QStringLiteral("tvx::TFmAgenda");
    QTest::newRow("dia da agenda removido") << 6 << false << naoEncontrado;
    QTest::newRow("dia da pauta") << 7 << true << QStringLiteral("tvx::TFmAgenda");
    QTest::newRow("dia da pauta removido") << 7 << false << naoEncontrado;
}

void TstPrincipal::atalhoAbreRegistro()
{
    QFETCH(int, tipo);
    QFETCH(bool, existe);
    QFETCH(QString, mostrado);

    EntraComo(*m_db, m_ana);
    double id = 0;
    // Kinds 1 and 2 both use Pessoa row 501, told apart by Juridica. Kind 3 uses Processo row 502.
    // The agenda kinds use Ana's note dated 20/05/2024 plus its DataAgenda day row, and the note's
    // key becomes the shortcut's id.
    if (tipo <= 2) {
        id = 501;
        Executa(*m_db, QStringLiteral("INSERT INTO Pessoa (SeqPessoa, Nome, Juridica) VALUES (501, :p0, :p1)"),
                {QStringLiteral("Cliente do atalho"), tipo == 2});
    } else if (tipo == 3) {
        id = 502;
        Executa(*m_db, QStringLiteral("INSERT INTO Processo (SeqProcesso, NroProcesso, Morto) VALUES (502, :p0, :p1)"),
                {QStringLiteral("0001234-55.2024.8.26.0100"), false});
    } else {
        id = GravaAnotacao(*m_db, m_ana, 1, QDate(2024, 5, 20));
        Executa(*m_db, QStringLiteral("INSERT INTO DataAgenda (SeqUsuario, Data) VALUES (:p0, :p1)"),
                {m_ana, QDate(2024, 5, 20)});
    }
    // For a missing record the row is first created and then deleted, so the shortcut points at a
    // key that once existed. For the agenda kinds only the Agenda note is deleted; the DataAgenda
    // day row stays.
    if (!existe)
        Executa(*m_db, tipo <= 2   ? QStringLiteral("DELETE FROM Pessoa WHERE SeqPessoa = :p0")
                       : tipo == 3 ? QStringLiteral("DELETE FROM Processo WHERE SeqProcesso = :p0")
                                   : QStringLiteral("DELETE FROM Agenda WHERE SeqAgenda = :p0"),
                {id});
    // The shortcut is written before DepoisDoLogin, which is where the list is loaded.
    GravaAtalho(*m_db, m_ana, QStringLiteral("O atalho"), tipo, id);
    m_principal->DepoisDoLogin();
    QCOMPARE(m_principal->lstAtalhos->count(), 1);
    m_dialogos.limpa();
    // No current row is set; with a single entry, opening is expected to succeed and return true
    // both when the record is found and when it is not.
    QCOMPARE(m_principal->AbreAtalhoSelecionado(), true);
    QCOMPARE(m_dialogos.textos(), QStringList{mostrado});
}

// Each user sees his own shortcuts, in the order of their descriptions;
// a kind no library serves says so; Delete removes one after the question.
void TstPrincipal::atalhosDoUsuario()
{
    // Ids 10 and 999 match no rows written here. Bruno's shortcut must not show up in Ana's list.
    GravaAtalho(*m_db, m_ana, QStringLiteral("Processo do Banco"), 3, 10);
    GravaAtalho(*m_db, m_ana, QStringLiteral("Agenda de maio"), 6, 999);
    GravaAtalho(*m_db, m_bruno, QStringLiteral("Do Bruno"), 1, 1);
    EntraComo(*m_db, m_ana);
    m_principal->DepoisDoLogin();
    QStringList vistos;
    for (int i = 0; i < m_principal->lstAtalhos->count(); ++i)
        vistos << m_principal->lstAtalhos->item(i)->text();
    // The list is sorted by description, so "Agenda de maio" comes first even though it was
    // written second.
    QCOMPARE(vistos, (QStringList{QStringLiteral("Agenda de maio"), QStringLiteral("Processo do Banco")}));

    // Row 1 is the process shortcut, kind 3.
    m_principal->lstAtalhos->setCurrentRow(1);
    m_dialogos.limpa();
    // Whether kind 3 has a screen depends on which screens were registered. Both outcomes pass,
    // and the message is only checked when there is no screen.
    const bool servido = AtalhoRegistrado(3);
    QCOMPARE(m_principal->AbreAtalhoSelecionado(), servido);
    if (!servido)
        QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Não há nesta instalação a tela que abre este atalho.")});

    // Row 0 is the agenda shortcut. The recorder answers Yes to the question the Delete key asks.
    m_principal->lstAtalhos->setCurrentRow(0);
    m_dialogos.limpa();
    m_dialogos.responde(Resposta::Sim);
    QTest::keyClick(m_principal->lstAtalhos, Qt::Key_Delete);
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Confirma remoção do atalho \"Agenda de maio\" ?")});
    QCOMPARE(m_principal->lstAtalhos->count(), 1);
    // Ana's process shortcut and Bruno's shortcut remain, so the table still holds 2 rows.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Atalho")), 2);
    QCOMPARE(Auditoria(*m_db).last(), QStringLiteral("Removeu - Atalho - Agenda de maio"));
}

void TstPrincipal::periodosLidosNoLogin()
{
    // Agenda every 3 minutes, mail 0.
    DefineTempos(*m_db, 3, 0);
    EntraComo(*m_db, m_bruno);
    m_principal->DepoisDoLogin();
    QVERIFY(m_principal->tmrAgenda->isActive());
    // 3 minutes in milliseconds is 180000.
    QCOMPARE(m_principal->tmrAgenda->interval(), 3 * 60 * 1000);
    // A period of 0 leaves its timer stopped.
    QVERIFY(!m_principal->tmrCorreio->isActive());

    // A change in the configuration waits for the next login.
    DefineTempos(*m_db, 0, 7);
    // Re-reading the configuration through Dados does not touch the running timers.
    Dados->Configuracao().Le();
    QCOMPARE(m_principal->tmrAgenda->interval(), 3 * 60 * 1000);
    QVERIFY(!m_principal->tmrCorreio->isActive());
    EntraComo(*m_db, m_ana);
    // Ana's login reads 0 and 7: the agenda timer stops and the mail timer is set to 420000 ms.
    m_principal->DepoisDoLogin();
    QVERIFY(!m_principal->tmrAgenda->isActive());
    QCOMPARE(m_principal->tmrCorreio->interval(), 7 * 60 * 1000);

    // With a period of 0 a tick never checks: the mail waits to be fetched.
    EnviaMensagem(*m_db, m_bruno, {m_ana}, QDate(2024, 5, 15), QStringLiteral("Oi"), QStringLiteral("Texto"));
    m_dialogos.limpa();
    // The agenda check is called by hand, as its timer would call it. No box is expected, and the
    // message to Ana must stay unfetched.
    m_principal->VerificaAgenda();
    QVERIFY(m_dialogos.textos().isEmpty());
    QCOMPARE(MensagensAChegar(*m_db, m_ana), 1);
}

// The mail check fired while the reminder window is up waits, and runs once
// the window has gone.
void TstPrincipal::verificacaoEsperaJanelaDaOutra()
{
    // Both periods are 1 minute, so both checks are active.
    DefineTempos(*m_db, 1, 1);
    EntraComo(*m_db, m_ana);
    m_principal->DepoisDoLogin();
    const int seq = GravaAnotacao(*m_db, m_ana, 1, QDate(2024, 5, 15));
    // Turns the note into a reminder due at 08:00 on 15/05/2024. The backup tests show that
    // 15/05/2024 is the desk's today.
    Executa(*m_db, QStringLiteral("UPDATE Agenda SET AvisarAntes = :p0, DataAviso = :p1, HoraAviso = :p2 WHERE SeqAgenda = :p3"),
            {true, QDate(2024, 5, 15), QTime(8, 0), seq});
    Table t(*m_db, QStringLiteral("Agenda"));
    t.open();
    t.gotoKey({seq});
    // Dados->AtualizaUsuAge is given the table after gotoKey has placed it on that note.
    Dados->AtualizaUsuAge(t);
    EnviaMensagem(*m_db, m_bruno, {m_ana}, QDate(2024, 5, 15), QStringLiteral("Oi"), QStringLiteral("Texto"));

    m_dialogos.limpa();
    // The recorder calls this instead of showing the dialog, so it runs while the reminder window
    // is "up". It returns Rejected, as if the user had closed the window. Neither call inside it
    // may open a second window or fetch the mail.
    m_dialogos.respondeTela([&](QDialog &) {
        m_principal->VerificaCorreio(); // the mail timer fires meanwhile
        m_principal->VerificaAgenda();  // and the reminder timer again
        return int(QDialog::Rejected);
    });
    m_principal->VerificaAgenda();
    // Only the reminder window was recorded, and the message is still waiting.
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("tvx::TFmLembrete")});
    QCOMPARE(MensagensAChegar(*m_db, m_ana), 1);

    m_dialogos.limpa();
    // VerificaPendentes runs the mail check that had to wait. It opens the mail window, which
    // fetches the message, so the waiting count drops to 0.
    m_principal->VerificaPendentes();
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("tvx::TFmCorreio")});
    QCOMPARE(MensagensAChegar(*m_db, m_ana), 0);
}

// The users screen's fees button opens the real fees screen on the user
// chosen there, not on the one logged in.
void TstPrincipal::honorariosDoUsuario()
{
    EntraComo(*m_db, m_ana);
    // The users screen is driven through its handlers. FormActivate loads it, and the combo's
    // click handler selects Bruno, which enables the fees button.
    TFmUsuario usuarios(*m_db, m_principal.get());
    usuarios.FormActivate();
    const int i = usuarios.DBLookupComboBox1->findText(QStringLiteral("Bruno"));
    QVERIFY(i >= 0);
    usuarios.DBLookupComboBox1->setCurrentIndex(i);
    usuarios.DBLookupComboBox1Click(i);
    QVERIFY(usuarios.btnHonorario->isEnabled());
    int mostrado = -1;
    m_dialogos.limpa();
    // The callback activates the fees dialog itself and reads which user it shows. qobject_cast
    // returns null for any other dialog, leaving mostrado at -1.
    m_dialogos.respondeTela([&](QDialog &d) {
        auto *honorarios = qobject_cast<TFmHonorario *>(&d);
        if (honorarios) {
            honorarios->FormActivate();
            mostrado = honorarios->UsuarioMostrado();
        }
        return int(QDialog::Rejected);
    });
    usuarios.btnHonorarioClick();
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("tvx::TFmHonorario")});
    // The fees screen must show Bruno, the user chosen on the screen, not Ana who is logged in.
    QCOMPARE(mostrado, m_bruno);
}

// ---- backup --------------------------------------------------------------------------

void TstPrincipal::avisoDeCopia_data()
{
    QTest::addColumn<int>("dias");
    QTest::addColumn<QDate>("ultima");
    QTest::addColumn<QString>("aviso"); // empty: no reminder

    // Today is passed to AvisoDeCopia as an argument, so no row depends on the clock.
    const QDate hoje(2024, 5, 15);
    // A period of 0 days means no reminder, whatever the last date.
    QTest::newRow("sem lembrete") << 0 << QDate() << QString();
    QTest::newRow("nunca copiado")
        << 7 << QDate()
        << QStringLiteral("Nenhuma cópia de segurança dos dados foi feita ainda.\rFaça uma em Sistema → Cópia de segurança...");
    // 6 days is under the 7-day limit, so no reminder.
    QTest::newRow("antes do prazo") << 7 << hoje.addDays(-6) << QString();
    // The reminder is due on the limit day itself. The date appears as dd/MM/yyyy, here
    // 08/05/2024, and the message says "há 7 dias".
    QTest::newRow("no dia do prazo") << 7 << hoje.addDays(-7)
                                     << QStringLiteral("A última cópia de segurança dos dados foi feita em 08/05/2024, há 7 "
                                                       "dias.\rFaça uma nova em Sistema → Cópia de segurança...");
    // A last copy dated 3 days ahead of today gives no reminder rather than a negative count.
    QTest::newRow("data adiante do relógio") << 7 << hoje.addDays(3) << QString();
}

void TstPrincipal::avisoDeCopia()
{
    QFETCH(int, dias);
    QFETCH(QDate, ultima);
    QFETCH(QString, aviso);
    QCOMPARE(AvisoDeCopia(dias, ultima, QDate(2024, 5, 15)), aviso);
}

// The settings are read at each login: a copy made meanwhile silences it.
void TstPrincipal::avisoDeCopiaNoLogin()
{
    // With a 5-day limit and a last copy on 01/05, the copy is 14 days old on 15/05, so the
    // reminder is due.
    Executa(*m_db, QStringLiteral("UPDATE Config SET DiasBackup = 5, UltimoBackup = :p0"), {QDate(2024, 5, 1)});
    EntraComo(*m_db, m_bruno);
    m_principal->DepoisDoLogin();
    m_dialogos.limpa();
    m_principal->AvisaCopiaDeSeguranca();
    // The check below runs only on SQLite. On any other engine AvisaCopiaDeSeguranca must show
    // nothing.
    if (m_db->engine() != Engine::SQLite) {
        // The server's own backups apply there: the program does not nag.
        QVERIFY(m_dialogos.textos().isEmpty());
        return;
    }
    QCOMPARE(m_dialogos.textos().size(), 1);
    QVERIFY(m_dialogos.textos().first().startsWith(QStringLiteral("A última cópia de segurança dos dados foi feita em 01/05/2024, há 14 dias.")));

    // A copy dated 14/05 is one day old, under the 5-day limit.
    Executa(*m_db, QStringLiteral("UPDATE Config SET UltimoBackup = :p0"), {QDate(2024, 5, 14)});
    m_principal->DepoisDoLogin();
    m_dialogos.limpa();
    m_principal->AvisaCopiaDeSeguranca();
    QVERIFY(m_dialogos.textos().isEmpty());
}

// The copy is the database as committed when it began, taken while another
// workstation holds a write open; that writer is not held up by it.
void TstPrincipal::copiaEnquantoOutraEstacaoGrava()
{
    EntraComo(*m_db, m_ana);
    // On any other engine the backup is refused with a single box that names PostgreSQL.
    if (m_db->engine() != Engine::SQLite) {
        m_dialogos.limpa();
        QVERIFY(!FazCopiaDeSeguranca(*m_db, m_principal.get()));
        QCOMPARE(m_dialogos.mostrados().size(), 1);
        QVERIFY(m_dialogos.textos().first().contains(QStringLiteral("PostgreSQL")));
        return;
    }
    // A second connection to the same database, standing in for another workstation.
    auto outra = m_escritorio->outraEstacao();
    // 50 committed rows, for the years 2031 to 2080.
    for (int i = 1; i <= 50; ++i)
        Executa(*outra, QStringLiteral("INSERT INTO Feriado (Dia, Mes, Ano, Descricao) VALUES (1, 1, :p0, :p1)"),
                {2030 + i, QStringLiteral("Feriado %1").arg(i)});

    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("copia.db"));
    // Plain bytes at the destination, which the copy must overwrite with a real database.
    QFile velho(destino); // an older copy under that name is replaced
    QVERIFY(velho.open(QIODevice::WriteOnly));
    velho.write("não é um banco");
    velho.close();
    {
        // The other connection holds an open write with the 2999 row. The copy taken meanwhile
        // must return an empty error text, and the commit afterwards must still succeed.
        Transaction aberta(*outra);
        Executa(*outra, QStringLiteral("INSERT INTO Feriado (Dia, Mes, Ano, Descricao) VALUES (1, 1, :p0, :p1)"),
                {2999, QStringLiteral("Ainda não gravado")});
        QCOMPARE(CopiaBancoSQLite(m_db->info().path, destino), QString());
        aberta.commit();
    }
    Database copia(tarvexSchema());
    copia.open(QStringLiteral("sqlite:") + destino);
    // The copy must open as a database whose schema is at the current version.
    QVERIFY(copia.isCurrent());
    // Exactly 50 rows after 2030, so the uncommitted 2999 row did not go into the copy.
    QCOMPARE(Conta(copia, QStringLiteral("SELECT COUNT(*) FROM Feriado WHERE Ano > :p0"), {2030}), 50);
    QCOMPARE(Conta(copia, QStringLiteral("SELECT COUNT(*) FROM Usuario"), {}),
             Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Usuario"), {}));
    copia.close();

    // The menu item: the file asked for, the copy, the day recorded.
    m_dialogos.limpa();
    // Answers the file question that the menu item asks.
    m_dialogos.respondeValor(destino);
    QVERIFY(FazCopiaDeSeguranca(*m_db, m_principal.get()));
    QCOMPARE(m_dialogos.textos().last(), QStringLiteral("Cópia de segurança gravada em\r%1").arg(destino));
    // No ".parcial" file may be left next to the copy.
    QVERIFY(!QFile::exists(destino + QStringLiteral(".parcial")));
    // The live database now holds 51 rows, because the 2999 row was committed.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Feriado WHERE Ano > :p0"), {2030}), 51);
    Query ultima(*m_db, QStringLiteral("SELECT UltimoBackup FROM Config"));
    ultima.open();
    // The day of the copy, 15/05/2024, is recorded as UltimoBackup.
    QCOMPARE(ultima.asDate(QStringLiteral("UltimoBackup")), QDate(2024, 5, 15));

    // The database in use itself is refused as the destination.
    m_dialogos.limpa();
    // The path of the live database is offered as the destination.
    m_dialogos.respondeValor(m_db->info().path);
    QVERIFY(!FazCopiaDeSeguranca(*m_db, m_principal.get()));
    QCOMPARE(m_dialogos.textos().last(), QStringLiteral("Escolha outro arquivo: este é o próprio banco de dados em uso."));
}

namespace {

// Every holiday row, in key order: what a restore must bring back exactly.
QStringList Feriados(Database &db)
{
    // Renders each row as "Dia/Mes/Ano Descricao", for example "1/1/2031 Feriado 1", ordered by
    // year, month and day. Two lists are therefore equal only when the rows match.
    QStringList linhas;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Dia, Mes, Ano, Descricao FROM Feriado ORDER BY Ano, Mes, Dia"));
    while (q.next())
        linhas.append(QStringLiteral("%1/%2/%3 %4").arg(q.value(0).toString(), q.value(1).toString(),
                                                         q.value(2).toString(), q.value(3).toString()));
    return linhas;
}

} // namespace

// A file that is not a Tarvex database this program can open is refused
// before anything is asked or touched.
void TstPrincipal::restauraRecusaArquivo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("texto") << QStringLiteral("texto") << QStringLiteral("não é um banco de dados do Tarvex");
    QTest::newRow("outro banco") << QStringLiteral("outro") << QStringLiteral("não é um banco de dados do Tarvex");
    QTest::newRow("versão mais nova") << QStringLiteral("nova") << QStringLiteral("versão mais nova");
    QTest::newRow("inexistente") << QStringLiteral("nenhum") << QStringLiteral("não pôde ser aberto");
    QTest::newRow("o próprio banco") << QStringLiteral("proprio") << QStringLiteral("próprio banco de dados em uso");
}

void TstPrincipal::restauraRecusaArquivo()
{
    QFETCH(QString, tipo);
    QFETCH(QString, motivo);
    // Every row is skipped on any engine other than SQLite.
    if (m_db->engine() != Engine::SQLite)
        QSKIP("restoring is SQLite's");
    EntraComo(*m_db, m_ana);
    QTemporaryDir pasta;
    QString arquivo = pasta.filePath(QStringLiteral("copia.db"));
    // "texto" is a file of plain bytes.
    if (tipo == QStringLiteral("texto")) {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("não é um banco");
    } else if (tipo == QStringLiteral("outro")) {
        // "outro" is a valid SQLite file that holds only a one-column Config table, written
        // through its own named connection. The braces end the QSqlDatabase handle before
        // removeDatabase runs.
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
        {
            QSqlDatabase c = QSqlDatabase::database(QStringLiteral("outro"), false);
            c.setDatabaseName(arquivo);
            QVERIFY(c.open());
            QSqlQuery(c).exec(QStringLiteral("CREATE TABLE Config (x INTEGER)"));
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    } else if (tipo == QStringLiteral("nova")) {
        // "nova" is a real copy with tvx_schema.versao raised by one, so it is newer than this
        // program. "nenhum" leaves the path with no file at all.
        QCOMPARE(CopiaBancoSQLite(m_db->info().path, arquivo), QString());
        Database copia(tarvexSchema());
        copia.open(QStringLiteral("sqlite:") + arquivo);
        Executa(copia, QStringLiteral("UPDATE tvx_schema SET versao = versao + 1"));
        copia.close();
    } else if (tipo == QStringLiteral("proprio")) {
        // "proprio" offers the live database itself.
        arquivo = m_db->info().path;
    }
    const QStringList antes = Feriados(*m_db);
    // Written after `antes`, so the final size check, antes + 1, shows that a refused restore kept
    // the current data.
    Executa(*m_db, QStringLiteral("INSERT INTO Feriado (Dia, Mes, Ano, Descricao) VALUES (2, 2, 2040, 'Atual')"));
    m_dialogos.limpa();
    m_dialogos.respondeValor(arquivo);
    QVERIFY(!RestauraCopiaDeSeguranca(*m_db, m_principal.get()));
    // The confirmation question must never be reached.
    for (const auto &m : m_dialogos.mostrados())
        QVERIFY(m.tipo != QStringLiteral("confirma"));
    QCOMPARE(m_dialogos.mostrados().last().tipo, QStringLiteral("erro"));
    QVERIFY2(m_dialogos.textos().last().contains(motivo), qPrintable(m_dialogos.textos().last()));
    QCOMPARE(Feriados(*m_db).size(), antes.size() + 1);
}

// A copy made, the data changed, the copy restored: the rows are those of
// the copy exactly; refused while another workstation is connected, and
// when the user does not confirm.
void TstPrincipal::restauraCopia()
{
    EntraComo(*m_db, m_ana);
    if (m_db->engine() != Engine::SQLite) {
        m_dialogos.limpa();
        QVERIFY(!RestauraCopiaDeSeguranca(*m_db, m_principal.get()));
        QCOMPARE(m_dialogos.mostrados().size(), 1);
        QVERIFY(m_dialogos.textos().first().contains(QStringLiteral("PostgreSQL")));
        return;
    }
    // Three holidays, for 2031 to 2033.
    for (int i = 1; i <= 3; ++i)
        Executa(*m_db, QStringLiteral("INSERT INTO Feriado (Dia, Mes, Ano, Descricao) VALUES (1, 1, :p0, :p1)"),
                {2030 + i, QStringLiteral("Feriado %1").arg(i)});
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("copia.db"));
    QCOMPARE(CopiaBancoSQLite(m_db->info().path, arquivo), QString());
    // Snapshots of what the copy holds, for comparing after the restore.
    const QStringList copiados = Feriados(*m_db);
    const int usuarios = Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Usuario"), {});

    // Deletes, changes and adds a holiday and adds a user, so the restore must undo all four.
    Executa(*m_db, QStringLiteral("DELETE FROM Feriado WHERE Ano = 2031"));
    Executa(*m_db, QStringLiteral("UPDATE Feriado SET Descricao = 'Mudado' WHERE Ano = 2032"));
    Executa(*m_db, QStringLiteral("INSERT INTO Feriado (Dia, Mes, Ano, Descricao) VALUES (9, 9, 2039, 'Depois')"));
    GravaUsuario(*m_db, QStringLiteral("Carla"));
    const QStringList mudados = Feriados(*m_db);
    QVERIFY(mudados != copiados);

    {
        // While this second workstation exists, the restore is refused. The scope ends it before
        // the next attempt.
        auto outra = m_escritorio->outraEstacao();
        m_dialogos.limpa();
        m_dialogos.respondeValor(arquivo);
        QVERIFY(!RestauraCopiaDeSeguranca(*m_db, m_principal.get()));
        QVERIFY2(m_dialogos.textos().last().contains(QStringLiteral("Há outras estações conectadas")),
                 qPrintable(m_dialogos.textos().last()));
        QCOMPARE(Feriados(*m_db), mudados);
    }

    m_dialogos.limpa();
    m_dialogos.respondeValor(arquivo);
    // The user answers No to the question.
    m_dialogos.responde(Resposta::Nao);
    QVERIFY(!RestauraCopiaDeSeguranca(*m_db, m_principal.get()));
    QCOMPARE(m_dialogos.mostrados().last().tipo, QStringLiteral("confirma"));
    QCOMPARE(Feriados(*m_db), mudados);

    m_dialogos.limpa();
    m_dialogos.respondeValor(arquivo);
    // This time the restore is expected to succeed.
    QVERIFY(RestauraCopiaDeSeguranca(*m_db, m_principal.get()));
    QVERIFY(m_dialogos.textos().last().startsWith(QStringLiteral("A cópia de segurança foi restaurada.")));
    QCOMPARE(Feriados(*m_db), copiados);
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Usuario"), {}), usuarios);
    // LogTrans itself was brought back from the copy, which has no restore entry. Exactly one
    // entry therefore means the line is written after the restore.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM LogTrans WHERE Transacao LIKE :p0"),
                   {QStringLiteral("%Restauração da cópia de segurança%")}),
             1);
    // The file as another workstation opening it now sees it.
    auto depois = m_escritorio->outraEstacao();
    QCOMPARE(Feriados(*depois), copiados);
}

int main(int argc, char **argv)
{
    // Widgets need a QApplication. runOnEngines runs the suite once per engine.
    QApplication app(argc, argv);
    TstPrincipal suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

// A failed heartbeat reaches the user: through the store's hook, which the
// window sets, as a red label in the status bar and one error box, however
// many failures come while the box is queued or up, and never inside a
// transaction.
void TstPrincipal::falhaNaBatidaAvisada()
{
    const QString falha = QStringLiteral("Falha ao manter esta estação registrada no banco de dados. Se ela continuar, "
                                         "outras estações poderão editar os registros que esta edita.");
    const QString perdida = QStringLiteral("Outra estação considerou esta desligada e liberou os registros que ela "
                                           "editava. Confira as alterações em andamento.");
    // A reference to the hook itself, so the clearing at the end is seen through it. The window
    // must have set it.
    auto &avisa = m_db->locks().onHeartbeatFailure;
    QVERIFY(avisa);
    QLabel *rotulo = m_principal->lblFalhaBatida;
    // The label is hidden until the first failure.
    QVERIFY(!rotulo->isVisibleTo(m_principal.get()));

    m_dialogos.limpa();
    avisa(falha);
    // Both failures arrive before any event is processed.
    avisa(falha); // a second failure before the box opens
    QVERIFY(rotulo->isVisibleTo(m_principal.get()));
    // The label shows the first sentence with the time, 10:30, and the tooltip holds the full
    // text.
    QCOMPARE(rotulo->text(), QStringLiteral("Falha ao manter esta estação registrada no banco de dados (10:30)"));
    QCOMPARE(rotulo->toolTip(), falha);
    // A third failure arrives while the box is up.
    m_dialogos.enquantoErro = [&] { avisa(perdida); }; // and one while it is up
    // QTRY keeps running the event loop until the single box has been shown.
    QTRY_COMPARE(m_dialogos.mostrados().size(), 1);
    QCOMPARE(m_dialogos.mostrados().first().tipo, QStringLiteral("erro"));
    QCOMPARE(m_dialogos.mostrados().first().texto, falha);
    // The label follows the latest failure, even though no second box opens.
    QVERIFY(rotulo->text().startsWith(QStringLiteral("Outra estação considerou esta desligada")));
    QCoreApplication::processEvents();
    // More events still give one box, so failures that arrive while a box is queued or up do not
    // queue another.
    QCOMPARE(m_dialogos.mostrados().size(), 1);

    // Inside a transaction the box waits for its end; the label does not.
    m_dialogos.limpa();
    // The box is held back while the transaction is open, and shown once rollback ends it.
    m_db->begin();
    avisa(perdida);
    QCoreApplication::processEvents();
    QCOMPARE(m_dialogos.mostrados().size(), 0);
    m_db->rollback();
    QTRY_COMPARE(m_dialogos.textos(), QStringList{perdida});

    // Once the window is destroyed, the hook is found empty.
    m_principal.reset(); // the hook goes with the window
    QVERIFY(!avisa);
}

#include "tst_principal.moc"
