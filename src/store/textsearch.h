// Full-text search over one text column of a table, with the engine's own
// index: on SQLite an FTS5 table over the column (tokenizer unicode61 with
// remove_diacritics, the table's rows as its content, kept by triggers); on
// PostgreSQL a GIN index over to_tsvector('simple', ...) of the text without
// accents (unaccent when the server has it, else a fixed translation of the
// Latin accented letters). Either way the index changes in the transaction
// that writes the row, whoever writes it.
//
// The schema declares its indexes next to its tables (declareTextSearch);
// createOrUpgrade makes them, after the tables, in the upgrade's transaction.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tvx::store {

enum class Engine;
class Database;
struct Schema;

struct TextSearchDef {
    QString name;   // the FTS5 table, or the PostgreSQL index
    QString table;  // the table searched
    QString key;    // its integer key (the FTS5 rowid)
    QString column; // the text
};

// The schema's full-text indexes (a later declaration of a name replaces it).
void declareTextSearch(const Schema &schema, const TextSearchDef &def);
QList<TextSearchDef> textSearches(const Schema &schema);
// Throws StoreError when the schema declares no index of that name.
const TextSearchDef &textSearch(const Schema &schema, const QString &name);

// Creates what is missing and fills a new index from the rows already there
// (a file from before the index). Idempotent; run inside the upgrade's
// transaction.
void createTextSearch(Database &db, const TextSearchDef &def);

// The words of a user's text: runs of letters and digits.
QStringList searchWords(const QString &text);

// A condition on `alias`.key that holds for the rows whose text has every
// word (each as the start of a word), with its bound values. Empty when
// there is no word.
struct TextMatch {
    QString condition;
    QVariantList binds;
};
TextMatch textSearchMatch(Engine engine, const TextSearchDef &def, const QString &alias, const QStringList &words);

} // namespace tvx::store
