/*
 * Runs lines of sample requests and keeps the pages each one prints, over the demo rows and again
 * over the doubled ones. The fixture puts its own printer in place for each test; the first test
 * that asks for a run makes all four, and later ones read the stored results. Pages come both from
 * jobs sent to that printer and from print windows left open.
 */
#include "sampleprints.h"

#include "databaseclock.h"
#include "printdays.h"

#include "../../tools/samples/samplerun.h"

#include "cashier/frmkasir.h"
#include "platform/report/pagemodel.h"

#include <QApplication>
#include <optional>

namespace tallyhost::test {

namespace {

// A printer that keeps the pages of every job of report pages, and presents the printers of the keys.
class PagesPrinter final : public printing::ReportPrinter {
public:
    QStringList installed;
    QList<PrintedDesign> printed;

    // Answers success for every job, but keeps only a source that is a report's page model, under
    // the job's title.
    bool print(const printing::PageSource &pages, const printing::PrintRequest &request, QString *) override
    {
        if (const auto *model = dynamic_cast<const report::PageModel *>(&pages))
            printed << PrintedDesign{request.jobTitle, model->contents()};
        return true;
    }
    bool printRaw(const QByteArray &, const QString &, const QString &, QString *) override { return true; }
    QStringList printerNames() const override { return installed; }
    QString defaultPrinterName() const override { return installed.value(0); }
};

} // namespace

// One instance serves every test through runs(), and the references the accessors return point
// into it.
struct SamplePrintsTest::Runs {
    std::optional<SampleRun> demo, doubled, dayDemo, dayDoubled;
    PagesPrinter printer;
};

SamplePrintsTest::Runs &SamplePrintsTest::runs()
{
    static Runs runs;
    return runs;
}

SamplePrintsTest::SamplePrintsTest() : DocumentTest(cashier::frmKasir::module()) {}

void SamplePrintsTest::SetUp()
{
    DocumentTest::SetUp();
    PagesPrinter &printer = runs().printer;
    // The printer outlives a single test, so its list is emptied before the keys are added again.
    printer.installed.clear();
    for (const doc::Module *m : app::documentModules())
        for (const QString &key : m->printerKeys()) {
            PrintEnvironment::setPrinterKey(key, printerOf(key));
            printer.installed << printerOf(key);
        }
    printer.installed.removeDuplicates();
    printing::setActivePrinter(&printer);
}

void SamplePrintsTest::TearDown()
{
    printing::setActivePrinter(&env.printer());
    DocumentTest::TearDown();
}

QList<samples::SampleRequest> SamplePrintsTest::linesOf(const QString &fileName)
{
    QList<samples::SampleRequest> lines;
    QString error;
    // This marks the test failed without stopping it, so a caller must cope with an empty list.
    if (!samples::readRequestsFile(fileName, &lines, &error))
        ADD_FAILURE() << error.toStdString();
    return lines;
}

QList<samples::SampleRequest> SamplePrintsTest::sampleLines()
{
    return linesOf(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/reports/samples/requests.txt"));
}

QList<samples::SampleRequest> SamplePrintsTest::dayLines()
{
    return linesOf(fixturePath(QStringLiteral("../doubling/mixedday.txt")));
}

const SampleRun &SamplePrintsTest::overDemoRows()
{
    makeRuns();
    return *runs().demo;
}

const SampleRun &SamplePrintsTest::overDoubledRows()
{
    makeRuns();
    return *runs().doubled;
}

const SampleRun &SamplePrintsTest::dayOverDemoRows()
{
    makeRuns();
    return *runs().dayDemo;
}

const SampleRun &SamplePrintsTest::dayOverDoubledRows()
{
    makeRuns();
    return *runs().dayDoubled;
}

namespace {

void execFixture(const QString &name)
{
    QFile sql(fixturePath(QStringLiteral("../doubling/") + name));
    // Throwing stops the run here; going on would compare prints over rows the fixture never
    // changed.
    if (!sql.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + name).toStdString());
    TestDatabase::instance().exec(QString::fromUtf8(sql.readAll()));
}

} // namespace

void SamplePrintsTest::makeRuns()
{
    if (runs().doubled)
        return;
    const QList<samples::SampleRequest> lines = sampleLines(), day = dayLines();
    // The order matters: both runs of a pair need the mixed-day rows, and the demo prints must be
    // finished before doubled.sql changes the same database.
    execFixture(QStringLiteral("mixedday.sql"));
    runs().demo = printAll(lines);
    runs().dayDemo = printAll(day);
    execFixture(QStringLiteral("doubled.sql"));
    runs().doubled = printAll(lines);
    runs().dayDoubled = printAll(day);
}

SampleRun SamplePrintsTest::printAll(const QList<samples::SampleRequest> &lines)
{
    SampleRun all;
    PagesPrinter &printer = runs().printer;
    for (const samples::SampleRequest &line : lines) {
        printer.printed.clear();
        // Both are made before the line runs and asked for their days after it, so a run that
        // crosses midnight can be told apart.
        const PrintDays desk, database(databaseToday);
        const samples::LineResult result = samples::runLine(router, line);
        settle();
        LinePrints prints;
        prints.deskDays = desk.days();
        prints.databaseDays = database.days();
        prints.designs = printer.printed;
        // Reports shown in a window follow the printed jobs, an order that counts where texts are
        // compared as lists.
        for (printing::PrintWindow *window : printWindows())
            if (window->isVisible())
                for (report::Report *r : window->reports())
                    if (r)
                        prints.designs << PrintedDesign{r->name(), r->pages().contents()};
        // Windows are closed only after their pages are read, and before the next line, which
        // would otherwise collect them again.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        settle();
        // Failures are joined to the reply, so comparing replies compares them too.
        prints.reply = QString::fromUtf8(result.reply) + result.failures.join(u'|');
        // The key is the line's number in its own file, so the two request files need separate
        // runs.
        all.insert(line.line, prints);
    }
    return all;
}

} // namespace tallyhost::test
