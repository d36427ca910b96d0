// Every report prints the same totals over the demo hospital and over the same rows with every
// one-to-many relation its queries join doubled (doubled.sql: second addresses, guarantor shares in
// halves and every posting line twice, payment rows in halves or without an amount, a second visit
// room of every visit, a second receipt line of a closing, a default-room and a second reversal
// journal mapping row), unless it counts rows on purpose. Each line of reports/samples/requests.txt
// is printed over both; a total is what a report's footer prints, a summary of the whole report, or
// an amount the code computes into a parameter.
#include "sampleprints.h"

#include "platform/report/report.h"
#include "platform/report/textformat.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace tallyhost::test {

namespace {

using samples::SampleRequest;

// What a print's totals are: per design and object, the texts it printed, in order.
using Totals = QMap<QString, QStringList>;

// The objects of a design whose texts are its totals.
class TotalObjects {
public:
    const QSet<QString> &of(const QString &designName)
    {
        auto it = m_byDesign.find(designName);
        if (it == m_byDesign.end())
            it = m_byDesign.insert(designName, collect(designName));
        return *it;
    }

private:
    static QSet<QString> collect(const QString &designName)
    {
        QSet<QString> names;
        const std::shared_ptr<const report::Design> design = report::findDesignIfAny(designName);
        if (!design)
            return names;
        static const QRegularExpression summary(QStringLiteral("\\b(sum|sumif|count|countif|distinctcount|average|avg|maximum|minimum)\\s*\\("),
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression moment(QStringLiteral("printdate|currentdate|printtime|currenttime|pagenumber|totalpagecount|buildtag"),
                                               QRegularExpression::CaseInsensitiveOption);
        const auto visit = [&](const report::BodyDesign &body) {
            for (const report::SectionDesign &section : body.sections) {
                if (section.kind == report::SectionKind::PageHeader || section.kind == report::SectionKind::PageFooter)
                    continue;
                const bool wholeReport = section.kind == report::SectionKind::ReportHeader || section.kind == report::SectionKind::ReportFooter;
                for (const report::ObjectDesign &object : section.objects) {
                    if (object.type != report::ObjectType::Field && object.type != report::ObjectType::Text)
                        continue;
                    if (moment.match(object.source).hasMatch())
                        continue;
                    const bool computedByTheCode = object.type == report::ObjectType::Field && !object.formula.parameters().isEmpty()
                                                   && !object.source.contains(u'{' + QStringLiteral("ado."), Qt::CaseInsensitive)
                                                   && !object.source.contains(QStringLiteral("{@"));
                    const bool summed = wholeReport && summary.match(object.source).hasMatch();
                    const bool footer = section.kind == report::SectionKind::ReportFooter;
                    if (computedByTheCode || summed || footer)
                        names << object.name;
                }
            }
        };
        visit(*design);
        for (const report::SubreportDesign &sub : design->subreports)
            visit(sub);
        return names;
    }

    QHash<QString, QSet<QString>> m_byDesign;
};

// The text of a time of day, as a print made a minute later would print it.
QString withoutTimes(QString text)
{
    static const QRegularExpression time(QStringLiteral("\\b\\d{1,2}:\\d{2}(:\\d{2})?\\b"));
    return text.replace(time, QStringLiteral("HH:MM"));
}

QString romanMonth(int month)
{
    static const char *const numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    return QString::fromLatin1(numerals[month - 1]);
}

// How a print names the day it is made: the day in the forms the reports write a date in, and the
// month and year of a number made that day ("/II/2028").
QStringList dayTexts(const QDate &day)
{
    QStringList texts;
    for (const char *pattern : {"dddd, dd MMMM yyyy", "dddd dd MMMM yyyy", "dd MMMM yyyy", "d MMMM yyyy", "dd MMM yyyy", "dd-MMM-yyyy",
                                "dd/MM/yyyy", "dd-MM-yyyy", "yyyy-MM-dd", "dd MM yyyy", "yyyy MM dd"})
        texts << report::textformat::date(day, QString::fromLatin1(pattern));
    texts << u'/' + romanMonth(day.month()) + u'/' + QString::number(day.year());
    return texts;
}

// The text of a print as the same print made on other days would write it: every day its clocks read
// (the desk's and the database's) and every age, which counts to the day, as a mark. Only prints of
// one line made on different days (midnight fell between the two runs) are compared so; a day
// printed that is neither of the clocks' still shows.
QString withoutTheDay(QString text, const LinePrints &prints)
{
    QStringList forms;
    for (const QDate &day : prints.deskDays + prints.databaseDays)
        forms << dayTexts(day);
    forms.removeDuplicates();
    std::sort(forms.begin(), forms.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &form : std::as_const(forms))
        text.replace(form, QStringLiteral("<day>"));
    static const QRegularExpression age(QStringLiteral("\\b\\d+ (thn|Thn|Tahun|Th|bln|Bln|Bulan|hari|Hari|Hr)\\b"
                                                       "( \\d+ (bln|Bln|Bulan|hari|Hari|Hr)\\b)*"));
    return text.replace(age, QStringLiteral("<age>"));
}

// Whether two runs of a line read the same days on both clocks.
bool sameDays(const LinePrints &a, const LinePrints &b)
{
    return a.deskDays == b.deskDays && a.databaseDays == b.databaseDays;
}

// The totals a line printed: per design and object, the texts of its total objects, in order; with
// the day written as a mark where the line's other run read other days.
Totals totalsOf(const LinePrints &prints, const LinePrints &other, TotalObjects &objects)
{
    Totals totals;
    for (const PrintedDesign &printed : prints.designs) {
        const QSet<QString> &names = objects.of(printed.design);
        for (const report::Page &page : printed.pages.pages)
            for (const report::PageItem &item : page.items)
                if (const auto *text = std::get_if<report::TextRun>(&item); text && names.contains(text->objectName))
                    totals[printed.design + u'/' + text->objectName]
                        << (sameDays(prints, other) ? withoutTimes(text->text) : withoutTheDay(withoutTimes(text->text), prints));
    }
    return totals;
}

// Where a report counts rows on purpose, so a second row of a relation rightly changes its figure.
struct PerRow {
    const char *object; // "design/object"
    const char *why;
};
const PerRow kPerRow[] = {
    {"crLaporanSensusBPJS/fldJumlahPasien", "the insurance census counts the visits of the period"},
};

bool perRowOnPurpose(const QString &key)
{
    for (const PerRow &p : kPerRow)
        if (key == QLatin1String(p.object))
            return true;
    return false;
}

} // namespace

using DoublingTest = SamplePrintsTest;

TEST_F(DoublingTest, everyReportPrintsTheSameTotalsWhenEveryRelationItJoinsHasTwoRows)
{
    const QList<SampleRequest> lines = sampleLines();
    ASSERT_FALSE(lines.isEmpty());
    const SampleRun &single = overDemoRows();
    const SampleRun &doubled = overDoubledRows();
    TotalObjects objects;

    int compared = 0;
    for (const SampleRequest &line : lines) {
        SCOPED_TRACE("requests.txt:" + std::to_string(line.line));
        const LinePrints &once = single.value(line.line), &twice = doubled.value(line.line);
        EXPECT_EQ(twice.reply, once.reply);
        const Totals before = totalsOf(once, twice, objects);
        const Totals after = totalsOf(twice, once, objects);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (perRowOnPurpose(it.key()))
                continue;
            ++compared;
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            EXPECT_TRUE(before.contains(it.key()) || perRowOnPurpose(it.key())) << "only doubled: " << it.key().toStdString();
    }
    // The comparison reaches the money documents and the reports over a period.
    EXPECT_GT(compared, 500);
}

} // namespace tallyhost::test
