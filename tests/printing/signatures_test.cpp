// Signature pictures: written into the shared folder by each signed print, read by the design's
// section handler, kept by a preview that is still open.
#include "printenvironment.h"

#include "platform/apperror.h"
#include "platform/report/report.h"
#include "printing/printwindow.h"
#include "printing/signatures.h"

#include <QBuffer>
#include <QDir>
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
