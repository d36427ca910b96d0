// Printing on driver queues of the private CUPS server, as a desk's laser and label printers are set
// up: CUPS turns the PDF into PCL or ZPL, and what the printer would get shows the paper it is told
// and where the ink lies on it.
#include "cupsqueue.h"
#include "printerlanguages.h"
#include "textpages.h"

#include "platform/printer.h"
#include "platform/report/report.h"

#include <gtest/gtest.h>

using namespace tallyhost;
using printing::PrintRequest;
using test::CupsQueue;
using test::TextPages;

namespace {

constexpr int kPclA4 = 26, kPclA5 = 25;
constexpr int kDotsPerInch = 300;

class DriverQueues : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        ASSERT_TRUE(test::TestCups::instance().available(&reason)) << reason.toStdString();
        report::setDesignFolders({qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/reports")});
        // The designs print what they are given: their parameters are no concern of the paper's.
        m_strict = report::strictMode();
        report::setStrictMode(false);
    }
    void TearDown() override
    {
        report::setStrictMode(m_strict);
        report::setDesignFolders({});
    }

    static QByteArray printAndTake(CupsQueue &queue, const printing::PageSource &pages, PrintRequest request = {})
    {
        QString reason;
        EXPECT_TRUE(queue.isReady(&reason)) << reason.toStdString();
        request.printerName = queue.name();
        if (request.jobTitle.isEmpty())
            request.jobTitle = QStringLiteral("crBilling");
        EXPECT_TRUE(printing::systemPrinter().print(pages, request, &reason)) << reason.toStdString();
        const QByteArray job = queue.waitForJob(&reason);
        EXPECT_FALSE(job.isEmpty()) << reason.toStdString();
        return job;
    }

    test::CapturedLog capturedLog;
    bool m_strict = false;
};

// The ink of a page as the page model paints it, in millimetres from the paper's corner.
QRectF paintedInk(const printing::PageSource &pages, int index, int dotsPerInch)
{
    return test::inkMillimetres(printing::renderPage(pages, index, dotsPerInch), dotsPerInch);
}

void expectSameRect(const QRectF &printed, const QRectF &expected, double tolerance)
{
    ASSERT_FALSE(expected.isNull());
    ASSERT_FALSE(printed.isNull());
    EXPECT_NEAR(printed.left(), expected.left(), tolerance);
    EXPECT_NEAR(printed.top(), expected.top(), tolerance);
    EXPECT_NEAR(printed.right(), expected.right(), tolerance);
    EXPECT_NEAR(printed.bottom(), expected.bottom(), tolerance);
}

report::PageModel filled(const QString &design, const RowSet &rows = {})
{
    auto report = report::Report::fromDesign(design);
    if (!rows.columnNames().isEmpty())
        report->setRows(rows);
    QString error;
    EXPECT_TRUE(report->fill(&error)) << error.toStdString();
    return report->pages();
}

} // namespace

// The laser queue's own paper is Letter: an A4 page is still printed on A4, its ink where the page
// puts it, whether the page writes its own PDF (a report) or is painted through Qt (any other page).
TEST_F(DriverQueues, AnA4PageArrivesAsA4OnALetterLaserQueueAtItsOwnSize)
{
    CupsQueue laser(CupsQueue::Driver::PclLaser);
    TextPages painted;
    painted.add(TextPages::paper(QPageSize::A4), {QStringLiteral("Kwitansi 1001")});
    const QList<test::PclPage> pages = test::readPcl(printAndTake(laser, painted));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].pageSize, kPclA4);
    EXPECT_EQ(pages[0].dotsPerInch, kDotsPerInch);
    // The box at (10, 10) .. (30, 20) mm is the topmost and leftmost ink.
    const QRectF ink = pages[0].inkMillimetres();
    EXPECT_NEAR(ink.left(), TextPages::kBox.left(), 0.3);
    EXPECT_NEAR(ink.top(), TextPages::kBox.top(), 0.3);
    EXPECT_EQ(pages[0].mediaSource, 0); // the queue's own tray
    EXPECT_EQ(pages[0].duplex, 0);
}

// A landscape report is printed across the A4 sheet: its pages turned a quarter anticlockwise onto
// the portrait paper, as "landscape" means, neither shrunk nor moved.
TEST_F(DriverQueues, ALandscapeReportArrivesLandscapeOnA4)
{
    CupsQueue laser(CupsQueue::Driver::PclLaser);
    const report::PageModel serviceRegister = filled(QStringLiteral("crBukuRegisterPelayananPasien"));
    ASSERT_EQ(serviceRegister.pageCount(), 1);
    ASSERT_EQ(serviceRegister.pageLayout(0).orientation(), QPageLayout::Landscape);
    const QList<test::PclPage> pages = test::readPcl(printAndTake(laser, serviceRegister));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].pageSize, kPclA4);
    ASSERT_GT(pages[0].raster.height(), pages[0].raster.width()); // the sheet is portrait
    const QRectF model = paintedInk(serviceRegister, 0, kDotsPerInch);
    const double sheetHeight = 297;
    // A point (x, y) of the landscape page lies at (y, 297 - x) on the sheet.
    const QRectF turned(model.top(), sheetHeight - model.right(), model.height(), model.width());
    expectSameRect(pages[0].inkMillimetres(), turned, 0.5);
}

// The label printer's own paper is 4 x 5 in: a 70 x 50 mm label is printed 70 mm across and 50 mm
// long, its ink where the label puts it.
TEST_F(DriverQueues, A70By50LabelArrivesAtItsOwnSizeOnTheZplQueue)
{
    CupsQueue labels(CupsQueue::Driver::ZplLabel);
    const RowSet rows({"noresep", "tglresep", "namapasien", "tgllahir", "namaproduk", "aturanpakai"},
                      {{"R-0001", "2026-12-19", "Dewi Anggraini", "1985-04-12", "Paracetamol 500 mg", "3 x 1 tablet"}});
    const report::PageModel label = filled(QStringLiteral("Cr_cetakLabelFarmasi"), rows);
    ASSERT_EQ(label.pageCount(), 1);
    const QList<test::ZplLabel> printed = test::readZpl(printAndTake(labels, label));
    ASSERT_EQ(printed.size(), 1);
    // CUPS gives the printer whole points: 198 x 141 pt is 558 x 398 dots.
    EXPECT_NEAR(printed[0].sizeMillimetres().width(), 70, 0.5);
    EXPECT_NEAR(printed[0].sizeMillimetres().height(), 50, 0.5);
    expectSameRect(printed[0].inkMillimetres(), paintedInk(label, 0, test::ZplLabel::kDotsPerInch), 0.5);
}

// What the printer set-up chose reaches the printer: the tray and two-sided printing.
TEST_F(DriverQueues, TheSetUpsTrayAndSidesReachTheLaserPrinter)
{
    CupsQueue laser(CupsQueue::Driver::PclLaser);
    TextPages pages;
    pages.add(TextPages::paper(QPageSize::A4), {QStringLiteral("Lembar-A")});
    struct Case {
        printing::PaperFeed feed;
        int mediaSource, duplex;
    };
    const Case cases[] = {
        {{QStringLiteral("tray-2"), printing::Sides::TwoSidedLongEdge}, 1, 1},
        {{QStringLiteral("manual"), printing::Sides::OneSided}, 2, 0},
        {{QString(), printing::Sides::PrinterDefault}, 0, 0},
    };
    const printing::PrinterFeeds offered = printing::systemPrinter().feedsOf(laser.name());
    EXPECT_TRUE(offered.sources.contains(QStringLiteral("tray-2"))) << offered.sources.join(' ').toStdString();
    EXPECT_TRUE(offered.sources.contains(QStringLiteral("manual")));
    EXPECT_TRUE(offered.twoSided);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.feed.source.toStdString());
        PrintRequest request;
        request.feed = c.feed;
        const QList<test::PclPage> printed = test::readPcl(printAndTake(laser, pages, request));
        ASSERT_EQ(printed.size(), 1);
        EXPECT_EQ(printed[0].pageSize, kPclA4);
        EXPECT_EQ(printed[0].mediaSource, c.mediaSource);
        EXPECT_EQ(printed[0].duplex, c.duplex);
    }
}

// Job options name one paper for a whole job: a document whose pages change paper goes as a job per
// run of one paper, in order.
TEST_F(DriverQueues, PagesOfAnotherPaperAreAJobOfTheirOwn)
{
    CupsQueue laser(CupsQueue::Driver::PclLaser);
    TextPages pages;
    pages.add(TextPages::paper(QPageSize::A4), {QStringLiteral("Lembar-A")});
    pages.add(TextPages::paper(QPageSize::A4), {QStringLiteral("Lembar-B")});
    pages.add(TextPages::paper(QPageSize::A5), {QStringLiteral("Lembar-C")});
    QString reason;
    ASSERT_TRUE(laser.isReady(&reason)) << reason.toStdString();
    ASSERT_TRUE(printing::systemPrinter().print(pages, test::printRequest(laser.name()), &reason)) << reason.toStdString();
    const QList<test::PclPage> first = test::readPcl(laser.waitForJob(&reason));
    const QList<test::PclPage> second = test::readPcl(laser.waitForJob(&reason));
    ASSERT_EQ(first.size(), 2) << reason.toStdString();
    ASSERT_EQ(second.size(), 1) << reason.toStdString();
    EXPECT_EQ(first[0].pageSize, kPclA4);
    EXPECT_EQ(first[1].pageSize, kPclA4);
    EXPECT_EQ(second[0].pageSize, kPclA5);
}
