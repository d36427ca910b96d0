#pragma once

// Two patients with outpatient visits to the dental clinic (the second born a year and four days
// before her visit, so her age has no months), the hospital's profile, and the chart's own connection
// set to the test database. Every test of the queue and dental module starts from these rows.

#include "printenvironment.h"

#include "core/koneksi.h"
#include "queue_dental/frmcetakantrian.h"
#include "queue_dental/frmtatarekening.h"
#include "queue_dental/rawatjalan/frmdiagramodonto.h"
#include "queue_dental/rawatjalan/frmrajal.h"
#include "queue_dental/rawatjalan/odontostore.h"
#include "servedrouter.h"

#include <gtest/gtest.h>

inline void PrintTo(const QStringList &texts, std::ostream *os)
{
    *os << '"' << texts.join(QStringLiteral("\", \"")).toStdString() << '"';
}

namespace tallyhost::test {

constexpr auto kDentalRows = R"sql(
    insert into profile_m (id, kdprofile, statusenabled, namaexternal, namalengkap, namapemerintahan, alamatlengkap,
                           fixedphone, faksimile, website, kodepos, alamatemail, namakota) values
        (21, 21, true, 'RS Uji', 'Rumah Sakit Umum Uji Coba', 'Pemerintah Kota Uji', 'Jl. Pengujian No. 1',
         '(021) 555-0101', '(021) 555-0102', 'www.rsuji.test', '10110', 'info@rsuji.test', 'Kota Uji');
    insert into jeniskelamin_m (id, jeniskelamin, reportdisplay) values (1, 'Laki-laki', 'L'), (2, 'Perempuan', 'P');
    insert into departemen_m (id, kdprofile, namadepartemen) values (18, 21, 'Instalasi Rawat Jalan');
    insert into ruangan_m (id, kdprofile, namaruangan, objectdepartemenfk) values
        (11, 21, 'Poli Gigi Uji', 18), (12, 21, 'Pendaftaran Uji', 18);
    insert into kelas_m (id, namakelas) values (6, 'Non Kelas');
    insert into kelompokpasien_m (id, kelompokpasien) values (1, 'Umum/Pribadi'), (2, 'BPJS');
    insert into pegawai_m (id, kdprofile, namalengkap) values (40001, 21, 'drg. Uji Gigi'), (7, 21, 'Petugas Uji');
    insert into pekerjaan_m (id, pekerjaan) values (1, 'Guru');
    insert into pasien_m (id, kdprofile, nocm, namapasien, tgllahir, objectjeniskelaminfk, objectpekerjaanfk) values
        (91, 21, '00099001', 'Rahmat Hidayat', '1985-09-10', 1, 1),
        (92, 21, '00099002', 'Putri Lestari', '2025-12-10', 2, null);
    insert into alamat_m (id, nocmfk, alamatlengkap) values (2, 91, 'Jl. Kedua No. 2'), (1, 91, 'Jl. Pertama No. 1');
    insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk,
                                objectkelasfk, objectkelompokpasienlastfk) values
        ('pd-1', 21, '2612140001', '2026-12-14 09:10:00', 91, 11, 6, 1),
        ('pd-2', 21, '2612140002', '2026-12-14 10:00:00', 92, 11, 6, 2);
    insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk, objectkelasfk) values
        ('apd-1', 'pd-1', 11, 6), ('apd-2', 'pd-2', 11, 6);
)sql";

inline const QStringList kDentalTables = {
    QStringLiteral("detailcatatanodonto_t"), QStringLiteral("catatanodonto_t"),
    QStringLiteral("antrianpasienregistrasi_t"), QStringLiteral("alamat_m"), QStringLiteral("antrianpasiendiperiksa_t"),
    QStringLiteral("pasiendaftar_t"), QStringLiteral("pasien_m"), QStringLiteral("pekerjaan_m"),
    QStringLiteral("pegawai_m"), QStringLiteral("kelompokpasien_m"), QStringLiteral("kelas_m"),
    QStringLiteral("ruangan_m"), QStringLiteral("departemen_m"), QStringLiteral("jeniskelamin_m"),
    QStringLiteral("profile_m"),
};

class DentalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        ASSERT_TRUE(env.ready(&reason)) << reason.toStdString();
        db().truncate(kDentalTables);
        db().exec(QString::fromUtf8(kDentalRows));
        Koneksi::OpenConnection();
        Koneksi::loadHospitalProfile();
        Koneksi::CloseConnection();
        setChartConnection(db().databaseName());
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<queue_dental::frmDiagramOdonto *>(w))
                delete w;
        settle();
    }

    static const TestDatabase &db() { return TestDatabase::instance(); }

    // The ticket printer under the key "CetakAntrian" beside the default printer.
    static inline const QString kTicketPrinter = QStringLiteral("Loket-Antrian");
    static inline const QString kDefaultPrinter = QStringLiteral("Kantor-Umum");
    void installTicketPrinters()
    {
        env.printer().setInstalledPrinters({kDefaultPrinter, kTicketPrinter}, kDefaultPrinter);
        PrintEnvironment::setPrinterKey(QStringLiteral("CetakAntrian"), kTicketPrinter);
    }

    // A ticket's texts without its date line: each copy shows the moment it is drawn, so two copies
    // drawn either side of a minute's end differ there alone.
    static QStringList undated(QStringList texts)
    {
        texts.removeIf([](const QString &text) { return text.startsWith(QLatin1String("Tanggal :")); });
        return texts;
    }

    // A queue row stamped today at the time given (or on another day), as the wall clock reads it (a
    // zone that skips its midnight has no such local time that day).
    static void queueRow(const QString &norec, const QVariant &number, const QString &group, int called = 0,
                         const QDateTime &at = QDateTime(QDate::currentDate(), QTime(8, 0)), const QVariant &room = 12)
    {
        db().exec(QStringLiteral("insert into antrianpasienregistrasi_t (norec, noantrian, jenis, statuspanggil, "
                                 "tanggalreservasi, objectruanganfk) values (?, ?, ?, ?, ?, ?)"),
                  {norec, number, group, called, at.date().toString(Qt::ISODate) + u'T' + at.time().toString(Qt::ISODate), room});
    }

    // The module's four request paths behind the real server.
    void serve()
    {
        served = std::make_unique<ServedRouter>(env.folder());
        ASSERT_TRUE(served->ready());
        using namespace queue_dental;
        served->router().setDispatcher(QStringLiteral("\\printvb\\cetak-antrian"), &frmCetakAntrian::CetakAntrian);
        served->router().setDispatcher(QStringLiteral("\\printvb\\cetak-antrian-online"),
                                       &frmCetakAntrian::CetakAntrianOnline);
        served->router().setDispatcher(QStringLiteral("\\formvb\\rawat-jalan"), &frmRajal::RawatJalan);
        served->router().setDispatcher(QStringLiteral("\\printvb\\tata-rekening"), &frmTataRekening::TataRekening);
    }

    // The chart's own connection to a database of the test server.
    static void setChartConnection(const QString &database)
    {
        queue_dental::OdontoConnectionSettings s;
        s.server = db().host();
        s.port = db().port();
        s.user = db().user();
        s.password = db().password();
        s.database = database;
        s.write();
    }

    // The rows of a query on the test database, read through the shared connection.
    static RowSet rows(const QString &sql, const QVariantList &values = {})
    {
        Koneksi::ConnectionScope scope;
        return Koneksi::ReadRs(sql, values);
    }

    // The texts of the boxes shown since the last call.
    QStringList takeBoxes()
    {
        QStringList texts;
        for (const dialogs::MessageBox &b : env.boxes)
            texts << b.text;
        env.boxes.clear();
        return texts;
    }

    PrintEnvironment env;
    std::unique_ptr<ServedRouter> served;
};

} // namespace tallyhost::test
