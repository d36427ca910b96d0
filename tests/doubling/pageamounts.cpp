/*
 * Reads amounts back out of printed text so that the two ways a page writes them can be compared.
 * One reader takes a figure in digits; the other takes an amount in Indonesian words, splits it at
 * KOMA and adds each part up word by word from a fixed vocabulary. Both give nothing for a text in
 * another form, and the last function rounds the figure before it sets the two side by side.
 */
#include "pageamounts.h"

#include "platform/decimaltext.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace tallyhost::test::pageamounts {

std::optional<Decimal> figure(const QString &text)
{
    // The whole text, or what follows ": " or "Rp.": "RW 03", "Hal. 1 / 1" and "08:30" hold no figure.
    static const QRegularExpression grouped(QStringLiteral("^(?:.*(?::\\s|Rp\\.?)\\s*)?(-?)(\\d{1,3}(?:,\\d{3})*)(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch m = grouped.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // The grouping commas go before the conversion: "Rp. 12,345.66" reaches Decimal as "12345.66"
    // and "-1,500" as "-1500".
    QString numeral = m.captured(1) + m.captured(2).remove(u',');
    if (m.hasCaptured(3) && !m.captured(3).isEmpty())
        numeral += u'.' + m.captured(3);
    return Decimal::fromText(numeral);
}

namespace {

// How a word of the speller counts: a digit, a number of its own, a unit that multiplies the digit
// before it, or a group that closes the number said so far.
enum class Kind { Digit, Number, Teens, Tens, Hundreds, Group, Point, Currency };
struct Word {
    Kind kind;
    qint64 value;
};

// SEPULUH, SEBELAS and SERATUS carry their own "one" and stand as numbers, while BELAS, PULUH and
// RATUS need a digit before them. KOMA and RUPIAH are known words, but numberOf refuses a run that
// holds either.
const QHash<QString, Word> &vocabulary()
{
    static const QHash<QString, Word> words = {
        {QStringLiteral("NOL"), {Kind::Number, 0}},         {QStringLiteral("SATU"), {Kind::Digit, 1}},
        {QStringLiteral("DUA"), {Kind::Digit, 2}},          {QStringLiteral("TIGA"), {Kind::Digit, 3}},
        {QStringLiteral("EMPAT"), {Kind::Digit, 4}},        {QStringLiteral("LIMA"), {Kind::Digit, 5}},
        {QStringLiteral("ENAM"), {Kind::Digit, 6}},         {QStringLiteral("TUJUH"), {Kind::Digit, 7}},
        {QStringLiteral("DELAPAN"), {Kind::Digit, 8}},      {QStringLiteral("SEMBILAN"), {Kind::Digit, 9}},
        {QStringLiteral("SEPULUH"), {Kind::Number, 10}},    {QStringLiteral("SEBELAS"), {Kind::Number, 11}},
        {QStringLiteral("SERATUS"), {Kind::Number, 100}},   {QStringLiteral("SERIBU"), {Kind::Group, 1000}},
        {QStringLiteral("BELAS"), {Kind::Teens, 10}},       {QStringLiteral("PULUH"), {Kind::Tens, 10}},
        {QStringLiteral("RATUS"), {Kind::Hundreds, 100}},   {QStringLiteral("RIBU"), {Kind::Group, 1000}},
        {QStringLiteral("JUTA"), {Kind::Group, 1000000}},   {QStringLiteral("MILYAR"), {Kind::Group, 1000000000}},
        {QStringLiteral("TRILYUN"), {Kind::Group, 1000000000000}}, {QStringLiteral("KOMA"), {Kind::Point, 0}},
        {QStringLiteral("RUPIAH"), {Kind::Currency, 0}},
    };
    return words;
}

// The number a run of words says, below 10^15; nothing when they are no number.
std::optional<qint64> numberOf(const QStringList &tokens)
{
    if (tokens.isEmpty())
        return std::nullopt;
    // total holds the closed groups, group the part still waiting for a group word, and digit a
    // digit whose unit may still follow. DUA RATUS LIMA PULUH RIBU TIGA takes group to 200, then
    // 250, closes it into a total of 250000, and adds the 3 left waiting at the end: 250003.
    qint64 total = 0, group = 0;
    std::optional<qint64> digit;
    for (const QString &token : tokens) {
        // A word outside the vocabulary is given the Currency kind, so it takes the refusing
        // branch and the whole run is no number.
        const Word w = vocabulary().value(token, {Kind::Currency, -1});
        switch (w.kind) {
        case Kind::Digit:
            if (digit)
                return std::nullopt;
            digit = w.value;
            break;
        case Kind::Number:
            if (digit)
                return std::nullopt;
            group += w.value;
            break;
        case Kind::Teens:
            if (!digit)
                return std::nullopt;
            group += w.value + *digit;
            digit.reset();
            break;
        case Kind::Tens:
        case Kind::Hundreds:
            if (!digit)
                return std::nullopt;
            group += w.value * *digit;
            digit.reset();
            break;
        case Kind::Group:
            // SERIBU is a group of one of its own.
            total += (token == QLatin1String("SERIBU") ? 1 : group + digit.value_or(0)) * w.value;
            group = 0;
            digit.reset();
            break;
        case Kind::Point:
        case Kind::Currency:
            return std::nullopt;
        }
    }
    return total + group + digit.value_or(0);
}

} // namespace

std::optional<Words> words(const QString &text)
{
    QString t = text.trimmed();
    // The size test keeps a lone "#", which both starts and ends with the mark, from counting as
    // framed.
    const bool framed = t.startsWith(u'#') && t.endsWith(u'#') && t.size() > 1;
    if (framed)
        t = t.mid(1, t.size() - 2);
    QStringList tokens = t.toUpper().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // TerbilangRupiah says a zero "NOL" alone, between the marks.
    if (framed && tokens == QStringList{QStringLiteral("NOL")})
        return Words{Decimal(), std::nullopt};
    if (tokens.size() < 2 || tokens.last() != QLatin1String("RUPIAH"))
        return std::nullopt;
    tokens.removeLast();
    const qsizetype point = tokens.indexOf(QStringLiteral("KOMA"));
    // A zero whole part is said "NOL", or nothing before "KOMA".
    const QStringList wholeTokens = point < 0 ? tokens : tokens.mid(0, point);
    // numberOf refuses an empty run, so a leading KOMA has to be given its zero here.
    const std::optional<qint64> whole = point == 0 ? std::optional<qint64>(0) : numberOf(wholeTokens);
    if (!whole)
        return std::nullopt;
    Words w{Decimal::fromText(QString::number(*whole)).value_or(Decimal()), std::nullopt};
    if (point >= 0) {
        // A KOMA with nothing after it leaves an empty run, and so the whole text is refused.
        const std::optional<qint64> decimals = numberOf(tokens.mid(point + 1));
        if (!decimals || *decimals > 99)
            return std::nullopt;
        w.decimals = int(*decimals);
    }
    return w;
}

bool say(const Words &words, const Decimal &figure)
{
    // The words' whole part is never negative, so a figure of -1,500 matches no words.
    if (!words.decimals)
        return figure.rounded(0, decimaltext::kPrinted) == words.whole;
    const Decimal cents = figure.rounded(2, decimaltext::kPrinted);
    // The padding sets the place of the digits: 12 KOMA LIMA is tried as "12.05" over two places,
    // then as "12.5" over one.
    const auto withDecimals = [&](int n, int places) {
        return Decimal::fromText(words.whole.toString() + u'.' + QString::number(n).rightJustified(places, u'0'));
    };
    if (cents == withDecimals(*words.decimals, 2))
        return true;
    return *words.decimals < 10 && cents == withDecimals(*words.decimals, 1);
}

} // namespace tallyhost::test::pageamounts
