/*
 * Checks four printed hospital billing documents end to end: a test writes billing rows into the
 * test database, sends the request a cashier client would send, and compares the texts recorded by
 * a fake printer. The fixture loads the demo hospital and the full demo stay once for the suite,
 * and sets the hospital profile again before each test. Tests that need special data add a stay of
 * their own first and then hang lines, insurance or receivables on it by its registration number.
 * Printed texts come back as a flat list in print order, so many checks find a caption and read
 * the text one or two places after it.
 */
#include "cashier/frmkasir.h"
#include "core/koneksi.h"
#include "core/profile.h"
#include "platform/dialogs.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "documenttest.h"

#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace Qt::Literals::StringLiterals;
using test::TestDatabase;

namespace {

// The UTF-8 byte order mark that starts a reply; request() cuts off exactly these three bytes
// before comparing.
const QByteArray kBom("\xEF\xBB\xBF");
// The printer is looked up by its settings key, so the tests hold no printer names. The cost and
// billing recaps share this one; the inpatient and condensed breakdowns share the next.
const QString kPelayananPrinter = test::DocumentTest::printerOfKey(u"RincianBiayaPelayanan"_s);
const QString kRekapPrinter = test::DocumentTest::printerOfKey(u"RincianBiayaRekap"_s);

// The four documents by their selectors.
const QString kCostRecap = u"cetak-RekapBiaya"_s;
const QString kBillingRecap = u"cetak-RekapBiayaPelayanan"_s;
const QString kRecapBreakdown = u"cetak-RekapRincianBiaya"_s;
const QString kInpatient = u"cetak-RincianBiayaRanap"_s;

// Decodes the fixture scripts as UTF-8, because the database helper takes its SQL as a QString.
QString readFile(const QString &path)
{
    return QString::fromUtf8(test::readFile(path));
}

// Builds a one-row profile in which only phone and fax vary; a null QVariant stands for a hospital
// without that number. Values are matched to columns by position, so a new column needs its value
// at the same place in the second list.
HospitalProfile profileWith(const QVariant &phone, const QVariant &fax)
{
    RowSet row({u"namaexternal"_s, u"namalengkap"_s, u"namapemerintahan"_s, u"alamatlengkap"_s, u"fixedphone"_s,
                u"faksimile"_s, u"website"_s, u"kodepos"_s, u"alamatemail"_s, u"namakota"_s},
               {{u"RS Uji"_s, u"Rumah Sakit Uji Sejahtera"_s, u"Pemkab Uji"_s, u"Jl. Uji No. 1"_s, phone, fax,
                 u"www.rsuji.id"_s, u"40111"_s, u"info@rsuji.id"_s, u"Kota Uji"_s}});
    return HospitalProfile::fromRow(row);
}

class RecapsTest : public test::DocumentTest {
protected:
    RecapsTest() : DocumentTest(cashier::frmKasir::module(), Rows::Own) {}

    // Runs once before the first test, so the demo rows are shared by the suite. Tests that change
    // data should do it on registrations of their own, or later tests read altered demo amounts.
    static void SetUpTestSuite()
    {
        // The demo hospital and the demo stay of these documents: the stay "2612034001" is the full case.
        const TestDatabase &d = TestDatabase::instance();
        // Without a database there is nothing to load, and the scripts must not be run.
        if (!d.available())
            return;
        // Must name the root of the source tree. Left unset, it is empty and the paths below would
        // start at /tests of the file system.
        const QString source = qEnvironmentVariable("TALLYHOST_SOURCE_DIR");
        d.exec(readFile(source + u"/tests/fixtures/demo/10-hospital.sql"_s));
        d.exec(readFile(source + u"/tests/fixtures/demo/34-recaps.sql"_s));
        // Patient group 5 is needed by the SEP test, which registers a stay in it to show that the
        // line is hidden there.
        d.exec(u"insert into kelompokpasien_m (id, kelompokpasien) values (5, 'Perusahaan')"_s);
    }

    // The base class prepares the environment first. A fatal assertion there leaves only the base
    // function, so the failure has to be checked here before going on.
    void SetUp() override
    {
        DocumentTest::SetUp();
        if (HasFatalFailure())
            return;
        // Set before each test and not once for the suite, because the test of the missing phone
        // and fax numbers puts another profile in place.
        Koneksi::setProfile(profileWith(u"(022) 111"_s, u"(022) 112"_s));
    }

    static const TestDatabase &db() { return TestDatabase::instance(); }

    // A registration of its own: the stay, one visit, a patient group.
    static void addStay(const QString &noreg, const QVariant &group = 1, int patient = 34001)
    {
        // The registration number is also the row key here and in the visit below, so the other
        // helpers can link their rows with noreg alone. It must therefore be new for each stay.
        // The fixed date of 1 December 2026 is the one the expected age is counted to.
        db().exec(u"insert into pasiendaftar_t (norec, noregistrasi, tglregistrasi, nocmfk, objectkelompokpasienlastfk) "
                  "values (?, ?, '2026-12-01 08:00', ?, ?)"_s,
                  {noreg, noreg, patient, group});
        db().exec(u"insert into antrianpasiendiperiksa_t (norec, noregistrasifk) values (?, ?)"_s, {noreg, noreg});
    }

    // One billing line; the room decides the department of the condensed breakdown.
    static void addLine(const QString &noreg, const QString &product, double total, const QVariant &prescriber = {},
                        const QString &room = u"Ruang Anggrek"_s, const QVariant &prekanan = 0)
    {
        // The total is bound twice, as unit price and as line total, which agrees with the fixed
        // quantity 1 and discount 0. By default the prescriber is null, which makes an ordinary
        // service line; a name makes it a prescription line. The patient type is the literal
        // 'Umum' whatever group addStay() got, so a test of the group relies on the registration
        // row.
        db().exec(u"insert into temp_billing_t (noregistrasi, nocm, namapasienjk, unit, tglregistrasi, tipepasien, "
                  "jenisproduk, tglpelayanan, namaproduk, jumlah, hargajual, diskon, total, ruangantindakan, "
                  "penulisresep, totalprekanan, totalharusdibayar, \"user\") "
                  "values (?, '00034001', 'Hendra Gunawan (L)', 'Ruang Anggrek', '2026-12-01 08:00', 'Umum', "
                  "'Tindakan', '2026-12-02 09:00', ?, 1, ?, 0, ?, ?, ?, ?, 0, 'kasir')"_s,
                  {noreg, product, total, total, room, prescriber, prekanan});
    }

    // A null nosep still writes the row. "Insured without a number" and "no insurance row" are
    // different cases with different output.
    static void addInsurance(const QString &noreg, const QVariant &nosep)
    {
        db().exec(u"insert into pemakaianasuransi_t (norec, noregistrasifk, nosep) values (?, ?, ?)"_s,
                  {noreg, noreg, nosep});
    }

    // Writes the bill first and then the guarantor's share that points to it. The bill number is
    // "SP" plus the registration number, so a test can tell whose bill was printed. Guarantor 2 is
    // expected on paper as "PT Asuransi Sejahtera".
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
    QString request(const QString &selector, const QString &noreg, const QString &mode = u"-"_s,
                    const QString &user = u"dewi lestari"_s, const QString &view = u"false"_s) const
    {
        // The mode travels in the nostruk parameter. With view=false the document goes straight to
        // the printer, with view=true it opens in a viewer window.
        const QByteArray reply = dispatch(
            selector + u"=1&noreg="_s + noreg + u"&nostruk="_s + mode + u"&nokw=-&user="_s + user + u"&view="_s + view);
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value. Three bytes are cut off below even when this check has failed.
        EXPECT_TRUE(reply.startsWith(kBom));
        return QString::fromUtf8(reply.mid(kBom.size()));
    }

    // Prints directly and gives the texts of the printed pages.
    QStringList printed(const QString &selector, const QString &noreg, const QString &mode = u"-"_s,
                        const QString &user = u"dewi lestari"_s)
    {
        // Drops earlier jobs, so that the job read at the end can only come from this request and
        // hasJobs() proves that it printed.
        m_printer.clear();
        const QString reply = request(selector, noreg, mode, user);
        // The status text is the same for all four documents, so it can't show which one was
        // printed; the selector in the message tells that.
        EXPECT_EQ(reply, uR"({"Status":"Cetak Rincian Biaya"})"_s) << selector.toStdString();
        EXPECT_TRUE(m_printer.hasJobs()) << selector.toStdString();
        return m_printer.lastJob().texts();
    }

    // References to the recorders of the environment and not copies: what a request prints or
    // reports is visible here at once, and clearing them clears the recorders.
    printing::RecordingPrinter &m_printer = env.printer();
    QList<dialogs::MessageBox> &m_boxes = env.boxes;
};

} // namespace

// Expected and unwanted texts are searched as substrings of the joined pages. That makes the
// unwanted ones strict: "135,000.00" would also be found inside "2,135,000.00".
TEST_F(RecapsTest, eachSelectorPrintsItsStayOnItsPrinterWithTheValuesItCarries)
{
    struct Case {
        QString selector;
        QString printer;
        QStringList shown;
        QStringList absent;
    };
    const QString noreg = u"2612034001"_s;
    // The user's name shows a difference: three documents print it in capitals, the condensed
    // breakdown as it was sent. The unwanted amounts of that breakdown are what double counting
    // would give: 85,000 + 50,000 = 135,000 for one line and 2,096,666.67 + 50,000 = 2,146,666.67
    // for the total. Its words spell the rounded total, 2,096,667.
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
          u"Pemakaian Obat & Alkes"_s, u"11,666.67"_s, u"85,000.00"_s, u"2,096,666.67"_s,
          u"# DUA JUTA SEMBILAN PULUH ENAM RIBU ENAM RATUS ENAM PULUH TUJUH  RUPIAH #"_s, u"dewi lestari"_s},
         // The drug counts in the pharmacy line alone, not in its room's department too.
         {u"Biaya Administrasi"_s, u"DEWI LESTARI"_s, u"135,000.00"_s, u"2,146,666.67"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector.toStdString());
        const QStringList texts = printed(c.selector, noreg);
        EXPECT_EQ(m_printer.lastJob().printerName, c.printer);
        // The line break between the texts keeps a match from running over from one printed text
        // into the next.
        const QString all = texts.join(u'\n');
        for (const QString &s : c.shown)
            EXPECT_TRUE(all.contains(s)) << s.toStdString() << "\n" << all.toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(all.contains(s)) << s.toStdString();
    }
}

// Lays out each document in the viewer and measures its texts against the sheet, which the
// recorded texts of a print job alone would not show.
TEST_F(RecapsTest, everyRecapFitsItsPaper)
{
    // Optional: with this variable set, each document is also exported there as a PDF to be looked
    // at. The checks are the same without it.
    const QString pdfDir = qEnvironmentVariable("RECAPS_PDF_DIR");
    for (const QString &selector : {kCostRecap, kBillingRecap, kInpatient, kRecapBreakdown}) {
        SCOPED_TRACE(selector.toStdString());
        EXPECT_EQ(request(selector, u"2612034001"_s, u"-"_s, u"dewi"_s, u"true"_s), uR"({"Status":"Cetak Rincian Biaya"})"_s);
        // The viewer window is found under the name in the document's definition. The null checks
        // are fatal because the lines after them dereference the pointers.
        const printing::PrintWindow *window = printing::windows::current(module.documentOf(selector)->window.name);
        ASSERT_NE(window, nullptr);
        report::Report *report = window->CRViewer1()->reportSource();
        ASSERT_NE(report, nullptr);
        const report::PageModel pages = report->pages();
        ASSERT_GE(pages.pageCount(), 1);
        // The full sheet in millimetres, margins included, so the limits below are distances from
        // the paper's edge.
        const QSizeF paper = pages.layout().fullRect(QPageLayout::Millimeter).size();
        for (const report::Page &page : pages.pages())
            for (const report::PageItem &item : page.items)
                if (const auto *run = std::get_if<report::TextRun>(&item)) {
                    // A text must end at least 9.9 mm before the right edge, and by the next check
                    // before the bottom edge: on a sheet 210 mm wide, at 200.1 mm or less. Items
                    // other than text runs are not measured.
                    EXPECT_LE(run->rect.right(), paper.width() - 9.9) << run->objectName.toStdString();
                    EXPECT_LE(run->rect.bottom(), paper.height() - 9.9) << run->objectName.toStdString();
                }
        if (!pdfDir.isEmpty())
            report->exportPdf(pdfDir + u"/"_s + report->name() + u".pdf"_s);
        // Closes this viewer before the next selector opens its own.
        closeAll();
    }
}

// The SEP line: shown for patient groups 2 and 4, hidden for the others; a stay without an insurance
// row keeps the cost recap's line as designed and hides it on the other documents.
TEST_F(RecapsTest, theSepLineFollowsTheInsuranceRowAndThePatientGroup)
{
    struct Case {
        QString selector;
        // False means no insurance row at all; nosep is then not used to write anything.
        bool insured;
        QVariant nosep;
        QVariant group;
        QString shown; // the number after "No. SEP" and its colon; empty: the line is hidden
    };
    // The dash of the design is the same text as the dash printed for an insurance row without a
    // number, so the two cases look alike on the cost recap.
    const QString designed = u"-"_s;
    // The group wins over the number: SEP-D, SEP-E and SEP-F exist but stay hidden for group 5, no
    // group and group 1. In groups 2 and 4 a missing number still shows the line, with a dash.
    const QList<Case> cases = {
        {kCostRecap, false, {}, 2, designed},
        {kBillingRecap, false, {}, 2, QString()},
        {kInpatient, false, {}, 2, QString()},
        {kCostRecap, true, u"SEP-A"_s, 2, u"SEP-A"_s},
        {kBillingRecap, true, u"SEP-B"_s, 4, u"SEP-B"_s},
        {kInpatient, true, u"SEP-C"_s, 4, u"SEP-C"_s},
        {kCostRecap, true, QVariant(), 4, u"-"_s},
        {kBillingRecap, true, QVariant(), 2, u"-"_s},
        {kCostRecap, true, u"SEP-D"_s, 5, QString()},
        {kBillingRecap, true, u"SEP-E"_s, QVariant(), QString()},
        {kInpatient, true, u"SEP-F"_s, 1, QString()},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Pads the counter to two digits, giving 3410001, 3410002 and so on. Each case gets a stay
        // of its own, so no rows are left over from the case before.
        const QString noreg = u"34100%1"_s.arg(++n, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE((c.selector + u" "_s + noreg).toStdString());
        addStay(noreg, c.group);
        addLine(noreg, u"Visite Dokter"_s, 100000);
        if (c.insured)
            addInsurance(noreg, c.nosep);
        const QStringList texts = printed(c.selector, noreg);
        // The list is searched for whole texts. The caption, the colon and the value are three
        // texts in a row, hence the offsets 1 and 2 below.
        const qsizetype at = texts.indexOf(u"No. SEP"_s);
        if (c.shown.isEmpty()) {
            EXPECT_EQ(at, -1);
            // With a number at hand the test also proves that the number itself is gone, not just
            // its caption.
            if (c.nosep.isValid()) {
                EXPECT_FALSE(texts.contains(c.nosep.toString()));
            }
        } else {
            ASSERT_GE(at, 0);
            // at() must not be called past the end, so a document that stops after the caption has
            // to fail here first.
            ASSERT_LT(at + 2, texts.size());
            EXPECT_EQ(texts.at(at + 1), u":"_s);
            EXPECT_EQ(texts.at(at + 2), c.shown);
        }
    }
}

TEST_F(RecapsTest, theAllTotalsModePrintsTheDepositAsZeroAndLeavesOutWhatIsPaid)
{
    struct Case {
        QString mode;
        bool allTotals;
    };
    // The marker counts only in capitals: the same word in small letters prints like an ordinary
    // bill number, with the real deposit and the paid section.
    const Case cases[] = {{u"TOTALTOTALTOTAL"_s, true}, {u"totaltotaltotal"_s, false}, {u"SP2612034001"_s, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        const QStringList texts = printed(kInpatient, u"2612034001"_s, c.mode);
        // The deposit and the discounts print with the totals: the deposit counts 0 in this mode.
        EXPECT_EQ(texts.value(texts.indexOf(u"Deposit"_s) + 1), c.allTotals ? u"0.00"_s : u"1,000,000.00"_s);
        // These two amounts are expected in each of the three modes, so the marker changes the
        // deposit without touching the discount or the total.
        EXPECT_TRUE(texts.contains(u"15,000.00"_s));
        EXPECT_TRUE(texts.contains(u"2,135,000.00"_s));
        // What is paid and still to pay is the section the mode leaves out.
        EXPECT_EQ(texts.contains(u"Sudah Dibayar"_s), !c.allTotals);
        EXPECT_EQ(texts.contains(u"Harus Dibayar"_s), !c.allTotals);
    }
}

TEST_F(RecapsTest, theReceivablesSubreportPrintsOnlyWhenABillInForceHasAGuarantorShare)
{
    struct Case {
        QString noreg;
        bool hasBill;
        QVariant status;
        bool shown;
    };
    // The last case binds a null of type bool, which reaches the database as NULL. The table
    // expects the subreport for that status alone; with true or false, as with no bill, it stays
    // away.
    const Case cases[] = {
        {u"3412001"_s, false, {}, false},
        {u"3412002"_s, true, false, false},
        {u"3412003"_s, true, true, false},
        {u"3412004"_s, true, QVariant(QMetaType(QMetaType::Bool)), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.noreg.toStdString());
        addStay(c.noreg);
        addLine(c.noreg, u"Visite Dokter"_s, 100000);
        // The share of 777,000 differs from the billing line's 100,000, so finding it on paper
        // proves that it came from the receivable.
        if (c.hasBill)
            addReceivable(c.noreg, c.status, 777000);
        const QStringList texts = printed(kInpatient, c.noreg);
        // Title, amount, guarantor and bill number must appear or vanish together, so a half-empty
        // subreport fails too.
        EXPECT_EQ(texts.contains(u"PIUTANG PENJAMIN"_s), c.shown);
        EXPECT_EQ(texts.contains(u"777,000.00"_s), c.shown);
        EXPECT_EQ(texts.contains(u"PT Asuransi Sejahtera"_s), c.shown);
        EXPECT_EQ(texts.contains(u"SP"_s + c.noreg), c.shown);
    }
}

// The amount in words: the recaps spell the total rounded to whole rupiah (a half to the even
// neighbour), the inpatient breakdown spells it as it is, or the guarantor's share when there is one.
TEST_F(RecapsTest, theAmountInWordsOfEachDocument)
{
    struct Case {
        QString selector;
        double total;
        // Goes into the billing line as its guarantor part; 0 means that nobody else pays.
        double share;
        QString words;
        bool refused; // the speller tells the desk that the amount is no number it can spell
    };
    // What remains when there are no words: the two hash signs with their spaces.
    const QString none = u"#  #"_s;
    // Half to even gives 12.5 as twelve and 13.5 as fourteen. The inpatient breakdown keeps the
    // fraction ("KOMA LIMA") and with a share of 150,000 spells that instead of the total of 200.
    // The condensed breakdown differs at the limits: a bare "NOL" for zero, its own text for too
    // large an amount, and no message for a negative one. 1e15 has 16 digits and is the first
    // whole number past the 15-digit limit.
    const QList<Case> cases = {
        {kCostRecap, 12.5, 0, u"# DUA BELAS  RUPIAH #"_s, false},
        {kCostRecap, 13.5, 0, u"# EMPAT BELAS  RUPIAH #"_s, false},
        {kCostRecap, 12.4, 0, u"# DUA BELAS  RUPIAH #"_s, false},
        {kCostRecap, 0, 0, u"# NOL  RUPIAH #"_s, false},
        {kCostRecap, -5000, 0, none, true},
        {kCostRecap, 1e15, 0, u"# (maksimal 15 digit) #"_s, false},
        {kBillingRecap, 12.5, 0, u"# DUA BELAS  RUPIAH #"_s, false},
        {kBillingRecap, 13.5, 0, u"# EMPAT BELAS  RUPIAH #"_s, false},
        {kBillingRecap, 1500, 0, u"# SERIBU LIMA RATUS  RUPIAH #"_s, false},
        {kBillingRecap, -1, 0, none, true},
        {kBillingRecap, 2e15, 0, u"# (maksimal 15 digit) #"_s, false},
        {kRecapBreakdown, 12.5, 0, u"# DUA BELAS  RUPIAH #"_s, false},
        {kRecapBreakdown, 13.5, 0, u"# EMPAT BELAS  RUPIAH #"_s, false},
        {kRecapBreakdown, 0, 0, u"# NOL #"_s, false},
        {kRecapBreakdown, -5000, 0, none, false},
        {kRecapBreakdown, 1e15, 0, u"# NILAI TERLALU BESAR #"_s, false},
        {kInpatient, 12.5, 0, u"# DUA BELAS  KOMA LIMA  RUPIAH #"_s, false},
        {kInpatient, 200, 150000, u"# SERATUS LIMA PULUH RIBU  RUPIAH #"_s, false},
        {kInpatient, 0, 0, u"# NOL  RUPIAH #"_s, false},
        {kInpatient, -5000, 0, none, true},
        {kInpatient, 1e15, 0, u"# (maksimal 15 digit) #"_s, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString noreg = u"34130%1"_s.arg(++n, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE((c.selector + u" "_s + QString::number(c.total, 'f', 2)).toStdString());
        addStay(noreg);
        addLine(noreg, u"Visite Dokter"_s, c.total, {}, u"Ruang Anggrek"_s, c.share);
        // A refused amount of an earlier case leaves its message box behind, which would make the
        // next case look refused.
        m_boxes.clear();
        const QStringList texts = printed(c.selector, noreg);
        EXPECT_TRUE(texts.contains(c.words)) << texts.join(u" | "_s).toStdString();
        // Checks both directions: an amount that can be spelled must raise no message.
        EXPECT_EQ(!m_boxes.isEmpty(), c.refused);
        if (c.refused) {
            // value(0) gives an empty box when none was recorded, so the test fails without
            // reading outside the list.
            EXPECT_EQ(m_boxes.value(0).text, u"Harus karakter angka!"_s);
        }
    }
}

// The inpatient breakdown's total is printed rounded to whole rupiah, a half to the even neighbour.
TEST_F(RecapsTest, theInpatientTotalIsPrintedRoundedHalfToEven)
{
    // The two halves go in opposite directions, 12.5 down to 12 and 13.5 up to 14, which rounding
    // always up or always down would not give. Only the figure is rounded: the same document
    // spells 12.5 with its fraction.
    const std::pair<double, const char16_t *> cases[] = {{12.5, u"12.00"}, {13.5, u"14.00"}, {1234567.4, u"1,234,567.00"}};
    int n = 0;
    for (const auto &[total, shown] : cases) {
        const QString noreg = u"34140%1"_s.arg(++n);
        SCOPED_TRACE(noreg.toStdString());
        addStay(noreg);
        addLine(noreg, u"Visite Dokter"_s, total);
        const QStringList texts = printed(kInpatient, noreg);
        const qsizetype at = texts.indexOf(u"Total Biaya"_s);
        // Fatal, because with the caption missing the index is -1 and the check below would read
        // the first text of the page.
        ASSERT_GE(at, 0);
        EXPECT_EQ(texts.value(at + 1), QString::fromUtf16(shown));
    }
}

// Prescription lines collapse per room (the first ten characters of its name); the administration and
// stamp-duty charges and the lines without a service date never appear.
TEST_F(RecapsTest, theInpatientBreakdownCollapsesPrescriptionsPerRoom)
{
    const QString noreg = u"3415001"_s;
    addStay(noreg);
    // Both room names begin with the same ten characters, "Apotek Raw", so these two lines must
    // fall together although product, prescriber and full room name differ.
    addLine(noreg, u"Amoxicillin 500 mg"_s, 30000, u"dr. A"_s, u"Apotek Rawat Inap"_s);
    addLine(noreg, u"Infus RL"_s, 45000, u"dr. B"_s, u"Apotek Rawat Jalan"_s);
    addLine(noreg, u"Biaya Administrasi"_s, 20000);
    addLine(noreg, u"Biaya Materai"_s, 10000);
    // Leaves out the service date, which addLine() would always fill in.
    db().exec(u"insert into temp_billing_t (noregistrasi, namaproduk, total, jumlah) values (?, 'Tanpa Tanggal', 99000, 1)"_s,
              {noreg});
    const QStringList texts = printed(kInpatient, noreg);
    const qsizetype at = texts.indexOf(u"Pemakaian Obat & Alkes"_s);
    ASSERT_GE(at, 0);
    // First and last position agree only if the caption is printed once.
    EXPECT_EQ(texts.lastIndexOf(u"Pemakaian Obat & Alkes"_s), at) << "one line for both rooms";
    EXPECT_EQ(texts.value(at + 1), u"Apotek Raw"_s);
    EXPECT_EQ(texts.value(at + 2), u"0"_s);
    // 30,000 + 45,000 = 75,000: the totals of the two lines are added up.
    EXPECT_EQ(texts.value(at + 3), u"75,000.00"_s);
    for (const QString &absent : {u"Amoxicillin 500 mg"_s, u"Biaya Administrasi"_s, u"Biaya Materai"_s, u"Tanpa Tanggal"_s})
        EXPECT_FALSE(texts.contains(absent)) << absent.toStdString();
}

// The condensed breakdown's patient block: the age at registration from the birth date ("-" without
// one) and the patient's first address by its key (empty without one).
TEST_F(RecapsTest, theRecapBreakdownShowsTheAgeAtRegistrationAndTheFirstAddress)
{
    // One patient without a birth date, and one born on 29 February to test the count of days.
    db().exec(u"insert into pasien_m (id, nocm, namapasien, tgllahir) values "
              "(34101, '00034101', 'Tanpa Tanggal Lahir', null), (34102, '00034102', 'Dua Alamat', '2020-02-29')"_s);
    // The second address is inserted first, so taking rows in insertion order would print the
    // wrong one. Patient 34101 has an address row whose text is null, which must print like no
    // address.
    db().exec(u"insert into alamat_m (id, nocmfk, alamatlengkap) values "
              "(34103, 34102, 'Alamat Kedua'), (34102, 34102, 'Alamat Pertama'), (34104, 34101, null)"_s);
    struct Case {
        QString noreg;
        int patient;
        QString age;
        QString address;
    };
    // From 29 February 2020 to 1 December 2026 there are 6 years. The day 1 is smaller than 29, so
    // a month is borrowed: 12 - 2 - 1 = 9 months, and with the 29 days of the birth month 1 - 29 +
    // 29 = 1 day.
    const Case cases[] = {
        {u"3416001"_s, 34101, u"-"_s, QString()},
        {u"3416002"_s, 34102, u"6 Thn 9 Bln 1 Hr"_s, u"Alamat Pertama"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.noreg.toStdString());
        addStay(c.noreg, 1, c.patient);
        addLine(c.noreg, u"Visite Dokter"_s, 100000);
        const QStringList texts = printed(kRecapBreakdown, c.noreg);
        const qsizetype age = texts.indexOf(u"Umur"_s);
        ASSERT_GE(age, 0);
        EXPECT_EQ(texts.value(age + 2), c.age);
        EXPECT_FALSE(texts.contains(u"Alamat Kedua"_s));
        // Whole texts are compared, so the caption "Alamat" is not mistaken for the address
        // "Alamat Pertama".
        const qsizetype address = texts.indexOf(u"Alamat"_s);
        ASSERT_GE(address, 0);
        EXPECT_EQ(texts.value(address + 1), u":"_s);
        // An empty address prints nothing, so the colon is followed by the next block.
        EXPECT_EQ(texts.value(address + 2) == c.address, !c.address.isEmpty());
    }
}

// A stay whose billing lines are not prepared yet still prints: no lines, but the amounts, the
// header and the user.
TEST_F(RecapsTest, aStayWithoutBillingLinesPrintsItsHeaderAndAmountsWithoutLines)
{
    const QString noreg = u"3417001"_s;
    addStay(noreg);
    // The service row behind the deposit: 1 x 250,000 is the amount that the documents marked with
    // deposit must print even without billing lines.
    db().exec(u"insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, hargajual) "
              "values ('3417001', '3417001', 402611, 1, 250000)"_s);
    // A billing line without a service date counts as not prepared; its name must not reach the
    // paper.
    db().exec(u"insert into temp_billing_t (noregistrasi, namaproduk, total) values (?, 'Belum Dilayani', 5000)"_s,
              {noreg});
    struct Case {
        QString selector;
        QString user;
        bool deposit;
    };
    const Case cases[] = {
        {kCostRecap, u"DEWI LESTARI"_s, true},
        {kBillingRecap, u"DEWI LESTARI"_s, true},
        {kInpatient, u"DEWI LESTARI"_s, true},
        {kRecapBreakdown, u"dewi lestari"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector.toStdString());
        const QStringList texts = printed(c.selector, noreg);
        EXPECT_TRUE(texts.contains(c.user));
        // Either name will do, because the condensed breakdown prints the hospital's short name
        // and the others its full one.
        EXPECT_TRUE(texts.contains(u"Rumah Sakit Uji Sejahtera"_s) || texts.contains(u"RS Uji"_s));
        EXPECT_FALSE(texts.contains(u"Belum Dilayani"_s));
        // A subtotal would mean that an empty group of lines was printed.
        EXPECT_FALSE(texts.contains(u"Subtotal"_s));
        EXPECT_EQ(texts.contains(u"250,000.00"_s), c.deposit);
    }
}

// The condensed breakdown: equal lines count once, a line whose room is unknown falls in no
// department, and a stay with services in the ward only has no outpatient group.
TEST_F(RecapsTest, theRecapBreakdownCountsEqualLinesOnceAndSkipsUnknownRooms)
{
    const QString noreg = u"3418001"_s;
    addStay(noreg);
    // Two lines equal in each column, then one in a room that the master data does not know.
    addLine(noreg, u"Visite Dokter"_s, 40000);
    addLine(noreg, u"Visite Dokter"_s, 40000);
    addLine(noreg, u"Fisioterapi"_s, 60000, {}, u"Ruang Tidak Dikenal"_s);
    const QStringList texts = printed(kRecapBreakdown, noreg);
    const qsizetype at = texts.indexOf(u"Visite Dokter"_s);
    ASSERT_GE(at, 0);
    // The quantity stays 1 and the amount 40,000; added up, the equal lines would show 80,000.
    EXPECT_EQ(texts.value(at + 1), u"1"_s);
    EXPECT_EQ(texts.value(at + 2), u"40,000.00"_s);
    EXPECT_FALSE(texts.contains(u"Fisioterapi"_s));
    EXPECT_FALSE(texts.contains(u"60,000.00"_s));
    EXPECT_FALSE(texts.contains(u"RAWAT JALAN"_s));
    EXPECT_FALSE(texts.contains(u"FARMASI"_s));
    // The words confirm the total: 40,000, not 80,000 with the repeated line and not 100,000 with
    // the unknown room's 60,000.
    EXPECT_TRUE(texts.contains(u"# EMPAT PULUH RIBU  RUPIAH #"_s));
}

// The receipt number and the receipt serial change nothing on the recaps: the marker of the all-totals
// mode prints the same pages as any other value.
TEST_F(RecapsTest, theRecapsIgnoreTheReceiptNumberAndSerial)
{
    // The inpatient breakdown is left out, because there the marker does change the output.
    for (const QString &selector : {kCostRecap, kBillingRecap, kRecapBreakdown}) {
        SCOPED_TRACE(selector.toStdString());
        const QStringList plain = printed(selector, u"2612034001"_s);
        ASSERT_FALSE(plain.isEmpty());
        m_printer.clear();
        // Calls the cashier entry point directly, since request() always sends a dash as receipt
        // serial and this test needs a real one.
        const QByteArray reply = cashier::frmKasir::Kasir(
            selector + u"=1&noreg=2612034001&nostruk=TOTALTOTALTOTAL&nokw=KW-99&user=dewi lestari&view=false"_s);
        EXPECT_EQ(reply, kBom + QByteArray(R"({"Status":"Cetak Rincian Biaya"})"));
        EXPECT_EQ(m_printer.lastJob().texts(), plain);
    }
}

// A stay without deposit services, discounts, room, discharge date or guarantor: the amounts print as
// zeros and the missing values as a dash.
TEST_F(RecapsTest, aStayWithoutDepositOrDiscountsPrintsZerosAndDashes)
{
    // The helpers write no room, discharge date or guarantor for the stay, so the gaps come from
    // what is simply not there.
    const QString noreg = u"3419001"_s;
    addStay(noreg);
    addLine(noreg, u"Visite Dokter"_s, 100000);
    struct Case {
        QString selector;
        QString otherDiscounts; // the design's caption
    };
    const Case cases[] = {
        {kCostRecap, u"Diskon Lainnya"_s},
        {kBillingRecap, u"Diskon Lainnya"_s},
        {kInpatient, u"Diskon Lainnya"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector.toStdString());
        const QStringList texts = printed(c.selector, noreg);
        // Reads the text some places after a caption. A missing caption gives a telling text of
        // its own; index -1 plus the step would otherwise pick a text from the start of the page.
        // Amounts follow at step 1; the patient block has a colon in between and needs step 2.
        const auto after = [&texts](const QString &caption, int step) {
            const qsizetype at = texts.indexOf(caption);
            return at < 0 ? u"(no caption)"_s : texts.value(at + step);
        };
        EXPECT_EQ(after(u"Deposit"_s, 1), u"0.00"_s);
        EXPECT_EQ(after(u"Diskon Jasa Medis"_s, 1), u"0.00"_s);
        EXPECT_EQ(after(c.otherDiscounts, 1), u"0.00"_s);
        for (const QString &caption : {u"Kamar"_s, u"Tanggal Pulang"_s, u"Penjamin"_s})
            EXPECT_EQ(after(caption, 2), u"-"_s) << caption.toStdString();
    }
}

// A hospital without phone and fax numbers: the address line keeps its captions, each with a dash.
TEST_F(RecapsTest, anAddressLineWithoutPhoneAndFaxShowsDashes)
{
    // Replaces the profile after SetUp() has set the usual one; the next test's SetUp() puts that
    // back.
    Koneksi::setProfile(profileWith(QVariant(), QVariant()));
    for (const QString &selector : {kBillingRecap, kInpatient, kRecapBreakdown}) {
        SCOPED_TRACE(selector.toStdString());
        const QStringList texts = printed(selector, u"2612034001"_s);
        EXPECT_TRUE(texts.contains(u"Jl. Uji No. 1, 40111, Tlpn. -, Fax. -"_s)) << texts.join(u" | "_s).toStdString();
    }
}
