#include "cashier/frmcrcetakrekapbiaya.h"
#include "cashier/frmcrcetakrekapbilling.h"
#include "cashier/frmcrcetakrekaprincianbiaya.h"
#include "cashier/frmcrcetakrincianbiayaranap.h"
#include "cashier/frmkasir.h"
#include "core/koneksi.h"
#include "core/profile.h"
#include "core/savetofile.h"
#include "platform/dbpool.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/recordingprinter.h"
#include "platform/report/design.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/secret.h"
#include "testdb.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace Qt::Literals::StringLiterals;
using test::TestDatabase;

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QString kPelayananPrinter = u"Kasir Pelayanan"_s;
const QString kRekapPrinter = u"Kasir Rekap"_s;

// The four documents by their selectors.
const QString kCostRecap = u"cetak-RekapBiaya"_s;
const QString kBillingRecap = u"cetak-RekapBiayaPelayanan"_s;
const QString kRecapBreakdown = u"cetak-RekapRincianBiaya"_s;
const QString kInpatient = u"cetak-RincianBiayaRanap"_s;

QString readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

HospitalProfile profileWith(const QVariant &phone, const QVariant &fax)
{
    RowSet row({u"namaexternal"_s, u"namalengkap"_s, u"namapemerintahan"_s, u"alamatlengkap"_s, u"fixedphone"_s,
                u"faksimile"_s, u"website"_s, u"kodepos"_s, u"alamatemail"_s, u"namakota"_s},
               {{u"RS Uji"_s, u"Rumah Sakit Uji Sejahtera"_s, u"Pemkab Uji"_s, u"Jl. Uji No. 1"_s, phone, fax,
                 u"www.rsuji.id"_s, u"40111"_s, u"info@rsuji.id"_s, u"Kota Uji"_s}});
    return HospitalProfile::fromRow(row);
}

class RecapsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The demo hospital and the demo stay of these documents: the stay "2612034001" is the full case.
        const TestDatabase &d = TestDatabase::instance();
        if (!d.available())
            return;
        const QString source = qEnvironmentVariable("TALLYHOST_SOURCE_DIR");
        d.exec(readFile(source + u"/tests/fixtures/demo/10-hospital.sql"_s));
        d.exec(readFile(source + u"/tests/fixtures/demo/34-recaps.sql"_s));
        d.exec(u"insert into kelompokpasien_m (id, kelompokpasien) values (5, 'Perusahaan')"_s);
    }

    void SetUp() override
    {
        QString reason;
        ASSERT_TRUE(db().available(&reason)) << reason.toStdString();
        ASSERT_TRUE(m_dir.isValid());
        paths::setProgramDir(m_dir.path());
        paths::setDriveRoot(m_dir.path());
        secret::setKeyFile(m_dir.filePath(u"tallyhost.key"_s));
        Koneksi::ConnectionSettings{db().host(), db().port(), db().user(), db().password(), db().databaseName()}.write();
        report::setDesignFolders({qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + u"/reports"_s});
        SavetoFile::WriteIni(u"Setting.ini"_s, u"Printer"_s, u"RincianBiayaPelayanan"_s, kPelayananPrinter);
        SavetoFile::WriteIni(u"Setting.ini"_s, u"Printer"_s, u"RincianBiayaRekap"_s, kRekapPrinter);
        Koneksi::setProfile(profileWith(u"(022) 111"_s, u"(022) 112"_s));
        dialogs::setMessageResponder([this](const dialogs::MessageBox &box) {
            m_boxes << box;
            return dialogs::Answer::Ok;
        });
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<printing::PrintWindow *>(w))
                w->close();
        QApplication::processEvents();
        Koneksi::CloseConnection();
        dbpool::closeIdle();
        dialogs::setMessageResponder({});
        report::setDesignFolders({});
        secret::setKeyFile(QString());
        paths::setProgramDir(QString());
        paths::setDriveRoot(QString());
    }

    static const TestDatabase &db() { return TestDatabase::instance(); }

    // A registration of its own: the stay, one visit, a patient group.
    static void addStay(const QString &noreg, const QVariant &group = 1)
    {
        db().exec(u"insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectkelompokpasienlastfk) "
                  "values (?, ?, '2026-12-01 08:00', 34001, ?)"_s,
                  {noreg, noreg, group});
        db().exec(u"insert into antrianpasiendiperiksa_t (norec, noregistrasifk) values (?, ?)"_s, {noreg, noreg});
    }

    // One billing line; the room decides the department of the condensed breakdown.
    static void addLine(const QString &noreg, const QString &product, double total, const QVariant &prescriber = {},
                        const QString &room = u"Ruang Anggrek"_s, const QVariant &prekanan = 0)
    {
        db().exec(u"insert into temp_billing_t (noregistrasi, nocm, namapasienjk, unit, tglregistrasi, tipepasien, "
                  "jenisproduk, tglpelayanan, namaproduk, jumlah, hargajual, diskon, total, ruangantindakan, "
                  "penulisresep, totalprekanan, totalharusdibayar, \"user\") "
                  "values (?, '00034001', 'Hendra Gunawan (L)', 'Ruang Anggrek', '2026-12-01 08:00', 'Umum', "
                  "'Tindakan', '2026-12-02 09:00', ?, 1, ?, 0, ?, ?, ?, ?, 0, 'kasir')"_s,
                  {noreg, product, total, total, room, prescriber, prekanan});
    }

    static void addInsurance(const QString &noreg, const QVariant &nosep)
    {
        db().exec(u"insert into pemakaianasuransi_t (norec, noregistrasifk, nosep) values (?, ?, ?)"_s,
                  {noreg, noreg, nosep});
    }

    static void addReceivable(const QString &noreg, const QVariant &status, double amount)
    {
        db().exec(u"insert into strukpelayanan_t (norec, statusenabled, nostruk, tglstruk, noregistrasifk) "
                  "values (?, ?, ?, '2026-12-03 10:00', ?)"_s,
                  {noreg, status, u"SP"_s + noreg, noreg});
        db().exec(u"insert into strukpelayananpenjamindetail_t (norec, nostrukfk, kdrekananpenjamin, totalppenjamin) "
                  "values (?, ?, 2, ?)"_s,
                  {noreg, noreg, amount});
    }

    // Sends the selector's request over the cashier dispatcher and gives the reply's text after the BOM.
    static QString request(const QString &selector, const QString &noreg, const QString &mode = u"-"_s,
                           const QString &user = u"dewi lestari"_s, const QString &view = u"false"_s)
    {
        const QByteArray reply = cashier::frmKasir::Kasir(
            selector + u"=1&noreg="_s + noreg + u"&nostruk="_s + mode + u"&nokw=-&user="_s + user + u"&view="_s + view);
        EXPECT_TRUE(reply.startsWith(kBom));
        return QString::fromUtf8(reply.mid(kBom.size()));
    }

    // Prints directly and gives the texts of the printed pages.
    QStringList printed(const QString &selector, const QString &noreg, const QString &mode = u"-"_s,
                        const QString &user = u"dewi lestari"_s)
    {
        m_printer.clear();
        const QString reply = request(selector, noreg, mode, user);
        EXPECT_EQ(reply, uR"({"Status":"Cetak Rincian Biaya"})"_s) << selector.toStdString();
        EXPECT_TRUE(m_printer.hasJobs()) << selector.toStdString();
        return m_printer.lastJob().texts();
    }

    QTemporaryDir m_dir;
    printing::RecordingPrinter m_printer;
    QList<dialogs::MessageBox> m_boxes;
};

} // namespace

TEST_F(RecapsTest, eachSelectorPrintsItsStayOnItsPrinterWithTheValuesItCarries)
{
    struct Case {
        QString selector;
        QString printer;
        QStringList shown;
        QStringList absent;
    };
    const QString noreg = u"2612034001"_s;
    const QList<Case> cases = {
        {kCostRecap, kPelayananPrinter,
         {u"REKAP BIAYA PELAYANAN"_s, u"Rumah Sakit Uji Sejahtera"_s, u"Hendra Gunawan (L)"_s,
          u"Biaya Administrasi"_s, u"Operasi Kecil"_s, u"0301R0011226V034001"_s, u"1,000,000.00"_s,
          u"15,000.00"_s, u"5,000.00"_s, u"1,800,000.00"_s, u"605,000.00"_s, u"2,155,000.00"_s,
          u"# DUA JUTA SERATUS LIMA PULUH LIMA RIBU  RUPIAH #"_s, u"DEWI LESTARI"_s, u"kasir"_s},
         {u"2,500.00"_s}},
        {kBillingRecap, kPelayananPrinter,
         {u"REKAP BILLING PASIEN"_s, u"Rumah Sakit Uji Sejahtera"_s,
          u"Jl. Uji No. 1, 40111, Tlpn. (022) 111, Fax. (022) 112"_s, u"Email. info@rsuji.id, Website www.rsuji.id"_s,
          u"Kota Uji, "_s, u"0301R0011226V034001"_s, u"1,000,000.00"_s, u"2,155,000.00"_s,
          u"# DUA JUTA SERATUS LIMA PULUH LIMA RIBU  RUPIAH #"_s, u"DEWI LESTARI"_s},
         {u"2,500.00"_s}},
        {kInpatient, kRekapPrinter,
         {u"RINCIAN BIAYA PERAWATAN RAWAT INAP"_s, u"Rumah Sakit Uji Sejahtera"_s, u"Kota Uji, "_s,
          u"Kamar Kelas II"_s, u"Pemakaian Obat & Alkes"_s, u"Apotek Raw"_s, u"0301R0011226V034001"_s,
          u"1,000,000.00"_s, u"15,000.00"_s, u"5,000.00"_s, u"2,135,000.00"_s, u"1,800,000.00"_s, u"605,000.00"_s,
          u"PIUTANG PENJAMIN"_s, u"Piutang"_s, u"SP2612034001"_s, u"BPJS Kesehatan"_s,
          u"# SATU JUTA DELAPAN RATUS RIBU  RUPIAH #"_s, u"DEWI LESTARI"_s},
         {u"Biaya Administrasi"_s, u"Paracetamol 500 mg"_s, u"2,500.00"_s}},
        {kRecapBreakdown, kRekapPrinter,
         {u"REKAPITULASI RINCIAN BIAYA"_s, u"RS Uji"_s, u"Jl. Uji No. 1, 40111, Tlpn. (022) 111, Fax. (022) 112"_s,
          u"Kota Uji"_s, u"51 Thn 9 Bln 1 Hr"_s, u"Jl. Cempaka No. 8 RT 01 RW 03"_s, u"RAWAT INAP"_s,
          u"RAWAT JALAN"_s, u"FARMASI"_s, u"Kamar Kelas II"_s, u"Operasi Kecil"_s, u"Instalasi Rawat Jalan"_s,
          u"Pemakaian Obat & Alkes"_s, u"11,666.67"_s, u"2,146,666.67"_s,
          u"# DUA JUTA SERATUS EMPAT PULUH ENAM RIBU ENAM RATUS ENAM PULUH TUJUH  RUPIAH #"_s, u"dewi lestari"_s},
         {u"Biaya Administrasi"_s, u"DEWI LESTARI"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector.toStdString());
        const QStringList texts = printed(c.selector, noreg);
        EXPECT_EQ(m_printer.lastJob().printerName, c.printer);
        const QString all = texts.join(u'\n');
        for (const QString &s : c.shown)
            EXPECT_TRUE(all.contains(s)) << s.toStdString() << "\n" << all.toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(all.contains(s)) << s.toStdString();
    }
}
