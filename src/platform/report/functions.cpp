// The functions of the report formula language: one table, read by the parser (names and the
// number of arguments), by the evaluator (each row's function) and by the documentation
// (formulaFunctions(), printed into docs/report-designs.md by `tallyhost-render --functions`).
#include "platform/report/formula_p.h"

#include "platform/decimaltext.h"
#include "platform/formats.h"
#include "platform/numberwords.h"
#include "platform/report/textformat.h"

#include <QHash>
#include <cmath>

namespace tallyhost::report::formula_detail {

namespace {

using Aggregate = FormulaEnvironment::Aggregate;

// Arguments are evaluated when a function asks for them, not before the call, so a function
// decides which ones run at all. Reading the same argument twice evaluates it twice, which is why
// the functions below keep a value they need again in a local.
QVariant arg(const Node &n, const FormulaEnvironment &env, int i)
{
    return eval(n.args.at(size_t(i)).get(), env);
}

// The argument as the language turns any value into text, so the text functions accept numbers and
// dates as well as texts.
QString textArg(const Node &n, const FormulaEnvironment &env, int i)
{
    return asText(arg(n, env, i));
}

// False when the argument can't be read as a number. Most callers turn that into a null result
// instead of computing with a made-up 0.
bool numberArg(const Node &n, const FormulaEnvironment &env, int i, double *out)
{
    return asNumber(arg(n, env, i), out);
}

// The number of arguments actually written in the formula. Functions with optional arguments must
// ask this before they read one, because at() throws when the index is past the end.
int argCount(const Node &n)
{
    return int(n.args.size());
}

// ---- values and tests ----

QVariant fnIsNull(const Node &n, const FormulaEnvironment &env)
{
    return arg(n, env, 0).isNull();
}

// Only the chosen branch is evaluated, since arg() works on demand. In iif(x = 0, 0, 1 / x) the
// division is not touched when x is 0.
QVariant fnIif(const Node &n, const FormulaEnvironment &env)
{
    return formulaTruth(arg(n, env, 0)) ? arg(n, env, 1) : arg(n, env, 2);
}

QVariant fnIsNumeric(const Node &n, const FormulaEnvironment &env)
{
    double d = 0;
    return asNumber(arg(n, env, 0), &d);
}

// ---- conversions ----

QVariant fnToText(const Node &n, const FormulaEnvironment &env)
{
    // Read once and passed through the cases below: null, a single argument, a number with a
    // pattern, then a date or a text that reads as one.
    const QVariant v = arg(n, env, 0);
    // A null becomes an empty text here, not a null, so joining the result to other text needs no
    // test for null.
    if (v.isNull())
        return QString();
    // Without a second argument a number gets thousands groups and two decimals, and anything else
    // its default text.
    if (argCount(n) == 1)
        return isNumberType(v) ? formats::number(v.toDouble(), QStringLiteral("#,##0.00")) : asText(v);
    const QVariant how = arg(n, env, 1);
    if (isNumberType(v)) {
        QString pattern;
        if (isNumberType(how)) {
            // A number as the second argument means decimals: 3 builds the pattern "#,##0.000" and
            // 0 builds "#,##0" without a point. Fractions are cut, and the count is held between 0
            // and 10.
            const int decimals = qBound(0, int(how.toDouble()), 10);
            pattern = QStringLiteral("#,##0") + (decimals ? QStringLiteral(".") + QString(decimals, QLatin1Char('0')) : QString());
        } else {
            pattern = asText(how);
        }
        QString out = formats::number(v.toDouble(), pattern);
        // The third and fourth arguments replace the separators in the finished text, so they also
        // apply to commas and points that the caller's own pattern put there.
        if (argCount(n) >= 3) { // the thousands separator the caller asks for ("" for none)
            const QString sep = textArg(n, env, 2);
            // The commas are parked on a private-use character while the points are replaced. With
            // "." for thousands and "," for the point, 1,234.50 becomes 1.234,50; replacing one
            // directly after the other would mix the new symbols with the old ones.
            out.replace(QLatin1Char(','), QChar(0xE000));
            if (argCount(n) >= 4)
                out.replace(QLatin1Char('.'), textArg(n, env, 3));
            out.replace(QChar(0xE000), sep);
        }
        return out;
    }
    // A text is tried as a date too, so a column that delivers its dates as texts can still be
    // given a date pattern.
    if (isDateType(v) || isTextType(v)) {
        // A valid date is formatted only when the second argument is a text. With any other kind
        // of argument it keeps its default text, and a text that is no date falls through to the
        // last line unchanged.
        const QDateTime dt = asDateTime(v);
        if (dt.isValid() && !isTextType(how))
            return asText(v);
        if (dt.isValid())
            return textformat::dateTime(dt, asText(how));
    }
    return asText(v);
}

// Shared by tonumber and val, which differ only in what an unreadable value gives: for "abc"
// tonumber returns null and val returns 0.
QVariant toNumberOr(const Node &n, const FormulaEnvironment &env, const QVariant &otherwise)
{
    double d = 0;
    const QVariant v = arg(n, env, 0);
    // Null is answered before the conversion, so val(null) stays null and does not turn into the 0
    // meant for unreadable texts.
    if (v.isNull())
        return QVariant();
    if (asNumber(v, &d))
        return d;
    return otherwise;
}

QVariant fnToNumber(const Node &n, const FormulaEnvironment &env)
{
    return toNumberOr(n, env, QVariant());
}

QVariant fnVal(const Node &n, const FormulaEnvironment &env)
{
    return toNumberOr(n, env, 0.0);
}

// ---- texts ----

QVariant fnTrim(const Node &n, const FormulaEnvironment &env)
{
    return textArg(n, env, 0).trimmed();
}

// Counts the leading blanks first and cuts once. A text made of blanks alone ends with i at its
// size and gives an empty text.
QVariant fnLTrim(const Node &n, const FormulaEnvironment &env)
{
    const QString s = textArg(n, env, 0);
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return s.mid(i);
}

QVariant fnRTrim(const Node &n, const FormulaEnvironment &env)
{
    QString s = textArg(n, env, 0);
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

QVariant fnUpper(const Node &n, const FormulaEnvironment &env)
{
    return textArg(n, env, 0).toUpper();
}

QVariant fnLower(const Node &n, const FormulaEnvironment &env)
{
    return textArg(n, env, 0).toLower();
}

// Everything is made small first, then a letter is raised when it follows a character that is
// neither letter nor digit. "pt. ABC-def 3rd" becomes "Pt. Abc-Def 3rd": the digit ends the start
// of the word, so the r stays small.
QVariant fnProperCase(const Node &n, const FormulaEnvironment &env)
{
    QString s = textArg(n, env, 0).toLower();
    bool start = true;
    for (QChar &c : s) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = !c.isLetterOrNumber();
    }
    return s;
}

// Returned as a double, like the other numeric results of this table. The size counts UTF-16
// units, so a character outside the basic plane counts as two.
QVariant fnLen(const Node &n, const FormulaEnvironment &env)
{
    return double(textArg(n, env, 0).size());
}

// The count is cut to a whole number and held between 0 and the length: left("abc", 10) gives
// "abc" and a negative count gives an empty text. A count that is no number gives null.
QVariant leftOrRight(const Node &n, const FormulaEnvironment &env, bool left)
{
    double k = 0;
    if (!numberArg(n, env, 1, &k))
        return QVariant();
    const QString s = textArg(n, env, 0);
    const qsizetype count = qBound<qsizetype>(0, qsizetype(k), s.size());
    return left ? s.left(count) : s.right(count);
}

QVariant fnLeft(const Node &n, const FormulaEnvironment &env)
{
    return leftOrRight(n, env, true);
}

QVariant fnRight(const Node &n, const FormulaEnvironment &env)
{
    return leftOrRight(n, env, false);
}

// Positions are 1-based: mid("abcdef", 3, 2) starts at index 2 and gives "cd". A start of 0 or
// less reads from the first character, and a start past the end gives an empty text, not null.
QVariant fnMid(const Node &n, const FormulaEnvironment &env)
{
    double start = 1, count = -1;
    if (!numberArg(n, env, 1, &start))
        return QVariant();
    if (argCount(n) > 2 && !numberArg(n, env, 2, &count))
        return QVariant();
    const QString s = textArg(n, env, 0);
    const qsizetype from = qMax<qsizetype>(0, qsizetype(start) - 1);
    if (from >= s.size())
        return QString();
    // QString::mid takes a negative length as "up to the end", so a negative count is raised to 0
    // and gives an empty text instead of the whole rest.
    return argCount(n) > 2 ? s.mid(from, qMax<qsizetype>(0, qsizetype(count))) : s.mid(from);
}

// The search respects case, and the inserted text is not searched again.
QVariant fnReplace(const Node &n, const FormulaEnvironment &env)
{
    return textArg(n, env, 0).replace(textArg(n, env, 1), textArg(n, env, 2));
}

// indexOf gives -1 when nothing is found, so adding 1 yields both the 1-based position and the 0
// for "not there". instr("abcabc", "c") is 3. Case matters.
QVariant fnInStr(const Node &n, const FormulaEnvironment &env)
{
    return double(textArg(n, env, 0).indexOf(textArg(n, env, 1)) + 1);
}

// A negative count gives an empty text and a large one stops at 10000, so a wrong value in a row
// cannot ask for an enormous text.
QVariant fnSpace(const Node &n, const FormulaEnvironment &env)
{
    double k = 0;
    if (!numberArg(n, env, 0, &k))
        return QVariant();
    return QString(qBound(0, int(k), 10000), QLatin1Char(' '));
}

// The limit of 10000 is on the copies, not on the characters: a text of five characters can still
// grow to 50000.
QVariant fnReplicate(const Node &n, const FormulaEnvironment &env)
{
    double k = 0;
    if (!numberArg(n, env, 1, &k))
        return QVariant();
    return textArg(n, env, 0).repeated(qBound(0, int(k), 10000));
}

// Makes a single UTF-16 unit, hence the upper bound of 0xFFFF; a code outside the range gives
// null. chr(65) is "A".
QVariant fnChr(const Node &n, const FormulaEnvironment &env)
{
    double k = 0;
    if (!numberArg(n, env, 0, &k) || k < 0 || k > 0xFFFF)
        return QVariant();
    return QString(QChar(ushort(k)));
}

// ---- numbers ----

// round(x[, places]) and its siblings: on the decimal digits the value prints with, so 1.005 is a
// half. Negative places round to tens, hundreds, ...
QVariant rounded(const Node &n, const FormulaEnvironment &env, decimaltext::Rounding rounding)
{
    // Both arguments must be numbers when they are given; a missing second one leaves places at 0.
    // The kind of rounding comes from the caller, so round, roundhalfeven and truncate share these
    // checks.
    double x = 0, places = 0;
    if (!numberArg(n, env, 0, &x))
        return QVariant();
    if (argCount(n) > 1 && !numberArg(n, env, 1, &places))
        return QVariant();
    const int p = qBound(-15, int(places), 15);
    if (p >= 0)
        return decimaltext::rounded(x, p, rounding);
    // Negative places are handled by scaling down, rounding to a whole number and scaling back.
    // round(1250, -2) works on 12.5 and gives 1300, while roundhalfeven goes to 12 and gives 1200.
    const double scale = std::pow(10.0, -p);
    return decimaltext::rounded(x / scale, 0, rounding) * scale;
}

QVariant fnRound(const Node &n, const FormulaEnvironment &env)
{
    return rounded(n, env, decimaltext::Rounding::HalfAwayFromZero);
}

QVariant fnRoundHalfEven(const Node &n, const FormulaEnvironment &env)
{
    return rounded(n, env, decimaltext::Rounding::HalfToEven);
}

QVariant fnTruncate(const Node &n, const FormulaEnvironment &env)
{
    return rounded(n, env, decimaltext::Rounding::TowardZero);
}

QVariant fnAbs(const Node &n, const FormulaEnvironment &env)
{
    double x = 0;
    return numberArg(n, env, 0, &x) ? QVariant(std::fabs(x)) : QVariant();
}

// The result takes the sign of x, as fmod does: remainder(-7, 3) is -1. Division by zero gives
// null, not NaN.
QVariant fnRemainder(const Node &n, const FormulaEnvironment &env)
{
    double x = 0, y = 0;
    if (!numberArg(n, env, 0, &x) || !numberArg(n, env, 1, &y) || y == 0)
        return QVariant();
    return std::fmod(x, y);
}

// ---- amounts in words ----

// The amount of a words function: a number, or nothing to spell (null, a text that is no number).
bool amountArg(const Node &n, const FormulaEnvironment &env, double *out)
{
    const QVariant v = arg(n, env, 0);
    // Infinity and NaN are refused as well, so the spellers get nothing but finite amounts.
    return !v.isNull() && asNumber(v, out) && std::isfinite(*out);
}

// Without an amount the three words functions give null, not an empty text, which lets framed()
// tell a missing amount from an amount that has no words.
QVariant fnTerbilang(const Node &n, const FormulaEnvironment &env)
{
    double x = 0;
    return amountArg(n, env, &x) ? QVariant(numberwords::amountInWords(x, numberwords::WordsRounding::WholeHalfEven)) : QVariant();
}

QVariant fnTerbilangKoma(const Node &n, const FormulaEnvironment &env)
{
    double x = 0;
    return amountArg(n, env, &x) ? QVariant(numberwords::amountInWords(x, numberwords::WordsRounding::KeepFraction)) : QVariant();
}

QVariant fnTerbilangRupiah(const Node &n, const FormulaEnvironment &env)
{
    double x = 0;
    return amountArg(n, env, &x) ? QVariant(numberwords::amountInRupiahWords(x)) : QVariant();
}

// Null passes through, so a record without an amount prints no empty frame. An empty text is a
// value and does get framed.
QVariant fnFramed(const Node &n, const FormulaEnvironment &env)
{
    const QVariant words = arg(n, env, 0);
    return words.isNull() ? QVariant() : QVariant(numberwords::framed(asText(words)));
}

// ---- dates ----

QVariant datePart(const Node &n, const FormulaEnvironment &env, int (*part)(const QDate &))
{
    // Takes the part as a plain function pointer, so the callers below can pass lambdas as long as
    // these capture nothing. A value that is no date gives null.
    const QDateTime dt = asDateTime(arg(n, env, 0));
    return dt.isValid() ? QVariant(double(part(dt.date()))) : QVariant();
}

QVariant fnYear(const Node &n, const FormulaEnvironment &env)
{
    return datePart(n, env, [](const QDate &d) { return d.year(); });
}

QVariant fnMonth(const Node &n, const FormulaEnvironment &env)
{
    return datePart(n, env, [](const QDate &d) { return d.month(); });
}

QVariant fnDay(const Node &n, const FormulaEnvironment &env)
{
    return datePart(n, env, [](const QDate &d) { return d.day(); });
}

QVariant fnDayOfWeek(const Node &n, const FormulaEnvironment &env)
{
    // QDate counts Monday as 1 and Sunday as 7. The remainder turns Sunday into 0, and adding 1
    // gives Sunday 1, Monday 2 and Saturday 7.
    return datePart(n, env, [](const QDate &d) { return d.dayOfWeek() % 7 + 1; }); // Sunday = 1
}

QVariant fnDayName(const Node &n, const FormulaEnvironment &env)
{
    const QDateTime dt = asDateTime(arg(n, env, 0));
    return dt.isValid() ? QVariant(formats::dayName(dt.date())) : QVariant();
}

// Expects the number of a month, as month() returns it, and cuts a fraction. The second argument
// is judged by formulaTruth, so 1 asks for the short name just as true does.
QVariant fnMonthName(const Node &n, const FormulaEnvironment &env)
{
    double m = 0;
    if (!numberArg(n, env, 0, &m))
        return QVariant();
    const bool shortName = argCount(n) > 1 && formulaTruth(arg(n, env, 1));
    return shortName ? formats::shortMonthName(int(m)) : formats::monthName(int(m));
}

// The parts are cut to whole numbers and must form a real day: date(2023, 2, 29) gives null and
// does not roll over to March.
QVariant fnDate(const Node &n, const FormulaEnvironment &env)
{
    double y = 0, m = 0, d = 0;
    if (!numberArg(n, env, 0, &y) || !numberArg(n, env, 1, &m) || !numberArg(n, env, 2, &d))
        return QVariant();
    const QDate made{int(y), int(m), int(d)};
    return made.isValid() ? QVariant(made) : QVariant();
}

// Fills a row for an ordinary function. The row keeps the bare pointers it is given, so names and
// descriptions have to be string literals or live as long as the table.
FunctionSpec function(const char *name, int minArgs, int maxArgs, const char *arguments, const char *summary,
                      Evaluator evaluate, const char *aliasOf = nullptr)
{
    FunctionSpec f{name};
    f.minArgs = minArgs;
    f.maxArgs = maxArgs;
    f.arguments = arguments;
    f.summary = summary;
    f.evaluate = evaluate;
    f.aliasOf = aliasOf;
    return f;
}

// A summary takes its value (and a condition), then optionally the group: a number or a {ado.column}.
FunctionSpec summary(const char *name, Aggregate op, bool running, bool conditional, const char *arguments,
                     const char *text, const char *aliasOf = nullptr)
{
    FunctionSpec f{name, FunctionSpec::Type::Aggregate};
    // The optional group adds one to the maximum: sum takes 1 or 2 arguments and sumif 2 or 3.
    f.minArgs = conditional ? 2 : 1;
    f.maxArgs = f.minArgs + 1;
    f.arguments = arguments;
    f.summary = text;
    f.aggregate = op;
    f.running = running;
    f.conditional = conditional;
    f.aliasOf = aliasOf;
    return f;
}

// A word keeps the default of zero arguments and has no evaluate function; its value is chosen by
// the Special stored in the row.
FunctionSpec word(const char *name, Special special, const char *text, const char *aliasOf = nullptr)
{
    FunctionSpec f{name, FunctionSpec::Type::Word};
    f.summary = text;
    f.word = special;
    f.aliasOf = aliasOf;
    return f;
}

// The order of the rows is the order of the documentation. Names must be lower case, because
// findFunction() compares them exactly. An alias is looked up as a row of its own and aliasOf is
// not followed there, so it has to repeat the evaluator, aggregate or word and the argument counts
// of the function it names.
std::vector<FunctionSpec> makeTable()
{
    return {
        function("isnull", 1, 1, "(x)", "true when x is null", fnIsNull),
        function("iif", 3, 3, "(test, a, b)", "a when the test is true, else b", fnIif),
        function("isnumeric", 1, 1, "(x)", "true when x is a number or a text holding a numeral", fnIsNumeric),
        function("totext", 1, 4, "(x[, how[, thousands[, point]]])",
                 "x as text: a number with two decimals, by a number of decimals or by a pattern "
                 "(\"#,##0.00\"; the thousands and point symbols may be replaced), a date by a pattern "
                 "(\"dd MMMM yyyy\")", fnToText),
        function("cstr", 1, 4, "(x[, how[, thousands[, point]]])", "", fnToText, "totext"),
        function("tonumber", 1, 1, "(x)", "x as a number; null when it is none", fnToNumber),
        function("cdbl", 1, 1, "(x)", "", fnToNumber, "tonumber"),
        function("val", 1, 1, "(x)", "x as a number; 0 when it is none", fnVal),
        function("trim", 1, 1, "(text)", "without blanks at either end", fnTrim),
        function("ltrim", 1, 1, "(text)", "without blanks at the start", fnLTrim),
        function("rtrim", 1, 1, "(text)", "without blanks at the end", fnRTrim),
        function("ucase", 1, 1, "(text)", "in capitals", fnUpper),
        function("uppercase", 1, 1, "(text)", "", fnUpper, "ucase"),
        function("lcase", 1, 1, "(text)", "in small letters", fnLower),
        function("lowercase", 1, 1, "(text)", "", fnLower, "lcase"),
        function("propercase", 1, 1, "(text)", "each word with a capital", fnProperCase),
        function("left", 2, 2, "(text, count)", "the first count characters", fnLeft),
        function("right", 2, 2, "(text, count)", "the last count characters", fnRight),
        function("mid", 2, 3, "(text, start[, count])", "the characters from start (1 is the first)", fnMid),
        function("len", 1, 1, "(text)", "the number of characters", fnLen),
        function("length", 1, 1, "(text)", "", fnLen, "len"),
        function("replace", 3, 3, "(text, find, with)", "every find replaced", fnReplace),
        function("instr", 2, 2, "(text, find)", "where find starts (1 is the first); 0 when it is not there", fnInStr),
        function("space", 1, 1, "(count)", "count blanks", fnSpace),
        function("replicatestring", 2, 2, "(text, count)", "the text count times", fnReplicate),
        function("chr", 1, 1, "(code)", "the character of a code", fnChr),
        function("chrw", 1, 1, "(code)", "", fnChr, "chr"),
        function("round", 1, 2, "(x[, places])",
                 "rounded to places decimals (default 0), a half away from zero, on the digits the value prints with",
                 fnRound),
        function("roundhalfeven", 1, 2, "(x[, places])",
                 "rounded to places decimals, a value exactly halfway going to the even neighbour", fnRoundHalfEven),
        function("truncate", 1, 2, "(x[, places])", "cut to places decimals", fnTruncate),
        function("abs", 1, 1, "(x)", "without its sign", fnAbs),
        function("remainder", 2, 2, "(x, y)", "what is left of x after dividing by y", fnRemainder),
        function("terbilang", 1, 1, "(amount)",
                 "the amount in words, rounded to whole rupiah (a half to the even neighbour), upper case, "
                 "ending \"RUPIAH\"; \"NOL  RUPIAH\" for 0, \"\" for a negative amount", fnTerbilang),
        function("terbilangkoma", 1, 1, "(amount)",
                 "the same, rounded to two decimals (a half to the even neighbour) and the fraction read after \"KOMA\"", fnTerbilangKoma),
        function("terbilangrupiah", 1, 1, "(amount)",
                 "the amount in words by the whole-rupiah speller: rounded half to even, \"NILAI TERLALU BESAR\" "
                 "from 10^15 up", fnTerbilangRupiah),
        function("framed", 1, 1, "(text)", "\"# \" + text + \" #\", as the documents frame their words (a negative amount's words, \"\", give \"#  #\"); null stays null",
                 fnFramed),
        function("year", 1, 1, "(date)", "the year", fnYear),
        function("month", 1, 1, "(date)", "the month, 1 to 12", fnMonth),
        function("day", 1, 1, "(date)", "the day of the month", fnDay),
        function("dayofweek", 1, 1, "(date)", "1 (Sunday) to 7 (Saturday)", fnDayOfWeek),
        function("dayname", 1, 1, "(date)", "the Indonesian day name (\"Senin\")", fnDayName),
        function("monthname", 1, 2, "(month[, short])", "the Indonesian month name (\"Agustus\"; short: \"Agu\")",
                 fnMonthName),
        function("date", 3, 3, "(year, month, day)", "a date; null when there is no such day", fnDate),
        summary("sum", Aggregate::Sum, false, false, "(x[, group])", "the sum over the report or a group"),
        summary("count", Aggregate::Count, false, false, "(x[, group])", "the number of values that are not null"),
        summary("distinctcount", Aggregate::DistinctCount, false, false, "(x[, group])", "the number of different values"),
        summary("average", Aggregate::Average, false, false, "(x[, group])", "the mean"),
        summary("avg", Aggregate::Average, false, false, "(x[, group])", "", "average"),
        summary("minimum", Aggregate::Minimum, false, false, "(x[, group])", "the least value"),
        summary("maximum", Aggregate::Maximum, false, false, "(x[, group])", "the greatest value"),
        summary("sumif", Aggregate::Sum, false, true, "(x, condition[, group])", "the sum over the rows where the condition holds"),
        summary("countif", Aggregate::Count, false, true, "(x, condition[, group])", "the count over the rows where the condition holds"),
        summary("runningsum", Aggregate::Sum, true, false, "(x[, group])", "the sum up to the current record"),
        summary("runningcount", Aggregate::Count, true, false, "(x[, group])", "the count up to the current record"),
        summary("runningdistinctcount", Aggregate::DistinctCount, true, false, "(x[, group])",
                "the number of different values up to the current record"),
        word("pagenumber", Special::PageNumber, "the number of the page being made"),
        word("totalpagecount", Special::TotalPageCount,
             "the number of pages of the report, a number like any other (the report is laid out again when a design uses it)"),
        word("printdate", Special::PrintDate, "the date of the print"),
        word("currentdate", Special::PrintDate, "", "printdate"),
        word("printtime", Special::PrintTime, "the time of the print"),
        word("currenttime", Special::PrintTime, "", "printtime"),
        word("recordnumber", Special::RecordNumber, "the number of the current record, 1 for the first"),
    };
}

} // namespace

// Built on first use and not changed afterwards. findFunction() hands out pointers to these rows
// and parsed nodes keep such pointers, so the vector must not be altered or rebuilt later.
const std::vector<FunctionSpec> &functionTable()
{
    static const std::vector<FunctionSpec> table = makeTable();
    return table;
}

// The caller passes the name in lower case; a name not in the table gives null through the hash's
// default value. If two rows had the same name, the later one would replace the earlier in this
// index.
const FunctionSpec *findFunction(const QString &name)
{
    static const QHash<QString, const FunctionSpec *> index = [] {
        QHash<QString, const FunctionSpec *> out;
        for (const FunctionSpec &f : functionTable())
            out.insert(QLatin1String(f.name), &f);
        return out;
    }();
    return index.value(name);
}

} // namespace tallyhost::report::formula_detail
