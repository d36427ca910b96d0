#include "platform/numberwords.h"

#include "platform/decimal.h"
#include "platform/decimaltext.h"
#include "platform/dialogs.h"

#include <QStringList>
#include <cmath>
#include <optional>

namespace tallyhost::numberwords {

namespace {

const char *const kUpperDigits[] = {"", "SATU ", "DUA ", "TIGA ", "EMPAT ", "LIMA ", "ENAM ", "TUJUH ", "DELAPAN ",
                                    "SEMBILAN "};
const char *const kUpperGroups[] = {"", "RIBU ", "JUTA ", "MILYAR ", "TRILYUN "};
const char *const kLowerDigits[] = {"nol ", "satu ", "dua ", "tiga ", "empat ", "lima ", "enam ", "tujuh ",
                                    "delapan ", "sembilan "};
const char *const kLowerTeens[] = {"sepuluh ", "sebelas ", "dua belas ", "tiga belas ", "empat belas ",
                                   "lima belas ", "enam belas ", "tujuh belas ", "delapan belas ",
                                   "sembilan belas "};
const char *const kLowerGroups[] = {"", "ribu ", "juta ", "milyar ", "trilyun "};
const QString kTooLong = QStringLiteral("(maksimal 15 digit)");

// "SE" stands for one while hundreds and tens are spelled, and for a thousands group of one below 2000.
QString upperDigit(int d, bool se)
{
    if (d == 1 && se)
        return QStringLiteral("SE");
    return QLatin1String(kUpperDigits[d]);
}

QString TerbilangRatusan(qint64 n, bool firstThousand)
{
    QString words;
    const int h = int(n / 100);
    if (h > 0)
        words += upperDigit(h, true) + QStringLiteral("RATUS ");
    n -= 100 * h;
    const int t = int(n / 10);
    if (t == 1) {
        const int u = int(n - 10);
        if (u >= 1)
            words += upperDigit(u, true) + QStringLiteral("BELAS ");
        else
            words += QStringLiteral("SEPULUH ");
        return words;
    }
    if (t > 1)
        words += upperDigit(t, false) + QStringLiteral("PULUH ");
    n -= 10 * t;
    words += upperDigit(int(n), firstThousand);
    return words;
}

bool tensPosition(qsizetype p) { return p == 2 || p == 5 || p == 8 || p == 11 || p == 14; }
bool hundredsPosition(qsizetype p) { return p == 3 || p == 6 || p == 9 || p == 12 || p == 15; }

// A digit string in lower-case words, read left to right; the position is counted from the right.
QString TerbilangGrup(const QString &digits)
{
    QString words;
    int groupSum = 0;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        const int d = digits.at(i).digitValue();
        qsizetype p = n - i;
        int current = d;
        groupSum += d;
        QString word;
        if (d == 1) {
            if (tensPosition(p)) {
                const int e = digits.at(i + 1).digitValue();
                word = QLatin1String(kLowerTeens[e]);
                ++i;
                p = n - i;
                current = e;
                groupSum += e;
            } else if (p == 4) {
                word = i == 0 ? QStringLiteral("se") : QStringLiteral("satu ");
            } else if (hundredsPosition(p)) {
                word = QStringLiteral("se");
            } else {
                word = QStringLiteral("satu ");
            }
        } else if (d >= 2) {
            word = QLatin1String(kLowerDigits[d]);
        }
        QString unit;
        if (current > 0 && tensPosition(p))
            unit = QStringLiteral("puluh ");
        else if (current > 0 && hundredsPosition(p))
            unit = QStringLiteral("ratus ");
        QString group;
        if (groupSum > 0 && (p == 4 || p == 7 || p == 10 || p == 13)) {
            group = QLatin1String(kLowerGroups[(p - 1) / 3]);
            groupSum = 0;
        }
        words += word + unit + group;
    }
    return words;
}

QString TerbilangDesimal(const QString &digits)
{
    QString words;
    for (const QChar c : digits.trimmed())
        words += QLatin1String(kLowerDigits[c.digitValue()]);
    return words;
}

bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The value of the decimal digits as a number (leading zeros count for nothing).
qint64 digitsValue(const QString &digits)
{
    return digits.isEmpty() ? 0 : digits.toLongLong();
}

enum class Mode { Currency, Separator, DigitByDigit };

// The words of a checked digit text with at most one ",", or nothing when it does not fit.
std::optional<QString> spell(const QString &text, Mode mode, const QString &separator, bool roundSingleDigit)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return TerbilangGrup(text);
    QString whole = text.left(comma);
    QString decimals = text.mid(comma + 1).trimmed();
    if (!allDigits(whole) || !allDigits(decimals))
        return std::nullopt; // a second "," is no number
    if (mode == Mode::DigitByDigit)
        return TerbilangGrup(whole) + QStringLiteral("koma ") + TerbilangDesimal(decimals);
    if (digitsValue(decimals) > 99 || (roundSingleDigit && decimals.size() == 1)) {
        // Rounding to two places may carry into the whole part: 1.995 is 2.00.
        const decimaltext::Decimal r = decimaltext::round(whole, decimals, 2, decimaltext::kPrinted);
        whole = r.whole;
        decimals = r.fraction;
    } else if (decimals.size() == 1) {
        decimals.prepend(QLatin1Char('0'));
    }
    if (mode == Mode::Separator)
        return TerbilangGrup(whole) + separator + QLatin1Char(' ') + TerbilangGrup(decimals);
    if (digitsValue(decimals) != 0)
        return TerbilangGrup(whole) + QStringLiteral(" koma ") + TerbilangGrup(decimals);
    return TerbilangGrup(whole) + QLatin1Char(' ');
}

// The checks the two text spellers share; nullopt when the text passed them.
std::optional<QString> rejected(const QString &text)
{
    for (const QChar c : text) {
        if (!QStringLiteral("1234567890,").contains(c)) {
            dialogs::message(QStringLiteral("Harus karakter angka!"), QStringLiteral("Karakter Tidak Valid"),
                             dialogs::Icon::Critical);
            return QString();
        }
    }
    if (text.isEmpty())
        return QString();
    if (text.trimmed().size() > 15)
        return kTooLong;
    return std::nullopt;
}

} // namespace

QString rupiah(double amount)
{
    // The sign, the rounding and the limit are read on the decimal the amount stands for.
    const std::optional<Decimal> exact = Decimal::fromDouble(amount);
    if (!exact)
        return std::isnan(amount) || amount < 0 ? QString() : QStringLiteral("NILAI TERLALU BESAR");
    if (exact->sign() < 0)
        return QString();
    const Decimal whole = exact->rounded(0, decimaltext::kPrinted);
    if (whole.isZero())
        return QStringLiteral("NOL");
    if (whole >= Decimal(1000000000) * Decimal(1000000))
        return QStringLiteral("NILAI TERLALU BESAR");
    qint64 rest = whole.toString().toLongLong();
    const bool firstThousand = rest < 2000;
    QString words;
    qint64 scale = 1000000000000LL;
    for (int k = 4; k >= 1; --k, scale /= 1000) {
        const qint64 g = rest / scale;
        if (g > 0) {
            words += TerbilangRatusan(g, firstThousand) + QLatin1String(kUpperGroups[k]);
            rest -= g * scale;
        }
    }
    return words + TerbilangRatusan(rest, false) + QStringLiteral(" RUPIAH");
}

QString amountText(const QString &amount, const QString &currency)
{
    QString text = amount;
    text.remove(QLatin1Char(','));
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    if (const auto early = rejected(text))
        return *early;
    const Mode mode = currency.isEmpty() ? Mode::DigitByDigit : Mode::Currency;
    const auto words = spell(text, mode, QString(), false);
    if (!words)
        return kTooLong;
    // An amount that rounds to nothing reads "nol" where its whole part's words stand, and ends with
    // the currency like every other amount.
    const QString spelled = words->trimmed().isEmpty() ? QStringLiteral("nol ") + *words : *words;
    return (spelled + QStringLiteral(" rupiah")).toUpper();
}

QString numberText(const QString &number, const QString &separator)
{
    if (const auto early = rejected(number))
        return *early;
    const Mode mode = separator.isEmpty() ? Mode::DigitByDigit : Mode::Separator;
    const auto words = spell(number, mode, separator, true);
    return words ? *words : kTooLong;
}

QString amountInWords(double value, WordsRounding rounding)
{
    if (rounding == WordsRounding::WholeHalfEven)
        return amountText(decimaltext::wholeNumeral(value, decimaltext::kPrinted), QStringLiteral("rupiah"));
    // The fraction is read to two places, so the amount is rounded to them before the speller counts
    // its characters: 2,333.333... has its words, "KOMA TIGA PULUH TIGA".
    const std::optional<Decimal> exact = Decimal::fromDouble(value);
    const QString numeral = exact ? exact->rounded(2, decimaltext::kPrinted).toString()
                                  : decimaltext::plainNumeral(value);
    return amountText(numeral, QStringLiteral("rupiah"));
}

QString amountInRupiahWords(double value)
{
    return rupiah(decimaltext::wholeNumeral(value, decimaltext::kPrinted).toDouble());
}

QString framed(const QString &words)
{
    return QStringLiteral("# ") + words + QStringLiteral(" #");
}

} // namespace tallyhost::numberwords
