// The ten consent and procedure forms: one print over the member table, each member's own texts.

#include "medrectest.h"
#include "printdays.h"
#include "testdb.h"
#include "zones.h"

#include "core/koneksi.h"
#include "core/mdterbilang.h"

#include <QComboBox>
#include <QDate>
#include <QRegularExpression>
#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

// One row of the table that the first test walks. The strings are compared exactly, except for
// time, which picks a check. A city of std::nullopt expects the form to have no txtKotaRS at all,
// which is a different result from an empty text.
struct Member {
    const char *selector;
    const char *window;
    const char *key;
    std::optional<QString> city;  // what txtKotaRS shows
    // True adds two checks, the name with the sex behind it and the age, for forms that carry
    // fldnamapasienjk and txtUmur.
    bool age;
    // The rows hold a tag here, not the pattern itself. "one" expects date and time together in
    // txtWaktuCetak, "two" expects them split over txtTanggalCetak and txtJamCetak, and both "two"
    // and "" require txtWaktuCetak to be missing.
    const char *time;             // a pattern txtWaktuCetak (or txtTanggalCetak + txtJamCetak) matches; "" none
};

// Goes into the date patterns through %1. The parentheses keep the alternatives between the day
// and the year; without them each "|" would split the whole pattern, and a lone month name
// somewhere in the text would match.
const QString kMonth = QStringLiteral("(Januari|Februari|Maret|April|Mei|Juni|Juli|Agustus|September|Oktober|November|Desember)");

class ConsentForms : public MedicalRecordsTest {};

// Asks for each form with view=true, so that it opens as a window whose objects can be read one by
// one. The statement of refusal is left out of this table because it composes its texts
// differently and has a test of its own below.
TEST_F(ConsentForms, EachMemberPrintsItsHeaderAndItsOwnTexts)
{
    // The blank at the end counts, since the city is compared whole. The row for
    // cetak-tindakan-anastersi-Umum expects "Sukamaju," without it, so the two spellings must not
    // be merged.
    const QString commaBlank = QStringLiteral("Sukamaju, ");
    // Matches a text such as "14 Desember 2026 Jam 08:15". The anchors at both ends refuse
    // anything before the day or after the minutes.
    const QString oneText = QStringLiteral("^\\d\\d %1 \\d{4} Jam \\d\\d:\\d\\d$").arg(kMonth);
    // Selectors, window names and printer keys are spelled as the program answers to them, odd
    // spellings included. Correcting one here alone makes its row fail.
    const Member members[] = {
        {"cetak-tindakan-fiksasi-mekanik", "frmCetakTindakanFiksasi", "EMR-TidakanFiksasi", commaBlank, false, "one"},
        {"cetak-tindakan-injeksi", "frmCetakTindakanInjeksi", "EMR-TidakanInjeksi", commaBlank, false, "one"},
        {"cetak-tindakan-ECT", "frmCetakTindakanECT", "EMR-TidakanECT", commaBlank, true, "one"},
        {"cetak-pemberian-informasi", "frmCetakPemberianInformasi", "EMR-PemberianInformasi", std::nullopt, false, ""},
        {"cetak-barang-milik-pasien", "frmCetakSuratBarangMilikPasien", "EMR-SuratBarangMilikPasien", std::nullopt, false, "two"},
        {"cetak-tindakan-anastersi-Umum", "frmCetakTindakanAnastesiUmum", "EMR-TidakanAnastesiUmum", QStringLiteral("Sukamaju,"), true, ""},
        {"cetak-kebutuhan-rencana-pulang", "frmCetakKebutuhanRencanaPulang", "EMR-KebutuhanRencanaPulang", std::nullopt, false, ""},
        {"cetak-tindakan-infus", "frmCetakTindakanInfus", "EMR-TidakanInfus", std::nullopt, false, ""},
        {"cetak-tindakan-kateter", "frmCetakTindakanKateter", "EMR-TidakanKateter", std::nullopt, false, ""},
    };
    for (const Member &m : members) {
        // Adds the selector to every failure of this turn, as the same expectations run for each
        // row.
        SCOPED_TRACE(m.selector);
        EXPECT_EQ(rekamMedis(QStringLiteral("%1=1&nocm=14900001&view=true").arg(QLatin1String(m.selector))),
                  R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})x");
        // The window is found by the name its form gives it. The assertion after it ends the whole
        // test when there is none, because each check below reads from w; later rows are then not
        // tried.
        printing::PrintWindow *w = window(QLatin1String(m.window));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        // The printer box must already stand on the form's own printer, for example "Printer
        // EMR-TidakanInfus" for the infusion form.
        EXPECT_EQ(w->cboPrinter()->currentText(), QStringLiteral("Printer ") + QLatin1String(m.key));
        EXPECT_EQ(shown(w, QStringLiteral("txtNamaRS")), QStringLiteral("Rumah Sakit Umum Daerah Sehat Sentosa"));
        EXPECT_EQ(shown(w, QStringLiteral("txtAlamatRS")), QStringLiteral("Jl. Merdeka No. 17, Sukamaju, 40123"));
        EXPECT_EQ(shown(w, QStringLiteral("txtTeleponRS")), QStringLiteral("Tlpn. (022) 7654321, Fax. (022) 7654322"));
        EXPECT_EQ(shown(w, QStringLiteral("txtEmailRS")), QStringLiteral("Email. info@rsudsehatsentosa.go.id, Website www.rsudsehatsentosa.go.id"));
        // Both sides are optional. A row with std::nullopt passes only if the object is absent,
        // and a row with a city fails if the object is absent or holds other text.
        EXPECT_EQ(shown(w, QStringLiteral("txtKotaRS")), m.city);
        EXPECT_EQ(shown(w, QStringLiteral("fldnocm")), QStringLiteral("14900001"));
        EXPECT_EQ(shown(w, QStringLiteral("fldjk")), QStringLiteral("P")) << "a patient without a recorded sex";
        if (m.age) {
            EXPECT_EQ(shown(w, QStringLiteral("fldnamapasienjk")), QStringLiteral("Pasien Uji ( P )"));
            // Only a part of the text is checked because the age grows with the day of the run. A
            // missing object becomes an empty text here and so fails the check.
            EXPECT_TRUE(shown(w, QStringLiteral("txtUmur")).value_or(QString()).contains(QStringLiteral(" thn"))) << "the age in years";
        }
        const QString time = QLatin1String(m.time);
        // The other branch takes in "two" as well as "", so a form with separate date and time
        // objects must not also fill the combined one.
        if (time == QLatin1String("one"))
            EXPECT_TRUE(QRegularExpression(oneText).match(shown(w, QStringLiteral("txtWaktuCetak")).value_or(QString())).hasMatch());
        else
            EXPECT_EQ(shown(w, QStringLiteral("txtWaktuCetak")), std::nullopt);
        // Here the date stands alone, as in "14 Desember 2026", and the time has an object of its
        // own.
        if (time == QLatin1String("two")) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d %1 \\d{4}$").arg(kMonth))
                            .match(shown(w, QStringLiteral("txtTanggalCetak")).value_or(QString())).hasMatch());
            // The text starts with a blank, as in " Jam : 08:15", and the anchored pattern insists
            // on it.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^ Jam : \\d\\d:\\d\\d$"))
                            .match(shown(w, QStringLiteral("txtJamCetak")).value_or(QString())).hasMatch());
        }
    }
}

// A desk east of the database's zone is a day ahead of it for some hours each night: the forms count
// the age to the database's date then, as every other document does, not to the desk's.
TEST_F(ConsentForms, TheAgeCountsToTheDatabasesDateNotTheDesks)
{
    // Must live until the end of the test, so that the database's day differs from the desk's
    // during each request and each comparison.
    const DatabaseOnAnotherDay server;
    // The patient of the forms was born on 5 March 1990; the speller counts with the database.
    const auto ageAt = [](const QDate &day) {
        // Opened before the speller is called, which needs the database, and closed when the
        // lambda returns.
        Koneksi::ConnectionScope connection;
        return mdTerbilang::HitungUmurHari(QStringLiteral("1990/03/05"), day.toString(QStringLiteral("yyyy/MM/dd")));
    };
    // The last form puts the birth date and the age into one object, so its row names the fixed
    // part to cut off. The other two have an object for the age alone and cut nothing.
    const struct {
        const char *selector, *window, *object, *before; // the age stands after `before` in `object`
    } members[] = {
        {"cetak-tindakan-ECT", "frmCetakTindakanECT", "txtUmur", ""},
        {"cetak-tindakan-anastersi-Umum", "frmCetakTindakanAnastesiUmum", "txtUmur", ""},
        {"cetak-surat-pernyataan-penolakan", "frmCetakSuratPernyataanPenolakan", "txtLahirUmur", "05 - 03 - 1990   /  "},
    };
    for (const auto &m : members) {
        SCOPED_TRACE(m.selector);
        // Both are set up before the request: one takes the desk's days, the other starts from the
        // date the database reports.
        const PrintDays desk, database(server.today());
        rekamMedis(QStringLiteral("%1=1&nocm=14900001&view=true").arg(QLatin1String(m.selector)));
        const QString text = shown(window(QLatin1String(m.window)), QLatin1String(m.object)).value_or(QStringLiteral("<none>"));
        ASSERT_TRUE(text.startsWith(QLatin1String(m.before))) << text.toStdString();
        // For the statement of refusal the prefix has 20 characters, so the age is read from
        // position 20; with an empty prefix the whole text is the age.
        const QString age = text.mid(int(qstrlen(m.before)));
        EXPECT_THAT(database.texts(ageAt), ::testing::Contains(age));
        // This makes the check above mean something. If the desk's day gave the same age text, a
        // form counting to the wrong date would pass unnoticed.
        EXPECT_THAT(desk.texts(ageAt), ::testing::Not(::testing::Contains(age)));
    }
}

// This form joins values that others show apart: name with record number, birth date with age, and
// the parts of the address. The odd blanks around the commas and the slash belong to the expected
// text.
TEST_F(ConsentForms, TheStatementOfRefusalComposesItsTexts)
{
    EXPECT_EQ(rekamMedis(QStringLiteral("cetak-surat-pernyataan-penolakan=1&nocm=14000001&view=true")),
              R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})x");
    printing::PrintWindow *w = window(QStringLiteral("frmCetakSuratPernyataanPenolakan"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(shown(w, QStringLiteral("txtNamaNoRM")), QStringLiteral("Siti Nurhaliza No. RM 14000001"));
    // Only the start is compared, because the age behind the slash depends on the day of the run.
    EXPECT_TRUE(shown(w, QStringLiteral("txtLahirUmur")).value_or(QString()).startsWith(QStringLiteral("14 - 07 - 1985   /  ")));
    // the first of the patient's two addresses by key
    EXPECT_EQ(shown(w, QStringLiteral("txtAlamatPasien")),
              QStringLiteral("Jl. Cempaka No. 21 RT 03 RW 05  ,Kec. Sukajadi  , Kota Bandung"));
    EXPECT_EQ(shown(w, QStringLiteral("txtPetugas")), QStringLiteral("Petugas RSUD Sehat Sentosa"));
    // There is a colon after "Jam" on this form, so the pattern of the table test would not match
    // it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d %1 \\d{4} Jam : \\d\\d:\\d\\d$").arg(kMonth))
                    .match(shown(w, QStringLiteral("txtWaktuCetak")).value_or(QString())).hasMatch());
    EXPECT_EQ(shown(w, QStringLiteral("txtKotaRS")), QStringLiteral("Sukamaju, "));
}

// Uses view=false, so the proof is a print job and not a window. A patient with no address must
// still yield exactly one job with the name and number on it.
TEST_F(ConsentForms, APatientWithoutAddressStillGetsHisStatement)
{
    EXPECT_EQ(rekamMedis(QStringLiteral("cetak-surat-pernyataan-penolakan=1&nocm=14000005&view=false")),
              R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})x");
    ASSERT_EQ(printer->jobs().size(), 1);
    EXPECT_TRUE(printer->lastJob().text().contains(QStringLiteral("Agus Salim No. RM 14000005")));
}

// Ten selectors with two numbers each make 20 requests, and each must be refused with the same
// reason. The reply must not repeat the number asked for, so an error text that quotes its input
// would fail here.
TEST_F(ConsentForms, NoFormWithoutAnEnabledPatient)
{
    for (const char *selector : {"cetak-tindakan-fiksasi-mekanik", "cetak-tindakan-injeksi", "cetak-tindakan-ECT",
                                 "cetak-surat-pernyataan-penolakan", "cetak-pemberian-informasi", "cetak-barang-milik-pasien",
                                 "cetak-tindakan-anastersi-Umum", "cetak-kebutuhan-rencana-pulang", "cetak-tindakan-infus",
                                 "cetak-tindakan-kateter"}) {
        for (const char *nocm : {"14999999", "14900002"}) {
            const std::string reply = rekamMedis(QStringLiteral("%1=1&nocm=%2&view=false").arg(QLatin1String(selector), QLatin1String(nocm)));
            EXPECT_NE(reply.find(R"x("Error":")x"), std::string::npos) << selector << " " << nocm << ": " << reply;
            EXPECT_NE(reply.find("no enabled patient of this number"), std::string::npos) << reply;
            EXPECT_EQ(reply.find(nocm), std::string::npos) << "no patient data in the reply";
        }
    }
    // Checked once after all the requests: a single job from any of them would still be in the
    // list.
    EXPECT_FALSE(printer->hasJobs());
    settle();
    EXPECT_TRUE(printWindows().isEmpty()) << "a print that fails leaves no window";
}

TEST_F(ConsentForms, OnlyExactlyFalsePrintsDirectly)
{
    for (const char *view : {"false", "False", "true", ""}) {
        // Empties the job list first, so that hasJobs() speaks of this request alone.
        printer->clear();
        rekamMedis(QStringLiteral("cetak-tindakan-fiksasi-mekanik=1&nocm=14000001&view=%1").arg(QLatin1String(view)));
        // Two truth values are compared, so one line covers both outcomes. The comparison is
        // case-sensitive: "false" expects a job, while "False", "true" and an empty value expect
        // none.
        EXPECT_EQ(printer->hasJobs(), QLatin1String(view) == QLatin1String("false")) << view;
        if (printer->hasJobs()) {
            EXPECT_EQ(printer->lastJob().printerName, QStringLiteral("Printer EMR-TidakanFiksasi"));
        }
    }
}

} // namespace

} // namespace tallyhost::test
