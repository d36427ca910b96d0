// The registration print window: the printer the user last chose, "Cetak" on the document shown.
#include "desktest.h"

#include "platform/report/viewer.h"

#include <QComboBox>
#include <QPushButton>
#include <QSettings>

namespace tallyhost::test {

namespace {

QSettings perUserStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KESTO"));
}

QString remembered()
{
    return perUserStore().value(QStringLiteral("SettingPrinter/cboPrinter")).toString();
}

void remember(const QString &printer)
{
    perUserStore().setValue(QStringLiteral("SettingPrinter/cboPrinter"), printer);
}

} // namespace

class DeskWindowTest : public DeskTest {
protected:
    // Previews a document and gives its window.
    printing::PrintWindow *preview(const char *query)
    {
        pendaftaran(q(query));
        printing::PrintWindow *w = printing::windows::current(q("frmCetakPendaftaran"));
        return w && w->isVisible() ? w : nullptr;
    }
    static QList<printing::PrintWindow *> visibleWindows()
    {
        QList<printing::PrintWindow *> shown;
        for (printing::PrintWindow *w : printWindows())
            if (w->isVisible() && w->objectName() == q("frmCetakPendaftaran"))
                shown << w;
        return shown;
    }
    void cetak(printing::PrintWindow *w, const QString &printerName)
    {
        w->cboPrinter()->setEditText(printerName);
        w->cmdCetak()->click();
    }
};

TEST_F(DeskWindowTest, CetakNeedsAPrinterAndRemembersTheOneItPrintedOn)
{
    printing::PrintWindow *w = preview("cetak-buktipendaftaran=&noreg=1100000001&petugas=Rina&view=true");
    ASSERT_TRUE(w);
    EXPECT_FALSE(printer->hasJobs());
    // Never printed from a preview: the box is empty, and Cetak asks for a printer.
    EXPECT_EQ(w->cboPrinter()->currentText(), q(""));
    cetak(w, q(""));
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes.first().text, q("Printer belum dipilih"));
    EXPECT_EQ(env.boxes.first().title, q(".: Information"));
    EXPECT_EQ(env.boxes.first().icon, dialogs::Icon::Information);
    EXPECT_FALSE(printer->hasJobs());
    EXPECT_EQ(remembered(), q(""));

    cetak(w, q("Printer Loket 1"));
    ASSERT_EQ(jobCount(), 1);
    EXPECT_EQ(printer->lastJob().printerName, q("Printer Loket 1"));
    EXPECT_TRUE(texts().contains(q("Siti Aminah")));
    EXPECT_EQ(remembered(), q("Printer Loket 1"));

    // Every later preview, of any desk document, preselects it.
    printing::PrintWindow *later = preview("cetak-triage=&noreg=1100000002&view=");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->cboPrinter()->currentText(), q("Printer Loket 1"));
}

TEST_F(DeskWindowTest, APrintThatFailsLeavesTheRememberedPrinter)
{
    remember(q("Printer Loket 1"));
    printing::PrintWindow *w = preview("cetak-tracer=&noreg=1100000001&nocm=11000101&view=True");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->cboPrinter()->currentText(), q("Printer Loket 1"));
    printer->setFailure(q("the printer is out of paper"));
    cetak(w, q("Printer Rusak"));
    printer->setFailure(QString());
    EXPECT_FALSE(printer->hasJobs());
    EXPECT_EQ(remembered(), q("Printer Loket 1"));
    // A name of blanks is a name: Cetak does not ask for a printer, it tries that one (there is none).
    env.boxes.clear();
    cetak(w, q("   "));
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_NE(env.boxes.first().text, q("Printer belum dipilih"));
    EXPECT_EQ(remembered(), q("Printer Loket 1"));
}

TEST_F(DeskWindowTest, APreviewPrintsItsOwnDocument)
{
    printing::PrintWindow *slip = preview("cetak-buktipendaftaran=&noreg=1100000001&petugas=&view=");
    printing::PrintWindow *fees = preview("cetak-buktilayanan-jasa-norec_apd=&list=pp-111001&staf=111301&x=&view=");
    printing::PrintWindow *letter = preview("cetak-sep-new=&noreg=1100000001&view=&kelas=Kelas 1");
    printing::PrintWindow *triage = preview("cetak-triage=&noreg=1100000001&view=");
    ASSERT_TRUE(slip && fees && letter && triage);
    EXPECT_EQ(visibleWindows().size(), 4);
    struct Case {
        printing::PrintWindow *window;
        const char *text;
    };
    for (const Case &c : {Case{slip, "BUKTI PENDAFTARAN"}, Case{fees, "BUKTI JASA LAYANAN"},
                          Case{letter, "SURAT ELEGIBILITAS PESERTA"}, Case{triage, "LEMBAR TRIASE INSTALASI GAWAT DARURAT"}}) {
        printer->clear();
        cetak(c.window, q("Printer Loket 2"));
        ASSERT_EQ(jobCount(), 1) << c.text;
        EXPECT_TRUE(texts().contains(q(c.text))) << c.text << "\n" << printed().toStdString();
    }
    // Closing one leaves the others.
    slip->close();
    settle();
    EXPECT_EQ(visibleWindows().size(), 3);
}

TEST_F(DeskWindowTest, ADirectPrintNeitherUsesNorChangesTheRememberedPrinter)
{
    remember(q("Printer Loket 1"));
    EXPECT_EQ(pendaftaran(q("cetak-buktipendaftaran=&noreg=1100000001&petugas=&view=false")), printing("vtk@lumen"));
    EXPECT_EQ(printer->lastJob().printerName, printerOf(q("BuktiPendaftaran")));
    EXPECT_EQ(remembered(), q("Printer Loket 1"));
    settle();
    EXPECT_TRUE(visibleWindows().isEmpty());
    EXPECT_TRUE(printWindows().isEmpty());
}

TEST_F(DeskWindowTest, OptionSetsUpTheDocumentShown)
{
    int asked = 0;
    dialogs::setPrinterSetupResponder([&](dialogs::PrinterSetup &setup) {
        ++asked;
        setup.layout.setOrientation(QPageLayout::Landscape);
        return true;
    });
    printing::PrintWindow *w = preview("cetak-verifikasi=&nocm=11000101&profile=21&view=");
    ASSERT_TRUE(w);
    w->cmdOption()->click();
    EXPECT_EQ(asked, 1);
    cetak(w, q("Printer Loket 1"));
    ASSERT_EQ(jobCount(), 1);
    EXPECT_EQ(printer->lastJob().pages.first().layout.orientation(), QPageLayout::Landscape);
}

} // namespace tallyhost::test
