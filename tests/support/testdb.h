// Fresh databases for the tests: a SQLite file in a temporary directory, or
// a new database on the PostgreSQL server that TARVEX_TEST_PG names.
#pragma once

#include "store/database.h"

#include <QTemporaryDir>
#include <memory>

namespace tvx::test {

// The engine the current run of a suite uses (see TARVEX_TEST_MAIN).
store::Engine currentEngine();
void setCurrentEngine(store::Engine engine);
QString engineName();

// One empty database with the schema created. Each workstation() is a new
// connection to it, as another machine of the office would open.
class TestDatabase {
public:
    explicit TestDatabase(store::Engine engine = currentEngine(), bool withSchema = true);
    ~TestDatabase();

    QString url() const { return m_url; }
    std::unique_ptr<store::Database> workstation() const;

private:
    store::Engine m_engine;
    QString m_url;
    QString m_pgName;
    QTemporaryDir m_dir;
};

// Runs a Qt Test object once on SQLite and again on PostgreSQL when a
// server is configured; returns non-zero if any run failed.
int runOnEngines(QObject *suite, int argc, char **argv);

} // namespace tvx::test

#define TARVEX_TEST_MAIN(Suite)                                                                                        \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        QCoreApplication app(argc, argv);                                                                              \
        Suite suite;                                                                                                   \
        return tvx::test::runOnEngines(&suite, argc, argv);                                                            \
    }
