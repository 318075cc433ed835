// The nine catalog screens, driven through their handlers: names (unique,
// trimmed, not empty), locks held by another workstation, removal rules and
// their messages, the audit trail, rights, the blank rows, engine refusals,
// closing with pending changes and the printed lists.
#include "data/brancos.h"
#include "data/inicio.h"
#include "catalogs/catalogos/catalogos.h"
#include "catalogs/catalogos/menu.h"
#include "catalogs/catalogos/relcatalogos.h"
#include "data/dados.h"
#include "ui/dialogos.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/query.h"
#include "testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <map>

using namespace tvx;
using namespace tvx::store;
using tvx::test::TestDatabase;

namespace {

using Fabrica = std::function<std::unique_ptr<TFmCatalogo>(Database &)>;

// Builds a factory that makes the given screen on a database, so all nine screens can be made
// through one map.
template <typename Tela> Fabrica fabrica()
{
    return [](Database &db) { return std::make_unique<Tela>(db); };
}

const std::map<QString, Fabrica> &telas()
{
    // Built once. std::map orders the entries by name, so the data rows come in alphabetical
    // order.
    static const std::map<QString, Fabrica> t{
        {QStringLiteral("TFmAssuntos"), fabrica<TFmAssuntos>()},   {QStringLiteral("TFmNatureza"), fabrica<TFmNatureza>()},
        {QStringLiteral("TFmRito"), fabrica<TFmRito>()},           {QStringLiteral("TFmVara"), fabrica<TFmVara>()},
        {QStringLiteral("TFmProced"), fabrica<TFmProced>()},       {QStringLiteral("TFmArea"), fabrica<TFmArea>()},
        {QStringLiteral("TFmForum"), fabrica<TFmForum>()},         {QStringLiteral("TFmAdvContra"), fabrica<TFmAdvContra>()},
        {QStringLiteral("TFmPContra"), fabrica<TFmPContra>()},
    };
    return t;
}

// Gives each screen one data row, named after the screen.
void umaLinhaPorTela()
{
    QTest::addColumn<QString>("tela");
    for (const auto &[nome, f] : telas())
        QTest::newRow(qPrintable(nome)) << nome;
}

// Types a name where the user would: the grid's in-place editor or DBEdit1.
void digita(TFmCatalogo &tela, const QString &nome)
{
    // Grid screens take typing in edtDescricao. Any other screen is treated as a form screen with
    // DBEdit1.
    if (auto *g = qobject_cast<TFmCatalogoGrade *>(&tela))
        g->edtDescricao->setText(nome);
    else
        qobject_cast<TFmCatalogoFicha *>(&tela)->DBEdit1->setText(nome);
}

// New, type and Save, the same handlers a user would click. If the save is refused, the table
// stays in Insert.
void adiciona(TFmCatalogo &tela, const QString &nome)
{
    tela.SBNovoClick();
    digita(tela, nome);
    tela.SBGravarClick();
}

// Walks the screen's own table from the first row. When the name is found it returns true and
// leaves the cursor on that row. The last line checks the row the table still points at once eof
// is reached.
bool vaiPara(TFmCatalogo &tela, const QString &nome)
{
    Table &t = tela.tabela();
    for (t.first(); !t.eof(); t.next())
        if (t.asString(tela.descricao().campoNome) == nome)
            return true;
    return t.asString(tela.descricao().campoNome) == nome;
}

QStringList nomes(Database &db, const Catalogo &c)
{
    // Reads the database directly, not the screen, ordered by key. Names that are empty after
    // trimming are skipped, which keeps the blank row out of the list.
    Query q(db, QStringLiteral("SELECT %1 AS n FROM %2 ORDER BY %3").arg(c.campoNome, c.tabela, c.chave));
    QStringList out;
    for (q.open(); !q.eof(); q.next())
        if (!q.asString(QStringLiteral("n")).trimmed().isEmpty())
            out << q.asString(QStringLiteral("n"));
    return out;
}

QStringList auditoria(Database &db)
{
    // Returns every logged transaction text in SeqLog order.
    Query q(db, QStringLiteral("SELECT Transacao, TipoTrans FROM LogTrans ORDER BY SeqLog"));
    QStringList out;
    for (q.open(); !q.eof(); q.next())
        out << q.asString(QStringLiteral("Transacao"));
    return out;
}

// Writes straight through the store, bypassing the screen. remocaoDeItemEmUso shows that rows
// written this way leave no audit line.
int insere(Database &db, const Catalogo &c, const QString &nome)
{
    Table t(db, c.tabela);
    t.open();
    t.append();
    t.setValue(c.campoNome, nome);
    t.post();
    return t.asInteger(c.chave);
}

} // namespace

// Each test runs on a fresh test database with a workstation connection, a global Dados, an
// installed recorder and a clock fixed at 15/05/2024 10:30.
class TstCatalogos : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void nomesUnicosAparadosPreenchidos_data() { umaLinhaPorTela(); }
    void nomesUnicosAparadosPreenchidos();
    void travaDeOutraEstacao_data() { umaLinhaPorTela(); }
    void travaDeOutraEstacao();
    void remocaoDeItemEmUso_data() { umaLinhaPorTela(); }
    void remocaoDeItemEmUso();
    void linhaBrancaForaDaLista_data() { umaLinhaPorTela(); }
    void linhaBrancaForaDaLista();
    void selecaoSegueLinhaGravada_data() { umaLinhaPorTela(); }
    void selecaoSegueLinhaGravada();
    void direitos_data() { umaLinhaPorTela(); }
    void direitos();
    void recusaDoMotorComMensagemPropria_data() { umaLinhaPorTela(); }
    void recusaDoMotorComMensagemPropria();
    void fecharComAlteracaoPendente_data() { umaLinhaPorTela(); }
    void fecharComAlteracaoPendente();

    void janelasNasTresTelas_data();
    void janelasNasTresTelas();
    void areaDeUmUsuarioNaoERemovida();
    void gradeTrocaDeLinhaDuranteEdicao();
    void selecaoSegueLinhaDigitada();
    void fichaNaoCresceAoEditar();
    void bancoNovoSemAvisos();
    void fichaNovoRegistroTomaPadroesDaConfiguracao();
    void impressaoEscolheDestino();
    void relacaoDeAssuntos();
    void relacaoDeForunsCompoeCidade();
    void menuAbreCadaTelaComSeuDireito();

private:
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TDados> m_dados;
    DialogosRoteiro m_dialogos;

    // Builds a screen by its class name and activates it, as showing it would.
    std::unique_ptr<TFmCatalogo> abre(const QString &tela);
};

void TstCatalogos::init()
{
    m_tdb = std::make_unique<TestDatabase>();
    m_db = m_tdb->workstation();
    instalaDialogos(&m_dialogos);
    // The clock is fixed so that logged times and dates are stable.
    Relogio::fixar(QDateTime(QDate(2024, 5, 15), QTime(10, 30)));
    Sessao->limpaUsuario();
    // The blank rows' keys are read into the session before Dados is built.
    TtdmBrancos(*m_db).ObtemTodos(*Sessao);
    m_dados = std::make_unique<TDados>(*m_db);
    Dados = m_dados.get();
    // Logs in as user 1, "Ana", with auditing and every right on and printing free.
    Sessao->UsuarioAtual = 1;
    Sessao->NomeUsuario = QStringLiteral("Ana");
    Sessao->Auditoria = true;
    Sessao->Editar = Sessao->Adicionar = Sessao->Apagar = Sessao->Imprimir = true;
    Sessao->ImpressaoLivre = true;
    m_dialogos.limpa();
}

void TstCatalogos::cleanup()
{
    // Teardown runs in reverse order: Dados is cleared before the database it uses, and the
    // recorder and clock are released last.
    m_dados.reset();
    Dados = nullptr;
    m_db.reset();
    m_tdb.reset();
    instalaDialogos(nullptr);
    Relogio::liberar();
    Sessao->limpaUsuario();
}

std::unique_ptr<TFmCatalogo> TstCatalogos::abre(const QString &tela)
{
    // at() throws on an unknown name instead of building nothing.
    auto t = telas().at(tela)(*m_db);
    t->FormActivate();
    return t;
}

// ---- shared behaviour ------------------------------------------------------------

void TstCatalogos::nomesUnicosAparadosPreenchidos()
{
    QFETCH(QString, tela);
    auto fm = abre(tela);
    const Catalogo &c = fm->descricao();

    adiciona(*fm, QStringLiteral("Cível"));
    // Browse with no message means the save went through.
    QCOMPARE(fm->tabela().state(), Table::State::Browse);
    QCOMPARE(m_dialogos.textos(), QStringList());

    // Exact case: the same name is refused, another case is a new name.
    adiciona(*fm, QStringLiteral("Cível"));
    QCOMPARE(m_dialogos.textos(), QStringList{c.msgDuplicado});
    QCOMPARE(fm->tabela().state(), Table::State::Insert);
    fm->SBIgnorarClick();
    // A lower-case variant is accepted as a new name, and "  Penal  " is stored trimmed as
    // "Penal".
    adiciona(*fm, QStringLiteral("cível"));
    adiciona(*fm, QStringLiteral("  Penal  "));
    QCOMPARE(nomes(*m_db, c), (QStringList{QStringLiteral("Cível"), QStringLiteral("cível"), QStringLiteral("Penal")}));

    m_dialogos.limpa();
    // A name of blanks only gets the empty-name message.
    adiciona(*fm, QStringLiteral("   "));
    QCOMPARE(m_dialogos.textos(), QStringList{c.msgVazio});
    QCOMPARE(fm->tabela().state(), Table::State::Insert);
    fm->SBIgnorarClick();

    // A record saved with its own name is no duplicate of itself.
    QVERIFY(vaiPara(*fm, QStringLiteral("Penal")));
    fm->SBAlterarClick();
    QCOMPARE(fm->tabela().state(), Table::State::Edit);
    QCOMPARE(fm->textoPainel(0), QStringLiteral("Alterando ..."));
    fm->SBGravarClick();
    QCOMPARE(fm->tabela().state(), Table::State::Browse);
    // The only text is still the empty-name message from before, so saving a row under its own
    // name raised nothing.
    QCOMPARE(m_dialogos.textos(), QStringList{c.msgVazio});

    // Only the four successful saves are logged; the refused attempts write nothing.
    QCOMPARE(auditoria(*m_db), (QStringList{QStringLiteral("Adicionou - ") + c.prefixoLog + QStringLiteral("Cível"),
                                            QStringLiteral("Adicionou - ") + c.prefixoLog + QStringLiteral("cível"),
                                            QStringLiteral("Adicionou - ") + c.prefixoLog + QStringLiteral("Penal"),
                                            QStringLiteral("Alterou - ") + c.prefixoLog + QStringLiteral("Penal")}));
}

void TstCatalogos::travaDeOutraEstacao()
{
    QFETCH(QString, tela);
    const Catalogo &c = telas().at(tela)(*m_db)->descricao();
    const int id = insere(*m_db, c, QStringLiteral("Central"));
    // The second workstation edits the row, holding it against this one.
    auto outra = m_tdb->workstation();
    Table dela(*outra, c.tabela);
    dela.open();
    QVERIFY(dela.gotoKey({id}));
    dela.edit();

    auto fm = abre(tela);
    QVERIFY(vaiPara(*fm, QStringLiteral("Central")));
    fm->SBAlterarClick();
    // The change is refused before the table leaves Browse.
    QCOMPARE(fm->tabela().state(), Table::State::Browse);
    m_dialogos.responde(Resposta::Sim);
    fm->SBExcluirClick();
    const QString emUso = QStringLiteral("Registro está sendo utilizado por outro usuário.");
    // Delete asks its question first and then meets the same lock, giving three texts in this
    // order.
    QCOMPARE(m_dialogos.textos(), (QStringList{emUso, QStringLiteral("Confirma remoção do registro ?"), emUso}));
    QCOMPARE(nomes(*m_db, c), QStringList{QStringLiteral("Central")});

    // Once the other workstation lets go, the change goes through.
    dela.cancel();
    fm->SBAlterarClick();
    QCOMPARE(fm->tabela().state(), Table::State::Edit);
}

void TstCatalogos::remocaoDeItemEmUso()
{
    QFETCH(QString, tela);
    const Catalogo &c = telas().at(tela)(*m_db)->descricao();
    const int usado = insere(*m_db, c, QStringLiteral("Usado"));
    insere(*m_db, c, QStringLiteral("Livre"));
    // Procedures are used by progress entries, every other catalog by processes.
    if (c.colunaProcesso.isEmpty()) {
        Table agenda(*m_db, QStringLiteral("Agenda"));
        agenda.open();
        agenda.append();
        agenda.setValue(QStringLiteral("SeqProcesso"), 1);
        agenda.setValue(QStringLiteral("SeqProcedi"), usado);
        agenda.post();
    } else {
        Table processo(*m_db, QStringLiteral("Processo"));
        processo.open();
        processo.append();
        processo.setValue(QStringLiteral("SeqProcesso"), 1);
        processo.setValue(QStringLiteral("NroProcesso"), QStringLiteral("100/2024"));
        processo.setValue(c.colunaProcesso, usado);
        processo.post();
    }

    auto fm = abre(tela);
    QVERIFY(vaiPara(*fm, QStringLiteral("Usado")));
    m_dialogos.responde(Resposta::Sim);
    fm->SBExcluirClick();
    // After Yes, the removal is refused with the catalog's in-use message.
    QCOMPARE(m_dialogos.textos(), (QStringList{QStringLiteral("Confirma remoção do registro ?"), c.msgEmUso}));

    QVERIFY(vaiPara(*fm, QStringLiteral("Livre")));
    m_dialogos.limpa();
    // No keeps "Livre", and the next Yes removes it.
    m_dialogos.responde(Resposta::Nao);
    fm->SBExcluirClick();
    QCOMPARE(nomes(*m_db, c), (QStringList{QStringLiteral("Usado"), QStringLiteral("Livre")}));
    m_dialogos.responde(Resposta::Sim);
    fm->SBExcluirClick();
    QCOMPARE(nomes(*m_db, c), QStringList{QStringLiteral("Usado")});
    // The removal is the only audit line, since insere logs nothing.
    QCOMPARE(auditoria(*m_db), QStringList{QStringLiteral("Removeu - ") + c.prefixoLog + QStringLiteral("Livre")});
}

// The blank row stands for "not informed" in every process: it is no entry
// of the catalog, so it is neither listed, counted, changed nor removed.
void TstCatalogos::linhaBrancaForaDaLista()
{
    QFETCH(QString, tela);
    auto fm = abre(tela);
    const Catalogo &c = fm->descricao();
    // The member pointer picks the session field that holds this catalog's blank key.
    const int branco = Sessao->*c.branco;
    // The total is 0 although the blank row exists, as checked at the end.
    QCOMPARE(fm->textoPainel(1), QStringLiteral("Total de registros : 0"));
    // With nothing listed, alter, delete and print are off.
    QVERIFY(!fm->SBAlterar->isEnabled() && !fm->SBExcluir->isEnabled() && !fm->SBImprimir->isEnabled());
    QVERIFY(fm->tabela().isEmpty());

    adiciona(*fm, QStringLiteral("Único"));
    QCOMPARE(fm->textoPainel(1), QStringLiteral("Total de registros : 1"));
    // One row: nowhere to go.
    for (QToolButton *b : {fm->SBPrimeiro, fm->SBAnterior, fm->SBProximo, fm->SBUltimo})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    Table &t = fm->tabela();
    // The blank key must never be among the rows the screen walks.
    for (t.first(); !t.eof(); t.next())
        QVERIFY(t.asInteger(c.chave) != branco);
    if (auto *g = qobject_cast<TFmCatalogoGrade *>(fm.get())) {
        QCOMPARE(g->DBGrid1->model()->rowCount(), 1);
        QCOMPARE(g->DBGrid1->currentIndex().row(), 0);
    } else {
        auto *f = qobject_cast<TFmCatalogoFicha *>(fm.get());
        QCOMPARE(f->DBLookupComboBox1->count(), 1);
        QCOMPARE(f->DBLookupComboBox1->currentText(), QStringLiteral("Único"));
    }
    // The blank row is still in the database.
    Table confere(*m_db, c.tabela);
    confere.open();
    QVERIFY(confere.gotoKey({branco}));
    QVERIFY(m_dialogos.textos().isEmpty());
}

// After a save the selection rests on the saved row, wherever it sorts.
void TstCatalogos::selecaoSegueLinhaGravada()
{
    QFETCH(QString, tela);
    auto fm = abre(tela);
    const Catalogo &c = fm->descricao();
    // Inserted out of order. After the last save the cursor rests on "Alfa", the row just saved.
    for (const char *nome : {"Bravo", "Delta", "Alfa"})
        adiciona(*fm, QString::fromUtf8(nome));
    QCOMPARE(fm->tabela().asString(c.campoNome), QStringLiteral("Alfa"));
    adiciona(*fm, QStringLiteral("Charlie"));
    QCOMPARE(fm->tabela().asString(c.campoNome), QStringLiteral("Charlie"));
    QVERIFY(fm->SBPrimeiro->isEnabled() && fm->SBUltimo->isEnabled());
    if (auto *g = qobject_cast<TFmCatalogoGrade *>(fm.get())) {
        // In sorted order Alfa, Bravo, Charlie, Delta, "Charlie" is grid row 2.
        QCOMPARE(g->DBGrid1->currentIndex().row(), 2);
        QCOMPARE(g->DBGrid1->currentIndex().data().toString(), QStringLiteral("Charlie"));
    } else {
        QCOMPARE(qobject_cast<TFmCatalogoFicha *>(fm.get())->DBLookupComboBox1->currentText(),
                 QStringLiteral("Charlie"));
    }
}

// The same, typed into a shown screen: the saved row is the selected one.
// Adding or altering on a shown form screen keeps the window's size.
void TstCatalogos::fichaNaoCresceAoEditar()
{
    TFmForum fm(*m_db);
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    // The window's size must not change on New or on Ignore.
    const QSize antes = fm.size();
    fm.SBNovoClick();
    QCOMPARE(fm.size(), antes);
    fm.SBIgnorarClick();
    QCOMPARE(fm.size(), antes);
}

void TstCatalogos::selecaoSegueLinhaDigitada()
{
    TFmAssuntos fm(*m_db);
    fm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fm));
    for (const char *nome : {"Usucapiao", "Cheque", "Isencao", "Alfa"}) {
        fm.SBNovo->click();
        // The name is typed as keystrokes, and Return saves it.
        QTest::keyClicks(fm.edtDescricao, QString::fromLatin1(nome));
        QTest::keyClick(fm.edtDescricao, Qt::Key_Return);  // XX
        // The short wait lets the grid's selection update before the three views are compared.
        QTest::qWait(50);
        QCOMPARE(fm.tblAssunto.asString(QStringLiteral("Descricao")), QString::fromLatin1(nome));
        QCOMPARE(fm.DBGrid1->currentIndex().data().toString(), QString::fromLatin1(nome));
        QCOMPARE(fm.DBGrid1->selectionModel()->selectedRows().value(0).data().toString(), QString::fromLatin1(nome));
    }
}

// Another grid row clicked while one is being edited: the edit is saved and
// the grid moves there; a refused save keeps the edited row selected.
void TstCatalogos::gradeTrocaDeLinhaDuranteEdicao()
{
    TFmRito fm(*m_db);
    fm.FormActivate();
    adiciona(fm, QStringLiteral("Especial"));
    adiciona(fm, QStringLiteral("Ordinário"));
    // "Sumário" is typed but not saved. Clicking row 0 saves it (three names now) and moves to
    // "Especial" in Browse.
    fm.SBNovoClick();
    fm.edtDescricao->setText(QStringLiteral("Sumário"));
    fm.DBGrid1->setCurrentIndex(fm.DBGrid1->model()->index(0, 0));
    QCOMPARE(fm.tblRito.state(), Table::State::Browse);
    QCOMPARE(fm.tblRito.asString(QStringLiteral("Descricao")), QStringLiteral("Especial"));
    QCOMPARE(nomes(*m_db, kCatRito).size(), 3);

    fm.SBAlterarClick();
    // The name "Ordinário" is already taken, so the save that clicking row 2 triggers is refused.
    // The edit stays open, row 0 stays current and the duplicate message is shown.
    fm.edtDescricao->setText(QStringLiteral("Ordinário")); // taken
    fm.DBGrid1->setCurrentIndex(fm.DBGrid1->model()->index(2, 0));
    QCOMPARE(fm.tblRito.state(), Table::State::Edit);
    QCOMPARE(fm.DBGrid1->currentIndex().row(), 0);
    QCOMPARE(m_dialogos.textos(), QStringList{kCatRito.msgDuplicado});
}

// A new database holds the blank rows from its creation: start-up finds
// them and says nothing; a row missing from an existing database is
// created with its notice.
void TstCatalogos::bancoNovoSemAvisos()
{
    TestDatabase novo;
    auto db = novo.workstation();
    // Dados is unset while Inicio runs and put back at the end.
    Dados = nullptr;
    {
        Inicio inicio(*db);
        QCOMPARE(inicio.avisos(), QStringList());
        // On a new database every blank key is 0; BrancoIndice is compared as a double.
        QCOMPARE(Sessao->BrancoArea, 0);
        QCOMPARE(Sessao->BrancoUsuario, 0);
        QCOMPARE(Sessao->BrancoIndice, 0.0);
    }
    // Removing every Area row, the blank one included, makes the next start-up recreate it with
    // its notice.
    db->exec(QStringLiteral("DELETE FROM Area"));
    {
        Inicio inicio(*db);
        QCOMPARE(inicio.avisos(), QStringList{QStringLiteral("Inserindo registro em AREA!")});
    }
    Dados = m_dados.get();
}

void TstCatalogos::direitos()
{
    QFETCH(QString, tela);
    const Catalogo &c = telas().at(tela)(*m_db)->descricao();
    insere(*m_db, c, QStringLiteral("Um"));
    insere(*m_db, c, QStringLiteral("Dois"));

    // The first six fields set the session; the last four are the expected states of New, Alter,
    // Delete and Print.
    struct Caso {
        bool supervisor, editar, adicionar, apagar, imprimir, livre;
        bool novo, alterar, excluir, imprime;
    };
    // Rows two to five each turn one right off, and only the matching button goes off. With
    // Supervisor on, every button stays on even with all rights off. With ImpressaoLivre off,
    // Print is off even for a supervisor.
    const Caso casos[] = {
        {false, true, true, true, true, true, true, true, true, true},
        // Without Adicionar only adding is off.
        {false, true, false, true, true, true, false, true, true, true},
        {false, false, true, true, true, true, true, false, true, true},
        {false, true, true, false, true, true, true, true, false, true},
        {false, true, true, true, false, true, true, true, true, false},
        {true, false, false, false, false, true, true, true, true, true},
        // While a report is being produced nobody prints.
        {true, true, true, true, true, false, true, true, true, false},
    };
    for (const Caso &k : casos) {
        Sessao->Supervisor = k.supervisor;
        Sessao->Editar = k.editar;
        Sessao->Adicionar = k.adicionar;
        Sessao->Apagar = k.apagar;
        Sessao->Imprimir = k.imprimir;
        Sessao->ImpressaoLivre = k.livre;
        // Each case builds a new screen, so the rights are read at activation.
        auto fm = abre(tela);
        QVERIFY(vaiPara(*fm, QStringLiteral("Um")));
        // VerificaTabela recomputes the buttons with the cursor on "Um".
        fm->VerificaTabela();
        QCOMPARE(fm->SBNovo->isEnabled(), k.novo);
        QCOMPARE(fm->SBAlterar->isEnabled(), k.alterar);
        QCOMPARE(fm->SBExcluir->isEnabled(), k.excluir);
        QCOMPARE(fm->SBImprimir->isEnabled(), k.imprime);
        QVERIFY(!fm->SBGravar->isEnabled());
        QVERIFY(!fm->SBIgnorar->isEnabled());
    }
    Sessao->Supervisor = false;
    Sessao->Adicionar = Sessao->Editar = true;
    auto fm = abre(tela);
    // In Insert, Save and Ignore turn on and New, Alter, Delete and navigation turn off.
    fm->SBNovoClick();
    QCOMPARE(fm->textoPainel(0), QStringLiteral("Inserindo ..."));
    QVERIFY(fm->SBGravar->isEnabled() && fm->SBIgnorar->isEnabled());
    QVERIFY(!fm->SBNovo->isEnabled() && !fm->SBAlterar->isEnabled() && !fm->SBExcluir->isEnabled());
    QVERIFY(!fm->SBPrimeiro->isEnabled() && !fm->SBUltimo->isEnabled());
}

// A refusal that is not about the name (here a value longer than the column)
// is told in the store's own words, never as "já cadastrado".
void TstCatalogos::recusaDoMotorComMensagemPropria()
{
    QFETCH(QString, tela);
    auto fm = abre(tela);
    const Catalogo &c = fm->descricao();
    fm->SBNovoClick();
    // The 300-character value is set on the table directly, not through the editor, so the store
    // itself refuses it.
    fm->tabela().setValue(c.campoNome, QString(300, QLatin1Char('x')));
    fm->SBGravarClick();
    QCOMPARE(m_dialogos.mostrados().size(), 1);
    QCOMPARE(m_dialogos.mostrados().at(0).tipo, QStringLiteral("erro"));
    // A single error box in the store's words, starting "O campo ". The table stays in Insert and
    // nothing is stored.
    QVERIFY2(m_dialogos.textos().at(0).startsWith(QStringLiteral("O campo ")), qPrintable(m_dialogos.textos().at(0)));
    QCOMPARE(fm->tabela().state(), Table::State::Insert);
    QVERIFY(nomes(*m_db, c).isEmpty());
}

void TstCatalogos::fecharComAlteracaoPendente()
{
    QFETCH(QString, tela);
    auto fm = abre(tela);
    const Catalogo &c = fm->descricao();
    fm->SBNovoClick();
    digita(*fm, QStringLiteral("Pendente"));

    // Cancel keeps the screen open and the table still in Insert.
    m_dialogos.responde(Resposta::Cancelar);
    QVERIFY(!fm->FormCloseQuery());
    QCOMPARE(fm->tabela().state(), Table::State::Insert);

    // No discards the pending row, back to Browse.
    m_dialogos.responde(Resposta::Nao);
    QVERIFY(fm->FormCloseQuery());
    QCOMPARE(fm->tabela().state(), Table::State::Browse);
    QVERIFY(nomes(*m_db, c).isEmpty());

    // Yes saves; a refused save keeps the screen open.
    fm->SBNovoClick();
    digita(*fm, QStringLiteral("  "));
    // Yes with a blank name fails to save, so the screen stays open.
    m_dialogos.responde(Resposta::Sim);
    QVERIFY(!fm->FormCloseQuery());
    digita(*fm, QStringLiteral("Salvo"));
    m_dialogos.responde(Resposta::Sim);
    QVERIFY(fm->FormCloseQuery());
    QCOMPARE(nomes(*m_db, c), QStringList{QStringLiteral("Salvo")});
    const QString pergunta = QStringLiteral("Deseja salvar as alterações antes de voltar ?");
    // One question per close attempt (four), with the empty-name message after the third.
    QCOMPARE(m_dialogos.textos(), (QStringList{pergunta, pergunta, pergunta, c.msgVazio, pergunta}));
}

void TstCatalogos::janelasNasTresTelas_data()
{
    QTest::addColumn<QString>("tela");
    QTest::addColumn<QRect>("area");
    // The available area of each monitor, in Qt's units: 3840x2160 at a
    // device pixel ratio of 2 lays out as 1920x1080.
    const QList<QPair<const char *, QRect>> monitores = {{"1366x768", QRect(0, 0, 1366, 728)},
                                                         {"1920x1080", QRect(0, 0, 1920, 1040)},
                                                         {"3840x2160@2", QRect(0, 0, 1920, 1080)}};
    // 9 screens times 3 monitors gives 27 rows.
    for (const auto &[nome, f] : telas())
        for (const auto &[monitor, area] : monitores)
            QTest::newRow(qPrintable(nome + QLatin1Char(' ') + QLatin1String(monitor))) << nome << area;
}

// Every window fits its screen with room for what its layout needs, and
// every text keeps the desktop's font size.
void TstCatalogos::janelasNasTresTelas()
{
    QFETCH(QString, tela);
    QFETCH(QRect, area);
    auto fm = abre(tela);
    // The window is laid out inside the given area.
    fm->reposiciona(area);
    QVERIFY(area.contains(fm->geometry()));
    QVERIFY(fm->width() >= fm->minimumSizeHint().width());
    QVERIFY(fm->height() >= fm->minimumSizeHint().height());
    // At most half the area's width: 683 for the 1366 area and 960 for the other two.
    QVERIFY2(fm->width() <= area.width() / 2, qPrintable(QString::number(fm->width())));
    // Every child widget must use the application's font size.
    const qreal desktop = QApplication::font().pointSizeF();
    for (QWidget *w : fm->findChildren<QWidget *>())
        QVERIFY2(w->font().pointSizeF() == desktop, qPrintable(w->objectName()));
    // Short fields are as wide as what they hold.
    if (auto *f = qobject_cast<TFmCatalogoFicha *>(fm.get())) {
        // Line edits limited to 20 characters or fewer get a fixed width of under half the window.
        for (QWidget *c : f->campos)
            if (auto *e = qobject_cast<QLineEdit *>(c); e && e->maxLength() <= 20) {
                QCOMPARE(e->minimumWidth(), e->maximumWidth());
                QVERIFY2(e->maximumWidth() < fm->width() / 2, qPrintable(e->objectName()));
            }
        // When a form has a second combo, it must be narrower than a quarter of the window.
        if (f->DBLookupComboBox2)
            QVERIFY(f->DBLookupComboBox2->sizeHint().width() < fm->width() / 4);
    }
}

// ---- catalog-specific rules --------------------------------------------------------

void TstCatalogos::areaDeUmUsuarioNaoERemovida()
{
    const int area = insere(*m_db, kCatArea, QStringLiteral("Trabalhista"));
    Table usuario(*m_db, QStringLiteral("Usuario"));
    usuario.open();
    usuario.append();
    usuario.setValue(QStringLiteral("Nome"), QStringLiteral("Bruno"));
    // Bruno is assigned to this area.
    usuario.setValue(QStringLiteral("SeqArea"), area);
    usuario.post();

    TFmArea fm(*m_db);
    fm.FormActivate();
    QVERIFY(vaiPara(fm, QStringLiteral("Trabalhista")));
    m_dialogos.responde(Resposta::Sim);
    fm.SBExcluirClick();
    // Removal is refused with the area's own message about lawyers, and the row stays.
    QCOMPARE(m_dialogos.textos().last(),
             QStringLiteral("Existe algum advogado cadastrado nesta Área, \rportanto ela não será removida."));
    QCOMPARE(nomes(*m_db, kCatArea), QStringList{QStringLiteral("Trabalhista")});
}

void TstCatalogos::fichaNovoRegistroTomaPadroesDaConfiguracao()
{
    // The configuration becomes a single row holding the defaults.
    m_db->exec(QStringLiteral("DELETE FROM Config"));
    Table config(*m_db, QStringLiteral("Config"));
    config.open();
    config.append();
    config.setValue(QStringLiteral("CidadeDefault"), QStringLiteral("Campinas"));
    config.setValue(QStringLiteral("UFDefault"), QStringLiteral("SP"));
    config.setValue(QStringLiteral("DDDDefault"), QStringLiteral("019"));
    config.post();

    TFmPContra fm(*m_db);
    fm.FormActivate();
    adiciona(fm, QStringLiteral("Banco Central"));
    QCOMPARE(fm.tblContra.asString(QStringLiteral("Nome")), QStringLiteral("Banco Central"));
    // The new record takes Cidade, UF and DDD from the configuration, and pnlUF shows the UF.
    QCOMPARE(fm.tblContra.asString(QStringLiteral("Cidade")), QStringLiteral("Campinas"));
    QCOMPARE(fm.tblContra.asString(QStringLiteral("UF")), QStringLiteral("SP"));
    QCOMPARE(fm.tblContra.asString(QStringLiteral("DDD")), QStringLiteral("019"));
    QCOMPARE(fm.DBLookupComboBox1->currentText(), QStringLiteral("Banco Central"));
    QVERIFY(fm.pnlUF && fm.pnlUF->text() == QStringLiteral("SP"));
}

void TstCatalogos::impressaoEscolheDestino()
{
    insere(*m_db, kCatRito, QStringLiteral("Sumário"));
    TFmRito fm(*m_db);
    fm.FormActivate();
    bool livreDurante = true;
    // Records the value of ImpressaoLivre while the destination dialog is up.
    m_dialogos.respondeTela([&](QDialog &) {
        livreDurante = Sessao->ImpressaoLivre;
        return int(QDialog::Rejected);
    });
    fm.SBImprimirClick();
    QCOMPARE(m_dialogos.mostrados().size(), 1);
    QCOMPARE(m_dialogos.mostrados().at(0).texto, QStringLiteral("tvx::TFrmRlDestino"));
    // ImpressaoLivre is off while the dialog is up and on again afterwards, and Print stays
    // enabled.
    QVERIFY(!livreDurante);
    QVERIFY(Sessao->ImpressaoLivre);
    QVERIFY(fm.SBImprimir->isEnabled());
}

void TstCatalogos::relacaoDeAssuntos()
{
    insere(*m_db, kCatAssunto, QStringLiteral("Usucapião"));
    // Inserted in the opposite order, so the report must sort "Cheque sem fundo" before
    // "Usucapião".
    insere(*m_db, kCatAssunto, QStringLiteral("Cheque sem fundo"));
    TFRlAssu rel(*m_db);
    const report::PageModel paginas = rel.GeraPaginas();
    QCOMPARE(paginas.pageCount(), 1);
    const QStringList textos = paginas.texts();
    QVERIFY(textos.contains(QStringLiteral("Relação de Assuntos")));
    const int cheque = int(textos.indexOf(QStringLiteral("Cheque sem fundo")));
    const int usucapiao = int(textos.indexOf(QStringLiteral("Usucapião")));
    QVERIFY(cheque >= 0 && usucapiao > cheque);
    // The blank row is no entry of the list.
    QStringList linhas;
    // Only the detail band is read, so the title and page items are left out and only the two
    // subjects appear, without the blank row.
    for (const report::PageItem &i : paginas.pages.at(0).items)
        if (i.band == report::BandKind::Detail)
            linhas << i.text;
    QCOMPARE(linhas, (QStringList{QStringLiteral("Cheque sem fundo"), QStringLiteral("Usucapião")}));
}

void TstCatalogos::relacaoDeForunsCompoeCidade()
{
    Table forum(*m_db, QStringLiteral("Forum"));
    forum.open();
    forum.append();
    forum.setValue(QStringLiteral("Nome"), QStringLiteral("Central"));
    forum.setValue(QStringLiteral("Cidade"), QStringLiteral("São Paulo"));
    forum.setValue(QStringLiteral("UF"), QStringLiteral("SP"));
    forum.setValue(QStringLiteral("CEP"), QStringLiteral("01501-000"));
    forum.post();
    TFRlForum rel(*m_db);
    const report::PageModel paginas = rel.GeraPaginas();
    const report::PageItem *cidade = paginas.pages.at(0).item(QStringLiteral("qrlCidade"));
    QVERIFY(cidade);
    // City, UF and CEP are joined with two spaces each into one label, and only one such label
    // appears on the page.
    QCOMPARE(cidade->text, QStringLiteral("São Paulo  SP  01501-000"));
    QCOMPARE(paginas.pages.at(0).itemsNamed(QStringLiteral("qrlCidade")).size(), 1);
}

void TstCatalogos::menuAbreCadaTelaComSeuDireito()
{
    const QList<ItemCatalogo> itens = ItensCatalogos();
    QCOMPARE(itens.size(), 9);
    // With only TelaForVar, both "Fóruns" and "Varas" open, because they share that right.
    Sessao->TelaForVar = true;
    QStringList liberados;
    for (const ItemCatalogo &i : itens)
        if (i.direito())
            liberados << i.texto;
    QCOMPARE(liberados, (QStringList{QStringLiteral("Fóruns"), QStringLiteral("Varas")}));
    // A supervisor opens all nine items.
    Sessao->Supervisor = true;
    for (const ItemCatalogo &i : itens)
        QVERIFY(i.direito());

    // The screens are registered before the first item is opened. The recorder logs
    // "tvx::TFmAssuntos".
    RegistraTelasCatalogos();
    itens.at(0).abre(nullptr);
    QCOMPARE(m_dialogos.mostrados().last().texto, QStringLiteral("tvx::TFmAssuntos"));
}

int main(int argc, char **argv)
{
    // Widgets need a QApplication. runOnEngines runs the suite once per engine.
    QApplication app(argc, argv);
    TstCatalogos suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_catalogos.moc"
