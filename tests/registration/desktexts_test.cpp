// The rules that turn the desk's values into printed texts.
#include "platform/apperror.h"
#include "registration/desktexts.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace tallyhost;
namespace texts = registration::texts;

TEST(DeskTexts, LabelPrinterNames)
{
    struct Case {
        const char *name;
        bool zebra;
    };
    // The model is found in any letter case, but only after the name's first character: "LZT410"
    // counts, while "zt410" and "ZT410-Lantai1", which begin with it, do not.
    const Case cases[] = {
        {"Zebra ZT410 (203 dpi)", true}, {"zebra-zt410", true}, {"LZT410", true}, {"ZT410-Lantai1", false},
        {"zt410", false}, {"", false}, {"Epson TM-T82", false}, {"ZT41", false}, {"Zebra ZT411", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(texts::isZebraLabelPrinter(QString::fromUtf8(c.name)), c.zebra) << c.name;
}

TEST(DeskTexts, RecordNumberBoxes)
{
    using L = QStringList;
    // Up to eight characters take one box each, and unused boxes stay empty so that there are
    // eight in every case.
    EXPECT_EQ(texts::recordNumberBoxes("11000001"), (L{"1", "1", "0", "0", "0", "0", "0", "1"}));
    EXPECT_EQ(texts::recordNumberBoxes("110001"), (L{"1", "1", "0", "0", "0", "1", "", ""}));
    EXPECT_EQ(texts::recordNumberBoxes("1100000001"), (L{"11", "00", "00", "00", "01", "", "", ""}));
    // Longer numbers go in pairs: twenty digits make ten pairs, of which the first eight are kept
    // and the last "78" and "90" dropped.
    EXPECT_EQ(texts::recordNumberBoxes("12345678901234567890"),
              (L{"12", "34", "56", "78", "90", "12", "34", "56"}));
    EXPECT_EQ(texts::recordNumberBoxes(""), (L{"", "", "", "", "", "", "", ""}));
}

TEST(DeskTexts, ServiceRowLists)
{
    // The request separates keys with a bar; the result joins them with commas.
    EXPECT_EQ(texts::serviceRowKeys("pp-110004|pp-110005"), "pp-110004,pp-110005");
    EXPECT_EQ(texts::serviceRowKeys("0f3a9c"), "0f3a9c");
    // Each piece is taken as it stands: an empty piece, a blank or a quote is no key.
    for (const char *bad : {"", "|", "pp-1||pp-2", " pp-1", "pp-1 ", "pp-1,pp-2", "pp'1", "pp-1|x;drop table t"})
        EXPECT_THROW(texts::serviceRowKeys(QString::fromUtf8(bad)), AppError) << bad;
    // The letter itself is allowed, as in "0f3a9c" above, so it is the length of 65 that fails.
    EXPECT_THROW(texts::serviceRowKeys(QString(65, QLatin1Char('a'))), AppError);
}

TEST(DeskTexts, DatesAndTimes)
{
    const QDateTime arrival(QDate(2026, 12, 19), QTime(7, 5));
    // The hour has no leading zero here, unlike the "07:05" that dateTimeOrDash gives for the same
    // arrival.
    EXPECT_EQ(texts::hourMinuteOrDash(arrival), "7:05");
    EXPECT_EQ(texts::hourMinuteOrDash(QDateTime(QDate(2026, 12, 19), QTime(14, 30))), "14:30");
    EXPECT_EQ(texts::hourMinuteOrDash(QVariant()), "-");
    EXPECT_EQ(texts::dateTimeOrDash(arrival), "19/12/2026 07:05");
    // A time of exactly midnight is left out, so only the date prints.
    EXPECT_EQ(texts::dateTimeOrDash(QDateTime(QDate(2026, 12, 19), QTime(0, 0))), "19/12/2026");
    EXPECT_EQ(texts::dateTimeOrDash(QVariant()), "-");
    // The day stays first whatever the workstation's order: 05-03 is the fifth of March.
    EXPECT_EQ(texts::dayMonthYear(QStringLiteral("05-03-1990")), "05/03/1990");
    // A date value gives the same text as the written date above; QDate takes year, month, day.
    EXPECT_EQ(texts::dayMonthYear(QDateTime(QDate(1990, 3, 5), QTime(0, 0))), "05/03/1990");
    EXPECT_EQ(texts::dayMonthYear(QVariant()), "-");
    // The day is padded to two digits and the month name is Indonesian.
    EXPECT_EQ(texts::longDateOrDash(QDateTime(QDate(2027, 1, 9), QTime(0, 0))), "09 Januari 2027");
    EXPECT_EQ(texts::longDateOrDash(QDateTime(QDate(2026, 5, 21), QTime(0, 0))), "21 Mei 2026");
    EXPECT_EQ(texts::longDateOrDash(QVariant()), "-");
}
