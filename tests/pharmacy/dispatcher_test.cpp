// The pharmacy's dispatcher over HTTP: every one of its 38 selectors with the reply it answers and
// where its document goes, and the rules of reading a query.
#include "pharmacytest.h"

#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::HasSubstr;

// Adds nothing to the fixture; the derived name gives these tests a suite of their own, while
// requests, the recording printer and the preview windows come from PharmacyTest.
class DispatcherTest : public PharmacyTest {};

// What a row does with its request.
enum class Goes { Printer, Preview, Nowhere };

// Sends one request per row and checks the reply first, then the place the document went. The
// closing count ties the table to the dispatcher's own rows, so a selector added there needs a row
// here too.
TEST_F(DispatcherTest, EverySelectorAnswersItsStatusAndSendsItsDocumentWhereItsRowSays)
{
    // Rows are filled by position, so the order of the fields matters. The defaults let a row stop
    // early: those that go Nowhere end after goes.
    struct Row {
        const char *query;
        const char *reply;        // the whole reply's JSON text
        Goes goes;
        // Turned into the expected printer name by printerOf. Preview rows leave it empty, since
        // their branch doesn't look at it.
        const char *key = "";     // the printer key of a direct print
        // The -1 is honoured for printed rows only. A preview row compares this number directly
        // with the pages in its window, so it needs a real count.
        int labels = 0;           // pages printed or previewed; -1: a recap, its lines continue on as many as they need
        // An exact count, not a minimum. The LabelDispensing row asks for copies=2 and expects two
        // jobs; the other printed rows expect one.
        int jobs = 1;
    };
    const std::string daily = "Cetak Rekap Penjualan Harian Farmasi", label = "Cetak Label Farmasi";

    // The destination belongs to the selector and can't be read off the view value:
    // cetak-LabelFarmasiOB prints with view=true, while cetak-LabelFarmasiOBKecil previews with
    // view=false. An empty value such as c= still counts as given. The last row shows that a first
    // pair without "=" can choose a document as well.
    const Row rows[] = {
        {"cetak-LabelFarmasi=13-sr-a&view=false", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "LabelFarmasi", 3},
        {"cetak-LabelFarmasiAdmin=13-sr-b&view=false", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "LabelFarmasi", 4},
        {"cetak-LabelFarmasiKemo=13-sr-b&view=true", R"({"Status":"Cetak Label Farmasi"})", Goes::Preview, "", 4},
        {"cetak-LabelFarmasiTPN=13-sr-b&view=false", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "LabelFarmasi", 4},
        {"cetak-LabelFarmasiOB=13-sp-01&view=true", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "LabelFarmasi", 4},
        {"cetak-LabelFarmasiCeklis=13-sr-a&produk=,130101&c=&d=", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "LabelFarmasi", 1},
        {"cetak-label-nextorder=&noorder=LAB1312190001&view=false", R"({"Status":"Cetak Label Lab Nextorder"})", Goes::Printer, "LabelLabNextorder", 2},
        {"cetak-LabelIdentitasPasien=13-sr-a&view=true&c=", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "LabelIdentitasPasien", 1},
        {"cetak-LabelFarmasiKecil=13-sr-a&view=false", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "LabelFarmasi", 4},
        {"cetak-LabelFarmasiRekap=13-sr-a&produk=&waktu=Malam&view=true", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "RekapLabelFarmasi", -1},
        {"cetak-LabelFarmasiRekapPutih=13-sr-a&produk=&waktu=Malam&view=", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "RekapLabelFarmasi", -1},
        {"cetak-buktiantrianfarmasi=RSP/1305/0002&noreg=1305250002&view=false", R"({"Status":"Sedang Dicetak!!","by":"ri@lumen"})", Goes::Printer, "AntrianFarmasi", 1},
        {"cetak-label-lab-pa=13-sr-a&b=false", R"({"Status":"Sedang Dicetak!!","by":"ri@lumen"})", Goes::Nowhere},
        {"cetak-LabelFarmasiKecil-ceklis=13-sr-b&produk=&view=false&d=", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "LabelFarmasi", 3},
        {"cetak-LabelFarmasiRekap-ceklis=13-sr-a&produk=,130101&waktu=Pagi&view=false&e=", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "RekapLabelFarmasiBiru", -1},
        {"cetak-LabelFarmasiRekap-ceklis-putih=13-sr-a&produk=,130101&waktu=Pagi&view=false&e=", R"({"Status":"Cetak Label Farmasi"})", Goes::Nowhere},
        {"cetak-LabelFarmasiOBKecil=13-sp-01&view=false", R"({"Status":"Cetak Label Farmasi"})", Goes::Preview, "", 4},
        {"cetak-labelrekap-rajal=13-sr-a&view=true", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "LabelFarmasi", -1},
        {"cetak-label-sep=1301R0011224V000001&view=true", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "LabelFarmasi", 2},
        {"cetak-LabelFarmasiBiru-ceklis=13-sr-a&produk=&view=false&d=", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "RekapLabelFarmasiBiru", -1},
        {"cetak-LabelDispensing=13-sr-a&produk=&view=false&d=&copies=2", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "LabelDispensing", -1, 2},
        {"cetak-LabelIdentitasPasienOB=13-sp-02&view=false&c=", R"({"Status":"Cetak Label Farmasi"})", Goes::Printer, "LabelIdentitasPasien", 1},
        // The pharmacy counter's reports (their contents are the counter's tests').
        {"cetak-RekapPenjualanHarian=Sri&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=false", R"({"Status":"Cetak Rekap Penjualan Harian Farmasi"})", Goes::Printer, "LaporanPenjualanHarianFarmasi", -1},
        {"cetak-RekapPenjualanHarianBebas=Sri&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=false", R"({"Status":"Cetak Rekap Penjualan Harian Farmasi"})", Goes::Printer, "LaporanPenjualanHarianFarmasi", -1},
        {"cetak-RekapPenjualanFarmasi=Sri&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=false", R"({"Status":"Cetak Rekap Penjualan Harian Farmasi"})", Goes::Printer, "LaporanPenjualanHarianFarmasi", -1},
        {"cetak-RekapPenjualanKaryawan=Sri&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=Karyawan&g=false", R"({"Status":"Cetak Penjualan Obat Non Layanan Karyawan"})", Goes::Printer, "LaporanPenjualanHarianFarmasi", -1},
        {"cetak-RekapReturObat=&a=2024-03-01&b=2024-03-31&c=Sri&d=false", R"({"Status":"Cetak Detail Penjualan Obat Non Layanan"})", Goes::Printer, "LaporanPenjualanHarianFarmasi", -1},
        {"cetak-KwitansiApotik=Sri&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=true", R"({"Status":"Cetak Detail Penjualan Obat"})", Goes::Preview, "", 1},
        {"cetak-DetailPengeluaranObatBebas=Sri&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=Karyawan&g=false", R"({"Status":"Cetak Detail Penjualan Obat Non Layanan"})", Goes::Printer, "LaporanPenjualanHarianFarmasi", -1},
        {"cetak-PenjualanObatPerDokter=Sri&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=false", R"({"Status":"Cetak Penjualan Obat Per Dokter"})", Goes::Printer, "LaporanPenjualanObatPerDokter", -1},
        {"cetak-DetailPengeluaranObat=Sri&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=false", R"({"Status":"Cetak Penjualan Obat Per Dokter"})", Goes::Printer, "LaporanPenjualanObatPerDokter", -1},
        {"cetak-DetailPenjualanObat=Sri&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=false", R"({"Status":"Cetak Detail Penjualan Obat"})", Goes::Printer, "LaporanPenjualanObatPerDokter", -1},
        {"cetak-RekapPenjualanObat=Sri&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=false", R"({"Status":"Cetak Rekap Penjualan Obat"})", Goes::Printer, "LaporanRekapPenjualanObat", -1},
        {"cetak-DetailPenjualanObat-Bhp=Sri&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=false", R"({"Status":"Cetak Detail Penjualan Obat"})", Goes::Printer, "LaporanPenjualanObatPerDokter", -1},
        {"cetak-RekapPenjualanObat-Bhp=Sri&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=true", R"({"Status":"Cetak Rekap Penjualan Obat"})", Goes::Preview, "", 1},
        {"cetak-detailPemakaianVaksin=&a=2024-03-01&b=2024-03-31&c=Sri&d=false", R"({"Status":"Cetak Detail Penjualan Obat Non Layanan"})", Goes::Printer, "LaporanPenjualanHarianFarmasi", -1},
        {"cetak-RekapPemakaianVaksin=&a=2024-03-01&b=2024-03-31&c=Sri&d=false", R"({"Status":"Cetak Detail Penjualan Obat Non Layanan"})", Goes::Printer, "LaporanPenjualanHarianFarmasi", -1},
        {"cetak-formulir-delegasi-pemberi-obat&a=1303250001&b=false", R"({"Status":"Delegasi Pemberian Obat","by":"vtk@lumen"})", Goes::Printer, "FRM-DelegasiPemberianObat", -1},
    };
    for (const Row &r : rows) {
        // The rows share the same assertions, so the query in the failure message is what tells
        // which one broke.
        SCOPED_TRACE(r.query);
        // The jobs of the row before would otherwise be counted with this one's.
        printer().clear();
        EXPECT_EQ(farmasi(QString::fromUtf8(r.query)), r.reply);
        // previewLabels finds a window by its object name. The name stays empty when nothing is
        // shown, which the emptiness check keeps first() from reading.
        const QString window = printWindows().isEmpty() ? QString() : printWindows().first()->objectName();
        switch (r.goes) {
        case Goes::Printer:
            // ASSERT rather than EXPECT, because the loop below would pass over an empty list
            // without checking a printer. A failure here ends the whole test, so the later rows
            // aren't tried.
            ASSERT_TRUE(printer().hasJobs());
            for (const printing::RecordedJob &job : printer().jobs())
                EXPECT_EQ(job.printerName, printerOf(QString::fromUtf8(r.key)));
            EXPECT_EQ(printer().jobs().size(), r.jobs);
            // For 13-sr-a the first row expects 3: two ready-made items and one label for the
            // compounded medicine. Recaps skip this, as their page count depends on how many lines
            // they hold.
            if (r.labels >= 0) {
                EXPECT_EQ(labels().size(), r.labels);
            }
            // A direct print must not leave a preview open as well.
            EXPECT_TRUE(printWindows().isEmpty());
            break;
        case Goes::Preview:
            EXPECT_FALSE(printer().hasJobs());
            // Exactly one window, so that the name taken from the first one above is surely this
            // row's preview.
            ASSERT_EQ(printWindows().size(), 1);
            EXPECT_EQ(previewLabels(window).size(), r.labels);
            break;
        // These selectors answer their usual status although they neither print nor open a window,
        // so the reply alone doesn't prove that a document was made.
        case Goes::Nowhere:
            EXPECT_FALSE(printer().hasJobs());
            EXPECT_TRUE(printWindows().isEmpty());
            break;
        }
        // A preview left open would be taken for the next row's window, or fail its check that
        // none is open.
        closeAll();
    }
    // Every selector of the table was asked for.
    EXPECT_EQ(std::size(rows), module.dispatcher().rows().size());
}

// An unknown first key answers the status Error and prints nothing. Later pairs give their values
// by position, whatever their keys are called.
TEST_F(DispatcherTest, OnlyTheFirstPairsKeyChoosesTheDocumentExactlyAsWritten)
{
    const struct {
        const char *query;
        std::string reply;
        // Tells which value was passed on: 13-sr-a gives 3 labels and 13-sr-b gives 4, so the 3
        // expected for "13-sr-a=13-sr-b" proves that the text after the second "=" was dropped.
        int labels;
    } cases[] = {
        // Case counts.
        {"cetak-labelfarmasi=13-sr-a&view=false", R"({"Status":"Error"})", 0},
        // A selector in a later pair selects nothing.
        {"cetak-Label=13-sr-a&cetak-LabelFarmasi=13-sr-a", R"({"Status":"Error"})", 0},
        // key=A=B passes A.
        {"cetak-LabelFarmasi=13-sr-a=13-sr-b&view=false", ok("Cetak Label Farmasi"), 3},
        // The keys after the first are never read.
        {"cetak-LabelFarmasi=13-sr-b&cetak-LabelFarmasiKecil=false", ok("Cetak Label Farmasi"), 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        printer().clear();
        EXPECT_EQ(farmasi(QString::fromUtf8(c.query)), c.reply);
        EXPECT_EQ(labels().size(), c.labels);
    }
    // An empty query is not treated as an unknown selector: it gives an empty reply instead of the
    // status Error. The function is called directly here, without a request.
    EXPECT_TRUE(pharmacy::FormFarmasi::Farmasi(QString()).isEmpty());
}

// A value is missing when its pair is absent or has no "=", as in "&noreg"; an empty one such as
// "c=" is not missing. The document isn't made, but the reply keeps its status, and its "by" where
// it has one, and gains an Error text.
TEST_F(DispatcherTest, AMissingValueSkipsTheCallAndKeepsTheReply)
{
    const struct {
        const char *query;
        const char *status;
        // Null for the replies that carry no "by" member.
        const char *by;
    } cases[] = {
        {"cetak-LabelFarmasi=13-sr-a", "Cetak Label Farmasi", nullptr},
        {"cetak-buktiantrianfarmasi=RSP/1305/0002&noreg", "Sedang Dicetak!!", "ri@lumen"},
        // The eighth value of an eight-value row comes from the eighth pair; a ninth is never read.
        {"cetak-DetailPengeluaranObatBebas=Sri&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=Karyawan&g&h=false",
         "Cetak Detail Penjualan Obat Non Layanan", nullptr},
        // The delegation form reads the second and third values only.
        {"cetak-formulir-delegasi-pemberi-obat&a=1303250001", "Delegasi Pemberian Obat", "vtk@lumen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        const std::string reply = farmasi(QString::fromUtf8(c.query));
        // Builds the reply up to the opening quote of the Error text, for example
        // {"Status":"Sedang Dicetak!!","by":"ri@lumen","Error":" for the queue slip. What follows
        // is left open, except for the one wording ruled out below.
        const std::string start = std::string(R"({"Status":")") + c.status + (c.by ? std::string(R"(","by":")") + c.by : "") + R"(","Error":")";
        EXPECT_THAT(reply, ::testing::StartsWith(start));
        EXPECT_THAT(reply, ::testing::Not(HasSubstr("not available")));
        // The recorder isn't cleared between these cases, so a stray job also fails the cases
        // after it.
        EXPECT_FALSE(printer().hasJobs());
    }
    // With its eighth pair whole, the same row prints its report.
    EXPECT_EQ(farmasi(QStringLiteral("cetak-DetailPengeluaranObatBebas=Sri&a=2024-03-01&b=2024-03-31&c=&d=&e=&f=Karyawan&g=false")),
              ok("Cetak Detail Penjualan Obat Non Layanan"));
    // The query differs from the third case only at its end, "&g=false" in place of "&g&h=false",
    // so it was the missing eighth value that held the report back.
    EXPECT_TRUE(printer().hasJobs());
}

} // namespace

} // namespace tallyhost::test
