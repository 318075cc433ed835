// The audit trail viewer, its purge dialog and its report, driven through
// their handlers: the list's order and filters, who may purge and print,
// the purge walking the rows in writing order, its own audit row.
#include "escritorio.h"
#include "fixtures.h"
#include "users/auditoria/fmaudi.h"
#include "users/auditoria/fmdelaudi.h"
#include "users/auditoria/rlaudi.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace tvx;
using namespace tvx::store;
using namespace tvx::test;

namespace {

// Appends one audit row straight into LogTrans, bypassing the viewer, so every test starts from
// known texts, users, moments and TipoTrans values.
void grava(Database &db, const QString &nome, const QDate &data, const QTime &hora, const QString &texto, int tipo)
{
    Table t(db, QStringLiteral("LogTrans"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("Nome"), nome);
    t.setValue(QStringLiteral("Data"), data);
    t.setValue(QStringLiteral("Hora"), hora);
    t.setValue(QStringLiteral("Transacao"), texto);
    t.setValue(QStringLiteral("TipoTrans"), tipo);
    t.post();
}

// Keeps everything from the fourth '|'-separated field of each grid line onward, so for these rows
// the comparisons see only the transaction texts "a" to "f".
QStringList linhas(TFmAudi &tela)
{
    QStringList l;
    for (const QString &linha : LinhasDaGrade(tela.DBGrid1))
        l << linha.section(QLatin1Char('|'), 3);
    return l;
}

} // namespace

class TstAuditoria : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listaEFiltros_data();
    void listaEFiltros();
    void periodoDoMes();
    void quemRemoveEImprime();
    void purga();
    void purgaDesistida_data();
    void purgaDesistida();
    void dialogoDaData();
    void relatorioComoALista();

private:
    // A fresh viewer per call, with FormActivate run as showing the form would, so the list is
    // loaded before any filter is touched.
    std::unique_ptr<TFmAudi> abre()
    {
        auto tela = std::make_unique<TFmAudi>(*m_db);
        tela->FormActivate();
        return tela;
    }

    // Declared before m_escritorio, so it is built first and destroyed last; the office keeps its
    // address and sends every dialog and message through it.
    DialogosRoteiro m_dialogos;
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    // Points into m_escritorio and goes stale once cleanup resets it.
    Database *m_db = nullptr;
};

void TstAuditoria::init()
{
    m_escritorio = std::make_unique<EscritorioDeTeste>(&m_dialogos);
    m_db = &m_escritorio->db();
    // Ana is the supervisor whose session the tests run under; Bruno has no rights, and his name
    // exists only to be filtered by.
    const int ana = GravaUsuario(*m_db, QStringLiteral("Ana"), true);
    GravaUsuario(*m_db, QStringLiteral("Bruno"));
    EntraComo(*m_db, ana);
    // Written in this order (SeqLog); two rows share a moment.
    grava(*m_db, QStringLiteral("Ana"), QDate(2024, 5, 2), QTime(9, 0), QStringLiteral("a"), 4);
    grava(*m_db, QStringLiteral("Bruno"), QDate(2024, 5, 2), QTime(11, 0), QStringLiteral("b"), 1);
    grava(*m_db, QStringLiteral("Ana"), QDate(2024, 5, 2), QTime(11, 0), QStringLiteral("c"), 6);
    grava(*m_db, QStringLiteral("Bruno"), QDate(2024, 5, 10), QTime(8, 0), QStringLiteral("d"), 2);
    grava(*m_db, QStringLiteral("Ana"), QDate(2024, 2, 29), QTime(8, 0), QStringLiteral("e"), 3);
    grava(*m_db, QStringLiteral("Ana"), QDate(2024, 5, 14), QTime(17, 0), QStringLiteral("f"), 5);
}

void TstAuditoria::cleanup()
{
    // Drops the office after each test, so the next test's init starts on a new database and a new
    // dialog script.
    m_escritorio.reset();
}

void TstAuditoria::listaEFiltros_data()
{
    QTest::addColumn<QString>("usuario");
    // 1-based task; 0 leaves the task filter off, and the test selects index tarefa - 1 in
    // cmbProced.
    QTest::addColumn<int>("tarefa");
    QTest::addColumn<QDate>("de");
    QTest::addColumn<QDate>("ate");
    QTest::addColumn<QStringList>("esperado");
    // Traced: f (14/05), d (10/05), then b and c, both at 02/05 11:00 and in writing order, then a
    // (02/05 9:00), then e (29/02).
    QTest::newRow("tudo") << "" << 0 << QDate() << QDate() << QStringList{"f", "d", "b", "c", "a", "e"};
    QTest::newRow("Bruno") << "Bruno" << 0 << QDate() << QDate() << QStringList{"d", "b"};
    // Task 6 matches only "c", the one row written with TipoTrans 6; task 3 with Ana matches only
    // "e".
    QTest::newRow("erros") << "" << 6 << QDate() << QDate() << QStringList{"c"};
    QTest::newRow("Ana, remoções") << "Ana" << 3 << QDate() << QDate() << QStringList{"e"};
    QTest::newRow("de 02 a 10/05") << "" << 0 << QDate(2024, 5, 2) << QDate(2024, 5, 10)
                                   << QStringList{"d", "b", "c", "a"};
    QTest::newRow("início depois do fim") << "" << 0 << QDate(2024, 5, 10) << QDate(2024, 5, 2) << QStringList{};
}

// Newest day first, latest time first, rows of one moment as written.
void TstAuditoria::listaEFiltros()
{
    QFETCH(QString, usuario);
    QFETCH(int, tarefa);
    QFETCH(QDate, de);
    QFETCH(QDate, ate);
    QFETCH(QStringList, esperado);
    auto tela = abre();
    if (!usuario.isEmpty()) {
        tela->rdbSel->click();
        tela->cmbUsuario->setCurrentIndex(tela->cmbUsuario->findText(usuario));
        // QComboBox::setCurrentIndex never emits activated, which only a user's choice fires, so
        // the signal is raised by hand for the viewer's handler.
        emit tela->cmbUsuario->activated(tela->cmbUsuario->currentIndex());
    }
    if (tarefa > 0) {
        tela->rdbProced->click();
        tela->cmbProced->setCurrentIndex(tarefa - 1);
    }
    if (de.isValid()) {
        // The range check goes first; the dates set after it are the ones the filter reads.
        tela->chkDeAte->click();
        tela->tmrInicio->setDate(de);
        tela->tmrFim->setDate(ate);
    }
    QCOMPARE(linhas(*tela), esperado);
    // Both buttons follow whether the filtered list has rows, so the empty range also disables
    // purge and print.
    QCOMPARE(tela->SBExcluir->isEnabled(), !esperado.isEmpty());
    QCOMPARE(tela->SBImprimir->isEnabled(), !esperado.isEmpty());
}

// The month list is of the current year: February of 2024 ends on the 29th.
void TstAuditoria::periodoDoMes()
{
    auto tela = abre();
    // With January at index 0, index 4 is the month the viewer opens on.
    QCOMPARE(tela->cmbMeses->currentIndex(), 4);
    QCOMPARE(tela->cmbMeses->currentText(), QStringLiteral("Maio"));
    tela->chkMes->click();
    // Index 1 is February, and the computed end follows the year's leap day: 29, not 28.
    tela->cmbMeses->setCurrentIndex(1);
    QCOMPARE(tela->Filtro().DataIni, QDate(2024, 2, 1));
    QCOMPARE(tela->Filtro().DataFim, QDate(2024, 2, 29));
    QCOMPARE(linhas(*tela), QStringList{QStringLiteral("e")});
    // Month mode enables the month list and disables the date edits.
    QVERIFY(tela->cmbMeses->isEnabled());
    QVERIFY(!tela->tmrInicio->isEnabled());
}

// Only a supervisor purges; printing needs the print right and no report
// under way.
void TstAuditoria::quemRemoveEImprime()
{
    Sessao->Supervisor = false;
    Sessao->Apagar = Sessao->Imprimir = true;
    auto tela = abre();
    QVERIFY(!tela->SBExcluir->isEnabled());
    QVERIFY(tela->SBImprimir->isEnabled());
    // Even called directly, the purge handler opens nothing for a non-supervisor: not the date
    // dialog, not a message.
    tela->SBExcluirClick();
    QVERIFY(m_dialogos.mostrados().isEmpty());
    Sessao->Imprimir = false;
    // The buttons do not follow the session by themselves; ChecaEstado reads the rights again.
    tela->ChecaEstado();
    QVERIFY(!tela->SBImprimir->isEnabled());
    Sessao->Supervisor = true;
    Sessao->ImpressaoLivre = false;
    tela->ChecaEstado();
    QVERIFY(tela->SBExcluir->isEnabled());
    QVERIFY(!tela->SBImprimir->isEnabled());
}

// Walked in writing order: up to the first row dated after the day, the
// errors aside; then one row says who purged what.
void TstAuditoria::purga()
{
    auto tela = abre();
    // Scripted answer to the date dialog: 02/05/2024 is typed and OK pressed, and the dialog's own
    // result is returned.
    m_dialogos.respondeTela([](QDialog &d) {
        auto &f = static_cast<TFmDelAudi &>(d);
        f.edtDataIni->setText(QStringLiteral("02/05/2024"));
        f.btnOkClick();
        return f.result();
    });
    m_dialogos.responde(Resposta::Sim);
    // Auditing is turned off to show that the purge's own row is written anyway, and the test
    // later checks the flag is left off.
    Sessao->Auditoria = false; // the purge is recorded all the same
    tela->SBExcluirClick();
    // Entry 0 is the date dialog's class name; entry 1 is the confirmation.
    QCOMPARE(m_dialogos.textos().at(1),
             QStringLiteral("Serão removidos todos os registros de Auditoria\r até o dia 02/05/2024. Confirma remoção ?"));
    // "e" (29/02) was written after "d" (10/05): the walk stopped before it.
    QCOMPARE(m_dialogos.textos().last(),
             QStringLiteral("Foram removidos 2 registro(s) de auditoria.\r1 registro(s) até o dia 02/05/2024 ficaram, "
                            "gravados depois de um registro de data posterior."));
    // Trace of the walk: a and b are removed; c, an error, is passed over; d (10/05) stops it, so
    // e (29/02) stays though its day is earlier.
    const QStringList restam = Auditoria(*m_db);
    QCOMPARE(restam, (QStringList{QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f"),
                                  QStringLiteral("Removeu - Auditoria - até 02/05/2024 - 2 registro(s)")}));
    Query quem(*m_db, QStringLiteral("SELECT Nome, TipoTrans FROM LogTrans ORDER BY SeqLog DESC"));
    quem.open();
    QCOMPARE(quem.asString(QStringLiteral("Nome")), QStringLiteral("Ana"));
    // The purge row is written as the session user, with TipoTrans 3, the same task as "e".
    QCOMPARE(quem.asInteger(QStringLiteral("TipoTrans")), 3);
    QVERIFY(!Sessao->Auditoria);
    // The list was read again.
    QCOMPARE(linhas(*tela).size(), 5);
}

void TstAuditoria::purgaDesistida_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("confirma");
    QTest::addColumn<QStringList>("mostrado");
    QTest::newRow("dialogo cancelado") << "" << true << QStringList{"tvx::TFmDelAudi"};
    QTest::newRow("não confirma") << "14/05/2024" << false
                                  << QStringList{"tvx::TFmDelAudi", "Serão removidos todos os registros de Auditoria\r "
                                                                    "até o dia 14/05/2024. Confirma remoção ?"};
}

void TstAuditoria::purgaDesistida()
{
    QFETCH(QString, texto);
    QFETCH(bool, confirma);
    QFETCH(QStringList, mostrado);
    auto tela = abre();
    m_dialogos.respondeTela([texto](QDialog &d) {
        auto &f = static_cast<TFmDelAudi &>(d);
        if (texto.isEmpty()) {
            f.btnCancelaClick();
        } else {
            f.edtDataIni->setText(texto);
            f.btnOkClick();
        }
        return f.result();
    });
    m_dialogos.responde(confirma ? Resposta::Sim : Resposta::Nao);
    // Counted before the click: an unchanged count shows that no rows were removed and no purge
    // row was written.
    const int antes = Auditoria(*m_db).size();
    tela->SBExcluirClick();
    QCOMPARE(m_dialogos.textos(), mostrado);
    QCOMPARE(Auditoria(*m_db).size(), antes);
}

// A day that is no day keeps the dialog open; cancelling gives the blank form.
void TstAuditoria::dialogoDaData()
{
    TFmDelAudi dialogo;
    QString visto;
    m_dialogos.respondeTela([&](QDialog &d) {
        auto &f = static_cast<TFmDelAudi &>(d);
        // FormActivate fills the edit with the default day, captured here before it is
        // overwritten.
        f.FormActivate();
        visto = f.edtDataIni->displayText();
        // 31/02 is not a day, so OK shows "Data Inválida" and the dialog stays open.
        f.edtDataIni->setText(QStringLiteral("31/02/2024"));
        f.btnOkClick();
        if (f.result() == QDialog::Accepted)
            return -1;
        f.edtDataIni->setText(QString());
        // A blank edit must disable OK.
        if (f.btnOk->isEnabled())
            return -2;
        f.edtDataIni->setText(QStringLiteral("01/03/2024"));
        f.btnOkClick();
        return f.result();
    });
    QCOMPARE(dialogo.Executa(), QStringLiteral("01/03/2024"));
    QCOMPARE(visto, QStringLiteral("15/05/2024"));
    QCOMPARE(m_dialogos.textos(), (QStringList{QStringLiteral("tvx::TFmDelAudi"), QStringLiteral("Data Inválida")}));

    m_dialogos.respondeTela([](QDialog &d) {
        static_cast<TFmDelAudi &>(d).btnCancelaClick();
        return d.result();
    });
    // Cancelling makes Executa give kSemData instead of a date text.
    QCOMPARE(dialogo.Executa(), TFmDelAudi::kSemData);
}

void TstAuditoria::relatorioComoALista()
{
    auto tela = abre();
    tela->rdbSel->click();
    tela->cmbUsuario->setCurrentIndex(tela->cmbUsuario->findText(QStringLiteral("Ana")));
    emit tela->cmbUsuario->activated(tela->cmbUsuario->currentIndex());
    // The report is built from the viewer's own filter, here Ana's rows only.
    TFRlAudi rel(*m_db, tela->Filtro());
    QStringList impressas;
    // Report pages print the transaction text in the items named QRDBText13; they are gathered
    // page by page in print order.
    for (const report::Page &p : rel.GeraPaginas().pages)
        for (const report::PageItem *i : p.itemsNamed(QStringLiteral("QRDBText13")))
            impressas << i->text;
    // The report keeps the grid's order, and both hold Ana's rows f, c, a, e.
    QCOMPARE(impressas, linhas(*tela));
    QCOMPARE(impressas, (QStringList{QStringLiteral("f"), QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("e")}));
}

int main(int argc, char **argv)
{
    // The suite creates widgets, so it needs a QApplication, not a QCoreApplication.
    QApplication app(argc, argv);
    TstAuditoria suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_auditoria.moc"
