// The doctors' letters, the order receipt, the inpatient and identity sheets, the census reports, the
// registered-patient list and the appointment letters, on the recording printer.
#include "desktest.h"
#include "printdays.h"

#include "platform/report/textformat.h"
#include "printing/printwindow.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QSettings>

#include <gmock/gmock.h>

namespace tallyhost::test {

class DeskLetterTest : public DeskTest {
protected:
    void check(const TextCase &c, const char *key)
    {
        SCOPED_TRACE(c.query);
        const PrintDays days;
        ASSERT_TRUE(prints(q(c.query), key)) << lastReply;
        expectTexts(c.shown, c.absent);
        if (c.dated) {
            EXPECT_THAT(texts(), ::testing::Contains(::testing::AnyOfArray(days.texts([&](const QDate &day) {
                            return report::textformat::date(day, QString::fromLatin1(c.dated));
                        }))))
                << printed().toStdString();
        }
    }
};

TEST_F(DeskLetterTest, DoctorsLetterTicksTheComplaintAndPrintsNullTextsEmpty)
{
    const TextCase cases[] = {
        // The number's last three characters; the second complaint ticked; the first address alone.
        {"cetak-suratketerangandokter=&norec=sk-120001&x=&view=false",
         {"Pemerintah Kota Uji", "Jl. Pahlawan No. 11 Kode Pos : 40110 Tlpn. 022-1100 Fax. 022-1101", "SURAT KETERANGAN DOKTER",
          "Nomor : 123", "Rina Marlina", "12-04-1985", "Guru", "Jl. Melati No. 5", "V", "Sakit kepala", "Faringitis akut",
          "Kota Uji, ", "dr. Ratna Dewi, Sp.OG", "NIP. 197905142006042001"},
         {"Jl. Mawar No. 9"},
         "dd MMMM yyyy"},
        // A two-character number, no occupation, no other complaint or result, a doctor without a number.
        {"cetak-suratketerangandokter=&norec=sk-120002&x=&view=false",
         {"Nomor : ", "joko prasetyo", "Kp. Sindang RT 01", "dr. Hendra Wijaya", "NIP. "}, {"Faringitis akut", "-"}},
        // "Lainnya": the other complaint's text.
        {"cetak-suratketerangandokter=&norec=sk-120004&x=&view=false", {"Nomor : LAI", "Gatal", "Dermatitis"}, {}},
    };
    for (const TextCase &c : cases)
        check(c, "SuratKeteranganDokter");
    EXPECT_EQ(pendaftaran(q("cetak-suratketerangandokter=&norec=sk-120001&x=&view=false")), printing("ri@lumen"));
}

TEST_F(DeskLetterTest, SickLeaveLetterWritesTheDaysInWordsAndTellsAFigureThatIsNoNumberOnce)
{
    const TextCase cases[] = {
        {"cetak-suratketerangansakit=&norec=sk-120001&x=&view=false",
         {"SURAT KETERANGAN SAKIT", "Bandung", "3", "( tiga  ) Hari", "15-01-2027", "17-01-2027"}, {}},
        {"cetak-suratketerangansakit=&norec=sk-120002&x=&view=false", {"12", "( dua belas  ) Hari"}, {}},
        {"cetak-suratketerangansakit=&norec=sk-120003&x=&view=false", {"2,5x", "(  ) Hari", "16-01-2027"}, {}},
        // No days and no dates: empty texts, the letter still goes out.
        {"cetak-suratketerangansakit=&norec=sk-120004&x=&view=false", {"(  ) Hari", "Bagus Setiawan"}, {}},
    };
    for (const TextCase &c : cases) {
        check(c, "SuratKeteranganDokter");
        const bool notANumber = QString::fromUtf8(c.query).contains(QStringLiteral("sk-120003"));
        EXPECT_EQ(env.boxes.size(), notANumber ? 1 : 0) << c.query;
        if (notANumber) {
            EXPECT_EQ(env.boxes.first().text, QStringLiteral("Harus karakter angka!"));
        }
    }
    // No such letter: nothing printed, the reply names the reason.
    EXPECT_FALSE(prints(q("cetak-suratketerangansakit=&norec=sk-999&x=&view=false"), "SuratKeteranganDokter"));
    EXPECT_TRUE(failed());
}

TEST_F(DeskLetterTest, LettersPreviewOnTheUsersPrinterAndNeverWriteIt)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KESTO"));
    store.setValue(QStringLiteral("SettingPrinter/cboPrinter"), QStringLiteral("Printer Dokter"));
    store.sync();
    pendaftaran(q("cetak-suratketerangansakit=&norec=sk-120001&x=&view=False"));
    printing::PrintWindow *w = printing::windows::current(q("frmSuratDokter"));
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(jobCount(), 0);
    EXPECT_EQ(w->cboPrinter()->currentText(), q("Printer Dokter"));

    w->cboPrinter()->setEditText(q(""));
    w->cmdCetak()->click();
    EXPECT_EQ(jobCount(), 0);
    ASSERT_EQ(env.boxes.size(), 1);
    EXPECT_EQ(env.boxes.first().text, q("Printer belum dipilih"));

    w->cboPrinter()->setEditText(q("Printer Poli"));
    w->cmdCetak()->click();
    ASSERT_EQ(jobCount(), 1);
    EXPECT_EQ(printer->lastJob().printerName, q("Printer Poli"));
    EXPECT_TRUE(texts().contains(q("( tiga  ) Hari")));
    store.sync();
    EXPECT_EQ(store.value(QStringLiteral("SettingPrinter/cboPrinter")).toString(), q("Printer Dokter"));
}

TEST_F(DeskLetterTest, OrderReceiptListsTheOrderByServiceTime)
{
    const TextCase cases[] = {
        {"cetak-buktilayanan-order-penunjang=&noorder=ORD-120001&staf=111301&view=false",
         {"BUKTI LAYANAN RUANGAN", "1200000001", "15/01/2027 08:15", "12000101", "Rina Marlina", "Jl. Melati No. 5",
          "Rehab Medik", "Ruang Anggrek", "Kelas I", "BPJS Kesehatan", "Konsultasi Spesialis", "USG Kehamilan", "250,000",
          "disc. 25,000", "225,000", "DR. RATNA DEWI, SP.OG", "12-04-1985"},
         {"Jl. Mawar No. 9", "500,000"}},
        {"cetak-buktilayanan-order-penunjang=&noorder=ORD-120003&staf=&view=false",
         {"0012000102", "joko prasetyo", "Poli Kandungan", "Umum", "175,000", "-"}, {}},
        // A patient without a birth date; the deposit alone; no order number: "-" as the birth date.
        {"cetak-buktilayanan-order-penunjang=&noorder=ORD-120004&staf=&view=false",
         {"Tanpa Tanggal", "Konsultasi Spesialis", "-"}, {}},
        {"cetak-buktilayanan-order-penunjang=&noorder=ORD-120002&staf=111301&view=false", {"BUKTI LAYANAN RUANGAN", "-"},
         {"Rina Marlina", "500,000"}},
        {"cetak-buktilayanan-order-penunjang=&noorder=&staf=&view=false", {"BUKTI LAYANAN RUANGAN", "-"}, {}},
    };
    for (const TextCase &c : cases)
        check(c, "BuktiLayananRuangan");
    // The lines by their service time: the consultation at 15:30 before the scan at 16:00.
    pendaftaran(q("cetak-buktilayanan-order-penunjang=&noorder=ORD-120001&staf=111301&view=false"));
    EXPECT_LT(texts().indexOf(QStringLiteral("Konsultasi Spesialis")), texts().indexOf(QStringLiteral("USG Kehamilan")));
}

TEST_F(DeskLetterTest, AdmissionSheetHoldsFourPagesWithTheStayAndHidesThemWithout)
{
    check({"cetak-lembar-ranap=&nocm=12000101&bayar=BPJS&umur=41 thn&petugas=Dewi&noreg=1200000001&view=false",
           {"SURAT PERNYATAAN PERSETUJUAN RAWAT INAP", "Andi Saputra", "Jl. Melati No. 5 Bandung", "Rina Marlina",
            "Ruang Anggrek Kelas I", "BPJS", "Petugas, RSUD Uji", "Dewi", "DATA SOSIAL PASIEN", "41 thn",
            "RINGKASAN MASUK RAWAT INAP", "Anggrek 3 , Kelas I", "15-01-2027", "Gawat Darurat", "dr. Hendra Wijaya",
            "LEMBAR TANDA TANGAN", "Halaman 4 dari 4"},
           {"Jl. Mawar No. 9"}},
          "LembarRawatInap");
    // The admission at 14:35 on the 24-hour clock; two stays counted, the cancelled one not.
    EXPECT_TRUE(texts().contains(QStringLiteral("14:35:00")));
    EXPECT_FALSE(texts().contains(QStringLiteral("02:35:00")));
    EXPECT_EQ(count(QStringLiteral("2")), 2);

    // Empty officer and payment texts read "-", an empty age "0".
    check({"cetak-lembar-ranap=&nocm=12000101&bayar=&umur=&petugas=&noreg=1200000001&view=false", {"-", "0"}, {"Dewi"}},
          "LembarRawatInap");

    // No stay in a ward: the subreports hidden, no object set.
    check({"cetak-lembar-ranap=&nocm=0012000102&bayar=Umum&umur=&petugas=&noreg=1200000002&view=false",
           {"SURAT PERNYATAAN PERSETUJUAN RAWAT INAP", "Halaman 1 dari 1"}, {"joko prasetyo", "DATA SOSIAL PASIEN", "Umum"}},
          "LembarRawatInap");
    EXPECT_EQ(printer->lastJob().pages.size(), 1);
}

TEST_F(DeskLetterTest, IdentitySheetReadsTheFirstAddressAndTheAgeInThreeUnits)
{
    const TextCase cases[] = {
        {"cetak-lembar-identitas=&nocm=12000101&noreg=1200000001&bayar=BPJS&umur=41&petugas=Dewi&view=false",
         {"LEMBAR IDENTITAS PASIEN", "12000101", "Rina Marlina", "Andi Saputra", "BPJS", "0001200101", "PEREMPUAN",
          "Bandung", "12-04-1985", "Jl. Melati No. 5", "Jawa Barat", "Kota Bandung", "Coblong", "Dago", "Kawin",
          "Indonesia", "O", "Islam", "Guru", "3273015204850002", "Dadang Sunarya", "Euis Kurnia"},
         {"Jl. Mawar No. 9", "Dewi"}},
        // No address row: the patient still prints; no officer: "-".
        {"cetak-lembar-identitas=&nocm=12000103&noreg=1200000008&bayar=&umur=&petugas=&view=false",
         {"Tanpa Alamat", "asuransi swasta", "ASK-1203", "01-06-1990", "-"}, {}},
    };
    for (const TextCase &c : cases)
        check(c, "CetakLembarIdentitas");
    bool age = false;
    for (const QString &t : texts())
        age = age || (t.contains(QStringLiteral(" Tahun/Year ")) && t.endsWith(QStringLiteral(" Hari/Day")));
    EXPECT_TRUE(age) << printed().toStdString();
}

TEST_F(DeskLetterTest, CensusReportsFilterByBoundParametersAndNameThePatientGroup)
{
    const TextCase census[] = {
        // Still in the hospital, registered on the day: one row per visit and diagnosis note; the
        // cancelled registration and the discharged one absent.
        {"cetak-sensus=&dari=2027-01-15 00:00&sampai=2027-01-15 23:59&ruang=&instalasi=&tipe=&staf=111301&view=false",
         {"SENSUS HARIAN PASIEN", "SEMUA TIPE PASIEN", "Demam tinggi", "Kejang", "1200000001", "1200000008", "1200000011",
          "Jumlah : 6", "DR. RATNA DEWI, SP.OG"},
         {"1200000002", "1200000006", "1200000007"}},
        // A patient group without a name: "TIPE PASIEN " and its empty name; no officer: "-".
        {"cetak-sensus=&dari=2027-01-15 00:00&sampai=2027-01-15 23:59&ruang=&instalasi=&tipe=120015&staf=&view=false",
         {"1200000011", "Jumlah : 1", "-"}, {"1200000001"}},
        // An unknown group: no row, "TIPE PASIEN -".
        {"cetak-sensus=&dari=2027-01-15 00:00&sampai=2027-01-15 23:59&ruang=&instalasi=&tipe=999&staf=&view=false",
         {"TIPE PASIEN -", "Jumlah : 0"}, {"1200000001"}},
        // A room filter.
        {"cetak-sensus=&dari=2027-01-15 00:00&sampai=2027-01-15 23:59&ruang=111003&instalasi=&tipe=&staf=&view=false",
         {"1200000008", "Jumlah : 3"}, {"1200000011"}},
    };
    for (const TextCase &c : census)
        check(c, "Sensus");

    check({"cetak-sensusbpjs=&dari=2027-01-15&sampai=2027-01-15&ruang=&instalasi=&tipe=2&staf=111301&view=false",
           {"SENSUS PASIEN BPJS", "Periode : 15/01/2027 00:00:00  s/d  15/01/2027 23:59:59", "TIPE PASIEN BPJS", "IGD",
            "Ruang Anggrek", "Y", "N", "Jumlah : 2", "15/01/2027 08:15", "15/01/2027 14:30"},
           {"1200000002", "Jl. Mawar No. 9"}},
          "SensusBPJS");

    // A date that does not read fails before any print.
    EXPECT_FALSE(prints(q("cetak-sensus=&dari=2027-13-45&sampai=2027-01-15&ruang=&instalasi=&tipe=&staf=&view=false"), "Sensus"));
    EXPECT_TRUE(failed());
    EXPECT_FALSE(prints(q("cetak-pasiendaftar=&dari=2027-01-15&sampai=besok&ruang=&instalasi=&tipe=&staf=&view=false"), "PasienDaftar"));
    EXPECT_TRUE(failed());
}

TEST_F(DeskLetterTest, RegisteredPatientListShowsEveryVisitWithTheVisitsDoctor)
{
    check({"cetak-pasiendaftar=&dari=2027-01-15&sampai=2027-01-15&ruang=&instalasi=&tipe=&staf=111301&view=false",
           {"LAPORAN PASIEN TERDAFTAR", "Periode : 15/01/2027 00:00:00  s/d  15/01/2027 23:59:59", "SEMUA TIPE PASIEN",
            "1200000001", "1200000002", "1200000008", "1200000011", "Jl. Melati No. 5", "Kp. Sindang RT 01", " - ",
            "Poli Kandungan", "Poli Gigi", "dr. Yusuf Halim", "Jumlah : 6"},
           {"1200000004", "1200000006", "1200000007", "Jl. Mawar No. 9"}},
          "PasienDaftar");
    // The discharged registration's visits each list their own doctor.
    EXPECT_TRUE(texts().contains(QStringLiteral("dr. Hendra Wijaya")));
    // The age at registration, in its three units.
    EXPECT_TRUE(texts().contains(QStringLiteral("56 Tahun 11"))) << printed().toStdString();

    check({"cetak-pasiendaftar=&dari=2027-01-15&sampai=2027-01-15&ruang=111002&instalasi=&tipe=999&staf=&view=false",
           {"TIPE PASIEN -", "Jumlah : 0", "-"}, {"1200000001"}},
          "PasienDaftar");
}

TEST_F(DeskLetterTest, AppointmentLettersPrintMissingValuesAsADash)
{
    const TextCase cases[] = {
        {"cetak-suratPerjanjian=&norec=pj-120001&petugas=Dewi&view=false",
         {"SURAT PERJANJIAN KONTROL", "No. PJ-120001", "12000101", "RINA MARLINA", "SAPUTRA", "10-01-2027 09:00",
          "05-03-2027", "14:05", "Poli Kandungan", "dr. Ratna Dewi, Sp.OG", "Bawa hasil USG", "Dewi"},
         {"Rina Marlina"}},
        // No note, a doctor without a name.
        {"cetak-suratPerjanjian=&norec=pj-120002&petugas=Dewi&view=false", {"No. PJ-120002", "Poli Gigi", " - "}, {}},
        // No number, a patient in small letters without a family name.
        {"cetak-suratPerjanjian=&norec=pj-120003&petugas=Dewi&view=false", {"No.  - ", "JOKO PRASETYO", " - ", "0012000102"}, {}},
        // The appointment entered last, for the earlier date.
        {"cetak-suratPerjanjian-bypasienID=&id=120101&petugas=Dewi&view=false", {"No. PJ-120002", "01-02-2027", "08:30"},
         {"PJ-120001"}},
    };
    // The place line with the month in Indonesian.
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "Mei", "Jun", "Jul", "Agu", "Sep", "Okt", "Nov", "Des"};
    const auto placeLine = [](const QDate &day) {
        return QStringLiteral("Talunjaya, %1 %2 %3")
            .arg(day.day(), 2, 10, QLatin1Char('0'))
            .arg(QLatin1String(months[day.month() - 1]))
            .arg(day.year());
    };
    for (const TextCase &c : cases) {
        const PrintDays days;
        check(c, "Perjanjian");
        EXPECT_THAT(texts(), ::testing::Contains(::testing::AnyOfArray(days.texts(placeLine)))) << printed().toStdString();
    }
    // No such appointment: nothing printed or shown; the status as always, with the reason.
    EXPECT_FALSE(prints(q("cetak-suratPerjanjian=&norec=pj-999&petugas=Dewi&view=false"), "Perjanjian"));
    EXPECT_EQ(lastReply.rfind(printing("n@lumen").substr(0, printing("n@lumen").size() - 1), 0), 0u) << lastReply;
    EXPECT_TRUE(failed());
    for (printing::PrintWindow *w : printWindows(QStringLiteral("frmCRCetakPasienPerjanjian")))
        EXPECT_FALSE(w->isVisible());
}

} // namespace tallyhost::test
