// The six service slips: which lines each prints, at which prices, with which header texts.
#include "databaseclock.h"
#include "desktest.h"
#include "printdays.h"

#include "core/mdterbilang.h"

#include <gmock/gmock.h>

namespace tallyhost::test {

using ::testing::AnyOfArray;
using ::testing::Contains;

class ServiceSlipTest : public DeskTest {
protected:
    // Prints a slip; the texts of its job, or nothing when no job came out.
    QStringList slip(const char *query, const char *key) { return prints(q(query), key) ? texts() : QStringList(); }

    // The age of the slips' patient (born 5 March 1980) on each day the database's clock read, as the
    // database writes it in the slip's units: a unit whose count is zero is left out, so on the 5th
    // of a month it is "46 thn 9 bln" and on 10 March "47 thn 5 hari".
    static QStringList agesOn(const PrintDays &days, QString (*age)(const QString &, const QString &))
    {
        Koneksi::ConnectionScope connection;
        return days.texts([age](const QDate &day) { return age(q("1980-03-05"), day.toString(Qt::ISODate)); });
    }
};

TEST_F(ServiceSlipTest, RegistrationSlipListsTheServicesOfEveryVisitButTheDeposit)
{
    const PrintDays days(databaseToday); // the slip counts the age to the database's date
    const QStringList t = slip("cetak-buktilayanan=&noreg=1100000001&staf=111301&view=false", "BuktiLayanan");
    EXPECT_EQ(lastReply, printing("vtk@lumen"));
    for (const char *s : {"Konsultasi Spesialis", "175,000", "USG Kehamilan", "Pemeriksaan IGD", "95,000", "RSUD Uji",
                          "DR. RATNA DEWI, SP.OG", "Siti Aminah", "1100000001"})
        EXPECT_TRUE(t.contains(q(s))) << s << "\n" << printed().toStdString();
    // A line without a stored price shows the selling price and counts it: 2 x 250,000.
    EXPECT_TRUE(t.contains(q("@ 250,000")));
    EXPECT_TRUE(t.contains(q("500,000")));
    EXPECT_TRUE(t.contains(q("770,000")));
    EXPECT_FALSE(t.contains(q("Deposit")));
    // The age today, in years, months and days.
    EXPECT_THAT(t, Contains(AnyOfArray(agesOn(days, mdTerbilang::HitungUmurHari)))) << printed().toStdString();
}

TEST_F(ServiceSlipTest, StaffNameInCapitalsOrADash)
{
    struct Case {
        const char *staff, *name;
    };
    const Case cases[] = {{"111302", "DR. YUSUF HALIM"}, {"111303", "-"}, {"111999", "-"}};
    for (const Case &c : cases) {
        const QStringList t = slip(qPrintable(q("cetak-buktilayanan=&noreg=1100000001&staf=") + q(c.staff) + q("&view=false")),
                                   "BuktiLayanan");
        EXPECT_TRUE(t.contains(q(c.name))) << c.staff;
    }
    // A registration whose services are only the deposit has no line and no age.
    const QStringList none = slip("cetak-buktilayanan=&noreg=1100000003&staf=111301&view=false", "BuktiLayanan");
    EXPECT_TRUE(none.contains(q("-")));
    EXPECT_FALSE(none.contains(q("Deposit")));
}

TEST_F(ServiceSlipTest, RoomSlipByRoomByVisitOrWhole)
{
    struct Case {
        const char *filter;
        QStringList shown, absent;
    };
    const Case cases[] = {
        {"", {"Konsultasi Spesialis", "USG Kehamilan", "Pemeriksaan IGD"}, {}},
        {"111001", {"Konsultasi Spesialis", "USG Kehamilan"}, {"Pemeriksaan IGD"}},
        {"ORDERRADIOLOGIapd-111002", {"Pemeriksaan IGD"}, {"Konsultasi Spesialis"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        const QStringList t = slip(qPrintable(q("cetak-buktilayanan-ruangan=&noreg=1100000001&staf=111301&ruang=") + q(c.filter)
                                              + q("&view=false")),
                                   "BuktiLayananRuangan");
        EXPECT_EQ(lastReply, printing("vtk@lumen"));
        for (const QString &s : c.shown)
            EXPECT_EQ(t.count(s), 1) << s.toStdString() << "\n" << printed().toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(t.contains(s)) << s.toStdString();
        // The hospital's lines, and the patient's first address only: no line doubles.
        EXPECT_TRUE(t.contains(q("Rumah Sakit Umum Daerah Uji Coba")));
        EXPECT_TRUE(t.contains(q("Jl. Pahlawan No. 11, 40110, Tlpn. 022-1100, Fax. 022-1101")));
        EXPECT_TRUE(t.contains(q("Email. daftar@rsuduji.go.id, Website www.rsuduji.go.id")));
        EXPECT_TRUE(t.contains(q("Jl. Pertama No. 1")));
        EXPECT_FALSE(t.contains(q("Jl. Kedua No. 2")));
    }
    // The stored price missing: the line totals at the selling price it shows, the discount per unit
    // times the quantity.
    const QStringList usg = slip("cetak-buktilayanan-ruangan=&noreg=1100000001&staf=111301&ruang=111001&view=false",
                                 "BuktiLayananRuangan");
    EXPECT_TRUE(usg.contains(q("500,000")));
    EXPECT_TRUE(usg.contains(q("disc. 50,000")));
    // The same word in small letters is a room id, which is no number: the box tells and nothing prints.
    EXPECT_TRUE(slip("cetak-buktilayanan-ruangan=&noreg=1100000001&staf=111301&ruang=orderradiologiapd-111002&view=false",
                     "BuktiLayananRuangan").isEmpty());
    EXPECT_EQ(env.boxes.size(), 1);
    EXPECT_TRUE(failed());
}

TEST_F(ServiceSlipTest, ProcedureSlipNarrowsByRoomAndProduct)
{
    QStringList t = slip("cetak-buktilayanan-ruangan-pertindakan=&noreg=1100000002&staf=111301&ruang=&produk=&view=false",
                         "BuktiLayananRuanganPerTindakan");
    EXPECT_EQ(t.count(q("Visite Dokter")), 2);
    EXPECT_TRUE(t.contains(q("Apendektomi")));
    EXPECT_TRUE(t.contains(q("Anestesi Umum")));
    // It has no service date and no hospital lines; its foot carries the build tag.
    EXPECT_FALSE(t.contains(q("18/12/2026 09:20")));
    EXPECT_FALSE(t.contains(q("Rumah Sakit Umum Daerah Uji Coba")));
    EXPECT_TRUE(printed().contains(q("Tallyhost")));

    t = slip("cetak-buktilayanan-ruangan-pertindakan=&noreg=1100000002&staf=111301&ruang=111005&produk=111606&view=false",
             "BuktiLayananRuanganPerTindakan");
    EXPECT_TRUE(t.contains(q("Anestesi Umum")));
    EXPECT_FALSE(t.contains(q("Apendektomi")));
    EXPECT_FALSE(t.contains(q("Visite Dokter")));
}

TEST_F(ServiceSlipTest, ListSlipPrintsTheListedRowsInServiceOrder)
{
    const QStringList t = slip("cetak-buktilayanan-norec_apd=&list=pp-111007|pp-111005|pp-111999&staf=111301&x=&view=false",
                               "BuktiLayananRuanganPerTindakan");
    EXPECT_EQ(lastReply, printing("mo@lumen"));
    ASSERT_TRUE(t.contains(q("Visite Dokter")));
    ASSERT_TRUE(t.contains(q("Apendektomi")));
    EXPECT_LT(t.indexOf(q("Visite Dokter")), t.indexOf(q("Apendektomi")));
    for (const char *s : {"18/12/2026 07:00", "18/12/2026 09:30", "Kelas III", "Rumah Sakit Umum Daerah Uji Coba"})
        EXPECT_TRUE(t.contains(q(s))) << s << "\n" << printed().toStdString();
    // An empty list or a list with a piece that is no row key prints nothing and shows no box.
    for (const char *bad : {"", "pp-111005||pp-111007", "pp-111005|pp 111007"}) {
        EXPECT_TRUE(slip(qPrintable(q("cetak-buktilayanan-norec_apd=&list=") + q(bad) + q("&staf=111301&x=&view=false")),
                         "BuktiLayananRuanganPerTindakan").isEmpty())
            << bad;
        EXPECT_TRUE(env.boxes.isEmpty());
        EXPECT_TRUE(failed());
    }
}

TEST_F(ServiceSlipTest, FeeSlipPricesEachServiceByItsFeeComponent)
{
    const PrintDays days(databaseToday);
    const QStringList t = slip("cetak-buktilayanan-jasa-norec_apd=&list=pp-111001|pp-111002&staf=111301&x=&view=false",
                               "BuktiLayananRuanganPerTindakan");
    EXPECT_EQ(lastReply, printing("n@lumen"));
    EXPECT_TRUE(t.contains(q("@ 125,000")));
    // A service without the fee component reads 0; one without a doctor of role 4 " - ".
    EXPECT_TRUE(t.contains(q("@ 0")));
    EXPECT_TRUE(t.contains(q(" - ")));
    EXPECT_TRUE(t.contains(q("dr. Ratna Dewi, Sp.OG")));
    EXPECT_TRUE(t.contains(q("-"))); // no bed room
    EXPECT_THAT(t, Contains(AnyOfArray(agesOn(days, mdTerbilang::HitungUmur)))) << printed().toStdString();
    EXPECT_EQ(t.count(q("Jl. Pertama No. 1")), 1);
}

TEST_F(ServiceSlipTest, TheatreSlipTotalsItsFeeComponents)
{
    const QStringList t = slip("cetak-buktilayananBedah-norec_apd=&list=pp-111007|pp-111008&staf=111301&x=&view=false",
                               "BuktiLayananRuanganPerTindakan");
    EXPECT_EQ(lastReply, printing("mo@lumen"));
    // The doctor's fee over both lines, the anaesthetist's of the one line that has it; a detail row
    // without a quantity counts nothing.
    EXPECT_TRUE(t.contains(q("3,000,000.00"))) << printed().toStdString();
    EXPECT_TRUE(t.contains(q("1,250,000.00")));
    EXPECT_EQ(t.count(q("0.00")), 6);
    // Outside the wards the doctor of a line is the visit's.
    EXPECT_EQ(t.count(q("dr. Lina, Sp.An")), 2);
    EXPECT_TRUE(printed().contains(q("Tallyhost")));

    // In a ward, the staff member of role 4 on the line, or nobody.
    const QStringList ward = slip("cetak-buktilayananBedah-norec_apd=&list=pp-111005|pp-111006&staf=111301&x=&view=false",
                                  "BuktiLayananRuanganPerTindakan");
    EXPECT_EQ(ward.count(q("dr. Yusuf Halim")), 1);
    EXPECT_EQ(ward.count(q("0.00")), 8);

    // An empty list: the box, and nothing printed.
    EXPECT_TRUE(slip("cetak-buktilayananBedah-norec_apd=&list=&staf=111301&x=&view=false",
                     "BuktiLayananRuanganPerTindakan").isEmpty());
    EXPECT_EQ(env.boxes.size(), 1);
}

} // namespace tallyhost::test
