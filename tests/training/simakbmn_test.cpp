// The state-asset export file written over "\printvb\simakbmn" and read back line by line, and the
// prescription label's raw jobs.
#include "documenttest.h"
#include "filesizelimit.h"
#include "ownrows.h"

#include "core/savetofile.h"
#include "management/simakbmn/frmsimakbmn.h"
#include "management/simakbmn/simakbmn.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThread>
#include <gmock/gmock.h>

#include <optional>

namespace tallyhost::test {

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace tallyhost::management;

// Records of their own days in 2031 (keys 259000 .. 259999, "25t-..."):
// 3 March: one line of each block, with a product without asset code, a three-character record number,
//   a fraction, a bar and a line break in a name, a price without discount or tax, a prescribed item
//   without price; and a receipt at 23:59:30 of the day and one at the next midnight.
// 4 March: only goods issued. 5 March: receipts and prescriptions. 6 March: receipts and issues.
constexpr auto kRows = R"sql(
insert into produk_m (id, kdprofile, namaproduk, objectdetailjenisprodukfk, kodebmn) values
    (259001, 21, 'Map Plastik', 250001, null),
    (259002, 21, 'Kabel|LAN' || chr(13) || chr(10) || 'Cat6', 250001, '10103010099'),
    (259003, 21, 'Obat Program', 474, '1010302002');
insert into strukpelayanan_t (norec, nostruk, tglstruk, objectruanganfk, objectkelompoktransaksifk, objectrekananfk) values
    ('25t-sp-1', 'TB-3103-00001', '2031-03-03 08:00:00', 250001, 35, 250001),
    ('25t-sp-2', 'K01', '2031-03-03 09:00:00', 250001, 2, null),
    ('25t-sp-3', 'TR-3103-00002', '2031-03-03 10:00:00', 250001, 35, null),
    ('25t-sp-4', 'TB-3103-00004', '2031-03-03 23:59:30', 250001, 35, 250001),
    ('25t-sp-5', 'TB-3104-00005', '2031-03-04 00:00:00', 250001, 35, 250001),
    ('25t-sp-6', 'DB-3104-00006', '2031-03-04 11:00:00', 250001, 2, null),
    ('25t-sp-7', 'TB-3105-00007', '2031-03-05 08:00:00', 250001, 35, null),
    ('25t-sp-8', 'TR-3105-00008', '2031-03-05 09:00:00', 250001, 35, null),
    ('25t-sp-9', 'TB-3106-00009', '2031-03-06 08:00:00', 250001, 35, null),
    ('25t-sp-10', 'DB-3106-00010', '2031-03-06 09:00:00', 250001, 2, null);
insert into strukpelayanandetail_t (norec, nostrukfk, objectprodukfk, objectsatuanstandarfk, qtyproduk, hargasatuan, hargadiscount, hargappn) values
    ('25t-spd-1', '25t-sp-1', 259001, 250001, 3, 1500, null, null),
    ('25t-spd-2', '25t-sp-2', 259002, 250001, 2.5, 1000.5, 0.5, 0),
    ('25t-spd-4', '25t-sp-4', 259001, 250001, 1, 10, 0, 0),
    ('25t-spd-5', '25t-sp-5', 259001, 250001, 1, 20, 0, 0),
    ('25t-spd-6', '25t-sp-6', 259001, 250001, 1, 30, 0, 0),
    ('25t-spd-7', '25t-sp-7', 259001, 250001, 1, 40, 0, 0),
    ('25t-spd-9', '25t-sp-9', 259001, 250001, 1, 50, 0, 0),
    ('25t-spd-10', '25t-sp-10', 259001, 250001, 1, 60, 0, 0);
insert into strukresep_t (norec, noresep, tglresep, ruanganfk) values
    ('25t-sr-1', 'RX1', '2031-03-03 10:00:00', 250001);
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargasatuan, hargadiscount, strukresepfk,
                               strukterimafk, kdkelompoktransaksi, satuanviewfk, aturanpakai, keteranganpakai2) values
    ('25t-pp-1', '25sb-apd-1', 259003, '2031-03-03 10:05:06', 4, null, null, '25t-sr-1', '25t-sp-3', 2, 250003, null, null),
    ('25t-pp-2', '25sb-apd-1', 259003, '2031-03-05 09:05:00', 1, 70, 0, '25t-sr-1', '25t-sp-8', 2, 250003, null, null);
)sql";

// Exactly 20 characters, the length the export insists on; the failure test below shows a shorter
// code refused.
const QString kWorkUnit = QStringLiteral("01234567890123456789");
// The whole reply of an export that worked. A failed one has the same "Status" and "by" with an
// "Error" after them, so comparing the full text is what tells the two apart.
const QString kExportReply = QStringLiteral("{\"Status\":\"Sedang Dicetak!!\",\"by\":\"vtk@lumen\"}");

// Drives the export through request texts, as a caller would, and reads the file it leaves in the
// test's folder. Since exports of the same minute share a file, exported() clears old files and
// repeats its work when the clock passes into another minute.
class SimakTest : public DocumentTest {
protected:
    SimakTest() : DocumentTest(frmSimakBmn::module()) {}

    void SetUp() override
    {
        DocumentTest::SetUp();
        // The inserts have no "on conflict", so a second run would fail on its keys; loadOwnRows()
        // remembers the pointer kRows and runs them for the first test alone.
        ASSERT_NO_THROW(loadOwnRows(kRows));
        setting("KodeSatker", kWorkUnit);
    }

    static void setting(const char *key, const QString &value)
    {
        // Writes one key of the [SimakBMN] section of Setting.ini, so a test can change a setting
        // between two exports.
        SavetoFile::WriteIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("SimakBMN"), QString::fromUtf8(key), value);
    }

    QStringList exportFiles() const
    {
        return QDir(env.folder()).entryList({QStringLiteral("SimakBMN*.txt")}, QDir::Files, QDir::Name);
    }

    void removeExports() const
    {
        // An export adds to a file of the same minute, so one left over would put its lines before
        // the new ones.
        for (const QString &f : exportFiles())
            QFile::remove(QDir(env.folder()).filePath(f));
    }

    // Runs the exports of the ranges within one minute (again when the minute turned meanwhile) and
    // gives the one file's lines; the replies in *replies.
    QStringList exported(const QList<std::pair<const char *, const char *>> &ranges, QStringList *replies = nullptr, QByteArray *bytes = nullptr)
    {
        // Three attempts are ample: an attempt is thrown away just when the minute changes while
        // it runs.
        for (int attempt = 0; attempt < 3; ++attempt) {
            removeExports();
            const QString minute = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm"));
            QStringList answers;
            for (const auto &[from, to] : ranges)
                answers << replyText(QStringLiteral("cetak-simak-txt=1&a=%1&b=%2&c=false").arg(QLatin1String(from), QLatin1String(to)));
            // Two exports at 10:15:59 and 10:16:00 would land in two files. The next attempt
            // removes both and starts over.
            if (QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm")) != minute)
                continue;
            if (replies)
                *replies = answers;
            const QStringList files = exportFiles();
            // No file and an empty file both come back as an empty list; without a file *bytes is
            // left as it was.
            if (files.isEmpty())
                return {};
            EXPECT_EQ(files.size(), 1);
            QFile file(QDir(env.folder()).filePath(files.first()));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray all = file.readAll();
            if (bytes)
                *bytes = all;
            EXPECT_TRUE(all.isEmpty() || all.endsWith("\r\n"));
            // Latin-1 turns each byte into one character, so no byte is lost or merged on the way
            // to the comparison.
            QStringList lines = QString::fromLatin1(all).split(QStringLiteral("\r\n"));
            // The last line ends in CR LF too, so the split leaves an empty piece after it:
            // "a\r\nb\r\n" gives "a", "b" and "". An empty file gives that one piece, and so no
            // lines.
            lines.removeLast();
            return lines;
        }
        ADD_FAILURE() << "the minute kept turning";
        return {};
    }
};

} // namespace

TEST_F(SimakTest, eachBlockWritesItsLinesInTheAccountingApplicationsForm)
{
    QStringList replies;
    QByteArray bytes;
    // One day as both ends takes in that whole day: the receipt at 23:59:30 is listed and the one
    // at the next midnight is not.
    const QStringList lines = exported({{"2031-03-03", "2031-03-03"}}, &replies, &bytes);
    EXPECT_THAT(replies, ElementsAre(kExportReply));
    // Text fields stand between bars with commas between fields, which is why a bar inside a name
    // has to go: "Kabel|LAN", CR, LF, "Cat6" becomes "Kabel LAN  Cat6", one blank for each
    // character replaced.
    const QString unit = QStringLiteral("|01234567890123456789|");
    // The blocks come in a fixed order: received, issued, prescribed. The fourth field joins the
    // unit code, the year, the last five characters of the record number and M or K: TB-3103-00001
    // gives "...203100001M", while the shorter K01 is used whole, "...2031K01K". An asset code is
    // cut to ten characters, 10103010099 to 1010301009. The discount comes off the unit price
    // before multiplying: 1000.5 - 0.5 = 1000, and 2.5 x 1000 = 2500.
    EXPECT_THAT(lines, ElementsAre(
        // Received goods: no asset code, no discount or tax: 1500 x 3.
        unit + ",|Map Plastik|,|2031|,|01234567890123456789203100001M|,03-03-2031 08:00:00,03-03-2031 08:00:00,||,|259001|,3,|Rim|,|CV Sumber Makmur|,|TB-3103-00001|,|M02|,1500,4500,|1|",
        // 23:59:30 of the last day is in the range.
        unit + ",|Map Plastik|,|2031|,|01234567890123456789203100004M|,03-03-2031 23:59:30,03-03-2031 23:59:30,||,|259001|,1,|Rim|,|CV Sumber Makmur|,|TB-3103-00004|,|M02|,10,10,|1|",
        // Issued goods: a three-character record number, a fraction, a bar and a line break in the name.
        unit + ",|Kabel LAN  Cat6|,|2031|,|012345678901234567892031K01K|,03-03-2031 09:00:00,03-03-2031 09:00:00,|1010301009|,|259002|,2.5,|Rim|,|TVMQPL|,|TVMQPL|,|K01|,1000,2500,|1|",
        // A prescribed item without price leaves both amounts empty.
        unit + ",|Obat Program|,|2031|,|012345678901234567892031RX1K|,03-03-2031 10:05:06,03-03-2031 10:05:06,|1010302002|,|259003|,4,|Tablet|,|TVMQPL|,|TVMQPL|,|K01|,,,|1|"));
    // The line break in the name did not break its line.
    EXPECT_EQ(bytes.count('\n'), 4);
    // With four line feeds in all and four CR LF pairs, no line feed stands alone.
    EXPECT_EQ(bytes.count("\r\n"), 4);
}

TEST_F(SimakTest, anEmptyBlockLeavesTheOthersWritten)
{
    struct Case {
        const char *day;
        QStringList kinds; // field 13 of each line
    };
    const Case cases[] = {
        {"2031-03-04", {"|M02|", "|K01|"}},  // the midnight receipt and an issue; no prescription
        {"2031-03-05", {"|M02|", "|K01|"}},  // a receipt and a prescription; no issue
        {"2031-03-06", {"|M02|", "|K01|"}},  // a receipt and an issue
        {"2031-03-10", {}},                  // nothing at all: an empty file
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day);
        QStringList kinds;
        // Splitting at commas works because none of these rows has a comma in a name, and
        // fractions are written with a point. A line with too few fields gives an empty kind,
        // which fails the comparison.
        for (const QString &line : exported({{c.day, c.day}}))
            kinds << line.split(QLatin1Char(',')).value(12);
        // Comparing whole lists checks the number of lines and the order of the blocks as well as
        // the kinds.
        EXPECT_EQ(kinds, c.kinds);
    }
    // The receipt at the next day's midnight belongs to that day.
    const QStringList next = exported({{"2031-03-04", "2031-03-04"}});
    // Stops the test here when the file is empty, since first() needs an element.
    ASSERT_FALSE(next.isEmpty());
    EXPECT_THAT(next.first().toStdString(), HasSubstr("04-03-2031 00:00:00"));
}

TEST_F(SimakTest, aSecondExportWithinTheMinuteAddsItsLinesAfterTheFirst)
{
    // The later day is exported first, so the expected order can come from appending alone and not
    // from sorting by date.
    const QStringList lines = exported({{"2031-03-06", "2031-03-06"}, {"2031-03-05", "2031-03-05"}});
    // Two lines from each day: 0 and 1 are those of 6 March, 2 and 3 those of 5 March. The receipt
    // leads each pair, so 0 and 2 tell the exports apart.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_THAT(lines.at(0).toStdString(), HasSubstr("TB-3106-00009"));
    EXPECT_THAT(lines.at(2).toStdString(), HasSubstr("TB-3105-00007"));
}

TEST_F(SimakTest, theFiscalYearIsTheSettingsOrTheFirstDaysYear)
{
    // Before TahunAnggaran is set here, the year comes from the range's first day. It shows twice
    // on a line: as a field of its own and after the unit code in the record field.
    EXPECT_THAT(exported({{"2031-03-06", "2031-03-06"}}).value(0).toStdString(), HasSubstr(",|2031|,|012345678901234567892031"));
    setting("TahunAnggaran", QStringLiteral("2018"));
    setting("KodeRekanan", QStringLiteral("RSUDSS"));
    const QStringList lines = exported({{"2031-03-06", "2031-03-06"}});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_THAT(lines.at(0).toStdString(), HasSubstr(",|2018|,|012345678901234567892018"));
    // KodeRekanan fills both partner fields of an issued line, next to its kind K01. The received
    // line above takes its partner from the receipt, so it is not checked for this code.
    EXPECT_THAT(lines.at(1).toStdString(), HasSubstr(",|RSUDSS|,|RSUDSS|,|K01|,"));
}

TEST_F(SimakTest, aFailedExportWritesNothingAndLeavesAnEarlierFileAsItWas)
{
    struct Case {
        const char *why;
        std::function<void()> arrange;
        const char *from, *to;
        // Kept apart from arrange() because the limit has to end before the file is read back,
        // while a changed setting may stay until the next round.
        bool diskFull = false; // the disk is full before a new copy of the file is whole
    };
    const Case cases[] = {
        {"a full disk", [] {}, "2031-03-05", "2031-03-05", true},
        {"a first day that is no date", [] {}, "2031-02-30", "2031-03-06"},
        {"a last day that is no date", [] {}, "2031-03-06", "besok"},
        {"a range that ends before it starts", [] {}, "2031-03-06", "2031-03-05"},
        {"a work-unit code that is not 20 characters", [] { setting("KodeSatker", QStringLiteral("0123")); }, "2031-03-06", "2031-03-06"},
        {"a fiscal year that is not four digits", [] { setting("TahunAnggaran", QStringLiteral("20x8")); }, "2031-03-06", "2031-03-06"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Both settings are written again in each round, since the case before may have spoiled
        // one of them.
        setting("KodeSatker", kWorkUnit);
        setting("TahunAnggaran", QString());
        QByteArray before;
        // A good export first, so that each failure has an earlier file of the same minute that it
        // could damage; its bytes are the measure below.
        const QStringList first = exported({{"2031-03-06", "2031-03-06"}}, nullptr, &before);
        ASSERT_EQ(first.size(), 2);
        c.arrange();
        QString reply;
        {
            // The optional holds a limit in the full-disk case alone, and the block ends it as
            // soon as the reply is in.
            std::optional<FileSizeLimit> full;
            // The new file would hold the earlier bytes plus the lines of 5 March. Half the
            // earlier size is too little even for the first part, so writing stops partway.
            if (c.diskFull)
                full.emplace(rlim_t(before.size() / 2));
            reply = replyText(QStringLiteral("cetak-simak-txt=1&a=%1&b=%2&c=false").arg(QLatin1String(c.from), QLatin1String(c.to)));
        }
        // The text ends at "Error": so that the check holds whatever message follows.
        EXPECT_THAT(reply.toStdString(), HasSubstr("\"Status\":\"Sedang Dicetak!!\",\"by\":\"vtk@lumen\",\"Error\":"));
        const QStringList files = exportFiles();
        ASSERT_EQ(files.size(), 1) << "the minute turned";
        QFile file(QDir(env.folder()).filePath(files.first()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        // Looks for a half-written copy under a dotted name. Such names count as hidden, so
        // exportFiles() would not show one.
        EXPECT_TRUE(QDir(env.folder()).entryList({QStringLiteral(".SimakBMN*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(SimakTest, aLinkAtTheFilesNameIsReplacedAndWhatItPointsToIsNeitherReadNorWritten)
{
    // Beside the test's folder and not in it, so removeExports() does not reach it and the test
    // removes it itself.
    const QString outside = env.folder() + QStringLiteral("-outside");
    {
        QFile target(outside);
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write("root:x:0:0:root:/root:/bin/sh\n");
    }
    // Repeats for the minute as exported() does, but cannot use it: the link has to be laid after
    // the old files are removed and before the export runs.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // On a repeat this removes the link, not the file it points to.
        removeExports();
        const QString minute = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm"));
        // The link must bear the very name the export will choose. If the minute turns between
        // here and the reply, the names differ and the attempt is dropped.
        const QString name = QDir(env.folder()).filePath(simak::fileName(QDateTime::currentDateTime()));
        ASSERT_TRUE(QFile::link(outside, name));
        const QString reply = replyText(QStringLiteral("cetak-simak-txt=1&a=2031-03-06&b=2031-03-06&c=false"));
        if (QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmm")) != minute)
            continue;
        EXPECT_EQ(reply, kExportReply);
        // The name now belongs to a plain file: the link was replaced, not followed.
        EXPECT_FALSE(QFileInfo(name).isSymLink());
        const QByteArray written = readFile(name);
        // Two lines are what 6 March gives by itself. More would mean that content reached through
        // the link was taken for an earlier export and carried over.
        EXPECT_EQ(written.count("\r\n"), 2) << written.constData();
        EXPECT_FALSE(written.contains("root:"));
        EXPECT_EQ(readFile(outside), QByteArray("root:x:0:0:root:/root:/bin/sh\n"));
        QFile::remove(outside);
        return;
    }
    QFile::remove(outside);
    ADD_FAILURE() << "the minute kept turning";
}

TEST_F(SimakTest, theDispatcherCallsTheExportOnlyWithItsThreeValues)
{
    // Cleared first, so that a file found at the end could come only from the requests below.
    removeExports();
    EXPECT_EQ(replyText(QStringLiteral("cek-konek")), QStringLiteral("{\"Status\":\"Ok!!\"}"));
    // The key is spelled with a capital C here and gets the general error, without the "by" of the
    // export's replies.
    EXPECT_EQ(replyText(QStringLiteral("Cetak-simak-txt=1&a=2031-03-06&b=2031-03-06&c=x")), QStringLiteral("{\"Status\":\"Error\"}"));
    // The value c is left out. The text checked here opens both the good and the failed reply, so
    // it is the missing file below that shows nothing was exported.
    EXPECT_THAT(replyText(QStringLiteral("cetak-simak-txt=1&a=2031-03-06&b=2031-03-06")).toStdString(),
                HasSubstr("\"Status\":\"Sedang Dicetak!!\",\"by\":\"vtk@lumen\""));
    EXPECT_TRUE(exportFiles().isEmpty());
}

TEST(SimakLine, numbersArePlainUnderAnyLocale)
{
    // A default-made QLocale is a copy of the current default, kept to be put back at the end.
    const QLocale saved;
    // Indonesian writes 1234567.125 as 1.234.567,125. In the export file that comma would start a
    // new field, so numberText() must not follow the default locale.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    EXPECT_EQ(simak::numberText(QStringLiteral("1500.00")).toStdString(), "1500");
    EXPECT_EQ(simak::numberText(QStringLiteral("2.50")).toStdString(), "2.5");
    EXPECT_EQ(simak::numberText(QStringLiteral("1234567.125")).toStdString(), "1234567.125");
    EXPECT_EQ(simak::numberText(QStringLiteral("0.00")).toStdString(), "0");
    // A null gives empty text and not "0", in line with the empty amounts of the prescribed item
    // without price.
    EXPECT_TRUE(simak::numberText(QVariant()).isEmpty());
    // The default locale belongs to the whole process, so later tests would run under the
    // Indonesian one.
    QLocale::setDefault(saved);
}

// Uses the same module as SimakTest but neither its rows nor its settings; the test inserts what
// it needs.
class LabelTest : public DocumentTest {
protected:
    LabelTest() : DocumentTest(frmSimakBmn::module()) {}
};

TEST_F(LabelTest, twoCopiesOfATwoItemPrescriptionAreFourJobsInOrder)
{
    // Sent without bound values, so the three inserts go as one batch. "on conflict do nothing"
    // lets them run again on a database that already has the rows.
    TestDatabase::instance().exec(QStringLiteral(
        "insert into produk_m (id, kdprofile, namaproduk, objectdetailjenisprodukfk, keterangan) "
        "values (259101, 21, 'Sirup ^FO0,0^FDX~JA', 474, null) on conflict (id) do nothing;"
        "insert into strukresep_t (norec, noresep, tglresep) values ('25t-sr-label', 'R3', '2031-03-03 10:00') on conflict (norec) do nothing;"
        "insert into pelayananpasien_t (norec, noregistrasifk, produkfk, jumlah, strukresepfk, aturanpakai) values "
        "('25t-pp-l1', '25sb-apd-1', 250003, 1, '25t-sr-label', '3 x 1'), ('25t-pp-l2', '25sb-apd-1', 259101, 1, '25t-sr-label', null), "
        "('25t-pp-l3', '25sb-apd-1', 250004, 1, '25t-sr-label', '1 x 1') on conflict (norec) do nothing;"));
    Koneksi::OpenConnection();
    frmSimakBmn::CetakEtiketZpl(QStringLiteral("25t-sr-label"), 2);
    Koneksi::CloseConnection();
    const QList<printing::RecordedJob> &jobs = env.printer().jobs();
    // Three items in two copies each: 3 x 2 = 6 jobs, one label to a job.
    ASSERT_EQ(jobs.size(), 6);
    // "^" and "~" open commands in ZPL, so a name holding them could steer the printer. Each
    // becomes a blank, and the name is put in capitals: "Sirup ^FO0,0^FDX~JA" prints as "SIRUP
    // FO0,0 FDX JA".
    const QStringList drugs = {QStringLiteral("OBAT ANTI TUBERKULOSIS FDC"), QStringLiteral("SIRUP  FO0,0 FDX JA"), QStringLiteral("VITAMIN B6 10 MG")};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QByteArray bytes = jobs.at(i).bytes;
        EXPECT_TRUE(jobs.at(i).raw);
        EXPECT_EQ(jobs.at(i).printerName, printerOf(QStringLiteral("CetakLabelEtiket")));
        const QList<QByteArray> lines = bytes.split('\n');
        // The split at LF leaves the CR on each line, hence the "\r" in the texts below, and an
        // empty sixteenth piece after the last line.
        ASSERT_EQ(lines.size(), 16); // fifteen lines, each ended by CR LF
        EXPECT_EQ(lines.at(0), "^XA\r");
        EXPECT_EQ(lines.at(1), "^CI28\r");
        EXPECT_EQ(lines.at(5), "^FO10,90^FDNo Resep :R3 Tgl Resep :03-MAR-2031^FS\r");
        EXPECT_EQ(lines.at(7), "^FO70,120^FB400,3,0,C,0^FDAHMAD FAUZI/12-APR-1980^FS\r");
        // The copies of an item follow each other: i / 2 is 0 for jobs 0 and 1, 1 for jobs 2 and
        // 3, and 2 for jobs 4 and 5.
        EXPECT_EQ(lines.at(11), "^FO10,230^FB250,3,0,C,0^FD" + drugs.at(i / 2).toUtf8() + "^FS\r");
        EXPECT_EQ(lines.at(14), "^XZ\r");
    }
    // No copies, no labels.
    env.printer().clear();
    Koneksi::OpenConnection();
    frmSimakBmn::CetakEtiketZpl(QStringLiteral("25t-sr-label"), 0);
    Koneksi::CloseConnection();
    EXPECT_FALSE(env.printer().hasJobs());
}

} // namespace tallyhost::test
