#include "platform/report/formula.h"
#include "platform/report/textformat.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace tallyhost::report;

TEST(TextFormat, NumbersGroupWithCommaAndUseDotForDecimals)
{
    struct Case { double value; const char *pattern; const char *expected; };
    const Case cases[] = {
        {1234567.891, "##,##0.00", "1,234,567.89"},
        {5, "##,##0.#0", "5.00"},
        {0, "##,##0.#0", "0.00"},
        {-1234.5, "#,##0", "-1,235"},
        {1234.5, "0", "1235"},
        {0.5, "#,##0.00", "0.50"},
        {1234.5, "Rp. #,##0.00", "Rp. 1,234.50"},
        {-0.001, "#,##0.00", "0.00"},
        {999.996, "#,##0.00", "1,000.00"},
        {1e15, "#,##0", "1,000,000,000,000,000"},
        // Halves are read on the decimal digits the value prints with, as the code's amounts are.
        {1.005, "#,##0.00", "1.01"},
        {2.675, "0.00", "2.68"},
        {-1.005, "#,##0.00", "-1.01"},
        {1.0049999, "#,##0.00", "1.00"},
        {0.125, "0.##", "0.13"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(textformat::number(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
            << c.value << " " << c.pattern;
    // The design's pattern and the code's amounts are one formatter: they never disagree.
    for (double v : {1.005, 2.675, 1234567.125, -0.005, 999.995})
        EXPECT_EQ(textformat::number(v, QStringLiteral("#,##0.00")), tallyhost::formats::formatAmount(v, 2)) << v;
    EXPECT_EQ(textformat::number(2), QStringLiteral("2"));
    EXPECT_EQ(textformat::number(2.5), QStringLiteral("2.50"));
}

TEST(TextFormat, DatesUseIndonesianNames)
{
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
    EXPECT_EQ(textformat::defaultText(QDateTime(QDate(2026, 1, 2), QTime(0, 0))), QStringLiteral("02/01/2026"));
    EXPECT_EQ(textformat::defaultText(QDateTime(QDate(2026, 1, 2), QTime(13, 4))), QStringLiteral("02/01/2026 13:04"));
}

namespace {

// Columns from a map; everything else empty.
class MapEnvironment : public FormulaEnvironment {
public:
    QHash<QString, QVariant> columns;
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
    int pageNumber() const override { return 3; }
    QVariant totalPageCount() const override { return 9.0; }
    QDateTime printDateTime() const override { return QDateTime(QDate(2026, 12, 1), QTime(9, 0)); }
    int recordNumber() const override { return 1; }
};

} // namespace

TEST(Formula, EvaluatesTheLanguageOfTheDesigns)
{
    MapEnvironment env;
    env.columns = {{"dokter", QVariant()}, {"nama", QStringLiteral("Budi")}, {"jumlah", 3.0}, {"harga", 2500.0},
                   {"kelas", QStringLiteral("VIP")}, {"tgl", QDateTime(QDate(2026, 3, 1), QTime(10, 0))}};
    struct Case { const char *formula; QVariant expected; };
    const Case cases[] = {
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
    };
    for (const Case &c : cases) {
        QString error;
        const Formula f = Formula::parse(QString::fromUtf8(c.formula), &error);
        ASSERT_TRUE(f.isValid()) << c.formula << ": " << error.toStdString();
        const QVariant v = f.evaluate(env);
        if (c.expected.typeId() == QMetaType::Double)
            EXPECT_NEAR(v.toDouble(), c.expected.toDouble(), 1e-9) << c.formula;
        else
            EXPECT_EQ(v, c.expected) << c.formula << " gave " << v.toString().toStdString();
    }
}

TEST(Formula, RefusesBadTextWithAReason)
{
    struct Case { const char *formula; const char *reason; };
    const Case cases[] = {
        {"if {ado.x} then", "unexpected end"},
        {"\"open", "text not closed"},
        {"{ado.x", "not closed"},
        {"frobnicate(1)", "unknown function \"frobnicate\""},
        {"1 +", "unexpected end"},
        {"sum()", "sum takes 1 or 2 arguments"},
        {"", "empty formula"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(Formula::parse(QString::fromUtf8(c.formula), &error).isValid()) << c.formula;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.formula << ": " << error.toStdString();
    }
    QString error;
    EXPECT_FALSE(Formula::parse(QString(5000, QLatin1Char('(')) + QStringLiteral("1"), &error).isValid());
    EXPECT_TRUE(error.contains(QStringLiteral("nested too deeply")));
}
