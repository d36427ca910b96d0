// The day-span builder of the fee reports: which moments a rule's spans hold, by rule, weekday and
// time, in code and in the statement the database runs (both must agree on every case); the days of a
// period; the holidays a request names and the label their services get.
#include "core/koneksi.h"
#include "platform/apperror.h"
#include "printenvironment.h"
#include "printing/dayspans.h"

#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::printing;
using namespace Qt::Literals::StringLiterals;
namespace rules = dayspans::rules;

namespace {

QDateTime at(const QString &text)
{
    const QDateTime moment = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_s);
    EXPECT_TRUE(moment.isValid()) << text.toStdString();
    return moment;
}

QDate day(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), u"yyyy-MM-dd"_s);
}

QString failureOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const AppError &e) {
        return e.description();
    }
    return QString();
}

// The spans of the weeks around the early-close period and of July 2018 under one rule.
dayspans::SpanList spansOf(const dayspans::DayRule &rule)
{
    dayspans::SpanList spans;
    spans.addDays(dayspans::daysOf(day("2018-05-14"), day("2018-07-31")), rule);
    return spans;
}

class DaySpansTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        ASSERT_TRUE(env.ready(&reason)) << reason.toStdString();
    }

    // The moments the database keeps under the statement's condition.
    QStringList keptByDatabase(const dayspans::SpanList &spans, const QStringList &moments) const
    {
        const doc::Fragment condition = dayspans::condition(spans, u"m.moment"_s);
        const RowSet rows = Koneksi::ReadRs(u"select to_char(m.moment, 'YYYY-MM-DD HH24:MI:SS') from unnest(cast(? as timestamp[])) as m(moment) where true"_s
                                                + condition.sql + u" order by 1"_s,
                                            QVariantList{u'{' + moments.join(u',') + u'}'} + condition.values);
        QStringList kept;
        for (const QVariantList &row : rows.rows())
            kept << row.value(0).toString();
        return kept;
    }

    test::PrintEnvironment env;
    Koneksi::ConnectionScope connection;
};

} // namespace

TEST_F(DaySpansTest, eachRuleHoldsItsHoursByWeekdayAndTimeInCodeAndInTheDatabase)
{
    struct Case {
        const dayspans::DayRule *rule;
        QString moment;
        bool in;
    };
    const dayspans::DayRule *standard = &rules::standard(), *earlyClose = &rules::earlyClose(),
                            *weekendOnly = &rules::weekendOnly(), *wholeDays = &rules::wholeDays(),
                            *workingHours = &rules::workingHours();
    const Case cases[] = {
        // The standard rule: Monday to Thursday from 15:30, Friday from 16:00, every morning to 06:59.
        {standard, u"2018-07-12 15:29:00"_s, false}, // Thursday
        {standard, u"2018-07-12 15:30:00"_s, true},
        {standard, u"2018-07-13 15:45:00"_s, false}, // Friday
        {standard, u"2018-07-13 16:00:00"_s, true},
        {standard, u"2018-07-09 06:59:00"_s, true},  // Monday
        {standard, u"2018-07-09 06:59:30"_s, true},  // an end bound covers its whole minute
        {standard, u"2018-07-09 07:00:00"_s, false},
        {standard, u"2018-07-09 12:00:00"_s, false},
        {standard, u"2018-07-09 23:59:30"_s, true},
        {standard, u"2018-07-14 12:00:00"_s, true},  // Saturday
        {standard, u"2018-07-15 23:59:59"_s, true},  // Sunday
        {standard, u"2018-05-17 14:30:00"_s, false}, // the early-close period is not the standard rule's
        // The early-close rule: Monday to Friday from 17 May to 14 June 2018 from 14:00.
        {earlyClose, u"2018-05-17 14:30:00"_s, true},  // Thursday, its first day
        {earlyClose, u"2018-05-16 14:30:00"_s, false}, // the day before
        {earlyClose, u"2018-05-18 13:59:00"_s, false}, // Friday inside
        {earlyClose, u"2018-05-18 14:00:00"_s, true},
        {earlyClose, u"2018-05-21 13:59:59"_s, false},
        {earlyClose, u"2018-06-14 14:00:00"_s, true},  // Thursday, its last day
        {earlyClose, u"2018-06-15 14:30:00"_s, false}, // Friday after it: 16:00 again
        {earlyClose, u"2018-06-15 16:00:00"_s, true},
        {earlyClose, u"2018-05-19 10:00:00"_s, true},  // Saturday inside
        {earlyClose, u"2018-07-11 15:30:00"_s, true},  // Wednesday after it: 15:30
        {earlyClose, u"2018-07-11 14:30:00"_s, false},
        // Weekends only.
        {weekendOnly, u"2018-07-09 03:00:00"_s, false},
        {weekendOnly, u"2018-07-13 20:00:00"_s, false},
        {weekendOnly, u"2018-07-14 10:00:00"_s, true},
        {weekendOnly, u"2018-07-15 00:00:00"_s, true},
        // Whole days.
        {wholeDays, u"2018-07-10 10:00:00"_s, true},
        {wholeDays, u"2018-07-11 23:59:30"_s, true},
        {wholeDays, u"2018-05-13 23:59:59"_s, false}, // the day before the period
        {wholeDays, u"2018-08-01 00:00:00"_s, false}, // the day after it
        // Working hours, both ends included to the second; no weekend; no early close.
        {workingHours, u"2018-07-09 06:59:59"_s, false}, // Monday
        {workingHours, u"2018-07-09 07:00:00"_s, true},
        {workingHours, u"2018-07-09 15:30:00"_s, true},
        {workingHours, u"2018-07-09 15:30:01"_s, false},
        {workingHours, u"2018-07-13 16:00:00"_s, true},  // Friday
        {workingHours, u"2018-07-13 16:00:01"_s, false},
        {workingHours, u"2018-07-14 10:00:00"_s, false}, // Saturday
        {workingHours, u"2018-07-15 10:00:00"_s, false}, // Sunday
        {workingHours, u"2018-05-21 15:00:00"_s, true},  // inside the early-close period
    };
    for (const dayspans::DayRule *rule : {standard, earlyClose, weekendOnly, wholeDays, workingHours}) {
        SCOPED_TRACE(rule->name.toStdString());
        const dayspans::SpanList spans = spansOf(*rule);
        QStringList moments, expected;
        for (const Case &c : cases) {
            if (c.rule != rule)
                continue;
            EXPECT_EQ(spans.contains(at(c.moment)), c.in) << c.moment.toStdString();
            moments << c.moment;
            if (c.in)
                expected << c.moment;
        }
        expected.sort();
        EXPECT_EQ(keptByDatabase(spans, moments), expected);
    }
}

TEST_F(DaySpansTest, passesAddUpAndTheStatementHoldsAYearWithoutGrowing)
{
    // The executive wing's two passes: the early-close rule and whole days add up to whole days.
    dayspans::SpanList spans;
    const QList<QDate> days = dayspans::daysOf(day("2018-05-17"), day("2018-05-18"));
    spans.addDays(days, rules::earlyClose());
    EXPECT_FALSE(spans.contains(at(u"2018-05-18 10:00:00"_s)));
    spans.addDays(days, rules::wholeDays());
    EXPECT_TRUE(spans.contains(at(u"2018-05-18 10:00:00"_s)));
    EXPECT_EQ(spans.spans().size(), 6);

    // A whole year: one statement of the same text, the spans bound as one value.
    dayspans::SpanList year;
    year.addDays(dayspans::daysOf(day("2018-01-01"), day("2018-12-31")), rules::earlyClose());
    const doc::Fragment small = dayspans::condition(spans, u"t"_s);
    const doc::Fragment large = dayspans::condition(year, u"t"_s);
    EXPECT_EQ(small.sql, large.sql);
    EXPECT_EQ(large.values.size(), 3);
    EXPECT_EQ(keptByDatabase(year, {u"2018-12-31 23:59:30"_s, u"2018-12-31 12:00:00"_s, u"2019-01-01 00:00:00"_s}),
              QStringList{u"2018-12-31 23:59:30"_s});
    // No span keeps nothing.
    EXPECT_TRUE(keptByDatabase(dayspans::SpanList(), {u"2018-12-31 10:00:00"_s}).isEmpty());
}

TEST(DaySpans, theDaysOfAPeriod)
{
    EXPECT_EQ(dayspans::daysOf(day("2018-05-17"), day("2018-05-17")), QList<QDate>{day("2018-05-17")});
    EXPECT_EQ(dayspans::daysOf(day("2018-02-27"), day("2018-03-01")).size(), 3);
    // An end before the start gives no day, so no span.
    EXPECT_TRUE(dayspans::daysOf(day("2018-05-18"), day("2018-05-17")).isEmpty());
    dayspans::SpanList spans;
    spans.addDays(dayspans::daysOf(day("2018-05-18"), day("2018-05-17")), rules::wholeDays());
    EXPECT_TRUE(spans.isEmpty());
    EXPECT_EQ(dayspans::daysOf(QDate(1950, 1, 1), QDate(1950, 1, 1).addDays(dayspans::kMaxDays - 1)).size(), dayspans::kMaxDays);
    EXPECT_FALSE(failureOf([] { dayspans::daysOf(QDate(1950, 1, 1), QDate(1950, 1, 1).addDays(dayspans::kMaxDays)); }).isEmpty());
}

TEST(DaySpans, holidaysAreDaysOfTheStartDatesMonthParsedItemByItem)
{
    EXPECT_EQ(dayspans::holidaysOf(u"17,18"_s, day("2018-05-17")), (QList<QDate>{day("2018-05-17"), day("2018-05-18")}));
    EXPECT_EQ(dayspans::holidaysOf(u" 1 ,02"_s, day("2018-05-17")), (QList<QDate>{day("2018-05-01"), day("2018-05-02")}));
    EXPECT_TRUE(dayspans::holidaysOf(u""_s, day("2018-05-17")).isEmpty());
    // The start date's month, whatever the end date's: 25 April to 5 May with "1" is 1 April.
    EXPECT_EQ(dayspans::holidaysOf(u"1"_s, day("2018-04-25")), QList<QDate>{day("2018-04-01")});
    EXPECT_EQ(dayspans::holidaysOf(u"29"_s, day("2016-02-10")), QList<QDate>{day("2016-02-29")});
    // An item that is no day of that month is refused, never written into a date as it came.
    for (const QString &bad : {u"31"_s, u"0"_s, u"32"_s, u"17,"_s, u"x"_s, u"1.5"_s, u"+1"_s, u"1 7"_s,
                               u"1' or '1'='1"_s, u"123"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_EQ(failureOf([&] { dayspans::holidaysOf(bad, day("2018-04-25")); }),
                  u"a holiday is not a day of the period's first month"_s);
    }
    EXPECT_FALSE(failureOf([] { dayspans::holidaysOf(u"29"_s, day("2018-02-10")); }).isEmpty());
}

TEST(DaySpans, aHolidayCountsWholeEvenOutsideThePeriod)
{
    // 25 January to 20 February with "1" and "17": 1 and 17 January count whole; 17 February follows
    // the day rule.
    const QDate first = day("2018-01-25");
    dayspans::SpanList spans;
    spans.addDays(dayspans::daysOf(first, day("2018-02-20")), rules::standard());
    spans.addHolidays(dayspans::holidaysOf(u"1,17"_s, first));
    EXPECT_TRUE(spans.contains(at(u"2018-01-01 10:00:00"_s)));
    EXPECT_TRUE(spans.contains(at(u"2018-01-17 12:00:00"_s)));
    EXPECT_TRUE(spans.isHoliday(day("2018-01-17")));
    EXPECT_FALSE(spans.isHoliday(day("2018-02-17")));
    EXPECT_FALSE(spans.contains(at(u"2018-02-15 12:00:00"_s))); // a Thursday of the period
    EXPECT_TRUE(spans.contains(at(u"2018-02-17 12:00:00"_s)));  // a Saturday of the period
    EXPECT_FALSE(spans.contains(at(u"2018-01-02 12:00:00"_s)));
    // A holiday without a day of the period still makes a span.
    dayspans::SpanList holidaysOnly;
    holidaysOnly.addDays(dayspans::daysOf(day("2018-02-20"), day("2018-02-19")), rules::standard());
    holidaysOnly.addHolidays(dayspans::holidaysOf(u"1"_s, day("2018-02-20")));
    EXPECT_FALSE(holidaysOnly.isEmpty());
}

TEST_F(DaySpansTest, theDayLabelIsTheHolidayLabelOrTheIndonesianDayName)
{
    dayspans::SpanList spans;
    spans.addHolidays(dayspans::holidaysOf(u"19,21"_s, day("2018-05-17")));
    const doc::Fragment label = dayspans::dayLabel(spans, u"t.moment"_s, u"harihari"_s, u"OT/Libur"_s);
    struct Case {
        QString moment;
        QString label;
    };
    const Case cases[] = {
        {u"2018-05-19 10:00:00"_s, u"OT/Libur"_s}, // a Saturday holiday
        {u"2018-05-20 10:00:00"_s, u"Minggu"_s},
        {u"2018-05-21 23:59:30"_s, u"OT/Libur"_s}, // a Monday holiday, to its last second
        {u"2018-05-22 00:00:00"_s, u"Selasa"_s},
        {u"2018-05-23 10:00:00"_s, u"Rabu"_s},
        {u"2018-05-24 10:00:00"_s, u"Kamis"_s},
        {u"2018-05-25 10:00:00"_s, u"Jumat"_s},
        {u"2018-05-26 10:00:00"_s, u"Sabtu"_s},
        {u"2018-05-28 10:00:00"_s, u"Senin"_s},
    };
    for (const Case &c : cases) {
        const RowSet row = Koneksi::ReadRs(u"select "_s + label.sql + u" from (select cast(? as timestamp) as moment) as t"_s,
                                           label.values + QVariantList{c.moment});
        EXPECT_EQ(row.text(u"harihari"_s), c.label) << c.moment.toStdString();
    }
}
