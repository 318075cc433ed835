// Speed of the process screen on the synthetic office: opening it on the
// first screenful of the list in the number order and in a catalog order,
// changing the order, a filter of area and period, the archived switch,
// going to a process number, moving to the last row and saving a changed
// process — each through the screen itself (offscreen) next to the
// hand-written SQL that reads or writes the same rows on the same connection.
//
//     tarvex_bench_processos [banco.db | postgresql://...] [--benchmark_...]
//
// The database is the argument, else TARVEX_BENCH_DB, else
// /tmp/tarvex-bench.db (made by tarvex_gerador when missing; a PostgreSQL
// database is filled with tarvex_gerador beforehand). The generator's
// processes refer to users, areas and natures it does not create: the bench
// adds them once, with a few courthouses, and points every other catalog
// reference at the blank rows, as the program keeps them.
#include "data/brancos.h"
#include "data/dados.h"
#include "data/esquema.h"
#include "data/sessao.h"
#include "medida.h"
#include "processes/procand/campobusca.h"
#include "processes/procand/filtros.h"
#include "processes/procand/fmprocand.h"
#include "processes/procand/listas.h"
#include "store/query.h"
#include "store/values.h"
#include "ui/dialogos.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <random>

using namespace tvx;
using namespace tvx::store;
using tvx::bench::consume;
using tvx::bench::conta;
using tvx::bench::executa;
using tvx::bench::leTudo;
using tvx::bench::prepara;
using tvx::bench::Operation;

namespace {

// Every value of every row, kept for the operation that needs them.
QList<QVariantList> linhas(QSqlQuery &q)
{
    executa(q);
    const int colunas = q.record().count();
    QList<QVariantList> todas;
    while (q.next()) {
        QVariantList l;
        for (int i = 0; i < colunas; ++i)
            l << q.value(i);
        todas << l;
    }
    consume(todas);
    return todas;
}

QList<QVariantList> le(Database &db, const QString &sql, const QVariantList &valores = {})
{
    QSqlQuery q = prepara(db, sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    return linhas(q);
}

// ---- what the office lacks --------------------------------------------------------

void completaEscritorio(Database &db)
{
    // Area row 1 is the marker that the office was already completed, so a later run on the same
    // database returns at once instead of inserting keys 1 and up a second time.
    if (conta(db, QStringLiteral("SELECT COUNT(*) FROM Area WHERE SeqArea = 1")) > 0)
        return;
    // The inserts, the sequence moves and both updates below share this one transaction and are
    // committed together at the end.
    Transaction tx(db);
    // Gives each name the key of its place in the list, counting from 1, in the table's key and
    // name columns passed in as text; e.g. Area gets Cível as 1 and Trabalhista as 2.
    auto insere = [&db](const char *tabela, const char *chave, const char *nome, const QStringList &nomes) {
        for (int i = 0; i < nomes.size(); ++i)
            db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                        .arg(QLatin1String(tabela), QLatin1String(chave), QLatin1String(nome)),
                    {i + 1, nomes.at(i)});
    };
    insere("Area", "SeqArea", "Descricao",
           {"Cível", "Trabalhista", "Criminal", "Tributária", "Família", "Previdenciária"});
    insere("Natureza", "SeqNatureza", "Descricao",
           {"Ação de cobrança", "Inventário", "Mandado de segurança", "Reclamação trabalhista", "Execução fiscal",
            "Despejo", "Divórcio", "Alimentos", "Usucapião", "Indenização", "Revisional", "Embargos"});
    // Five courthouses, keys 1 to 5; the update below sets each process's SeqForum to its key
    // modulo 6, so process 13 gets courthouse 1 and process 12 gets 0, the key the other catalog
    // references are set to.
    insere("Forum", "SeqForum", "Nome", {"Central - João Mendes", "Santana", "Pinheiros", "Guarulhos", "Osasco"});
    insere("Usuario", "SeqUsuario", "Nome",
           {"Ana Souza", "Bruno Lima", "Carla Dias", "Diego Alves", "Elisa Rocha", "Fábio Nunes", "Gabriela Reis",
            "Hugo Prado"});
    // Rows inserted with explicit keys leave the PostgreSQL serial sequence where it was, so each
    // one is set to 100 and the next key it hands out is 101, past keys 1 to 12 used here.
    if (db.engine() == Engine::PostgreSQL) // the autoincrement goes on after the rows given their keys
        for (const char *t : {"area", "natureza", "forum", "usuario"})
            db.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'seq%1'), 100)").arg(QLatin1String(t)));
    // A courthouse for every process; the other catalogs at their blank rows.
    db.exec(QStringLiteral("UPDATE Processo SET SeqForum = CAST(SeqProcesso AS INTEGER) % 6, SeqAssunto = 0, "
                           "SeqRito = 0, SeqVara = 0, SeqContraria = 0, SeqAdvContraria = 0"));
    // Rows marked 'S' get 'ü' and every other row, including a NULL, gets a blank; the reports
    // bench binds the same 'ü' as MarcaCabeca.
    db.exec(QStringLiteral("UPDATE ProcAux SET Cabeca = CASE Cabeca WHEN 'S' THEN ? ELSE ' ' END"), {QStringLiteral("ü")});
    tx.commit();
}

// ---- the hand-written side -----------------------------------------------------------

struct Direto {
    // Held by reference: the Database must outlive every operation, since the lambdas keep this
    // struct alive through a shared pointer.
    Database &db;
    // The two booleans in the form the engine stores them, converted once so every bound Morto
    // value compares like the stored column.
    QVariant falso, verdadeiro;

    explicit Direto(Database &d)
        : db(d), falso(toStorage(d.engine(), ColType::Logical, false)),
          verdadeiro(toStorage(d.engine(), ColType::Logical, true))
    {
    }
    // Picks one of the two stored values, so the archived switch binds true and the active list
    // binds false.
    QVariant morto(bool m) const { return m ? verdadeiro : falso; }

    // What the screen shows of a process: its row, its clients with their
    // names, the opposing party and lawyer, its attachment row and whether
    // something is attached to it.
    void registro(double seq)
    {
        // Only the process row is kept and handed on at the end; the other reads are made and
        // their rows dropped.
        const QList<QVariantList> p = le(db, QStringLiteral("SELECT * FROM Processo WHERE SeqProcesso = ?"), {seq});
        le(db, QStringLiteral("SELECT ProcAux.*, Pessoa.Nome FROM ProcAux LEFT JOIN Pessoa ON Pessoa.SeqPessoa = "
                              "ProcAux.SeqPessoa WHERE ProcAux.SeqProcesso = ? ORDER BY ProcAux.SeqPessoa"),
           {seq});
        // Opposing party and lawyer are read at key 0 because completaEscritorio pointed every
        // process's SeqContraria and SeqAdvContraria there.
        le(db, QStringLiteral("SELECT * FROM contra WHERE Seqcontrario = 0"));
        le(db, QStringLiteral("SELECT * FROM AdvContr WHERE SeqAdvContra = 0"));
        le(db, QStringLiteral("SELECT * FROM Apenso WHERE SeqProcesso = ?"), {seq});
        // LIMIT 1 makes this only a question of whether any attachment names the process as its
        // parent.
        le(db, QStringLiteral("SELECT 1 FROM Apenso WHERE ApensoPai = ? LIMIT 1"), {seq});
        consume(p);
    }

    // The look-up lists the screen reads again when it opens.
    void listas()
    {
        // Eleven look-up lists, each read in full and ordered by its shown text.
        for (const char *sql :
             {"SELECT SeqUsuario, Nome FROM Usuario ORDER BY Nome", "SELECT SeqArea, Descricao FROM Area ORDER BY Descricao",
              "SELECT SeqNatureza, Descricao FROM Natureza ORDER BY Descricao",
              "SELECT SeqAssunto, Descricao FROM Assunto ORDER BY Descricao",
              "SELECT SeqForum, Nome FROM Forum ORDER BY Nome", "SELECT SeqRito, Descricao FROM Rito ORDER BY Descricao",
              "SELECT SeqVara, Descricao FROM Vara ORDER BY Descricao",
              "SELECT SeqIndice, Descricao FROM Indice ORDER BY Descricao",
              "SELECT Seqcontrario, Nome FROM contra ORDER BY Nome",
              "SELECT SeqAdvContra, NomeAdv FROM AdvContr ORDER BY NomeAdv", "SELECT UF FROM UF ORDER BY UF"})
            le(db, QString::fromLatin1(sql));
    }

    // The count and the first screenful of the list, then the first process.
    double lista(const QString &from, const QString &where, const QString &ordem, const QVariantList &valores)
    {
        // The count uses the same FROM and WHERE as the page below and binds the same values in
        // the same order, so both see the same rows.
        QSqlQuery n = prepara(db, QStringLiteral("SELECT COUNT(*) ") + from + where);
        for (const QVariant &v : valores)
            n.addBindValue(v);
        leTudo(n);
        // ordem holds "extra columns|sort key": the part before the bar is added to the select
        // list, the part after goes into ORDER BY; e.g. kOrdemForum adds ", Forum.Nome" and sorts
        // by Forum.Nome. SeqProcesso breaks ties, so the 40 rows come out the same on every run.
        const QList<QVariantList> linhas =
            le(db, QStringLiteral("SELECT Processo.SeqProcesso, Processo.NroProcesso, Processo.Morto") + ordem.section(u'|', 0, 0)
                       + from + where + QStringLiteral(" ORDER BY ") + ordem.section(u'|', 1, 1)
                       + QStringLiteral(", Processo.SeqProcesso LIMIT 40"),
               valores);
        // With no rows the first process is taken as 0, and registro is still called with it.
        const double seq = linhas.isEmpty() ? 0 : linhas.first().first().toDouble();
        registro(seq);
        return seq;
    }
};

const QString kSoProcesso = QStringLiteral(" FROM Processo");
const QString kComForum = QStringLiteral(" FROM Processo JOIN Forum ON Forum.SeqForum = Processo.SeqForum");
// Nothing before the bar, so the number order adds no column to the select list.
const QString kOrdemNumero = QStringLiteral("|Processo.NroProcesso");
// The courthouse name is both selected and sorted on, which needs kComForum's join.
const QString kOrdemForum = QStringLiteral(", Forum.Nome|Forum.Nome");

// ---- the operations ---------------------------------------------------------------------

QList<Operation> operacoes(Database &db, TFrmProcAnd &fm, DialogosRoteiro &dialogos, const QList<double> &ativos)
{
    // One Direto shared by every hand-written lambda, each of which holds a copy of the pointer.
    auto direto = std::make_shared<Direto>(db);
    // Each call makes a new picker seeded with 5, so every lambda that takes one walks the same
    // sequence of active processes on its own; ativos is held by reference and the range ends at
    // its size minus one, so it must be non-empty and outlive the operations.
    auto sorteio = [&ativos] {
        return [&ativos, rng = std::mt19937(5),
                pick = std::uniform_int_distribution<int>(0, int(ativos.size()) - 1)]() mutable {
            return ativos.at(pick(rng));
        };
    };
    QList<Operation> ops;

    // Opening: the look-ups again, the list built and its first rows, the first process.
    auto abre = [&fm](int ordem) {
        return [&fm, ordem] {
            // Order 7 is the number order and 4 the courthouse order, as the hand-written sides of
            // the two opening operations pair them.
            fm.OrdemAtual = ordem;
            fm.UltimaConsulta.OrdemAtual = -1; // built anew, as when the order was another
            Sessao->ProcessoAtual = -1;
            fm.FormActivate();
        };
    };
    // Both sides read only active processes and the look-ups again before the list.
    ops << Operation{"abrir na ordem do número", abre(7), [direto] {
                         direto->listas();
                         direto->lista(kSoProcesso, QStringLiteral(" WHERE Processo.Morto = ?"), kOrdemNumero,
                                       {direto->falso});
                     }};
    ops << Operation{"abrir na ordem do fórum", abre(4), [direto] {
                         direto->listas();
                         direto->lista(kComForum, QStringLiteral(" WHERE Processo.Morto = ?"), kOrdemForum,
                                       {direto->falso});
                     }};

    // Changing the order keeps the process shown: the list is read from it on.
    auto troca = std::make_shared<int>(0);
    // The screen switches between 4 and 7 from whatever order it is in; the hand-written side
    // alternates on its own counter, starting with the courthouse order.
    ops << Operation{"mudar a ordem",
                     [&fm, troca] {
                         const int de = fm.OrdemAtual;
                         fm.cbxOrdemChange(de == 4 ? 7 : 4);
                     },
                     [direto, troca, &fm] {
                         // Counts 0, 2, 4... read the courthouse order and 1, 3, 5... the number
                         // order.
                         const bool forum = (*troca)++ % 2 == 0;
                         // Takes the process the screen shows, so both sides build the list around
                         // the same row.
                         const double seq = fm.ProcessoMostrado();
                         const QList<QVariantList> alvo =
                             le(direto->db,
                                QStringLiteral("SELECT Processo.NroProcesso, Forum.Nome FROM Processo JOIN Forum ON "
                                               "Forum.SeqForum = Processo.SeqForum WHERE Processo.SeqProcesso = ?"),
                                {seq});
                         // That process's sort key, its courthouse name or its number; if the
                         // process is not found the key is an invalid value.
                         const QVariant chave = alvo.value(0).value(forum ? 1 : 0);
                         const QString from = forum ? kComForum : kSoProcesso;
                         const QString col = forum ? QStringLiteral("Forum.Nome") : QStringLiteral("Processo.NroProcesso");
                         le(direto->db, QStringLiteral("SELECT COUNT(*)") + from + QStringLiteral(" WHERE Processo.Morto = ?"),
                            {direto->falso});
                         // 41 rows from the key forward and, below, 10 back from it, both
                         // tie-broken on SeqProcesso, rebuild a page with the shown process in it.
                         le(direto->db,
                            QStringLiteral("SELECT Processo.SeqProcesso, Processo.NroProcesso, Processo.Morto, %1")
                                    .arg(col)
                                + from
                                + QStringLiteral(" WHERE Processo.Morto = ? AND %1 >= ? ORDER BY %1, Processo.SeqProcesso "
                                                 "LIMIT 41")
                                      .arg(col),
                            {direto->falso, chave});
                         le(direto->db,
                            QStringLiteral("SELECT Processo.SeqProcesso, Processo.NroProcesso, Processo.Morto, %1")
                                    .arg(col)
                                + from
                                + QStringLiteral(" WHERE Processo.Morto = ? AND %1 <= ? ORDER BY %1 DESC, "
                                                 "Processo.SeqProcesso DESC LIMIT 10")
                                      .arg(col),
                            {direto->falso, chave});
                         direto->registro(seq);
                     }};

    // A filter of area and period, confirmed in the dialog.
    auto filtro = std::make_shared<int>(0);
    ops << Operation{"filtro: área e período",
                     [&fm, &dialogos, filtro] {
                         // The counter alternates area 1 and 2 and a start of 2020 or 2019: n = 0
                         // gives area 1 from 01/01/2020, n = 1 gives area 2 from 01/01/2019, both
                         // up to 31/12/2021.
                         const int n = (*filtro)++;
                         // The answer is set up before btnFiltrosClick, which fills the dialog's
                         // area and dates and accepts it.
                         dialogos.respondeTela([&fm, n](QDialog &) {
                             EscolheNaLista(fm.frmFiltros->lucArea, 1 + n % 2);
                             fm.frmFiltros->edtDataIni->setText(n % 2 ? QStringLiteral("01/01/2019")
                                                                      : QStringLiteral("01/01/2020"));
                             fm.frmFiltros->edtDataFim->setText(QStringLiteral("31/12/2021"));
                             return int(QDialog::Accepted);
                         });
                         fm.btnFiltrosClick();
                     },
                     [direto, filtro] {
                         // Uses the same formulas as the screen side on the shared counter's
                         // current value.
                         const int n = *filtro;
                         for (const char *sql : {"SELECT SeqUsuario, Nome FROM Usuario ORDER BY Nome",
                                                 "SELECT SeqArea, Descricao FROM Area ORDER BY Descricao",
                                                 "SELECT SeqAssunto, Descricao FROM Assunto ORDER BY Descricao",
                                                 "SELECT SeqNatureza, Descricao FROM Natureza ORDER BY Descricao",
                                                 "SELECT SeqForum, Nome FROM Forum ORDER BY Nome",
                                                 "SELECT SeqVara, Descricao FROM Vara ORDER BY Descricao",
                                                 "SELECT Seqcontrario, Nome FROM contra ORDER BY Nome",
                                                 "SELECT SeqAdvContra, NomeAdv FROM AdvContr ORDER BY NomeAdv"})
                             le(direto->db, QString::fromLatin1(sql));
                         // The dates are bound in the engine's stored form so the range compares
                         // like the Distribuida column.
                         direto->lista(kSoProcesso,
                                       QStringLiteral(" WHERE Processo.Morto = ? AND Processo.SeqArea = ? AND "
                                                      "Processo.Distribuida >= ? AND Processo.Distribuida <= ?"),
                                       kOrdemNumero,
                                       {direto->falso, 1 + n % 2,
                                        toStorage(direto->db.engine(), ColType::Date,
                                                  QDate(n % 2 ? 2019 : 2020, 1, 1)),
                                        toStorage(direto->db.engine(), ColType::Date, QDate(2021, 12, 31))});
                     },
                     [&fm] {
                         // No filter left from the other operations.
                         fm.frmFiltros->btnLimparClick();
                     }};

    // Flips on each run, so the first run reads archived processes and the next the active ones
    // again.
    auto morto = std::make_shared<bool>(false);
    ops << Operation{"arquivo morto", [&fm] { fm.btnMortoClick(); },
                     [direto, morto] {
                         *morto = !*morto;
                         direto->lista(kSoProcesso, QStringLiteral(" WHERE Processo.Morto = ?"), kOrdemNumero,
                                       {direto->morto(*morto)});
                     },
                     [&fm, &dialogos] {
                         // The number order, no filter, active processes shown.
                         if (fm.OrdemAtual != 7)
                             fm.cbxOrdemChange(7);
                         dialogos.limpa();
                     }};

    // Going to a number typed in the go-to field (order 7).
    ops << Operation{"ir para um número",
                     [&fm, proximo = sorteio()]() mutable {
                         // Draws the next active process, puts its key in the go-to field and runs
                         // the close-up handler on it.
                         const double seq = proximo();
                         fm.lucIrPara->defineEscolha(QString(), seq);
                         fm.lucIrParaCloseUp();
                     },
                     [direto, proximo = sorteio()]() mutable {
                         // A picker of its own with the same seed, so this side visits the same
                         // processes in the same order as the screen side.
                         const double seq = proximo();
                         const QList<QVariantList> alvo =
                             le(direto->db,
                                QStringLiteral("SELECT SeqProcesso, NroProcesso, Morto FROM Processo WHERE Morto = ? AND "
                                               "SeqProcesso = ?"),
                                {direto->falso, seq});
                         // The process's number, the key both reads below position on; an inactive
                         // or missing process gives an invalid value.
                         const QVariant nro = alvo.value(0).value(1);
                         le(direto->db,
                            QStringLiteral("SELECT SeqProcesso, NroProcesso, Morto FROM Processo WHERE Morto = ? AND "
                                           "NroProcesso >= ? ORDER BY NroProcesso, SeqProcesso LIMIT 41"),
                            {direto->falso, nro});
                         le(direto->db,
                            QStringLiteral("SELECT SeqProcesso, NroProcesso, Morto FROM Processo WHERE Morto = ? AND "
                                           "NroProcesso <= ? ORDER BY NroProcesso DESC, SeqProcesso DESC LIMIT 10"),
                            {direto->falso, nro});
                         direto->registro(seq);
                     },
                     [&fm] {
                         // Puts the screen back on active processes in the number order, the state
                         // the draws from ativos are made for.
                         if (fm.VerMortos)
                             fm.btnMortoClick();
                         if (fm.OrdemAtual != 7)
                             fm.cbxOrdemChange(7);
                     }};

    // The last row, from somewhere in the middle of the list.
    ops << Operation{"ir para o último", [&fm] { fm.btnLastClick(); },
                     [direto] {
                         // The last 41 rows read from the end of the number order; the first of
                         // them is the last process, and with none registro gets 0.
                         const QList<QVariantList> ultimas =
                             le(direto->db, QStringLiteral("SELECT SeqProcesso, NroProcesso, Morto FROM Processo WHERE "
                                                           "Morto = ? ORDER BY NroProcesso DESC, SeqProcesso DESC LIMIT 41"),
                                {direto->falso});
                         direto->registro(ultimas.value(0).value(0).toDouble());
                     },
                     [&fm, proximo = sorteio()]() mutable {
                         // Moves to a random active process first, so the jump to the last starts
                         // from somewhere in the list.
                         fm.lucIrPara->defineEscolha(QString(), proximo());
                         fm.lucIrParaCloseUp();
                     }};

    // Saving a change of the contact: the row, its clients' copies, the audit
    // row, the lock and the reference checks, the list read again on it.
    auto contato = std::make_shared<int>(0);
    ops << Operation{"gravar processo alterado",
                     [&fm, contato] {
                         fm.btnEditaClick();
                         // A new text on every run, so each save has a real change to store.
                         fm.DBEdit1->setText(QStringLiteral("Contato %1").arg((*contato)++));
                         fm.btnSalvaClick();
                     },
                     [direto, &fm, contato] {
                         Database &db = direto->db;
                         const double seq = fm.ProcessoMostrado();
                         // Each lock row carries this connection's session id along with the table
                         // and key it covers.
                         const QString sessao = db.sessionId();
                         auto trava = [&](const char *tabela, const QVariant &chave) {
                             db.exec(QStringLiteral("INSERT INTO tvx_trava (tabela, chave, sessao, desde) VALUES (?, ?, ?, 0)"),
                                     {QString::fromLatin1(tabela), chave.toString(), sessao});
                         };
                         auto solta = [&](const char *tabela, const QVariant &chave) {
                             db.exec(QStringLiteral("DELETE FROM tvx_trava WHERE tabela = ? AND chave = ?"),
                                     {QString::fromLatin1(tabela), chave.toString()});
                         };
                         // Locks the process first, then the four catalog rows and the client, and
                         // releases them only after the commit.
                         trava("processo", seq);
                         const QList<QVariantList> p =
                             le(db, QStringLiteral("SELECT * FROM Processo WHERE SeqProcesso = ?"), {seq});
                         const QList<QVariantList> cli =
                             le(db, QStringLiteral("SELECT * FROM ProcAux WHERE SeqProcesso = ? ORDER BY SeqPessoa"), {seq});
                         // The rows it refers to still there, locked while it is stored.
                         for (const auto &[tabela, chave] :
                              {std::pair{"Area", "SeqArea"}, {"Usuario", "SeqUsuario"}, {"Natureza", "SeqNatureza"},
                               {"Forum", "SeqForum"}}) {
                             // Reads row 1 of each catalog, the row completaEscritorio gave the
                             // first name, and locks it.
                             le(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = 1").arg(QLatin1String(tabela), QLatin1String(chave)));
                             trava(tabela, 1);
                         }
                         // The second column of the first client row read with SELECT *, so it
                         // depends on ProcAux's column order; with no clients it is 0.
                         const double pessoa = cli.value(0).value(1).toDouble();
                         le(db, QStringLiteral("SELECT * FROM Pessoa WHERE SeqPessoa = ?"), {pessoa});
                         trava("pessoa", pessoa);
                         {
                             // The process change, the rewrite of its client rows and the audit
                             // row are committed together.
                             Transaction tx(db);
                             db.exec(QStringLiteral("UPDATE Processo SET Contato = ? WHERE SeqProcesso = ?"),
                                     {QStringLiteral("Contato %1").arg(*contato), seq});
                             // Each column is assigned to itself, so every client row of the
                             // process is written without a change in its values.
                             db.exec(QStringLiteral("UPDATE ProcAux SET NroProcesso = NroProcesso, Morto = Morto WHERE "
                                                    "SeqProcesso = ?"),
                                     {seq});
                             // The audit row is named Bench so main can delete all of them when
                             // the run ends.
                             db.exec(QStringLiteral("INSERT INTO LogTrans (Nome, Data, Hora, Transacao, TipoTrans) VALUES "
                                                    "('Bench', ?, '10:00:00', 'Alterou - Processo', 2)"),
                                     {toStorage(db.engine(), ColType::Date, QDate::currentDate())});
                             tx.commit();
                         }
                         // The locks go in the reverse order they were taken, the process last.
                         for (const char *t : {"Area", "Usuario", "Natureza", "Forum"})
                             solta(t, 1);
                         solta("pessoa", pessoa);
                         solta("processo", seq);
                         consume(p);
                         // The list again, on the process saved.
                         direto->lista(kSoProcesso, QStringLiteral(" WHERE Processo.Morto = ?"), kOrdemNumero,
                                       {direto->falso});
                     },
                     [&fm, proximo = sorteio()]() mutable {
                         // Starts each run from another random active process, so the save is not
                         // always on the same row.
                         fm.lucIrPara->defineEscolha(QString(), proximo());
                         fm.lucIrParaCloseUp();
                     }};
    return ops;
}

} // namespace

int main(int argc, char *argv[])
{
    tvx::bench::initialize(argc, argv);
    // Offscreen unless the caller chose a platform, set before QApplication reads it when it is
    // built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream &out = tvx::bench::saida();
    try {
        const QString banco = tvx::bench::bancoDoBench(
            app.arguments().mid(1), QStringLiteral("tarvex_bench_processos [banco.db | postgresql://...] [--benchmark_...]"),
            true);
        // An empty name means no database could be chosen; the run ends with code 2.
        if (banco.isEmpty())
            return 2;
        Database db(tarvexSchema());
        db.open(banco);
        // The office is completed before the session's blank rows, the data layer and the screen
        // read the catalogs.
        completaEscritorio(db);
        TtdmBrancos(db).ObtemTodos(*Sessao);
        TDados dados(db);
        // The global points at a local object, so it is reset to nullptr before main leaves this
        // block.
        Dados = &dados;
        // User 1 is the first name completaEscritorio inserted; the flags below widen what this
        // session may see.
        Sessao->UsuarioAtual = 1;
        Sessao->NomeUsuario = QStringLiteral("Bench");
        Sessao->Supervisor = Sessao->Auditoria = true;
        Sessao->OutrosProcessos = Sessao->OutrasAreas = true;
        Sessao->TelaProcAnd = true;
        // The answers go in through instalaDialogos before the screen is built, and come out again
        // before this object is destroyed.
        DialogosRoteiro dialogos; // every question answered Sim
        instalaDialogos(&dialogos);

        QList<double> ativos;
        {
            // Keys of the active processes in key order, the pool every random draw takes from.
            QSqlQuery q = prepara(db, QStringLiteral("SELECT SeqProcesso FROM Processo WHERE Morto = ? ORDER BY SeqProcesso"));
            q.addBindValue(toStorage(db.engine(), ColType::Logical, false));
            executa(q);
            while (q.next())
                ativos << q.value(0).toDouble();
        }
        // The counts are printed before timing, along with the database as displayUrl shows it.
        out << "Processos: " << conta(db, QStringLiteral("SELECT COUNT(*) FROM Processo")) << " (" << ativos.size()
            << " ativos), clientes: " << conta(db, QStringLiteral("SELECT COUNT(*) FROM Pessoa")) << ", "
            << db.info().displayUrl() << Qt::endl;

        TFrmProcAnd fm(db);
        // Opened once before timing, so every operation starts on a screen that is already open.
        fm.FormActivate();
        const QList<Operation> ops = operacoes(db, fm, dialogos, ativos);
        // Every operation is timed on both sides, then the results are reported.
        tvx::bench::report(ops, tvx::bench::timeAll(ops));
        // Leaves the screen out of editing mode if the last save left it there.
        if (fm.Editando())
            fm.btnCancelaClick();
        // Removes every audit row the save operation wrote.
        db.exec(QStringLiteral("DELETE FROM LogTrans WHERE Nome = 'Bench'"));
        instalaDialogos(nullptr);
        Dados = nullptr;
    } catch (const StoreError &e) {
        // A store error prints its message and detail, and the run ends with code 1.
        out << e.message() << Qt::endl << e.detail() << Qt::endl;
        return 1;
    }
    return 0;
}
