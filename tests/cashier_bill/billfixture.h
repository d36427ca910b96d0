/*
 * Seeds a fixed set of hospital rows before each test and offers two ways to ask for a bill:
 * straight through the document fixture's dispatch, or over HTTP against a listening server. The
 * server fixture extends the direct one, so both run on the same rows and on a hospital profile
 * loaded after those rows are in. Set-up goes from base to derived, and each level stops if the
 * one below it failed fatally. A helper cuts one service's texts out of the printed output so that
 * tests can compare a whole bill line.
 */
#pragma once

// A patient's registration with services under two visits and two doctors, a third doctor on the
// registration itself, a bed room on the second visit and no discharge yet; the hospital's profile for
// the letterhead. Every bill test starts from these rows.

#include "documenttest.h"

#include "cashier/frmkasir.h"
#include "core/dedezeve.h"
#include "core/koneksi.h"
#include "core/requestrouter.h"
#include "httpget.h"

#include <gtest/gtest.h>

namespace tallyhost::test {

inline const QByteArray kBom("\xEF\xBB\xBF");
// Must stay equal to the noregistrasi of pd-A in kBillRows, the registration that has services.
inline const QString kNoreg = QStringLiteral("2612199001");
inline const QString kBillWindow = QStringLiteral("frmCRCetakBilling");

// The values differ so that a mix-up shows: doctor 51 is on the registration, 52 and 53 on its
// visits, and only the second visit has a bed room. Quantity times price gives 150000, 90000 and
// 25000, with a discount of 10000, null and 0. pd-E shares the patient but has one visit without
// services and null class, doctor and rekanan.
constexpr auto kBillRows = R"sql(
    insert into profile_m (id, kdprofile, statusenabled, namaexternal, namalengkap, namapemerintahan, alamatlengkap,
                           fixedphone, faksimile, website, kodepos, alamatemail, namakota) values
        (21, 21, true, 'RS Uji', 'Rumah Sakit Umum Uji Coba', 'Pemerintah Kota Uji', 'Jl. Pengujian No. 1, Kota Uji',
         '(021) 555-0101', '(021) 555-0102', 'www.rsuji.test', '10110', 'info@rsuji.test', 'Kota Uji');
    insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (1, 'Laki-laki', 'L'), (2, 'Perempuan', 'P');
    insert into ruangan_m (id, kdprofile, namaruangan) values (11, 21, 'IGD Uji'), (12, 21, 'Bangsal Uji');
    insert into kamar_m (id, namakamar, objectruanganfk) values (21, 'Kamar Mawar 3', 12);
    insert into kelas_m (id, namakelas) values (31, 'Kelas Utama');
    insert into rekanan_m (id, namarekanan) values (41, 'Asuransi Uji Sehat');
    insert into pegawai_m (id, kdprofile, namalengkap) values
        (51, 21, 'dr. Registrasi Satu'), (52, 21, 'dr. Kunjungan Dua'), (53, 21, 'dr. Kunjungan Tiga');
    insert into jenisproduk_m (id, jenisproduk) values (61, 'Tindakan'), (62, 'Obat');
    insert into detailjenisproduk_m (id, detailjenisproduk, objectjenisprodukfk) values (71, 'Tindakan Medis', 61), (72, 'Obat Infus', 62);
    insert into produk_m (id, kdprofile, namaproduk, objectdetailjenisprodukfk) values
        (81, 21, 'Jahit Luka', 71), (82, 21, 'Infus Cairan', 72), (83, 21, 'Ganti Perban', 71);
    insert into pasien_m (id, kdprofile, nocm, namapasien, objectjeniskelaminfk) values (91, 21, '00099001', 'Rahmat Hidayat', 1);
    insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, tglpulang, nocmfk, objectruanganlastfk,
                                objectkelasfk, objectpegawaifk, objectrekananfk) values
        ('pd-A', 21, '2612199001', '2026-12-19 08:00:00', null, 91, 12, 31, 51, 41),
        ('pd-E', 21, '2612199002', '2026-12-19 09:00:00', null, 91, 12, null, null, null);
    insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk, objectkamarfk, objectpegawaifk) values
        ('apd-A1', 'pd-A', 11, null, 52), ('apd-A2', 'pd-A', 12, 21, 53), ('apd-E1', 'pd-E', 11, null, 52);
    insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargajual, hargadiscount) values
        ('pp-A1', 'apd-A1', 81, '2026-12-19 08:15:00', 1, 150000, 10000),
        ('pp-A2', 'apd-A2', 82, '2026-12-19 10:00:00', 2, 45000, null),
        ('pp-A3', 'apd-A2', 83, '2026-12-19 11:30:00', 1, 25000, 0);
)sql";

// The tables the rows above fill, emptied before each test.
inline const QStringList kBillTables = {
    QStringLiteral("pelayananpasien_t"), QStringLiteral("antrianpasiendiperiksa_t"), QStringLiteral("pasiendaftar_t"),
    QStringLiteral("pasien_m"), QStringLiteral("produk_m"), QStringLiteral("detailjenisproduk_m"),
    QStringLiteral("jenisproduk_m"), QStringLiteral("pegawai_m"), QStringLiteral("rekanan_m"), QStringLiteral("kelas_m"),
    QStringLiteral("kamar_m"), QStringLiteral("ruangan_m"), QStringLiteral("jeniskelamin_m"), QStringLiteral("profile_m"),
};

class BillTest : public DocumentTest {
protected:
    explicit BillTest(PrintEnvironment::Printer kind = PrintEnvironment::Printer::Recording)
        : DocumentTest(cashier::frmKasir::module(), Rows::Own, kind)
    {
        if (kind == PrintEnvironment::Printer::Recording)
            printer = &env.printer();
    }

    void SetUp() override
    {
        DocumentTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the seeding would go on after a failed set-up.
        if (HasFatalFailure())
            return;
        // The rows carry fixed ids, so what an earlier test left must go before they are inserted
        // again.
        db().truncate(kBillTables);
        db().exec(QString::fromUtf8(kBillRows));
        // The profile is loaded only after the insert because its row is among those just written,
        // and the load sits between opening and closing the connection.
        Koneksi::OpenConnection();
        Koneksi::loadHospitalProfile();
        Koneksi::CloseConnection();
    }

    static const TestDatabase &db() { return TestDatabase::instance(); }
    static QString billingPrinter() { return printerOf(QStringLiteral("Billing")); }

    QByteArray billQuery(const QString &view, const QString &copies = QStringLiteral("1")) const
    {
        // Filling all three places in one arg call keeps a percent sign in a value literal: a view
        // of "false%20" would be open to replacement in a chain of arg calls. billQuery("true")
        // sends cetak-billing=1&noreg=2612199001&view=true.
        return dispatch(QStringLiteral("cetak-billing=%1&noreg=%2&view=%3").arg(copies, kNoreg, view));
    }

    // Not owned, and null unless the fixture was built with the Recording kind, so tests of
    // another kind must not dereference it.
    printing::RecordingPrinter *printer = nullptr;
};

// The texts of one printed bill line: the service date, product, visit room, class, doctor, quantity,
// price, discount and line total, found by the product's name (each test product is printed once).
inline QStringList billLine(const QStringList &texts, const QString &product)
{
    const qsizetype at = texts.indexOf(product);
    // The line runs from at - 1 to at + 7, nine texts. A product that is not found (-1), has no
    // text before it (0) or has fewer than seven after it gives an empty list, not a partial line.
    // With the product at index 1, at least nine texts are needed.
    if (at < 1 || at + 7 >= texts.size())
        return {};
    return texts.mid(at - 1, 9);
}

// The bill behind the real server on a loopback port, the cashier's dispatcher on "\printvb\kasir".
class BillServerTest : public BillTest {
protected:
    using BillTest::BillTest;

    void SetUp() override
    {
        BillTest::SetUp();
        if (HasFatalFailure())
            return;
        ServerSettings settings;
        // Port 0 lets the system pick a free port, so the real number is known only after
        // listening starts.
        settings.port = 0;
        settings.vdir = env.folder();
        server = std::make_unique<Dedezeve>(settings);
        router = std::make_unique<RequestRouter>();
        ASSERT_TRUE(router->openLog(env.folder() + QStringLiteral("/log.txt")));
        router->attach(*server);
        // The dispatcher is registered before StartListening, so no request can arrive ahead of
        // its route.
        router->setDispatcher(QStringLiteral("\\printvb\\kasir"), &cashier::frmKasir::Kasir);
        server->StartListening();
        port = server->listeningPort();
        ASSERT_NE(port, 0);
    }

    // One GET on a connection of its own; the reply's body.
    QByteArray get(const QByteArray &target)
    {
        const QByteArray body = httpGetBody(port, target);
        settle();
        return body;
    }

    std::unique_ptr<Dedezeve> server;
    // Declared after the server it is attached to, so it is destroyed first, while the server
    // still exists.
    std::unique_ptr<RequestRouter> router;
    quint16 port = 0;
};

} // namespace tallyhost::test
