// The recording printer that tests of every module print on, and the rules it shares with the system
// printer.
#include "textpages.h"

#include "platform/recordingprinter.h"

#include <gtest/gtest.h>

using namespace tallyhost;
using printing::PrintRequest;
using printing::RecordingPrinter;
using test::TextPages;

namespace {

class Recording : public ::testing::Test {
protected:
    void SetUp() override
    {
        pages.add(TextPages::paper(QPageSize::A4), {QStringLiteral("Kwitansi"), QStringLiteral("No. 1001")});
        pages.add(TextPages::paper(QPageSize::A5, QPageLayout::Landscape), {QStringLiteral("Rincian")});
        pages.add(TextPages::paper(QPageSize::A6), {QStringLiteral("Tanda tangan")});
    }
    QString log() const { return capturedLog.text(); }

    static PrintRequest request(const QString &printer, int copies = 1, int from = 0, int to = 0)
    {
        return test::printRequest(printer, copies, from, to);
    }

    test::CapturedLog capturedLog;
    TextPages pages;
};

TEST_F(Recording, IsTheActivePrinterWhileItLives)
{
    {
        RecordingPrinter outer;
        EXPECT_EQ(&printing::activePrinter(), &outer);
        {
            RecordingPrinter inner;
            EXPECT_EQ(&printing::activePrinter(), &inner);
        }
        EXPECT_EQ(&printing::activePrinter(), &outer);
    }
    EXPECT_EQ(&printing::activePrinter(), &printing::systemPrinter());
}

TEST_F(Recording, KeepsEachJobWithItsPrinterCopiesRangeTitlePagesAndTexts)
{
    RecordingPrinter printer({QStringLiteral("Kasir"), QStringLiteral("Label")});
    QString error;
    ASSERT_TRUE(printing::activePrinter().print(pages, request(QStringLiteral("kasir"), 2, 2, 3), &error))
        << error.toStdString();
    ASSERT_TRUE(printer.printRaw(QByteArray("^XA\0\xff^XZ", 7), QStringLiteral("Label"), QStringLiteral("Etiket"),
                                 &error));

    ASSERT_EQ(printer.jobs().size(), 2);
    const printing::RecordedJob &paged = printer.jobs().first();
    EXPECT_FALSE(paged.raw);
    EXPECT_EQ(paged.printerName, QStringLiteral("Kasir")); // the installed spelling
    EXPECT_EQ(paged.title, QStringLiteral("crBilling"));
    EXPECT_EQ(paged.copies, 2);
    EXPECT_EQ(paged.fromPage, 2);
    EXPECT_EQ(paged.toPage, 3);
    ASSERT_EQ(paged.pages.size(), 2);
    EXPECT_EQ(paged.pages[0].index, 1);
    EXPECT_EQ(paged.pages[0].texts, QStringList{QStringLiteral("Rincian")});
    EXPECT_NEAR(paged.pages[0].sizeMillimetres().width(), 210, 0.01);
    EXPECT_NEAR(paged.pages[0].sizeMillimetres().height(), 148, 0.01);
    EXPECT_EQ(paged.pages[1].layout.pageSize().id(), QPageSize::A6);
    EXPECT_EQ(paged.text(), QStringLiteral("Rincian\nTanda tangan"));
    EXPECT_TRUE(paged.pages[0].image.isNull()); // images only when asked

    const printing::RecordedJob &raw = printer.lastJob();
    EXPECT_TRUE(raw.raw);
    EXPECT_EQ(raw.printerName, QStringLiteral("Label"));
    EXPECT_EQ(raw.title, QStringLiteral("Etiket"));
    EXPECT_EQ(raw.bytes, QByteArray("^XA\0\xff^XZ", 7));

    printer.clear();
    EXPECT_FALSE(printer.hasJobs());
    EXPECT_TRUE(printer.lastJob().printerName.isEmpty());
}

TEST_F(Recording, KeepsPageImagesInMillimetresFromThePapersCorner)
{
    RecordingPrinter printer;
    printer.setKeepImages(254); // 10 dots a millimetre
    QString error;
    ASSERT_TRUE(printer.print(pages, request(QStringLiteral("Kasir"), 1, 2, 2), &error)) << error.toStdString();
    const QImage image = printer.lastJob().pages.value(0).image;
    ASSERT_EQ(image.size(), QSize(2100, 1480)); // A5 landscape
    const auto dark = [&](qreal xMm, qreal yMm) { return qGray(image.pixel(int(xMm * 10), int(yMm * 10))) < 128; };
    EXPECT_TRUE(dark(11, 11));
    EXPECT_TRUE(dark(29, 19));
    EXPECT_FALSE(dark(9, 9));
    EXPECT_FALSE(dark(31, 21));
}

TEST_F(Recording, PresentsTheInstalledPrintersOfTheTestsChoosing)
{
    RecordingPrinter printer;
    EXPECT_TRUE(printing::installedPrinters().isEmpty());
    printer.setInstalledPrinters({QStringLiteral("Kasir"), QStringLiteral("Zebra ZT410"), QStringLiteral("Apotek")});
    EXPECT_EQ(printing::installedPrinters(),
              (QStringList{QStringLiteral("Kasir"), QStringLiteral("Zebra ZT410"), QStringLiteral("Apotek")}));
    EXPECT_EQ(printing::defaultPrinter(), QStringLiteral("Kasir"));
    EXPECT_TRUE(printing::isInstalled(QStringLiteral("zebra zt410")));
    EXPECT_FALSE(printing::isInstalled(QStringLiteral("Zebra")));
    EXPECT_FALSE(printing::isInstalled(QString()));

    printer.setInstalledPrinters({QStringLiteral("Kasir"), QStringLiteral("Apotek")}, QStringLiteral("Apotek"));
    EXPECT_EQ(printing::defaultPrinter(), QStringLiteral("Apotek"));
    EXPECT_EQ(printing::currentPrinter(QStringLiteral("Tiket")), QStringLiteral("Apotek"));
    EXPECT_TRUE(log().contains(QStringLiteral("printer Tiket: warning: no printer is configured; printing on the "
                                              "default printer \"Apotek\"")))
        << log().toStdString();

    printer.setInstalledPrinters({});
    EXPECT_TRUE(printing::currentPrinter(QStringLiteral("Tiket")).isEmpty());
    EXPECT_TRUE(log().contains(QStringLiteral("printer Tiket: no printer is configured and there is no default printer")))
        << log().toStdString();
}

TEST_F(Recording, TakesAnyNamedPrinterUntilAListIsSet)
{
    RecordingPrinter printer;
    QString error;
    EXPECT_TRUE(printer.print(pages, request(QStringLiteral("Printer di mana saja")), &error)) << error.toStdString();
    EXPECT_EQ(printer.lastJob().printerName, QStringLiteral("Printer di mana saja"));
    EXPECT_FALSE(printer.print(pages, request(QString()), &error));
    EXPECT_EQ(error, QStringLiteral("no printer is configured"));

    printer.setInstalledPrinters({QStringLiteral("Kasir")});
    EXPECT_FALSE(printer.print(pages, request(QStringLiteral("Printer di mana saja")), &error));
    printer.acceptAnyPrinter();
    EXPECT_TRUE(printer.print(pages, request(QStringLiteral("Printer di mana saja")), &error));
}

// The requests every printer refuses, with the reason it returns and logs; nothing is kept.
TEST_F(Recording, RefusesWhatTheSystemPrinterRefusesAndLogsIt)
{
    RecordingPrinter printer({QStringLiteral("Kasir")});
    struct Case {
        PrintRequest request;
        QString reason;
    };
    const Case cases[] = {
        {request(QString()), QStringLiteral("no printer is configured")},
        {request(QStringLiteral("Gudang")), QStringLiteral("printer \"Gudang\" is not installed")},
        {request(QStringLiteral("Kasir"), 0), QStringLiteral("invalid copy count 0")},
        {request(QStringLiteral("Kasir"), 1, 4, 0), QStringLiteral("page range 4 to 0 is not in the document of 3 pages")},
        {request(QStringLiteral("Kasir"), 1, 3, 2), QStringLiteral("page range 3 to 2 is not in the document of 3 pages")},
        {request(QStringLiteral("Kasir"), 1, -1, 0), QStringLiteral("page range -1 to 0 is not in the document of 3 pages")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        QString error;
        EXPECT_FALSE(printer.print(pages, c.request, &error));
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(printer.lastError(), c.reason);
        EXPECT_TRUE(log().contains(QStringLiteral("printer crBilling: ") + c.reason)) << log().toStdString();
    }
    QString error;
    EXPECT_FALSE(printer.print(TextPages(), request(QStringLiteral("Kasir")), &error));
    EXPECT_EQ(error, QStringLiteral("the document has no pages"));
    EXPECT_FALSE(printer.printRaw(QByteArray(), QStringLiteral("Kasir"), QStringLiteral("Etiket"), &error));
    EXPECT_EQ(error, QStringLiteral("there is nothing to send to printer \"Kasir\""));
    EXPECT_FALSE(printer.hasJobs());
}

TEST_F(Recording, AFailingPrinterKeepsNothing)
{
    RecordingPrinter printer;
    printer.setFailure(QStringLiteral("printer \"Kasir\" is out of paper"));
    QString error;
    EXPECT_FALSE(printer.print(pages, request(QStringLiteral("Kasir")), &error));
    EXPECT_EQ(error, QStringLiteral("printer \"Kasir\" is out of paper"));
    EXPECT_FALSE(printer.printRaw("^XA^XZ", QStringLiteral("Kasir"), QString(), &error));
    EXPECT_FALSE(printer.hasJobs());
    EXPECT_TRUE(log().contains(QStringLiteral("out of paper")));
    printer.setFailure(QString());
    EXPECT_TRUE(printer.printRaw("^XA^XZ", QStringLiteral("Kasir"), QString(), &error));
}

} // namespace
