#include "support.h"
#include "outputsupport.h"

#include "platform/dialogs.h"
#include "platform/report/viewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPageSize>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::report;
using tallyhost::test::billRows;
using tallyhost::test::decode;
using tallyhost::test::fixtureReport;

TEST(Output, BarcodesPaintedAsVectorsDecodeToTheirValues)
{
    auto report = fixtureReport("barcodes");
    const PageModel &pages = report->pages();
    ASSERT_EQ(pages.pageCount(), 1);
    // At a label printer's 203 dpi the symbols still read back.
    for (int dpi : {203, 300}) {
        const QImage image = pages.renderPage(0, dpi);
        EXPECT_EQ(decode(image, QRectF(10, 10, 70, 12), dpi, ZXing::BarcodeFormat::Code39), "A12345") << dpi;
        EXPECT_EQ(decode(image, QRectF(10, 35, 70, 12), dpi, ZXing::BarcodeFormat::Code128), "RS-2026-0001") << dpi;
        EXPECT_EQ(decode(image, QRectF(10, 60, 30, 30), dpi, ZXing::BarcodeFormat::QRCode), "https://rs.example/pasien?id=7") << dpi;
    }
    // The text a recording printer keeps is the value, without Code 39's marks.
    EXPECT_TRUE(pages.pageTexts(0).contains("A12345"));
}

TEST(Output, PdfCarriesTheTextsAndPngOneFilePerPage)
{
    QTemporaryDir dir;
    auto report = fixtureReport("bill");
    report->setRows(billRows(120));
    QString error;
    const QString pdf = dir.filePath("bill.pdf");
    ASSERT_TRUE(report->exportPdf(pdf, &error)) << error.toStdString();
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains("TAGIHAN PASIEN")) << text.left(500).toStdString();
    EXPECT_TRUE(text.contains("Layanan 119"));
    EXPECT_TRUE(text.contains("Halaman 3 dari 3"));

    ASSERT_TRUE(report->exportPng(dir.filePath("png"), 50, &error)) << error.toStdString();
    EXPECT_EQ(QDir(dir.filePath("png")).entryList({"*.png"}, QDir::Files),
              (QStringList{"page-001.png", "page-002.png", "page-003.png"}));
    const QImage first(dir.filePath("png/page-001.png"));
    EXPECT_EQ(first.size(), QSize(qRound(210 * 50 / 25.4), qRound(297 * 50 / 25.4)));

    EXPECT_FALSE(report->exportPdf("/nonexistent-folder/x.pdf", &error));
    EXPECT_TRUE(error.contains("/nonexistent-folder/x.pdf"));
}

namespace {

// Counts the resizes a widget gets.
class ResizeCounter : public QObject {
public:
    explicit ResizeCounter(QWidget *watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            ++count;
        return false;
    }
};

void runEvents(int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A viewer of 800 x 600 showing the report at "Page Width", settled.
std::unique_ptr<ReportViewer> pageWidthViewer(Report &report)
{
    auto viewer = std::make_unique<ReportViewer>();
    viewer->resize(800, 600);
    viewer->show();
    viewer->setReportSource(&report);
    viewer->viewReport();
    viewer->setZoom(1);
    runEvents(5);
    return viewer;
}

} // namespace

TEST(Output, ViewerShowsPagesZoomsNavigatesAndPrints)
{
    auto report = fixtureReport("bill");
    report->setRows(billRows(120));
    const std::unique_ptr<ReportViewer> shown = pageWidthViewer(*report);
    ReportViewer &viewer = *shown;
    EXPECT_EQ(viewer.objectName(), QStringLiteral("CRViewer1"));
    // Zoom 1 fits the page width into the view (beside the bar the page needs); 2 fits the whole page.
    auto *scroll = viewer.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_NEAR(scroll->widget()->width(), scroll->viewport()->width(), 3);
    viewer.setZoom(2);
    runEvents(5);
    EXPECT_LE(scroll->widget()->height(), scroll->viewport()->height());
    EXPECT_LT(scroll->widget()->width(), scroll->viewport()->width());
    viewer.setZoom(1);
    EXPECT_EQ(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.currentPage(), 1);
    viewer.showNextPage();
    viewer.showNextPage();
    viewer.showNextPage();
    EXPECT_EQ(viewer.currentPage(), 3);
    viewer.showFirstPage();
    EXPECT_EQ(viewer.currentPage(), 1);
    // Binding again after it is shown cannot pull the pages away from under the viewer.
    report->setText("Text5", "baru");
    viewer.grab();
    viewer.refresh();
    EXPECT_EQ(viewer.pageCount(), 3);
    // The print button does what the viewer's owner gives it to do, and shows only then.
    auto *print = viewer.findChild<QToolButton *>("printButton");
    EXPECT_TRUE(print->isHidden());
    int asked = 0;
    viewer.setPrintAction([&](QString *) { ++asked; return true; });
    EXPECT_FALSE(print->isHidden());
    print->click();
    EXPECT_EQ(asked, 1);
}

TEST(Output, PageWidthOnALandscapePageSettlesAtOnce)
{
    auto report = fixtureReport("bill");
    report->setRows(billRows(3));
    QPageLayout landscape = report->pageLayout();
    landscape.setOrientation(QPageLayout::Landscape);
    report->setPageLayout(landscape);
    const std::unique_ptr<ReportViewer> shown = pageWidthViewer(*report);
    ReportViewer &viewer = *shown;
    auto *scroll = viewer.findChild<QScrollArea *>();
    ASSERT_NE(scroll, nullptr);
    QWidget *page = scroll->widget();
    const QSizeF mm = report->pageLayout().fullRect(QPageLayout::Millimeter).size();
    ASSERT_GT(mm.width(), mm.height());

    // The widths around the one at which the page, as wide as the view, is as tall as the view: there
    // the page needs the vertical bar when it is as wide as the view without it, and does not when it
    // is as wide as the view beside it.
    const int frame = 2 * scroll->frameWidth();
    const int viewHeight = scroll->height() - frame;
    const int critical = viewer.width() - (scroll->width() - frame) + qRound(viewHeight * mm.width() / mm.height()) + 2;
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    ASSERT_GT(bar, 0);
    ResizeCounter resizes(page);
    for (int width = critical - 2 * bar; width <= critical + 2 * bar; ++width) {
        SCOPED_TRACE(width);
        viewer.resize(width, 600);
        runEvents(10);
        // Once settled, nothing moves any more: no resize of the page, no bar coming or going.
        resizes.count = 0;
        const bool barShown = scroll->verticalScrollBar()->isVisible();
        runEvents(20);
        EXPECT_EQ(resizes.count, 0);
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), barShown);
        // The page fits the width it was given, with the bar beside it when the bar is there.
        EXPECT_LE(page->width() + 2, scroll->viewport()->width());
        EXPECT_GE(page->width() + 2 + bar + 1, scroll->viewport()->width());
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST(Output, UnderlinedTextsAreUnderlinedEachOnItsOwn)
{
    // Two underlined texts on one line, far apart: nothing may be drawn in the gap between them.
    Report report(parseDesign(R"({
      "name": "underline", "page": {"width": 150, "height": 30, "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
      "sections": [{"name": "Section1", "kind": "reportHeader", "height": 20, "objects": [
        {"name": "Left", "type": "text", "x": 10, "y": 5, "width": 20, "height": 6, "text": "KIRI",
         "font": {"underline": true}},
        {"name": "Right", "type": "text", "x": 110, "y": 5, "width": 20, "height": 6, "text": "KANAN",
         "font": {"underline": true}}]}]})", QStringLiteral("underline.json")));
    const int dpi = 150;
    const QImage page = report.pages().renderPage(0, dpi).convertToFormat(QImage::Format_Grayscale8);
    const double k = dpi / 25.4;
    auto darkIn = [&](double fromMm, double toMm) {
        int dark = 0;
        for (int y = int(5 * k); y < int(11 * k); ++y)
            for (int x = int(fromMm * k); x < int(toMm * k); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(darkIn(10, 30), 0);  // the texts themselves are there
    EXPECT_GT(darkIn(110, 130), 0);
    EXPECT_EQ(darkIn(40, 100), 0);  // and no line joins them
    // The lines stand under the texts, not at the top of the page.
    int corner = 0;
    for (int y = 0; y < int(4 * k); ++y)
        for (int x = 0; x < int(40 * k); ++x)
            corner += qGray(page.pixel(x, y)) < 128;
    EXPECT_EQ(corner, 0);
    auto underlineRow = [&](double fromMm, double toMm) {
        // the longest dark run in any pixel row of the lower part of the text's box
        int best = 0;
        for (int y = int(8 * k); y < int(11 * k); ++y) {
            int run = 0;
            for (int x = int(fromMm * k); x < int(toMm * k); ++x) {
                run = qGray(page.pixel(x, y)) < 128 ? run + 1 : 0;
                best = qMax(best, run);
            }
        }
        return best;
    };
    EXPECT_GT(underlineRow(10, 30), int(5 * k)); // a line at least 5 mm long under "KIRI"
    EXPECT_GT(underlineRow(110, 130), int(5 * k));
}

TEST(Output, ItemsArePaintedInTheDesignsOrder)
{
    // A text under a later filled box is covered; a text after the box stands on it.
    Report report(parseDesign(R"({
      "name": "urutan", "page": {"width": 100, "height": 30, "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
      "sections": [{"name": "Section1", "kind": "reportHeader", "height": 30, "objects": [
        {"name": "Bawah", "type": "text", "x": 5, "y": 5, "width": 40, "height": 8, "text": "TERTUTUP", "font": {"size": 14}},
        {"name": "Kotak", "type": "box", "x": 0, "y": 0, "width": 50, "height": 20, "fill": "#ffffff", "lineWidth": 0},
        {"name": "Atas", "type": "text", "x": 55, "y": 5, "width": 40, "height": 8, "text": "TERLIHAT", "font": {"size": 14}},
        {"name": "Kotak2", "type": "box", "x": 50, "y": 0, "width": 50, "height": 4, "fill": "#ffffff", "lineWidth": 0}]}]})",
                              QStringLiteral("urutan.json")));
    const int dpi = 150;
    const QImage page = report.pages().renderPage(0, dpi).convertToFormat(QImage::Format_Grayscale8);
    const double k = dpi / 25.4;
    auto darkIn = [&](double x0, double x1) {
        int dark = 0;
        for (int y = int(5 * k); y < int(13 * k); ++y)
            for (int x = int(x0 * k); x < int(x1 * k); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_EQ(darkIn(5, 45), 0) << "the box painted after the text covers it";
    EXPECT_GT(darkIn(55, 95), 0) << "a text after a box stands on it";
}

TEST(Output, PageTextsReadInLinesWhateverTheOrderOfTheItems)
{
    // Tops 0, 0.4 and 0.8 mm: the first two are one line (within half a millimetre of its top), the
    // third starts the next; within a line, left to right. Every order of the items reads alike.
    QList<PageItem> items;
    auto text = [](const char *t, double x, double y) {
        TextRun r;
        r.rect = QRectF(x, y, 10, 4);
        r.text = QString::fromLatin1(t);
        return PageItem(r);
    };
    items << text("a", 30, 10) << text("b", 20, 10.4) << text("c", 10, 10.8) << text("d", 40, 10.8) << text("e", 5, 20);
    QList<int> order{0, 1, 2, 3, 4};
    const QStringList expected = {"b", "a", "c", "d", "e"};
    do {
        Page page;
        for (int i : order)
            page.items << items.at(i);
        const PageModel pages(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), {page});
        ASSERT_EQ(pages.pageTexts(0), expected) << "items in the order " << QStringList([&] {
            QStringList s;
            for (int i : order)
                s << QString::number(i);
            return s;
        }()).join(',').toStdString();
    } while (std::next_permutation(order.begin(), order.end()));
}
