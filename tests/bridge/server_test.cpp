// Every selector of the three paths over the service's own server on a loopback socket: the reply's
// bytes and what reached the printer or the archive.
#include "bridgetest.h"

#include "app/wiring.h"
#include "bridge/gizi/frmgizi.h"
#include "core/savetofile.h"
#include "servedrouter.h"

#include <QDir>

namespace tallyhost::test {

namespace {

// Unlike the dispatcher tests, this fixture sends its requests through a real socket. It needs
// printers, the bridging settings and the served router in place before the first request.
class BridgeServerTest : public BridgeTest {
protected:
    BridgeServerTest() : BridgeTest(bridge::frmGizi::module()) {}

    void SetUp() override
    {
        BridgeTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only. Without this check
        // the steps below would go on with an environment that was never finished.
        if (HasFatalFailure())
            return;
        // Every printer key of the three dispatchers has its printer.
        QStringList printers;
        // The fixture is built on one module, but the cases reach three dispatchers, so the
        // printer keys of all registered modules are set. A key without its printer would make a
        // case fail for a reason unrelated to its selector.
        for (const doc::Module *m : app::documentModules())
            for (const QString &key : m->printerKeys()) {
                PrintEnvironment::setPrinterKey(key, printerOf(key));
                printers << printerOf(key);
            }
        env.printer().setInstalledPrinters(printers);
        // A folder in the test's environment takes the place of the mounted share. Both worklist
        // folders are made beforehand, and the settings below pair the share's name with this
        // mount.
        const QString mount = env.folder() + QStringLiteral("/pacs");
        QDir().mkpath(mount + QStringLiteral("/worklist/order"));
        QDir().mkpath(mount + QStringLiteral("/worklist/result"));
        for (const auto &[key, value] : {std::pair{"Share1", QStringLiteral("\\\\pacs01")}, std::pair{"Mount1", mount},
                                         std::pair{"StudyUidPrefix", QStringLiteral("1.2.360.99.")}})
            SavetoFile::WriteIniAppDir(QStringLiteral("Setting.ini"), QStringLiteral("Bridging"), QLatin1String(key), value);
        server = std::make_unique<ServedRouter>(env.folder());
        app::registerDispatchers(server->router());
        ASSERT_TRUE(server->ready());
    }

    // Held by pointer because it can be built only in SetUp, once the folder and the settings
    // exist.
    std::unique_ptr<ServedRouter> server;
};

} // namespace

TEST_F(BridgeServerTest, everySelectorAnswersOverTheSocketAndPrintsOrHandsOver)
{
    struct Case {
        QByteArray target;
        QByteArray reply;
        const char *printerKey; // the job's printer; null: nothing is printed
    };
    // Targets are percent-encoded as on the wire: %27 is a quote and %20 a blank. The first
    // radiology case passes two quoted keys with a trailing comma, and the gizi case a leading
    // comma, and each must still give a single job.
    const Case cases[] = {
        {"/printvb/bridging?cek-konek&a&b&c", "{\"Status\":\"Ok!!\"}", nullptr},
        {"/printvb/bridging?cetak-pacs-order=1&a=order&b=20br-so-1&c=", "{\"Status\":\"Sedang Dicetak!!\",\"by\":\"mo@lumen\"}", nullptr},
        {"/printvb/bridging?cetak-pacs-report=1&a=x&b=20br-pp-1&c=RPT2612140001", "{\"Status\":\"Sedang Dicetak!!\",\"by\":\"mo@lumen\"}", nullptr},
        {"/printvb/bridging?cetak-expertise-radiologi=1&a=%2720br-pp-1%27,%2720br-pp-2%27,&b=Dewi%20Lestari&c=false",
         "{\"Status\":\"Sedang Dicetak!!\",\"by\":\"ri@lumen\"}", "ExpertiseRadiologi"},
        {"/printvb/bridging?cetak-hasil-lab-nonpapsmear=1&a=20br-pp-pa-2&b=x&c=false", "{\"Status\":\"Sedang Dicetak!!\",\"by\":\"@lumen\"}",
         "HasilLaboratoriumSistologi"},
        {"/printvb/bridging?cetak-hasil-lab-histopatologi=1&a=20br-pp-pa-1&b=x&c=false", "{\"Status\":\"Sedang Dicetak!!\",\"by\":\"@lumen\"}",
         "HasilLaboratoriumHispatologi"},
        {"/printvb/pmkp?cek-konek", "{\"Status\":\"Ok!!\"}", nullptr},
        {"/printvb/pmkp?cetak-lap-sensus-keselamatan-bulanan=1&a=2026-12-01&b=2026-12-31&c=&d=Dewi&e=false",
         "{\"Status\":\"Cetak Laporan Pmkp\",\"by\":\"ri@lumen\"}", "PasienDaftar"},
        {"/printvb/pmkp?cetak-lap-sensus-keselamatan-tahunan=1&a=2026-12-01&b=2026-12-31&c=&d=Dewi&e=false",
         "{\"Status\":\"Cetak Laporan Pmkp\",\"by\":\"ri@lumen\"}", "PasienDaftar"},
        {"/printvb/pmkp?cetak-lap-sensus-keselamatan-Harian=1&a=2026-12-01&b=2026-12-31&c=201&d=Dewi&e=false",
         "{\"Status\":\"Cetak Laporan Pmkp\",\"by\":\"ri@lumen\"}", "PasienDaftar"},
        {"/printvb/pmkp?cetak-lap-insiden-keomite-mutu=1&a=20br-li-2&b=false", "{\"Status\":\"Cetak Laporan Pmkp\",\"by\":\"vtk@lumen\"}",
         "PasienDaftar"},
        {"/printvb/gizi?cek-konek", "{\"Status\":\"Ok!!\"}", nullptr},
        {"/printvb/gizi?cetak-label-gizi=,%2720br-op-g1%27&b=false&c=1", "{\"Status\":\"Cetak Label Gizi\",\"by\":\"vtk@lumen\"}",
         "LabelGizi"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        env.printer().clear();
        EXPECT_EQ(server->get(c.target), kReplyMark + c.reply);
        if (c.printerKey) {
            // Exactly one job is required before its printer is read, so lastJob() isn't called on
            // an empty list and a double print fails too.
            ASSERT_EQ(env.printer().jobs().size(), 1);
            EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QLatin1String(c.printerKey)));
        } else {
            EXPECT_FALSE(env.printer().hasJobs());
        }
        EXPECT_TRUE(printWindows().isEmpty());
        // The database connection must be closed again after each answer, including those that
        // print nothing, so that no request leaves one open for the next.
        EXPECT_FALSE(Koneksi::isOpen());
    }
    // One order key gives three files. The full listing, which QDir sorts by name, also shows that
    // no other selector in the table left a file here.
    EXPECT_EQ(QDir(env.folder() + QStringLiteral("/pacs/worklist/order")).entryList(QDir::Files),
              QStringList({"ORD26121400071.txt", "ORD26121400072.txt", "ORD26121400073.txt"}));
    EXPECT_EQ(QDir(env.folder() + QStringLiteral("/pacs/worklist/result")).entryList(QDir::Files), QStringList{"REST2612140001.txt"});
    // A failure over the socket is an empty body, as the web side expects of the bridging path.
    EXPECT_EQ(server->get("/printvb/bridging?cetak-pacs-order=1&a=Order&b=20br-so-1&c="), QByteArray());
}

} // namespace tallyhost::test
