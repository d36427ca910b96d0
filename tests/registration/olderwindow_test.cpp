// The two windows no request opens, called as code that prints them would: the card drawn with Code
// 128 bars, and the older registration print window's eleven documents.
#include "barcodes.h"
#include "desktest.h"

#include "printing/printwindow.h"
#include "registration/olderwindow.h"

#include <QComboBox>

#include <functional>

namespace tallyhost::test {

namespace {


} // namespace

class CardTest : public DeskTest {};

TEST_F(CardTest, TheBarsCarryTheStoredNumbersAsTheyStand)
{
    printer->setKeepImages(203);
    printer->setInstalledPrinters({printerOf(q("KartuPasien")), q("Printer Loket")}, q("Printer Loket"));
    struct Case {
        const char *id;
        QStringList shown;
        std::set<std::string> bars;
    };
    const Case cases[] = {
        {"120101", {"Rina Marlina ( P ) ", "12000101", "3273015204850002"}, {"12000101", "3273015204850002"}},
        // Leading zeros kept; the identity number's blanks trimmed, all sixteen digits without an exponent.
        {"120102", {"0012000102", "3273011001700009"}, {"0012000102", "3273011001700009"}},
        // A number with letters still prints; an empty identity number draws no second symbol.
        {"120106", {"RM-12A"}, {"RM-12A"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        printer->clear();
        registration::frmKartuPasien::CetakKartu(q(c.id));
        ASSERT_EQ(jobCount(), 1);
        EXPECT_EQ(printer->lastJob().printerName, printerOf(q("KartuPasien")));
        expectTexts(c.shown);
        ASSERT_EQ(printer->lastJob().pages.size(), 1);
        const QImage page = printer->lastJob().pages.first().image;
        // 85.6 x 54 mm at 203 dpi.
        EXPECT_NEAR(page.width(), 684, 2);
        EXPECT_NEAR(page.height(), 432, 2);
        EXPECT_EQ(barcodesOn(page, ZXing::BarcodeFormat::Code128), c.bars);
    }
}

// A scanner finds a symbol's ends only with ten modules of blank stock beside them: the bars keep
// that quiet zone from the card's edges, whatever the number's length sets the module to.
TEST_F(CardTest, TheBarsKeepTheirQuietZoneFromTheCardsEdges)
{
    constexpr int dpi = 600;
    printer->setKeepImages(dpi);
    printer->setInstalledPrinters({printerOf(q("KartuPasien"))}, printerOf(q("KartuPasien")));
    // A short number with letters (wide modules), eight and ten digits, sixteen digits (narrow ones).
    const std::pair<const char *, size_t> cases[] = {{"120106", 1}, {"120101", 2}, {"120102", 2}};
    for (const auto &[id, symbols] : cases) {
        SCOPED_TRACE(id);
        printer->clear();
        registration::frmKartuPasien::CetakKartu(q(id));
        ASSERT_EQ(jobCount(), 1);
        const QImage page = printer->lastJob().pages.first().image;
        const std::vector<Bars> found = barsOn(page, 5 * dpi / 25.4); // the bars are 9 mm high
        ASSERT_EQ(found.size(), symbols);
        for (const Bars &bars : found) {
            SCOPED_TRACE(bars.top);
            ASSERT_GT(bars.module, 0);
            EXPECT_GE(bars.first, 10 * bars.module);
            EXPECT_GE(page.width() - 1 - bars.last, 10 * bars.module);
        }
    }
}

TEST_F(CardTest, WithoutItsPrinterTheCardGoesToTheDefaultWithAWarning)
{
    printer->setInstalledPrinters({q("Printer Loket")}, q("Printer Loket"));
    registration::frmKartuPasien::CetakKartu(q("120101"));
    ASSERT_EQ(jobCount(), 1);
    EXPECT_EQ(printer->lastJob().printerName, q("Printer Loket"));
    EXPECT_TRUE(env.log().contains(q("warning"))) << env.log().toStdString();

    // No patient, or no printer at all: nothing printed, no box, the reason logged.
    printer->clear();
    registration::frmKartuPasien::CetakKartu(q("129999"));
    EXPECT_EQ(jobCount(), 0);
    printer->setInstalledPrinters({});
    registration::frmKartuPasien::CetakKartu(q("120101"));
    EXPECT_EQ(jobCount(), 0);
    EXPECT_TRUE(env.boxes.isEmpty());
    EXPECT_TRUE(env.log().contains(q("no patient with an address and a sex has that id")));
}

class OlderWindowTest : public DeskTest {};

TEST_F(OlderWindowTest, EveryDocumentPrintsOnItsOwnKey)
{
    using W = registration::frmCRLabelFarmasi;
    const QString noreg = q("1100000001"), f = q("false");
    struct Case {
        const char *key;
        std::function<void()> print;
        QStringList shown;
    };
    const Case cases[] = {
        {"BuktiPendaftaran", [&] { W::cetakBuktiPendaftaran(noreg, f); }, {"Siti Aminah", "11000101", "Jl. Pertama No. 1"}},
        {"Tracer1", [&] { W::cetakTracer(noreg, f); }, {"11000101"}},
        {"CetakSep", [&] { W::cetakSep(noreg, f); }, {"SEP-111001"}},
        {"BuktiLayanan", [&] { W::cetakBuktiLayanan(noreg, q("111301"), f); }, {"Siti Aminah"}},
        {"BuktiLayananRuangan", [&] { W::cetakBuktiLayananRuangan(noreg, q(""), q(""), f); }, {"Siti Aminah"}},
        {"KartuPasien", [&] { W::cetakKartuPasien(q("x"), q("y"), q(""), q("z"), f); }, {}},
        {"LabelPasien", [&] { W::cetakLabelPasien(noreg, f, q("1")); }, {"11000101"}},
        {"SummaryList", [&] { W::cetakSummaryList(q("11000101"), f); }, {"Siti Aminah", "Jl. Pertama No. 1"}},
        {"CetakRMK", [&] { W::cetakLembarMasuk(noreg, f); }, {"Siti Aminah", "Jl. Pertama No. 1"}},
        {"CetakGeneral", [&] { W::cetakPersetujuan(q("1100000002"), f); }, {}},
        {"BuktiLayananRuanganPerTindakan", [&] { W::cetakBuktiLayananRuanganPerTindakan(noreg, q(""), q(""), q(""), f); },
         {"Siti Aminah"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        printer->clear();
        c.print();
        ASSERT_EQ(jobCount(), 1) << env.log().toStdString();
        EXPECT_EQ(printer->lastJob().printerName, printerOf(q(c.key)));
        // The patient's first address alone: a second address row doubles no slip, line or sheet.
        expectTexts(c.shown, {q("Jl. Kedua No. 2"), q("0811000199")});
    }
}

TEST_F(OlderWindowTest, LabelCopiesFollowTheCountAndTheCardIgnoresItsArguments)
{
    using W = registration::frmCRLabelFarmasi;
    W::cetakLabelPasien(q("1100000001"), q("false"), q("1"));
    ASSERT_EQ(jobCount(), 1);
    const int once = count(q("11000101"));
    ASSERT_GT(once, 0);
    const struct {
        const char *count;
        int times; // 0: nothing prints
    } cases[] = {{"3", 3}, {"0", 1}, {"-2", 1}, {"abc", 1}, {"", 1}, {"1.5", 1}, {"2.5", 3}, {"3.5", 3}, {"40000", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        printer->clear();
        W::cetakLabelPasien(q("1100000001"), q("false"), q(c.count));
        if (c.times == 0) {
            EXPECT_EQ(jobCount(), 0);
            continue;
        }
        ASSERT_EQ(jobCount(), 1);
        EXPECT_EQ(count(q("11000101")), once * c.times);
    }

    printer->clear();
    W::cetakKartuPasien(q("1"), q("2"), q("3"), q("4"), q("false"));
    const QStringList first = texts();
    printer->clear();
    W::cetakKartuPasien(q(""), q(""), q(""), q(""), q("false"));
    EXPECT_EQ(texts(), first);
}

TEST_F(OlderWindowTest, AnyViewButFalsePreviewsAndCetakStoresNoPrinter)
{
    using W = registration::frmCRLabelFarmasi;
    for (const char *view : {"False", "FALSE", ""}) {
        SCOPED_TRACE(view);
        printer->clear();
        W::cetakTracer(q("1100000001"), q(view));
        EXPECT_EQ(jobCount(), 0);
        printing::PrintWindow *w = printing::windows::current(q("frmCRLabelFarmasi"));
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EQ(w->cboPrinter()->currentText(), q(""));
    }
}

} // namespace tallyhost::test
