// The report windows no request path reaches, printed as their window's code prints them.
#include "documenttest.h"

#include "management/frmlaporanpelayanan.h"

#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A service of another room and one whose bill is cancelled, on the demo's laboratory day.
constexpr auto kRows = R"sql(
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, tglregistrasi, objectruanganfk) values
    ('25t-apd-other', '25ur-pd-1', '2026-12-17 07:30:00', 101);
insert into strukpelayanan_t (norec, statusenabled, nostruk, tglstruk) values ('25t-sp-cancelled', false, 'SPX', '2026-12-17 12:00:00');
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargasatuan, hargajual, strukfk) values
    ('25t-pp-other', '25t-apd-other', 250102, '2026-12-17 10:00:00', 7, 30000, 30000, '25ur-sp-1'),
    ('25t-pp-cancelled', '25ur-apd-1', 250102, '2026-12-17 10:00:00', 9, 30000, 30000, '25t-sp-cancelled');
insert into pelayananpasiendetail_t (norec, pelayananpasien, noregistrasifk, produkfk, komponenhargafk, jumlah, hargajual) values
    ('25t-ppd-other', '25t-pp-other', '25t-apd-other', 250102, 30, 7, 30000),
    ('25t-ppd-cancelled', '25t-pp-cancelled', '25ur-apd-1', 250102, 30, 9, 30000);
)sql";

class UnreachedTest : public DocumentTest {
protected:
    UnreachedTest() : DocumentTest(management::frmLaporanPelayanan::module()) {}

    void SetUp() override
    {
        DocumentTest::SetUp();
        static bool loaded = false;
        if (!loaded) {
            ASSERT_NO_THROW(TestDatabase::instance().exec(QString::fromUtf8(kRows)));
            loaded = true;
        }
    }

    // Prints a document of the table directly, as its window's code calls it, and gives its pages' texts.
    QString printed(const char *function, const QStringList &args)
    {
        env.printer().clear();
        const doc::Document *document = module.document(QString::fromUtf8(function));
        EXPECT_NE(document, nullptr);
        if (!document)
            return {};
        Koneksi::OpenConnection();
        doc::print(*document, dispatch::CallArgs(args, 0));
        Koneksi::CloseConnection();
        settle();
        return env.printer().hasJobs() ? env.printer().lastJob().texts().join(QLatin1Char('\n')) : QString();
    }
};

} // namespace

TEST_F(UnreachedTest, theLaboratoryRecapCountsEachServiceOnceBesideItsFeeComponents)
{
    const QString text = printed("frmCRRekapHarianPemeriksaanLab.Cetak",
                                 {QStringLiteral("1"), QStringLiteral("2026-12-17 00:00"), QStringLiteral("2026-12-17 23:59"),
                                  QStringLiteral("Dewi Lestari"), QStringLiteral("false")});
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QStringLiteral("LaporanPenerimaan")));
    const std::string t = text.toStdString();
    EXPECT_THAT(t, HasSubstr("Periode : 2026-12-17 00:00 s/d 2026-12-17 23:59 ' "));
    EXPECT_THAT(t, HasSubstr("Dewi Lestari"));
    // Quantity 2 with three components: its quantity, discount and subtotal once, each component its own.
    EXPECT_THAT(t, HasSubstr("Hematologi Lengkap\n2\n85,000\n5,000\n170,000\n0\n40,000\n80,000\n50,000\n0"));
    EXPECT_THAT(t, HasSubstr("Hematologi Lengkap\n1\n85,000\n0\n85,000\n0\n0\n40,000\n0\n0"));
    EXPECT_THAT(t, HasSubstr("Glukosa Sewaktu\n1\n30,000\n0\n30,000\n0\n0\n0\n0\n30,000"));
    // Another room's service and a cancelled bill's are not counted.
    EXPECT_THAT(t, Not(HasSubstr("\n7\n")));
    EXPECT_THAT(t, Not(HasSubstr("\n9\n")));
    // Outside the span the recap still prints, without rows.
    const QString empty = printed("frmCRRekapHarianPemeriksaanLab.Cetak",
                                  {QStringLiteral("1"), QStringLiteral("2026-12-18 00:00"), QStringLiteral("2026-12-18 23:59"),
                                   QStringLiteral("Dewi Lestari"), QStringLiteral("false")});
    EXPECT_THAT(empty.toStdString(), HasSubstr("REKAPITULASI HARIAN PEMERIKSAAN LABORATORIUM"));
    EXPECT_THAT(empty.toStdString(), Not(HasSubstr("Hematologi")));
}

TEST_F(UnreachedTest, thePharmacySaleReceiptListsEveryLineOfThePrescription)
{
    const QString text = printed("frmCetakFarmasiApotikPenjualan.cetakStrukResep",
                                 {QStringLiteral("25ur-sr-1"), QStringLiteral("false"), QStringLiteral("Sari Apoteker")});
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QStringLiteral("CetakResep")));
    const std::string t = text.toStdString();
    EXPECT_THAT(t, HasSubstr(": 2612170250"));
    EXPECT_THAT(t, HasSubstr(": Rina Marlina ( P )"));
    EXPECT_THAT(t, HasSubstr(": Laboratorium Klinik"));
    EXPECT_THAT(t, HasSubstr("Petugas: Sari Apoteker"));
    // Every line: 10 x 300; 28 x (1250 - 50) + 500 with its discount; 6 x 300 + 2000 in its own packaging.
    EXPECT_THAT(t, HasSubstr("1\nVitamin B6 10 mg / Tablet\nNon Racikan\n10\n300\n0\n3,000"));
    EXPECT_THAT(t, HasSubstr("2\nObat Anti Tuberkulosis FDC /\nNon Racikan\n28\n1,250\n1,400\n34,100"));
    EXPECT_THAT(t, HasSubstr("3\nVitamin B6 10 mg / Tablet\nRacikan\n6\n300\n0\n3,800"));
    EXPECT_THAT(t, HasSubstr("Total biaya: 40,900"));
}

TEST_F(UnreachedTest, thePharmacySaleReceiptOfAPatientWithoutSexTextKeepsTheName)
{
    TestDatabase::instance().exec(QStringLiteral(
        "insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (259001, 'Tidak diketahui', null) on conflict (id) do nothing;"
        "insert into pasien_m (id, kdprofile, nocm, namapasien, objectjeniskelaminfk) values (259001, 21, '25900001', 'Tanpa Kelamin', 259001) on conflict (id) do nothing;"
        "insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk, objectkelompokpasienlastfk) values ('25t-pd-nosex', 21, '2599000001', '2031-01-01', 259001, 1) on conflict (norec) do nothing;"
        "insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk) values ('25t-apd-nosex', '25t-pd-nosex', 276) on conflict (norec) do nothing;"
        "insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, hargasatuan, strukresepfk, rke, satuanviewfk, jeniskemasanfk) values "
        "('25t-pp-nosex', '25t-apd-nosex', 250004, 1, 300, '25t-sr-nosex', 1, 250003, 250001) on conflict (norec) do nothing;"));
    EXPECT_THAT(printed("frmCetakFarmasiApotikPenjualan.cetakStrukResep", {QStringLiteral("25t-sr-nosex"), QStringLiteral("false"), QString()})
                    .toStdString(),
                HasSubstr(": Tanpa Kelamin\n"));
    // A prescription without lines prints nothing.
    EXPECT_TRUE(printed("frmCetakFarmasiApotikPenjualan.cetakStrukResep", {QStringLiteral("25t-sr-none"), QStringLiteral("false"), QString()})
                    .isEmpty());
}

} // namespace tallyhost::test
