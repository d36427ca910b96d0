// The single labels, one per row: the drug label, the ward labels, the sale labels, the eligibility
// letter, identity and laboratory order labels, over HTTP against the test rows.
#include "pharmacytest.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

class DrugLabelTest : public PharmacyTest {};

const QStringList kItemsOfA = {"Paracetamol 500", "Amoxicillin 500 mg", "Racikan", "Ambroxol 30 mg", "CTM 4 mg",
                               "Salbutamol 2 mg", "Vitamin C 50 mg"};

TEST_F(DrugLabelTest, aLabelForEveryItemAndOneForEachCompoundedMedicine)
{
    for (const char *view : {"false", "true", ""}) {
        SCOPED_TRACE(view);
        printer().clear();
        EXPECT_EQ(farmasi(QStringLiteral("cetak-LabelFarmasi=13-sr-a&view=%1").arg(QLatin1String(view))), ok("Cetak Label Farmasi"));
        ASSERT_EQ(printer().jobs().size(), 1);
        EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("LabelFarmasi")));
        const QList<QStringList> printed = labels();
        // Two ready-made items and the compounded medicine (four lines, one instruction); the lines of
        // no known kind of packing get none. The second address row doubles nothing.
        EXPECT_THAT(itemsOf(printed, kItemsOfA), UnorderedElementsAre("Paracetamol 500", "Amoxicillin 500 mg", "Racikan"));
        for (const QStringList &label : printed) {
            EXPECT_THAT(label, Contains(QStringLiteral("Rumah Sakit Umum Daerah Sehat Sentosa")));
            EXPECT_THAT(label, Contains(QStringLiteral("Jl. Merdeka No. 17, Sukamaju, 40123, Tlpn. (022) 7654321, Fax. (022) 7654322")));
            EXPECT_THAT(label, Contains(QStringLiteral("Jl. Melati No. 1")));
            EXPECT_THAT(label, Not(Contains(QStringLiteral("Jl. Kenanga No. 2"))));
            EXPECT_THAT(label, Contains(QStringLiteral("BUDI SANTOSO")));
            EXPECT_THAT(label, Contains(QStringLiteral("RSP/1303/0001")));
            EXPECT_THAT(label, Contains(QStringLiteral("25-03-2024")));
        }
    }
    // B: two equal lines of one product give two labels; two instructions of one compounded medicine
    // two "Racikan"; without an address "-".
    printer().clear();
    farmasi(QStringLiteral("cetak-LabelFarmasi=13-sr-b&view=false"));
    EXPECT_THAT(itemsOf(labels(), kItemsOfA), UnorderedElementsAre("Paracetamol 500", "Paracetamol 500", "Racikan", "Racikan"));
    EXPECT_THAT(labels(), Each(Contains(QStringLiteral("-"))));
}

TEST_F(DrugLabelTest, theChecklistLabelsTheTickedProductsOnlyAndKeepsTheDesignsTexts)
{
    const struct {
        const char *list;
        QStringList items;
    } cases[] = {
        {"", {"Paracetamol 500", "Amoxicillin 500 mg", "Racikan"}},
        {",130101", {"Paracetamol 500"}},
        {",130102,130103", {"Amoxicillin 500 mg", "Racikan"}},
        // The first character goes whatever it is: the first id loses its first digit.
        {"130101,130102", {"Amoxicillin 500 mg"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        printer().clear();
        EXPECT_EQ(farmasi(QStringLiteral("cetak-LabelFarmasiCeklis=13-sr-a&produk=%1&c=true&d=").arg(QLatin1String(c.list))),
                  ok("Cetak Label Farmasi"));
        EXPECT_THAT(itemsOf(labels(), kItemsOfA), ::testing::UnorderedElementsAreArray(c.items));
        for (const QStringList &label : labels()) {
            EXPECT_THAT(label, Contains(QStringLiteral("INSTALASI FARMASI")));
            EXPECT_THAT(label, Not(Contains(QStringLiteral("Rumah Sakit Umum Daerah Sehat Sentosa"))));
        }
    }
}

TEST_F(DrugLabelTest, nothingIsLabelledWithoutARecordOrRowsOrWithABadProductList)
{
    // Each of these the older label would print (an empty label, every prescription's items, or SQL made
    // of the list): nothing is printed and the reply says why.
    const char *const queries[] = {
        "cetak-LabelFarmasi=13-sr-e&view=false",
        "cetak-LabelFarmasi=&view=false",
        "cetak-LabelFarmasiCeklis=13-sr-e&produk=&c=&d=",
        "cetak-LabelFarmasiCeklis=13-sr-a&produk=,130101) or (1=1&c=&d=",
        "cetak-LabelFarmasiCeklis=13-sr-a&produk=,130101;delete from produk_m&c=&d=",
        "cetak-LabelFarmasiCeklis=13-sr-a&produk=,&c=&d=",
        "cetak-LabelFarmasiCeklis=13-sr-a&produk=,130101,,130102&c=&d=",
        "cetak-LabelFarmasiCeklis=&produk=,130101&c=&d=",
    };
    for (const char *q : queries) {
        SCOPED_TRACE(q);
        EXPECT_THAT(farmasi(QString::fromUtf8(q)), failed("Cetak Label Farmasi"));
        EXPECT_FALSE(printer().hasJobs());
        EXPECT_TRUE(printWindows().isEmpty());
    }
    EXPECT_EQ(rows(QStringLiteral("select count(*) as n from produk_m where id = 130101")).value(QStringLiteral("n")).toInt(), 1);
}

TEST_F(DrugLabelTest, wardLabelsCarryEveryLineWithItsRoom)
{
    struct Case {
        const char *selector, *window;
        bool prescriptionDate;
    };
    const Case cases[] = {
        {"cetak-LabelFarmasiAdmin", "frmCetakLabelFarmasiAdmin", true},
        {"cetak-LabelFarmasiKemo", "frmCetakLabelFarmasiKemo", false},
        {"cetak-LabelFarmasiTPN", "frmCetakLabelFarmasiTPN", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector);
        printer().clear();
        EXPECT_EQ(farmasi(QStringLiteral("%1=13-sr-b&view=false").arg(QLatin1String(c.selector))), ok("Cetak Label Farmasi"));
        ASSERT_EQ(printer().jobs().size(), 1);
        EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("LabelFarmasi")));
        // Every line by its own name, the compounded ones too: no "Racikan".
        EXPECT_THAT(itemsOf(labels(), kItemsOfA),
                    UnorderedElementsAre("Paracetamol 500", "Paracetamol 500", "Vitamin C 50 mg", "CTM 4 mg"));
        EXPECT_THAT(labels(), Each(Contains(QStringLiteral("Poli Penyakit Dalam"))));
        EXPECT_THAT(labels(), Each(Contains(QStringLiteral("SITI AMINAH"))));
        if (c.prescriptionDate)
            EXPECT_THAT(labels(), Each(Contains(QStringLiteral("25-05-2024"))));
        else
            EXPECT_THAT(labels(), Each(Not(Contains(QStringLiteral("25-05-2024")))));
        // Any view but "false" previews, the printer of the receipts preselected.
        for (const char *view : {"False", "true", ""}) {
            printer().clear();
            farmasi(QStringLiteral("%1=13-sr-b&view=%2").arg(QLatin1String(c.selector), QLatin1String(view)));
            EXPECT_FALSE(printer().hasJobs());
            ASSERT_EQ(shown(QString::fromLatin1(c.window)).size(), 1);
            EXPECT_EQ(shown(QString::fromLatin1(c.window)).first()->cboPrinter()->currentText(),
                      printerOf(QStringLiteral("LaporanPenerimaan")));
            EXPECT_EQ(previewLabels(QString::fromLatin1(c.window)).size(), 4);
            closeAll();
        }
    }
    // A ward line of a visit without a room gets no label, yet the label report goes out (empty).
    printer().clear();
    EXPECT_EQ(farmasi(QStringLiteral("cetak-LabelFarmasiAdmin=13-sr-e&view=false")), ok("Cetak Label Farmasi"));
    EXPECT_EQ(printer().jobs().size(), 1);
}

TEST_F(DrugLabelTest, saleLabelsPrintEachLineAndThePreviewShowsItsQuantitiesTimesAndExpiry)
{
    // The plain label prints for every view; a compounded line carries its own product name.
    for (const char *view : {"true", "false"}) {
        printer().clear();
        EXPECT_EQ(farmasi(QStringLiteral("cetak-LabelFarmasiOB=13-sp-01&view=%1").arg(QLatin1String(view))), ok("Cetak Label Farmasi"));
        EXPECT_THAT(itemsOf(labels(), kItemsOfA), UnorderedElementsAre("Paracetamol 500", "Amoxicillin 500 mg", "Ambroxol 30 mg",
                                                                       "Vitamin C 50 mg"));
        EXPECT_THAT(labels(), Each(Contains(QStringLiteral("10-01-2000"))));
    }
    // A buyer who is no registered patient has no date of birth on it.
    printer().clear();
    farmasi(QStringLiteral("cetak-LabelFarmasiOB=13-sp-02&view=false"));
    ASSERT_EQ(labels().size(), 1);
    EXPECT_THAT(labels().first(), Contains(QStringLiteral("ibu rina")));
    EXPECT_THAT(labels().first(), Not(Contains(QStringLiteral("10-01-2000"))));

    // The small label previews, "false" too.
    printer().clear();
    EXPECT_EQ(farmasi(QStringLiteral("cetak-LabelFarmasiOBKecil=13-sp-01&view=false")), ok("Cetak Label Farmasi"));
    EXPECT_FALSE(printer().hasJobs());
    const QList<QStringList> small = previewLabels(QStringLiteral("frmCetakLabelFarmasiOB"));
    ASSERT_EQ(small.size(), 4);
    EXPECT_THAT(itemsOf(small, {"Paracetamol 500 (10 )", "Amoxicillin 500 mg (6 )", "rke-3 Racikan (17.5 )", "rke-3 Racikan (1.5 )"}),
                UnorderedElementsAre("Paracetamol 500 (10 )", "Amoxicillin 500 mg (6 )", "rke-3 Racikan (17.5 )", "rke-3 Racikan (1.5 )"));
    for (const QStringList &label : small) {
        EXPECT_THAT(label, Contains(QStringLiteral("Rumah Sakit Umum Daerah Sehat Sentosa")));
        EXPECT_THAT(label, Contains(QStringLiteral("Jl. Merdeka No. 17, Sukamaju")));
        EXPECT_THAT(label, Contains(QStringLiteral("10-01-2000")));
        EXPECT_THAT(label, Contains(QStringLiteral("Jl. Melati No. 1")));
        if (label.contains(QStringLiteral("Paracetamol 500 (10 )"))) {
            // Taken only at noon: "Siang", nothing for the morning, "-" for afternoon and night; the
            // expiry on the 24-hour clock; the line's dosage with its prescription unit.
            EXPECT_THAT(label, Contains(QStringLiteral("Siang")));
            EXPECT_THAT(label, Not(Contains(QStringLiteral("Pagi"))));
            EXPECT_EQ(label.count(QStringLiteral("-")), 2);
            EXPECT_THAT(label, Contains(QStringLiteral("05-06-2025 14:30")));
            EXPECT_THAT(label, Contains(QStringLiteral("3x1 Tab ")));
        }
    }
    closeAll();
    // A sale without lines shows nothing; a compounded line of dose 0 fails the query.
    for (const char *sale : {"13-sp-03", "13-sp-04", ""}) {
        SCOPED_TRACE(sale);
        EXPECT_THAT(farmasi(QStringLiteral("cetak-LabelFarmasiOBKecil=%1&view=true").arg(QLatin1String(sale))), failed("Cetak Label Farmasi"));
        EXPECT_TRUE(printWindows().isEmpty());
    }
}

TEST_F(DrugLabelTest, eligibilityLabelsOneForEachInsuranceUseOfTheLetter)
{
    for (const char *view : {"false", "true", ""}) {
        printer().clear();
        EXPECT_EQ(farmasi(QStringLiteral("cetak-label-sep=1301R0011224V000001&view=%1").arg(QLatin1String(view))), ok("Cetak Label Farmasi"));
        ASSERT_EQ(printer().jobs().size(), 1);
        EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("LabelFarmasi")));
        ASSERT_EQ(labels().size(), 2);
        EXPECT_THAT(labels(), Each(Contains(QStringLiteral("1301R0011224V000001"))));
        EXPECT_THAT(labels(), Each(Contains(QStringLiteral("BUDI SANTOSO"))));
        EXPECT_THAT(labels(), Each(Contains(QStringLiteral("1303250001"))));
        EXPECT_THAT(labels(), Each(Contains(QStringLiteral("25-03-2024 08:00"))));
    }
    for (const char *number : {"1301R0011224V999999", ""}) {
        printer().clear();
        EXPECT_THAT(farmasi(QStringLiteral("cetak-label-sep=%1&view=false").arg(QLatin1String(number))), failed("Cetak Label Farmasi"));
        EXPECT_FALSE(printer().hasJobs());
    }
}

TEST_F(DrugLabelTest, identityLabelsNameThePatientWithTheSexWhereThereIsOne)
{
    const struct {
        const char *query;
        QStringList texts;
        const char *key;
    } cases[] = {
        {"cetak-LabelIdentitasPasien=13-sr-a&view=true&c=",
         {"BUDI SANTOSO ( L )", "3273011001000001", "00130201 / 1303250001", "1303250001", "10-01-2000 (24 Thn 2 Bln 15 Hr)",
          "RSP/1303/0001 / 25-03-2024"},
         "LabelIdentitasPasien"},
        // Born 10 March 2000, registered 25 May 2024: 24 years, 2 months, 15 days. No sex recorded:
        // the name alone (the older label printed no name).
        {"cetak-LabelIdentitasPasien=13-sr-b&view=false&c=",
         {"SITI AMINAH", "10-03-2000 (24 Thn 2 Bln 15 Hr)", "RSP/1305/0002 / 25-05-2024"}, "LabelIdentitasPasien"},
        {"cetak-LabelIdentitasPasien=13-sr-d&view=false&c=", {"ANI LESTARI", "00130203 / 1306010003"}, "LabelIdentitasPasien"},
        // The sale's buyer in capitals, "-" for the record and for a missing date.
        {"cetak-LabelIdentitasPasienOB=13-sp-02&view=false&c=", {"IBU RINA", "-", "OB/1312/0002 / 19-12-2024"}, "LabelIdentitasPasien"},
        {"cetak-LabelIdentitasPasienOB=13-sp-01&view=false&c=", {"BUDI SANTOSO", "10-01-2000"}, "LabelIdentitasPasien"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        printer().clear();
        EXPECT_EQ(farmasi(QString::fromUtf8(c.query)), ok("Cetak Label Farmasi"));
        ASSERT_EQ(labels().size(), 1);
        EXPECT_EQ(printer().lastJob().printerName, printerOf(QString::fromLatin1(c.key)));
        for (const QString &t : c.texts)
            EXPECT_THAT(labels().first(), Contains(t)) << labels().first().join(QLatin1Char('|')).toStdString();
    }
    // The sale label previews for any view but "false".
    farmasi(QStringLiteral("cetak-LabelIdentitasPasienOB=13-sp-02&view=true&c="));
    EXPECT_EQ(shown(QStringLiteral("frmCetakLabelIdentitasPasienOB")).size(), 1);
    closeAll();
    // An empty id would label some prescription or sale: nothing, and the reply says so.
    printer().clear();
    EXPECT_THAT(farmasi(QStringLiteral("cetak-LabelIdentitasPasien=&view=false&c=")), failed("Cetak Label Farmasi"));
    EXPECT_THAT(farmasi(QStringLiteral("cetak-LabelIdentitasPasienOB=&view=false&c=")), failed("Cetak Label Farmasi"));
    EXPECT_FALSE(printer().hasJobs());
}

// The text a barcode of the image reads as, with white all around the label.
std::string decodeCode39(const QImage &label)
{
    QImage padded(label.width() + 80, label.height() + 80, QImage::Format_Grayscale8);
    padded.fill(Qt::white);
    QPainter(&padded).drawImage(40, 40, label);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code39);
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(
        ZXing::ImageView(padded.constBits(), padded.width(), padded.height(), ZXing::ImageFormat::Lum, int(padded.bytesPerLine())), hints);
    return result.isValid() ? result.text() : std::string("(nothing decoded)");
}

TEST_F(DrugLabelTest, labOrderLabelsCarryTheRecordNumberAsCode39)
{
    printer().setKeepImages(203);
    EXPECT_EQ(farmasi(QStringLiteral("cetak-label-nextorder=x&noorder=LAB1312190001&view=false")), ok("Cetak Label Lab Nextorder"));
    ASSERT_EQ(printer().jobs().size(), 1);
    EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("LabelLabNextorder")));
    // Two registration-queue rows refer to the order: two labels.
    const QList<printing::RecordedPage> &pages = printer().lastJob().pages;
    ASSERT_EQ(pages.size(), 2);
    for (const printing::RecordedPage &page : pages) {
        EXPECT_THAT(page.texts, Contains(QStringLiteral("BUDI SANTOSO")));
        EXPECT_THAT(page.texts, Contains(QStringLiteral("Poli Penyakit Dalam")));
        EXPECT_THAT(page.texts, Contains(QStringLiteral("10-01-2000")));
        EXPECT_THAT(page.texts, Contains(QStringLiteral("19-12-24 08:30")));
        EXPECT_NEAR(page.sizeMillimetres().width(), 50, 0.5);
        EXPECT_NEAR(page.sizeMillimetres().height(), 30, 0.5);
        EXPECT_EQ(decodeCode39(page.image), "00130201");
    }
    printer().clear();
    farmasi(QStringLiteral("cetak-label-nextorder=&noorder=LAB1312190002&view=false"));
    EXPECT_EQ(labels().size(), 1);
    EXPECT_THAT(labels().first(), Contains(QStringLiteral("SITI AMINAH")));
    farmasi(QStringLiteral("cetak-label-nextorder=&noorder=LAB1312190002&view=False"));
    EXPECT_EQ(shown(QStringLiteral("frmCetakLabelLabNextorder")).size(), 1);
    closeAll();
    printer().clear();
    EXPECT_THAT(farmasi(QStringLiteral("cetak-label-nextorder=x&noorder=&view=false")), failed("Cetak Label Lab Nextorder"));
    EXPECT_FALSE(printer().hasJobs());
    EXPECT_EQ(rows(QStringLiteral("select '*' || nocm || '*' as b from pasien_m where id = 130201")).text(QStringLiteral("b")),
              QStringLiteral("*00130201*"));
}

} // namespace

} // namespace tallyhost::test
