/*
 * Loads the database rows the receipt tests read and sets the hospital profile the receipts print.
 * SetUpTestSuite runs the SQL script ahead of the suite's first test; SetUp then runs before each
 * test, lets the base fixture prepare itself and hands the profile over through a static call. The
 * rows hang together by their text keys: registration R1 has statements S1 and S2DEP, and payments
 * point to a statement, not to the registration. The test cases spell out sums of these rows, so
 * an amount changed here changes the figures expected there.
 */
#include "receiptfixture.h"

#include "core/profile.h"

namespace tallyhost::test {

namespace {

// Two cashiers with logins, a login without a staff record, a patient with two address rows and a
// registration paid in two parts, a payment half a rupiah over the whole, a deposit and its partial
// return, a sale without services, an instalment, and disbursement vouchers.
constexpr auto kRows = R"sql(
insert into departemen_m (id, namadepartemen) values (18, 'Rawat Jalan'), (16, 'Rawat Inap');
insert into ruangan_m (id, namaruangan, objectdepartemenfk) values
    (101, 'Poli Penyakit Dalam', 18), (201, 'Ruang Melati', 16), (202, null, 16);
insert into kamar_m (id, namakamar, objectruanganfk) values (2, 'Melati 2', 201);
insert into kelas_m (id, namakelas) values (3, 'Kelas III'), (6, 'Non Kelas');
insert into kelompokpasien_m (id, kelompokpasien) values (1, 'Umum/Pribadi');
insert into rekanan_m (id, namarekanan) values (2, 'PT Asuransi Sejahtera');
insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (1, 'Laki-laki', 'L'), (2, 'Perempuan', 'P');
insert into asalrujukan_m (id, asalrujukan) values (1, 'Datang Sendiri');
insert into detailjenisproduk_m (id, detailjenisproduk) values (1, 'Konsultasi'), (2, 'Tindakan Medis'), (6, 'Deposit');
insert into produk_m (id, namaproduk, objectdetailjenisprodukfk) values
    (1001, 'Konsultasi Dokter Spesialis', 1), (1003, 'Nebulizer', 2), (1005, 'Paracetamol 500 mg', 2),
    (402611, 'Deposit', 6);
insert into pegawai_m (id, kdprofile, namalengkap) values
    (1, 21, 'dr. Andi Wijaya'), (31010, 21, 'Rudi Hartono'), (31011, 21, 'Sri Wahyuni'), (31012, 21, null);
insert into loginuser_s (id, namauser, objectpegawaifk) values
    (31010, 'rudi', 31010), (31011, 'sri', 31011), (31012, 'tamu', null);
insert into pasien_m (id, nocm, namapasien, tgllahir, objectjeniskelaminfk) values
    (31001, '00031001', 'Ahmad Sanusi', '1975-02-14', 1),
    (31002, '00031002', 'Lina Marlina', null, 2);
insert into alamat_m (id, nocmfk, alamatlengkap) values
    (31002, 31001, 'Jl. Flamboyan No. 8'), (31001, 31001, 'Jl. Cempaka No. 12'), (31003, 31002, 'Jl. Mawar 1');

insert into pasiendaftar_t (norec, noregistrasi, nocmfk, objectruanganlastfk, objectpegawaifk,
                            objectkelompokpasienlastfk, nosbmlastfk) values
    ('R1', '2612310001', 31001, 201, 1, 1, 'B2'),
    ('R2', '2612310002', 31002, 101, 1, 1, null),
    ('R3', '2612310003', 31002, 101, 1, 1, null),
    ('R4', '2612310004', 31002, 101, 1, 1, null),
    ('R5', '2612310005', 31002, 101, 1, 1, null),
    ('R6', '2612310006', 31002, 101, 1, 1, null),
    ('R7', '2612310007', 31002, 101, 1, 1, null);
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, tglregistrasi, objectruanganfk, objectkelasfk,
                                      objectkamarfk, objectasalrujukanfk) values
    ('A1', 'R1', '2026-12-18 08:00', 101, 6, null, 1), ('A2', 'R1', '2026-12-18 11:00', 201, 3, 2, 1);

insert into strukpelayanan_t (norec, nostruk, nostruk_intern, tglstruk, tglfaktur, noregistrasifk, nocmfk,
                              namapasien_klien, namarekanan, namatempattujuan, objectruanganfk,
                              objectpegawaipenanggungjawabfk, totalharusdibayar, totaldiscount, objectrekananfk) values
    ('S1', 'SP2612310001', null, '2026-12-19 09:30', null, 'R1', 31001, 'Ahmad Sanusi', null, null, 201, 31010,
     1250000, 50000, null),
    ('S2DEP', 'DP2612310002', null, '2026-12-18 08:30', null, 'R1', 31001, 'Ahmad Sanusi', null, null, 201, 31010,
     1000000, 0, null),
    ('S3', 'NL2612310003', '-', '2026-12-19 13:00', '2026-12-19 12:45', null, null, 'Toko Sinar Jaya', 'Umum',
     'Jl. Pasar Baru No. 3', 101, 31011, 175000, 5000, null),
    ('S4', 'KL2612310004', null, '2026-12-19 14:00', null, null, null, null, null, null, null, null, 2000000, 0, 2),
    ('S5', 'KL2612310005', null, '2026-12-19 14:00', null, null, null, null, null, null, null, null, 10, 0, null),
    ('S6', 'SP2612310006', null, '2026-12-19 09:30', null, 'R2', 31002, 'Lina Marlina', null, null, 101, 31010,
     0, 0, null),
    ('S7', 'SP2612310007', null, '2026-12-19 09:30', null, 'R3', 31002, 'Lina Marlina', null, null, 101, 31010,
     0, 0, null),
    ('S8', 'SP2612310008', null, '2026-12-19 09:30', null, 'R4', 31002, 'Lina Marlina', null, null, 101, 31010,
     0, 0, null),
    ('S9', 'SP2612310009', null, '2026-12-19 09:30', null, 'R5', 31002, 'Lina Marlina', null, null, 101, 31010,
     0, 0, null),
    ('S10', 'SP2612310010', null, '2026-12-19 09:30', null, 'R6', 31002, 'Lina Marlina', null, null, 101, 31010,
     0, 0, null),
    ('S11', 'SP2612310011', null, '2026-12-19 09:30', null, 'R7', 31002, 'Lina Marlina', null, null, 101, 31010,
     1500.5, 0, null);

insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargasatuan, hargajual,
                               hargadiscount, jasa, strukfk) values
    ('L1', 'A1', 1001, '2026-12-18 08:15', 1, 150000, 150000, 0, 0, 'S1'),
    ('L2', 'A2', 1003, '2026-12-18 15:00', 2, 60000, 60000, 10000, 5000, 'S1'),
    ('L3', 'A2', 1005, '2026-12-18 16:00', 10, null, 2500, null, null, 'S1'),
    ('L4', 'A2', 402611, '2026-12-18 08:30', 1, 1000000, 1000000, 0, 0, 'S1'),
    ('L5', 'A2', null, '2026-12-18 08:40', 1, 77777, 77777, 0, 0, 'S1');
insert into pelayananpasienpetugas_t (norec, pelayananpasien, objectpegawaifk, objectjenispetugaspefk) values
    ('T1', 'L1', 1, 4);
insert into strukpelayanandetail_t (norec, nostrukfk, objectprodukfk, tglpelayanan, qtyproduk, hargasatuan,
                                    hargadiscount, hargatambahan) values
    ('D1', 'S3', 1005, '2026-12-19 12:50', 40, 2500, 0, 0),
    ('D2', 'S3', 402611, '2026-12-19 12:55', 1, 99999, 0, 0);

insert into strukbuktipenerimaan_t (norec, nosbm, tglsbm, nostrukfk, totaldibayar, keteranganlainnya,
                                    objectpegawaipenerimafk) values
    ('B1', 'SBM-2612-31001', '2026-12-19 09:40', 'S1', 750000, 'Pembayaran Tagihan Pasien', 31010),
    ('B2', 'SBM-2612-31002', '2026-12-19 10:05', 'S1', 500000, 'Pembayaran Tagihan Pasien', 31010),
    ('B3', 'SBM-2612-31003', '2026-12-18 08:35', 'S2DEP', 1000000, 'Pembayaran Deposit Pasien', 31010),
    ('B4', 'SBM-2612-31004', '2026-12-19 10:10', 'S2DEP', -250000, 'pembayaran sisa deposit', 31011),
    ('B5', 'DEPOSIT1234567', '2026-12-19 13:05', 'S3', 170000, 'Pembayaran Tagihan Non Layanan', 31011),
    ('B6', 'SBM-2612-31006', '2026-12-19 11:00', 'S6', 0, 'Pembayaran Nol', 31010),
    ('B7', 'SBM-2612-31007', '2026-12-19 11:00', 'S7', -100000, 'Koreksi Pembayaran', 31010),
    ('B8', 'SBM-2612-31008', '2026-12-19 11:00', 'S8', 1000000000000000, 'Pembayaran Besar', 31010),
    ('B9', 'SBM-2612-31009', '2026-12-19 11:00', 'S9', 5000, null, 31010),
    ('B10', 'SBM-2612-31010', '2026-12-19 11:00', 'S10', 5000, 'Cicilan Kedua', 31012),
    ('B11', 'SBM-2612-31011', '2026-12-19 11:00', 'S11', 1500.5, 'Pembayaran Tagihan Pasien', 31010);

insert into strukbuktipengeluaran_t (norec, nosbk, nostrukfk, totaldibayar, keterangan, objectpegawaipembayarfk) values
    ('K1', 'SBK-2612-31001', 'S4', 1500000, 'Jasa Pelayanan Desember', 31010),
    ('K2', 'SBK-2612-31001', 'S4', 400000, 'Jasa Pelayanan Desember', 31010),
    ('K3', 'SBK-2612-31001', 'S4', 100000.25, 'Jasa Pelayanan Desember', 31010),
    ('K4', 'SBK-2612-31002', 'S5', 10, 'Tanpa Rekanan', 31010),
    ('K5', 'SBK-2612-31003', 'S4', 0, 'Nol', 31010),
    ('K6', 'SBK-2612-31004', 'S4', -5000, 'Koreksi', 31010);
)sql";

} // namespace

// The inserts carry fixed keys and no conflict clause, so a second run against the same tables
// would either be refused or double the rows, and with them the sums the tests expect. The loading
// therefore belongs in the suite setup and not in SetUp. No fixture object exists yet at this
// point, so the database is reached through the static db().
void ReceiptTest::SetUpTestSuite()
{
    QString reason;
    // Without a database the function leaves before the first insert and raises no failure of its
    // own. The setup of the single tests still runs afterwards, starting with DocumentTest::SetUp.
    if (!db().available(&reason))
        return;
    // The script goes over in one call, its statements parted by semicolons. Lookup rows come
    // first, then patients, registrations, statements and payments, so rows follow the ones they
    // point to; R1's pointer to its last payment B2 is the exception. As an example of how the
    // amounts add up, R1 has 750,000 and 500,000 on S1 and 1,000,000 and -250,000 on S2DEP, which
    // gives the 2,000,000 expected on its receipt.
    db().exec(QString::fromUtf8(kRows));
}

// The profile is built afresh before each test, so a test that sets another one does not pass it
// on to the next.
void ReceiptTest::SetUp()
{
    DocumentTest::SetUp();
    // A fatal assertion inside the base setup returns from that function alone, so control comes
    // back here and the failure has to be asked for. A skip does not count as a fatal failure:
    // after one, the profile would still be set, but GoogleTest would not run the test body.
    if (HasFatalFailure())
        return;
    HospitalProfile profile;
    // The mixed case matters. The payment receipt is expected to show this name in capitals and
    // the disbursement receipt exactly as written here, while the full name below is expected
    // unchanged on both.
    profile.ProfileNamaExternal = QStringLiteral("Rsud Sehat Sentosa");
    profile.ProfileNamaLengkap = QStringLiteral("Rumah Sakit Umum Daerah Sehat Sentosa");
    // Address, postal code, telephone and fax are expected on one printed line in this order,
    // joined by a comma and a space, so a change to one of them breaks the whole expected line.
    profile.ProfileAlamat = QStringLiteral("Jl. Merdeka No. 17");
    profile.ProfileKodePos = QStringLiteral("40123");
    profile.ProfileTelp = QStringLiteral("(022) 7654321");
    profile.ProfileFax = QStringLiteral("(022) 7654322");
    // The payment and disbursement receipts are expected to print this town followed by a comma.
    // The receipt by registration must not carry it and names another place before its date.
    profile.ProfileKota = QStringLiteral("Sukamaju");
    profile.ProfileEmail = QStringLiteral("info@rsud.example");
    profile.ProfileWebsite = QStringLiteral("www.rsud.example");
    // The call goes to the class and not to a fixture member, so the receipts find the profile
    // without the test passing it along. It has to happen before the first request of a test.
    Koneksi::setProfile(profile);
}

} // namespace tallyhost::test
