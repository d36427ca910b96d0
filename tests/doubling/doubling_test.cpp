// Every report prints the same totals over the demo hospital and over the same rows with every
// one-to-many relation its queries join doubled (doubled.sql: second addresses, guarantor shares and
// payment rows in halves, a second visit room of every visit, a second receipt line of a closing, a
// default-room and a second reversal journal mapping row), unless it counts rows on purpose. Each line
// of reports/samples/requests.txt is printed over both; a total is what a report's footer prints, a
// summary of the whole report, or an amount the code computes into a parameter.
#include "documenttest.h"

#include "../../tools/samples/requestsfile.h"
#include "../../tools/samples/samplerun.h"

#include "cashier/frmkasir.h"
#include "platform/report/pagemodel.h"

#include <QApplication>
#include <QRegularExpression>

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

// A printer that keeps the totals of every job of report pages, and presents the printers of the keys.
class TotalsPrinter final : public printing::ReportPrinter {
public:
    explicit TotalsPrinter(TotalObjects &objects) : m_objects(objects) {}

    QStringList installed;
    Totals totals;
    int jobs = 0;

    void add(const QString &design, const report::PageModel &pages)
    {
        const QSet<QString> &names = m_objects.of(design);
        for (int page = 0; page < pages.pageCount(); ++page)
            for (const report::PageItem &item : pages.page(page).items)
                if (const auto *text = std::get_if<report::TextRun>(&item); text && names.contains(text->objectName))
                    totals[design + u'/' + text->objectName] << withoutTimes(text->text);
    }

    bool print(const printing::PageSource &pages, const printing::PrintRequest &request, QString *) override
    {
        ++jobs;
        if (const auto *model = dynamic_cast<const report::PageModel *>(&pages))
            add(request.jobTitle, *model);
        return true;
    }
    bool printRaw(const QByteArray &, const QString &, const QString &, QString *) override
    {
        ++jobs;
        return true;
    }
    QStringList printerNames() const override { return installed; }
    QString defaultPrinterName() const override { return installed.value(0); }

private:
    TotalObjects &m_objects;
};

// Where a report counts rows on purpose, so a second row of a relation rightly changes its figure.
struct PerRow {
    const char *object; // "design/object"
    const char *why;
};
const PerRow kPerRow[] = {
    {"crLaporanSensusBPJS/fldJumlahPasien", "the insurance census counts the visits of the period"},
};

class DoublingTest : public DocumentTest {
protected:
    DoublingTest() : DocumentTest(cashier::frmKasir::module()), m_printer(m_objects) {}

    void SetUp() override
    {
        DocumentTest::SetUp();
        for (const doc::Module *m : app::documentModules())
            for (const QString &key : m->printerKeys()) {
                PrintEnvironment::setPrinterKey(key, printerOf(key));
                m_printer.installed << printerOf(key);
            }
        m_printer.installed.removeDuplicates();
        printing::setActivePrinter(&m_printer);
    }
    void TearDown() override
    {
        printing::setActivePrinter(&env.printer());
        DocumentTest::TearDown();
    }

    // The totals every line prints, by line.
    QMap<int, Totals> printAll(const QList<SampleRequest> &lines, QMap<int, QString> *replies)
    {
        QMap<int, Totals> all;
        for (const SampleRequest &line : lines) {
            m_printer.totals.clear();
            const samples::LineResult result = samples::runLine(router, line);
            settle();
            for (printing::PrintWindow *window : printWindows())
                if (window->isVisible())
                    for (report::Report *r : window->reports())
                        if (r)
                            m_printer.add(r->name(), r->pages());
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    w->close();
            settle();
            all.insert(line.line, m_printer.totals);
            replies->insert(line.line, QString::fromUtf8(result.reply) + result.failures.join(u'|'));
        }
        return all;
    }

    TotalObjects m_objects;
    TotalsPrinter m_printer;
};

QList<SampleRequest> sampleLines()
{
    QList<SampleRequest> lines;
    QString error;
    if (!samples::readRequestsFile(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/reports/samples/requests.txt"), &lines,
                                   &error))
        ADD_FAILURE() << error.toStdString();
    return lines;
}

bool perRowOnPurpose(const QString &key)
{
    for (const PerRow &p : kPerRow)
        if (key == QLatin1String(p.object))
            return true;
    return false;
}

} // namespace

TEST_F(DoublingTest, everyReportPrintsTheSameTotalsWhenEveryRelationItJoinsHasTwoRows)
{
    const QList<SampleRequest> lines = sampleLines();
    ASSERT_FALSE(lines.isEmpty());
    QMap<int, QString> singleReplies, doubledReplies;
    const QMap<int, Totals> single = printAll(lines, &singleReplies);

    QFile doubling(fixturePath(QStringLiteral("../doubling/doubled.sql")));
    ASSERT_TRUE(doubling.open(QIODevice::ReadOnly));
    ASSERT_NO_THROW(TestDatabase::instance().exec(QString::fromUtf8(doubling.readAll())));
    const QMap<int, Totals> doubled = printAll(lines, &doubledReplies);

    int compared = 0;
    for (const SampleRequest &line : lines) {
        SCOPED_TRACE("requests.txt:" + std::to_string(line.line));
        EXPECT_EQ(doubledReplies.value(line.line), singleReplies.value(line.line));
        const Totals &before = single.value(line.line);
        const Totals &after = doubled.value(line.line);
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
