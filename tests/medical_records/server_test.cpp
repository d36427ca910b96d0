// The e-record path end to end: the real server on a loopback port, the request routing of the
// service, requests over a socket and the bytes of their replies.

#include "medrectest.h"

#include <QFile>

namespace tallyhost::test {

namespace {

using ServerTest = ServedMedicalRecordsTest;

const QByteArray kMark("\xEF\xBB\xBF");

TEST_F(ServerTest, EverySelectorAnswersItsBytes)
{
    // The replies as the dispatcher's list of selectors gives them, written apart from the table.
    QFile file(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/tests/contract/replies/e-rekammedis.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    int selectors = 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        ++selectors;
        const QByteArray selector = line.left(line.indexOf('\t'));
        QByteArray expected = kMark + line.mid(line.indexOf('\t') + 1);
        const QByteArray body = get("/printvb/e-rekammedis?" + selector);
        // a row that calls a print function gets no values here: its call is not made, and "Error" says why
        expected.chop(1);
        EXPECT_TRUE(body == expected + "}" || body.startsWith(expected + ",\"Error\":\"")) << selector.constData() << ": " << body.constData();
    }
    EXPECT_EQ(selectors, 104);
    EXPECT_FALSE(printer->hasJobs());
}

TEST_F(ServerTest, TheRowsThatTellTheirOwnStory)
{
    EXPECT_EQ(get("/printvb/e-rekammedis?cek-konek"), kMark + R"x({"Status":"Ok!!"})x");
    EXPECT_EQ(get("/printvb/e-rekammedis?cetak-TerapiListInjeksi=1&a=1&b=2"), kMark + R"x({"Status":"Sedang Dicetak!!"})x");
    EXPECT_EQ(get("/printvb/e-rekammedis?unknown=1"), kMark + R"x({"Status":"Error"})x");
    EXPECT_EQ(get("/printvb/e-rekammedis?"), QByteArray()) << "an empty query gives an empty body";
    EXPECT_FALSE(printer->hasJobs());
}

TEST_F(ServerTest, AProgressNoteOfFourValuesPrintsOverTheSocket)
{
    EXPECT_EQ(get("/printvb/e-rekammedis?cetak-emr-cppt-rajal=1&nocm=14000001&apd=14APD0001&emr=14EMR94&view=false"),
              kMark + R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})x");
    ASSERT_EQ(printer->jobs().size(), 1);
    EXPECT_EQ(printer->lastJob().printerName, QStringLiteral("Printer EMR-SuratPernyataanPenolakan"));
    EXPECT_TRUE(printer->lastJob().text().contains(QStringLiteral("Bronkitis akut (J20.9)")));
    // an encoded blank in a value reaches the print function decoded
    printer->clear();
    EXPECT_EQ(get("/printvb/e-rekammedis?cetak-tindakan-infus=1&nocm=%2014000001&view=false"),
              kMark + R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen","Error":"frmCetakTindakanInfus: no enabled patient of this number"})x");
    EXPECT_FALSE(printer->hasJobs());
}

TEST_F(ServerTest, BothInpatientProgressNoteLayoutsPrintAndPreviewOverTheSocket)
{
    const struct {
        const char *request;
        const char *design;
        const char *shows;   // a value of one of the demo note's entries
        const char *signer;  // a signer whose licence text signs an entry
    } cases[] = {
        {"/printvb/e-rekammedis?cetak-emr-cppt-ranap=1&nocm=23000001&apd=23APD0001&emr=23EMR01&view=", "crEmrCpptRanapFixx",
         "Gagal jantung kongestif dengan edema paru.", "503/SIPTGz/230003/2024"},
        {"/printvb/e-rekammedis?cetak-emr-cppt-ranap2=1&nocm=23000002&apd=23APD0002&emr=23EMR02&view=", "crEmrCpptRanap2Fixx",
         "Luka operasi kering, pasien sudah berjalan.", "503/SIPP/230002/2025"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.design);
        const QByteArray request(c.request);
        printer->clear();
        EXPECT_EQ(get(request + "false"), kMark + R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})x");
        ASSERT_EQ(printer->jobs().size(), 1);
        EXPECT_EQ(printer->lastJob().printerName, QStringLiteral("Printer EMR-SuratPernyataanPenolakan"));
        EXPECT_TRUE(printer->lastJob().text().contains(QLatin1String(c.shows)));
        EXPECT_TRUE(printer->lastJob().text().contains(QLatin1String(c.signer)));
        EXPECT_TRUE(printWindows().isEmpty());

        // previews: a second request while the first preview is open opens a second window
        EXPECT_EQ(get(request + "False"), kMark + R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})x");
        EXPECT_EQ(get(request + "true"), kMark + R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})x");
        const QList<printing::PrintWindow *> windows = printWindows();
        ASSERT_EQ(windows.size(), 2);
        EXPECT_NE(windows.at(0)->reports().first(), windows.at(1)->reports().first());
        for (printing::PrintWindow *w : windows) {
            EXPECT_EQ(w->reports().first()->name(), QLatin1String(c.design));
            EXPECT_TRUE(allText(w).contains(QLatin1String(c.shows)));
        }
        EXPECT_EQ(printer->jobs().size(), 1) << "a preview prints nothing";
        windows.at(0)->close();
        settle();
        ASSERT_EQ(printWindows().size(), 1);
        EXPECT_TRUE(windows.at(1)->isVisible());
        windows.at(1)->close();
        settle();
    }
}

} // namespace

} // namespace tallyhost::test
