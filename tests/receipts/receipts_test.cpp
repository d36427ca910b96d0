/*
 * Sends query strings to the cashier dispatcher and checks the reply, the recorded print jobs and
 * the texts on them. A typical case clears the recorder, sends its query, compares the reply with
 * the fixed status, requires one job and searches its text for wanted and unwanted pieces. Jobs
 * and message boxes pile up in the shared print environment during a test: the loops that print
 * clear the jobs between requests, but the boxes are left to be counted at the end. The expected
 * figures are worked out from the rows the fixture loads, so both must change together.
 */
#include "receiptfixture.h"
#include "printdays.h"

#include "platform/report/textformat.h"
#include "buildinfo.h"

#include <algorithm>

#include <QDate>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

// One request with the texts its receipt must and must not show. The name is used for the failure
// trace. The default on the last member lets a case leave out its list of unwanted texts.
struct Case {
    const char *name;
    const char *query;
    QStringList expected;      // texts the printed receipt carries
    QStringList absent = {};   // texts it must not carry
};

// Whether the text carries the receipt's date, the day it printed, after the place.
bool dated(const QString &text, const PrintDays &days, const QString &place = QString())
{
    // The place is put directly before the date, so a match needs both side by side in one printed
    // text. With the default empty place the date alone is enough.
    const QStringList lines = days.texts([&](const QDate &day) { return place + report::textformat::date(day, QStringLiteral("dd MMM yyyy")); });
    // More than one day can count as the day of printing, so one matching line suffices. An empty
    // list would give false.
    return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) { return text.contains(line); });
}

// Compared as a whole, so a reply that also carries an Error member does not equal it.
const QString kOk = QStringLiteral(R"({"Status":"Cetak Kwitansi"})");

// The printed texts carry every expected text and none of the absent ones.
void expectCarries(const QString &text, const Case &c)
{
    // The checks do not stop at the first miss, so a failing case reports all its missing texts
    // together. The search is case-sensitive and accepts parts of a line; a case that means a
    // complete line writes a line break on both sides of it.
    for (const QString &e : c.expected)
        EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
    for (const QString &a : c.absent)
        EXPECT_FALSE(text.contains(a)) << a.toStdString();
}

} // namespace

// The form of the key in a decides which rows are looked up: a bare registration number, a payment
// number, a prefix such as KWITANSITOTAL before either, or a registration followed by a statement
// key. DEPOSIT1234567 is the stored number of payment B5 although it begins like the deposit
// prefix, and it must be found as that payment.
TEST_F(ReceiptTest, theReceiptByPaymentKindPrintsWhatItsKeyFinds)
{
    // The amounts come from different places. R1 sums its payments to 2,000,000, and counting them
    // once per address row would give the unwanted 4,000,000. With S2DEP appended, 1,000,000 -
    // 250,000 leaves 750,000. The sale shows its statement's 175,000, not the 170,000 paid, and
    // the total kind takes its amount from c. On a half cent, 12345.665 lies between .66 and .67
    // and goes to the even 6, while 12345.675 goes to the even 8.
    const Case cases[] = {
        {"registration: its four payments summed, each once although the patient has two address rows",
         "cetak-kwitansiv2=1&a=2612310001&b=rudi&c=&d=false",
         {"2612310001", "SBM-2612-31001", "AHMAD SANUSI,Jl. Cempaka No. 12", "BIAYA LAYANAN RUANG MELATI",
          "Rp. 2,000,000.00", "\nDUA JUTA  RUPIAH\n", "RUANG MELATI",
          "2612310001/ 00031001", "19-12-2026", "Rudi Hartono", "NAMA/MR/NO.REG  : AHMAD SANUSI/ 00031001/ 2612310001",
          "rudi", "Rumah Sakit Umum Daerah Sehat Sentosa", "RSUD SEHAT SENTOSA",
          "Jl. Merdeka No. 17, 40123, (022) 7654321, (022) 7654322", "Sukamaju, "},
         {"4,000,000", "Flamboyan"}},
        {"a payer text replaces the patient as payer",
         "cetak-kwitansiv2=1&a=2612310001&b=rudi&c=Bpk. Joko&d=false", {"BPK. JOKO", "AHMAD SANUSI"}, {"Cempaka"}},
        {"payment number: a sale without a registration, its client as payer with nothing after the comma",
         "cetak-kwitansiv2=1&a=DEPOSIT1234567&b=sri&c=&d=false",
         {"NL2612310003", "\nTOKO SINAR JAYA,\n", "BIAYA LAYANAN TINDAKAN NON LAYANAN", "\nTINDAKAN NON LAYANAN\n",
          "NL2612310003/ -", "NAMA/MR/NO.REG  : TOKO SINAR JAYA/ -/ NL2612310003",
          "Rp. 175,000.00", "\nSERATUS TUJUH PULUH LIMA RIBU  RUPIAH\n", "Sri Wahyuni"}},
        {"deposit: the payment's remark as purpose", "cetak-kwitansiv2=1&a=DEPOSITSBM-2612-31003&b=rudi&c=&d=false",
         {"DP2612310002", "PEMBAYARAN DEPOSIT PASIEN", "Rp. 1,000,000.00", "\nSATU JUTA  RUPIAH\n",
          "AHMAD SANUSI,Jl. Cempaka No. 12"}},
        {"deposit refund: a return, paid to the patient, for the positive amount",
         "cetak-kwitansiv2=1&a=KEMBALIDEPOSITSBM-2612-31004&b=sri&c=Bpk. Joko&d=false",
         {"SBM-2612-31004", "RSUD KENANGA", "PENGEMBALIAN SISA DEPOSIT", "Rp. 250,000.00",
          "\nDUA RATUS LIMA PULUH RIBU  RUPIAH\n", "Ahmad Sanusi"},
         {"-250", "BPK. JOKO", "Sri Wahyuni"}},
        {"total: the amount of the request, the last payment, the asking user as cashier",
         "cetak-kwitansiv2=1&a=KWITANSITOTAL2612310001&b=rudi&c=1500&d=false",
         {"SBM-2612-31002", "Rp. 1,500.00", "\nSERIBU LIMA RATUS  RUPIAH\n", "RUANG MELATI", "Rudi Hartono",
          "AHMAD SANUSI,Jl. Cempaka No. 12"},
         {"1500,"}},
        {"total of a registration not paid yet: no payment number, no date, the payer text not the payer",
         "cetak-kwitansiv2=1&a=KWITANSITOTAL2612310002&b=sri&c=2500&d=false",
         {"2612310002", "Rp. 2,500.00", "\nDUA RIBU LIMA RATUS  RUPIAH\n", "POLI PENYAKIT DALAM", "Sri Wahyuni",
          "LINA MARLINA,Jl. Mawar 1"},
         {"SBM-", "-12-2026", "2500,"}},
        // A half of a cent goes to the even neighbour in the figure as in the words beside it.
        {"a total on a half cent, even below", "cetak-kwitansiv2=1&a=KWITANSITOTAL2612310001&b=rudi&c=12345.665&d=false",
         {"Rp. 12,345.66", "\nDUA BELAS RIBU TIGA RATUS EMPAT PULUH LIMA  KOMA ENAM PULUH ENAM  RUPIAH\n"}, {"12,345.67"}},
        {"a total on a half cent, even above", "cetak-kwitansiv2=1&a=KWITANSITOTAL2612310001&b=rudi&c=12345.675&d=false",
         {"Rp. 12,345.68", "\nDUA BELAS RIBU TIGA RATUS EMPAT PULUH LIMA  KOMA ENAM PULUH DELAPAN  RUPIAH\n"}},
        {"total of nothing reads NOL  RUPIAH; an unknown login signs as -",
         "cetak-kwitansiv2=1&a=KWITANSITOTAL2612310001&b=nobody&c=0&d=false", {"Rp. 0.00", "\nNOL  RUPIAH\n", "\n-\n"}},
        {"total of 10^15 is too long to spell", "cetak-kwitansiv2=1&a=KWITANSITOTAL2612310001&b=rudi&c=1000000000000000&d=false",
         {"Rp. 1,000,000,000,000,000.00", "\n(maksimal 15 digit)\n"}},
        {"instalment", "cetak-kwitansiv2=1&a=CICILANTAGIHANSBM-2612-31002&b=rudi&c=&d=false",
         {"2612310001", "SBM-2612-31002", "Rp. 500,000.00", "BIAYA LAYANAN RUANG MELATI", "\nLIMA RATUS RIBU  RUPIAH\n"}},
        {"registration and service record: that record's payments only", "cetak-kwitansiv2=1&a=2612310001S2DEP&b=rudi&c=&d=false",
         {"SBM-2612-31003", "Rp. 750,000.00", "\nTUJUH RATUS LIMA PULUH RIBU  RUPIAH\n"}, {"2,000,000"}},
        {"a registration's negative total prints as it is, without words", "cetak-kwitansiv2=1&a=2612310003&b=rudi&c=&d=false",
         {"Rp. -100,000.00"}, {"#", "RUPIAH"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the job count below would include the receipts of earlier cases.
        m_env->printer().clear();
        EXPECT_EQ(kasir(QString::fromUtf8(c.query)), kOk);
        // Fatal, because the lines below read the last job. It ends the whole test, so later cases
        // do not run.
        ASSERT_EQ(jobCount(), 1);
        EXPECT_EQ(m_env->printer().lastJob().printerName, printerOf(QStringLiteral("Kwitansi")));
        // The added line breaks let a pattern such as "\nNOL  RUPIAH\n" match the first and the
        // last printed line too.
        const QString text = QStringLiteral("\n") + printed() + QStringLiteral("\n");
        expectCarries(text, c);
    }
    // Only the negative registration asked the speller something it cannot spell.
    ASSERT_EQ(m_env->boxes.size(), 1);
    // The boxes were not cleared in the loop, so the count above covers all the cases. The amount
    // of 10^15 adds none: its notice is printed on the receipt itself.
    EXPECT_EQ(m_env->boxes.first().text, QStringLiteral("Harus karakter angka!"));
}

// Finding nothing is not an error here: the reply is the plain status, without an Error member,
// and no job is recorded.
TEST_F(ReceiptTest, keysThatFindNothingPrintNothingAndTheStatusStays)
{
    // Registration 2612310006 does have a payment, B10 of 5,000. Its receiver is 31012: the login
    // of that number has no staff link, and the staff row of that number has no name. The last two
    // queries put the same question to the other two receipt commands.
    const char *queries[] = {
        "cetak-kwitansiv2=1&a=261231000&b=rudi&c=&d=false",          // 9 characters: no kind
        "cetak-kwitansiv2=1&a=261231000100&b=rudi&c=&d=false",       // 12 characters: no kind
        "cetak-kwitansiv2=1&a=9912310001&b=rudi&c=&d=false",         // no such registration
        "cetak-kwitansiv2=1&a=2612310006&b=rudi&c=&d=false",         // its cashier has no staff record
        "cetak-kwitansi=1&a=9912310001&b=false",
        "cetak-kwitansi-sbk=1&a=SBK-9999-00000&b=rudi&c=&d=false",
    };
    // The recorder is not cleared between these queries because the count has to stay at zero
    // throughout. One unexpected job would make the following queries fail as well.
    for (const char *q : queries) {
        SCOPED_TRACE(q);
        const QString reply = kasir(QString::fromUtf8(q));
        EXPECT_EQ(reply, kOk);
        EXPECT_EQ(jobCount(), 0);
    }
    // Qt lists hidden top-level widgets too, so the check asks for visibility and not for an empty
    // list. It runs once after all the queries and shows that none of them left a window open.
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget *w) { return w->isVisible(); }));
}

// Unlike a key that finds nothing, these requests add an Error member to the unchanged status. The
// reason must not name the patient whose rows were being read.
TEST_F(ReceiptTest, failuresKeepTheStatusAndSayWhyWithoutPatientData)
{
    // The rows behind the later queries lack one value each: payment B9 of registration 2612310005
    // has a null remark, and statement S5 of voucher SBK-2612-31002 has a null partner.
    const char *queries[] = {
        "cetak-kwitansiv2=1&a=KWITANSITOTAL2612310001&b=rudi&c=&d=false",      // an empty amount is no number
        "cetak-kwitansiv2=1&a=KWITANSITOTAL2612310001&b=rudi&c=seribu&d=false",
        // Amounts the database takes as numbers but no receipt can print.
        "cetak-kwitansiv2=1&a=KWITANSITOTAL2612310001&b=rudi&c=NaN&d=false",
        "cetak-kwitansiv2=1&a=KWITANSITOTAL2612310001&b=rudi&c=Infinity&d=false",
        "cetak-kwitansiv2=1&a=KWITANSITOTAL2612310001&b=rudi&c=-Infinity&d=false",
        "cetak-kwitansi=1&a=2612310005&b=false",                               // a payment without a remark
        "cetak-kwitansi-sbk=1&a=SBK-2612-31002&b=rudi&c=&d=false",            // a voucher without a partner
        "cetak-kwitansi=40000&a=2612310001&b=false",                           // no such copy count
    };
    for (const char *q : queries) {
        SCOPED_TRACE(q);
        const QString reply = kasir(QString::fromUtf8(q));
        // Only the beginning is compared, up to the opening quote of the reason, because the
        // reason differs from query to query.
        EXPECT_TRUE(reply.startsWith(QStringLiteral(R"({"Status":"Cetak Kwitansi","Error":")"))) << reply.toStdString();
        // Two names are needed because the queries reach two patients: 2612310001 belongs to the
        // first and 2612310005 to the second.
        EXPECT_FALSE(reply.contains(QStringLiteral("Sanusi"))) << reply.toStdString();
        EXPECT_FALSE(reply.contains(QStringLiteral("Lina"))) << reply.toStdString();
        EXPECT_EQ(jobCount(), 0);
    }
}

// One request carries two keys, the deposit in a and its return in e, and gives two separate jobs
// in that order.
TEST_F(ReceiptTest, theDepositReturnPrintsTheDepositAndThenItsReturn)
{
    EXPECT_EQ(kasir(QStringLiteral("cetak-kwitansiv2-kembali-deposit=2&a=DEPOSITSBM-2612-31003&b=rudi&c=&d=false"
                                   "&e=KEMBALIDEPOSITSBM-2612-31004")),
              kOk);
    // Fatal, so that the reads of jobs 0 and 1 below stay within the list.
    ASSERT_EQ(jobCount(), 2);
    EXPECT_TRUE(m_env->printer().jobs().at(0).text().contains(QStringLiteral("PEMBAYARAN DEPOSIT PASIEN")));
    EXPECT_TRUE(m_env->printer().jobs().at(1).text().contains(QStringLiteral("PENGEMBALIAN SISA DEPOSIT")));
    // This hospital name is not in the profile the fixture sets, so the return receipt does not
    // take it from there.
    EXPECT_TRUE(m_env->printer().jobs().at(1).text().contains(QStringLiteral("RSUD KENANGA")));
    // The command carries the number 2, yet each job is for a single copy. The two jobs come from
    // the two keys.
    for (const printing::RecordedJob &job : m_env->printer().jobs())
        EXPECT_EQ(job.copies, 1);

    // The second receipt is printed even when the first finds nothing.
    m_env->printer().clear();
    // No payment has the number in a, so the deposit part finds nothing. The status must stay the
    // same and the return must still be printed, now as the only job.
    EXPECT_EQ(kasir(QStringLiteral("cetak-kwitansiv2-kembali-deposit=1&a=DEPOSITSBM-9999-99999&b=rudi&c=&d=false"
                                   "&e=KEMBALIDEPOSITSBM-2612-31004")),
              kOk);
    ASSERT_EQ(jobCount(), 1);
    EXPECT_TRUE(printed().contains(QStringLiteral("PENGEMBALIAN SISA DEPOSIT")));
}

// The payment expected for R1 is B1 with 750,000, although the deposit payment B3 was made a day
// earlier. B1 and B2 together would give the unwanted 1,250,000.
TEST_F(ReceiptTest, theReceiptByRegistrationPrintsItsFirstPaymentOnce)
{
    // The wording differs from the payment receipt: zero reads NOL without RUPIAH, and 10^15
    // prints its own notice. In the last case the figure keeps 1,500.50 while the words need a
    // whole number. 1500.5 lies between 1500 and 1501 and goes to the even 1500; the unwanted
    // ending "SATU  RUPIAH" would show up if it became 1501.
    const Case cases[] = {
        {"the first payment, not the sum; three copies asked, one printed", "cetak-kwitansi=3&a=2612310001&b=false",
         {"2612310001", "Ahmad Sanusi", "Pembayaran Tagihan Pasien", "Jumlah : Rp. 750,000.00",
          "\nTUJUH RATUS LIMA PULUH RIBU  RUPIAH\n", "Ruang Melati", "00031001", "Rudi Hartono"},
         {"1,250,000", "Sukamaju, "}},
        {"nothing paid reads NOL", "cetak-kwitansi=1&a=2612310002&b=false", {"Jumlah : Rp. 0.00", "\nNOL\n"}},
        {"a negative payment has no words", "cetak-kwitansi=1&a=2612310003&b=false", {"Jumlah : Rp. -100,000.00"}, {"#", "RUPIAH"}},
        {"10^15 is too large to spell", "cetak-kwitansi=1&a=2612310004&b=false", {"\nNILAI TERLALU BESAR\n"}},
        {"half a rupiah goes to the even whole in words", "cetak-kwitansi=1&a=2612310007&b=false",
         {"Jumlah : Rp. 1,500.50", "\nSERIBU LIMA RATUS  RUPIAH\n"}, {"SATU  RUPIAH"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_env->printer().clear();
        // Made before the request and read after it, so that it spans the moment of printing. Keep
        // it above the call.
        const PrintDays days;
        EXPECT_EQ(kasir(QString::fromUtf8(c.query)), kOk);
        ASSERT_EQ(jobCount(), 1);
        // The first case asks for three copies in its command and must still get one.
        EXPECT_EQ(m_env->printer().lastJob().copies, 1);
        EXPECT_EQ(m_env->printer().lastJob().printerName, printerOf(QStringLiteral("Kwitansi")));
        const QString text = QStringLiteral("\n") + printed() + QStringLiteral("\n");
        // The place before the date is not the town of the profile, which the first case lists as
        // unwanted.
        EXPECT_TRUE(dated(text, days, QStringLiteral("Talunjaya, "))) << text.toStdString();
        expectCarries(text, c);
    }
    // Here a negative amount leaves out its words silently. The payment and disbursement receipts
    // raise a box for it.
    EXPECT_TRUE(m_env->boxes.isEmpty());
}

// Several vouchers may share one number, and their amounts are added: 1,500,000 + 400,000 +
// 100,000.25 gives 2,000,000.25, with the cents spelled after KOMA.
TEST_F(ReceiptTest, theDisbursementReceiptSumsEveryVoucherOfItsNumber)
{
    // The b value is printed as it was sent, without a login being looked up. The unwanted texts
    // of the first case are labels for patient and payment, which have no place on a disbursement.
    const Case cases[] = {
        {"three vouchers", "cetak-kwitansi-sbk=1&a=SBK-2612-31001&b=Admin Kasir&c=ignored&d=false",
         {"SBK-2612-31001", "PT ASURANSI SEJAHTERA", "BIAYA JASA PELAYANAN DESEMBER", "Rp. 2,000,000.25",
          "\nDUA JUTA  KOMA DUA PULUH LIMA  RUPIAH\n", "Rudi Hartono", "Admin Kasir", "Sukamaju, ",
          "Rumah Sakit Umum Daerah Sehat Sentosa", "Rsud Sehat Sentosa"},
         {"Nama pasien", "No. Bayar", "Ruangan", "No. RM", "NAMA/MR"}},
        {"nothing paid out reads NOL  RUPIAH", "cetak-kwitansi-sbk=1&a=SBK-2612-31003&b=x&c=&d=false", {"Rp. 0.00", "\nNOL  RUPIAH\n"}},
        {"a negative voucher has no words", "cetak-kwitansi-sbk=1&a=SBK-2612-31004&b=x&c=&d=false", {"Rp. -5,000.00"}, {"#", "RUPIAH"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_env->printer().clear();
        const PrintDays days;
        EXPECT_EQ(kasir(QString::fromUtf8(c.query)), kOk);
        ASSERT_EQ(jobCount(), 1);
        const QString text = QStringLiteral("\n") + printed() + QStringLiteral("\n");
        // No place is passed, so the date is looked for alone; the town is checked as a text of
        // its own in the first case.
        EXPECT_TRUE(dated(text, days)) << text.toStdString();
        expectCarries(text, c);
    }
    // The negative voucher accounts for the one box. The zero amount is spelled and raises none.
    ASSERT_EQ(m_env->boxes.size(), 1);
    EXPECT_EQ(m_env->boxes.first().title, QStringLiteral("Karakter Tidak Valid"));
}

// The receipt is asked for by statement key, and the text in b decides which table its lines come
// from: the patient's services, or the detail lines of a sale without services.
TEST_F(ReceiptTest, theServiceReceiptListsEachLineOnceAndThePayment)
{
    const QString okLayanan = QStringLiteral(R"({"Status":"Cetak Kwitansi Layanan","by":"mo@lumen"})");
    // A statement of services: the deposit and a line without a product are not listed, a line without a
    // stored unit price shows its selling price, and the patient's second address never doubles a line.
    EXPECT_EQ(kasir(QStringLiteral("cetak-kwitansi-layanan=x&a=S1&b=&c=rudi&d=9&e=false")), okLayanan);
    ASSERT_EQ(jobCount(), 1);
    // This receipt has a printer setting of its own, apart from the one the other receipts use.
    EXPECT_EQ(m_env->printer().lastJob().printerName, printerOf(QStringLiteral("KwitansiLayananRajal")));
    QString text = printed();
    // The total of 1,250,000 in figures and words is that of statement S1, while the payment shown
    // is B1 with 750,000. The 2,500 is the selling price of the line whose unit price is null.
    for (const char *e : {"2612310001", "00031001", "Ahmad Sanusi", "Konsultasi Dokter Spesialis", "Nebulizer",
                          "Paracetamol 500 mg", "2,500", "1,250,000.00", "# SATU JUTA DUA RATUS LIMA PULUH RIBU  RUPIAH #",
                          "RUDI", "SBM-2612-31001", "19-12-2026", "750,000.00", "Rudi Hartono", "14-02-1975",
                          "Jl. Cempaka No. 12", "dr. Andi Wijaya", "Non Kelas", "Datang Sendiri",
                          "Rumah Sakit Umum Daerah Sehat Sentosa", "info@rsud.example, www.rsud.example",
                          "Jl. Merdeka No. 17, 40123, (022) 7654321, (022) 7654322"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(e))) << e << "\n" << text.toStdString();
    // Counting is needed here, since a doubled line would still satisfy the search above.
    EXPECT_EQ(text.count(QStringLiteral("Nebulizer")), 1);
    // The unwanted address was inserted before the wanted one although its id is higher, so a
    // receipt that merely took the first stored row would show up here.
    EXPECT_FALSE(text.contains(QStringLiteral("Flamboyan")));
    EXPECT_FALSE(text.contains(QStringLiteral("Deposit")));
    // This is the price of the service line without a product. Having no name, the line can be
    // recognised only by its amount.
    EXPECT_FALSE(text.contains(QStringLiteral("77,777")));
    EXPECT_FALSE(text.contains(QStringLiteral("25,000"))); // no line total without a stored unit price
    // Paid by two receipts: only the first payment row is printed.
    EXPECT_FALSE(text.contains(QStringLiteral("SBM-2612-31002")));
    EXPECT_FALSE(text.contains(QStringLiteral("500,000.00")));
    // The tag is compared through its macro, so a new build does not need a change here.
    EXPECT_TRUE(text.contains(QStringLiteral(TALLYHOST_BUILD_TAG))) << text.toStdString();

    // A sale without services: no patient, so the record number and sex are "-", the birth date is the
    // invoice date and the address the destination; its deposit line is not listed.
    m_env->printer().clear();
    EXPECT_EQ(kasir(QStringLiteral("cetak-kwitansi-layanan=x&a=S3&b=Pembayaran Tagihan Non Layanan&c=sri&d=&e=false")),
              okLayanan);
    ASSERT_EQ(jobCount(), 1);
    text = printed();
    for (const char *e : {"Toko Sinar Jaya", "Paracetamol 500 mg", "19-12-2026", "Jl. Pasar Baru No. 3", "SRI",
                          "DEPOSIT1234567", "170,000.00", "Sri Wahyuni", "# SERATUS TUJUH PULUH LIMA RIBU  RUPIAH #"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(e))) << e << "\n" << text.toStdString();
    // The price of the sale's second detail line, whose product is the deposit.
    EXPECT_FALSE(text.contains(QStringLiteral("99,999")));

    // The same words in lower case read the statement as one of services: it has none.
    m_env->printer().clear();
    EXPECT_EQ(kasir(QStringLiteral("cetak-kwitansi-layanan=x&a=S3&b=pembayaran tagihan non layanan&c=sri&d=&e=false")),
              okLayanan);
    ASSERT_EQ(jobCount(), 1);
    // The sale's line is stored among the detail lines, and no service line points to S3, so
    // reading it as services leaves the list empty.
    EXPECT_FALSE(printed().contains(QStringLiteral("Paracetamol")));

    // A key that matches no line: the receipt still goes out, without lines, its birth date "-".
    m_env->printer().clear();
    EXPECT_EQ(kasir(QStringLiteral("cetak-kwitansi-layanan=x&a=NOSUCH&b=&c=rudi&d=&e=false")), okLayanan);
    ASSERT_EQ(jobCount(), 1);
    // The texts are taken as a list because the order matters: the value must follow its label and
    // the colon.
    const QStringList noLines = m_env->printer().lastJob().texts();
    const qsizetype birth = noLines.indexOf(QStringLiteral("Tgl. Lahir"));
    // With the label missing, the position would be -1 and the slice below would start at the
    // first text of the receipt.
    ASSERT_GE(birth, 0) << printed().toStdString();
    EXPECT_EQ(noLines.mid(birth + 1, 2), (QStringList{QStringLiteral(":"), QStringLiteral("-")})) << printed().toStdString();
    EXPECT_FALSE(printed().contains(QStringLiteral("Konsultasi")));

    // A statement not paid yet, and one paid to a login without a staff record: "-" in place of each.
    for (const char *key : {"S5", "S10"}) {
        m_env->printer().clear();
        EXPECT_EQ(kasir(QStringLiteral("cetak-kwitansi-layanan=x&a=%1&b=x&c=rudi&d=&e=false").arg(QString::fromUtf8(key))),
                  okLayanan);
        ASSERT_EQ(jobCount(), 1);
        // S5 has vouchers but no payment row, and the payment of S10 was received by 31012, the
        // number without a usable staff name. The same payment keeps the receipt for 2612310006
        // from printing, yet here the receipt goes out with a dash on a line of its own.
        EXPECT_TRUE((QStringLiteral("\n") + printed() + QStringLiteral("\n")).contains(QStringLiteral("\n-\n")));
    }
}
