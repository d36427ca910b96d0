// The accounting dispatcher's department test and the revenue, administration and posted journals.
#include "financetest.h"

namespace tallyhost::test {

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const QString kDay = QStringLiteral("2027-01-10");
const QString kOutTitle = QStringLiteral("Pendapatan R. Jalan Tgl 10 Januari 2027");
const QString kInTitle = QStringLiteral("Rekapitulasi Pendapatan R. Inap Tgl 10 Januari 2027");

} // namespace

TEST_F(AkuntansiTest, departmentValueChoosesTheOutPatientOrTheInPatientJournal)
{
    struct Case {
        const char *department;
        QString title;
    };
    // A value that is no number takes the out-patient journal, which then fails on it.
    const Case cases[] = {{"16", kInTitle}, {"18", kOutTitle}, {"", kOutTitle}, {"016", kInTitle}, {" 16 ", kInTitle}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.department);
        printer().clear();
        EXPECT_EQ(ask(journal("cetak-jurnal", kDay, kDay, QString::fromUtf8(c.department))), ok("Cetak Jurnal"));
        EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QStringLiteral("LaporanJurnal")));
        EXPECT_TRUE(printedAll({c.title}));
    }
    printer().clear();
    EXPECT_THAT(ask(journal("cetak-jurnal", kDay, kDay, QStringLiteral("x"))), StartsWith(R"({"Status":"Cetak Jurnal","Error":")"));
    EXPECT_FALSE(printer().hasJobs());
    ASSERT_FALSE(env.boxes.isEmpty());

    // The reversal summary's status tells the in-patient journal apart.
    EXPECT_EQ(ask(journal("cetak-jurnal-balik", kDay, kDay, QStringLiteral("16"))), ok("Cetak Jurnal Inap"));
    EXPECT_EQ(ask(journal("cetak-jurnal-balik", kDay, kDay, QStringLiteral("18"))), ok("Cetak Jurnal"));
    EXPECT_EQ(ask(journal("cetak-jurnal-balik", kDay, kDay, QStringLiteral("x"))), ok("Cetak Jurnal"));
}

TEST_F(AkuntansiTest, administrationJournalsAnswerNothingForAnotherDepartment)
{
    for (const char *selector : {"cetak-jurnal-administrasi", "cetak-jurnal-administrasi-detail"}) {
        SCOPED_TRACE(selector);
        printer().clear();
        EXPECT_EQ(ask(journal(selector, kDay, kDay, QStringLiteral("18"))), "");
        EXPECT_EQ(ask(journal(selector, kDay, kDay, QStringLiteral("24"))), "");
        EXPECT_FALSE(printer().hasJobs());
        EXPECT_EQ(ask(journal(selector, kDay, kDay, QStringLiteral("16"))), ok("Cetak Jurnal"));
        EXPECT_TRUE(printer().hasJobs());
        // Too few pairs: no call.
        printer().clear();
        EXPECT_THAT(ask(QString::fromUtf8(selector) + QStringLiteral("=&a=2027-01-10&b=2027-01-10&c=16&d=&e=Siti")),
                    StartsWith(R"({"Status":"Cetak Jurnal","Error":")"));
        EXPECT_FALSE(printer().hasJobs());
    }
}

TEST_F(AkuntansiTest, administrationJournalsTakeAValueThatIsNoNumberAsTheirOwn)
{
    // The dispatcher calls the in-patient journals with it: the journal of the department of that
    // number refuses it; the detail, which keeps the in-patient department for any value, prints.
    EXPECT_THAT(ask(journal("cetak-jurnal-administrasi", kDay, kDay, QStringLiteral("x"))),
                StartsWith(R"({"Status":"Cetak Jurnal","Error":")"));
    EXPECT_FALSE(printer().hasJobs());
    ASSERT_FALSE(env.boxes.isEmpty());
    EXPECT_EQ(ask(journal("cetak-jurnal-administrasi-detail", kDay, kDay, QStringLiteral("x"))), ok("Cetak Jurnal"));
    EXPECT_TRUE(printedAll({QStringLiteral("45,000.00")}));
}

TEST_F(AkuntansiTest, dispatcherNeedsSevenValuesAndAnExactSelector)
{
    struct Case {
        const char *query;
        std::string reply;
    };
    const Case cases[] = {
        {"cetak-jurnal=&a=2027-01-10&b=2027-01-10&c=18&d=&e=Siti", R"({"Status":"Cetak Jurnal","Error":")"},
        {"cetak-jurnal&a=2027-01-10&b=2027-01-10&c=18&d=&e=Siti&f=false", R"({"Status":"Cetak Jurnal","Error":")"},
        {"cetak-Jurnal=&a=2027-01-10&b=2027-01-10&c=18&d=&e=Siti&f=false", R"({"Status":"Error"})"},
        {"cek-konek=1", R"({"Status":"Error"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_THAT(ask(QString::fromUtf8(c.query)), StartsWith(c.reply));
    }
    EXPECT_FALSE(printer().hasJobs());
    EXPECT_EQ(ask(QString()), "");
}

TEST_F(AkuntansiTest, dailyJournalKeepsTheDepartmentsAndRoomsAsked)
{
    struct Case {
        const char *department, *room, *end;
        QStringList texts;
        QStringList absent;
    };
    const Case cases[] = {
        // 18: every department but the in-patient one; a registration without a last room has none.
        {"18", "", "2027-01-10",
         {"1955000001", "1955000002", "4101", "4102", "100,000.00", "80,000.00", "-3,000.00", "180,000.00", "87,000.00",
          "287,000.00", ": 10/01/2027", ": 01-2027"},
         {"1955000003", "1955000004", "1955000005", "1955000006", "4999", "12,345.00", "500,000.00", "50,000.00", "4103",
          "374,000.00"}},
        {"24", "", "2027-01-10", {"1955000002", "80,000.00"}, {"1955000001", "1955000003"}},
        // Empty: every department; the out-patient journal needs the patient row.
        {"", "", "2027-01-10", {"1955000001", "1955000003", "1955000004", "60,000.00", "70,000.00"}, {"1955000005"}},
        // The room is the visit's, whatever the registration's last room.
        {"", "195001", "2027-01-10", {"1955000001", "1955000003", "40,000.00"}, {"1955000002", "1955000004", "60,000.00"}},
        // An end without a time keeps its whole day; with a time, its whole minute.
        {"18", "", "2027-01-11", {"1955000006", "11,000.00"}, {}},
        {"18", "", "2027-01-11 23:59", {"1955000001", "1955000006"}, {}},
        {"18", "", "2027-01-11 23:58", {"1955000001"}, {"1955000006"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.department) + " " + c.room + " " + c.end);
        printer().clear();
        EXPECT_EQ(ask(journal("cetak-jurnal", kDay, QString::fromUtf8(c.end), QString::fromUtf8(c.department),
                              QString::fromUtf8(c.room))),
                  ok("Cetak Jurnal"));
        ASSERT_TRUE(printer().hasJobs());
        EXPECT_TRUE(printedAll(c.texts));
        EXPECT_TRUE(printedNone(c.absent));
    }
    // A department that is no number: the error box, nothing printed.
    printer().clear();
    EXPECT_THAT(ask(journal("cetak-jurnal", kDay, kDay, QStringLiteral("abc"))), StartsWith(R"({"Status":"Cetak Jurnal","Error":")"));
    EXPECT_FALSE(printer().hasJobs());
    EXPECT_FALSE(env.boxes.isEmpty());
}

TEST_F(AkuntansiTest, journalLinesFollowTheMappingRowsThatFitThem)
{
    ask(journal("cetak-jurnal", kDay, kDay, QStringLiteral("18")));
    // A service of a product type mapped in its visit's room and in any room is booked under its room's
    // own row alone, never under both.
    EXPECT_EQ(printedCount(QStringLiteral("90,000.00")), 1);
    EXPECT_EQ(printedCount(QStringLiteral("-3,000.00")), 1);
    EXPECT_TRUE(printedNone({QStringLiteral("4103"), QStringLiteral("Pendt. Tindakan Umum")}));
    // The pharmacy product type takes the fixed account of its journal, never the mapping row's.
    EXPECT_TRUE(printedAll({QStringLiteral("41110040121001"), QStringLiteral("Pendt. Tindakan Ka Instalasi Farmasi"),
                            QStringLiteral("20,000.00")}));
    EXPECT_TRUE(printedNone({QStringLiteral("4197"), QStringLiteral("Peta Farmasi")}));
    // The revenue total stands three times: the counter-entry's debit and both column totals.
    EXPECT_EQ(printedCount(QStringLiteral("287,000.00")), 3);

    // In-patient: the in-patient department whatever value 4 holds, a registration without its patient
    // row, the pharmacy account of the wards, and no total for a service without a price: a room
    // without its own row of the type books it under the row of any room, where it adds nothing.
    ask(journal("cetak-jurnal", kDay, kDay, QStringLiteral("16")));
    EXPECT_TRUE(printedAll({kInTitle, QStringLiteral("1955000003"), QStringLiteral("1955000005"), QStringLiteral("41120040121001"),
                            QStringLiteral("30,000.00"), QStringLiteral("145,000.00"), QStringLiteral("Pendapatan R.Inap"),
                            QStringLiteral("4103"), QStringLiteral("-")}));
    EXPECT_EQ(printedCount(QStringLiteral("40,000.00")), 2); // the line and its account's sum, once each
    EXPECT_TRUE(printedNone({QStringLiteral("1955000001"), QStringLiteral("41110040121001"), QStringLiteral("185,000.00")}));
}

TEST_F(AkuntansiTest, detailJournalNamesThePatientAndTheServiceOnEveryLine)
{
    EXPECT_EQ(ask(journal("cetak-jurnal-detail", kDay, kDay, QStringLiteral("18"))), ok("Cetak Jurnal"));
    EXPECT_TRUE(printedAll({QStringLiteral("RINCIAN JURNAL PENDAPATAN HARIAN RAWAT JALAN"), QStringLiteral(": 10-01-2027"),
                            QStringLiteral("1955000001/19500001"), QStringLiteral("1955000002/19500002"), QStringLiteral("Ani Lestari"),
                            QStringLiteral("Jahit Luka"), QStringLiteral("41120040121001"), QStringLiteral("287,000.00")}));
    EXPECT_TRUE(printedNone({QStringLiteral("41110040121001")}));

    EXPECT_EQ(ask(journal("cetak-jurnal-detail", kDay, kDay, QStringLiteral("16"))), ok("Cetak Jurnal"));
    EXPECT_TRUE(printedAll({QStringLiteral("RINCIAN JURNAL PENDAPATAN HARIAN RAWAT INAP"), QStringLiteral("1955000003/19500003"),
                            QStringLiteral("Farmasi"), QStringLiteral("115,000.00")}));
    // Without its patient row a registration gives no detail line.
    EXPECT_TRUE(printedNone({QStringLiteral("30,000.00")}));
}

TEST_F(AkuntansiTest, administrationJournalsListTheTwoProductsByTheirLastRoomsMapping)
{
    ask(journal("cetak-jurnal-administrasi", kDay, kDay, QStringLiteral("16")));
    // The line names the registration's last room, though the visit was in the clinic; a mapping row of
    // any room does not stand in for the last room's.
    EXPECT_TRUE(printedAll({kInTitle, QStringLiteral("4201"), QStringLiteral("Ruang Mawar"), QStringLiteral("45,000.00")}));
    EXPECT_TRUE(printedNone({QStringLiteral("4202"), QStringLiteral("25,000.00"), QStringLiteral("50,000.00"),
                             QStringLiteral("4101"), QStringLiteral("Poli Anak")}));
    // The room condition is on the visit's room.
    ask(journal("cetak-jurnal-administrasi", kDay, kDay, QStringLiteral("16"), QStringLiteral("195003")));
    EXPECT_TRUE(printedNone({QStringLiteral("4201")}));
    ask(journal("cetak-jurnal-administrasi", kDay, kDay, QStringLiteral("16"), QStringLiteral("195001")));
    EXPECT_TRUE(printedAll({QStringLiteral("4201")}));

    ask(journal("cetak-jurnal-administrasi-detail", kDay, kDay, QStringLiteral("16")));
    EXPECT_TRUE(printedAll({QStringLiteral("1955000003/19500003"), QStringLiteral("Administrasi Rawat Inap"),
                            QStringLiteral("Poli Anak"), QStringLiteral("45,000.00")}));
}

TEST_F(AkuntansiTest, postedJournalLinesTakeTheFormOfTheirKind)
{
    struct Case {
        const char *number, *mode;
        QStringList texts;
        QStringList absent;
        bool known = true;
    };
    const Case cases[] = {
        // Daily revenue: service lines and pharmacy sales numbered "OB"; a sale's unit price as hargaPP.
        {"1950PN0000002", "", {"RINCIAN JURNAL PENDAPATAN HARIAN", "1955000001/19500001", "OB1950001", "Klien Apotek",
                               "7,000.00", "21,500.00", "100,000.00", ": 01-01-2027"}, {"NL1950001", "Barang Lain"}},
        // Price differences: the posted amount that is not the price times the quantity plus the fee.
        {"1950PN0000002", "BEDAHARGA", {"Jahit", "45,000.00", "90,000.00"}, {"Konsultasi", "OB1950001"}},
        {"1950PN0000002", "bedaharga", {"Konsultasi", "OB1950001"}, {}},
        {"1950PN0000003", "", {"RINCIAN JURNAL PENDAPATAN NON TUNAI", "Piutang -> PT Penjamin Satu", "Piutang",
                               "Bayar Tanpa Tagihan", "10,000.00"}, {"Piutang -> PT Penjamin Dua"}},
        {"1950KS0000001", "", {"RINCIAN JURNAL PENERIMAAN KAS", "SBM-J1", "Kas Masuk"}, {}},
        {"1950RS0000001", "", {"RINCIAN JURNAL HUTANG DAGANG", "FAK-001", "PT Pemasok Obat", "250,000.00"}, {}},
        // No kind: the page without lines, and the reply says why.
        {"1950pn0000002", "", {}, {"Huruf Kecil", "RINCIAN JURNAL PENDAPATAN HARIAN"}, false},
        {"1950PN0000005", "", {}, {"Akhir Lain"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.mode);
        printer().clear();
        const std::string reply = ask(QStringLiteral("cetak-jurnal-detail-rev=%1&b=2027-01-01&c=&d=%2&e=&f=Siti&g=false")
                                          .arg(QLatin1String(c.number), QLatin1String(c.mode)));
        EXPECT_EQ(reply, c.known ? ok("Cetak Jurnal") : R"({"Status":"Cetak Jurnal","Error":"the journal number is of no known kind"})");
        ASSERT_TRUE(printer().hasJobs());
        EXPECT_TRUE(printedAll(c.texts));
        EXPECT_TRUE(printedNone(c.absent));
    }
}

TEST_F(AkuntansiTest, postedJournalPerAccountSumsDebitsAndCredits)
{
    EXPECT_EQ(ask(QStringLiteral("cetak-jurnal-rev=1950PN0000002&b=2027-01-10&c=&d=Pendapatan Harian&e=Januari&f=Siti&g=false")),
              ok("Cetak Jurnal"));
    EXPECT_TRUE(printedAll({QStringLiteral("JURNAL Pendapatan Harian"), QStringLiteral(": Januari"), QStringLiteral(": 10/01/2027"),
                            QStringLiteral(": 01-2027"), QStringLiteral("Kas"), QStringLiteral("212,500.00"),
                            QStringLiteral("22,500.00"), QStringLiteral("90,000.00")}));
    EXPECT_EQ(printedCount(QStringLiteral("Kas")), 1);
}

} // namespace tallyhost::test
