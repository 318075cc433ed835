// The progress-entry page of the process screen driven through its handlers:
// the road of a deadline from a new entry to the colleague's diary, the
// checks that stop a save, the day questions, the reminder read back, moving
// an annotation, one transaction for a save and for a removal, a second
// workstation holding the entry, the step-kind quick addition and the
// shortcut hand-over.
#include "agenda/calculadora/fmcalcdt.h"
#include "agenda/diario/entradas.h"
#include "data/brancos.h"
#include "data/dados.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "escritorio.h"
#include "processes/andamentos/paginaandamentos.h"
#include "processes/pesquisa/pesquisaandamentos.h"
#include "processes/procand/catalogorapido.h"
#include "processes/procand/fmprocand.h"
#include "store/errors.h"
#include "store/query.h"
#include "store/table.h"
#include "testdb.h"
#include "ui/dialogos.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

using namespace tvx;
using namespace tvx::store;
using namespace Qt::StringLiterals;
using tvx::test::Escritorio;
using tvx::test::TestDatabase;

namespace {

// The message that a save with an annotation but no chosen user must show, with its \r kept as the
// program writes it.
const QString kPrazoIncompleto =
    u"Informações da Agenda/Pauta incompletas! Nome do Usuário,\re tipo da Pauta devem ser preenchidos."_s;

} // namespace

class TstAndamentos : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void caminhoDoPrazo();
    void gravacaoParada_data();
    void gravacaoParada();
    void perguntasDoDia_data();
    void perguntasDoDia();
    void avisoLidoDeVolta_data();
    void avisoLidoDeVolta();
    void semAnotacaoGuardaTipo3();
    void moverAnotacaoAvisaDeNovo();
    void naoSaiDaPaginaEditando();
    void falhaNoMeioDesfazTudo();
    void remocaoLevaLembreteEMarcas();
    void remocaoComEntradaEmUsoPorOutro();
    void procedimentoIncluidoNaHora();
    void procedimentoRecusadoNadaFica();
    void atalhoDoAndamento();
    void botaoDaPauta_data();
    void botaoDaPauta();
    void pesquisaLevaAoAndamento();

private:
    // Owns the test database. workstation() gives each connection to it, and
    // remocaoComEntradaEmUsoPorOutro opens a second one.
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<Database> m_db;
    // Also published through the global Dados, which cleanup clears once this object is gone.
    std::unique_ptr<TDados> m_dados;
    std::unique_ptr<Escritorio> m_esc;
    std::unique_ptr<TFrmProcAnd> m_fm;
    // Scripted answers and captured texts for every dialog the page opens. responde queues a
    // button answer, respondeTela drives a whole dialog, and textos lists what was shown.
    DialogosRoteiro m_dialogos;
    // Keys made by init: the users Ana and João, the "Audiência marcada" step kind, and the client
    // Maria.
    int m_ana = 0, m_joao = 0, m_audiencia = 0;
    double m_maria = 0;
    // The two processes init creates, 0001 then 0002, both for Maria and owned by Ana.
    QList<double> m_procs;

    TPaginaAndamentos &pagina();
    // A new entry with its text, and with an annotation when `usuario` > 0.
    void novo(const QString &texto, int usuario = 0, int tipo = 0, const QDate &data = {},
              const QTime &hora = QTime(9, 0));
    // The highest SeqAgenda, taken as the entry just saved.
    int ultimaEntrada();
    int conta(const QString &sql) { return m_esc->conta(sql); }
};

// Runs before every test function, so each test starts from a new database holding the same
// office.
void TstAndamentos::init()
{
    m_tdb = std::make_unique<TestDatabase>();
    m_db = m_tdb->workstation();
    RegistraTelasDiario(); // the diary buttons open it by name
    instalaDialogos(&m_dialogos);
    Relogio::fixar(QDateTime(QDate(2024, 5, 15), QTime(10, 30))); // a Wednesday
    Sessao->limpaUsuario();
    // Loads the blank catalog keys into Sessao before TDados and the form are built; new entries
    // take BrancoProcedimento from here.
    TtdmBrancos(*m_db).ObtemTodos(*Sessao);
    m_dados = std::make_unique<TDados>(*m_db);
    Dados = m_dados.get();
    m_esc = std::make_unique<Escritorio>(*m_db);
    Escritorio &e = *m_esc;
    m_ana = e.usuario({.nome = u"Ana"_s});
    m_joao = e.usuario({.nome = u"João"_s, .supervisor = false});
    m_audiencia = e.catalogo(u"Procedim"_s, u"Audiência marcada"_s);
    m_maria = e.cliente(u"Maria"_s);
    m_procs.clear();
    m_procs << e.processo({.numero = u"0001"_s, .clientes = {m_maria}, .usuario = m_ana});
    m_procs << e.processo({.numero = u"0002"_s, .clientes = {m_maria}, .usuario = m_ana});
    e.entra(m_ana);
    Sessao->ImpressaoLivre = true;
    Sessao->LimiteAtalhos = 5;
    m_fm = std::make_unique<TFrmProcAnd>(*m_db);
    m_fm->FormActivate();
    m_fm->pgcPrincipal->setCurrentWidget(m_fm->tbsAndamentos);
    // Messages shown during setup are dropped, so each test sees only its own.
    m_dialogos.limpa();
}

// Tears down in reverse order: the form first, since it holds the connection and Dados, then the
// helpers, then the connections. The Sessao fields are reset because Sessao outlives each test.
void TstAndamentos::cleanup()
{
    m_fm.reset();
    m_esc.reset();
    m_dados.reset();
    Dados = nullptr;
    m_db.reset();
    m_tdb.reset();
    instalaDialogos(nullptr);
    Relogio::liberar();
    Sessao->limpaUsuario();
    Sessao->PessoaAtual = Sessao->ProcessoAtual = -1;
    Sessao->IncluirAoAbrir = Sessao->AbrirEmAndamentos = false;
    Sessao->AnotacaoAtual = -1;
}

TPaginaAndamentos &TstAndamentos::pagina()
{
    return *m_fm->paginaAndamentos;
}

// Leaves the page editing a new entry. With usuario 0 or less it stays a plain entry; otherwise it
// ticks the annotation, picks the user and the type button numbered tipo, and sets the time and,
// when valid, the date.
void TstAndamentos::novo(const QString &texto, int usuario, int tipo, const QDate &data, const QTime &hora)
{
    TPaginaAndamentos &p = pagina();
    p.btn2NovoClick();
    QVERIFY(p.Editando());
    p.DBMemo1->setPlainText(texto);
    if (usuario <= 0)
        return;
    p.chkPauta->setChecked(true);
    // The test calls each handler itself after changing a control, as a click would.
    p.chkPautaClick(true);
    p.lucUsuario->setCurrentIndex(p.lucUsuario->findData(usuario));
    p.rgpTipo->button(tipo)->setChecked(true);
    p.rgpTipoClick();
    if (data.isValid())
        p.dtmDataP->setDate(data);
    p.dtmHoraP->setTime(hora);
}

int TstAndamentos::ultimaEntrada()
{
    return conta(u"SELECT MAX(SeqAgenda) FROM Agenda"_s);
}

// ---- the road of a deadline -------------------------------------------------------------

void TstAndamentos::caminhoDoPrazo()
{
    TPaginaAndamentos &p = pagina();
    QVERIFY(m_fm->pgcPrincipal->isTabVisible(1));
    QCOMPARE(p.pnlTotal->text(), u"Total de Andamentos : 0"_s);
    QVERIFY(!p.btn2Edita->isEnabled());

    // A new entry: the blank step kind, no annotation, today.
    p.btn2NovoClick();
    // A fresh entry is Tipo 3, the kind stored when there is no annotation, and carries the blank
    // step kind.
    QCOMPARE(Dados->Tbl2Agenda->asInteger(u"Tipo"_s), 3);
    QCOMPARE(Dados->Tbl2Agenda->asInteger(u"SeqProcedi"_s), Sessao->BrancoProcedimento);
    QCOMPARE(p.dtmDataA->date(), QDate(2024, 5, 15));
    QVERIFY(!p.chkPauta->isChecked());
    QVERIFY(!p.btn2Pauta->isEnabled());

    p.cbxProced->setCurrentIndex(p.cbxProced->findData(m_audiencia));
    // The spaces around the text are dropped on save, as the read-back below checks.
    p.DBMemo1->setPlainText(u"  Prazo para contestar.  "_s);
    p.chkPauta->setChecked(true);
    p.chkPautaClick(true);
    QCOMPARE(p.lucUsuario->currentData().toInt(), m_ana); // the user's own diary by default
    p.lucUsuario->setCurrentIndex(p.lucUsuario->findData(m_joao));
    QVERIFY(!p.btnCalc->isEnabled()); // only deadlines are calculated
    p.rgpTipo->button(1)->setChecked(true);
    p.rgpTipoClick();
    QVERIFY(p.btnCalc->isEnabled());

    // The calculator counts 10 days from the annotation's date.
    QDate calculada;
    // The calculator is answered in the user's place: 10 days are summed from the annotation's
    // date, and the result is kept to compare with the page and the saved row.
    m_dialogos.respondeTela([&](QDialog &d) {
        auto &calc = dynamic_cast<TFmCalcdt &>(d);
        calc.edtDias->setText(u"10"_s);
        calc.edtDiasChange();
        calc.btnSomaClick();
        calculada = calc.Resultado();
        calc.btnOkClick();
        return calc.result();
    });
    p.btnCalcClick();
    QVERIFY(calculada.isValid());
    QVERIFY(calculada > QDate(2024, 5, 15));
    QCOMPARE(p.dtmDataP->date(), calculada);
    p.dtmHoraP->setTime(QTime(14, 0));
    p.chkAviso->setChecked(true);
    p.chkAvisoClick(true);
    p.cmbTempoAviso->setCurrentIndex(2);
    p.spnAviso->setValue(2);

    // Whatever another opening stands on, the audit names the entry's process.
    Dados->tblprocesso->open();
    QVERIFY(Dados->tblprocesso->findKey({m_procs[1]}));
    for (int i = 0; i < 3; ++i)
        m_dialogos.responde(Resposta::Sim); // a weekend or holiday question, if the date is one
    QVERIFY(p.btn2SalvaClick());
    QVERIFY(!p.Editando());
    QVERIFY(!m_fm->GravacaoFalhou);

    const int seq = ultimaEntrada();
    Table ag(*m_db, u"Agenda"_s);
    ag.open();
    QVERIFY(ag.findKey({seq}));
    QCOMPARE(ag.asString(u"Descricao"_s), u"Prazo para contestar."_s);
    QCOMPARE(ag.asInteger(u"Tipo"_s), 1);
    QCOMPARE(ag.asInteger(u"SeqUsuario"_s), m_joao);
    QCOMPARE(ag.asDate(u"DataPautaPessoal"_s), calculada);
    // ObsPessoal may hold nothing or one character; both are accepted.
    QCOMPARE(ag.asString(u"ObsPessoal"_s).size() <= 1, true);
    // Unit index 2 counts days, so an advance of 2 puts the reminder two days before the deadline.
    QCOMPARE(ag.asDate(u"DataAviso"_s), calculada.addDays(-2));
    QCOMPARE(ag.asInteger(u"SeqProcedi"_s), m_audiencia);
    QVERIFY(m_esc->auditoria().contains(u"Adicionou - Andamento - Processo 0001"_s));
    // One UsuAge row: the pending reminder for João.
    QCOMPARE(conta(u"SELECT COUNT(*) FROM UsuAge WHERE SeqAge = %1 AND SeqUsuario = %2"_s.arg(seq).arg(m_joao)), 1);
    const QString dia = calculada.toString(Qt::ISODate);
    // The deadline day is marked twice across user 0 and João.
    QCOMPARE(conta(u"SELECT COUNT(*) FROM DataAgenda WHERE SeqUsuario IN (0, %1)"_s.arg(m_joao)), 2);
    Query procAnd(*m_db, u"SELECT Gerou, SeqProcesso FROM ProcAnd WHERE SeqAge = :s"_s);
    procAnd.setParam(u"s"_s, seq);
    procAnd.open();
    // Gerou is "Sim" for an entry that made an annotation and "Não" otherwise.
    QCOMPARE(procAnd.asString(u"Gerou"_s), u"Sim"_s);
    // The entry belongs to the first process even though the process table stood on the second.
    QCOMPARE(procAnd.asFloat(u"SeqProcesso"_s), m_procs[0]);
    Q_UNUSED(dia);

    // Shown in the list and in the controls, with the advance read back.
    QCOMPARE(p.pnlTotal->text(), u"Total de Andamentos : 1"_s);
    // After the save the page stands on the new entry, and the advance reads back as unit 2, value
    // 2.
    QCOMPARE(p.AnotacaoAtual(), seq);
    QVERIFY(p.GerouAnotacao());
    QVERIFY(p.chkPauta->isChecked());
    QCOMPARE(p.cmbTempoAviso->currentIndex(), 2);
    QCOMPARE(p.spnAviso->value(), 2);
    QCOMPARE(p.pnlDataAnd->text(), u"15/05/2024"_s);
    QVERIFY(p.btn2Edita->isEnabled());
}

// ---- checks that stop a save -----------------------------------------------------------

void TstAndamentos::gravacaoParada_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("pauta");
    QTest::addColumn<bool>("comUsuario");
    QTest::addColumn<QString>("mensagem");
    // Text of only spaces counts as empty. The second row ticks the annotation and then clears the
    // user.
    QTest::newRow("só brancos") << u"   "_s << false << false << u"Informe a descrição do andamento!"_s;
    QTest::newRow("agenda sem usuário") << u"Texto"_s << true << false << kPrazoIncompleto;
}

void TstAndamentos::gravacaoParada()
{
    QFETCH(QString, texto);
    QFETCH(bool, pauta);
    QFETCH(bool, comUsuario);
    QFETCH(QString, mensagem);
    novo(texto, pauta ? m_ana : 0, 0, QDate(2024, 5, 16));
    // Index -1 leaves the user box with no user.
    if (pauta && !comUsuario)
        pagina().lucUsuario->setCurrentIndex(-1);
    // A stopped save shows exactly one message, stays editing, sets GravacaoFalhou and writes no
    // Agenda row.
    QVERIFY(!pagina().btn2SalvaClick());
    QCOMPARE(m_dialogos.textos(), QStringList{mensagem});
    QVERIFY(pagina().Editando());
    QVERIFY(m_fm->GravacaoFalhou);
    QCOMPARE(conta(u"SELECT COUNT(*) FROM Agenda"_s), 0);
    // Cancel is what leaves edit mode after a stopped save.
    pagina().btn2CancelaClick();
    QVERIFY(!pagina().Editando());
}

// Each question is asked only after a Yes, and a No stops the save on the date.
void TstAndamentos::perguntasDoDia_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<bool>("naoDisponivel");
    // Answers queued in order, true meaning Yes; each one is taken by the next question asked.
    QTest::addColumn<QList<bool>>("respostas");
    QTest::addColumn<QStringList>("palavras"); // a word of each question asked, in order
    QTest::addColumn<bool>("gravou");
    // 2024-05-19 is a Sunday and, in this office, a holiday.
    QTest::newRow("domingo e feriado, Sim e Sim") << QDate(2024, 5, 19) << false << QList<bool>{true, true}
                                                   << QStringList{u"DOMINGO"_s, u"FERIADO (Festa)"_s} << true;
    QTest::newRow("domingo e feriado, Sim e Não") << QDate(2024, 5, 19) << false << QList<bool>{true, false}
                                                   << QStringList{u"DOMINGO"_s, u"FERIADO (Festa)"_s} << false;
    QTest::newRow("domingo, Não") << QDate(2024, 5, 19) << false << QList<bool>{false} << QStringList{u"DOMINGO"_s}
                                  << false;
    QTest::newRow("sábado") << QDate(2024, 5, 18) << false << QList<bool>{true} << QStringList{u"SÁBADO"_s} << true;
    QTest::newRow("não disponível") << QDate(2024, 5, 16) << true << QList<bool>{false}
                                    << QStringList{u"não disponível na Agenda Pessoal de João"_s} << false;
    QTest::newRow("dia comum") << QDate(2024, 5, 16) << false << QList<bool>{} << QStringList{} << true;
}

void TstAndamentos::perguntasDoDia()
{
    QFETCH(QDate, data);
    QFETCH(bool, naoDisponivel);
    QFETCH(QList<bool>, respostas);
    QFETCH(QStringList, palavras);
    QFETCH(bool, gravou);
    // A holiday for that one year only (Fixo false), falling on the Sunday rows' date.
    m_db->exec(u"INSERT INTO Feriado (Descricao, Dia, Mes, Ano, Fixo) VALUES ('Festa', 19, 5, 2024, ?)"_s, {false});
    // A Tipo 5 Agenda row for João on that day is what makes the page report him as not available.
    if (naoDisponivel) {
        Table ag(*m_db, u"Agenda"_s);
        ag.open();
        ag.insert();
        ag.setValue(u"Tipo"_s, 5);
        ag.setValue(u"SeqUsuario"_s, m_joao);
        ag.setValue(u"DataPautaPessoal"_s, data);
        ag.post();
    }
    novo(u"Audiência"_s, m_joao, 0, data);
    // Answers are queued before the save, which takes them one by one as it asks.
    for (bool r : respostas)
        m_dialogos.responde(r ? Resposta::Sim : Resposta::Nao);
    QCOMPARE(pagina().btn2SalvaClick(), gravou);
    const QStringList mostrados = m_dialogos.textos();
    QCOMPARE(mostrados.size(), palavras.size());
    for (int i = 0; i < palavras.size(); ++i)
        QVERIFY2(mostrados[i].contains(palavras[i]), qPrintable(mostrados[i]));
    QCOMPARE(pagina().Editando(), !gravou);
    // novo was given tipo 0, so a saved entry is the only Tipo 0 row.
    QCOMPARE(conta(u"SELECT COUNT(*) FROM Agenda WHERE Tipo = 0"_s), gravou ? 1 : 0);
}

// The reminder moment of each unit, and the advance the page shows again.
void TstAndamentos::avisoLidoDeVolta_data()
{
    QTest::addColumn<QTime>("hora");
    QTest::addColumn<int>("unidade");
    QTest::addColumn<int>("valor");
    QTest::addColumn<QDate>("dataAviso");
    QTest::addColumn<QTime>("horaAviso");
    QTest::addColumn<int>("unidadeLida");
    QTest::addColumn<int>("valorLido");
    // Units are 0 hours, 1 minutes and 2 days. 14:30 less 2 hours is 12:30 the same day, shown
    // again as 2 hours. 01:00 less 3 hours and 00:10 less 15 minutes both cross midnight, so the
    // reminder moves to 00:00 of the day before and reads back as 1 day. 5 days gives 00:00 five
    // days earlier.
    const QDate d(2024, 5, 16);
    QTest::newRow("14:30, 2 horas") << QTime(14, 30) << 0 << 2 << d << QTime(12, 30) << 0 << 2;
    QTest::newRow("01:00, 3 horas") << QTime(1, 0) << 0 << 3 << d.addDays(-1) << QTime(0, 0) << 2 << 1;
    QTest::newRow("00:10, 15 minutos") << QTime(0, 10) << 1 << 15 << d.addDays(-1) << QTime(0, 0) << 2 << 1;
    QTest::newRow("5 dias") << QTime(9, 0) << 2 << 5 << d.addDays(-5) << QTime(0, 0) << 2 << 5;
}

void TstAndamentos::avisoLidoDeVolta()
{
    QFETCH(QTime, hora);
    QFETCH(int, unidade);
    QFETCH(int, valor);
    QFETCH(QDate, dataAviso);
    QFETCH(QTime, horaAviso);
    QFETCH(int, unidadeLida);
    QFETCH(int, valorLido);
    TPaginaAndamentos &p = pagina();
    novo(u"Audiência"_s, m_ana, 0, QDate(2024, 5, 16), hora);
    p.chkAviso->setChecked(true);
    p.chkAvisoClick(true);
    p.cmbTempoAviso->setCurrentIndex(unidade);
    p.spnAviso->setValue(valor);
    QVERIFY(p.btn2SalvaClick());
    Table ag(*m_db, u"Agenda"_s);
    ag.open();
    QVERIFY(ag.findKey({ultimaEntrada()}));
    QCOMPARE(ag.asDate(u"DataAviso"_s), dataAviso);
    QCOMPARE(ag.asTime(u"HoraAviso"_s), horaAviso);
    QCOMPARE(p.cmbTempoAviso->currentIndex(), unidadeLida);
    QCOMPARE(p.spnAviso->value(), valorLido);
}

// Unticking the annotation after filling it must store none of it: Tipo 3, a null user and date,
// an empty ObsPessoal, Gerou "Não", and no day marks.
void TstAndamentos::semAnotacaoGuardaTipo3()
{
    TPaginaAndamentos &p = pagina();
    novo(u"Juntada de documentos"_s, m_ana, 0, QDate(2024, 5, 16));
    p.chkPauta->setChecked(false);
    p.chkPautaClick(false);
    QVERIFY(p.btn2SalvaClick());
    Table ag(*m_db, u"Agenda"_s);
    ag.open();
    QVERIFY(ag.findKey({ultimaEntrada()}));
    QCOMPARE(ag.asInteger(u"Tipo"_s), 3);
    QVERIFY(ag.isNull(u"SeqUsuario"_s));
    QVERIFY(ag.isNull(u"DataPautaPessoal"_s));
    QVERIFY(ag.asString(u"ObsPessoal"_s).isEmpty());
    QCOMPARE(conta(u"SELECT COUNT(*) FROM ProcAnd WHERE Gerou = 'Não'"_s), 1);
    QCOMPARE(conta(u"SELECT COUNT(*) FROM DataAgenda"_s), 0);
    QVERIFY(!p.GerouAnotacao());
}

// A reminder already given was for the old moment: moving the annotation
// makes it due again; changing only the text leaves it as it was.
void TstAndamentos::moverAnotacaoAvisaDeNovo()
{
    TPaginaAndamentos &p = pagina();
    novo(u"Audiência"_s, m_ana, 0, QDate(2024, 5, 16), QTime(14, 0));
    p.chkAviso->setChecked(true);
    p.chkAvisoClick(true);
    p.spnAviso->setValue(2);
    QVERIFY(p.btn2SalvaClick());
    const int seq = ultimaEntrada();
    auto jaAvisou = [&] {
        Table ag(*m_db, u"Agenda"_s);
        ag.open();
        ag.findKey({seq});
        return ag.asBoolean(u"JaAvisouAntes"_s);
    };
    // The reminder was given: the main window marks it and drops the UsuAge row.
    m_db->exec(u"UPDATE Agenda SET JaAvisouAntes = ? WHERE SeqAgenda = ?"_s, {true, seq});
    m_db->exec(u"DELETE FROM UsuAge"_s);

    p.btn2EditaClick();
    QVERIFY(p.Editando());
    QVERIFY(!p.chkPauta->isEnabled()); // removed through the diary only
    p.DBMemo1->setPlainText(u"Audiência de conciliação"_s);
    QVERIFY(p.btn2SalvaClick());
    QVERIFY(jaAvisou());
    QCOMPARE(conta(u"SELECT COUNT(*) FROM UsuAge"_s), 0);

    p.btn2EditaClick();
    p.dtmDataP->setDate(QDate(2024, 5, 17));
    QVERIFY(p.btn2SalvaClick());
    QVERIFY(!jaAvisou());
    QCOMPARE(conta(u"SELECT COUNT(*) FROM UsuAge WHERE SeqAge = %1"_s.arg(seq)), 1);
    // The old day's marks went with the annotation.
    QCOMPARE(conta(u"SELECT COUNT(*) FROM DataAgenda WHERE Data = '2024-05-16'"_s), 0);
    QCOMPARE(conta(u"SELECT COUNT(*) FROM DataAgenda WHERE Data = '2024-05-17'"_s), 2);
}

void TstAndamentos::naoSaiDaPaginaEditando()
{
    novo(u"Texto"_s);
    // While editing, the tab change is refused and the page stays on the entries tab.
    m_fm->pgcPrincipal->setCurrentWidget(m_fm->tbsProcessos);
    QCOMPARE(m_fm->pgcPrincipal->currentWidget(), m_fm->tbsAndamentos);
    QCOMPARE(m_dialogos.textos(), QStringList{u"Salve ou cancele o registro atual\rantes de mudar para processos."_s});
    // The close question: Cancel keeps the screen, No discards the entry.
    m_dialogos.responde(Resposta::Cancelar);
    QVERIFY(!pagina().PerguntaAoSair());
    QVERIFY(pagina().Editando());
    m_dialogos.responde(Resposta::Nao);
    QVERIFY(pagina().PerguntaAoSair());
    QVERIFY(!pagina().Editando());
    QCOMPARE(conta(u"SELECT COUNT(*) FROM Agenda"_s), 0);
    m_fm->pgcPrincipal->setCurrentWidget(m_fm->tbsProcessos);
    QCOMPARE(m_fm->pgcPrincipal->currentWidget(), m_fm->tbsProcessos);

    // With no process in the list there is nothing to add to.
    m_db->exec(u"DELETE FROM ProcAux"_s);
    m_db->exec(u"DELETE FROM Processo"_s);
    m_fm->ReabreLista();
    m_fm->pgcPrincipal->setCurrentWidget(m_fm->tbsAndamentos);
    m_dialogos.limpa();
    pagina().btn2NovoClick();
    QCOMPARE(m_dialogos.textos(), QStringList{u"Não há Número de Processo para atualizar andamento!"_s});
    QVERIFY(!pagina().Editando());
}

// A failure after the entry was written undoes the entry and everything
// derived from it; the user's values stay for another try.
void TstAndamentos::falhaNoMeioDesfazTudo()
{
    TPaginaAndamentos &p = pagina();
    novo(u"Audiência"_s, m_joao, 0, QDate(2024, 5, 16));
    p.chkAviso->setChecked(true);
    p.chkAvisoClick(true);
    const int logAntes = conta(u"SELECT COUNT(*) FROM LogTrans"_s);
    // The Agenda table's afterPost hook is wrapped: the original runs, then a StoreError is thrown
    // after the entry row was written, in the middle of the save.
    auto original = Dados->Tbl2Agenda->afterPost;
    Dados->Tbl2Agenda->afterPost = [original](Table &t) {
        original(t);
        throw StoreError(Condition::Other, u"falha simulada"_s);
    };
    QVERIFY(!p.btn2SalvaClick());
    // The hook is put back before the second try, which must then succeed.
    Dados->Tbl2Agenda->afterPost = original;
    QCOMPARE(m_dialogos.textos(), QStringList{u"Erro na gravação do registro."_s});
    // No table keeps a row and LogTrans is unchanged, so the whole save, audit line included, was
    // undone together.
    for (const QString &tabela : {u"Agenda"_s, u"ProcAnd"_s, u"UsuAge"_s, u"DataAgenda"_s})
        QVERIFY2(conta(u"SELECT COUNT(*) FROM "_s + tabela) == 0, qPrintable(tabela));
    QCOMPARE(conta(u"SELECT COUNT(*) FROM LogTrans"_s), logAntes);
    QVERIFY(p.Editando());
    QVERIFY(m_fm->GravacaoFalhou);
    QCOMPARE(p.DBMemo1->toPlainText(), u"Audiência"_s);
    // Saved on the second try, once.
    m_dialogos.limpa();
    QVERIFY(p.btn2SalvaClick());
    QCOMPARE(conta(u"SELECT COUNT(*) FROM Agenda"_s), 1);
    QCOMPARE(conta(u"SELECT COUNT(*) FROM ProcAnd"_s), 1);
    QCOMPARE(conta(u"SELECT COUNT(*) FROM DataAgenda"_s), 2);
}

// ---- removal ---------------------------------------------------------------------------

void TstAndamentos::remocaoLevaLembreteEMarcas()
{
    // Two entries: the first is annotated for João with a reminder, the second is plain. Only the
    // first makes UsuAge and DataAgenda rows.
    TPaginaAndamentos &p = pagina();
    novo(u"Audiência"_s, m_joao, 0, QDate(2024, 5, 16));
    p.chkAviso->setChecked(true);
    p.chkAvisoClick(true);
    QVERIFY(p.btn2SalvaClick());
    novo(u"Juntada"_s);
    QVERIFY(p.btn2SalvaClick());
    QCOMPARE(p.pnlTotal->text(), u"Total de Andamentos : 2"_s);
    QCOMPARE(conta(u"SELECT COUNT(*) FROM UsuAge"_s), 1);
    QCOMPARE(conta(u"SELECT COUNT(*) FROM DataAgenda"_s), 2);

    // The list on the annotated entry; another opening elsewhere.
    p.PosicionaAnotacao(ultimaEntrada() - 1);
    Dados->tblprocesso->open();
    Dados->tblprocesso->findKey({m_procs[1]});
    // No keeps both entries. Yes then removes the annotated one with its ProcAnd, UsuAge and
    // DataAgenda rows, and the audit names 0001 even though the process table stands on the second
    // process.
    m_dialogos.responde(Resposta::Nao);
    p.btn2RemoveClick();
    QCOMPARE(conta(u"SELECT COUNT(*) FROM Agenda"_s), 2);
    m_dialogos.responde(Resposta::Sim);
    p.btn2RemoveClick();
    QCOMPARE(conta(u"SELECT COUNT(*) FROM Agenda"_s), 1);
    QCOMPARE(conta(u"SELECT COUNT(*) FROM ProcAnd"_s), 1);
    QCOMPARE(conta(u"SELECT COUNT(*) FROM UsuAge"_s), 0);
    QCOMPARE(conta(u"SELECT COUNT(*) FROM DataAgenda"_s), 0);
    QCOMPARE(m_esc->auditoria().last(), u"Removeu - Andamento - Processo 0001"_s);
    QCOMPARE(p.pnlTotal->text(), u"Total de Andamentos : 1"_s);
}

void TstAndamentos::remocaoComEntradaEmUsoPorOutro()
{
    TPaginaAndamentos &p = pagina();
    novo(u"Audiência"_s, m_joao, 0, QDate(2024, 5, 16));
    QVERIFY(p.btn2SalvaClick());
    const int seq = ultimaEntrada();

    // A second workstation connection puts the entry into edit, holding it while this page tries
    // to remove it and then change it.
    auto outra = m_tdb->workstation();
    Table dela(*outra, u"Agenda"_s);
    dela.open();
    QVERIFY(dela.findKey({seq}));
    dela.edit();
    m_dialogos.responde(Resposta::Sim);
    p.btn2RemoveClick();
    QCOMPARE(m_dialogos.textos().last(), u"Registro está sendo utilizado por outro usuário."_s);
    // The refusal is audited as an operational error and nothing is removed; the page stays on the
    // same entry.
    QCOMPARE(m_esc->auditoria().last(), u"Erro Operacional - Andamento - Processo 0001"_s);
    QCOMPARE(conta(u"SELECT COUNT(*) FROM Agenda"_s), 1);
    QCOMPARE(conta(u"SELECT COUNT(*) FROM ProcAnd"_s), 1);
    QCOMPARE(conta(u"SELECT COUNT(*) FROM DataAgenda"_s), 2);
    QCOMPARE(p.AnotacaoAtual(), seq);

    // Changing it is refused the same way and leaves the page browsing.
    m_dialogos.limpa();
    p.btn2EditaClick();
    QVERIFY(!p.Editando());
    QCOMPARE(m_dialogos.textos(), QStringList{u"Registro está sendo utilizado por outro usuário."_s});
    // Releases the other workstation's hold before the connections go.
    dela.cancel();
}

// ---- step kinds ------------------------------------------------------------------------

void TstAndamentos::procedimentoIncluidoNaHora()
{
    TPaginaAndamentos &p = pagina();
    novo(u"Texto"_s);
    QVERIFY(p.btnProcedimento->isVisibleTo(&p));
    // The quick dialog is answered in the user's place: it names the new step kind and saves, and
    // the page then selects it.
    m_dialogos.respondeTela([](QDialog &d) {
        auto &f = dynamic_cast<TfrmCatalogoRapido &>(d);
        f.edtNome->setText(u"Perícia"_s);
        f.btnSalvaClick();
        return f.result();
    });
    p.btnProcedimentoClick();
    QCOMPARE(p.cbxProced->currentText(), u"Perícia"_s);
    QVERIFY(p.btn2SalvaClick());
    QCOMPARE(conta(u"SELECT COUNT(*) FROM Agenda a JOIN Procedim p ON p.SeqProcedimento = a.SeqProcedi "
                   "WHERE p.Descricao = 'Perícia'"_s),
             1);
    // The new step kind is audited on its own line.
    QVERIFY(m_esc->auditoria().contains(u"Adicionou - Procedimento - Perícia"_s));
}

// A step kind the database refuses is reported, and nothing of it stays.
void TstAndamentos::procedimentoRecusadoNadaFica()
{
    // A trigger that rejects every insert into Procedim. PostgreSQL needs a trigger function,
    // while SQLite raises the abort inside the trigger body.
    if (m_db->engine() == Engine::PostgreSQL) {
        m_db->exec(u"CREATE FUNCTION recusa() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'recusado'; END $$ "
                   "LANGUAGE plpgsql"_s);
        m_db->exec(u"CREATE TRIGGER recusa BEFORE INSERT ON Procedim FOR EACH ROW EXECUTE FUNCTION recusa()"_s);
    } else {
        m_db->exec(u"CREATE TRIGGER recusa BEFORE INSERT ON Procedim BEGIN SELECT RAISE(ABORT, 'recusado'); END"_s);
    }
    TPaginaAndamentos &p = pagina();
    novo(u"Texto"_s);
    p.cbxProced->setCurrentIndex(p.cbxProced->findData(m_audiencia));
    const int antes = conta(u"SELECT COUNT(*) FROM Procedim"_s);
    const int logAntes = conta(u"SELECT COUNT(*) FROM LogTrans"_s);
    m_dialogos.respondeTela([](QDialog &d) {
        auto &f = dynamic_cast<TfrmCatalogoRapido &>(d);
        f.edtNome->setText(u"Perícia"_s);
        f.btnSalvaClick();
        return f.result();
    });
    p.btnProcedimentoClick();
    QVERIFY(m_dialogos.textos().contains(u"Erro na gravação do registro."_s));
    // Neither Procedim nor LogTrans gains a row, so the failed insertion left no audit line
    // either.
    QCOMPARE(conta(u"SELECT COUNT(*) FROM Procedim"_s), antes);
    QCOMPARE(conta(u"SELECT COUNT(*) FROM LogTrans"_s), logAntes);
    // The refused step kind is not selected: the combo keeps the one chosen before, and the entry
    // is still being edited.
    QCOMPARE(p.cbxProced->currentData().toInt(), m_audiencia);
    QVERIFY(p.Editando());
}

// ---- shortcuts -------------------------------------------------------------------------

void TstAndamentos::atalhoDoAndamento()
{
    TPaginaAndamentos &p = pagina();
    novo(u"Primeiro"_s);
    QVERIFY(p.btn2SalvaClick());
    const int primeiro = ultimaEntrada();
    novo(u"Segundo"_s);
    QVERIFY(p.btn2SalvaClick());
    // Moves the list back to the first entry, whose text must show before the shortcut is made.
    p.PosicionaAnotacao(primeiro);
    QCOMPARE(p.AnotacaoAtual(), primeiro);
    QCOMPARE(p.DBMemo1->toPlainText(), u"Primeiro"_s);
    // Answers the prompt for the shortcut's name.
    m_dialogos.respondeValor(u"Andamento de teste"_s);
    QVERIFY(p.SBAtalho2->isEnabled());
    p.SBAtalho2Click();
    // The shortcut row is found by TipoAtalho 4 and the entry's key in IDRegistro.
    QCOMPARE(conta(u"SELECT COUNT(*) FROM Atalho WHERE TipoAtalho = 4 AND IDRegistro = %1"_s.arg(primeiro)), 1);
}

void TstAndamentos::botaoDaPauta_data()
{
    QTest::addColumn<bool>("anotada");
    QTest::addColumn<bool>("daPaginaDeProcessos");
    QTest::newRow("andamento sem anotação") << false << false;
    QTest::newRow("andamento anotado") << true << false;
    QTest::newRow("botão da página de processos, sem anotação") << false << true;
}

// The diary button opens the Pauta: on the entry's annotation when it made
// one, else on the Pauta page itself, never on the personal diary.
void TstAndamentos::botaoDaPauta()
{
    QFETCH(bool, anotada);
    QFETCH(bool, daPaginaDeProcessos);
    TPaginaAndamentos &p = pagina();
    const QDate dia(2024, 5, 21);
    if (anotada)
        novo(u"Audiência"_s, m_joao, 0, dia);
    else
        novo(u"Petição juntada"_s);
    QVERIFY(p.btn2SalvaClick());
    const int seq = ultimaEntrada();
    if (daPaginaDeProcessos)
        m_fm->pgcPrincipal->setCurrentWidget(m_fm->tbsProcessos);
    // The local pagina hides the member function of the same name from here on, which is why p was
    // taken first.
    QVariant pagina, data, anotacao;
    // The diary dialog is not run: its properties are read, and it is rejected at once.
    m_dialogos.respondeTela([&](QDialog &d) {
        pagina = d.property("pagina");
        data = d.property("data");
        anotacao = d.property("anotacao");
        return int(QDialog::Rejected);
    });
    // The button must be enabled on whichever page it is pressed from.
    QVERIFY(daPaginaDeProcessos ? m_fm->btnPauta->isEnabled() : p.btn2Pauta->isEnabled());
    if (daPaginaDeProcessos)
        m_fm->btnPautaClick();
    else
        p.btn2PautaClick();
    // Exactly one shown text names TFmAgenda.
    QCOMPARE(m_dialogos.textos().filter(u"TFmAgenda"_s).size(), 1);
    QCOMPARE(pagina.toInt(), 1);
    // Without an annotation the dialog gets no date and an anotacao of 0.
    QCOMPARE(data.toDate(), anotada ? dia : QDate());
    QCOMPARE(anotacao.toInt(), anotada ? seq : 0);
    // Opening the diary leaves Sessao->AgendaLiberada set.
    QVERIFY(Sessao->AgendaLiberada);
}

// A hit of "Pesquisar andamentos…" on the process page shows its process on
// the entry, even when the list stood on another process.
void TstAndamentos::pesquisaLevaAoAndamento()
{
    TPaginaAndamentos &p = pagina();
    m_fm->pgcPrincipal->setCurrentWidget(m_fm->tbsProcessos);
    // btnNext moves to the second process, where both entries are made; btnFirst then returns to
    // the first process before the search.
    m_fm->btnNextClick();
    QCOMPARE(m_fm->ProcessoMostrado(), m_procs[1]);
    m_fm->pgcPrincipal->setCurrentWidget(m_fm->tbsAndamentos);
    novo(u"Embargos de declaração opostos"_s);
    QVERIFY(p.btn2SalvaClick());
    const int embargos = ultimaEntrada();
    novo(u"Vista ao Ministério Público"_s);
    QVERIFY(p.btn2SalvaClick());
    m_fm->pgcPrincipal->setCurrentWidget(m_fm->tbsProcessos);
    m_fm->btnFirstClick();
    QCOMPARE(m_fm->ProcessoMostrado(), m_procs[0]);

    QVERIFY(m_fm->btnPesquisaAnd->isEnabled());
    m_dialogos.respondeTela([](QDialog &d) {
        auto &pesquisa = dynamic_cast<TFrmPesquisaAndamentos &>(d);
        // The search text differs from the saved one in case, accents and word order, and must
        // still find the entry.
        pesquisa.edtPesquisa->setText(u"DECLARACAO embargos"_s);
        pesquisa.btnPesquisarClick();
        pesquisa.btnAbrirClick();
        return pesquisa.result();
    });
    m_fm->btnPesquisaAndClick();
    // Opening the hit moves the form to the hit's process, to the entries tab and to the entry
    // itself.
    QCOMPARE(m_fm->ProcessoMostrado(), m_procs[1]);
    QCOMPARE(m_fm->pgcPrincipal->currentWidget(), m_fm->tbsAndamentos);
    QCOMPARE(p.AnotacaoAtual(), embargos);
    QCOMPARE(p.DBMemo1->toPlainText(), u"Embargos de declaração opostos"_s);
}

int main(int argc, char **argv)
{
    // A QApplication rather than a core application, since the form and its dialogs are widgets.
    QApplication app(argc, argv);
    TstAndamentos suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_andamentos.moc"
