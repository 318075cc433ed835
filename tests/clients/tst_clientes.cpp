// The individual and company client screens, driven through their handlers
// on both engines: a client's two rows and its audit row written and removed
// together (and undone together when a write is refused), the CPF, CGC and
// birthday checks, removals refused for processes and account entries,
// another workstation's locks, names with quotes and accents, each screen's
// own kind, rights, the configuration's defaults, shortcuts, and the screens
// the client screens lead to.
#include "ui/listanomes.h"
#include "clients/menu.h"
#include "clients/pfisica/pfisica.h"
#include "clients/pjuridica/pjuridica.h"
#include "escritorio.h"
#include "store/query.h"
#include "ui/abretela.h"
#include "ui/dialogos.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QListView>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace tvx;
using namespace tvx::store;
using tvx::test::Auditoria;
using tvx::test::EscritorioDeTeste;

namespace {

const QString kEmUso = QStringLiteral("Registro está sendo utilizado por outro usuário.");
const QString kConfirma = QStringLiteral("Confirma remoção do registro ?");

// The lead of each audit line, by kind; the tests build their expected audit text as an action
// word, this prefix and the client's name.
QString prefixo(bool juridica)
{
    return juridica ? QStringLiteral("Pessoa Jurídica - ") : QStringLiteral("Pessoa Física - ");
}

// Name of the kind's detail table. It is spliced straight into SQL text through arg() as a table
// name, and is also the name of the column on Pessoa that says which kind a client is.
QString detalhe(bool juridica)
{
    return juridica ? QStringLiteral("Juridica") : QStringLiteral("Fisica");
}

// A column of the first row a query gives; an invalid QVariant when none.
QVariant valor(Database &db, const QString &sql, const QVariantList &binds = {})
{
    // Only the first column of the first row is read; later rows are ignored. An empty result
    // gives an invalid QVariant, which converts to 0, false or an empty string.
    QSqlQuery q = db.exec(sql, binds);
    return q.next() ? q.value(0) : QVariant();
}

int conta(Database &db, const QString &tabela, double seqPessoa)
{
    // The table name goes into the SQL text and the number is bound. COUNT(*) always returns one
    // row, so the result is 0 and never invalid when no client matches.
    return valor(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SeqPessoa = ?").arg(tabela), {seqPessoa}).toInt();
}

// A client written straight to the tables, as another workstation would.
double insereCliente(Database &db, bool juridica, const QString &nome, bool comDetalhe = true)
{
    // The next number is the largest existing SeqPessoa plus one. With clients 1 and 2 stored it
    // gives 3, and on an empty table COALESCE makes it 1.
    const double seq = valor(db, QStringLiteral("SELECT COALESCE(MAX(SeqPessoa), 0) + 1 FROM Pessoa")).toDouble();
    Table p(db, QStringLiteral("Pessoa"));
    p.open();
    p.insert();
    p.setValue(QStringLiteral("SeqPessoa"), seq);
    p.setValue(QStringLiteral("Nome"), nome);
    p.setValue(QStringLiteral("Juridica"), juridica);
    // Folders are numbered from the same value, zero-padded to three digits: seq 2 gives "P002".
    // ordemPorPasta relies on folders running in insertion order.
    p.setValue(QStringLiteral("Pasta"), QStringLiteral("P%1").arg(int(seq), 3, 10, QLatin1Char('0')));
    p.post();
    // With comDetalhe false the Pessoa row is left with no detail row, which is the state
    // clienteSemDetalhe starts from.
    if (comDetalhe) {
        Table d(db, detalhe(juridica));
        d.open();
        d.insert();
        d.setValue(QStringLiteral("SeqPessoa"), seq);
        d.post();
    }
    // The counter is moved to the number just used, so the screen's own next addition follows it.
    // escritaRecusadaDesfazTudo pushes it back or forward from here to force a clash.
    db.exec(QStringLiteral("UPDATE IDPessoa SET NextID = ?"), {seq});
    return seq;
}

void digita(TFmCliente &tela, const QString &campo, const QString &texto)
{
    QWidget *w = tela.campo(campo);
    // A missing field fails the test and returns from this helper only; the caller goes on.
    QVERIFY2(w, qPrintable(campo));
    // A line edit takes the text as typed. A combo box selects the entry whose data equals the
    // text; when none matches, findData gives -1 and the combo is left with nothing selected.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(texto);
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->setCurrentIndex(c->findData(texto));
}

// Reads back what digita writes: a line edit's text or a combo box's current data. Any other
// widget, or a missing one, reads as an empty string.
QString mostrado(TFmCliente &tela, const QString &campo)
{
    QWidget *w = tela.campo(campo);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentData().toString();
    return {};
}

// Adds a client through the screen; its SeqPessoa (0 when the save was refused).
double adiciona(TFmCliente &tela, const QString &nome, const QList<std::pair<QString, QString>> &campos = {})
{
    // Starts an insert, sets the name directly, then types the other fields. A refused save
    // returns 0, so callers can compare against 0.0 without looking at the table.
    tela.btnNovoClick();
    tela.edtNome->setText(nome);
    for (const auto &[campo, texto] : campos)
        digita(tela, campo, texto);
    if (!tela.SBGravarClick())
        return 0;
    // After a successful save the number is read from the screen's own table, which still sits on
    // the new row.
    return tela.tblPessoa.asFloat(QStringLiteral("SeqPessoa"));
}

void registraFalsa(const QString &nome)
{
    // Registers a factory that builds a bare QDialog under the given screen name. The client
    // screens then see that screen as available, and opening it goes through m_dialogos, where
    // respondeTela can inspect and close it.
    RegistraTela(nome, [](QWidget *) { return std::make_unique<QDialog>(); });
}

void tiraRegistros()
{
    // Registering an empty factory under each name leaves the processes, account and report
    // screens unavailable. init and cleanup both do it so one test's registrations never leak into
    // the next.
    for (const QString &n : {kTelaProcessos, kTelaContaCorrente, kTelaRelatorioClientes})
        RegistraTela(n, {});
}

void porTipo()
{
    // Each test whose data function is porTipo runs twice, once for the individual screen (false)
    // and once for the company screen (true).
    QTest::addColumn<bool>("juridica");
    QTest::newRow("fisica") << false;
    QTest::newRow("juridica") << true;
}

} // namespace

// Each private slot is one case, with its _data slot supplying the rows. main hands the suite to
// runOnEngines, so every case runs against each storage engine.
class TstClientes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void incluiAlteraRemove_data() { porTipo(); }
    void incluiAlteraRemove();
    void escritaRecusadaDesfazTudo_data();
    void escritaRecusadaDesfazTudo();
    void documentos_data();
    void documentos();
    void aniversario_data();
    void aniversario();
    void remocaoRecusada_data();
    void remocaoRecusada();
    void outraEstacao_data() { porTipo(); }
    void outraEstacao();
    void nomesComAspasEAcentos_data() { porTipo(); }
    void nomesComAspasEAcentos();
    void cadaTelaSoSeuTipo();
    void direitos_data();
    void direitos();
    void padroesDaConfiguracao_data() { porTipo(); }
    void padroesDaConfiguracao();
    void atalhos_data() { porTipo(); }
    void atalhos();
    void fecharComAlteracaoPendente_data() { porTipo(); }
    void fecharComAlteracaoPendente();
    void ordemPorPasta();
    void clienteSemDetalhe_data() { porTipo(); }
    void clienteSemDetalhe();
    void outrasTelas_data() { porTipo(); }
    void outrasTelas();
    void entradaDosAtalhosEMenu();

private:
    DialogosRoteiro m_dialogos;
    // Rebuilt in init and destroyed in cleanup, so each case starts from a fresh database.
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    // Points into m_escritorio and is valid only while it lives. cleanup clears it before
    // resetting the office.
    Database *m_db = nullptr;

    // Builds the screen for the given kind on m_db and activates it.
    std::unique_ptr<TFmCliente> abre(bool juridica);
};

void TstClientes::init()
{
    // The office is built with the scripted dialogs, so every message and question a screen raises
    // goes to m_dialogos.
    m_escritorio = std::make_unique<EscritorioDeTeste>(&m_dialogos);
    m_db = &m_escritorio->db();
    // The default session for every case: an ordinary user with the client, process and account
    // screens allowed, a shortcut limit of 10, and no current client (-1). No insert is requested
    // on open, and processes and the account are unlocked. Cases override single fields from here.
    Sessao->Supervisor = false;
    Sessao->TelaPessoa = Sessao->TelaProcAnd = Sessao->TelaContaCor = true;
    Sessao->LimiteAtalhos = 10;
    Sessao->PessoaAtual = -1;
    Sessao->IncluirAoAbrir = false;
    Sessao->ProcessosLiberados = Sessao->ContaCorLiberada = true;
    tiraRegistros();
}

void TstClientes::cleanup()
{
    // The registrations are cleared before the office is destroyed, and the database pointer is
    // dropped before the object that owns it.
    tiraRegistros();
    m_db = nullptr;
    m_escritorio.reset();
}

std::unique_ptr<TFmCliente> TstClientes::abre(bool juridica)
{
    std::unique_ptr<TFmCliente> t;
    if (juridica)
        t = std::make_unique<TfrmPJuridica>(*m_db);
    else
        t = std::make_unique<TfrmPFisica>(*m_db);
    // FormActivate does what showing the screen would, which loads the table and sets the buttons.
    // Without it the tests would read a screen that has not positioned itself on any row.
    t->FormActivate();
    return t;
}

// ---- the two rows and the audit row ---------------------------------------------------

void TstClientes::incluiAlteraRemove()
{
    // The name carries spaces at both ends, and the stored name is expected without them. The
    // first client on an empty database gets number 1, and the counter follows it to 1.
    QFETCH(bool, juridica);
    auto tela = abre(juridica);
    const QString nome = QStringLiteral("Ana D'Ávila");
    const double seq = adiciona(*tela, QStringLiteral("  ") + nome + QStringLiteral("  "),
                                {{QStringLiteral("Cidade"), QStringLiteral("Campinas")},
                                 {QStringLiteral("Fone1"), QStringLiteral("3232-0000")}});
    QCOMPARE(seq, 1.0);
    // A successful save raises no message at all.
    QCOMPARE(m_dialogos.textos(), QStringList());
    QCOMPARE(tela->tblPessoa.state(), Table::State::Browse);
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT Nome FROM Pessoa WHERE SeqPessoa = 1")).toString(), nome);
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT Juridica FROM Pessoa WHERE SeqPessoa = 1")).toBool(), juridica);
    // Pais and CorrespResid were never typed: the insert itself fills them with "Brasil" and true.
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT Pais FROM Pessoa WHERE SeqPessoa = 1")).toString(),
             QStringLiteral("Brasil"));
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT CorrespResid FROM Pessoa WHERE SeqPessoa = 1")).toBool(), true);
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT Fone1 FROM %1 WHERE SeqPessoa = 1").arg(detalhe(juridica))).toString(),
             QStringLiteral("3232-0000"));
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT NextID FROM IDPessoa")).toDouble(), 1.0);
    // Panel 1 shows how many clients of this kind the table holds, and it is checked again after
    // the removal.
    QCOMPARE(tela->textoPainel(1), QStringLiteral("Total de itens : 1"));

    tela->SBAlterarClick();
    // A change puts both the Pessoa table and the kind's detail table into Edit together.
    QCOMPARE(tela->tblPessoa.state(), Table::State::Edit);
    QCOMPARE(tela->tblDetalhe().state(), Table::State::Edit);
    // While editing, the plain name edit is shown, or the name lookup is hidden.
    QVERIFY(tela->edtNome->isVisible() || !tela->lucNome->isVisibleTo(tela.get()));
    digita(*tela, QStringLiteral("Cidade"), QStringLiteral("Santos"));
    digita(*tela, QStringLiteral("Fone1"), QStringLiteral("4000-1111"));
    QVERIFY(tela->SBGravarClick());
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT Cidade FROM Pessoa WHERE SeqPessoa = 1")).toString(),
             QStringLiteral("Santos"));
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT Fone1 FROM %1 WHERE SeqPessoa = 1").arg(detalhe(juridica))).toString(),
             QStringLiteral("4000-1111"));

    // The Yes answer is queued before the click, because btnRemoveClick asks its confirmation
    // inside the call.
    m_dialogos.responde(Resposta::Sim);
    tela->btnRemoveClick();
    QCOMPARE(m_dialogos.textos(), QStringList{kConfirma});
    QCOMPARE(conta(*m_db, QStringLiteral("Pessoa"), seq), 0);
    QCOMPARE(conta(*m_db, detalhe(juridica), seq), 0);
    QCOMPARE(tela->textoPainel(1), QStringLiteral("Total de itens : 0"));
    // One audit line per action, in order, each naming the kind and the trimmed name.
    QCOMPARE(Auditoria(*m_db), (QStringList{QStringLiteral("Adicionou - ") + prefixo(juridica) + nome,
                                            QStringLiteral("Alterou - ") + prefixo(juridica) + nome,
                                            QStringLiteral("Removeu - ") + prefixo(juridica) + nome}));
}

// A refusal of either row's write, or of the audit row, leaves the client
// as it was: nothing half-written, the screen still in its edit.
void TstClientes::escritaRecusadaDesfazTudo_data()
{
    // Four failures per kind, eight rows in all. Two clash on the new number and are reported as a
    // duplicate client, one loses the detail row under an update, and one removal finds its Pessoa
    // row already gone.
    QTest::addColumn<bool>("juridica");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensagem");
    for (bool j : {false, true}) {
        const char *t = j ? "juridica" : "fisica";
        QTest::addRow("%s: detalhe duplicado", t) << j << "detalheDuplicado" << "Cliente já cadastrado.";
        QTest::addRow("%s: contador atrasado", t) << j << "contadorAtrasado" << "Cliente já cadastrado.";
        QTest::addRow("%s: detalhe removido", t) << j << "detalheRemovido"
                                                 << "Informações do cliente não foram atualizadas.";
        QTest::addRow("%s: remoção falha", t) << j << "remocaoFalha" << "Erro na remoção do registro.";
    }
}

void TstClientes::escritaRecusadaDesfazTudo()
{
    QFETCH(bool, juridica);
    QFETCH(QString, caso);
    QFETCH(QString, mensagem);
    // An existing client gives the screen a row to return to. With the counter left at its number,
    // the screen's next addition will take the number after it.
    const double antigo = insereCliente(*m_db, juridica, QStringLiteral("Bento Antigo"));
    auto tela = abre(juridica);
    // A second connection acting as another workstation; its writes go around the screen's tables.
    auto outra = m_escritorio->outraEstacao();

    if (caso == QLatin1String("detalheDuplicado") || caso == QLatin1String("contadorAtrasado")) {
        // The next number is taken already: by a lone detail row, or by a
        // client the counter does not know of.
        if (caso == QLatin1String("detalheDuplicado"))
            outra->exec(QStringLiteral("INSERT INTO %1 (SeqPessoa) VALUES (?)").arg(detalhe(juridica)), {antigo + 1});
        else
            outra->exec(QStringLiteral("UPDATE IDPessoa SET NextID = ?"), {antigo - 1});
        // Despite its name this holds the row count of Pessoa before the attempt; it must be
        // unchanged after the refusal.
        const double seqAntes = valor(*m_db, QStringLiteral("SELECT COUNT(*) FROM Pessoa")).toDouble();
        // With antigo = 1: in the duplicate-detail case the lone detail row sits at 2, the number
        // the screen takes next. With the counter set back to 0, the next number is 1, which
        // Pessoa already holds.
        QCOMPARE(adiciona(*tela, QStringLiteral("Carla Nova")), 0.0);
        QCOMPARE(m_dialogos.textos(), QStringList{mensagem});
        // Both tables stay in Insert with what was typed, and GravacaoFalhou reports the failed
        // save, so the user can correct it or give up.
        QCOMPARE(tela->tblPessoa.state(), Table::State::Insert);
        QCOMPARE(tela->tblDetalhe().state(), Table::State::Insert);
        QVERIFY(tela->GravacaoFalhou());
        // A Pessoa row written before its detail row was refused must be gone again, so the count
        // matches the one taken before.
        QCOMPARE(valor(*m_db, QStringLiteral("SELECT COUNT(*) FROM Pessoa")).toDouble(), seqAntes);
        QCOMPARE(valor(*m_db, QStringLiteral("SELECT Nome FROM Pessoa WHERE SeqPessoa = ?"), {antigo}).toString(),
                 QStringLiteral("Bento Antigo"));
        // Ignoring the refused insert brings both tables back to the old client, the detail table
        // included.
        tela->SBIgnorarClick();
        QCOMPARE(tela->tblPessoa.asString(QStringLiteral("Nome")), QStringLiteral("Bento Antigo"));
        QCOMPARE(tela->tblDetalhe().asFloat(QStringLiteral("SeqPessoa")), antigo);
    } else if (caso == QLatin1String("detalheRemovido")) {
        tela->SBAlterarClick();
        tela->edtNome->setText(QStringLiteral("Bento Mudado"));
        digita(*tela, QStringLiteral("Fone1"), QStringLiteral("5555-0000"));
        // Gone behind the lock's back: the detail's update finds no row.
        outra->exec(QStringLiteral("DELETE FROM %1 WHERE SeqPessoa = ?").arg(detalhe(juridica)), {antigo});
        // The detail row was deleted after the change began, so its update touches nothing. The
        // Pessoa update, name included, must not stay written either.
        QVERIFY(!tela->SBGravarClick());
        QCOMPARE(m_dialogos.textos(), QStringList{mensagem});
        QCOMPARE(tela->tblPessoa.state(), Table::State::Edit);
        QCOMPARE(valor(*m_db, QStringLiteral("SELECT Nome FROM Pessoa WHERE SeqPessoa = ?"), {antigo}).toString(),
                 QStringLiteral("Bento Antigo"));
        tela->SBIgnorarClick();
    } else {
        // The Pessoa row goes while the screen shows it: the detail row the
        // removal took first comes back.
        outra->exec(QStringLiteral("DELETE FROM Pessoa WHERE SeqPessoa = ?"), {antigo});
        // The removal is confirmed with Yes; the failure comes after the question, so both texts
        // are recorded in that order.
        m_dialogos.responde(Resposta::Sim);
        tela->btnRemoveClick();
        QCOMPARE(m_dialogos.textos(), (QStringList{kConfirma, mensagem}));
        // The removal deletes the detail row before the Pessoa row. When the second step fails,
        // the first is undone and the detail row is there again.
        QCOMPARE(conta(*m_db, detalhe(juridica), antigo), 1);
    }
    // Every branch ends with both tables browsing, whether it was left by Ignore or by the failed
    // removal itself.
    QCOMPARE(tela->tblPessoa.state(), Table::State::Browse);
    QCOMPARE(tela->tblDetalhe().state(), Table::State::Browse);
    // The only audit line is one operational-error line for the kind. No Adicionou, Alterou or
    // Removeu line is written for an attempt that did not hold.
    const QStringList log = Auditoria(*m_db);
    QCOMPARE(log.size(), 1);
    QVERIFY2(log.first().startsWith(QStringLiteral("Erro Operacional - ") + prefixo(juridica)), qPrintable(log.first()));
}

// ---- identity numbers and the birthday --------------------------------------------------

void TstClientes::documentos_data()
{
    // Columns: the kind, the field typed, its text, the expected message (empty when the save goes
    // through), the page the check must bring to front, and the object name of the edit whose text
    // must end up selected.
    QTest::addColumn<bool>("juridica");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem"); // empty: saved
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QString>("widget");
    const QString cpf = QStringLiteral("CPF Inválido !"), cgc = QStringLiteral("C.G.C. Inválido !");
    // Only a wrong check digit or a short number is refused. Numbers made of one repeated digit,
    // and blank fields, are accepted as typed.
    QTest::newRow("cpf válido") << false << "CIC" << "123.456.789-09" << "" << 0 << "";
    QTest::newRow("cpf dígito errado") << false << "CIC" << "123.456.789-00" << cpf << 0 << "edtCIC";
    QTest::newRow("cpf dígitos iguais") << false << "CIC" << "111.111.111-11" << "" << 0 << "";
    QTest::newRow("cpf em branco") << false << "CIC" << "" << "" << 0 << "";
    QTest::newRow("cpf incompleto") << false << "CIC" << "123.456.78" << cpf << 0 << "edtCIC";
    QTest::newRow("cpf do representante") << true << "CICRepres" << "529.982.247-25" << "" << 0 << "";
    QTest::newRow("cpf do representante errado") << true << "CICRepres" << "529.982.247-26" << cpf << 1 << "edtCIC";
    QTest::newRow("cgc válido") << true << "CGC" << "11.222.333/0001-81" << "" << 0 << "";
    QTest::newRow("cgc dígito errado") << true << "CGC" << "11.222.333/0001-80" << cgc << 0 << "edtCGC";
    QTest::newRow("cgc dígitos iguais") << true << "CGC" << "00.000.000/0000-00" << "" << 0 << "";
    QTest::newRow("cgc em branco") << true << "CGC" << "" << "" << 0 << "";
}

void TstClientes::documentos()
{
    QFETCH(bool, juridica);
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    QFETCH(int, pagina);
    QFETCH(QString, widget);
    auto tela = abre(juridica);
    tela->btnNovoClick();
    tela->edtNome->setText(QStringLiteral("Cliente"));
    // Start from the other page, so the check has to bring its own.
    tela->PageControl1->setCurrentIndex(1 - pagina);
    digita(*tela, campo, texto);
    const bool gravou = tela->SBGravarClick();
    if (mensagem.isEmpty()) {
        QVERIFY(gravou);
        QCOMPARE(m_dialogos.textos(), QStringList());
        // No WHERE clause is needed: this case saves the only client, so the detail table has a
        // single row. The value is stored exactly as typed, punctuation included.
        const QString guardado =
            valor(*m_db, QStringLiteral("SELECT %1 FROM %2").arg(campo, detalhe(juridica))).toString();
        QCOMPARE(guardado, texto);
        return;
    }
    QVERIFY(!gravou);
    QCOMPARE(m_dialogos.textos(), QStringList{mensagem});
    QCOMPARE(tela->tblPessoa.state(), Table::State::Insert);
    QCOMPARE(tela->PageControl1->currentIndex(), pagina);
    auto *e = tela->findChild<QLineEdit *>(widget);
    QVERIFY(e);
    // The whole text of the offending edit is selected, ready to be typed over.
    QCOMPARE(e->selectedText(), e->displayText());
    // A refused check writes nothing to Pessoa.
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT COUNT(*) FROM Pessoa")).toInt(), 0);
}

void TstClientes::aniversario_data()
{
    // The field is a dd/MM mask with blanks for empty positions. A stored birthday gets a fixed
    // leap year, so 29/02 is kept. A date that does not exist, a day or month out of range, or a
    // half-filled field is refused. Blanks beside a single digit are read as that digit: "5 /3 "
    // and " 5/ 3" are both 5 March.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("guardado"); // null: no birthday
    QTest::addColumn<bool>("recusado");
    QTest::newRow("em branco") << "  /  " << QDate() << false;
    QTest::newRow("29 de fevereiro") << "29/02" << QDate(1992, 2, 29) << false;
    QTest::newRow("31 de dezembro") << "31/12" << QDate(1992, 12, 31) << false;
    QTest::newRow("30 de fevereiro") << "30/02" << QDate() << true;
    QTest::newRow("31 de abril") << "31/04" << QDate() << true;
    QTest::newRow("dia 32") << "32/01" << QDate() << true;
    QTest::newRow("dia zero") << "00/05" << QDate() << true;
    QTest::newRow("mês 13") << "12/13" << QDate() << true;
    QTest::newRow("só o dia") << "12/  " << QDate() << true;
    QTest::newRow("dígitos à esquerda") << "5 /3 " << QDate(1992, 3, 5) << false;
    QTest::newRow("dígitos à direita") << " 5/ 3" << QDate(1992, 3, 5) << false;
}

void TstClientes::aniversario()
{
    QFETCH(QString, texto);
    QFETCH(QDate, guardado);
    QFETCH(bool, recusado);
    auto t = abre(false);
    auto &tela = static_cast<TfrmPFisica &>(*t);
    // The birthday can only be typed while an insert or change is going on; it is read-only before
    // btnNovoClick and again after the save.
    QVERIFY(tela.edtAniv->isReadOnly());
    tela.btnNovoClick();
    QVERIFY(!tela.edtAniv->isReadOnly());
    QCOMPARE(tela.edtAniv->displayText(), QStringLiteral("  /  "));
    tela.edtNome->setText(QStringLiteral("Aniversariante"));
    // Blanks typed where a digit could go stay there.
    tela.edtAniv->setText(texto);
    QCOMPARE(tela.edtAniv->displayText(), texto);
    const bool gravou = tela.SBGravarClick();
    // SBGravarClick reports the refusal through its return value as well as the message.
    QCOMPARE(gravou, !recusado);
    if (recusado) {
        QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Erro na data de aniversário")});
        // The birthday's page is the first one, and the screen stays in Insert with the bad text.
        QCOMPARE(tela.PageControl1->currentIndex(), 0);
        QCOMPARE(tela.tblPessoa.state(), Table::State::Insert);
        return;
    }
    // A blank mask is stored as NULL, which reads back as a null QDate.
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT Aniv FROM Fisica")).toDate(), guardado);
    QVERIFY(tela.edtAniv->isReadOnly());
    // After the save the field shows the stored day and month again, or the empty mask when there
    // is none.
    QCOMPARE(tela.edtAniv->displayText(), guardado.isValid() ? guardado.toString(QStringLiteral("dd/MM"))
                                                             : QStringLiteral("  /  "));
}

// ---- removal -------------------------------------------------------------------------

void TstClientes::remocaoRecusada_data()
{
    QTest::addColumn<bool>("juridica");
    QTest::addColumn<QString>("insercao");
    QTest::addColumn<QString>("mensagem");
    // Each insertion links the client, bound as the one parameter, to process 7 or to an account
    // entry on it. Either link alone stops the removal.
    const char *proc = "INSERT INTO ProcAux (SeqProcesso, SeqPessoa) VALUES (7, ?)";
    const char *lanc = "INSERT INTO Lancamen (SeqPessoa, SeqProcesso, Valor, Lancamento) VALUES (?, 7, 10, true)";
    const char *comProc = "Este Cliente não pode ser removido, pois ele contém processos.";
    const char *comLanc = "Este Cliente não pode ser removido, pois ele contém lançamentos em Conta Corrente.";
    // Two rows per kind: one with a process, one with an account entry.
    for (bool j : {false, true}) {
        QTest::addRow("%s com processo", j ? "juridica" : "fisica") << j << proc << comProc;
        QTest::addRow("%s com lançamento", j ? "juridica" : "fisica") << j << lanc << comLanc;
    }
}

void TstClientes::remocaoRecusada()
{
    QFETCH(bool, juridica);
    QFETCH(QString, insercao);
    QFETCH(QString, mensagem);
    const double seq = insereCliente(*m_db, juridica, QStringLiteral("Com Vínculos"));
    m_db->exec(insercao, {seq});
    auto tela = abre(juridica);
    // No answer is queued: the refusal is shown and the removal ends before any confirmation.
    tela->btnRemoveClick();
    // Refused before the question is asked.
    QCOMPARE(m_dialogos.textos(), QStringList{mensagem});
    // Both rows stay, and no audit line is written for a refused removal.
    QCOMPARE(conta(*m_db, QStringLiteral("Pessoa"), seq), 1);
    QCOMPARE(conta(*m_db, detalhe(juridica), seq), 1);
    QVERIFY(Auditoria(*m_db).isEmpty());
}

// ---- another workstation -----------------------------------------------------------------

void TstClientes::outraEstacao()
{
    QFETCH(bool, juridica);
    const double seq = insereCliente(*m_db, juridica, QStringLiteral("Disputado"));
    // The other connection puts the client's Pessoa row into edit and holds it that way, as
    // another workstation would.
    auto outra = m_escritorio->outraEstacao();
    Table dela(*outra, QStringLiteral("Pessoa"));
    dela.open();
    QVERIFY(dela.gotoKey({seq}));
    dela.edit();

    auto tela = abre(juridica);
    // The change is refused with the in-use message, and neither table leaves Browse.
    tela->SBAlterarClick();
    QCOMPARE(tela->tblPessoa.state(), Table::State::Browse);
    QCOMPARE(tela->tblDetalhe().state(), Table::State::Browse);
    m_dialogos.responde(Resposta::Sim);
    tela->btnRemoveClick();
    // The change's refusal, then the removal's question answered Yes, then the removal refused on
    // the same lock. The client is still there.
    QCOMPARE(m_dialogos.textos(), (QStringList{kEmUso, kConfirma, kEmUso}));
    QCOMPARE(conta(*m_db, QStringLiteral("Pessoa"), seq), 1);
    // Cancelling on the other connection releases the Pessoa row.
    dela.cancel();

    // Only the detail row held elsewhere: the change does not start, and
    // the Pessoa row is let go at once.
    Table detalheDela(*outra, detalhe(juridica));
    detalheDela.open();
    QVERIFY(detalheDela.gotoKey({seq}));
    detalheDela.edit();
    // Cleared so the next comparison sees only this attempt's messages.
    m_dialogos.limpa();
    tela->SBAlterarClick();
    QCOMPARE(m_dialogos.textos(), QStringList{kEmUso});
    QCOMPARE(tela->tblPessoa.state(), Table::State::Browse);
    // The other connection edits the Pessoa row in turn and drops it before the detail lock is let
    // go.
    dela.edit();
    dela.cancel();
    detalheDela.cancel();

    tela->SBAlterarClick();
    // With neither row held elsewhere, the change starts on both tables.
    QCOMPARE(tela->tblPessoa.state(), Table::State::Edit);
    QCOMPARE(tela->tblDetalhe().state(), Table::State::Edit);
}

// ---- names -----------------------------------------------------------------------------------

void TstClientes::nomesComAspasEAcentos()
{
    QFETCH(bool, juridica);
    // Six clients of this kind and one of the other kind; the panel counts only the six.
    for (const char *n : {"Zélia Prado", "D'Ávila, Ana", "Dávila Neto", "Édson Arantes", "edson arantes filho", "Abel"})
        insereCliente(*m_db, juridica, QString::fromUtf8(n));
    insereCliente(*m_db, !juridica, QStringLiteral("D'Ávila Outro Tipo"));
    auto tela = abre(juridica);
    QCOMPARE(tela->textoPainel(1), QStringLiteral("Total de itens : 6"));
    // The lookup starts on the first name in name order.
    QCOMPARE(tela->lucNome->text(), QStringLiteral("Abel"));

    // The search matches the start of a name, ignoring case and accents, while an apostrophe must
    // be typed. "DAV" skips "D'Ávila, Ana", which comes first in the list, and lands on "Dávila
    // Neto".
    QCOMPARE(tela->ProcuraNome(QStringLiteral("d'á")), QStringLiteral("D'Ávila, Ana"));
    // A successful search also moves the screen's table to the name it returns.
    QCOMPARE(tela->tblPessoa.asString(QStringLiteral("Nome")), QStringLiteral("D'Ávila, Ana"));
    QCOMPARE(tela->ProcuraNome(QStringLiteral("DAV")), QStringLiteral("Dávila Neto"));
    QCOMPARE(tela->ProcuraNome(QStringLiteral("ÉDSON A")), QStringLiteral("Édson Arantes"));
    QCOMPARE(tela->ProcuraNome(QStringLiteral("edson arantes f")), QStringLiteral("edson arantes filho"));
    // Nothing begins so: the screen stays where it was.
    QCOMPARE(tela->ProcuraNome(QStringLiteral("Xavier")), QString());
    QCOMPARE(tela->tblPessoa.asString(QStringLiteral("Nome")), QStringLiteral("edson arantes filho"));

    // Typed in lucNome: the name completes, the rest selected.
    tela->lucNome->setText(QString());
    // Typing "ze" completes to the first name it matches, accent ignored. The two typed characters
    // stay unselected, and the completion that follows them is selected.
    QTest::keyClicks(tela->lucNome, QStringLiteral("ze"));
    QCOMPARE(tela->lucNome->text(), QStringLiteral("Zélia Prado"));
    QCOMPARE(tela->lucNome->selectedText(), QStringLiteral("lia Prado"));
    QCOMPARE(tela->tblPessoa.asString(QStringLiteral("Nome")), QStringLiteral("Zélia Prado"));

    // The list starts at the name shown and keeps to the screen's kind.
    tela->vaiPara({insereCliente(*m_db, juridica, QStringLiteral("Dora")) - 0});
    // The list is filled from the name shown onward: "Abel", which sorts before "D'", is left out,
    // and so is the other kind's client.
    tela->ProcuraNome(QStringLiteral("D'"));
    tela->lucNome->mostraNome(tela->tblPessoa.asString(QStringLiteral("Nome")));
    tela->lucNome->abreLista();
    QAbstractItemModel *m = tela->lucNome->lista()->model();
    QStringList lista;
    for (int i = 0; i < m->rowCount(); ++i)
        lista << m->index(i, 0).data().toString();
    QCOMPARE(lista, (QStringList{QStringLiteral("D'Ávila, Ana"), QStringLiteral("Dávila Neto"), QStringLiteral("Dora"),
                                 QStringLiteral("Édson Arantes"), QStringLiteral("edson arantes filho"),
                                 QStringLiteral("Zélia Prado")}));
    // Choosing the third entry moves the screen to that client.
    tela->lucNome->escolhe(2);
    QCOMPARE(tela->tblPessoa.asString(QStringLiteral("Nome")), QStringLiteral("Dora"));
}

// A client of one kind is never shown, found or changed on the other's screen.
void TstClientes::cadaTelaSoSeuTipo()
{
    // One client of each kind, so each screen has exactly one client of its own and one of the
    // other kind's to be kept from.
    const double fisica = insereCliente(*m_db, false, QStringLiteral("Pessoa Um"));
    const double juridica = insereCliente(*m_db, true, QStringLiteral("Empresa Um"));
    // The real client screens are registered, so MostraRegistro can open one; the registrations
    // are removed at the end of the case.
    RegistraTelasClientes();
    for (bool j : {false, true}) {
        // The session's current client is set to the other kind's, yet the screen opens on its own
        // kind's only client.
        Sessao->PessoaAtual = j ? fisica : juridica;
        auto tela = abre(j);
        QCOMPARE(tela->textoPainel(1), QStringLiteral("Total de itens : 1"));
        QCOMPARE(tela->tblPessoa.asFloat(QStringLiteral("SeqPessoa")), j ? juridica : fisica);
        // The other kind's number cannot be reached through the screen's table either.
        QVERIFY(!tela->tblPessoa.gotoKey({j ? fisica : juridica}));
        m_dialogos.limpa();
        // Asking the screen's kind to show the other kind's client ends in one information message
        // saying the record was not found.
        TFmCliente::MostraRegistro(tela->tipo(), nullptr, j ? fisica : juridica);
        QCOMPARE(m_dialogos.mostrados().size(), 1);
        QCOMPARE(m_dialogos.mostrados().at(0).tipo, QStringLiteral("informacao"));
        QCOMPARE(m_dialogos.mostrados().at(0).texto, QStringLiteral("Registro não encontrado."));
    }
    RegistraTela(kPessoaFisica.tela, {});
    RegistraTela(kPessoaJuridica.tela, {});
}

// ---- rights -------------------------------------------------------------------------------------

void TstClientes::direitos_data()
{
    QTest::addColumn<bool>("juridica");
    QTest::addColumn<QString>("semDireito");
    // Five rows per kind: one without each right, and one ("nenhum") with all four.
    for (bool j : {false, true}) {
        const char *t = j ? "juridica" : "fisica";
        for (const char *d : {"Adicionar", "Editar", "Apagar", "Imprimir", "nenhum"})
            QTest::addRow("%s sem %s", t, d) << j << d;
    }
}

void TstClientes::direitos()
{
    QFETCH(bool, juridica);
    QFETCH(QString, semDireito);
    insereCliente(*m_db, juridica, QStringLiteral("Alguém"));
    registraFalsa(kTelaRelatorioClientes);
    // Every right is on except the one the row names.
    Sessao->Adicionar = semDireito != QLatin1String("Adicionar");
    Sessao->Editar = semDireito != QLatin1String("Editar");
    Sessao->Apagar = semDireito != QLatin1String("Apagar");
    Sessao->Imprimir = semDireito != QLatin1String("Imprimir");
    // The insert requested on open starts only with the add right, and the request is consumed
    // either way.
    Sessao->IncluirAoAbrir = true; // handed over by another screen: needs the right too
    auto tela = abre(juridica);
    QCOMPARE(tela->tblPessoa.state(), Sessao->Adicionar ? Table::State::Insert : Table::State::Browse);
    QVERIFY(!Sessao->IncluirAoAbrir);
    // The insert, if one started, is dropped so the buttons are read while browsing.
    tela->SBIgnorarClick();
    QCOMPARE(tela->btnNovo->isEnabled(), Sessao->Adicionar);
    QCOMPARE(tela->btnEdita->isEnabled(), Sessao->Editar);
    QCOMPARE(tela->btnRemove->isEnabled(), Sessao->Apagar);
    QCOMPARE(tela->btnImprimir->isEnabled(), Sessao->Imprimir);
    tela->btnNovoClick();
    // Without the add right, btnNovoClick starts nothing.
    QCOMPARE(tela->tblPessoa.isEditing(), Sessao->Adicionar);
    tela->SBIgnorarClick();
    // Yes is queued in case the question is asked; the client goes only when the delete right is
    // held.
    m_dialogos.responde(Resposta::Sim);
    tela->btnRemoveClick();
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT COUNT(*) FROM Pessoa")).toInt(), Sessao->Apagar ? 0 : 1);

    // A supervisor holds every right.
    Sessao->Supervisor = true;
    // Every right is off, yet each button is enabled for a supervisor.
    Sessao->Adicionar = Sessao->Editar = Sessao->Apagar = Sessao->Imprimir = false;
    insereCliente(*m_db, juridica, QStringLiteral("Outro"));
    auto sup = abre(juridica);
    for (QToolButton *b : {sup->btnNovo, sup->btnEdita, sup->btnRemove, sup->btnImprimir})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
}

// ---- defaults --------------------------------------------------------------------------------------

void TstClientes::padroesDaConfiguracao()
{
    QFETCH(bool, juridica);
    Dados->Configuracao().Le();
    // A NULL default city, with the state, area code and country set.
    m_db->exec(QStringLiteral("UPDATE Config SET CidadeDefault = NULL, UFDefault = 'SP', DDDDefault = '011', "
                              "PaisDefault = 'Argentina'"));
    auto tela = abre(juridica);
    tela->btnNovoClick();
    // Without a default city the row takes none of the office's address.
    QCOMPARE(mostrado(*tela, QStringLiteral("Cidade")), QString());
    QCOMPARE(mostrado(*tela, QStringLiteral("UF")), QString());
    QCOMPARE(mostrado(*tela, QStringLiteral("DDD")), QString());
    QCOMPARE(mostrado(*tela, QStringLiteral("Pais")), QStringLiteral("Brasil"));
    QCOMPARE(tela->dtmDataE->date(), QDate(2024, 5, 15));
    tela->SBIgnorarClick();

    // With a default city set, the city, state and area code are all filled. The country shown is
    // still "Brasil" with a capital, although the configuration holds it in lower case.
    m_db->exec(QStringLiteral("UPDATE Config SET CidadeDefault = 'São Paulo', PaisDefault = 'brasil'"));
    tela->btnNovoClick();
    QCOMPARE(mostrado(*tela, QStringLiteral("Cidade")), QStringLiteral("São Paulo"));
    QCOMPARE(mostrado(*tela, QStringLiteral("UF")), QStringLiteral("SP"));
    QCOMPARE(mostrado(*tela, QStringLiteral("DDD")), QStringLiteral("011"));
    QCOMPARE(mostrado(*tela, QStringLiteral("Pais")), QStringLiteral("Brasil"));

    // Leaving the employer (the representative) while adding: its address
    // starts from the defaults, keeping what was typed.
    if (juridica) {
        auto &pj = static_cast<TfrmPJuridica &>(*tela);
        digita(pj, QStringLiteral("CidadeRepres"), QStringLiteral("Santos"));
        pj.edtRepresentante->setText(QStringLiteral("Rui"));
        // Leaving the representative with a name filled fills the other blank address fields from
        // the defaults, while the typed city stays. The representative's country is the configured
        // value as stored, and the nationality is "Brasileira".
        pj.edtRepresentanteExit();
        QCOMPARE(mostrado(pj, QStringLiteral("CidadeRepres")), QStringLiteral("Santos"));
        QCOMPARE(mostrado(pj, QStringLiteral("UFRepres")), QStringLiteral("SP"));
        QCOMPARE(mostrado(pj, QStringLiteral("PaisRepres")), QStringLiteral("brasil"));
        QCOMPARE(mostrado(pj, QStringLiteral("NacioRepres")), QStringLiteral("Brasileira"));
        QCOMPARE(mostrado(pj, QStringLiteral("DDDRepres")), QStringLiteral("011"));
    } else {
        auto &pf = static_cast<TfrmPFisica &>(*tela);
        QCOMPARE(mostrado(pf, QStringLiteral("Nacionalidade")), QStringLiteral("Brasileira"));
        digita(pf, QStringLiteral("CidadeFirma"), QStringLiteral("Santos"));
        pf.edtFirma->setText(QStringLiteral("Acme"));
        // The employer's address fields behave the same way when its field is left.
        pf.edtFirmaExit();
        QCOMPARE(mostrado(pf, QStringLiteral("CidadeFirma")), QStringLiteral("Santos"));
        QCOMPARE(mostrado(pf, QStringLiteral("UFFirma")), QStringLiteral("SP"));
        QCOMPARE(mostrado(pf, QStringLiteral("PaisFirma")), QStringLiteral("brasil"));
        QCOMPARE(mostrado(pf, QStringLiteral("DDDFirma")), QStringLiteral("011"));
    }
    tela->edtNome->setText(QStringLiteral("Com Padrões"));
    QVERIFY(tela->SBGravarClick());
    // The default state is written with the client.
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT UF FROM Pessoa")).toString(), QStringLiteral("SP"));
}

// ---- shortcuts ---------------------------------------------------------------------------------------

void TstClientes::atalhos()
{
    QFETCH(bool, juridica);
    const double seq = insereCliente(*m_db, juridica, QStringLiteral("Favorito"));
    // A limit of 0 disables the shortcut button as soon as the screen opens.
    Sessao->LimiteAtalhos = 0;
    auto tela = abre(juridica);
    QVERIFY(!tela->SBAtalho->isEnabled());

    Sessao->LimiteAtalhos = 3;
    // Three old shortcuts of type 3 for user 1 fill the new limit of 3; VerificaTabela reads the
    // limit again and enables the button.
    for (int i = 1; i <= 3; ++i)
        m_db->exec(QStringLiteral("INSERT INTO Atalho (SeqUsuario, Descricao, TipoAtalho, IDRegistro) VALUES (1, ?, 3, ?)"),
                   {QStringLiteral("velho %1").arg(i), i});
    tela->VerificaTabela();
    QVERIFY(tela->SBAtalho->isEnabled());
    // The description entered is trimmed before it is stored.
    m_dialogos.respondeValor(QStringLiteral("  Meu cliente  "));
    tela->SBAtalhoClick();
    Query q(*m_db, QStringLiteral("SELECT Descricao, TipoAtalho, IDRegistro FROM Atalho ORDER BY SeqAtalho"));
    QStringList linhas;
    for (q.open(); !q.eof(); q.next())
        linhas << QStringLiteral("%1/%2/%3")
                      .arg(q.asString(QStringLiteral("Descricao")))
                      .arg(q.asInteger(QStringLiteral("TipoAtalho")))
                      .arg(q.asFloat(QStringLiteral("IDRegistro")));
    // Adding at the limit drops the oldest shortcut ("velho 1") and appends the new one. The new
    // one has type 1 for an individual and 2 for a company, and the client's number as IDRegistro.
    QCOMPARE(linhas, (QStringList{QStringLiteral("velho 2/3/2"), QStringLiteral("velho 3/3/3"),
                                  QStringLiteral("Meu cliente/%1/%2").arg(juridica ? 2 : 1).arg(seq)}));

    tela->SBAlterarClick();
    // The shortcut button is disabled while a change is going on.
    QVERIFY(!tela->SBAtalho->isEnabled());
}

// ---- closing --------------------------------------------------------------------------------------------

void TstClientes::fecharComAlteracaoPendente()
{
    QFETCH(bool, juridica);
    auto tela = abre(juridica);
    tela->btnNovoClick();
    tela->edtNome->setText(QStringLiteral("Pendente"));

    // Cancel keeps the screen open and the insert pending.
    m_dialogos.responde(Resposta::Cancelar);
    QVERIFY(!tela->FormCloseQuery());
    QCOMPARE(tela->tblPessoa.state(), Table::State::Insert);

    // No drops the insert and lets the screen close, with nothing written to either table.
    m_dialogos.responde(Resposta::Nao);
    QVERIFY(tela->FormCloseQuery());
    QCOMPARE(tela->tblPessoa.state(), Table::State::Browse);
    QCOMPARE(tela->tblDetalhe().state(), Table::State::Browse);
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT COUNT(*) FROM Pessoa")).toInt(), 0);
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(detalhe(juridica))).toInt(), 0);

    // Yes saves; a refused save keeps the screen open.
    tela->btnNovoClick();
    // A name of blanks only counts as no name: the save asked for by Yes is refused with its
    // message, and the close with it.
    tela->edtNome->setText(QStringLiteral("   "));
    m_dialogos.responde(Resposta::Sim);
    QVERIFY(!tela->FormCloseQuery());
    QVERIFY(m_dialogos.textos().contains(QStringLiteral("Informe o Nome do Cliente!")));
    tela->edtNome->setText(QStringLiteral("Salvo"));
    m_dialogos.responde(Resposta::Sim);
    // Yes with a name saves both rows and lets the screen close.
    QVERIFY(tela->FormCloseQuery());
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT Nome FROM Pessoa")).toString(), QStringLiteral("Salvo"));
    QCOMPARE(valor(*m_db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(detalhe(juridica))).toInt(), 1);

    // Closing hands the client shown to the next screen.
    tela->FormClose();
    // FormClose puts the client shown into the session's current number and name.
    QCOMPARE(Sessao->PessoaAtual, valor(*m_db, QStringLiteral("SELECT SeqPessoa FROM Pessoa")).toDouble());
    QCOMPARE(Sessao->NomePessoaAtual, QStringLiteral("Salvo"));
}

// ---- order ----------------------------------------------------------------------------------------------

void TstClientes::ordemPorPasta()
{
    // Pastas run against the names: P001 Zeca, P002 Bia, P003 Ari.
    for (const char *n : {"Zeca", "Bia", "Ari"})
        insereCliente(*m_db, false, QString::fromUtf8(n));
    // The screen opens ordered by name; the title and the button's hint say which order is on and
    // which the button switches to.
    auto tela = abre(false);
    QCOMPARE(tela->windowTitle(), QStringLiteral("Tarvex - Cadastro de Pessoa Física ordenado por Nome"));
    QCOMPARE(tela->btnMudaOrdem->toolTip(), QStringLiteral("Ordenar por Pasta"));
    // Bia is chosen first, so the change of order must keep the current row.
    tela->ProcuraNome(QStringLiteral("Bia"));
    tela->btnMudaOrdemClick();
    QCOMPARE(tela->windowTitle(), QStringLiteral("Tarvex - Cadastro de Pessoa Física ordenado por Pasta"));
    QCOMPARE(tela->btnMudaOrdem->toolTip(), QStringLiteral("Ordenar por Nome"));
    QCOMPARE(tela->tblPessoa.asString(QStringLiteral("Nome")), QStringLiteral("Bia"));
    // In folder order Bia (P002) is followed by Ari (P003).
    tela->SBProximoClick();
    QCOMPARE(tela->tblPessoa.asString(QStringLiteral("Nome")), QStringLiteral("Ari"));
    // The name search works in folder order too.
    QCOMPARE(tela->ProcuraNome(QStringLiteral("ze")), QStringLiteral("Zeca"));
    tela->SBProximoClick();
    QCOMPARE(tela->tblPessoa.asString(QStringLiteral("Nome")), QStringLiteral("Bia"));

    tela->btnNovoClick();
    // The order cannot change during an insert. Ignoring re-enables the button and returns to the
    // row shown before, Bia.
    QVERIFY(!tela->btnMudaOrdem->isEnabled());
    tela->SBIgnorarClick();
    QVERIFY(tela->btnMudaOrdem->isEnabled());
    QCOMPARE(tela->tblPessoa.asString(QStringLiteral("Nome")), QStringLiteral("Bia"));
}

// A Pessoa row whose detail row went missing is changed (the save puts the
// row back) and removed like any other.
void TstClientes::clienteSemDetalhe()
{
    QFETCH(bool, juridica);
    // A Pessoa row with no detail row behind it.
    const double seq = insereCliente(*m_db, juridica, QStringLiteral("Incompleto"), false);
    auto tela = abre(juridica);
    tela->SBAlterarClick();
    // The change opens the missing detail row as an insert, and the save writes it.
    QCOMPARE(tela->tblDetalhe().state(), Table::State::Insert);
    digita(*tela, QStringLiteral("Fone1"), QStringLiteral("1234"));
    QVERIFY(tela->SBGravarClick());
    QCOMPARE(conta(*m_db, detalhe(juridica), seq), 1);

    // The detail row is deleted again behind the screen, and vaiPara moves the screen to that
    // client once more.
    m_db->exec(QStringLiteral("DELETE FROM %1").arg(detalhe(juridica)));
    tela->vaiPara({seq});
    m_dialogos.responde(Resposta::Sim);
    tela->btnRemoveClick();
    // The removal still deletes the Pessoa row when there is no detail row to take with it.
    QCOMPARE(conta(*m_db, QStringLiteral("Pessoa"), seq), 0);
}

// ---- the screens the client screens lead to ---------------------------------------------------------------

void TstClientes::outrasTelas()
{
    QFETCH(bool, juridica);
    const double seq = insereCliente(*m_db, juridica, QStringLiteral("Litigante"));
    // A process linked to the client, so there is a process for the client to reach.
    m_db->exec(QStringLiteral("INSERT INTO ProcAux (SeqProcesso, SeqPessoa) VALUES (9, ?)"), {seq});
    auto tela = abre(juridica);
    // Not built yet: disabled, with their hints.
    QVERIFY(!tela->btnProcesso->isEnabled());
    QVERIFY(!tela->btnContaCor->isEnabled());
    QVERIFY(!tela->btnImprimir->isEnabled());
    QCOMPARE(tela->btnProcesso->toolTip(), QStringLiteral("Processos"));
    QCOMPARE(tela->btnContaCor->toolTip(), QStringLiteral("Conta Corrente dos Clientes"));

    for (const QString &n : {kTelaProcessos, kTelaContaCorrente, kTelaRelatorioClientes})
        registraFalsa(n);
    // VerificaTabela re-checks the registered screens and enables the buttons.
    tela->VerificaTabela();
    QVERIFY(tela->btnProcesso->isEnabled());
    QVERIFY(tela->btnContaCor->isEnabled());
    QVERIFY(tela->btnImprimir->isEnabled());

    // While the process screen is open, a client screen opened from it has
    // no way back to processes.
    bool liberadoDentro = true, botaoDentro = true;
    double pessoaDentro = 0;
    // Runs while the process screen is shown. Inside it processes are locked, the session holds
    // this client, and a client screen opened from there has its process button disabled.
    m_dialogos.respondeTela([&](QDialog &) {
        liberadoDentro = Sessao->ProcessosLiberados;
        pessoaDentro = Sessao->PessoaAtual;
        auto aninhada = abre(juridica);
        botaoDentro = aninhada->btnProcesso->isEnabled();
        return int(QDialog::Rejected);
    });
    // The current client is reset first, so its value inside the callback must come from the
    // click.
    Sessao->PessoaAtual = -1;
    tela->btnProcessoClick();
    QVERIFY(!liberadoDentro);
    QVERIFY(!botaoDentro);
    QCOMPARE(pessoaDentro, seq);
    // After the process screen closes, processes are unlocked again, no process is current, and
    // the screen is still on the client.
    QVERIFY(Sessao->ProcessosLiberados);
    QCOMPARE(Sessao->ProcessoAtual, -1.0);
    QCOMPARE(tela->tblPessoa.asFloat(QStringLiteral("SeqPessoa")), seq);

    bool contaDentro = true;
    // The account screen locks the account flag the same way while it is open, and unlocks it
    // after.
    m_dialogos.respondeTela([&](QDialog &) {
        contaDentro = Sessao->ContaCorLiberada;
        return int(QDialog::Rejected);
    });
    tela->btnContaCorClick();
    QVERIFY(!contaDentro);
    QVERIFY(Sessao->ContaCorLiberada);

    // The report launcher is told the kind, the client is in the session.
    QVariant kind;
    // The report screen gets a property telling whether the client is an individual, and the print
    // is marked free in the session.
    m_dialogos.respondeTela([&](QDialog &d) {
        kind = d.property(kPropriedadePessoaFisica);
        return int(QDialog::Rejected);
    });
    tela->SBImprimirClick();
    QCOMPARE(kind.toBool(), !juridica);
    QVERIFY(Sessao->ImpressaoLivre);

    // Each button also needs its flag, and the user's screen right.
    Sessao->ProcessosLiberados = false;
    Sessao->TelaContaCor = false;
    tela->VerificaTabela();
    QVERIFY(!tela->btnProcesso->isEnabled());
    QVERIFY(!tela->btnContaCor->isEnabled());
}

void TstClientes::entradaDosAtalhosEMenu()
{
    const double fisica = insereCliente(*m_db, false, QStringLiteral("Pessoa Um"));
    insereCliente(*m_db, false, QStringLiteral("Pessoa Dois"));
    RegistraTelasClientes();
    double mostrada = 0;
    // Every screen opened through the shortcuts is activated here and the client it shows is
    // recorded; the dialog script records the class name of each screen it shows.
    m_dialogos.respondeTela([&](QDialog &d) {
        auto &tela = static_cast<TFmCliente &>(d);
        tela.FormActivate(); // what showing it does
        mostrada = tela.tblPessoa.asFloat(QStringLiteral("SeqPessoa"));
        return int(QDialog::Rejected);
    });
    // Shortcut type 1 opens the individual screen on the client.
    QVERIFY(AbreAtalho(1, fisica));
    QCOMPARE(m_dialogos.mostrados().last().texto, QStringLiteral("tvx::TfrmPFisica"));
    QCOMPARE(mostrada, fisica);
    // Type 2 is the company screen, where the individual's number is not found.
    QVERIFY(AbreAtalho(2, fisica));
    QCOMPARE(m_dialogos.mostrados().last().texto, QStringLiteral("Registro não encontrado."));

    // Two menu entries, the individual's first.
    const QList<ItemCliente> itens = ItensClientes();
    QCOMPARE(itens.size(), 2);
    Sessao->TelaPessoa = false;
    // With the client screen right off, an ordinary user has no right to the first entry; a
    // supervisor has it to the second.
    QVERIFY(!itens.at(0).direito());
    Sessao->Supervisor = true;
    QVERIFY(itens.at(1).direito());
    // Opening the second entry shows the company screen.
    itens.at(1).abre(nullptr);
    QCOMPARE(m_dialogos.mostrados().last().texto, QStringLiteral("tvx::TfrmPJuridica"));
    RegistraTela(kPessoaFisica.tela, {});
    RegistraTela(kPessoaJuridica.tela, {});
}

int main(int argc, char **argv)
{
    // A QApplication must exist before any widget is built.
    QApplication app(argc, argv);
    TstClientes suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_clientes.moc"
