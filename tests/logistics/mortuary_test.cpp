// The mortuary's letters and the medical-records office's documents over HTTP on the test database.
#include "desktest.h"
#include "printdays.h"
#include "zones.h"

#include "core/koneksi.h"
#include "core/mdterbilang.h"

#include "platform/report/report.h"
#include "printing/printwindow.h"
#include "printing/signatures.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

template <typename Base>
class Desk : public Base {
protected:
    // The text that stands right after a label on the page (a label, ":", the value).
    QString after(const QString &label) const
    {
        const QStringList texts = this->env.printer().lastJob().texts();
        const qsizetype at = texts.indexOf(label);
        return at >= 0 && at + 2 < texts.size() ? texts.at(at + 2).trimmed() : QStringLiteral("(no %1)").arg(label);
    }
};

using Mortuary = Desk<MortuaryTest>;
using Records = Desk<RecordsTest>;

} // namespace

// ---- Death certificate ----

TEST_F(Mortuary, TheDeathCertificateStatesTheDeathAndCarriesTheDoctorsSignature)
{
    expectPrinted({{"cetak-surat-keterangan-meninggal=1&a=1708150002&b=x&c=y&d=false",
                    {"SKM/17/VIII/2020", "Sutarman", "17000002", "Gagal jantung", "dr. Maria Ulfa, Sp.PD",
                     "NIP. 198506122010012003", "Pemerintah Kabupaten Sukamaju", "Sukamaju, "},
                    {"Kp. Lama"}}},
                  ok("ri@lumen"));
    // The weekday, the age at the registration and the time of death on the 24-hour clock.
    EXPECT_EQ(after(QStringLiteral("Hari")), QStringLiteral("Senin"));
    EXPECT_EQ(after(QStringLiteral("Umur / Jenis Kelamin")), QStringLiteral("70 Thn 5 Bln 3 Hr / Laki-laki"));
    EXPECT_EQ(after(QStringLiteral("Jam")), QStringLiteral("15:30:00"));
    EXPECT_EQ(after(QStringLiteral("Alamat")), QStringLiteral("Jl. Cikutra No. 88 RT 04 RW 02, Bandung"));
    EXPECT_TRUE(QFileInfo::exists(printing::SignatureFolder::pictureFile(QStringLiteral("picttddokter"))));

    // In a preview the doctor's picture shows.
    EXPECT_EQ(get(QStringLiteral("cetak-surat-keterangan-meninggal=1&a=1708150002&b=&c=&d=true")), ok("ri@lumen"));
    EXPECT_TRUE(showsPicture(previewReport(QStringLiteral("frmCetakSuratKetKematian")), QStringLiteral("picTtdDokter")));
    printing::PrintWindow *window = printing::windows::current(QStringLiteral("frmCetakSuratKetKematian"));
    EXPECT_EQ(window->cboPrinter()->currentText(), printerOf(QStringLiteral("LaporanPasienPulang")));
}

TEST_F(Mortuary, ADeathWithoutDateOrDoctorAndAnUnknownRegistrationStillPrint)
{
    // No date of death: "-" for its day, date and time; no birth date: "-" for the age; no doctor,
    // no picture, and the folder is not made again.
    expectPrinted({{"cetak-surat-keterangan-meninggal=1&a=1712010003&b=&c=&d=false", {"Wati Suryani", "NIP. -"}}}, ok("ri@lumen"));
    EXPECT_EQ(after(QStringLiteral("Hari")), QStringLiteral("-"));
    EXPECT_EQ(after(QStringLiteral("Tanggal")), QStringLiteral("-"));
    EXPECT_EQ(after(QStringLiteral("Umur / Jenis Kelamin")), QStringLiteral("-"));
    EXPECT_EQ(after(QStringLiteral("Sebab Kematian")), QStringLiteral("Belum Diketahui"));
    EXPECT_FALSE(QDir(printing::SignatureFolder::path()).exists());
    // No such registration: blanks where the patient's texts go, the form's own for age and number.
    expectPrinted({{"cetak-surat-keterangan-meninggal=1&a=1799999999&b=&c=&d=false", {"Nomor : ....................", "...................."}}},
                  ok("ri@lumen"));
}

// Without a registration date the age counts to today: the database's date, as every age counted to
// today, which is not the desk's when the server's zone stands a day away.
TEST_F(Mortuary, AnAgeWithoutARegistrationDateCountsToTheDatabasesDate)
{
    TestDatabase &db = TestDatabase::instance();
    db.exec(QStringLiteral("update pasiendaftar_t set tglregistrasi = null where norec = '17PD0002'"));
    const auto restore = qScopeGuard(
        [&db] { db.exec(QStringLiteral("update pasiendaftar_t set tglregistrasi = '2020-08-15 10:00:00' where norec = '17PD0002'")); });
    const DatabaseOnAnotherDay server;
    const PrintDays desk, database(server.today());
    expectPrinted({{"cetak-surat-keterangan-meninggal=1&a=1708150002&b=&c=&d=false", {"Sutarman"}}}, ok("ri@lumen"));
    // The patient was born on 12 March 1950.
    const auto ages = [](const PrintDays &days) {
        Koneksi::ConnectionScope connection;
        return days.texts([](const QDate &day) {
            return mdTerbilang::HitungUmur(QStringLiteral("1950-03-12"), day.toString(Qt::ISODate)) + QStringLiteral(" / Laki-laki");
        });
    };
    const QStringList byDatabase = ages(database), byDesk = ages(desk);
    for (const QString &deskAge : byDesk)
        ASSERT_FALSE(byDatabase.contains(deskAge)) << "the clocks' days give one age: " << deskAge.toStdString();
    EXPECT_THAT(byDatabase, Contains(after(QStringLiteral("Umur / Jenis Kelamin"))));
}

// ---- Request for procedures on the body ----

TEST_F(Mortuary, TheRequestLetterMarksItsBoxesAndNamesTheFamily)
{
    expectPrinted({{"cetak-surat-permohonan-tindakan-pada-jenazah=1&a=17SJ0001&b=&c=false",
                    {"Tn Slamet Riyadi", "Anak Kandung", "SPJ/17/VIII/2020", "12-03-1950 (70Thn 5 Bln 3 Hr)", "0001700000021",
                     "Ruang Anggrek", "15-08-2020 / 17-08-2020", "Ns. Dian Puspita, S.Kep", "Agus Prasetyo",
                     "Hendra Saputra, S.E."},
                    {"Kp. Lama"}}},
                  ok("tt8"));
    // Boxes: the marks in the order of the page, covid's two first, then each service's yes and no.
    report::Report *report = nullptr;
    EXPECT_EQ(get(QStringLiteral("cetak-surat-permohonan-tindakan-pada-jenazah=1&a=17SJ0001&b=&c=true")), ok("tt8"));
    report = &previewReport(QStringLiteral("frmPermohonanPelayananJenazah"));
    const std::pair<const char *, bool> boxes[] = {
        {"fldCovid", false}, {"fldNonCovid", true},
        {"fldYaPemulasaraanjenazah", true}, {"fldTidakPemulasaraanjenazah", false},
        {"fldYaPlastisisasi", false}, {"fldTidakPlastisisasi", true},
        {"fldYaPetijenazah", true}, {"fldTidakPetijenazah", false}, // a flag left empty counts as asked for
        {"fldYaDisinfektanambulan", false}, {"fldTidakDisinfektanambulan", true},
    };
    const report::PageModel pages = report->pages();
    for (const auto &[object, marked] : boxes) {
        QString shown;
        for (const report::Page &page : pages.pages())
            for (const report::PageItem &item : page.items)
                if (const auto *t = std::get_if<report::TextRun>(&item); t && t->objectName == QLatin1String(object))
                    shown = t->text;
        EXPECT_EQ(shown, marked ? QStringLiteral("V") : QString()) << object;
    }
}

TEST_F(Mortuary, ARequestWithoutTitleOrRecordKeepsTheFormsOwnTexts)
{
    // Neither 1 nor 2 as the responsible person's sex: "-" for the name; both case boxes marked.
    expectPrinted({{"cetak-surat-permohonan-tindakan-pada-jenazah=1&a=17SJ0091&b=&c=false", {"Wati Suryani"}, {"Rahmat"}}}, ok("tt8"));
    EXPECT_EQ(after(QStringLiteral("Nama")), QStringLiteral("-"));
    // No such request: the form's dotted blanks.
    expectPrinted({{"cetak-surat-permohonan-tindakan-pada-jenazah=1&a=17SJ9999&b=&c=false", {"...................."}}}, ok("tt8"));
}

// ---- Body hand-over letter ----

TEST_F(Mortuary, TheHandOverLetterPrintsTheDeathOnThe24HourClock)
{
    expectPrinted({{"cetak-surat-serah-terima-jenazah=1&a=1708150002&b=&c=false",
                    {"Pada hari ini Senin, tanggal 17 bulan 08 tahun 2020, pukul 15:30:00", "Sutarman", "1708150002 / 17000002",
                     "12-03-1950 (70 Thn 5 Bln 3 Hr )", "70 Tahun", "WNI", "Ruang Anggrek", "15-08-2020", "BPJS",
                     "Jl. Cikutra No. 88 RT 04 RW 02, Bandung", "Ns. Dian Puspita, S.Kep", "Perawat Pelaksana",
                     "Agus Prasetyo", "NIP : -", "Slamet Riyadi / 3273011506780001", "Anak Kandung", "SKM/17/VIII/2020"},
                    {"03:30:00", "Kp. Lama"}}},
                  ok("ri@lumen"));
    // No hand-over record and no date of death: "-" in their places, the weekday too.
    expectPrinted({{"cetak-surat-serah-terima-jenazah=1&a=1712010003&b=&c=false",
                    {"Pada hari ini -, tanggal - bulan - tahun -, pukul -", "Wati Suryani", "NIP : -"}}},
                  ok("ri@lumen"));
    EXPECT_EQ(after(QStringLiteral("Tgl. lahir (umur)")), QStringLiteral("-"));
    // No registration of that number: blanks.
    expectPrinted({{"cetak-surat-serah-terima-jenazah=1&a=1799999999&b=&c=false", {"Pada hari ini  , tanggal"}}}, ok("ri@lumen"));
}

// ---- Daily bed census ----

TEST_F(Records, TheCensusCountsTheInpatientsOfNowBesideTheBeds)
{
    // The census covers every ward of the hospital: the other desks' demo wards are set aside for this
    // test, so the counts are this fixture's alone.
    const TestDatabase &db = TestDatabase::instance();
    db.exec(QStringLiteral("create table census_set_aside as select id from ruangan_m where objectdepartemenfk = 16 "
                           "and id not between 170000 and 179999; "
                           "update ruangan_m set objectdepartemenfk = null where id in (select id from census_set_aside)"));
    const auto restore = qScopeGuard([&db] {
        db.exec(QStringLiteral("update ruangan_m set objectdepartemenfk = 16 where id in (select id from census_set_aside); "
                               "drop table census_set_aside"));
    });
    expectPrinted({{"cetak-lap-sensus-harian=1&a=&b=&c=false", {"Ruang Mawar", "Ruang Anggrek", "KAPASITAS", "TERISI WANITA", "TERISI PRIA"},
                    {"Poli Bedah", "Gudang Umum"}}},
                  ok("", "Cetak Laporan Sensus Harian"));
    // Mawar: a woman and a man of class II beside six and eight beds; Anggrek's class I: two women
    // (a discharged registration there counts for nothing) beside four beds.
    const QString text = printed();
    EXPECT_THAT(text.toStdString(), HasSubstr("Terisi 2 dari 4 tempat tidur"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Terisi 2 dari 14 tempat tidur"));
}

// ---- Resumes ----

TEST_F(Records, TheOutpatientResumeListsEachEnabledVisitOnce)
{
    expectPrinted({{"cetak-resume-rj=17000001&view=false",
                    {"Sri Wahyuni", "Bambang Suryadi", "Bandung, 07-03-1975", "51 Th 2 Bln 7 Hr", "Jl. Dago Asri No. 7 RT 01 RW 03",
                     "Dago", "Coblong", "Kota Bandung", "Islam", "WNI", "Pegawai Swasta", "3273014703750001 / C1700001", "Kawin",
                     "Umum/Pribadi", "14-05-2026 15:45", "14-05-2026 11:40", "Hipertensi esensial", "Dispepsia",
                     "dr. Maria Ulfa, Sp.PD", "Poli Bedah"},
                    {"Dibatalkan", "Jl. Lama", "03:45"}}},
                  ok("vtk@lumen"));
    EXPECT_EQ(env.printer().lastJob().texts().count(QStringLiteral("Hipertensi esensial")), 1);
    // A patient without an outpatient resume: the heading alone.
    expectPrinted({{"cetak-resume-rj=17000006&view=false", {"RESUME MEDIS RAWAT JALAN"}, {"Gagal jantung"}}}, ok("vtk@lumen"));
}

TEST_F(Records, TheInpatientResumeFillsItsSectionsTicksAndSignature)
{
    expectPrinted({{"cetak-resume-ri=17000006&a=17RM0003&b=&c=false",
                    {"17000006", "Nur Aisyah", "Perempuan", "02-11-1959", "Ruang Anggrek", "Kelas I", "04-12-2026", "dr. Maria Ulfa, Sp.PD",
                     "Sesak napas", "I10", "Gagal jantung kongestif", "I50.0", "Hipertensi esensial", "E11.9", "Transfusi PRC 1 kantong",
                     "99.04", "Sesak napas memberat sejak 2 hari", "TD 150/90 mmHg", "Kardiomegali, edema paru ringan",
                     "Furosemid injeksi", "Konsul jantung", "Sesak berkurang", "Diet rendah garam", "28-12-2026 09:00",
                     "Furosemid 40 mg", "2 x sehari", "503/SIP/170004/2025", "III. Diagnosa Tambahan", "XII. Terapi Pengobatan Saat Pulang"},
                    {"Tidak dicetak"}}},
                  ok("vtk@lumen"));
    EXPECT_EQ(get(QStringLiteral("cetak-resume-ri=17000006&a=17RM0003&b=&c=true")), ok());
    report::Report &report = previewReport(QStringLiteral("frmCetakEmrResumeMedisNew"));
    EXPECT_TRUE(showsPicture(report, QStringLiteral("picTtdDokter")));
    // The ticks: examinations "1,3", condition "Membaik", follow-up "Poliklinik".
    QStringList ticked;
    for (const report::Page &page : report.pages().pages())
        for (const report::PageItem &item : page.items)
            if (const auto *t = std::get_if<report::TextRun>(&item); t && t->text == QLatin1String("V"))
                ticked << t->objectName;
    EXPECT_EQ(ticked, (QStringList{"txtlab", "txtctscan", "txtmembaik", "txtpoli"}));
}

TEST_F(Records, AResumeNobodySignsPrintsUnsignedAndTicksOnlyExactValues)
{
    expectPrinted({{"cetak-resume-ri=17000003&a=17RM0091&b=&c=false", {"Wati Suryani", "Observasi"}}}, ok("vtk@lumen"));
    EXPECT_EQ(get(QStringLiteral("cetak-resume-ri=17000003&a=17RM0091&b=&c=true")), ok());
    report::Report &report = previewReport(QStringLiteral("frmCetakEmrResumeMedisNew"));
    EXPECT_FALSE(showsPicture(report, QStringLiteral("picTtdDokter")));
    QStringList ticked, signer;
    for (const report::Page &page : report.pages().pages())
        for (const report::PageItem &item : page.items)
            if (const auto *t = std::get_if<report::TextRun>(&item)) {
                if (t->text == QLatin1String("V"))
                    ticked << t->objectName;
                if (t->objectName == QLatin1String("txtttddokter") || t->objectName == QLatin1String("sipdpjp"))
                    signer << t->text;
            }
    // "1, 3" is the code 1 and the no-code " 3"; "sembuh" and "RS Lain " are no values of their tables.
    EXPECT_EQ(ticked, QStringList{"txtlab"});
    EXPECT_EQ(signer, QStringList{"-"});
}

TEST_F(Records, AResumeOfAnotherPatientOrDisabledPrintsNothing)
{
    for (const char *query : {"cetak-resume-ri=17000001&a=17RM0003&b=&c=false", "cetak-resume-ri=17000001&a=17RM0004&b=&c=false"}) {
        SCOPED_TRACE(query);
        env.printer().clear();
        EXPECT_EQ(get(QString::fromLatin1(query)),
                  R"({"Status":"Sedang Dicetak!!","by":"vtk@lumen","Error":"no enabled inpatient resume of this patient has that key"})");
        EXPECT_FALSE(env.printer().hasJobs());
    }
}

} // namespace tallyhost::test
