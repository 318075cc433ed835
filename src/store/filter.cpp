/*
 * Translates a filter expression into a SQL condition with positional parameters, in two passes.
 * tokenize splits the text into tokens that always end in an End token. Translator then parses
 * them by recursive descent (or, then and, then not, then a parenthesis or a comparison) and
 * appends one BoundValue for each placeholder it writes. Literals are converted to the type of the
 * column they meet, so a mismatch is reported here rather than by the engine. Every failure throws
 * StoreError with InvalidFilter and the whole expression as detail, so no partly built condition
 * is returned.
 */
#include "store/filter.h"

#include "store/collation.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace tvx::store {

namespace {

// Token kinds. Keywords are recognised in any letter case, and signs are only allowed as part of a
// number.
enum class Tok {
    Name,       // bare column name
    QuotedName, // column name in double quotes
    String,     // 'text', with '' already turned into '
    Number,     // -2, 3, 10.5
    And,
    Or,
    Not,
    True,
    False,
    Null,
    Op,         // = <> < <= > >=
    LParen,
    RParen,
    End,
};

struct Token {
    Tok kind = Tok::End;
    QString text;
    // A position one past the end marks the End token, so a message can point just after the last
    // character.
    int pos = 0; // 1-based character position, for messages
};

// Passes the whole expression as the error's detail, which keeps the user message short while logs
// get the full text.
[[noreturn]] void fail(const QString &message, const QString &expression)
{
    throw StoreError(Condition::InvalidFilter, message, expression);
}

// Renders a token for a message the way it was typed.
QString describe(const Token &t)
{
    switch (t.kind) {
    case Tok::End: return QStringLiteral("fim da expressão");
    // Doubles quotes again so that 'it''s' is shown as it was written, not as the unescaped value.
    case Tok::String: return QStringLiteral("'%1'").arg(QString(t.text).replace(u'\'', QLatin1String("''")));
    case Tok::QuotedName: return QStringLiteral("\"%1\"").arg(t.text);
    default: return QStringLiteral("'%1'").arg(t.text);
    }
}

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Scans left to right with no backtracking. Each branch advances i past one token, and anything
// unrecognised throws at once.
QList<Token> tokenize(const QString &s)
{
    QList<Token> out;
    // Only a size estimate (about one token per four characters); the list grows as needed.
    out.reserve(s.size() / 4 + 2);
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        const int start = i;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = start + 1;
        if (c == u'\'') {
            QString value;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == u'\'') {
                    // A doubled quote inside a literal stands for one quote and does not close it.
                    // For example, 'a''b' yields the value a'b.
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        value += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += s[i++];
            }
            if (!closed)
                fail(QStringLiteral("Filtro inválido: texto sem aspas de fechamento a partir da posição %1")
                         .arg(t.pos), s);
            t.kind = Tok::String;
            t.text = value;
        } else if (c == u'"') {
            // A quoted name has no escape for the double quote: it ends at the next one, so "a""b"
            // reads as the name a followed by an opening quote.
            const int close = int(s.indexOf(u'"', i + 1));
            if (close < 0)
                fail(QStringLiteral("Filtro inválido: nome de campo sem aspas de fechamento a partir da posição %1")
                         .arg(t.pos), s);
            t.kind = Tok::QuotedName;
            t.text = s.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (isDigit(c) || (c == u'-' && i + 1 < n && isDigit(s[i + 1]))) {
            ++i;
            while (i < n && isDigit(s[i]))
                ++i;
            // A fraction needs a digit after the point. "3." therefore fails the check below
            // instead of becoming 3.
            if (i + 1 < n && s[i] == u'.' && isDigit(s[i + 1])) {
                ++i;
                while (i < n && isDigit(s[i]))
                    ++i;
            }
            // "3abc" or "1.2.3" is a typing error, not a number followed by a name.
            if (i < n && (isNamePart(s[i]) || s[i] == u'.'))
                fail(QStringLiteral("Filtro inválido: número mal formado na posição %1").arg(t.pos), s);
            t.kind = Tok::Number;
            t.text = s.mid(start, i - start);
        } else if (isNameStart(c)) {
            while (i < n && isNamePart(s[i]))
                ++i;
            t.text = s.mid(start, i - start);
            // Only a whole word is a keyword, so "Andamento" stays a name.
            const QString lower = t.text.toLower();
            if (lower == u"and")
                t.kind = Tok::And;
            else if (lower == u"or")
                t.kind = Tok::Or;
            else if (lower == u"not")
                t.kind = Tok::Not;
            else if (lower == u"true")
                t.kind = Tok::True;
            else if (lower == u"false")
                t.kind = Tok::False;
            else if (lower == u"null")
                t.kind = Tok::Null;
            else
                t.kind = Tok::Name;
        } else if (c == u'(' || c == u')') {
            t.kind = c == u'(' ? Tok::LParen : Tok::RParen;
            t.text = c;
            ++i;
        } else if (c == u'=') {
            t.kind = Tok::Op;
            t.text = QStringLiteral("=");
            ++i;
        } else if (c == u'<' || c == u'>') {
            t.kind = Tok::Op;
            ++i;
            // Recognises <=, >= and <> as single operators. "=<" is read as "=" and then "<",
            // which the parser refuses.
            if (i < n && s[i] == u'=')
                ++i;
            else if (c == u'<' && i < n && s[i] == u'>')
                ++i;
            t.text = s.mid(start, i - start);
        } else {
            fail(QStringLiteral("Filtro inválido: caractere inesperado '%1' na posição %2")
                     .arg(QString(c), QString::number(t.pos)), s);
        }
        out.append(t);
    }
    // The End token lets peek() always return something: the parser never reads past it, because
    // reaching it either ends the parse or throws.
    Token end;
    end.kind = Tok::End;
    end.pos = n + 1;
    out.append(end);
    return out;
}

// Types that may be compared with each other.
enum class Family { Text, Numeric, Logical, Date, Time, None };

// Groups column types whose values can be compared with each other. This decides which pairs of
// columns compareColumns accepts and how convert reads a literal.
Family familyOf(ColType t)
{
    switch (t) {
    case ColType::Text:
    case ColType::Memo: return Family::Text;
    case ColType::AutoInc:
    case ColType::Integer:
    case ColType::SmallInt:
    case ColType::Number:
    case ColType::Currency: return Family::Numeric;
    case ColType::Logical: return Family::Logical;
    case ColType::Date: return Family::Date;
    case ColType::Time: return Family::Time;
    // Graphic columns fall into None; findColumn refuses them before they reach a comparison.
    case ColType::Graphic: return Family::None;
    }
    return Family::None;
}

bool isWholeType(ColType t)
{
    return t == ColType::AutoInc || t == ColType::Integer || t == ColType::SmallInt;
}

// Used when the literal is on the left: "3 > Tipo" becomes Tipo < 3, so the column always comes
// first.
QString mirrored(const QString &op)
{
    if (op == u"<") return QStringLiteral(">");
    if (op == u">") return QStringLiteral("<");
    if (op == u"<=") return QStringLiteral(">=");
    if (op == u">=") return QStringLiteral("<=");
    return op; // = and <> read the same both ways
}

// A parsed operand. A null column means the token is a literal, still unconverted until the other
// side's column is known.
struct Operand {
    const ColumnDef *column = nullptr; // set for a column, else a literal
    Token token;
};

// Terms of one and/or chain joined without parentheses at a time: a flat
// chain keeps the engines' parsers shallow (SQLite's overflows at about a
// hundred nested levels), groups of this size keep their expression trees
// shallow (SQLite allows a depth of 1000).
constexpr int kGroup = 64;

// Joins terms[from, to) with op. One term is returned bare; otherwise the result is wrapped in
// parentheses.
QString joinChain(const QStringList &terms, const QString &op, qsizetype from, qsizetype to)
{
    const qsizetype n = to - from;
    if (n == 1)
        return terms.at(from);
    QStringList parts;
    if (n <= kGroup) {
        parts.reserve(n);
        for (qsizetype i = from; i < to; ++i)
            parts << terms.at(i);
    } else {
        // Up to kGroup groups of (nearly) equal size, each joined the same
        // way and kept whole: SQLite's planner splits every AND it can see
        // into a term of its own and, with a thousand of them, builds
        // expressions deeper than it allows.
        const qsizetype step = (n + kGroup - 1) / kGroup;
        for (qsizetype i = from; i < to; i += step)
            parts << QStringLiteral("(CASE WHEN %1 THEN 1 ELSE 0 END = 1)")
                         .arg(joinChain(terms, op, i, std::min(to, i + step)));
    }
    return QLatin1Char('(') + parts.join(op) + QLatin1Char(')');
}

// Holds the token list, a read position, the current nesting depth and the values bound so far,
// for one expression against one table. It is used once, through run().
class Translator {
public:
    // m_expr refers to the caller's string, so the Translator must not outlive it. translateFilter
    // keeps both within a single call.
    Translator(const QString &expression, const TableDef &table)
        : m_expr(expression), m_table(table), m_tokens(tokenize(expression)) {}

    SqlCondition run()
    {
        SqlCondition result;
        // An empty or all-blank expression gives an empty condition with no binds, meaning no
        // filter.
        if (peek().kind == Tok::End)
            return result;
        result.sql = parseOr();
        const Token &t = peek();
        // parseOr stops at a ')' it did not open. That stray parenthesis gets its own message
        // here.
        if (t.kind == Tok::RParen)
            fail(QStringLiteral("Filtro inválido: parêntese ')' sem abertura na posição %1").arg(t.pos), m_expr);
        if (t.kind != Tok::End)
            unexpected(t);
        result.binds = std::move(m_binds);
        return result;
    }

private:
    // Parentheses and "not" nested this deep are refused: the engines'
    // parsers give up not far beyond.
    static constexpr int MaxDepth = 32;

    // Stays in range because parsing never takes a token after End without throwing.
    const Token &peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }

    [[noreturn]] void unexpected(const Token &t) const
    {
        if (t.kind == Tok::End)
            fail(QStringLiteral("Filtro inválido: a expressão termina antes do esperado"), m_expr);
        fail(QStringLiteral("Filtro inválido: %1 inesperado na posição %2").arg(describe(t), QString::number(t.pos)),
             m_expr);
    }

    // Each chain is read in a loop and written flat, in linear time.
    QString parseOr()
    {
        QStringList terms{parseAnd()};
        while (peek().kind == Tok::Or) {
            take();
            terms << parseAnd();
        }
        return joinChain(terms, QStringLiteral(" OR "), 0, terms.size());
    }

    QString parseAnd()
    {
        QStringList terms{parseNot()};
        while (peek().kind == Tok::And) {
            take();
            terms << parseNot();
        }
        return joinChain(terms, QStringLiteral(" AND "), 0, terms.size());
    }

    // Runs of "not" are counted rather than nested. "not not not x" becomes (NOT x) and uses one
    // depth level, not three.
    QString parseNot()
    {
        // A comparison is never SQL NULL here, so two "not"s cancel out.
        int nots = 0;
        while (peek().kind == Tok::Not) {
            take();
            ++nots;
        }
        if (nots == 0)
            return parsePrimary();
        // Only a prefixed "not" counts toward the depth. Each level the parser goes down raises
        // m_depth, and returning lowers it again.
        enter();
        const QString inner = parsePrimary();
        --m_depth;
        // Dropping pairs of "not" is exact only because every comparison written below is true or
        // false, never NULL.
        return nots % 2 ? QStringLiteral("(NOT %1)").arg(inner) : inner;
    }

    void enter()
    {
        if (++m_depth > MaxDepth)
            fail(QStringLiteral("Filtro inválido: expressão aninhada demais (mais de %1 níveis de parênteses)").arg(MaxDepth), m_expr);
    }

    // A parenthesis adds no SQL parentheses of its own: joinChain already wraps every chain of two
    // or more terms.
    QString parsePrimary()
    {
        if (peek().kind == Tok::LParen) {
            const Token open = take();
            enter();
            const QString inner = parseOr();
            --m_depth;
            if (peek().kind != Tok::RParen) {
                if (peek().kind == Tok::End)
                    fail(QStringLiteral("Filtro inválido: falta fechar o parêntese aberto na posição %1")
                             .arg(open.pos), m_expr);
                // Reports the first token found where ')' was expected, e.g. in "(A=1 B=2)".
                unexpected(peek());
            }
            take();
            return inner;
        }
        return parseComparison();
    }

    // Consumes exactly one token. Operators, parentheses and End are refused as operands.
    Operand parseOperand()
    {
        const Token t = take();
        switch (t.kind) {
        case Tok::Name:
        case Tok::QuotedName: return {findColumn(t), t};
        case Tok::String:
        case Tok::Number:
        case Tok::True:
        case Tok::False:
        case Tok::Null: return {nullptr, t};
        default: unexpected(t);
        }
    }

    // Matches names case-insensitively and takes the first column that matches.
    const ColumnDef *findColumn(const Token &t) const
    {
        // Own lookup so that the filter depends on nothing but the column list.
        for (const ColumnDef &c : m_table.columns) {
            if (c.name.compare(t.text, Qt::CaseInsensitive) == 0) {
                if (c.type == ColType::Graphic)
                    fail(QStringLiteral("Filtro inválido: o campo %1 não pode ser usado em filtro").arg(c.name),
                         m_expr);
                return &c;
            }
        }
        fail(QStringLiteral("Campo desconhecido no filtro: %1").arg(t.text), m_expr);
    }

    // Decides between the four shapes: a bare logical column, column with column, column with
    // literal on either side, and literal with literal, which is refused.
    QString parseComparison()
    {
        const Operand left = parseOperand();
        if (peek().kind != Tok::Op) {
            if (!left.column)
                fail(QStringLiteral("Filtro inválido: valor %1 sem comparação na posição %2")
                         .arg(describe(left.token), QString::number(left.token.pos)), m_expr);
            if (left.column->type != ColType::Logical)
                fail(QStringLiteral("Filtro inválido: o campo %1 não é lógico e precisa de uma comparação")
                         .arg(left.column->name), m_expr);
            // A bare logical column such as Juridica is treated as Juridica = true, so a null
            // value fails it.
            return compareWithValue(*left.column, QStringLiteral("="), QVariant(true));
        }
        const Token op = take();
        const Operand right = parseOperand();

        if (left.column && right.column)
            return compareColumns(*left.column, op.text, *right.column);
        if (left.column)
            return compareWithValue(*left.column, op.text, convert(right.token, *left.column));
        // The literal is converted for the right-hand column, and the operator is mirrored so the
        // column is still written first.
        if (right.column)
            return compareWithValue(*right.column, mirrored(op.text), convert(left.token, *right.column));
        fail(QStringLiteral("Filtro inválido: comparação entre dois valores na posição %1").arg(op.pos), m_expr);
    }

    // Column-to-column comparisons bind no values. Their types only have to share a family.
    QString compareColumns(const ColumnDef &a, const QString &op, const ColumnDef &b) const
    {
        if (familyOf(a.type) != familyOf(b.type))
            fail(QStringLiteral("Filtro inválido: os campos %1 e %2 não podem ser comparados").arg(a.name, b.name),
                 m_expr);
        // The CASE turns a NULL comparison into 0, so a null on either side makes the test false
        // instead of NULL.
        return QStringLiteral("(CASE WHEN %1 %2 %3 THEN 1 ELSE 0 END = 1)").arg(a.name, op, b.name);
    }

    // value is null for a null or empty literal.
    QString compareWithValue(const ColumnDef &c, const QString &op, const QVariant &value)
    {
        const QString &n = c.name;
        // Null is handled without binding anything, since a null BoundValue is never produced. For
        // example, Tipo < null is always false and Tipo >= null always true.
        if (value.isNull()) {
            // Null is the smallest value: nothing is below it, everything is at or above it.
            // A text of blanks written by another tool is empty too.
            if (op == u"=" || op == u"<=")
                return c.isText() ? QStringLiteral("(%1 IS NULL OR rtrim(%1) = '')").arg(n)
                                  : QStringLiteral("(%1 IS NULL)").arg(n);
            if (op == u"<>" || op == u">")
                return c.isText() ? QStringLiteral("(%1 IS NOT NULL AND rtrim(%1) <> '')").arg(n)
                                  : QStringLiteral("(%1 IS NOT NULL)").arg(n);
            if (op == u"<")
                return QStringLiteral("(1=0)");
            return QStringLiteral("(1=1)");
        }
        // A text with a sort key is compared by it: the Brazilian order, and
        // the index that serves the column.
        QString target = n;
        // Which columns have a sort key is decided by the table definition. For those, both the
        // column and the bound value go through the sort-key form, so the comparison uses the same
        // order as the index.
        if (m_table.hasSortKey(c)) {
            target = sortKeyColumn(n);
            m_binds.append(BoundValue{orderKey(value.toString()), ColType::Text});
        } else {
            m_binds.append(BoundValue{value, c.type});
        }
        // A null column counts as below any value, and the result is never SQL NULL.
        if (op == u"=" || op == u">" || op == u">=")
            return QStringLiteral("(%1 IS NOT NULL AND %1 %2 ?)").arg(target, op);
        // Covers <, <= and <>. A null column passes each of them because null sorts lowest. For
        // example, Tipo < 3 and Tipo <> 3 both keep rows where Tipo is null.
        return QStringLiteral("(%1 IS NULL OR %1 %2 ?)").arg(target, op);
    }

    [[noreturn]] void badValue(const Token &t, const ColumnDef &c) const
    {
        fail(QStringLiteral("Filtro inválido: valor %1 não serve para o campo %2").arg(describe(t), c.name), m_expr);
    }

    // The literal in the column's type; a null QVariant for null or empty text.
    QVariant convert(const Token &t, const ColumnDef &c) const
    {
        // Converts the literal according to the column's family, not the literal's own kind. That
        // is why '12' compared with a numeric column is read as a number.
        const Family family = familyOf(c.type);
        // An explicit null matches any column type.
        if (t.kind == Tok::Null)
            return {};
        if (t.kind == Tok::True || t.kind == Tok::False) {
            if (family != Family::Logical)
                badValue(t, c);
            return QVariant(t.kind == Tok::True);
        }
        if (t.kind == Tok::Number) {
            if (family == Family::Numeric)
                return number(t, t.text, c);
            // For logical columns, only the numbers 1 and 0 are accepted, as true and false.
            if (family == Family::Logical && (t.text == u"1" || t.text == u"0"))
                return QVariant(t.text == u"1");
            badValue(t, c);
        }

        // A text literal. The store keeps no trailing blanks and reads a blank
        // text back as null, so a blank literal means null.
        QString s = t.text;
        // This applies before the family check, so '  ' compared with a date column means null
        // rather than a bad date.
        if (s.trimmed().isEmpty())
            return {};
        if (s.contains(QChar(0)))
            fail(QStringLiteral("Filtro inválido: o texto do campo %1 não pode conter o caractere nulo (código 0)")
                     .arg(c.name), m_expr);
        switch (family) {
        case Family::Text:
            // Only Text columns drop trailing blanks; Memo values are compared with their blanks
            // kept.
            if (c.type == ColType::Text) {
                qsizetype end = s.size();
                while (end > 0 && s[end - 1].isSpace())
                    --end;
                s.truncate(end);
            }
            return QVariant(s);
        case Family::Numeric: return number(t, s.trimmed(), c);
        case Family::Date: return date(t, s.trimmed());
        case Family::Time: return time(t, s.trimmed());
        default: badValue(t, c);
        }
    }

    // A number the column can hold as it is: an engine would refuse a whole
    // number beyond the column's range, and a double would round one beyond 2^53.
    QVariant number(const Token &t, const QString &text, const ColumnDef &c) const
    {
        // Only plain decimal notation is allowed: no exponent, no leading plus, no surrounding
        // blanks.
        static const QRegularExpression form(QStringLiteral("^(-?[0-9]+)(?:\\.([0-9]+))?$"));
        const auto m = form.match(text);
        if (!m.hasMatch())
            fail(QStringLiteral("Número inválido no filtro: %1").arg(describe(t)), m_expr);
        // A fraction made only of zeros still counts as whole. "3.00" is accepted for an Integer
        // column and bound as 3.
        const bool whole = !std::any_of(m.capturedView(2).cbegin(), m.capturedView(2).cend(),
                                        [](QChar d) { return d != u'0'; });
        bool ok = false;
        // ok is false when the integral part does not fit in 64 bits; that case is reported below
        // as out of range.
        const qint64 integral = m.captured(1).toLongLong(&ok);
        const auto outOfRange = [&](const QString &range) {
            fail(QStringLiteral("Filtro inválido: o valor %1 está fora do intervalo do campo %2 (%3)")
                     .arg(describe(t), c.name, range), m_expr);
        };
        // AutoInc and Integer are bounded by 32-bit limits, SmallInt by -32768 to 32767. The value
        // is bound as a qint64.
        if (isWholeType(c.type)) {
            if (!whole)
                fail(QStringLiteral("Filtro inválido: o campo %1 só aceita números inteiros, não %2")
                         .arg(c.name, describe(t)), m_expr);
            const bool small = c.type == ColType::SmallInt;
            const qint64 low = small ? -32768 : std::numeric_limits<qint32>::min();
            const qint64 high = small ? 32767 : std::numeric_limits<qint32>::max();
            if (!ok || integral < low || integral > high)
                outOfRange(QStringLiteral("%1 a %2").arg(low).arg(high));
            return QVariant(integral);
        }
        // Whole values for other numeric columns must lie within plus or minus 2^53, where every
        // integer is exact as a double. 9007199254740993 is refused; 12345678901234567890.5 is not
        // whole, so it is accepted and rounded.
        constexpr qint64 exact = qint64(1) << 53;
        if (whole && (!ok || integral > exact || integral < -exact))
            outOfRange(QStringLiteral("até 9007199254740992 sem arredondar"));
        // The double check also catches forms the regex let through but conversion refuses.
        const double v = text.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            fail(QStringLiteral("Número inválido no filtro: %1").arg(describe(t)), m_expr);
        return QVariant(v);
    }

    QVariant date(const Token &t, const QString &text) const
    {
        // Accepts day/month/year with a four-digit year, or ISO year-month-day. QDate rejects
        // impossible dates such as 31/02/2024.
        static const QRegularExpression br(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
        static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
        QDate d;
        if (const auto m = br.match(text); m.hasMatch())
            d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        else if (const auto m2 = iso.match(text); m2.hasMatch())
            d = QDate(m2.captured(1).toInt(), m2.captured(2).toInt(), m2.captured(3).toInt());
        // An empty QDate from text matching neither form lands here too.
        if (!d.isValid() || d.year() < 1)
            fail(QStringLiteral("Data inválida no filtro: %1").arg(describe(t)), m_expr);
        return QVariant(d);
    }

    QVariant time(const Token &t, const QString &text) const
    {
        // Accepts hours and minutes, with optional seconds. A single-digit hour is allowed, and
        // QTime rejects values such as 24:00 or 10:60.
        static const QRegularExpression form(QStringLiteral("^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?$"));
        QTime tm;
        if (const auto m = form.match(text); m.hasMatch())
            tm = QTime(m.captured(1).toInt(), m.captured(2).toInt(),
                       m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
        if (!tm.isValid())
            fail(QStringLiteral("Hora inválida no filtro: %1").arg(describe(t)), m_expr);
        return QVariant(tm);
    }

    const QString &m_expr;
    const TableDef &m_table;
    QList<Token> m_tokens;
    // Index of the next token to read in m_tokens.
    qsizetype m_pos = 0;
    // Current nesting of parentheses and not-runs, checked against MaxDepth by enter().
    int m_depth = 0;
    // Values in the same left-to-right order as the '?' placeholders in the SQL, because
    // compareWithValue appends one exactly when it writes one.
    QList<BoundValue> m_binds;
};

} // namespace

// Builds a fresh Translator for each call, so no parsing state is shared between expressions.
SqlCondition translateFilter(const QString &expression, const TableDef &table)
{
    return Translator(expression, table).run();
}

} // namespace tvx::store
