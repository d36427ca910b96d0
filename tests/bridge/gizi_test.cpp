// The diet labels asked for over the nutrition dispatcher, and the bridging dispatcher's own rules.
#include "bridgetest.h"

#include "bridge/bridging/frmbridging.h"
#include "bridge/gizi/documents.h"
#include "bridge/gizi/frmgizi.h"

#include <QComboBox>
#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::HasSubstr;

// An ordered meal of a patient without a recorded sex, and two lines that make no label: one without
// its diet category, one without its meal time.
constexpr auto kRows = R"sql(
insert into orderpelayanan_t (norec, strukorderfk, noregistrasifk, nocmfk, objectruanganfk, keteranganlainnya,
                              objectjeniswaktufk, objectkategorydietfk, objectjenisdietfk, arrjenisdiet) values
    ('20t-gop-1', '20br-so-3', '20br-pd-3', 200003, 201, 'Porsi kecil', 200005, 200001, 200003, ' 200003 , 209999'),
    ('20t-gop-2', '20br-so-3', '20br-pd-1', 200001, 201, null, 200001, null, null, ''),
    ('20t-gop-3', '20br-so-3', '20br-pd-1', 200001, 201, null, null, 200001, null, '');
)sql";

const std::string kLabelReply = "{\"Status\":\"Cetak Label Gizi\",\"by\":\"vtk@lumen\"}";

class GiziTest : public BridgeTest {
protected:
    GiziTest() : BridgeTest(bridge::frmGizi::module()) {}

    void SetUp() override
    {
        BridgeTest::SetUp();
        ASSERT_NO_THROW(loadOnce(kRows));
    }

    std::string labels(const char *list, const char *copies)
    {
        env.printer().clear();
        return reply(QStringLiteral("cetak-label-gizi=%1&b=false&c=%2").arg(QLatin1String(list), QLatin1String(copies)));
    }
    int labelsPrinted() const { return env.printer().hasJobs() ? int(env.printer().lastJob().pages.size()) : 0; }
};

} // namespace

TEST_F(GiziTest, eachLabelPrintsAsManyTimesAsTheCopyCountAsks)
{
    struct Case {
        const char *copies;
        int labels; // 0: none, and the reply says why
    };
    const Case cases[] = {{"1", 1},   {"3", 3},   {"0", 1},   {"", 1},       {"2.5", 3},     {"3.5", 3},
                          {"abc", 1}, {"-7", 1},  {"4x", 4},  {"40000", 0},  {"32768", 0},   {"-32767", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.copies);
        const std::string answer = labels(",'20br-op-g1'", c.copies);
        EXPECT_EQ(labelsPrinted(), c.labels);
        EXPECT_EQ(answer, c.labels ? kLabelReply
                                   : "{\"Status\":\"Cetak Label Gizi\",\"by\":\"vtk@lumen\",\"Error\":\"the number of label copies is out of range\"}");
    }
    // The rule at the ends of its range.
    EXPECT_EQ(bridge::labelCopies(QStringLiteral("32767")), 32767);
    EXPECT_EQ(bridge::labelCopies(QStringLiteral("-32767")), 1);
    EXPECT_THROW(bridge::labelCopies(QStringLiteral("-32768")), std::exception);
}

TEST_F(GiziTest, twoOrderLinesInTwoCopiesGiveFourLabelsOnTheLabelStock)
{
    EXPECT_EQ(labels(",'20br-op-g1','20br-op-g2'", "2"), kLabelReply);
    const printing::RecordedJob &job = env.printer().lastJob();
    EXPECT_EQ(job.printerName, printerOf(QStringLiteral("LabelGizi")));
    ASSERT_EQ(job.pages.size(), 4);
    const QSizeF paper = job.pages.at(0).sizeMillimetres();
    EXPECT_NEAR(paper.width(), 100, 0.1);
    EXPECT_NEAR(paper.height(), 50, 0.1);
    // Every line once per copy, in the order of the list.
    const QString diets = QStringLiteral("Diet Lunak,Rendah Garam, Diet Diabetes Melitus");
    EXPECT_TRUE(job.pages.at(0).texts.contains(diets));
    EXPECT_FALSE(job.pages.at(1).texts.contains(diets));
    EXPECT_TRUE(job.pages.at(2).texts.contains(diets));
    EXPECT_THAT(job.pages.at(0).texts, ::testing::IsSupersetOf({QStringLiteral("Sri Wahyuni [P]"), QStringLiteral("20012001"),
                                                                QStringLiteral("17-08-1975(51 Thn 3 Bln 28 Hr )"),
                                                                QStringLiteral("Ruang Melati"), QStringLiteral("16-12-2026"),
                                                                QStringLiteral("Tanpa sambal")}))
        << job.text().toStdString();
    // A line without diet types has no diet text: its category is not printed alone.
    EXPECT_FALSE(job.pages.at(1).texts.join(u'\n').contains(QStringLiteral("Diet Biasa")));
}

TEST_F(GiziTest, aPatientWithoutASexShowsTheNameAloneAndTheDietTypesOfTheList)
{
    EXPECT_EQ(labels(",'20t-gop-1'", "1"), kLabelReply);
    EXPECT_THAT(printedTexts(), ::testing::IsSupersetOf({QStringLiteral("Dewi Anggraini"), QStringLiteral("Diet Lunak,Rendah Lemak"),
                                                         QStringLiteral("Porsi kecil")}))
        << printed().toStdString();
}

TEST_F(GiziTest, aListThatMakesNoLabelPrintsNothingAndSaysSo)
{
    struct Case {
        const char *list, *error;
    };
    const Case cases[] = {
        {",'20t-gop-2'", "none of the listed order lines makes a label"}, // no diet category
        {",'20t-gop-3'", "none of the listed order lines makes a label"}, // no meal time
        {",'20t-no-such'", "none of the listed order lines makes a label"},
        {"", "the list of keys is empty"},
        {",", "the list of keys is empty"},
        {"'20br-op-g1'", "an item of the list of keys is not a quoted key"},  // its first character is the quote
        {",20br-op-g1", "an item of the list of keys is not a quoted key"},
        {",'20br-op-g1',''", "an item of the list of keys is not a quoted key"},
        {",'20br-op-g1' or 1=1", "an item of the list of keys is not a quoted key"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(labels(c.list, "1"), "{\"Status\":\"Cetak Label Gizi\",\"by\":\"vtk@lumen\",\"Error\":\"" + std::string(c.error) + "\"}");
        EXPECT_FALSE(env.printer().hasJobs());
        EXPECT_TRUE(printWindows().isEmpty());
    }
    // With a line that makes one, the others are left out.
    EXPECT_EQ(labels(",'20t-gop-2','20br-op-g1','20t-gop-3'", "1"), kLabelReply);
    EXPECT_EQ(labelsPrinted(), 1);
}

TEST_F(GiziTest, aPreviewOpensMaximisedWithNoPrinterChosen)
{
    EXPECT_EQ(reply(QStringLiteral("cetak-label-gizi=,'20br-op-g1'&b=true&c=1")), kLabelReply);
    const QList<printing::PrintWindow *> windows = shown(QStringLiteral("frmCetakLabelGizi"));
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.first()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(windows.first()->cboPrinter()->currentText(), QString());
    EXPECT_EQ(windows.first()->cboPrinter()->count(), 1);
    closeAll();
}

TEST_F(GiziTest, theDispatcherReadsThreeValuesAndItsSelectorsAsSpelled)
{
    struct Case {
        const char *query;
        std::string reply;
        int labels;
    };
    const Case cases[] = {
        {"cek-konek&a=1&b=2", "{\"Status\":\"Ok!!\"}", 0},
        {"Cetak-Label-Gizi=,'20br-op-g1'&b=false&c=1", "{\"Status\":\"Error\"}", 0},
        {"cetak-label-gizi=,'20br-op-g1'&b=false&c=2&d=5&e=9", kLabelReply, 2},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        env.printer().clear();
        EXPECT_EQ(reply(QString::fromLatin1(c.query)), c.reply);
        EXPECT_EQ(labelsPrinted(), c.labels);
    }
    // A bare selector has no values: nothing prints, the reply says so.
    env.printer().clear();
    EXPECT_THAT(reply(QStringLiteral("cetak-label-gizi")), ::testing::StartsWith("{\"Status\":\"Cetak Label Gizi\",\"by\":\"vtk@lumen\",\"Error\":"));
    EXPECT_FALSE(env.printer().hasJobs());
}

// ---- The bridging dispatcher ------------------------------------------------------------------

class BridgingTest : public BridgeTest {
protected:
    BridgingTest() : BridgeTest(bridge::frmBridging::module()) {}
};

TEST_F(BridgingTest, theDispatcherReadsFourPairsBeforeItsSelectorAndAnswersAFailureWithAnEmptyBody)
{
    struct Case {
        const char *query;
        std::string reply;
        bool prints;
    };
    const Case cases[] = {
        {"cek-konek&a&b&c", "{\"Status\":\"Ok!!\"}", false},
        {"cek-konek=1&a=&b=&c=&d=&e=", "{\"Status\":\"Ok!!\"}", false},
        {"cek-konek", "", false},
        {"cek-konek&a&b", "", false},
        {"no-such&a&b&c", "{\"Status\":\"Error\"}", false},
        {"Cek-Konek&a&b&c", "{\"Status\":\"Error\"}", false},
        {"", "", false},
        // The result prints with values 2 to 4; a fifth pair is never read.
        {"cetak-expertise-radiologi=1&a='20br-pp-1',&b=x&c=false&d=true", "{\"Status\":\"Sedang Dicetak!!\",\"by\":\"ri@lumen\"}", true},
        // A value its row needs has no "=": the request ends with an empty body.
        {"cetak-expertise-radiologi=1&a='20br-pp-1',&b&c=false", "", false},
        {"cetak-hasil-lab-histopatologi=1&a=20br-pp-pa-1&b=x", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        env.printer().clear();
        EXPECT_EQ(reply(QString::fromLatin1(c.query)), c.reply);
        EXPECT_EQ(env.printer().hasJobs(), c.prints);
    }
    EXPECT_THAT(env.log().toStdString(), HasSubstr("the request has fewer than 4 pairs"));
    // The connection of a request that ended early is given back: the next one is answered.
    EXPECT_EQ(reply(QStringLiteral("cek-konek&a&b&c")), "{\"Status\":\"Ok!!\"}");
    EXPECT_FALSE(Koneksi::isOpen());
}

} // namespace tallyhost::test
