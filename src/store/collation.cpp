#include "store/collation.h"

#include <QChar>
#include <QList>
#include <QString>
#include <array>
#include <cstring>
#include <string>
#include <sqlite3.h>

namespace tvx::store {
namespace {

constexpr char32_t kTableSize = 0x250; // Latin-1 and Latin Extended-A/B

struct Weights {
    char32_t base;   // letter without accent, lower case
    char32_t accent; // combining mark of the accent, 0 for none
};

const std::array<Weights, kTableSize> &weightTable()
{
    static const std::array<Weights, kTableSize> table = [] {
        std::array<Weights, kTableSize> t{};
        for (char32_t c = 0; c < kTableSize; ++c) {
            char32_t base = c, accent = 0;
            const QString decomposed = QChar(char16_t(c)).decomposition();
            if (decomposed.size() >= 2 && QChar(decomposed.at(0)).isLetter()) {
                base = decomposed.at(0).unicode();
                accent = decomposed.at(1).unicode();
            }
            t[c] = {QChar::toLower(base), accent};
        }
        return t;
    }();
    return table;
}

inline char32_t primary(char32_t c)
{
    return c < kTableSize ? weightTable()[c].base : QChar::toLower(c);
}

inline char32_t secondary(char32_t c)
{
    return c < kTableSize ? weightTable()[c].accent : 0;
}

// Lower case first, as a Brazilian dictionary lists "joão" before "João".
inline int tertiary(char32_t c)
{
    return QChar::isUpper(c) ? 1 : 0;
}

// Decodes one UTF-8 code point; malformed bytes are taken one at a time.
inline char32_t nextCodePoint(const unsigned char *&p, const unsigned char *end)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? (b & 0x07) : extra == 2 ? (b & 0x0F) : (b & 0x1F);
    if (extra == 0 || end - p < extra)
        return b;
    for (int i = 0; i < extra; ++i)
        cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

// Compares two texts by one level of weights; 0 when they tie on it.
template <typename Weight>
int compareLevel(const unsigned char *a, int na, const unsigned char *b, int nb, Weight weight)
{
    const unsigned char *pa = a, *ea = a + na, *pb = b, *eb = b + nb;
    while (pa < ea && pb < eb) {
        const auto wa = weight(nextCodePoint(pa, ea));
        const auto wb = weight(nextCodePoint(pb, eb));
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (pa < ea)
        return 1;
    if (pb < eb)
        return -1;
    return 0;
}

// Letters first, then accents, then case; two texts are equal only when
// identical, so the order is total and equality stays exact.
int compareUtf8(const unsigned char *a, int na, const unsigned char *b, int nb)
{
    if (int r = compareLevel(a, na, b, nb, primary))
        return r;
    if (int r = compareLevel(a, na, b, nb, secondary))
        return r;
    if (int r = compareLevel(a, na, b, nb, tertiary))
        return r;
    const int common = std::min(na, nb);
    const int r = std::memcmp(a, b, size_t(common));
    if (r != 0)
        return r < 0 ? -1 : 1;
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

int sqliteCollate(void *, int na, const void *a, int nb, const void *b)
{
    return compareUtf8(static_cast<const unsigned char *>(a), na, static_cast<const unsigned char *>(b), nb);
}

void sqliteLower(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const QByteArray folded = foldCase(QString::fromUtf8(text, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(ctx, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

QString foldCase(const QString &text)
{
    return text.toLower();
}

QString sortKey(const QString &text)
{
    QList<uint> points = text.toUcs4();
    for (uint &c : points)
        c = uint(primary(char32_t(c)));
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}

// Primary weights, then the trimmed accent and case weights, then the text,
// each part closed by 0x01, below every weight:
//   1. the letters without accents, lower case (0x02 stands for any weight below it);
//   2. per letter its accent's combining mark, 0x02 for none, trailing 0x02 left out;
//   3. per letter 0x03 for a capital, 0x02 otherwise, trailing 0x02 left out;
//   4. the text itself, which breaks the remaining ties.
// A part that ends early compares below one that goes on, which is what the
// left-out trailing weights mean, so comparing keys byte by byte in UTF-8
// (code point by code point) gives the order of compareText().
QString orderKey(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QList<uint> points = text.toUcs4();
    std::u32string key;
    key.reserve(size_t(points.size()) * 3 + 3);
    for (uint c : points)
        key += std::max<char32_t>(primary(char32_t(c)), 2);
    key += U'\x01';
    qsizetype lastAccent = -1, lastCapital = -1;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (secondary(char32_t(points[i])))
            lastAccent = i;
        if (tertiary(char32_t(points[i])))
            lastCapital = i;
    }
    for (qsizetype i = 0; i <= lastAccent; ++i) {
        const char32_t accent = secondary(char32_t(points[i]));
        key += accent ? accent : U'\x02';
    }
    key += U'\x01';
    for (qsizetype i = 0; i <= lastCapital; ++i)
        key += tertiary(char32_t(points[i])) ? U'\x03' : U'\x02';
    key += U'\x01';
    return QString::fromUcs4(key.data(), qsizetype(key.size())) + text;
}

int compareText(const QString &a, const QString &b)
{
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return compareUtf8(reinterpret_cast<const unsigned char *>(ua.constData()), int(ua.size()),
                       reinterpret_cast<const unsigned char *>(ub.constData()), int(ub.size()));
}

bool registerSqliteFunctions(sqlite3 *db)
{
    if (!db)
        return false;
    weightTable(); // build once, outside any statement
    if (sqlite3_create_collation(db, "PTBR", SQLITE_UTF8, nullptr, sqliteCollate) != SQLITE_OK)
        return false;
    return sqlite3_create_function(db, "tvx_lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqliteLower,
                                   nullptr, nullptr) == SQLITE_OK;
}

QString postgresLowerFunctionSql()
{
    // lower() folds ASCII in any locale; the accented Latin capitals are
    // mapped first, so a server whose locale is "C" folds them too.
    QString upper, lower;
    for (char32_t c = 0xC0; c < kTableSize; ++c) {
        const char32_t l = QChar::toLower(c);
        if (l != c && QChar::isPrint(c)) {
            upper += QChar(char16_t(c));
            lower += QChar(char16_t(l));
        }
    }
    return QStringLiteral("CREATE OR REPLACE FUNCTION tvx_lower(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT "
                          "PARALLEL SAFE AS $$ SELECT lower(translate($1, '%1', '%2')) $$")
        .arg(upper, lower);
}

} // namespace tvx::store
