// The users screen and the removal of a user, driven through their
// handlers: rights saved and loaded into the session, the area rule, the
// write-only password, names, what each session may do on the screen,
// removals refused and removals in one transaction, the users list.
#include "escritorio.h"
#include "fixtures.h"
#include "reports/frame/relatorio.h"
#include "ui/abretela.h"
#include "ui/login/fmsenha.h"
#include "users/menu.h"
#include "users/usuarios/fmdelusu.h"
#include "users/usuarios/fmusuario.h"
#include "users/usuarios/rlusu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace tvx;
using namespace tvx::store;
using namespace tvx::test;

namespace {

// Reads a user's stored Senha by key, straight from the table, since the screen never shows it.
QString senhaGuardada(Database &db, int seq)
{
    Table t(db, QStringLiteral("Usuario"));
    t.open();
    t.findKey({seq});
    return t.asString(QStringLiteral("Senha"));
}

// The column name is pasted into the SQL, so any right or Supervisor can be read; the user is
// found by exact Nome and the first row's value returned.
bool direito(Database &db, const QString &nome, const QString &campo)
{
    Query q(db, QStringLiteral("SELECT %1 AS d FROM Usuario WHERE Nome = :Nome").arg(campo));
    q.setParam(QStringLiteral("Nome"), nome);
    q.open();
    return q.asBoolean(QStringLiteral("d"));
}

// Goes to the user of that name the way the user would, by the picker.
void escolhe(TFmUsuario &tela, const QString &nome)
{
    // findText matches the name as the picker shows it; a failed QVERIFY2 records the failure and
    // returns from this helper only.
    const int i = tela.DBLookupComboBox1->findText(nome);
    QVERIFY2(i >= 0, qPrintable(nome));
    tela.DBLookupComboBox1->setCurrentIndex(i);
    // The handler is called explicitly with the chosen index, the way a click would reach it.
    tela.DBLookupComboBox1Click(i);
}

// A new user with a name, a password and the given rights ticked.
void novoUsuario(TFmUsuario &tela, const QString &nome, const QString &senha, const QStringList &direitos)
{
    // SBNovoClick opens a blank record; the password goes in both field and confirmation, which
    // must agree for the save to pass.
    tela.SBNovoClick();
    tela.DBEdit1->setText(nome);
    tela.DBEdit4->setText(senha);
    tela.edtConfirmaSenha->setText(senha);
    // DBCheckBox maps a right's field name, such as "Imprimir", to its box.
    for (const QString &d : direitos)
        tela.DBCheckBox.value(d)->setChecked(true);
}

} // namespace

class TstUsuarios : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void direitosGravadosEntramNaSessao();
    void novoUsuarioSemDireitosNemSenha();
    void senhaSoDeEscrita();
    void regraDaArea_data();
    void regraDaArea();
    void nomeRecusado_data();
    void nomeRecusado();
    void taxaRecusada();
    void oQueCadaSessaoPode();
    void supervisorNaoSeRebaixa();
    void proprioRegistroRecarregaSessao();

    void remocaoRecusada_data();
    void remocaoRecusada();
    void remocaoCompleta();
    void remocaoParaNumaTrava();
    void remocaoParaNaPauta();

    void agendaEHonorariosPeloNome();
    void relacaoDeUsuarios();
    void menu();

private:
    // Every case opens the screen this way: FormActivate loads it, and the unique_ptr closes it
    // when the case's scope ends.
    std::unique_ptr<TFmUsuario> abre()
    {
        auto tela = std::make_unique<TFmUsuario>(*m_db);
        tela->FormActivate();
        return tela;
    }

    DialogosRoteiro m_dialogos;
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    Database *m_db = nullptr;
    // Ana is the one user init creates: a supervisor, logged in when each case starts.
    int m_ana = 0;
};

void TstUsuarios::init()
{
    // A fresh office per case, so counts like "Total de registros : 3" hold.
    m_escritorio = std::make_unique<EscritorioDeTeste>(&m_dialogos);
    m_db = &m_escritorio->db();
    m_ana = GravaUsuario(*m_db, QStringLiteral("Ana"), true);
    EntraComo(*m_db, m_ana);
}

void TstUsuarios::cleanup()
{
    m_escritorio.reset();
}

// ---- saving ---------------------------------------------------------------------------

void TstUsuarios::direitosGravadosEntramNaSessao()
{
    {
        auto tela = abre();
        // Four rights ticked; everything else is left as a new user gets it.
        novoUsuario(*tela, QStringLiteral("Bruno"), QStringLiteral("bola7"),
                    {QStringLiteral("Adicionar"), QStringLiteral("Imprimir"), QStringLiteral("TelaPessoa"),
                     QStringLiteral("TelaUsu")});
        // Auditing on for Bruno, checked below as Sessao->Auditoria.
        tela->rdbAudiSim->setChecked(true);
        QVERIFY(tela->SBGravarClick());
        // A save that passes shows no dialog.
        QCOMPARE(m_dialogos.textos(), QStringList());
    }
    QCOMPARE(Auditoria(*m_db).last(), QStringLiteral("Adicionou - Usuário - Bruno"));

    // Bruno logs in (the password in any case) and works under exactly those rights.
    TFmSenha login(*m_db);
    login.FormActivate();
    // Logging in goes through the login dialog's own check.
    login.ComboBox1->setCurrentIndex(login.ComboBox1->findText(QStringLiteral("Bruno")));
    // Typed in upper case though saved as "bola7": the check ignores case.
    login.Password->setText(QStringLiteral("BOLA7"));
    QVERIFY(login.SenhaOK());
    QCOMPARE(Sessao->NomeUsuario, QStringLiteral("Bruno"));
    QVERIFY(!Sessao->Supervisor);
    QVERIFY(Sessao->Auditoria);
    // Every right DireitosDoUsuario lists is read through its pointer into the session: exactly
    // the four ticked plus OutrasAreas, which a user with no area gets.
    for (const DireitoUsuario &d : DireitosDoUsuario()) {
        const bool esperado = QStringList{QStringLiteral("Adicionar"), QStringLiteral("Imprimir"),
                                          QStringLiteral("TelaPessoa"), QStringLiteral("TelaUsu"),
                                          QStringLiteral("OutrasAreas")}
                                  .contains(QString::fromLatin1(d.campo));
        QVERIFY2(Sessao->*d.sessao == esperado, d.campo);
    }
}

// A new user has no right and no password until they are given.
void TstUsuarios::novoUsuarioSemDireitosNemSenha()
{
    auto tela = abre();
    tela->SBNovoClick();
    // On a new record every right box is blank and both radios sit on Não.
    for (QCheckBox *c : std::as_const(tela->DBCheckBox))
        QVERIFY2(!c->isChecked(), qPrintable(c->text()));
    QVERIFY(tela->rdbSuperNao->isChecked());
    QVERIFY(tela->rdbAudiNao->isChecked());
    tela->DBEdit1->setText(QStringLiteral("Carla"));
    // A name but no password: refused with a message, and the record stays in editing.
    QVERIFY(!tela->SBGravarClick());
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Informe a senha do novo usuário.")});
    QVERIFY(tela->Table1.isEditing());

    m_dialogos.limpa();
    tela->DBEdit4->setText(QStringLiteral("abc"));
    // A differing confirmation is refused too.
    tela->edtConfirmaSenha->setText(QStringLiteral("abd"));
    QVERIFY(!tela->SBGravarClick());
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("A confirmação não confere com a senha digitada.")});

    // "ABC" confirms "abc": the confirmation ignores case.
    tela->edtConfirmaSenha->setText(QStringLiteral("ABC"));
    QVERIFY(tela->SBGravarClick());
    const int carla = tela->Table1.asInteger(QStringLiteral("SeqUsuario"));
    const QString guardada = senhaGuardada(*m_db, carla);
    // Stored as an Argon2 hash, not as text; ConfereSenha checks a candidate against it.
    QVERIFY(guardada.startsWith(QStringLiteral("$argon2")));
    QVERIFY(ConfereSenha(guardada, QStringLiteral("abc")));
    // Nothing but OutrasAreas is granted, and that one only because the user has no area.
    for (const DireitoUsuario &d : DireitosDoUsuario())
        QVERIFY2(direito(*m_db, QStringLiteral("Carla"), QString::fromLatin1(d.campo))
                     == (QLatin1String(d.campo) == QLatin1String("OutrasAreas")),
                 d.campo);
}

// Nobody sees a password; left blank it stays as it was.
void TstUsuarios::senhaSoDeEscrita()
{
    // Bruno exists with the password "antiga"; its hash is kept to compare.
    const int bruno = GravaUsuario(*m_db, QStringLiteral("Bruno"), false, QStringLiteral("antiga"));
    const QString antes = senhaGuardada(*m_db, bruno);
    auto tela = abre();
    escolhe(*tela, QStringLiteral("Bruno"));
    // Neither choosing nor editing a user fills the password field, and its echo is masked.
    QVERIFY(tela->DBEdit4->text().isEmpty());
    QCOMPARE(tela->DBEdit4->echoMode(), QLineEdit::Password);
    tela->SBAlterarClick();
    QVERIFY(tela->DBEdit4->text().isEmpty());
    // Only the job changes; the blank password field leaves the stored hash exactly as it was.
    tela->DBEdit2->setText(QStringLiteral("Estagiário"));
    QVERIFY(tela->SBGravarClick());
    QCOMPARE(senhaGuardada(*m_db, bruno), antes);

    tela->SBAlterarClick();
    tela->DBEdit4->setText(QStringLiteral("nova"));
    tela->edtConfirmaSenha->setText(QStringLiteral("nova"));
    QVERIFY(tela->SBGravarClick());
    // After saving a new password the field is emptied again; the new hash accepts "NOVA" in upper
    // case and rejects the old password.
    QVERIFY(tela->DBEdit4->text().isEmpty());
    QVERIFY(senhaGuardada(*m_db, bruno) != antes);
    QVERIFY(ConfereSenha(senhaGuardada(*m_db, bruno), QStringLiteral("NOVA")));
    QVERIFY(!ConfereSenha(senhaGuardada(*m_db, bruno), QStringLiteral("antiga")));
}

void TstUsuarios::regraDaArea_data()
{
    // Whether the new user gets an area, whether OutrasAreas is ticked, what is stored, and
    // whether the session is limited to the area.
    QTest::addColumn<bool>("areaPropria");
    QTest::addColumn<bool>("outrasAreas");
    QTest::addColumn<bool>("gravado");
    QTest::addColumn<bool>("limitadoNaSessao");
    // Without an area the box is stored ticked though left blank.
    QTest::newRow("sem área, caixa desmarcada") << false << false << true << false;
    // With an area and the box blank: stored false, and the session is limited.
    QTest::newRow("área própria, caixa desmarcada") << true << false << false << true;
    QTest::newRow("área própria, caixa marcada") << true << true << true << false;
}

// A user without an area works with every area, whatever the box says.
void TstUsuarios::regraDaArea()
{
    QFETCH(bool, areaPropria);
    QFETCH(bool, outrasAreas);
    QFETCH(bool, gravado);
    QFETCH(bool, limitadoNaSessao);
    // The area is created before the screen opens, so cmbArea can list it.
    Table area(*m_db, QStringLiteral("Area"));
    area.open();
    area.append();
    area.setValue(QStringLiteral("Descricao"), QStringLiteral("Trabalhista"));
    area.post();
    const int trabalhista = area.asInteger(QStringLiteral("SeqArea"));

    auto tela = abre();
    novoUsuario(*tela, QStringLiteral("Bruno"), QStringLiteral("x"), {});
    if (areaPropria)
        tela->cmbArea->setCurrentIndex(tela->cmbArea->findText(QStringLiteral("Trabalhista")));
    tela->DBCheckBox.value(QStringLiteral("OutrasAreas"))->setChecked(outrasAreas);
    QVERIFY(tela->SBGravarClick());
    QCOMPARE(direito(*m_db, QStringLiteral("Bruno"), QStringLiteral("OutrasAreas")), gravado);

    // Logging in as the new user loads the stored rights into the session.
    EntraComo(*m_db, tela->Table1.asInteger(QStringLiteral("SeqUsuario")));
    QCOMPARE(!Sessao->OutrasAreas, limitadoNaSessao);
    // AreaUsuario is a double: the area's key when one was chosen, else the session's BrancoArea.
    QCOMPARE(Sessao->AreaUsuario, areaPropria ? double(trabalhista) : double(Sessao->BrancoArea));
}

void TstUsuarios::nomeRecusado_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("erro");
    // Blanks only: invalid.
    QTest::newRow("vazio") << "   " << "Nome do usuário inválido.";
    QTest::newRow("de outro") << "Bruno" << "Usuário já cadastrado.";
    // Upper case and a trailing space still clash with "Bruno".
    QTest::newRow("de outro, noutra caixa") << "BRUNO " << "Usuário já cadastrado.";
    // Carla keeping her own name is no clash: an empty erro means the save passes with no dialog.
    QTest::newRow("o seu") << "Carla" << "";
}

void TstUsuarios::nomeRecusado()
{
    QFETCH(QString, nome);
    QFETCH(QString, erro);
    GravaUsuario(*m_db, QStringLiteral("Bruno"));
    GravaUsuario(*m_db, QStringLiteral("Carla"));
    auto tela = abre();
    escolhe(*tela, QStringLiteral("Carla"));
    tela->SBAlterarClick();
    tela->DBEdit1->setText(nome);
    QCOMPARE(tela->SBGravarClick(), erro.isEmpty());
    QCOMPARE(m_dialogos.textos(), erro.isEmpty() ? QStringList() : QStringList{erro});
    if (!erro.isEmpty()) {
        // On refusal the record stays in editing and the first page, where the name is, is shown.
        QVERIFY(tela->Table1.isEditing());
        QCOMPARE(tela->PageControl1->currentIndex(), 0);
    }
}

void TstUsuarios::taxaRecusada()
{
    const int bruno = GravaUsuario(*m_db, QStringLiteral("Bruno"));
    Executa(*m_db, QStringLiteral("UPDATE Usuario SET Honorarios = 150 WHERE SeqUsuario = :p0"), {bruno});
    auto tela = abre();
    escolhe(*tela, QStringLiteral("Bruno"));
    // The rate shows with a comma and two decimals: 150 becomes "150,00".
    QCOMPARE(tela->DBEdit13->text(), QStringLiteral("150,00"));
    tela->SBAlterarClick();
    // A negative rate is refused.
    tela->DBEdit13->setText(QStringLiteral("-5"));
    QVERIFY(!tela->SBGravarClick());
    QCOMPARE(m_dialogos.textos(),
             QStringList{QStringLiteral("Valor para honorários inválido. \rEntre com um valor maior ou igual a zero.")});
    // An empty rate does not leave the first page.
    m_dialogos.limpa();
    tela->DBEdit13->clear();
    // With the rate empty, changing tabs is undone: the page stays 0 and one message is shown.
    tela->PageControl1->setCurrentIndex(1);
    QCOMPARE(tela->PageControl1->currentIndex(), 0);
    QCOMPARE(m_dialogos.textos().size(), 1);
    // "200,5" is read with the comma as decimal separator, giving 200.5.
    tela->DBEdit13->setText(QStringLiteral("200,5"));
    QVERIFY(tela->SBGravarClick());
    QCOMPARE(tela->Table1.asFloat(QStringLiteral("Honorarios")), 200.5);
}

// ---- what each session may do ---------------------------------------------------------------

void TstUsuarios::oQueCadaSessaoPode()
{
    // Bruno may print and open the users screen, but not add or change.
    const int bruno = GravaUsuario(*m_db, QStringLiteral("Bruno"), false, QStringLiteral("x"),
                                   {QStringLiteral("Imprimir"), QStringLiteral("TelaUsu")});
    GravaUsuario(*m_db, QStringLiteral("Carla"));

    // A supervisor: everything but removing himself; passwords and rates.
    {
        auto tela = abre();
        // The screen opens on the logged-in user.
        QCOMPARE(tela->Table1.asString(QStringLiteral("Nome")), QStringLiteral("Ana"));
        QVERIFY(tela->SBNovo->isEnabled());
        QVERIFY(tela->SBAlterar->isEnabled());
        // On his own record even a supervisor cannot remove; on Carla's he can.
        QVERIFY(!tela->SBExcluir->isEnabled());
        // The password group shows for a supervisor, and Ana also sees Carla's rate.
        QVERIFY(!tela->grpSenha->isHidden());
        escolhe(*tela, QStringLiteral("Carla"));
        QVERIFY(tela->SBExcluir->isEnabled());
        QVERIFY(!tela->grpHonor->isHidden());
        // Ana, Bruno and Carla.
        QCOMPARE(tela->textoPainel(1), QStringLiteral("Total de registros : 3"));
    }

    // Anyone else only browses and prints with the right; his own rate only.
    EntraComo(*m_db, bruno);
    auto tela = abre();
    // As Bruno the screen opens on Bruno's record.
    QCOMPARE(tela->Table1.asString(QStringLiteral("Nome")), QStringLiteral("Bruno"));
    QVERIFY(!tela->SBNovo->isEnabled());
    QVERIFY(!tela->SBAlterar->isEnabled());
    QVERIFY(!tela->SBExcluir->isEnabled());
    QVERIFY(tela->SBImprimir->isEnabled());
    QVERIFY(tela->grpSenha->isHidden());
    // Bruno sees his own rate but not Carla's, and no password group on either.
    QVERIFY(!tela->grpHonor->isHidden());
    escolhe(*tela, QStringLiteral("Carla"));
    QVERIFY(tela->grpHonor->isHidden());
    QVERIFY(tela->grpSenha->isHidden());
    // With the buttons off, calling the handlers directly changes nothing and shows nothing.
    tela->SBAlterarClick();
    tela->SBExcluirClick();
    QVERIFY(!tela->Table1.isEditing());
    QCOMPARE(m_dialogos.textos(), QStringList());
    // VerificaTabela reads the session again: without Imprimir the print button turns off.
    Sessao->Imprimir = false;
    tela->VerificaTabela();
    QVERIFY(!tela->SBImprimir->isEnabled());
}

// A supervisor cannot take away his own supervision; another can, and
// making someone supervisor ticks every right at once.
void TstUsuarios::supervisorNaoSeRebaixa()
{
    // Bia is a second supervisor, Bruno a plain user; their keys go unused.
    const int bia = GravaUsuario(*m_db, QStringLiteral("Bia"), true);
    const int bruno = GravaUsuario(*m_db, QStringLiteral("Bruno"));
    auto tela = abre();
    tela->SBAlterarClick();
    // On her own record Ana cannot touch her supervision, while the audit group opens for editing.
    QVERIFY(!tela->grpSuper->isEnabled());
    QVERIFY(tela->grpAudi->isEnabled());
    // Ignorar leaves editing, and the audit group closes with it.
    tela->SBIgnorarClick();
    QVERIFY(!tela->grpAudi->isEnabled());

    escolhe(*tela, QStringLiteral("Bia"));
    tela->SBAlterarClick();
    // On another supervisor's record the group is open, and demoting Bia is stored.
    QVERIFY(tela->grpSuper->isEnabled());
    tela->rdbSuperNao->setChecked(true);
    QVERIFY(tela->SBGravarClick());
    QVERIFY(!direito(*m_db, QStringLiteral("Bia"), QStringLiteral("Supervisor")));
    Q_UNUSED(bia);

    escolhe(*tela, QStringLiteral("Bruno"));
    tela->SBAlterarClick();
    // click() emits clicked as a mouse press does, which setChecked does not; choosing Sim this
    // way ticks every right box before the save.
    tela->rdbSuperSim->click();
    for (QCheckBox *c : std::as_const(tela->DBCheckBox))
        QVERIFY2(c->isChecked(), qPrintable(c->text()));
    QVERIFY(tela->SBGravarClick());
    // Every right is stored for Bruno, and supervision too.
    for (const DireitoUsuario &d : DireitosDoUsuario())
        QVERIFY2(direito(*m_db, QStringLiteral("Bruno"), QString::fromLatin1(d.campo)), d.campo);
    QVERIFY(direito(*m_db, QStringLiteral("Bruno"), QStringLiteral("Supervisor")));
    Q_UNUSED(bruno);
}

// The logged-in user saving his own record works under it at once.
void TstUsuarios::proprioRegistroRecarregaSessao()
{
    auto tela = abre();
    // The screen opens on Ana; she renames herself and turns her own auditing off.
    tela->SBAlterarClick();
    tela->DBEdit1->setText(QStringLiteral("Ana Maria"));
    tela->rdbAudiNao->setChecked(true);
    QVERIFY(tela->SBGravarClick());
    // The session takes the new name and the new audit flag at once, and she stays a supervisor.
    QCOMPARE(Sessao->NomeUsuario, QStringLiteral("Ana Maria"));
    QVERIFY(!Sessao->Auditoria);
    QVERIFY(Sessao->Supervisor);
    // Written under the name and right the user had when he saved.
    QCOMPARE(Auditoria(*m_db).last(), QStringLiteral("Alterou - Usuário - Ana Maria"));
}

// ---- removal ------------------------------------------------------------------------------

void TstUsuarios::remocaoRecusada_data()
{
    // Whether the blocking record is a process in Bruno's charge or an annotation of his.
    QTest::addColumn<bool>("processo");
    QTest::addColumn<QString>("erro");
    QTest::newRow("responsável por processo")
        << true << "O Usuário não poderá ser removido.\rExiste(m) processo(s) de sua responsabilidade.";
    QTest::newRow("com Pauta") << false << "O Usuário não poderá ser removido.\rExiste(m) Pauta(s) de sua responsabilidade.";
}

void TstUsuarios::remocaoRecusada()
{
    QFETCH(bool, processo);
    QFETCH(QString, erro);
    const int bruno = GravaUsuario(*m_db, QStringLiteral("Bruno"));
    // The process row names Bruno in SeqUsuario; otherwise a tipo 1 annotation of his is saved.
    if (processo)
        Executa(*m_db, QStringLiteral("INSERT INTO Processo (SeqProcesso, NroProcesso, SeqUsuario) VALUES (7, '7/24', :p0)"),
                {bruno});
    else
        GravaAnotacao(*m_db, bruno, 1, QDate(2024, 6, 3));
    auto tela = abre();
    escolhe(*tela, QStringLiteral("Bruno"));
    tela->SBExcluirClick();
    // The confirmation comes first, then the refusal; nothing else is shown.
    QCOMPARE(m_dialogos.textos(), (QStringList{QStringLiteral("Confirma remoção do registro ?"), erro}));
    // Bruno is still there.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Usuario WHERE SeqUsuario = :p0"), {bruno}), 1);
}

// Shortcuts, personal notes, marks, memos and fees go with the user; the
// progress entries of processes stay.
void TstUsuarios::remocaoCompleta()
{
    const int bruno = GravaUsuario(*m_db, QStringLiteral("Bruno"));
    // A shortcut and, further down, a fee of Bruno's, each audited under its own name when
    // removed.
    Executa(*m_db, QStringLiteral("INSERT INTO Atalho (SeqUsuario, Descricao, TipoAtalho, IDRegistro) "
                                  "VALUES (:p0, 'Cliente João', 1, 5)"),
            {bruno});
    const int pessoal = GravaAnotacao(*m_db, bruno, 4, QDate(2024, 6, 3));
    GravaAnotacao(*m_db, bruno, 5, QDate(2024, 6, 4));
    GravaAnotacao(*m_db, bruno, 6, QDate(2024, 6, 5));
    // The tipo 3 annotation, the only one given the extra argument 9, is the one that must
    // survive.
    const int andamento = GravaAnotacao(*m_db, bruno, 3, QDate(2024, 6, 3), 9);
    Executa(*m_db, QStringLiteral("INSERT INTO UsuAge (SeqUsuario, SeqAge, Data) VALUES (:p0, :p1, :p2)"),
            {bruno, pessoal, QDate(2024, 6, 3)});
    Executa(*m_db, QStringLiteral("INSERT INTO DataAgenda (SeqUsuario, Data) VALUES (:p0, :p1)"), {bruno, QDate(2024, 6, 3)});
    Executa(*m_db, QStringLiteral("INSERT INTO Honora (SeqUsuario, SeqProcesso, Tipo, Valor) VALUES (:p0, 9, 0, 100)"),
            {bruno});

    auto tela = abre();
    escolhe(*tela, QStringLiteral("Bruno"));
    bool removido = false;
    QStringList imagens;
    // The removal dialog runs its steps inside the callback, then every step's image is read from
    // PassoAtalho through PassoUsuario.
    m_dialogos.respondeTela([&](QDialog &d) {
        auto &del = static_cast<TFmDelUsu &>(d);
        removido = del.Executa();
        for (int p = PassoAtalho; p <= PassoUsuario; ++p)
            imagens << del.Imagem(p);
        return int(QDialog::Accepted);
    });
    tela->SBExcluirClick();
    QVERIFY(removido);
    // Four steps, each marked CHECKIN after the removal succeeded.
    QCOMPARE(imagens, QStringList(4, QStringLiteral("CHECKIN")));
    // Each query must count zero: only Agenda rows of tipo 3 may stay.
    for (const char *sql : {"SELECT COUNT(*) FROM Usuario WHERE SeqUsuario = :p0",
                            "SELECT COUNT(*) FROM Atalho WHERE SeqUsuario = :p0",
                            "SELECT COUNT(*) FROM Agenda WHERE SeqUsuario = :p0 AND Tipo <> 3",
                            "SELECT COUNT(*) FROM UsuAge WHERE SeqUsuario = :p0",
                            "SELECT COUNT(*) FROM DataAgenda WHERE SeqUsuario = :p0",
                            "SELECT COUNT(*) FROM Honora WHERE SeqUsuario = :p0"})
        QVERIFY2(Conta(*m_db, QString::fromLatin1(sql), {bruno}) == 0, sql);
    // The tipo 3 annotation remains; the last four audit entries below follow step order:
    // shortcut, diary, fee, user.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE SeqAgenda = :p0"), {andamento}), 1);
    // Day memos and not-available marks are no annotations of their own.
    QCOMPARE(Auditoria(*m_db).mid(Auditoria(*m_db).size() - 4),
             (QStringList{QStringLiteral("Removeu - Atalho - Cliente João"),
                          QStringLiteral("Removeu - Agenda Pessoal - Bruno"),
                          QStringLiteral("Removeu - Honorário - Bruno"), QStringLiteral("Removeu - Usuário - Bruno")}));
    // The screen stands on a user that exists.
    QVERIFY(tela->DBLookupComboBox1->findText(QStringLiteral("Bruno")) < 0);
    // Only Ana is left in the count.
    QCOMPARE(tela->textoPainel(1), QStringLiteral("Total de registros : 1"));
}

// A fee another workstation holds stops the removal: nothing is removed,
// not even the shortcuts of the step before, and the failure is audited.
void TstUsuarios::remocaoParaNumaTrava()
{
    const int bruno = GravaUsuario(*m_db, QStringLiteral("Bruno"));
    Executa(*m_db, QStringLiteral("INSERT INTO Atalho (SeqUsuario, Descricao, TipoAtalho, IDRegistro) "
                                  "VALUES (:p0, 'Processo 1', 3, 1)"),
            {bruno});
    GravaAnotacao(*m_db, bruno, 4, QDate(2024, 6, 3));
    Executa(*m_db, QStringLiteral("INSERT INTO Honora (SeqUsuario, SeqProcesso, Tipo, Valor) VALUES (:p0, 9, 0, 100)"),
            {bruno});
    // A second connection edits the Honora table, whose one row is Bruno's fee, so that row is
    // held.
    auto outra = m_escritorio->outraEstacao();
    Table honorario(*outra, QStringLiteral("Honora"));
    honorario.open();
    honorario.edit();

    // The removal dialog built directly on Bruno's key, without the users screen.
    TFmDelUsu del(*m_db, bruno);
    QVERIFY(!del.Executa());
    // It stops at the fee step, with the lock message shown.
    QCOMPARE(del.Resultado().passoFalho, int(PassoHonorario));
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Honorário em uso por outro usuário.")});
    // The shortcut step, which had run, is marked CHECKOUT, its work undone with the rest; the fee
    // step is marked CHECKERRO.
    QCOMPARE(del.Imagem(PassoAtalho), QStringLiteral("CHECKOUT"));
    QCOMPARE(del.Imagem(PassoHonorario), QStringLiteral("CHECKERRO"));
    QCOMPARE(del.lblSituacao->text(), QStringLiteral("O Usuário não foi removido. "));
    // The back button stays usable after the failure.
    QVERIFY(del.btnVoltar->isEnabled());
    // Each of the four tables still holds its one row for Bruno.
    for (const char *sql : {"SELECT COUNT(*) FROM Usuario WHERE SeqUsuario = :p0",
                            "SELECT COUNT(*) FROM Atalho WHERE SeqUsuario = :p0",
                            "SELECT COUNT(*) FROM Agenda WHERE SeqUsuario = :p0",
                            "SELECT COUNT(*) FROM Honora WHERE SeqUsuario = :p0"})
        QVERIFY2(Conta(*m_db, QString::fromLatin1(sql), {bruno}) == 1, sql);
    QCOMPARE(Auditoria(*m_db).last(), QStringLiteral("Erro Operacional - Honorário - Bruno"));
    // Releasing the held fee lets a second attempt remove everything.
    honorario.cancel();

    // Free again, the removal goes through.
    TFmDelUsu denovo(*m_db, bruno);
    QVERIFY(denovo.Executa());
    QCOMPARE(denovo.lblSituacao->text(), QStringLiteral("O Usuário foi removido com sucesso. "));
}

// An annotation of the Pauta that appeared after the screen's check keeps
// the user, with the kind named.
void TstUsuarios::remocaoParaNaPauta()
{
    const int bruno = GravaUsuario(*m_db, QStringLiteral("Bruno"));
    // Three annotations, tipos 4, 2 and 0; only the tipo 0 one is named in the message.
    GravaAnotacao(*m_db, bruno, 4, QDate(2024, 6, 1));
    GravaAnotacao(*m_db, bruno, 2, QDate(2024, 6, 9));
    GravaAnotacao(*m_db, bruno, 0, QDate(2024, 6, 3));
    // Called directly, with no screen and no confirmation.
    const ResultadoRemocao r = RemoveUsuario(*m_db, bruno);
    QCOMPARE(r.passoFalho, int(PassoAgenda));
    QCOMPARE(r.mensagem, QStringLiteral("Usuário com Audiência na Agenda/Pauta."));
    // All three annotations remain, the tipo 4 one that a full removal deletes included.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE SeqUsuario = :p0"), {bruno}), 3);
    QCOMPARE(Auditoria(*m_db).last(), QStringLiteral("Erro Operacional - Agenda Pessoal - Bruno"));
}

// ---- the user's diary and fees ------------------------------------------------------------

void TstUsuarios::agendaEHonorariosPeloNome()
{
    const int bruno = GravaUsuario(*m_db, QStringLiteral("Bruno"));
    auto tela = abre();
    // Until the diary and fees screens exist, their buttons stay off (the
    // registry lives for the run: the second engine's run finds them).
    if (!TelaRegistrada(QStringLiteral("TFmAgenda"))) {
        QVERIFY(!tela->btnAgenda->isEnabled());
        QVERIFY(!tela->btnHonorario->isEnabled());
    }

    // Both names get a factory making a plain QDialog, enough for the buttons to turn on.
    for (const char *nome : {"TFmAgenda", "TFmHonorario"})
        RegistraTela(QString::fromLatin1(nome), [](QWidget *dono) { return std::make_unique<QDialog>(dono); });
    // Choosing a user is what re-evaluates the two buttons.
    escolhe(*tela, QStringLiteral("Bruno"));
    QVERIFY(tela->btnAgenda->isEnabled());
    QVERIFY(tela->btnHonorario->isEnabled());

    // Each opens on the selected user, its re-entry flag cleared meanwhile.
    const struct {
        // Each entry pairs a button's handler with the session flag guarding its screen, both as
        // member pointers.
        void (TFmUsuario::*clique)();
        bool TSessao::*liberada;
    } botoes[] = {{&TFmUsuario::btnAgendaClick, &TSessao::AgendaLiberada},
                  {&TFmUsuario::btnHonorarioClick, &TSessao::HonorariosLiberados}};
    for (const auto &b : botoes) {
        QVariant usuario;
        bool liberada = true;
        // While the screen is up, record the user it was given in its "usuario" property and the
        // flag's value.
        m_dialogos.respondeTela([&](QDialog &d) {
            usuario = d.property("usuario");
            liberada = Sessao->*b.liberada;
            return int(QDialog::Rejected);
        });
        (tela.get()->*b.clique)();
        QCOMPARE(usuario.toInt(), bruno);
        // The flag reads false while the screen is open and true again once it closes.
        QVERIFY(!liberada);
        QVERIFY(Sessao->*b.liberada);
    }

    // No button while editing, nor the fees screen without its right.
    tela->SBAlterarClick();
    // Editing turns the buttons off; Ignorar then leaves editing.
    QVERIFY(!tela->btnAgenda->isEnabled());
    tela->SBIgnorarClick();
    // As Bruno, who has no rights: once the session is re-read and the current user re-chosen, the
    // diary opens to him but the fees need their right.
    EntraComo(*m_db, bruno);
    tela->VerificaTabela();
    tela->DBLookupComboBox1Click(tela->DBLookupComboBox1->currentIndex());
    QVERIFY(tela->btnAgenda->isEnabled());
    QVERIFY(!tela->btnHonorario->isEnabled());
}

// ---- the printed list -----------------------------------------------------------------

void TstUsuarios::relacaoDeUsuarios()
{
    // Bruno may print, and gets an address for the city line.
    GravaUsuario(*m_db, QStringLiteral("Bruno"), false, QStringLiteral("x"), {QStringLiteral("Imprimir")});
    Executa(*m_db, QStringLiteral("UPDATE Usuario SET Cidade = 'Recife', UF = 'PE', CEP = '50000-000' "
                                  "WHERE Nome = 'Bruno'"));
    TFRlUsu rel(*m_db);
    const report::PageModel paginas = rel.GeraPaginas();
    const QStringList textos = paginas.texts();
    QVERIFY(textos.contains(QStringLiteral("Relação de Usuários")));
    QVERIFY(textos.indexOf(QStringLiteral("Ana")) < textos.indexOf(QStringLiteral("Bruno")));
    // City, state and postcode share one text, two spaces apart.
    QVERIFY(textos.contains(QStringLiteral("Recife  PE  50000-000")));
    // Bruno: not a supervisor, may print.
    const QList<const report::PageItem *> supervisor = paginas.pages.first().itemsNamed(QStringLiteral("qrlSupervisor"));
    const QList<const report::PageItem *> relat = paginas.pages.first().itemsNamed(QStringLiteral("qrlRelat"));
    QCOMPARE(supervisor.size(), 2);
    // Ana is a supervisor and Bruno not; Bruno's print column reads Sim.
    QCOMPARE(supervisor.at(0)->text, QStringLiteral("Sim"));
    QCOMPARE(supervisor.at(1)->text, QStringLiteral("Não"));
    QCOMPARE(relat.at(1)->text, QStringLiteral("Sim"));
    // The blank row is nobody.
    QCOMPARE(paginas.pages.first().itemsNamed(QStringLiteral("qrdNome")).size(), 2);
}

void TstUsuarios::menu()
{
    // The module's screens are registered before its items are asked for.
    RegistraTelasUsuarios();
    const QList<ItemUsuarios> itens = ItensUsuarios();
    QCOMPARE(itens.size(), 3);
    // With supervision and the users screen right gone, the mail item still allows and the other
    // two do not.
    Sessao->Supervisor = false;
    Sessao->TelaUsu = false;
    // The mail first, for everyone; the users and their trail by right.
    QVERIFY(itens.at(0).direito());
    QVERIFY(!itens.at(1).direito());
    QVERIFY(!itens.at(2).direito());
    // Granting TelaUsu alone enables the users item, and opening it shows TFmUsuario through the
    // dialogs.
    Sessao->TelaUsu = true;
    QVERIFY(itens.at(1).direito());
    itens.at(1).abre(nullptr);
    QCOMPARE(m_dialogos.mostrados().last().texto, QStringLiteral("tvx::TFmUsuario"));
    // With nobody logged in even the mail item refuses.
    Sessao->limpaUsuario();
    QVERIFY(!itens.at(0).direito());
}

int main(int argc, char **argv)
{
    // QApplication first, for the widgets; runOnEngines then drives the whole suite per engine.
    QApplication app(argc, argv);
    TstUsuarios suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_usuarios.moc"
