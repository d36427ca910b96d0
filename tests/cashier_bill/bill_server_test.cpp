// The bill end to end: the real server on a loopback port, the cashier's dispatcher behind
// "\printvb\kasir", a request over a socket, the reply's bytes and what reached the printer.
#include "billfixture.h"

using namespace tallyhost;
using namespace tallyhost::test;

TEST_F(BillServerTest, ADirectPrintRequestAnswersItsStatusAndPrintsTheBillOnce)
{
    const QByteArray body = get("/printvb/kasir?cetak-billing=1&noreg=" + kNoreg.toUtf8() + "&view=false");
    EXPECT_EQ(body, QByteArray("\xEF\xBB\xBF{\"Status\":\"Cetak Billing!!\"}"));

    ASSERT_EQ(printer->jobs().size(), 1);
    const printing::RecordedJob &job = printer->lastJob();
    EXPECT_EQ(job.printerName, billingPrinter());
    const QStringList texts = job.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Rahmat Hidayat ( L )"))) << job.text().toStdString();
    EXPECT_EQ(billLine(texts, QStringLiteral("Jahit Luka")).value(4), QStringLiteral("dr. Kunjungan Dua"));
    EXPECT_EQ(billLine(texts, QStringLiteral("Infus Cairan")).value(4), QStringLiteral("dr. Kunjungan Tiga"));
    EXPECT_EQ(billLine(texts, QStringLiteral("Ganti Perban")).value(4), QStringLiteral("dr. Kunjungan Tiga"));
    EXPECT_EQ(texts.value(texts.indexOf(QStringLiteral("Dokter"), texts.indexOf(QStringLiteral("Kelas"))) + 2),
              QStringLiteral("dr. Registrasi Satu"));
    EXPECT_EQ(texts.value(texts.indexOf(QStringLiteral("TOTAL TAGIHAN")) + 1), QStringLiteral("255,000"));
    EXPECT_TRUE(texts.contains(QStringLiteral("DUA RATUS LIMA PULUH LIMA RIBU  RUPIAH"))) << job.text().toStdString();

    EXPECT_TRUE(printWindows().isEmpty());
    EXPECT_FALSE(Koneksi::isOpen());
}
