// The summary list, the triage header, the admission and discharge sheet and the general consent.
#include "desktest.h"

namespace tallyhost::test {

class SheetTest : public DeskTest {
protected:
    // Prints and checks; false when nothing was printed.
    bool check(const TextCase &c, const char *key)
    {
        SCOPED_TRACE(c.query);
        if (!prints(q(c.query), key))
            return false;
        expectTexts(c.shown, c.absent);
        return true;
    }
};

TEST_F(SheetTest, SummaryList)
{
    EXPECT_TRUE(check({"cetak-summarylist=&nocm=11000101&view=false",
                       {"11000101", "Siti Aminah", "Abdul Karim", "-", "Kota Uji", "1980/03/05", "Perempuan", "Islam", "Guru",
                        "Indonesia", "Kawin", "0221100101", "Jl. Pertama No. 1", "Cibeunying", "Sukaluyu"},
                       {"Jl. Kedua No. 2", "Kota Lama"}},
                      "SummaryList"));
    EXPECT_EQ(lastReply, printing("vtk@lumen"));
    // Without an address row the regency, district and village read "-".
    EXPECT_TRUE(check({"cetak-summarylist=&nocm=1100000102&view=false", {"Budi Santoso", "Santoso"}, {}}, "SummaryList"));
    EXPECT_EQ(count("-"), 3);
    // No such patient: the box, nothing printed.
    EXPECT_FALSE(check({"cetak-summarylist=&nocm=11999999&view=false", {}, {}}, "SummaryList"));
    EXPECT_EQ(env.boxes.size(), 1);
    EXPECT_TRUE(failed());
}

TEST_F(SheetTest, TriageHeaderTellsTheTimeOnThe24HourClock)
{
    EXPECT_TRUE(check({"cetak-triage=&noreg=1100000001&view=false",
                       {"14:05", "2026/12/19", "Siti Aminah", "1980  03  05", "Perempuan", "11000101", "Jl. Pertama No. 1",
                        "0811000101"},
                       {"02:05", "Jl. Kedua No. 2"}},
                      "CetakTriaseIGD"));
    EXPECT_EQ(count("Siti Aminah"), 1);
    EXPECT_TRUE(check({"cetak-triage=&noreg=1100000002&view=false", {"00:30", "2026/12/18"}, {"12:30"}}, "CetakTriaseIGD"));
    // No registration: nothing to head a triage form with; the reply says so.
    EXPECT_FALSE(check({"cetak-triage=&noreg=1199999999&view=false", {}, {}}, "CetakTriaseIGD"));
    EXPECT_TRUE(failed());
    EXPECT_TRUE(env.boxes.isEmpty());
}

TEST_F(SheetTest, AdmissionSheet)
{
    EXPECT_TRUE(check({"cetak-lembarmasukkeluar-byNorec=&apd=apd-111004&umur=50 thn&view=false",
                       {"BUDI SANTOSO", "1100000102", "17-08-1975", "LAKI-LAKI", "UMUM", "RUANG ANGGREK", "KELAS III", "IGD",
                        "18-12-2026", "03:10:00", "ASK-111102", "Ruang Anggrek kamar : Anggrek 3 Bed : 2", "dr. Yusuf Halim",
                        "LESTARI", "ISTRI"},
                       {}},
                      "CetakRMK"));
    // Two diagnoses: the sheet's line shows the first, the list both (the second has no name).
    EXPECT_EQ(count("K35.8,Apendisitis akut"), 2);
    // A visit without diagnosis, chamber or bed, of a patient with only the insurer's card number.
    EXPECT_TRUE(check({"cetak-lembarmasukkeluar-byNorec=&apd=apd-111001&umur=&view=false",
                       {"SITI AMINAH", "Poli Kandungan kamar :  Bed : 0", "0001111101", "JL. PERTAMA NO. 1"},
                       {"K35.8,Apendisitis akut", "JL. KEDUA NO. 2"}},
                      "CetakRMK"));
    // The age text changes nothing.
    const QStringList withAge = texts();
    check({"cetak-lembarmasukkeluar-byNorec=&apd=apd-111001&umur=46 thn&view=false", {}, {}}, "CetakRMK");
    EXPECT_EQ(texts(), withAge);
}

TEST_F(SheetTest, GeneralConsent)
{
    // A ten-character record number two characters a box; the father's name that is missing prints
    // empty and the consent goes out.
    EXPECT_TRUE(check({"cetak-lembarpersetujuan=&noreg=1100000002&view=false",
                       {"11", "00", "01", "02", "Budi Santoso", "Ruang Anggrek", "Kelas III", "1975/08/17", "-"}, {"Abdul Karim"}},
                      "CetakGeneral"));
    EXPECT_EQ(count("-"), 1);
    EXPECT_TRUE(env.boxes.isEmpty());
    EXPECT_EQ(lastReply, printing("vtk@lumen"));
    // Eight characters one a box, and the mark for "P".
    EXPECT_TRUE(check({"cetak-lembarpersetujuan=&noreg=1100000005&view=false", {"Siti Aminah", "Abdul Karim", "1980/03/05"}, {}},
                      "CetakGeneral"));
    EXPECT_EQ(count("1"), 4);
    EXPECT_EQ(count("0"), 4);
    // No visit to a ward: the consent without its patient block.
    EXPECT_TRUE(check({"cetak-lembarpersetujuan=&noreg=1100000001&view=false", {"PERSETUJUAN UMUM (GENERAL CONSENT) RAWAT INAP"},
                       {"Siti Aminah"}},
                      "CetakGeneral"));
}

} // namespace tallyhost::test
