// Speed and memory of the store's openings and of the grid model on a
// synthetic office, each operation next to the hand-written SQL that does the
// same work on the same connection, the two timed in alternating rounds.
//
//     tarvex_bench_store [banco.db] [--pequeno banco-pequeno.db] [--pg URL-do-servidor]
//                        [--rodadas N]
//
// SQLite: the database is the argument, else TARVEX_BENCH_DB, else
// /tmp/tarvex-bench.db; the memory measure compares it with a database ten
// times smaller: --pequeno, else TARVEX_BENCH_DB_PEQUENO, else
// /tmp/tarvex-bench-0.1.db. PostgreSQL too when --pg (or TARVEX_BENCH_PG)
// names a server: its databases tarvex_bench and tarvex_bench_pequeno.
// What is missing is made by tarvex_gerador (scales 1.0 and 0.1).
#include "data/brancos.h"
#include "data/esquema.h"
#include "data/sessao.h"
#include "medida.h"
#include "store/table.h"
#include "ui/gradetabela.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QUrl>
#include <functional>
#include <memory>
#include <random>

using namespace tvx::store;
using tvx::ModeloTabela;
using tvx::tarvexSchema;
using tvx::bench::consume;
using tvx::bench::Operation;

namespace {

// The shared output of the bench library; memoryChild's single line is written here too, and
// measureMemory expects to read it back from the child's standard output.
QTextStream &out = tvx::bench::saida();

// "indProcData" order, written as a careful program writes it for each
// engine: with PostgreSQL's null placement spelled out, so that the server
// reads the index instead of sorting the whole table.
QString procDataOrder(const Database &db, bool reversed = false)
{
    // SeqProcesso ascending, DataAndam descending, SeqAgenda ascending by default, the order the
    // beforeIt/afterIt conditions below assume; reversed flips each term, so a reversed scan reads
    // the same sequence backwards.
    return QStringLiteral(" ORDER BY %1, %2, %3")
        .arg(db.orderTerm(QStringLiteral("SeqProcesso"), reversed), db.orderTerm(QStringLiteral("DataAndam"), !reversed),
             db.orderTerm(QStringLiteral("SeqAgenda"), reversed));
}
// The store's filter syntax; the SQL side spells the same condition as "Tipo < 3 OR Tipo = 4".
const QString kFilter = QStringLiteral("(Tipo<3)or(Tipo=4)");
// The grid's columns, in display order; readFields reads the same five, so both sides fetch the
// same data.
const QStringList kShown{QStringLiteral("SeqAgenda"), QStringLiteral("SeqProcesso"), QStringLiteral("DataAndam"),
                         QStringLiteral("Tipo"), QStringLiteral("Descricao")};
// One screenful: the row count read per operation, the grid's batch size, and twice the margin
// kept above the row the grid goes to.
constexpr int kVisible = 40;

// What a screen shows of a progress entry.
void readFields(const Table &t)
{
    // Each field goes through its typed accessor, so the store pays for the conversion a screen
    // would need.
    consume(t.asInteger("SeqAgenda"));
    consume(t.asFloat("SeqProcesso"));
    consume(t.asDate("DataAndam"));
    consume(t.asInteger("Tipo"));
    consume(t.asString("Descricao"));
}

// Reads up to count rows from the current position and returns how many it read; a table with 25
// rows left and count 40 gives 25. The cursor ends one step past the last row read.
int readRows(Table &t, int count)
{
    int n = 0;
    for (; n < count && !t.eof(); ++n, t.next())
        readFields(t);
    return n;
}

// The rows a grid shows from one of its rows on.
void showGrid(const ModeloTabela &m, int from)
{
    // Reads every column of up to kVisible rows through the model's data(), clipped at rowCount:
    // from 980 with 1000 rows reads rows 980 to 999.
    for (int r = from; r < from + kVisible && r < m.rowCount(); ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            consume(m.data(m.index(r, c)));
}

// The hand-written side: a statement prepared once on the store's connection,
// as a careful program would keep it, every value of every row read.
class Raw {
public:
    // Prepared once, forward-only, on the store's own connection; a statement the engine refuses
    // throws StoreError, which stops the whole bench.
    Raw(Database &db, const QString &sql) : m_query(db.sql())
    {
        m_query.setForwardOnly(true);
        if (!m_query.prepare(sql))
            throw StoreError(Condition::Other, QStringLiteral("SQL do benchmark recusado."), m_query.lastError().text());
    }
    // Binds positionally, executes, reads every column of every row and returns the row count;
    // finish() releases the result so the next call can execute the same prepared statement again.
    int operator()(const QVariantList &binds = {})
    {
        for (qsizetype i = 0; i < binds.size(); ++i)
            m_query.bindValue(int(i), binds.at(i));
        if (!m_query.exec())
            throw StoreError(Condition::Other, QStringLiteral("SQL do benchmark falhou."), m_query.lastError().text());
        const int columns = m_query.record().count();
        int n = 0;
        for (; m_query.next(); ++n)
            for (int i = 0; i < columns; ++i)
                consume(m_query.value(i));
        m_query.finish();
        return n;
    }
    // For single-value statements such as COUNT(*): returns column 0 of the first row and throws
    // when the statement fails or returns no row.
    QVariant first(const QVariantList &binds = {})
    {
        for (qsizetype i = 0; i < binds.size(); ++i)
            m_query.bindValue(int(i), binds.at(i));
        if (!m_query.exec() || !m_query.next())
            throw StoreError(Condition::Other, QStringLiteral("SQL do benchmark falhou."), m_query.lastError().text());
        const QVariant v = m_query.value(0);
        m_query.finish();
        return v;
    }

private:
    // Shares the store's connection, so both sides of an operation are measured against the same
    // session.
    QSqlQuery m_query;
};

// Resident set size in kB from the "VmRSS:   123456 kB" line: after the six-character label,
// trimming and taking the first word gives 123456; -1 when no such line is read.
long rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// The declared columns of the table in schema order, comma-separated, so the SQL side selects
// exactly what the schema defines.
QString columnsOf(Database &db, const QString &table)
{
    QStringList names;
    for (const ColumnDef &c : db.tableDef(table).columns)
        names << c.name;
    return names.join(QStringLiteral(", "));
}

// The key of the entry at 90 % of Agenda in "indProcData" order.
double entryAt90(Database &db)
{
    // The count gives the offset: with 1 000 000 rows, 1 000 000 * 9 / 10 = 900 000 rows are
    // skipped and the 900 001st key in indProcData order is returned.
    QSqlQuery n = db.exec(QStringLiteral("SELECT COUNT(*) FROM Agenda"));
    n.next();
    QSqlQuery k = db.exec(QStringLiteral("SELECT SeqAgenda FROM Agenda") + procDataOrder(db) + QStringLiteral(" LIMIT 1 OFFSET ?"),
                          {n.value(0).toLongLong() * 9 / 10});
    k.next();
    return k.value(0).toDouble();
}

// Each Operation pairs a store lambda with its SQL counterpart. Tables and statements are created
// here and held by shared_ptr in the lambdas, so they stay open across rounds; db is captured by
// reference and must outlive the list.
QList<Operation> operations(Database &db)
{
    const QString select = QStringLiteral("SELECT ") + columnsOf(db, "Agenda") + QStringLiteral(" FROM Agenda");
    const QString selectProc =
        QStringLiteral("SELECT ") + columnsOf(db, "Processo") + QStringLiteral(" FROM Processo WHERE SeqProcesso = ?");
    const QString kOrder = procDataOrder(db), kReverse = procDataOrder(db, true);

    QSqlQuery q = db.exec(QStringLiteral("SELECT MAX(SeqProcesso) FROM Processo"));
    // Keys are drawn from 1 up to the highest process number, or 1 when Processo is empty; a drawn
    // key with no process just finds nothing on either side.
    const int processes = q.next() ? q.value(0).toInt() : 1;
    // Both sides of an operation draw the same sequence of processes.
    auto randomProcess = [processes] {
        // Each call builds a fresh generator seeded with 7; mutable keeps its state between runs
        // of the same operation.
        return [rng = std::mt19937(7), pick = std::uniform_int_distribution<int>(1, processes)]() mutable {
            return double(pick(rng));
        };
    };
    // An Agenda table opened once in indProcData order, reused by every run of the operation that
    // holds it.
    auto agenda = [&db] {
        auto t = std::make_shared<Table>(db, "Agenda");
        t->setIndexName("indProcData");
        t->open();
        return t;
    };
    // Shared so that copies of a lambda keep using one prepared statement.
    auto raw = [&db](const QString &sql) { return std::make_shared<Raw>(db, sql); };

    QList<Operation> ops;
    // The store side builds and opens a new table on every run; the SQL side reads the same first
    // 40 rows in the same order.
    ops << Operation{"abrir Agenda e ler 40",
                     [&db] {
                         Table t(db, "Agenda");
                         t.setIndexName("indProcData");
                         t.open();
                         readRows(t, kVisible);
                     },
                     [r = raw(select + kOrder + QStringLiteral(" LIMIT 40"))] { (*r)(); }};

    // Opened once; each run jumps to the end and steps back a screenful, stopping early at bof on
    // a short table.
    auto browsing = agenda();
    ops << Operation{"last e 40 prior",
                     [browsing] {
                         browsing->last();
                         for (int i = 0; i < kVisible && !browsing->bof(); ++i, browsing->prior())
                             readFields(*browsing);
                     },
                     [r = raw(select + kReverse + QStringLiteral(" LIMIT 40"))] { (*r)(); }};

    auto searching = agenda();
    ops << Operation{"findKey num processo",
                     [searching, key = randomProcess()]() mutable {
                         // findKey searches on the index's first field; the fields are read only
                         // when a row is found, while the SQL side reads the first entry of that
                         // process in the same order.
                         if (searching->findKey({key()}))
                             readFields(*searching);
                     },
                     [r = raw(select + QStringLiteral(" WHERE SeqProcesso = ?") + kOrder + QStringLiteral(" LIMIT 1")),
                      key = randomProcess()]() mutable { (*r)({key()}); }};

    auto filtering = agenda();
    // Each run turns the filter on, reads a screenful and turns it off again; the SQL side reads
    // both the filtered and the unfiltered first screenful.
    ops << Operation{"filtro liga, ler 40, desliga",
                     [filtering] {
                         filtering->setFilter(kFilter);
                         readRows(*filtering, kVisible);
                         filtering->setFilter(QString());
                     },
                     [filtered = raw(select + QStringLiteral(" WHERE Tipo < 3 OR Tipo = 4") + kOrder + QStringLiteral(" LIMIT 40")),
                      all = raw(select + kOrder + QStringLiteral(" LIMIT 40"))] {
                         (*filtered)();
                         (*all)();
                     }};

    // Master-detail: the detail Agenda follows the current Processo row through SeqProcesso, so
    // moving the master changes which entries the detail reads.
    auto master = std::make_shared<Table>(db, "Processo");
    master->open();
    auto detail = agenda();
    detail->setMaster(master.get(), {"SeqProcesso"});
    ops << Operation{"mestre muda, ler detalhe",
                     [master, detail, key = randomProcess()]() mutable {
                         master->findKey({key()});
                         // The 1000 bound reads every entry of a process up to that many.
                         readRows(*detail, 1000);
                     },
                     [proc = raw(selectProc),
                      entries = raw(select + QStringLiteral(" WHERE SeqProcesso = ? ORDER BY %1, %2")
                                                 .arg(db.orderTerm(QStringLiteral("DataAndam"), true),
                                                      db.orderTerm(QStringLiteral("SeqAgenda"), false))),
                      key = randomProcess()]() mutable {
                         // One key drawn for both statements, so the process row and its entries
                         // belong to the same process, with entries in indProcData order within
                         // it.
                         const double k = key();
                         (*proc)({k});
                         (*entries)({k});
                     }};

    // The grid: an opening of its own and the model over it, 40 rows shown.
    ops << Operation{"grade: abrir Agenda, mostrar 40",
                     [&db] {
                         // A table of its own on each run, so the opening is timed along with the
                         // model's first load.
                         Table t(db, "Agenda");
                         t.setIndexName("indProcData");
                         t.open();
                         ModeloTabela m(t);
                         m.defineLote(kVisible);
                         for (const QString &f : kShown)
                             m.adicionaColuna(f, f);
                         // The model's first load, in batches of kVisible; showGrid then reads
                         // only the rows loaded from row 0.
                         m.recarrega();
                         showGrid(m, 0);
                     },
                     [r = raw(select + kOrder + QStringLiteral(" LIMIT 41"))] { (*r)(); }};

    // Going to the entry at 90 %: the store finds the row, counts the rows
    // before it and reads a margin around it; so does the SQL side.
    const double target = entryAt90(db);
    // The target's own SeqProcesso and DataAndam, the values the two conditions below compare
    // against.
    QSqlQuery where = db.exec(QStringLiteral("SELECT SeqProcesso, DataAndam FROM Agenda WHERE SeqAgenda = ?"), {target});
    where.next();
    // Bind order follows the placeholders of beforeIt and afterIt: SeqProcesso twice, DataAndam
    // twice, then SeqAgenda.
    const QVariantList place{where.value(0), where.value(0), where.value(1), where.value(1), target};
    // Rows before the target in indProcData order: a lower process, or the same process with a
    // later date, or the same date with a lower SeqAgenda; the count adds rows with a null
    // SeqProcesso to them.
    const QString beforeIt = QStringLiteral("SeqProcesso < ? OR (SeqProcesso = ? AND (DataAndam > ? OR (DataAndam = ? "
                                            "AND SeqAgenda < ?)))");
    // The mirror image: rows after the target; the SQL side reads 41 from the target on and 20
    // before it in reverse, half a screenful of margin.
    const QString afterIt = QStringLiteral("SeqProcesso > ? OR (SeqProcesso = ? AND (DataAndam < ? OR (DataAndam = ? "
                                           "AND SeqAgenda > ?)))");
    // Opened once; only the model over it is rebuilt before each run.
    auto gridTable = agenda();
    // A shared holder, so the setup lambda can replace the model and the timed lambda sees the new
    // one.
    auto grid = std::make_shared<std::unique_ptr<ModeloTabela>>();
    ops << Operation{
        "grade: ir à linha a 90 %",
        [grid, target] {
            // posiciona returns the model row of the key; the screen starts half a screenful above
            // it, clamped at 0: row 900 000 shows from 899 980.
            const int row = (*grid)->posiciona({target});
            showGrid(**grid, std::max(0, row - kVisible / 2));
        },
        [row = raw(select + QStringLiteral(" WHERE SeqAgenda = ?")),
         count = raw(QStringLiteral("SELECT COUNT(*) FROM Agenda WHERE SeqProcesso IS NULL OR ") + beforeIt),
         after = raw(select + QStringLiteral(" WHERE ") + afterIt + kOrder + QStringLiteral(" LIMIT 41")),
         before = raw(select + QStringLiteral(" WHERE ") + beforeIt + kReverse + QStringLiteral(" LIMIT 20")), place,
         target] {
            (*row)({target});
            // The number of rows before the target, which the store side needs to know the row
            // index.
            consume(count->first(place));
            (*after)(place);
            (*before)(place);
        },
        [gridTable, grid] { // each run starts from a grid just opened at its first rows
            *grid = std::make_unique<ModeloTabela>(*gridTable);
            (*grid)->defineLote(kVisible);
            // The same five columns as the opening operation, so every run positions a freshly
            // loaded grid.
            for (const QString &f : kShown)
                (*grid)->adicionaColuna(f, f);
            (*grid)->recarrega();
        }};

    // Start-up's blank catalog rows (an office whose 100 000 opposing
    // parties got their blank row last).
    ops << Operation{"início: linhas em branco",
                     [&db] {
                         // The store side runs the application's start-up read of blank catalog
                         // rows on a session of its own.
                         tvx::TSessao sessao;
                         tvx::TtdmBrancos(db).ObtemTodos(sessao);
                     },
                     [&db, rows = std::make_shared<QList<std::shared_ptr<Raw>>>()]() mutable {
                         // Statements are prepared on the first run only and kept in the shared
                         // list for later runs.
                         if (rows->isEmpty()) {
                             // Each catalog paired with the column that holds its name.
                             const QList<QPair<QString, QString>> catalogs{
                                 {"Area", "Descricao"}, {"Assunto", "Descricao"}, {"Forum", "Nome"},
                                 {"Procedim", "Descricao"}, {"Rito", "Descricao"}, {"Natureza", "Descricao"},
                                 {"Vara", "Descricao"}, {"contra", "Nome"}, {"AdvContr", "NomeAdv"},
                                 {"Indice", "Descricao"}, {"Usuario", "Nome"}};
                             for (const auto &[table, name] : catalogs) {
                                 // The first primary-key column from the schema; the statement
                                 // returns the lowest key whose name is null or only spaces and
                                 // whose _ord column is null.
                                 const QString key = db.tableDef(table).primaryKey.first();
                                 *rows << std::make_shared<Raw>(
                                     db, QStringLiteral("SELECT %1 FROM %2 WHERE %3_ord IS NULL AND (%3 IS NULL OR "
                                                        "rtrim(%3) = '') ORDER BY %1 LIMIT 1")
                                             .arg(key, table, name));
                             }
                         }
                         // One statement per catalog, each reading at most one row.
                         for (const auto &r : std::as_const(*rows))
                             (*r)();
                     }};
    return ops;
}

// Run in a child process, so that each measure starts from a fresh heap:
// prints the RSS growth of an opening of Agenda with 40 rows read, of a grid
// positioned at 90 %, and the table's size.
int memoryChild(const QString &url)
{
    // The target is found before measuring, so its queries do not count in either figure.
    Database db(tarvexSchema());
    db.open(url);
    const double target = entryAt90(db);
    long opening = 0, grid = 0;
    {
        // Each figure is the VmRSS difference across its block; the table and model are destroyed
        // when their block ends.
        const long before = rssKb();
        Table t(db, "Agenda");
        t.setIndexName("indProcData");
        t.open();
        readRows(t, kVisible);
        opening = rssKb() - before;
    }
    {
        const long before = rssKb();
        Table t(db, "Agenda");
        t.setIndexName("indProcData");
        t.open();
        ModeloTabela m(t);
        m.defineLote(kVisible);
        for (const QString &f : kShown)
            m.adicionaColuna(f, f);
        m.recarrega();
        const int row = m.posiciona({target});
        showGrid(m, std::max(0, row - kVisible / 2));
        // Four more batches, each followed by one screenful: from row, row + 40, row + 80 and row
        // + 120.
        for (int r = 0; r < 4; ++r) // scrolled a few screens further on
            m.fetchMore({}), showGrid(m, row + r * kVisible);
        grid = rssKb() - before;
    }
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM Agenda"));
    // Three numbers separated by spaces: opening kB, grid kB and Agenda's row count; measureMemory
    // rejects any other shape.
    out << opening << ' ' << grid << ' ' << (q.next() ? q.value(0).toLongLong() : 0) << Qt::endl;
    return 0;
}

// Median kB growth of the two measures and the table's row count.
struct Memory {
    long openingKb = 0, gridKb = 0;
    qint64 rows = 0;
};

// Runs this same executable three times with --memoria, so each measure starts in a new process;
// after sorting, element 1 is the median of three. Waits with no timeout and throws on a nonzero
// exit code or output that is not three fields.
Memory measureMemory(const QString &url)
{
    QList<long> openings, grids;
    Memory m;
    for (int i = 0; i < 3; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memoria"), url});
        child.waitForFinished(-1);
        const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || parts.size() != 3)
            throw StoreError(Condition::Other, QStringLiteral("Medida de memória falhou em %1.").arg(url));
        openings << parts.at(0).toLong();
        grids << parts.at(1).toLong();
        // Every child counts the same table, so the last run's count is kept.
        m.rows = parts.at(2).toLongLong();
    }
    std::sort(openings.begin(), openings.end());
    std::sort(grids.begin(), grids.end());
    m.openingKb = openings.at(1);
    m.gridKb = grids.at(1);
    return m;
}

void reportMemory(const Memory &small, const Memory &big)
{
    // A few pages of slack: RSS moves in 4 KB pages and the heap in larger steps.
    auto line = [&](const char *what, long s, long b) {
        // The larger of 256 kB and a fifth of the small figure: s = 1000 allows 256 kB, s = 2000
        // allows 400 kB; a big figure within that of the small one counts as independent of size.
        const long slack = std::max(256L, s / 5);
        out << QStringLiteral("  %1: +%2 KB com %3 linhas, +%4 KB com %5 linhas — %6")
                   .arg(QLatin1String(what))
                   .arg(s)
                   .arg(small.rows)
                   .arg(b)
                   .arg(big.rows)
                   .arg(std::abs(b - s) <= slack ? QStringLiteral("independente do tamanho: ok")
                                                 : QStringLiteral("cresce com o tamanho: meta NÃO atingida"))
            << Qt::endl;
    };
    out << Qt::endl << "Memória (VmRSS, mediana de 3 processos):" << Qt::endl;
    line("abertura de Agenda, 40 linhas lidas", small.openingKb, big.openingKb);
    line("grade posicionada a 90 % e 4 telas adiante", small.gridKb, big.gridKb);
}

// A PostgreSQL database of the benchmark, made with the generator if missing.
QString ensurePg(const QString &server, const QString &name, double scale)
{
    // The server URL serves as an administrative connection; target is the same server with the
    // path replaced by the database name.
    QUrl admin(server);
    QUrl target(server);
    target.setPath(QLatin1Char('/') + name);
    {
        // The administrative connection lives only in this block, so it is closed before the
        // generator fills the new database.
        Database db(tarvexSchema());
        db.open(admin.toString());
        QSqlQuery q = db.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name});
        if (q.next())
            return target.toString();
        // Created empty, UTF-8, from template0, then filled below.
        db.exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(name));
    }
    out << "Banco " << name << " não existe; gerando na escala " << scale << "." << Qt::endl;
    tvx::bench::generate(target.toString(), scale);
    return target.toString();
}

void benchEngine(const QString &bigUrl, const QString &smallUrl, int rounds)
{
    // Small first, then big, each in child processes, before the parent opens its own connection.
    const Memory smallMemory = measureMemory(smallUrl), bigMemory = measureMemory(bigUrl);
    Database db(tarvexSchema());
    db.open(bigUrl);
    out << Qt::endl << "== " << db.info().displayUrl() << Qt::endl;
    const QList<Operation> ops = operations(db);
    // Times the operations in alternating rounds and gives seconds per execution for each
    // operation.
    const QMap<QString, double> seconds = tvx::bench::timeInterleaved(ops, rounds);
    tvx::bench::report(ops, seconds, 2, 50, QStringLiteral("Tempo de relógio por execução, mediana de rodadas alternadas"));
    reportMemory(smallMemory, bigMemory);
}

} // namespace

int main(int argc, char *argv[])
{
    tvx::bench::initialize(argc, argv);
    QApplication app(argc, argv); // the grid model is a Qt model; no window is shown
    QStringList args = app.arguments().mid(1);
    try {
        // Child mode for measureMemory: exactly "--memoria" followed by one database URL.
        if (args.size() == 2 && args.first() == QLatin1String("--memoria"))
            return memoryChild(args.at(1));
        QString big = qEnvironmentVariable("TARVEX_BENCH_DB", QStringLiteral("/tmp/tarvex-bench.db"));
        QString small = qEnvironmentVariable("TARVEX_BENCH_DB_PEQUENO", QStringLiteral("/tmp/tarvex-bench-0.1.db"));
        QString pg = qEnvironmentVariable("TARVEX_BENCH_PG");
        // Fifteen rounds unless --rodadas gives another count.
        int rounds = 15;
        bool named = false;
        for (qsizetype i = 0; i < args.size(); ++i) {
            if (args.at(i) == QLatin1String("--pequeno") && i + 1 < args.size()) {
                small = args.at(++i);
            } else if (args.at(i) == QLatin1String("--pg") && i + 1 < args.size()) {
                pg = args.at(++i);
            } else if (args.at(i) == QLatin1String("--rodadas") && i + 1 < args.size()) {
                // At least one round; a count that is not a number reads as 0 and becomes 1.
                rounds = std::max(1, args.at(++i).toInt());
            } else if (!args.at(i).startsWith(QLatin1String("--")) && !named) {
                big = args.at(i);
                named = true;
            } else {
                out << "Uso: tarvex_bench_store [banco.db] [--pequeno banco-pequeno.db] [--pg URL-do-servidor] "
                       "[--rodadas N]"
                    << Qt::endl;
                return 2;
            }
        }
        // Missing SQLite files are generated, the big one at scale 1.0 and the small one at 0.1.
        tvx::bench::ensureDatabase(big, 1.0);
        tvx::bench::ensureDatabase(small, 0.1);
        {
            // A connection of its own, closed at the end of the block, only to print the SQLite
            // version next to Qt's.
            Database db(tarvexSchema());
            db.open(QStringLiteral("sqlite:") + big);
            QSqlQuery version = db.exec(QStringLiteral("SELECT sqlite_version()"));
            out << "SQLite " << (version.next() ? version.value(0).toString() : QString()) << ", Qt " << qVersion()
                << Qt::endl;
        }
        benchEngine(QStringLiteral("sqlite:") + big, QStringLiteral("sqlite:") + small, rounds);
        // PostgreSQL is measured only when a server URL was given, after SQLite.
        if (!pg.isEmpty())
            benchEngine(ensurePg(pg, QStringLiteral("tarvex_bench"), 1.0),
                        ensurePg(pg, QStringLiteral("tarvex_bench_pequeno"), 0.1), rounds);
    } catch (const StoreError &e) {
        // Any StoreError ends the run with its message and detail and exit code 1.
        out << e.message() << Qt::endl << e.detail() << Qt::endl;
        return 1;
    }
    return 0;
}
