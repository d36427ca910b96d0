// The three dispatchers' own rules, over HTTP: which pairs they read, what a selector they do not know
// answers, what a row whose values are missing does, and the connection check on a dead database.
#include "desktest.h"

#include "core/koneksi.h"

#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Case {
    std::string query;
    std::string reply; // the whole reply, or its start when `startsOnly`
    int jobs;
    bool startsOnly = false;
};

template <typename Test>
void runCases(Test &test, const QList<Case> &cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        test.env.printer().clear();
        const std::string reply = test.get(QString::fromStdString(c.query));
        if (c.startsOnly)
            EXPECT_THAT(reply, StartsWith(c.reply));
        else
            EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(test.env.printer().jobs().size(), c.jobs);
    }
}

class LogisticsDispatcher : public LogisticsTest {
public:
    using LogisticsTest::env;
    using LogisticsTest::get;
};
class MortuaryDispatcher : public MortuaryTest {
public:
    using MortuaryTest::env;
    using MortuaryTest::get;
};
class RecordsDispatcher : public RecordsTest {
public:
    using RecordsTest::env;
    using RecordsTest::get;
};

const std::string kTenPairs = "cetak-bukti-penerimaan=false&a=17SP0001&b=170003&c=170002&d=170001&e=J1&f=J2&g=J3&h=&i=Hendra";

} // namespace

TEST_F(LogisticsDispatcher, ReadsTheFirstTenPairsByPosition)
{
    const std::string error = R"({"Status":"Error"})";
    runCases(*this, {
        {"", "", 0},
        {"cek-konek", R"({"Status":"Ok!!"})", 0},
        {"cek-konek=1&a=2&b=3", R"({"Status":"Ok!!"})", 0},
        {"CEK-KONEK", error, 0},
        {"&cetak-spk=1&a=17SO0002&b=false", error, 0},
        {"cetak-spk ", error, 0},
        // The keys after the first are not read; a value ends at its pair's second "=".
        {"cetak-spk=1&zz=17SO0002&qq=false", ok(), 1},
        {"cetak-spk=1&a=17SO0002=lebih&b=false", ok(), 1},
        // A value the row needs that is missing, or a pair without "=": nothing is called.
        {"cetak-spk=1&a17SO0002&b=false", failed(), 0, true},
        {"cetak-spk=1&a=17SO0002", failed(), 0, true},
        // Nine pairs are one too few for the receipt voucher; ten print; an eleventh changes nothing.
        {"cetak-bukti-penerimaan=false&a=17SP0001&b=170003&c=170002&d=170001&e=J1&f=J2&g=J3&h=", failed(), 0, true},
        {kTenPairs, ok(), 1},
        {kTenPairs + "&j=extra&k=more", ok(), 1},
        // The pharmacy counter's return receipt is not brought yet.
        {"cetak-struk-retur=1&a=17RS0001&b=false&c=Hendra",
         R"({"Status":"Sedang Dicetak!!","by":"mo@lumen","Error":"the document frmCetakFarmasiRetur.cetakStrukRetur is not available yet"})", 0},
    });
}

TEST_F(LogisticsDispatcher, TheReceiptVoucherTakesItsViewFromItsOwnPair)
{
    // "cetak-bukti-penerimaan" reads the print mode from the selector's own value.
    EXPECT_EQ(get(QStringLiteral("cetak-bukti-penerimaan=true&a=17SP0001&b=&c=&d=&e=&f=&g=&h=&i=Hendra")), ok());
    EXPECT_FALSE(env.printer().hasJobs());
    EXPECT_EQ(shown(QStringLiteral("frmCetakBuktiPenerimaanBarang2")).size(), 1);
}

TEST_F(LogisticsDispatcher, TheConnectionCheckSaysWhenTheDatabaseCannotBeReached)
{
    Koneksi::ConnectionSettings{QStringLiteral("127.0.0.1"), QStringLiteral("1"), QStringLiteral("nobody"), QStringLiteral("x"),
                                QStringLiteral("nothing")}.write();
    EXPECT_EQ(get(QStringLiteral("cek-konek")), R"({"Status":"Ok!!","Error":"the database cannot be reached"})");
    EXPECT_EQ(env.boxes.size(), 1) << "the connection message shows on the service's screen";
    // A print on a dead database still answers its status, and says why nothing printed.
    EXPECT_THAT(get(QStringLiteral("cetak-spk=1&a=17SO0002&b=false")), StartsWith(failed()));
    EXPECT_FALSE(env.printer().hasJobs());
}

TEST_F(MortuaryDispatcher, AnUnknownSelectorGetsNoBody)
{
    runCases(*this, {
        {"", "", 0},
        {"cek-konek", R"({"Status":"Ok!!"})", 0},
        {"cek-konek=x&y=z", R"({"Status":"Ok!!"})", 0},
        {"Cetak-surat-keterangan-meninggal=1&a=1708150002&b=&c=&d=false", "", 0},
        {"cetak-surat-keterangan-meninggal2=1&a=1708150002&b=&c=&d=false", "", 0},
        {"&cek-konek", "", 0},
        // Three values after the selector are one too few for the certificate.
        {"cetak-surat-keterangan-meninggal=1&a=1708150002&b=&c=", failed("ri@lumen"), 0, true},
        {"cetak-surat-keterangan-meninggal=1&a=1708150002&b=&c=&d=false", ok("ri@lumen"), 1},
        // Pairs after the fifth change nothing.
        {"cetak-surat-keterangan-meninggal=1&a=1708150002&b=&c=&d=false&e=true&f=x", ok("ri@lumen"), 1},
        {"cetak-surat-serah-terima-jenazah=1&a=1708150002&b=Dian&c=false", ok("ri@lumen"), 1},
        {"cetak-surat-permohonan-tindakan-pada-jenazah=1&a=17SJ0001&b=&c=false", ok("tt8"), 1},
    });
}

TEST_F(RecordsDispatcher, FifteenReportsAnswerWithoutPrinting)
{
    const char *const reports[] = {
        "cetak-data-dasar-rumah-sakit", "cetak-data-fasilitas-tempat-tidur", "cetak-ketenagaan",
        "cetak-data-kegiatan-pelayanan-rs-cara-bayar", "cetak-data-kegiatan-pelayanan-rs-kegiatan-rujukan",
        "cetak-data-kegiatan-pelayanan-rs-kegiatan-pelayanan-rawat-darurat",
        "cetak-data-kegiatan-pelayanan-rs-kegiatan-radiologi", "cetak-data-kegiatan-pelayanan-rs-kegiatan-kesehatan-jiwa",
        "cetak-data-kegiatan-pelayanan-rs-kegiatan-pelayanan-khusus",
        "cetak-data-kegiatan-pelayanan-rs-pelayanan-rehabilitasi-medik",
        "cetak-data-kegiatan-pelayanan-rs-pemeriksaan-laboratorium",
        "cetak-data-kegiatan-pelayanan-rs-kegiatan-kesehatan-gigi-mulut",
        "cetak-data-kegiatan-pelayanan-rs-kegiatan-pembedahan",
        "cetak-data-kegiatan-pelayanan-rs-pengadaan-obat-penulisan-pelayanan-resep",
        "cetak-data-kegiatan-pelayanan-rs-kegiatan-keluarga-berencana",
    };
    for (const char *selector : reports)
        for (const char *values : {"", "=1&a=2&b=false&c=4&d=5&e=6"}) {
            SCOPED_TRACE(selector + std::string(values));
            EXPECT_EQ(get(QString::fromLatin1(selector) + QLatin1String(values)), ok("3+3=7"));
        }
    EXPECT_FALSE(env.printer().hasJobs());
    EXPECT_TRUE(printWindows().isEmpty());
}

TEST_F(RecordsDispatcher, AnUnknownSelectorIsAnError)
{
    runCases(*this, {
        {"", "", 0},
        {"cek-konek", R"({"Status":"Ok!!"})", 0},
        {"CETAK-RESUME-RJ=17000001&view=false", R"({"Status":"Error"})", 0},
        {"&cetak-resume-rj=17000001&view=false", R"({"Status":"Error"})", 0},
        // The outpatient resume's number stands behind its own selector; the view is the next pair's.
        {"cetak-resume-rj=17000001&view=false", ok(), 1},
        {"cetak-resume-rj=17000001", failed(), 0, true},
        {"cetak-resume-ri=17000006&a=17RM0003&b=apa saja&c=false", ok(), 1},
        {"cetak-resume-ri=17000006&a=17RM0003&b=&c=false&d=true&e=x", ok(), 1},
        // The census ignores its dates and answers without "by".
        {"cetak-lap-sensus-harian=1&a=bukan tanggal&b=&c=false", ok("", "Cetak Laporan Sensus Harian"), 1},
    });
}

} // namespace tallyhost::test
