// The verification sheet, the eligibility letters, the control letter and the insurance blank form.
#include "desktest.h"

namespace tallyhost::test {

class LetterTest : public DeskTest {
protected:
    void check(const TextCase &c, const char *key)
    {
        SCOPED_TRACE(c.query);
        ASSERT_TRUE(prints(q(c.query), key));
        expectTexts(c.shown, c.absent);
    }
};

TEST_F(LetterTest, VerificationSheetWritesTheBirthDateDayFirst)
{
    const TextCase cases[] = {
        {"cetak-verifikasi=&nocm=11000101&profile=21&view=false",
         {"Rumah Sakit Umum Daerah Uji Coba", "Siti Aminah", "05/03/1980", "11000101"}, {"03/05/1980"}},
        {"cetak-verifikasi=&nocm=11000105&profile=&view=false", {"Tanpa Tanggal Lahir", "-", "11000105"}, {}},
        // No such patient: the heading alone.
        {"cetak-verifikasi=&nocm=11999999&profile=21&view=false", {"Rumah Sakit Umum Daerah Uji Coba"}, {"-"}},
    };
    for (const TextCase &c : cases)
        check(c, "CetakVerifikasi");
    EXPECT_EQ(pendaftaran(q("cetak-verifikasi=&nocm=11000101&profile=21&view=false")), printing("vtk@lumen"));
}

TEST_F(LetterTest, OlderEligibilityLetter)
{
    const TextCase cases[] = {
        // The first insurance use by key, headed by the profile the request names.
        {"cetak-sep=&noreg=1100000001&profile=21&view=false",
         {"Rumah Sakit Umum Daerah Uji Coba", "SEP-111001", "19/12/2026", "0001111101", "SITI AMINAH", "Perempuan",
          "05/03/1980", "OBG / Poli Kandungan", "Puskesmas Uji", "PEKERJA PENERIMA UPAH", "Rawat Jalan", "11000101",
          "Pengawasan kehamilan", "Kelas I", "Kontrol", "1100000001"},
         {"SEP-111002"}},
        // A ward without the insurer's code, a use without a date or a note.
        {"cetak-sep=&noreg=1100000002&profile=&view=false", {" / Ruang Anggrek", "Rawat Inap", "Apendisitis akut", "-"},
         {"Rumah Sakit Umum Daerah Uji Coba"}},
        {"cetak-sep=&noreg=1100000002&profile=99&view=false", {"-", "SEP-111003"}, {"Rumah Sakit Umum Daerah Uji Coba"}},
        // No insurance use: the letter as its design stands.
        {"cetak-sep=&noreg=1100000003&profile=21&view=false", {"SURAT ELEGIBILITAS PESERTA"},
         {"Rumah Sakit Umum Daerah Uji Coba"}},
    };
    for (const TextCase &c : cases)
        check(c, "CetakSep");
}

TEST_F(LetterTest, NewerEligibilityLetterShowsTheQueueNumberOutsideWardsAndEmergency)
{
    const TextCase cases[] = {
        {"cetak-sep-new=&noreg=1100000001&view=false&kelas=Kelas 1",
         {"Rumah Sakit Umum Daerah Uji Coba", "SEP-111001", "Poli Kandungan", "Kelas 1", "R. Jalan",
          "Z34.0-Pengawasan kehamilan", "05/03/1980", "0811000101", "BPJS Ketenagakerjaan", "Ya",
          "dr. Ratna Dewi, Sp.OG", "No. Antrian", "7", "11000101"},
         {}},
        // The first visit is the emergency room's: no queue number and no label for it.
        {"cetak-sep-new=&noreg=1100000002&view=false&kelas=",
         {"SEP-111003", "IGD", "R. Jalan", "K35.8-Apendisitis akut", "-"}, {"No. Antrian", "2"}},
        // No letter: the heading still stands.
        {"cetak-sep-new=&noreg=1100000003&view=false&kelas=Kelas 3", {"Rumah Sakit Umum Daerah Uji Coba"}, {"Kelas 3"}},
    };
    for (const TextCase &c : cases)
        check(c, "CetakSep");
}

TEST_F(LetterTest, ControlLetterWritesItsDatesWithIndonesianMonthNames)
{
    const TextCase cases[] = {
        {"cetak-surkon-new=&no=K-111001&view=false&kelas=x",
         {"Rumah Sakit Umum Daerah Uji Coba", "No. K-111001", "09 Mei 2027", "05 Maret 1980", ": 19/12/2026",
          "0001111101", "Siti Aminah", "Perempuan", "11000101", "dr. Ratna Dewi, Sp.OG", "KEBIDANAN", "Kontrol 30 minggu"},
         {"09 May 2027", "x"}},
        // A card number no patient has: the patient's lines read "-"; the empty barcode draws nothing.
        {"cetak-surkon-new=&no=K-111002&view=false&kelas=", {"No. K-111002", "9999999999", "-", "BEDAH"}, {"**"}},
    };
    for (const TextCase &c : cases)
        check(c, "CetakSurkon");
}

TEST_F(LetterTest, BlankFormGoesOutAsTwoCopiesOfItsFirstPage)
{
    const TextCase cases[] = {
        {"cetak-blangko-bpjs=&noreg=1100000001&petugas=111301&view=false",
         {"Pemerintah Kota Uji", "Rumah Sakit Umum Daerah Uji Coba", "Jl. Pahlawan No. 11, 40110", "Direktur RSUD Uji",
          "Siti Aminah", "05-03-1980", "Perempuan", "11000101", "19-12-2026", "-", "Jl. Pertama No. 1",
          "dr. Ratna Dewi, Sp.OG", "Nip. 197905142006042001", "..................................."},
         {"Jl. Kedua No. 2"}},
        {"cetak-blangko-bpjs=&noreg=1100000002&petugas=111302&view=false",
         {"Budi Santoso", "ASK-111102", "Istri", "dr. Yusuf Halim", "Nip. -"}, {}},
        {"cetak-blangko-bpjs=&noreg=1100000002&petugas=&view=false", {"Nip. -"}, {"dr. Yusuf Halim"}},
        {"cetak-blangko-bpjs=&noreg=1100000002&petugas=111999&view=false", {"Nip. -"}, {}},
    };
    for (const TextCase &c : cases) {
        check(c, "BlangkoBpjs");
        EXPECT_EQ(printer->lastJob().copies, 2);
        EXPECT_EQ(printer->lastJob().fromPage, 1);
        EXPECT_EQ(printer->lastJob().toPage, 1);
    }
    pendaftaran(q("cetak-blangko-bpjs=&noreg=1100000001&petugas=111301&view=false"));
    EXPECT_EQ(count("Siti Aminah"), 2);
    EXPECT_EQ(count("05-03-1980"), 2);
    EXPECT_EQ(pendaftaran(q("cetak-blangko-bpjs=&noreg=1100000001&petugas=111301&view=false")), printing("ri@lumen"));
}

} // namespace tallyhost::test
