// The radiology archive's order and result files, asked for over the bridging dispatcher: their bytes
// against lines written out here by hand, the names and folders refused, and the writes that leave
// nothing half done.
#include "bridgetest.h"

#include "bridge/bridging/archive.h"
#include "bridge/bridging/frmbridging.h"
#include "core/savetofile.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::HasSubstr;

// Orders and results of this file: a patient whose name holds a "|", a line break and characters
// inside and outside Windows-1252, one without a birth date or sex; orders of three examinations,
// of ten, with a short order number, without one, and with numbers that cannot name a file.
constexpr auto kRows = R"sql(
insert into produk_m (id, kdprofile, namaproduk, objectdetailjenisprodukfk) values
    (209001, 21, 'Foto Thorax PA', 200001), (209002, 21, 'CT Kepala Tanpa Kontras', 200003);
insert into pasien_m (id, kdprofile, nocm, namapasien, tgllahir, objectjeniskelaminfk) values
    (209001, 21, '20092001', E'Ren\u00e9|Ay\u015fe\nPutri \u20ac', '1980-04-12', 2),
    (209002, 21, '20092002', 'Budi', null, null);
insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk) values
    ('20t-pd-1', 21, '2092000001', '2026-12-14 07:00:00', 209001),
    ('20t-pd-2', 21, '2092000002', '2026-12-14 07:30:00', 209002);
insert into strukorder_t (norec, noorder, noregistrasifk, objectpegawaiorderfk, objectruangantujuanfk) values
    ('20t-so-1', 'RAD2612149007', '20t-pd-1', 1, 200001),
    ('20t-so-2', 'R24-7', '20t-pd-2', null, null),
    ('20t-so-3', null, '20t-pd-1', 1, 200001),
    ('20t-so-4', 'RAD2612149010', '20t-pd-1', 1, 200001),
    ('20t-so-5', 'RAD/24/001', '20t-pd-1', 1, 200001),
    ('20t-so-6', '.hidden', '20t-pd-1', 1, 200001);
insert into orderpelayanan_t (norec, strukorderfk, objectprodukfk, tglpelayanan) values
    ('20t-op-1c', '20t-so-1', 209001, '2026-12-14 14:07:00'),
    ('20t-op-1a', '20t-so-1', 209001, '2026-12-14 14:05:09'),
    ('20t-op-1b', '20t-so-1', 209002, '2026-12-14 14:06:00'),
    ('20t-op-2', '20t-so-2', 209002, '2026-12-14 08:00:00'),
    ('20t-op-3', '20t-so-3', 209001, '2026-12-14 09:00:00'),
    ('20t-op-5', '20t-so-5', 209001, '2026-12-14 09:00:00'),
    ('20t-op-6', '20t-so-6', 209001, '2026-12-14 09:00:00');
insert into orderpelayanan_t (norec, strukorderfk, objectprodukfk, tglpelayanan)
    select '20t-op-4-' || n, '20t-so-4', 209001, timestamp '2026-12-14 10:00:00' + n * interval '1 minute'
    from generate_series(1, 10) n;
-- Two service rows of the first examination's product: they must not add an examination.
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk) values ('20t-apd-1', '20t-pd-1', 200001);
insert into pelayananpasien_t (norec, kdprofile, noregistrasifk, produkfk, tglpelayanan, strukorderfk) values
    ('20t-pp-o1', 21, '20t-apd-1', 209001, '2026-12-14 14:10:00', '20t-so-1'),
    ('20t-pp-o2', 21, '20t-apd-1', 209001, '2026-12-14 14:20:00', '20t-so-1'),
    ('20t-pp-r1', 21, '20t-apd-1', 209001, '2026-12-14 14:30:00', null),
    ('20t-pp-r2', 21, '20t-apd-1', 209002, '2026-12-14 14:40:00', null);
-- The newer result is stored first: the older one is handed over first, the newer one stays.
insert into hasilradiologi_t (norec, noregristrasifk, pelayananpasienfk, pegawaifk, tanggal, keterangan) values
    ('20t-hr-1b', '20t-pd-1', '20t-pp-r1', 200001, '2026-12-15 08:00:00', E'Revisi: paru|jantung bersih.\r\nKesan: normal'),
    ('20t-hr-1a', '20t-pd-1', '20t-pp-r1', 200001, '2026-12-14 14:05:09', E'Kesan: normal|baik\r\nSaran: kontrol\tulang'),
    ('20t-hr-2', '20t-pd-1', '20t-pp-r2', 200001, null, 'Tanpa waktu');
)sql";

// The name of the test's patient in the code page: "é" and "€" have bytes, "ş" has none.
const QByteArray kName("Ren\xE9/Ay?e~Putri \x80");

// A run of empty fields' separators.
QByteArray bars(int n)
{
    // Between two values, n bars stand for n - 1 empty fields. After field 32, bars(10) leads to
    // field 42, and after field 47, bars(12) runs to the end of field 59.
    return QByteArray(n, '|');
}

// Runs the bridging module against a folder that plays the mounted share. The helpers read the two
// places a file passes through, the drive root and the archive folder, so a test can compare them
// and look for leftovers.
class ArchiveTest : public BridgeTest {
protected:
    ArchiveTest() : BridgeTest(bridge::frmBridging::module()) {}

    void SetUp() override
    {
        BridgeTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test reports missing
        // files when in truth its rows did not load.
        ASSERT_NO_THROW(loadOnce(kRows));
        useFolders(QStringLiteral("pacs"));
    }

    // The share \\PACS01 mounted on a folder of this name, with its order and result folders, and the
    // site's UID root.
    void useFolders(const QString &name)
    {
        // The member changes with each call, and orders() and results() follow it. A test can
        // therefore move to fresh folders halfway through.
        mount = QDir(env.folder()).filePath(name);
        ASSERT_TRUE(QDir().mkpath(mount + QStringLiteral("/worklist/order")));
        ASSERT_TRUE(QDir().mkpath(mount + QStringLiteral("/worklist/result")));
        setBridging(QStringLiteral("Share1"), QStringLiteral("\\\\PACS01"));
        setBridging(QStringLiteral("Mount1"), mount);
        // The closing full stop is needed because the examination number is put straight behind
        // the root: 1.2.360.99. and 26121490071 give 1.2.360.99.26121490071.
        setBridging(QStringLiteral("StudyUidPrefix"), QStringLiteral("1.2.360.99."));
    }

    static void setBridging(const QString &key, const QString &value)
    {
        // Writes to the settings file and not to a member, so a changed value stays until it is
        // written again; useFolders does that for the three keys the tests alter.
        SavetoFile::WriteIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("Bridging"), key, value);
    }

    QString orders() const { return mount + QStringLiteral("/worklist/order"); }
    QString results() const { return mount + QStringLiteral("/worklist/result"); }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // The marker keeps a missing file apart from an empty one, which would read as no bytes at
        // all.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // The file as staged in the drive root, and the same bytes in the archive folder.
    QByteArray handedOver(const QString &folder, const QString &name) const
    {
        const QByteArray staged = read(QDir(paths::driveRoot()).filePath(name));
        // If the file is missing in both places, the two reads are equal and this check passes.
        // Callers must therefore also check the returned bytes, as they do with a whole line, its
        // beginning or its number of bars.
        EXPECT_EQ(read(QDir(folder).filePath(name)), staged) << name.toStdString();
        return staged;
    }
    // Every file of a folder, hidden ones too.
    static QStringList filesIn(const QString &folder)
    {
        // Folders are listed too, so a folder standing in a file's place or a hidden temporary
        // shows up in the comparison.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
    }
    // The archive files of the drive root (staging copies and temporaries).
    static QStringList staged()
    {
        // The patterns have a star on both sides, so temporaries that put something before or
        // after the archive name are found as well.
        return QDir(paths::driveRoot()).entryList({QStringLiteral("*ORD*"), QStringLiteral("*RES*")},
                                                  QDir::Files | QDir::Hidden | QDir::System);
    }

    // This answer says that the request ran through, not that a file was written: an order without
    // lines gets it too. Failures answer with an empty body.
    const std::string handedOverReply = "{\"Status\":\"Sedang Dicetak!!\",\"by\":\"mo@lumen\"}";
    QString mount;
};

} // namespace

// The rows are stored in the order c, a, b, so the numbering has to come from the service times
// 14:05:09, 14:06 and 14:07. The number is the last ten characters of the order number plus the
// position: RAD2612149007 gives 2612149007, and the first examination 26121490071.
TEST_F(ArchiveTest, anOrderOfThreeExaminationsGivesThreeFilesInTheOrderOfTheirServiceTimes)
{
    EXPECT_EQ(reply(QStringLiteral("cetak-pacs-order=1&a=order&b=20t-so-1&c=")), handedOverReply);
    // Fields 1, 2, 6 to 9, 11, 12, 14, 17 to 19, 23, 26, 27, 31, 32, 42, 43, 46, 47 of 59.
    EXPECT_EQ(handedOver(orders(), QStringLiteral("ORD26121490071.txt")),
              "26121490071|20261214140509|ANY|||CR|20261214140509|CR|CR||209001|Foto Thorax PA||120|||209001|Foto Thorax PA|"
              "Foto Thorax PA||||1.2.360.99.26121490071|||26121490071|1||||dr. Andi Wijaya, Sp.PD|Instalasi Radiologi"
              + bars(10) + kName + "|20092001|||19800412|P" + bars(12) + "\r\n");
    // A product whose kind has no external name is a "DX" examination.
    EXPECT_EQ(handedOver(orders(), QStringLiteral("ORD26121490072.txt")),
              "26121490072|20261214140600|ANY|||DX|20261214140600|DX|DX||209002|CT Kepala Tanpa Kontras||120|||209002|"
              "CT Kepala Tanpa Kontras|CT Kepala Tanpa Kontras||||1.2.360.99.26121490072|||26121490072|1||||"
              "dr. Andi Wijaya, Sp.PD|Instalasi Radiologi"
              + bars(10) + kName + "|20092001|||19800412|P" + bars(12) + "\r\n");
    EXPECT_THAT(handedOver(orders(), QStringLiteral("ORD26121490073.txt")).toStdString(),
                ::testing::StartsWith("26121490073|20261214140700|ANY|"));
    // Two service rows of one product add no examination.
    EXPECT_EQ(filesIn(orders()), QStringList({"ORD26121490071.txt", "ORD26121490072.txt", "ORD26121490073.txt"}));
    // 59 fields need 58 separators. The patient's name holds a bar itself, so the count is right
    // only if that bar was replaced.
    EXPECT_EQ(read(orders() + QStringLiteral("/ORD26121490071.txt")).count('|'), 58);
}

TEST_F(ArchiveTest, examinationNumbersFollowTheOrderNumberWhateverItsLength)
{
    // The line is given for the first case alone; the others are checked by file name and number
    // of bars.
    struct Case {
        const char *order, *file;
        QByteArray line; // the whole line when given
    };
    const Case cases[] = {
        // Shorter than ten characters: the whole order number. No doctor, room, birth date or sex:
        // their fields stay empty.
        {"20t-so-2", "ORDR24-71.txt",
         "R24-71|20261214080000|ANY|||DX|20261214080000|DX|DX||209002|CT Kepala Tanpa Kontras||120|||209002|"
         "CT Kepala Tanpa Kontras|CT Kepala Tanpa Kontras||||1.2.360.99.R24-71|||R24-71"
         + bars(16) + "Budi|20092002" + bars(16) + "\r\n"},
        // No order number: the position alone.
        {"20t-so-3", "ORD1.txt", {}},
        // The tenth examination ends in 10.
        {"20t-so-4", "ORD261214901010.txt", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        EXPECT_EQ(reply(QStringLiteral("cetak-pacs-order=1&a=order&b=%1&c=").arg(QLatin1String(c.order))), handedOverReply);
        const QByteArray bytes = handedOver(orders(), QString::fromLatin1(c.file));
        EXPECT_EQ(bytes.count('|'), 58);
        if (!c.line.isEmpty()) {
            EXPECT_EQ(bytes, c.line);
        }
    }
    // The pattern matches the ten files of 20t-so-4 and neither ORDR24-71.txt nor ORD1.txt. A
    // tenth file that overwrote the first would leave nine.
    EXPECT_EQ(filesIn(orders()).filter(QStringLiteral("ORD26121490")).size(), 10);
}

TEST_F(ArchiveTest, aResultFileHoldsTheNewestResultUnderTheLastElevenCharactersOfTheNumber)
{
    // The number sent has sixteen characters, and the last eleven of XYZW261214009912 are
    // 61214009912. They name the file and fill fields 1 and 4. The parameters a and d leave no
    // trace in the file.
    EXPECT_EQ(reply(QStringLiteral("cetak-pacs-report=1&a=x&b=20t-pp-r1&c=XYZW261214009912&d=ignored")), handedOverReply);
    // The older result was handed over first; the newer one replaced it.
    EXPECT_EQ(handedOver(results(), QStringLiteral("RES61214009912.txt")),
              "61214009912|20261215080000|ANY|61214009912|20092001|240|||||209001|||||200001|dr. Rina Kusuma, Sp.Rad|"
              "20261215080000|||||Revisi: paru/jantung bersih.~Kesan: normal|\r\n");
    EXPECT_EQ(filesIn(results()), QStringList{"RES61214009912.txt"});
    // A result line has 24 fields, hence 23 bars, with the bar in the text already turned into a
    // slash.
    EXPECT_EQ(read(results() + QStringLiteral("/RES61214009912.txt")).count('|'), 23);
}

// Calls the line builder with a row set made by hand, without database or files. A carriage return
// with its line feed becomes one mark, and either of them alone becomes one too, so the line feed
// at the end of the text leaves a closing "~". The tab becomes a blank.
TEST_F(ArchiveTest, aValueKeepsItsLinesAsLineMarksItsBarsAsSlashesAndItsOtherControlsAsBlanks)
{
    const RowSet rows({"tanggal", "pegawaifk", "keterangan", "nocm", "namapasien", "produkfk", "namadokter"},
                      {{QDateTime(QDate(2026, 12, 14), QTime(14, 5, 9)), 200001,
                        QStringLiteral("Kesan: normal|baik\r\nSaran: kontrol\tulang\rakhir\n"), QStringLiteral("20092001"),
                        QStringLiteral("x"), 209001, QStringLiteral("dr. \u015e\u00e9")}});
    EXPECT_EQ(bridge::archive::line(bridge::archive::resultLayout(), rows, 0, {QStringLiteral("R2612-01"), {}}),
              "R2612-01|20261214140509|ANY|R2612-01|20092001|240|||||209001|||||200001|dr. ?\xE9|20261214140509|||||"
              "Kesan: normal/baik~Saran: kontrol ulang~akhir~|\r\n");
}

TEST_F(ArchiveTest, theCodePageHoldsWhatItCanAndAQuestionMarkForTheRest)
{
    // Latin-1 letters keep their code as the byte, while the euro sign, curly quotes and the like
    // move into 80 to 9F. The emoji takes two UTF-16 units but must give a single question mark.
    // U+0081 has no character in Windows-1252 and is not passed through as a byte.
    struct Case {
        const char16_t *text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {u"abc 123", "abc 123"},
        {u"\u00e9\u00fc\u00df\u00ff\u00a0", "\xE9\xFC\xDF\xFF\xA0"},
        {u"\u20ac\u201c\u201d\u2013\u0160\u0178", "\x80\x93\x94\x96\x8A\x9F"},
        {u"\u015f\u4e2d\U0001F600", "???"},
        {u"\u0081", "?"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bridge::archive::toWindows1252(QString::fromUtf16(c.text)), c.bytes) << c.bytes.toStdString();
}

TEST_F(ArchiveTest, whatCannotNameAFileOrFindItsFolderWritesNothingAndAnswersAnEmptyBody)
{
    // One row per reason to refuse. Since the replies are all empty, the log text is what tells
    // the reasons apart and shows that the request stopped where the row says.
    struct Case {
        const char *what;
        QString query;
        // Runs after the case has got its own folders and is left empty where the request alone is
        // enough. The lambdas call orders() when they run, so they work on the current case's
        // folder and not on the one in use when the table was built.
        std::function<void()> arrange = {};
        const char *logged;
    };
    const QString report = QStringLiteral("cetak-pacs-report=1&a=x&b=20t-pp-r1&c=");
    const QString order = QStringLiteral("cetak-pacs-order=1&a=order&b=20t-so-1&c=");
    // Characters with a meaning in the request, such as the bar and the question mark, are sent
    // percent-coded, so %5C reaches the check as a backslash and %00 as NUL.
    const Case cases[] = {
        {"a slash", report + QStringLiteral("R2612/01"), {}, "the result number cannot name a file"},
        {"a backslash", report + QStringLiteral("R2612%5C01"), {}, "the result number cannot name a file"},
        {"a colon", report + QStringLiteral("C:R2612"), {}, "the result number cannot name a file"},
        {"two dots", report + QStringLiteral("R2612..01"), {}, "the result number cannot name a file"},
        {"a leading dot", report + QStringLiteral(".R2612"), {}, "the result number cannot name a file"},
        {"NUL", report + QStringLiteral("R2612%0001"), {}, "the result number cannot name a file"},
        {"<", report + QStringLiteral("R2612%3C01"), {}, "the result number cannot name a file"},
        {">", report + QStringLiteral("R2612%3E01"), {}, "the result number cannot name a file"},
        {"|", report + QStringLiteral("R2612%7C01"), {}, "the result number cannot name a file"},
        {"?", report + QStringLiteral("R2612%3F01"), {}, "the result number cannot name a file"},
        {"*", report + QStringLiteral("R2612*01"), {}, "the result number cannot name a file"},
        {"a slash in the order number", QStringLiteral("cetak-pacs-order=1&a=order&b=20t-so-5&c="), {},
         "the order number cannot name a file"},
        {"a leading dot in the order number", QStringLiteral("cetak-pacs-order=1&a=order&b=20t-so-6&c="), {},
         "the order number cannot name a file"},
        {"a folder on no share", order, [] { setBridging(QStringLiteral("Share1"), QStringLiteral("\\\\PACS02")); },
         "lies on no share of section [Bridging]"},
        {"a missing folder", order, [this] { QDir(orders()).removeRecursively(); },
         "is no existing folder"},
        {"a file in the folder's place", order,
         [this] {
             // The folder must go first, as a file cannot be created under the name of an existing
             // folder. The path then exists but is no folder.
             QDir(orders()).removeRecursively();
             QFile f(orders());
             f.open(QIODevice::WriteOnly);
         },
         "is no existing folder"},
        {"a link leading out of the share", order,
         [this] {
             // The link keeps the path inside the share by its letters, while its target lies
             // beside the mount folder. Comparing path texts alone would let it through.
             QDir(orders()).removeRecursively();
             QDir().mkpath(env.folder() + QStringLiteral("/elsewhere"));
             QFile::link(env.folder() + QStringLiteral("/elsewhere"), orders());
         },
         "leads out of its share"},
        {"a share without a mount point", order, [] { setBridging(QStringLiteral("Mount1"), QString()); },
         "has no absolute Mount1"},
        {"no UID root", order, [] { setBridging(QStringLiteral("StudyUidPrefix"), QString()); },
         "StudyUidPrefix of section [Bridging] in the program folder's Setting.ini is not set"},
        {"a UID root without its full stop", order, [] { setBridging(QStringLiteral("StudyUidPrefix"), QStringLiteral("1.2.360")); },
         "StudyUidPrefix of section [Bridging] must be digits and full stops"},
        {"a UID root with letters", order, [] { setBridging(QStringLiteral("StudyUidPrefix"), QStringLiteral("1.2.x.")); },
         "StudyUidPrefix of section [Bridging] must be digits and full stops"},
        {"kind Order", QStringLiteral("cetak-pacs-order=1&a=Order&b=20t-so-1&c="), {}, "must name the kind"},
        {"a result without its time", QStringLiteral("cetak-pacs-report=1&a=x&b=20t-pp-r2&c=R2612-02"), {},
         "needs tanggal, which is empty"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // New folders are needed because some cases remove or replace the order folder. The call
        // also writes the share, mount point and UID root back; without that, one case's broken
        // setting would stop the following ones for the wrong reason.
        useFolders(QStringLiteral("pacs%1").arg(++n));
        if (c.arrange)
            c.arrange();
        // Several rows expect the same message, so the search starts at the log's present end.
        // Otherwise the text of an earlier case would satisfy a later one.
        const qsizetype logged = env.log().size();
        EXPECT_EQ(reply(c.query), "");
        EXPECT_TRUE(staged().isEmpty()) << staged().join(u' ').toStdString();
        EXPECT_TRUE(filesIn(results()).isEmpty());
        // Some cases leave the order folder missing, turned into a file or replaced by a link, and
        // then there is no folder of the share to look into.
        if (QFileInfo(orders()).isDir() && !QFileInfo(orders()).isSymLink()) {
            EXPECT_TRUE(filesIn(orders()).isEmpty());
        }
        EXPECT_THAT(env.log().mid(logged).toStdString(), HasSubstr(c.logged));
    }
}

// Setting 1223 names the order folder and 1224 the result folder. With both gone the message names
// the pair, and its "settings" keeps it from matching the single "site setting 1223" or "site
// setting 1224" of the other cases.
TEST_F(ArchiveTest, withoutTheSiteFoldersNothingIsWrittenAndTheReplyIsEmpty)
{
    TestDatabase &db = TestDatabase::instance();
    struct Case {
        const char *what, *removed, *query, *logged;
    };
    const Case cases[] = {
        {"no rows", "1223, 1224", "cetak-pacs-order=1&a=order&b=20t-so-1&c=", "site settings 1223 and 1224"},
        // A missing row no longer means the working folder.
        {"no result folder", "1224", "cetak-pacs-report=1&a=x&b=20t-pp-r1&c=R2612-03", "site setting 1224"},
        {"no order folder", "1223", "cetak-pacs-order=1&a=order&b=20t-so-1&c=", "site setting 1223"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The rows are set aside in a temporary table before they are deleted, which restores them
        // just as they were without the test knowing their contents.
        db.exec(QStringLiteral("create temporary table kept as select * from settingdatafixed_m where id in (%1);"
                               "delete from settingdatafixed_m where id in (%1)").arg(QLatin1String(c.removed)));
        const qsizetype logged = env.log().size();
        const std::string answer = reply(QString::fromLatin1(c.query));
        // Restored before the checks, so the settings are back whatever those find. The table has
        // to be dropped because the next case creates it again under the same name.
        db.exec(QStringLiteral("insert into settingdatafixed_m select * from kept; drop table kept"));
        EXPECT_EQ(answer, "");
        EXPECT_TRUE(staged().isEmpty());
        EXPECT_TRUE(filesIn(orders()).isEmpty());
        EXPECT_TRUE(filesIn(results()).isEmpty());
        EXPECT_THAT(env.log().mid(logged).toStdString(), HasSubstr(c.logged));
    }
}

TEST_F(ArchiveTest, aFailedCopyLeavesNoHalfFileAndAnEarlierFileAsItWas)
{
    // A folder of the file's name stands in the way of the archive copy.
    ASSERT_TRUE(QDir().mkpath(results() + QStringLiteral("/RESR2612-04.txt")));
    // An earlier file with other content lies under the name the first examination will take, so
    // that the replacement further down can be told from a file left alone or appended to.
    QFile old(orders() + QStringLiteral("/ORD26121490071.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an earlier hand-over\r\n");
    old.close();

    EXPECT_EQ(reply(QStringLiteral("cetak-pacs-report=1&a=x&b=20t-pp-r1&c=R2612-04")), "");
    // The folder in the way is the only entry, so neither a partial copy nor a temporary stayed
    // beside it.
    EXPECT_EQ(filesIn(results()), QStringList{"RESR2612-04.txt"});
    EXPECT_TRUE(QFileInfo(results() + QStringLiteral("/RESR2612-04.txt")).isDir());
    EXPECT_THAT(env.log().toStdString(), HasSubstr("an archive file cannot take its name in its folder"));

    // An existing archive file is replaced whole.
    EXPECT_EQ(reply(QStringLiteral("cetak-pacs-order=1&a=order&b=20t-so-1&c=")), handedOverReply);
    // The file now begins with the new number, so nothing of the earlier text stands before it.
    EXPECT_THAT(read(orders() + QStringLiteral("/ORD26121490071.txt")).toStdString(), ::testing::StartsWith("26121490071|"));
    // Three examinations give three files: the earlier one was replaced under its own name, and no
    // extra copy or temporary was left.
    EXPECT_EQ(filesIn(orders()).size(), 3);
}

TEST_F(ArchiveTest, theArchiveFolderMayBeALocalPathOrAShareMappedWithoutRegardToCase)
{
    TestDatabase &db = TestDatabase::instance();
    // A share written in other letters and separators is the same share.
    setBridging(QStringLiteral("Share1"), QStringLiteral("//pacs01/"));
    // The order has no number, so its one examination is called 1 and the file ORD1.txt. Finding
    // it in the mounted folder shows that //pacs01/ was matched with \\PACS01.
    EXPECT_EQ(reply(QStringLiteral("cetak-pacs-order=1&a=order&b=20t-so-3&c=")), handedOverReply);
    EXPECT_EQ(filesIn(orders()), QStringList{"ORD1.txt"});

    // An absolute local path needs no share; a share's name is matched by whole components.
    const QString local = env.folder() + QStringLiteral("/local");
    QDir().mkpath(local);
    db.exec(QStringLiteral("update settingdatafixed_m set nilaifield = ? where id = 1224"), {local});
    EXPECT_EQ(reply(QStringLiteral("cetak-pacs-report=1&a=x&b=20t-pp-r1&c=R2612-05")), handedOverReply);
    // The name pacs01x begins with pacs01 but is another server. A comparison by leading
    // characters would take it for the share.
    db.exec(QStringLiteral("update settingdatafixed_m set nilaifield = ? where id = 1224"), {QStringLiteral("\\\\pacs01x\\worklist\\result")});
    EXPECT_EQ(reply(QStringLiteral("cetak-pacs-report=1&a=x&b=20t-pp-r1&c=R2612-06")), "");
    // The first ".." leaves worklist for the top of the share, and the second would climb above
    // it, so the request is refused.
    db.exec(QStringLiteral("update settingdatafixed_m set nilaifield = ? where id = 1224"), {QStringLiteral("\\\\pacs01\\worklist\\..\\..\\x")});
    EXPECT_EQ(reply(QStringLiteral("cetak-pacs-report=1&a=x&b=20t-pp-r1&c=R2612-07")), "");
    // Points the setting at the share's result folder again before the checks, so that later tests
    // do not inherit the climbing path.
    db.exec(QStringLiteral("update settingdatafixed_m set nilaifield = ? where id = 1224"), {QStringLiteral("\\\\pacs01\\worklist\\result")});
    // The first of the three results is the only one here; the two refused requests left nothing
    // behind in the earlier target.
    EXPECT_EQ(QDir(local).entryList(QDir::Files), QStringList{"RESR2612-05.txt"});
    EXPECT_THAT(env.log().toStdString(), HasSubstr("steps out of its share"));
}

// Finding no rows is not a failure: the answer is the usual one and not the empty body of a
// refused request. That no file was written can be seen from the folders alone.
TEST_F(ArchiveTest, anOrderOrServiceWithoutLinesWritesNothingAndAnswersAsUsual)
{
    EXPECT_EQ(reply(QStringLiteral("cetak-pacs-order=1&a=order&b=20t-no-such&c=")), handedOverReply);
    EXPECT_EQ(reply(QStringLiteral("cetak-pacs-report=1&a=x&b=20t-no-such&c=R2612-08")), handedOverReply);
    EXPECT_TRUE(staged().isEmpty());
    EXPECT_TRUE(filesIn(orders()).isEmpty());
    EXPECT_TRUE(filesIn(results()).isEmpty());
}

} // namespace tallyhost::test
