// Signature pictures: written into the shared folder by each signed print, read by the design's
// section handler, kept by a preview that is still open.
#include "printenvironment.h"

#include "platform/apperror.h"
#include "platform/report/report.h"
#include "printing/printwindow.h"
#include "printing/signatures.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QImage>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::test;
using printing::SignatureFolder;

namespace {

QByteArray jpeg(Qt::GlobalColor colour)
{
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

RowSet pictureRows(const QVariant &picture)
{
    return RowSet({QStringLiteral("foto")}, {{picture}});
}

QStringList folderFiles()
{
    return QDir(SignatureFolder::path()).entryList(QDir::Files, QDir::Name);
}

QByteArray fileBytes(const QString &name)
{
    QFile f(SignatureFolder::pictureFile(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The colour in the middle of the picture object (x 0..40, y 8..28 mm below the 5 mm margins).
QColor signatureColour(const printing::RecordedJob &job)
{
    const QImage page = job.pages.value(0).image;
    if (page.isNull())
        return QColor();
    const double dotsPerMm = page.width() / 105.0;
    return page.pixelColor(int((5 + 20) * dotsPerMm), int((5 + 18) * dotsPerMm));
}

class SignatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        ASSERT_TRUE(env.ready(&reason)) << reason.toStdString();
        report::setDesignFolders({qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/tests/printing/designs")});
        report::registerFormatHandler(QStringLiteral("ttSigned"), QStringLiteral("Section1"), [](report::SectionFormat &f) {
            f.loadPicture(QStringLiteral("picKasir"), SignatureFolder::pictureFile(QStringLiteral("pickasir")));
        });
        env.printer().setKeepImages(96);
        PrintEnvironment::setPrinterKey(QStringLiteral("Bertanda"), QStringLiteral("Loket-1"));
    }
    void TearDown() override { report::unregisterFormatHandlers(QStringLiteral("ttSigned")); }

    // A signed print the way documents make one: folder deleted, created, pictures written, then
    // the report filled and previewed.
    printing::PrintWindow *signedPreview(const QList<std::pair<QString, QByteArray>> &pictures)
    {
        SignatureFolder::HapusBuatFolder(-1);
        printing::WindowSpec spec;
        spec.printerKey = QStringLiteral("Bertanda");
        auto *window = new printing::PrintWindow(spec);
        window->addReport(QStringLiteral("ttSigned"));
        SignatureFolder::HapusBuatFolder(0);
        for (const auto &[name, bytes] : pictures)
            EXPECT_TRUE(SignatureFolder::writePicture(name, pictureRows(bytes)));
        window->present(QStringLiteral("true"));
        return window;
    }

    PrintEnvironment env;
};

} // namespace

TEST_F(SignatureTest, ALaterSignedPrintReplacesTheFolderWhileAnOpenPreviewKeepsItsOwnPicture)
{
    const QByteArray red = jpeg(Qt::red);
    const QByteArray blue = jpeg(Qt::blue);
    printing::PrintWindow *first = signedPreview({{QStringLiteral("pickasir"), red}, {QStringLiteral("pidokter"), red}});
    EXPECT_EQ(folderFiles(), (QStringList{"pickasir_Format.jpg", "pidokter_Format.jpg"}));

    printing::PrintWindow *second = signedPreview({{QStringLiteral("pickasir"), blue}});
    // Only the later print's pictures remain in the folder.
    EXPECT_EQ(folderFiles(), QStringList{"pickasir_Format.jpg"});
    EXPECT_EQ(fileBytes(QStringLiteral("pickasir")), blue);

    // The first preview prints what its own print found, also after laying out again.
    dialogs::setPrinterSetupResponder([](dialogs::PrinterSetup &) { return true; });
    first->cmdOption()->click();
    first->cmdCetak()->click();
    second->cmdCetak()->click();
    ASSERT_EQ(env.printer().jobs().size(), 2);
    const QColor firstColour = signatureColour(env.printer().jobs().at(0));
    const QColor secondColour = signatureColour(env.printer().jobs().at(1));
    EXPECT_GT(firstColour.red(), 200);
    EXPECT_LT(firstColour.blue(), 80);
    EXPECT_GT(secondColour.blue(), 200);
    EXPECT_LT(secondColour.red(), 80);

    // A print after the folder was deleted shows the picture object as designed: nothing.
    SignatureFolder::HapusBuatFolder(-1);
    printing::PrintWindow *third = signedPreview({});
    third->cmdCetak()->click();
    EXPECT_EQ(signatureColour(env.printer().lastJob()), QColor(Qt::white));
    delete first;
    delete second;
    delete third;
}

TEST_F(SignatureTest, AMissingOrNullPictureWritesNothing)
{
    TestDatabase::instance().truncate({QStringLiteral("fotottd_m"), QStringLiteral("pegawai_m")});
    TestDatabase::instance().exec(QStringLiteral(R"sql(
        insert into pegawai_m (id, kdprofile, statusenabled, namalengkap) values
            (7, 21, true, 'Kasir Bertanda'), (8, 21, true, 'Kasir Kosong'), (9, 21, true, 'Kasir Tanpa Baris'),
            (10, 21, false, 'Kasir Lama'), (11, 22, true, 'Kasir Cabang');
    )sql"));
    const QByteArray picture = jpeg(Qt::darkGreen);
    for (int id : {7, 10, 11})
        TestDatabase::instance().exec(QStringLiteral("insert into fotottd_m (id, foto) values (?, ?)"), {id, picture});
    TestDatabase::instance().exec(QStringLiteral("insert into fotottd_m (id, foto) values (8, null)"));

    Koneksi::ConnectionScope connection;
    struct Case {
        const char *employee;
        bool written;
    };
    const Case cases[] = {{"Kasir Bertanda", true}, {"Kasir Kosong", false}, {"Kasir Tanpa Baris", false},
                          {"Kasir Lama", false}, {"Kasir Cabang", false}, {"Tidak Ada", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.employee);
        SignatureFolder::HapusBuatFolder(-1);
        SignatureFolder::HapusBuatFolder(0);
        EXPECT_EQ(SignatureFolder::writeEmployeeSignature(QStringLiteral("pickasir"), QString::fromUtf8(c.employee)), c.written);
        EXPECT_TRUE(QDir(SignatureFolder::path()).exists());
        EXPECT_EQ(folderFiles(), c.written ? QStringList{"pickasir_Format.jpg"} : QStringList());
        if (c.written) {
            EXPECT_EQ(fileBytes(QStringLiteral("pickasir")), picture);
        }
    }
    EXPECT_FALSE(SignatureFolder::writePicture(QStringLiteral("pickasir"), RowSet({QStringLiteral("foto")}, {})));
}

TEST_F(SignatureTest, AFileOfTheSameNameIsReplacedNeverAppendedTo)
{
    SignatureFolder::HapusBuatFolder(0);
    ASSERT_TRUE(SignatureFolder::writePicture(QStringLiteral("pickasir"), pictureRows(QByteArray(5000, 'x'))));
    ASSERT_TRUE(SignatureFolder::writePicture(QStringLiteral("pickasir"), pictureRows(QByteArray("kecil"))));
    EXPECT_EQ(fileBytes(QStringLiteral("pickasir")), QByteArray("kecil"));
    EXPECT_EQ(folderFiles(), QStringList{"pickasir_Format.jpg"});
    // A signature is for the service's user alone.
    EXPECT_EQ(QFileInfo(SignatureFolder::pictureFile(QStringLiteral("pickasir"))).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_F(SignatureTest, ANameThatCouldLeaveTheFolderIsRefused)
{
    SignatureFolder::HapusBuatFolder(0);
    for (const QString &name : {QStringLiteral("../pickasir"), QStringLiteral("a b"), QString(), QStringLiteral("pic/kasir"),
                                QStringLiteral("pickasir.jpg"), QStringLiteral("c:\\x"), QString(101, QLatin1Char('a'))}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(SignatureFolder::pictureFile(name), AppError);
        EXPECT_THROW(SignatureFolder::writePicture(name, pictureRows(QByteArray("x"))), AppError);
    }
    EXPECT_TRUE(folderFiles().isEmpty());
    EXPECT_TRUE(QDir(env.folder()).entryList({QStringLiteral("*_Format.jpg")}, QDir::Files).isEmpty());
    // Other values than -1 and 0 leave the folder as it is.
    SignatureFolder::HapusBuatFolder(1);
    EXPECT_TRUE(QDir(SignatureFolder::path()).exists());
    SignatureFolder::HapusBuatFolder(-1);
    SignatureFolder::HapusBuatFolder(7);
    EXPECT_FALSE(QDir(SignatureFolder::path()).exists());
}

namespace {

// Every file below a folder with its bytes, and every folder, links not followed.
QMap<QString, QByteArray> tree(const QString &root)
{
    QMap<QString, QByteArray> found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString name = QDir(root).relativeFilePath(path);
        found[name] = info.isSymLink() ? "link to " + QFile::encodeName(info.symLinkTarget())
                      : info.isDir()   ? QByteArray("folder")
                                       : readFile(path);
    }
    return found;
}

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST_F(SignatureTest, TheFolderIsNeverFollowedAndOnlyThePicturesGo)
{
    // Elsewhere on the machine: files and folders, some named like pictures, that must all stay.
    QTemporaryDir elsewhere;
    put(elsewhere.filePath(QStringLiteral("laporan.txt")), "keep");
    put(elsewhere.filePath(QStringLiteral("pickasir_Format.jpg")), "not ours");
    put(elsewhere.filePath(QStringLiteral("arsip/pidokter_Format.jpg")), "not ours either");
    put(elsewhere.filePath(QStringLiteral("arsip/lama/catatan.txt")), "deep");
    const QMap<QString, QByteArray> before = tree(elsewhere.path());
    const QString folder = SignatureFolder::path();

    // The folder's name a link to that folder: -1 removes the link.
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
    SignatureFolder::HapusBuatFolder(-1);
    EXPECT_FALSE(QFileInfo(folder).exists() || QFileInfo(folder).isSymLink());
    EXPECT_EQ(tree(elsewhere.path()), before);

    // 0 makes a folder of its own in a link's place, and the pictures go there.
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
    SignatureFolder::HapusBuatFolder(0);
    EXPECT_FALSE(QFileInfo(folder).isSymLink());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    ASSERT_TRUE(SignatureFolder::writePicture(QStringLiteral("pickasir"), pictureRows(QByteArray("baru"))));
    EXPECT_EQ(tree(elsewhere.path()), before);

    // A folder holding pictures, a leftover temporary picture, links of every kind, and what someone
    // else put there: the pictures and the links go, as links; the rest stays, and the folder with it.
    put(folder + QStringLiteral("/.pidokter_Format.jpg.Ab12Cd"), "half");
    put(folder + QStringLiteral("/catatan.txt"), "someone's");
    put(folder + QStringLiteral("/punya-saya/foto_Format.jpg"), "in a folder of someone's");
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("pickasir_Format.jpg")), folder + QStringLiteral("/pidokter_Format.jpg")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("arsip")), folder + QStringLiteral("/arsip")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("laporan.txt")), folder + QStringLiteral("/laporan.txt")));
    SignatureFolder::HapusBuatFolder(-1);
    EXPECT_EQ(tree(folder), (QMap<QString, QByteArray>{{QStringLiteral("catatan.txt"), "someone's"},
                                                       {QStringLiteral("punya-saya"), "folder"},
                                                       {QStringLiteral("punya-saya/foto_Format.jpg"), "in a folder of someone's"}}));
    EXPECT_EQ(tree(elsewhere.path()), before);

    // Emptied of what someone else put there, the next -1 takes the folder too.
    QFile::remove(folder + QStringLiteral("/catatan.txt"));
    QDir(folder + QStringLiteral("/punya-saya")).removeRecursively();
    SignatureFolder::HapusBuatFolder(0);
    ASSERT_TRUE(SignatureFolder::writePicture(QStringLiteral("pickasir"), pictureRows(QByteArray("baru"))));
    SignatureFolder::HapusBuatFolder(-1);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(tree(elsewhere.path()), before);
}
