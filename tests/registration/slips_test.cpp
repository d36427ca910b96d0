// The registration, tracer and reservation slips, asked for through the desk's dispatcher.
#include "desktest.h"

#include <gmock/gmock.h>

namespace tallyhost::test {

TEST_F(DeskTest, RegistrationSlipPrintsEachVisitWithTheFirstAddressAndTheReservation)
{
    EXPECT_EQ(pendaftaran(q("cetak-buktipendaftaran=&noreg=1100000001&petugas=&view=false")), printing("vtk@lumen"));
    ASSERT_EQ(jobCount(), 1);
    EXPECT_EQ(printer->lastJob().printerName, printerOf("BuktiPendaftaran"));
    // Two visits, two blocks; the patient's second address row doubles nothing.
    EXPECT_EQ(count("Siti Aminah"), 2) << printed().toStdString();
    EXPECT_EQ(count("Jl. Pertama No. 1"), 2);
    EXPECT_EQ(count("Jl. Kedua No. 2"), 0);
    EXPECT_EQ(count("19/12/2026 07:05"), 2); // the reservation's date shows for a registration made from one
    for (const char *t : {"RSUD Uji", "Jl. Pahlawan No. 11, 40110", "Tlpn. 022-1100 Fax. 022-1101", "1100000001",
                          "11000101", "P", "05/03/1980", "0811000101", "LAMA", "dr. Ratna Dewi, Sp.OG", "dr. Yusuf Halim",
                          "BPJS", "7", "3", "19/12/2026 14:05"})
        EXPECT_TRUE(texts().contains(q(t))) << t;
    // An empty officer prints "-"; any other text as it was sent.
    EXPECT_EQ(count("-"), 1);

    pendaftaran(q("cetak-buktipendaftaran=&noreg=1100000002&petugas= Rina &view=false"));
    EXPECT_TRUE(texts().contains(q(" Rina ")));
    EXPECT_TRUE(texts().contains(q("Budi Santoso")));
    // No reservation: its section stays away.
    EXPECT_FALSE(printed().contains(q("Tgl. Reservasi"))) << printed().toStdString();
}

TEST_F(DeskTest, RegistrationSlipWithoutTheRegistrationPrintsTheSlipWithoutData)
{
    EXPECT_EQ(pendaftaran(q("cetak-buktipendaftaran=&noreg=1199999999&petugas=Rina&view=false")), printing("vtk@lumen"));
    ASSERT_EQ(jobCount(), 1);
    EXPECT_TRUE(texts().contains(q("BUKTI PENDAFTARAN")));
    EXPECT_FALSE(texts().contains(q("Siti Aminah")));
}

TEST_F(DeskTest, OnlineSlipCarriesTheReservationNumberAsSent)
{
    for (const char *number : {"ONL-1100000001", "", " 1 2 "}) {
        SCOPED_TRACE(number);
        printer->clear();
        EXPECT_EQ(pendaftaran(q("cetak-buktipendaftaran-online=&noreg=1100000001&view=false&noreservasi=") + q(number)),
                  printing("vtk@lumen"));
        ASSERT_EQ(jobCount(), 1);
        EXPECT_EQ(printer->lastJob().printerName, printerOf("BuktiPendaftaran"));
        if (*number) {
            EXPECT_TRUE(texts().contains(q(number))) << printed().toStdString();
        }
        EXPECT_EQ(count("Siti Aminah"), 2);
        EXPECT_EQ(count("Jl. Kedua No. 2"), 0);
    }
}

TEST_F(DeskTest, TracerShowsWhereThePatientWasBeforeThisRegistration)
{
    EXPECT_EQ(pendaftaran(q("cetak-tracer=&noreg=1100000001&nocm=11000101&view=false")), printing("vtk@lumen"));
    ASSERT_EQ(jobCount(), 1);
    EXPECT_EQ(printer->lastJob().printerName, printerOf("Tracer1"));
    // Not the registration being printed, not the cancelled visit of 1 December, not the other
    // hospital profile's visit of 10 December: the clinic visit of 2 November.
    for (const char *t : {"Poli Gigi", "02/11/2026 10:15", "Ruang Anggrek", "10/06/2026 21:40", "11000101", "LAMA", "BPJS"})
        EXPECT_TRUE(texts().contains(q(t))) << t << "\n" << printed().toStdString();
    EXPECT_FALSE(texts().contains(q("01/12/2026 09:00")));
    EXPECT_FALSE(texts().contains(q("10/12/2026 09:00")));
    // One visit of the registration, the first.
    EXPECT_EQ(count("Siti Aminah"), 1);

    // The record number the request gives decides whose visits show, before the registration printed.
    pendaftaran(q("cetak-tracer=&noreg=1100000002&nocm=11000101&view=false"));
    EXPECT_TRUE(texts().contains(q("Budi Santoso")));
    EXPECT_TRUE(texts().contains(q("02/11/2026 10:15"))) << printed().toStdString();
    EXPECT_FALSE(texts().contains(q("19/12/2026 14:05"))) << printed().toStdString();

    // A tracer reprinted for an older registration shows the visits before it, never a later one: the
    // clinic visit of 19 December is not the last one before 2 November.
    printer->clear();
    pendaftaran(q("cetak-tracer=&noreg=1100000004&nocm=11000101&view=false"));
    ASSERT_EQ(jobCount(), 1);
    for (const char *t : {"Ruang Anggrek", "10/06/2026 21:40"})
        EXPECT_TRUE(texts().contains(q(t))) << t << "\n" << printed().toStdString();
    for (const char *t : {"19/12/2026 14:05", "Poli Kandungan"})
        EXPECT_EQ(count(t), 0) << t << "\n" << printed().toStdString();

    // A patient without earlier visits of this hospital: the four texts are empty.
    pendaftaran(q("cetak-tracer=&noreg=1100000002&nocm=1100000102&view=false"));
    EXPECT_FALSE(texts().contains(q("Poli Gigi")));
    EXPECT_FALSE(texts().contains(q("Ruang Anggrek")) && texts().count(q("Ruang Anggrek")) > 1);
}

TEST_F(DeskTest, ReservationSlipsOfARegistrationAndOfAFollowUpOrder)
{
    struct Case {
        const char *query;
        QStringList shown, absent;
    };
    const Case cases[] = {
        {"cetak-bukti-reservasi=&noreservasi=1100000001&view=false",
         {"1100000001", "C-7", "7:05", "19/12/2026 07:05", "Siti Aminah", "11000101", "12/12/2026 14:30", "RJK-111001",
          "Poli Kandungan", "dr. Ratna Dewi, Sp.OG", "BPJS"},
         {"C-3"}},
        // Not a registration yet: the registered slip finds nothing, the follow-up slip finds it.
        {"cetak-bukti-reservasi=&noreservasi=1100000010&view=false", {"BUKTI RESERVASI"}, {"Siti Aminah"}},
        // A room without a queue prefix has no queue number; the group is always "-" here.
        {"cetak-bukti-reservasi-nextorder=&noreservasi=1100000010&view=false",
         {"14:30", "26/12/2026 14:30", "Siti Aminah", "Poli Gigi", "dr. Ratna Dewi, Sp.OG", "-"}, {"C-5", "-5"}},
        // An order without a patient: the name and number read "-".
        {"cetak-bukti-reservasi-nextorder=&noreservasi=1100000011&view=false", {"C-6", "dr. Yusuf Halim"}, {"11000101"}},
        // No arrival date: the arrival time reads "-" like every other missing text.
        {"cetak-bukti-reservasi-nextorder=&noreservasi=1100000012&view=false", {"Siti Aminah"}, {"0:00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        printer->clear();
        EXPECT_EQ(pendaftaran(q(c.query)), printing("vtk@lumen"));
        ASSERT_EQ(jobCount(), 1);
        EXPECT_EQ(printer->lastJob().printerName, printerOf("CetakBuktiReservasi"));
        for (const QString &t : c.shown)
            EXPECT_TRUE(texts().contains(t)) << t.toStdString() << "\n" << printed().toStdString();
        for (const QString &t : c.absent)
            EXPECT_FALSE(texts().contains(t)) << t.toStdString();
    }
    // The patient's name stands twice; without a patient both are "-", and so is the arrival time.
    pendaftaran(q("cetak-bukti-reservasi=&noreservasi=1100000001&view=false"));
    EXPECT_EQ(count("Siti Aminah"), 2);
    pendaftaran(q("cetak-bukti-reservasi-nextorder=&noreservasi=1100000012&view=false"));
    EXPECT_GE(count("-"), 4) << printed().toStdString();
}

} // namespace tallyhost::test
