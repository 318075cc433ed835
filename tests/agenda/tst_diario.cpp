// The calendar screen and its two dialogs, driven through their handlers:
// the month grid's day states and holidays across month changes, the
// search for earlier and later months with annotations, the day's
// not-available mark and memo, adding and changing annotations with their
// reminders and warnings, moving a Pauta entry, removals with the
// bookkeeping of DataAgenda, UsuAge and ProcAnd, shortcuts and the entry
// points other screens use.
#include "agenda/diario/entradas.h"
#include "agenda/diario/fmagenda.h"
#include "agenda/diario/fmedtagenda.h"
#include "agenda/diario/fmedtpauta.h"
#include "data/mensagens.h"
#include "escritoriodiario.h"
#include "ui/abretela.h"
#include "ui/aosair.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace tvx;
using namespace tvx::store;
using tvx::test::Anotacao;
using tvx::test::Escritorio;

namespace {

// Builds the diary on the test database, sets the page and date it opens on, and calls
// FormActivate directly, since nothing here shows the form.
std::unique_ptr<TFmAgenda> abreAgenda(Escritorio &e, TFmAgenda::Pagina pagina, const QDate &data)
{
    auto fm = std::make_unique<TFmAgenda>(*e.db);
    fm->defineAbertura(pagina, data);
    fm->FormActivate();
    return fm;
}

// The next annotation dialog fills these and presses OK.
struct Preenche {
    QString texto;
    QDate data = {};
    QTime hora = {};
    bool avisar = false;
    int unidade = 0;
    // The count is typed as text into the spin box's editor, so an empty or non-numeric value
    // reaches the dialog's own check.
    QString antecedencia = QStringLiteral("1");
};

void respondeAnotacao(DialogosRoteiro &d, const Preenche &p, int *situacaoOk = nullptr)
{
    // The lambda runs when the screen opens its next dialog. The dynamic_cast throws std::bad_cast
    // if that dialog is not TFmEdtAgenda.
    d.respondeTela([p](QDialog &tela) {
        auto &dlg = dynamic_cast<TFmEdtAgenda &>(tela);
        if (!p.texto.isNull())
            dlg.DBMemo1->setPlainText(p.texto);
        if (p.data.isValid())
            dlg.tmrData->setDate(p.data);
        if (p.hora.isValid())
            dlg.tmrHora->setTime(p.hora);
        // The tick box is changed, and its handler called, only when it differs from the wanted
        // state; the handler is invoked by hand after setChecked.
        if (p.avisar != dlg.chkAviso->isChecked()) {
            dlg.chkAviso->setChecked(p.avisar);
            dlg.chkAvisoClick();
        }
        if (p.avisar) {
            dlg.cmbTempoAviso->setCurrentIndex(p.unidade);
            dlg.spnAviso->findChild<QLineEdit *>()->setText(p.antecedencia);
        }
        // Presses OK; the dialog's result is handed back to the screen as its exec result.
        dlg.BitBtn1Click();
        return dlg.result();
    });
}

} // namespace

// Every test function, and each data row, gets a new Escritorio through init and cleanup.
class TstDiario : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void gradeDoMes();
    void trocaDeMesRefazFeriados();
    void mesesComAnotacao();
    void naoDisponivelELembrete();
    void incluiAnotacaoComAviso();
    void alteraAnotacao_data();
    void alteraAnotacao();
    void avisosDaData();
    void antecedenciaInvalida();
    void moverPauta();
    void removeNotaPessoal();
    void removeAudienciaDaPauta_data();
    void removeAudienciaDaPauta();
    void outraEstacao();
    void atalhoDoDia();
    void mostraAnotacao();
    void abreProcesso();
    void outraAgendaSoComDireito();

private:
    std::unique_ptr<Escritorio> e;
};

void TstDiario::init()
{
    e = std::make_unique<Escritorio>();
}

void TstDiario::cleanup()
{
    // The office is destroyed before the next init builds another one.
    e.reset();
}

// ---- the month --------------------------------------------------------------------------------

void TstDiario::gradeDoMes()
{
    const double proc = e->processo(QStringLiteral("0001-24"), true, {QStringLiteral("Carla")});
    e->feriado(1, 5, 1990, true, QStringLiteral("Dia do Trabalho"));
    e->anota({.tipo = TipoPessoal, .usuario = e->ana, .data = QDate(2024, 5, 3)});
    e->anota({.tipo = TipoNaoDisponivel, .usuario = e->ana, .data = QDate(2024, 5, 7)});
    e->anota({.tipo = TipoPessoal, .usuario = e->ana, .data = QDate(2024, 5, 7)});
    e->anota({.tipo = TipoLembrete, .usuario = e->ana, .data = QDate(2024, 5, 12)}); // a Sunday with a memo
    e->anota({.tipo = TipoPrazo, .usuario = e->bruno, .data = QDate(2024, 5, 20), .processo = proc});

    // Opened on Ana's personal page; Bruno's deadline of the 20th must not colour it.
    auto fm = abreAgenda(*e, TFmAgenda::PaginaPessoal, QDate(2024, 5, 15));
    using E = EstadoDia;
    // The holiday is fixed and stored for 1990, and it shows in 2024.
    QCOMPARE(fm->estadoDoDia(1), E::Feriado);
    QCOMPARE(fm->estadoDoDia(3), E::Anotacao);
    QCOMPARE(fm->estadoDoDia(7), E::NaoDisponivel); // not available wins over its annotations
    // A Sunday holding only a memo counts as a day with an annotation.
    QCOMPARE(fm->estadoDoDia(12), E::Anotacao);
    QCOMPARE(fm->estadoDoDia(19), E::Livre);
    QCOMPARE(fm->estadoDoDia(20), E::Livre); // Bruno's deadline is not in Ana's diary

    // May 2024 starts on a Wednesday: day 1 in column 3 of the first week.
    QTableWidget *g = fm->grdCalendario;
    // Row 0 holds the weekday headers ("Dom" in column 0), so the weeks start at row 1, with
    // Sunday in column 0.
    QCOMPARE(g->item(1, 3)->text(), QStringLiteral("1"));
    QCOMPARE(g->item(0, 0)->text(), QStringLiteral("Dom"));
    QCOMPARE(g->item(1, 3)->foreground().color(), TFmAgenda::CorFeriado());
    // Tuesday 7/5 falls in the second week (row 2), column 2.
    QCOMPARE(g->item(2, 2)->foreground().color(), TFmAgenda::CorNaoDisponivel()); // 7/5
    QCOMPARE(g->item(3, 0)->foreground().color(), TFmAgenda::CorAnotacao());     // Sunday 12/5, memo
    // A Sunday with nothing on it is drawn in the holiday colour.
    QCOMPARE(g->item(4, 0)->foreground().color(), TFmAgenda::CorFeriado());      // Sunday 19/5, nothing
    QCOMPARE(g->item(3, 3)->background().color(), TFmAgenda::CorDiaSelecionado()); // 15/5
    QCOMPARE(fm->Panel9->text(), QStringLiteral("Quarta-Feira , 15 de Maio de 2024"));
    // January to April 2024 hold 31+29+31+30 = 121 days, and 121 + 15 = 136.
    QCOMPARE(fm->Panel17->text(), QStringLiteral("136º Dia do Ano"));

    // The Pauta colours the office's days only.
    fm->PageControl1->setCurrentIndex(TFmAgenda::PaginaPauta);
    // On the Pauta page the same month is re-read: Bruno's deadline is an office day, while Ana's
    // personal rows are not.
    QCOMPARE(fm->estadoDoDia(20), E::Anotacao);
    QCOMPARE(fm->estadoDoDia(3), E::Livre);
    QCOMPARE(fm->estadoDoDia(7), E::Livre);
    QCOMPARE(fm->estadoDoDia(1), E::Feriado);
    QCOMPARE(fm->Label7->text(), QStringLiteral("Dia com Pauta"));
    QVERIFY(fm->pnlNaoDispo->isHidden());
    // Row 4 is the week of 19 to 25 May, and column 1 is Monday, the 20th.
    fm->grdCalendarioClick(4, 1); // 20/5
    QCOMPARE(fm->dataSelecionada(), QDate(2024, 5, 20));
    QCOMPARE(fm->tblPauta.asString(QStringLiteral("NroProc")), QStringLiteral("0001-24"));
    QCOMPARE(fm->tblPauta.asString(QStringLiteral("Nome")), QStringLiteral("Bruno D'Ávila"));
    QCOMPARE(fm->textoPainel(1), QStringLiteral("Total de itens : 1"));
    QVERIFY(!fm->SBNovo->isEnabled()); // nothing is added on the Pauta
}

// Whichever way the month changes, the grid draws that month's holidays.
void TstDiario::trocaDeMesRefazFeriados()
{
    // The non-fixed holidays belong only to the year they name, so each year of 13 June has its
    // own.
    e->feriado(1, 5, 1990, true, QStringLiteral("Dia do Trabalho"));
    e->feriado(13, 6, 2024, false, QStringLiteral("Santo Antônio"));
    e->feriado(13, 6, 2025, false, QStringLiteral("Santo Antônio 2025"));
    const int seq = e->anota({.tipo = TipoPessoal, .usuario = e->ana, .data = QDate(2024, 6, 10)});
    auto fm = abreAgenda(*e, TFmAgenda::PaginaPessoal, QDate(2024, 5, 31));

    // The month combo is zero-based, so index 5 is June. June has no 31st, so the day is clamped
    // to the 30th.
    fm->cmbMesesCalendarioChange(5); // June: 31 does not exist, the 30th is chosen
    QCOMPARE(fm->dataSelecionada(), QDate(2024, 6, 30));
    // feriados() is indexed by day of the month.
    QCOMPARE(fm->feriados()[13], QStringLiteral("Santo Antônio"));
    QVERIFY(fm->feriados()[1].isEmpty());
    QCOMPARE(fm->estadoDoDia(13), EstadoDia::Feriado);

    // The year combo counts from 1900, so 2025 is index 125.
    fm->cmbAnoCalendarioChange(2025 - 1900);
    QCOMPARE(fm->feriados()[13], QStringLiteral("Santo Antônio 2025"));
    // The clock stands at 15/05/2024, so today is 15 May, and the button shows it with a two-digit
    // year.
    fm->btnHojeClick();
    QCOMPARE(fm->dataSelecionada(), QDate(2024, 5, 15));
    QCOMPARE(fm->feriados()[1], QStringLiteral("Dia do Trabalho"));
    QVERIFY(fm->feriados()[13].isEmpty());
    QCOMPARE(fm->btnHoje->text(), QStringLiteral("Data atual ( 15/05/24)"));

    // Opened on an annotation of another month: that month's holidays.
    TFmAgenda outra(*e->db);
    // Opened on the annotation's key, the list is positioned on that row and the grid draws June.
    outra.defineAbertura(TFmAgenda::PaginaPessoal, QDate(2024, 6, 10), -1, seq);
    outra.FormActivate();
    QCOMPARE(outra.feriados()[13], QStringLiteral("Santo Antônio"));
    QCOMPARE(outra.tblAgenda.asInteger(QStringLiteral("SeqAgenda")), seq);

    // 29 February becomes 28 in a common year.
    fm->selecionaData(QDate(2024, 2, 29));
    // 2023 is not a leap year, so the 29th is clamped to 28 February.
    fm->cmbAnoCalendarioChange(2023 - 1900);
    QCOMPARE(fm->dataSelecionada(), QDate(2023, 2, 28));

    // By keyboard on the grid: Page Down turns the month, Home goes to today.
    fm->selecionaData(QDate(2024, 5, 31));
    // Page Down on the 31st clamps to the 30th, just as the combo does.
    QTest::keyClick(fm->grdCalendario, Qt::Key_PageDown);
    QCOMPARE(fm->dataSelecionada(), QDate(2024, 6, 30));
    QCOMPARE(fm->feriados()[13], QStringLiteral("Santo Antônio"));
    QTest::keyClick(fm->grdCalendario, Qt::Key_Home);
    QCOMPARE(fm->dataSelecionada(), QDate(2024, 5, 15));
    QCOMPARE(fm->feriados()[1], QStringLiteral("Dia do Trabalho"));

    // The search for the next month with annotations brings that month's holidays.
    fm->btnProxAnotacaoClick();
    QCOMPARE(fm->dataSelecionada(), QDate(2024, 6, 10));
    QCOMPARE(fm->feriados()[13], QStringLiteral("Santo Antônio"));
    QVERIFY(fm->feriados()[1].isEmpty());
}

void TstDiario::mesesComAnotacao()
{
    const double proc = e->processo(QStringLiteral("0002-04"), false, {QStringLiteral("Davi")});
    e->anota({.tipo = TipoPessoal, .usuario = e->ana, .data = QDate(2005, 1, 10)});
    e->anota({.tipo = TipoLembrete, .usuario = e->ana, .data = QDate(2005, 1, 25)}); // memos count
    e->anota({.tipo = TipoPessoal, .usuario = e->ana, .data = QDate(2004, 12, 20)});
    e->anota({.tipo = TipoPessoal, .usuario = e->bruno, .data = QDate(2005, 2, 5)}); // another diary
    e->anota({.tipo = TipoAudiencia, .usuario = e->bruno, .data = QDate(2004, 11, 3), .processo = proc});

    // Starting in March 2005, February holds only Bruno's note, so the backward search skips it.
    auto fm = abreAgenda(*e, TFmAgenda::PaginaPessoal, QDate(2005, 3, 15));
    fm->btnAnotacaoAntClick();
    // Going back lands on the last annotated day of the month found (the 25th, not the 10th);
    // going forward lands on the first.
    QCOMPARE(fm->dataSelecionada(), QDate(2005, 1, 25));
    fm->btnAnotacaoAntClick();
    QCOMPARE(fm->dataSelecionada(), QDate(2004, 12, 20)); // across the year
    fm->btnProxAnotacaoClick();
    QCOMPARE(fm->dataSelecionada(), QDate(2005, 1, 10));
    fm->btnProxAnotacaoClick();
    // No later month holds Ana's annotations, so the date stays and a message is shown.
    QCOMPARE(fm->dataSelecionada(), QDate(2005, 1, 10));
    QCOMPARE(e->dialogos.textos().last(),
             QStringLiteral("Não há anotação na Agenda Pessoal deste usuário\rpara os meses posteriores a esta data."));

    // The Pauta looks for office entries of any owner: Bruno's hearing of November 2004 is found.
    fm->PageControl1->setCurrentIndex(TFmAgenda::PaginaPauta);
    fm->btnAnotacaoAntClick();
    QCOMPARE(fm->dataSelecionada(), QDate(2004, 11, 3));
    fm->btnAnotacaoAntClick();
    // Nothing earlier: the date stays put and a message explains why.
    QCOMPARE(fm->dataSelecionada(), QDate(2004, 11, 3));
    QCOMPARE(e->dialogos.textos().last(), QStringLiteral("Não há anotação na Pauta para os \rmeses anteriores a esta data."));
}

// ---- the day's mark and memo ---------------------------------------------------------------------

void TstDiario::naoDisponivelELembrete()
{
    auto fm = abreAgenda(*e, TFmAgenda::PaginaPessoal, QDate(2024, 5, 15));
    // Tipo 5 rows are the day's not-available marks, and Tipo 6 rows are its memos.
    const QString tipo5 = QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE Tipo = 5");
    const QString tipo6 = QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE Tipo = 6");

    fm->chkNaoDispo->setChecked(true);
    // The handler is called by hand after the tick box changes.
    fm->chkNaoDispoClick();
    QCOMPARE(e->conta(tipo5), 1);
    {
        Query q(*e->db, QStringLiteral("SELECT HoraPautaPessoal, SeqUsuario FROM Agenda WHERE Tipo = 5"));
        q.open();
        // The mark is stored at 00:00 and belongs to the diary's owner.
        QCOMPARE(q.asTime(QStringLiteral("HoraPautaPessoal")), QTime(0, 0));
        QCOMPARE(q.asInteger(QStringLiteral("SeqUsuario")), e->ana);
    }
    QCOMPARE(fm->estadoDoDia(15), EstadoDia::NaoDisponivel);
    fm->chkNaoDispo->setChecked(true);
    fm->chkNaoDispoClick(); // already marked: no second row
    QCOMPARE(e->conta(tipo5), 1);

    // A memo typed on an empty day is stored when another action starts.
    fm->mmoLembrete->setPlainText(QStringLiteral("Ligar para o fórum"));
    // Moving to another day stores the memo typed on the one being left.
    fm->selecionaData(QDate(2024, 5, 16));
    QCOMPARE(e->conta(tipo6), 1);
    // Back on the 15th, both the memo and the mark are read again from the stored rows.
    fm->selecionaData(QDate(2024, 5, 15));
    QCOMPARE(fm->mmoLembrete->toPlainText(), QStringLiteral("Ligar para o fórum"));
    QVERIFY(fm->chkNaoDispo->isChecked());
    fm->mmoLembrete->setPlainText(QStringLiteral("Ligar para o fórum às 14h"));
    // Saving a changed memo updates its row in place, so the count stays at 1.
    fm->GravaLembrete();
    QCOMPARE(e->conta(tipo6), 1);
    // A memo of blanks only removes the row.
    fm->mmoLembrete->setPlainText(QStringLiteral("   "));
    fm->GravaLembrete();
    QCOMPARE(e->conta(tipo6), 0);

    fm->chkNaoDispo->setChecked(false);
    fm->chkNaoDispoClick();
    QCOMPARE(e->conta(tipo5), 0);
    QCOMPARE(fm->estadoDoDia(15), EstadoDia::Livre);
    // Neither makes a day mark: DataAgenda is for annotations.
    QVERIFY(!e->marcado(e->ana, QDate(2024, 5, 15)));

    const QString dia = QStringLiteral("Agenda Pessoal - 15/05/2024");
    // Five lines for the five writes: mark, memo added, memo changed, memo removed, mark removed.
    // The repeated mark at the start wrote no row.
    QCOMPARE(e->auditoria(), (QStringList{QStringLiteral("Alterou - ") + dia, QStringLiteral("Adicionou - ") + dia,
                                          QStringLiteral("Alterou - ") + dia, QStringLiteral("Removeu - ") + dia,
                                          QStringLiteral("Alterou - ") + dia}));
}

// ---- adding and changing -------------------------------------------------------------------------

void TstDiario::incluiAnotacaoComAviso()
{
    // A personal note on a Sunday asks no question, so the only recorded text is the dialog's
    // class name.
    auto fm = abreAgenda(*e, TFmAgenda::PaginaPessoal, QDate(2024, 5, 19)); // a Sunday: no question for a note
    respondeAnotacao(e->dialogos, {.texto = QStringLiteral("Reunião, às 14h30; levar contrato"), .hora = QTime(1, 0),
                                   .avisar = true, .unidade = 0, .antecedencia = QStringLiteral("3")});
    fm->SBNovoClick();
    // The script records an opened screen by its class name, among the message texts.
    QCOMPARE(e->dialogos.textos(), QStringList{QStringLiteral("tvx::TFmEdtAgenda")});
    QCOMPARE(fm->textoPainel(1), QStringLiteral("Total de itens : 1"));
    Table &l = fm->tblAgenda;
    const int seq = l.asInteger(QStringLiteral("SeqAgenda"));
    QCOMPARE(l.asInteger(QStringLiteral("Tipo")), int(TipoPessoal));
    QCOMPARE(l.asInteger(QStringLiteral("SeqUsuario")), e->ana);
    QCOMPARE(l.asTime(QStringLiteral("HoraPautaPessoal")), QTime(1, 0));
    // Three hours before 01:00 falls on the day before: 00:00 of it.
    QCOMPARE(l.asDate(QStringLiteral("DataAviso")), QDate(2024, 5, 18));
    QCOMPARE(l.asTime(QStringLiteral("HoraAviso")), QTime(0, 0));
    // A new reminder has not been given yet, and MsgAviso shows that.
    QCOMPARE(l.asString(QStringLiteral("MsgAviso")), QStringLiteral("Já Avisou? Não"));
    // One reminder index row exists for the new annotation.
    QCOMPARE(e->conta(QStringLiteral("SELECT COUNT(*) FROM UsuAge WHERE SeqAge = %1").arg(seq)), 1);
    QVERIFY(e->marcado(e->ana, QDate(2024, 5, 19)));
    QVERIFY(!e->marcado(0, QDate(2024, 5, 19))); // a personal note is not the office's
    QCOMPARE(fm->estadoDoDia(19), EstadoDia::Anotacao);
    QCOMPARE(e->auditoria(), QStringList{QStringLiteral("Adicionou - Agenda - 19/05/2024")});

    // Read back into the dialog: a reminder on the day before shows 1 day.
    int unidade = -1, valor = -1;
    QString tipo, situacao;
    e->dialogos.respondeTela([&](QDialog &t) {
        auto &d = dynamic_cast<TFmEdtAgenda &>(t);
        unidade = d.cmbTempoAviso->currentIndex();
        valor = d.spnAviso->value();
        tipo = d.Panel3->text();
        situacao = d.situacao();
        // Cancels, so reading the dialog back writes nothing.
        d.BitBtn2Click();
        return d.result();
    });
    fm->SBAlterarClick();
    // The combo index equals the UnidadeAviso value.
    QCOMPARE(unidade, int(UnidadeAviso::Dias));
    QCOMPARE(valor, 1);
    QCOMPARE(tipo, QStringLiteral("Pessoal"));
    QCOMPARE(situacao, QStringLiteral("Alterando ..."));

    // An empty text is refused and nothing is written.
    e->dialogos.limpa();
    respondeAnotacao(e->dialogos, {.texto = QStringLiteral("  ")});
    fm->SBNovoClick();
    // Index 0 is the dialog's class name; the refusal follows it.
    QCOMPARE(e->dialogos.textos().at(1), QStringLiteral("O campo descrição não foi preenchido."));
    QCOMPARE(e->conta(QStringLiteral("SELECT COUNT(*) FROM Agenda")), 1);
}

// A null text keeps the stored text. Only the first row keeps the hour, 10:00, and the reminder 2
// hours before stays at 08:00. The other rows move the annotation, which resets JaAvisouAntes,
// puts back the UsuAge row, and sets the reminder 2 hours before the new hour (11:30 gives 09:30,
// 09:00 gives 07:00).
void TstDiario::alteraAnotacao_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<bool>("jaAvisou");
    QTest::addColumn<QTime>("horaAviso");
    QTest::newRow("só o texto: aviso já dado fica") << int(TipoPessoal) << QStringLiteral("Outro texto") << QTime(10, 0)
                                                    << true << QTime(8, 0);
    QTest::newRow("outra hora: avisa de novo") << int(TipoPessoal) << QString() << QTime(11, 30) << false << QTime(9, 30);
    QTest::newRow("prazo em outra hora") << int(TipoPrazo) << QString() << QTime(9, 0) << false << QTime(7, 0);
}

// The reminder already given stays given for a change of text, and is due
// again when the annotation moves.
void TstDiario::alteraAnotacao()
{
    QFETCH(int, tipo);
    QFETCH(QString, texto);
    QFETCH(QTime, hora);
    QFETCH(bool, jaAvisou);
    QFETCH(QTime, horaAviso);
    const double proc = e->processo(QStringLiteral("0003-24"), true, {QStringLiteral("Elisa")});
    // A process is attached only for the non-personal kinds, so the deadline row has one.
    const int seq = e->anota({.tipo = tipo, .usuario = e->ana, .data = QDate(2024, 5, 15), .hora = QTime(10, 0),
                              .processo = tipo == TipoPessoal ? 0 : proc, .avisar = true,
                              .dataAviso = QDate(2024, 5, 15), .horaAviso = QTime(8, 0)});
    // Marks the reminder as already given: the flag is set and its index row is removed.
    e->altera(seq, {{QStringLiteral("JaAvisouAntes"), true}});
    e->db->exec(QStringLiteral("DELETE FROM UsuAge")); // the reminder was given

    auto fm = abreAgenda(*e, TFmAgenda::PaginaPessoal, QDate(2024, 5, 15));
    respondeAnotacao(e->dialogos, {.texto = texto, .hora = hora, .avisar = true, .unidade = 0,
                                   .antecedencia = QStringLiteral("2")});
    fm->SBAlterarClick();
    QCOMPARE(e->campo(seq, QStringLiteral("JaAvisouAntes")).toBool(), jaAvisou);
    QCOMPARE(e->campo(seq, QStringLiteral("HoraAviso")).toTime(), horaAviso);
    QCOMPARE(e->conta(QStringLiteral("SELECT COUNT(*) FROM UsuAge WHERE SeqAge = %1").arg(seq)), jaAvisou ? 0 : 1);
    // Changed from the personal page, the log names the Agenda even for a deadline.
    QCOMPARE(e->auditoria(), QStringList{QStringLiteral("Alterou - Agenda - 15/05/2024")});
}

void TstDiario::avisosDaData()
{
    e->feriado(30, 5, 2024, false, QStringLiteral("Corpus Christi"));
    const double proc = e->processo(QStringLiteral("0004-24"), true, {QStringLiteral("Fábio")});
    // A hearing with a process has both Ana's mark and the office's mark on the 15th.
    const int audiencia = e->anota({.tipo = TipoAudiencia, .usuario = e->ana, .data = QDate(2024, 5, 15), .processo = proc});
    e->anota({.tipo = TipoNaoDisponivel, .usuario = e->ana, .data = QDate(2024, 5, 21)});
    auto fm = abreAgenda(*e, TFmAgenda::PaginaPessoal, QDate(2024, 5, 15));

    // A hearing moved to a Sunday asks; No keeps the dialog open, nothing written.
    bool aberto = false;
    e->dialogos.respondeTela([&](QDialog &t) {
        auto &d = dynamic_cast<TFmEdtAgenda &>(t);
        d.tmrData->setDate(QDate(2024, 5, 19));
        // Não is queued before OK, so the Sunday question gets a no.
        e->dialogos.responde(Resposta::Nao);
        d.BitBtn1Click();
        // The dialog did not accept and its table is still being edited, so it stays open for
        // another date.
        aberto = d.result() != QDialog::Accepted && d.tblAgenda.isEditing();
        d.tmrData->setDate(QDate(2024, 5, 30));
        d.BitBtn1Click(); // holiday: Sim (the default answer)
        return d.result();
    });
    fm->SBAlterarClick();
    QVERIFY(aberto);
    // mid(1) skips the dialog's class name recorded first.
    QCOMPARE(e->dialogos.textos().mid(1),
             (QStringList{QStringLiteral("O dia escolhido para marcar anotação na \rAgenda/Pauta é um DOMINGO. Deseja "
                                         "salvar \ras informações com esta data ?"),
                          QStringLiteral("O dia escolhido para marcar anotação na Agenda/Pauta é um FERIADO (Corpus "
                                         "Christi).Deseja salvar as informações com esta data ?")}));
    QCOMPARE(e->campo(audiencia, QStringLiteral("DataPautaPessoal")).toDate(), QDate(2024, 5, 30));
    // The day left behind loses its marks; the new one has them.
    QVERIFY(!e->marcado(e->ana, QDate(2024, 5, 15)));
    QVERIFY(!e->marcado(0, QDate(2024, 5, 15)));
    QVERIFY(e->marcado(e->ana, QDate(2024, 5, 30)));
    QVERIFY(e->marcado(0, QDate(2024, 5, 30)));

    // A day the owner marked as not available asks first.
    e->dialogos.limpa();
    // Selecting the 30th makes the moved hearing the current row for SBAlterar.
    fm->selecionaData(QDate(2024, 5, 30));
    e->dialogos.respondeTela([&](QDialog &t) {
        auto &d = dynamic_cast<TFmEdtAgenda &>(t);
        d.tmrData->setDate(QDate(2024, 5, 21));
        e->dialogos.responde(Resposta::Nao);
        // Não to the not-available question, then Cancel, leaves the hearing where it was.
        d.BitBtn1Click();
        d.BitBtn2Click();
        return d.result();
    });
    fm->SBAlterarClick();
    QCOMPARE(e->dialogos.textos().at(1),
             QStringLiteral("O dia escolhido está anotado como não disponível na Agenda Pessoal de Ana Souza. Deseja "
                            "salvar as informações com esta data ?"));
    QCOMPARE(e->campo(audiencia, QStringLiteral("DataPautaPessoal")).toDate(), QDate(2024, 5, 30));
    // Cancelling ends the dialog's edit of the row.
    QVERIFY(!fm->edtAgenda().tblAgenda.isEditing());
}

void TstDiario::antecedenciaInvalida()
{
    auto fm = abreAgenda(*e, TFmAgenda::PaginaPessoal, QDate(2024, 5, 15));
    // Index 1 is minutes, with an empty count.
    respondeAnotacao(e->dialogos, {.texto = QStringLiteral("Pagar custas"), .avisar = true, .unidade = 1,
                                   .antecedencia = QString()});
    fm->SBNovoClick();
    QCOMPARE(e->dialogos.textos().at(1),
             QStringLiteral("Informe a antecedência do aviso com um número de horas, minutos ou dias."));
    // The refusal writes no Agenda row.
    QCOMPARE(e->conta(QStringLiteral("SELECT COUNT(*) FROM Agenda")), 0);

    // The unit's limits clamp the value: 45 minutes become 23 hours, 30 days.
    TFmEdtAgenda &d = fm->edtAgenda();
    d.cmbTempoAviso->setCurrentIndex(1);
    d.spnAviso->setValue(45);
    d.cmbTempoAviso->setCurrentIndex(0);
    // 45 is over the hours limit, so switching to hours clamps it to 23.
    QCOMPARE(d.spnAviso->value(), 23);
    d.cmbTempoAviso->setCurrentIndex(1);
    d.spnAviso->setValue(45);
    d.cmbTempoAviso->setCurrentIndex(2);
    // Likewise, switching to days clamps 45 to 30.
    QCOMPARE(d.spnAviso->value(), 30);
}

void TstDiario::moverPauta()
{
    const double proc = e->processo(QStringLiteral("0005-24"), true, {QStringLiteral("Gil")});
    const int seq = e->anota({.tipo = TipoAudiencia, .usuario = e->bruno, .data = QDate(2024, 5, 15), .hora = QTime(10, 0),
                              .processo = proc, .avisar = true, .dataAviso = QDate(2024, 5, 15), .horaAviso = QTime(8, 0)});
    // The reminder and the execution notice are set as already given, to see the move reset them.
    e->altera(seq, {{QStringLiteral("JaAvisouAntes"), true},
                    {QStringLiteral("ControlarExecucao"), true},
                    {QStringLiteral("JaAvisouExecucao"), true}});
    // Opened on the Pauta, where the edit dialog is TFmEdtPauta.
    auto fm = abreAgenda(*e, TFmAgenda::PaginaPauta, QDate(2024, 5, 15));
    QString processo, dono;
    e->dialogos.respondeTela([&](QDialog &t) {
        auto &d = dynamic_cast<TFmEdtPauta &>(t);
        // The dialog shows the process number and the entry's owner.
        processo = d.Panel1->text();
        dono = d.Panel3->text();
        // Moved one day to 09:00; the 2-hour distance from 10:00 to 08:00 is kept, so the reminder
        // becomes the 16th at 07:00.
        d.tmrData->setDate(QDate(2024, 5, 16));
        d.tmrHora->setTime(QTime(9, 0));
        d.BitBtn1Click();
        return d.result();
    });
    fm->SBAlterarClick();
    QCOMPARE(processo, QStringLiteral("0005-24"));
    QCOMPARE(dono, QStringLiteral("Bruno D'Ávila"));
    QCOMPARE(e->campo(seq, QStringLiteral("DataAviso")).toDate(), QDate(2024, 5, 16));
    QCOMPARE(e->campo(seq, QStringLiteral("HoraAviso")).toTime(), QTime(7, 0));
    // Moved: the reminder is due again and its index row is back.
    QCOMPARE(e->campo(seq, QStringLiteral("JaAvisouAntes")).toBool(), false);
    QCOMPARE(e->campo(seq, QStringLiteral("JaAvisouExecucao")).toBool(), false);
    QCOMPARE(e->conta(QStringLiteral("SELECT COUNT(*) FROM UsuAge WHERE SeqAge = %1").arg(seq)), 1);
    // Both Bruno's marks and the office's marks leave the 15th and appear on the 16th.
    for (int u : {e->bruno, 0}) {
        QVERIFY(!e->marcado(u, QDate(2024, 5, 15)));
        QVERIFY(e->marcado(u, QDate(2024, 5, 16)));
    }
    QCOMPARE(e->auditoria(), QStringList{QStringLiteral("Alterou - Pauta - 16/05/2024")});
    // The list still shows the 15th, which is now empty.
    QCOMPARE(fm->textoPainel(1), QStringLiteral("Total de itens : 0"));
}

// ---- removal -------------------------------------------------------------------------------

void TstDiario::removeNotaPessoal()
{
    const double proc = e->processo(QStringLiteral("0006-24"), true, {QStringLiteral("Hugo")});
    const QDate dia(2024, 5, 15);
    // A deadline moved away left the office's mark for the note that stayed.
    const int prazo = e->anota({.tipo = TipoPrazo, .usuario = e->ana, .data = dia, .processo = proc});
    const int nota = e->anota({.tipo = TipoPessoal, .usuario = e->ana, .data = dia, .hora = QTime(15, 0)});
    // altera leaves the derived rows alone, so the marks are then updated the way the move would
    // update them, for Ana and for the office (user 0).
    e->altera(prazo, {{QStringLiteral("DataPautaPessoal"), QDate(2024, 6, 3)}});
    e->dados->AtualizaDataAgenda(TipoPrazo, true, dia, QDate(2024, 6, 3), e->ana);
    e->dados->AtualizaDataAgenda(TipoPrazo, true, dia, QDate(2024, 6, 3), 0);
    // The office's mark on the 15th stays, although only Ana's personal note remains on that day.
    QVERIFY(e->marcado(0, dia));

    auto fm = abreAgenda(*e, TFmAgenda::PaginaPessoal, dia);
    QCOMPARE(fm->tblAgenda.asInteger(QStringLiteral("SeqAgenda")), nota);
    // Sim is queued for the removal confirmation.
    e->dialogos.responde(Resposta::Sim);
    fm->SBExcluirClick();
    QCOMPARE(e->campo(nota, QStringLiteral("Tipo")).toString(), QStringLiteral("<removida>"));
    QVERIFY(!e->marcado(e->ana, dia));
    QVERIFY(!e->marcado(0, dia)); // nothing left on the day, for the office either
    QCOMPARE(fm->estadoDoDia(15), EstadoDia::Livre);
    QCOMPARE(e->dialogos.textos(), QStringList{QStringLiteral("Confirma remoção do registro?")});
    QCOMPARE(e->auditoria(), QStringList{QStringLiteral("Removeu - Agenda Pessoal - 15/05/2024")});
}

// Each row sets the page the removal starts from and whether another office entry stays on the
// day. Only that entry keeps the office's mark.
void TstDiario::removeAudienciaDaPauta_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<bool>("outraNoDia");
    QTest::addColumn<QString>("log");
    QTest::newRow("da Pauta") << int(TFmAgenda::PaginaPauta) << false << QStringLiteral("Removeu - Pauta - 15/05/2024");
    QTest::newRow("da Agenda Pessoal") << int(TFmAgenda::PaginaPessoal) << false
                                       << QStringLiteral("Removeu - Agenda Pessoal - 15/05/2024");
    QTest::newRow("com outra audiência no dia") << int(TFmAgenda::PaginaPauta) << true
                                                << QStringLiteral("Removeu - Pauta - 15/05/2024");
}

// The progress entry stays, detached from the diary: kind 3, no owner nor
// date, its list row no longer "Sim", no reminder, and the marks go when the
// day has nothing else.
void TstDiario::removeAudienciaDaPauta()
{
    QFETCH(int, pagina);
    QFETCH(bool, outraNoDia);
    QFETCH(QString, log);
    const double proc = e->processo(QStringLiteral("0007-24"), true, {QStringLiteral("Íris")});
    const QDate dia(2024, 5, 15);
    const int seq = e->anota({.tipo = TipoAudiencia, .usuario = e->ana, .data = dia, .hora = QTime(9, 0), .processo = proc,
                              .avisar = true, .dataAviso = dia, .horaAviso = QTime(8, 0)});
    if (outraNoDia)
        e->anota({.tipo = TipoCompromisso, .usuario = e->bruno, .data = dia, .hora = QTime(16, 0), .processo = proc});
    QCOMPARE(e->conta(QStringLiteral("SELECT COUNT(*) FROM UsuAge WHERE SeqAge = %1").arg(seq)), 1);

    // The page column holds an int, which is cast back to the enum.
    auto fm = abreAgenda(*e, TFmAgenda::Pagina(pagina), dia);
    QCOMPARE(fm->listaAtual().asInteger(QStringLiteral("SeqAgenda")), seq);
    // No answer is queued, so the confirmation takes the script's default answer, Sim.
    fm->SBExcluirClick();
    QCOMPARE(e->campo(seq, QStringLiteral("Tipo")).toInt(), int(TipoAndamento));
    for (const char *c : {"SeqUsuario", "DataPautaPessoal", "HoraPautaPessoal", "ObsPessoal"})
        QVERIFY2(e->campo(seq, QString::fromLatin1(c)).isNull(), c);
    QCOMPARE(e->campo(seq, QStringLiteral("Descricao")).toString(), QStringLiteral("Anotação"));
    // The progress entry row stays, with Gerou set to 'Não'.
    QCOMPARE(e->conta(QStringLiteral("SELECT COUNT(*) FROM ProcAnd WHERE SeqAge = %1 AND Gerou = 'Não'").arg(seq)), 1);
    QCOMPARE(e->conta(QStringLiteral("SELECT COUNT(*) FROM UsuAge WHERE SeqAge = %1").arg(seq)), 0);
    QVERIFY(!e->marcado(e->ana, dia));
    QCOMPARE(e->marcado(0, dia), outraNoDia);
    QCOMPARE(e->auditoria(), QStringList{log});
}

// ---- shortcuts and entry points ---------------------------------------------------------------------

// Another workstation: a row it holds is neither changed nor removed here,
// and a user it removed while the dialog was open gets nothing written.
void TstDiario::outraEstacao()
{
    const QDate dia(2024, 5, 15);
    const int seq = e->anota({.tipo = TipoPessoal, .usuario = e->ana, .data = dia});
    auto fm = abreAgenda(*e, TFmAgenda::PaginaPessoal, dia);
    // A second connection to the same database, standing in for the other workstation.
    auto outra = e->base.outraEstacao();
    {
        Table presa(*outra, QStringLiteral("Agenda"));
        presa.open();
        QVERIFY(presa.gotoKey({seq}));
        // Editing on that connection holds the row while the diary tries to change and remove it.
        presa.edit();
        // The change is refused with EmUso before any dialog opens.
        fm->SBAlterarClick();
        e->dialogos.responde(Resposta::Sim);
        // The removal asks first and is refused only after the Sim.
        fm->SBExcluirClick();
        QCOMPARE(e->dialogos.textos(), (QStringList{msg::EmUso, QStringLiteral("Confirma remoção do registro?"), msg::EmUso}));
        QCOMPARE(e->campo(seq, QStringLiteral("Tipo")).toInt(), int(TipoPessoal));
        QVERIFY(e->marcado(e->ana, dia));
        // The lock is released before the connection and the table go out of scope.
        presa.cancel();
    }

    // The right to other users' diaries, without which the request for Bruno's diary falls back to
    // Ana's.
    Sessao->OutrasAgendas = true;
    TFmAgenda doBruno(*e->db);
    doBruno.defineAbertura(TFmAgenda::PaginaPessoal, dia, e->bruno);
    doBruno.FormActivate();
    e->dialogos.limpa();
    e->dialogos.respondeTela([&](QDialog &t) {
        auto &d = dynamic_cast<TFmEdtAgenda &>(t);
        d.DBMemo1->setPlainText(QStringLiteral("Audiência no fórum"));
        // Bruno is deleted through the other connection while the dialog is open, just before OK.
        outra->exec(QStringLiteral("DELETE FROM Usuario WHERE SeqUsuario = %1").arg(e->bruno));
        d.BitBtn1Click();
        return d.result();
    });
    doBruno.SBNovoClick();
    QCOMPARE(e->dialogos.textos().last(), QStringLiteral("Usuário removido do sistema. \rEste registro não será salvo."));
    // Only the note from the start of the test remains.
    QCOMPARE(e->conta(QStringLiteral("SELECT COUNT(*) FROM Agenda")), 1);
    QVERIFY(!e->marcado(e->bruno, dia));
}

void TstDiario::atalhoDoDia()
{
    const QDate dia(2024, 5, 15);
    auto fm = abreAgenda(*e, TFmAgenda::PaginaPessoal, dia);
    QVERIFY(!fm->SBAtalho->isEnabled()); // nothing on the day
    // Clicking the disabled button still runs the handler, which explains the refusal.
    fm->SBAtalhoClick();
    QCOMPARE(e->dialogos.textos(),
             QStringList{QStringLiteral("Escolha um dia com anotação na Agenda Pessoal para poder criar o atalho desejado.")});

    // A day with only a not-available mark points at that row.
    fm->chkNaoDispo->setChecked(true);
    fm->chkNaoDispoClick();
    QVERIFY(fm->SBAtalho->isEnabled());
    e->dialogos.limpa();
    // The name the screen asks for the shortcut.
    e->dialogos.respondeValor(QStringLiteral("Férias"));
    fm->SBAtalhoClick();
    // The shortcut's kind is 6, and it points at the not-available row's key.
    QCOMPARE(e->conta(QStringLiteral("SELECT COUNT(*) FROM Atalho WHERE TipoAtalho = 6 AND IDRegistro = "
                                     "(SELECT SeqAgenda FROM Agenda WHERE Tipo = 5)")),
             1);

    // Another user's diary is refused.
    fm->cmbUsuario->addItem(QStringLiteral("Bruno D'Ávila"), e->bruno);
    fm->cmbUsuarioClick(fm->cmbUsuario->count() - 1);
    e->anota({.tipo = TipoPessoal, .usuario = e->bruno, .data = dia});
    // Selecting the day again re-reads Bruno's list with his new note.
    fm->selecionaData(dia);
    e->dialogos.limpa();
    fm->SBAtalhoClick();
    QCOMPARE(e->dialogos.textos(), QStringList{QStringLiteral("Não é permitido criar um atalho para a agenda de outro usuário.")});

    // The Pauta's shortcut is of kind 7, to the list's row.
    const double proc = e->processo(QStringLiteral("0008-24"), true, {QStringLiteral("Jó")});
    const int seq = e->anota({.tipo = TipoPrazo, .usuario = e->bruno, .data = dia, .processo = proc});
    // Unlike the personal page, the Pauta page allows a shortcut to another user's entry.
    fm->PageControl1->setCurrentIndex(TFmAgenda::PaginaPauta);
    e->dialogos.respondeValor(QStringLiteral("Prazo do Jó"));
    fm->SBAtalhoClick();
    QCOMPARE(e->conta(QStringLiteral("SELECT COUNT(*) FROM Atalho WHERE TipoAtalho = 7 AND IDRegistro = %1").arg(seq)), 1);
}

void TstDiario::mostraAnotacao()
{
    // Registers the diary's shortcut kinds 6 and 7 and the TFmAgenda screen by name.
    RegistraTelasDiario();
    QVERIFY(AtalhoRegistrado(6) && AtalhoRegistrado(7) && TelaRegistrada(QStringLiteral("TFmAgenda")));
    const double proc = e->processo(QStringLiteral("0009-24"), true, {QStringLiteral("Kátia")});
    const int seq = e->anota({.tipo = TipoCompromisso, .usuario = e->bruno, .data = QDate(2024, 7, 2), .processo = proc});

    QDate data;
    int pagina = -1, selecionada = -1;
    // AbreAtalho opens the diary as a dialog, and the lambda activates it by hand to read where it
    // landed.
    e->dialogos.respondeTela([&](QDialog &t) {
        auto &fm = dynamic_cast<TFmAgenda &>(t);
        fm.FormActivate();
        data = fm.dataSelecionada();
        pagina = fm.pagina();
        selecionada = fm.listaAtual().asInteger(QStringLiteral("SeqAgenda"));
        return int(QDialog::Rejected);
    });
    // Kind 7 opens the Pauta page on the entry's date, with its row selected.
    QVERIFY(AbreAtalho(7, seq));
    QCOMPARE(data, QDate(2024, 7, 2));
    QCOMPARE(pagina, int(TFmAgenda::PaginaPauta));
    QCOMPARE(selecionada, seq);

    // The main menu's two entries: each page on today.
    const QList<ItemAgenda> itens = ItensDiario();
    QCOMPARE(itens.size(), 2);
    for (int i : {0, 1}) {
        e->dialogos.respondeTela([&](QDialog &t) {
            auto &fm = dynamic_cast<TFmAgenda &>(t);
            fm.FormActivate();
            data = fm.dataSelecionada();
            pagina = fm.pagina();
            return int(QDialog::Rejected);
        });
        // Each menu entry is allowed for the session before it is opened.
        QVERIFY(itens.at(i).direito());
        itens.at(i).abre(nullptr);
        QCOMPARE(pagina, i == 0 ? int(TFmAgenda::PaginaPessoal) : int(TFmAgenda::PaginaPauta));
        QCOMPARE(data, QDate(2024, 5, 15));
    }
    QCOMPARE(itens.at(1).texto, QStringLiteral("Pauta do Escritório"));

    // Removed meanwhile (or detached from the diary): told, and nothing opens.
    for (int perdida : {seq + 100, seq}) {
        if (perdida == seq)
            e->altera(seq, {{QStringLiteral("Tipo"), int(TipoAndamento)}, {QStringLiteral("DataPautaPessoal"), QVariant()}});
        e->dialogos.limpa();
        // Kind 6 with either key returns false and shows the same message.
        QVERIFY(!MostraAnotacao(nullptr, 6, perdida));
        QCOMPARE(e->dialogos.textos(), QStringList{QStringLiteral("Registro não encontrado.")});
    }
}

// The process screen is reached by name: its buttons wait until it is
// registered, and it opens on the row's annotation (and, from the Pauta, its
// process) with neither the process screen nor this diary open to a second
// opening meanwhile.
void TstDiario::abreProcesso()
{
    const QString tela = QStringLiteral("TFrmProcAnd");
    // AoSair restores the registration and both flags when the function ends, even when a failing
    // QCOMPARE returns early.
    AoSair desfaz([tela] {
        RegistraTela(tela, {});
        Sessao->AgendaLiberada = Sessao->ProcessosLiberados = true;
    });
    // Registered with an empty factory, the two buttons stay disabled.
    RegistraTela(tela, {});
    const double proc = e->processo(QStringLiteral("0010-24"), true, {QStringLiteral("Lia")});
    const int seq = e->anota({.tipo = TipoAudiencia, .usuario = e->ana, .data = QDate(2024, 5, 15), .processo = proc});
    // The ProcAux table of the global data module is opened before the diary.
    Dados->Tbl2ProcAux->open();
    Sessao->TelaProcAnd = true;
    auto fm = abreAgenda(*e, TFmAgenda::PaginaPauta, QDate(2024, 5, 15));
    QVERIFY(!fm->btnProcesso->isEnabled());
    QVERIFY(!fm->btnAndamento->isEnabled());

    // A factory that builds a plain QDialog, which the scripted lambda then receives.
    RegistraTela(tela, [](QWidget *) { return std::make_unique<QDialog>(); });
    // ChecaEstado re-reads the registration and enables the buttons.
    fm->ChecaEstado();
    QVERIFY(fm->btnProcesso->isEnabled());
    QVERIFY(fm->btnAndamento->isEnabled());

    struct Visto {
        bool andamentos = false, processosLiberados = true, agendaLiberada = true;
        double processo = 0;
        int anotacao = 0;
    } visto;
    // Captures the session as it stands while the process screen is open.
    auto anota = [&](QDialog &) {
        visto = {Sessao->AbrirEmAndamentos, Sessao->ProcessosLiberados, Sessao->AgendaLiberada, Sessao->ProcessoAtual,
                 Sessao->AnotacaoAtual};
        return int(QDialog::Rejected);
    };
    e->dialogos.respondeTela(anota);
    // From the Pauta the screen opens on the progress entries, with the process and the annotation
    // handed over and both release flags cleared while it is open.
    fm->btnAndamentoClick();
    QVERIFY(visto.andamentos);
    QVERIFY(!visto.processosLiberados);
    QVERIFY(!visto.agendaLiberada);
    QCOMPARE(visto.processo, proc);
    QCOMPARE(visto.anotacao, seq);
    // Once the screen closes, both flags are released again.
    QVERIFY(Sessao->ProcessosLiberados);
    QVERIFY(Sessao->AgendaLiberada);
    QVERIFY(fm->btnProcesso->isEnabled());

    // From the personal diary the process is not handed over.
    fm->PageControl1->setCurrentIndex(TFmAgenda::PaginaPessoal);
    e->dialogos.respondeTela(anota);
    fm->btnProcessoClick();
    QVERIFY(!visto.andamentos);
    // A process key of -1 means none was handed over.
    QCOMPARE(visto.processo, -1.0);
    QCOMPARE(visto.anotacao, seq);

    // Opened from a screen that holds the diary already, it stays held.
    Sessao->AgendaLiberada = false;
    e->dialogos.respondeTela(anota);
    fm->btnProcessoClick();
    // The diary's flag was already cleared, and it stays cleared after the screen closes.
    QVERIFY(!Sessao->AgendaLiberada);
}

void TstDiario::outraAgendaSoComDireito()
{
    e->anota({.tipo = TipoPessoal, .usuario = e->bruno, .data = QDate(2024, 5, 15), .texto = QStringLiteral("Médico")});
    TFmAgenda semDireito(*e->db);
    semDireito.defineAbertura(TFmAgenda::PaginaPessoal, QDate(2024, 5, 15), e->bruno);
    semDireito.FormActivate();
    // Without the right, the request for Bruno's diary opens Ana's instead and hides the user
    // combo.
    QCOMPARE(semDireito.UsuarioAgenda, e->ana);
    QVERIFY(semDireito.cmbUsuario->isHidden());
    // Ana has nothing on that day.
    QCOMPARE(semDireito.textoPainel(1), QStringLiteral("Total de itens : 0"));

    Sessao->OutrasAgendas = true;
    TFmAgenda comDireito(*e->db);
    comDireito.defineAbertura(TFmAgenda::PaginaPessoal, QDate(2024, 5, 15), e->bruno);
    comDireito.FormActivate();
    QCOMPARE(comDireito.UsuarioAgenda, e->bruno);
    QCOMPARE(comDireito.cmbUsuario->currentText(), QStringLiteral("Bruno D'Ávila"));
    // The list's summary column shows the note's text.
    QCOMPARE(comDireito.tblAgenda.asString(QStringLiteral("ResumoDescr")), QStringLiteral("Médico"));
}

int main(int argc, char **argv)
{
    // A QApplication, because these tests build widgets.
    QApplication app(argc, argv);
    TstDiario suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_diario.moc"
