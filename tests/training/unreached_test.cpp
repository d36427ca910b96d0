// The report windows no request path reaches, printed as their window's code prints them.
#include "ownrows.h"
#include "unreachedtable.h"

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

class UnreachedTest : public UnreachedTableTest {
protected:
    void SetUp() override
    {
        // kRows builds on rows it does not insert itself, such as 25ur-pd-1 and 25ur-sp-1, so the
        // base has its turn first. A load that throws is a fatal failure in SetUp, so the test
        // body does not run on half the data.
        UnreachedTableTest::SetUp();
        ASSERT_NO_THROW(loadOwnRows(kRows));
    }
};

} // namespace

TEST_F(UnreachedTest, theLaboratoryRecapCountsEachServiceOnceBesideItsFeeComponents)
{
    const QString text = run("frmCRRekapHarianPemeriksaanLab.Cetak",
                                 {QStringLiteral("1"), QStringLiteral("2026-12-17 00:00"), QStringLiteral("2026-12-17 23:59"),
                                  QStringLiteral("Dewi Lestari"), QStringLiteral("false")});
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QStringLiteral("LaporanPenerimaan")));
    const std::string t = text.toStdString();
    EXPECT_THAT(t, HasSubstr("Periode : 2026-12-17 00:00 s/d 2026-12-17 23:59 ' "));
    EXPECT_THAT(t, HasSubstr("Dewi Lestari"));
    // Quantity 2 with three components: its quantity, discount and subtotal once, each component its own.
    EXPECT_THAT(t, HasSubstr("Hematologi Lengkap\n2\n85,000\n5,000\n170,000\n0\n40,000\n80,000\n50,000\n0"));
    // The one component of 40,000 here is less than the 85,000 subtotal, so the subtotal is taken
    // from the service and not from a sum of its components.
    EXPECT_THAT(t, HasSubstr("Hematologi Lengkap\n1\n85,000\n0\n85,000\n0\n0\n40,000\n0\n0"));
    EXPECT_THAT(t, HasSubstr("Glukosa Sewaktu\n1\n30,000\n0\n30,000\n0\n0\n0\n0\n30,000"));
    // Another room's service and a cancelled bill's are not counted.
    EXPECT_THAT(t, Not(HasSubstr("\n7\n")));
    // The quantities 7 and 9 are those kRows gives the two extra services. The newline on both
    // sides makes the match a whole printed text, so a 7 or 9 inside an amount does not count.
    EXPECT_THAT(t, Not(HasSubstr("\n9\n")));
    // Outside the span the recap still prints, without rows.
    const QString empty = run("frmCRRekapHarianPemeriksaanLab.Cetak",
                                  {QStringLiteral("1"), QStringLiteral("2026-12-18 00:00"), QStringLiteral("2026-12-18 23:59"),
                                   QStringLiteral("Dewi Lestari"), QStringLiteral("false")});
    EXPECT_THAT(empty.toStdString(), HasSubstr("REKAPITULASI HARIAN PEMERIKSAAN LABORATORIUM"));
    EXPECT_THAT(empty.toStdString(), Not(HasSubstr("Hematologi")));
}

TEST_F(UnreachedTest, thePharmacySaleReceiptListsEveryLineOfThePrescription)
{
    const QString text = run("frmCetakFarmasiApotikPenjualan.cetakStrukResep",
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
    // The printed discount is the whole line's: 28 x 50 = 1,400. From 28 x 1,250 = 35,000 it
    // leaves 33,600, and the charge of 500 makes 34,100.
    EXPECT_THAT(t, HasSubstr("2\nObat Anti Tuberkulosis FDC /\nNon Racikan\n28\n1,250\n1,400\n34,100"));
    EXPECT_THAT(t, HasSubstr("3\nVitamin B6 10 mg / Tablet\nRacikan\n6\n300\n0\n3,800"));
    EXPECT_THAT(t, HasSubstr("Total biaya: 40,900"));
}

TEST_F(UnreachedTest, thePharmacySaleReceiptOfAPatientWithoutSexTextKeepsTheName)
{
    // A chain of rows, each inserted after the one it refers to: sex with a null reportdisplay,
    // patient, registration, visit, service line. The prescription appears here only as the line's
    // strukresepfk. "on conflict do nothing" lets the statements run again on a database that
    // already has them.
    TestDatabase::instance().exec(QStringLiteral(
        "insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (259001, 'Tidak diketahui', null) on conflict (id) do nothing;"
        "insert into pasien_m (id, kdprofile, nocm, namapasien, objectjeniskelaminfk) values (259001, 21, '25900001', 'Tanpa Kelamin', 259001) on conflict (id) do nothing;"
        "insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk, objectkelompokpasienlastfk) values ('25t-pd-nosex', 21, '2599000001', '2031-01-01', 259001, 1) on conflict (norec) do nothing;"
        "insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk) values ('25t-apd-nosex', '25t-pd-nosex', 276) on conflict (norec) do nothing;"
        "insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, hargasatuan, strukresepfk, rke, satuanviewfk, jeniskemasanfk) values "
        "('25t-pp-nosex', '25t-apd-nosex', 250004, 1, 300, '25t-sr-nosex', 1, 250003, 250001) on conflict (norec) do nothing;"));
    // Joining a null with the SQL operator || gives null, so an added sex text could take the
    // whole name with it. The newline right after the name also shows that no empty brackets are
    // printed behind it.
    EXPECT_THAT(run("frmCetakFarmasiApotikPenjualan.cetakStrukResep", {QStringLiteral("25t-sr-nosex"), QStringLiteral("false"), QString()})
                    .toStdString(),
                HasSubstr(": Tanpa Kelamin\n"));
    // A prescription without lines prints nothing.
    EXPECT_TRUE(run("frmCetakFarmasiApotikPenjualan.cetakStrukResep", {QStringLiteral("25t-sr-none"), QStringLiteral("false"), QString()})
                    .isEmpty());
}

} // namespace tallyhost::test

namespace tallyhost::test {

namespace {

// One bill of a registration discharged at 23:59:30 on 30 June 2031: a drug line, a service line and
// a deposit; its receipt paid in two ways and two guarantors on the bill, which must not repeat a line.
constexpr auto kDischargedRows = R"sql(
insert into detailjenisproduk_m (id, detailjenisproduk, objectjenisprodukfk) values (259097, 'Obat Uji', 97);
insert into produk_m (id, kdprofile, namaproduk, objectdetailjenisprodukfk) values (259097, 21, 'Obat Uji', 259097);
insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, tglpulang, nocmfk, objectruanganlastfk, objectkelompokpasienlastfk)
    values ('25t-dp-pd', 21, '3106300001', '2031-06-28 08:00:00', '2031-06-30 23:59:30', 1, 200003, 1);
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, tglregistrasi, objectruanganfk) values ('25t-dp-apd', '25t-dp-pd', '2031-06-28 08:00:00', 200003);
insert into strukpelayanan_t (norec, statusenabled, nostruk, tglstruk, objectruanganfk, totalharusdibayar, totalbiayatambahan, nosbmlastfk)
    values ('25t-dp-sp', null, 'SP3106300001', '2031-06-30 20:00:00', 200003, 100000, 5000, null);
insert into strukbuktipenerimaan_t (norec, nosbm, tglsbm, nostrukfk, totaldibayar, keteranganlainnya)
    values ('25t-dp-sbm', 'SBM3106300001', '2031-06-30 21:00:00', '25t-dp-sp', 100000, 'Lunas');
update strukpelayanan_t set nosbmlastfk = '25t-dp-sbm' where norec = '25t-dp-sp';
insert into strukbuktipenerimaancarabayar_t (norec, nosbmfk) values ('25t-dp-cb1', '25t-dp-sbm'), ('25t-dp-cb2', '25t-dp-sbm');
insert into strukpelayananpenjamin_t (norec, nostrukfk) values ('25t-dp-pj1', '25t-dp-sp'), ('25t-dp-pj2', '25t-dp-sp');
insert into pemakaianasuransi_t (norec, noregistrasifk, nosep) values ('25t-dp-pa', '25t-dp-pd', 'SEP25T0001');
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargasatuan, hargajual, hargadiscount, jasa, strukfk) values
    ('25t-dp-pp1', '25t-dp-apd', 259097, '2031-06-29 09:00:00', 2, 10000, 10000, 1000, 500, '25t-dp-sp'),
    ('25t-dp-pp2', '25t-dp-apd', 1001, '2031-06-29 10:00:00', 1, 50000, 50000, null, null, '25t-dp-sp'),
    ('25t-dp-pp3', '25t-dp-apd', 402611, '2031-06-28 09:00:00', 1, 200000, 200000, null, null, '25t-dp-sp');
)sql";

class DischargedTest : public UnreachedTest {
protected:
    void SetUp() override
    {
        UnreachedTest::SetUp();
        // The bill and its receipt refer to each other, so the script inserts the bill with a null
        // nosbmlastfk, then the receipt, and sets the reference by an update; changing that order
        // leaves one of them pointing at a missing row.
        ASSERT_NO_THROW(loadOwnRows(kDischargedRows));
    }
};

} // namespace

TEST_F(DischargedTest, theWholeDayListCountsEachLineOnceAndTakesTheLastSecondOfTheDay)
{
    // The second argument says 08:00, yet the heading shows the span up to 23:59:59: the times
    // given are widened to whole days. The discharge at 23:59:30 would be lost if the span ended
    // at 23:59:00.
    const std::string t = run("frmCRCetakLaporanPasienPulang.CetakLaporanPasienPulang",
                                  {QStringLiteral("2031-06-30"), QStringLiteral("2031-06-30 08:00"), QString(), QString(),
                                   QStringLiteral("200001"), QString(), QStringLiteral("false")})
                              .toStdString();
    EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QStringLiteral("LaporanPasienPulang")));
    EXPECT_THAT(t, HasSubstr("30/06/2031 00:00:00  s/d  30/06/2031 23:59:59"));
    EXPECT_THAT(t, HasSubstr("SEMUA TIPE PASIEN"));
    EXPECT_THAT(t, HasSubstr("DR. RINA KUSUMA, SP.RAD"));
    EXPECT_THAT(t, HasSubstr("00012345 / 3106300001\nAHMAD FAUZI"));
    // The drug line gives 2 x (10,000 - 1,000) + 500 = 18,500, and its discount is 2 x 1,000 =
    // 2,000. The total 268,500 is 18,500 + 50,000 + 200,000, so this list counts the deposit in.
    // Two ways of paying and two guarantors joined in plainly would multiply each line by four,
    // making 74,000 of the 18,500.
    EXPECT_THAT(t, HasSubstr("SBM3106300001\n18,500.00\n268,500.00\n2,000.00\n0.00\n5,000.00\n-\nY"));
}

TEST_F(DischargedTest, theListToTheMinuteKeepsDepositsApartAndCoversItsLastMinute)
{
    // Runs the second list with a fixed start and patient group; the upper limit and the
    // department are what the checks below vary. An empty department sets no limit.
    const auto list = [this](const char *to, const char *department) {
        return run("frmCRCetakLaporanPasienPulang2.CetakLaporanPasienPulang",
                       {QStringLiteral("2031-06-30 00:00"), QString::fromUtf8(to), QString::fromUtf8(department), QString(),
                        QStringLiteral("1"), QString(), QString(), QStringLiteral("false")})
            .toStdString();
    };
    const std::string t = list("2031-07-01 00:00", "");
    EXPECT_THAT(t, HasSubstr("SEP25T0001"));
    EXPECT_THAT(t, HasSubstr("TIPE PASIEN UMUM/PRIBADI"));
    // Here the deposit stands in its own column: 18,500 + 50,000 = 68,500, then 200,000, where the
    // whole-day list shows 268,500 at once.
    EXPECT_THAT(t, HasSubstr("18,500.00\n68,500.00\n200,000.00\n2,000.00\n0.00\n100,000.00\n5,000.00"));
    // 23:59:30 lies in the minute 23:59, not in 23:58.
    EXPECT_THAT(list("2031-06-30 23:59", ""), HasSubstr("SEP25T0001"));
    EXPECT_THAT(list("2031-06-30 23:58", ""), Not(HasSubstr("SEP25T0001")));
    // Department 18 stands for its five departments, none of them the inpatient one.
    EXPECT_THAT(list("2031-07-01 00:00", "18"), Not(HasSubstr("SEP25T0001")));
    // The same span with the inpatient department's own number finds the registration again, so
    // its absence under 18 is the work of the department filter and not of the dates.
    EXPECT_THAT(list("2031-07-01 00:00", "16"), HasSubstr("SEP25T0001"));
}

} // namespace tallyhost::test

namespace tallyhost::test {

TEST_F(UnreachedTest, thePharmacySalesListEveryLineAndTheRecapSumsPerProductPriceAndCharges)
{
    // Positions matter: index 3 is the room and index 4 the patient group, and the checks below
    // change copies of this list at those two places. Both are ids passed as text; an empty room
    // means all depots.
    const QStringList args = {QStringLiteral("Sari"), QStringLiteral("2026-12-17 00:00"), QStringLiteral("2026-12-17 23:59"),
                              QString(), QStringLiteral("1"), QString(), QStringLiteral("false")};
    const std::string detail = run("frmLapKwitansiApotik.Cetak", args).toStdString();
    EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QStringLiteral("LaporanPenjualanObatPerDokter")));
    EXPECT_THAT(detail, HasSubstr("Periode : 2026-12-17 00:00 s/d 2026-12-17 23:59"));
    EXPECT_THAT(detail, HasSubstr("Ruangan : SEMUA DEPO"));
    EXPECT_THAT(detail, HasSubstr("R2612170044"));
    // The counter's sale stays whatever patient group is asked; the one without an employee is left out.
    EXPECT_THAT(detail, HasSubstr("OB2612170001\n-\nBUDI SANTOSO\nAgus Salim, A.Md.Rad"));
    EXPECT_THAT(detail, Not(HasSubstr("TANPA PETUGAS")));
    QStringList otherGroup = args;
    otherGroup[4] = QStringLiteral("2");
    const std::string group = run("frmLapKwitansiApotik.Cetak", otherGroup).toStdString();
    EXPECT_THAT(group, HasSubstr("OB2612170001"));
    EXPECT_THAT(group, Not(HasSubstr("R2612170044")));

    const std::string recap = run("frmLapKwitansiApotik.cetakRekap", args).toStdString();
    EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QStringLiteral("LaporanRekapPenjualanObat")));
    // One product at one price still gives two rows, because the charges are part of the grouping:
    // 14 x 300 = 4,200 without a charge, and 6 x 300 + 2,000 = 3,800 with one.
    EXPECT_THAT(recap, HasSubstr("Vitamin B6 10 mg\n14\n300\n0\n0\n0\n4,200"));
    EXPECT_THAT(recap, HasSubstr("Vitamin B6 10 mg\n6\n300\n2,000\n0\n0\n3,800"));

    // A room that is no room: its lines only, and the room line says all depots.
    QStringList inRoom = args;
    inRoom[3] = QStringLiteral("259999");
    const std::string none = run("frmLapKwitansiApotik.Cetak", inRoom).toStdString();
    EXPECT_THAT(none, HasSubstr("Ruangan : SEMUA DEPO"));
    EXPECT_THAT(none, Not(HasSubstr("R2612170044")));
    // An id that belongs to a room puts that room's name in the heading; the text for all depots
    // stands there when no name is found.
    inRoom[3] = QStringLiteral("276");
    EXPECT_THAT(run("frmLapKwitansiApotik.Cetak", inRoom).toStdString(), HasSubstr("Ruangan : Laboratorium Klinik"));
}

} // namespace tallyhost::test
