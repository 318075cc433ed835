// What the benchmarks share: an operation timed on the store's side and on
// the hand-written SQL side, the timing (Google Benchmark when present, else
// a loop of its own), the table of results with the goals, and the synthetic
// office made on demand.
#pragma once

#include <QList>
#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QTextStream>
#include <functional>

namespace tvx::store {
class Database;
}

namespace tvx::bench {

QTextStream &saida();

// Keeps the compiler from dropping a value that nothing reads.
template <typename T> void consume(const T &value)
{
    asm volatile("" : : "r"(&value) : "memory");
}

struct Operation {
    QString name;
    std::function<void()> store, sql;
    // Runs before each run of either side, untimed (rows a removal takes away).
    std::function<void()> prepare = {};
};

// Takes out the --benchmark_ options (call before QCoreApplication).
void initialize(int &argc, char **argv);

// CPU seconds per run of each "operation/store" and "operation/sql": on a
// shared machine they move less than wall time, and every operation runs on
// this one thread (the database file stays in the page cache).
QMap<QString, double> timeAll(const QList<Operation> &ops);

// Each operation's two sides timed in alternating rounds (store then SQL,
// then SQL then store...), so that a change in the machine's load falls on
// both alike; the median of the rounds' wall time per run (round trips to a
// server are waiting, not CPU). Each round runs a side for roundSeconds.
QMap<QString, double> timeInterleaved(const QList<Operation> &ops, int rounds = 15, double roundSeconds = 0.04);

// The table of results: store and SQL times, their ratio and the goals
// (store at most maxRatio × the SQL and under maxMs).
void report(const QList<Operation> &ops, const QMap<QString, double> &seconds, double maxRatio = 2,
            double maxMs = 50, const QString &measure = QStringLiteral("Tempo de CPU por execução"));

// The hand-written side: a forward-only statement prepared on the store's
// connection, run (throwing StoreError on failure), every value of every
// row read, and the first value of a one-row query.
QSqlQuery prepara(store::Database &db, const QString &sql);
void executa(QSqlQuery &q);
int leTudo(QSqlQuery &q);
int conta(store::Database &db, const QString &sql);

// The database a bench measures: its one argument (a SQLite file, or a
// PostgreSQL URL when the bench takes one), else TARVEX_BENCH_DB, else
// /tmp/tarvex-bench.db; a missing file is generated at scale 1.0. Empty, after
// printing the usage line, when the arguments are not that.
QString bancoDoBench(const QStringList &args, const QString &uso, bool aceitaServidor);

// Makes the synthetic office with tarvex_gerador in an empty database.
void generate(const QString &url, double scale);
// Makes the synthetic office with tarvex_gerador when the file is missing.
void ensureDatabase(const QString &path, double scale);

} // namespace tvx::bench
