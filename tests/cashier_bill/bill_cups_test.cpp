// The bill printed through the private CUPS server: the PDF that reaches the queue carries the
// patient and the total.
#include "billfixture.h"

#include "cupsqueue.h"
#include "printerlanguages.h"

#include <QComboBox>
#include <QPushButton>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

class BillCupsTest : public BillTest {
protected:
    BillCupsTest() : BillTest(PrintEnvironment::Printer::System) {}
};

} // namespace

TEST_F(BillCupsTest, TheBillArrivesAsAPdfWithThePatientAndTheTotal)
{
    QString reason;
    ASSERT_TRUE(TestCups::instance().available(&reason)) << reason.toStdString();
    CupsQueue queue;
    ASSERT_TRUE(queue.isReady(&reason)) << reason.toStdString();
    PrintEnvironment::setPrinterKey(QStringLiteral("Billing"), queue.name());

    EXPECT_EQ(billQuery(QStringLiteral("false")), kBom + R"({"Status":"Cetak Billing!!"})");
    const QByteArray pdf = queue.waitForJob(&reason);
    ASSERT_FALSE(pdf.isEmpty()) << reason.toStdString();
    EXPECT_EQ(pdfPageCount(pdf), 1);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Rahmat Hidayat ( L )"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("255,000"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("DUA RATUS LIMA PULUH LIMA RIBU"))) << text.toStdString();
}

// On a laser queue whose own paper is Letter the A4 bill is still printed on A4, its ink exactly
// where the PDF it was sent puts it (a raw queue keeps that PDF): nothing shrunk to Letter.
TEST_F(BillCupsTest, TheBillArrivesAsA4OnALetterLaserQueue)
{
    QString reason;
    ASSERT_TRUE(TestCups::instance().available(&reason)) << reason.toStdString();
    CupsQueue raw, laser(CupsQueue::Driver::PclLaser);
    ASSERT_TRUE(raw.isReady(&reason)) << reason.toStdString();
    ASSERT_TRUE(laser.isReady(&reason)) << reason.toStdString();

    PrintEnvironment::setPrinterKey(QStringLiteral("Billing"), raw.name());
    EXPECT_EQ(billQuery(QStringLiteral("false")), kBom + R"({"Status":"Cetak Billing!!"})");
    const QByteArray pdf = raw.waitForJob(&reason);
    ASSERT_FALSE(pdf.isEmpty()) << reason.toStdString();
    PrintEnvironment::setPrinterKey(QStringLiteral("Billing"), laser.name());
    EXPECT_EQ(billQuery(QStringLiteral("false")), kBom + R"({"Status":"Cetak Billing!!"})");
    const QList<PclPage> pages = readPcl(laser.waitForJob(&reason));
    ASSERT_EQ(pages.size(), 1) << reason.toStdString();

    constexpr int kPclA4 = 26;
    EXPECT_EQ(pages[0].pageSize, kPclA4);
    const QRectF sent = inkMillimetres(pdfPageImage(pdf, 0, pages[0].dotsPerInch), pages[0].dotsPerInch);
    const QRectF printed = pages[0].inkMillimetres();
    ASSERT_FALSE(sent.isNull());
    ASSERT_FALSE(printed.isNull());
    for (const auto &[got, want] : {std::pair{printed.left(), sent.left()}, {printed.top(), sent.top()},
                                    {printed.right(), sent.right()}, {printed.bottom(), sent.bottom()}})
        EXPECT_NEAR(got, want, 0.5) << "printed " << printed.x() << "," << printed.y() << " " << printed.width()
                                    << "x" << printed.height() << " mm; sent " << sent.x() << "," << sent.y()
                                    << " " << sent.width() << "x" << sent.height() << " mm";
}

// "Cetak" from the bill's preview is a real print like a direct one: what its pages print wrongly (here
// a price of more digits than its columns hold) goes to the diagnostic log naming the bill and the
// objects, never the amount, and the print is done all the same. The preview alone logs nothing.
TEST_F(BillCupsTest, CetakFromThePreviewLogsWhatItsPagesPrintWrongly)
{
    QString reason;
    ASSERT_TRUE(TestCups::instance().available(&reason)) << reason.toStdString();
    CupsQueue queue;
    ASSERT_TRUE(queue.isReady(&reason)) << reason.toStdString();
    PrintEnvironment::setPrinterKey(QStringLiteral("Billing"), queue.name());
    db().exec(QStringLiteral("update pelayananpasien_t set hargajual = 987654321987654 where norec = 'pp-A1'"));

    EXPECT_EQ(billQuery(QStringLiteral("true")), kBom + R"({"Status":"Cetak Billing!!"})");
    const QList<printing::PrintWindow *> windows = printWindows(kBillWindow);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_FALSE(env.log().contains(QStringLiteral("layout fault"))) << env.log().toStdString();
    EXPECT_TRUE(queue.receivedJobs().isEmpty());

    windows.first()->cboPrinter()->setEditText(queue.name());
    windows.first()->cmdCetak()->click();
    const QByteArray pdf = queue.waitForJob(&reason);
    ASSERT_FALSE(pdf.isEmpty()) << reason.toStdString();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Rahmat Hidayat ( L )")));
    const QStringList faults = env.log().split(QLatin1Char('\n')).filter(QStringLiteral("printed with a layout fault"));
    EXPECT_FALSE(faults.filter(QStringLiteral("printer crBilling: printed with a layout fault: page 1: fldHarga ")).isEmpty())
        << env.log().toStdString();
    for (const QString &value : {QStringLiteral("987"), QStringLiteral("654"), QStringLiteral("Rahmat")})
        EXPECT_FALSE(env.log().contains(value)) << env.log().toStdString();
    EXPECT_TRUE(env.boxes.isEmpty());
    delete windows.first();
}
