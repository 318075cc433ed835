#include "store/textsearch.h"

#include "store/database.h"
#include "store/errors.h"
#include "store/values.h"

#include <QHash>
#include <QSqlQuery>

namespace tvx::store {

namespace {

// The accent-free lower-case form PostgreSQL indexes: with unaccent when the
// server offers it (it knows every script), else the Latin letters a
// Portuguese text uses, translated one by one. lower() alone would leave
// "É" as it is under the C locale.
QString translacaoLatina()
{
    const QList<QPair<QString, QChar>> grupos = {
        {QStringLiteral("ÁÀÂÃÄÅáàâãäå"), u'a'}, {QStringLiteral("ÉÈÊËéèêë"), u'e'}, {QStringLiteral("ÍÌÎÏíìîï"), u'i'},
        {QStringLiteral("ÓÒÔÕÖóòôõö"), u'o'},   {QStringLiteral("ÚÙÛÜúùûü"), u'u'}, {QStringLiteral("Çç"), u'c'},
        {QStringLiteral("Ññ"), u'n'},           {QStringLiteral("Ýýÿ"), u'y'},
    };
    QString de, para;
    for (const auto &[letras, base] : grupos) {
        de += letras;
        para += QString(letras.size(), base);
    }
    return QStringLiteral("translate(lower(t), '%1', '%2')").arg(de, para);
}

bool existe(Database &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = db.exec(sql, binds);
    return q.next();
}

void criaSqlite(Database &db, const TextSearchDef &d)
{
    const bool tinhaIndice = existe(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                    {d.name});
    const bool tinhaGatilhos = existe(
        db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?"), {d.name + QStringLiteral("_ai")});
    db.exec(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(%2, content='%3', content_rowid='%4', "
                           "tokenize='unicode61 remove_diacritics 2')")
                .arg(d.name, d.column, d.table, d.key));
    const QString inclui = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (new.%3, new.%2);").arg(d.name, d.column, d.key);
    // An external-content index forgets a row only when told its old text.
    const QString esquece =
        QStringLiteral("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', old.%3, old.%2);").arg(d.name, d.column, d.key);
    db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_ai AFTER INSERT ON %2 BEGIN %3 END").arg(d.name, d.table, inclui));
    db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_ad AFTER DELETE ON %2 BEGIN %3 END").arg(d.name, d.table, esquece));
    db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_au AFTER UPDATE OF %2, %3 ON %4 BEGIN %5 %6 END")
                .arg(d.name, d.column, d.key, d.table, esquece, inclui));
    // A new index, or one whose table was written without its triggers,
    // is built again from the rows.
    if (!tinhaIndice || !tinhaGatilhos)
        db.exec(QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(d.name));
}

void criaPostgres(Database &db)
{
    if (existe(db, QStringLiteral("SELECT 1 FROM pg_proc WHERE proname = 'tvx_sem_acento'"), {}))
        return;
    QString esquema;
    if (existe(db, QStringLiteral("SELECT 1 FROM pg_available_extensions WHERE name = 'unaccent'"), {})) {
        try {
            Transaction ponto(db); // a refusal (no right to create it) leaves the upgrade going
            db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS unaccent"));
            ponto.commit();
        } catch (const StoreError &) {
        }
        QSqlQuery q = db.exec(QStringLiteral("SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = "
                                             "e.extnamespace WHERE e.extname = 'unaccent'"));
        if (q.next())
            esquema = q.value(0).toString();
    }
    // IMMUTABLE so that an index may use it; unaccent names its dictionary
    // explicitly for the same reason.
    const QString corpo = esquema.isEmpty()
                              ? translacaoLatina()
                              : QStringLiteral("lower(\"%1\".unaccent('\"%1\".unaccent'::regdictionary, t))").arg(esquema);
    db.exec(QStringLiteral("CREATE FUNCTION tvx_sem_acento(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT "
                           "PARALLEL SAFE AS $$ SELECT %1 $$")
                .arg(corpo));
}

QString vetorPostgres(const TextSearchDef &d, const QString &alias)
{
    return QStringLiteral("to_tsvector('simple', tvx_sem_acento(%1%2))")
        .arg(alias.isEmpty() ? QString() : alias + QLatin1Char('.'), d.column);
}

QHash<const Schema *, QList<TextSearchDef>> &declaradas()
{
    static QHash<const Schema *, QList<TextSearchDef>> porEsquema;
    return porEsquema;
}

} // namespace

void declareTextSearch(const Schema &schema, const TextSearchDef &def)
{
    QList<TextSearchDef> &lista = declaradas()[&schema];
    for (TextSearchDef &d : lista) {
        if (d.name.compare(def.name, Qt::CaseInsensitive) == 0) {
            d = def;
            return;
        }
    }
    lista << def;
}

QList<TextSearchDef> textSearches(const Schema &schema)
{
    return declaradas().value(&schema);
}

const TextSearchDef &textSearch(const Schema &schema, const QString &name)
{
    for (const TextSearchDef &d : declaradas()[&schema])
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    throw StoreError(Condition::Other, QStringLiteral("Índice de pesquisa %1 não existe no esquema.").arg(name));
}

void createTextSearch(Database &db, const TextSearchDef &def)
{
    if (db.engine() == Engine::SQLite) {
        criaSqlite(db, def);
        return;
    }
    criaPostgres(db);
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 USING GIN (%3)").arg(def.name, def.table, vetorPostgres(def, {})));
}

QStringList searchWords(const QString &text)
{
    QStringList words;
    QString word;
    auto fecha = [&] {
        if (!word.isEmpty() && !words.contains(word, Qt::CaseInsensitive))
            words << word;
        word.clear();
    };
    for (const QChar c : text) {
        // A combining accent stays with its letter.
        if (c.isLetterOrNumber() || (c.isMark() && !word.isEmpty()))
            word += c;
        else
            fecha();
    }
    fecha();
    return words;
}

TextMatch textSearchMatch(Engine engine, const TextSearchDef &def, const QString &alias, const QStringList &words)
{
    if (words.isEmpty())
        return {};
    // The words hold letters and digits only: nothing in them is syntax of
    // either engine's query language.
    QStringList termos;
    if (engine == Engine::SQLite) {
        for (const QString &w : words)
            termos << QLatin1Char('"') + w + QStringLiteral("\"*");
        return {QStringLiteral("%1%2 IN (SELECT rowid FROM %3 WHERE %3 MATCH ?)")
                    .arg(alias.isEmpty() ? QString() : alias + QLatin1Char('.'), def.key, def.name),
                {termos.join(QLatin1Char(' '))}};
    }
    for (const QString &w : words)
        termos << w + QStringLiteral(":*");
    return {QStringLiteral("%1 @@ to_tsquery('simple', tvx_sem_acento(?))").arg(vetorPostgres(def, alias)),
            {termos.join(QStringLiteral(" & "))}};
}

} // namespace tvx::store
