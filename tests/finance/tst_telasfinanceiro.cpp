// The index screen with its dialog, and the value updater, driven through
// their handlers: indices of each kind and their numbers, figures typed in
// the grid by the figure rules, what keeps an index from being removed, the
// audit trail, the page and close rules, and the updater's amounts.
#include "escritorio.h"
#include "finance/atuval/fmatuval.h"
#include "finance/indices/fmindice.h"
#include "finance/indices/fminsind.h"
#include "finance/menu.h"
#include "fixtures.h"
#include "ui/abretela.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace tvx;
using namespace tvx::store;
using namespace tvx::test;

namespace {

// Reads a grid's horizontal header text for one column from its model. The tests use it to check
// the figure grid's caption, which they expect to follow the index kind: "Percentual Mensal (%)"
// for a monthly percent index, "Valor Diário (R$)" for a daily value index, and a bare "Correção "
// when the page has no index at all.
QString titulo(QTableView *grade, int coluna)
{
    return grade->model()->headerData(coluna, Qt::Horizontal).toString();
}

// A monthly figure typed in the grid as the user would.
void digitaMensal(TFmIndicePagina &p, const QString &mes, const QString &ano, const QString &correcao)
{
    // Opens a new row on the page, fills month, year and figure, then saves. The result of Grava
    // is dropped, so callers check the grid or the audit trail afterwards.
    p.SBNovoClick();
    p.edtMes->setText(mes);
    p.edtAno->setText(ano);
    p.edtCorrecao->setText(correcao);
    // QLineEdit::setText never emits textEdited, so the signal is raised by hand to look like a
    // keystroke. The close rules in fecharComFiguraDigitada treat a typed row differently from one
    // only opened.
    emit p.edtCorrecao->textEdited(correcao);
    p.Grava();
}

} // namespace

// QtTest runs each private slot as a test, and feeds it one row at a time from its _data twin. The
// init and cleanup slots around every row give each case a fresh office and database, so no case
// sees another's indices, figures or audit lines.
class TstTelasFinanceiro : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and every data row.
    void init();
    void cleanup();

    void novoIndicePeloDialogo();
    void descricaoRecusada_data();
    void descricaoRecusada();
    void alteraIndice();

    void listasPorTipo();
    void figurasMensais();
    void figurasDiarias();
    void figurasRecusadas_data();
    void figurasRecusadas();
    void removeFigura();
    void removeIndice();
    void indiceQueNaoSeRemove_data();
    void indiceQueNaoSeRemove();
    void paginaEmEdicaoNaoMuda();
    void fecharComFiguraDigitada();

    void atualizador_data();
    void atualizador();
    void valorDigitado();
    void menuERegistro();

private:
    // FormActivate is what the tests call to load the monthly page before reading its grids. The
    // returned page belongs to tela and must not outlive it.
    TFmIndicePagina &abreMensal(TFmIndice &tela)
    {
        tela.pagMensal->FormActivate();
        return *tela.pagMensal;
    }

    // Script of answers for modal screens and message boxes. respondeTela runs a lambda on the
    // next modal screen and returns its result code. responde queues a Yes, No or Cancel answer.
    // textos and mostrados record what was shown. It is declared before m_escritorio, so it is
    // destroyed after the office that holds its address.
    DialogosRoteiro m_dialogos;
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    Database *m_db = nullptr;
};

void TstTelasFinanceiro::init()
{
    // The office is built on the dialog script, which is how modal screens and questions opened by
    // the code under test reach m_dialogos instead of waiting for a user.
    m_escritorio = std::make_unique<EscritorioDeTeste>(&m_dialogos);
    m_db = &m_escritorio->db();
    // Grants the index-screen right for the session. menuERegistro switches rights on and off
    // around it.
    Sessao->TelaIndice = true;
}

void TstTelasFinanceiro::cleanup()
{
    // Destroying the office also ends the database that m_db points into, so m_db must not be used
    // until the next init sets it again.
    m_escritorio.reset();
}

// ---- the index dialog ------------------------------------------------------------------

void TstTelasFinanceiro::novoIndicePeloDialogo()
{
    // A description is unique over monthly and daily indices together.
    for (bool diario : {false, true}) {
        // First pass opens the monthly dialog, second pass the daily one, each typing the same
        // description. The test expects the monthly save to succeed and the daily one to be
        // refused as a duplicate.
        TFmInsInd dialogo(*m_db, diario);
        m_dialogos.respondeTela([diario](QDialog &d) {
            auto &f = static_cast<TFmInsInd &>(d);
            f.FormActivate();
            // Returning -1, which is neither Accepted nor Rejected, makes the QCOMPARE on Novo
            // fail whenever the dialog opens without the insert caption, with OK already enabled,
            // or with percent not chosen by default.
            if (f.textoPainel(0) != QLatin1String("Inserindo ...") || f.btnOk->isEnabled() || !f.rdbPerc->isChecked())
                return -1;
            // The padding checks trimming: the row read back below holds "Dólar" with no spaces.
            f.edtDescricao->setText(QStringLiteral("  Dólar  "));
            // Choosing the reference option is why Percentual reads "N" in the query below.
            f.rdbReferencia->setChecked(true);
            f.btnOkClick();
            // A refused OK keeps the dialog open, as descricaoRecusada shows, so the lambda has to
            // cancel it to end the modal loop.
            if (diario && f.result() != QDialog::Accepted)
                f.btnCancelarClick();
            return f.result();
        });
        QCOMPARE(dialogo.Novo(), int(diario ? QDialog::Rejected : QDialog::Accepted));
        QCOMPARE(dialogo.txtTitulo->text(),
                 diario ? QStringLiteral("Índice Financeiro Diário") : QStringLiteral("Índice Financeiro Mensal"));
        // 0 is the blank index: the first number issued is 1.
        QCOMPARE(dialogo.SeqIndice(), diario ? -1.0 : 1.0);
    }
    // The filter on Descricao skips the blank index numbered 0. The single row expected proves the
    // daily duplicate was never stored.
    Query q(*m_db, QStringLiteral("SELECT SeqIndice, Descricao, Diario, Percentual FROM Indice WHERE Descricao <> '' "
                                  "ORDER BY SeqIndice"));
    q.open();
    QCOMPARE(q.asInteger(QStringLiteral("SeqIndice")), 1);
    QCOMPARE(q.asString(QStringLiteral("Descricao")), QStringLiteral("Dólar"));
    QCOMPARE(q.asString(QStringLiteral("Diario")), QStringLiteral("N"));
    QCOMPARE(q.asString(QStringLiteral("Percentual")), QStringLiteral("N"));
    q.next();
    QVERIFY(q.eof());
    // contains is used rather than equality because textos also records the names of screens
    // shown.
    QVERIFY(m_dialogos.textos().contains(QStringLiteral("Índice já cadastrado.")));
    // Only the accepted monthly insert is audited. The refused daily attempt leaves no line.
    QCOMPARE(Auditoria(*m_db), QStringList{QStringLiteral("Adicionou - Índice Financeiro Mensal - Dólar")});
}

void TstTelasFinanceiro::descricaoRecusada_data()
{
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("erro");
    // Three spaces trim down to an empty description, which is refused with its own message.
    QTest::newRow("vazia") << "   " << "Entre com a descrição do índice.";
    QTest::newRow("repetida") << "IPCA" << "Índice já cadastrado.";
}

// Closing the window saves like OK; a refused description keeps it open.
void TstTelasFinanceiro::descricaoRecusada()
{
    QFETCH(QString, descricao);
    QFETCH(QString, erro);
    // IPCA is stored as a daily index, and the dialog below is monthly. The "repetida" row
    // therefore shows the duplicate check spans both kinds.
    GravaIndice(*m_db, 7, QStringLiteral("IPCA"), true);
    TFmInsInd dialogo(*m_db, false);
    bool aberto = false;
    m_dialogos.respondeTela([&](QDialog &d) {
        auto &f = static_cast<TFmInsInd &>(d);
        f.FormActivate();
        f.edtDescricao->setText(descricao);
        // Closing the window goes through the same save as OK. aberto records whether the row is
        // still in edit after the refusal, and the cancel after it actually closes the dialog.
        f.reject();
        aberto = f.tblIndice.isEditing();
        f.btnCancelarClick();
        return f.result();
    });
    dialogo.Novo();
    QVERIFY(aberto);
    // Exactly two texts: the screen's class name recorded when it opened, then the one refusal
    // message.
    QCOMPARE(m_dialogos.textos(), (QStringList{QStringLiteral("tvx::TFmInsInd"), erro}));
    QCOMPARE(dialogo.SeqIndice(), -1.0);
    // The number issued is used up all the same.
    Table contador(*m_db, QStringLiteral("ProxIndice"));
    contador.open();
    // ProxInd at 2 means number 1 was taken for this dialog even though nothing was saved. The
    // IPCA row written directly with number 7 did not move the counter.
    QCOMPARE(contador.asInteger(QStringLiteral("ProxInd")), 2);
}

void TstTelasFinanceiro::alteraIndice()
{
    GravaIndice(*m_db, 3, QStringLiteral("Poupança"), false);
    TFmInsInd dialogo(*m_db, false);
    m_dialogos.respondeTela([](QDialog &d) {
        auto &f = static_cast<TFmInsInd &>(d);
        f.FormActivate();
        // Any other caption or description means Altera did not load index 3 into the dialog, and
        // -1 fails the comparison on Altera's result.
        if (f.textoPainel(0) != QLatin1String("Alterando ...") || f.edtDescricao->text() != QStringLiteral("Poupança"))
            return -1;
        f.edtDescricao->setText(QStringLiteral("Dólar comercial"));
        f.rdbReferencia->setChecked(true);
        f.btnOkClick();
        return f.result();
    });
    QCOMPARE(dialogo.Altera(3), int(QDialog::Accepted));
    Table t(*m_db, QStringLiteral("Indice"));
    t.open();
    QVERIFY(t.findKey({3}));
    QCOMPARE(t.asString(QStringLiteral("Descricao")), QStringLiteral("Dólar comercial"));
    QCOMPARE(t.asString(QStringLiteral("Percentual")), QStringLiteral("N"));
    QCOMPARE(Auditoria(*m_db), QStringList{QStringLiteral("Alterou - Índice Financeiro Mensal - Dólar comercial")});
}

// ---- the index screen ---------------------------------------------------------------------

void TstTelasFinanceiro::listasPorTipo()
{
    // Three indices: two monthly and one daily.
    GravaIndice(*m_db, 1, QStringLiteral("Poupança"), false);
    GravaIndice(*m_db, 2, QStringLiteral("Dólar"), true, false);
    GravaIndice(*m_db, 3, QStringLiteral("IGP-M"), false);
    TFmIndice tela(*m_db);
    TFmIndicePagina &p = abreMensal(tela);
    // Both monthly indices are listed, IGP-M before Poupança even though it has the higher number,
    // and the first row drives the "Valores para" panel. The daily Dólar is absent from this page.
    QCOMPARE(LinhasDaGrade(p.grdIndice), (QStringList{QStringLiteral("IGP-M|Percentual (%)"),
                                               QStringLiteral("Poupança|Percentual (%)")}));
    QCOMPARE(p.pnlTotalInd->text(), QStringLiteral("Total de registros : 2"));
    QCOMPARE(p.pnlValores->text(), QStringLiteral(" Valores para : IGP-M"));
    QCOMPARE(titulo(p.grdFigura, 2), QStringLiteral("Percentual Mensal (%)"));
    // On the first index the back arrow is off. After one step forward the page reaches the last
    // index, so the forward arrow turns off.
    QVERIFY(!p.SBAnteriorInd->isEnabled());
    p.SBProximoIndClick();
    QCOMPARE(p.pnlValores->text(), QStringLiteral(" Valores para : Poupança"));
    QVERIFY(!p.SBProximoInd->isEnabled());

    // The daily page is read without calling FormActivate, so the test expects the tab change
    // alone to load it.
    tela.PageControl1->setCurrentIndex(1);
    TFmIndicePagina &dia = *tela.pagDiario;
    QCOMPARE(LinhasDaGrade(dia.grdIndice), QStringList{QStringLiteral("Dólar|Valor (R$)")});
    QCOMPARE(titulo(dia.grdFigura, 1), QStringLiteral("Valor Diário (R$)"));

    // No index, no figures to add.
    m_db->exec(QStringLiteral("DELETE FROM Indice WHERE Diario = 'S'"));
    // A second screen is built so the daily page loads after the daily indices were deleted. With
    // no index, adding figures is off and removing an index is off, while adding an index stays
    // on.
    TFmIndice outra(*m_db);
    outra.pagDiario->FormActivate();
    QCOMPARE(titulo(outra.pagDiario->grdFigura, 1), QStringLiteral("Correção "));
    QVERIFY(!outra.pagDiario->SBNovo->isEnabled());
    QVERIFY(outra.pagDiario->SBNovoInd->isEnabled());
    QVERIFY(!outra.pagDiario->SBExcluirInd->isEnabled());
}

void TstTelasFinanceiro::figurasMensais()
{
    GravaIndice(*m_db, 1, QStringLiteral("Poupança"), false);
    TFmIndice tela(*m_db);
    TFmIndicePagina &p = abreMensal(tela);

    // Insert mode is expected to lock the index list and the other tools until the row is saved or
    // dropped, with only save available.
    p.SBNovoClick();
    QCOMPARE(p.textoPainel(0), QStringLiteral("Inserindo ..."));
    // While a figure is typed, the list and the other tools wait.
    QVERIFY(!p.SBNovoInd->isEnabled());
    QVERIFY(!p.grdIndice->isEnabled());
    QVERIFY(!p.SBAtuVal->isEnabled());
    QVERIFY(!p.SBDica->isEnabled());
    QVERIFY(p.SBGravar->isEnabled());
    p.edtMes->setText(QStringLiteral("1"));
    // A two-digit year is read as 2098, and the audit line below shows the year cut back to "98".
    p.edtAno->setText(QStringLiteral("98")); // from 2000 on, 2098
    p.edtCorrecao->setText(QStringLiteral("0,5"));
    QVERIFY(p.Grava());
    digitaMensal(p, QStringLiteral("2"), QStringLiteral("2024"), QStringLiteral("0,55"));
    // A new row left blank is dropped without a word.
    digitaMensal(p, QString(), QString(), QStringLiteral("0"));
    QVERIFY(!p.tblFigura.isEditing());

    // Grid rows read month|year|figure, with the figure shown using a comma for the decimal point.
    QCOMPARE(LinhasDaGrade(p.grdFigura), (QStringList{QStringLiteral("2|2024|0,55"), QStringLiteral("1|2098|0,5")}));
    QCOMPARE(p.textoPainel(1), QStringLiteral("Total de registros : 2"));
    QVERIFY(p.SBNovoInd->isEnabled());
    QCOMPARE(Auditoria(*m_db), (QStringList{QStringLiteral("Adicionou - Correção de Índice Mensal - Poupança- 01/98"),
                                            QStringLiteral("Adicionou - Correção de Índice Mensal - Poupança- 02/24")}));

    // Changing a figure: a negative or unreadable figure leaves it as it was.
    QVERIFY(p.tblFigura.locate(QStringList{QStringLiteral("Ano"), QStringLiteral("Mes")}, {2024, 2}, {}));
    p.SBAlterarClick();
    QCOMPARE(p.textoPainel(0), QStringLiteral("Alterando ..."));
    QCOMPARE(p.edtCorrecao->text(), QStringLiteral("0,55"));
    // ",," cannot be read as a number, yet Grava still reports success. The stored 0,55 stays, and
    // an "Alterou" line is still written.
    p.edtCorrecao->setText(QStringLiteral(",,"));
    QVERIFY(p.Grava());
    QCOMPARE(LinhasDaGrade(p.grdFigura).first(), QStringLiteral("2|2024|0,55"));
    QCOMPARE(Auditoria(*m_db).last(), QStringLiteral("Alterou - Correção de Índice Mensal - Poupança- 02/24"));
}

void TstTelasFinanceiro::figurasDiarias()
{
    GravaIndice(*m_db, 1, QStringLiteral("CDI"), true);
    TFmIndice tela(*m_db);
    tela.PageControl1->setCurrentIndex(1);
    TFmIndicePagina &p = *tela.pagDiario;
    p.FormActivate();
    p.SBNovoClick();
    // Daily figures take a full date typed as dd/MM/yyyy. The audit line shortens the year to two
    // digits.
    p.edtData->setText(QStringLiteral("02/01/2024"));
    p.edtCorrecao->setText(QStringLiteral("0,04"));
    QVERIFY(p.Grava());
    QCOMPARE(LinhasDaGrade(p.grdFigura), QStringList{QStringLiteral("02/01/2024|0,04")});
    QCOMPARE(Auditoria(*m_db), QStringList{QStringLiteral("Adicionou - Correção de Índice Diário - CDI- 02/01/24")});
}

void TstTelasFinanceiro::figurasRecusadas_data()
{
    QTest::addColumn<QString>("mes");
    QTest::addColumn<QString>("ano");
    QTest::addColumn<QString>("erro");
    // March 2024 already holds a figure from GravaMensal, so saving it again is refused as a
    // duplicate.
    QTest::newRow("mês repetido") << "3" << "2024" << "Índice já cadastrado.";
    QTest::newRow("mês 13") << "13" << "2024" << "Mês inválido. Informe um mês de 1 a 12.";
    QTest::newRow("mês zero") << "0" << "2024" << "Mês inválido. Informe um mês de 1 a 12.";
    // An empty month gets the same range message as 0 or 13.
    QTest::newRow("sem mês") << "" << "2024" << "Mês inválido. Informe um mês de 1 a 12.";
    QTest::newRow("sem ano") << "4" << "" << "Ano inválido.";
}

// A refused figure keeps its row being typed, with the reason told once.
void TstTelasFinanceiro::figurasRecusadas()
{
    QFETCH(QString, mes);
    QFETCH(QString, ano);
    QFETCH(QString, erro);
    GravaIndice(*m_db, 1, QStringLiteral("Poupança"), false);
    // Arguments run index, year, month, figure: this row shows in the grid as "3|2024|0,4".
    GravaMensal(*m_db, 1, 2024, 3, 0.4);
    TFmIndice tela(*m_db);
    TFmIndicePagina &p = abreMensal(tela);
    p.SBNovoClick();
    p.edtMes->setText(mes);
    p.edtAno->setText(ano);
    p.edtCorrecao->setText(QStringLiteral("0,7"));
    // Grava reports the refusal and the row stays in edit. Ignorar then discards it, leaving only
    // the stored March figure.
    QVERIFY(!p.Grava());
    QCOMPARE(m_dialogos.textos(), QStringList{erro});
    QVERIFY(p.tblFigura.isEditing());
    p.SBIgnorarClick();
    QCOMPARE(LinhasDaGrade(p.grdFigura), QStringList{QStringLiteral("3|2024|0,4")});
}

void TstTelasFinanceiro::removeFigura()
{
    GravaIndice(*m_db, 1, QStringLiteral("Poupança"), false);
    GravaMensal(*m_db, 1, 2024, 3, 0.4);
    GravaMensal(*m_db, 1, 2024, 4, 0.5);
    TFmIndice tela(*m_db);
    TFmIndicePagina &p = abreMensal(tela);
    // The queued Yes answers the confirmation asked by the removal. The current row after
    // activation is March, so that figure goes.
    m_dialogos.responde(Resposta::Sim);
    p.SBExcluirClick();
    QCOMPARE(LinhasDaGrade(p.grdFigura), QStringList{QStringLiteral("4|2024|0,5")});
    QCOMPARE(Auditoria(*m_db), QStringList{QStringLiteral("Removeu - Correção de Índice Mensal - Poupança- 03/24")});
}

void TstTelasFinanceiro::removeIndice()
{
    GravaIndice(*m_db, 1, QStringLiteral("Poupança"), false);
    GravaIndice(*m_db, 2, QStringLiteral("TR"), false);
    GravaMensal(*m_db, 1, 2024, 3, 0.4);
    GravaMensal(*m_db, 1, 2024, 4, 0.5);
    GravaMensal(*m_db, 2, 2024, 4, 0.1);
    TFmIndice tela(*m_db);
    TFmIndicePagina &p = abreMensal(tela);
    // A No answer leaves both indices.
    m_dialogos.responde(Resposta::Nao);
    p.SBExcluirIndClick();
    QCOMPARE(p.pnlTotalInd->text(), QStringLiteral("Total de registros : 2"));

    m_dialogos.responde(Resposta::Sim);
    // Poupança, the first index on the list, goes with both its figures. The audit shows each
    // figure removal before the index removal, and the screen moves to TR and its figure.
    p.SBExcluirIndClick();
    QCOMPARE(LinhasDaGrade(p.grdIndice), QStringList{QStringLiteral("TR|Percentual (%)")});
    QCOMPARE(p.pnlValores->text(), QStringLiteral(" Valores para : TR"));
    QCOMPARE(LinhasDaGrade(p.grdFigura), QStringList{QStringLiteral("4|2024|0,1")});
    QCOMPARE(Auditoria(*m_db), (QStringList{QStringLiteral("Removeu - Correção de Índice Mensal - Poupança- 03/24"),
                                            QStringLiteral("Removeu - Correção de Índice Mensal - Poupança- 04/24"),
                                            QStringLiteral("Removeu - Índice Financeiro Mensal - Poupança")}));
    // The count checks that no monthly figure of index 1 is left behind in IndiceM.
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM IndiceM WHERE SeqIndice = 1")), 0);
}

void TstTelasFinanceiro::indiceQueNaoSeRemove_data()
{
    QTest::addColumn<QString>("uso");
    QTest::addColumn<QString>("erro");
    // Each row stores one use of index 1 and expects its own message. The "\r" in the strings
    // splits the message lines.
    QTest::newRow("índice padrão sem uso")
        << "INSERT INTO Config (IndiceDefault) VALUES (1)"
        << "O Índice não poderá ser removido.\rEle está sendo utilizado como \ríndice financeiro padrão. Veja "
           "\rSistema Configurar.";
    QTest::newRow("usado por processo") << "INSERT INTO Processo (SeqProcesso, NroProcesso, SeqIndice) VALUES (5, "
                                           "'1/2024', 1)"
                                        << "O índice não poderá ser removido.\rExiste(m) processo(s) utilizando este "
                                           "índice.";
    QTest::newRow("usado em conta corrente") << "INSERT INTO Lancamen (SeqPessoa, SeqIndice) VALUES (1, 1)"
                                             << "O índice não poderá ser removido.\rÍndice utilizado em Conta Corrente.";
}

void TstTelasFinanceiro::indiceQueNaoSeRemove()
{
    QFETCH(QString, uso);
    QFETCH(QString, erro);
    GravaIndice(*m_db, 1, QStringLiteral("Poupança"), false);
    GravaMensal(*m_db, 1, 2024, 3, 0.4);
    m_db->exec(uso);
    TFmIndice tela(*m_db);
    TFmIndicePagina &p = abreMensal(tela);
    m_dialogos.responde(Resposta::Sim);
    p.SBExcluirIndClick();
    // last is used because the confirmation question is recorded before the refusal.
    QCOMPARE(m_dialogos.textos().last(), erro);
    // Refusal keeps the index and its figure, and writes no audit line.
    QCOMPARE(LinhasDaGrade(p.grdIndice).size(), 1);
    QCOMPARE(LinhasDaGrade(p.grdFigura).size(), 1);
    QVERIFY(Auditoria(*m_db).isEmpty());
}

void TstTelasFinanceiro::paginaEmEdicaoNaoMuda()
{
    GravaIndice(*m_db, 1, QStringLiteral("Poupança"), false);
    TFmIndice tela(*m_db);
    TFmIndicePagina &p = abreMensal(tela);
    p.SBNovoClick();
    // Changing tabs while a row is in edit is undone, and a message explains why. After Ignorar
    // the same change goes through.
    tela.PageControl1->setCurrentIndex(1);
    QCOMPARE(tela.PageControl1->currentIndex(), 0);
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Não será possível mudar de ficha.\rCadastro de índices em edição.")});
    p.SBIgnorarClick();
    tela.PageControl1->setCurrentIndex(1);
    QCOMPARE(tela.PageControl1->currentIndex(), 1);
}

void TstTelasFinanceiro::fecharComFiguraDigitada()
{
    GravaIndice(*m_db, 1, QStringLiteral("Poupança"), false);
    TFmIndice tela(*m_db);
    TFmIndicePagina &p = abreMensal(tela);
    p.SBNovoClick();
    p.edtMes->setText(QStringLiteral("5"));
    p.edtAno->setText(QStringLiteral("2024"));
    p.edtCorrecao->setText(QStringLiteral("0,6"));
    // The signal marks the row as typed. Compare the row at the end, which is only opened and
    // closes without a question.
    emit p.edtCorrecao->textEdited(QStringLiteral("0,6"));

    // Cancel refuses the close and keeps the row in edit. Yes then allows the close and saves the
    // row, which the query on IndiceM confirms. The same question was asked once per attempt,
    // hence two identical texts.
    m_dialogos.responde(Resposta::Cancelar);
    QVERIFY(!tela.FormCloseQuery());
    QVERIFY(p.tblFigura.isEditing());

    m_dialogos.responde(Resposta::Sim);
    QVERIFY(tela.FormCloseQuery());
    QCOMPARE(m_dialogos.textos(), QStringList(2, QStringLiteral("Deseja salvar as alterações antes de voltar ?")));
    Query q(*m_db, QStringLiteral("SELECT Mes, Ano FROM IndiceM"));
    q.open();
    QCOMPARE(q.asInteger(QStringLiteral("Mes")), 5);

    // A row opened and left untouched goes without a question.
    p.SBNovoClick();
    QVERIFY(tela.FormCloseQuery());
    QCOMPARE(m_dialogos.textos().size(), 2);
    QVERIFY(!p.tblFigura.isEditing());
}

// ---- the value updater ---------------------------------------------------------------------

void TstTelasFinanceiro::atualizador_data()
{
    QTest::addColumn<QString>("indice");
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    QTest::addColumn<QString>("resultado");
    QTest::addColumn<QString>("erro");

    // Fixture figures are 1, 2 and 3 percent, and both dates lie inside the same month, so the
    // amount is unchanged.
    QTest::newRow("mesma data") << "Mensal" << d(10, 3, 2000) << d(10, 3, 2000) << "R$ 1.000,00" << QString();
    QTest::newRow("fim antes do início") << "Mensal" << d(10, 3, 2000) << d(9, 3, 2000) << QString()
                                         << "Data inválida. A data inicial deve ser menor que a data final.";
    // A span inside January applies no monthly figure, so 1000 stays 1000.
    QTest::newRow("mensal no mesmo mês") << "Mensal" << d(1, 1, 2000) << d(31, 1, 2000) << "R$ 1.000,00" << QString();
    // January to March applies all three monthly figures, compounded: 1000 × 1,01 × 1,02 × 1,03 =
    // 1061,106, shown as R$ 1.061,11. Simply adding the three rates would give 1060.
    QTest::newRow("mensal, três meses") << "Mensal" << d(15, 1, 2000) << d(10, 3, 2000) << "R$ 1.061,11" << QString();
    // Daily figures 1, 2 and 3 on 1 to 3 March are compounded over both end days, giving the same
    // 1061,106.
    QTest::newRow("diário, no mesmo mês") << "Diário" << d(1, 3, 2000) << d(3, 3, 2000) << "R$ 1.061,11"
                                          << QString();
}

void TstTelasFinanceiro::atualizador()
{
    QFETCH(QString, indice);
    QFETCH(QDate, inicio);
    QFETCH(QDate, fim);
    QFETCH(QString, resultado);
    QFETCH(QString, erro);

    GravaIndice(*m_db, 1, QStringLiteral("Mensal"), false);
    GravaIndice(*m_db, 2, QStringLiteral("Diário"), true);
    for (int i = 1; i <= 3; ++i) {
        // Month i of 2000 gets figure i on the monthly index, and day i of March 2000 gets figure
        // i on the daily one.
        GravaMensal(*m_db, 1, 2000, i, i);
        GravaDiaria(*m_db, 2, d(i, 3, 2000), i);
    }
    TFmAtuVal tela(*m_db);
    // The blank index corrects nothing and is not offered.
    QCOMPARE(tela.cmbIndice->count(), 2);
    tela.cmbIndice->setCurrentText(indice);
    tela.tmrDiaIni->setDate(inicio);
    tela.tmrDiaFim->setDate(fim);
    tela.edtValor->setText(QStringLiteral("1000"));
    // The change handler is called by hand after setText, as the real edit signal would.
    // SBAtualizarClick is expected to leave the amount formatted as currency.
    tela.edtValorChange();
    tela.SBAtualizarClick();
    QCOMPARE(tela.edtValor->text(), QStringLiteral("R$ 1.000,00"));
    QCOMPARE(tela.pnlValorAtu->text(), resultado);
    QCOMPARE(m_dialogos.textos(), erro.isEmpty() ? QStringList() : QStringList{erro});

    // Any change of the inputs takes the result away.
    if (!resultado.isEmpty()) {
        // Moving the end date by one day must clear the shown result.
        tela.tmrDiaFim->setDate(fim.addDays(1));
        QVERIFY(tela.pnlValorAtu->text().isEmpty());
    }
}

void TstTelasFinanceiro::valorDigitado()
{
    GravaIndice(*m_db, 1, QStringLiteral("Mensal"), false);
    TFmAtuVal tela(*m_db);
    // Nothing typed: nothing computed.
    tela.SBAtualizarClick();
    QVERIFY(tela.pnlValorAtu->text().isEmpty());
    QVERIFY(m_dialogos.mostrados().isEmpty());

    // "1,2,3" is unreadable. Leaving the field warns once, sets the amount to 0 and writes "0" in
    // the field.
    tela.edtValor->setText(QStringLiteral("1,2,3"));
    tela.edtValorChange();
    tela.edtValorExit();
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Valor inválido.")});
    QCOMPARE(tela.Valor(), 0.0);
    QCOMPARE(tela.edtValor->text(), QStringLiteral("0"));

    // "1234,5" is read with a comma decimal and shown on exit as R$ 1.234,50.
    tela.edtValor->setText(QStringLiteral("1234,5"));
    tela.edtValorChange();
    tela.edtValorExit();
    QCOMPARE(tela.Valor(), 1234.5);
    QCOMPARE(tela.edtValor->text(), QStringLiteral("R$ 1.234,50"));
    // Back in the field the amount is a plain number again.
    tela.edtValorEnter();
    QCOMPARE(tela.edtValor->text(), QStringLiteral("1234,5"));
    // An empty field also becomes "0" on exit, but without a warning: the count of texts stays at
    // the one from "1,2,3".
    tela.edtValor->setText(QString());
    tela.edtValorChange();
    tela.edtValorExit();
    QCOMPARE(tela.edtValor->text(), QStringLiteral("0"));
    QCOMPARE(m_dialogos.textos().size(), 1);
}

void TstTelasFinanceiro::menuERegistro()
{
    // Registration is what makes both screens known by class name.
    RegistraTelasFinanceiro();
    QVERIFY(TelaRegistrada(QStringLiteral("TFmIndice")));
    QVERIFY(TelaRegistrada(QStringLiteral("TFmAtuVal")));
    const QList<ItemFinanceiro> itens = ItensFinanceiro();
    // In menu order, each with the right to open its screen.
    const struct {
        const char *texto;
        const char *tela;
        bool TSessao::*direito;
    } esperados[] = {{"Conta Corrente dos Clientes", "TFmContaCor", &TSessao::TelaContaCor},
                     {"Honorários dos Advogados", "TFmHonorario", &TSessao::TelaHonor},
                     {"Índices Financeiros", "TFmIndice", &TSessao::TelaIndice},
                     {"Atualizador de Valores", "TFmAtuVal", &TSessao::TelaIndice}};
    QCOMPARE(itens.size(), int(std::size(esperados)));
    for (int i = 0; i < itens.size(); ++i) {
        QCOMPARE(itens.at(i).texto, QString::fromUtf8(esperados[i].texto));
        QCOMPARE(itens.at(i).tela, QString::fromUtf8(esperados[i].tela));
        // Each item's right is checked with its flag on, then off, then with only Supervisor set.
        // Every flag is left false after its item.
        Sessao->*esperados[i].direito = true;
        QVERIFY(itens.at(i).direito());
        Sessao->*esperados[i].direito = false;
        QVERIFY(!itens.at(i).direito());
        Sessao->Supervisor = true;
        QVERIFY(itens.at(i).direito());
        Sessao->Supervisor = false;
    }
    // Position 2 is "Índices Financeiros" in the expected list. Opening it with no parent is
    // recorded by the dialog script under the screen's class name.
    const int indice = 2;
    itens.at(indice).abre(nullptr);
    QCOMPARE(m_dialogos.mostrados().last().texto, QStringLiteral("tvx::TFmIndice"));
}

int main(int argc, char **argv)
{
    // Widgets need a QApplication before any screen is built. The suite and arguments are handed
    // to runOnEngines, whose return value becomes the exit status.
    QApplication app(argc, argv);
    TstTelasFinanceiro suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_telasfinanceiro.moc"
