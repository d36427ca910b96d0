// The e-record dispatcher over its 104 selectors, and the 22 documents of this module printed from
// their sample requests with their values on the recorded pages.

#include "medrectest.h"

#include "core/koneksi.h"
#include "medical_records/frmrekammediselektronik.h"
#include "platform/diaglog.h"

namespace tallyhost::test {

using namespace medical_records;

namespace {

// The usual answer to a print request. It says that the request was taken, not that a page came
// out: tests below receive it with no job on the printer.
const std::string kPrinting = R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})x";

class Dispatcher : public MedicalRecordsTest {};

// Pins the replies as whole strings, for requests that reach a row and for those that do not.
TEST_F(Dispatcher, RepliesFollowTheSelectorTable)
{
    struct Case {
        const char *query;
        std::string reply;
    };
    // The selector must match exactly at the very start: a capital letter, a leading blank or a
    // leading "&" gives the error status, while further pairs behind it do no harm. An empty query
    // gets an empty reply. One print selector answers without the "by" member, so its reply is
    // written out in full.
    const Case cases[] = {
        {"cek-konek", R"x({"Status":"Ok!!"})x"},
        {"cek-konek=1&a=2&b=3", R"x({"Status":"Ok!!"})x"},
        {"Cek-konek", R"x({"Status":"Error"})x"},
        {" cek-konek", R"x({"Status":"Error"})x"},
        {"&cek-konek", R"x({"Status":"Error"})x"},
        {"", ""},
        {"cetak-emr-hasilrad=1&a=1&b=2&c=3&d=4", kPrinting},
        {"cetak-TerapiListInjeksi=1&a=1&b=2", R"x({"Status":"Sedang Dicetak!!"})x"},
        {"cetak-pengkajian-awal-skor-jatuh-pasien-anak", kPrinting},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rekamMedis(QLatin1String(c.query)), c.reply) << c.query;
    // None of these requests may print, not even those answered with the printing status.
    EXPECT_FALSE(printer->hasJobs());
}

TEST_F(Dispatcher, AbsentValuesCallNothingAndAnswerTheUsualStatus)
{
    // The first query has no values, the second lacks the one for the view, and the third has its
    // values without "=", which leaves them unread.
    for (const char *query : {"cetak-tindakan-infus", "cetak-tindakan-infus=1&nocm=14000001", "cetak-tindakan-infus=1&14000001&false"}) {
        const std::string reply = rekamMedis(QLatin1String(query));
        // The closing brace is cut from the usual reply and the rest must stand at position 0, so
        // the status and "by" are fixed while a further member may follow them.
        EXPECT_EQ(reply.rfind(kPrinting.substr(0, kPrinting.size() - 1), 0), 0u) << query << ": " << reply;
    }
    EXPECT_FALSE(printer->hasJobs());
    settle();
    EXPECT_TRUE(printWindows().isEmpty()) << "a print that fails leaves no window";
}

// In the first request the patient number stands under the key x and the view under y, yet both
// are understood by their place. The value "14000002=zz" is read as 14000002. The selector's own
// value, abc, plays no part.
TEST_F(Dispatcher, ValuesAreTakenByPositionAndPairsAfterTheFifthIgnored)
{
    // the keys and the first pair's value make no difference; a second "=" cuts the value there
    EXPECT_EQ(rekamMedis(QStringLiteral("cetak-tindakan-infus=abc&x=14000002=zz&y=false")), kPrinting);
    ASSERT_EQ(printer->jobs().size(), 1);
    EXPECT_EQ(printer->lastJob().printerName, QStringLiteral("Printer EMR-TidakanInfus"));
    EXPECT_TRUE(printer->lastJob().text().contains(QStringLiteral("Budi Setiawan")));
    // Without this the first job would still be counted and the next expectation would see two.
    printer->clear();
    // Eight pairs with the selector's own as the first: a to d fill places two to five, and e, f
    // and g lie beyond the fifth. The form still prints once, from a, b and c.
    EXPECT_EQ(rekamMedis(QStringLiteral("cetak-emr-skrining-pasien=1&a=14000001&b=14EMR21028&c=false&d=x&e=y&f=z&g=w")), kPrinting);
    EXPECT_EQ(printer->jobs().size(), 1);
}

// Both requests carry the same values and differ only in the selector, so their pages must be
// equal.
TEST_F(Dispatcher, TwoSelectorsReachTheSamePsychiatricAssessment)
{
    for (const char *selector : {"cetak-asesmen-awal-medis-rawat-jalan-jiwa", "cetak-emr-asesmen-awal-medis-rawat-jalan-jiwa"})
        EXPECT_EQ(rekamMedis(QStringLiteral("%1=1&a=21000001&b=22EMR210148&c=false").arg(QLatin1String(selector))),
                  R"x({"Status":"Sedang Dicetak!!","by":"vtk@lumen"})x");
    ASSERT_EQ(printer->jobs().size(), 2);
    EXPECT_EQ(printer->jobs().at(0).text(), printer->jobs().at(1).text());
    // Equality alone would also hold for two blank pages, so a diagnosis from the filled form must
    // be found as well.
    EXPECT_TRUE(printer->jobs().at(0).text().contains(QStringLiteral("F20.0 Skizofrenia paranoid")));
}

TEST_F(Dispatcher, TheConnectionCheckSaysWhenTheDatabaseCannotBeReached)
{
    // Written before the request so that the connection check meets settings with which no
    // database can be reached.
    Koneksi::ConnectionSettings{QStringLiteral("127.0.0.1"), QStringLiteral("1"), QStringLiteral("nobody"), QStringLiteral("x"),
                                QStringLiteral("nothing")}.write();
    // The status stays "Ok!!" even then, so a caller learns of the failure only from the "Error"
    // member.
    EXPECT_EQ(rekamMedis(QStringLiteral("cek-konek")), R"x({"Status":"Ok!!","Error":"the database cannot be reached"})x");
    EXPECT_EQ(env.boxes.size(), 1) << "the connection message shows on the service's screen";
    // The log line names the selector, which tells a maintainer which request ran into the
    // failure.
    EXPECT_TRUE(env.log().contains(QStringLiteral("cek-konek: the database cannot be reached")));
}

// Each document of this module from its sample request, with a value of its filled form (or of its
// patient) that must reach the printed page.
TEST_F(Dispatcher, EveryDocumentOfTheModulePrintsItsValues)
{
    // All texts in printed must be on the page, in any order; printerKey is the part of the
    // printer's name after "Printer ".
    struct Case {
        const char *query;
        const char *printerKey;
        QStringList printed;
    };
    // Values go by position: patient number, then apd where the document takes one, then emr, and
    // the view last. From cetak-surat-permintaan-ri on, the rows expect the same printer key as
    // the statement of refusal. In the last row the patient, born on 14 July 1985, is 41 on 14
    // December 2026, the date expected on that page.
    const Case cases[] = {
        {"cetak-tindakan-fiksasi-mekanik=1&nocm=14000001&view=false", "EMR-TidakanFiksasi", {"Siti Nurhaliza", "14000001", "Sukamaju, "}},
        {"cetak-tindakan-injeksi=1&nocm=14000001&view=false", "EMR-TidakanInjeksi", {"14-07-1985"}},
        {"cetak-tindakan-ECT=1&nocm=14000004&view=false", "EMR-TidakanECT", {"Rizky Ramadhan ( L )", "thn"}},
        {"cetak-surat-pernyataan-penolakan=1&nocm=14000002&view=false", "EMR-SuratPernyataanPenolakan",
         {"Budi Setiawan No. RM 14000002", "Kp. Babakan No. 8  ,Kec. Cimahi Utara  , Kota Cimahi", "Petugas RSUD Sehat Sentosa"}},
        {"cetak-pemberian-informasi=1&nocm=14000001&view=false", "EMR-PemberianInformasi", {"Siti Nurhaliza"}},
        {"cetak-barang-milik-pasien=1&nocm=14000002&view=false", "EMR-SuratBarangMilikPasien", {" Jam : "}},
        {"cetak-tindakan-anastersi-Umum=1&nocm=14000002&view=false", "EMR-TidakanAnastesiUmum", {"Sukamaju,", "Budi Setiawan ( L )"}},
        {"cetak-kebutuhan-rencana-pulang=1&nocm=14000002&view=false", "EMR-KebutuhanRencanaPulang", {"Budi Setiawan"}},
        {"cetak-tindakan-infus=1&nocm=14000002&view=false", "EMR-TidakanInfus", {"Budi Setiawan"}},
        {"cetak-tindakan-kateter=1&nocm=14000002&view=false", "EMR-TidakanKateter", {"Budi Setiawan"}},
        {"cetak-surat-permintaan-ri=1&nocm=14000001&emr=14EMR224&view=false", "EMR-SuratPernyataanPenolakan",
         {"Ruang Melati", "14-12-2026 13:25", "Pneumonia komunitas (J18.9)"}},
        {"cetak-emr-skrining-pasien=1&nocm=14000001&emr=14EMR21028&view=false", "EMR-SuratPernyataanPenolakan",
         {"Diantar Keluarga", "08:05:00", "Amoksisilin"}},
        {"cetak-emr-cppt-rajal=1&nocm=14000001&apd=14APD0001&emr=14EMR94&view=false", "EMR-SuratPernyataanPenolakan",
         {"Bronkitis akut (J20.9)", "dr. Hendra Gunawan, Sp.PD", "14-12-2026 08:15:00"}},
        {"cetak-emr-cppt-rajal-new=1&nocm=14000001&apd=14APD0001&emr=14EMR210222&view=false", "EMR-SuratPernyataanPenolakan",
         {"14-12-2026 08:10", "Omeprazol 2 x 20 mg."}},
        {"cetak-emr-catatan-pengawasan-pasien=1&nocm=14000002&apd=14APD0002&emr=14EMR210239&view=false",
         "EMR-SuratPernyataanPenolakan", {"I21.9 - Infark miokard akut", "O2 NRM 12 lpm, EKG"}},
        {"cetak-emr-asesmen-gd=1&nocm=14000002&emr=14EMR146&view=false", "EMR-SuratPernyataanPenolakan",
         {"Suspek apendisitis akut (K35.8)", "03:20:45", "Ruang Bedah"}},
        {"cetak-emr-asesmen-rj=1&nocm=14000001&emr=14EMR227&view=false", "EMR-SuratPernyataanPenolakan",
         {"Dispepsia fungsional (K30)", "14-12-2026"}},
        {"cetak-emr-triase-pengkajian-igd=1&nocm=14000002&emr=14EMR21045&view=false", "EMR-SuratPernyataanPenolakan",
         {"Merah (Resusitasi)", "02:15:40", "503/SIPP/140002/2024"}},
        {"cetak-emr-assesmen-awal-medis-neonatus=1&nocm=14000003&emr=14EMR21037&view=false", "EMR-SuratPernyataanPenolakan",
         {"12-12-2026 04:40", "04:25:10", "dr. Rina Kartika, Sp.A"}},
        {"cetak-emr-formulir-kriteria-keluar-ruang-iccu=1&nocm=14000002&emr=14EMR2103035&view=false",
         "EMR-SuratPernyataanPenolakan", {"Ruang Melati", "15-12-2026"}},
        {"cetak-emr-asesmen-keperawatan-jiwa-anakremaja-rj=1&nocm=14000004&emr=14EMR201&view=false",
         "EMR-SuratPernyataanPenolakan", {"Risiko Perilaku Kekerasan", "Risperidon 2 x 0,5 mg"}},
        {"cetak-emr-lembar-bukti-pelayanan=1&nocm=14000001&emr=14EMR210235&view=false", "EMR-SuratPernyataanPenolakan",
         {"14 - Desember - 2026", "Poli Penyakit Dalam", "1412140001", "41 Th "}},
    };
    for (const Case &c : cases) {
        // Each row must see only its own job; otherwise the count below would grow from row to
        // row.
        printer->clear();
        EXPECT_EQ(rekamMedis(QLatin1String(c.query)), kPrinting) << c.query;
        // Ends the whole test if there is not exactly one job, because the lines below read the
        // last one; the message names the request that failed.
        ASSERT_EQ(printer->jobs().size(), 1) << c.query;
        EXPECT_EQ(printer->lastJob().printerName, QStringLiteral("Printer ") + QLatin1String(c.printerKey)) << c.query;
        // Read once and added in full to a failure, so a missing value can be compared with what
        // was printed.
        const QString text = printer->lastJob().text();
        for (const QString &expected : c.printed)
            EXPECT_TRUE(text.contains(expected)) << c.query << ": " << expected.toStdString() << "\n" << text.toStdString();
    }
}

} // namespace

} // namespace tallyhost::test
