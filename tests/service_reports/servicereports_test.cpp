// What the reports of "\printvb\laporanPelayanan" print, over HTTP routing on the test database with
// the demo hospital's March 2024 (tests/fixtures/demo/60-service-reports.sql) and a few rows of their
// own in other months. The contract test covers the frame's rules; these check the content.
#include "reporttest.h"

#include "management/laporanpelayanan/frmlaporanpelayanan.h"

using namespace tallyhost;
using namespace Qt::Literals::StringLiterals;
using test::kMarch;
using test::kMarchEnd;

namespace {

// Rows of the edge cases, each in a month of its own so they never enter the demo month.
//  - February 2024: a rehabilitation service on its last evening and one at the next midnight.
//  - January 2025: two services of one registration at one price (one register line), a third at
//    another price; a visit without a doctor; a bill with two guarantor parts.
//  - June 2025: services in the last minute and the last half second of 30 June, and one at the
//    next midnight.
constexpr auto kEdgeRows = R"sql(
insert into pasien_m (id, nocm, namapasien, objectjeniskelaminfk) values (169001, '16900001', 'Tepi Februari', 1);
insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelasfk,
                            objectpegawaifk, objectkelompokpasienlastfk) values
    ('169001', '1602280001', '2024-02-28 09:00', 169001, 160003, 6, 160002, 3),
    ('169002', '1701060001', '2025-01-06 09:00', 169001, 160001, 6, 160003, 1);
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk, objectkelasfk, objectpegawaifk) values
    ('169001', '169001', 160003, 6, 160002),
    ('169002', '169002', 160001, 6, null);
insert into strukpelayanan_t (norec, statusenabled, nostruk, tglstruk, noregistrasifk, nocmfk, totalharusdibayar)
    values ('169002', null, 'SP1701060001', '2025-01-06 10:00', '169002', 169001, 100000);
insert into strukpelayananpenjamin_t (norec, nostrukfk, totalppenjamin) values ('169021', '169002', 10), ('169022', '169002', 20);
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual, hargadiscount, strukfk) values
    ('169001', '169001', 160002, '2024-02-29 23:30', 1, 40000, null, null),
    ('169002', '169001', 160002, '2024-03-01 00:00', 1, 41000, null, null),
    ('169003', '169002', 395, '2025-01-06 09:05', 1, 25000, null, '169002'),
    ('169004', '169002', 160001, '2025-01-06 09:10', 1, 60000, 5000, '169002'),
    ('169005', '169002', 160001, '2025-01-06 09:20', 2, 60000, 5000, '169002'),
    ('169006', '169002', 160001, '2025-01-06 09:30', 1, 75000, null, '169002');
insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelasfk,
                            objectpegawaifk, objectkelompokpasienlastfk) values
    ('169003', '1706300001', '2025-06-30 08:00', 169001, 160001, 6, 160003, 1);
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk, objectkelasfk, objectpegawaifk) values
    ('169003', '169003', 160001, 6, 160003);
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual, hargadiscount, strukfk) values
    ('169007', '169003', 160001, '2025-06-30 23:59:30', 1, 70000, null, null),
    ('169008', '169003', 160003, '2025-06-30 23:59:59.5', 1, 33000, null, null),
    ('169009', '169003', 160003, '2025-07-01 00:00:00', 1, 44000, null, null);
)sql";

class ServiceReportsTest : public test::ReportTest {
protected:
    ServiceReportsTest() : ReportTest(management::frmLaporanPelayanan::module(), kEdgeRows) {}
};

} // namespace

TEST_F(ServiceReportsTest, TheRehabilitationRecapChoosesItsReportByTheDepartmentValue)
{
    struct Case {
        QString department;
        QString design;    // empty: nothing prints and the body is empty
        QStringList shown;
        QStringList absent;
    };
    const QList<Case> cases = {
        // Outpatients: the month's rehabilitation services of patients from departments 18 and 28, and
        // the month's tickets; the tariff is the first ticket's, 0 for a patient who is not BPJS.
        {u"18"_s, u"crRekapPemeriksaanRehabMedik"_s,
         {u"Rawat Jalan"_s, u"Bulan Maret"_s, u"Fisioterapi"_s, u"Terapi Latihan"_s, u"300,000.00"_s, u"KARCIS"_s},
         {u"Rawat Inap"_s}},
        {u"16"_s, u"crRekapPemeriksaanRehabMedikInap"_s, {u"Rawat Inap"_s, u"Bulan Maret"_s}, {u"Fisioterapi"_s}},
        // No department: no filter (and no label of its own) instead of an error.
        {u""_s, u"crRekapPemeriksaanRehabMedik"_s, {u"Rawat Jalan dan Rawat Inap"_s, u"Fisioterapi"_s}, {}},
        {u"24"_s, QString(), {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.department.toStdString());
        env.printer().clear();
        const QByteArray bytes = send(query(u"cetak-rekapPemeriksaan"_s, {u""_s, u"2024-03-05"_s, c.department, u"Sinta"_s, u"false"_s}));
        if (c.design.isEmpty()) {
            EXPECT_TRUE(bytes.isEmpty());
            EXPECT_FALSE(env.printer().hasJobs());
            continue;
        }
        EXPECT_EQ(bytes, status(u"Cetak Laporan Rekap Pemeriksaan"_s));
        ASSERT_EQ(env.printer().jobs().size(), 1);
        EXPECT_EQ(env.printer().lastJob().title, c.design);
        EXPECT_EQ(env.printer().lastJob().printerName, printerOf(u"LaporanPenerimaan"_s));
        expectAll(env.printer().lastJob().text(), c.shown, c.absent);
    }
    // A department that is no number answers "Error"; the radiology recap prints nothing at all.
    failed(u"cetak-rekapPemeriksaan"_s, {u""_s, u"2024-03-05"_s, u"abc"_s, u"Sinta"_s, u"false"_s}, u"Cetak Laporan Rekap Pemeriksaan"_s);
    env.printer().clear();
    EXPECT_EQ(send(u"cetak-rekapRadiologi=&a=2024-03-05&b=18"_s), status(u"Cetak Laporan Rekap Pemeriksaan"_s));
    EXPECT_FALSE(env.printer().hasJobs());
}

TEST_F(ServiceReportsTest, TheRecapMonthEndsOnItsOwnLastDayWithoutACalendarRow)
{
    // 10 February 2024 reports from 1 February to the 29th, 23:59; the next midnight is March's.
    const printing::RecordedJob job = printed(u"cetak-rekapPemeriksaan"_s, {u""_s, u"2024-02-10"_s, u""_s, u"Sinta"_s, u"false"_s},
                                              u"Cetak Laporan Rekap Pemeriksaan"_s);
    expectAll(job.text(), {u"Bulan Februari"_s, u"40,000.00"_s, u"29/02/2024"_s}, {u"41,000.00"_s});
    // The drug list of the rehabilitation rooms: the month has none.
    const printing::RecordedJob drugs = printed(u"cetak-rekapPendapatanObat"_s, {u""_s, u"2024-03-10"_s, u"Sinta"_s, u"false"_s},
                                                u"Cetak Pendapatan Obat"_s);
    EXPECT_EQ(drugs.title, u"crRekapPendapatanObatRehabMedik"_s);
    expectAll(drugs.text(), {u"Bulan Maret"_s, u"Sinta"_s}, {u"Amoxicillin"_s});
    failed(u"cetak-rekapPendapatanObat"_s, {u""_s, u"bulan lalu"_s, u"Sinta"_s, u"false"_s}, u"Cetak Pendapatan Obat"_s);
}

TEST_F(ServiceReportsTest, TheRegisterListsWholeDaysOneLinePerProductAndPrice)
{
    const printing::RecordedJob job = printed(u"cetak-BukuRegisterPelayanan"_s,
                                              {u""_s, u"2025-01-06"_s, u"2025-01-06"_s, u""_s, u""_s, u""_s, u""_s, u"160012"_s, u"false"_s},
                                              u"Cetak Buku Register Pelayanan!!"_s);
    EXPECT_EQ(job.printerName, printerOf(u"RegisterPelayanan"_s));
    // Two services at 60,000 (1 and 2, a 5,000 discount each): one line of 3 and 165,000.
    expectAll(job.text(), {u"06/01/2025 00:00:00  s/d  06/01/2025 23:59:59"_s, u"JOKO SUSILO"_s, u"165,000.00"_s, u"75,000.00"_s,
                           u"25,000.00"_s, u"265,000.00"_s, u"Tepi Februari ( L )"_s});
    const QStringList texts = job.texts();
    EXPECT_EQ(texts.count(u"Konsultasi Dokter Umum"_s), 2); // 60,000 and 75,000
    // An employee id without an employee prints "-"; one that is no number answers "Error".
    const printing::RecordedJob nobody = printed(u"cetak-BukuRegisterPelayanan"_s,
                                                 {u""_s, u"2025-01-06"_s, u"2025-01-06"_s, u""_s, u""_s, u""_s, u""_s, u"169999"_s, u"false"_s},
                                                 u"Cetak Buku Register Pelayanan!!"_s);
    EXPECT_TRUE(nobody.texts().contains(u"-"_s));
    EXPECT_FALSE(nobody.text().contains(u"JOKO SUSILO"_s));
    failed(u"cetak-BukuRegisterPelayanan"_s, {u""_s, u"2025-01-06"_s, u"2025-01-06"_s, u""_s, u""_s, u""_s, u""_s, u"1 or 1=1"_s, u"false"_s},
           u"Cetak Buku Register Pelayanan!!"_s);
}

TEST_F(ServiceReportsTest, TheLastMomentsOfThePeriodsLastDayAreInAndTheNextMidnightIsNot)
{
    // The register's whole days hold the service at 23:59:59.5; the clinic income's end at 23:59
    // holds the whole minute, 23:59:30 and 23:59:59.5 with it.
    const printing::RecordedJob reg = printed(u"cetak-BukuRegisterPelayanan"_s,
                                              {u""_s, u"2025-06-30"_s, u"2025-06-30"_s, u""_s, u""_s, u""_s, u""_s, u"160012"_s, u"false"_s},
                                              u"Cetak Buku Register Pelayanan!!"_s);
    expectAll(reg.text(), {u"70,000.00"_s, u"33,000.00"_s, u"103,000.00"_s}, {u"44,000.00"_s});
    const printing::RecordedJob income =
        printed(u"cetak-LaporanPendapatanPoli"_s,
                {u""_s, u"2025-06-30 00:00"_s, u"2025-06-30 23:59"_s, u""_s, u""_s, u""_s, u""_s, u"160012"_s, u"false"_s},
                u"Cetak Laporan Pendapatan Poli"_s);
    expectAll(income.text(), {u"70,000.00"_s, u"33,000.00"_s, u"30-06-2025 00:00  s/d  30-06-2025 23:59"_s}, {u"44,000.00"_s});
    // An end a minute earlier leaves the last minute out.
    const printing::RecordedJob earlier =
        printed(u"cetak-LaporanPendapatanPoli"_s,
                {u""_s, u"2025-06-30 00:00"_s, u"2025-06-30 23:58"_s, u""_s, u""_s, u""_s, u""_s, u"160012"_s, u"false"_s},
                u"Cetak Laporan Pendapatan Poli"_s);
    expectAll(earlier.text(), {}, {u"70,000.00"_s, u"33,000.00"_s});
}

TEST_F(ServiceReportsTest, ClinicIncomeCountsABillWithTwoGuarantorPartsOnceAndTellsPaidFromUnpaid)
{
    const QStringList values = {u""_s, u"2025-01-06 00:00"_s, u"2025-01-06 23:59"_s, u""_s, u""_s, u""_s, u""_s, u"160012"_s, u"false"_s};
    const printing::RecordedJob job = printed(u"cetak-LaporanPendapatanPoli"_s, values, u"Cetak Laporan Pendapatan Poli"_s);
    // The ticket once (25,000, not 50,000), consultations 180,000 + 75,000, the visit's missing doctor " - ".
    expectAll(job.text(), {u"Rumah Sakit Umum Daerah Sehat Sentosa"_s, u"Jl. Merdeka No. 17, Sukamaju, 40123"_s,
                           u"Tlpn. (022) 7654321, Fax. (022) 7654322"_s, u"06-01-2025 00:00  s/d  06-01-2025 23:59"_s,
                           u"SEMUA TIPE PASIEN"_s, u"25,000.00"_s, u"255,000.00"_s, u"15,000.00"_s, u"Belum"_s},
              {u"50,000.00"_s});
    EXPECT_TRUE(job.texts().contains(u" - "_s));
    // The bill has no receipt: "Belum"; the demo's paid clinic bills read "Sudah".
    const printing::RecordedJob march =
        printed(u"cetak-LaporanPendapatanPoli"_s, {u""_s, kMarch, kMarchEnd, u""_s, u""_s, u"1"_s, u""_s, u"160012"_s, u"false"_s},
                u"Cetak Laporan Pendapatan Poli"_s);
    expectAll(march.text(), {u"TIPE PASIEN UMUM/PRIBADI"_s, u"Sudah"_s, u"Agus Setiawan"_s}, {u"Dewi Ratnasari"_s});
    // A patient group no row names reads "TIPE PASIEN -" and lists nothing.
    expectAll(printed(u"cetak-LaporanPendapatanPoli"_s, {u""_s, kMarch, kMarchEnd, u""_s, u""_s, u"169999"_s, u""_s, u"160012"_s, u"false"_s},
                      u"Cetak Laporan Pendapatan Poli"_s)
                  .text(),
              {u"TIPE PASIEN -"_s}, {u"Agus Setiawan"_s});
}

TEST_F(ServiceReportsTest, ClinicIncomeDetailAndRecapHaveTheirOwnOutpatientDepartments)
{
    struct Case {
        QString selector;
        QString department;
        QStringList shown;
        QStringList absent;
    };
    const QList<Case> cases = {
        // The detail's outpatients: departments 3, 18, 24, 27 and 28.
        {u"cetak-LaporanPendapatanPoli"_s, u"18"_s, {u"Poli Umum"_s, u"Poli Rehabilitasi Medik"_s, u"IGD Terpadu"_s},
         {u"Ruang Anggrek VIP"_s, u"Ruang Mawar"_s}},
        // The recap's: every department but 16, so the VIP ward (35) is in.
        {u"cetak-RekapLaporanPendapatanPoli"_s, u"18"_s, {u"Poli Umum"_s, u"IGD Terpadu"_s, u"Ruang Anggrek VIP"_s}, {u"Ruang Mawar"_s}},
        // Any other value is that department alone, in both.
        {u"cetak-LaporanPendapatanPoli"_s, u"16"_s, {u"Ruang Mawar"_s}, {u"Poli Umum"_s, u"Ruang Anggrek VIP"_s}},
        {u"cetak-RekapLaporanPendapatanPoli"_s, u"16"_s, {u"Ruang Mawar"_s}, {u"Poli Umum"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.selector + u' ' + c.department).toStdString());
        const bool recap = c.selector.contains(u"Rekap"_s);
        // The recap's seventh value is its employee and its view flag at once: it can only preview.
        env.printer().clear();
        const QByteArray bytes = send(query(c.selector, {u""_s, kMarch, kMarchEnd, c.department, u""_s, u""_s, u""_s,
                                                         recap ? u"160012"_s : u"160012"_s, u"false"_s}));
        if (recap) {
            EXPECT_EQ(bytes, status(u"Cetak Rekap Laporan Pendapatan Poli"_s));
            EXPECT_FALSE(env.printer().hasJobs());
            const QList<printing::PrintWindow *> windows = shown(u"frmCRCetakRekapLaporanPendapatanPoli"_s);
            ASSERT_EQ(windows.size(), 1);
            const QStringList texts = previewTexts(windows.first());
            expectAll(texts.join(u'\n'), c.shown, c.absent);
            closeAll();
        } else {
            EXPECT_EQ(bytes, status(u"Cetak Laporan Pendapatan Poli"_s));
            expectAll(env.printer().lastJob().text(), c.shown, c.absent);
        }
    }
    failed(u"cetak-LaporanPendapatanPoli"_s, {u""_s, kMarch, kMarchEnd, u"dalam"_s, u""_s, u""_s, u""_s, u"160012"_s, u"false"_s},
           u"Cetak Laporan Pendapatan Poli"_s);
}

TEST_F(ServiceReportsTest, ReservationsAreCountedByStatusWithoutALimitOnTheirNumber)
{
    struct Case {
        QString confirm;
        QStringList shown;
        QStringList absent;
        int confirmed, reserved, nextOrders;
    };
    const QList<Case> cases = {
        {u""_s, {u"Agus Setiawan"_s, u"Wulan Sari"_s, u"Teguh Prasetyo"_s, u"Hendro Purnomo"_s}, {u"Batal Daftar"_s}, 2, 1, 1},
        {u"1"_s, {u"Agus Setiawan"_s, u"Hendro Purnomo"_s}, {u"Wulan Sari"_s, u"Teguh Prasetyo"_s}, 2, 0, 0},
        {u"2"_s, {u"Wulan Sari"_s}, {u"Agus Setiawan"_s, u"Teguh Prasetyo"_s}, 0, 1, 0},
        {u"3"_s, {u"Teguh Prasetyo"_s}, {}, 2, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.confirm.toStdString());
        const printing::RecordedJob job =
            printed(u"cetak-LaporanReservasiOnline"_s, {u""_s, kMarch, kMarchEnd, c.confirm, u"Sinta"_s, u"false"_s},
                    u"Cetak Laporan Reservasi Online"_s);
        EXPECT_EQ(job.printerName, printerOf(u"LaporanPedapatan"_s));
        expectAll(job.text(), c.shown + QStringList{u"Periode : 01-03-2024  s/d  31-03-2024"_s}, c.absent);
        const QStringList t = job.texts();
        const auto countAfter = [&](const QString &label) { return t.value(t.indexOf(label) + 2); };
        EXPECT_EQ(countAfter(u"Jumlah Confirm"_s), QString::number(c.confirmed));
        EXPECT_EQ(countAfter(u"Jumlah Reservasi"_s), QString::number(c.reserved));
        EXPECT_EQ(countAfter(u"Jumlah Next Order"_s), QString::number(c.nextOrders));
    }
    failed(u"cetak-LaporanReservasiOnline"_s, {u""_s, kMarch, kMarchEnd, u"abc"_s, u"Sinta"_s, u"false"_s},
           u"Cetak Laporan Reservasi Online"_s);
}

TEST_F(ServiceReportsTest, VolumeReportsFollowTheirDepartmentRulesAndTitles)
{
    struct Case {
        QString selector;
        QString department;
        QString title;
        QStringList shown;
        QStringList absent;
    };
    const QString volume = u"cetak-LaporanPendapatanInap"_s;
    const QString perClass = u"cetak-LaporanPendapatanInapPerKelas"_s;
    const QString staff = u"cetak-LaporanPendapatanksm"_s;
    const QList<Case> cases = {
        {volume, u""_s, u"LAPORAN VOLUME KEGIATAN DAN PENDAPATAN"_s, {u"Ruang Mawar"_s, u"Poli Umum"_s}, {u"Deposit"_s, u"Amoxicillin"_s}},
        {volume, u"16"_s, u"LAPORAN VOLUME KEGIATAN DAN PENDAPATAN RAWAT INAP"_s, {u"Ruang Mawar"_s}, {u"Poli Umum"_s, u"IGD Terpadu"_s}},
        // Every other number keeps the departments but 16, 17, 25 and 26; only 18 names its title.
        {volume, u"18"_s, u"LAPORAN VOLUME KEGIATAN DAN PENDAPATAN RAWAT JALAN"_s, {u"Poli Umum"_s, u"Ruang Anggrek VIP"_s},
         {u"Ruang Mawar"_s}},
        {volume, u"28"_s, u"LAPORAN VOLUME KEGIATAN DAN PENDAPATAN"_s, {u"Poli Umum"_s}, {u"Ruang Mawar"_s, u"RAWAT JALAN"_s}},
        {perClass, u"18"_s, u"LAPORAN VOLUME KEGIATAN DAN PENDAPATAN RAWAT JALAN"_s, {u"Kelas : Non Kelas"_s}, {u"Kelas : Kelas II"_s}},
        {perClass, u"16"_s, u"LAPORAN VOLUME KEGIATAN DAN PENDAPATAN RAWAT INAP PER KELAS"_s, {u"Kelas : Kelas II"_s}, {}},
        // The staff-group report's rule is on the registration's last room; 28 applies none.
        {staff, u"18"_s, u"LAPORAN VOLUME KEGIATAN DAN PENDAPATAN RAWAT JALAN"_s, {u"Poli Gigi"_s}, {u"Ruang Mawar"_s}},
        {staff, u"28"_s, u"LAPORAN VOLUME KEGIATAN DAN PENDAPATAN KSM"_s, {u"Poli Rehabilitasi Medik"_s, u"Ruang Mawar"_s}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.selector + u' ' + c.department).toStdString());
        QStringList values = {u""_s, kMarch, kMarchEnd, c.department, u""_s, u""_s};
        if (c.selector != volume)
            values << u""_s;
        values << u"Sinta"_s << u"false"_s;
        const printing::RecordedJob job = printed(c.selector, values, u"Cetak Laporan Volume Kegiatan dan Pendapatan"_s);
        EXPECT_EQ(job.printerName, printerOf(u"LaporanPedapatan"_s));
        EXPECT_TRUE(job.texts().contains(c.title)) << c.title.toStdString();
        expectAll(job.text(), c.shown, c.absent);
    }
    // A medical staff group cannot be chosen: nothing prints, and the reply says why.
    const QString reply = failed(staff, {u""_s, kMarch, kMarchEnd, u""_s, u""_s, u""_s, u"12"_s, u"Sinta"_s, u"false"_s},
                                 u"Cetak Laporan Volume Kegiatan dan Pendapatan"_s);
    EXPECT_TRUE(reply.contains(u"medical staff group"_s)) << reply.toStdString();
    // The plain report shows its failure in a box (department that is no number).
    env.boxes.clear();
    failed(volume, {u""_s, kMarch, kMarchEnd, u"x"_s, u""_s, u""_s, u"Sinta"_s, u"false"_s},
           u"Cetak Laporan Volume Kegiatan dan Pendapatan"_s);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_TRUE(env.boxes.first().text.contains(u"the department is not a number"_s));
}

TEST_F(ServiceReportsTest, KindColumnsReportsTakeTheirRegistrationListAsOneBoundArray)
{
    const QString daily = u"cetak-LaporanPendapatan-perkelas"_s;
    const QString status = u"Cetak Laporan Volume Kegiatan dan Pendapatan Per Kelas"_s;
    const printing::RecordedJob one =
        printed(daily, {u""_s, kMarch, kMarchEnd, u"1603090001"_s, u""_s, u""_s, u""_s, u"Sinta"_s, u"false"_s}, status);
    expectAll(one.text(), {u"RINCIAN PENDAPATAN HARIAN PER KELAS"_s, u"Lestari Handayani"_s, u"Sewa Ventilator"_s},
              {u"Bagus Prakoso"_s, u"Deposit"_s});
    const printing::RecordedJob two =
        printed(daily, {u""_s, kMarch, kMarchEnd, u"1603090001|1603110001"_s, u""_s, u""_s, u""_s, u"Sinta"_s, u"false"_s}, status);
    expectAll(two.text(), {u"Lestari Handayani"_s, u"Bagus Prakoso"_s}, {u"Agus Setiawan"_s});
    // An item that is no registration number fails the print; it never reaches the statement.
    env.boxes.clear();
    failed(daily, {u""_s, kMarch, kMarchEnd, u"1603090001|x') or ('1'='1"_s, u""_s, u""_s, u""_s, u"Sinta"_s, u"false"_s}, status);
    EXPECT_EQ(env.boxes.size(), 1);
    // The recap's titles: 24 reads as an outpatient recap; the daily detail keeps its own.
    const printing::RecordedJob recap = printed(u"cetak-LaporanRekapPendapataninap"_s,
                                                {u""_s, kMarch, kMarchEnd, u"24"_s, u""_s, u"Sinta"_s, u"false"_s}, status);
    expectAll(recap.text(), {u"REKAPITULASI PENDAPATAN RAWAT JALAN"_s, u"IGD Terpadu"_s}, {u"Ruang Mawar"_s});
    const printing::RecordedJob detail24 =
        printed(daily, {u""_s, kMarch, kMarchEnd, u""_s, u"24"_s, u""_s, u""_s, u"Sinta"_s, u"false"_s}, status);
    expectAll(detail24.text(), {u"RINCIAN PENDAPATAN HARIAN PER KELAS"_s, u"IGD Terpadu"_s}, {u"RAWAT JALAN"_s, u"Ruang Mawar"_s});
}

TEST_F(ServiceReportsTest, TheDoctorsServiceReportsPrintTheStoredRowsAndAlwaysPreview)
{
    for (const QString &selector : {u"cetak-detaillayanan"_s, u"cetak-rekaplayanan"_s}) {
        SCOPED_TRACE(selector.toStdString());
        env.printer().clear();
        // A last value of "false" is the doctor here: the report still previews, whatever the filters say.
        EXPECT_EQ(send(query(selector, {u"160012"_s, kMarch, u"2024-03-31"_s, u"16001"_s, u"16"_s, u"160001"_s, u"2"_s, u"9"_s, u"false"_s})),
                  status(u"Cetak Laporan Rekap Layanan"_s));
        EXPECT_FALSE(env.printer().hasJobs());
        const QString name = selector.contains(u"detail"_s) ? u"frmCetakDetailLayananDokter"_s : u"frmCetakRekapLayananDokter"_s;
        ASSERT_EQ(shown(name).size(), 1);
        const QStringList texts = previewTexts(shown(name).first());
        expectAll(texts.join(u'\n'), {u"TANGGAL 01-03-2024  s/d  31-03-2024"_s, u"JOKO SUSILO"_s, u"Visite Dokter Spesialis"_s,
                                      u"dr. Maya Sari"_s, u"Tlpn. (022) 7654321, Fax. (022) 7654322"_s});
        closeAll();
    }
}

TEST_F(ServiceReportsTest, InpatientDoctorFeesListEachComponentInItsColumn)
{
    const printing::RecordedJob job = printed(u"cetak-rekapJasaMedisRI"_s, {u""_s, kMarch, kMarchEnd, u"Sinta"_s, u""_s, u"false"_s},
                                              u"Cetak Laporan Jasa Medis"_s);
    // The ward visit (department 16, detail kind 481) of dr. Hana: 160,000 medical fee after its
    // discount, 40,000 general fee; the VIP ward (35) is not department 16.
    expectAll(job.text(), {u"Periode : 2024 Mar 01 s/d 2024 Mar 31"_s, u"LESTARI HANDAYANI"_s, u"160,000.00"_s, u"40,000.00"_s,
                           u"dr. Hana Kusuma, Sp.PD"_s},
              {u"BAGUS PRAKOSO"_s});
    // The staff row of role 2 on the same service is no doctor's.
    EXPECT_FALSE(job.text().contains(u"Sinta Dewi"_s));
}

TEST_F(ServiceReportsTest, RoomIncomeOfTheViewLeavesOutCancelledRowsAndAlwaysPreviews)
{
    for (const QString &selector : {u"cetak-detailpendapatanruangan"_s, u"cetak-laporan-kunjungan"_s, u"cetak-pendapatanruangan"_s}) {
        SCOPED_TRACE(selector.toStdString());
        EXPECT_EQ(send(query(selector, {u"160012"_s, kMarch, u"2024-03-31"_s, u""_s, u"160003"_s, u""_s, u""_s, u"false"_s})),
                  status(u"Cetak Laporan Rekap Pendapatan Ruangan"_s));
        const QString name = selector == u"cetak-pendapatanruangan"_s ? u"frmCetakRekapPendapatanRuangan"_s
                                                                      : u"frmCetakDetailPendapatanRuangan"_s;
        ASSERT_EQ(shown(name).size(), 1);
        const QStringList texts = previewTexts(shown(name).first());
        // The rehabilitation room's 350,000 of procedures; its cancelled 90,000 stays out.
        expectAll(texts.join(u'\n'), {u"350,000.00"_s, u"dr. Rudi Hartanto, Sp.KFR"_s, u"JOKO SUSILO"_s}, {u"90,000.00"_s, u"440,000.00"_s});
        if (name == u"frmCetakDetailPendapatanRuangan"_s) {
            EXPECT_TRUE(texts.contains(u"16000003  /  1603050001"_s));
        }
        closeAll();
    }
    EXPECT_FALSE(env.printer().hasJobs());
}

TEST_F(ServiceReportsTest, TheLaboratoryRecapSumsTheFeeComponentsOfItsServices)
{
    const printing::RecordedJob job = printed(u"cetak-rekapLaboratorium"_s, {u""_s, kMarch, kMarchEnd, u"18"_s, u""_s, u""_s, u"Sinta"_s, u"false"_s},
                                              u"Cetak Laporan Rekap Pemeriksaan"_s);
    // The outpatient's blood test: 50,000 facility and 25,000 medical fee; the inpatient's is not outpatient.
    expectAll(job.text(), {u"RAWAT JALAN"_s, u"Periode : 2024-03-01 s/d 2024-03-31 23:59:59 ' "_s, u"50,000.00"_s, u"25,000.00"_s},
              {u"1603090001"_s});
    const printing::RecordedJob all = printed(u"cetak-rekapLaboratorium"_s, {u""_s, kMarch, kMarchEnd, u""_s, u""_s, u""_s, u"Sinta"_s, u"false"_s},
                                              u"Cetak Laporan Rekap Pemeriksaan"_s);
    expectAll(all.text(), {u"SEMUA INSTALASI"_s, u"1603040001"_s, u"1603090001"_s});
}
