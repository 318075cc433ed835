// Speed and memory of the store's openings on a synthetic office, each
// operation next to the hand-written SQL that reads the same rows on the same
// connection.
//
//     tarvex_bench_store [banco.db] [--pequeno banco-pequeno.db] [--benchmark_...]
//
// The database is the argument, else TARVEX_BENCH_DB, else
// /tmp/tarvex-bench.db; it is made by tarvex_gerador (scale 1.0) when missing.
// The memory measure compares it with a database ten times smaller:
// --pequeno, else TARVEX_BENCH_DB_PEQUENO, else /tmp/tarvex-bench-0.1.db.
#include "data/esquema.h"
#include "medida.h"
#include "store/table.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <functional>
#include <memory>
#include <random>

using namespace tvx::store;
using tvx::tarvexSchema;
using tvx::bench::consume;
using tvx::bench::Operation;

namespace {

QTextStream &out = tvx::bench::saida();

const QString kOrder = QStringLiteral(" ORDER BY SeqProcesso, DataAndam DESC, SeqAgenda");
const QString kReverse = QStringLiteral(" ORDER BY SeqProcesso DESC, DataAndam, SeqAgenda DESC");
const QString kFilter = QStringLiteral("(Tipo<3)or(Tipo=4)");

// What a screen shows of a progress entry.
void readFields(const Table &t)
{
    consume(t.asInteger("SeqAgenda"));
    consume(t.asFloat("SeqProcesso"));
    consume(t.asDate("DataAndam"));
    consume(t.asInteger("Tipo"));
    consume(t.asString("Descricao"));
}

int readRows(Table &t, int count)
{
    int n = 0;
    for (; n < count && !t.eof(); ++n, t.next())
        readFields(t);
    return n;
}

// The hand-written side: one statement on the store's connection, every
// value of every row read.
int rawRead(Database &db, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        throw StoreError(Condition::Other, QStringLiteral("SQL do benchmark falhou."), q.lastError().text());
    const int columns = q.record().count();
    int n = 0;
    for (; q.next(); ++n)
        for (int i = 0; i < columns; ++i)
            consume(q.value(i));
    return n;
}

long rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

QList<Operation> operations(Database &db)
{
    QStringList names;
    for (const ColumnDef &c : db.tableDef("Agenda").columns)
        names << c.name;
    const QString select = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM Agenda");
    QStringList procNames;
    for (const ColumnDef &c : db.tableDef("Processo").columns)
        procNames << c.name;
    const QString selectProc =
        QStringLiteral("SELECT ") + procNames.join(QStringLiteral(", ")) + QStringLiteral(" FROM Processo WHERE SeqProcesso = ?");

    QSqlQuery q = db.exec(QStringLiteral("SELECT MAX(SeqProcesso) FROM Processo"));
    const int processes = q.next() ? q.value(0).toInt() : 1;
    // Both sides of an operation draw the same sequence of processes.
    auto randomProcess = [processes] {
        return [rng = std::mt19937(7), pick = std::uniform_int_distribution<int>(1, processes)]() mutable {
            return double(pick(rng));
        };
    };
    auto agenda = [&db] {
        auto t = std::make_shared<Table>(db, "Agenda");
        t->setIndexName("indProcData");
        t->open();
        return t;
    };

    QList<Operation> ops;
    ops << Operation{
        "abrir Agenda e ler 40",
        [&db] {
            Table t(db, "Agenda");
            t.setIndexName("indProcData");
            t.open();
            readRows(t, 40);
        },
        [&db, select] { rawRead(db, select + kOrder + QStringLiteral(" LIMIT 40")); }};

    auto browsing = agenda();
    ops << Operation{
        "last e 40 prior",
        [browsing] {
            browsing->last();
            for (int i = 0; i < 40 && !browsing->bof(); ++i, browsing->prior())
                readFields(*browsing);
        },
        [&db, select] { rawRead(db, select + kReverse + QStringLiteral(" LIMIT 40")); }};

    auto searching = agenda();
    ops << Operation{
        "findKey num processo",
        [searching, key = randomProcess()]() mutable {
            if (searching->findKey({key()}))
                readFields(*searching);
        },
        [&db, select, key = randomProcess()]() mutable {
            rawRead(db, select + QStringLiteral(" WHERE SeqProcesso = ?") + kOrder + QStringLiteral(" LIMIT 1"), {key()});
        }};

    auto filtering = agenda();
    ops << Operation{
        "filtro liga, ler 40, desliga",
        [filtering] {
            filtering->setFilter(kFilter);
            readRows(*filtering, 40);
            filtering->setFilter(QString());
        },
        [&db, select] {
            rawRead(db, select + QStringLiteral(" WHERE Tipo < 3 OR Tipo = 4") + kOrder + QStringLiteral(" LIMIT 40"));
            rawRead(db, select + kOrder + QStringLiteral(" LIMIT 40"));
        }};

    auto master = std::make_shared<Table>(db, "Processo");
    master->open();
    auto detail = agenda();
    detail->setMaster(master.get(), {"SeqProcesso"});
    ops << Operation{
        "mestre muda, ler detalhe",
        [master, detail, key = randomProcess()]() mutable {
            master->findKey({key()});
            readRows(*detail, 1000);
        },
        [&db, select, selectProc, key = randomProcess()]() mutable {
            const double k = key();
            rawRead(db, selectProc, {k});
            rawRead(db, select + QStringLiteral(" WHERE SeqProcesso = ? ORDER BY DataAndam DESC, SeqAgenda"), {k});
        }};
    return ops;
}

// Run in a child process, so that each measure starts from a fresh heap:
// prints the RSS growth of opening Agenda and reading 40 rows, and the table size.
int memoryChild(const QString &path)
{
    Database db(tarvexSchema());
    db.open(QStringLiteral("sqlite:") + path);
    const long before = rssKb();
    long growth = 0;
    {
        Table t(db, "Agenda");
        t.setIndexName("indProcData");
        t.open();
        readRows(t, 40);
        growth = rssKb() - before;
    }
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM Agenda"));
    out << growth << ' ' << (q.next() ? q.value(0).toLongLong() : 0) << Qt::endl;
    return 0;
}

struct Memory {
    long growthKb = 0;
    qint64 rows = 0;
};

Memory measureMemory(const QString &path)
{
    QList<long> growths;
    Memory m;
    for (int i = 0; i < 3; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memoria"), path});
        child.waitForFinished(-1);
        const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || parts.size() != 2)
            throw StoreError(Condition::Other, QStringLiteral("Medida de memória falhou em %1.").arg(path));
        growths << parts.at(0).toLong();
        m.rows = parts.at(1).toLongLong();
    }
    std::sort(growths.begin(), growths.end());
    m.growthKb = growths.at(1);
    return m;
}

void report(const QList<Operation> &ops, const QMap<QString, double> &seconds, const QString &bigPath,
            const Memory &big, const QString &smallPath, const Memory &small)
{
    tvx::bench::report(ops, seconds);
    // A few pages of slack: RSS moves in 4 KB pages and the heap in larger steps.
    const long slack = std::max(256L, small.growthKb / 5);
    out << Qt::endl << "Memória ao abrir Agenda e ler 40 linhas (VmRSS, mediana de 3 processos):" << Qt::endl
        << QStringLiteral("  %1 linhas (%2): +%3 KB").arg(small.rows, 8).arg(smallPath).arg(small.growthKb) << Qt::endl
        << QStringLiteral("  %1 linhas (%2): +%3 KB").arg(big.rows, 8).arg(bigPath).arg(big.growthKb) << Qt::endl
        << (std::abs(big.growthKb - small.growthKb) <= slack ? "  independente do tamanho da tabela: ok"
                                                              : "  cresce com o tamanho da tabela: meta NÃO atingida")
        << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    tvx::bench::initialize(argc, argv);
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 2 && args.first() == QLatin1String("--memoria"))
            return memoryChild(args.at(1));
        QString big = qEnvironmentVariable("TARVEX_BENCH_DB", QStringLiteral("/tmp/tarvex-bench.db"));
        QString small = qEnvironmentVariable("TARVEX_BENCH_DB_PEQUENO", QStringLiteral("/tmp/tarvex-bench-0.1.db"));
        bool named = false;
        for (qsizetype i = 0; i < args.size(); ++i) {
            if (args.at(i) == QLatin1String("--pequeno") && i + 1 < args.size()) {
                small = args.at(++i);
            } else if (!args.at(i).startsWith(QLatin1String("--")) && !named) {
                big = args.at(i);
                named = true;
            } else {
                out << "Uso: tarvex_bench_store [banco.db] [--pequeno banco-pequeno.db] [--benchmark_...]" << Qt::endl;
                return 2;
            }
        }
        tvx::bench::ensureDatabase(big, 1.0);
        tvx::bench::ensureDatabase(small, 0.1);

        const Memory smallMemory = measureMemory(small), bigMemory = measureMemory(big);
        Database db(tarvexSchema());
        db.open(QStringLiteral("sqlite:") + big);
        QSqlQuery version = db.exec(QStringLiteral("SELECT sqlite_version()"));
        out << "SQLite " << (version.next() ? version.value(0).toString() : QString()) << ", Qt " << qVersion() << ", "
            << big << Qt::endl;
        const QList<Operation> ops = operations(db);
        const QMap<QString, double> seconds = tvx::bench::timeAll(ops);
        report(ops, seconds, big, bigMemory, small, smallMemory);
    } catch (const StoreError &e) {
        out << e.message() << Qt::endl << e.detail() << Qt::endl;
        return 1;
    }
    return 0;
}
