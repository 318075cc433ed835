// Filter expressions are checked by what they select: each translated condition
// runs against a small SQLite table, so both the SQL text and its bound values
// are exercised, including the null rows that a careless translation loses.
#include "store/filter.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QtTest>

using namespace tvx::store;

namespace {

// Column definitions the translator resolves names and types against. They mirror the SQLite table
// built in initTestCase, and Foto exists only so a filter on it can be rejected.
TableDef pessoaTable()
{
    TableDef t;
    t.name = QStringLiteral("t");
    t.columns = {
        {QStringLiteral("SeqPessoa"), ColType::Number},
        {QStringLiteral("Nome"), ColType::Text, 60},
        {QStringLiteral("Juridica"), ColType::Logical},
        {QStringLiteral("Tipo"), ColType::SmallInt},
        {QStringLiteral("DataEntrada"), ColType::Date},
        {QStringLiteral("Hora"), ColType::Time},
        {QStringLiteral("Valor"), ColType::Currency},
        {QStringLiteral("Foto"), ColType::Graphic},
    };
    t.primaryKey = {QStringLiteral("SeqPessoa")};
    return t;
}

using Keys = QList<int>;

} // namespace

class TstFilter : public QObject {
    Q_OBJECT

private slots:
    // Opens a named in-memory SQLite connection once for all rows. The data lasts as long as the
    // connection does.
    void initTestCase();
    void cleanupTestCase();
    void selects_data();
    void selects();
    void rejects_data();
    void rejects();
    void valuesAreBoundNotPasted();

private:
    // Runs a translated condition and returns the selected keys in ascending order, or {-1} when
    // the SQL fails.
    Keys run(const SqlCondition &condition);

    TableDef m_table = pessoaTable();
    // A named connection, so the test never touches Qt's default connection.
    QString m_connection = QStringLiteral("tst_filter");
};

void TstFilter::initTestCase()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    QSqlQuery q(db);
    // Logical values are stored as INTEGER 0/1, and dates and times as ISO text, so text order is
    // chronological. run binds values in the same forms.
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (SeqPessoa REAL PRIMARY KEY, Nome TEXT, Juridica INTEGER, "
                                  "Tipo INTEGER, DataEntrada TEXT, Hora TEXT, Valor REAL, Foto BLOB)")));
    // Text is never stored empty: a blank name is NULL, as the store writes it.
    const char *rows[] = {
        "(1, 'D''Ávila', 1, 1, '2004-02-29', '08:30:00', 10.5)",
        "(2, 'João', 0, 2, '2004-03-01', '14:00:00', 100)",
        "(3, 'joão', 1, 3, '2003-12-31', NULL, NULL)",
        "(4, NULL, NULL, 4, NULL, NULL, 0)",
        "(5, 'Zé', 0, NULL, '2005-01-10', NULL, -2)",
        "(6, 'Maria', 0, 5, '2004-03-01', '09:15:30', 5)",
    };
    // Foto is never inserted, so it is NULL in every row.
    for (const char *row : rows)
        QVERIFY2(q.exec(QStringLiteral("INSERT INTO t (SeqPessoa, Nome, Juridica, Tipo, DataEntrada, Hora, Valor) "
                                       "VALUES ")
                        + QString::fromUtf8(row)),
                 qPrintable(q.lastError().text()));
}

void TstFilter::cleanupTestCase()
{
    // Closes before removing; no QSqlDatabase handle stays in scope to keep the connection alive.
    QSqlDatabase::database(m_connection).close();
    QSqlDatabase::removeDatabase(m_connection);
}

Keys TstFilter::run(const SqlCondition &condition)
{
    QString sql = QStringLiteral("SELECT SeqPessoa FROM t");
    // An empty condition adds no WHERE clause and selects every row, which the "empty" and "blank"
    // rows expect.
    if (!condition.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    // Ordering by key makes the result comparable with the sorted expected lists.
    sql += QStringLiteral(" ORDER BY SeqPessoa");

    QSqlQuery q(QSqlDatabase::database(m_connection));
    if (!q.prepare(sql)) {
        qWarning("prepare failed: %s -- %s", qPrintable(sql), qPrintable(q.lastError().text()));
        // -1 is no row's key, so a failing statement shows up as a mismatch instead of an empty
        // list that might pass.
        return {-1};
    }
    // Bind as the SQLite table above stores the values.
    for (const BoundValue &b : condition.binds) {
        QVariant v = b.value;
        // Example: QDate(2004, 2, 29) is bound as "2004-02-29", matching the stored text.
        if (v.typeId() == QMetaType::QDate)
            v = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        else if (v.typeId() == QMetaType::QTime)
            v = v.toTime().toString(QStringLiteral("HH:mm:ss"));
        else if (v.typeId() == QMetaType::Bool)
            v = v.toBool() ? 1 : 0;
        q.addBindValue(v);
    }
    if (!q.exec()) {
        qWarning("exec failed: %s -- %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return {-1};
    }
    Keys keys;
    while (q.next())
        keys.append(q.value(0).toInt());
    return keys;
}

void TstFilter::selects_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<Keys>("expected");

    // Rows: 1 D'Ávila (jur, tipo 1), 2 João (tipo 2), 3 joão (jur, tipo 3),
    // 4 null name and null Juridica (tipo 4), 5 Zé (null tipo), 6 Maria (tipo 5).
    QTest::newRow("empty") << "" << Keys{1, 2, 3, 4, 5, 6};
    // A string of only blanks behaves like an empty expression.
    QTest::newRow("blank") << "   " << Keys{1, 2, 3, 4, 5, 6};

    // Every operator over a column with a null row: null sorts below everything.
    QTest::newRow("=") << "Tipo = 2" << Keys{2};
    // <> keeps row 5, whose Tipo is null.
    QTest::newRow("<>") << "Tipo <> 2" << Keys{1, 3, 4, 5, 6};
    // Row 5's null Tipo counts as below 3, so rows 1, 2 and 5 are selected.
    QTest::newRow("<") << "Tipo < 3" << Keys{1, 2, 5};
    QTest::newRow("<=") << "Tipo <= 3" << Keys{1, 2, 3, 5};
    // > leaves out the null row.
    QTest::newRow(">") << "Tipo > 3" << Keys{4, 6};
    QTest::newRow(">=") << "Tipo >= 3" << Keys{3, 4, 6};
    // not inverts the whole comparison, null included: not (Tipo < 3) selects the same rows as
    // Tipo >= 3.
    QTest::newRow("not <") << "not (Tipo < 3)" << Keys{3, 4, 6};
    QTest::newRow("not >=") << "not Tipo >= 3" << Keys{1, 2, 5};
    QTest::newRow("whole written as decimal") << "Tipo = 2.0" << Keys{2};
    // A whole number written as a decimal or in quotes is accepted for the SmallInt column.
    QTest::newRow("number in quotes") << "Tipo = '2'" << Keys{2};

    // Comparisons with null or an empty text.
    QTest::newRow("= null") << "Tipo = null" << Keys{5};
    QTest::newRow("<> null") << "Tipo <> NULL" << Keys{1, 2, 3, 4, 6};
    // Nothing is below null.
    QTest::newRow("< null") << "Tipo < null" << Keys{};
    QTest::newRow("<= null") << "Tipo <= null" << Keys{5};
    QTest::newRow("> null") << "Tipo > null" << Keys{1, 2, 3, 4, 6};
    // Every value, null included, is at least null.
    QTest::newRow(">= null") << "Tipo >= null" << Keys{1, 2, 3, 4, 5, 6};
    QTest::newRow("not < null") << "not Tipo < null" << Keys{1, 2, 3, 4, 5, 6};
    QTest::newRow("text <> empty") << "Nome <> ''" << Keys{1, 2, 3, 5, 6};
    // The empty text matches the NULL name, since blanks are stored as NULL.
    QTest::newRow("text = empty") << "Nome = ''" << Keys{4};
    // A literal made only of blanks is also the empty text.
    QTest::newRow("text = blanks") << "Nome = '  '" << Keys{4};
    QTest::newRow("date <> empty") << "DataEntrada <> ''" << Keys{1, 2, 3, 5, 6};

    // Literal on the left mirrors the operator.
    QTest::newRow("3 > Tipo") << "3 > Tipo" << Keys{1, 2, 5};
    QTest::newRow("3 <= Tipo") << "3 <= Tipo" << Keys{3, 4, 6};
    // -1 < Tipo reads as Tipo > -1, which leaves out the null row.
    QTest::newRow("-1 < Tipo") << "-1 < Tipo" << Keys{1, 2, 3, 4, 6};
    QTest::newRow("'João' = Nome") << "'João' = Nome" << Keys{2};

    // Text: exact case, accents, embedded quote, trailing blanks ignored.
    QTest::newRow("accented") << "Nome = 'João'" << Keys{2};
    // Comparison is case-sensitive: 'joão' matches row 3 only.
    QTest::newRow("lower case differs") << "Nome = 'joão'" << Keys{3};
    QTest::newRow("embedded quote") << "Nome = 'D''Ávila'" << Keys{1};
    // Trailing blanks in the literal are ignored, so 'Zé ' matches row 5.
    QTest::newRow("trailing blank") << "Nome = 'Zé '" << Keys{5};
    QTest::newRow("not = keeps null row") << "not (Nome = 'João')" << Keys{1, 3, 4, 5, 6};
    QTest::newRow("<> keeps null row") << "Nome <> 'João'" << Keys{1, 3, 4, 5, 6};
    // The null name counts as lowest, so row 4 is at or below 'D''Ávila'.
    QTest::newRow("text <=") << "Nome <= 'D''Ávila'" << Keys{1, 4};
    QTest::newRow("text >") << "Nome > 'D''Ávila'" << Keys{2, 3, 5, 6};
    QTest::newRow("quoted column") << "\"Nome\" = 'João'" << Keys{2};
    QTest::newRow("quoted column, other case") << "\"nome\" = 'Zé'" << Keys{5};
    // The quoted text is one value and is bound as such, so only Maria is selected.
    QTest::newRow("SQL inside a value")
        << "Nome = 'x''); DROP TABLE t; --' or Nome = 'Maria'" << Keys{6};

    // Logical columns, bare and compared; row 4 has a null Juridica.
    QTest::newRow("bare logical") << "Juridica" << Keys{1, 3};
    // Under not, the null row counts as false and is selected along with the false rows, unlike "=
    // FALSE".
    QTest::newRow("not bare logical") << "not Juridica" << Keys{2, 4, 5, 6};
    QTest::newRow("not not") << "not not Juridica" << Keys{1, 3};
    QTest::newRow("= true") << "Juridica = true" << Keys{1, 3};
    QTest::newRow("= false") << "Juridica = FALSE" << Keys{2, 5, 6};
    QTest::newRow("<> true") << "Juridica <> true" << Keys{2, 4, 5, 6};
    QTest::newRow("= 0") << "Juridica = 0" << Keys{2, 5, 6};
    QTest::newRow("= 1") << "Juridica = 1" << Keys{1, 3};
    QTest::newRow("logical null") << "Juridica = null" << Keys{4};
    // Column names are matched without regard to case.
    QTest::newRow("per kind lookup") << "juridica and Nome = 'D''Ávila'" << Keys{1};
    QTest::newRow("per kind lookup, other kind") << "not juridica and Nome = 'D''Ávila'" << Keys{};
    QTest::newRow("per kind lookup, individual") << "not juridica and Nome = 'João'" << Keys{2};

    // Precedence: not > and > or; parentheses override.
    QTest::newRow("and before or") << "Juridica or Tipo = 2 and Nome = 'Zé'" << Keys{1, 3};
    QTest::newRow("parenthesised or") << "(Juridica or Tipo = 2) and Nome = 'João'" << Keys{2};
    // Reads as (not Juridica) or Tipo = 3: the rows not flagged as Juridica plus row 3.
    QTest::newRow("not before or") << "not Juridica or Tipo = 3" << Keys{2, 3, 4, 5, 6};
    QTest::newRow("not over group") << "not (Juridica or Tipo = 2)" << Keys{4, 5, 6};
    // Row 5 fails Tipo > 1 because its Tipo is null.
    QTest::newRow("not before and") << "not Juridica and Tipo > 1" << Keys{2, 4, 6};
    QTest::newRow("or chain") << "Tipo = 1 or Tipo = 3 or Tipo = 5" << Keys{1, 3, 6};
    // Tokens split at operators and parentheses without needing spaces.
    QTest::newRow("no spaces") << "(Tipo<3)or(Tipo=4)" << Keys{1, 2, 4, 5};
    QTest::newRow("extra parentheses") << "((Tipo = 1)) or (((Nome = 'Maria')))" << Keys{1, 6};
    // Keywords and column names are case-insensitive.
    QTest::newRow("mixed case") << "JURIDICA AnD nOt (TIPO = 3)" << Keys{1};
    QTest::newRow("mixed case or") << "Juridica Or Tipo=4" << Keys{1, 3, 4};
    QTest::newRow("tabs and newlines") << "Tipo\t=\n2" << Keys{2};

    // Dates in both written forms.
    QTest::newRow("date dd/mm/yyyy") << "DataEntrada = '29/02/2004'" << Keys{1};
    QTest::newRow("date iso") << "DataEntrada = '2004-03-01'" << Keys{2, 6};
    // 1/3/2004 is read as 1 March 2004, selecting rows 2, 5 and 6.
    QTest::newRow("date d/m/yyyy") << "DataEntrada >= '1/3/2004'" << Keys{2, 5, 6};
    // The null date of row 4 counts as earlier than any date.
    QTest::newRow("date < keeps null row") << "DataEntrada < '01/01/2004'" << Keys{3, 4};

    // Times.
    QTest::newRow("time hh:mm") << "Hora < '09:00'" << Keys{1, 3, 4, 5};
    QTest::newRow("time hh:mm:ss") << "Hora >= '09:15:30'" << Keys{2, 6};

    // Money and other numbers.
    QTest::newRow("currency >") << "Valor > 10" << Keys{1, 2};
    QTest::newRow("currency <= decimal") << "Valor <= 10.5" << Keys{1, 3, 4, 5, 6};
    QTest::newRow("currency negative") << "Valor = -2" << Keys{5};
    // Zero is distinct from null: row 4 holds 0 and row 3 holds NULL.
    QTest::newRow("zero is not null") << "Valor = 0" << Keys{4};
    QTest::newRow("below zero keeps null") << "Valor<0" << Keys{3, 5};
    QTest::newRow("number key") << "SeqPessoa = 3" << Keys{3};

    // Column against column.
    QTest::newRow("column = column") << "Tipo = SeqPessoa" << Keys{1, 2, 3, 4};
    // Unlike comparisons with a literal, the null row 5 is not kept here.
    QTest::newRow("column < column") << "Tipo < SeqPessoa" << Keys{6};
    // not keeps row 5, whose null Tipo is not equal to its key.
    QTest::newRow("not column = column") << "not (Tipo = SeqPessoa)" << Keys{5, 6};
}

void TstFilter::selects()
{
    QFETCH(QString, expression);
    QFETCH(Keys, expected);

    SqlCondition condition;
    try {
        // A StoreError here fails the row with the translator's message.
        condition = translateFilter(expression, m_table);
    } catch (const StoreError &e) {
        QFAIL(qPrintable(QStringLiteral("rejected: ") + e.message()));
    }
    // Every placeholder has exactly one value, so the positional binding in run lines up.
    QCOMPARE(condition.sql.count(u'?'), condition.binds.size());
    QCOMPARE(run(condition), expected);
}

void TstFilter::rejects_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("messagePart"); // what the user must be told about

    QTest::newRow("unclosed parenthesis") << "(Tipo = 1" << "parêntese";
    QTest::newRow("unopened parenthesis") << "Tipo = 1)" << "parêntese";
    QTest::newRow("nested unclosed") << "((Tipo = 1) or (Tipo = 2)" << "parêntese";
    // The message names the token it did not expect.
    QTest::newRow("empty parentheses") << "()" << "')'";
    QTest::newRow("unterminated text") << "Nome = 'abc" << "aspas";
    QTest::newRow("unterminated after quote pair") << "Nome = 'D''Ávila" << "aspas";
    QTest::newRow("unterminated column name") << "\"Nome = 'x'" << "aspas";
    QTest::newRow("unknown column") << "Xyz = 1" << "Campo desconhecido no filtro: Xyz";
    QTest::newRow("unknown quoted column") << "Nome = \"x\"" << "Campo desconhecido no filtro: x";
    QTest::newRow("missing right operand") << "Nome =" << "termina";
    QTest::newRow("leading and") << "and Nome = 'x'" << "'and'";
    QTest::newRow("trailing and") << "Tipo = 1 and" << "termina";
    QTest::newRow("lone not") << "not" << "termina";
    // Two conditions without and/or between them: the message names the second one's first token.
    QTest::newRow("missing operator") << "Tipo = 1 Nome = 'x'" << "'Nome'";
    QTest::newRow("chained comparison") << "Tipo = 1 = 2" << "'='";
    QTest::newRow("double equals") << "Tipo == 1" << "'='";
    // The statement separator and the comment dashes are rejected as unknown tokens.
    QTest::newRow("statement separator") << "Nome = 'x' ; DROP TABLE t" << "';'";
    QTest::newRow("comment") << "Nome = 'x' -- y" << "'-'";
    // A text column alone is not a condition, alone or combined with and.
    QTest::newRow("bare text column") << "Nome" << "Nome";
    QTest::newRow("bare text column with and") << "Nome and Juridica" << "Nome";
    QTest::newRow("bare literal") << "'x'" << "'x'";
    QTest::newRow("bare true") << "true" << "true";
    // A comparison needs a column on at least one side.
    QTest::newRow("two literals") << "Nome = 'x' or 1 = 1" << "dois valores";
    QTest::newRow("two nulls") << "null = null" << "dois valores";
    QTest::newRow("bad date") << "DataEntrada = '31/02/2004'" << "Data inválida no filtro: '31/02/2004'";
    QTest::newRow("date not a date") << "DataEntrada > 'ontem'" << "Data inválida";
    QTest::newRow("date as number") << "DataEntrada = 2004" << "DataEntrada";
    QTest::newRow("bad time") << "Hora = '25:00'" << "Hora inválida";
    // The SmallInt column accepts only whole numbers.
    QTest::newRow("fraction for whole column") << "Tipo = 2.5" << "inteiros";
    QTest::newRow("text for whole column") << "Tipo = 'dois'" << "'dois'";
    QTest::newRow("malformed number") << "Tipo = 1.2.3" << "número";
    QTest::newRow("number glued to name") << "Tipo = 3abc" << "número";
    // A literal too large for an integer is reported as out of range.
    QTest::newRow("huge integer") << "Tipo = 99999999999999999999" << "fora do intervalo";
    // A logical column accepts only true, false, 0, 1 or null.
    QTest::newRow("S for logical") << "Juridica = 'S'" << "Juridica";
    QTest::newRow("2 for logical") << "Juridica = 2" << "Juridica";
    QTest::newRow("true for text") << "Nome = true" << "Nome";
    QTest::newRow("number for text") << "Nome = 3" << "Nome";
    // Comparing columns of incompatible types is refused.
    QTest::newRow("incompatible columns") << "Nome = Tipo" << "Tipo";
    // The picture column cannot be filtered at all.
    QTest::newRow("picture column") << "Foto = 'x'" << "Foto";
    // 5000 levels of nesting are refused with a message.
    QTest::newRow("deep nesting") << QString(5000, u'(') + "Juridica" + QString(5000, u')') << "aninhada";
}

void TstFilter::rejects()
{
    QFETCH(QString, expression);
    QFETCH(QString, messagePart);

    try {
        const SqlCondition c = translateFilter(expression, m_table);
        QFAIL(qPrintable(QStringLiteral("accepted as: ") + c.sql));
    } catch (const StoreError &e) {
        // Every rejection carries the InvalidFilter condition.
        QCOMPARE(e.condition(), Condition::InvalidFilter);
        QVERIFY2(e.message().contains(messagePart), qPrintable(e.message()));
    }
}

// The screens build filters from what users type; a value must reach the
// engine only as a bound parameter, already in its column's type.
void TstFilter::valuesAreBoundNotPasted()
{
    const SqlCondition c = translateFilter(
        QStringLiteral("Nome = 'D''Ávila' and Tipo >= 3 and DataEntrada = '29/02/2004' and Hora < '08:30'"
                       " and Valor <> 10.5 and Juridica"),
        m_table);
    QVERIFY2(!c.sql.contains(u'\'') && !c.sql.contains(QStringLiteral("Ávila")), qPrintable(c.sql));
    // Six values: one for each comparison and one for the bare logical column.
    QCOMPARE(c.binds.size(), 6);

    QCOMPARE(c.binds[0].type, ColType::Text);
    QCOMPARE(c.binds[0].value, QVariant(QStringLiteral("D'Ávila")));
    QCOMPARE(c.binds[1].type, ColType::SmallInt);
    // A whole number for the SmallInt column is bound as LongLong.
    QCOMPARE(c.binds[1].value.typeId(), int(QMetaType::LongLong));
    QCOMPARE(c.binds[1].value.toLongLong(), 3);
    QCOMPARE(c.binds[2].value, QVariant(QDate(2004, 2, 29)));
    QCOMPARE(c.binds[3].value, QVariant(QTime(8, 30)));
    // The currency value is bound as a double.
    QCOMPARE(c.binds[4].value.typeId(), int(QMetaType::Double));
    QCOMPARE(c.binds[4].value.toDouble(), 10.5);
    // The bare logical column is bound as the value true.
    QCOMPARE(c.binds[5].value, QVariant(true));

    // Columns are written with their declared spelling, whatever the filter says.
    const SqlCondition lower = translateFilter(QStringLiteral("nome = 'x'"), m_table);
    QVERIFY2(lower.sql.contains(QStringLiteral("Nome")) && !lower.sql.contains(QStringLiteral("nome")),
             qPrintable(lower.sql));
}

// No widgets are used, so the test runs under a QCoreApplication.
QTEST_GUILESS_MAIN(TstFilter)
#include "tst_filter.moc"
