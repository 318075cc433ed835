// Creating and upgrading the database on each engine, and the command line
// that does it without opening a window.
#include "data/esquema.h"
#include "store/database.h"
#include "store/ddl.h"
#include "store/table.h"
#include "testdb.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTest>

using namespace tvx::store;
using tvx::tarvexSchema;
using tvx::test::TestDatabase;

class TstSchema : public QObject {
    Q_OBJECT
private slots:
    void schemaIsConsistent();
    void createsEveryTableWithSeeds();
    void createIsIdempotentAndUpgradesOlderSchema();
    void textOrderIsBrazilian();
    void commandLine_data();
    void commandLine();
};

void TstSchema::schemaIsConsistent()
{
    const Schema &s = tarvexSchema();
    QStringList indexNames;
    for (const TableDef &t : s.tables) {
        for (const QString &k : t.primaryKey)
            QVERIFY2(t.column(k), qPrintable(t.name + "." + k));
        for (const IndexDef &i : t.indexes) {
            for (const IndexColumn &c : i.columns)
                QVERIFY2(t.column(c.name), qPrintable(t.name + "." + i.name + "." + c.name));
            indexNames << sqlIndexName(t, i);
        }
    }
    QCOMPARE(indexNames.size(), QSet<QString>(indexNames.cbegin(), indexNames.cend()).size());
    // A process number may be kept twice on purpose.
    for (const IndexDef &i : s.table(QStringLiteral("Processo"))->indexes)
        QVERIFY(!i.unique);
}

void TstSchema::createsEveryTableWithSeeds()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    QCOMPARE(db->schemaVersion(), tarvexSchema().version);
    for (const TableDef &t : tarvexSchema().tables) {
        Table table(*db, t.name);
        table.open(); // every table opens on its primary order
        if (!t.indexes.isEmpty()) {
            table.setIndexName(t.indexes.first().name);
            table.first();
        }
    }
    Table uf(*db, QStringLiteral("UF"));
    uf.open();
    QCOMPARE(uf.recordCount(), 27);
    QVERIFY(uf.findKey({QStringLiteral("SP")}));
    QCOMPARE(uf.asString(QStringLiteral("Nome")), QStringLiteral("São Paulo"));
    for (const char *counter : {"IDPessoa", "IDProcesso", "ProxIndice"}) {
        Table t(*db, QString::fromLatin1(counter));
        t.open();
        QCOMPARE(t.recordCount(), 1);
    }
}

void TstSchema::createIsIdempotentAndUpgradesOlderSchema()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    QVERIFY(!db->createOrUpgrade()); // already current
    // An older database: one column and one index missing, older version.
    db->exec(QStringLiteral("DROP INDEX pessoa_indpasta"));
    if (db->engine() == Engine::PostgreSQL)
        db->exec(QStringLiteral("ALTER TABLE Pessoa DROP COLUMN EMail"));
    else
        db->exec(QStringLiteral("ALTER TABLE Pessoa DROP COLUMN EMail"));
    db->exec(QStringLiteral("UPDATE tvx_schema SET versao = 0"));
    db->exec(QStringLiteral("INSERT INTO UF (UF, Nome) VALUES ('XX', 'Teste')"));
    QVERIFY(db->createOrUpgrade());
    QCOMPARE(db->schemaVersion(), tarvexSchema().version);
    Table p(*db, QStringLiteral("Pessoa"));
    p.setIndexName(QStringLiteral("indPasta"));
    p.open();
    p.insert();
    p.setValue(QStringLiteral("SeqPessoa"), 1);
    p.setValue(QStringLiteral("EMail"), QStringLiteral("a@b.com.br"));
    p.post();
    QCOMPARE(p.asString(QStringLiteral("EMail")), QStringLiteral("a@b.com.br"));
    Table uf(*db, QStringLiteral("UF"));
    uf.open();
    QCOMPARE(uf.recordCount(), 28); // existing rows kept, seeds not repeated
}

void TstSchema::textOrderIsBrazilian()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    Table t(*db, QStringLiteral("Pessoa"));
    t.setIndexName(QStringLiteral("indNome"));
    t.open();
    const QStringList names{QStringLiteral("Zé"), QStringLiteral("Álvaro"), QStringLiteral("alvaro"),
                            QStringLiteral("Bruno"), QStringLiteral("Alvaro"), QStringLiteral("Édson")};
    int seq = 0;
    for (const QString &n : names) {
        t.insert();
        t.setValue(QStringLiteral("SeqPessoa"), ++seq);
        t.setValue(QStringLiteral("Nome"), n);
        t.post();
    }
    QStringList order;
    for (t.first(); !t.eof(); t.next())
        order << t.asString(QStringLiteral("Nome"));
    // Letters first, then accents, then case (lower first), on both engines.
    QCOMPARE(order, QStringList({QStringLiteral("alvaro"), QStringLiteral("Alvaro"), QStringLiteral("Álvaro"),
                                 QStringLiteral("Bruno"), QStringLiteral("Édson"), QStringLiteral("Zé")}));
}

void TstSchema::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("versão") << QStringList{QStringLiteral("--versao")} << 0 << QString();
    QTest::newRow("criar") << QStringList{QStringLiteral("--banco"), QStringLiteral("sqlite:@DIR@/novo.db"),
                                          QStringLiteral("--criar")}
                           << 0 << QString();
    QTest::newRow("url inválida") << QStringList{QStringLiteral("--banco"), QStringLiteral("mysql://x/y"),
                                                 QStringLiteral("--criar")}
                                  << 1 << QStringLiteral("Endereço do banco de dados inválido");
    QTest::newRow("diretório inexistente")
        << QStringList{QStringLiteral("--banco"), QStringLiteral("sqlite:@DIR@/nao/existe/x.db"), QStringLiteral("--criar")}
        << 1 << QStringLiteral("não existe");
    QTest::newRow("servidor inacessível")
        << QStringList{QStringLiteral("--banco"), QStringLiteral("postgresql://ninguem@127.0.0.1:1/tarvex"),
                       QStringLiteral("--criar")}
        << 1 << QStringLiteral("Não foi possível abrir o banco de dados");
}

void TstSchema::commandLine()
{
    if (tvx::test::currentEngine() != Engine::SQLite)
        QSKIP("the command line is checked once");
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrHas);
    QTemporaryDir dir;
    for (QString &a : args)
        a.replace(QStringLiteral("@DIR@"), dir.path());
    QProcess p;
    p.start(QStringLiteral(TARVEX_BIN), args);
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), exitCode);
    if (!stderrHas.isEmpty()) {
        QVERIFY2(err.contains(stderrHas), qPrintable(err));
        QCOMPARE(err.trimmed().count(QLatin1Char('\n')), 0); // one line
    }
    if (QTest::currentDataTag() == QLatin1String("criar")) {
        Database db(tarvexSchema());
        db.open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("novo.db")));
        QCOMPARE(db.schemaVersion(), tarvexSchema().version);
    }
    if (QTest::currentDataTag() == QLatin1String("diretório inexistente"))
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nao"))));
}

TARVEX_TEST_MAIN(TstSchema)
#include "tst_schema.moc"
