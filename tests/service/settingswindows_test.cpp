// Both settings windows, written and read back through the settings file.
#include "servicefixture.h"
#include "filesizelimit.h"
#include "stoppedprintserver.h"

#include "app/wiring.h"
#include "core/frmsettingkoneksi.h"
#include "core/frmsettingprinter.h"
#include "core/koneksi.h"
#include "core/printerkeys.h"
#include "core/requestrouter.h"
#include "core/savetofile.h"
#include "platform/recordingprinter.h"
#include "printing/documents.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace tallyhost;
using namespace tallyhost::test;

namespace {

class PrinterWindowTest : public ServiceTest {
protected:
    // setCurrentIndex alone does not raise activated, which Qt keeps for a choice made by the
    // user, so it is emitted by hand to make the window load that kind's printer. A failed
    // assertion here returns from this helper, not from the calling test.
    void choose(frmSettingPrinter &window, const QString &kind)
    {
        auto *kinds = window.findChild<QComboBox *>(QStringLiteral("Combo1"));
        const int index = kinds->findText(kind);
        ASSERT_GE(index, 0) << kind.toStdString();
        kinds->setCurrentIndex(index);
        emit kinds->activated(index);
    }
    QComboBox *printerBox(frmSettingPrinter &window)
    {
        return window.findChild<QComboBox *>(QStringLiteral("Combo2"));
    }
    // click() runs the connected handler before it returns, so the file and m_boxes can be checked
    // on the next line.
    void save(QDialog &window) { window.findChild<QPushButton *>(QStringLiteral("Command1"))->click(); }
    // The raw text, marks included; SavetoFile::ReadIni would hide whether the mark was written.
    QString driveIni() const { return QString::fromUtf8(readFile(m_drive.filePath(QStringLiteral("Setting.ini")))); }

    // Being constructed is enough for the windows to list these two queues; no test has to install
    // it first.
    printing::RecordingPrinter m_printer{QStringList{QStringLiteral("Kasir-Epson"), QStringLiteral("Label-Zebra")}};
};

TEST_F(PrinterWindowTest, listsThePrintersThenTheKindsWithNothingChosen)
{
    frmSettingPrinter window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Setting Printer"));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Jenis Cetakan"));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("Printer"));
    EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("Command1"))->text(), QStringLiteral("Simpan"));

    QComboBox *printers = printerBox(window);
    QStringList names;
    for (int i = 0; i < printers->count(); ++i)
        names << printers->itemText(i);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Kasir-Epson"), QStringLiteral("Label-Zebra")}));
    // A QComboBox makes its first item current when it is filled, so the empty text shows that the
    // window cleared the choice. Otherwise a save could store Kasir-Epson without anyone having
    // picked it.
    EXPECT_TRUE(printers->currentText().isEmpty());

    auto *kinds = window.findChild<QComboBox *>(QStringLiteral("Combo1"));
    QStringList listed;
    for (int i = 0; i < kinds->count(); ++i)
        listed << kinds->itemText(i);
    EXPECT_EQ(listed, printerkeys::kindList());
    EXPECT_EQ(kinds->currentIndex(), -1);
}

// With the print server stopped the list is empty for a reason the window says, as the log does;
// with it running the window says nothing of it, even with no queue at all.
TEST_F(PrinterWindowTest, aStoppedPrintServerIsNamedOnTheWindowAndInTheLog)
{
    {
        // A null result means that the label does not exist at all, not that it is present with
        // empty text.
        frmSettingPrinter window;
        EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("lblPrintServer")), nullptr);
    }
    {
        // Takes the place of m_printer for this block, which separates "no printers" from "no
        // answer from the print server".
        printing::RecordingPrinter none{QStringList{}};
        frmSettingPrinter window;
        EXPECT_EQ(printerBox(window)->count(), 0);
        EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("lblPrintServer")), nullptr);
    }
    // Checked before the server is stopped, so the log line expected at the end can come from
    // nothing but the last window.
    EXPECT_FALSE(diagnosticLog().contains(QStringLiteral("printing service"))) << diagnosticLog().toStdString();

    const StoppedPrintServer stopped;
    // The recording printer answers from its own list whatever the server does, so the system
    // printer has to be active here, and before the window is built, since the list is filled on
    // load.
    printing::setActivePrinter(&printing::systemPrinter());
    // Also runs when the assertion below leaves the test early. Locals go in reverse order: the
    // window first, then this guard puts m_printer back, and last the stopped server ends.
    const auto restore = qScopeGuard([this] { printing::setActivePrinter(&m_printer); });
    frmSettingPrinter window;
    EXPECT_EQ(printerBox(window)->count(), 0);
    const QLabel *said = window.findChild<QLabel *>(QStringLiteral("lblPrintServer"));
    // An assertion that ends the test, because the next check dereferences the pointer.
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text(), QStringLiteral("Layanan pencetakan di komputer ini tidak dapat dihubungi: daftar printer "
                                           "tidak dapat dibaca."));
    EXPECT_TRUE(diagnosticLog().contains(
        QStringLiteral("Setting Printer Load: the printing service cannot be reached: no printer can be listed")))
        << diagnosticLog().toStdString();
}

TEST(PrinterKeys, theOfferedKindsComeFirstInTheirOrderThenTheOthersSorted)
{
    RequestRouter router;
    app::registerDispatchers(router);
    const QStringList &offered = printerkeys::offered();
    // Ends the test on a wrong count, which also keeps the fixed positions below, up to 46, within
    // the list.
    ASSERT_EQ(offered.size(), 62);
    EXPECT_EQ(offered.first(), QStringLiteral("Billing"));
    EXPECT_EQ(offered.at(5), QStringLiteral("Logistik_A4"));
    EXPECT_EQ(offered.at(46), QStringLiteral("EMR-TidakanAnastesiUmum"));
    EXPECT_EQ(offered.last(), QStringLiteral("CetakSurkon"));
    // A set drops repeats, so equal sizes mean that no offered kind appears twice.
    EXPECT_EQ(QSet<QString>(offered.begin(), offered.end()).size(), offered.size());

    const QStringList list = printerkeys::kindList();
    EXPECT_EQ(list.mid(0, offered.size()), offered);
    const QStringList rest = list.mid(offered.size());
    QStringList sorted = rest;
    // The default sort is case-sensitive, so capitals come before small letters; kindList has to
    // order its tail the same way.
    sorted.sort();
    EXPECT_EQ(rest, sorted);
    // Every key a document of the tables reads is listed once.
    ASSERT_FALSE(printerkeys::readByPrintWindows().isEmpty());
    // A count of 1 rules out both a key that is missing (0) and one listed among the offered kinds
    // and again in the sorted rest (2).
    for (const doc::Module *module : app::documentModules())
        for (const QString &key : module->printerKeys())
            EXPECT_EQ(list.count(key), 1) << key.toStdString();
    // A key a print window reads beyond the 62 can still be set from the window.
    EXPECT_TRUE(rest.contains(QStringLiteral("SuratPerintahMembayar")));
}

TEST_F(PrinterWindowTest, aSavedPrinterShowsWithoutItsMark)
{
    {
        // The window lives in its own block, so what the second one shows must come from the file
        // and not from widgets still filled in.
        frmSettingPrinter window;
        choose(window, QStringLiteral("Billing"));
        printerBox(window)->setCurrentText(QStringLiteral("Kasir-Epson"));
        save(window);
    }
    EXPECT_TRUE(driveIni().contains(QStringLiteral("Billing=Kasir-Epson~"))) << driveIni().toStdString();
    EXPECT_EQ(SavetoFile::ReadIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Billing")),
              QStringLiteral("Kasir-Epson"));

    frmSettingPrinter window;
    // Kwitansi was never saved, so its box must be empty; going on to Billing then shows that the
    // box follows each choice.
    choose(window, QStringLiteral("Kwitansi"));
    EXPECT_TRUE(printerBox(window)->currentText().isEmpty());
    choose(window, QStringLiteral("Billing"));
    EXPECT_EQ(printerBox(window)->currentText(), QStringLiteral("Kasir-Epson"));
    // A printer that is not installed here (typed, or from another workstation) still shows.
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Tracer1"),
                         QStringLiteral("Gudang-Lama"));
    // The value was written while this window was already open, so the file is read at each choice
    // and not once at opening.
    choose(window, QStringLiteral("Tracer1"));
    // The name is not in the list, and a combo box can show such a text only when it is editable.
    EXPECT_EQ(printerBox(window)->currentText(), QStringLiteral("Gudang-Lama"));
}

TEST_F(PrinterWindowTest, anEmptyPrinterBoxStoresOnlyTheMark)
{
    // Starts from a stored printer, so that emptying the box has something to replace.
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Kwitansi"),
                         QStringLiteral("Kasir-Epson"));
    frmSettingPrinter window;
    choose(window, QStringLiteral("Kwitansi"));
    ASSERT_EQ(printerBox(window)->currentText(), QStringLiteral("Kasir-Epson"));
    printerBox(window)->setCurrentText(QString());
    save(window);
    // Matches the whole line: "Kwitansi=~" passes, while the old "Kwitansi=Kasir-Epson~" does not,
    // although it ends in the same mark.
    static const QRegularExpression onlyTheMark(QStringLiteral("(^|\\n)Kwitansi=~\\r?(\\n|$)"));
    EXPECT_TRUE(onlyTheMark.match(driveIni()).hasMatch()) << driveIni().toStdString();
    // A null and an empty QString compare equal, so this alone could not tell a stored empty value
    // from a missing key; the raw check above does.
    EXPECT_EQ(SavetoFile::ReadIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Kwitansi")),
              QString());
}

TEST_F(PrinterWindowTest, aPrinterNameTooLongForTheReadDoesNotReadBack)
{
    // 198 characters and the mark fill the 199 a read returns; one more and the mark is cut off.
    const struct {
        int length;
        bool readsBack;
    } cases[] = {{198, true}, {199, false}, {250, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        const QString name(c.length, QLatin1Char('p'));
        frmSettingPrinter window;
        choose(window, QStringLiteral("GelangPasien"));
        printerBox(window)->setCurrentText(name);
        save(window);
        // The write is never shortened: the file holds the full name and its mark even in the
        // cases that do not read back.
        EXPECT_TRUE(driveIni().contains(QStringLiteral("GelangPasien=") + name + QLatin1Char('~')));
        // Leaving the kind and coming back forces a new read; without it the box would still show
        // the text typed above.
        choose(window, QStringLiteral("Billing"));
        choose(window, QStringLiteral("GelangPasien"));
        // With 199 characters the stored value is 200 long, the read returns 199 without the mark,
        // and the box stays empty instead of showing a clipped name.
        EXPECT_EQ(printerBox(window)->currentText(), c.readsBack ? name : QString());
    }
}

// Works on the program folder's file. Text1 to Text5 hold host, port, user, password and database,
// stored in that order under the keys a to e.
class KoneksiWindowTest : public ServiceTest {
protected:
    QLineEdit *box(QDialog &window, int n) { return window.findChild<QLineEdit *>(QStringLiteral("Text%1").arg(n)); }
    QString programIni() const
    {
        return QString::fromUtf8(readFile(m_program.filePath(QStringLiteral("Setting.ini"))));
    }
};

TEST_F(KoneksiWindowTest, showsItsCaptionsAndMasksThePassword)
{
    frmSettingKoneksi window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Setting Koneksi"));
    const QStringList captions = {QStringLiteral("Host :"), QStringLiteral("Port :"), QStringLiteral("User Name :"),
                                  QStringLiteral("Password :"), QStringLiteral("Database :")};
    for (int i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("Label%1").arg(i + 1))->text(), captions.at(i));
        // The index counts from 0 and the widget names from 1, so i == 3 is Text4, the password
        // box.
        EXPECT_EQ(box(window, i + 1)->echoMode(), i == 3 ? QLineEdit::Password : QLineEdit::Normal);
    }
    // A new installation: every box empty, no message.
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(box(window, i)->text().isEmpty());
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(KoneksiWindowTest, savesTheFiveSettingsThePasswordSealed)
{
    {
        frmSettingKoneksi window;
        // The password contains ";" and "}", which have a meaning in connection strings, to show
        // that it returns character for character.
        const QStringList values = {QStringLiteral("db.rs.local"), QStringLiteral("5433"), QStringLiteral("kasir"),
                                    QStringLiteral("rahasia;}pw"), QStringLiteral("simrs")};
        for (int i = 0; i < values.size(); ++i)
            box(window, i + 1)->setText(values.at(i));
        window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    }
    // Searches for just the first part of the password, so a partly readable value would fail too.
    EXPECT_FALSE(programIni().contains(QStringLiteral("rahasia"))) << programIni().toStdString();
    const Koneksi::ConnectionSettings read = Koneksi::ConnectionSettings::read();
    EXPECT_EQ(read.host, QStringLiteral("db.rs.local"));
    EXPECT_EQ(read.port, QStringLiteral("5433"));
    EXPECT_EQ(read.user, QStringLiteral("kasir"));
    EXPECT_EQ(read.password, QStringLiteral("rahasia;}pw"));
    EXPECT_EQ(read.database, QStringLiteral("simrs"));

    // Read back into the window: the password is there for the connection, masked in its box.
    frmSettingKoneksi again;
    EXPECT_EQ(box(again, 1)->text(), QStringLiteral("db.rs.local"));
    EXPECT_EQ(box(again, 4)->text(), QStringLiteral("rahasia;}pw"));
    EXPECT_EQ(box(again, 4)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box(again, 5)->text(), QStringLiteral("simrs"));
}

TEST_F(KoneksiWindowTest, aPasswordTooLongToReadBackIsRefusedAndNothingIsWritten)
{
    // Each call opens a new window and varies the password alone, so a refusal can be due to
    // nothing else.
    auto save = [this](const QString &password) {
        frmSettingKoneksi window;
        const QStringList values = {QStringLiteral("db.rs.local"), QStringLiteral("5433"), QStringLiteral("kasir"),
                                    password, QStringLiteral("simrs")};
        for (int i = 0; i < values.size(); ++i)
            box(window, i + 1)->setText(values.at(i));
        window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    };
    // The longest password whose sealed form still reads back is stored and read back whole.
    const QString longest(100, QLatin1Char('p'));
    save(longest);
    // Has to come before the second save, whose message lands in the same list.
    EXPECT_TRUE(m_boxes.isEmpty());
    EXPECT_EQ(Koneksi::ConnectionSettings::read().password, longest);

    // One whose sealed form would lose its mark is refused with a message, and the settings stay.
    const QString before = programIni();
    // A different letter from the stored password, so the old value read back below cannot be
    // mistaken for part of this one.
    save(QString(150, QLatin1Char('q')));
    EXPECT_EQ(m_boxes, QStringList{QStringLiteral("Password terlalu panjang, tidak disimpan")});
    // Compares the whole file, since a refused password must not leave the other four settings
    // rewritten.
    EXPECT_EQ(programIni(), before);
    EXPECT_EQ(Koneksi::ConnectionSettings::read().password, longest);
}

TEST_F(KoneksiWindowTest, aSaveTheDiskCannotTakeSaysSoInBothWindowsAndTheFilesStay)
{
    const QString drivePath = m_drive.filePath(QStringLiteral("Setting.ini"));
    const QString programPath = m_program.filePath(QStringLiteral("Setting.ini"));
    // These lines are 50 bytes long, so the limit becomes 25, too small for a copy that also gains
    // a Kwitansi line.
    writeFile(drivePath, "[Printer]\r\nBilling=Kasir-Epson~\r\nTracer1=Gudang~\r\n");
    // 86 bytes, giving a limit of 43. The Bridging section belongs to neither window and must
    // survive the failed save as well.
    writeFile(programPath, "[Koneksi]\r\na=10.0.0.5~\r\nb=5432~\r\nc=kasir~\r\ne=simrs~\r\n\r\n[Bridging]\r\nMount1=/mnt/pacs~\r\n");
    const QByteArray driveBefore = readFile(drivePath), programBefore = readFile(programPath);
    // While the limit is in force, creating the key file could fail too, and the test would then
    // meet a different error.
    secret::protect(QStringLiteral("x")); // the key file exists before the disk is full
    const printing::RecordingPrinter printers{QStringList{QStringLiteral("Loket-Dua")}};
    // Full before a new copy of either file is whole.
    const auto full = [](const QString &path) { return test::FileSizeLimit(rlim_t(QFileInfo(path).size() / 2)); };
    {
        frmSettingPrinter window;
        auto *kinds = window.findChild<QComboBox *>(QStringLiteral("Combo1"));
        kinds->setCurrentIndex(kinds->findText(QStringLiteral("Kwitansi")));
        window.findChild<QComboBox *>(QStringLiteral("Combo2"))->setCurrentText(QStringLiteral("Loket-Dua"));
        // Set after the widgets are filled and lifted at the end of the block, so it covers the
        // save but not the next window or the later reads.
        const test::FileSizeLimit limit = full(drivePath);
        ASSERT_TRUE(limit.active());
        window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    }
    {
        frmSettingKoneksi window;
        for (int i = 1; i <= 5; ++i)
            box(window, i)->setText(QStringLiteral("baru-%1").arg(i));
        const test::FileSizeLimit limit = full(programPath);
        window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    }
    // Ends the test on any other count, because both messages are taken by position below: the
    // printer window's first, then the connection window's.
    ASSERT_EQ(m_boxes.size(), 2);
    for (const QString &text : m_boxes) {
        EXPECT_TRUE(text.startsWith(QStringLiteral("Setting tidak tersimpan.\n"))) << text.toStdString();
        // The message may name the section and key but not the value, since one of the typed
        // values, baru-4, is a password.
        EXPECT_FALSE(text.contains(QStringLiteral("Loket-Dua")) || text.contains(QStringLiteral("baru-"))) << text.toStdString();
    }
    EXPECT_TRUE(m_boxes.at(0).contains(QStringLiteral("Printer/Kwitansi"))) << m_boxes.at(0).toStdString();
    // The first key, a, is named, as it is the first of the five settings to be stored.
    EXPECT_TRUE(m_boxes.at(1).contains(QStringLiteral("Koneksi/a"))) << m_boxes.at(1).toStdString();
    // Byte for byte, so neither a shortened file nor a partly updated one passes.
    EXPECT_EQ(readFile(drivePath), driveBefore);
    EXPECT_EQ(readFile(programPath), programBefore);
}

TEST_F(KoneksiWindowTest, readingStopsAtTheFirstMissingKey)
{
    // Key c is missing. Reading goes a, b, then stops, so boxes 3 to 5 stay empty although d and e
    // have values.
    writeFile(m_program.filePath(QStringLiteral("Setting.ini")),
              "[Koneksi]\r\na=10.0.0.5~\r\nb=5432~\r\nd=clear-password~\r\ne=simrs~\r\n");
    frmSettingKoneksi window;
    EXPECT_EQ(box(window, 1)->text(), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(box(window, 2)->text(), QStringLiteral("5432"));
    for (int i = 3; i <= 5; ++i)
        EXPECT_TRUE(box(window, i)->text().isEmpty()) << i;
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(KoneksiWindowTest, aPasswordFoundInTheClearIsReadUnchanged)
{
    // The value of d was never sealed; it must lose its mark and nothing else, and reading must go
    // on to e.
    writeFile(m_program.filePath(QStringLiteral("Setting.ini")),
              "[Koneksi]\r\na=h~\r\nb=1~\r\nc=u~\r\nd=clear-password~\r\ne=db~\r\n");
    frmSettingKoneksi window;
    EXPECT_EQ(box(window, 4)->text(), QStringLiteral("clear-password"));
    EXPECT_EQ(box(window, 5)->text(), QStringLiteral("db"));
}

} // namespace
