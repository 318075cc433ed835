// The configuration screen: what a save stores and derives (trimmed office
// name copied to the header line, general settings, audit, session), the
// default index fix-up, the close question, the lock probe, and the sample
// page built from unsaved values.
#include "data/brancos.h"
#include "data/configuracao.h"
#include "catalogs/config/fmconfig.h"
#include "data/dados.h"
#include "ui/dialogos.h"
#include "reports/engine/render.h"
#include "data/inicio.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/query.h"
#include "store/table.h"
#include "testdb.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QRect>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace tvx;
using tvx::test::TestDatabase;

namespace {

// Expected text of the refusal that lockHeldElsewhereRefusesEdit checks while another workstation
// holds the Config row in edit.
const QString kEmUso = QStringLiteral("Registro está sendo utilizado por outro usuário.");
// Expected save-before-leaving question; closeQuestion and hintSwitchAndClosing compare the dialog
// log against this exact string, so a change in the screen's wording must be mirrored here.
const QString kPergunta = QStringLiteral("Deseja salvar as alterações antes de voltar ?");

} // namespace

// Each slot runs against a fresh test database built in init and torn down in cleanup, so no test
// sees another's Config row, audit entries or session flags.
class TstConfig : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void officeNameTrimmedIntoRodape();
    void emptyDefaultIndexBecomesBlank();
    void shortcutLimit_data();
    void shortcutLimit();
    void pollingIntervals_data();
    void pollingIntervals();
    void browseClicksKeepStoredSettings();
    void backupDays_data();
    void backupDays();
    void closeQuestion_data();
    void closeQuestion();
    void logoFromFileAndRemoved();
    void samplePageUsesEditedValues();
    void lockHeldElsewhereRefusesEdit();
    void withoutEditRightNoAlter();
    void hintSwitchAndClosing();
    void fitsTheThreeScreens_data();
    void fitsTheThreeScreens();

private:
    // Owns the test database; workstation() hands out separate connections, which lets
    // lockHeldElsewhereRefusesEdit hold a lock from a second one.
    std::unique_ptr<TestDatabase> m_tdb;
    // The connection shared by the screen under test and every helper read or write.
    std::unique_ptr<store::Database> m_db;
    // Backs the global Dados pointer; cleanup nulls the pointer before resetting this, so the
    // global never points at a freed object.
    std::unique_ptr<TDados> m_dados;
    // Scripted dialog handler: it logs every shown text in textos() and answers with whatever was
    // queued through responde, respondeValor or respondeTela.
    DialogosRoteiro m_dialogos;

    // Writes straight into the Config row, bypassing the screen, to set a test's starting values.
    void gravaConfig(const QVariantMap &valores);
    // Reads a Config column back from the database, so it sees only posted values, never the
    // screen's pending edit.
    QVariant config(const QString &campo);
    // Lists the audit log in write order as "Nome|Transacao|TipoTrans" strings.
    QStringList auditoria();
    // Opens the screen in browse state; the constructor alone may already write, as
    // emptyDefaultIndexBecomesBlank shows.
    std::unique_ptr<TFmConfig> abre();
    // Opens the screen and presses Alterar, which takes the row lock and starts the edit.
    std::unique_ptr<TFmConfig> abreEditando();
};

void TstConfig::init()
{
    // A new database per test keeps audit counts and stored settings independent between rows of
    // data-driven tests.
    m_tdb = std::make_unique<TestDatabase>();
    m_db = m_tdb->workstation();
    instalaDialogos(&m_dialogos);
    // Pins the clock so anything the screen stamps with the current time is repeatable.
    Relogio::fixar(QDateTime(QDate(2024, 5, 15), QTime(10, 30)));
    // The user is cleared before the session's blank values are loaded, and set again below once
    // the defaults are read.
    Sessao->limpaUsuario();
    TtdmBrancos(*m_db).ObtemTodos(*Sessao);
    m_dados = std::make_unique<TDados>(*m_db);
    // The screen reaches the data module through this global, so it must be set before any
    // TFmConfig is built.
    Dados = m_dados.get();
    LeConfiguracao(*m_db, *Sessao); // the row with the office defaults
    // With audit on, every save by this user shows up in auditoria() as "Ana|...".
    Sessao->UsuarioAtual = 1;
    Sessao->NomeUsuario = QStringLiteral("Ana");
    Sessao->Auditoria = true;
    // Supervisor grants the Alterar button; withoutEditRightNoAlter clears it together with Editar
    // to take that right away.
    Sessao->Supervisor = true;
    // Baseline that samplePageUsesEditedValues relies on to see the flag drop during the preview
    // and come back afterwards.
    Sessao->ImpressaoLivre = true;
    // Dialogs raised during setup are forgotten, so each test's textos() holds only its own
    // dialogs.
    m_dialogos.limpa();
}

void TstConfig::cleanup()
{
    // Teardown runs in reverse order of setup: the global goes first, then the data module, then
    // the connection, then the database it lives in.
    Dados = nullptr;
    m_dados.reset();
    m_db.reset();
    m_tdb.reset();
    instalaDialogos(nullptr);
    Relogio::liberar();
    // The session is a global shared by all tests, so the user is cleared and the print flag
    // restored for the next test.
    Sessao->limpaUsuario();
    Sessao->ImpressaoLivre = true;
}

void TstConfig::gravaConfig(const QVariantMap &valores)
{
    // Works on the existing Config row with edit(), never insert(), so it depends on that row
    // already being there.
    store::Table cfg(*m_db, QStringLiteral("Config"));
    cfg.open();
    cfg.edit();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        cfg.setValue(it.key(), it.value());
    // Only post() writes; if it were dropped the screen under test would see the old values.
    cfg.post();
}

QVariant TstConfig::config(const QString &campo)
{
    store::Table cfg(*m_db, QStringLiteral("Config"));
    cfg.open();
    return cfg.value(campo);
}

QStringList TstConfig::auditoria()
{
    // Ordering by SeqLog gives entries in the order they were written, so a test can compare the
    // whole list at once.
    store::Query q(*m_db, QStringLiteral("SELECT Nome, Transacao, TipoTrans FROM LogTrans ORDER BY SeqLog"));
    QStringList out;
    // The first arg call fills %1 and %2 with the two strings and the second fills %3 with the
    // integer, e.g. "Ana|Alterou - Configuração do Sistema|2".
    for (q.open(); !q.eof(); q.next())
        out << QStringLiteral("%1|%2|%3")
                   .arg(q.asString(QStringLiteral("Nome")), q.asString(QStringLiteral("Transacao")))
                   .arg(q.asInteger(QStringLiteral("TipoTrans")));
    return out;
}

std::unique_ptr<TFmConfig> TstConfig::abre()
{
    return std::make_unique<TFmConfig>(*m_db);
}

std::unique_ptr<TFmConfig> TstConfig::abreEditando()
{
    auto tela = abre();
    // Logs rather than fails, so the calling test's own QVERIFY reports the failure while the
    // warning shows which dialog got in the way.
    tela->SBAlterarClick();
    if (!tela->Table1->isEditing())
        qWarning() << "could not start editing:" << m_dialogos.textos();
    return tela;
}

void TstConfig::officeNameTrimmedIntoRodape()
{
    auto tela = abreEditando();
    QVERIFY(tela->Table1->isEditing());
    // Leading and trailing spaces check that the save trims before storing and before copying into
    // Rodape.
    tela->DBEdit6->setText(QStringLiteral("  Silva & Souza Advogados  "));
    tela->DBEdit10->setText(QStringLiteral(" Rua Direita, 10 "));
    QVERIFY(tela->SBGravarClick());

    QCOMPARE(config("NomeCorresp").toString(), QStringLiteral("Silva & Souza Advogados"));
    // Rodape is never typed in here; it gets the trimmed office name on save.
    QCOMPARE(config("Rodape").toString(), QStringLiteral("Silva & Souza Advogados"));
    QCOMPARE(config("EnderCorresp").toString(), QStringLiteral("Rua Direita, 10"));
    // Exactly one entry: a single save writes one audit line, of type 2.
    QCOMPARE(auditoria(), QStringList{QStringLiteral("Ana|Alterou - Configuração do Sistema|2")});
    QVERIFY(!tela->Table1->isEditing());
    QVERIFY(!tela->Modificado());
    // After a save the screen falls back to browse, and its status panel shows the browse text.
    QCOMPARE(tela->textoPainel(0), QStringLiteral("Consultando ..."));
    QCOMPARE(tela->mmoNome->toPlainText(), QStringLiteral("Silva & Souza Advogados"));
    QVERIFY(m_dialogos.textos().isEmpty());
}

void TstConfig::emptyDefaultIndexBecomesBlank()
{
    // A null default index is the case the screen has to repair when it opens.
    gravaConfig({{QStringLiteral("IndiceDefault"), QVariant()}});
    QVERIFY(config("IndiceDefault").isNull());
    {
        auto tela = abre();
        // Merely building the screen replaced the null with the session's blank index value.
        QVERIFY(!config("IndiceDefault").isNull());
        QCOMPARE(config("IndiceDefault").toDouble(), Sessao->BrancoIndice);
        // The lookup shows the blank entry as selected (index not -1) but with no visible text.
        QCOMPARE(tela->DBLookupComboBox3->currentText().trimmed(), QString());
        QVERIFY(tela->DBLookupComboBox3->currentIndex() >= 0);
    }
    // The repair made at opening is audited like any user save.
    QCOMPARE(auditoria(), QStringList{QStringLiteral("Ana|Alterou - Configuração do Sistema|2")});
    // A second opening finds the index set and writes nothing.
    abre();
    QCOMPARE(auditoria().size(), 1);
}

void TstConfig::shortcutLimit_data()
{
    QTest::addColumn<int>("guardado");
    QTest::addColumn<QString>("clicado");
    // Holds the objectName of the one button expected to be checked.
    QTest::addColumn<QString>("marcadoAntes"); // the button checked on opening, empty for none
    QTest::addColumn<int>("esperado");

    QTest::newRow("25 chosen") << 10 << "rdb25" << "rdb10" << 25;
    QTest::newRow("0 switches shortcuts off") << 10 << "rdb0" << "rdb10" << 0;
    // A stored 7 matches no button, so none is checked, and saving without a choice writes 25.
    QTest::newRow("stored 7 shows none, saved as 25") << 7 << "" << "" << 25;
    QTest::newRow("stored 15 kept") << 15 << "" << "rdb15" << 15;
}

void TstConfig::shortcutLimit()
{
    QFETCH(int, guardado);
    QFETCH(QString, clicado);
    QFETCH(QString, marcadoAntes);
    QFETCH(int, esperado);
    gravaConfig({{QStringLiteral("NumeroAtalho"), guardado}});

    auto tela = abreEditando();
    QStringList marcados;
    // Collects every checked button, which also catches a case where more than one is checked.
    for (QRadioButton *b : {tela->rdb0, tela->rdb5, tela->rdb10, tela->rdb15, tela->rdb20, tela->rdb25})
        if (b->isChecked())
            marcados << b->objectName();
    QCOMPARE(marcados, marcadoAntes.isEmpty() ? QStringList() : QStringList{marcadoAntes});

    if (!clicado.isEmpty())
        tela->findChild<QRadioButton *>(clicado)->click();
    // The session limit is captured before the save to show the save does not touch it.
    const int emUso = Sessao->LimiteAtalhos;
    QVERIFY(tela->SBGravarClick());
    QCOMPARE(config("NumeroAtalho").toInt(), esperado);
    QCOMPARE(Sessao->LimiteAtalhos, emUso); // the limit in use changes at the next login
    LeConfiguracao(*m_db, *Sessao);         // as the login does
    QCOMPARE(Sessao->LimiteAtalhos, esperado);
}

void TstConfig::pollingIntervals_data()
{
    QTest::addColumn<bool>("agenda"); // else the mail polling
    QTest::addColumn<bool>("ver");
    QTest::addColumn<int>("posicao");
    QTest::addColumn<int>("esperado");

    QTest::newRow("agenda at 12") << true << true << 12 << 12;
    QTest::newRow("agenda off, bar at 12") << true << false << 12 << 0;
    QTest::newRow("mail at 59") << false << true << 59 << 59;
    QTest::newRow("mail off, bar at 30") << false << false << 30 << 0;
}

void TstConfig::pollingIntervals()
{
    QFETCH(bool, agenda);
    QFETCH(bool, ver);
    QFETCH(int, posicao);
    QFETCH(int, esperado);
    // Start from the opposite choice so the click is a real change.
    gravaConfig({{QStringLiteral("TempoAgenda"), ver ? 0 : 5}, {QStringLiteral("TempoCorreio"), ver ? 0 : 5}});

    auto tela = abreEditando();
    // agenda picks which pair of slider and radio buttons is tested; the other pair is left alone.
    QSlider *barra = agenda ? tela->trbAgenda : tela->trbCorreio;
    QRadioButton *botao = agenda ? (ver ? tela->rdbVerAgenda : tela->rdbNaoVerAgenda)
                                 : (ver ? tela->rdbVerCorreio : tela->rdbNaoVerCorreio);
    botao->click();
    // The slider is enabled only while the setting is switched on.
    QCOMPARE(barra->isEnabled(), ver);
    barra->setValue(posicao);
    QVERIFY(tela->Modificado());
    // The panel beside the slider echoes its position, e.g. posicao 12 shows "12", and is empty
    // when switched off.
    QCOMPARE((agenda ? tela->Panel12 : tela->Panel11)->text(), ver ? QString::number(posicao) : QString());
    const int emUso = agenda ? Sessao->TempoAgenda : Sessao->TempoCorreio;
    QVERIFY(tela->SBGravarClick());

    const QString campo = agenda ? QStringLiteral("TempoAgenda") : QStringLiteral("TempoCorreio");
    QCOMPARE(config(campo).toInt(), esperado);
    // The period in use stays until the next login, which reads the new one.
    QCOMPARE(agenda ? Sessao->TempoAgenda : Sessao->TempoCorreio, emUso);
    LeConfiguracao(*m_db, *Sessao);
    QCOMPARE(agenda ? Sessao->TempoAgenda : Sessao->TempoCorreio, esperado);
}

void TstConfig::browseClicksKeepStoredSettings()
{
    // Agenda at 20 and shortcuts at 5 are stored so the later clicks have something to revert to.
    gravaConfig({{QStringLiteral("TempoAgenda"), 20}, {QStringLiteral("NumeroAtalho"), 5}});
    auto tela = abre();
    QVERIFY(tela->rdbVerAgenda->isChecked());
    QCOMPARE(tela->trbAgenda->value(), 20);
    // In browse state the slider stays disabled even when the setting is on.
    QVERIFY(!tela->trbAgenda->isEnabled());

    tela->rdbNaoVerAgenda->click();
    tela->rdb25->click();
    tela->rdbBackNao->click();
    // Clicks made while browsing are undone, and the buttons go back to the stored state.
    QVERIFY(tela->rdbVerAgenda->isChecked());
    QVERIFY(tela->rdb5->isChecked());
    QVERIFY(tela->rdbBackSim->isChecked());
    QVERIFY(!tela->Modificado());
    // With nothing modified, closing is allowed without asking anything.
    QVERIFY(tela->FormCloseQuery());
    QVERIFY(m_dialogos.textos().isEmpty()); // nothing to ask about
}

void TstConfig::backupDays_data()
{
    QTest::addColumn<bool>("lembrar");
    QTest::addColumn<QString>("dias");
    QTest::addColumn<int>("esperado");
    QTest::addColumn<bool>("mostraNao");

    // Days are kept only with the reminder on and a positive count; empty or 0 text saves 0, and
    // the screen then shows Não.
    QTest::newRow("every 30 days") << true << "30" << 30 << false;
    QTest::newRow("empty with reminder") << true << "" << 0 << true;
    QTest::newRow("zero with reminder") << true << "0" << 0 << true;
    // Without the reminder the typed 45 is ignored and 0 is saved.
    QTest::newRow("no reminder") << false << "45" << 0 << true;
}

void TstConfig::backupDays()
{
    QFETCH(bool, lembrar);
    QFETCH(QString, dias);
    QFETCH(int, esperado);
    QFETCH(bool, mostraNao);
    // Start from the opposite reminder choice so the click below is a real change.
    gravaConfig({{QStringLiteral("DiasBackup"), lembrar ? 0 : 7}});

    auto tela = abreEditando();
    (lembrar ? tela->rdbBackSim : tela->rdbBackNao)->click();
    // The days field can be typed in only while the reminder is on.
    QCOMPARE(tela->edtBack->isEnabled(), lembrar);
    tela->edtBack->setText(dias);
    QVERIFY(tela->SBGravarClick());
    QCOMPARE(config("DiasBackup").toInt(), esperado);
    QCOMPARE(tela->rdbBackNao->isChecked(), mostraNao);
}

void TstConfig::closeQuestion_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("fecha");
    QTest::addColumn<QString>("nomeGuardado");
    QTest::addColumn<bool>("negritoGuardado");

    // Sim saves both the name and the bold toggle, so RodapeNegrito ends false after the
    // unchecking click.
    QTest::newRow("Sim saves") << int(Resposta::Sim) << true << "Novo Nome" << false;
    // Não and Cancelar leave the row as opened; the expected empty name means the edit never
    // reached the database.
    QTest::newRow("Não discards") << int(Resposta::Nao) << true << "" << true;
    QTest::newRow("Cancelar stays") << int(Resposta::Cancelar) << false << "" << true;
}

void TstConfig::closeQuestion()
{
    QFETCH(int, resposta);
    QFETCH(bool, fecha);
    QFETCH(QString, nomeGuardado);
    QFETCH(bool, negritoGuardado);

    auto tela = abreEditando();
    // Only a tool-bar change marks the screen as modified.
    QVERIFY(tela->btnNegrito->isChecked());
    tela->btnNegrito->click();
    QVERIFY(tela->Modificado());
    // Typed after the toolbar click, so the question below covers both the field change and the
    // toolbar change.
    tela->DBEdit6->setText(QStringLiteral("Novo Nome"));

    // Clears earlier dialogs and queues the answer for the single question FormCloseQuery is
    // expected to raise.
    m_dialogos.limpa();
    m_dialogos.responde(Resposta(resposta));
    QCOMPARE(tela->FormCloseQuery(), fecha);
    QCOMPARE(m_dialogos.textos(), QStringList{kPergunta});
    QCOMPARE(config("NomeCorresp").toString(), nomeGuardado);
    QCOMPARE(config("RodapeNegrito").toBool(), negritoGuardado);
    // The edit ends on Sim and Não, and goes on only on Cancelar.
    QCOMPARE(tela->Table1->isEditing(), !fecha);
    if (!fecha) {
        QVERIFY(tela->Modificado());
        QCOMPARE(tela->DBEdit6->text(), QStringLiteral("Novo Nome"));
    }
}

void TstConfig::logoFromFileAndRemoved()
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("logo.png"));
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    // A real 40x20 image file, so the stored bytes can later be decoded and their size checked.
    QVERIFY(img.save(arquivo));

    auto tela = abreEditando();
    QVERIFY(!tela->btnNenhumLogo->isEnabled()); // nothing to remove yet
    // Queues the file path as the picker's answer before the button opens the picker.
    m_dialogos.respondeValor(arquivo);
    tela->btnInslogoClick();
    // The picture box starts in the data directory, beside the database.
    QCOMPARE(m_dialogos.ultimaPasta(), ObtemAliasPath(*m_db));
    // On SQLite the database path is a file, so its folder must be the one the picker started in.
    if (m_db->engine() == store::Engine::SQLite)
        QCOMPARE(QDir(m_dialogos.ultimaPasta()), QFileInfo(m_db->info().path).absoluteDir());
    QVERIFY(tela->btnNenhumLogo->isEnabled());
    QVERIFY(tela->Modificado());
    QVERIFY(tela->SBGravarClick());
    // The logo is stored as image bytes that decode back to the original 40x20 size.
    QCOMPARE(QImage::fromData(config("Logotipo").toByteArray()).size(), QSize(40, 20));

    // A second edit, after the save, is needed to remove the logo.
    tela->SBAlterarClick();
    QVERIFY(tela->btnNenhumLogo->isEnabled());
    tela->btnNenhumLogoClick();
    QVERIFY(!tela->btnNenhumLogo->isEnabled());
    QVERIFY(tela->SBGravarClick());
    // Removing the logo leaves the column empty, not just hidden.
    QVERIFY(config("Logotipo").toByteArray().isEmpty());
}

void TstConfig::samplePageUsesEditedValues()
{
    // Old shared values that the sample must not overwrite.
    gravaConfig({{QStringLiteral("NomeCorresp"), QStringLiteral("Escritório Antigo")},
                 {QStringLiteral("Rodape"), QStringLiteral("Escritório Antigo")},
                 {QStringLiteral("Cabec"), QStringLiteral("Linha antiga")}});
    // Another workstation's sample, which this one must not overwrite.
    {
        store::Table c2(*m_db, QStringLiteral("Config2"));
        c2.open();
        c2.insert();
        c2.setValue(QStringLiteral("Rodape"), QStringLiteral("Outro Escritório"));
        c2.post();
    }

    auto tela = abreEditando();
    tela->DBEdit6->setText(QStringLiteral("  Escritório Novo  "));
    tela->DBEdit10->setText(QStringLiteral("Av. Brasil, 100"));
    tela->DBEdit11->setText(QStringLiteral("Santos"));
    tela->DBEdit4->setText(QStringLiteral("3222-1000"));
    tela->DBEdit3->setText(QStringLiteral("13"));
    tela->mmoCabec->setPlainText(QStringLiteral("Advocacia Cível\nDesde 1990"));
    tela->btnNegrito->click();   // first line no longer bold
    tela->btnDireita->click();   // and right aligned
    // Switches the toolbar to the further lines, so the italic click applies to them and not to
    // the first line.
    tela->rdbOutraslinhas->click();
    tela->btnItalico2->click();  // further lines italic

    report::PageModel modelo;
    bool livreDurante = true;
    // Receives the modal dialog, copies its page model, notes ImpressaoLivre while it is open and
    // returns Rejected to close it.
    m_dialogos.respondeTela([&](QDialog &d) {
        if (auto *p = qobject_cast<report::PreviewDialog *>(&d))
            modelo = p->model();
        livreDurante = Sessao->ImpressaoLivre;
        return int(QDialog::Rejected);
    });
    tela->btnAmostraClick();

    // For a shown window the dialog log holds its class name rather than a message.
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("tvx::report::PreviewDialog")});
    // ImpressaoLivre is false while the preview is open and set back once it closes.
    QVERIFY(!livreDurante);
    QVERIFY(Sessao->ImpressaoLivre);
    QCOMPARE(modelo.pageCount(), 1);
    const report::Page &pg = modelo.pages.first();
    QVERIFY(pg.item(QStringLiteral("qrdEmpresa")));
    // The sample uses the trimmed unsaved name, not the stored "Escritório Antigo".
    QCOMPARE(pg.item(QStringLiteral("qrdEmpresa"))->text, QStringLiteral("Escritório Novo"));
    QVERIFY(!pg.item(QStringLiteral("qrdEmpresa"))->font.bold());
    QVERIFY(pg.item(QStringLiteral("qrdEmpresa"))->alignment & Qt::AlignRight);
    QCOMPARE(pg.item(QStringLiteral("qrdcabec"))->text, QStringLiteral("Advocacia Cível\nDesde 1990"));
    QVERIFY(pg.item(QStringLiteral("qrdcabec"))->font.italic());
    // Footer lines are compared verbatim, spaces included, so any change in how empty fields are
    // joined shows up here.
    QCOMPARE(pg.item(QStringLiteral("qrlRodape"))->text, QStringLiteral("Av. Brasil, 100 - Santos -  - "));
    QCOMPARE(pg.item(QStringLiteral("qrlRodape2"))->text, QStringLiteral("Fone: 13   3222-1000     "));

    // Nothing shared was written and the edit goes on.
    QCOMPARE(config("NomeCorresp").toString(), QStringLiteral("Escritório Antigo"));
    QCOMPARE(config("Cabec").toString(), QStringLiteral("Linha antiga"));
    // Config2 still has one row holding the other workstation's text.
    store::Query q(*m_db, QStringLiteral("SELECT Rodape FROM Config2"));
    q.open();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.asString(QStringLiteral("Rodape")), QStringLiteral("Outro Escritório"));
    // Building the sample neither posts nor cancels the edit.
    QVERIFY(tela->Table1->isEditing());
    QVERIFY(tela->btnAmostra->isEnabled());
}

void TstConfig::lockHeldElsewhereRefusesEdit()
{
    // A second connection puts the Config row in edit, holding its lock while the screen tries to
    // edit.
    auto outra = m_tdb->workstation();
    store::Table cfg(*outra, QStringLiteral("Config"));
    cfg.open();
    cfg.edit();

    auto tela = abre();
    tela->SBAlterarClick();
    // A single refusal message and no edit: the table stays in browse state.
    QCOMPARE(m_dialogos.textos(), QStringList{kEmUso});
    QCOMPARE(tela->Table1->state(), store::Table::State::Browse);
    QVERIFY(tela->SBAlterar->isEnabled());
    QVERIFY(!tela->SBGravar->isEnabled());
    // Edit-only controls stay disabled after the refusal.
    QVERIFY(!tela->btnNegrito->isEnabled());
    // Releasing the lock lets the same button succeed on the next try.
    cfg.cancel();

    m_dialogos.limpa();
    tela->SBAlterarClick();
    QVERIFY(tela->Table1->isEditing());
    QVERIFY(m_dialogos.textos().isEmpty());
}

void TstConfig::withoutEditRightNoAlter()
{
    Sessao->Supervisor = false;
    // Without the supervisor flag, Editar alone decides whether Alterar is offered.
    Sessao->Editar = false;
    auto tela = abre();
    QVERIFY(!tela->SBAlterar->isEnabled());
    Sessao->Editar = true;
    // The button state is worked out again only when ChecaEstado runs, not when the session flag
    // changes.
    tela->ChecaEstado();
    QVERIFY(tela->SBAlterar->isEnabled());
}

void TstConfig::hintSwitchAndClosing()
{
    Sessao->DicaVisivel = false;
    auto tela = abre();
    // Visibility is checked only once the window is shown.
    tela->show();
    QVERIFY(!tela->mmoDica->isVisible());
    // The hint switch changes the global session flag as well as the memo.
    tela->SBDicaClick();
    QVERIFY(Sessao->DicaVisivel);
    QVERIFY(tela->mmoDica->isVisible());

    // Browsing without changes closes at once; editing asks first.
    tela->SBAlterarClick();
    m_dialogos.limpa();
    // Cancelar keeps the window open while editing.
    m_dialogos.responde(Resposta::Cancelar);
    tela->SBVoltarClick();
    QVERIFY(tela->isVisible());
    QCOMPARE(m_dialogos.textos(), QStringList{kPergunta});
    // Ignorar drops the edit, so the next Voltar closes without asking.
    tela->SBIgnorarClick();
    m_dialogos.limpa();
    tela->SBVoltarClick();
    QVERIFY(!tela->isVisible());
    QVERIFY(m_dialogos.textos().isEmpty());
}

void TstConfig::fitsTheThreeScreens_data()
{
    QTest::addColumn<QRect>("area");
    // Work areas in logical units; the screen must fit each one.
    QTest::newRow("1366x768") << QRect(0, 0, 1366, 728);
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1040);
    QTest::newRow("3840x2160@2") << QRect(0, 0, 1920, 1080); // Qt's units at a device pixel ratio of 2
}

// The window, title bar included, stays on the screen with room for its
// layout, and no text is larger than the desktop's.
void TstConfig::fitsTheThreeScreens()
{
    QFETCH(QRect, area);
    auto tela = abre();
    tela->reposiciona(area);
    // The whole frame must lie within the area, not only the client part.
    QVERIFY(area.contains(tela->geometry()));
    QVERIFY(tela->geometry().top() >= area.top());
    QVERIFY(tela->width() >= tela->minimumSizeHint().width());
    QVERIFY(tela->height() >= tela->minimumSizeHint().height());
    // Font size that every widget outside the two header samples must keep.
    const qreal desktop = QApplication::font().pointSizeF();
    for (QWidget *w : tela->findChildren<QWidget *>())
        if (w != tela->mmoNome && w != tela->mmoCabec && !tela->mmoNome->isAncestorOf(w)
            && !tela->mmoCabec->isAncestorOf(w)) // the header samples show the report's fonts
            QVERIFY2(w->font().pointSizeF() == desktop, qPrintable(w->objectName()));
    QVERIFY(tela->DBEdit13->maximumWidth() < tela->DBEdit6->minimumWidth() * 2); // CEP by its content
}

int main(int argc, char **argv)
{
    // main builds the QApplication itself because the screen needs widgets; runOnEngines then runs
    // the suite with the command line passed on.
    QApplication app(argc, argv);
    TstConfig suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_config.moc"
