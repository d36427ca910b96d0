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
    QFile file(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/tests/contract/replies/e_rekammedis.txt"));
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
    const QByteArray waiting = kMark + R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen","Error":"the document frmCetakEmrAsesmenAwalMedisRawatJalanJiwa.Cetak is not available yet"})x";
    EXPECT_EQ(get("/printvb/e-rekammedis?cetak-asesmen-awal-medis-rawat-jalan-jiwa=1&a=14000001&b=x&c=false"), waiting);
    EXPECT_EQ(get("/printvb/e-rekammedis?cetak-emr-asesmen-awal-medis-rawat-jalan-jiwa=1&a=14000001&b=x&c=false"), waiting);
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

} // namespace

} // namespace tallyhost::test
