/*
 * Times benchmark operations, each with a store side and a plain-SQL side plus an optional prepare
 * step that runs untimed before every call, and returns seconds per call keyed "name/store" and
 * "name/sql". timeAll uses Google Benchmark when TARVEX_GBENCH is defined and a CPU-clock loop
 * otherwise. timeInterleaved alternates the two sides over rounds and keeps the median. report
 * reads those keys and checks each operation against a ratio goal and a millisecond goal. The
 * remaining helpers run benchmark SQL, throwing StoreError on failure, and locate the benchmark
 * database or create it with the generator program.
 */
#include "medida.h"

#include "store/database.h"
#include "store/errors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>
#include <ctime>
#include <unistd.h>

#ifdef TARVEX_GBENCH
#include <benchmark/benchmark.h>
#endif

namespace tvx::bench {

using store::Condition;
using store::StoreError;

// Every function here prints through this one stream, built on first use.
QTextStream &saida()
{
    static QTextStream out(stdout);
    return out;
}

// With Google Benchmark this takes out its own --benchmark_* flags, so callers must parse argv
// only after this call.
void initialize(int &argc, char **argv)
{
#ifdef TARVEX_GBENCH
    benchmark::Initialize(&argc, argv);
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
}

QMap<QString, double> timeAll(const QList<Operation> &ops)
{
    QMap<QString, double> seconds;
#ifdef TARVEX_GBENCH
    // Prints as the console reporter does, with the default format on a terminal and plain tabular
    // otherwise, and also records seconds per run name.
    class Collector : public benchmark::ConsoleReporter {
    public:
        explicit Collector(QMap<QString, double> &seconds)
            : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular), m_seconds(seconds)
        {
        }
        void ReportRuns(const std::vector<Run> &runs) override
        {
            ConsoleReporter::ReportRuns(runs);
            // One run, or the median of the repetitions (--benchmark_repetitions).
            for (const Run &r : runs) {
                // Failed runs and aggregates other than the median are skipped; when several runs
                // share a name, the last one written wins.
                if (r.error_occurred || (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median"))
                    continue;
                // The adjusted CPU time is per iteration in r.time_unit, so 250 µs becomes 250 /
                // 1e6 = 0.00025 s.
                const double s = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
                m_seconds[QString::fromStdString(r.run_name.str())] = s;
            }
        }

    private:
        QMap<QString, double> &m_seconds;
    };
    for (const Operation &op : ops) {
        // Each operation is registered twice, under the "name/store" and "name/sql" keys that
        // report looks up.
        for (const auto &[side, fn] : {std::pair{"store", op.store}, std::pair{"sql", op.sql}})
            benchmark::RegisterBenchmark((op.name + QLatin1Char('/') + QLatin1String(side)).toStdString().c_str(),
                                         [fn = fn, prepare = op.prepare](benchmark::State &state) {
                                             for (auto _ : state) {
                                                 // prepare runs with the timer paused, so only fn is
                                                 // measured.
                                                 if (prepare) {
                                                     state.PauseTiming();
                                                     prepare();
                                                     state.ResumeTiming();
                                                 }
                                                 fn();
                                             }
                                         })
                ->Unit(benchmark::kMicrosecond);
    }
    Collector collector(seconds);
    benchmark::RunSpecifiedBenchmarks(&collector);
#else
    for (const Operation &op : ops) {
        for (const auto &[side, fn] : {std::pair{"store", op.store}, std::pair{"sql", op.sql}}) {
            if (op.prepare)
                op.prepare();
            // The first call is not timed.
            fn(); // warm the caches
            std::clock_t spent = 0;
            qint64 runs = 0;
            // Runs repeat until half a second of CPU time has been spent, with at least one run;
            // the result is the mean, e.g. 0.5 s over 2000 runs gives 250 µs.
            do {
                if (op.prepare)
                    op.prepare();
                const std::clock_t start = std::clock();
                fn();
                spent += std::clock() - start;
                ++runs;
            } while (spent < CLOCKS_PER_SEC / 2);
            const QString name = op.name + QLatin1Char('/') + QLatin1String(side);
            seconds[name] = double(spent) / CLOCKS_PER_SEC / runs;
            saida() << QStringLiteral("%1 %2 us, %3 vezes").arg(name, -36).arg(seconds[name] * 1e6, 10, 'f', 1).arg(runs)
                    << Qt::endl;
        }
    }
#endif
    return seconds;
}

// Measures in wall time instead, running each side for at least roundSeconds per round and taking
// the median of the per-round means.
QMap<QString, double> timeInterleaved(const QList<Operation> &ops, int rounds, double roundSeconds)
{
    QMap<QString, double> seconds;
    for (const Operation &op : ops) {
        QList<double> perRun[2];
        const std::function<void()> *sides[2] = {&op.store, &op.sql};
        for (int side = 0; side < 2; ++side) { // warm the caches and the prepared statements
            if (op.prepare)
                op.prepare();
            (*sides[side])();
        }
        for (int round = 0; round < rounds; ++round) {
            for (int k = 0; k < 2; ++k) {
                // Even rounds run store first and odd rounds run SQL first, so neither side always
                // follows the other.
                const int side = (round % 2) ? 1 - k : k;
                qint64 spentNs = 0, runs = 0;
                do {
                    if (op.prepare)
                        op.prepare();
                    QElapsedTimer clock;
                    clock.start();
                    (*sides[side])();
                    spentNs += clock.nsecsElapsed();
                    ++runs;
                } while (spentNs < qint64(roundSeconds * 1e9));
                perRun[side] << double(spentNs) / 1e9 / double(runs);
            }
        }
        for (int side = 0; side < 2; ++side) {
            std::sort(perRun[side].begin(), perRun[side].end());
            const QString name = op.name + (side == 0 ? QStringLiteral("/store") : QStringLiteral("/sql"));
            // The middle element after sorting: with 5 rounds the third value, and with 4 rounds
            // the third (the upper middle).
            seconds[name] = perRun[side].at(perRun[side].size() / 2);
        }
        saida() << QStringLiteral("%1 store %2 us, SQL %3 us")
                       .arg(op.name, -40)
                       .arg(seconds[op.name + QStringLiteral("/store")] * 1e6, 10, 'f', 1)
                       .arg(seconds[op.name + QStringLiteral("/sql")] * 1e6, 10, 'f', 1)
                << Qt::endl;
    }
    return seconds;
}

void report(const QList<Operation> &ops, const QMap<QString, double> &seconds, double maxRatio, double maxMs,
            const QString &measure)
{
    QTextStream &out = saida();
    out << Qt::endl
        << QStringLiteral("%1; metas: store no máximo %2 × o SQL direto e abaixo de %3 ms.")
               .arg(measure)
               .arg(maxRatio)
               .arg(maxMs)
        << Qt::endl
        << QStringLiteral("%1 %2 %3 %4  %5").arg("Operação", -36).arg("store (ms)", 11).arg("SQL (ms)", 10).arg("razão", 7).arg("metas")
        << Qt::endl;
    for (const Operation &op : ops) {
        const double store = seconds.value(op.name + "/store") * 1e3, sql = seconds.value(op.name + "/sql") * 1e3;
        // A missing key reads as 0, so operations that were never timed are left out of the table.
        if (store <= 0 || sql <= 0)
            continue; // left out by --benchmark_filter
        const double ratio = store / sql;
        QStringList missed;
        if (ratio > maxRatio)
            missed << QStringLiteral("razão > %1").arg(maxRatio);
        // Store time fails at or above maxMs, while the ratio fails only strictly above maxRatio.
        if (store >= maxMs)
            missed << QStringLiteral("≥ %1 ms").arg(maxMs);
        out << QStringLiteral("%1 %2 %3 %4  %5")
                   .arg(op.name, -36)
                   .arg(store, 11, 'f', 3)
                   .arg(sql, 10, 'f', 3)
                   .arg(ratio, 7, 'f', 2)
                   .arg(missed.isEmpty() ? QStringLiteral("ok") : missed.join(QStringLiteral(", ")))
            << Qt::endl;
    }
}

// The query is forward-only, and a failed prepare throws StoreError carrying the driver's error
// text.
QSqlQuery prepara(store::Database &db, const QString &sql)
{
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw StoreError(Condition::Other, QStringLiteral("SQL do benchmark falhou."), q.lastError().text());
    return q;
}

void executa(QSqlQuery &q)
{
    if (!q.exec())
        throw StoreError(Condition::Other, QStringLiteral("SQL do benchmark falhou."), q.lastError().text());
}

int leTudo(QSqlQuery &q)
{
    executa(q);
    const int colunas = q.record().count();
    int n = 0;
    // Every column of every row is read and passed to consume; the row count is returned.
    for (; q.next(); ++n)
        for (int i = 0; i < colunas; ++i)
            consume(q.value(i));
    return n;
}

int conta(store::Database &db, const QString &sql)
{
    QSqlQuery q = db.exec(sql);
    // Returns 0 when the query yields no row.
    return q.next() ? q.value(0).toInt() : 0;
}

QString bancoDoBench(const QStringList &args, const QString &uso, bool aceitaServidor)
{
    // Accepts at most one positional argument that is not a flag; the empty string returned here
    // tells the caller to stop.
    if (args.size() > 1 || (args.size() == 1 && args.first().startsWith(QLatin1String("--")))) {
        saida() << "Uso: " << uso << Qt::endl;
        return {};
    }
    const QString banco =
        args.isEmpty() ? qEnvironmentVariable("TARVEX_BENCH_DB", QStringLiteral("/tmp/tarvex-bench.db")) : args.first();
    // A server URL is returned unchanged and is not checked or generated. Anything else is a
    // SQLite file path, generated at scale 1.0 if missing and returned with the "sqlite:" prefix.
    if (aceitaServidor && banco.startsWith(QLatin1String("postgresql://")))
        return banco;
    ensureDatabase(banco, 1.0);
    return QStringLiteral("sqlite:") + banco;
}

void generate(const QString &url, double scale)
{
    // Runs the generator synchronously; any exit other than 0 throws, and that includes QProcess's
    // -2 when the program cannot start and -1 when it crashes.
    if (QProcess::execute(QStringLiteral(TARVEX_GERADOR), {url, QStringLiteral("--escala"), QString::number(scale)}) != 0)
        throw StoreError(Condition::Other, QStringLiteral("O gerador falhou para %1.").arg(url));
}

void ensureDatabase(const QString &path, double scale)
{
    // Only existence is checked: an existing file is used as it is, whatever its scale or
    // contents.
    if (QFile::exists(path))
        return;
    saida() << "Banco " << path << " não existe; gerando na escala " << scale << "." << Qt::endl;
    generate(QStringLiteral("sqlite:") + path, scale);
}

} // namespace tvx::bench
