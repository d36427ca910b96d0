// "upload-file-so": the window "Logistik", the file dialog and one box per item of the chosen file, all
// answered by the tests' responders under the offscreen platform; other requests are served while the
// dialog waits, and a second upload meanwhile is refused at once.
#include "desktest.h"

#include "logistics/uploadfile.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace tallyhost::test {

namespace {

using logistics::fileItems;

QWidget *logistikWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmLogistik") && w->isVisible())
            return w;
    return nullptr;
}

class Upload : public LogisticsTest {
protected:
    // The responders here capture locals of the test body by reference, and those are gone by now,
    // so the responder is emptied before the base class tears down.
    void TearDown() override
    {
        dialogs::setFileResponder({});
        LogisticsTest::TearDown();
    }

    // A file of these bytes in the test's folder.
    QString file(const QByteArray &bytes)
    {
        // The counter gives each call its own name, so-1.txt, then so-2.txt, so a second file in
        // one test does not overwrite the first.
        const QString path = m_dir.filePath(QStringLiteral("so-%1.txt").arg(++m_files));
        QFile f(path);
        // A short write fails the test too. The bytes reach the disk at the latest when f is
        // destroyed on return, before the caller hands the path on.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return path;
    }

    QStringList boxTexts() const
    {
        QStringList texts;
        for (const dialogs::MessageBox &box : env.boxes)
            texts << box.text;
        return texts;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

} // namespace

TEST(UploadItems, CommasAndLineEndsEndItemsAndQuotesHoldThem)
{
    // "x,,y" keeps its empty middle item, but an end with nothing after it starts no further one:
    // "ujung," is one item and "\r\n\n" none. Blanks around an unquoted item go, what follows a
    // closing quote up to the comma is dropped, and a quote left open runs to the end of the text.
    const std::pair<const char *, QStringList> cases[] = {
        {"a,\"b, c\",d", {"a", "b, c", "d"}},
        {"a,\"b, c\",d\r\n", {"a", "b, c", "d"}},
        {"", {}},
        {"\r\n\n", {}},
        {"satu\ndua\rtiga\r\nempat", {"satu", "dua", "tiga", "empat"}},
        {"  kiri  ,  kanan  ", {"kiri", "kanan"}},
        {"x,,y", {"x", "", "y"}},
        {"\"a\r\nb\",c", {"a\r\nb", "c"}},
        {"\"tanpa tutup", {"tanpa tutup"}},
        {"\"kutip\" sisa,akhir", {"kutip", "akhir"}},
        {"ujung,", {"ujung"}},
    };
    for (const auto &[text, items] : cases)
        EXPECT_EQ(fileItems(QString::fromUtf8(text)), items) << text;
}

TEST(UploadItems, AFileThatIsNoUtf8IsReadAsWindows1252)
{
    // The bytes c3 a9 are valid UTF-8 for one letter. In the next line e9 before a blank is not,
    // so the whole text is taken as Windows-1252, where e9 is that same letter and 80 the euro
    // sign.
    EXPECT_EQ(logistics::fileText("caf\xc3\xa9"), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(logistics::fileText("caf\xe9 \x80"), QStringLiteral("caf\u00e9 \u20ac"));
}

TEST_F(Upload, TheChosenFileShowsOneBoxPerItem)
{
    const QString path = file("a,\"b, c\",d\r\n");
    dialogs::FileRequest asked;
    bool windowShown = false;
    // The window is looked for inside the responder because it is there only while the request
    // runs; after the answer the test expects it gone.
    dialogs::setFileResponder([&](const dialogs::FileRequest &request) {
        asked = request;
        windowShown = logistikWindow() && logistikWindow()->windowTitle() == QLatin1String("Logistik");
        return path;
    });
    EXPECT_EQ(get(QStringLiteral("upload-file-so")), ok());
    EXPECT_EQ(boxTexts(), (QStringList{"a", "b, c", "d"}));
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(asked.caption, QStringLiteral("Select File"));
    EXPECT_EQ(asked.filter, QStringLiteral("Apps (*.txt);;All files (*.*)"));
    EXPECT_EQ(asked.defaultSuffix, QStringLiteral("txt"));
    for (const dialogs::MessageBox &box : env.boxes) {
        EXPECT_EQ(box.title, dialogs::applicationTitle());
        EXPECT_EQ(box.buttons, dialogs::Buttons::Ok);
    }
    settle();
    EXPECT_EQ(logistikWindow(), nullptr) << "the window goes with the request";
    EXPECT_FALSE(env.printer().hasJobs());
}

TEST_F(Upload, AnEmptyFileACancelAndAFileThatCannotBeReadShowNothing)
{
    const QString empty = file("");
    // The three are a file of no bytes, a null path for a cancelled dialog, and a path where no
    // file was written.
    for (const QString &chosen : {empty, QString(), m_dir.filePath(QStringLiteral("tidak-ada.txt"))}) {
        SCOPED_TRACE(chosen.toStdString());
        env.boxes.clear();
        dialogs::setFileResponder([&](const dialogs::FileRequest &) { return chosen; });
        EXPECT_EQ(get(QStringLiteral("upload-file-so=1&a=b")), ok());
        EXPECT_TRUE(env.boxes.isEmpty());
    }
}

TEST_F(Upload, OtherRequestsAreServedWhileTheDialogWaitsAndASecondUploadIsRefused)
{
    const QString path = file("x");
    std::string check, second, print;
    // The nested requests run on the stack of the outer upload. Were the second one let through,
    // it would open its own dialog and come back into this same responder.
    dialogs::setFileResponder([&](const dialogs::FileRequest &) {
        // The user has not chosen yet: the service goes on answering.
        check = get(QStringLiteral("cek-konek"));
        second = get(QStringLiteral("upload-file-so"));
        print = get(QStringLiteral("cetak-spk=1&a=17SO0002&b=false"));
        return path;
    });
    EXPECT_EQ(get(QStringLiteral("upload-file-so")), ok());
    EXPECT_EQ(check, R"({"Status":"Ok!!"})");
    EXPECT_EQ(second, R"({"Status":"Sedang Dicetak!!","by":"vtk@lumen","Error":"another file upload is waiting for the user"})");
    EXPECT_EQ(print, ok());
    // The one job is the slip asked for while the dialog waited; neither upload prints.
    EXPECT_EQ(env.printer().jobs().size(), 1);
    EXPECT_EQ(boxTexts(), QStringList{"x"});
    // Once it has ended, the next upload runs.
    EXPECT_EQ(get(QStringLiteral("upload-file-so")), ok());
}

} // namespace tallyhost::test
