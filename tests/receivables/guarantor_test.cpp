// The receivables dispatcher and the guarantor receipts, billing letters and billing report.
#include "financetest.h"

#include "testdb.h"

namespace tallyhost::test {

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

} // namespace

TEST_F(PiutangTest, dispatcherReadsValuesByPositionAndAlwaysAnswersItsStatus)
{
    struct Case {
        const char *query;
        std::string reply;
        bool prints;
    };
    const Case cases[] = {
        // The keys after the first are never read.
        {"cetak-kwitansiPiutang=x&k1=PSD-1&k2=Siti&k3=false", ok("Cetak Kwitansi"), true},
        // A bare selector has no value 1, so the call that passes it is not made.
        {"cetak-kwitansiPiutang&a=PSD-1&b=Siti&c=false", R"({"Status":"Cetak Kwitansi","Error":")", false},
        // The card per period does not pass value 1.
        {"cetak-KartuPiutangPerusahaanDetail&a=2027-05-01&b=2027-05-31&c=&d=&e=Siti&f=false", ok("Cetak Kartu Piutang Perusahaan"), true},
        {"cetak-kwitansiPiutangPasien=1&a=1953000001", R"({"Status":"Cetak Kwitansi","Error":")", false},
        {"cetak-kwitansipiutang=1&a=PSD-1&b=Siti&c=false", R"({"Status":"Error"})", false},
        {"cek-konek=1", R"({"Status":"Error"})", false},
        // Pairs after the seventh have no effect.
        {"cetak-transaksipiutangperusahaan=&a=2027-05-01&b=2027-05-31&c=&d=&e=Siti&f=false&g=x&h=y", ok("Cetak Transaksi Piutang Perusahaan"), true},
        {"cetak-DaftarPembayaranPiutangPerusahaan=&a=PC-1&b=Siti&c=false", ok("Cetak Kartu Piutang Perusahaan"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        printer().clear();
        EXPECT_THAT(ask(QString::fromUtf8(c.query)), StartsWith(c.reply));
        EXPECT_EQ(printer().hasJobs(), c.prints);
    }
    printer().clear();
    EXPECT_EQ(ask(QString()), "");
    EXPECT_FALSE(printer().hasJobs());
}

TEST_F(PiutangTest, postingReceiptAddsTheStampDutyOfItsBandAndRoundsTheGrandTotalToEven)
{
    struct Case {
        const char *posting;
        QStringList texts; // the sum, the stamp duty, the grand total in figures and in words
    };
    const Case cases[] = {
        {"PSD-1", {"1,000,000.00", "6,000.00", "1,006,000.00", "# SATU JUTA ENAM RIBU  RUPIAH #"}},
        // 999,999.5 is in the middle band: the bands are half-open.
        {"PSD-2", {"999,999.50", "3,000.00", "1,003,000.00", "# SATU JUTA TIGA RIBU  RUPIAH #"}},
        {"PSD-3", {"999,999.00", "3,000.00", "1,002,999.00"}},
        {"PSD-4", {"250,000.00", "3,000.00", "253,000.00"}},
        {"PSD-5", {"249,999.00", "0.00", "249,999.00"}},
        // A negative sum has no words between the marks.
        {"PSD-6", {"-5,000.00", "0.00", "-5,000.00", "#  #"}},
        // 1,006,000.5 and 1,006,001.5 go to the even neighbour.
        {"PSD-7", {"1,000,000.50", "6,000.00", "1,006,000.00"}},
        {"PSD-8", {"1,000,001.50", "6,000.00", "1,006,002.00", "# SATU JUTA ENAM RIBU DUA  RUPIAH #"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.posting);
        printer().clear();
        EXPECT_EQ(ask(QStringLiteral("cetak-kwitansiPiutang=1&no=%1&user=Siti Keuangan&view=false").arg(QLatin1String(c.posting))),
                  ok("Cetak Kwitansi"));
        ASSERT_TRUE(printer().hasJobs());
        EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QStringLiteral("Kwitansi")));
        EXPECT_TRUE(printedAll(c.texts + QStringList{QStringLiteral("PT PENJAMIN SATU"), QStringLiteral("Siti Keuangan"),
                                                     QStringLiteral("Rumah Sakit Umum Daerah Uji Keuangan")}));
    }
}

TEST_F(PiutangTest, theBandsOfTheReceiptLetterAndReportTakeTheExactSumOfTheShares)
{
    // Shares of exactly 1,000,000.00 and 250,000.00 whose binary sums fall just below their bands.
    struct Case {
        const char *query;
        QStringList texts;
        QStringList absent;
    };
    const Case cases[] = {
        {"cetak-kwitansiPiutang=1&no=PX-4&user=Siti&view=false",
         {"1,000,000.00", "6,000.00", "1,006,000.00", "# SATU JUTA ENAM RIBU  RUPIAH #"}, {"1,003,000.00"}},
        {"cetak-kwitansiPiutang=1&no=PX-3&user=Siti&view=false",
         {"250,000.00", "3,000.00", "253,000.00", "# DUA RATUS LIMA PULUH TIGA RIBU  RUPIAH #"}, {}},
        {"cetak-LaporanTagihanPenjaminSurat=1&no=PX-4&x=&view=false", {"1,000,000.00", "6,000.00", "Rp. 1,006,000.00"}, {"Rp. 1,003,000.00"}},
        {"cetak-LaporanTagihanPenjamin=1&no=PX-4&user=Siti&view=false", {"1,000,000.00", "6,000.00", "1,006,000.00"}, {"1,003,000.00"}},
        {"cetak-LaporanTagihanPenjamin=1&no=PX-3&user=Siti&view=false", {"250,000.00", "3,000.00", "253,000.00"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        printer().clear();
        ask(QString::fromUtf8(c.query));
        ASSERT_TRUE(printer().hasJobs());
        EXPECT_TRUE(printedAll(c.texts));
        EXPECT_TRUE(printedNone(c.absent));
    }
}

TEST_F(PiutangTest, postingReceiptCountsEachVerifiedShareOnceAndNamesTheLastGuarantor)
{
    // A posting of unverified shares only prints the letterhead and no amounts.
    ask(QStringLiteral("cetak-kwitansiPiutang=1&no=PSD-10&user=Siti&view=false"));
    ASSERT_TRUE(printer().hasJobs());
    EXPECT_TRUE(printedAll({QStringLiteral("Rumah Sakit Umum Daerah Uji Keuangan"), QStringLiteral("K W I T A N S I")}));
    EXPECT_TRUE(printedNone({QStringLiteral("500,000.00"), QStringLiteral("0.00")}));

    // Ten service rows and two posting lines of one share: the share counts once.
    ask(QStringLiteral("cetak-kwitansiPiutang=1&no=PM-2&user=Siti&view=false"));
    EXPECT_TRUE(printedAll({QStringLiteral("300,000.00"), QStringLiteral("303,000.00")}));

    // Two guarantors: both shares are summed; the registration registered later names the guarantor.
    ask(QStringLiteral("cetak-kwitansiPiutang=1&no=PM-1&user=Siti&view=false"));
    EXPECT_TRUE(printedAll({QStringLiteral("300,000.00"), QStringLiteral("PT PENJAMIN DUA"), QStringLiteral("No. Posting : PM-1")}));
}

TEST_F(PiutangTest, postingReceiptSumsMoreSharesThanASixteenBitCounterHolds)
{
    TestDatabase &db = TestDatabase::instance();
    db.exec(QStringLiteral(R"sql(
        insert into strukpelayanan_t (norec, noregistrasifk) select '19spbig' || n, '19pdsd1' from generate_series(1, 33000) n;
        insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, hargajual, strukfk)
            select '19ppbig' || n, '19apdsd1', 195001, 1, 1, '19spbig' || n from generate_series(1, 33000) n;
        insert into strukpelayananpenjamin_t (norec, nostrukfk, totalppenjamin, noverifikasi)
            select '19sppbig' || n, '19spbig' || n, 1, 'V' from generate_series(1, 33000) n;
        insert into strukposting_t (norec, statusenabled, noposting, tglposting) values ('19shbig', true, 'PBIG', '2027-01-05');
        insert into postinghutangpiutang_t (norec, statusenabled, noposting, nostrukfk)
            select '19phpbig' || n, true, 'PBIG', '19sppbig' || n from generate_series(1, 33000) n;
    )sql"));
    EXPECT_EQ(ask(QStringLiteral("cetak-kwitansiPiutang=1&no=PBIG&user=Siti&view=false")), ok("Cetak Kwitansi"));
    EXPECT_TRUE(printedAll({QStringLiteral("33,000.00"), QStringLiteral("# TIGA PULUH TIGA RIBU  RUPIAH #")}));
    // The shares, bills and service rows stay: without their posting lines no other document reaches them.
    db.exec(QStringLiteral("delete from postinghutangpiutang_t where noposting = 'PBIG'; "
                           "delete from strukposting_t where noposting = 'PBIG'"));
}

TEST_F(PiutangTest, patientReceiptAndLetterBillTheFirstBillOfACompanyGuarantor)
{
    // The first bill by key: its room has no name, its guarantor's part rounds half to even.
    EXPECT_EQ(ask(QStringLiteral("cetak-kwitansiPiutangPasien=1&noreg=1953000001&view=false")), ok("Cetak Kwitansi"));
    EXPECT_TRUE(printedAll({QStringLiteral("BIAYA PERAWATAN -"), QStringLiteral("EKA PUTRA/ 19500005/ 1953000001"),
                            QStringLiteral("1,006,002.00"), QStringLiteral("PT PENJAMIN DUA"),
                            QStringLiteral("# SATU JUTA ENAM RIBU DUA  RUPIAH #")}));
    EXPECT_TRUE(printedNone({QStringLiteral("777,000.00")}));

    EXPECT_EQ(ask(QStringLiteral("cetak-LaporanTagihanSuratPasien=1&noreg=1953000001&view=false")), ok("Cetak Surat Tagihan Penjamin"));
    EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QStringLiteral("LaporanTagihanPenjamin")));
    EXPECT_TRUE(printedAll({QStringLiteral("19500005"), QStringLiteral("EKA PUTRA"), QStringLiteral("1953000001"),
                            QStringLiteral("Rp. 1,006,002.00"), QStringLiteral("# SATU JUTA ENAM RIBU DUA  RUPIAH #")}));

    // No guarantor and no amount: "-" and "NOL".
    ask(QStringLiteral("cetak-kwitansiPiutangPasien=1&noreg=1953000003&view=false"));
    EXPECT_TRUE(printedAll({QStringLiteral("-"), QStringLiteral("0.00"), QStringLiteral("# NOL #")}));

    // A registration of another patient group has no such bill: nothing prints, and the reply says so.
    for (const char *selector : {"cetak-kwitansiPiutangPasien", "cetak-LaporanTagihanSuratPasien"}) {
        SCOPED_TRACE(selector);
        printer().clear();
        EXPECT_THAT(ask(QStringLiteral("%1=1&noreg=1953000002&view=false").arg(QLatin1String(selector))),
                    HasSubstr(R"(,"Error":"the registration has no bill of a company guarantor"})"));
        EXPECT_FALSE(printer().hasJobs());
    }
}

TEST_F(PiutangTest, billingReportListsEveryServiceRowByChargeAndBillsTheSharesOnce)
{
    EXPECT_EQ(ask(QStringLiteral("cetak-LaporanTagihanPenjamin=1&no=PM-3&user=Siti Keuangan&view=false")),
              ok("Cetak Laporan Tagihan Penjamin"));
    EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QStringLiteral("LaporanTagihanPenjamin")));
    EXPECT_TRUE(printedAll({QStringLiteral("25,000.00"), QStringLiteral("15,000.00"), QStringLiteral("120,000.00"),
                            QStringLiteral("27,000.00"), QStringLiteral("3,000.00"), QStringLiteral("870,000.00"),
                            QStringLiteral("800,000.00"), QStringLiteral("803,000.00"), QStringLiteral("Siti Keuangan"),
                            QStringLiteral("# DELAPAN RATUS TIGA RIBU  RUPIAH #")}));
    // Two service rows equal in product, price and quantity stay two lines.
    EXPECT_EQ(printedCount(QStringLiteral("220,000.00")), 2);
    // One line per service row: seven rows, each naming the visit's room.
    EXPECT_EQ(printedCount(QStringLiteral("Poli Gigi")), 7);

    // "All" prints the same report. With no verified share the amounts are 0 and the words "NOL".
    ask(QStringLiteral("cetak-LaporanTagihanPenjaminAll=1&no=PSD-9&user=Siti&view=false"));
    EXPECT_TRUE(printedAll({QStringLiteral("1,200,000.00"), QStringLiteral("6,000.00"), QStringLiteral("1,206,000.00")}));
    ask(QStringLiteral("cetak-LaporanTagihanPenjamin=1&no=PSD-10&user=Siti&view=false"));
    EXPECT_TRUE(printedAll({QStringLiteral("0.00"), QStringLiteral("# NOL #")}));
}

TEST_F(PiutangTest, postingLetterBillsTheSumWithItsStampDutyWhateverTheThirdValue)
{
    for (const char *third : {"", "apa saja"}) {
        SCOPED_TRACE(third);
        EXPECT_EQ(ask(QStringLiteral("cetak-LaporanTagihanPenjaminSurat=1&no=PSD-9&x=%1&view=false").arg(QLatin1String(third))),
                  ok("Cetak Surat Tagihan Penjamin"));
        EXPECT_TRUE(printedAll({QStringLiteral("1,200,000.00"), QStringLiteral("6,000.00"), QStringLiteral("Rp. 1,206,000.00"),
                                QStringLiteral("Pimpinan PT PENJAMIN SATU"), QStringLiteral("# SATU JUTA DUA RATUS ENAM RIBU  RUPIAH #")}));
    }
    // Without a verified share the letter keeps its letterhead and no amounts.
    ask(QStringLiteral("cetak-LaporanTagihanPenjaminSurat=1&no=PSD-10&x=&view=false"));
    EXPECT_TRUE(printedAll({QStringLiteral("Rumah Sakit Umum Daerah Uji Keuangan")}));
    EXPECT_TRUE(printedNone({QStringLiteral("500,000.00"), QStringLiteral("# NOL #")}));
}

} // namespace tallyhost::test
