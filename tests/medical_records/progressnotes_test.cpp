// The inpatient integrated progress notes in both layouts, through the e-record dispatcher: what each
// entry shows, whose signature signs it, which entries print at all, the header, the windows, and
// previews that keep their own signatures while later prints refill the signature folder.

#include "medrectest.h"

#include "core/koneksi.h"
#include "medical_records/formcatalogue.h"
#include "platform/report/report.h"
#include "printing/signatures.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QSet>
#include <QSettings>

namespace tallyhost::test {

using namespace medical_records;

namespace {

const QString kFirst = QStringLiteral("frmCetakEmrCpptRanap");
const QString kSecond = QStringLiteral("frmCetakEmrCpptRanap2");
const std::string kStatus = R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})x";

QString query(const QString &selector, const QString &nocm, const QString &visit, const QString &emr, const QString &view)
{
    return QStringLiteral("%1=1&nocm=%2&apd=%3&emr=%4&view=%5").arg(selector, nocm, visit, emr, view);
}

// The picture objects the preview shows a picture in.
QSet<QString> signedObjects(printing::PrintWindow *w)
{
    QSet<QString> names;
    for (const report::Page &page : w->reports().first()->pages().pages())
        for (const report::PageItem &item : page.items)
            if (const auto *p = std::get_if<report::PictureItem>(&item); p && !p->image.isNull())
                names.insert(p->objectName);
    return names;
}

QImage pictureIn(printing::PrintWindow *w, const QString &object)
{
    for (const report::Page &page : w->reports().first()->pages().pages())
        for (const report::PageItem &item : page.items)
            if (const auto *p = std::get_if<report::PictureItem>(&item); p && p->objectName == object)
                return p->image.convertToFormat(QImage::Format_RGB32);
    return QImage();
}

QImage signatureOf(int employee)
{
    Koneksi::ConnectionScope scope;
    const RowSet rows = Koneksi::ReadRs(QStringLiteral("select foto from fotottd_m where id = ?"), {employee});
    return QImage::fromData(rows.at(0, 0).toByteArray()).convertToFormat(QImage::Format_RGB32);
}

// The entries a preview prints: the sections whose shaded bar is on its pages (the heading's box aside).
QStringList printedEntries(printing::PrintWindow *w)
{
    QStringList entries;
    const report::PageModel pages = w->reports().first()->pages();
    for (const report::Page &page : pages.pages())
        for (const report::PageItem &item : page.items)
            if (const auto *box = std::get_if<report::BoxItem>(&item);
                box && box->objectName.endsWith(QLatin1String("_1")) && box->objectName != QLatin1String("BoxSection7_1"))
                entries << box->objectName.mid(3, box->objectName.size() - 5);
    return entries;
}

class ProgressNotes : public MedicalRecordsTest {
protected:
    // A note of the first layout for 23000001 (visit 23APD0001) or of the second for 23000002.
    QString note(const QList<Value> &values, int form = 443, const QString &nocm = QStringLiteral("23000001"))
    {
        return fillForm(nocm, values, Filled{.form = form});
    }

    std::string preview(const QString &window, const QString &emr, const QString &nocm = QString(), const QString &visit = QString())
    {
        const bool first = window == kFirst;
        return rekamMedis(query(first ? QStringLiteral("cetak-emr-cppt-ranap") : QStringLiteral("cetak-emr-cppt-ranap2"),
                                nocm.isEmpty() ? (first ? QStringLiteral("23000001") : QStringLiteral("23000002")) : nocm,
                                visit.isEmpty() ? (first ? QStringLiteral("23APD0001") : QStringLiteral("23APD0002")) : visit,
                                emr, QStringLiteral("true")));
    }

    static QString licence(printing::PrintWindow *w, const QString &object)
    {
        return w->reports().first()->reportObject(object).text();
    }
};

TEST_F(ProgressNotes, ASignedEntryShowsItsLastSignersPictureAndNoOtherEntryDoes)
{
    // 239001 has a signature picture and no employee record.
    TestDatabase::instance().exec(QStringLiteral(
        "insert into fotottd_m (id, foto) select 239001, foto from fotottd_m where id = 230003 on conflict do nothing"));
    const QString emr = note({
        {111358, "datetime", "2026-12-15 14:00:00"}, {111395, "combobox", "230002~Ns. Rina"},       // Section52
        {112325, "combobox", "230001~dr. Andi"},                                                     // Section196
        {112569, "combobox", "230003~Dewi"},                                                         // Section244
        {111348, "combobox", "230004~apt. Bayu"},                                                    // Section73: no picture
        {111388, "combobox", "230002~Ns. Rina"}, {111389, "combobox", "230004~apt. Bayu"},
        {111394, "combobox", "230001~dr. Andi"},                                                     // Section104: the last with a picture
        {111398, "combobox", "230001~dr. Andi"}, {111399, "combobox", "230004~apt. Bayu"},           // Section105: a later one without
        {111428, "combobox", "230001~dr. Andi"}, {111429, "combobox", "239001~Petugas Lepas"},       // Section108: no employee record
    });
    EXPECT_EQ(preview(kFirst, emr), R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})x");
    EXPECT_TRUE(logged(QStringLiteral("a signer without an employee record (field 111429)"))) << env.log().toStdString();
    printing::PrintWindow *w = window(kFirst);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(signedObjects(w), (QSet<QString>{QStringLiteral("picTtdSection52"), QStringLiteral("picTtdSection196"),
                                               QStringLiteral("picTtdSection244"), QStringLiteral("picTtdSection104"),
                                               QStringLiteral("picTtdSection105"), QStringLiteral("picTtdSection108")}));
    const struct {
        const char *section;
        int employee;
        const char *licence;
    } signedCases[] = {
        {"Section52", 230002, "Ns. Rina Wulandari, S.Kep\r\r503/SIPP/230002/2025"},
        {"Section196", 230001, "dr. Andi Pratama, Sp.PD\r\r503/SIP/230001/2025"},
        {"Section244", 230003, "Dewi Lestari, S.Gz\r\r503/SIPTGz/230003/2024"},
        {"Section104", 230001, "dr. Andi Pratama, Sp.PD\r\r503/SIP/230001/2025"},
        {"Section105", 230001, "dr. Andi Pratama, Sp.PD\r\r503/SIP/230001/2025"},
        {"Section108", 239001, "\r\r"}, // its picture, and no one else's name under it
    };
    for (const auto &c : signedCases) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(pictureIn(w, QStringLiteral("picTtd") + QLatin1String(c.section)), signatureOf(c.employee));
        EXPECT_EQ(licence(w, QStringLiteral("sip") + QLatin1String(c.section)), QLatin1String(c.licence));
        EXPECT_TRUE(QFileInfo::exists(signatureFile(QLatin1String(c.section))));
    }
    {
        // the folder keeps its life: the file of a section signed twice holds the last signer's bytes
        QFile file(signatureFile(QStringLiteral("Section104")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Koneksi::ConnectionScope scope;
        EXPECT_EQ(file.readAll(), Koneksi::ReadRs(QStringLiteral("select foto from fotottd_m where id = 230001"), {}).at(0, 0).toByteArray());
        EXPECT_EQ(QDir(printing::SignatureFolder::path()).entryList(QDir::Files).size(), 6) << "no temporary file is left";
    }
    EXPECT_EQ(licence(w, QStringLiteral("sipSection73")), QString());
    EXPECT_FALSE(QFileInfo::exists(signatureFile(QStringLiteral("Section73"))));
    // every signer's row still shows its own name
    EXPECT_EQ(shown(w, QStringLiteral("txt111395")), QStringLiteral("Ns. Rina"));
    EXPECT_EQ(shown(w, QStringLiteral("txt111348")), QStringLiteral("apt. Bayu"));
    EXPECT_EQ(shown(w, QStringLiteral("txt111389")), QStringLiteral("apt. Bayu"));
    EXPECT_EQ(shown(w, QStringLiteral("txt111358")), QStringLiteral("15-12-2026 14:00"));

    // The second layout signs its own sections the same way.
    const QString second = note({{1901300117, "combobox", "230005~dr. Citra"}, {1901300118, "textarea", "stabil"}}, 210261,
                                QStringLiteral("23000002"));
    EXPECT_EQ(preview(kSecond, second), kStatus);
    printing::PrintWindow *w2 = window(kSecond);
    EXPECT_EQ(signedObjects(w2), QSet<QString>{QStringLiteral("picTtdSection270")});
    EXPECT_EQ(pictureIn(w2, QStringLiteral("picTtdSection270")), signatureOf(230005));
    EXPECT_EQ(licence(w2, QStringLiteral("sipSection270")), QStringLiteral("dr. Citra Maharani, Sp.PD\r\r")) << "no licence number";
}

TEST_F(ProgressNotes, AStoredSignatureThatIsNoPictureIsWrittenAndShowsNothing)
{
    TestDatabase::instance().exec(QStringLiteral(
        "insert into fotottd_m (id, foto) values (239002, decode('6e6f2070696374757265', 'hex')) on conflict do nothing"));
    TestDatabase::instance().exec(QStringLiteral(
        "insert into pegawai_m (id, kdprofile, namalengkap, nosip) values (239002, 21, 'Ns. Tanpa Gambar', '503/X/239002') "
        "on conflict do nothing"));
    const QString emr = note({{111358, "combobox", "239002~Ns. Tanpa Gambar"}, {111348, "combobox", "230001~dr. Andi"}});
    EXPECT_EQ(preview(kFirst, emr), R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})x");
    EXPECT_TRUE(logged(QStringLiteral("a signature picture that cannot be read (field 111358)"))) << env.log().toStdString();
    printing::PrintWindow *w = window(kFirst);
    EXPECT_EQ(signedObjects(w), QSet<QString>{QStringLiteral("picTtdSection73")});
    EXPECT_TRUE(QFileInfo::exists(signatureFile(QStringLiteral("Section52")))) << "the folder keeps what the database holds";
    EXPECT_EQ(licence(w, QStringLiteral("sipSection52")), QStringLiteral("Ns. Tanpa Gambar\r\r503/X/239002"));
}

TEST_F(ProgressNotes, EachRowPrintsByItsTypeAsStoredOrToTheMinute)
{
    const QString emr = note({
        {111349, "textarea", "pertama"}, {111349, "textarea", QVariant()},           // a null later row is skipped
        {111350, "textarea", "isi lama"}, {111350, "textarea", ""},                   // an empty one is written
        {111351, "datetime", "2026-12-15 14:07:09"},
        {111352, "datetime", "kemarin sore sekitar jam tujuh"},                       // no date: as stored, whole
        {111353, "ComboBox", "230002~Ns. Rina"},                                      // not a combobox: as stored, unsigned
        {111354, "checkbox", "1"},
        {111355, "textarea", "baris satu\nbaris dua"},
        {111356, QVariant(), "tanpa tipe"},
        {111357, "combobox", "230001"},                                               // no "~": no label
        {111593, "combobox", "230002~Ns. Rina~cadangan"},
    });
    // rows the print does not read: another form's row and a disabled one under the same filled form
    TestDatabase::instance().exec(QStringLiteral("insert into emrpasiend_t (norec, emrpasienfk, emrfk, emrdfk, value) "
                                                 "values (? || '-x', ? || 'N', 210222, 111594, 'bukan formnya')"), {emr, emr});
    TestDatabase::instance().exec(QStringLiteral("insert into emrpasiend_t (norec, emrpasienfk, emrfk, emrdfk, value, statusenabled) "
                                                 "values (? || '-y', ? || 'N', 443, 111595, 'dihapus', false)"), {emr, emr});
    EXPECT_EQ(print(form("frmCetakEmrCpptRanap"), {QStringLiteral("23000001"), emr, QStringLiteral("23APD0001")}),
              R"x({"Status":"ok"})x");
    EXPECT_TRUE(logged(QStringLiteral("a combobox value without a tilde (field 111357)"))) << env.log().toStdString();
    EXPECT_TRUE(logged(QStringLiteral("a routed field without a type, printed as stored (field 111356)"))) << env.log().toStdString();
    printing::PrintWindow *w = window(kFirst);
    const struct {
        qint64 field;
        std::optional<QString> shows;
    } cases[] = {
        {111349, QStringLiteral("pertama")},
        {111350, std::nullopt},
        {111351, QStringLiteral("15-12-2026 14:07")},
        {111352, QStringLiteral("kemarin sore sekitar jam tujuh")},
        {111353, QStringLiteral("230002~Ns. Rina")},
        {111354, QStringLiteral("1")},
        {111355, QStringLiteral("baris satu\nbaris dua")},
        {111356, QStringLiteral("tanpa tipe")},
        {111357, std::nullopt},
        {111593, QStringLiteral("Ns. Rina")},
        {111594, std::nullopt},
        {111595, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(w, QStringLiteral("txt%1").arg(c.field)), c.shows) << c.field;
    EXPECT_EQ(signedObjects(w), (QSet<QString>{QStringLiteral("picTtdSection73"), QStringLiteral("picTtdSection29")}))
        << "a combobox value without a tilde still names its signer";
    EXPECT_FALSE(allText(w).contains(QStringLiteral("bukan formnya")));
    EXPECT_FALSE(allText(w).contains(QStringLiteral("dihapus")));
}

// Each value is labelled by its own field's caption, wherever the layout places the field: a form that
// orders its fields otherwise prints a plan under "Plan", never under the place's usual name. A value
// that prints nothing has no label either.
TEST_F(ProgressNotes, EachValueIsLabelledByItsFieldsOwnCaption)
{
    const QString emr = note({
        {111348, "datetime", "2026-12-15 10:30:00", QStringLiteral("Waktu Catatan")},
        {111350, "textarea", "Furosemid 40 mg IV", QStringLiteral("Plan")},         // where the subjective note usually stands
        {111353, "textarea", "Sesak napas dua hari", QStringLiteral("Subjektif")},  // where the plan usually stands
        {111351, "textarea", "", QStringLiteral("Objektif")},
        {111356, "combobox", "230001~dr. Andi Pratama", QStringLiteral("Penulis")},
    });
    EXPECT_EQ(preview(kFirst, emr), kStatus);
    printing::PrintWindow *w = window(kFirst);
    const Shows expected[] = {
        {"cap111348", QStringLiteral("Waktu Catatan")}, {"txt111348", QStringLiteral("15-12-2026 10:30")},
        {"cap111350", QStringLiteral("Plan")}, {"txt111350", QStringLiteral("Furosemid 40 mg IV")},
        {"cap111353", QStringLiteral("Subjektif")}, {"txt111353", QStringLiteral("Sesak napas dua hari")},
        {"cap111351", std::nullopt}, {"cap111356", QStringLiteral("Penulis")},
        {"cap111352", std::nullopt}, // no row: no label
    };
    for (const Shows &e : expected)
        EXPECT_EQ(shown(w, QLatin1String(e.object)), e.text) << e.object;
    for (const char *fixed : {"S", "P", "O", "A", "PPA", "DPJP"})
        EXPECT_FALSE(allText(w).split(QLatin1Char('\n')).contains(QLatin1String(fixed))) << fixed;
    EXPECT_FALSE(allText(w).contains(QStringLiteral("Instruksi PPA")));
}

TEST_F(ProgressNotes, OnlyTheEntriesRowsWroteIntoArePrinted)
{
    const QString emr = note({{111348, "textarea", "catatan pertama"}, {111593, "textarea", "catatan kedua"},
                              {112812, "textarea", ""},   // an entry of empty values only
                              {111603, "textarea", QVariant()}});
    EXPECT_EQ(preview(kFirst, emr), kStatus);
    printing::PrintWindow *w = window(kFirst);
    EXPECT_EQ(printedEntries(w), (QStringList{QStringLiteral("Section73"), QStringLiteral("Section29")}));
    EXPECT_EQ(w->reports().first()->pages().pageCount(), 1);

    // A note without a value row prints its header alone, and writes no signature.
    const QString empty = note({});
    EXPECT_EQ(preview(kSecond, empty, QStringLiteral("23000001"), QStringLiteral("23APD0001")), kStatus);
    EXPECT_TRUE(printedEntries(window(kSecond)).isEmpty());
    EXPECT_EQ(shown(window(kSecond), QStringLiteral("fldnamapasien")), QStringLiteral("Hendro Wibowo"));
}

TEST_F(ProgressNotes, TheHeaderIsTheVisitsOnceAndAVisitOfAnotherPatientPrintsNothing)
{
    const struct {
        const char *window;
        const char *nocm;
        const char *visit;
        const char *name;
        const char *room;
    } cases[] = {
        {"frmCetakEmrCpptRanap", "23000001", "23APD0001", "Hendro Wibowo", "Ruang Mawar"},   // two addresses
        {"frmCetakEmrCpptRanap2", "23000002", "23APD0002", "Sri Rahayu", "Ruang Anggrek"},   // none
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        const bool first = QLatin1String(c.window) == kFirst;
        const QString emr = note({{first ? 111348 : 1901300107, "textarea", "satu kali"}}, first ? 443 : 210260, QLatin1String(c.nocm));
        EXPECT_EQ(preview(QLatin1String(c.window), emr, QLatin1String(c.nocm), QLatin1String(c.visit)), kStatus);
        printing::PrintWindow *w = window(QLatin1String(c.window));
        EXPECT_EQ(shown(w, QStringLiteral("fldnamapasien")), QLatin1String(c.name));
        EXPECT_EQ(shown(w, QStringLiteral("fldnamaruangan")), QLatin1String(c.room));
        EXPECT_EQ(shown(w, QStringLiteral("fldjk")), first ? QStringLiteral("L") : QStringLiteral("P"));
        EXPECT_EQ(allText(w).count(QStringLiteral("satu kali")), 1) << "one header row: every entry prints once";

        // the other patient's visit: nothing is printed or shown, and the reply says why
        printer->clear();
        const QString other = first ? QStringLiteral("23APD0002") : QStringLiteral("23APD0001");
        const std::string reply = rekamMedis(query(first ? QStringLiteral("cetak-emr-cppt-ranap") : QStringLiteral("cetak-emr-cppt-ranap2"),
                                                   QLatin1String(c.nocm), other, emr, QStringLiteral("false")));
        EXPECT_EQ(reply, QStringLiteral(R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen","Error":"%1 (form %2): no such visit of an enabled patient"})x")
                             .arg(QLatin1String(c.window)).arg(first ? 443 : 210260).toStdString());
        EXPECT_FALSE(printer->hasJobs());
    }
}

TEST_F(ProgressNotes, PreviewsKeepTheirOwnSignaturesWhateverLaterPrintsWrite)
{
    const QString a = note({{111358, "combobox", "230001~dr. Andi"}});
    const QString b = note({{111358, "combobox", "230002~Ns. Rina"}}, 443, QStringLiteral("23000002"));
    ASSERT_EQ(preview(kFirst, a), kStatus);
    printing::PrintWindow *first = window(kFirst);
    ASSERT_EQ(preview(kFirst, b, QStringLiteral("23000002"), QStringLiteral("23APD0002")), kStatus);
    printing::PrintWindow *second = window(kFirst);
    ASSERT_NE(first, second);

    // a third print of either layout deletes the folder and writes its own signatures into it
    const QString third1 = note({{111358, "combobox", "230003~Dewi"}});
    const QString third2 = note({{1901300107, "combobox", "230003~Dewi"}}, 210260, QStringLiteral("23000002"));
    for (const QString &query : {::tallyhost::test::query(QStringLiteral("cetak-emr-cppt-ranap"), QStringLiteral("23000001"),
                                                          QStringLiteral("23APD0001"), third1, QStringLiteral("false")),
                                 ::tallyhost::test::query(QStringLiteral("cetak-emr-cppt-ranap2"), QStringLiteral("23000002"),
                                                          QStringLiteral("23APD0002"), third2, QStringLiteral("false"))}) {
        SCOPED_TRACE(query.toStdString());
        EXPECT_EQ(rekamMedis(query), kStatus);
        for (printing::PrintWindow *w : {first, second}) {
            QString error;
            ASSERT_TRUE(w->reports().first()->relayout(&error)) << error.toStdString();
        }
        EXPECT_EQ(pictureIn(first, QStringLiteral("picTtdSection52")), signatureOf(230001));
        EXPECT_EQ(pictureIn(second, QStringLiteral("picTtdSection52")), signatureOf(230002));
        EXPECT_EQ(shown(first, QStringLiteral("fldnamapasien")), QStringLiteral("Hendro Wibowo"));
        EXPECT_EQ(shown(second, QStringLiteral("fldnamapasien")), QStringLiteral("Sri Rahayu"));
    }
    // The second layout wrote Section270's file; the first layout's own Section270, laid out again,
    // still shows nothing of it.
    const QString signedSecond = note({{1901300117, "combobox", "230005~dr. Citra"}}, 210260, QStringLiteral("23000002"));
    ASSERT_EQ(preview(kSecond, signedSecond), kStatus);
    ASSERT_TRUE(QFileInfo::exists(signatureFile(QStringLiteral("Section270"))));
    report::Report &own = *first->reports().first();
    own.section(QStringLiteral("Section270")).setSuppress(false);
    ASSERT_TRUE(own.relayout());
    EXPECT_TRUE(pictureIn(first, QStringLiteral("picTtdSection270")).isNull());
}

TEST_F(ProgressNotes, TheWindowsPreselectThePrinterKeptPerUserAndNeverWriteIt)
{
    const QString key = QStringLiteral("SettingPrinter/cboPrinter");
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KESTO")); // the test's own user folder
    store.setValue(key, QStringLiteral("Printer Bangsal"));
    store.sync();
    const QString emr = note({{111348, "textarea", "isi"}});
    for (const QString &name : {kFirst, kSecond}) {
        SCOPED_TRACE(name.toStdString());
        printer->clear();
        for (const char *view : {"False", "FALSE", "", "true"})
            EXPECT_EQ(rekamMedis(query(name == kFirst ? QStringLiteral("cetak-emr-cppt-ranap") : QStringLiteral("cetak-emr-cppt-ranap2"),
                                       QStringLiteral("23000001"), QStringLiteral("23APD0001"), emr, QLatin1String(view))),
                      kStatus) << view;
        EXPECT_FALSE(printer->hasJobs()) << "anything but exactly \"false\" previews";
        printing::PrintWindow *w = window(name);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Velmora"));
        EXPECT_EQ(w->reports().size(), 1);
        EXPECT_EQ(w->cboPrinter()->currentText(), QStringLiteral("Printer Bangsal"));
        w->cboPrinter()->setEditText(QStringLiteral("Printer Lain"));
        w->cmdCetak()->click();
        w->cmdCetak()->click();
        ASSERT_EQ(printer->jobs().size(), 2);
        EXPECT_EQ(printer->lastJob().printerName, QStringLiteral("Printer Lain"));
        EXPECT_EQ(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KESTO")).value(key).toString(),
                  QStringLiteral("Printer Bangsal"));
        // exactly "false" prints on the medical-record forms' printer and leaves no window
        printer->clear();
        EXPECT_EQ(rekamMedis(query(name == kFirst ? QStringLiteral("cetak-emr-cppt-ranap") : QStringLiteral("cetak-emr-cppt-ranap2"),
                                   QStringLiteral("23000001"), QStringLiteral("23APD0001"), emr, QStringLiteral("false"))),
                  kStatus);
        ASSERT_EQ(printer->jobs().size(), 1);
        EXPECT_EQ(printer->lastJob().printerName, QStringLiteral("Printer EMR-SuratPernyataanPenolakan"));
    }
}

// Every routed field of the first layout filled, every entry signed: all of it prints, each entry
// under its own signature. (bench/medical-records/bench_progress_notes times the same note.)
TEST_F(ProgressNotes, AFullNoteOfEveryEntryPrintsEveryValueAndSignature)
{
    const int signers[] = {230001, 230002, 230003, 230005};
    QList<Value> rows;
    QHash<QString, int> signerOf;
    int entry = 0;
    for (const RouteEntry &route : form("frmCetakEmrCpptRanap").routing) {
        const auto [first, last] = route.numbers.ranges().first();
        for (qint64 id = first; id <= last; ++id) {
            if (!signerOf.contains(route.section)) {
                signerOf.insert(route.section, signers[entry++ % 4]);
                rows << Value{id, "combobox", QStringLiteral("%1~Penanda %2").arg(signerOf.value(route.section)).arg(id)};
            } else {
                rows << Value{id, "textarea", QStringLiteral("nilai %1").arg(id)};
            }
        }
    }
    ASSERT_EQ(rows.size(), 1440);
    const QString emr = note(rows);
    EXPECT_EQ(preview(kFirst, emr), kStatus);
    printing::PrintWindow *w = window(kFirst);
    EXPECT_EQ(printedEntries(w).size(), 144);
    EXPECT_EQ(signedObjects(w).size(), 144);
    const QString everything = allText(w);
    for (const Value &v : std::as_const(rows))
        EXPECT_TRUE(everything.contains(v.type == QLatin1String("combobox") ? QStringLiteral("Penanda %1").arg(v.field)
                                                                            : v.value.toString()))
            << v.field;
    EXPECT_EQ(pictureIn(w, QStringLiteral("picTtdSection196")), signatureOf(signerOf.value(QStringLiteral("Section196"))));
    printer->clear();
    EXPECT_EQ(rekamMedis(query(QStringLiteral("cetak-emr-cppt-ranap"), QStringLiteral("23000001"), QStringLiteral("23APD0001"), emr,
                               QStringLiteral("false"))),
              kStatus);
    ASSERT_EQ(printer->jobs().size(), 1);
    EXPECT_EQ(printer->lastJob().pages.size(), w->reports().first()->pages().pageCount());
}

} // namespace

} // namespace tallyhost::test
