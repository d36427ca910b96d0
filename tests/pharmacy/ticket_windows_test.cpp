// The pharmacy queue ticket and the label windows: where each prints, what a preview preselects and
// remembers, over HTTP against the test rows.
#include "pharmacytest.h"

#include "core/savetofile.h"

#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::Contains;
using ::testing::Not;

// Gives the ticket tests a way into the per-user settings where the preview's printer box keeps
// its choice, both to plant a name before a request and to read back what a print left there.
class TicketTest : public PharmacyTest {
protected:
    // Each call opens its own QSettings, returned without a copy because the class cannot be
    // copied. Objects on the same location in one process see each other's changes at once, so a
    // value set through one temporary is there for the next.
    static QSettings userMemory()
    {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KESTO"));
    }
    // Empty when nothing has been remembered, since a missing value converts to an empty string.
    static QString rememberedPrinter() { return userMemory().value(QStringLiteral("SettingPrinter/cboPrinter")).toString(); }
};

TEST_F(TicketTest, theTicketCarriesTheQueueNumberAndTheRegistration)
{
    // One request with the texts its ticket must carry and those it must not. The matcher compares
    // whole texts, not parts of them, so "L" or "-5" has to be printed as a text of its own.
    struct Case {
        const char *query;
        QStringList texts;
        QStringList absent = {};
    };
    const Case cases[] = {
        // The client writes the prescription number with "\" (or "/", which the server reads as "\"):
        // both find the queue row stored with "/".
        {"cetak-buktiantrianfarmasi=RSP\\1305\\0002&noreg=1305250002&view=false",
         {"A-12", "SITI AMINAH", "1305250002", "00130202", "Umum/Pribadi", "Poli Penyakit Dalam", "dr. Hana Pertiwi", "BARU"}},
        {"cetak-buktiantrianfarmasi=RSP/1303/0001&noreg=1303250001&view=false",
         {"B-12", "BUDI SANTOSO", "L", "Jl. Melati No. 1", "081311110201", "LAMA", "25-03-2024 08:00"}, {"Jl. Kenanga No. 2"}},
        // A queue number without a type.
        {"cetak-buktiantrianfarmasi=RSP/1306/0004&noreg=1306010003&view=false", {"-5", "ANI LESTARI"}},
        // A registration that is not found: the header and the number alone.
        {"cetak-buktiantrianfarmasi=RSP/1305/0002&noreg=9999999999&view=false", {"A-12"}, {"SITI AMINAH"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        // Drops the previous case's ticket, so that the count of one below speaks for this request
        // alone.
        printer().clear();
        EXPECT_EQ(farmasi(QString::fromUtf8(c.query)), R"({"Status":"Sedang Dicetak!!","by":"ri@lumen"})");
        // Fatal on purpose: the lines below read the last job and its first page, which must
        // exist.
        ASSERT_EQ(printer().jobs().size(), 1);
        const printing::RecordedJob &job = printer().lastJob();
        EXPECT_EQ(job.printerName, printerOf(QStringLiteral("AntrianFarmasi")));
        ASSERT_EQ(job.pages.size(), 1);
        // The ticket is 80 mm wide; anything from 79.5 to 80.5 passes, which leaves room for
        // rounding between units.
        EXPECT_NEAR(job.pages.first().sizeMillimetres().width(), 80, 0.5);
        const QStringList texts = job.texts();
        EXPECT_THAT(texts, Contains(QStringLiteral("Rumah Sakit Umum Daerah Sehat Sentosa")));
        EXPECT_THAT(texts, Contains(QStringLiteral("Jl. Merdeka No. 17, Sukamaju, 40123")));
        EXPECT_THAT(texts, Contains(QStringLiteral("Tlpn. (022) 7654321, Fax. (022) 7654322")));
        for (const QString &t : c.texts)
            EXPECT_THAT(texts, Contains(t)) << job.text().toStdString();
        for (const QString &t : c.absent)
            EXPECT_THAT(texts, Not(Contains(t)));
    }
    // Four direct prints have left no printer name behind. This holds only if the user's settings
    // are empty when the test starts.
    EXPECT_EQ(rememberedPrinter(), QString());
}

TEST_F(TicketTest, withoutAQueueRowThereIsNoTicket)
{
    // The older ticket printed empty; nothing is printed and the reply says why.
    for (const char *number : {"RSP/9999/0001", ""}) {
        SCOPED_TRACE(number);
        // The status is the same as for a printed ticket; only the added "Error" tells them apart.
        // The expected prefix stops at the opening quote of its value, so the wording of the
        // reason is left free.
        EXPECT_THAT(farmasi(QStringLiteral("cetak-buktiantrianfarmasi=%1&noreg=1305250002&view=false").arg(QLatin1String(number))),
                    ::testing::StartsWith(R"({"Status":"Sedang Dicetak!!","by":"ri@lumen","Error":")"));
        EXPECT_FALSE(printer().hasJobs());
        EXPECT_TRUE(printWindows().isEmpty());
    }
}

TEST_F(TicketTest, thePreviewPreselectsAndRemembersTheUsersPrinter)
{
    // The planted name comes from another key than the ticket's own, "AntrianFarmasi", so finding
    // it in the box shows that the memory was read and not the ticket's key.
    userMemory().setValue(QStringLiteral("SettingPrinter/cboPrinter"), printerOf(QStringLiteral("LabelFarmasi")));
    // Only "false" in lower case prints directly: a capital letter or an empty value opens the
    // preview just as "true" does.
    for (const char *view : {"False", "", "true"}) {
        SCOPED_TRACE(view);
        farmasi(QStringLiteral("cetak-buktiantrianfarmasi=RSP/1305/0002&noreg=1305250002&view=%1").arg(QLatin1String(view)));
        EXPECT_FALSE(printer().hasJobs());
        ASSERT_EQ(shown(QStringLiteral("frmCetakAntrianFarmasi")).size(), 1);
        EXPECT_EQ(shown(QStringLiteral("frmCetakAntrianFarmasi")).first()->cboPrinter()->currentText(), printerOf(QStringLiteral("LabelFarmasi")));
        // Lets the next pass, and the request after the loop, count their windows from zero.
        closeAll();
    }
    farmasi(QStringLiteral("cetak-buktiantrianfarmasi=RSP/1305/0002&noreg=1305250002&view=true"));
    // value(0) gives a null pointer for an empty list, where first() would be invalid, so the
    // check below can stop the test before the window is used.
    printing::PrintWindow *window = shown(QStringLiteral("frmCetakAntrianFarmasi")).value(0);
    ASSERT_NE(window, nullptr);
    // An empty box prints nothing and keeps the memory.
    window->cboPrinter()->setEditText(QString());
    window->cmdCetak()->click();
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes.first().text, QStringLiteral("Printer belum dipilih"));
    EXPECT_EQ(env.boxes.first().title, QStringLiteral(".: Information"));
    EXPECT_FALSE(printer().hasJobs());
    EXPECT_EQ(rememberedPrinter(), printerOf(QStringLiteral("LabelFarmasi")));
    // "Cetak" prints on the chosen printer each time it is pressed and remembers it.
    window->cboPrinter()->setEditText(printerOf(QStringLiteral("AntrianFarmasi")));
    window->cmdCetak()->click();
    window->cmdCetak()->click();
    // Neither the previews nor the press with an empty box printed, so the two jobs are exactly
    // the two presses.
    ASSERT_EQ(printer().jobs().size(), 2);
    EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("AntrianFarmasi")));
    EXPECT_THAT(printer().lastJob().texts(), Contains(QStringLiteral("A-12")));
    EXPECT_EQ(rememberedPrinter(), printerOf(QStringLiteral("AntrianFarmasi")));
    EXPECT_TRUE(window->isVisible());
    closeAll();
    // A direct print neither reads nor writes the memory.
    userMemory().setValue(QStringLiteral("SettingPrinter/cboPrinter"), QStringLiteral("Printer-Lain"));
    // Removes the two jobs printed from the window, so that the one job below is the direct
    // print's.
    printer().clear();
    farmasi(QStringLiteral("cetak-buktiantrianfarmasi=RSP/1305/0002&noreg=1305250002&view=false"));
    ASSERT_EQ(printer().jobs().size(), 1);
    // The ticket's own key decides the printer although the memory names "Printer-Lain", so the
    // memory was not read; the next check shows that it was not overwritten either.
    EXPECT_EQ(printer().lastJob().printerName, printerOf(QStringLiteral("AntrianFarmasi")));
    EXPECT_EQ(rememberedPrinter(), QStringLiteral("Printer-Lain"));
}

class LabelWindowTest : public PharmacyTest {};

TEST_F(LabelWindowTest, aPreviewPreselectsItsWindowsKeyAndADirectPrintUsesItsFunctionsKey)
{
    // A preview and a direct request for the same label, the window the preview opens, and the
    // Setting.ini keys that name the printer in each case. In the first row the box shows the
    // printer of "LaporanPenerimaan", while the direct print goes to that of "LabelFarmasi".
    const struct {
        const char *preview, *direct, *window, *loadKey, *directKey;
    } cases[] = {
        {"cetak-LabelFarmasiAdmin=13-sr-b&view=true", "cetak-LabelFarmasiAdmin=13-sr-b&view=false", "frmCetakLabelFarmasiAdmin",
         "LaporanPenerimaan", "LabelFarmasi"},
        {"cetak-LabelDispensing=13-sr-a&produk=&view=true&d=&copies=1", "cetak-LabelDispensing=13-sr-a&produk=&view=false&d=&copies=1",
         "frmCetakLabelDispensing", "LabelFarmasi", "LabelDispensing"},
        {"cetak-LabelFarmasiBiru-ceklis=13-sr-a&produk=&view=true&d=", "cetak-LabelFarmasiBiru-ceklis=13-sr-a&produk=&view=false&d=",
         "frmCetakLabelFarmasiBiru", "LabelFarmasi", "RekapLabelFarmasiBiru"},
        {"cetak-LabelIdentitasPasienOB=13-sp-01&view=true&c=", "cetak-LabelIdentitasPasienOB=13-sp-01&view=false&c=",
         "frmCetakLabelIdentitasPasienOB", "LabelFarmasi", "LabelIdentitasPasien"},
        {"cetak-label-nextorder=&noorder=LAB1312190002&view=true", "cetak-label-nextorder=&noorder=LAB1312190002&view=false",
         "frmCetakLabelLabNextorder", "LabelFarmasi", "LabelLabNextorder"},
        // One window, two direct keys: the checklist recap prints on the blue recap's printer.
        {"cetak-LabelFarmasiRekap-ceklis=13-sr-a&produk=&waktu=Pagi&view=true&e=",
         "cetak-LabelFarmasiRekap-ceklis=13-sr-a&produk=&waktu=Pagi&view=false&e=", "frmCetakLabelFarmasiRekap", "LabelFarmasi",
         "RekapLabelFarmasiBiru"},
        {"cetak-LabelFarmasiRekap-ceklis=13-sr-a&produk=&waktu=Pagi&view=true&e=", "cetak-LabelFarmasiRekap=13-sr-a&produk=&waktu=Pagi&view=false",
         "frmCetakLabelFarmasiRekap", "LabelFarmasi", "RekapLabelFarmasi"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        printer().clear();
        farmasi(QString::fromUtf8(c.preview));
        ASSERT_EQ(shown(QString::fromLatin1(c.window)).size(), 1);
        printing::PrintWindow *window = shown(QString::fromLatin1(c.window)).first();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Wardhaven"));
        // The box is left as it was filled, so the presses below print on the preselected printer.
        EXPECT_EQ(window->cboPrinter()->currentText(), printerOf(QString::fromLatin1(c.loadKey)));
        // Each press prints the preview once on the box's printer; the window stays.
        window->cmdCetak()->click();
        window->cmdCetak()->click();
        EXPECT_EQ(printer().jobs().size(), 2);
        EXPECT_EQ(printer().lastJob().printerName, printerOf(QString::fromLatin1(c.loadKey)));
        EXPECT_TRUE(window->isVisible());
        // The last two rows open the same window, so one left open would be counted again in the
        // next row.
        closeAll();
        // Without this the two jobs of the preview would satisfy the count below even if the
        // direct request printed nothing.
        printer().clear();
        farmasi(QString::fromUtf8(c.direct));
        // A direct request may send more than one job, so only a minimum is asked and the printer
        // of the last one is compared.
        ASSERT_GE(printer().jobs().size(), 1);
        EXPECT_EQ(printer().lastJob().printerName, printerOf(QString::fromLatin1(c.directKey)));
    }
}

TEST_F(LabelWindowTest, thePreselectedNameIsTheStoredOneUpToItsMarkAndAMissingKeyLeavesTheBoxEmpty)
{
    // Stores the printer's name followed by "~tambahan". The box must show the part before "~"
    // alone, so the name matches the plain one again.
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("LabelFarmasi"),
                         printerOf(QStringLiteral("LabelFarmasi")) + QStringLiteral("~tambahan"));
    farmasi(QStringLiteral("cetak-LabelFarmasiKecil=13-sr-a&view=true"));
    ASSERT_EQ(shown(QStringLiteral("frmCetakLabelFarmasiKecil")).size(), 1);
    printing::PrintWindow *first = shown(QStringLiteral("frmCetakLabelFarmasiKecil")).first();
    EXPECT_EQ(first->cboPrinter()->currentText(), printerOf(QStringLiteral("LabelFarmasi")));
    first->close();
    // Lets the close finish before the next request, so that only the new window is counted; the
    // first pointer is not used after this.
    settle();

    // Closing the preview and asking again opens a new window with a fresh list.
    PrintEnvironment::setPrinterKey(QStringLiteral("LabelFarmasi"), QString());
    farmasi(QStringLiteral("cetak-LabelFarmasiKecil=13-sr-a&view=true"));
    ASSERT_EQ(shown(QStringLiteral("frmCetakLabelFarmasiKecil")).size(), 1);
    printing::PrintWindow *second = shown(QStringLiteral("frmCetakLabelFarmasiKecil")).first();
    // A combo box selects its first entry by itself when it is filled, so an empty text means that
    // the window cleared the choice for the empty key.
    EXPECT_EQ(second->cboPrinter()->currentText(), QString());
    // Emptying a key takes nothing out of the list: it still has as many entries as the module has
    // printer keys, and the user can pick one by hand.
    EXPECT_EQ(second->cboPrinter()->count(), module.printerKeys().size());
    closeAll();
}

} // namespace

} // namespace tallyhost::test
