// The login screen and the first-run supervisor, on a fresh database per
// test: passwords, the session rights, the audit rows of a change of user,
// the area rule, and what another workstation can do meanwhile.
#include "data/dados.h"
#include "ui/dialogos.h"
#include "ui/login/fmsenha.h"
#include "ui/login/primeirousuario.h"
#include "data/relogio.h"
#include "data/senha.h"
#include "data/sessao.h"
#include "store/table.h"
#include "testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using namespace tvx;
using tvx::store::Database;
using tvx::store::Table;
using tvx::test::TestDatabase;

namespace {

// Exact text the dialog router must record when a login is refused, "\r" included. passwordCheck,
// refusedLoginKeepsSession, enterInPasswordLogsIn and the empty-list case in
// listOmitsBlankUserAndFollowsOtherWorkstations all compare against it literally.
const QString kSenhaInvalida = QStringLiteral("Senha do usuário inválida.\rTente novamente.");

// One Usuario row for addUser. Only nome lacks a default, so brace-initialised calls fill the
// fields in declaration order and may stop early. For example, {nome, senha} leaves the user
// unaudited, with no area, with OutrasAreas false and with no rights.
struct NovoUsuario {
    QString nome;
    QVariant senha = {};          // stored as given (already hashed, clear text or empty)
    // Written to the Auditoria column. changeOfUserWritesLogoutThenLogin uses it to decide which
    // LogTrans rows a change of user must produce.
    bool auditoria = false;
    QVariant seqArea = {};        // null: no area
    // The user's own column. areaRule expects the session to follow it only when the user has a
    // real area.
    bool outrasAreas = false;
    QStringList direitos = {};    // logical columns set to true
};

} // namespace

// Qt Test suite for the login screen and the first-supervisor functions. init and cleanup build
// and tear down a whole database around every slot and every data row. main hands the suite to
// tvx::test::runOnEngines.
class TstLogin : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void passwordCheck_data();
    void passwordCheck();
    void refusedLoginKeepsSession_data();
    void refusedLoginKeepsSession();
    void storedSenhaIsAHash();
    void changeOfUserWritesLogoutThenLogin_data();
    void changeOfUserWritesLogoutThenLogin();
    void areaRule_data();
    void areaRule();
    void enterInPasswordLogsIn();
    void remembersLastUserAndStartsInPassword();
    void cancelKeepsPreviousUser_data();
    void cancelKeepsPreviousUser();
    void listOmitsBlankUserAndFollowsOtherWorkstations();
    void clearTextSenhaIsRehashed_data();
    void clearTextSenhaIsRehashed();
    void firstSupervisor();
    void firstSupervisorDialog_data();
    void firstSupervisorDialog();

private:
    int addUser(const NovoUsuario &u);
    int addArea(const QString &descricao);
    bool login(TFmSenha &fm, const QString &nome, const QString &senha);
    QStringList logRows();
    QString senhaGuardada(const QString &nome);

    // Ownership chain: m_db is a workstation connection over m_tdb, and m_dados is built on *m_db.
    // cleanup therefore releases them in the reverse order: m_dados, then m_db, then m_tdb.
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TDados> m_dados;
    // Installed as the dialog handler in init. Tests read what it recorded through mostrados() and
    // textos(), and limpa() empties it between the steps of a test.
    DialogosRoteiro m_roteiro;
};

// Runs before every test and every data row. The global Dados must point at the new TDados before
// areas or users are added, and the "login" settings group is removed so nothing from an earlier
// test survives.
void TstLogin::init()
{
    m_tdb = std::make_unique<TestDatabase>();
    m_db = m_tdb->workstation();
    m_dados = std::make_unique<TDados>(*m_db);
    Dados = m_dados.get();
    m_roteiro.limpa();
    instalaDialogos(&m_roteiro);
    // BrancoArea becomes the key of an area whose description is one blank. areaRule and
    // firstSupervisor expect it as AreaUsuario whenever a user has no usable area of their own.
    Sessao->BrancoArea = addArea(QStringLiteral(" "));
    // Starts each test with nobody logged in. The refused-login branches rely on this state,
    // comparing UsuarioAtual against -1 and checking for an empty NomeUsuario.
    Sessao->limpaUsuario();
    // The settings group holds the workstation's last user. Without this removal, a name
    // remembered in one test would be preselected in the next.
    // remembersLastUserAndStartsInPassword relies on finding nothing remembered at its start.
    QSettings().remove(QStringLiteral("login"));
}

// Undoes init step by step in reverse. Dados is nulled right after the TDados it points to is
// destroyed. The session is cleared and BrancoArea set to zero so no key outlives its database,
// and Relogio::liberar frees any clock pinned with Relogio::fixar.
void TstLogin::cleanup()
{
    instalaDialogos(nullptr);
    m_dados.reset();
    Dados = nullptr;
    m_db.reset();
    m_tdb.reset();
    Sessao->limpaUsuario();
    Sessao->BrancoArea = 0;
    Relogio::liberar();
}

// Inserts and posts one Usuario row through the store and returns the SeqUsuario it got. Senha is
// written exactly as given, with no hashing. Each name in direitos must be a logical column of
// Usuario, and each such column is set to true.
int TstLogin::addUser(const NovoUsuario &u)
{
    Table t(*m_db, QStringLiteral("Usuario"));
    t.open();
    t.insert();
    t.setValue(QStringLiteral("Nome"), u.nome);
    t.setValue(QStringLiteral("Senha"), u.senha);
    t.setValue(QStringLiteral("Auditoria"), u.auditoria);
    t.setValue(QStringLiteral("SeqArea"), u.seqArea);
    t.setValue(QStringLiteral("OutrasAreas"), u.outrasAreas);
    for (const QString &d : u.direitos)
        t.setValue(d, true);
    t.post();
    // The key is read after post, so the value returned is the one the row was stored with.
    return t.asInteger(QStringLiteral("SeqUsuario"));
}

// Same pattern as addUser for the Area table: one posted row, and its SeqArea is returned.
int TstLogin::addArea(const QString &descricao)
{
    Table t(*m_db, QStringLiteral("Area"));
    t.open();
    t.insert();
    t.setValue(QStringLiteral("Descricao"), descricao);
    t.post();
    return t.asInteger(QStringLiteral("SeqArea"));
}

// Chooses the name as the user would and presses nothing: SenhaOK alone.
bool TstLogin::login(TFmSenha &fm, const QString &nome, const QString &senha)
{
    // The list is filled when the screen is shown, as
    // listOmitsBlankUserAndFollowsOtherWorkstations demonstrates. A hidden form is therefore shown
    // here to load the current users, while an already visible form keeps its list.
    if (!fm.isVisible())
        fm.show();
    const int i = fm.ComboBox1->findText(nome);
    // A missing name aborts the whole run instead of selecting index -1 and testing a login with
    // no user chosen.
    if (i < 0)
        qFatal("nome ausente da lista: %s", qPrintable(nome));
    fm.ComboBox1->setCurrentIndex(i);
    fm.Password->setText(senha);
    // SenhaOK reports acceptance. The tests then check the side effects: the session fields, the
    // messages recorded and the emptied Password field.
    return fm.SenhaOK();
}

// Flattens LogTrans into "Nome|Transacao|TipoTrans" strings in table order, for example
// "Ana|Entrada no Sistema|4". A whole audit trail can then be compared, with its order and count,
// in a single QCOMPARE.
QStringList TstLogin::logRows()
{
    QStringList out;
    Table t(*m_db, QStringLiteral("LogTrans"));
    t.open();
    for (t.first(); !t.eof(); t.next())
        out << QStringLiteral("%1|%2|%3")
                   .arg(t.asString(QStringLiteral("Nome")), t.asString(QStringLiteral("Transacao")))
                   .arg(t.asInteger(QStringLiteral("TipoTrans")));
    return out;
}

// Reads the Senha column straight from the table, bypassing the login code. An unknown name
// returns a marker text that does not start like a hash, so prefix checks fail visibly.
QString TstLogin::senhaGuardada(const QString &nome)
{
    Table t(*m_db, QStringLiteral("Usuario"));
    t.open();
    if (!t.locate(QStringLiteral("Nome"), nome))
        return QStringLiteral("<sem usuário>");
    return t.asString(QStringLiteral("Senha"));
}

// ---------------------------------------------------------------------------

void TstLogin::passwordCheck_data()
{
    QTest::addColumn<QString>("guardada");   // the password behind the stored hash
    QTest::addColumn<bool>("comoTexto");     // store it as it is (an old row) instead of its hash
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<bool>("aceita");

    // Taken together, the rows say the check ignores letter case, accented letters included, and
    // ignores blanks around the typed text. It matches whole passwords only: "abc" against a
    // stored "abcdef" is refused.
    QTest::newRow("guardada em maiúsculas, digitada em minúsculas") << "SEGREDO" << false << "segredo" << true;
    QTest::newRow("letras acentuadas em outra caixa") << "Ação-2024" << false << "aÇÃO-2024" << true;
    QTest::newRow("brancos em volta não contam") << "abc" << false << "  ABC " << true;
    QTest::newRow("vazia com vazia") << "" << false << "" << true;
    // With guardada empty, the row stores HashSenha(""). Typing only blanks is accepted just like
    // typing nothing, while any real character such as "x" is refused.
    QTest::newRow("vazia com brancos") << "" << false << "   " << true;
    QTest::newRow("vazia não aceita outra") << "" << false << "x" << false;
    QTest::newRow("errada") << "abc" << false << "abd" << false;
    QTest::newRow("sem senha digitada") << "abc" << false << "" << false;
    QTest::newRow("prefixo não basta") << "abcdef" << false << "abc" << false;
    // comoTexto rows store the plain password in Senha, as an older row holds it, and the same
    // case-folding rule must still apply. clearTextSenhaIsRehashed covers what happens to such a
    // row after the login.
    QTest::newRow("linha antiga em texto, outra caixa") << "Abc" << true << "aBC" << true;
    QTest::newRow("linha antiga em texto, errada") << "abc" << true << "abd" << false;
}

void TstLogin::passwordCheck()
{
    QFETCH(QString, guardada);
    QFETCH(bool, comoTexto);
    QFETCH(QString, digitada);
    QFETCH(bool, aceita);

    // Only name and password are given, so the user is unaudited, has no area and holds no rights.
    // The returned key is compared with the session after an accepted login.
    const int seq = addUser({QStringLiteral("Ana"), comoTexto ? guardada : HashSenha(guardada)});
    TFmSenha fm(*m_db);
    QCOMPARE(login(fm, QStringLiteral("Ana"), digitada), aceita);
    // The Password field is emptied after accepted and refused logins alike.
    QVERIFY(fm.Password->text().isEmpty());
    if (aceita) {
        // An accepted login records no message at all.
        QVERIFY(m_roteiro.mostrados().isEmpty());
        QCOMPARE(Sessao->UsuarioAtual, seq);
        QCOMPARE(Sessao->NomeUsuario, QStringLiteral("Ana"));
    } else {
        QCOMPARE(m_roteiro.textos(), QStringList{kSenhaInvalida});
        // A refusal records exactly one message, of type "informacao" rather than "erro".
        QCOMPARE(m_roteiro.mostrados().first().tipo, QStringLiteral("informacao"));
        // A refused first login leaves the session exactly as limpaUsuario left it in init.
        QCOMPARE(Sessao->UsuarioAtual, -1);
        QVERIFY(Sessao->NomeUsuario.isEmpty());
    }
}

void TstLogin::refusedLoginKeepsSession_data()
{
    QTest::addColumn<bool>("removidoPorOutraEstacao");
    QTest::newRow("senha errada") << false;
    QTest::newRow("usuário removido por outra estação") << true;
}

// Ana, holding two rights, logs in first. A refused attempt as Bruno must then keep her session
// and her rights, and add nothing to LogTrans. Bruno is refused either for a wrong password or
// because another workstation deleted his row after the list was shown.
void TstLogin::refusedLoginKeepsSession()
{
    QFETCH(bool, removidoPorOutraEstacao);

    const int ana = addUser({QStringLiteral("Ana"), HashSenha(QStringLiteral("a1")), true, {}, false,
                             {QStringLiteral("Supervisor"), QStringLiteral("Editar")}});
    addUser({QStringLiteral("Bruno"), HashSenha(QStringLiteral("b2")), true});
    TFmSenha fm(*m_db);
    QVERIFY(login(fm, QStringLiteral("Ana"), QStringLiteral("a1")));
    // Clears the router so that only the refusal's message is compared below.
    m_roteiro.limpa();

    fm.show(); // the list now holds Bruno
    if (removidoPorOutraEstacao) {
        // A second connection over the same test database acts as another workstation. The delete
        // comes after fm.show() filled the combo, so Bruno is still listed and is typed with his
        // correct password, yet the login must fail.
        auto outra = m_tdb->workstation();
        Table t(*outra, QStringLiteral("Usuario"));
        t.open();
        QVERIFY(t.locate(QStringLiteral("Nome"), QStringLiteral("Bruno")));
        t.remove();
    }
    QVERIFY(!login(fm, QStringLiteral("Bruno"), removidoPorOutraEstacao ? QStringLiteral("b2")
                                                                         : QStringLiteral("errada")));
    QCOMPARE(m_roteiro.textos(), QStringList{kSenhaInvalida});
    // The session is checked field by field, so that no part of Bruno's data, not even a single
    // right, may have been applied.
    QCOMPARE(Sessao->UsuarioAtual, ana);
    QCOMPARE(Sessao->NomeUsuario, QStringLiteral("Ana"));
    QVERIFY(Sessao->Supervisor);
    QVERIFY(Sessao->Editar);
    QCOMPARE(logRows(), QStringList{QStringLiteral("Ana|Entrada no Sistema|4")}); // no logout written
}

// HashSenha output is checked directly. It is an argon2id encoded string that does not contain the
// password. ConfereSenha accepts the other case of the password against either hash, the same rule
// passwordCheck enforces through the screen.
void TstLogin::storedSenhaIsAHash()
{
    const QString h1 = HashSenha(QStringLiteral("Segredo"));
    const QString h2 = HashSenha(QStringLiteral("segredo"));
    QVERIFY(h1.startsWith(QLatin1String("$argon2id$")));
    // The substring check ignores case, so neither "Segredo" nor "segredo" may appear anywhere in
    // the encoded text.
    QVERIFY(!h1.contains(QLatin1String("egredo"), Qt::CaseInsensitive));
    QVERIFY(h1 != h2); // salted
    QVERIFY(ConfereSenha(h1, QStringLiteral("SEGREDO")));
    QVERIFY(ConfereSenha(h2, QStringLiteral("Segredo")));
    // A password made only of blanks gives an empty string instead of a hash.
    QVERIFY(HashSenha(QStringLiteral("   ")).isEmpty());

    // What the column keeps survives the engine's text rules (width, trailing blanks).
    addUser({QStringLiteral("Ana"), h1});
    QCOMPARE(senhaGuardada(QStringLiteral("Ana")), h1);
    // A freshly made hash needs no new one. clearTextSenhaIsRehashed shows that a stored value
    // passing this check is left unchanged by later logins.
    QVERIFY(!SenhaPrecisaNovoHash(h1));
}

// In every row, a login line appears only for an audited user. Ana's logout line depends only on
// Ana being audited, and when it is written it lies between her login line and Bruno's.
void TstLogin::changeOfUserWritesLogoutThenLogin_data()
{
    QTest::addColumn<bool>("anaAuditada");
    QTest::addColumn<bool>("brunoAuditado");
    QTest::addColumn<QStringList>("linhas");

    const QString entraAna = QStringLiteral("Ana|Entrada no Sistema|4");
    const QString saiAna = QStringLiteral("Ana|Saída do Sistema|5");
    const QString entraBruno = QStringLiteral("Bruno|Entrada no Sistema|4");
    QTest::newRow("ambos auditados") << true << true << QStringList{entraAna, saiAna, entraBruno};
    QTest::newRow("só a anterior") << true << false << QStringList{entraAna, saiAna};
    QTest::newRow("só o novo") << false << true << QStringList{entraBruno};
    QTest::newRow("nenhum") << false << false << QStringList{};
}

// Ana logs in, then Bruno logs in on the same form without leaving first. The expected LogTrans
// rows follow from each user's own Auditoria flag.
void TstLogin::changeOfUserWritesLogoutThenLogin()
{
    QFETCH(bool, anaAuditada);
    QFETCH(bool, brunoAuditado);
    QFETCH(QStringList, linhas);

    addUser({QStringLiteral("Ana"), HashSenha(QStringLiteral("a1")), anaAuditada, {}, false,
             {QStringLiteral("Supervisor"), QStringLiteral("Editar"), QStringLiteral("TelaConfig")}});
    const int bruno = addUser({QStringLiteral("Bruno"), HashSenha(QStringLiteral("b2")), brunoAuditado, {}, false,
                               {QStringLiteral("Apagar"), QStringLiteral("TelaPessoa")}});
    TFmSenha fm(*m_db);
    QVERIFY(login(fm, QStringLiteral("Ana"), QStringLiteral("a1")));
    // The form is shown again, as the screen is reopened for a change of user, before the second
    // login.
    fm.show();
    QVERIFY(login(fm, QStringLiteral("Bruno"), QStringLiteral("b2")));

    QCOMPARE(logRows(), linhas);
    // Every right is replaced, none carried over from the previous user.
    QCOMPARE(Sessao->UsuarioAtual, bruno);
    QCOMPARE(Sessao->NomeUsuario, QStringLiteral("Bruno"));
    QCOMPARE(Sessao->Auditoria, brunoAuditado);
    QVERIFY(!Sessao->Supervisor);
    QVERIFY(!Sessao->Editar);
    QVERIFY(Sessao->Apagar);
    QVERIFY(!Sessao->TelaConfig);
    QVERIFY(Sessao->TelaPessoa);
}

// The area column is turned into a SeqArea value by areaRule. limitado is expected only for a real
// area combined with OutrasAreas false. A blank area, no area, or a key with no Area row all end
// as the blank area with an empty description.
void TstLogin::areaRule_data()
{
    QTest::addColumn<QString>("area");        // "real", "branca", "nenhuma", "removida"
    QTest::addColumn<bool>("outrasAreas");    // the user's own column
    QTest::addColumn<bool>("limitado");
    QTest::addColumn<QString>("descricao");

    QTest::newRow("área real, sem outras áreas") << "real" << false << true << "Trabalhista";
    QTest::newRow("área real, com outras áreas") << "real" << true << false << "Trabalhista";
    QTest::newRow("área em branco") << "branca" << false << false << "";
    QTest::newRow("sem área") << "nenhuma" << false << false << "";
    QTest::newRow("área removida") << "removida" << false << false << "";
}

void TstLogin::areaRule()
{
    QFETCH(QString, area);
    QFETCH(bool, outrasAreas);
    QFETCH(bool, limitado);
    QFETCH(QString, descricao);

    const int trabalhista = addArea(QStringLiteral("Trabalhista"));
    QVariant seqArea;
    if (area == QLatin1String("real"))
        seqArea = trabalhista;
    else if (area == QLatin1String("branca"))
        seqArea = Sessao->BrancoArea;
    else if (area == QLatin1String("removida"))
        seqArea = trabalhista + 100;
    // A null password together with QString() typed in the login below makes the password check
    // trivially pass. Only the area outcome is then under test.
    addUser({QStringLiteral("Ana"), QString(), false, seqArea, outrasAreas});

    TFmSenha fm(*m_db);
    QVERIFY(login(fm, QStringLiteral("Ana"), QString()));
    // The session's OutrasAreas is the negation of limitado. A user with no usable area is not
    // limited even when their own OutrasAreas column is false.
    QCOMPARE(Sessao->OutrasAreas, !limitado);
    QCOMPARE(Sessao->DescricaoArea, descricao);
    const int esperada = descricao.isEmpty() ? Sessao->BrancoArea : trabalhista;
    // The session keeps AreaUsuario as a double. For example, in the "sem área" row the expected
    // value is double(BrancoArea).
    QCOMPARE(Sessao->AreaUsuario, double(esperada));
}

// The whole screen as the user works it: Enter in the password field.
// The workstation's last user is chosen at the next login, and typing
// starts in the password.
void TstLogin::remembersLastUserAndStartsInPassword()
{
    // Ana is added first and also sorts first. With the settings group removed in init, the first
    // activation picks her.
    addUser({QStringLiteral("Ana"), HashSenha(QStringLiteral("a1"))});
    addUser({QStringLiteral("Bruno"), HashSenha(QStringLiteral("b2"))});
    {
        TFmSenha fm(*m_db);
        // FormActivate alone fills the list, selects the remembered or first user and puts focus
        // in Password. The form is never shown in this test.
        fm.FormActivate();
        QCOMPARE(fm.ComboBox1->currentText(), QStringLiteral("Ana"));
        QCOMPARE(fm.focusWidget(), fm.Password);
        fm.ComboBox1->setCurrentIndex(fm.ComboBox1->findText(QStringLiteral("Bruno")));
        fm.Password->setText(QStringLiteral("b2"));
        // Accepting Bruno through the OK button records him as the workstation's last user. The
        // inner scope destroys this form before a new one reads that setting.
        fm.OKBtnClick();
        QCOMPARE(Sessao->NomeUsuario, QStringLiteral("Bruno"));
    }
    // A brand-new form on the same connection must pick Bruno from the stored setting, not from
    // list order.
    TFmSenha fm(*m_db);
    fm.FormActivate();
    QCOMPARE(fm.ComboBox1->currentText(), QStringLiteral("Bruno"));
    QCOMPARE(fm.focusWidget(), fm.Password);
}

void TstLogin::enterInPasswordLogsIn()
{
    // Pins the clock the screen's panels read, so the weekday, the long date and the time text can
    // be compared exactly. The 09:05 panel also shows that seconds are dropped. cleanup releases
    // the pin.
    Relogio::fixar(QDateTime(QDate(2024, 3, 4), QTime(9, 5, 30)));
    // Bruno is inserted before Ana, so his key comes first while Ana comes first in the sorted
    // list.
    const int bruno = addUser({QStringLiteral("Bruno"), HashSenha(QStringLiteral("b2"))});
    addUser({QStringLiteral("Ana"), HashSenha(QStringLiteral("a1"))});

    TFmSenha fm(*m_db);
    fm.show();
    QCOMPARE(fm.Painel0->text(), QStringLiteral("Segunda-feira"));
    QCOMPARE(fm.Painel1->text(), QStringLiteral("4 de março de 2024"));
    QCOMPARE(fm.Painel2->text(), QStringLiteral("09:05"));

    fm.ComboBox1->setCurrentIndex(fm.ComboBox1->findText(QStringLiteral("Bruno")));
    // Typed key by key through real key events. "B3" differs from "b2" by more than case, so it
    // must be refused.
    QTest::keyClicks(fm.Password, QStringLiteral("B3"));
    QTest::keyClick(fm.Password, Qt::Key_Return);
    QVERIFY(fm.isVisible()); // wrong: the screen stays, the field is emptied
    QCOMPARE(m_roteiro.textos(), QStringList{kSenhaInvalida});
    QVERIFY(fm.Password->text().isEmpty());
    QCOMPARE(Sessao->UsuarioAtual, -1);

    // "B2" differs from the stored "b2" only in case, so the case-insensitive check accepts it.
    QTest::keyClicks(fm.Password, QStringLiteral("B2"));
    QTest::keyClick(fm.Password, Qt::Key_Return);
    QVERIFY(!fm.isVisible());
    QCOMPARE(fm.result(), int(QDialog::Accepted));
    QCOMPARE(Sessao->UsuarioAtual, bruno);
    // The screen's own table is closed along with the screen once the login is accepted.
    QVERIFY(!fm.Table1->isActive()); // closed with the screen
    // Across both attempts, only the single refusal message was recorded.
    QCOMPARE(m_roteiro.mostrados().size(), 1);
}

void TstLogin::cancelKeepsPreviousUser_data()
{
    // alguemLogado decides whether Ana is in session before the cancel. porEsc picks the Esc key
    // over the Cancelar button; Esc is only tried during a change of user.
    QTest::addColumn<bool>("alguemLogado");
    QTest::addColumn<bool>("porEsc");
    QTest::newRow("botão Cancelar, ninguém logado") << false << false;
    QTest::newRow("botão Cancelar, troca de usuário") << true << false;
    QTest::newRow("Esc, troca de usuário") << true << true;
}

void TstLogin::cancelKeepsPreviousUser()
{
    QFETCH(bool, alguemLogado);
    QFETCH(bool, porEsc);

    const int ana = addUser({QStringLiteral("Ana"), HashSenha(QStringLiteral("a1")), true,
                             {}, false, {QStringLiteral("Imprimir")}});
    addUser({QStringLiteral("Bruno"), HashSenha(QStringLiteral("b2")), true});
    TFmSenha fm(*m_db);
    if (alguemLogado)
        QVERIFY(login(fm, QStringLiteral("Ana"), QStringLiteral("a1")));
    // LogTrans snapshot taken before the cancel, compared at the end to show the cancel added no
    // rows.
    const QStringList antes = logRows();

    fm.show();
    fm.ComboBox1->setCurrentIndex(fm.ComboBox1->findText(QStringLiteral("Bruno")));
    // Bruno's correct password is entered before cancelling. The test thus shows that the choice
    // in the widgets is dropped rather than applied.
    fm.Password->setText(QStringLiteral("b2"));
    if (porEsc)
        QTest::keyClick(&fm, Qt::Key_Escape);
    else
        QTest::mouseClick(fm.btnCancel, Qt::LeftButton);

    QVERIFY(!fm.isVisible());
    QCOMPARE(fm.result(), int(QDialog::Rejected));
    QCOMPARE(Sessao->UsuarioAtual, alguemLogado ? ana : -1);
    QCOMPARE(Sessao->NomeUsuario, alguemLogado ? QStringLiteral("Ana") : QString());
    // Imprimir is a right only Ana holds, so it is true exactly when her rights survived the
    // cancel.
    QCOMPARE(Sessao->Imprimir, alguemLogado);
    QCOMPARE(logRows(), antes);
}

// The name list skips the blank " " row and sorts ignoring case and accents: "Álvaro" comes before
// "Ana", and "bruno" before "Zélia". The list is read again at each showing, so changes made by
// another workstation appear only after the screen is reopened.
void TstLogin::listOmitsBlankUserAndFollowsOtherWorkstations()
{
    addUser({QStringLiteral(" "), QString()}); // the catalog's blank row
    for (const char *nome : {"Zélia", "bruno", "Álvaro", "Ana"})
        addUser({QString::fromUtf8(nome), QString()});

    TFmSenha fm(*m_db);
    fm.show();
    auto itens = [&] {
        QStringList out;
        for (int i = 0; i < fm.ComboBox1->count(); ++i)
            out << fm.ComboBox1->itemText(i);
        return out;
    };
    QCOMPARE(itens(), (QStringList{"Álvaro", "Ana", "bruno", "Zélia"}));
    // With nothing remembered, the first name in the list is selected.
    QCOMPARE(fm.ComboBox1->currentIndex(), 0);

    // An empty list (nobody but the blank row) must not log in as the blank row.
    {
        auto outra = m_tdb->workstation();
        Table t(*outra, QStringLiteral("Usuario"));
        // The filter keeps the delete loop away from the blank row, which stays in the table
        // through the rest of the test.
        t.setFilter(QStringLiteral("Nome <> ''"));
        t.open();
        // Removes the first filtered row until none is left. Carla is then added without a
        // password, all while fm stays open on the first workstation.
        while (!t.isEmpty()) {
            t.first();
            t.remove();
        }
        t.setFilter(QString());
        t.insert();
        t.setValue(QStringLiteral("Nome"), QStringLiteral("Carla"));
        t.post();
    }
    QCOMPARE(itens().size(), 4); // filled at activation only
    // reject() hides the form, so the following show() fills the list again from the table.
    fm.reject();
    fm.show();
    QCOMPARE(itens(), QStringList{QStringLiteral("Carla")});

    fm.reject();
    {
        // Carla is removed on this workstation's own connection, leaving the blank row as the only
        // Usuario row.
        Table t(*m_db, QStringLiteral("Usuario"));
        t.open();
        QVERIFY(t.locate(QStringLiteral("Nome"), QStringLiteral("Carla")));
        t.remove();
    }
    fm.show();
    QCOMPARE(fm.ComboBox1->count(), 0);
    // With an empty list, SenhaOK refuses with the usual message instead of logging in as the
    // blank row.
    QVERIFY(!fm.SenhaOK());
    QCOMPARE(m_roteiro.textos(), QStringList{kSenhaInvalida});
    QCOMPARE(Sessao->UsuarioAtual, -1);
}

void TstLogin::clearTextSenhaIsRehashed_data()
{
    // Whether another workstation holds Ana's row open in edit while she logs in.
    QTest::addColumn<bool>("travadoPorOutraEstacao");
    QTest::newRow("livre") << false;
    QTest::newRow("em edição em outra estação") << true;
}

// Ana's Senha is stored as plain "Segredo". Logging in with another case succeeds either way. The
// stored value is replaced by a hash only when the row is free; when the row is held, it stays as
// it was.
void TstLogin::clearTextSenhaIsRehashed()
{
    QFETCH(bool, travadoPorOutraEstacao);

    const int ana = addUser({QStringLiteral("Ana"), QStringLiteral("Segredo")});
    auto outra = m_tdb->workstation();
    // Declared outside the if so that the edit lock lasts through the login. In the free variant
    // this table is never opened.
    Table travada(*outra, QStringLiteral("Usuario"));
    if (travadoPorOutraEstacao) {
        travada.open();
        QVERIFY(travada.locate(QStringLiteral("Nome"), QStringLiteral("Ana")));
        travada.edit();
    }

    TFmSenha fm(*m_db);
    // The login succeeds even when the row cannot be rewritten, and no message is recorded.
    QVERIFY(login(fm, QStringLiteral("Ana"), QStringLiteral("SEGREDO")));
    QCOMPARE(Sessao->UsuarioAtual, ana);
    QVERIFY(m_roteiro.mostrados().isEmpty());

    const QString guardada = senhaGuardada(QStringLiteral("Ana"));
    if (travadoPorOutraEstacao) {
        QCOMPARE(guardada, QStringLiteral("Segredo")); // left for the next login
        // The lock is cancelled before travada and outra go out of scope.
        travada.cancel();
        return;
    }
    QVERIFY(guardada.startsWith(QLatin1String("$argon2id$")));
    QVERIFY(ConfereSenha(guardada, QStringLiteral("segredo")));
    fm.show();
    QVERIFY(login(fm, QStringLiteral("Ana"), QStringLiteral("segredo")));
    // Typing the beginning of the stored hash is refused, because the hash is verified against the
    // typed text, not compared with it.
    QVERIFY(!login(fm, QStringLiteral("Ana"), QStringLiteral("$argon2")));
    QCOMPARE(senhaGuardada(QStringLiteral("Ana")), guardada); // a good hash is left alone
}

// An empty Usuario table, or one holding only the blank row, needs a first user.
// CriaPrimeiroSupervisor trims the name, stores an argon2id hash and sets every logical column
// true. It also gives the blank area, and the new row is visible to another workstation at once.
void TstLogin::firstSupervisor()
{
    QVERIFY(PrecisaPrimeiroUsuario(*m_db)); // empty table
    addUser({QStringLiteral(" "), QString()});
    QVERIFY(PrecisaPrimeiroUsuario(*m_db)); // the blank row is nobody

    // The blanks around the name are dropped, as the later locate on "Dra. Ana" shows.
    CriaPrimeiroSupervisor(*m_db, QStringLiteral("  Dra. Ana  "), QStringLiteral("Segredo"));
    QVERIFY(!PrecisaPrimeiroUsuario(*m_db));
    auto outra = m_tdb->workstation();
    QVERIFY(!PrecisaPrimeiroUsuario(*outra)); // seen by the other workstations at once

    const QString guardada = senhaGuardada(QStringLiteral("Dra. Ana"));
    QVERIFY(guardada.startsWith(QLatin1String("$argon2id$")));
    QVERIFY(!guardada.contains(QLatin1String("egredo"), Qt::CaseInsensitive));

    Table u(*m_db, QStringLiteral("Usuario"));
    u.open();
    QVERIFY(u.locate(QStringLiteral("Nome"), QStringLiteral("Dra. Ana")));
    // Walks every Logical column of Usuario and names the failing one in the message. A new right
    // column is therefore covered without editing this loop.
    for (const QString &campo : u.fieldNames())
        if (u.fieldType(campo) == store::ColType::Logical)
            QVERIFY2(u.asBoolean(campo), qPrintable(campo));
    // The supervisor gets the BrancoArea made in init, not a real area.
    QCOMPARE(u.asInteger(QStringLiteral("SeqArea")), Sessao->BrancoArea);

    TFmSenha fm(*m_db);
    QVERIFY(login(fm, QStringLiteral("Dra. Ana"), QStringLiteral("segredo")));
    const TSessao &s = *Sessao;
    // The session rights are listed by hand, so a new right in TSessao must be added here to be
    // checked.
    for (bool direito : {s.Supervisor, s.Auditoria, s.Editar, s.Adicionar, s.Apagar, s.Imprimir, s.OutrosProcessos,
                         s.OutrasAgendas, s.OutrosHonorarios, s.OutrasAreas, s.TelaProcAnd, s.TelaPessoa,
                         s.TelaContaCor, s.TelaHonor, s.TelaIndice, s.TelaPContra, s.TelaAdvContra,
                         s.TelaNatAsRitPro, s.TelaForVar, s.TelaUsu, s.TelaConfig})
        QVERIFY(direito);
    QCOMPARE(s.AreaUsuario, double(s.BrancoArea));
    // One login row only, written by the screen's login because the supervisor is audited. The
    // creation itself adds nothing to LogTrans.
    QCOMPARE(logRows(), QStringList{QStringLiteral("Dra. Ana|Entrada no Sistema|4")});
}

void TstLogin::firstSupervisorDialog_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("confirma");
    QTest::addColumn<QString>("mensagem"); // empty: created

    // The name is trimmed, and the confirmation matches in another case with a trailing blank. A
    // blank-only password counts as none, and a taken name is matched ignoring case, as "ZÉLIA"
    // against the stored "Zélia".
    QTest::newRow("criado") << " Ana " << "Segredo" << "SEGREDO " << "";
    QTest::newRow("nome vazio") << "   " << "Segredo" << "Segredo" << "Entre com o nome do usuário.";
    QTest::newRow("sem senha") << "Ana" << " " << " " << "Entre com a senha do supervisor.";
    QTest::newRow("senhas diferentes") << "Ana" << "Segredo" << "Segredos"
                                       << "As senhas digitadas não conferem.\rDigite a senha novamente.";
    QTest::newRow("nome já cadastrado") << "ZÉLIA" << "Segredo" << "Segredo" << "Usuário já cadastrado.";
}

void TstLogin::firstSupervisorDialog()
{
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    QFETCH(QString, confirma);
    QFETCH(QString, mensagem);

    // Another workstation got there first with this name.
    const bool nomeTomado = nome == QStringLiteral("ZÉLIA");
    if (nomeTomado)
        addUser({QStringLiteral("Zélia"), HashSenha(QStringLiteral("z"))});

    TFmPrimeiroUsuario fm(*m_db);
    fm.show();
    fm.edtNome->setText(nome);
    fm.edtSenha->setText(senha);
    fm.edtConfirma->setText(confirma);
    // Clicking OK runs the checks. In every failing row, the dialog stays open.
    QTest::mouseClick(fm.btnOk, Qt::LeftButton);

    Table u(*m_db, QStringLiteral("Usuario"));
    // The filter counts named users only, leaving out any blank row.
    u.setFilter(QStringLiteral("Nome <> ''"));
    u.open();
    if (mensagem.isEmpty()) {
        QVERIFY(m_roteiro.mostrados().isEmpty());
        QCOMPARE(fm.result(), int(QDialog::Accepted));
        QVERIFY(!fm.isVisible());
        QCOMPARE(u.recordCount(), 1);
        QCOMPARE(u.asString(QStringLiteral("Nome")), QStringLiteral("Ana"));
        QVERIFY(u.asBoolean(QStringLiteral("Supervisor")));
        QVERIFY(ConfereSenha(u.asString(QStringLiteral("Senha")), QStringLiteral("segredo")));
    } else {
        QCOMPARE(m_roteiro.textos(), QStringList{mensagem});
        QCOMPARE(m_roteiro.mostrados().first().tipo, QStringLiteral("erro"));
        QVERIFY(fm.isVisible());
        // A refused attempt adds no row. The count is the earlier Zélia when the name was taken,
        // and zero otherwise.
        QCOMPARE(u.recordCount(), nomeTomado ? 1 : 0);
    }
}

// Widgets need a QApplication, so this suite has its own main.
int main(int argc, char **argv)
{
    // Falls back to the offscreen platform so the widgets can be built without a display. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TstLogin suite;
    // The exit code is whatever runOnEngines returns for this suite.
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_login.moc"
