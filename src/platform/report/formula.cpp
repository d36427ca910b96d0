#include "platform/report/formula.h"

#include "platform/report/textformat.h"

#include <QList>
#include <QSet>
#include <cmath>
#include <vector>

namespace tallyhost::report {

namespace formula_detail {

enum class Kind {
    Constant, Column, Named, Unary, Binary, If, Call, Aggregate, Special
};

enum class Op {
    Neg, Not, Add, Sub, Mul, Div, Mod, Pow, Join, Eq, Ne, Lt, Le, Gt, Ge, And, Or
};

enum class Special { PageNumber, TotalPageCount, PrintDate, PrintTime, RecordNumber };

struct Node {
    Kind kind = Kind::Constant;
    QVariant constant;
    QString name; // column, formula or function name (lower case for functions)
    Op op = Op::Add;
    Special special = Special::PageNumber;
    FormulaEnvironment::AggregateCall aggregate;
    std::vector<std::unique_ptr<Node>> args;
};

} // namespace formula_detail

using namespace formula_detail;

namespace {

enum class Tok { End, Number, String, Field, Ident, Sym };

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

    Token next()
    {
        skipSpace();
        Token t;
        t.pos = int(m_pos);
        if (m_pos >= m_text.size())
            return t;
        const QChar c = m_text.at(m_pos);
        if (c.isDigit() || (c == QLatin1Char('.') && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1).isDigit())) {
            qsizetype end = m_pos;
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
            t.text = m_text.mid(m_pos, end - m_pos).toLower();
            m_pos = end;
            return t;
        }
        static const char *const twoChar[] = {"<>", "<=", ">=", "==", "!="};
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

struct ParseFlags {
    bool totalPages = false;
    bool pageNumber = false;
};

class Parser {
public:
    Parser(const QString &text, ParseFlags &flags) : m_lexer(text), m_flags(flags) { advance(); }

    std::unique_ptr<Node> parseAll()
    {
        auto node = expression();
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
                if (++d > 200)
                    throw ParseError{QStringLiteral("formula nested too deeply")};
            }
            ~Depth() { --d; }
        } depth(m_depth);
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
            if (f.startsWith(QLatin1Char('@')) || f.startsWith(QLatin1Char('?')) || f.startsWith(QLatin1Char('#'))) {
                n->kind = Kind::Named;
                n->name = f.mid(1).trimmed();
            } else {
                n->kind = Kind::Column;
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
                n->constant = QStringLiteral("\n");
                return n;
            }
            if (word == QLatin1String("pagenumber")) return withOptionalParens(special(Special::PageNumber));
            if (word == QLatin1String("totalpagecount")) return withOptionalParens(special(Special::TotalPageCount));
            if (word == QLatin1String("printdate") || word == QLatin1String("currentdate")) return withOptionalParens(special(Special::PrintDate));
            if (word == QLatin1String("printtime") || word == QLatin1String("currenttime")) return withOptionalParens(special(Special::PrintTime));
            if (word == QLatin1String("recordnumber")) return withOptionalParens(special(Special::RecordNumber));
            if (!isSym("("))
                throw ParseError{QStringLiteral("unknown word \"%1\"").arg(word)};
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
            return call(word, std::move(args));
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

    std::unique_ptr<Node> call(const QString &word, std::vector<std::unique_ptr<Node>> args)
    {
        struct AggName { const char *name; FormulaEnvironment::Aggregate op; bool running; bool conditional; };
        static const AggName aggs[] = {
            {"sum", FormulaEnvironment::Aggregate::Sum, false, false},
            {"count", FormulaEnvironment::Aggregate::Count, false, false},
            {"distinctcount", FormulaEnvironment::Aggregate::DistinctCount, false, false},
            {"average", FormulaEnvironment::Aggregate::Average, false, false},
            {"avg", FormulaEnvironment::Aggregate::Average, false, false},
            {"minimum", FormulaEnvironment::Aggregate::Minimum, false, false},
            {"maximum", FormulaEnvironment::Aggregate::Maximum, false, false},
            {"sumif", FormulaEnvironment::Aggregate::Sum, false, true},
            {"countif", FormulaEnvironment::Aggregate::Count, false, true},
            {"runningsum", FormulaEnvironment::Aggregate::Sum, true, false},
            {"runningcount", FormulaEnvironment::Aggregate::Count, true, false},
            {"runningdistinctcount", FormulaEnvironment::Aggregate::DistinctCount, true, false},
        };
        for (const AggName &a : aggs) {
            if (word != QLatin1String(a.name))
                continue;
            const size_t need = a.conditional ? 2 : 1;
            if (args.size() < need || args.size() > need + 1)
                throw ParseError{QStringLiteral("%1 takes %2 or %3 arguments").arg(word).arg(need).arg(need + 1)};
            auto n = std::make_unique<Node>();
            n->kind = Kind::Aggregate;
            n->aggregate.op = a.op;
            n->aggregate.running = a.running;
            if (args.size() == need + 1) {
                const Node *scope = args.back().get();
                if (scope->kind == Kind::Constant && scope->constant.typeId() == QMetaType::Double)
                    n->aggregate.groupLevel = int(scope->constant.toDouble());
                else if (scope->kind == Kind::Column)
                    n->aggregate.groupColumn = scope->name;
                else
                    throw ParseError{QStringLiteral("the group of %1 is a group number or a {ado.column}").arg(word)};
                args.pop_back();
            }
            n->args = std::move(args);
            n->aggregate.value = n->args.at(0).get();
            if (a.conditional)
                n->aggregate.condition = n->args.at(1).get();
            return n;
        }
        struct Fn { const char *name; int min; int max; };
        static const Fn fns[] = {
            {"isnull", 1, 1}, {"totext", 1, 4}, {"cstr", 1, 4}, {"tonumber", 1, 1}, {"val", 1, 1},
            {"cdbl", 1, 1}, {"trim", 1, 1}, {"ltrim", 1, 1}, {"rtrim", 1, 1}, {"ucase", 1, 1},
            {"uppercase", 1, 1}, {"lcase", 1, 1}, {"lowercase", 1, 1}, {"left", 2, 2}, {"right", 2, 2},
            {"mid", 2, 3}, {"len", 1, 1}, {"length", 1, 1}, {"round", 1, 2}, {"truncate", 1, 2},
            {"abs", 1, 1}, {"replace", 3, 3}, {"instr", 2, 2}, {"iif", 3, 3}, {"year", 1, 1},
            {"month", 1, 1}, {"day", 1, 1}, {"monthname", 1, 2}, {"dayname", 1, 1}, {"space", 1, 1},
            {"replicatestring", 2, 2}, {"chr", 1, 1}, {"chrw", 1, 1}, {"date", 3, 3}, {"propercase", 1, 1},
            {"isnumeric", 1, 1}, {"dayofweek", 1, 1}, {"remainder", 2, 2},
        };
        for (const Fn &f : fns) {
            if (word != QLatin1String(f.name))
                continue;
            if (int(args.size()) < f.min || int(args.size()) > f.max)
                throw ParseError{QStringLiteral("%1 takes %2 to %3 arguments").arg(word).arg(f.min).arg(f.max)};
            auto n = std::make_unique<Node>();
            n->kind = Kind::Call;
            n->name = word;
            n->args = std::move(args);
            return n;
        }
        throw ParseError{QStringLiteral("unknown function \"%1\"").arg(word)};
    }

    Lexer m_lexer;
    Token m_tok;
    ParseFlags &m_flags;
    int m_depth = 0;
};

// ---- evaluation ----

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

QDateTime asDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (isTextType(v))
        return QDateTime::fromString(v.toString(), Qt::ISODate);
    return QDateTime();
}

int compare(const QVariant &a, const QVariant &b, bool *ok)
{
    *ok = true;
    double x = 0, y = 0;
    if (isNumberType(a) || isNumberType(b)) {
        if (asNumber(a, &x) && asNumber(b, &y))
            return x < y ? -1 : (x > y ? 1 : 0);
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

QVariant callFunction(const Node *n, const FormulaEnvironment &env);

QVariant eval(const Node *n, const FormulaEnvironment &env)
{
    switch (n->kind) {
    case Kind::Constant:
        return n->constant;
    case Kind::Column: {
        bool missing = false;
        const QVariant v = env.column(n->name, &missing);
        return missing ? QVariant() : v;
    }
    case Kind::Named:
        return env.namedFormula(n->name);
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
        return env.aggregate(n->aggregate);
    case Kind::If: {
        if (formulaTruth(eval(n->args.at(0).get(), env)))
            return eval(n->args.at(1).get(), env);
        if (n->args.size() > 2)
            return eval(n->args.at(2).get(), env);
        return QVariant();
    }
    case Kind::Unary: {
        const QVariant v = eval(n->args.at(0).get(), env);
        if (n->op == Op::Not)
            return v.isNull() ? QVariant() : QVariant(!formulaTruth(v));
        double d = 0;
        return asNumber(v, &d) ? QVariant(-d) : QVariant();
    }
    case Kind::Binary:
        break;
    case Kind::Call:
        return callFunction(n, env);
    }

    // Binary operators. "and" and "or" look at their right side only when they must.
    if (n->op == Op::And) {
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
        if (isTextType(a) || isTextType(b)) {
            // A text joined with a null counts the null as empty.
            return asText(a) + asText(b);
        }
        if (a.isNull() || b.isNull())
            return QVariant();
        if (isDateType(a) && isNumberType(b)) {
            const QDateTime dt = asDateTime(a).addSecs(qint64(std::llround(b.toDouble() * 86400)));
            return a.typeId() == QMetaType::QDate ? QVariant(dt.date()) : QVariant(dt);
        }
        double x = 0, y = 0;
        if (asNumber(a, &x) && asNumber(b, &y))
            return x + y;
        return QVariant();
    }
    case Op::Sub: {
        if (a.isNull() || b.isNull())
            return QVariant();
        if (isDateType(a) && isDateType(b))
            return double(asDateTime(b).secsTo(asDateTime(a))) / 86400.0;
        if (isDateType(a) && isNumberType(b)) {
            const QDateTime dt = asDateTime(a).addSecs(-qint64(std::llround(b.toDouble() * 86400)));
            return a.typeId() == QMetaType::QDate ? QVariant(dt.date()) : QVariant(dt);
        }
        double x = 0, y = 0;
        if (asNumber(a, &x) && asNumber(b, &y))
            return x - y;
        return QVariant();
    }
    case Op::Mul: case Op::Div: case Op::Mod: case Op::Pow: {
        double x = 0, y = 0;
        if (!asNumber(a, &x) || !asNumber(b, &y))
            return QVariant();
        if (n->op == Op::Mul) return x * y;
        if (n->op == Op::Pow) return std::pow(x, y);
        if (y == 0) return QVariant(); // no crash on a zero divisor: the result is null
        if (n->op == Op::Div) return x / y;
        return std::fmod(x, y);
    }
    case Op::Eq: case Op::Ne: case Op::Lt: case Op::Le: case Op::Gt: case Op::Ge: {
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

QString textOf(const Node *n, const FormulaEnvironment &env, int i)
{
    return asText(eval(n->args.at(size_t(i)).get(), env));
}

bool numberOf(const Node *n, const FormulaEnvironment &env, int i, double *out)
{
    return asNumber(eval(n->args.at(size_t(i)).get(), env), out);
}

QVariant callFunction(const Node *n, const FormulaEnvironment &env)
{
    const QString &f = n->name;
    const int argc = int(n->args.size());
    if (f == QLatin1String("isnull")) {
        const QVariant v = eval(n->args.at(0).get(), env);
        return v.isNull();
    }
    if (f == QLatin1String("iif"))
        return formulaTruth(eval(n->args.at(0).get(), env)) ? eval(n->args.at(1).get(), env)
                                                            : eval(n->args.at(2).get(), env);
    if (f == QLatin1String("totext") || f == QLatin1String("cstr")) {
        const QVariant v = eval(n->args.at(0).get(), env);
        if (v.isNull())
            return QString();
        if (argc == 1)
            return isNumberType(v) ? textformat::number(v.toDouble(), QStringLiteral("#,##0.00")) : asText(v);
        const QVariant how = eval(n->args.at(1).get(), env);
        if (isNumberType(v)) {
            QString pattern;
            if (isNumberType(how)) {
                const int decimals = qBound(0, int(how.toDouble()), 10);
                pattern = QStringLiteral("#,##0") + (decimals ? QStringLiteral(".") + QString(decimals, QLatin1Char('0')) : QString());
            } else {
                pattern = asText(how);
            }
            QString out = textformat::number(v.toDouble(), pattern);
            if (argc >= 3) { // the thousands separator the caller asks for ("" for none)
                const QString sep = textOf(n, env, 2);
                out.replace(QLatin1Char(','), QChar(0xE000));
                if (argc >= 4)
                    out.replace(QLatin1Char('.'), textOf(n, env, 3));
                out.replace(QChar(0xE000), sep);
            }
            return out;
        }
        if (isDateType(v) || isTextType(v)) {
            const QDateTime dt = asDateTime(v);
            if (dt.isValid() && !isTextType(how))
                return asText(v);
            if (dt.isValid())
                return textformat::dateTime(dt, asText(how));
        }
        return asText(v);
    }
    if (f == QLatin1String("tonumber") || f == QLatin1String("val") || f == QLatin1String("cdbl")) {
        double d = 0;
        const QVariant v = eval(n->args.at(0).get(), env);
        if (v.isNull())
            return QVariant();
        if (asNumber(v, &d))
            return d;
        return f == QLatin1String("val") ? QVariant(0.0) : QVariant();
    }
    if (f == QLatin1String("isnumeric")) {
        double d = 0;
        return asNumber(eval(n->args.at(0).get(), env), &d);
    }
    if (f == QLatin1String("trim")) return textOf(n, env, 0).trimmed();
    if (f == QLatin1String("ltrim")) {
        QString s = textOf(n, env, 0);
        qsizetype i = 0;
        while (i < s.size() && s.at(i).isSpace()) ++i;
        return s.mid(i);
    }
    if (f == QLatin1String("rtrim")) {
        QString s = textOf(n, env, 0);
        while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
        return s;
    }
    if (f == QLatin1String("ucase") || f == QLatin1String("uppercase")) return textOf(n, env, 0).toUpper();
    if (f == QLatin1String("lcase") || f == QLatin1String("lowercase")) return textOf(n, env, 0).toLower();
    if (f == QLatin1String("propercase")) {
        QString s = textOf(n, env, 0).toLower();
        bool start = true;
        for (QChar &c : s) {
            if (start && c.isLetter()) c = c.toUpper();
            start = !c.isLetterOrNumber();
        }
        return s;
    }
    if (f == QLatin1String("len") || f == QLatin1String("length")) return double(textOf(n, env, 0).size());
    if (f == QLatin1String("left") || f == QLatin1String("right")) {
        double k = 0;
        if (!numberOf(n, env, 1, &k)) return QVariant();
        const QString s = textOf(n, env, 0);
        const qsizetype count = qBound<qsizetype>(0, qsizetype(k), s.size());
        return f == QLatin1String("left") ? s.left(count) : s.right(count);
    }
    if (f == QLatin1String("mid")) {
        double start = 1, count = -1;
        if (!numberOf(n, env, 1, &start)) return QVariant();
        if (argc > 2 && !numberOf(n, env, 2, &count)) return QVariant();
        const QString s = textOf(n, env, 0);
        const qsizetype from = qMax<qsizetype>(0, qsizetype(start) - 1);
        if (from >= s.size()) return QString();
        return argc > 2 ? s.mid(from, qMax<qsizetype>(0, qsizetype(count))) : s.mid(from);
    }
    if (f == QLatin1String("replace")) return textOf(n, env, 0).replace(textOf(n, env, 1), textOf(n, env, 2));
    if (f == QLatin1String("instr")) return double(textOf(n, env, 0).indexOf(textOf(n, env, 1)) + 1);
    if (f == QLatin1String("space")) {
        double k = 0;
        if (!numberOf(n, env, 0, &k)) return QVariant();
        return QString(qBound(0, int(k), 10000), QLatin1Char(' '));
    }
    if (f == QLatin1String("replicatestring")) {
        double k = 0;
        if (!numberOf(n, env, 1, &k)) return QVariant();
        return textOf(n, env, 0).repeated(qBound(0, int(k), 10000));
    }
    if (f == QLatin1String("chr") || f == QLatin1String("chrw")) {
        double k = 0;
        if (!numberOf(n, env, 0, &k) || k < 0 || k > 0xFFFF) return QVariant();
        return QString(QChar(ushort(k)));
    }
    if (f == QLatin1String("round") || f == QLatin1String("truncate")) {
        double x = 0, places = 0;
        if (!numberOf(n, env, 0, &x)) return QVariant();
        if (argc > 1 && !numberOf(n, env, 1, &places)) return QVariant();
        const double scale = std::pow(10.0, qBound(-10, int(places), 10));
        return f == QLatin1String("round") ? std::round(x * scale) / scale : std::trunc(x * scale) / scale;
    }
    if (f == QLatin1String("abs")) {
        double x = 0;
        return numberOf(n, env, 0, &x) ? QVariant(std::fabs(x)) : QVariant();
    }
    if (f == QLatin1String("remainder")) {
        double x = 0, y = 0;
        if (!numberOf(n, env, 0, &x) || !numberOf(n, env, 1, &y) || y == 0) return QVariant();
        return std::fmod(x, y);
    }
    if (f == QLatin1String("year") || f == QLatin1String("month") || f == QLatin1String("day")
        || f == QLatin1String("dayofweek") || f == QLatin1String("dayname")) {
        const QDateTime dt = asDateTime(eval(n->args.at(0).get(), env));
        if (!dt.isValid()) return QVariant();
        if (f == QLatin1String("year")) return double(dt.date().year());
        if (f == QLatin1String("month")) return double(dt.date().month());
        if (f == QLatin1String("day")) return double(dt.date().day());
        if (f == QLatin1String("dayofweek")) return double(dt.date().dayOfWeek() % 7 + 1); // Sunday = 1
        return formats::dayName(dt.date().dayOfWeek());
    }
    if (f == QLatin1String("monthname")) {
        double m = 0;
        if (!numberOf(n, env, 0, &m)) return QVariant();
        const bool shortName = argc > 1 && formulaTruth(eval(n->args.at(1).get(), env));
        return shortName ? formats::shortMonthName(int(m)) : formats::monthName(int(m));
    }
    if (f == QLatin1String("date")) {
        double y = 0, m = 0, d = 0;
        if (!numberOf(n, env, 0, &y) || !numberOf(n, env, 1, &m) || !numberOf(n, env, 2, &d)) return QVariant();
        const QDate made{int(y), int(m), int(d)};
        return made.isValid() ? QVariant(made) : QVariant();
    }
    return QVariant();
}

} // namespace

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
        if (text.size() > 20000)
            throw ParseError{QStringLiteral("formula longer than 20000 characters")};
        Parser parser(text, flags);
        f.m_root = parser.parseAll();
    } catch (const ParseError &e) {
        if (error)
            *error = e.reason;
        return Formula();
    }
    f.m_usesTotalPages = flags.totalPages;
    f.m_usesPageNumber = flags.pageNumber;
    return f;
}

QString Formula::plainColumn() const
{
    return m_root && m_root->kind == Kind::Column ? m_root->name : QString();
}

QVariant Formula::evaluate(const FormulaEnvironment &env) const
{
    return m_root ? eval(m_root.get(), env) : QVariant();
}

QVariant Formula::evaluateNode(const Node *node, const FormulaEnvironment &env)
{
    return node ? eval(node, env) : QVariant();
}

} // namespace tallyhost::report
