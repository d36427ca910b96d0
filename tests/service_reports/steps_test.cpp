// The steps the reports over a period share: period lines, dates read from a request, the working-hours
// window in code and in SQL, the value maps and lists of the optional conditions, the fee summary, and
// the look-ups of the printed-by name, the patient type and the signatories.
#include "core/koneksi.h"
#include "platform/apperror.h"
#include "platform/rowset.h"
#include "printenvironment.h"
#include "printing/feesummary.h"
#include "printing/periodbounds.h"
#include "printing/reportfilters.h"
#include "printing/reporttexts.h"
#include "printing/workinghours.h"

#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::printing;
using namespace Qt::Literals::StringLiterals;
using test::TestDatabase;

namespace {

// Stands in for a request's arguments. The lambda copies both texts because it outlives this call
// and the temporaries passed to it. The monthDate answers with the first date, so a test picks the
// month through its first argument; any other name gives nullopt, which stands for an argument
// that was not sent.
reporttexts::ArgumentLookup march2024(const QString &from = u"2024-03-01"_s, const QString &to = u"2024-03-31"_s)
{
    return [from, to](const QString &name) -> std::optional<QString> {
        if (name == u"dateFrom"_s)
            return from;
        if (name == u"dateTo"_s)
            return to;
        if (name == u"monthDate"_s)
            return from;
        return std::nullopt;
    };
}

// Runs a step and returns the description of the AppError it throws, or an empty text when it
// throws none. Other exception types pass through and fail the test, so a non-empty result proves
// that the step refused its input with an AppError.
QString failureOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const AppError &e) {
        return e.description();
    }
    return QString();
}

} // namespace

TEST(ReportTexts, everyPeriodTemplateOnMarch2024)
{
    namespace p = reporttexts::period;
    struct Case {
        QString pattern;
        QString text;
    };
    // The spacing, the trailing blanks and the lone quote are part of the expected texts. From the
    // same dates without a time, kWholeDays ends at a fixed 23:59:59, while kMinutes and
    // kSlashMinutes show the time they read, which is 00:00 on the last day too.
    const Case cases[] = {
        {p::kAsReceived, u"Periode : 2024-03-01 s/d 2024-03-31"_s},
        {p::kAsReceivedQuoted, u"Periode : 2024-03-01 s/d 2024-03-31 ' "_s},
        {p::kDays, u"Periode : 01-03-2024  s/d  31-03-2024"_s},
        {p::kTanggal, u"TANGGAL 01-03-2024  s/d  31-03-2024"_s},
        {p::kWholeDays, u"01/03/2024 00:00:00  s/d  31/03/2024 23:59:59"_s},
        {p::kMinutes, u"01-03-2024 00:00  s/d  31-03-2024 00:00"_s},
        {p::kSlashMinutes, u"01/03/2024 00:00  s/d  31/03/2024 00:00"_s},
        {p::kShortMonth, u"Periode : 2024 Mar 01 s/d 2024 Mar 31  "_s},
        {p::kMonth, u"Bulan Maret"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reporttexts::fill(c.pattern, march2024()), c.text) << c.pattern.toStdString();

    // Times that arrive are kept where the pattern shows them; months print in Indonesian.
    EXPECT_EQ(reporttexts::fill(p::kMinutes, march2024(u"2024-03-01 07:30"_s, u"2024-03-31 23:59:59"_s)),
              u"01-03-2024 07:30  s/d  31-03-2024 23:59"_s);
    // Only the first date is given, and march2024 hands it out as the monthDate: 17 August gives
    // Agustus, whatever the end date is.
    EXPECT_EQ(reporttexts::fill(p::kMonth, march2024(u"2024-08-17"_s)), u"Bulan Agustus"_s);
    EXPECT_EQ(reporttexts::fill(p::kShortMonth, march2024(u"2024-05-05"_s, u"2024-12-31"_s)),
              u"Periode : 2024 Mei 05 s/d 2024 Des 31  "_s);
}

TEST(ReportTexts, aDateThatIsNoDateFailsOrShowsAsItCame)
{
    // Without a third argument an unreadable date is an error that names the argument, here
    // dateFrom.
    EXPECT_EQ(failureOf([] { reporttexts::fill(reporttexts::period::kDays, march2024(u"kemarin"_s)); }),
              u"the dateFrom is not a date"_s);
    // ShownAsIs works on each date by itself: the unreadable first one prints as it came, while
    // the second is still read and rewritten, from 2024-03-31 10:15 to 31/03/2024 10:15.
    EXPECT_EQ(reporttexts::fill(reporttexts::period::kSlashMinutes, march2024(u"kemarin"_s, u"2024-03-31 10:15"_s),
                                reporttexts::NotADate::ShownAsIs),
              u"kemarin  s/d  31/03/2024 10:15"_s);
    // The dates as received need no reading: any text prints.
    EXPECT_EQ(reporttexts::fill(reporttexts::period::kAsReceived, march2024(u"kemarin"_s)),
              u"Periode : kemarin s/d 2024-03-31"_s);
    // A name the lookup does not know is an error rather than a blank in the printed line.
    EXPECT_FALSE(failureOf([] { reporttexts::fill(u"{nothing}"_s, march2024()); }).isEmpty());
    // Doubled braces stand for literal ones, so the first group prints as {dateFrom} and only the
    // second is replaced by its value.
    EXPECT_EQ(reporttexts::fill(u"{{dateFrom}} {dateFrom}"_s, march2024()), u"{dateFrom} 2024-03-01"_s);
}

TEST(ReportTexts, requestDatesInTheFormsTheWebWrites)
{
    const QDateTime morning(QDate(2024, 3, 1), QTime(7, 30));
    struct Case {
        QString text;
        std::optional<QDateTime> value;
    };
    // The year may come first or last; when it comes last the day is read before the month, so
    // 01/03/2024 is 1 March and not 3 January. A missing time means midnight, single digits are
    // accepted and outer blanks are dropped. 2024-02-30 has the right form but is no day, and
    // gives nullopt instead of rolling over to 1 March.
    const Case cases[] = {
        {u"2024-03-01"_s, QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {u"2024-03-01 07:30"_s, morning},
        {u"2024-03-01 07:30:00"_s, morning},
        {u"2024-03-01T07:30:00"_s, morning},
        {u" 2024/03/01 07:30 "_s, morning},
        {u"01-03-2024 07:30"_s, morning},
        {u"01/03/2024"_s, QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {u"2024-3-1 7:30"_s, morning},
        {u"1/3/2024"_s, QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {u"2024-02-30"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"abc"_s, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reporttexts::readDateTime(c.text), c.value) << c.text.toStdString();
}

TEST(PeriodBounds, anEndDateCoversItsDayAndAnEndTimeItsMinute)
{
    struct Case {
        QString from, to;
        const char *first, *end; // the values bound: first included, end excluded
    };
    // The end is moved to the first moment after the part of time it names. A bare date covers its
    // day, so 2024-03-31 ends at 2024-04-01 00:00; a time covers its minute, so both 15:45 and
    // 15:45:30 end at 15:46. The first moment keeps its seconds, as 07:30:15 shows. An end before
    // the start is no error: 1 March to 29 February gives two equal bounds, a period that holds
    // nothing.
    const Case cases[] = {
        {u"2024-03-01"_s, u"2024-03-31"_s, "2024-03-01 00:00:00.000", "2024-04-01 00:00:00.000"},
        {u"2024-03-01 00:00"_s, u"2024-03-31 23:59"_s, "2024-03-01 00:00:00.000", "2024-04-01 00:00:00.000"},
        {u"2024-03-01 00:00:00"_s, u"2024-03-31 23:59:59"_s, "2024-03-01 00:00:00.000", "2024-04-01 00:00:00.000"},
        {u"2024-03-01 07:30"_s, u"2024-03-01 15:45"_s, "2024-03-01 07:30:00.000", "2024-03-01 15:46:00.000"},
        {u"2024-03-01 07:30:15"_s, u"2024-03-01 15:45:30"_s, "2024-03-01 07:30:15.000", "2024-03-01 15:46:00.000"},
        {u"01/03/2024"_s, u"29/02/2024"_s, "2024-03-01 00:00:00.000", "2024-03-01 00:00:00.000"},
        {u"2024-12-31"_s, u"2024-12-31 23:59"_s, "2024-12-31 00:00:00.000", "2025-01-01 00:00:00.000"},
    };
    for (const Case &c : cases) {
        const printing::PeriodBounds bounds = printing::PeriodBounds::fromRequest(c.from, c.to);
        EXPECT_EQ(bounds.values(), (QVariantList{QString::fromLatin1(c.first), QString::fromLatin1(c.end)}))
            << c.from.toStdString() << " / " << c.to.toStdString();
    }
    // The last moments of a day: the receipt at 23:59:30, the service at 23:59:59.5, the closing at 23:00.
    const printing::PeriodBounds minute = printing::PeriodBounds::fromRequest(u"2024-03-01 00:00"_s, u"2024-03-31 23:59"_s);
    // Because the end is excluded, every fraction of the last minute belongs to the period and
    // midnight of 1 April does not. An end compared as 23:59 or 23:59:59 inclusive would lose the
    // service at 23:59:59.5.
    EXPECT_TRUE(minute.contains(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 30))));
    EXPECT_TRUE(minute.contains(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59, 500))));
    EXPECT_FALSE(minute.contains(QDateTime(QDate(2024, 4, 1), QTime(0, 0))));
    EXPECT_TRUE(minute.contains(QDateTime(QDate(2024, 3, 1), QTime(0, 0))));
    EXPECT_TRUE(printing::PeriodBounds::fromRequest(u"2024-03-01"_s, u"2024-03-31"_s)
                    .contains(QDateTime(QDate(2024, 3, 31), QTime(23, 0))));
    // The message says which of the two bounds could not be read. An empty end is refused as well;
    // it does not mean an open period.
    EXPECT_EQ(failureOf([] { printing::PeriodBounds::fromRequest(u"kemarin"_s, u"2024-03-31"_s); }),
              u"the first moment of the period is not a date"_s);
    EXPECT_EQ(failureOf([] { printing::PeriodBounds::fromRequest(u"2024-03-01"_s, u""_s); }),
              u"the last moment of the period is not a date"_s);
}

TEST(PeriodBounds, wholeDaysAndMonths)
{
    // Whole days read the dates alone: a time of day in the texts counts for nothing.
    EXPECT_EQ(printing::PeriodBounds::wholeDaysOf(u"2024-03-01 07:30"_s, u"2024-03-31 10:00"_s).values(),
              (QVariantList{u"2024-03-01 00:00:00.000"_s, u"2024-04-01 00:00:00.000"_s}));
    struct Case {
        QDate day;
        const char *first, *end;
    };
    // Any day of the month gives the same bounds, from its first day to the first day of the next
    // month. The cases cover a leap February, a common one and the step from December into the
    // next year.
    const Case cases[] = {
        {QDate(2024, 2, 10), "2024-02-01 00:00:00.000", "2024-03-01 00:00:00.000"},
        {QDate(2023, 2, 1), "2023-02-01 00:00:00.000", "2023-03-01 00:00:00.000"},
        {QDate(2024, 12, 31), "2024-12-01 00:00:00.000", "2025-01-01 00:00:00.000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(printing::PeriodBounds::month(c.day).values(), (QVariantList{QString::fromLatin1(c.first), QString::fromLatin1(c.end)}))
            << c.day.toString(Qt::ISODate).toStdString();
    // The condition starts with its own " and ", so it can be appended to a where clause that
    // already has a condition. The placeholders take the first moment and then the excluded end; a
    // period of the single day 1 March therefore binds 1 March and 2 March.
    const printing::reportfilters::Statement s =
        printing::PeriodBounds::wholeDays(QDate(2024, 3, 1), QDate(2024, 3, 1)).condition(u"sbm.tglsbm"_s);
    EXPECT_EQ(s.text(), u" and sbm.tglsbm >= cast(? as timestamp) and sbm.tglsbm < cast(? as timestamp)"_s);
    EXPECT_EQ(s.values(), (QVariantList{u"2024-03-01 00:00:00.000"_s, u"2024-03-02 00:00:00.000"_s}));
}

TEST(ReportTexts, titlesByDepartment)
{
    // An empty department takes the table's first title and blanks around a number are ignored. A
    // number the table lacks, such as 24, gives nullopt here because the table's last member is
    // nullopt, while a text that is no number is an error.
    const reporttexts::TitleTable table{u"SEMUA"_s, {{16, u"RAWAT INAP"_s}, {18, u"RAWAT JALAN"_s}}, std::nullopt};
    EXPECT_EQ(reporttexts::titleFor(table, u""_s), u"SEMUA"_s);
    EXPECT_EQ(reporttexts::titleFor(table, u"16"_s), u"RAWAT INAP"_s);
    EXPECT_EQ(reporttexts::titleFor(table, u" 18 "_s), u"RAWAT JALAN"_s);
    EXPECT_EQ(reporttexts::titleFor(table, u"24"_s), std::nullopt);
    EXPECT_EQ(failureOf([&] { reporttexts::titleFor(table, u"abc"_s); }), u"the department is not a number"_s);
}

TEST(WorkingHours, theWindowInCodeAndInSql)
{
    // 2024-03-04 is a Monday, 2024-03-09 a Saturday.
    struct Case {
        QString time;
        bool inCode;
        bool inHours;
        bool weekdayOutside;
        bool weekend;
    };
    // The window in code and the one in SQL differ at one edge: at exactly 07:00:00 the SQL
    // condition holds and inWindow does not. Both still hold at 12:59:59 and end at 13:00:00. In
    // each case exactly one of the three SQL conditions is true, so a row counted by one of them
    // is not counted by another.
    const Case cases[] = {
        {u"2024-03-04 07:00:00"_s, false, true, false, false},
        {u"2024-03-04 07:01:00"_s, true, true, false, false},
        {u"2024-03-04 12:59:00"_s, true, true, false, false},
        {u"2024-03-04 12:59:59"_s, true, true, false, false},
        {u"2024-03-04 13:00:00"_s, false, false, true, false},
        {u"2024-03-04 06:59:00"_s, false, false, true, false},
        {u"2024-03-08 10:00:00"_s, true, true, false, false},
        {u"2024-03-09 10:00:00"_s, false, false, false, true},
        {u"2024-03-10 20:00:00"_s, false, false, false, true},
    };
    test::PrintEnvironment env;
    QString reason;
    ASSERT_TRUE(env.ready(&reason)) << reason.toStdString();
    Koneksi::ConnectionScope connection;
    const QString t = u"cast(? as timestamp)"_s;
    // All three conditions go into one select, so each case costs a single query and the columns
    // come back in the order in hours, weekday outside hours, weekend.
    const QString sql = u"select "_s + workinghours::inHoursCondition(t) + u", "_s
                        + workinghours::weekdayOutsideHoursCondition(t) + u", "_s + workinghours::weekendCondition(t);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.time.toStdString());
        EXPECT_EQ(workinghours::inWindow(QDateTime::fromString(c.time, u"yyyy-MM-dd HH:mm:ss"_s)), c.inCode);
        // A condition may repeat the time expression, so the number of values is taken from the
        // question marks in the finished text, and each one binds the same time. This holds as
        // long as the conditions contain no other question mark.
        const QVariantList values(sql.count(u'?'), c.time);
        const RowSet row = Koneksi::ReadRs(sql, values);
        // Accepts the boolean as the text 1 or as any value QVariant reads as true, so the check
        // does not depend on the type the database driver reports.
        EXPECT_EQ(row.value(0).toString() == u"1"_s || row.value(0).toBool(), c.inHours);
        EXPECT_EQ(row.value(1).toString() == u"1"_s || row.value(1).toBool(), c.weekdayOutside);
        EXPECT_EQ(row.value(2).toString() == u"1"_s || row.value(2).toBool(), c.weekend);
    }
}

TEST(ReportFilters, valueMaps)
{
    using reportfilters::IdSet;
    struct Case {
        QString value;
        reportfilters::ValueMap map;
        IdSet::Kind kind;
        QList<int> ids;
    };
    const auto departments = reportfilters::maps::inpatientDepartments();
    const auto group153 = reportfilters::maps::patientGroup153();
    const auto group0 = reportfilters::maps::patientGroupZero();
    // A map widens certain values and passes other numbers on as they are: department 16 stands
    // for 16, 17 and 26, while 17 stands for itself. The two patient group maps widen different
    // values: 153 becomes 1, 3 and 5 in the first and stays 153 in the second, which widens 0
    // instead. The second also takes a text that is no number like 0. The ids are compared in
    // order.
    const Case cases[] = {
        {u""_s, departments, IdSet::Kind::Any, {}},
        {u"16"_s, departments, IdSet::Kind::In, {16, 17, 26}},
        {u"17"_s, departments, IdSet::Kind::In, {17}},
        {u"18"_s, departments, IdSet::Kind::In, {18}},
        {u"153"_s, group153, IdSet::Kind::In, {1, 3, 5}},
        {u"3"_s, group153, IdSet::Kind::In, {3}},
        {u"0"_s, group153, IdSet::Kind::In, {0}},
        {u"0"_s, group0, IdSet::Kind::In, {1, 3, 5}},
        {u"abc"_s, group0, IdSet::Kind::In, {1, 3, 5}},
        {u"153"_s, group0, IdSet::Kind::In, {153}},
        {u""_s, group0, IdSet::Kind::Any, {}},
    };
    for (const Case &c : cases) {
        const IdSet ids = reportfilters::mapValue(c.value, c.map, u"value"_s);
        EXPECT_EQ(ids.kind, c.kind) << c.value.toStdString();
        EXPECT_EQ(ids.ids, c.ids) << c.value.toStdString();
    }
    // The same text that the other patient group map accepts is an error under this one, and the
    // label passed as the last argument names the value in the message. A fraction such as 1.5 has
    // a message of its own.
    EXPECT_EQ(failureOf([&] { reportfilters::mapValue(u"abc"_s, group153, u"patient group"_s); }),
              u"the patient group is not a number"_s);
    EXPECT_EQ(failureOf([&] { reportfilters::mapValue(u"1.5"_s, departments, u"department"_s); }),
              u"the department is not a whole number"_s);
}

TEST(ReportFilters, conditionsBindTheirValues)
{
    using reportfilters::Statement;
    // An empty value gives an empty statement, so the caller can append the result without asking
    // whether the filter was set.
    const Statement none = reportfilters::equalsIfGiven(u"ru.id"_s, u""_s, u"room"_s);
    EXPECT_TRUE(none.isEmpty());
    const Statement room = reportfilters::equalsIfGiven(u"ru.id"_s, u"160001"_s, u"room"_s);
    EXPECT_EQ(room.text(), u" and ru.id = ?"_s);
    // The id is bound as a 64-bit integer and not as the text that arrived. Text that is not a
    // whole number is refused before a statement is made, so it never becomes part of the SQL.
    EXPECT_EQ(room.values(), QVariantList{qint64(160001)});
    EXPECT_EQ(failureOf([] { reportfilters::equalsIfGiven(u"ru.id"_s, u"1 or 1=1"_s, u"room"_s); }),
              u"the room is not a whole number"_s);

    // The whole list travels as one array value, {16,17}, behind a single placeholder. The
    // statement text therefore stays the same however many ids are given.
    const Statement notIn = reportfilters::idCondition(u"d"_s, reportfilters::IdSet::notIn({16, 17}));
    EXPECT_EQ(notIn.text(), u" and not (d = any(cast(? as integer[])))"_s);
    EXPECT_EQ(notIn.values(), QVariantList{u"{16,17}"_s});

    struct Kind {
        QString value;
        QString text;
        QVariantList values;
    };
    // The kinds of payment rows a payment-kind value keeps.
    const Kind kinds[] = {
        {u""_s, u"true"_s, {}},
        {u"99"_s, u"k <> 1"_s, {}},
        {u"1"_s, u"k = cast(? as integer)"_s, {qint64(1)}},
        {u"3"_s, u"k = cast(? as integer)"_s, {qint64(3)}},
    };
    // An empty value keeps every row through the condition true, which can stand wherever a
    // condition is expected. The value 99 keeps every kind but 1 and binds nothing; another number
    // keeps just its own kind.
    for (const Kind &k : kinds) {
        const reportfilters::PaymentKinds kept = reportfilters::PaymentKinds::fromRequest(k.value);
        EXPECT_EQ(kept.keepsEvery(), k.value.isEmpty());
        const Statement s = kept.keeps(u"k"_s);
        EXPECT_EQ(s.text(), k.text) << k.value.toStdString();
        EXPECT_EQ(s.values(), k.values) << k.value.toStdString();
    }
    EXPECT_FALSE(failureOf([] { reportfilters::PaymentKinds::fromRequest(u"tunai"_s); }).isEmpty());
}

TEST(ReportFilters, listsAreSplitCheckedAndBoundAsOneArray)
{
    // Blanks around an item are dropped, as before 18. An empty text is an empty list, but an
    // empty item between two commas is an error, and so is 12;15, which the comma leaves as one
    // item that is no id.
    EXPECT_EQ(reportfilters::idList(u"12,15, 18"_s, u',', u"cashier list"_s), (QList<qint64>{12, 15, 18}));
    EXPECT_TRUE(reportfilters::idList(u""_s, u',', u"cashier list"_s).isEmpty());
    for (const QString &bad : {u"12,x"_s, u"12,,15"_s, u"12;15"_s, u"1) or (1=1"_s})
        EXPECT_EQ(failureOf([&] { reportfilters::idList(bad, u',', u"cashier list"_s); }),
                  u"an item of the cashier list is not an id"_s) << bad.toStdString();
    EXPECT_EQ(reportfilters::arrayParameter(QList<qint64>{12, 15}), u"{12,15}"_s);

    EXPECT_EQ(reportfilters::keyList(u"1603040001|1603040002"_s, u'|', u"registrations"_s),
              (QStringList{u"1603040001"_s, u"1603040002"_s}));
    // A trailing separator leaves an empty last key, which is refused. Quotes and blanks inside a
    // key are refused too, so the keys that pass can be quoted in the array text below without any
    // escaping.
    for (const QString &bad : {u"1603040001|"_s, u"16'03"_s, u"a b"_s, u"x\",\"y"_s})
        EXPECT_FALSE(failureOf([&] { reportfilters::keyList(bad, u'|', u"registrations"_s); }).isEmpty())
            << bad.toStdString();
    EXPECT_EQ(reportfilters::arrayParameter(QStringList{u"A-1"_s, u"B/2"_s}), uR"({"A-1","B/2"})"_s);

    // The percent sign, the underscore and the backslash each get a backslash in front, so a LIKE
    // matches them as typed. Only the percent signs added at both ends act as wildcards. Without
    // C++ escapes, 50%_a\b becomes %50\%\_a\\b%.
    EXPECT_EQ(reportfilters::containsPattern(u"50%_a\\b"_s), u"%50\\%\\_a\\\\b%"_s);
}

TEST(FeeSummary, sumsSharesAndDeductions)
{
    const RowSet rows({u"tglregistrasi"_s, u"total"_s},
                      {{QDateTime(QDate(2024, 3, 4), QTime(7, 0)), 100000.0},
                       {QDateTime(QDate(2024, 3, 4), QTime(7, 1)), 200000.0},
                       {QDateTime(QDate(2024, 3, 4), QTime(12, 59)), 50000.0},
                       {QDateTime(QDate(2024, 3, 4), QTime(13, 0)), 25000.0},
                       {QDateTime(QDate(2024, 3, 9), QTime(10, 0)), 10000.0},
                       {QDateTime(QDate(2024, 3, 5), QTime(9, 0)), QVariant()}});
    // The null fee counts as zero, so the total is 100000 + 200000 + 50000 + 25000 + 10000 =
    // 385000. Only 200000 and 50000 fall in working hours: 07:00 and 13:00 are outside the window,
    // as in workinghours::inWindow, and 9 March is a Saturday.
    const feesummary::FeeSums sums = feesummary::sumFees(rows, u"total"_s, u"tglregistrasi"_s);
    EXPECT_EQ(sums.total, Decimal(385000));
    EXPECT_EQ(sums.workingHours, Decimal(250000));
    const feesummary::FeeFigures f = feesummary::figures(sums);
    // The share is 10 % of the working-hours sum, 250000. The deduction is 7.5 % of the whole
    // total, 385000 * 0.075 = 28875, and the net is the total less this deduction alone: the share
    // is not taken off.
    EXPECT_EQ(f.workingHoursShare, Decimal(25000));
    EXPECT_EQ(f.deduction, Decimal(28875));
    EXPECT_EQ(f.net, Decimal(356125));
    // The card charge is 3 % of the amount.
    EXPECT_EQ(feesummary::cardCharge(30000), Decimal(900));
    EXPECT_EQ(feesummary::sumColumn(rows, u"total"_s), Decimal(385000));
    // A column the rows do not have sums to zero instead of failing, so a misspelt column name
    // shows up only as a zero figure.
    EXPECT_EQ(feesummary::sumColumn(rows, u"missing"_s), Decimal());
    // Shares and deductions of cents stay exact: 7.5 % of 0.10 is 0.0075, not a binary neighbour of it.
    const RowSet cents({u"tglregistrasi"_s, u"total"_s}, {{QDateTime(QDate(2024, 3, 4), QTime(8, 0)), 0.1},
                                                          {QDateTime(QDate(2024, 3, 4), QTime(8, 0)), 0.2}});
    // The rows hold the doubles 0.1 and 0.2, whose binary sum is not exactly 0.3. The decimal sum
    // is, and the deduction is 0.3 * 0.075 = 0.0225 with no rounding to whole cents.
    const feesummary::FeeFigures small = feesummary::figures(feesummary::sumFees(cents, u"total"_s, u"tglregistrasi"_s));
    EXPECT_EQ(small.total.toString(), u"0.3"_s);
    EXPECT_EQ(small.deduction.toString(), u"0.0225"_s);
    EXPECT_EQ(small.net.toString(), u"0.2775"_s);

    // The keys are numbered from 1 in the order of the list. Rounding to two decimals and the
    // thousands comma belong to these texts; the figures themselves keep their full precision.
    const QVariantMap texts = feesummary::summaryTexts({*Decimal::fromText(u"1234.5"), 0});
    EXPECT_EQ(texts.value(u"Summary1"_s).toString(), u"1,234.50"_s);
    EXPECT_EQ(texts.value(u"Summary2"_s).toString(), u"0.00"_s);
}

// Looks up names in rows of its own, inserted once for the class. The rows hold the edge cases: a
// null and an empty patient group name, an employee without name or number, a position that nobody
// holds, and two holders of one position inserted with the higher id first, so that a look-up
// without an order by id could return the wrong one.
class LookupsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const TestDatabase &d = TestDatabase::instance();
        if (!d.available())
            return;
        d.exec(u"insert into kelompokpasien_m (id, kelompokpasien) values (160001, 'Umum'), (160002, null), (160003, '')"_s);
        d.exec(u"insert into jabatan_m (id, namajabatan) values (160082, 'Direktur'), (160155, 'Keuangan'), (160436, 'Kosong')"_s);
        d.exec(u"insert into pegawai_m (id, namalengkap, nippns, objectjabatanstrukturalfk) values "
               "(160101, 'dr. Hana Kusuma', '1980', 160082), (160100, 'dr. Adi Pratama', '1970', 160082), "
               "(160102, 'sinta dewi', null, 160155), (160103, null, null, null)"_s);
    }

    void SetUp() override
    {
        QString reason;
        // A fatal failure in SetUp makes googletest skip the test body, so no look-up runs without
        // a ready environment.
        ASSERT_TRUE(m_env.ready(&reason)) << reason.toStdString();
    }

    // Members are built in the order they are declared and destroyed in reverse, so the connection
    // scope opens after the environment exists and closes before it goes.
    test::PrintEnvironment m_env;
    Koneksi::ConnectionScope m_connection;
};

TEST_F(LookupsTest, printedByPatientTypeAndSignatories)
{
    // The name prints in capitals. An employee without a name, an unknown id and an empty id all
    // print a dash; only a text that is no whole number is an error.
    EXPECT_EQ(reporttexts::printedByName(u"160102"_s), u"SINTA DEWI"_s);
    EXPECT_EQ(reporttexts::printedByName(u"160103"_s), u"-"_s);
    EXPECT_EQ(reporttexts::printedByName(u"169999"_s), u"-"_s);
    EXPECT_EQ(reporttexts::printedByName(u""_s), u"-"_s);
    EXPECT_EQ(failureOf([] { reporttexts::printedByName(u"abc"_s); }), u"the printing employee's id is not a whole number"_s);

    // Three outcomes lie close together: no id gives the line for all types, a group whose name is
    // null or empty prints SEMUA in place of the name, and an id without a row prints a dash.
    EXPECT_EQ(reporttexts::patientType(u""_s), u"SEMUA TIPE PASIEN"_s);
    EXPECT_EQ(reporttexts::patientType(u"160001"_s), u"TIPE PASIEN UMUM"_s);
    EXPECT_EQ(reporttexts::patientType(u"160002"_s), u"TIPE PASIEN SEMUA"_s);
    EXPECT_EQ(reporttexts::patientType(u"160003"_s), u"TIPE PASIEN SEMUA"_s);
    EXPECT_EQ(reporttexts::patientType(u"169999"_s), u"TIPE PASIEN -"_s);
    EXPECT_FALSE(failureOf([] { reporttexts::patientType(u"x"_s); }).isEmpty());

    // Two holders of one position: the first by id.
    const reporttexts::Signatory director = reporttexts::signatoryOfPosition(160082);
    EXPECT_EQ(director.name, u"dr. Adi Pratama"_s);
    EXPECT_EQ(director.number, u"NIP. 1970"_s);
    const reporttexts::Signatory finance = reporttexts::signatoryOfPosition(160155);
    EXPECT_EQ(finance.name, u"sinta dewi"_s);
    // A holder without a number keeps the bare prefix with its blank, while a position without a
    // holder gets a dash after it. Signatory names keep the case they are stored in, unlike the
    // printed-by name.
    EXPECT_EQ(finance.number, u"NIP. "_s);
    const reporttexts::Signatory nobody = reporttexts::signatoryOfPosition(160436);
    EXPECT_EQ(nobody.name, u"-"_s);
    EXPECT_EQ(nobody.number, u"NIP. -"_s);
    EXPECT_EQ(reporttexts::signatoryOfEmployee(160101).name, u"dr. Hana Kusuma"_s);
    EXPECT_EQ(reporttexts::signatoryOfEmployee(169999).number, u"NIP. -"_s);

    // The result does not follow the order of the ids passed: 160101 comes before 160102. The
    // unknown id is left out without a dash, and the leading blank is part of the text, though an
    // empty list gives an empty text without it.
    EXPECT_EQ(reporttexts::employeeNames({160102, 160101, 169999}), u" dr. Hana Kusuma, sinta dewi"_s);
    EXPECT_EQ(reporttexts::employeeNames({}), u""_s);
}
