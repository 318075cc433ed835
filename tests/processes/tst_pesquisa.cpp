// "Pesquisar andamentos…": words looked up in the entries' texts through the
// engine's full-text index, accents and case aside, newest first, within the
// user's rights; the index follows every save, change and removal in their
// own transactions, and is built for a file written before it existed.
#include "data/brancos.h"
#include "data/dados.h"
#include "data/esquema.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "escritorio.h"
#include "processes/pesquisa/pesquisaandamentos.h"
#include "store/errors.h"
#include "store/table.h"
#include "testdb.h"
#include "ui/abretela.h"
#include "ui/dialogos.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace tvx;
using namespace tvx::store;
using namespace Qt::StringLiterals;
using tvx::test::Escritorio;
using tvx::test::TestDatabase;

// Qt Test suite for the progress-entry search. Each slot runs between init and cleanup, so every
// test starts from a new test database, a fixed clock, the same three processes and the same four
// entries, with Ana logged in. main hands the suite to runOnEngines.
class TstPesquisa : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void palavras_data();
    void palavras();
    void maisRecentesPrimeiro();
    void direitos_data();
    void direitos();
    void acompanhaAlteracaoERemocao();
    void transacaoDesfeitaNaoMudaOIndice();
    void arquivoAntigoGanhaOIndice();
    void janela();

private:
    // m_tdb owns the test database, and m_db is a workstation connection made from it. cleanup
    // resets m_db before m_tdb, so the connection goes before the database it came from.
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TDados> m_dados;
    std::unique_ptr<Escritorio> m_esc;
    DialogosRoteiro m_dialogos;
    // Keys returned by the Escritorio fixture in init. direitos relies on which user and area each
    // process was given.
    int m_ana = 0, m_joao = 0, m_civel = 0, m_trabalhista = 0;
    // Process keys are doubles because Escritorio::processo and Tbl2Agenda's SeqProcesso take them
    // as such.
    double m_p1 = 0, m_p2 = 0, m_p3 = 0;
    QMap<QString, int> m_entradas; // by text

    // Saves one entry through the data module's Agenda opening and records text → SeqAgenda in
    // m_entradas. A second entry with the same text replaces the first one's key in the map.
    int entrada(double processo, const QString &texto, const QDate &data);
    // The texts found, in the order given.
    QStringList achados(const QString &palavras, const PedidoPesquisa &base = {});
};

void TstPesquisa::init()
{
    // The database and its connection come first, because every later step writes through m_db.
    m_tdb = std::make_unique<TestDatabase>();
    m_db = m_tdb->workstation();
    instalaDialogos(&m_dialogos);
    m_dialogos.limpa();
    // The clock is fixed at 2024-05-15 10:30 so anything stamped or compared with "now" gives the
    // same result on every run.
    Relogio::fixar(QDateTime(QDate(2024, 5, 15), QTime(10, 30)));
    Sessao->limpaUsuario();
    // The session is cleared and then given its blank values before the data module and any users
    // are built on it.
    TtdmBrancos(*m_db).ObtemTodos(*Sessao);
    m_dados = std::make_unique<TDados>(*m_db);
    // The global Dados must point at this module before the first entrada call, which reads
    // Dados->Tbl2Agenda.
    Dados = m_dados.get();
    m_esc = std::make_unique<Escritorio>(*m_db);
    Escritorio &e = *m_esc;
    m_civel = e.catalogo(u"Area"_s, u"Cível"_s);
    m_trabalhista = e.catalogo(u"Area"_s, u"Trabalhista"_s);
    m_ana = e.usuario({.nome = u"Ana"_s});
    // João is neither supervisor nor allowed other processes; direitos later overwrites his
    // process and area rights per data row.
    m_joao = e.usuario({.nome = u"João"_s, .supervisor = false, .outrosProcessos = false});
    // p1 belongs to Ana in Cível, p2 to João in Cível, p3 to João in Trabalhista; the rights rows
    // of direitos_data count on this split.
    m_p1 = e.processo({.numero = u"0001/2024"_s, .usuario = m_ana, .area = m_civel});
    m_p2 = e.processo({.numero = u"0002/2024"_s, .usuario = m_joao, .area = m_civel});
    m_p3 = e.processo({.numero = u"0003/2024"_s, .usuario = m_joao, .area = m_trabalhista});
    // Ana is logged in before the entries are saved, so the session that PedidoDaSessao later
    // reads is hers unless a test logs someone else in.
    e.entra(m_ana);
    m_entradas.clear();
    // Four dated entries: newest first they run p2 "AUDIENCIA…" (Apr 2), p1 conciliação (Mar 1),
    // p3 prazo (Feb 5), p1 petição (Jan 10). The second text has two lines so maisRecentesPrimeiro
    // can check that a hit shows only the first.
    entrada(m_p1, u"Audiência de conciliação designada"_s, QDate(2024, 3, 1));
    entrada(m_p2, u"AUDIENCIA redesignada para março\nsegunda linha"_s, QDate(2024, 4, 2));
    entrada(m_p3, u"Prazo para contestação"_s, QDate(2024, 2, 5));
    entrada(m_p1, u"Petição inicial protocolada"_s, QDate(2024, 1, 10));
    // A personal annotation is not a progress entry.
    m_db->exec(u"INSERT INTO Agenda (Descricao, Tipo, SeqUsuario, DataPautaPessoal) VALUES (?, 4, ?, ?)"_s,
               {u"Audiência pessoal"_s, m_ana, toStorage(m_db->engine(), ColType::Date, QDate(2024, 5, 1))});
}

void TstPesquisa::cleanup()
{
    // Teardown runs in reverse order of init: fixture, data module, the global Dados cleared so no
    // later code reaches a freed module, then the connection before its database.
    m_esc.reset();
    m_dados.reset();
    Dados = nullptr;
    m_db.reset();
    m_tdb.reset();
    // Dialogs, clock and session are put back so the next test, or the next engine, does not
    // inherit this test's state.
    instalaDialogos(nullptr);
    Relogio::liberar();
    Sessao->limpaUsuario();
}

// An entry saved as the progress page saves it: through the data module's opening.
int TstPesquisa::entrada(double processo, const QString &texto, const QDate &data)
{
    // The opening is opened the first time it is needed and then reused; test bodies also move it
    // with findKey, edit and remove.
    Table &ag = *Dados->Tbl2Agenda;
    if (!ag.isActive())
        ag.open();
    ag.insert();
    ag.setValue(u"SeqProcesso"_s, processo);
    ag.setValue(u"Descricao"_s, texto);
    ag.setValue(u"DataAndam"_s, data);
    ag.setValue(u"HoraAndam"_s, QTime(9, 0));
    ag.post();
    // SeqAgenda is read after post because the key exists only once the row is saved.
    const int seq = ag.asInteger(u"SeqAgenda"_s);
    m_entradas[texto] = seq;
    return seq;
}

QStringList TstPesquisa::achados(const QString &palavras, const PedidoPesquisa &base)
{
    // The caller's request is copied so its limit and other fields stay; only the words are
    // replaced.
    PedidoPesquisa p = base;
    p.texto = palavras;
    QStringList textos;
    for (const AchadoAndamento &a : PesquisaAndamentos(*m_db, p))
        textos << m_entradas.key(a.seqAgenda, u"?%1"_s.arg(a.seqAgenda));
    return textos;
}

void TstPesquisa::palavras_data()
{
    // Expected lists are in newest-first order: the Apr 2 "AUDIENCIA…" entry comes before the Mar
    // 1 conciliação entry. The personal "Audiência pessoal" row from init must appear in no list.
    QTest::addColumn<QString>("palavras");
    QTest::addColumn<QStringList>("esperados");
    const QString conciliacao = u"Audiência de conciliação designada"_s;
    const QString redesignada = u"AUDIENCIA redesignada para março\nsegunda linha"_s;
    QTest::newRow("sem acento acha com acento") << u"audiencia"_s << QStringList{redesignada, conciliacao};
    QTest::newRow("maiúsculas e acento") << u"AUDIÊNCIA"_s << QStringList{redesignada, conciliacao};
    // Every word must be in the text: "audiência contestação" in the next row matches no single
    // entry and finds nothing.
    QTest::newRow("duas palavras, as duas no texto") << u"conciliação audiência"_s << QStringList{conciliacao};
    QTest::newRow("duas palavras, uma só no texto") << u"audiência contestação"_s << QStringList{};
    // A word also matches the start of a longer word: "concil" finds "conciliação".
    QTest::newRow("começo de palavra") << u"concil"_s << QStringList{conciliacao};
    QTest::newRow("acento na pesquisa e no texto") << u"MARÇO"_s << QStringList{redesignada};
    QTest::newRow("acento no texto, não na pesquisa") << u"contestacao"_s << QStringList{u"Prazo para contestação"_s};
    // Spaces, commas, brackets and the exclamation mark are dropped, leaving the two words
    // "petição inicial".
    QTest::newRow("sinais entre as palavras") << u"  petição, (inicial)!  "_s
                                              << QStringList{u"Petição inicial protocolada"_s};
    // Quotes, OR, NOT and * are searched as plain words, not as query syntax, so no entry matches.
    QTest::newRow("sintaxe da pesquisa é texto") << u"\"inicial\" OR NOT prazo*"_s << QStringList{};
    // A request with no words at all yields an empty list, not every entry.
    QTest::newRow("nenhuma palavra") << u" ?! -- "_s << QStringList{};
    QTest::newRow("palavra que não há") << u"sentença"_s << QStringList{};
}

void TstPesquisa::palavras()
{
    QFETCH(QString, palavras);
    QFETCH(QStringList, esperados);
    QCOMPARE(achados(palavras), esperados);
}

void TstPesquisa::maisRecentesPrimeiro()
{
    // The extra entries fall after (May 10) and before (2023-12-01) the four from init. The
    // expected order below shows that date, not insertion order, decides.
    entrada(m_p3, u"Audiência trabalhista"_s, QDate(2024, 5, 10));
    entrada(m_p2, u"Audiência cancelada"_s, QDate(2023, 12, 1));
    QCOMPARE(achados(u"audiencia"_s), QStringList({u"Audiência trabalhista"_s,
                                                    u"AUDIENCIA redesignada para março\nsegunda linha"_s,
                                                    u"Audiência de conciliação designada"_s, u"Audiência cancelada"_s}));
    PedidoPesquisa dois;
    dois.limite = 2;
    // One more than asked for, so the window knows there are more.
    QCOMPARE(achados(u"audiencia"_s, dois).size(), 3);
    // PedidoDaSessao builds the request from Ana's session. The first hit carries the process
    // number, the entry date and the first line of the text only, without "segunda linha".
    const AchadoAndamento primeiro = PesquisaAndamentos(*m_db, PedidoDaSessao(u"redesignada"_s)).value(0);
    QCOMPARE(primeiro.nroProcesso, u"0002/2024"_s);
    QCOMPARE(primeiro.data, QDate(2024, 4, 2));
    QCOMPARE(primeiro.linha, u"AUDIENCIA redesignada para março"_s);
}

void TstPesquisa::direitos_data()
{
    // Each row sets João's two rights. The expected process numbers are listed in the order the
    // loop in direitos first meets them.
    QTest::addColumn<bool>("outrosProcessos");
    QTest::addColumn<bool>("outrasAreas");
    QTest::addColumn<QStringList>("processos");
    // With all rights: "audiencia" finds p2 (Apr 2) then p1 (Mar 1), "prazo" adds p3, "peticao"
    // finds p1 again. That gives 0002, 0001, 0003.
    QTest::newRow("vê tudo") << true << true << QStringList{u"0002/2024"_s, u"0001/2024"_s, u"0003/2024"_s};
    // Own processes only: p1 is Ana's, so only p2 and p3 remain.
    QTest::newRow("só os seus processos") << false << true << QStringList{u"0002/2024"_s, u"0003/2024"_s};
    // Own area only: p3 is Trabalhista, so only p2 and p1 remain.
    QTest::newRow("só a sua área") << true << false << QStringList{u"0002/2024"_s, u"0001/2024"_s};
    QTest::newRow("os dois limites") << false << false << QStringList{u"0002/2024"_s};
}

// The limits of the process list: João's processes are 2 and 3, his area Cível.
void TstPesquisa::direitos()
{
    QFETCH(bool, outrosProcessos);
    QFETCH(bool, outrasAreas);
    QFETCH(QStringList, processos);
    // The rights are written to João's user row before he logs in, so entra reads them into the
    // session. His area is set to Cível so that the area limit has something to compare.
    m_db->exec(u"UPDATE Usuario SET OutrosProcessos = ?, OutrasAreas = ?, SeqArea = ? WHERE SeqUsuario = ?"_s,
               {toStorage(m_db->engine(), ColType::Logical, outrosProcessos),
                toStorage(m_db->engine(), ColType::Logical, outrasAreas), m_civel, m_joao});
    m_esc->entra(m_joao);
    // This confirms that the session picked up the stored right before searching with it.
    QCOMPARE(Sessao->pode(Sessao->OutrosProcessos), outrosProcessos);
    QStringList vistos;
    // One request built from João's session is reused for the three words. vistos keeps each
    // process the first time it appears, so its order follows the search order.
    PedidoPesquisa p = PedidoDaSessao({});
    for (const QString &palavra : {u"audiencia"_s, u"prazo"_s, u"peticao"_s}) {
        p.texto = palavra;
        for (const AchadoAndamento &a : PesquisaAndamentos(*m_db, p))
            if (!vistos.contains(a.nroProcesso))
                vistos << a.nroProcesso;
    }
    QCOMPARE(vistos, processos);
}

// Changing an entry's text and removing it, as the page does, in their own
// transactions: the index follows each.
void TstPesquisa::acompanhaAlteracaoERemocao()
{
    // The opening shared with entrada. Its posts run in their own transactions, as the file header
    // says.
    Table &ag = *Dados->Tbl2Agenda;
    const int seq = m_entradas.value(u"Prazo para contestação"_s);
    QVERIFY(ag.findKey({seq}));
    ag.edit();
    ag.setValue(u"Descricao"_s, u"Prazo para réplica"_s);
    ag.post();
    // After the edit, the old word no longer matches the entry.
    QCOMPARE(achados(u"contestação"_s), QStringList());
    // The new text is found by both its words, given in another order, and the hit is the same
    // row.
    QCOMPARE(PesquisaAndamentos(*m_db, PedidoDaSessao(u"replica prazo"_s)).value(0).seqAgenda, seq);

    // Another workstation sees the change at once.
    auto outra = m_tdb->workstation();
    // A second connection from the same test database finds the new text, so the change was
    // committed, not kept inside m_db's session.
    QCOMPARE(PesquisaAndamentos(*outra, PedidoDaSessao(u"réplica"_s)).size(), 1);

    QVERIFY(ag.findKey({seq}));
    {
        // The removal runs inside an explicit transaction that is committed before searching.
        Transaction tx(*m_db);
        ag.remove();
        tx.commit();
    }
    // "prazo" appeared only in the removed entry, so both words now find nothing.
    QCOMPARE(PesquisaAndamentos(*m_db, PedidoDaSessao(u"replica"_s)).size(), 0);
    QCOMPARE(PesquisaAndamentos(*m_db, PedidoDaSessao(u"prazo"_s)).size(), 0);
    // The other entries are still found.
    QCOMPARE(achados(u"peticao"_s), QStringList({u"Petição inicial protocolada"_s}));
}

// A save, change or removal undone takes its index changes with it.
void TstPesquisa::transacaoDesfeitaNaoMudaOIndice()
{
    // Every change below runs inside one transaction that is never committed. Leaving the block
    // undoes the insert, the edit and the removal together.
    Table &ag = *Dados->Tbl2Agenda;
    const int seq = m_entradas.value(u"Petição inicial protocolada"_s);
    {
        Transaction tx(*m_db);
        ag.insert();
        ag.setValue(u"SeqProcesso"_s, m_p1);
        ag.setValue(u"Descricao"_s, u"Sentença publicada"_s);
        ag.setValue(u"DataAndam"_s, QDate(2024, 5, 1));
        ag.post();
        // Inside the still-open transaction, the same connection already finds the new row, so the
        // index changes belong to that transaction.
        QCOMPARE(PesquisaAndamentos(*m_db, PedidoDaSessao(u"sentença"_s)).size(), 1);
        QVERIFY(ag.findKey({seq}));
        ag.edit();
        ag.setValue(u"Descricao"_s, u"Petição emendada"_s);
        ag.post();
        // The contestação entry is found and removed, so that all three kinds of change are
        // undone.
        QVERIFY(ag.findKey({m_entradas.value(u"Prazo para contestação"_s)}));
        ag.remove();
    } // rolled back
    // After the rollback: the inserted row is gone, the edited text is back, and the removed entry
    // is found again.
    QCOMPARE(achados(u"sentenca"_s), QStringList());
    QCOMPARE(achados(u"emendada"_s), QStringList());
    QCOMPARE(achados(u"peticao inicial"_s), QStringList({u"Petição inicial protocolada"_s}));
    QCOMPARE(achados(u"contestacao"_s), QStringList({u"Prazo para contestação"_s}));
}

// A file written before the index existed (rows written straight, the index
// taken away, an older schema version) gets it, with its rows, from the
// schema upgrade that --criar runs.
void TstPesquisa::arquivoAntigoGanhaOIndice()
{
    // The index is removed the way each engine holds it. On SQLite that is the AndamentoBusca
    // table and its three triggers; on the other engine it is the AndamentoBusca index and the
    // function tvx_sem_acento(text).
    if (m_db->engine() == Engine::SQLite) {
        for (const char *g : {"_ai", "_ad", "_au"})
            m_db->exec(u"DROP TRIGGER AndamentoBusca"_s + QLatin1String(g));
        m_db->exec(u"DROP TABLE AndamentoBusca"_s);
    } else {
        m_db->exec(u"DROP INDEX AndamentoBusca"_s);
        m_db->exec(u"DROP FUNCTION tvx_sem_acento(text)"_s);
    }
    // A row written while no index exists. The rebuild must pick it up along with the four from
    // init.
    m_db->exec(u"INSERT INTO Agenda (SeqProcesso, Descricao, DataAndam, Tipo) VALUES (?, ?, ?, 3)"_s,
               {m_p1, u"Embargos de declaração opostos"_s, toStorage(m_db->engine(), ColType::Date, QDate(2024, 5, 2))});
    // The stored schema version is set one below the current one, so createOrUpgrade sees an older
    // file and runs the upgrade.
    m_db->exec(u"UPDATE tvx_schema SET versao = ?"_s, {tarvexSchema().version - 1});
    {
        // A separate Database is opened on the same URL, as --criar would open it. It is closed at
        // the end of the block, before m_db searches.
        Database criar(tarvexSchema());
        criar.open(m_tdb->url());
        QVERIFY(criar.createOrUpgrade());
    }
    // Both the row written without an index and the older rows are found after the rebuild.
    QCOMPARE(PesquisaAndamentos(*m_db, PedidoDaSessao(u"embargos declaracao"_s)).size(), 1);
    QCOMPARE(achados(u"audiencia conciliacao"_s), QStringList({u"Audiência de conciliação designada"_s}));
    // Kept from then on.
    entrada(m_p2, u"Embargos rejeitados"_s, QDate(2024, 5, 3));
    QCOMPARE(PesquisaAndamentos(*m_db, PedidoDaSessao(u"embargos"_s)).size(), 2);
}

// The window: words typed, the hits listed newest first, a hit opened
// through the entry point of shortcut kind 4.
void TstPesquisa::janela()
{
    QList<double> abertos;
    // Shortcut kind 4 is registered to collect the ids it receives. This lets the test see what
    // the window opens without any real screen.
    RegistraAtalho(4, [&](QWidget *, int, double id) { abertos << id; });
    TFrmPesquisaAndamentos fm(*m_db, false);
    // Searching with an empty box shows a single message and lists nothing.
    fm.btnPesquisarClick();
    QCOMPARE(m_dialogos.textos(), QStringList({u"Digite uma ou mais palavras do texto do andamento."_s}));
    fm.edtPesquisa->setText(u"audiência"_s);
    fm.btnPesquisarClick();
    // "audiência" finds two entries. Row 0 is the newest (Apr 2), shown as date dd/MM/yyyy,
    // process number and the text's first line.
    QCOMPARE(fm.grdAchados->rowCount(), 2);
    QCOMPARE(fm.grdAchados->item(0, 0)->text(), u"02/04/2024"_s);
    QCOMPARE(fm.grdAchados->item(0, 1)->text(), u"0002/2024"_s);
    QCOMPARE(fm.grdAchados->item(0, 2)->text(), u"AUDIENCIA redesignada para março"_s);
    QCOMPARE(fm.lblResultado->text(), u"2 andamentos encontrados."_s);
    // Row 1 is the older conciliação entry. Opening it passes that entry's SeqAgenda, as a double,
    // to the kind-4 handler.
    fm.grdAchados->selectRow(1);
    fm.btnAbrirClick();
    QCOMPARE(abertos, QList<double>({double(m_entradas.value(u"Audiência de conciliação designada"_s))}));
    fm.edtPesquisa->setText(u"habeas"_s);
    fm.btnPesquisarClick();
    QCOMPARE(fm.lblResultado->text(), u"Nenhum andamento encontrado."_s);
    // With no hits, the open button is disabled.
    QVERIFY(!fm.btnAbrir->isEnabled());

    // Opened from the process screen, the hit goes back to it.
    TFrmPesquisaAndamentos devolve(*m_db, true);
    devolve.edtPesquisa->setText(u"peticao"_s);
    devolve.btnPesquisarClick();
    devolve.btnAbrirClick();
    QCOMPARE(devolve.result(), int(QDialog::Accepted));
    QCOMPARE(devolve.Escolhido(), m_entradas.value(u"Petição inicial protocolada"_s));
    QCOMPARE(abertos.size(), 1);
}

int main(int argc, char **argv)
{
    // A QApplication is created first because the suite builds widgets.
    QApplication app(argc, argv);
    TstPesquisa suite;
    return tvx::test::runOnEngines(&suite, argc, argv);
}

#include "tst_pesquisa.moc"
