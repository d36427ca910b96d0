// What the desk's dispatcher does besides printing: the connection check, the radiology viewer and
// the two label selectors that answer with nothing.
#include "desktest.h"

#include "core/koneksi.h"
#include "platform/launcher.h"
#include "platform/secret.h"

namespace tallyhost::test {

class DeskDispatcherTest : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        launcher::setRecorder([this](const QString &program, const QStringList &arguments) {
            starts << QStringList{program} + arguments;
            return true;
        });
    }
    void TearDown() override { launcher::setRecorder({}); }

    static void viewerSettings()
    {
        const auto set = [](const char *key, const QString &value) {
            SavetoFile::WriteIniAppDir(q("Setting.ini"), q("RIS"), q(key), value);
        };
        set("Server", q("https://pacs.rsuduji.local/view"));
        set("Login", q("loket"));
        set("Password", secret::protect(q("sandi rahasia")));
        set("Code", q("LIC-11"));
    }
    QList<QStringList> starts;
};

TEST_F(DeskDispatcherTest, ConnectionCheckAndUnknownSelectors)
{
    for (const char *query : {"cek-konek", "cek-konek=", "cek-konek=1&a=2"})
        EXPECT_EQ(pendaftaran(q(query)), R"({"Status":"Ok!!"})") << query;
    for (const char *query : {"Cek-Konek", "cek-konek =", "&cek-konek", "=cek-konek", "cetak-apa-saja=1"})
        EXPECT_EQ(pendaftaran(q(query)), R"({"Status":"Error"})") << query;
    EXPECT_EQ(pendaftaran(QString()), "");
}

TEST_F(DeskDispatcherTest, RadiologyViewerStartsOnceWithTheRequestsValues)
{
    const std::string ok = R"({"Status":"Sedang Dicetak!!","by":"mo@lumen"})";
    // Not configured: nothing starts, the reply says why, naming the setting only.
    std::string reply = pendaftaran(q("RIS=&pid=11000101&vtype=CT"));
    EXPECT_EQ(reply.rfind(ok.substr(0, ok.size() - 1) + R"(,"Error":")", 0), 0u) << reply;
    EXPECT_NE(reply.find("Server"), std::string::npos);
    EXPECT_TRUE(starts.isEmpty());

    viewerSettings();
    EXPECT_EQ(pendaftaran(q("RIS=&pid=11000101&vtype=CT")), ok);
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0], (QStringList{q("xdg-open"), q("zetta://URL=https://pacs.rsuduji.local/view&LID=loket"
                                                      "&LPW=sandi%20rahasia&LICD=LIC-11&PID=11000101&VTYPE=CT")}));
    // A value without "=" is missing: nothing starts.
    pendaftaran(q("RIS=&pid=11000101&vtype"));
    EXPECT_EQ(starts.size(), 1);
    // The address carries the password: it is in no log.
    EXPECT_FALSE(env.log().contains(q("zetta"))) << env.log().toStdString();
    EXPECT_FALSE(env.log().contains(q("sandi")));
}

TEST_F(DeskDispatcherTest, TwoLabelSelectorsPrintAndAnswerNothing)
{
    EXPECT_EQ(pendaftaran(q("cetak-labelpasien-satu=&noreg=1100000001&view=false&jumlah=1")), "");
    EXPECT_EQ(jobCount(), 1);
    EXPECT_EQ(pendaftaran(q("cetak-labelwifi-satu=&noreg=1100000001&view=false&jumlah=1")), "");
    EXPECT_EQ(jobCount(), 2);
    // Even when the print fails.
    EXPECT_EQ(pendaftaran(q("cetak-labelpasien-satu=&noreg=1100000001&view=false&jumlah=40000")), "");
}

} // namespace tallyhost::test
