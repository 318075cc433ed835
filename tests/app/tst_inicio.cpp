// The main window's start page: the week's Pauta items with pending
// deadlines first, the followed tasks left undone, what each user's rights
// let him see, the refresh after a screen closes and opening an item where
// it lives.
#include "../users/fixtures.h"
#include "app/menus.h"
#include "app/paginainicial.h"
#include "app/principal.h"
#include "data/inicio.h"
#include "escritorio.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

using namespace tvx;
using namespace tvx::store;
using namespace tvx::test;

namespace {

const QDate kHoje(2024, 5, 15); // the test office's clock: 10:30

int Anotacao(Database &db, int usuario, int tipo, const QDate &dia, const QTime &hora, bool controlar = false,
             bool executou = false, double processo = 0)
{
    const int seq = GravaAnotacao(db, usuario, tipo, dia, processo, hora);
    Executa(db, QStringLiteral("UPDATE Agenda SET ControlarExecucao = :p0, JaExecutou = :p1, ObsPessoal = :p2 "
                               "WHERE SeqAgenda = :p3"),
            {controlar, executou, QStringLiteral("Item %1\nsegunda linha").arg(seq), seq});
    return seq;
}

int Processo(Database &db, int seq, int responsavel)
{
    Executa(db, QStringLiteral("INSERT INTO Processo (SeqProcesso, NroProcesso, SeqUsuario, Morto) "
                               "VALUES (:p0, :p1, :p2, :p3)"),
            {seq, QStringLiteral("000%1-11.2024.8.26.0100").arg(seq), responsavel, false});
    return seq;
}

QList<int> Seqs(const QList<ItemInicio> &itens)
{
    QList<int> s;
    for (const ItemInicio &i : itens)
        s << i.seqAgenda;
    return s;
}

// The rows under a heading of the list, as "date|time|kind|process|text".
QStringList Linhas(QTreeWidget *lista, int secao)
{
    QStringList linhas;
    QTreeWidgetItem *cabeca = lista->topLevelItem(secao);
    for (int i = 0; i < cabeca->childCount(); ++i) {
        QStringList celulas;
        for (int c = 0; c < lista->columnCount(); ++c)
            if (!lista->isColumnHidden(c))
                celulas << cabeca->child(i)->text(c);
        linhas << celulas.join(QLatin1Char('|'));
    }
    return linhas;
}

} // namespace

class TstInicio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void semanaComPrazosPrimeiro();
    void prazosVencidos();
    void direitos_data();
    void direitos();
    void atualizaDepoisDeTela();
    void abreItem_data();
    void abreItem();

private:
    DialogosRoteiro m_dialogos;
    std::unique_ptr<EscritorioDeTeste> m_escritorio;
    std::unique_ptr<TFmPrincipal> m_principal;
    Database *m_db = nullptr;
    int m_ana = 0, m_bruno = 0;
};

void TstInicio::initTestCase()
{
    RegistraTelas();
}

void TstInicio::init()
{
    m_escritorio = std::make_unique<EscritorioDeTeste>(&m_dialogos);
    m_db = &m_escritorio->db();
    LeConfiguracao(*m_db, *Sessao);
    m_ana = GravaUsuario(*m_db, QStringLiteral("Ana"), false, QStringLiteral("segredo"),
                         {QStringLiteral("TelaProcAnd")});
    m_bruno = GravaUsuario(*m_db, QStringLiteral("Bruno"));
    Sessao->limpaUsuario();
    m_principal = std::make_unique<TFmPrincipal>(*m_db);
    MontaMenus(*m_db, *m_principal);
}

void TstInicio::cleanup()
{
    m_principal.reset();
    m_escritorio.reset();
}

// Today and the next seven days: hearings, deadlines and appointments only;
// in each, the deadlines not done first, a passed one in red.
void TstInicio::semanaComPrazosPrimeiro()
{
    const int prazoPassou = Anotacao(*m_db, m_ana, 1, kHoje, QTime(9, 0), true);
    const int audiencia = Anotacao(*m_db, m_ana, 0, kHoje, QTime(14, 0));
    const int prazoFeito = Anotacao(*m_db, m_ana, 1, kHoje, QTime(8, 0), true, true);
    const int prazoDaTarde = Anotacao(*m_db, m_ana, 1, kHoje, QTime(16, 0), true);
    Anotacao(*m_db, m_ana, 4, kHoje, QTime(11, 0));            // personal: not a Pauta item
    Anotacao(*m_db, m_ana, 6, kHoje, QTime(12, 0));            // the day's note
    Anotacao(*m_db, m_bruno, 0, kHoje, QTime(10, 0));          // another diary
    const int compromisso = Anotacao(*m_db, m_ana, 2, kHoje.addDays(1), QTime(8, 0));
    const int prazoSemana = Anotacao(*m_db, m_ana, 1, kHoje.addDays(7), QTime(18, 0), true);
    Anotacao(*m_db, m_ana, 0, kHoje.addDays(8), QTime(9, 0));  // beyond the week
    Anotacao(*m_db, m_ana, 0, kHoje.addDays(-1), QTime(9, 0)); // yesterday, not followed

    EntraComo(*m_db, m_ana);
    const DadosInicio d = LeInicio(*m_db, QDateTime(kHoje, QTime(10, 30)), false);
    QCOMPARE(Seqs(d.hoje), (QList<int>{prazoPassou, prazoDaTarde, prazoFeito, audiencia}));
    QCOMPARE(Seqs(d.proximos), (QList<int>{prazoSemana, compromisso}));
    QVERIFY(d.vencidos.isEmpty());

    m_principal->DepoisDoLogin();
    QTreeWidget *lista = m_principal->pnlInicio->lstInicio;
    QCOMPARE(lista->topLevelItem(0)->text(0), QStringLiteral("Hoje (4)"));
    QCOMPARE(Linhas(lista, 0).first(),
             QStringLiteral("15/05/2024|09:00|Prazo||Item %1").arg(prazoPassou)); // first line of the text only
    QCOMPARE(lista->topLevelItem(0)->child(0)->foreground(0).color(), QColor(0xc0, 0, 0));
    QVERIFY(lista->topLevelItem(0)->child(1)->foreground(0).color() != QColor(0xc0, 0, 0)); // still to come
    QCOMPARE(lista->topLevelItem(1)->text(0), QStringLiteral("Próximos 7 dias (2)"));
    QCOMPARE(lista->topLevelItem(2)->childCount(), 1);
    QCOMPARE(lista->topLevelItem(2)->child(0)->text(0), QStringLiteral("Nenhuma tarefa pendente nos últimos 60 dias."));
    // The list starts on the first item.
    QCOMPARE(lista->currentItem(), lista->topLevelItem(0)->child(0));
}

// Followed tasks of past days not marked done, deadlines first; done ones,
// unfollowed ones and those beyond the window stay out.
void TstInicio::prazosVencidos()
{
    const int pessoal = Anotacao(*m_db, m_ana, 4, kHoje.addDays(-3), QTime(9, 0), true);
    const int prazo = Anotacao(*m_db, m_ana, 1, kHoje.addDays(-1), QTime(9, 0), true);
    const int audiencia = Anotacao(*m_db, m_ana, 0, kHoje.addDays(-10), QTime(9, 0), true);
    Anotacao(*m_db, m_ana, 1, kHoje.addDays(-2), QTime(9, 0), true, true);          // done
    Anotacao(*m_db, m_ana, 1, kHoje.addDays(-4), QTime(9, 0), false);               // not followed
    Anotacao(*m_db, m_ana, 1, kHoje.addDays(-kDiasVencidos - 1), QTime(9, 0), true); // too old
    Anotacao(*m_db, m_ana, 6, kHoje.addDays(-5), QTime(12, 0), true);               // a day's note
    EntraComo(*m_db, m_ana);
    const DadosInicio d = LeInicio(*m_db, QDateTime(kHoje, QTime(10, 30)), false);
    QCOMPARE(Seqs(d.vencidos), (QList<int>{prazo, audiencia, pessoal}));

    m_principal->DepoisDoLogin();
    QTreeWidget *lista = m_principal->pnlInicio->lstInicio;
    QCOMPARE(lista->topLevelItem(2)->text(0), QStringLiteral("Prazos vencidos (3)"));
    QCOMPARE(lista->topLevelItem(2)->child(0)->foreground(0).color(), QColor(0xc0, 0, 0));
}

void TstInicio::direitos_data()
{
    QTest::addColumn<bool>("outrasAgendas");
    QTest::addColumn<bool>("outrosProcessos");
    QTest::addColumn<bool>("escritorio");
    // Which items appear: the user's own on Bruno's process, Bruno's without
    // a process, Bruno's on Bruno's process, Bruno's on the user's process.
    QTest::addColumn<QList<bool>>("vistos");

    QTest::newRow("só a própria agenda") << false << true << true << QList<bool>{true, false, false, false};
    QTest::newRow("a própria, sem marcar o escritório") << true << true << false << QList<bool>{true, false, false, false};
    QTest::newRow("escritório sem outros processos") << true << false << true << QList<bool>{true, true, false, true};
    QTest::newRow("escritório inteiro") << true << true << true << QList<bool>{true, true, true, true};
}

void TstInicio::direitos()
{
    QFETCH(bool, outrasAgendas);
    QFETCH(bool, outrosProcessos);
    QFETCH(bool, escritorio);
    QFETCH(QList<bool>, vistos);

    const int daAna = Processo(*m_db, 701, m_ana);
    const int doBruno = Processo(*m_db, 702, m_bruno);
    const QList<int> itens{Anotacao(*m_db, m_ana, 0, kHoje, QTime(9, 0), false, false, doBruno),
                           Anotacao(*m_db, m_bruno, 0, kHoje, QTime(10, 0)),
                           Anotacao(*m_db, m_bruno, 1, kHoje.addDays(2), QTime(11, 0), true, false, doBruno),
                           Anotacao(*m_db, m_bruno, 2, kHoje.addDays(3), QTime(12, 0), false, false, daAna)};
    QStringList direitos;
    if (outrasAgendas)
        direitos << QStringLiteral("OutrasAgendas");
    if (outrosProcessos)
        direitos << QStringLiteral("OutrosProcessos");
    const int carla = GravaUsuario(*m_db, QStringLiteral("Carla"), false, QStringLiteral("segredo"), direitos);
    // Carla stands in Ana's place: her diary, her process.
    Executa(*m_db, QStringLiteral("UPDATE Agenda SET SeqUsuario = :p0 WHERE SeqUsuario = :p1"), {carla, m_ana});
    Executa(*m_db, QStringLiteral("UPDATE Processo SET SeqUsuario = :p0 WHERE SeqUsuario = :p1"), {carla, m_ana});
    EntraComo(*m_db, carla);

    const DadosInicio d = LeInicio(*m_db, QDateTime(kHoje, QTime(10, 30)), escritorio);
    const QList<int> todos = Seqs(d.hoje) + Seqs(d.proximos);
    for (int i = 0; i < itens.size(); ++i)
        QVERIFY2(todos.contains(itens.at(i)) == vistos.at(i), qPrintable(QString::number(i)));

    // Only who may see other diaries gets the choice and the owner's column.
    m_principal->DepoisDoLogin();
    TPaginaInicial *pagina = m_principal->pnlInicio;
    QCOMPARE(pagina->chkEscritorio->isVisibleTo(pagina), outrasAgendas);
    pagina->chkEscritorio->setChecked(escritorio);
    QCOMPARE(pagina->lstInicio->isColumnHidden(4), !(outrasAgendas && escritorio));
    const QList<int> naPagina = Seqs(pagina->dados().hoje) + Seqs(pagina->dados().proximos);
    QCOMPARE(naPagina, todos);
}

// A screen opened from the menu may have changed the diary: the page is read
// again when it closes.
void TstInicio::atualizaDepoisDeTela()
{
    EntraComo(*m_db, m_ana);
    m_principal->DepoisDoLogin();
    TPaginaInicial *pagina = m_principal->pnlInicio;
    QCOMPARE(pagina->dados().hoje.size(), 0);

    QAction *agenda = nullptr;
    for (QAction *a : m_principal->mnuAgenda->actions())
        if (a->text().startsWith(QStringLiteral("Agenda Pessoal")))
            agenda = a;
    QVERIFY(agenda);
    m_dialogos.respondeTela([&](QDialog &) {
        Anotacao(*m_db, m_ana, 0, kHoje, QTime(15, 0)); // written while the diary is open
        return int(QDialog::Accepted);
    });
    agenda->trigger();
    QCOMPARE(pagina->dados().hoje.size(), 1);
}

void TstInicio::abreItem_data()
{
    QTest::addColumn<bool>("doProcesso");
    QTest::addColumn<bool>("direitoProcessos");
    QTest::addColumn<QString>("aberta");

    QTest::newRow("anotação: a agenda no dia") << false << true << QStringLiteral("tvx::TFmAgenda");
    QTest::newRow("andamento: o processo") << true << true << QStringLiteral("tvx::TFrmProcAnd");
    QTest::newRow("andamento sem direito a processos: a agenda") << true << false << QStringLiteral("tvx::TFmAgenda");
}

// Enter on an item opens it where it lives, then the page is read again.
void TstInicio::abreItem()
{
    QFETCH(bool, doProcesso);
    QFETCH(bool, direitoProcessos);
    QFETCH(QString, aberta);

    const double processo = doProcesso ? Processo(*m_db, 703, m_ana) : 0;
    const int item = Anotacao(*m_db, m_ana, 0, kHoje, QTime(15, 0), false, false, processo);
    if (!direitoProcessos)
        Executa(*m_db, QStringLiteral("UPDATE Usuario SET TelaProcAnd = :p0 WHERE SeqUsuario = :p1"), {false, m_ana});
    EntraComo(*m_db, m_ana);
    m_principal->DepoisDoLogin();
    QTreeWidget *lista = m_principal->pnlInicio->lstInicio;
    QCOMPARE(lista->currentItem(), lista->topLevelItem(0)->child(0));
    m_dialogos.limpa();
    QTest::keyClick(lista, Qt::Key_Return);
    QCOMPARE(m_dialogos.textos(), QStringList{aberta});

    // A heading opens nothing; an item removed meanwhile says so.
    m_dialogos.limpa();
    lista->setCurrentItem(lista->topLevelItem(0));
    QVERIFY(!m_principal->pnlInicio->AbreSelecionado());
    lista->setCurrentItem(lista->topLevelItem(0)->child(0));
    Executa(*m_db, QStringLiteral("DELETE FROM Agenda WHERE SeqAgenda = :p0"), {item});
    QVERIFY(m_principal->pnlInicio->AbreSelecionado());
    QCOMPARE(m_dialogos.textos(), QStringList{QStringLiteral("Registro não encontrado.")});
    QCOMPARE(m_principal->pnlInicio->dados().hoje.size(), 0);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstInicio suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_inicio.moc"
