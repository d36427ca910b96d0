// Patient card, labels and wristbands: copies, layouts, texts and barcodes that read back.
#include "desktest.h"

#include "barcodes.h"

#include <set>

namespace tallyhost::test {

class LabelTest : public DeskTest {
protected:
    // The pages a print gave, or -1 when nothing was printed.
    int pages(const QString &query)
    {
        printer->clear();
        lastReply = pendaftaran(query);
        return printer->hasJobs() ? int(printer->lastJob().pages.size()) : -1;
    }
};

TEST_F(LabelTest, CopyCountsWithAndWithoutTheNumericCheck)
{
    struct Case {
        const char *count;
        int checked, unchecked; // pages of the patient label (checked) and of the one with visit details
    };
    const Case cases[] = {
        {"1", 1, 1}, {"0", 1, 1}, {"-2", 1, 1}, {"1.5", 1, 1}, {"2", 2, 2}, {"2.5", 3, 3}, {"3.5", 3, 3},
        {"1e1", 10, 10}, {"3x", -1, 3}, {"", -1, 1}, {"32768", -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(pages(q("cetak-labelpasien=&noreg=1100000001&view=false&jumlah=") + q(c.count)), c.checked);
        EXPECT_EQ(lastReply.find(R"("Error":")") != std::string::npos, c.checked < 0) << lastReply;
        EXPECT_EQ(pages(q("cetak-labelpasien-satu=&noreg=1100000001&view=false&jumlah=") + q(c.count)), c.unchecked);
        EXPECT_EQ(lastReply, "");
    }
    // The patient label's failures show the box with the error's number; the other's pass quietly.
    env.boxes.clear();
    pages(q("cetak-labelpasien=&noreg=1100000001&view=false&jumlah=3x"));
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_TRUE(env.boxes.first().text.startsWith(q("13 ")));
    pages(q("cetak-labelpasien=&noreg=1100000001&view=false&jumlah=32768"));
    EXPECT_TRUE(env.boxes.last().text.startsWith(q("6 ")));
    env.boxes.clear();
    pages(q("cetak-labelpasien-satu=&noreg=1100000001&view=false&jumlah=32768"));
    EXPECT_TRUE(env.boxes.isEmpty());
    // The Wi-Fi label prints once whatever the count.
    EXPECT_EQ(pages(q("cetak-labelwifi-satu=&noreg=1100000001&view=false&jumlah=5")), 1);
    EXPECT_EQ(count("1100000001"), 2);
}

TEST_F(LabelTest, TheZebraPrinterGetsTheTwoLabelLayout)
{
    struct Case {
        const char *printer;
        int names; // label groups filled on the page
    };
    const Case cases[] = {
        {"Zebra ZT410 Depan", 2}, {"zebra-zt410", 2}, {"ZT410 Lantai 1", 4}, {"Epson LQ", 4}, {"", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.printer);
        PrintEnvironment::setPrinterKey(q("LabelPasien"), q(c.printer));
        printer->clear();
        const std::string reply = pendaftaran(q("cetak-labelpasien=&noreg=1100000001&view=false&jumlah=1"));
        if (!*c.printer) {
            // No printer to print on: the standard label, which tells why in its box.
            EXPECT_NE(reply.find("LabelPasien"), std::string::npos) << reply;
            continue;
        }
        EXPECT_EQ(reply, printing("vtk@lumen"));
        ASSERT_EQ(jobCount(), 1);
        EXPECT_EQ(count("SITI AMINAH"), c.names) << printed().toStdString();
        EXPECT_EQ(count("05/03/1980"), c.names);
    }
}

TEST_F(LabelTest, LabelWithVisitDetails)
{
    struct Case {
        const char *noreg;
        QStringList shown;
    };
    const Case cases[] = {
        {"1100000001", {"SITI AMINAH [P]", "05-03-1980(46 Thn 9 Bln 14 Hr )", "[Instalasi Rawat Jalan]", "0001111101",
                        "14:05 | 19-12-2026", "Poli Kandungan", "11000101"}},
        {"1100000002", {"BUDI SANTOSO [L]", "SEP-111003 [Instalasi Rawat Inap]", "00:30 | 18-12-2026"}},
        {"1100000003", {" [Instalasi Perinatologi]", "0001111104"}},
        {"1100000008", {"[Instalasi Rehabilitasi Medik]", "BAYI NY. SITI [-]"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.noreg);
        // Two insurance uses and two address rows still give one record a copy.
        EXPECT_EQ(pages(q("cetak-labelpasien-satu=&noreg=") + q(c.noreg) + q("&view=false&jumlah=2")), 2);
        for (const QString &t : c.shown)
            EXPECT_TRUE(printed().contains(t)) << t.toStdString() << "\n" << printed().toStdString();
    }
    // A record number that is missing leaves the barcode's frame alone: no bars, a line in the log.
    pages(q("cetak-labelpasien-satu=&noreg=1100000003&view=false&jumlah=1"));
    EXPECT_TRUE(env.log().contains(q("bcNoCM"))) << env.log().toStdString();
    // An unknown registration: a label without a record.
    EXPECT_EQ(pages(q("cetak-labelpasien-satu=&noreg=1199999999&view=false&jumlah=1")), 1);
    EXPECT_FALSE(printed().contains(q("[")));
}

TEST_F(LabelTest, Wristbands)
{
    struct Case {
        const char *query, *key;
        QStringList shown, absent;
        int pages;
    };
    const Case cases[] = {
        {"cetak-gelangpasien=&noreg=1100000001&view=false&jumlah=2", "GelangPasien",
         {"SITI AMINAH(P)", "05-03-1980", "46 Thn 9 Bln 14 Hr", "11000101", "3204014503800001"}, {}, 2},
        {"cetak-gelangpasien=&noreg=1100000002&view=false&jumlah=1", "GelangPasien", {"BUDI SANTOSO(L)", "1100000102"}, {}, 1},
        {"cetak-gelangpasien=&noreg=1100000008&view=false&jumlah=1", "GelangPasien", {"BAYI NY. SITI"}, {"BAYI NY. SITI(L)"}, 1},
        // The baby's band on the adult design: the record number in its barcode only, no identity number.
        {"cetak-gelangpasien-bayi=&noreg=1100000008&view=false&jumlah=1", "GelangPasienBayi", {"BAYI NY. SITI", "18-12-2026"},
         {}, 1},
        {"cetak-gelangpasienbayi-new=&noreg=1100000003&view=false&jumlah=3", "GelangPasienBayiNew",
         {"TANPA NOMOR(L)", "3204000000000004"}, {}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(pages(q(c.query)), c.pages);
        EXPECT_EQ(lastReply, printing("vtk@lumen"));
        EXPECT_EQ(printer->lastJob().printerName, printerOf(q(c.key)));
        for (const QString &t : c.shown)
            EXPECT_TRUE(printed().contains(t)) << t.toStdString() << "\n" << printed().toStdString();
        for (const QString &t : c.absent)
            EXPECT_FALSE(printed().contains(t)) << t.toStdString();
    }
    pages(q("cetak-gelangpasien-bayi=&noreg=1100000008&view=false&jumlah=1"));
    EXPECT_EQ(count("11000103"), 1);
    pages(q("cetak-gelangpasien=&noreg=1100000008&view=false&jumlah=1"));
    EXPECT_EQ(count("11000103"), 2);
    // The band's size is the stock's: 1 x 11 inches for adults, 1 x 6 for babies.
    pages(q("cetak-gelangpasien=&noreg=1100000001&view=false&jumlah=1"));
    EXPECT_NEAR(printer->lastJob().pages.first().sizeMillimetres().width(), 279.4, 0.5);
    EXPECT_NEAR(printer->lastJob().pages.first().sizeMillimetres().height(), 25.4, 0.5);
    pages(q("cetak-gelangpasienbayi-new=&noreg=1100000003&view=false&jumlah=1"));
    EXPECT_NEAR(printer->lastJob().pages.first().sizeMillimetres().width(), 152.4, 0.5);
    // A patient without a record number: the band goes out without bars, and the log says why.
    EXPECT_EQ(pages(q("cetak-gelangpasien=&noreg=1100000003&view=false&jumlah=1")), 1);
    EXPECT_TRUE(env.log().contains(q("bcBarcode: barcode not drawn: no value"))) << env.log().toStdString();
    // An empty count fails before anything prints.
    EXPECT_EQ(pages(q("cetak-gelangpasien=&noreg=1100000001&view=false&jumlah=")), -1);
    EXPECT_TRUE(failed());
}

TEST_F(LabelTest, PatientCardOnePerPatientWithAnAddress)
{
    EXPECT_EQ(pages(q("cetak-kartupasien=&id=111101&view=false")), 1);
    EXPECT_EQ(lastReply, R"({"Status":"Sedang Dicetak!!"})");
    EXPECT_EQ(printer->lastJob().printerName, printerOf(q("KartuPasien")));
    EXPECT_TRUE(texts().contains(q("Siti Aminah ( P ) ")));
    EXPECT_TRUE(texts().contains(q("3204014503800001")));
    EXPECT_EQ(count("11000101"), 2); // the number and its barcode's text
    EXPECT_NEAR(printer->lastJob().pages.first().sizeMillimetres().width(), 85.6, 0.3);
    EXPECT_NEAR(printer->lastJob().pages.first().sizeMillimetres().height(), 54, 0.3);
    // Without an address there is no card to print; an id that is no number fails.
    pages(q("cetak-kartupasien=&id=111102&view=false"));
    EXPECT_FALSE(printed().contains(q("Budi")));
    EXPECT_EQ(pages(q("cetak-kartupasien=&id=abc&view=false")), -1);
    EXPECT_TRUE(failed());
}

TEST_F(LabelTest, BarcodesReadBackAtTheLabelPrintersResolution)
{
    printer->setKeepImages(203);
    struct Case {
        const char *query;
        std::set<std::string> values;
    };
    const Case cases[] = {
        {"cetak-kartupasien=&id=111101&view=false", {"11000101", "3204014503800001"}},
        {"cetak-labelpasien-satu=&noreg=1100000001&view=false&jumlah=1", {"11000101"}},
        {"cetak-gelangpasien=&noreg=1100000001&view=false&jumlah=1", {"11000101"}},
        {"cetak-gelangpasien-bayi=&noreg=1100000008&view=false&jumlah=1", {"11000103"}},
        {"cetak-bukti-reservasi=&noreservasi=1100000001&view=false", {"11000101"}},
        {"cetak-sep-new=&noreg=1100000001&view=false&kelas=", {"11000101"}},
        {"cetak-surkon-new=&no=K-111001&view=false&kelas=", {"11000101"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        ASSERT_GE(pages(q(c.query)), 1);
        EXPECT_EQ(barcodesOn(printer->lastJob().pages.first().image, ZXing::BarcodeFormat::Code39), c.values);
    }
}

} // namespace tallyhost::test
