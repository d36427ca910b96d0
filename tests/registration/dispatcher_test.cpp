// What the desk's dispatcher does besides printing: the connection check, the documents of the desk's
// letters and capture windows that are still to come, the radiology viewer, the signature row, and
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
    static bool signatureRowExists(int id)
    {
        Koneksi::ConnectionScope connection;
        return !Koneksi::ReadRs(q("select id from fotottd_m where id = ?"), {id}).isEmpty();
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

TEST_F(DeskDispatcherTest, DocumentsStillToComeAnswerTheirStatusWithAnError)
{
    struct Case {
        const char *query, *status, *by;
    };
    const Case cases[] = {
        {"cetak-pasiendaftar=&a=&b=&c=&d=&e=&f=&g=false", "Sedang Dicetak!!", "vtk@lumen"},
        {"cetak-sensus=&a=&b=&c=&d=&e=&f=&g=false", "Sedang Dicetak!!", "vtk@lumen"},
        {"cetak-sensusbpjs=&a=&b=&c=&d=&e=&f=&g=false", "Sedang Dicetak!!", "vtk@lumen"},
        {"cetak-suratPerjanjian=&a=&b=&c=false", "Sedang Dicetak!!", "n@lumen"},
        {"cetak-suratPerjanjian-bypasienID=&a=&b=&c=false", "Sedang Dicetak!!", "n@lumen"},
        {"cetak-lembar-identitas=&a=&b=&c=&d=&e=&f=false", "Sedang Dicetak!!", "vtk@lumen"},
        {"simpan-foto-pasien=&a=111101&b=&c=", "nampil atuh!!", "mo@lumen & ubro"},
        {"cetak-lembar-ranap=&a=&b=&c=&d=&e=&f=false", "Sedang Dicetak!!", "vtk@lumen"},
        {"cetak-buktilayanan-order-penunjang=&a=&b=&c=false", "Sedang Dicetak!!", "ri@lumen"},
        {"cetak-suratketerangandokter=&a=&b=&c=false", "Sedang Dicetak!!", "ri@lumen"},
        {"cetak-suratketerangansakit=&a=&b=&c=false", "Sedang Dicetak!!", "ri@lumen"},
    };
    for (const Case &c : cases) {
        const std::string reply = pendaftaran(q(c.query));
        EXPECT_EQ(reply.rfind(std::string(R"({"Status":")") + c.status + R"(","by":")" + c.by + R"(","Error":")", 0), 0u)
            << reply;
        EXPECT_NE(reply.find("not available"), std::string::npos) << reply;
    }
    EXPECT_FALSE(printer->hasJobs());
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

TEST_F(DeskDispatcherTest, SignatureRowIsMadeBeforeCapture)
{
    ASSERT_FALSE(signatureRowExists(111901));
    const std::string reply = pendaftaran(q("simpan-foto-ttd=&id=111901&b=&c="));
    EXPECT_EQ(reply.rfind(R"({"Status":"nampil atuh!!","by":"mo@lumen & ubro","Error":")", 0), 0u) << reply;
    EXPECT_TRUE(signatureRowExists(111901));
    // Again: the row is there, nothing more is inserted, and the answer is the same.
    EXPECT_EQ(pendaftaran(q("simpan-foto-ttd=&id=111901&b=&c=")), reply);
    // Without the id nothing happens.
    EXPECT_EQ(pendaftaran(q("simpan-foto-ttd")).rfind(R"({"Status":"nampil atuh!!","by":"mo@lumen & ubro")", 0), 0u);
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
