// The company receivable transactions, card, balance recap and payment lists.
#include "financetest.h"

namespace tallyhost::test {

TEST_F(PiutangTest, transactionsListEveryPostingLineOfThePeriodAndTheirBalanceInWords)
{
    struct Case {
        const char *start, *end, *group, *company;
        QStringList texts;
        QStringList absent;
    };
    const QString may = QStringLiteral("# DELAPAN RATUS SATU RIBU  RUPIAH #");
    const Case cases[] = {
        // A last day without a time keeps the whole day: PC-2 at 23:59:30 of 31 May is in.
        {"2027-05-01", "2027-05-31", "", "", {"PT Kartu Satu", "PT Kartu Dua", "PT Kartu Tiga", "PC-2", may, "801,000.00",
                                              "Periode : 2027-05-01 s/d 2027-05-31"}, {"PC-3"}},
        // A last moment with a time covers its whole minute: PC-2 at 23:59:30 is in, one minute earlier it is out.
        {"2027-05-01", "2027-05-31 23:59", "", "", {"PC-2", "801,000.00", "Periode : 2027-05-01 s/d 2027-05-31 23:59"}, {}},
        {"2027-05-01", "2027-05-31 23:58", "", "", {"800,000.00"}, {"PC-2"}},
        {"2027-05-01", "2027-05-31", "3", "", {"800,000.00", "PT Kartu Satu", "PT Kartu Tiga"}, {"PT Kartu Dua"}},
        {"2027-05-01", "2027-05-31", "", "195202", {"1,000.00", "# SERIBU  RUPIAH #"}, {"PT Kartu Satu"}},
        {"2027-06-01", "2027-05-01", "", "", {"# NOL #"}, {"PC-1"}},
        // More paid than charged: no words between the marks.
        {"2027-07-01", "2027-07-01", "", "", {"-50,000.00", "#  #"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.group + " " + c.company);
        printer().clear();
        EXPECT_EQ(ask(QStringLiteral("cetak-transaksipiutangperusahaan=&a=%1&b=%2&c=%3&d=%4&e=Siti Keuangan&f=false")
                          .arg(QLatin1String(c.start), QLatin1String(c.end), QLatin1String(c.group), QLatin1String(c.company))),
                  ok("Cetak Transaksi Piutang Perusahaan"));
        ASSERT_TRUE(printer().hasJobs());
        EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QStringLiteral("LaporanPembayaranPiutangPerusahaan")));
        EXPECT_TRUE(printedAll(c.texts));
        EXPECT_TRUE(printedNone(c.absent));
    }
    // Two posting lines of equal shares of one bill stay two lines.
    ask(QStringLiteral("cetak-transaksipiutangperusahaan=&a=2027-05-01&b=2027-05-31&c=&d=195203&e=Siti&f=false"));
    EXPECT_EQ(printedCount(QStringLiteral("1954000003")), 2);
    EXPECT_TRUE(printedAll({QStringLiteral("400,000.00")}));
}

TEST_F(PiutangTest, receivableCardCountsAShareOnceOnItsEarliestReceipt)
{
    EXPECT_EQ(ask(QStringLiteral("cetak-KartuPiutangPerusahaan=1&rekanan=195201&user=Siti&view=false")),
              ok("Cetak Kartu Piutang Perusahaan"));
    EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QStringLiteral("LaporanKartuPiutangPerusahaan")));
    // The share of 500,000 less 100,000 paid stands on its earliest receipt (of any transaction group);
    // the later receipts' rows charge nothing. The disabled posting's line has no receipt.
    EXPECT_TRUE(printedAll({QStringLiteral("KPS - 195201"), QStringLiteral("Tunai"), QStringLiteral("Transfer B"),
                            QStringLiteral("500,000.00"), QStringLiteral("400,000.00"), QStringLiteral("70,000.00"),
                            QStringLiteral("470,000.00"), QStringLiteral("# EMPAT RATUS TUJUH PULUH RIBU  RUPIAH #")}));
    EXPECT_EQ(printedCount(QStringLiteral("500,000.00")), 1);
    // Every company when none is given.
    ask(QStringLiteral("cetak-KartuPiutangPerusahaan=1&rekanan=&user=Siti&view=false"));
    EXPECT_TRUE(printedAll({QStringLiteral("PT Kartu Satu"), QStringLiteral("PT Kartu Dua"), QStringLiteral("PT Penjamin Satu")}));
}

TEST_F(PiutangTest, cardPerPeriodHasPostingAndPaymentRowsAndCountsEachShareBalanceOnce)
{
    EXPECT_EQ(ask(QStringLiteral("cetak-KartuPiutangPerusahaanDetail=&a=2027-05-01&b=2027-05-31&c=&d=&e=Siti&f=false")),
              ok("Cetak Kartu Piutang Perusahaan"));
    EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QStringLiteral("LaporanTagihanPenjamin")));
    // Payment rows of the transaction group 76 only, one per remark; two receipts of one remark count the
    // share once. The total adds each share's balance once: the posting rows'.
    EXPECT_TRUE(printedAll({QStringLiteral("Tagihan Mei"), QStringLiteral("Transfer A"), QStringLiteral("Transfer B"),
                            QStringLiteral("Transfer C"), QStringLiteral("Transfer D"), QStringLiteral("Tagihan akhir Mei"),
                            QStringLiteral("801,000.00"), QStringLiteral("# DELAPAN RATUS SATU RIBU  RUPIAH #")}));
    EXPECT_TRUE(printedNone({QStringLiteral("Tunai"), QStringLiteral("Dibatalkan"), QStringLiteral("1,000,000.00")}));
    // The share of C1 (500,000) on its posting row and on its three payment rows.
    EXPECT_EQ(printedCount(QStringLiteral("500,000.00")), 4);

    // A posting number narrows both kinds of rows.
    ask(QStringLiteral("cetak-KartuPiutangPerusahaanDetail=&a=2027-05-01&b=2027-05-31&c=&d=PC-2&e=Siti&f=false"));
    EXPECT_TRUE(printedAll({QStringLiteral("Tagihan akhir Mei"), QStringLiteral("# SERIBU  RUPIAH #")}));
    EXPECT_TRUE(printedNone({QStringLiteral("Tagihan Mei"), QStringLiteral("Transfer A")}));
}

TEST_F(PiutangTest, balanceRecapSumsEachCompanyOverThePostingsOfThePeriod)
{
    EXPECT_EQ(ask(QStringLiteral("cetak-RekapKartuPiutangPerusahaan=&a=2027-05-01&b=2027-07-31&c=&d=&e=Siti&f=false")),
              ok("Cetak Kartu Piutang Perusahaan"));
    EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QStringLiteral("LaporanRekapSaldoPiutangPerusahaan")));
    // The disabled posting counts here; the period names the first month alone.
    EXPECT_TRUE(printedAll({QStringLiteral("KPS - 195201"), QStringLiteral("470,000.00"), QStringLiteral("1,000.00"),
                            QStringLiteral("350,000.00"), QStringLiteral("Periode : Mei"), QStringLiteral("821,000.00")}));

    // A first day that is no date: the error box, nothing printed, and the reply says so.
    printer().clear();
    EXPECT_THAT(ask(QStringLiteral("cetak-RekapKartuPiutangPerusahaan=&a=kemarin&b=2027-05-31&c=&d=&e=Siti&f=false")),
                ::testing::HasSubstr(R"("Error":"the first day of the period is not a date")"));
    EXPECT_FALSE(printer().hasJobs());
    ASSERT_FALSE(env.boxes.isEmpty());
    EXPECT_EQ(env.boxes.last().text, QStringLiteral("13 the first day of the period is not a date"));
}

TEST_F(PiutangTest, paymentListsCountAReceiptOnceHoweverManySharesItsBillHas)
{
    struct Case {
        const char *query;
        QStringList texts;
        QStringList absent;
    };
    const Case cases[] = {
        // Transfer C paid a bill with two posted shares: it counts once.
        {"cetak-DaftarPembayaranPiutangPerusahaanPeriode=&a=2027-05-01&b=2027-05-31&c=&d=&e=Siti&f=false",
         {"150,000.00", "551,000.00", "# LIMA RATUS LIMA PULUH SATU RIBU  RUPIAH #", "Periode : 2027-05-01 s/d 2027-05-31"},
         {"Tunai", "Transfer E"}},
        {"cetak-DaftarPembayaranPiutangPerusahaanPeriode=&a=2027-05-01&b=2027-05-31&c=195202&d=&e=Siti&f=false",
         {"300,000.00", "# TIGA RATUS RIBU  RUPIAH #"}, {"Transfer A"}},
        {"cetak-DaftarPembayaranPiutangPerusahaan=&a=PC-1&b=Siti&c=false", {"Transfer E", "561,000.00"}, {"Tunai"}},
        {"cetak-DaftarPembayaranPiutangPerusahaan=&a=&b=Siti&c=false", {"561,000.00"}, {}},
        {"cetak-DaftarPembayaranPiutangPerusahaan=&a=PC-9&b=Siti&c=false", {"# NOL #"}, {"Transfer A"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(ask(QString::fromUtf8(c.query)), ok("Cetak Kartu Piutang Perusahaan"));
        EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QStringLiteral("LaporanPembayaranPiutangPerusahaan")));
        EXPECT_TRUE(printedAll(c.texts));
        EXPECT_TRUE(printedNone(c.absent));
    }
}

TEST_F(PiutangTest, aShareOnTwoPostingLinesCountsOnceInEveryCompanyList)
{
    // PC-5 carries the share of 300,000 (40,000 paid) twice: every list charges it once, and its
    // balance in words is 260,000, not 520,000.
    const QString words = QStringLiteral("# DUA RATUS ENAM PULUH RIBU  RUPIAH #");
    struct Case {
        const char *query;
        const char *printerKey;
        QStringList texts;
    };
    const Case cases[] = {
        {"cetak-transaksipiutangperusahaan=&a=2027-08-01&b=2027-08-31&c=&d=195204&e=Siti&f=false", "LaporanPembayaranPiutangPerusahaan",
         {"1954000008", "300,000.00", "40,000.00", "260,000.00"}},
        {"cetak-KartuPiutangPerusahaan=1&rekanan=195204&user=Siti&view=false", "LaporanKartuPiutangPerusahaan",
         {"KPS - 195204", "Tunai F", "300,000.00", "40,000.00", "260,000.00"}},
        {"cetak-KartuPiutangPerusahaanDetail=&a=2027-08-01&b=2027-08-31&c=195204&d=&e=Siti&f=false", "LaporanTagihanPenjamin",
         {"Tagihan Agustus", "300,000.00", "40,000.00", "260,000.00"}},
        {"cetak-RekapKartuPiutangPerusahaan=&a=2027-08-01&b=2027-08-31&c=195204&d=&e=Siti&f=false", "LaporanRekapSaldoPiutangPerusahaan",
         {"KPS - 195204", "PT Kartu Empat", "260,000.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        printer().clear();
        ask(QString::fromUtf8(c.query));
        ASSERT_TRUE(printer().hasJobs());
        EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QString::fromUtf8(c.printerKey)));
        EXPECT_TRUE(printedAll(c.texts + QStringList{words}));
        EXPECT_TRUE(printedNone({QStringLiteral("600,000.00"), QStringLiteral("520,000.00"), QStringLiteral("80,000.00")}));
    }
    // The transaction list and the cards have the share on one row.
    for (const char *query : {"cetak-transaksipiutangperusahaan=&a=2027-08-01&b=2027-08-31&c=&d=195204&e=Siti&f=false",
                              "cetak-KartuPiutangPerusahaan=1&rekanan=195204&user=Siti&view=false",
                              "cetak-KartuPiutangPerusahaanDetail=&a=2027-08-01&b=2027-08-31&c=195204&d=&e=Siti&f=false"}) {
        SCOPED_TRACE(query);
        ask(QString::fromUtf8(query));
        EXPECT_EQ(printedCount(QStringLiteral("300,000.00")), 1);
    }
}

TEST_F(PiutangTest, dailyPaymentRecapOrdersTheDaysByDate)
{
    EXPECT_EQ(ask(QStringLiteral("cetak-DaftarRekapPembayaranPiutangPerusahaanPeriode=&a=2027-05-01&b=2027-06-30&c=&d=Siti&e=false")),
              ok("Cetak Kartu Piutang Perusahaan"));
    const QStringList printed = texts();
    const QStringList days = {QStringLiteral("02-05-2027"), QStringLiteral("10-05-2027"), QStringLiteral("11-05-2027"),
                              QStringLiteral("12-05-2027"), QStringLiteral("20-05-2027"), QStringLiteral("01-06-2027")};
    qsizetype previous = -1;
    for (const QString &day : days) {
        const qsizetype at = printed.indexOf(day);
        EXPECT_GT(at, previous) << day.toStdString() << " out of order";
        previous = at;
    }
    // Transfer C once; the period names the first month and its year.
    EXPECT_TRUE(printedAll({QStringLiteral("150,000.00"), QStringLiteral("561,000.00"), QStringLiteral("Periode Mei 2027")}));
    ask(QStringLiteral("cetak-DaftarRekapPembayaranPiutangPerusahaanPeriode=&a=2027-05-01&b=2027-06-30&c=195201&d=Siti&e=false"));
    EXPECT_TRUE(printedAll({QStringLiteral("111,000.00")}));
    EXPECT_TRUE(printedNone({QStringLiteral("02-05-2027")}));
}

} // namespace tallyhost::test
