// The client current account: totals in exact cents with the corrected
// balance, the period and process filters, the entry dialog's checks and
// messages, removal with its audit row, and the screen's registration.
#include "escritorio.h"
#include "finance/contacor/conta.h"
#include "finance/contacor/fmcontacor.h"
#include "finance/contacor/fmlanca.h"
#include "finance/menu.h"
#include "fixtures.h"
#include "ui/abretela.h"
#include "ui/formato.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace tvx;
using namespace tvx::store;
using namespace tvx::test;

namespace {

// Sequence numbers of the three clients written by escritorio(); SemProcesso gets no process.
enum : int { Ana = 1, Bruno = 2, SemProcesso = 3 };
// Process numbers: ProcA and ProcB belong to Ana, ProcBruno to Bruno.
enum : int { ProcA = 10, ProcB = 11, ProcBruno = 20 };
// Index numbers as written by escritorio(). Any other number, such as 99, is an index with no row
// at all.
enum : int { Poupanca = 1, SemFiguras = 2, Cdi = 3, Ufir = 4 };

// One entry of a totals case. indice 0 is the blank index (no correction), valor is in reais and
// credito true means a credit.
struct Lanc {
    int processo;
    int indice;
    QDate data;
    double valor;
    bool credito;
};

} // namespace

class TstContaCor : public QObject {
    Q_OBJECT
private slots:
    // Builds a fresh office for every test function, grants the account screen right, then seeds
    // the shared clients, processes and indices.
    void init();
    // Drops the office and its database, so no entry or audit row leaks into the next function.
    void cleanup();

    void totais_data();
    void totais();
    void correcaoComoDireta();
    void indicesMudadosNaCadeia();
    void mesDoPeriodo_data();
    void mesDoPeriodo();
    void filtrosDaTela();
    void novoLancamento();
    void lancamentoRecusado_data();
    void lancamentoRecusado();
    void clienteSemProcesso();
    void alteraLancamento();
    void removeLancamento();
    void registro();

private:
    // Ana with two processes, Bruno with one, a client with none; a monthly
    // percentage index with 1 %, 2 % and 3 % for March to May 2024 (today is
    // 15/05/2024) and an index without figures.
    void escritorio()
    {
        // The savings index is monthly and percentual. March, April and May at 1, 2 and 3 % give a
        // factor of 1,01 × 1,02 × 1,03 = 1,061106 from March to today.
        GravaIndice(*m_db, Poupanca, QStringLiteral("Poupança"), false);
        GravaIndice(*m_db, SemFiguras, QStringLiteral("Vazio"), false);
        GravaMensal(*m_db, Poupanca, 2024, 3, 1);
        GravaMensal(*m_db, Poupanca, 2024, 4, 2);
        GravaMensal(*m_db, Poupanca, 2024, 5, 3);
        // A daily percentual index at 1 % on 13, 14 and 15 May only.
        GravaIndice(*m_db, Cdi, QStringLiteral("CDI"), true);
        for (int dia = 13; dia <= 15; ++dia)
            GravaDiaria(*m_db, Cdi, d(dia, 5, 2024), 1);
        // A reference-value index with April left out. 1000 entered in March at 100 is worth 1000
        // × 110 / 100 = 1100 in May.
        GravaIndice(*m_db, Ufir, QStringLiteral("UFIR"), false, false);
        GravaMensal(*m_db, Ufir, 2024, 3, 100);
        GravaMensal(*m_db, Ufir, 2024, 5, 110);
        GravaCliente(*m_db, Ana, QStringLiteral("Ana Souza"));
        GravaCliente(*m_db, Bruno, QStringLiteral("Bruno D'Ávila"), true);
        GravaCliente(*m_db, SemProcesso, QStringLiteral("Carla Lima"));
        // Each GravaProcesso call here passes a client, so each process gets its ProcAux link and
        // shows up under that client.
        GravaProcesso(*m_db, ProcA, QStringLiteral("100/24"), Ana);
        GravaProcesso(*m_db, ProcB, QStringLiteral("200/24"), Ana);
        GravaProcesso(*m_db, ProcBruno, QStringLiteral("300/24"), Bruno);
    }
    // Sets the session's current person before building the screen, then runs FormActivate. The
    // returned screen has already loaded that client, on its opening filter of the current month.
    std::unique_ptr<TFmContaCor> abre(double pessoa)
    {
        Sessao->PessoaAtual = pessoa;
        auto tela = std::make_unique<TFmContaCor>(*m_db);
        tela->FormActivate();
        return tela;
    }

    // Scripted answers for message boxes and opened screens. textos() keeps every message text and
    // screen class name in the order they appeared.
    DialogosRoteiro m_dialogos;
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    // Points into the office's database, so it is valid only between init and cleanup.
    Database *m_db = nullptr;
};

void TstContaCor::init()
{
    // The office routes its dialogs through m_dialogos, so no test blocks on a modal window.
    m_escritorio = std::make_unique<EscritorioDeTeste>(&m_dialogos);
    m_db = &m_escritorio->db();
    // Grants the right that the menu item of the account screen checks in registro().
    Sessao->TelaContaCor = true;
    escritorio();
}

void TstContaCor::cleanup()
{
    m_escritorio.reset();
}

// ---- totals ------------------------------------------------------------------------

void TstContaCor::totais_data()
{
    // Every money column holds cents as qint64, so the comparisons are exact integers.
    QTest::addColumn<QList<Lanc>>("lancamentos");
    QTest::addColumn<qint64>("creditos");
    QTest::addColumn<qint64>("debitos");
    QTest::addColumn<qint64>("corrigido");

    // Credit 150 minus debit 100 gives a corrected balance of 50,00, since the blank index
    // corrects nothing.
    QTest::newRow("débito e crédito no índice em branco")
        << QList<Lanc>{{ProcA, 0, d(1, 5, 2024), 100, false}, {ProcA, 0, d(2, 5, 2024), 150, true}}
        << qint64(15000) << qint64(10000) << qint64(5000);
    // 1000 × 1,01 × 1,02 × 1,03 = 1061,106 from March to today (May).
    QTest::newRow("crédito corrigido por índice mensal")
        << QList<Lanc>{{ProcA, Poupanca, d(15, 3, 2024), 1000, true}, {ProcA, 0, d(20, 3, 2024), 200, false}}
        << qint64(100000) << qint64(20000) << qint64(106111 - 20000);
    // The debit is corrected like a credit and then counts against the balance: -1061,106 rounds
    // to -106111 cents.
    QTest::newRow("débito corrigido fica negativo")
        << QList<Lanc>{{ProcA, Poupanca, d(15, 3, 2024), 1000, false}} << qint64(0) << qint64(100000)
        << qint64(-106111);
    // Amounts of one index in one month share their correction.
    QTest::newRow("mesmo mês, dias diferentes")
        << QList<Lanc>{{ProcA, Poupanca, d(15, 3, 2024), 1000, true}, {ProcA, Poupanca, d(20, 3, 2024), 500, true}}
        << qint64(150000) << qint64(0) << qint64(106111 + 53055);
    // 1 % a day: 1000 × 1,01³ from the 13th, 1000 × 1,01² from the 14th.
    QTest::newRow("índice diário")
        << QList<Lanc>{{ProcA, Cdi, d(13, 5, 2024), 1000, true}, {ProcA, Cdi, d(14, 5, 2024), 1000, false}}
        << qint64(100000) << qint64(100000) << qint64(103030 - 102010);
    // Only one reference value is taken between March and May: 1000 × 110 / 100 = 1100,00, even
    // though April has no figure.
    QTest::newRow("valor de referência")
        << QList<Lanc>{{ProcA, Ufir, d(15, 3, 2024), 1000, true}} << qint64(100000) << qint64(0) << qint64(110000);
    // With no figures in the index, 250,50 stays 25050 cents.
    QTest::newRow("índice sem figuras: o próprio valor")
        << QList<Lanc>{{ProcA, SemFiguras, d(15, 3, 2024), 250.5, true}} << qint64(25050) << qint64(0)
        << qint64(25050);
    // Ten thousand entries of 0,10 add up to exactly 1.000,00.
    QList<Lanc> dimes;
    // i % 100 spreads the entries over the first hundred days of 2024. Each 0,10 has no exact
    // binary double, so only a sum kept in cents lands on 100000.
    for (int i = 0; i < 10000; ++i)
        dimes << Lanc{ProcA, 0, d(1, 1, 2024).addDays(i % 100), 0.1, true};
    QTest::newRow("centavos somados sem desvio") << dimes << qint64(100000) << qint64(0) << qint64(100000);
}

void TstContaCor::totais()
{
    QFETCH(QList<Lanc>, lancamentos);
    QFETCH(qint64, creditos);
    QFETCH(qint64, debitos);
    QFETCH(qint64, corrigido);
    // The ten thousand rows of the last case go in inside one transaction, committed before
    // anything is read.
    m_db->begin();
    for (const Lanc &l : lancamentos)
        GravaLancamento(*m_db, Ana, l.processo, l.indice, l.data, l.valor, l.credito);
    m_db->commit();
    // Another client's entries never count.
    GravaLancamento(*m_db, Bruno, ProcBruno, 0, d(1, 5, 2024), 999, true);

    // Fixes today at 15/05/2024, the date the expected corrections were traced to, rather than
    // taking the clock.
    const TotaisConta t = CalculaSaldo(*m_db, Ana, {}, -1, d(15, 5, 2024));
    QCOMPARE(t.creditos, creditos);
    QCOMPARE(t.debitos, debitos);
    // saldo() is derived as credits minus debits, not corrected.
    QCOMPARE(t.saldo(), creditos - debitos);
    QCOMPARE(t.corrigido, corrigido);

    // The screen shows them, the balances in red below zero.
    auto tela = abre(Ana);
    // The screen opens on the current month, so March entries would drop out without the all-dates
    // filter.
    tela->chkTodos->setChecked(true);
    QCOMPARE(tela->lblCreditos->text(), Moeda(EmReais(creditos)));
    // The screen shows debits as a negative amount.
    QCOMPARE(tela->lblDebitos->text(), Moeda(EmReais(-debitos)));
    QCOMPARE(tela->lblSaldo->text(), Moeda(EmReais(creditos - debitos)));
    QCOMPARE(tela->lblSaldoCorrigido->text(), Moeda(EmReais(corrigido)));
    // Only the debit-only row has a corrected balance below zero, and only that row must paint it
    // red.
    QCOMPARE(tela->lblSaldoCorrigido->styleSheet().contains(QStringLiteral("red")), corrigido < 0);
    // A red plain balance is allowed only when debits exceed credits.
    QVERIFY(!tela->lblSaldo->styleSheet().contains(QStringLiteral("red")) || creditos < debitos);
    // Panel 1 counts Ana's entries alone; Bruno's 999 is not among them.
    QCOMPARE(tela->textoPainel(1), QStringLiteral("Total de registros : %1").arg(lancamentos.size()));
}

// Every day from New Year to today by each index (a month without figures,
// the month and the days of the daily index, a reference value with a
// missing month, an index without figures, an unknown one): the account's
// shared corrections are the data module's own, to the cent.
void TstContaCor::correcaoComoDireta()
{
    const QDate hoje = d(15, 5, 2024);
    // The cache is built once for today and answers every day and index, so each answer must match
    // a fresh CorrigeValor.
    CorrecaoEmCache cache(*m_db, hoje);
    // 123456 cents is 1234,56, passed to CorrigeValor in reais and converted back to cents for the
    // comparison.
    const Centavos valor = 123456;
    for (QDate dia = d(1, 1, 2024); dia <= hoje; dia = dia.addDays(1)) {
        // 99 matches no index row; both routes must treat it the same way.
        for (int indice : {int(Poupanca), int(SemFiguras), int(Cdi), int(Ufir), 99}) {
            const Centavos direto = EmCentavos(CorrigeValor(*m_db, dia, hoje, EmReais(valor), indice));
            QVERIFY2(cache.corrige(dia, valor, indice) == direto,
                     qPrintable(QStringLiteral("índice %1 em %2").arg(indice).arg(dia.toString(Qt::ISODate))));
        }
    }
    // A null index returns the amount uncorrected.
    QCOMPARE(cache.corrige(d(15, 3, 2024), valor, QVariant()), valor);
}

// Figures changed on the index screen opened from the account count in the
// corrected balance when it comes back.
void TstContaCor::indicesMudadosNaCadeia()
{
    // A March credit of 1000 by savings, worth 1061,106 at the starting figures.
    GravaLancamento(*m_db, Ana, ProcA, Poupanca, d(15, 3, 2024), 1000, true);
    // Registers the financial screens, so the index button has a TFmIndice to open.
    RegistraTelasFinanceiro();
    Sessao->IndicesLiberados = true;
    auto tela = abre(Ana);
    tela->chkTodos->setChecked(true);
    QCOMPARE(tela->lblSaldoCorrigido->text(), Moeda(1061.11));
    // The scripted index screen stands in for an edit: it raises May to 10 % in the table directly
    // and closes with 0.
    m_dialogos.respondeTela([this](QDialog &) {
        m_db->exec(QStringLiteral("UPDATE IndiceM SET Correcao = 10 WHERE SeqIndice = ? AND Mes = 5"), {double(Poupanca)});
        return 0;
    });
    // The corrected balance shown afterwards proves the screen recomputed on return instead of
    // keeping the earlier figures.
    tela->btnIndiceClick();
    // An opened screen is recorded by its class name.
    QVERIFY(m_dialogos.textos().contains(QStringLiteral("tvx::TFmIndice")));
    QCOMPARE(tela->lblSaldoCorrigido->text(), Moeda(1133.22)); // 1000 × 1,01 × 1,02 × 1,10
    // Coming back from the index screen must not take away the session's index right.
    QVERIFY(Sessao->IndicesLiberados);
}

// ---- filters ------------------------------------------------------------------------

void TstContaCor::mesDoPeriodo_data()
{
    QTest::addColumn<int>("mes");
    QTest::addColumn<int>("ano");
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    // December ends on the 31st; nothing runs over into January.
    QTest::newRow("dezembro") << 12 << 2024 << d(1, 12, 2024) << d(31, 12, 2024);
    // 2024 is a leap year, so February ends on the 29th.
    QTest::newRow("fevereiro bissexto") << 2 << 2024 << d(1, 2, 2024) << d(29, 2, 2024);
    // In a common year February ends on the 28th.
    QTest::newRow("fevereiro comum") << 2 << 2023 << d(1, 2, 2023) << d(28, 2, 2023);
}

void TstContaCor::mesDoPeriodo()
{
    QFETCH(int, mes);
    QFETCH(int, ano);
    // The month type builds its range from mes and ano alone; the two dates are left empty.
    const Periodo p = MontaPeriodo(TipoPeriodo::Mes, {}, {}, mes, ano);
    QTEST(p.inicio, "inicio");
    QTEST(p.fim, "fim");
    QVERIFY(MontaPeriodo(TipoPeriodo::Todos, d(1, 1, 2024), d(2, 1, 2024), mes, ano).todos());
}

void TstContaCor::filtrosDaTela()
{
    // Four entries: April on A, a May credit on A, a May debit on B and one from 2023 on B, each
    // with its own text for reading the grid.
    GravaLancamento(*m_db, Ana, ProcA, 0, d(10, 4, 2024), 40, true, QStringLiteral("abril A"));
    GravaLancamento(*m_db, Ana, ProcA, 0, d(10, 5, 2024), 50, true, QStringLiteral("maio A"));
    GravaLancamento(*m_db, Ana, ProcB, 0, d(12, 5, 2024), 20, false, QStringLiteral("maio B"));
    GravaLancamento(*m_db, Ana, ProcB, 0, d(1, 1, 2023), 7, true, QStringLiteral("ano passado"));

    auto tela = abre(Ana);
    // It opens on the current month.
    QVERIFY(tela->chkMes->isChecked());
    // Index 4 of the zero-based month list is May, today's month.
    QCOMPARE(tela->cmbMeses->currentIndex(), 4);
    // Only the two May rows show; April and 2023 fall outside the opening month.
    QCOMPARE(LinhasDaGrade(tela->DBGrid1),
             (QStringList{QStringLiteral("10/05/2024|100/24|maio A||50,00||50,00"),
                          QStringLiteral("12/05/2024|200/24|maio B|||-20,00|-20,00")}));
    // 50 credit minus 20 debit leaves 30.
    QCOMPARE(tela->lblSaldo->text(), Moeda(30));

    // One process, all dates.
    tela->chkTodos->setChecked(true);
    // With all dates every one of Ana's four entries counts.
    QCOMPARE(tela->Totais().quantidade, 4);
    tela->chkProcesso->setChecked(true);
    // Choosing one process shows the process list and hides the panel.
    QVERIFY(tela->cmbProcessos->isVisibleTo(tela.get()) && !tela->pnlProcessos->isVisibleTo(tela.get()));
    tela->cmbProcessos->setCurrentIndex(tela->cmbProcessos->findText(QStringLiteral("200/24")));
    QCOMPARE(tela->Totais().quantidade, 2);
    // On 200/24 a credit of 7,00 and a debit of 20,00 leave 700 - 2000 = -1300 cents.
    QCOMPARE(tela->Totais().saldo(), Centavos(700 - 2000));
    QCOMPARE(LinhasDaGrade(tela->DBGrid1).size(), 2);
    QVERIFY(tela->SBDetalhe->isEnabled());

    // A range of dates, back to all processes.
    tela->chkTodosProcessos->setChecked(true);
    tela->chkDeAte->setChecked(true);
    tela->tmrInicio->setDate(d(1, 4, 2024));
    tela->tmrFim->setDate(d(10, 5, 2024));
    // From 01/04 to 10/05 only the April 40 and the 10 May 50 fall in, 9000 cents in credits; the
    // 12 May debit lies past the end.
    QCOMPARE(tela->Totais().quantidade, 2);
    QCOMPARE(tela->Totais().creditos, Centavos(9000));
    // The range filter disables the month list and enables the date fields.
    QVERIFY(!tela->cmbMeses->isEnabled() && tela->tmrInicio->isEnabled());

    // Another client: only theirs.
    tela->MostraCliente(Bruno);
    // Switching client reloads everything for Bruno, who has no entries.
    QCOMPARE(tela->Totais().quantidade, 0);
    // The process list holds only Bruno's single process.
    QCOMPARE(tela->cmbProcessos->count(), 1);
    // With no row selected, alter and remove are disabled while new stays enabled.
    QVERIFY(!tela->SBAlterar->isEnabled() && !tela->SBExcluir->isEnabled() && tela->SBNovo->isEnabled());
}

// ---- the entry dialog -----------------------------------------------------------------

void TstContaCor::novoLancamento()
{
    auto tela = abre(Ana);
    tela->chkProcesso->setChecked(true);
    tela->cmbProcessos->setCurrentIndex(tela->cmbProcessos->findText(QStringLiteral("200/24")));
    // The script refuses (-1) unless the dialog opened with Ana, the filtered process 200/24, the
    // inserting caption, credit chosen and today's date.
    m_dialogos.respondeTela([](QDialog &dlg) {
        auto &f = static_cast<TFmLanca &>(dlg);
        f.FormActivate();
        if (f.Label8->text() != QLatin1String("Ana Souza") || f.cmbProcesso->currentText() != QLatin1String("200/24")
            || f.textoPainel(0) != QLatin1String("Inserindo ...") || !f.rdbCredito->isChecked()
            || f.tmrData->date() != d(15, 5, 2024))
            return -1;
        f.tmrData->setDate(d(14, 5, 2024));
        f.edtDiscriminacao->setText(QStringLiteral("Custas"));
        f.cmbIndice->setCurrentIndex(f.cmbIndice->findText(QStringLiteral("Poupança")));
        // The value is typed in Brazilian format, a dot for thousands and a comma for decimals,
        // and must be stored as 1234.56.
        f.DBEdit3->setText(QStringLiteral("1.234,56"));
        f.rdbDebito->setChecked(true);
        // The OK button ends the dialog, and its result becomes the script's answer.
        f.BitBtn1Click();
        return f.result();
    });
    tela->SBNovoClick();
    // Every refusal message contains "não", so none of them may have shown.
    QVERIFY2(m_dialogos.textos().filter(QStringLiteral("não")).isEmpty(), qPrintable(m_dialogos.textos().join('|')));

    Query q(*m_db, QStringLiteral("SELECT * FROM Lancamen"));
    q.open();
    QCOMPARE(q.asInteger(QStringLiteral("SeqPessoa")), int(Ana));
    QCOMPARE(q.asInteger(QStringLiteral("SeqProcesso")), int(ProcB));
    QCOMPARE(q.asInteger(QStringLiteral("SeqIndice")), int(Poupanca));
    QCOMPARE(q.asDate(QStringLiteral("Data")), d(14, 5, 2024));
    QCOMPARE(q.asFloat(QStringLiteral("Valor")), 1234.56);
    // The debit radio was chosen, so Lancamento holds false.
    QCOMPARE(q.asBoolean(QStringLiteral("Lancamento")), false);
    QCOMPARE(q.asString(QStringLiteral("Discriminacao")), QStringLiteral("Custas"));
    QCOMPARE(Auditoria(*m_db), QStringList{QStringLiteral("Adicionou - Conta Corrente - Ana Souza")});
    // The list and the totals follow.
    QCOMPARE(tela->Totais().debitos, Centavos(123456));
    QCOMPARE(tela->textoPainel(1), QStringLiteral("Total de registros : 1"));
}

void TstContaCor::lancamentoRecusado_data()
{
    QTest::addColumn<bool>("escolheProcesso");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    // Zero and an empty field are refused with the same message.
    QTest::newRow("valor zero") << true << "0" << "Valor não permitido.";
    QTest::newRow("sem valor") << true << "" << "Valor não permitido.";
    // Never posted to the client's first process behind the user's back.
    QTest::newRow("sem processo") << false << "10,00" << "Escolha o processo do lançamento.";
}

void TstContaCor::lancamentoRecusado()
{
    QFETCH(bool, escolheProcesso);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    auto tela = abre(Ana); // all processes: the dialog starts without one
    m_dialogos.respondeTela([&](QDialog &dlg) {
        auto &f = static_cast<TFmLanca &>(dlg);
        f.FormActivate();
        // With all processes on the screen, the dialog must start with no process chosen; the
        // script fails otherwise.
        if (f.cmbProcesso->currentIndex() != -1)
            return -1;
        if (escolheProcesso)
            f.cmbProcesso->setCurrentIndex(0);
        f.DBEdit3->setText(valor);
        f.BitBtn1Click();
        // After a refusal the entry table is still being edited, meaning the dialog kept the entry
        // open; cancel then closes it.
        const bool ficouAberto = f.tblLancamen.isEditing();
        f.BitBtn2Click();
        // Answers 1 only if the refusal really kept the entry open.
        return ficouAberto ? 1 : -1;
    });
    tela->SBNovoClick();
    // Exactly the dialog's class name and then one message; a second message or a save would break
    // the comparison.
    QCOMPARE(m_dialogos.textos(), (QStringList{QStringLiteral("tvx::TFmLanca"), mensagem}));
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Lancamen")), 0);
    // A refused entry writes no audit row either.
    QVERIFY(Auditoria(*m_db).isEmpty());
}

void TstContaCor::clienteSemProcesso()
{
    auto tela = abre(SemProcesso);
    // With no process for the client the dialog never opens; only the message appears, its two
    // lines split by \r.
    tela->SBNovoClick();
    QCOMPARE(m_dialogos.textos(),
             QStringList{QStringLiteral("Inclusão em Conta Corrente ignorada.\rEste cliente não tem processo cadastrado.")});
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Lancamen")), 0);
}

void TstContaCor::alteraLancamento()
{
    GravaLancamento(*m_db, Ana, ProcA, 0, d(10, 5, 2024), 50, true);
    GravaLancamento(*m_db, Ana, ProcB, 0, d(11, 5, 2024), 80, true);
    auto tela = abre(Ana);
    // Moves to the last row, the 11 May credit of 80 on 200/24.
    tela->SBUltimoClick();
    m_dialogos.respondeTela([](QDialog &dlg) {
        auto &f = static_cast<TFmLanca &>(dlg);
        f.FormActivate();
        // The script refuses unless the dialog opened on that entry's process with the altering
        // caption.
        if (f.cmbProcesso->currentText() != QLatin1String("200/24") || f.textoPainel(0) != QLatin1String("Alterando ..."))
            return -1;
        f.DBEdit3->setText(QStringLiteral("90,10"));
        f.BitBtn1Click();
        return f.result();
    });
    tela->SBAlterarClick();
    QCOMPARE(tela->tblLancamen.asFloat(QStringLiteral("Valor")), 90.1); // back on the same entry
    // The unchanged 50 plus the new 90,10 gives 14010 cents.
    QCOMPARE(tela->Totais().creditos, Centavos(14010));
    QCOMPARE(Auditoria(*m_db), QStringList{QStringLiteral("Alterou - Conta Corrente - Ana Souza")});

    // An entry held by another workstation is not opened.
    auto outra = m_escritorio->outraEstacao();
    // The other workstation keeps its table in edit on the last row, which holds that entry for as
    // long as the edit lasts.
    Table presa(*outra, QStringLiteral("Lancamen"));
    presa.open();
    presa.last();
    presa.edit();
    // Counts the texts already recorded, so only what the second click adds is checked.
    const int telas = m_dialogos.textos().size();
    tela->SBAlterarClick();
    QVERIFY(!m_dialogos.textos().mid(telas).contains(QStringLiteral("tvx::TFmLanca")));
    QVERIFY(m_dialogos.textos().mid(telas).join('|').contains(QStringLiteral("utilizado por outro usuário")));
    // Cancelling the edit releases the held row before cleanup.
    presa.cancel();
}

void TstContaCor::removeLancamento()
{
    GravaLancamento(*m_db, Ana, ProcA, 0, d(10, 5, 2024), 50, true);
    GravaLancamento(*m_db, Ana, ProcA, 0, d(11, 5, 2024), 80, false);
    auto tela = abre(Ana);
    // 50 credit minus 80 debit leaves -30, shown in red.
    QCOMPARE(tela->lblSaldo->styleSheet().contains(QStringLiteral("red")), true);
    // The last row is the 80 debit, so removing it leaves the 50 credit.
    tela->SBUltimoClick();
    // Answers yes to the confirmation that SBExcluirClick asks.
    m_dialogos.responde(Resposta::Sim);
    tela->SBExcluirClick();
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Confirma remoção do registro ?")});
    QCOMPARE(Conta(*m_db, QStringLiteral("SELECT COUNT(*) FROM Lancamen")), 1);
    QCOMPARE(tela->lblSaldo->text(), Moeda(50));
    // Once the balance is back above zero the red style goes away.
    QVERIFY(!tela->lblSaldo->styleSheet().contains(QStringLiteral("red")));
    QCOMPARE(Auditoria(*m_db), QStringList{QStringLiteral("Removeu - Conta Corrente - Ana Souza")});
}

void TstContaCor::registro()
{
    RegistraTelasFinanceiro();
    QVERIFY(TelaRegistrada(QStringLiteral("TFmContaCor")));
    // Shortcut 5 is the one that opens the account screen on a client.
    QVERIFY(AtalhoRegistrado(5));
    // The shortcut of a client that is gone says so and opens nothing.
    AbreAtalho(5, 999);
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Registro não encontrado.")});
    // The shortcut opens the screen on its client.
    m_dialogos.respondeTela([](QDialog &dlg) {
        auto &t = static_cast<TFmContaCor &>(dlg);
        t.FormActivate();
        // The scripted screen accepts only when the shortcut opened it on Bruno.
        return t.SeqPessoa() == double(Bruno) ? 1 : -1;
    });
    AbreAtalho(5, Bruno);
    QCOMPARE(m_dialogos.textos().last(), QStringLiteral("tvx::TFmContaCor"));

    // The menu item needs the right to open the screen.
    auto itens = ItensFinanceiro();
    auto it = std::find_if(itens.begin(), itens.end(), [](const ItemFinanceiro &i) { return i.tela == QLatin1String("TFmContaCor"); });
    QVERIFY(it != itens.end());
    // The menu item's right follows the session flag TelaContaCor, read each time direito() is
    // called.
    QVERIFY(it->direito());
    Sessao->TelaContaCor = false;
    QVERIFY(!it->direito());
    // Registers the account screen name with an empty entry at the end of the function.
    RegistraTela(QStringLiteral("TFmContaCor"), {});
}

int main(int argc, char **argv)
{
    // The QApplication is created before the suite because the test functions build widgets.
    QApplication app(argc, argv);
    TstContaCor suite;
    // Hands the suite and the command line to runOnEngines, whose result becomes the exit code.
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_contacor.moc"
