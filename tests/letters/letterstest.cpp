/*
 * Loads one fixed set of hospital rows into the test database and readies each letters test to
 * print from it. SetUpTestSuite inserts the rows before a suite's first test; SetUp then runs
 * before every test, lets DocumentTest prepare its part and loads the hospital profile through
 * Koneksi. The rows are shared by the suites built on LettersTest, and nothing in these methods
 * puts a changed row back. ok() builds an expected reply in the same std::string form that kasir()
 * returns.
 */
#include "letterstest.h"

#include "cashier/frmkasir.h"
#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/diaglog.h"
#include "platform/paths.h"
#include "platform/report/design.h"
#include "platform/secret.h"
#include "testdb.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

namespace tallyhost::test {

namespace {

// Ids and keys 32000-32999.
constexpr auto kRows = R"sql(
insert into profile_m (id, kdprofile, statusenabled, namaexternal, namalengkap, namapemerintahan, alamatlengkap,
                       fixedphone, faksimile, website, kodepos, alamatemail, namakota) values
    (21, 21, true, 'RSUD Uji', 'Rumah Sakit Umum Daerah Uji Coba', 'Pemerintah Kota Uji', 'Jl. Pahlawan No. 32',
     '022-3200', '022-3201', 'www.rsuduji.go.id', '40320', 'kasir@rsuduji.go.id', 'Kota Uji');

insert into departemen_m (id, kdprofile, namadepartemen) values
    (32001, 21, 'Instalasi Rawat Jalan'), (32002, 21, 'Instalasi Gawat Darurat'), (32003, 21, 'Instalasi Farmasi'),
    (32004, 21, 'Instalasi Rawat Inap');
insert into ruangan_m (id, kdprofile, namaruangan, objectdepartemenfk) values
    (32011, 21, 'Poli Penyakit Dalam', 32001), (32012, 21, 'IGD', 32002), (32013, 21, 'Depo Farmasi Utama', 32003),
    (32014, 21, null, 32004), (32015, 21, 'Ruang Mawar', 32004);
insert into kelas_m (id, namakelas) values (32021, 'Kelas II');
insert into kelompokpasien_m (id, kelompokpasien) values (32031, 'Umum/Pribadi');
insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (32041, 'Laki-laki', 'L');
insert into pegawai_m (id, kdprofile, namalengkap) values (32051, 21, 'dr. Hana Pertiwi');
insert into produk_m (id, kdprofile, namaproduk) values
    (32071, 21, 'Pemeriksaan Dokter IGD'), (32072, 21, 'Nebulizer'), (32073, 21, 'Konsultasi Spesialis'),
    (32074, 21, 'Paracetamol 500 mg'), (32075, 21, 'Amoxicillin 500 mg'), (32076, 21, 'Foto Kopi Rekam Medis'),
    (32077, 21, 'Surat Keterangan Sehat');

insert into pasien_m (id, kdprofile, nocm, namapasien, tgllahir, objectjeniskelaminfk) values
    (32061, 21, '00032061', 'Budi Hartono', '1980-04-12', 32041),
    (32062, 21, '00032062', 'Sri Wahyuni', '1975-01-30', null),
    (32063, 21, '00032063', null, '1990-02-02', null);

-- 3201: discharged; 3202: still in care; 3203: no patient group; 3204: no employee; 3205: a room
-- without a name; 3206: a patient without a name.
insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, tglpulang, nocmfk, objectruanganlastfk,
                            objectkelasfk, objectpegawaifk, objectkelompokpasienlastfk) values
    ('pd-32001', 21, '3200000001', '2026-12-17 09:10:00', '2026-12-19 14:05:00', 32061, 32011, 32021, 32051, 32031),
    ('pd-32002', 21, '3200000002', '2026-12-18 21:30:00', null, 32062, 32015, 32021, 32051, 32031),
    ('pd-32003', 21, '3200000003', '2026-12-18 08:00:00', null, 32062, 32011, null, 32051, null),
    ('pd-32004', 21, '3200000004', '2026-12-18 08:00:00', null, 32062, 32011, null, null, 32031),
    ('pd-32005', 21, '3200000005', '2026-12-16 10:00:00', null, 32062, 32014, null, 32051, 32031),
    ('pd-32006', 21, '3200000006', '2026-12-16 10:00:00', null, 32063, 32011, null, 32051, 32031);

insert into antrianpasiendiperiksa_t (norec, noregistrasifk, tglregistrasi, objectruanganfk) values
    ('apd-32001', 'pd-32001', '2026-12-17 09:10:00', 32012),
    ('apd-32002', 'pd-32001', '2026-12-17 11:00:00', 32011),
    ('apd-32003', 'pd-32002', '2026-12-18 21:30:00', 32015);

-- The services statement: two services in the emergency room, one in the clinic, drugs in both.
insert into strukpelayanan_t (norec, nostruk, tglstruk, noregistrasifk, nocmfk) values
    ('sp-32001', 'SP3200001', '2026-12-19 13:00:00', 'pd-32001', 32061);
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, hargajual, hargadiscount, jasa, strukfk, isobat) values
    ('pp-32001', 'apd-32001', 32071, 1, 75000, null, null, 'sp-32001', false),
    ('pp-32002', 'apd-32001', 32072, 2, 60000, 7500, 0, 'sp-32001', false),
    ('pp-32003', 'apd-32002', 32073, 1, 150000, null, 5067, 'sp-32001', null),
    ('pp-32004', 'apd-32002', 32074, 10, 2500, null, null, 'sp-32001', true),
    ('pp-32005', 'apd-32001', 32075, 3, 1000, null, null, 'sp-32001', true);

-- A second statement, of a patient whose sex is not recorded.
insert into strukpelayanan_t (norec, nostruk, tglstruk, noregistrasifk, nocmfk) values
    ('sp-32002', 'SP3200002', '2026-12-19 07:00:00', 'pd-32002', 32062);
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, hargajual, strukfk, isobat) values
    ('pp-32006', 'apd-32003', 32073, 1, 100000, 'sp-32002', false);

-- A prescription: two equal lines of one product and quantity, and one other product.
insert into strukresep_t (norec, noresep, tglresep, ruanganfk) values
    ('sr-32001', 'RS3200001', '2026-12-19 10:00:00', 32013);
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, hargajual, strukresepfk, isobat) values
    ('pp-32011', 'apd-32002', 32074, 2, 1000, 'sr-32001', true),
    ('pp-32012', 'apd-32002', 32074, 2, 1000, 'sr-32001', true),
    ('pp-32013', 'apd-32002', 32075, 1, 1567, 'sr-32001', true);

-- Sale statements without registration: a pharmacy sale, a sale of other items, and one statement per
-- amount the rounding is checked with.
insert into strukpelayanan_t (norec, nostruk, nostruk_intern, tglstruk, tglfaktur, namapasien_klien, objectruanganfk) values
    ('sp-32011', 'OB3200011', 'INT-32011', '2026-12-19 08:15:00', '2026-12-19 08:20:00', 'Klien Apotek', 32013),
    ('sp-32012', 'NL3200012', 'INT-32012', '2026-12-19 09:15:00', null, 'Klien Umum', 32013);
insert into strukpelayanandetail_t (norec, nostrukfk, objectprodukfk, qtyproduk, qtyoranglast, hargasatuan,
                                    hargadiscount, hargatambahan) values
    ('spd-32011', 'sp-32011', 32074, 5, null, 2500, null, null),
    ('spd-32012', 'sp-32011', 32075, 2, 1, 4000, 500, null),
    ('spd-32013', 'sp-32012', 32076, 2, null, 10000, null, 500),
    ('spd-32014', 'sp-32012', 32077, 1, 3, 5000, 1000, null);
)sql";

} // namespace

// GoogleTest calls this static method once per suite, before the first fixture object is built, so
// it cannot use instance members such as env or printer. Suites whose fixtures derive from
// LettersTest without a SetUpTestSuite of their own run this same function and so share its one
// flag.
void LettersTest::SetUpTestSuite()
{
    const TestDatabase &db = TestDatabase::instance();
    static bool loaded = false; // once per program: every suite of it reads the same rows
    // Without a database nothing is inserted and the flag stays false, so the next suite asks
    // again. With one, a second suite finds the flag true and skips the insert: the ids are fixed,
    // such as 32061 for a patient, and a second run would send the same rows again.
    if (db.available() && !loaded) {
        // The whole script goes over in one call. It inserts a row before the rows that name it:
        // departemen_m 32001 comes before ruangan_m 32011, and 'pd-32001' before 'apd-32001',
        // which refers to it. Keep that order when adding rows.
        db.exec(QString::fromUtf8(kRows));
        // Set last, so that an exception from exec leaves the flag false.
        loaded = true;
    }
}

void LettersTest::SetUp()
{
    DocumentTest::SetUp();
    // A fatal assertion inside the base method returns from that method only, so the failure has
    // to be checked here before going on with a half-prepared test.
    if (HasFatalFailure())
        return;
    // The profile is loaded anew for every test, over a connection opened for this step alone.
    // SetUpTestSuite has already run, so with a database available the profile_m row 21 is in
    // place by now.
    Koneksi::OpenConnection();
    Koneksi::loadHospitalProfile();
    Koneksi::CloseConnection();
}

// The status is pasted in without escaping, so it must be non-null and already valid inside a JSON
// string. The flag only decides whether the "by" pair appears; its value is fixed.
std::string LettersTest::ok(const char *status, bool by)
{
    // The first quote of either ending closes the status: ok("X", true) gives
    // {"Status":"X","by":"mo@lumen"} and ok("X", false) gives {"Status":"X"}.
    return std::string(R"({"Status":")") + status + (by ? R"(","by":"mo@lumen"})" : R"("})");
}


} // namespace tallyhost::test
