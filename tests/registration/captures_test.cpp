// The photo and signature capture: the operator's file dialog answered by the test, the stored bytes
// read back from the database and from tmp_lumens.jpg, another request served over the service's own
// socket while the dialog waits.
#include "desktest.h"

#include "core/koneksi.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/rowset.h"
#include "registration/captures.h"
#include "registration/frmpendaftaran.h"
#include "servedrouter.h"
#include "testdb.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <memory>

namespace tallyhost::test {

namespace {

const std::string kShown = R"({"Status":"nampil atuh!!","by":"mo@lumen & ubro"})";

QByteArray jpeg(Qt::GlobalColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

class CaptureTest : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        if (HasFatalFailure())
            return;
        picture = jpeg(Qt::darkCyan);
        picturePath = writeFile(QStringLiteral("foto pasien.jpg"), picture);
        textPath = writeFile(QStringLiteral("catatan.jpg"), "bukan gambar");
        server = std::make_unique<ServedRouter>(env.folder());
        server->router().setDispatcher(QStringLiteral("\\printvb\\Pendaftaran"), &registration::frmPendaftaran::Pendaftaran);
        ASSERT_TRUE(server->ready());
    }

    void TearDown() override { dialogs::setFileResponder({}); }

    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = env.folder() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    // The stored picture of a row; a null value when the row has none, "no row" when there is no row.
    static QByteArray stored(const char *table, int id)
    {
        Koneksi::ConnectionScope connection;
        const RowSet rows = Koneksi::ReadRs(QStringLiteral("select foto from %1 where id = ?").arg(QLatin1String(table)), {id});
        if (rows.isEmpty())
            return "no row";
        return rows.value(0).isNull() ? QByteArray() : rows.value(0).toByteArray();
    }
    static int rowCount(int id)
    {
        Koneksi::ConnectionScope connection;
        return Koneksi::ReadRs(QStringLiteral("select id from fotottd_m where id = ?"), {id}).rowCount();
    }
    QByteArray lumens() const { return readFile(paths::driveFile(QStringLiteral("tmp_lumens.jpg"))); }

    // Answers the dialog with the given names in turn, counting how often it was asked.
    void answer(QStringList names)
    {
        asked.clear();
        dialogs::setFileResponder([this, names](const dialogs::FileRequest &request) {
            asked.append(request);
            return asked.size() <= names.size() ? names.at(asked.size() - 1) : QString();
        });
    }

    QByteArray picture;
    QString picturePath, textPath;
    std::unique_ptr<ServedRouter> server;
    QList<dialogs::FileRequest> asked;
};

TEST_F(CaptureTest, ThePatientsPhotoIsStoredUnchangedWhileOtherRequestsAreServed)
{
    std::string served;
    int jobsWhileWaiting = 0;
    struct Seen {
        QString title;
        bool onTop = false, fixed = false;
    };
    QList<Seen> windows;
    dialogs::setFileResponder([&](const dialogs::FileRequest &request) {
        asked.append(request);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmFoto") && w->isVisible())
                windows.append({w->windowTitle(), bool(w->windowFlags() & Qt::WindowStaysOnTopHint),
                                w->minimumSize() == w->maximumSize()});
        // A letter asked for over the socket is printed while the operator chooses.
        served = server->get("/printvb/Pendaftaran?cetak-suratketerangandokter=&norec=sk-120001&x=&view=false").toStdString();
        jobsWhileWaiting = jobCount();
        return picturePath;
    });
    EXPECT_EQ(pendaftaran(q("simpan-foto-pasien=&id=120102&b=apa saja&c=")), kShown);

    EXPECT_EQ(served.substr(served.find('{')), printing("ri@lumen"));
    EXPECT_EQ(jobsWhileWaiting, 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().caption, q("Open Image File...."));
    EXPECT_EQ(asked.first().filter, q("Image Files (*.jpeg *.jpg)"));
    // The window the operator saw: "Foto", fixed, above the others.
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.first().title, q("Foto"));
    EXPECT_TRUE(windows.first().onTop);
    EXPECT_TRUE(windows.first().fixed);

    EXPECT_EQ(stored("pasien_m", 120102), picture);
    EXPECT_EQ(lumens(), picture);
    EXPECT_TRUE(env.boxes.isEmpty());
}

TEST_F(CaptureTest, ASignatureReplacesTheStoredOneAndASecondCaptureAnswersAtOnce)
{
    std::string second, third;
    dialogs::setFileResponder([&](const dialogs::FileRequest &request) {
        asked.append(request);
        second = server->get("/printvb/Pendaftaran?simpan-foto-ttd=&id=120950&b=&c=").toStdString();
        third = server->get("/printvb/Pendaftaran?simpan-foto-pasien=&id=120101&b=&c=").toStdString();
        return picturePath;
    });
    EXPECT_EQ(pendaftaran(q("simpan-foto-ttd=&id=120901&b=&c=")), kShown);
    // Only the first capture opened its dialog; the others answered with their reason.
    EXPECT_EQ(asked.size(), 1);
    EXPECT_NE(second.find(R"("Status":"nampil atuh!!")"), std::string::npos);
    EXPECT_NE(second.find(R"("Error":")"), std::string::npos) << second;
    EXPECT_NE(third.find(R"("Error":")"), std::string::npos) << third;
    EXPECT_EQ(rowCount(120950), 0);
    EXPECT_EQ(stored("pasien_m", 120101), QByteArray("\x0a\x0b\x0c"));

    EXPECT_EQ(stored("fotottd_m", 120901), picture);
    EXPECT_EQ(lumens(), picture);

    // A second capture of the same id replaces it, and tmp_lumens.jpg with it.
    const QByteArray other = jpeg(Qt::darkRed);
    const QString otherPath = writeFile(QStringLiteral("ttd.jpeg"), other);
    answer({otherPath});
    EXPECT_EQ(pendaftaran(q("simpan-foto-ttd=&id=120901&b=&c=")), kShown);
    EXPECT_EQ(stored("fotottd_m", 120901), other);
    EXPECT_EQ(lumens(), other);
}

TEST_F(CaptureTest, NothingIsStoredWhenTheCaptureCannotComplete)
{
    const TestDatabase &db = TestDatabase::instance();
    // An update that fails inside the transaction, for one row only.
    db.exec(q("create function th_refuse_foto() returns trigger language plpgsql as "
              "$$ begin raise exception 'foto refused'; end $$; "
              "create trigger th_refuse_foto before update on fotottd_m for each row when (old.id = 120902) "
              "execute function th_refuse_foto()"));
    struct Case {
        const char *query;
        QString file; // the dialog's answer; null: cancelled
        const char *table;
        int id;
        QByteArray before;
    };
    const Case cases[] = {
        {"simpan-foto-pasien=&id=120101&b=&c=", QString(), "pasien_m", 120101, "\x0a\x0b\x0c"},
        {"simpan-foto-pasien=&id=120101&b=&c=", textPath, "pasien_m", 120101, "\x0a\x0b\x0c"},
        {"simpan-foto-pasien=&id=129999&b=&c=", picturePath, "pasien_m", 129999, "no row"},
        {"simpan-foto-pasien=&id=&b=&c=", picturePath, "pasien_m", 120101, "\x0a\x0b\x0c"},
        {"simpan-foto-ttd=&id=120902&b=&c=", picturePath, "fotottd_m", 120902, "\x05\x06"},
        {"simpan-foto-ttd=&id=120902&b=&c=", env.folder() + q("/hilang.jpg"), "fotottd_m", 120902, "\x05\x06"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.query) + " " + c.file.toStdString());
        QFile::remove(paths::driveFile(QStringLiteral("tmp_lumens.jpg")));
        answer({c.file});
        const std::string reply = pendaftaran(q(c.query));
        EXPECT_EQ(reply.rfind(kShown.substr(0, kShown.size() - 1), 0), 0u) << reply;
        EXPECT_EQ(asked.size(), 1);
        EXPECT_EQ(stored(c.table, c.id), c.before);
        EXPECT_FALSE(QFile::exists(paths::driveFile(QStringLiteral("tmp_lumens.jpg"))));
        // A cancel is no failure; the others name their reason.
        EXPECT_EQ(reply.find(R"("Error":")") != std::string::npos, !c.file.isNull()) << reply;
    }
    db.exec(q("drop trigger th_refuse_foto on fotottd_m; drop function th_refuse_foto()"));
    // The refused update's connection was not handed on: the next capture stores.
    answer({picturePath});
    EXPECT_EQ(pendaftaran(q("simpan-foto-ttd=&id=120902&b=&c=")), kShown);
    EXPECT_EQ(stored("fotottd_m", 120902), picture);
}

TEST_F(CaptureTest, AnEmptyNameIsToldAndTheDialogComesBack)
{
    answer({q(""), picturePath});
    EXPECT_EQ(pendaftaran(q("simpan-foto-pasien=&id=120104&b=&c=")), kShown);
    EXPECT_EQ(asked.size(), 2);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes.first().title, q("Oops!"));
    EXPECT_EQ(env.boxes.first().text, q("Invalid filename or file not found."));
    EXPECT_EQ(stored("pasien_m", 120104), picture);
}

TEST_F(CaptureTest, ANewSignatureIdGetsItsRowOnceEvenWhenCancelled)
{
    ASSERT_EQ(rowCount(120951), 0);
    for (int i = 0; i < 2; ++i) {
        answer({QString()});
        EXPECT_EQ(pendaftaran(q("simpan-foto-ttd=&id=120951&b=&c=")), kShown);
        EXPECT_EQ(rowCount(120951), 1);
        EXPECT_EQ(stored("fotottd_m", 120951), QByteArray());
    }
    // The second request found the row and tried no insert of its own.
    EXPECT_FALSE(env.log().contains(q("fotottd_m"))) << env.log().toStdString();
    EXPECT_FALSE(env.log().contains(q("duplicate"))) << env.log().toStdString();

    answer({picturePath});
    EXPECT_EQ(pendaftaran(q("simpan-foto-ttd=&id=120951&b=&c=")), kShown);
    EXPECT_EQ(stored("fotottd_m", 120951), picture);
}

} // namespace tallyhost::test
