// The chart editor as its user meets it: loading a visit, clicking the chart, the keys and buttons,
// the printed chart's preview, and a screenshot of the window with the demo chart.
#include "dentalfixture.h"
#include "printdays.h"

#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "queue_dental/rawatjalan/odontochart.h"
#include "queue_dental/rawatjalan/odontochartview.h"
#include "queue_dental/rawatjalan/odontogeometry.h"
#include "queue_dental/rawatjalan/odontopainter.h"
#include "queue_dental/rawatjalan/odontoprint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <gmock/gmock.h>

using namespace tallyhost;
using namespace tallyhost::test;
using namespace tallyhost::queue_dental;
using ::testing::AnyOfArray;
using ::testing::Contains;

namespace {

// Drives the chart editor window through its own widgets on the test database and checks what a
// user would see: patient boxes, chart state, message boxes, the print preview and screen pixels.
// A test opens a visit through the single window instance, then acts by clicking buttons, sending
// mouse or key events, or calling the chart directly, and reads the result back from the window,
// the test environment's box list or the print windows. Positions are in twips and become pixels
// at 15 twips each, which holds at 96 dpi. Charts that must exist beforehand are inserted before
// the visit is loaded, because loading is what reads them.
class EditorTest : public DentalTest {
protected:
    // Shows the shared window first and then loads the visit, with doctor 40001 and user 7 passed
    // as text. A later call works on the same instance, so marks and settings made before it are
    // there unless the load clears them.
    frmDiagramOdonto *openVisit(const QString &norecApd)
    {
        frmDiagramOdonto *w = frmDiagramOdonto::instance();
        w->Show();
        w->LoadDataPasien(norecApd, QStringLiteral("40001"), QStringLiteral("7"));
        return w;
    }

    // A mouse button released over the chart area at a point in twips.
    static void release(frmDiagramOdonto *w, QPointF chartTwips, Qt::MouseButton button = Qt::LeftButton)
    {
        // The point goes through the view's own toPixels, so the test follows the same scale as
        // the view. No press is sent before the release: the view has to act on the release alone.
        // sendEvent delivers at once, so the chart can be checked on the next line.
        OdontoChartView *view = w->picDiagramOdondo();
        const QPointF at = view->toPixels(chartTwips);
        QMouseEvent event(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }

    // The chart's preview, when one is open.
    static printing::PrintWindow *preview() { return printing::windows::current(QStringLiteral("frmCetakOdontoGram")); }

    // The local point is measured from the tooth's own origin, so one offset means the same
    // surface on different teeth: {30, 240} lies on the left one and {240, 30} on the top one.
    static QPointF onTooth(int tooth, QPointF local) { return geometry::toothOrigin(tooth) + local; }

    // Stores a chart of exactly one tooth, giving the header and the tooth row the same key. The
    // patient key has to match the visit: 91 goes with apd-1 and 92 with apd-2.
    static void storeChart(const QString &norec, const QString &note, const QString &visit, int patient, int tooth,
                           const QString &flag)
    {
        // The header's values are given by position, so the list depends on the column order of
        // catatanodonto_t. The bound values fill the key, the visit, the patient and the note, in
        // that order.
        db().exec(QStringLiteral("insert into catatanodonto_t values (?, 0, true, ?, ?, 11, '', ?, 7, 40001, '2026-12-14')"),
                  {norec, visit, patient, note});
        // The flag is a column name, which cannot be bound as a value, so it is put into the text
        // with arg. The other flag columns are not named and keep whatever the table gives them.
        db().exec(QStringLiteral("insert into detailcatatanodonto_t (norec, kdprofile, statusenabled, catatanodontofk, "
                                 "nodiagramodonto, %1) values (?, 0, true, ?, ?, 'Y')")
                      .arg(flag),
                  {norec, norec, tooth});
    }

    // The picture an object of the first page shows (null when there is none).
    static QImage picture(const report::PageModel &pages, const QString &name)
    {
        // Page items are variants: get_if yields null for those that are not pictures, and the
        // name is compared only after that test. The first match wins.
        for (const report::PageItem &item : pages.page(0).items)
            if (const auto *p = std::get_if<report::PictureItem>(&item); p && p->objectName == name)
                return p->image;
        return QImage();
    }
};

// Reads a screenshot at a point in twips, 15 to the pixel and cut to whole pixels: 367 twips is
// 24.47 and reads pixel 24. This fits only an image taken at 96 dpi with one image pixel to each
// screen pixel.
QColor pixel(const QImage &image, double twipsX, double twipsY)
{
    return image.pixelColor(int(twipsX / 15), int(twipsY / 15));
}

} // namespace

TEST_F(EditorTest, LoadingAVisitFillsThePatientBoxesWithTheThreeAgeNumbers)
{
    // Built before the visit loads and compared afterwards: the examination date must be among the
    // days it gives, rather than equal to one date fixed in the test.
    const PrintDays days;
    frmDiagramOdonto *w = openVisit(QStringLiteral("apd-1"));
    EXPECT_EQ(w->txtNoPendaftaran()->text(), QStringLiteral("2612140001"));
    EXPECT_EQ(w->txtNoCM()->text(), QStringLiteral("00099001"));
    EXPECT_EQ(w->txtSex()->text(), QStringLiteral("Laki-laki"));
    EXPECT_EQ(w->txtKls()->text(), QStringLiteral("Non Kelas"));
    EXPECT_EQ(w->txtJenisPasien()->text(), QStringLiteral("Umum/Pribadi"));
    EXPECT_EQ(w->txtTglDaftar()->text(), QStringLiteral("14/12/2026 09:10"));
    EXPECT_EQ((QStringList{w->txtThn()->text(), w->txtBln()->text(), w->txtHr()->text()}),
              (QStringList{QStringLiteral("41"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_TRUE(days.days().contains(w->dtpTglPeriksa()->date())) << w->dtpTglPeriksa()->date().toString().toStdString();

    // Her age has no months: the days stay in the days box.
    w->LoadDataPasien(QStringLiteral("apd-2"), QStringLiteral("40001"), QStringLiteral("7"));
    EXPECT_EQ(w->txtNamaPasien()->text(), QStringLiteral("Putri Lestari"));
    EXPECT_EQ((QStringList{w->txtThn()->text(), w->txtBln()->text(), w->txtHr()->text()}),
              (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("4")}));
}

// A unit absent from the text counts as "0", wherever it is missing. "00:00:00" names no unit and
// so gives three zeros, while an empty text gives three empty strings: no age at all stays
// distinct from an age of nothing.
TEST(EditorAge, TheThreeNumbersOfAnAgeTextAtAnyOfItsParts)
{
    const struct {
        const char *text;
        const char *years, *months, *days;
    } cases[] = {
        {"41 thn 3 bln 4 hari", "41", "3", "4"}, {"1 thn 4 hari", "1", "0", "4"}, {"3 bln 1 hari", "0", "3", "1"},
        {"2 thn", "2", "0", "0"},                {"00:00:00", "0", "0", "0"},     {"", "", "", ""},
    };
    // The age text is streamed into each check, because the rows share the same lines and a
    // failure would otherwise not tell which row it came from.
    for (const auto &c : cases) {
        const frmDiagramOdonto::Age age = frmDiagramOdonto::ageParts(QString::fromLatin1(c.text));
        EXPECT_EQ(age.years, QLatin1String(c.years)) << c.text;
        EXPECT_EQ(age.months, QLatin1String(c.months)) << c.text;
        EXPECT_EQ(age.days, QLatin1String(c.days)) << c.text;
    }
}

// What the second load must remove has two sources: the note and mark read from the first visit's
// stored chart, and the action and date the user set by hand. The second patient has no stored
// chart, so nothing read for her could hide a leftover.
TEST_F(EditorTest, ASecondVisitStartsOnAClearedWindow)
{
    storeChart(QStringLiteral("0000000001"), QStringLiteral("Catatan pertama"), QStringLiteral("apd-1"), 91, 16,
               QStringLiteral("kariesatas"));
    frmDiagramOdonto *w = openVisit(QStringLiteral("apd-1"));
    EXPECT_EQ(w->txtKeterangan()->text(), QStringLiteral("Catatan pertama"));
    // Proves the first chart really was loaded and painted. Without it, the checks for an empty
    // chart further down would pass even if nothing had ever been there.
    EXPECT_EQ(w->chart().view(16).fill(Surface::Atas), QColor(128, 128, 128));
    // These two changes exist only in the window, not in the database, so the next load has to
    // reset them itself: the action to Normal and the date away from 1 January 2026.
    w->optAksi(aksi::Karies)->click();
    w->dtpTglPeriksa()->setDate(QDate(2026, 1, 1));

    const PrintDays days;
    w->LoadDataPasien(QStringLiteral("apd-2"), QStringLiteral("40001"), QStringLiteral("7"));
    EXPECT_TRUE(w->chart().touchedTeeth().isEmpty());
    // fill gives an optional colour, and no value means the surface is unpainted. This goes
    // further than the touched list above, since it asks what would be drawn.
    EXPECT_FALSE(w->chart().view(16).fill(Surface::Atas).has_value());
    EXPECT_TRUE(w->txtKeterangan()->text().isEmpty());
    EXPECT_TRUE(w->optAksi(aksi::Normal)->isChecked());
    EXPECT_EQ(w->chart().Aksi(), aksi::Normal);
    EXPECT_TRUE(days.days().contains(w->dtpTglPeriksa()->date())) << w->dtpTglPeriksa()->date().toString().toStdString();
    EXPECT_EQ(w->NoCM(), QStringLiteral("00099002"));

    // A request without the ids loads no one, and leaves nothing of the last patient to save under.
    w->LoadDataPasien(QStringLiteral("apd-1"), QString(), QStringLiteral("7"));
    EXPECT_TRUE(w->txtNamaPasien()->text().isEmpty());
    EXPECT_TRUE(w->norecApd().isEmpty());
    EXPECT_TRUE(w->NoCM().isEmpty());
}

// One tooth takes caries by surface, another is made missing and then refuses caries. The refusal
// has to show in two ways, as one information box and as a flag that stays unset.
TEST_F(EditorTest, ClicksOnTheChartAreaReachTheirToothAndRefusalsSaySo)
{
    frmDiagramOdonto *w = openVisit(QStringLiteral("apd-1"));
    w->optAksi(aksi::Karies)->click();
    EXPECT_EQ(w->chart().Aksi(), aksi::Karies);
    // Caries is the chosen action, so the spot decides the flag: x = 30 is the left edge and sets
    // karieskiri, while the middle of the tooth below sets kariesdepan.
    release(w, onTooth(16, {30, 240}));
    EXPECT_TRUE(w->chart().DataGigi(16).has(Flag::karieskiri));
    release(w, onTooth(16, {240, 240})); // the centre box
    EXPECT_TRUE(w->chart().DataGigi(16).has(Flag::kariesdepan));
    // A right release on a surface already marked must leave its caries in place.
    release(w, onTooth(16, {30, 240}), Qt::RightButton);
    EXPECT_TRUE(w->chart().DataGigi(16).has(Flag::karieskiri));

    w->optAksi(aksi::GigiHilang)->click();
    release(w, onTooth(26, {240, 240}));
    EXPECT_TRUE(w->chart().DataGigi(26).has(Flag::gigihilang));
    w->optAksi(aksi::Karies)->click();
    release(w, onTooth(26, {30, 240}));
    // An ASSERT rather than an EXPECT, because the lines below index the first box and must not
    // run on an empty list.
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes.at(0).text, QStringLiteral("Gigi sudah hilang!"));
    EXPECT_EQ(env.boxes.at(0).icon, dialogs::Icon::Information);
    EXPECT_FALSE(w->chart().DataGigi(26).has(Flag::karieskiri));

    // Hidden by the check box, the missing tooth cannot be clicked at all.
    w->chkShowHideGigiHilang()->click();
    EXPECT_TRUE(w->chart().view(26).hidden);
    release(w, onTooth(26, {30, 240}));
    // The count stays at 1: a click that reached the missing tooth would have been refused with a
    // second box, so this tells a click that hits nothing from one that is refused.
    EXPECT_EQ(env.boxes.size(), 1);
    // The check box works both ways, so a second click brings the tooth back.
    w->chkShowHideGigiHilang()->click();
    EXPECT_FALSE(w->chart().view(26).hidden);
}

TEST_F(EditorTest, TheNoteTakesTwoHundredCharactersAndTheButtonsCarryTheirAccelerators)
{
    frmDiagramOdonto *w = openVisit(QStringLiteral("apd-1"));
    // The limit also holds for text set from code, since QLineEdit cuts setText to its maximum
    // length: 250 characters go in and 200 remain.
    w->txtKeterangan()->setText(QString(250, QLatin1Char('x')));
    EXPECT_EQ(w->txtKeterangan()->text().size(), 200);
    // The ampersand is part of the text and marks the letter that works with Alt, so Alt+S saves.
    // Losing it would leave the button looking nearly the same but without its key.
    EXPECT_EQ(w->cmdSimpan()->text(), QStringLiteral("&Simpan"));
    EXPECT_EQ(w->cmdCetakOdonto()->text(), QStringLiteral("&Cetak"));
    EXPECT_EQ(w->cmdTutup()->text(), QStringLiteral("&Tutup"));
    EXPECT_EQ(w->optAksi(aksi::Normal)->text(), QStringLiteral("&Normal"));
    EXPECT_TRUE(w->dtpTglPeriksa()->calendarPopup());
    w->cmdTutup()->click();
    // current() is asked only after settle(), so the test does not demand that the window be gone
    // the moment click() returns.
    settle();
    EXPECT_FALSE(frmDiagramOdonto::current());
}

TEST_F(EditorTest, F1RendersTheChartPictureAndOpensNothing)
{
    frmDiagramOdonto *w = openVisit(QStringLiteral("apd-1"));
    // The chart is changed directly, without the radio button or the mouse, so a picture found
    // later can only come from the key.
    w->chart().setAksi(aksi::GigiHilang);
    w->chart().clickCentreBox(11, Qt::LeftButton);
    // There must be no picture before the key is pressed, or the comparison below would prove
    // nothing about F1.
    ASSERT_TRUE(w->chartPicture().isNull());
    // The key reaches the window from whichever control has the focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // A line edit has no use for F1 and ignores it, and Qt then offers an ignored key to the
    // parent widgets until one accepts it. That is how the window gets a key sent to its note box.
    QApplication::sendEvent(w->txtKeterangan(), &press);
    ASSERT_FALSE(w->chartPicture().isNull());
    // QImage compares by content, so this holds the kept picture against a fresh rendering of the
    // same chart, pixel by pixel.
    EXPECT_EQ(w->chartPicture(), renderChartPicture(w->chart()));
    EXPECT_FALSE(preview());
    EXPECT_TRUE(env.boxes.isEmpty());
    EXPECT_FALSE(QDir(env.folder()).exists(QStringLiteral("tempbitmap.bmp")));
}

// The mark on tooth 11 is never saved. Printing depends on a chart stored for the patient, so an
// unsaved mark alone gives the message, opens no preview and renders no picture.
TEST_F(EditorTest, PrintingAPatientWithoutStoredChartShowsNothing)
{
    frmDiagramOdonto *w = openVisit(QStringLiteral("apd-1"));
    w->chart().setAksi(aksi::Karies);
    w->chart().clickCentreBox(11, Qt::LeftButton);
    w->cmdCetakOdonto()->click();
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes.at(0).text, QStringLiteral("Tidak ada data yang di tampilkan."));
    EXPECT_EQ(env.boxes.at(0).title, QStringLiteral("Informasi"));
    EXPECT_FALSE(preview());
    EXPECT_TRUE(w->chartPicture().isNull());
}

// Prints three times from one window: the first patient, the second one over the still open
// preview, and the second again after closing it. The notes, names and marks differ between the
// two charts, so anything carried over would show.
TEST_F(EditorTest, ThePreviewShowsTheChartAsItStandsWithItsOwnPatientEachTime)
{
    storeChart(QStringLiteral("0000000001"), QStringLiteral("Karies atas"), QStringLiteral("apd-1"), 91, 16,
               QStringLiteral("kariesatas"));
    storeChart(QStringLiteral("0000000002"), QStringLiteral("Gigi susu"), QStringLiteral("apd-2"), 92, 55,
               QStringLiteral("belumerupsi"));
    frmDiagramOdonto *w = openVisit(QStringLiteral("apd-1"));
    // Unsaved marks print too: the picture is the chart as the window holds it.
    w->chart().setAksi(aksi::GigiHilang);
    // Tooth 48 is marked missing after the load and never saved, while the stored chart holds only
    // tooth 16. The picture has to show both.
    w->chart().clickCentreBox(48, Qt::LeftButton);
    const PrintDays days;
    w->cmdCetakOdonto()->click();
    // value(0) returns a default box when the list is empty, so the message can be built even when
    // the check passes; at(0) could not be used here.
    ASSERT_TRUE(env.boxes.isEmpty()) << env.boxes.value(0).text.toStdString();
    printing::PrintWindow *first = preview();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isMaximized());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Wardhaven"));
    // The viewer alone: no printer box or buttons of the window show.
    EXPECT_FALSE(first->cboPrinter()->isVisibleTo(first));
    EXPECT_FALSE(first->cmdCetak()->isVisibleTo(first));
    EXPECT_TRUE(first->CRViewer1()->isVisibleTo(first));
    ASSERT_EQ(first->reports().size(), 1);
    report::Report *r = first->reports().value(0);
    const report::PageModel pages = r->pages();
    ASSERT_GE(pages.pageCount(), 1);
    const QStringList texts = pages.allTexts();
    // The number line carries the month and year of printing, so the expected line is built for
    // the days PrintDays gives and a match with one of them is enough. For 14 December 2026 it
    // reads "Nomor: 00099001/RSUD/XII/2026".
    EXPECT_THAT(texts, Contains(AnyOfArray(days.texts([](const QDate &day) {
                    return QStringLiteral("Nomor: 00099001/RSUD/%1/%2").arg(romanMonth(day.month())).arg(day.year());
                }))))
        << texts.join(QLatin1Char('|')).toStdString();
    // contains compares whole texts, not parts of them: the report must print the years as a text
    // of their own, and "41 thn 3 bln 4 hari" in one piece would not match.
    EXPECT_TRUE(texts.contains(QStringLiteral("41 thn")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Rahmat Hidayat")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Karies atas")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Guru")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Jl. Pertama No. 1"))); // the first address by key
    EXPECT_FALSE(texts.contains(QStringLiteral("Jl. Kedua No. 2")));
    EXPECT_TRUE(texts.contains(QStringLiteral("drg. Uji Gigi")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Poli Gigi Uji")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Instalasi Rawat Jalan")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Kota Uji,")));
    // The page is saved in the build directory for looking at by eye. Nothing checks the file or
    // whether it was written.
    pages.renderPage(0, 80).save(qEnvironmentVariable("TALLYHOST_BUILD_DIR") +
                                 QStringLiteral("/tests/queue_dental/crOdontoGram.png"));
    const QImage chart = picture(pages, QStringLiteral("picOdonto"));
    ASSERT_FALSE(chart.isNull());
    // The printed image must equal both the picture the window kept and a rendering made now. The
    // first shows that the report got the window's picture, the second that this picture matches
    // the chart, including the unsaved tooth 48.
    EXPECT_EQ(chart, w->chartPicture());
    EXPECT_EQ(chart, renderChartPicture(w->chart()));

    // Another patient's print fills the same preview afresh: her texts with her chart.
    w->LoadDataPasien(QStringLiteral("apd-2"), QStringLiteral("40001"), QStringLiteral("7"));
    const PrintDays secondDays;
    w->cmdCetakOdonto()->click();
    // Lets the earlier preview go before the windows are listed. The list must then hold exactly
    // the one found by preview().
    settle();
    printing::PrintWindow *second = preview();
    ASSERT_TRUE(second);
    // The earlier preview went: one preview of the chart at a time.
    EXPECT_EQ(printWindows(QStringLiteral("frmCetakOdontoGram")), QList<printing::PrintWindow *>{second});
    const QStringList texts2 = second->reports().value(0)->pages().allTexts();
    EXPECT_TRUE(texts2.contains(QStringLiteral("Putri Lestari")));
    // The first patient's name must be gone as well: finding the new name alone would also pass if
    // her page had been added after his.
    EXPECT_FALSE(texts2.contains(QStringLiteral("Rahmat Hidayat")));
    EXPECT_THAT(texts2, Contains(AnyOfArray(secondDays.texts([](const QDate &day) {
                    return QStringLiteral("Nomor: 00099002/RSUD/%1/%2").arg(romanMonth(day.month())).arg(day.year());
                }))));
    // The second chart has tooth 55 where the first had 16 and 48, so an image left from the first
    // print could not equal this rendering.
    EXPECT_EQ(picture(second->reports().value(0)->pages(), QStringLiteral("picOdonto")), renderChartPicture(w->chart()));

    // The viewer's own button prints the chart, on the default printer as no key names one.
    env.printer().setInstalledPrinters({QStringLiteral("Kantor-Umum"), QStringLiteral("Poli-Gigi")},
                                       QStringLiteral("Poli-Gigi"));
    second->close();
    settle();
    w->cmdCetakOdonto()->click();
    ASSERT_TRUE(preview());
    EXPECT_EQ(preview()->cboPrinter()->currentText(), QStringLiteral("Poli-Gigi"));
    QString error;
    // Prints through the viewer itself and not through the window's print button, which is hidden
    // in this preview. The error text is shown if the call fails.
    EXPECT_TRUE(preview()->CRViewer1()->printReport(&error)) << error.toStdString();
    ASSERT_EQ(env.printer().jobs().size(), 1);
    EXPECT_EQ(env.printer().lastJob().printerName, QStringLiteral("Poli-Gigi"));
    EXPECT_TRUE(env.printer().lastJob().texts().contains(QStringLiteral("Putri Lestari")));
}

// The array starts at 0 and months at 1, hence m - 1. A month beyond 12 gives an empty text
// instead of reading past the names.
TEST(EditorPreview, RomanMonthsInTheNumberLine)
{
    const char *const expected[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(romanMonth(m), QLatin1String(expected[m - 1]));
    EXPECT_TRUE(romanMonth(13).isEmpty());
    // The day has no place in the line: 3 September 2024 gives only IX and 2024, and the record
    // number keeps its leading zeros.
    EXPECT_EQ(chartNumberLine(QStringLiteral("00012345"), QDate(2024, 9, 3)), QStringLiteral("Nomor: 00012345/RSUD/IX/2024"));
}

// Replaces the fixture's data with the demo data, then compares single pixels and widget positions
// with the designed layout in twips. The sample points are chosen to lie on one mark each, so a
// shifted or missing mark changes the colour found.
TEST_F(EditorTest, TheWindowWithTheDemoChartLooksAsDesigned)
{
    // The demo hospital and its dental visit, as the demo database holds them.
    const RowSet tables = rows(QStringLiteral("select tablename from pg_tables where schemaname = current_schema()"));
    QStringList all;
    for (int i = 0; i < tables.rowCount(); ++i)
        all << tables.at(i, 0).toString();
    db().truncate(all);
    // The hospital's file runs before the dental one. A file that cannot be opened stops the test
    // at once, with its name.
    for (const char *file : {"demo/10-hospital.sql", "demo/40-queue-dental.sql"}) {
        QFile f(fixturePath(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        db().exec(QString::fromUtf8(f.readAll()));
    }
    Koneksi::OpenConnection();
    // The profile is read again because the tables behind it were just emptied and refilled. The
    // shared connection is opened for this one read and closed again before the window is used.
    Koneksi::loadHospitalProfile();
    Koneksi::CloseConnection();

    frmDiagramOdonto *w = openVisit(QStringLiteral("apd-40001"));
    // At another resolution a twip would not be a fifteenth of a pixel and the points below would
    // miss their marks, so the test stops here instead of failing on one colour after another.
    ASSERT_EQ(w->logicalDpiX(), 96);
    EXPECT_EQ(w->txtNamaPasien()->text(), QStringLiteral("Sri Wahyuni"));
    // 14700 by 9255 twips is 980 by 617 pixels.
    EXPECT_EQ(w->size(), QSize(14700 / 15, 9255 / 15));
    const QImage shot = w->grab().toImage();
    const QString out = qEnvironmentVariable("TALLYHOST_BUILD_DIR") + QStringLiteral("/tests/queue_dental/odontogram.png");
    shot.save(out);
    // The chart's picture is null until something renders it, so it is captured before being
    // saved. The replacement turns odontogram.png into odontogram-picture.png in the same folder.
    w->CaptureChartBitmap();
    w->chartPicture().save(QString(out).replace(QStringLiteral(".png"), QStringLiteral("-picture.png")));

    // The chart area lies at 120, 240 inside the frame "Odontogram", which starts at 1080.
    auto chartPixel = [&](int tooth, QPointF local) {
        // Three offsets add up: the chart area in the window, the tooth in the chart and the point
        // in the tooth. The first alone is 120 and 1320 twips, which is 8 and 88 pixels.
        const QPointF at = QPointF(120, 1080 + 240) + geometry::toothOrigin(tooth) + local;
        return pixel(shot, at.x(), at.y());
    };
    // Measures from the top left corner of the tooth's centre box instead of the tooth's own
    // corner. The box is asked for per tooth, so a point inside it stays right where the boxes
    // differ.
    auto centre = [&](int tooth, double x, double y) {
        return chartPixel(tooth, geometry::centreBox(tooth).topLeft() + QPointF(x, y));
    };
    EXPECT_EQ(chartPixel(16, {30, 240}), QColor(128, 128, 128));      // caries on the left surface
    EXPECT_EQ(chartPixel(16, {240, 30}), QColor(128, 128, 128));      // and on the top
    EXPECT_EQ(chartPixel(16, {240, 450}), QColor(255, 255, 255));     // the bottom surface untouched
    EXPECT_EQ(centre(11, 180, 200), QColor(255, 0, 255));             // a metal filling in the centre
    EXPECT_EQ(chartPixel(26, {450, 240}), QColor(255, 128, 0));       // a non-metal filling on the right
    EXPECT_EQ(centre(26, 200, 200), QColor(128, 128, 128));           // and caries in its centre
    // Tooth 36 carries the cross, the bridge and the denture line together. The three points lie
    // at heights 120, 75 and 150 within the box, so each one hits its own mark and not one drawn
    // over it.
    EXPECT_EQ(centre(36, 120, 120), QColor(255, 0, 0));               // the missing cross
    EXPECT_EQ(centre(36, 20, 75), QColor(0, 128, 0));                 // the bridge
    EXPECT_EQ(centre(36, 20, 150), QColor(255, 255, 0));              // the denture line
    EXPECT_EQ(centre(46, 120, 60), QColor(0, 0, 255));                // the root remnant
    EXPECT_EQ(chartPixel(47, {240, 450}), QColor(0, 128, 0));         // a metal crown at the bottom
    EXPECT_EQ(centre(47, 200, 0 + 10), QColor(255, 0, 0));            // the non-vital mark
    EXPECT_EQ(chartPixel(21, {240, 30}), QColor(0, 255, 255));        // a non-metal crown on the top

    // The legend frame starts at 5280: caries' sample in the first column's fourth row.
    EXPECT_EQ(pixel(shot, 240 + 127, 5280 + 1380 + 127), QColor(128, 128, 128));
    EXPECT_EQ(pixel(shot, 6240 + 127, 5280 + 300 + 127), QColor(255, 0, 255)); // metal filling
    EXPECT_EQ(pixel(shot, 9240 + 127, 5280 + 660 + 127), QColor(255, 0, 0));   // the missing cross's centre
    // The buttons in their frame at 8400.
    const QPoint simpan = w->cmdSimpan()->mapTo(w, QPoint(0, 0));
    // mapTo gives the button's corner within the whole window, whatever frame it sits in: 9600 and
    // 8535 twips are pixel 640, 569.
    EXPECT_EQ(simpan, QPoint(9600 / 15, (8400 + 135) / 15));
    EXPECT_EQ(w->cmdTutup()->mapTo(w, QPoint(0, 0)).x(), 12960 / 15);
    EXPECT_EQ(w->cmdSimpan()->size(), QSize(1575 / 15, 465 / 15));
    // Compares a point 30 twips inside the button's left edge with one 90 twips outside it, at the
    // same height. They must differ, or the button would not stand out from its frame; the colours
    // themselves are left open.
    EXPECT_NE(pixel(shot, 9600 + 30, 8400 + 135 + 225), pixel(shot, 9600 - 90, 8400 + 135 + 225));
}
