// The remuneration dispatcher and its five reports.
#include "financetest.h"

namespace tallyhost::test {

namespace {

using ::testing::StartsWith;

} // namespace

TEST_F(RemunTest, dispatcherPassesValuesByPosition)
{
    struct Case {
        const char *query;
        std::string reply;
        bool prints;
    };
    const Case cases[] = {
        // The closings' report does not read value 1.
        {"cetak-laporan-remunerasi&a=&b=&c=CL/1958/001&d=&e=false", ok("Cetak Laporan Remunerasi!!"), true},
        {"cetak-laporan-rekap-remunerasi&a=2027-04-01&b=2027-04-30&c=&d=&e=false", R"({"Status":"Cetak Laporan Rekap Remunerasi!!","Error":")", false},
        {"cetak-laporan-detail-remunerasi-dokter&a=2027-04-01&b=2027-04-30&c=&d=&e=&f=&g=false",
         R"({"Status":"Cetak Laporan Detail Remunerasi Dokter!!","Error":")", false},
        // Pairs after the sixth are not this report's.
        {"cetak-laporan-rekap-remunerasi=April&a=2027-04-01&b=2027-04-30&c=&d=&e=false&f=x&g=y&h=z",
         ok("Cetak Laporan Rekap Remunerasi!!"), true},
        {"Cetak-Laporan-Remunerasi=&a=&b=&c=&d=&e=false", R"({"Status":"Error"})", false},
        {"cek-konek=1", R"({"Status":"Error"})", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        printer().clear();
        EXPECT_THAT(ask(QString::fromUtf8(c.query)), StartsWith(c.reply));
        EXPECT_EQ(printer().hasJobs(), c.prints);
    }
    EXPECT_EQ(ask(QString()), "");
}

TEST_F(RemunTest, closingReportListsTheStaffSharesOfEnabledClosings)
{
    for (const char *closing : {"CL%5C1958%5C001", "CL/1958/001", ""}) {
        SCOPED_TRACE(closing);
        EXPECT_EQ(ask(QStringLiteral("cetak-laporan-remunerasi=&a=&b=&c=%1&d=&e=false").arg(QLatin1String(closing))),
                  ok("Cetak Laporan Remunerasi!!"));
        EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QStringLiteral("Billing")));
        // A share without a service line names its kind and the closing's date; the line's amount is its
        // price times its quantity; a cancelled registration and a disabled closing are left out.
        EXPECT_TRUE(printedAll({QStringLiteral("05-04-2027"), QStringLiteral("20-04-2027"), QStringLiteral("Insentif Bulanan"),
                                QStringLiteral("-"), QStringLiteral("v"), QStringLiteral("100,000.00"), QStringLiteral("80,000.00"),
                                QStringLiteral("0.00"), QStringLiteral("503.00")}));
        EXPECT_TRUE(printedNone({QStringLiteral("55.00"), QStringLiteral("40.00")}));
    }
    ask(QStringLiteral("cetak-laporan-remunerasi=&a=&b=&c=&d=195101&e=false"));
    EXPECT_TRUE(printedAll({QStringLiteral("100.00")}));
    EXPECT_TRUE(printedNone({QStringLiteral("333.00"), QStringLiteral("70.00")}));
    ask(QStringLiteral("cetak-laporan-remunerasi=&a=195007&b=18&c=&d=&e=false"));
    EXPECT_TRUE(printedAll({QStringLiteral("100.00"), QStringLiteral("70.00")}));
    EXPECT_TRUE(printedNone({QStringLiteral("333.00")}));
}

TEST_F(RemunTest, componentsPerDoctorAndPerRoomKeepTwoOfOneNameApart)
{
    struct Case {
        const char *selector, *end, *flag;
        QStringList texts;
        QStringList absent;
        qsizetype sameName;
    };
    const Case cases[] = {
        // The cut-off minute: 23:59:00 on 31 May 2019 is out, 23:59:30 and the next day in.
        {"cetak-laporan-rekap-remunerasi=April&a=2027-04-01&b=%1&c=&d=%2&e=false", "2027-04-30", "",
         {"164.00", "40.00", "95.00", "6,030.00", "dr. Eksekutif", ": April", "Periode : 2027-04-01 s/d 2027-04-30"},
         {"7,030.00", "259.00", "100,164.00"}, 2},
        // A period's last day with a time covers its whole minute.
        {"cetak-laporan-rekap-remunerasi=April&a=2027-04-01&b=%1&c=&d=%2&e=false", "2027-04-30 23:59", "", {"dr. Eksekutif"}, {}, 2},
        {"cetak-laporan-rekap-remunerasi=April&a=2027-04-01&b=%1&c=&d=%2&e=false", "2027-04-30 23:58", "", {}, {"dr. Eksekutif"}, 0},
        {"cetak-laporan-rekap-remunerasi=April&a=2027-04-01&b=%1&c=&d=%2&e=false", "2027-04-30", "true", {"6,030.00"}, {}, 0},
        {"cetak-laporan-rekap-remunerasi=April&a=2027-04-01&b=%1&c=&d=%2&e=false", "2027-04-30", "True", {"164.00", "95.00"},
         {"dr. Eksekutif"}, 2},
        {"cetak-laporan-detail-remunerasi=April&a=2027-04-01&b=%1&c=&d=&e=%2&f=false", "2027-04-30", "",
         {"Poli Eksekutif", "6,030.00", "164.00", "95.00"}, {"259.00"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.selector) + " " + c.end + " " + c.flag);
        printer().clear();
        ask(QString::fromUtf8(c.selector).arg(QLatin1String(c.end), QLatin1String(c.flag)));
        ASSERT_TRUE(printer().hasJobs());
        EXPECT_TRUE(printedAll(c.texts));
        EXPECT_TRUE(printedNone(c.absent));
        if (QString::fromUtf8(c.selector).startsWith(QStringLiteral("cetak-laporan-rekap"))) {
            EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QStringLiteral("LaporanRekapRemun")));
            EXPECT_EQ(printedCount(QStringLiteral("dr. Sama Nama")), c.sameName);
        }
    }
    // Two rooms of one name are two rows.
    ask(QStringLiteral("cetak-laporan-detail-remunerasi=April&a=2027-04-01&b=2027-04-30&c=&d=&e=&f=false"));
    EXPECT_EQ(printedCount(QStringLiteral("Poli Umum")), 2);
    EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QStringLiteral("Billing")));
}

TEST_F(RemunTest, serviceLineReportsOfDischargedRegistrations)
{
    const QString doctor = QStringLiteral("cetak-laporan-detail-remunerasi-dokter=April&a=2027-04-01&b=2027-04-30&c=&d=&e=%1&f=%2&g=false");
    EXPECT_EQ(ask(doctor.arg(QStringLiteral("195101"), QString())), ok("Cetak Laporan Detail Remunerasi Dokter!!"));
    EXPECT_TRUE(printedAll({QStringLiteral("LAPORAN DETAIL REMUNERASI DOKTER"), QStringLiteral("Dokter : dr. Sama Nama"),
                            QStringLiteral("04-05-2027"), QStringLiteral("640.00"), QStringLiteral("55.00"), QStringLiteral("V")}));
    // A registration still in care is not in the report.
    EXPECT_TRUE(printedNone({QStringLiteral("9.00"), QStringLiteral("1958000002")}));

    // Without a doctor: every doctor's share of a line in one total (a line per room), and no doctor named.
    ask(doctor.arg(QString(), QString()));
    EXPECT_TRUE(printedAll({QStringLiteral("665.00"), QStringLiteral("70.00"), QStringLiteral("30.00")}));
    for (const QString &t : texts())
        EXPECT_FALSE(t.startsWith(QStringLiteral("Dokter :"))) << t.toStdString();

    ask(doctor.arg(QStringLiteral("199999"), QString()));
    EXPECT_TRUE(printedAll({QStringLiteral("Dokter : -")}));
    EXPECT_TRUE(printedNone({QStringLiteral("04-05-2027")}));

    ask(doctor.arg(QString(), QStringLiteral("true")));
    EXPECT_TRUE(printedAll({QStringLiteral("30.00")}));
    EXPECT_TRUE(printedNone({QStringLiteral("665.00")}));

    EXPECT_EQ(ask(QStringLiteral("cetak-laporan-detail-remunerasi-paramedis=April&a=2027-04-01&b=2027-04-30&c=&d=&e=&f=false")),
              ok("Cetak Laporan Detail Remunerasi Paramedis!!"));
    EXPECT_TRUE(printedAll({QStringLiteral("LAPORAN DETAIL REMUNERASI PARAMEDIS"), QStringLiteral("05-04-2027 10:00"),
                            QStringLiteral("40.00")}));
    EXPECT_TRUE(printedNone({QStringLiteral("640.00"), QStringLiteral("Dokter : -")}));
}

TEST_F(RemunTest, aPeriodTheDatabaseCannotReadPrintsNothingAndSaysSo)
{
    EXPECT_THAT(ask(QStringLiteral("cetak-laporan-rekap-remunerasi=April&a=&b=2027-04-30&c=&d=&e=false")),
                StartsWith(R"({"Status":"Cetak Laporan Rekap Remunerasi!!","Error":")"));
    EXPECT_FALSE(printer().hasJobs());
    EXPECT_TRUE(env.boxes.isEmpty());
}

} // namespace tallyhost::test
