// The buttons of a finance preview act on the report it shows, never on another document of its window.
#include "financetest.h"

#include "platform/dialogs.h"
#include "platform/report/report.h"

#include <QComboBox>
#include <QPushButton>

namespace tallyhost::test {

namespace {

// The one visible window of a name, its report filled by the request just made.
printing::PrintWindow *preview(const QString &name)
{
    const QList<printing::PrintWindow *> windows = printWindows(name);
    return windows.size() == 1 ? windows.first() : nullptr;
}

} // namespace

TEST_F(PiutangTest, previewButtonsActOnTheReportShown)
{
    struct Case {
        const char *query, *window, *design;
    };
    const Case cases[] = {
        {"cetak-transaksipiutangperusahaan=&a=2027-05-01&b=2027-05-31&c=&d=&e=Siti&f=true", "frmTransaksiPiutangPerusahaan",
         "CrTransasksiPiutangPerusahaan"},
        {"cetak-DaftarRekapPembayaranPiutangPerusahaanPeriode=&a=2027-05-01&b=2027-06-30&c=&d=Siti&e=true",
         "frmCRPembayaranPiutangPerusahaan", "crRekapPembayaranPiutangPerusahaan"},
        {"cetak-DaftarPembayaranPiutangPerusahaan=&a=PC-1&b=Siti&c=true", "frmCRPembayaranPiutangPerusahaan",
         "crPembayaranPiutangPerusahaan"},
        {"cetak-RekapKartuPiutangPerusahaan=&a=2027-05-01&b=2027-05-31&c=&d=&e=Siti&f=true", "frmCRKartuPiutangPerusahaan",
         "crRekapSaldoPiutangPerusahaan"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        int setups = 0;
        dialogs::setPrinterSetupResponder([&setups](dialogs::PrinterSetup &) {
            ++setups;
            return true;
        });
        ask(QString::fromUtf8(c.query));
        printing::PrintWindow *window = preview(QString::fromUtf8(c.window));
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->reports().size(), 1);
        EXPECT_EQ(window->reports().first()->design().name, QString::fromUtf8(c.design));
        // The preview preselects the printer of the receipts' reports; Cetak prints the shown report once.
        EXPECT_EQ(window->cboPrinter()->currentText(), printerOfKey(QStringLiteral("LaporanPenerimaan")));
        printer().clear();
        window->cmdCetak()->click();
        ASSERT_EQ(printer().jobs().size(), 1);
        EXPECT_EQ(printer().lastJob().printerName, printerOfKey(QStringLiteral("LaporanPenerimaan")));
        window->cmdOption()->click();
        EXPECT_EQ(setups, 1);
        closeAll();
    }
    dialogs::setPrinterSetupResponder({});
}

TEST_F(AkuntansiTest, reversalDetailPreviewPrintsTheDetailItShows)
{
    for (const char *department : {"18", "16"}) {
        SCOPED_TRACE(department);
        ask(QStringLiteral("cetak-jurnal-balik-detail=&a=2027-02-01&b=2027-02-03&c=%1&d=&e=Siti&f=true").arg(QLatin1String(department)));
        printing::PrintWindow *window = preview(QStringLiteral("frmLaporanJurnalBalikDetail"));
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->reports().size(), 1);
        printer().clear();
        window->cmdCetak()->click();
        ASSERT_EQ(printer().jobs().size(), 1);
        EXPECT_EQ(printedAll({QStringLiteral("Uang Muka")}), QLatin1String(department) == QLatin1String("16"));
        closeAll();
    }
}

} // namespace tallyhost::test
