/*
 * Checks how report designs turn values into text: number and date patterns first, then the
 * formula language that computes the values. Formula tests parse a text, evaluate it against a
 * small in-memory environment and compare the result with a literal or with what the program's own
 * amount and wording functions return. Two rounding rules meet here: printed and spelled amounts
 * send halves to the even neighbour, while the formula function round sends them away from zero.
 * The remaining tests tie the function table to its documentation and check that malformed
 * formulas are refused with a readable reason.
 */
#include "platform/report/formula.h"
#include "platform/report/textformat.h"

#include "zones.h"

#include "platform/formats.h"
#include "platform/wallclock.h"
#include "platform/numberwords.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

using namespace tallyhost::report;

TEST(TextFormat, NumbersGroupWithCommaAndUseDotForDecimals)
{
    struct Case { double value; const char *pattern; const char *expected; };
    // 1.015 and 2.675 are stored as doubles slightly below the half, so rounding the binary value
    // would give 1.01 and 2.67; the expected 1.02 and 2.68 hold only if the printed decimal digits
    // decide. Rounding also comes before grouping and the sign: 999.996 carries into a new group
    // as 1,000.00, and -0.001 becomes 0.00 without a minus.
    const Case cases[] = {
        {1234567.891, "##,##0.00", "1,234,567.89"},
        {5, "##,##0.#0", "5.00"},
        {0, "##,##0.#0", "0.00"},
        {-1234.5, "#,##0", "-1,234"},
        {1234.5, "0", "1234"},
        {1235.5, "0", "1236"},
        {0.5, "#,##0.00", "0.50"},
        {1234.5, "Rp. #,##0.00", "Rp. 1,234.50"},
        {-0.001, "#,##0.00", "0.00"},
        {999.996, "#,##0.00", "1,000.00"},
        {1e15, "#,##0", "1,000,000,000,000,000"},
        // Halves are read on the decimal digits the value prints with, as the code's amounts are, and
        // go to the even neighbour, as the words beside them do.
        {1.005, "#,##0.00", "1.00"},
        {1.015, "#,##0.00", "1.02"},
        {2.675, "0.00", "2.68"},
        {-1.005, "#,##0.00", "-1.00"},
        {-1.015, "#,##0.00", "-1.02"},
        {1.0049999, "#,##0.00", "1.00"},
        {1.0050001, "#,##0.00", "1.01"},
        {0.125, "0.##", "0.12"},
        {100000.5, "#,##0", "100,000"},
        {100001.5, "#,##0", "100,002"},
        {12345.665, "Rp. ##,##0.00", "Rp. 12,345.66"},
    };
    // EXPECT lets the loop go on after a failing row, so one run reports the bad rows together;
    // the streamed value and pattern tell them apart.
    for (const Case &c : cases)
        EXPECT_EQ(textformat::number(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
            << c.value << " " << c.pattern;
    // The design's pattern and the code's amounts are one formatter: they never disagree.
    for (double v : {1.005, 2.675, 1234567.125, -0.005, 999.995})
        EXPECT_EQ(textformat::number(v, QStringLiteral("#,##0.00")), tallyhost::formats::formatAmount(v, 2)) << v;
    // Without a pattern, a whole number prints no decimals and a fractional one prints two, so 2.5
    // gains a trailing zero.
    EXPECT_EQ(textformat::number(2), QStringLiteral("2"));
    EXPECT_EQ(textformat::number(2.5), QStringLiteral("2.50"));
}

// The closing loop adds 1e-9, which a double still holds at 100000, where neighbouring values lie
// about 1.5e-11 apart. The second argument is therefore not whole, yet rounds back to the same
// digits under these patterns.
TEST(TextFormat, WholeNumbersReadAsEveryOtherNumberDoes)
{
    // Whole numbers take a shorter way to their text; it is the same text.
    struct Case { double value; const char *pattern; const char *expected; };
    // Zero is the delicate value here: "#" must still print 0, ".00" prints no digit before the
    // point, and negative zero must not show a minus. An optional fraction that comes out empty
    // takes its point along, so 12500 under "0.##" has no trailing dot.
    const Case cases[] = {
        {12500, "#,##0", "12,500"},
        {12500, "##,##0.00", "12,500.00"},
        {12500, "##,##0.#0", "12,500.00"},
        {12500, "0.##", "12500"},
        {-1500, "#,##0", "-1,500"},
        {-1500, "Rp. #,##0.00,-", "Rp. -1,500.00,-"},
        {0, "#,##0", "0"},
        {-0.0, "#,##0.00", "0.00"},
        {0, "#", "0"},
        {0, ".00", ".00"},
        {7, "000", "007"},
        {1234, "000000", "001234"},
        {1234567, "#,###", "1,234,567"},
        {999999999999999, "#,##0", "999,999,999,999,999"},
        {123, "Lembar ke-#", "Lembar ke-123"},
        {5, "(0)", "(5)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(textformat::number(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
            << c.value << " " << c.pattern;
    // A whole number and its neighbour a hair away print by one rule.
    for (double v : {12500.0, 999.0, 1.0, 100000.0})
        for (const char *pattern : {"#,##0", "#,##0.00", "0.#0", "000"})
            EXPECT_EQ(textformat::number(v, QString::fromLatin1(pattern)),
                      textformat::number(v + 1e-9, QString::fromLatin1(pattern)))
                << v << " " << pattern;
}

TEST(TextFormat, DatesUseIndonesianNames)
{
    // Single-digit hour, minute, second and month make padding visible: "d/M/yy" gives 17/8/26
    // where "dd/MM" gives 17/08. Day and month names are Indonesian, but the AP marker stays AM.
    const QDateTime t(QDate(2026, 8, 17), QTime(7, 5, 9));
    struct Case { const char *pattern; const char *expected; };
    const Case cases[] = {
        {"dd MMMM yyyy", "17 Agustus 2026"},
        {"dd MMM yyyy", "17 Agu 2026"},
        {"dddd, d/M/yy", "Senin, 17/8/26"},
        {"dd/MM/yyyy HH:mm:ss", "17/08/2026 07:05:09"},
        {"'Jam' HH.mm", "Jam 07.05"},
        {"hh:mm AP", "07:05 AM"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(textformat::dateTime(t, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected)) << c.pattern;
    // A moment at exactly midnight is printed as a bare date; another time of day adds hours and
    // minutes.
    EXPECT_EQ(textformat::defaultText(QDateTime(QDate(2026, 1, 2), QTime(0, 0))), QStringLiteral("02/01/2026"));
    EXPECT_EQ(textformat::defaultText(QDateTime(QDate(2026, 1, 2), QTime(13, 4))), QStringLiteral("02/01/2026 13:04"));
}

namespace {

// Columns from a map; everything else empty.
class MapEnvironment : public FormulaEnvironment {
public:
    // Keys must be lower case, because column() lowers the name it is asked for before looking it
    // up; a key with capitals would never be found.
    QHash<QString, QVariant> columns;
    // A column that exists but holds null leaves the flag untouched, which keeps it distinct from
    // an unknown column. The flag is only ever set to true here, so the caller has to start it at
    // false.
    QVariant column(const QString &name, bool *missing) const override
    {
        const QString key = name.toLower();
        if (!columns.contains(key)) {
            *missing = true;
            return QVariant();
        }
        return columns.value(key);
    }
    QVariant namedFormula(const QString &) const override { return QVariant(); }
    QVariant aggregate(const AggregateCall &) const override { return QVariant(); }
    // Page 3 of 9 is fixed so that the page-footer formula has a known result, "Halaman 3/9".
    int pageNumber() const override { return 3; }
    QVariant totalPageCount() const override { return 9.0; }
    QDateTime printDateTime() const override { return QDateTime(QDate(2026, 12, 1), QTime(9, 0)); }
    int recordNumber() const override { return 1; }
};

// A formula and the value it must give; a number within a billionth.
struct FormulaCase {
    const char *formula;
    // The stored type picks the comparison: a double is compared with tolerance, while text,
    // booleans, nulls and ints go through exact equality. Write expected numbers as 2.0, not 2, to
    // get the tolerance.
    QVariant expected;
};

// N is deduced from the array itself, so pass the table by name; a pointer to its first element
// would not compile.
template <size_t N>
void expectFormulas(const MapEnvironment &env, const FormulaCase (&cases)[N])
{
    for (const FormulaCase &c : cases) {
        QString error;
        const Formula f = Formula::parse(QString::fromUtf8(c.formula), &error);
        // A fatal assertion leaves only this helper: the later rows are skipped, but the calling
        // test carries on after the call.
        ASSERT_TRUE(f.isValid()) << c.formula << ": " << error.toStdString();
        const QVariant v = f.evaluate(env);
        if (c.expected.typeId() == QMetaType::Double)
            EXPECT_NEAR(v.toDouble(), c.expected.toDouble(), 1e-9) << c.formula;
        else
            EXPECT_EQ(v, c.expected) << c.formula << " gave " << v.toString().toStdString();
    }
}

} // namespace

TEST(Formula, EvaluatesTheLanguageOfTheDesigns)
{
    MapEnvironment env;
    // dokter is present with a null value, unlike tidakada, which is not in the map at all. That
    // lets the rows test isnull and how null spreads: added to text it counts as empty, added to a
    // number it makes the whole sum null.
    env.columns = {{"dokter", QVariant()}, {"nama", QStringLiteral("Budi")}, {"jumlah", 3.0}, {"harga", 2500.0},
                   {"kelas", QStringLiteral("VIP")}, {"tgl", QDateTime(QDate(2026, 3, 1), QTime(10, 0))}};
    // Worked rows: round(2.5) is 3 and round(-1.25, 1) is -1.3, together 1.7, whereas
    // terbilang(2.5) goes to the even 2 and says DUA. The four amounts starting at 387751.54 total
    // exactly 1000000.00 in decimals, so both >= and = must hold even if the binary sum lands a
    // hair off. A negative amount spells as empty text, which framed still wraps as "#  #", while
    // a null stays null. Doubled spaces in the expected words are part of the result.
    const FormulaCase cases[] = {
        {"if isnull({ado.dokter})  then \" - \" else {ado.dokter} ", QStringLiteral(" - ")},
        {"if isnull({Ado.NAMA}) then \"-\" else {ado.nama}", QStringLiteral("Budi")},
        {"{ado.jumlah} * {ado.harga}", 7500.0},
        {"{ado.nama} + \" (\" + {ado.kelas} + \")\"", QStringLiteral("Budi (VIP)")},
        {"{ado.nama} & {ado.jumlah}", QStringLiteral("Budi3")},
        {"{ado.dokter} + \"x\"", QStringLiteral("x")},
        {"{ado.jumlah} + {ado.dokter}", QVariant()},
        {"{ado.jumlah} >= 3 and not ({ado.kelas} = \"III\")", true},
        {"if {ado.jumlah} > 5 then 1 else if {ado.jumlah} > 2 then 2 else 3", 2.0},
        {"totext({ado.harga}, 2)", QStringLiteral("2,500.00")},
        {"totext({ado.harga}, 0, \"\")", QStringLiteral("2500")},
        {"totext({ado.tgl}, \"dd MMMM yyyy\")", QStringLiteral("01 Maret 2026")},
        {"ucase(left({ado.nama}, 2)) + mid({ado.nama}, 3)", QStringLiteral("BUdi")},
        {"round(2.5) + round(-1.25, 1)", 1.7},
        {"10 / 0", QVariant()},
        {"7 mod 4", 3.0},
        {"\"Halaman \" & totext(pagenumber, 0) & \"/\" & totext(totalpagecount, 0)", QStringLiteral("Halaman 3/9")},
        {"{ado.tidakada}", QVariant()},
        {"'it''s'", QStringLiteral("it's")},
        {"monthname(month({ado.tgl}))", QStringLiteral("Maret")},
        {"1500", 1500.0},
        // Rounding reads the decimal digits: 1.005 is a half.
        {"round(1.005, 2)", 1.01},
        {"round(-2.5)", -3.0},
        {"round(1250, -2)", 1300.0},
        {"roundhalfeven(2.5) + roundhalfeven(3.5)", 6.0},
        {"roundhalfeven(0.125, 2)", 0.12},
        {"truncate(1.15, 1)", 1.1},
        // Amounts in words, framed or not as the document says.
        {"terbilang({ado.harga})", QStringLiteral("DUA RIBU LIMA RATUS  RUPIAH")},
        {"framed(terbilang(1500.5))", QStringLiteral("# SERIBU LIMA RATUS  RUPIAH #")},
        {"terbilang(2.5) & \"|\" & terbilang(0)", QStringLiteral("DUA  RUPIAH|NOL  RUPIAH")},
        // Seven thirtieths of a quantity: rounded to two places before the speller counts its digits.
        {"framed(terbilangkoma(7 / 30 * 10000))",
         QStringLiteral("# DUA RIBU TIGA RATUS TIGA PULUH TIGA  KOMA TIGA PULUH TIGA  RUPIAH #")},
        {"terbilangkoma(1234567890123.456)", QStringLiteral("(maksimal 15 digit)")},
        {"terbilangkoma(0.004)", QStringLiteral("NOL  RUPIAH")},
        // Sums, differences, products and comparisons decide on the decimals the numbers stand for.
        {"387751.54 + 237078.28 + 308118.09 + 67052.09 >= 1000000", true},
        {"387751.54 + 237078.28 + 308118.09 + 67052.09 = 1000000", true},
        {"134193.77 + 53709.89 + 62096.34 < 250000", false},
        {"0.1 + 0.2 = 0.3", true},
        {"1.1 * 1.1 = 1.21", true},
        {"1000000 - 999999.99 = 0.01", true},
        {"if 0.3 - 0.1 - 0.2 < 0 then \"negative\" else \"zero\"", QStringLiteral("zero")},
        {"terbilangkoma(0.5)", QStringLiteral(" KOMA LIMA  RUPIAH")},
        {"terbilangrupiah(1000000000000000)", QStringLiteral("NILAI TERLALU BESAR")},
        {"terbilang({ado.dokter})", QVariant()},
        {"framed(terbilang(-5))", QStringLiteral("#  #")},
        {"framed({ado.dokter})", QVariant()},
        {"totext(1.005, 2)", QStringLiteral("1.00")},
        {"totext(1.015, 2)", QStringLiteral("1.02")},
    };
    expectFormulas(env, cases);
}

// A desk's zone with daylight saving skips an hour when its clocks go forward: at midnight in some
// zones (8 March 2026 in Havana has no 00:00), at 02:00 in others (New York the same day). The day
// still prints, the database's moments in the skipped hour are moments all the same, and moments
// count and compare as the wall clock reads them.
TEST(TextFormat, DaysAndMomentsTheDesksZoneSkipsStillPrintAndCountAsTheWallClockReadsThem)
{
    {
        // The inner braces end this zone object before the New York one is created, so the two
        // never overlap.
        const tallyhost::test::DeskZone havana("America/Havana");
        EXPECT_EQ(textformat::date(QDate(2026, 3, 8), QStringLiteral("dd/MM/yyyy")), QStringLiteral("08/03/2026"));
        EXPECT_EQ(textformat::defaultText(QDate(2026, 3, 8)), QStringLiteral("08/03/2026"));
    }
    // Must come before the moments below are built, since a QDateTime made from a date and time is
    // read in the local zone. It lives to the end of the test, so the formulas are evaluated under
    // the same zone.
    const tallyhost::test::DeskZone newYork("America/New_York");
    MapEnvironment env;
    // 02:30 does not exist in New York on this day, so celah goes through fromDatabase, whereas
    // 01:30 and 03:30 are ordinary local times and can be constructed directly.
    env.columns = {{"sebelum", QDateTime(QDate(2026, 3, 8), QTime(1, 30))},
                   {"celah", tallyhost::wallclock::fromDatabase(QDate(2026, 3, 8), QTime(2, 30))},
                   {"sesudah", QDateTime(QDate(2026, 3, 8), QTime(3, 30))},
                   {"hari", QDate(2026, 3, 8)}};
    // Stops the test here if the skipped moment came out invalid, since the comparisons and
    // differences below depend on it.
    ASSERT_TRUE(env.columns.value(QStringLiteral("celah")).toDateTime().isValid());
    EXPECT_EQ(textformat::defaultText(env.columns.value(QStringLiteral("celah"))), QStringLiteral("08/03/2026 02:30"));
    // Subtracting moments gives days, hence the factor 24. Only one real hour passes between 01:30
    // and 03:30 that day, so 2.0 proves that wall-clock readings are subtracted. A plain date
    // counts as its midnight, which puts 02:30 at 2.5 hours after hari.
    const FormulaCase cases[] = {
        {"{ado.sebelum} < {ado.celah} and {ado.celah} < {ado.sesudah}", true},
        {"{ado.hari} < {ado.sebelum}", true},
        {"({ado.sesudah} - {ado.sebelum}) * 24", 2.0},
        {"({ado.celah} - {ado.hari}) * 24", 2.5},
        {"totext({ado.celah}, \"dd/MM/yyyy HH:mm\")", QStringLiteral("08/03/2026 02:30")},
    };
    expectFormulas(env, cases);
}

// Both sides are computed, so this pins agreement between formulas and code, not the wording
// itself; literal wordings are checked in the language test above.
TEST(Formula, AmountFunctionsSpellAsTheCodeDoes)
{
    // One speller for designs and code: the words a formula gives are the code's words.
    MapEnvironment env;
    // The amounts sit on edges: zero, a negative, and the halves 999.5 and 1000.5, which both have
    // 1000 as their even neighbour. At two places 99999999.995 is a half as well, and carries into
    // a ninth digit.
    for (double amount : {0.0, 1.0, 999.5, 1000.5, 1234567.89, 99999999.995, -5.0}) {
        env.columns = {{"x", amount}};
        // Captures env by reference, so each call sees the amount put into the map on this turn of
        // the loop.
        auto value = [&](const char *formula) { return Formula::parse(QString::fromLatin1(formula)).evaluate(env).toString(); };
        EXPECT_EQ(value("terbilang({ado.x})"), tallyhost::numberwords::amountInWords(amount)) << amount;
        EXPECT_EQ(value("terbilangkoma({ado.x})"),
                  tallyhost::numberwords::amountInWords(amount, tallyhost::numberwords::WordsRounding::KeepFraction)) << amount;
        EXPECT_EQ(value("terbilangrupiah({ado.x})"), tallyhost::numberwords::amountInRupiahWords(amount)) << amount;
        EXPECT_EQ(value("totext({ado.x}, 2)"), tallyhost::formats::formatAmount(amount, 2)) << amount;
    }
}

TEST(Formula, TheDocumentationListsTheFunctionTable)
{
    // The test needs TALLYHOST_SOURCE_DIR to point at the source tree; when it is unset the path
    // starts at /docs and the open assertion normally fails.
    QFile doc(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + "/docs/report-designs.md");
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(doc.readAll());
    // The opening marker includes its newline, 19 characters in all, which is the offset used
    // below to cut out the table. The file is read without newline translation, so CRLF line ends
    // would keep the marker from being found.
    const qsizetype from = text.indexOf("<!-- functions -->\n"), to = text.indexOf("<!-- /functions -->");
    ASSERT_TRUE(from >= 0 && to > from);
    // The comparison is exact, including spacing and the final newline before the closing marker.
    EXPECT_EQ(text.mid(from + 19, to - from - 19), formulaFunctionsMarkdown())
        << "run build/tallyhost-render --functions and put its table into docs/report-designs.md";
    // Every function the table names is one the parser knows, with the arguments it lists.
    for (const FormulaFunction &f : formulaFunctions()) {
        // Builds the shortest call: one argument, plus one for each comma that does not open an
        // optional part. A list written "a, b[, c]" has two commas and one "[,", giving name(1,
        // 1). Functions without arguments are written as a bare word. The call is only parsed, so
        // the number 1 can stand in where text is wanted.
        const QString call = f.arguments.isEmpty() ? f.name : f.name + "(1" + QString(", 1").repeated(int(f.arguments.count(',')) - int(f.arguments.count("[,"))) + ")";
        QString error;
        EXPECT_TRUE(Formula::parse(call, &error).isValid()) << call.toStdString() << ": " << error.toStdString();
    }
}

TEST(Formula, RefusesBadTextWithAReason)
{
    struct Case { const char *formula; const char *reason; };
    // Reasons are matched as substrings, so a message may carry more detail around them. Argument
    // counts and unknown names have to be caught by parsing alone, because nothing is evaluated
    // here.
    const Case cases[] = {
        {"if {ado.x} then", "unexpected end"},
        {"\"open", "text not closed"},
        {"{ado.x", "not closed"},
        {"frobnicate(1)", "unknown function \"frobnicate\""},
        {"1 +", "unexpected end"},
        {"sum()", "sum takes 1 or 2 arguments"},
        {"terbilang(1, 2)", "terbilang takes 1 argument"},
        {"mid(\"a\")", "mid takes 2 or 3 arguments"},
        {"pagenumbr", "unknown word \"pagenumbr\""},
        {"", "empty formula"},
    };
    for (const Case &c : cases) {
        // A fresh string per row keeps one row's reason from satisfying the next.
        QString error;
        EXPECT_FALSE(Formula::parse(QString::fromUtf8(c.formula), &error).isValid()) << c.formula;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.formula << ": " << error.toStdString();
    }
    QString error;
    // The 5000 parentheses are never closed either, so the expected reason shows that the depth
    // limit is hit before the parser reaches the end of the text.
    EXPECT_FALSE(Formula::parse(QString(5000, QLatin1Char('(')) + QStringLiteral("1"), &error).isValid());
    EXPECT_TRUE(error.contains(QStringLiteral("nested too deeply")));
}
