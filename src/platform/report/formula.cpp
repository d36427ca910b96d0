/*
 * Turns formula text into a tree of nodes and computes such trees against an environment that
 * supplies columns, parameters, named formulas and page values. Parser pulls one token at a time
 * from Lexer, builds the tree by recursive descent and notes in ParseFlags what the text refers
 * to. A ParseError thrown on the way is caught in Formula::parse, which then returns an empty
 * Formula. eval walks a finished tree and gives a null QVariant for what cannot be computed. The
 * function table serves both the parser, which looks names up in it, and the listings at the end.
 */
#include "platform/report/formula_p.h"

#include "platform/report/exactnumbers_p.h"
#include "platform/report/textformat.h"
#include "platform/wallclock.h"

#include <QList>
#include <QSet>
#include <cmath>

namespace tallyhost::report {

using namespace formula_detail;

namespace {

enum class Tok { End, Number, String, Field, Ident, Sym };

// The text comes without its quotes or braces, and number counts for Tok::Number alone. pos is
// zero-based, so messages add 1 to it.
struct Token {
    Tok type = Tok::End;
    QString text;
    double number = 0;
    int pos = 0;
};

class ParseError {
public:
    QString reason;
};

class Lexer {
public:
    explicit Lexer(const QString &text) : m_text(text) {}

    // At the end of the text this returns an End token, and does so again on each further call, so
    // the parser may look ahead without checking.
    Token next()
    {
        skipSpace();
        Token t;
        t.pos = int(m_pos);
        if (m_pos >= m_text.size())
            return t;
        const QChar c = m_text.at(m_pos);
        // A sign is never part of a number: -5 comes out as a symbol and a number, and
        // Parser::unary joins them. There is no exponent form either, so 1e5 reads as 1 followed
        // by the word e5.
        if (c.isDigit() || (c == QLatin1Char('.') && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1).isDigit())) {
            qsizetype end = m_pos;
            // Takes the whole run of digits and points, so that 1.2.3 fails as one bad number
            // instead of splitting into 1.2 and .3.
            while (end < m_text.size() && (m_text.at(end).isDigit() || m_text.at(end) == QLatin1Char('.')))
                ++end;
            bool ok = false;
            t.number = m_text.mid(m_pos, end - m_pos).toDouble(&ok);
            if (!ok)
                throw ParseError{QStringLiteral("bad number at %1").arg(m_pos + 1)};
            t.type = Tok::Number;
            m_pos = end;
            return t;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            QString s;
            qsizetype i = m_pos + 1;
            for (;;) {
                if (i >= m_text.size())
                    throw ParseError{QStringLiteral("text not closed (from %1)").arg(m_pos + 1)};
                if (m_text.at(i) == c) {
                    // Only the quote that opened the text needs doubling: "a""b" gives a"b, while
                    // a single quote inside double quotes stands as it is.
                    if (i + 1 < m_text.size() && m_text.at(i + 1) == c) { // doubled quote
                        s += c;
                        i += 2;
                        continue;
                    }
                    break;
                }
                s += m_text.at(i++);
            }
            t.type = Tok::String;
            t.text = s;
            m_pos = i + 1;
            return t;
        }
        if (c == QLatin1Char('{')) {
            // The field ends at the first closing brace, so a name cannot contain one. Its letter
            // case is kept here, unlike that of words.
            const qsizetype end = m_text.indexOf(QLatin1Char('}'), m_pos);
            if (end < 0)
                throw ParseError{QStringLiteral("\"{\" not closed (from %1)").arg(m_pos + 1)};
            t.type = Tok::Field;
            t.text = m_text.mid(m_pos + 1, end - m_pos - 1).trimmed();
            m_pos = end + 1;
            return t;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype end = m_pos;
            while (end < m_text.size() && (m_text.at(end).isLetterOrNumber() || m_text.at(end) == QLatin1Char('_')))
                ++end;
            t.type = Tok::Ident;
            // Lowering words here is what makes keywords and function names case-insensitive;
            // isWord must therefore be given lower-case text.
            t.text = m_text.mid(m_pos, end - m_pos).toLower();
            m_pos = end;
            return t;
        }
        static const char *const twoChar[] = {"<>", "<=", ">=", "==", "!="};
        // Must run before the single characters, or <= would come out as < and then =. A lone !
        // matches neither list and ends in the error below.
        for (const char *op : twoChar) {
            if (m_text.mid(m_pos, 2) == QLatin1String(op)) {
                t.type = Tok::Sym;
                t.text = QLatin1String(op);
                m_pos += 2;
                return t;
            }
        }
        if (QStringLiteral("+-*/^&=<>(),%").contains(c)) {
            t.type = Tok::Sym;
            t.text = c;
            ++m_pos;
            return t;
        }
        throw ParseError{QStringLiteral("unexpected \"%1\" at %2").arg(c).arg(m_pos + 1)};
    }

private:
    void skipSpace()
    {
        for (;;) {
            while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
                ++m_pos;
            // A comment may be followed by more blanks or another comment, hence the loop. As this
            // runs before each token, two slashes never reach the parser as divisions; inside a
            // quoted text they stay text.
            if (m_text.mid(m_pos, 2) == QLatin1String("//")) {
                while (m_pos < m_text.size() && m_text.at(m_pos) != QLatin1Char('\n'))
                    ++m_pos;
                continue;
            }
            return;
        }
    }

    QString m_text;
    qsizetype m_pos = 0;
};

// Filled while parsing, so it covers the whole text, including branches that an evaluation may
// never take. The sets keep a name used twice, or in different case, as one entry.
struct ParseFlags {
    bool totalPages = false;
    bool pageNumber = false;
    QSet<QString> references; // {@name}, lower case
    QSet<QString> parameters; // {?name}, lower case
};

class Parser {
public:
    // Reads the first token at once, so construction itself can throw a ParseError and belongs
    // inside the try block. The flags are held by reference and must outlive the parser.
    Parser(const QString &text, ParseFlags &flags) : m_lexer(text), m_flags(flags) { advance(); }

    std::unique_ptr<Node> parseAll()
    {
        auto node = expression();
        // The grammar stops at the first token it cannot use: in "1 2" it returns after the 1, and
        // without this test the rest would be dropped silently.
        if (m_tok.type != Tok::End)
            throw ParseError{QStringLiteral("unexpected \"%1\" at %2").arg(describe(m_tok)).arg(m_tok.pos + 1)};
        return node;
    }

private:
    static QString describe(const Token &t)
    {
        switch (t.type) {
        case Tok::Number: return QString::number(t.number);
        case Tok::String: return QLatin1Char('"') + t.text + QLatin1Char('"');
        case Tok::Field: return QLatin1Char('{') + t.text + QLatin1Char('}');
        case Tok::End: return QStringLiteral("end");
        default: return t.text;
        }
    }

    void advance() { m_tok = m_lexer.next(); }
    bool isSym(const char *s) const { return m_tok.type == Tok::Sym && m_tok.text == QLatin1String(s); }
    bool isWord(const char *s) const { return m_tok.type == Tok::Ident && m_tok.text == QLatin1String(s); }
    void expectSym(const char *s)
    {
        if (!isSym(s))
            throw ParseError{QStringLiteral("\"%1\" expected at %2, found %3").arg(QLatin1String(s)).arg(m_tok.pos + 1).arg(describe(m_tok))};
        advance();
    }
    void expectWord(const char *s)
    {
        if (!isWord(s))
            throw ParseError{QStringLiteral("\"%1\" expected at %2, found %3").arg(QLatin1String(s)).arg(m_tok.pos + 1).arg(describe(m_tok))};
        advance();
    }

    // The left operand goes to args 0 and the right to args 1; eval relies on that order for
    // subtraction, division and the short cut of "and" and "or".
    static std::unique_ptr<Node> binary(Op op, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->kind = Kind::Binary;
        n->op = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    std::unique_ptr<Node> expression()
    {
        // Nesting is bounded so no formula can exhaust the stack.
        struct Depth {
            int &d;
            explicit Depth(int &depth) : d(depth)
            {
                // If this throws, the destructor does not run and the counter stays raised. That
                // does no harm, as the parser is given up after any ParseError.
                if (++d > 200)
                    throw ParseError{QStringLiteral("formula nested too deeply")};
            }
            ~Depth() { --d; }
        } depth(m_depth);
        // Condition and branches are full expressions, so an else belongs to the nearest open if,
        // and its branch takes in all that follows: "if a then 1 else 2 + 3" gives 5 when a is
        // false. Without an else the node has two args, which eval tells by their number.
        if (isWord("if")) {
            advance();
            auto n = std::make_unique<Node>();
            n->kind = Kind::If;
            n->args.push_back(expression());
            expectWord("then");
            n->args.push_back(expression());
            if (isWord("else")) {
                advance();
                n->args.push_back(expression());
            }
            return n;
        }
        return orExpr();
    }

    // From here down each level takes its operands from the next tighter one, so the chain of
    // calls is the precedence: or, and, not, comparison, &, + and -, then * / % mod, then signs
    // and ^. The loops fold to the left, so 10 - 4 - 3 is (10 - 4) - 3 = 3.
    std::unique_ptr<Node> orExpr()
    {
        auto left = andExpr();
        while (isWord("or")) {
            advance();
            left = binary(Op::Or, std::move(left), andExpr());
        }
        return left;
    }

    std::unique_ptr<Node> andExpr()
    {
        auto left = notExpr();
        while (isWord("and")) {
            advance();
            left = binary(Op::And, std::move(left), notExpr());
        }
        return left;
    }

    std::unique_ptr<Node> notExpr()
    {
        if (isWord("not")) {
            advance();
            // A run of "not not not" recurses here without passing through expression(), so it has
            // to count its own depth.
            if (++m_depth > 200)
                throw ParseError{QStringLiteral("formula nested too deeply")};
            auto n = std::make_unique<Node>();
            n->kind = Kind::Unary;
            n->op = Op::Not;
            n->args.push_back(notExpr());
            --m_depth;
            return n;
        }
        return comparison();
    }

    // Comparisons chain to the left like the other operators: 1 < x < 5 compares the outcome of 1
    // < x with 5 and is no range test.
    std::unique_ptr<Node> comparison()
    {
        auto left = joinExpr();
        for (;;) {
            Op op;
            if (isSym("=") || isSym("==")) op = Op::Eq;
            else if (isSym("<>") || isSym("!=")) op = Op::Ne;
            else if (isSym("<")) op = Op::Lt;
            else if (isSym("<=")) op = Op::Le;
            else if (isSym(">")) op = Op::Gt;
            else if (isSym(">=")) op = Op::Ge;
            else return left;
            advance();
            left = binary(op, std::move(left), joinExpr());
        }
    }

    // Joining binds looser than adding, so "a" & 1 + 2 joins the text with the sum 3.
    std::unique_ptr<Node> joinExpr()
    {
        auto left = additive();
        while (isSym("&")) {
            advance();
            left = binary(Op::Join, std::move(left), additive());
        }
        return left;
    }

    std::unique_ptr<Node> additive()
    {
        auto left = term();
        for (;;) {
            if (isSym("+")) { advance(); left = binary(Op::Add, std::move(left), term()); }
            else if (isSym("-")) { advance(); left = binary(Op::Sub, std::move(left), term()); }
            else return left;
        }
    }

    std::unique_ptr<Node> term()
    {
        auto left = unary();
        for (;;) {
            if (isSym("*")) { advance(); left = binary(Op::Mul, std::move(left), unary()); }
            else if (isSym("/")) { advance(); left = binary(Op::Div, std::move(left), unary()); }
            else if (isSym("%") || isWord("mod")) { advance(); left = binary(Op::Mod, std::move(left), unary()); }
            else return left;
        }
    }

    // The sign is taken before the power, so -2^2 is -(2^2) = -4. The exponent is parsed by
    // unary() again, which allows 2^-1 = 0.5 and groups to the right: 2^3^2 is 2^9 = 512.
    std::unique_ptr<Node> unary()
    {
        if (isSym("-")) {
            advance();
            if (++m_depth > 200)
                throw ParseError{QStringLiteral("formula nested too deeply")};
            auto n = std::make_unique<Node>();
            n->kind = Kind::Unary;
            n->op = Op::Neg;
            n->args.push_back(unary());
            --m_depth;
            return n;
        }
        // A plus sign leaves no node behind, so its operand keeps its type, text included.
        if (isSym("+")) {
            advance();
            if (++m_depth > 200)
                throw ParseError{QStringLiteral("formula nested too deeply")};
            auto n = unary();
            --m_depth;
            return n;
        }
        auto base = primary();
        if (isSym("^")) {
            advance();
            return binary(Op::Pow, std::move(base), unary());
        }
        return base;
    }

    std::unique_ptr<Node> special(Special s)
    {
        auto n = std::make_unique<Node>();
        n->kind = Kind::Special;
        n->special = s;
        // Noted while parsing, so that usesTotalPages can be known without evaluating the formula.
        if (s == Special::TotalPageCount)
            m_flags.totalPages = true;
        if (s == Special::PageNumber)
            m_flags.pageNumber = true;
        return n;
    }

    std::unique_ptr<Node> primary()
    {
        auto n = std::make_unique<Node>();
        switch (m_tok.type) {
        case Tok::Number:
            n->constant = m_tok.number;
            advance();
            return n;
        case Tok::String:
            n->constant = m_tok.text;
            advance();
            return n;
        case Tok::Field: {
            const QString f = m_tok.text;
            advance();
            // The # sigil is folded into @, so eval asks namedFormula for both and their names
            // share the one set of references. The node keeps the name as written; only the sets
            // hold it in lower case.
            if (f.startsWith(QLatin1Char('@')) || f.startsWith(QLatin1Char('?')) || f.startsWith(QLatin1Char('#'))) {
                n->kind = Kind::Named;
                n->sigil = f.startsWith(QLatin1Char('?')) ? '?' : '@';
                n->name = f.mid(1).trimmed();
                if (!n->name.isEmpty())
                    (n->sigil == '?' ? m_flags.parameters : m_flags.references).insert(n->name.toLower());
            } else {
                n->kind = Kind::Column;
                // Cuts at the first point only: {ado.amount} names the column amount, {a.b.c}
                // names b.c, and a name without a point is taken whole.
                const qsizetype dot = f.indexOf(QLatin1Char('.'));
                n->name = (dot < 0 ? f : f.mid(dot + 1)).trimmed();
            }
            if (n->name.isEmpty())
                throw ParseError{QStringLiteral("empty field name")};
            return n;
        }
        case Tok::Sym:
            if (isSym("(")) {
                advance();
                auto inner = expression();
                expectSym(")");
                return inner;
            }
            break;
        case Tok::Ident: {
            const QString word = m_tok.text;
            advance();
            if (word == QLatin1String("true") || word == QLatin1String("false")) {
                n->constant = word == QLatin1String("true");
                return n;
            }
            if (word == QLatin1String("crlf")) {
                // Despite its name, the word gives a single line feed without a carriage return.
                n->constant = QStringLiteral("\n");
                return n;
            }
            // Looked up before the parenthesis is tested, because words of type Word may stand
            // without one. Any other name needs it, so a function written bare is reported as an
            // unknown word.
            const FunctionSpec *spec = findFunction(word);
            if (spec && spec->type == FunctionSpec::Type::Word)
                return withOptionalParens(special(spec->word));
            if (!isSym("("))
                throw ParseError{QStringLiteral("unknown word \"%1\"").arg(word)};
            if (!spec)
                throw ParseError{QStringLiteral("unknown function \"%1\"").arg(word)};
            advance();
            std::vector<std::unique_ptr<Node>> args;
            if (!isSym(")")) {
                for (;;) {
                    args.push_back(expression());
                    if (isSym(",")) {
                        advance();
                        continue;
                    }
                    break;
                }
            }
            expectSym(")");
            return call(*spec, std::move(args));
        }
        default:
            break;
        }
        throw ParseError{QStringLiteral("unexpected %1 at %2").arg(describe(m_tok)).arg(m_tok.pos + 1)};
    }

    std::unique_ptr<Node> withOptionalParens(std::unique_ptr<Node> n)
    {
        if (isSym("(")) {
            advance();
            expectSym(")");
        }
        return n;
    }

    // The wording follows the range: one count, two neighbouring counts ("2 or 3"), or a wider
    // span ("1 to 4").
    static QString arity(const FunctionSpec &f)
    {
        if (f.minArgs == f.maxArgs)
            return QStringLiteral("%1 takes %2 argument%3").arg(QLatin1String(f.name)).arg(f.minArgs).arg(f.minArgs == 1 ? "" : "s");
        if (f.maxArgs == f.minArgs + 1)
            return QStringLiteral("%1 takes %2 or %3 arguments").arg(QLatin1String(f.name)).arg(f.minArgs).arg(f.maxArgs);
        return QStringLiteral("%1 takes %2 to %3 arguments").arg(QLatin1String(f.name)).arg(f.minArgs).arg(f.maxArgs);
    }

    std::unique_ptr<Node> call(const FunctionSpec &spec, std::vector<std::unique_ptr<Node>> args)
    {
        if (int(args.size()) < spec.minArgs || int(args.size()) > spec.maxArgs)
            throw ParseError{arity(spec)};
        auto n = std::make_unique<Node>();
        // The node keeps a pointer to the table entry, so the function table must stay in place as
        // long as any parsed formula lives.
        n->function = &spec;
        n->name = QLatin1String(spec.name);
        if (spec.type == FunctionSpec::Type::Function) {
            n->kind = Kind::Call;
            n->args = std::move(args);
            return n;
        }
        // A summary: the value (and the condition) per row, over the report or a group.
        n->kind = Kind::Aggregate;
        n->aggregate.op = spec.aggregate;
        n->aggregate.running = spec.running;
        // The last argument is the group only when the call has maxArgs of them; with fewer, the
        // group fields stay as they are. For a table entry with a minimum of 1 and a maximum of 2,
        // one argument is the value alone and two are value and group.
        if (int(args.size()) == spec.maxArgs) {
            const Node *scope = args.back().get();
            // Only a literal number passes: a negative one is a Unary node and is refused below. A
            // fraction is cut off, so 2.7 means level 2.
            if (scope->kind == Kind::Constant && scope->constant.typeId() == QMetaType::Double)
                n->aggregate.groupLevel = int(scope->constant.toDouble());
            else if (scope->kind == Kind::Column)
                n->aggregate.groupColumn = scope->name;
            else
                throw ParseError{QStringLiteral("the group of %1 is a group number or a {ado.column}").arg(QLatin1String(spec.name))};
            args.pop_back();
        }
        n->args = std::move(args);
        // These point at nodes owned by n->args. Moving the parent keeps them valid, but args must
        // not be replaced afterwards. A conditional entry in the table needs at least two
        // arguments besides the group, since at() throws an exception that Formula::parse does not
        // catch.
        n->aggregate.value = n->args.at(0).get();
        if (spec.conditional)
            n->aggregate.condition = n->args.at(1).get();
        return n;
    }

    Lexer m_lexer;
    Token m_tok;
    ParseFlags &m_flags;
    // One budget shared by expression(), notExpr() and signs in unary(), so mixing these kinds of
    // nesting does not add up to more than 200.
    int m_depth = 0;
};

} // namespace

// ---- evaluation ----

namespace formula_detail {

// Bool is left out on purpose of the callers: compare and formulaTruth each have a branch of their
// own for it.
bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isDateType(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

bool isTextType(const QVariant &v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
}

QString asText(const QVariant &v)
{
    return textformat::defaultText(v);
}

bool asNumber(const QVariant &v, double *out)
{
    return textformat::toNumber(v, out);
}

// Dates and times count and compare as the wall clock reads them (platform/wallclock.h).
QDateTime asDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? wallclock::at(v.toDate()) : QDateTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().isValid() ? wallclock::of(v.toDateTime()) : QDateTime();
    // Text counts as a date only in ISO form, such as 2024-05-01. Anything else gives an invalid
    // QDateTime, so callers comparing values must test isValid().
    if (isTextType(v)) {
        const QDateTime parsed = QDateTime::fromString(v.toString(), Qt::ISODate);
        return parsed.isValid() ? wallclock::of(parsed) : parsed;
    }
    return QDateTime();
}

namespace {

// Tries number, date, truth value and text in that order, and one number or date is enough to try
// its kind on both sides. So 10 against the text "9" compares as numbers, whereas two texts "10"
// and "9" compare as text, where "10" comes first. When a conversion fails it falls through to
// text, which is case-sensitive.
int compare(const QVariant &a, const QVariant &b, bool *ok)
{
    *ok = true;
    double x = 0, y = 0;
    if (isNumberType(a) || isNumberType(b)) {
        if (asNumber(a, &x) && asNumber(b, &y))
            return exact::compare(x, y);
    }
    if (isDateType(a) || isDateType(b)) {
        const QDateTime p = asDateTime(a), q = asDateTime(b);
        if (p.isValid() && q.isValid())
            return p < q ? -1 : (p > q ? 1 : 0);
    }
    if (a.typeId() == QMetaType::Bool && b.typeId() == QMetaType::Bool)
        return int(a.toBool()) - int(b.toBool());
    const QString s = asText(a), t = asText(b);
    const int c = s.compare(t);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

QVariant eval(const Node *n, const FormulaEnvironment &env)
{
    switch (n->kind) {
    case Kind::Constant:
        return n->constant;
    case Kind::Column: {
        // A column the environment lacks reads as null, the same as an empty value, so the formula
        // goes on.
        bool missing = false;
        const QVariant v = env.column(n->name, &missing);
        return missing ? QVariant() : v;
    }
    case Kind::Named:
        return n->sigil == '?' ? env.parameter(n->name) : env.namedFormula(n->name);
    case Kind::Special:
        switch (n->special) {
        case Special::PageNumber: return double(env.pageNumber());
        case Special::TotalPageCount: return env.totalPageCount();
        case Special::PrintDate: return env.printDateTime().date();
        case Special::PrintTime: return env.printDateTime().time();
        case Special::RecordNumber: return double(env.recordNumber());
        }
        return QVariant();
    case Kind::Aggregate:
        // Nothing is computed here: the environment gets the description with its value and
        // condition still as trees, to be evaluated per row.
        return env.aggregate(n->aggregate);
    case Kind::If: {
        // Only the chosen branch is evaluated. A null condition counts as false, and without an
        // else the result is null.
        if (formulaTruth(eval(n->args.at(0).get(), env)))
            return eval(n->args.at(1).get(), env);
        if (n->args.size() > 2)
            return eval(n->args.at(2).get(), env);
        return QVariant();
    }
    case Kind::Unary: {
        const QVariant v = eval(n->args.at(0).get(), env);
        // The negation of null stays null, so with a null x neither "x = 1" nor "not (x = 1)"
        // holds as a condition.
        if (n->op == Op::Not)
            return v.isNull() ? QVariant() : QVariant(!formulaTruth(v));
        double d = 0;
        return asNumber(v, &d) ? QVariant(-d) : QVariant();
    }
    case Kind::Binary:
        break;
    case Kind::Call:
        // The function gets the node rather than values, so evaluating the arguments is left to
        // it.
        return n->function->evaluate(*n, env);
    }

    // Binary operators. "and" and "or" look at their right side only when they must.
    if (n->op == Op::And) {
        // Both operators give a plain true or false, so a null operand ends here as false: "not (x
        // = 1 and true)" is true for a null x.
        if (!formulaTruth(eval(n->args.at(0).get(), env)))
            return false;
        return formulaTruth(eval(n->args.at(1).get(), env));
    }
    if (n->op == Op::Or) {
        if (formulaTruth(eval(n->args.at(0).get(), env)))
            return true;
        return formulaTruth(eval(n->args.at(1).get(), env));
    }
    const QVariant a = eval(n->args.at(0).get(), env);
    const QVariant b = eval(n->args.at(1).get(), env);
    switch (n->op) {
    case Op::Join:
        return asText(a) + asText(b);
    case Op::Add: {
        // Must come before the null test, or a label plus an empty column would vanish. One text
        // operand is enough to join, so "5" + 3 is a join and not 8.
        if (isTextType(a) || isTextType(b)) {
            // A text joined with a null counts the null as empty.
            return asText(a) + asText(b);
        }
        if (a.isNull() || b.isNull())
            return QVariant();
        // The number counts days, rounded to whole seconds: 0.5 adds 43200. A plain date stays a
        // plain date, so adding 1.5 moves it by one day and drops the half.
        if (isDateType(a) && isNumberType(b)) {
            const QDateTime dt = asDateTime(a).addSecs(qint64(std::llround(b.toDouble() * 86400)));
            return a.typeId() == QMetaType::QDate ? QVariant(dt.date()) : QVariant(dt);
        }
        double x = 0, y = 0;
        if (asNumber(a, &x) && asNumber(b, &y))
            return exact::sum(x, y);
        return QVariant();
    }
    case Op::Sub: {
        if (a.isNull() || b.isNull())
            return QVariant();
        // The difference is in days with a fraction, positive when the left side is later: 18:00
        // less 06:00 of the same day is 43200 / 86400 = 0.5.
        if (isDateType(a) && isDateType(b))
            return double(asDateTime(b).secsTo(asDateTime(a))) / 86400.0;
        if (isDateType(a) && isNumberType(b)) {
            const QDateTime dt = asDateTime(a).addSecs(-qint64(std::llround(b.toDouble() * 86400)));
            return a.typeId() == QMetaType::QDate ? QVariant(dt.date()) : QVariant(dt);
        }
        double x = 0, y = 0;
        if (asNumber(a, &x) && asNumber(b, &y))
            return exact::difference(x, y);
        return QVariant();
    }
    case Op::Mul: case Op::Div: case Op::Mod: case Op::Pow: {
        double x = 0, y = 0;
        if (!asNumber(a, &x) || !asNumber(b, &y))
            return QVariant();
        // Only the product goes through decimals; power, quotient and remainder are computed on
        // the doubles. The remainder takes the sign of the left side: -7 mod 3 is -1.
        if (n->op == Op::Mul) return exact::product(x, y);
        if (n->op == Op::Pow) return std::pow(x, y);
        if (y == 0) return QVariant(); // no crash on a zero divisor: the result is null
        if (n->op == Op::Div) return x / y;
        return std::fmod(x, y);
    }
    case Op::Eq: case Op::Ne: case Op::Lt: case Op::Le: case Op::Gt: case Op::Ge: {
        // Any comparison with null is null, <> included, so "x <> 5" does not hold for a null x.
        if (a.isNull() || b.isNull())
            return QVariant();
        bool ok = false;
        const int c = compare(a, b, &ok);
        switch (n->op) {
        case Op::Eq: return c == 0;
        case Op::Ne: return c != 0;
        case Op::Lt: return c < 0;
        case Op::Le: return c <= 0;
        case Op::Gt: return c > 0;
        default: return c >= 0;
        }
    }
    default:
        return QVariant();
    }
}

} // namespace formula_detail

// Decides every condition: null is false, a number is true unless 0, and a text is true when it
// says "true" in any case or reads as a number other than 0. Other values, such as dates, count as
// true by being there.
bool formulaTruth(const QVariant &value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    double d = 0;
    if (isNumberType(value))
        return value.toDouble() != 0;
    if (isTextType(value)) {
        const QString s = value.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        return asNumber(value, &d) && d != 0;
    }
    return value.isValid();
}

Formula Formula::parse(const QString &text, QString *error)
{
    Formula f;
    f.m_text = text;
    ParseFlags flags;
    try {
        if (text.trimmed().isEmpty())
            throw ParseError{QStringLiteral("empty formula")};
        // Measured on the text as given, blanks and comments included, before any token is read.
        if (text.size() > 20000)
            throw ParseError{QStringLiteral("formula longer than 20000 characters")};
        Parser parser(text, flags);
        f.m_root = parser.parseAll();
    } catch (const ParseError &e) {
        if (error)
            *error = e.reason;
        // Returns a fresh Formula instead of the half-filled f, so a failed parse has no root and
        // evaluates to null. On success *error is left untouched.
        return Formula();
    }
    f.m_usesTotalPages = flags.totalPages;
    f.m_usesPageNumber = flags.pageNumber;
    // The names come from a set, so their order is not that of the text and must not be relied on.
    f.m_references = QStringList(flags.references.begin(), flags.references.end());
    f.m_parameters = QStringList(flags.parameters.begin(), flags.parameters.end());
    return f;
}

// Answers only when the whole formula is one column. Parentheses and a leading plus leave no node,
// so ({ado.amount}) still counts as plain.
QString Formula::plainColumn() const
{
    return m_root && m_root->kind == Kind::Column ? m_root->name : QString();
}

QVariant Formula::evaluate(const FormulaEnvironment &env) const
{
    return m_root ? eval(m_root.get(), env) : QVariant();
}

QList<FormulaFunction> formulaFunctions()
{
    QList<FormulaFunction> out;
    for (const FunctionSpec &f : functionTable())
        out << FormulaFunction{QLatin1String(f.name), QLatin1String(f.arguments), QLatin1String(f.summary),
                               f.aliasOf ? QLatin1String(f.aliasOf) : QString()};
    return out;
}

QString formulaFunctionsMarkdown()
{
    QString out = QStringLiteral("| function | gives |\n|---|---|\n");
    const QList<FormulaFunction> all = formulaFunctions();
    for (const FormulaFunction &f : all) {
        // An alias gets no row of its own; the inner loop adds it to the row of the function whose
        // name equals its aliasOf exactly.
        if (!f.aliasOf.isEmpty())
            continue;
        QString names = QStringLiteral("`%1%2`").arg(f.name, f.arguments);
        for (const FormulaFunction &alias : all)
            if (alias.aliasOf == f.name)
                names += QStringLiteral(", `%1`").arg(alias.name);
        out += QStringLiteral("| %1 | %2 |\n").arg(names, f.summary);
    }
    return out;
}

// Evaluates part of a tree, such as the value or condition an aggregate points to; a null pointer
// gives null.
QVariant Formula::evaluateNode(const Node *node, const FormulaEnvironment &env)
{
    return node ? eval(node, env) : QVariant();
}

} // namespace tallyhost::report
