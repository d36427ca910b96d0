// Printing a filled report: the window's printer choice, copies and page ranges, several reports in
// turn, and the page set-up that lays the same rows out again.
#include "platform/dialogs.h"
#include "platform/recordingprinter.h"
#include "platform/report/report.h"
#include "printing/reportprint.h"
#include "testdb.h"

#include <QPageSize>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::report;

namespace {

std::unique_ptr<Report> fixtureReport(const QString &name)
{
    return std::make_unique<Report>(loadDesignFile(test::fixturePath(QStringLiteral("reports/") + name + QStringLiteral(".json"))));
}

RowSet billRows(int count)
{
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantList{"2026120001", "Kelas I", i % 2 ? "Obat" : "Tindakan",
                             QStringLiteral("Layanan %1").arg(i, 3, 10, QLatin1Char('0')), "dr. Ani", 1000.0 * (i + 1)};
    return RowSet({"noregistrasi", "namakelas", "jenisproduk", "namaproduk", "dokter", "total"}, rows);
}

} // namespace

TEST(ReportPrint, PrintOutGoesToTheChosenPrinterWithCopiesAndRanges)
{
    printing::RecordingPrinter printer;
    auto report = fixtureReport("bill");
    report->setRows(billRows(120));
    ASSERT_TRUE(printing::printOut(*report, "Kasir-Epson"));
    ASSERT_TRUE(printing::printOut(*report, "Kasir-Epson", {.copies = 2, .fromPage = 2, .toPage = 3}));
    ASSERT_EQ(printer.jobs().size(), 2);
    EXPECT_EQ(printer.jobs().at(0).printerName, QStringLiteral("Kasir-Epson"));
    EXPECT_EQ(printer.jobs().at(0).title, QStringLiteral("bill"));
    EXPECT_EQ(printer.jobs().at(0).pages.size(), 3);
    EXPECT_EQ(printer.jobs().at(1).copies, 2);
    EXPECT_EQ(printer.jobs().at(1).pages.size(), 2);
    EXPECT_EQ(printer.jobs().at(1).pages.at(0).texts.value(0), QStringLiteral("Layanan"));

    // Several reports of one window print in turn on one printer.
    auto letter = fixtureReport("letter");
    ASSERT_TRUE(printing::printAll({report.get(), letter.get()}, "Lab"));
    ASSERT_EQ(printer.jobs().size(), 4);
    EXPECT_EQ(printer.jobs().at(2).printerName, QStringLiteral("Lab"));
    EXPECT_EQ(printer.jobs().at(3).title, QStringLiteral("letter"));
    EXPECT_EQ(printer.jobs().at(3).pages.at(0).texts.value(0), QStringLiteral("SURAT KETERANGAN"));
}

TEST(ReportPrint, AReportThatCannotBeFilledPrintsNothing)
{
    printing::RecordingPrinter printer;
    auto report = fixtureReport("bill");
    report->addCommand({"select * from tabel_yang_tidak_ada", {}, test::TestDatabase::instance().odbcConnectionText()});
    QString error;
    EXPECT_FALSE(printing::printOut(*report, "Kasir-Epson", {}, &error));
    EXPECT_TRUE(error.contains("tabel_yang_tidak_ada")) << error.toStdString();
    EXPECT_FALSE(printer.hasJobs());
}

TEST(ReportPrint, PrinterSetupLaysTheSameRowsOutAgain)
{
    auto report = fixtureReport("bill");
    report->setRows(billRows(120));
    ASSERT_EQ(report->pages().pageCount(), 3);
    dialogs::setPrinterSetupResponder([](dialogs::PrinterSetup &setup) {
        setup.layout.setOrientation(QPageLayout::Landscape);
        return true;
    });
    int asked = 0;
    report->setFormatHandler("Section1", [&](SectionFormat &) { ++asked; });
    EXPECT_TRUE(printing::printerSetup(*report, "Kasir-Epson", nullptr));
    dialogs::setPrinterSetupResponder({});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(report->pageLayout().orientation(), QPageLayout::Landscape);
    const PageModel pages = report->pages();
    EXPECT_GT(pages.pageCount(), 3);
    EXPECT_EQ(pages.pageLayout(0).fullRect(QPageLayout::Millimeter).size().toSize(), QSize(297, 210));
    EXPECT_TRUE(pages.allTexts().contains("Layanan 119"));

    dialogs::setPrinterSetupResponder([](dialogs::PrinterSetup &) { return false; });
    EXPECT_FALSE(printing::printerSetup(*report, "Kasir-Epson", nullptr));
    dialogs::setPrinterSetupResponder({});
}
