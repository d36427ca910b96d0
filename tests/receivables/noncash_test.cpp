// The reversal journals (summary and detail) and the guarantor journal.
#include "financetest.h"

namespace tallyhost::test {

namespace {

using ::testing::StartsWith;

const QString kFirst = QStringLiteral("2027-02-01");
const QString kLast = QStringLiteral("2027-02-03");

} // namespace

TEST_F(AkuntansiTest, reversalSummaryBooksReceivablesDiscountsAndDepositsOfTheWholeLastDay)
{
    EXPECT_EQ(ask(journal("cetak-jurnal-balik", kFirst, kLast, QStringLiteral("18"))), ok("Cetak Jurnal"));
    EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QStringLiteral("LaporanJurnal")));
    // Receipts at 23:59:30 and 23:59:59.5 of the last day are in; a group the table does not book is a
    // receivable of the third account with no description; a room with two reversal rows books its
    // discount once, under its first row; a row of "any room" books nothing.
    EXPECT_TRUE(printedAll({QStringLiteral("Pendapatan R. Jalan Non Tunai Tgl 01 Februari 2027"), QStringLiteral(": 01/02/2027"),
                            QStringLiteral(": 02-2027"), QStringLiteral("11440000140201"), QStringLiteral("Piutang Perusahaan"),
                            QStringLiteral("11470000140201"), QStringLiteral("4901"), QStringLiteral("2,000.00"),
                            QStringLiteral("3,000.00"), QStringLiteral("7,000.00")}));
    EXPECT_TRUE(printedNone({QStringLiteral("4902"), QStringLiteral("8,000.00")}));
    EXPECT_EQ(printedCount(QStringLiteral("1,000.00")), 2);
    // The day after, a disabled receipt, a registration without a last room, a discount below 0, a room
    // without its own reversal row, in-patients.
    EXPECT_TRUE(printedNone({QStringLiteral("8,500.00"), QStringLiteral("6,000.00"), QStringLiteral("9,000.00"),
                             QStringLiteral("-100.00"), QStringLiteral("300.00"), QStringLiteral("4909"),
                             QStringLiteral("4,000.00"), QStringLiteral("4903")}));

    // In-patients, their deposit (the price, not times the quantity), titled by the journal printed
    // even when value 4 is written "016".
    for (const char *department : {"16", "016"}) {
        SCOPED_TRACE(department);
        EXPECT_EQ(ask(journal("cetak-jurnal-balik", kFirst, kLast, QString::fromUtf8(department))), ok("Cetak Jurnal Inap"));
        EXPECT_TRUE(printedAll({QStringLiteral("Pendapatan R. Inap Non Tunai Tgl 01 Februari 2027"), QStringLiteral("Piutang BPJS"),
                                QStringLiteral("11450000140201"), QStringLiteral("4,000.00"), QStringLiteral("4903"),
                                QStringLiteral("400.00"), QStringLiteral("Uang Muka Pasien"), QStringLiteral("21140030140301"),
                                QStringLiteral("750,000.00"), QStringLiteral("754,400.00")}));
        EXPECT_TRUE(printedNone({QStringLiteral("Pendapatan R. Jalan Non Tunai Tgl 01 Februari 2027"), QStringLiteral("4901")}));
    }
}

TEST_F(AkuntansiTest, reversalDetailCountsEachReceiptOnceAndEveryDiscountButZero)
{
    EXPECT_EQ(ask(journal("cetak-jurnal-balik-detail", kFirst, kLast, QStringLiteral("18"))), ok("Cetak Jurnal"));
    EXPECT_TRUE(printedAll({QStringLiteral("1956000001"), QStringLiteral("1956000002"), QStringLiteral("1956000005"),
                            QStringLiteral("-100.00"), QStringLiteral("300.00"), QStringLiteral("1,200.00"),
                            QStringLiteral("6,000.00"), QStringLiteral("23:59")}));
    EXPECT_TRUE(printedNone({QStringLiteral("1956000003"), QStringLiteral("1956000004"), QStringLiteral("8,500.00")}));

    // A receipt with two guarantor shares counts once; the deposit is its price.
    EXPECT_EQ(ask(journal("cetak-jurnal-balik-detail", kFirst, kLast, QStringLiteral("16"))), ok("Cetak Jurnal"));
    EXPECT_TRUE(printedAll({QStringLiteral("1956000004"), QStringLiteral("4,000.00"), QStringLiteral("400.00"),
                            QStringLiteral("750,000.00"), QStringLiteral("Uang Muka")}));
    EXPECT_TRUE(printedNone({QStringLiteral("8,000.00"), QStringLiteral("1,500,000.00"), QStringLiteral("1956000001")}));

    // The room limits the receivables alone.
    ask(journal("cetak-jurnal-balik-detail", kFirst, kLast, QStringLiteral("18"), QStringLiteral("195004")));
    EXPECT_TRUE(printedAll({QStringLiteral("1956000005"), QStringLiteral("1956000001"), QStringLiteral("1,000.00")}));
    EXPECT_TRUE(printedNone({QStringLiteral("1956000002"), QStringLiteral("2,000.00")}));
}

TEST_F(AkuntansiTest, guarantorJournalCountsEachReceiptOncePerRegistrationDay)
{
    const QString first = QStringLiteral("2027-03-01"), last = QStringLiteral("2027-03-02");
    struct Case {
        const char *department, *room;
        QStringList texts;
        QStringList absent;
    };
    const Case cases[] = {
        // Three visits and two guarantor shares of a receipt paid days later: 5,000 once, on the
        // registration's day; group 6 adds to the total alone.
        {"18", "", {"JURNAL PENJAMIN PENDAPATAN R.JALAN", ": Pendapatan R.Jalan", "Pendapatan R. Jalan Non Tunai Tgl 2027-03-01",
                    "2027-03-01", "2027-03-02", "5,000.00", "250.00", "7,000.00"},
         {"30,000.00", "15,000.00", "10,000.00", "9,000.00"}},
        // The last second of the span belongs to it; the section's text names the in-patient care.
        {"16", "", {"JURNAL PENJAMIN PENDAPATAN R.INAP", ": Pendapatan R.Inap", "Pendapatan R. Inap Non Tunai Tgl 2027-03-02",
                    "7,000.00"}, {"5,000.00", "Pendapatan R. Jalan Non Tunai Tgl 2027-03-02"}},
        {"24", "", {"2,000.00", "50.00"}, {"5,000.00"}},
        // The room limits the receivables alone: the emergency discount still counts.
        {"18", "195001", {"5,000.00", "250.00"}, {"7,000.00", "2,000.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.department) + " " + c.room);
        EXPECT_EQ(ask(journal("cetak-jurnal-penjamin", first, last, QString::fromUtf8(c.department), QString::fromUtf8(c.room))),
                  ok("Cetak Jurnal"));
        EXPECT_TRUE(printedAll(c.texts));
        EXPECT_TRUE(printedNone(c.absent));
    }
    // Without a department, or with one that is no number, the journal cannot say what it covers.
    for (const char *department : {"", "abc"}) {
        SCOPED_TRACE(department);
        printer().clear();
        EXPECT_THAT(ask(journal("cetak-jurnal-penjamin", first, last, QString::fromUtf8(department))),
                    StartsWith(R"({"Status":"Cetak Jurnal","Error":")"));
        EXPECT_FALSE(printer().hasJobs());
    }
}

} // namespace tallyhost::test
