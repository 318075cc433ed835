// Creating and upgrading the database on each engine, and the command line
// that does it without opening a window.
#include "data/esquema.h"
#include "store/database.h"
#include "store/collation.h"
#include "store/ddl.h"
#include "store/table.h"
#include "testdb.h"

#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

using namespace tvx::store;
using tvx::tarvexSchema;
using tvx::test::TestDatabase;

namespace {

// Inserts one Pessoa row per name through a single opening, numbering SeqPessoa from 1 in list
// order. Each row is posted before the next insert, so a key already present in the table stops
// the loop at that name.
void addNames(Database &db, const QStringList &names)
{
    Table t(db, QStringLiteral("Pessoa"));
    t.open();
    int seq = 0;
    for (const QString &n : names) {
        t.insert();
        t.setValue(QStringLiteral("SeqPessoa"), ++seq);
        t.setValue(QStringLiteral("Nome"), n);
        t.post();
    }
}

// The six names go in unsorted, mixing case, accents and plain letters. The index walk and the
// sqlite3 shell's ORDER BY Nome_ord must both turn them into kOrdered.
const QStringList kNames{QStringLiteral("Zé"), QStringLiteral("Álvaro"), QStringLiteral("alvaro"),
                         QStringLiteral("Bruno"), QStringLiteral("Alvaro"), QStringLiteral("Édson")};
// The three spellings of "alvaro" come first, unaccented before accented and lower case before
// upper case. After them come Bruno, Édson and Zé, ordered by their base letters alone.
const QStringList kOrdered{QStringLiteral("alvaro"), QStringLiteral("Alvaro"), QStringLiteral("Álvaro"),
                           QStringLiteral("Bruno"), QStringLiteral("Édson"), QStringLiteral("Zé")};

// Runs the sqlite3 shell on the file; gives its output lines.
QStringList shell(const QString &file, const QString &sql)
{
    // A missing sqlite3 program aborts the whole test run through qFatal, not only the current
    // test.
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty())
        qFatal("o programa sqlite3 não está instalado (scripts/setup o instala)");
    QProcess p;
    // With -bail the shell stops at the first error. The file and the statement are separate
    // process arguments, so the SQL needs no shell quoting.
    p.start(sqlite3, {QStringLiteral("-bail"), file, sql});
    p.waitForFinished(60000);
    if (p.exitCode() != 0)
        qWarning("sqlite3: %s", p.readAllStandardError().constData());
    // Output is split on newlines with empty parts dropped, so a one-value query yields a
    // one-element list. A non-zero exit gives a single word that matches no expected list, so the
    // caller's QCOMPARE fails after stderr has already been printed.
    return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                             : QStringList{QStringLiteral("falhou")};
}

// The names of Pessoa in the order of its name index.
QStringList namesInIndexOrder(Database &db)
{
    // The order comes from the store's indNome opening walked from first to eof, not from any sort
    // done here. That is what lets it check the index order on each engine.
    Table t(db, QStringLiteral("Pessoa"));
    t.setIndexName(QStringLiteral("indNome"));
    t.open();
    QStringList order;
    for (t.first(); !t.eof(); t.next())
        order << t.asString(QStringLiteral("Nome"));
    return order;
}

} // namespace

class TstSchema : public QObject {
    Q_OBJECT
private slots:
    void schemaIsConsistent();
    void createsEveryTableWithSeeds();
    void createIsIdempotentAndUpgradesOlderSchema();
    void textOrderIsBrazilian();
    void sortKeysFollowTheOrder();
    void fileReadableByStandardTools();
    void upgradesFileWithOwnCollation();
    void commandLine_data();
    void commandLine();
};

void TstSchema::schemaIsConsistent()
{
    // Every primary-key and index column must name a real column of its table. Every SQL index
    // name across all tables must be distinct.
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
    // A QSet drops repeats, so the sizes match only when no name repeats. For example, six names
    // with one repeated give a set of five, and the comparison fails.
    QCOMPARE(indexNames.size(), QSet<QString>(indexNames.cbegin(), indexNames.cend()).size());
    // A process number may be kept twice on purpose.
    for (const IndexDef &i : s.table(QStringLiteral("Processo"))->indexes)
        QVERIFY(!i.unique);
}

void TstSchema::createsEveryTableWithSeeds()
{
    TestDatabase tdb;
    auto db = tdb.workstation();
    // A fresh workstation database must already carry the schema's current version.
    QCOMPARE(db->schemaVersion(), tarvexSchema().version);
    for (const TableDef &t : tarvexSchema().tables) {
        Table table(*db, t.name);
        table.open(); // every table opens on its primary order
        if (!t.indexes.isEmpty()) {
            // Switching to the first declared index and moving to the first row makes the engine
            // actually use that index. A bad index definition then fails here rather than in a
            // later test.
            table.setIndexName(t.indexes.first().name);
            table.first();
        }
    }
    Table uf(*db, QStringLiteral("UF"));
    uf.open();
    // The UF table is seeded with 27 rows, and the key "SP" must find the row whose Nome is São
    // Paulo.
    QCOMPARE(uf.recordCount(), 27);
    QVERIFY(uf.findKey({QStringLiteral("SP")}));
    QCOMPARE(uf.asString(QStringLiteral("Nome")), QStringLiteral("São Paulo"));
    // Each counter table is seeded with exactly one row.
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
    // The added UF row is not a seed. Afterwards 27 seeds plus this row make 28, which shows the
    // upgrade kept existing rows and did not insert the seeds a second time.
    db->exec(QStringLiteral("INSERT INTO UF (UF, Nome) VALUES ('XX', 'Teste')"));
    // createOrUpgrade returns true here and false at the start of the test, so its result reports
    // whether it changed anything.
    QVERIFY(db->createOrUpgrade());
    QCOMPARE(db->schemaVersion(), tarvexSchema().version);
    Table p(*db, QStringLiteral("Pessoa"));
    // Opening on indPasta and writing EMail shows that both the index and the column were
    // recreated.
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
    // Names go in in kNames order, so any agreement with kOrdered comes from the index, not from
    // the order of insertion.
    addNames(*db, kNames);
    // Letters first, then accents, then case (lower first), on both engines.
    QCOMPARE(namesInIndexOrder(*db), kOrdered);
}

// The sort keys compare, byte by byte, as the Brazilian order does.
void TstSchema::sortKeysFollowTheOrder()
{
    // orderKey and compareText need no database, so running on SQLite alone is enough.
    if (tvx::test::currentEngine() != Engine::SQLite)
        QSKIP("no database involved");
    // The list covers case pairs, accented and cedilla letters, a space against a letter ("Ana
    // Maria" against "Anabela"), a digit with an ordinal sign, a character outside the Basic
    // Multilingual Plane, and words that are prefixes of others.
    const QStringList words{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("á"), QStringLiteral("Á"),
                            QStringLiteral("ab"), QStringLiteral("Ab"), QStringLiteral("ãb"), QStringLiteral("b"),
                            QStringLiteral("ç"), QStringLiteral("c"), QStringLiteral("Zé"), QStringLiteral("ze"),
                            QStringLiteral("Ana Maria"), QStringLiteral("Anabela"), QStringLiteral("Édson"),
                            QStringLiteral("edson"), QStringLiteral("1º"), QStringLiteral("😀"), QStringLiteral("São"),
                            QStringLiteral("Sao"), QStringLiteral("SAO"), QStringLiteral("são paulo")};
    // Every ordered pair is checked, each word against itself included: 22 words give 484
    // comparisons. The byte order of the two UTF-8 keys, from QByteArray's operator<, must have
    // the same sign as compareText.
    for (const QString &x : words) {
        for (const QString &y : words) {
            const QByteArray kx = orderKey(x).toUtf8(), ky = orderKey(y).toUtf8();
            const int bytes = kx == ky ? 0 : (kx < ky ? -1 : 1);
            const int order = compareText(x, y);
            QVERIFY2(bytes == (order < 0 ? -1 : order > 0 ? 1 : 0), qPrintable(x + QStringLiteral(" / ") + y));
        }
    }
    // An empty string must give an empty key.
    QVERIFY(orderKey(QString()).isEmpty());
}


// The standard shell checks, reads and orders the file without the program.
void TstSchema::fileReadableByStandardTools()
{
    if (tvx::test::currentEngine() != Engine::SQLite)
        QSKIP("a file of SQLite");
    TestDatabase tdb;
    // Dropping the first seven characters removes the "sqlite:" prefix, leaving the file path for
    // the shell.
    const QString file = tdb.url().mid(7);
    {
        // The workstation is destroyed at the end of this block, before the shell opens the file.
        auto db = tdb.workstation();
        addNames(*db, kNames);
    }
    // The checks cover the file's integrity, the single seeded Area row, and ordering through the
    // stored Nome_ord column. They also check plain equality on Nome and that a dump runs past 100
    // lines, all with the stock shell.
    QCOMPARE(shell(file, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    QCOMPARE(shell(file, QStringLiteral("SELECT count(*) FROM Area")), QStringList{QStringLiteral("1")});
    QCOMPARE(shell(file, QStringLiteral("SELECT Nome FROM Pessoa ORDER BY Nome_ord")), kOrdered);
    QCOMPARE(shell(file, QStringLiteral("SELECT Nome FROM Pessoa WHERE Nome = 'Zé'")), QStringList{QStringLiteral("Zé")});
    QVERIFY(shell(file, QStringLiteral(".dump")).size() > 100);
}

// A database written by an earlier version, whose texts carry the program's
// own collation, is upgraded in place: rows, keys and counters kept, the
// collation gone, the order still Brazilian.
void TstSchema::upgradesFileWithOwnCollation()
{
    // With false as the second argument, the tables are then built by hand below, with a COLLATE
    // clause on each text column.
    TestDatabase tdb(tvx::test::currentEngine(), false);
    const bool pg = tvx::test::currentEngine() == Engine::PostgreSQL;
    {
        Database db(tarvexSchema());
        db.open(tdb.url());
        // The collation name differs in case between the engines. PostgreSQL needs the collation
        // to exist before any table uses it, so it is created from the built-in "C" collation.
        const QString collate = pg ? QStringLiteral(" COLLATE ptbr") : QStringLiteral(" COLLATE PTBR");
        if (pg)
            db.exec(QStringLiteral("CREATE COLLATION ptbr FROM \"C\""));
        for (const QString &sql : internalSql(db.engine()))
            db.exec(sql);
        for (const TableDef &t : tarvexSchema().tables) {
            // A table whose key is a single AutoInc column gets that column's own key type from
            // sqlColumnType and no separate PRIMARY KEY clause. Other tables list their key
            // columns in a PRIMARY KEY clause.
            const bool autoKey = t.primaryKey.size() == 1 && t.column(t.primaryKey.first())->type == ColType::AutoInc;
            QStringList defs;
            for (const ColumnDef &c : t.columns)
                defs << c.name + QLatin1Char(' ') + sqlColumnType(db.engine(), c, autoKey && c.name == t.primaryKey.first())
                            + (c.isText() ? collate : QString());
            if (!autoKey)
                defs << QStringLiteral("PRIMARY KEY (%1)").arg(t.primaryKey.join(QStringLiteral(", ")));
            db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, defs.join(QStringLiteral(", "))));
            for (const IndexDef &i : t.indexes) {
                QStringList cols;
                // The SQL index is built from fullIndexColumns, not from IndexDef's columns alone,
                // and each descending column gets DESC.
                for (const IndexColumn &c : fullIndexColumns(t, &i))
                    cols << c.name + (c.descending ? QStringLiteral(" DESC") : QString());
                db.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(sqlIndexName(t, i), t.name, cols.join(QStringLiteral(", "))));
            }
        }
        for (const QString &sql : restrictionSql(db.engine(), tarvexSchema()))
            db.exec(sql);
        // The stored version is already current, so the version number alone would not make the
        // upgrade do anything.
        db.exec(QStringLiteral("INSERT INTO tvx_schema (versao) VALUES (?)"), {tarvexSchema().version});
        int seq = 0;
        for (const QString &n : kNames)
            db.exec(QStringLiteral("INSERT INTO Pessoa (SeqPessoa, Nome) VALUES (?, ?)"), {++seq, n});
        // Area has no seed row here, so the three inserts receive SeqArea 1, 2 and 3.
        for (int i = 1; i <= 3; ++i)
            db.exec(QStringLiteral("INSERT INTO Area (Descricao) VALUES (?)"), {QStringLiteral("Área %1").arg(i)});
        db.exec(QStringLiteral("DELETE FROM Area WHERE SeqArea = 3")); // its number is never issued again
    }
    // PostgreSQL is upgraded in this process. SQLite is upgraded by running the program with
    // --banco and --criar, which must exit with 0.
    if (pg) {
        Database db(tarvexSchema());
        db.open(tdb.url());
        QVERIFY(db.createOrUpgrade());
    } else {
        QProcess p;
        p.start(QStringLiteral(TARVEX_BIN), {QStringLiteral("--banco"), tdb.url(), QStringLiteral("--criar")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString file = tdb.url().mid(7);
        QCOMPARE(shell(file, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        // After the upgrade no entry in sqlite_master may mention COLLATE, so the stock shell can
        // open and sort the file.
        QCOMPARE(shell(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%COLLATE%'")),
                 QStringList{QStringLiteral("0")});
        QCOMPARE(shell(file, QStringLiteral("SELECT Nome FROM Pessoa ORDER BY Nome_ord")), kOrdered);
    }
    auto db = tdb.workstation();
    QVERIFY(!db->createOrUpgrade()); // nothing left to do
    QCOMPARE(namesInIndexOrder(*db), kOrdered);
    Table t(*db, QStringLiteral("Pessoa"));
    t.setIndexName(QStringLiteral("indNome"));
    t.open();
    QVERIFY(t.findKey({QStringLiteral("Édson")}));
    Table area(*db, QStringLiteral("Area"));
    area.open();
    area.insert();
    area.setValue(QStringLiteral("Descricao"), QStringLiteral("Nova"));
    area.post();
    // With rows 1 and 2 kept and 3 deleted before the upgrade, a new Area receiving 4 shows that
    // the autoincrement counter survived the rebuild.
    QCOMPARE(area.asInteger(QStringLiteral("SeqArea")), 4);
    if (pg) {
        // On PostgreSQL the custom collation itself has been dropped as well.
        QSqlQuery q = db->exec(QStringLiteral("SELECT count(*) FROM pg_collation WHERE collname = 'ptbr'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }
}

void TstSchema::commandLine_data()
{
    // Each row gives the program's arguments, its expected exit code and a fragment its standard
    // error must contain. An empty fragment leaves stderr unchecked.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("versão") << QStringList{QStringLiteral("--versao")} << 0 << QString();
    // @DIR@ is replaced in commandLine by a fresh temporary directory.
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
    // The program is the same whichever engine the suite runs on, so only the SQLite pass runs it.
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
        // After trimming, the error text may hold no newline, so the message is one line.
        QCOMPARE(err.trimmed().count(QLatin1Char('\n')), 0); // one line
    }
    // For the creation row, the new file must open at the current schema version.
    if (QTest::currentDataTag() == QLatin1String("criar")) {
        Database db(tarvexSchema());
        db.open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("novo.db")));
        QCOMPARE(db.schemaVersion(), tarvexSchema().version);
    }
    // A failed creation must not make the missing directories.
    if (QTest::currentDataTag() == QLatin1String("diretório inexistente"))
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nao"))));
}

TARVEX_TEST_MAIN(TstSchema)
#include "tst_schema.moc"
