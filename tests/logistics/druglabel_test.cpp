// The drug label: its copy count, its 15 ZPL lines with the prescription's values, one job per label
// and copy in the order of the lines, and the printer it goes to. The golden bytes arrive at a raw
// queue of the test CUPS server, as a Zebra printer would receive them.
#include "desktest.h"

#include "cupsqueue.h"
#include "printing/druglabel.h"

#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using printing::druglabel::copyCount;
using ::testing::HasSubstr;

// The label as the printer must receive it: 15 lines, each ended CR LF, its values in UTF-8.
QByteArray label(const QByteArray &number, const QByteArray &date, const QByteArray &patient, const QByteArray &rule,
                 const QByteArray &drug, const QByteArray &note)
{
    const QList<QByteArray> lines{
        "^XA",
        "^CI28",
        "^FO20,20^IME:TVMQ.GRF^FS",
        "^FO5,80^GB550,1,1^FS",
        "^CFA,20",
        "^FO10,90^FDNo Resep :" + number + " Tgl Resep :" + date + "^FS",
        "^CFA,21",
        "^FO70,120^FB400,3,0,C,0^FD" + patient + "^FS",
        "^CFA,23",
        "^FO70,160^FB400,3,0,C,0^FD" + rule + "^FS",
        "^CFA,20",
        "^FO10,230^FB250,3,0,C,0^FD" + drug + "^FS",
        "^CFA,21",
        "^FO290,230^FB250,3,0,C,0^FD" + note + "^FS",
        "^XZ",
    };
    QByteArray job;
    for (const QByteArray &line : lines)
        job += line + "\r\n";
    return job;
}

// The demo prescription's three labels, in the order its lines were dispensed.
const QByteArray kParacetamol = label("R/2605/17001", "14-MEI-2026", "SRI WAHYUNI/07-MAR-1975", "3 x 1 tablet/Sesudah makan",
                                      "PARACETAMOL 500 MG", "Diminum sesudah makan");
const QByteArray kAmoxicillin = label("R/2605/17001", "14-MEI-2026", "SRI WAHYUNI/07-MAR-1975", "3 x 1 kapsul/",
                                      "AMOXICILLIN 500 MG", "Antibiotik: dihabiskan");
const QByteArray kSyrup = label("R/2605/17001", "14-MEI-2026", "SRI WAHYUNI/07-MAR-1975", "3 x 1 sendok takar/Kocok dahulu",
                                "OBH SIRUP 100 ML", "");

// The test rows' prescription: ZPL's command characters in the drug's name and note, a line end in
// the usage note, a line without directions or note, a patient without a birth date.
const QByteArray kOintment = label("R/2605/17091", "02-MEI-2026", "WATI SURYANI/", "2 x sehari/Oles tipis pada mata",
                                   "SALEP  MATA  5 G", "Untuk mata   kiri   kanan");
const QByteArray kBareSyrup = label("R/2605/17091", "02-MEI-2026", "WATI SURYANI/", "/", "OBH SIRUP 100 ML", "");

QList<QByteArray> repeated(const QList<QByteArray> &labels, int copies)
{
    QList<QByteArray> jobs;
    for (const QByteArray &l : labels)
        for (int i = 0; i < copies; ++i)
            jobs << l;
    return jobs;
}

class DrugLabel : public LogisticsTest {
protected:
    QList<QByteArray> jobs() const
    {
        QList<QByteArray> bytes;
        for (const printing::RecordedJob &job : env.printer().jobs()) {
            EXPECT_TRUE(job.raw);
            bytes << job.bytes;
        }
        return bytes;
    }
};

} // namespace

TEST(DrugLabelCopies, TheCountIsTheLeadingNumberWithBlanksAndLineEndsIgnored)
{
    const std::pair<const char *, std::optional<qint16>> cases[] = {
        {"2", 2}, {"2.5", 2}, {"3.5", 4}, {"0", 0}, {"-3", -3}, {"abc", 0}, {"", 0}, {"7abc", 7},
        {"1 2", 12}, {" 3\t", 3}, {"1\r\n2", 12}, {"4e1", 40}, {"32767", 32767}, {"32767.5", std::nullopt},
        {"40000", std::nullopt}, {"-32768", -32768}, {"-32769", std::nullopt}, {"1e400", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(copyCount(QString::fromUtf8(text)), expected) << text;
}

TEST_F(DrugLabel, EveryLineAndCopyIsAJobOfItsOwnInTheOrderOfTheLines)
{
    const std::pair<const char *, int> cases[] = {{"2", 2}, {"2.5", 2}, {"3.5", 4}, {"1 2", 12}, {"0", 0}, {"abc", 0}, {"-1", 0}};
    for (const auto &[copies, each] : cases) {
        SCOPED_TRACE(copies);
        env.printer().clear();
        EXPECT_EQ(get(QStringLiteral("cetak-label-etiket=1&a=17RS0001&b=%1").arg(QLatin1String(copies))), ok("mo@lumen"));
        EXPECT_EQ(jobs(), repeated({kParacetamol, kAmoxicillin, kSyrup}, each));
        for (const printing::RecordedJob &job : env.printer().jobs())
            EXPECT_EQ(job.printerName, printerOf(QStringLiteral("CetakLabelEtiket")));
    }
    // A count that does not fit prints nothing, and the reply says so.
    env.printer().clear();
    EXPECT_EQ(get(QStringLiteral("cetak-label-etiket=1&a=17RS0001&b=40000")),
              R"({"Status":"Sedang Dicetak!!","by":"mo@lumen","Error":"the copy count is out of range"})");
    EXPECT_FALSE(env.printer().hasJobs());
    // A prescription without lines prints nothing and is no error.
    EXPECT_EQ(get(QStringLiteral("cetak-label-etiket=1&a=17RS9999&b=2")), ok("mo@lumen"));
    EXPECT_FALSE(env.printer().hasJobs());
}

TEST_F(DrugLabel, ValuesNeverBecomeCommandsNorBreakTheLabelsLines)
{
    EXPECT_EQ(get(QStringLiteral("cetak-label-etiket=1&a=17RS0091&b=1")), ok("mo@lumen"));
    EXPECT_EQ(jobs(), (QList<QByteArray>{kOintment, kBareSyrup}));
    for (const QByteArray &job : jobs()) {
        EXPECT_EQ(job.count("\r\n"), 15);
        EXPECT_EQ(job.count('^'), QByteArray(kBareSyrup).count('^'));
        EXPECT_FALSE(job.contains('~'));
    }
}

TEST_F(DrugLabel, AnAccentedNameGoesAsUtf8AndTheLabelSaysSo)
{
    const TestDatabase &db = TestDatabase::instance();
    db.exec(QStringLiteral("update pasien_m set namapasien = 'José Andrés' where id = 170003"));
    EXPECT_EQ(get(QStringLiteral("cetak-label-etiket=1&a=17RS0091&b=1")), ok("mo@lumen"));
    db.exec(QStringLiteral("update pasien_m set namapasien = 'Wati Suryani' where id = 170003"));
    const QList<QByteArray> labels = jobs();
    ASSERT_EQ(labels.size(), 2);
    for (const QByteArray &job : labels) {
        // "^CI28" (UTF-8) stands before the first field: the printer reads "É" as one letter.
        EXPECT_TRUE(job.startsWith("^XA\r\n^CI28\r\n")) << job.constData();
        EXPECT_LT(job.indexOf("^CI28"), job.indexOf("^FD"));
        EXPECT_TRUE(job.contains("^FDJOS\xC3\x89 ANDR\xC3\x89S/^FS")) << job.constData();
    }
    EXPECT_EQ(labels.at(1), label("R/2605/17091", "02-MEI-2026", "JOS\xC3\x89 ANDR\xC3\x89S/", "/", "OBH SIRUP 100 ML", ""));
}

TEST_F(DrugLabel, AKeyNamingNoPrinterPrintsOnTheDefaultOneWithAWarning)
{
    const QString wanted = printerOf(QStringLiteral("CetakLabelEtiket"));
    const QStringList installed = env.printer().printerNames();
    // The default printer is another one than the label printer; names differing only in case are
    // other printers.
    env.printer().setInstalledPrinters(installed + QStringList{wanted.toLower()}, installed.constFirst());
    ASSERT_NE(installed.constFirst(), wanted);
    for (const QString &setting : {QStringLiteral("Tidak-Ada"), wanted.toUpper(), QString()}) {
        SCOPED_TRACE(setting.toStdString());
        PrintEnvironment::setPrinterKey(QStringLiteral("CetakLabelEtiket"), setting);
        env.printer().clear();
        EXPECT_EQ(get(QStringLiteral("cetak-label-etiket=1&a=17RS0001&b=1")), ok("mo@lumen"));
        ASSERT_EQ(env.printer().jobs().size(), 3);
        for (const printing::RecordedJob &job : env.printer().jobs())
            EXPECT_EQ(job.printerName, installed.constFirst());
        EXPECT_THAT(env.log().toStdString(), HasSubstr("warning"));
    }
    // Each print looks again: a configured printer is used as soon as the setting names it.
    PrintEnvironment::setPrinterKey(QStringLiteral("CetakLabelEtiket"), wanted);
    env.printer().clear();
    EXPECT_EQ(get(QStringLiteral("cetak-label-etiket=1&a=17RS0001&b=1")), ok("mo@lumen"));
    ASSERT_EQ(env.printer().jobs().size(), 3);
    EXPECT_EQ(env.printer().lastJob().printerName, wanted);
}

TEST_F(DrugLabel, APrinterThatRefusesTheJobIsReportedAndStopsTheRest)
{
    env.printer().setFailure(QStringLiteral("paper out"));
    EXPECT_EQ(get(QStringLiteral("cetak-label-etiket=1&a=17RS0001&b=2")),
              R"({"Status":"Sedang Dicetak!!","by":"mo@lumen","Error":"paper out"})");
    EXPECT_FALSE(env.printer().hasJobs());
    env.printer().setFailure(QString());
}

// ---- Through the test CUPS server --------------------------------------------------------------------

namespace {

class DrugLabelOnCups : public DeskTest {
protected:
    DrugLabelOnCups() : DeskTest(logistics::frmLogistik::module(), PrintEnvironment::Printer::System) {}

    void SetUp() override
    {
        DeskTest::SetUp();
        if (HasFatalFailure())
            return;
        QString reason;
        ASSERT_TRUE(TestCups::instance().available(&reason)) << reason.toStdString();
        ASSERT_TRUE(queue.isReady(&reason)) << reason.toStdString();
        PrintEnvironment::setPrinterKey(QStringLiteral("CetakLabelEtiket"), queue.name());
    }

    // The jobs that arrive, in order, until `count` have come (or the wait gives up).
    QList<QByteArray> arrived(int count)
    {
        QList<QByteArray> jobs;
        for (int i = 0; i < count; ++i) {
            QString reason;
            const QByteArray job = queue.waitForJob(&reason);
            if (job.isEmpty()) {
                ADD_FAILURE() << "job " << i + 1 << " of " << count << ": " << reason.toStdString();
                break;
            }
            jobs << job;
        }
        return jobs;
    }

    CupsQueue queue;
};

} // namespace

TEST_F(DrugLabelOnCups, ThreeLinesTwiceArriveAsSixJobsInOrder)
{
    EXPECT_EQ(get(QStringLiteral("cetak-label-etiket=1&a=17RS0001&b=2")), ok("mo@lumen"));
    EXPECT_EQ(arrived(6), repeated({kParacetamol, kAmoxicillin, kSyrup}, 2));
}

TEST_F(DrugLabelOnCups, CopyCountsAndOddValuesArriveAsTheyMust)
{
    struct Case {
        const char *query;
        QList<QByteArray> expected;
    };
    const Case cases[] = {
        {"cetak-label-etiket=1&a=17RS0001&b=2.5", repeated({kParacetamol, kAmoxicillin, kSyrup}, 2)},
        {"cetak-label-etiket=1&a=17RS0001&b=3.5", repeated({kParacetamol, kAmoxicillin, kSyrup}, 4)},
        {"cetak-label-etiket=1&a=17RS0091&b=1 2", repeated({kOintment, kBareSyrup}, 12)},
        {"cetak-label-etiket=1&a=17RS0091&b=1", {kOintment, kBareSyrup}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(get(QString::fromUtf8(c.query)), ok("mo@lumen"));
        EXPECT_EQ(arrived(int(c.expected.size())), c.expected);
    }
    // "0", "abc" and "40000" send nothing: a label printed after them is the next to arrive.
    for (const char *copies : {"0", "abc", "40000"})
        get(QStringLiteral("cetak-label-etiket=1&a=17RS0001&b=%1").arg(QLatin1String(copies)));
    EXPECT_EQ(get(QStringLiteral("cetak-label-etiket=1&a=17RS0091&b=1")), ok("mo@lumen"));
    EXPECT_EQ(arrived(2), (QList<QByteArray>{kOintment, kBareSyrup}));
    EXPECT_EQ(queue.receivedJobs().size(), 6 + 12 + 24 + 2 + 2);
}

TEST_F(DrugLabelOnCups, AKeyNamingNoQueuePrintsOnTheDefaultPrinter)
{
    QByteArray output;
    ASSERT_TRUE(runTool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue.name()}, &output)) << output.toStdString();
    PrintEnvironment::setPrinterKey(QStringLiteral("CetakLabelEtiket"), QStringLiteral("th-no-such-label-printer"));
    EXPECT_EQ(get(QStringLiteral("cetak-label-etiket=1&a=17RS0001&b=1")), ok("mo@lumen"));
    EXPECT_EQ(arrived(3), (QList<QByteArray>{kParacetamol, kAmoxicillin, kSyrup}));
    EXPECT_THAT(env.log().toStdString(),
                HasSubstr(("printer \"th-no-such-label-printer\" of key \"CetakLabelEtiket\" is not installed; printing on "
                           "the default printer \"" + queue.name() + "\"").toStdString()));
}

} // namespace tallyhost::test
