// The bill printed through the private CUPS server: the PDF that reaches the queue carries the
// patient and the total.
#include "billfixture.h"

#include "cupsqueue.h"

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
