// The radiology and pathology results printed over the bridging dispatcher and checked on the pages
// the recording printer took (or a preview showed).
#include "bridgetest.h"

#include "bridge/bridging/documents.h"
#include "bridge/bridging/frmbridging.h"

#include <gmock/gmock.h>

namespace tallyhost::test {

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;

// A visit to a room named "Radiologi" (not "RADIOLOGI") with four examinations; the first has two
// staff rows, the patient two addresses and no birth date. Pathology results without a doctor, with
// an empty text and with two results of one service.
constexpr auto kRows = R"sql(
insert into ruangan_m (id, kdprofile, namaruangan, objectdepartemenfk) values (209101, 21, 'Radiologi', 200001);
insert into pasien_m (id, kdprofile, nocm, namapasien, tgllahir, objectjeniskelaminfk) values
    (209101, 21, '20092101', 'Tono Sugiarto', null, 1),
    (209102, 21, '20092102', 'Wati', '1988-01-05', null);
insert into alamat_m (id, nocmfk, alamatlengkap) values (209101, 209101, 'Jl. Satu No. 1'), (209102, 209101, 'Jl. Dua No. 2');
insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelompokpasienlastfk) values
    ('20t-rpd-1', 21, '2092100001', '2026-12-17 08:00:00', 209101, 201, 1),
    ('20t-rpd-2', 21, '2092100002', '2026-12-17 09:00:00', 209102, 201, 1);
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk) values
    ('20t-rapd-1', '20t-rpd-1', 209101), ('20t-rapd-2', '20t-rpd-2', 200002);
insert into strukorder_t (norec, noorder, noregistrasifk, objectpegawaiorderfk, objectruanganfk) values
    ('20t-rso-1', 'RAD2612179001', '20t-rpd-1', 2, 102);
insert into pelayananpasien_t (norec, kdprofile, noregistrasifk, produkfk, tglpelayanan, strukorderfk) values
    ('20t-rpp-1', 21, '20t-rapd-1', 200001, '2026-12-17 09:00:00', '20t-rso-1'),
    ('20t-rpp-2', 21, '20t-rapd-1', 200002, '2026-12-17 09:10:00', '20t-rso-1'),
    ('20t-rpp-3', 21, '20t-rapd-1', 200003, '2026-12-17 09:20:00', '20t-rso-1'),
    ('20t-rpp-4', 21, '20t-rapd-1', 200001, '2026-12-17 09:30:00', '20t-rso-1'),
    ('20t-rpp-5', 21, '20t-rapd-1', 200002, '2026-12-17 09:40:00', '20t-rso-1'),
    ('20t-rpp-6', 21, '20t-rapd-1', 200003, '2026-12-17 09:50:00', '20t-rso-1'),
    ('20t-rpp-pa1', 21, '20t-rapd-2', 200004, '2026-12-17 10:00:00', null),
    ('20t-rpp-pa2', 21, '20t-rapd-2', 200004, '2026-12-17 10:10:00', null);
insert into pelayananpasienpetugas_t (norec, pelayananpasien, objectpegawaifk) values
    ('20t-rppp-1', '20t-rpp-1', 200002), ('20t-rppp-2', '20t-rpp-1', 3);
insert into hasilradiologi_t (norec, noregristrasifk, pelayananpasienfk, pegawaifk, tanggal, keterangan, statusenabled) values
    ('20t-rhr-1', '20t-rpd-1', '20t-rpp-1', 200001, '2026-12-17 10:00:00', 'Satu~dua', true),
    ('20t-rhr-2', '20t-rpd-1', '20t-rpp-2', 200001, '2026-12-17 10:10:00', 'Hasil kedua', true),
    ('20t-rhr-3', '20t-rpd-1', '20t-rpp-3', 200001, '2026-12-17 10:20:00', 'Hasil ketiga', true),
    ('20t-rhr-4', '20t-rpd-1', '20t-rpp-4', 200001, '2026-12-17 10:30:00', 'Hasil keempat', true),
    ('20t-rhr-5', '20t-rpd-1', '20t-rpp-5', 200001, '2026-12-17 10:40:00', '', true),
    ('20t-rhr-6', '20t-rpd-1', '20t-rpp-6', 200001, '2026-12-17 10:50:00', 'Dibatalkan', false);
insert into hasilpemeriksaanlab_t (norec, noregistrasifk, pelayananpasienfk, pegawaifk, tanggal, nomorpa, diagnosaklinik,
                                   keteranganklinik, makroskopik, mikroskopik, kesimpulan, anjuran) values
    ('20t-rhl-1', '20t-rpd-2', '20t-rpp-pa1', null, '2026-12-18 08:00:00', 'PA-OLD', 'Lama', '', 'M~N', null, 'K', 'A'),
    ('20t-rhl-2', '20t-rpd-2', '20t-rpp-pa1', null, '2026-12-18 09:00:00', 'PA-NEW', 'Baru', '', 'M~N', null, 'K', 'A');
)sql";

class ResultsTest : public BridgeTest {
protected:
    ResultsTest() : BridgeTest(bridge::frmBridging::module()) {}

    void SetUp() override
    {
        BridgeTest::SetUp();
        ASSERT_NO_THROW(loadOnce(kRows));
    }

    // The radiology result of these service keys, printed directly.
    std::string radiology(const QString &keys)
    {
        env.printer().clear();
        return reply(QStringLiteral("cetak-expertise-radiologi=1&a=%1&b=Dewi Lestari&c=false").arg(keys));
    }

    const std::string radiologyReply = "{\"Status\":\"Sedang Dicetak!!\",\"by\":\"ri@lumen\"}";
    const std::string pathologyReply = "{\"Status\":\"Sedang Dicetak!!\",\"by\":\"@lumen\"}";
};

RowSet examinations(int count)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows << QVariantList{QStringLiteral("P%1").arg(i), QStringLiteral("B%1~b%1").arg(i)};
    return RowSet({"namaproduk", "keterangan"}, rows);
}

} // namespace

TEST_F(ResultsTest, theResultTextNumbersEachExaminationAndLeavesSixMoreLinesAfterTheThird)
{
    const QString r(93, u'=');
    const QString nl = QStringLiteral("\r\n");
    const auto block = [&](int n) {
        return r + nl + QString::number(n) + QStringLiteral(". P%1").arg(n) + nl + r + nl + QStringLiteral("<= Hasil Expertise =>") + nl;
    };
    const auto body = [&](int n) { return QStringLiteral("B%1").arg(n) + nl + QStringLiteral("b%1").arg(n); };
    const QString one = block(1) + body(1);
    const QString three = one + nl + nl + block(2) + nl + body(2) + nl + nl + block(3) + nl + body(3) + nl.repeated(6);
    const QString four = three + nl + nl + block(4) + nl + body(4);
    EXPECT_EQ(bridge::radiologyResultText(examinations(1)), one);
    EXPECT_EQ(bridge::radiologyResultText(examinations(3)), three);
    EXPECT_EQ(bridge::radiologyResultText(examinations(4)), four);
    EXPECT_EQ(bridge::radiologyResultText(examinations(0)), QString());
}

TEST_F(ResultsTest, threeExaminationsInTheRadiologyRoomAreSignedByTheStaffMemberOfTheService)
{
    EXPECT_EQ(radiology(QStringLiteral("'20br-pp-1','20br-pp-2','20br-pp-3',")), radiologyReply);
    ASSERT_TRUE(env.printer().hasJobs());
    EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QStringLiteral("ExpertiseRadiologi")));
    const QStringList texts = printedTexts();
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("1. Foto Thorax PA"), QStringLiteral("2. USG Abdomen"),
                                     QStringLiteral("3. CT Scan Kepala"), QStringLiteral("Cor: besar dan bentuk normal."),
                                     QStringLiteral("Pulmo: tidak tampak infiltrat."), QStringLiteral("Sri Wahyuni"),
                                     QStringLiteral("20012001"), QStringLiteral("17-08-1975"), QStringLiteral("RAD2612140007"),
                                     QStringLiteral("dr. Andi Wijaya, Sp.PD"), QStringLiteral("Ruang Melati"),
                                     QStringLiteral("14-12-2026 11:15:00"), QStringLiteral("Agus Salim, A.Md.Rad"),
                                     QStringLiteral("Dicetak oleh: Dewi Lestari"), QStringLiteral("Pemerintah Kabupaten Sukamaju")}))
        << printed().toStdString();
    EXPECT_EQ(texts.count(QString(93, u'=')), 6);
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("dr. Rina Kusuma, Sp.Rad"))));
}

TEST_F(ResultsTest, fourExaminationsInARadiologiRoomAreSignedByTheirAuthorAndRepeatNoResult)
{
    // Four results of six services: an empty result and a disabled one give no row; two staff rows
    // and two addresses repeat nothing.
    const report::PageModel pages = preview(QStringLiteral("cetak-expertise-radiologi=1&a='20t-rpp-1','20t-rpp-2','20t-rpp-3',"
                                                           "'20t-rpp-4','20t-rpp-5','20t-rpp-6',&b=Dewi Lestari&c=true"),
                                            QStringLiteral("frmExpertiseRadiologi"));
    QStringList lines;
    for (int page = 0; page < pages.pageCount(); ++page)
        lines += textsOf(pages, QStringLiteral("txtHasil"), page);
    lines.removeAll(QString());
    const QString r(93, u'=');
    const QString heading = QStringLiteral("<= Hasil Expertise =>");
    EXPECT_EQ(lines, QStringList({r, "1. Foto Thorax PA", r, heading, "Satu", "dua", r, "2. USG Abdomen", r, heading, "Hasil kedua",
                                  r, "3. CT Scan Kepala", r, heading, "Hasil ketiga", r, "4. Foto Thorax PA", r, heading,
                                  "Hasil keempat"}));
    EXPECT_EQ(textsOf(pages, QStringLiteral("txtDokter")), QStringList{"dr. Rina Kusuma, Sp.Rad"});
    EXPECT_EQ(textsOf(pages, QStringLiteral("fldAlamat")), QStringList{"Jl. Satu No. 1"});
    EXPECT_EQ(textsOf(pages, QStringLiteral("fldPoli")), QStringList{"Poli Anak"});
    // No birth date: no age, and the print goes on.
    EXPECT_FALSE(textsOf(pages, QStringLiteral("fldUmur")).join(u' ').contains(QStringLiteral("Thn")));
}

TEST_F(ResultsTest, aListOfServiceKeysIsReadWholeOrNotAtAll)
{
    struct Case {
        const char *keys;
        bool prints;
    };
    const Case cases[] = {
        {"'20br-pp-2',", true},                  // one key with its trailing comma
        {"'20br-pp-2' , '20br-pp-3',", true},    // blanks around the items
        {"'20t-no-such',", true},                // no row: the header alone is printed
        {"", false},
        {",", false},
        {"'20br-pp-2'", false},                  // without its trailing character the last quote goes
        {"20br-pp-2,", false},                   // not quoted
        {"'20br-pp-2','',", false},
        {"'20br-pp-2',,'20br-pp-3',", false},
        {"'x'' or ''1''=''1',", false},
        {"'20br-pp-2');drop table pasien_m;--',", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        const qsizetype logged = env.log().size();
        EXPECT_EQ(radiology(QString::fromUtf8(c.keys)), c.prints ? radiologyReply : "");
        EXPECT_EQ(env.printer().hasJobs(), c.prints);
        if (!c.prints) {
            EXPECT_THAT(env.log().mid(logged).toStdString(), HasSubstr("list of keys"));
        }
    }
    radiology(QStringLiteral("'20br-pp-2' , '20br-pp-3',"));
    EXPECT_THAT(printedTexts(), IsSupersetOf({QStringLiteral("1. USG Abdomen"), QStringLiteral("2. CT Scan Kepala")}));
}

TEST_F(ResultsTest, theHistopathologyResultShowsItsFindingsAndTheEarliestPayment)
{
    env.printer().clear();
    EXPECT_EQ(reply(QStringLiteral("cetak-hasil-lab-histopatologi=1&a=20br-pp-pa-1&b=x&c=false")), pathologyReply);
    ASSERT_TRUE(env.printer().hasJobs());
    EXPECT_EQ(env.printer().lastJob().printerName, printerOf(QStringLiteral("HasilLaboratoriumHispatologi")));
    const QStringList texts = printedTexts();
    EXPECT_THAT(texts, IsSupersetOf({QStringLiteral("HASIL PEMERIKSAAN HISTOPATOLOGI"), QStringLiteral("PA-2612-0031"),
                                     QStringLiteral("Laki-laki/ 64 Thn 10 Bln 12 Hr(03-02-1962)"), QStringLiteral("15-12-2026 10:05:00"),
                                     QStringLiteral("15-12-2026 10:12:00"), QStringLiteral("17-12-2026 13:20:00"),
                                     QStringLiteral("Jaringan ukuran 3 x 2 x 1,5 cm, putih kenyal."),
                                     QStringLiteral("Dipotong menjadi 3 keping."), QStringLiteral("C50.9"), QStringLiteral("9010/0"),
                                     QStringLiteral("Fibroadenoma"), QStringLiteral("dr. Hendra Wijaya, Sp.PA"),
                                     QStringLiteral("NIP. 197912122006041003"), QStringLiteral("dr. Budi Santoso")}))
        << printed().toStdString();
    // The later receipt of the same bill is not the payment time.
    EXPECT_THAT(texts, Not(Contains(QStringLiteral("16-12-2026 08:40:00"))));
}

TEST_F(ResultsTest, aPathologyResultWithoutItsDoctorPrintsEmptyOrADashByItsKind)
{
    struct Case {
        const char *selector, *key, *window;
        QStringList name, number;
    };
    const Case cases[] = {
        {"cetak-hasil-lab-histopatologi", "20t-rpp-pa1", "frmExpertiseLaboratoriumHistopatologi", {""}, {"NIP. "}},
        {"cetak-hasil-lab-nonpapsmear", "20br-pp-pa-2", "frmExpertiseLaboratoriumNonPapSmear", {"-"}, {"NIP. -"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector);
        const report::PageModel pages = preview(QStringLiteral("%1=1&a=%2&b=x&c=true").arg(QLatin1String(c.selector), QLatin1String(c.key)),
                                                QLatin1String(c.window));
        ASSERT_EQ(pages.pageCount(), 1);
        QStringList name = textsOf(pages, QStringLiteral("txtPenanggungJawab"));
        EXPECT_EQ(name.isEmpty() ? QStringList{""} : name, c.name);
        EXPECT_EQ(textsOf(pages, QStringLiteral("txtNip")), c.number);
    }
}

TEST_F(ResultsTest, ofSeveralResultsTheNewestPrintsAndAnEmptyTextStaysEmpty)
{
    const report::PageModel pages = preview(QStringLiteral("cetak-hasil-lab-histopatologi=1&a=20t-rpp-pa1&b=x&c=true"),
                                            QStringLiteral("frmExpertiseLaboratoriumHistopatologi"));
    EXPECT_EQ(textsOf(pages, QStringLiteral("fldNomorPA")), QStringList{"PA-NEW"});
    EXPECT_EQ(textsOf(pages, QStringLiteral("txtDiagnosaKlinik")), QStringList{"Baru"});
    EXPECT_EQ(textsOf(pages, QStringLiteral("txtMakroskopik")), QStringList({"M", "N"}));
    // An empty text and a missing one print empty, never "-"; without a sex the age is empty.
    for (const char *object : {"txtKeteranganKlinik", "txtMikroskopik", "fldUmur"})
        EXPECT_THAT(textsOf(pages, QLatin1String(object)), Not(Contains(QStringLiteral("-")))) << object;
    EXPECT_FALSE(textsOf(pages, QStringLiteral("fldUmur")).join(u' ').contains(QStringLiteral("Thn")));
}

TEST_F(ResultsTest, aServiceWithoutAPathologyResultPrintsNothingAndAnswersAnEmptyBody)
{
    for (const char *query : {"cetak-hasil-lab-histopatologi=1&a=20t-no-such&b=x&c=false",
                              "cetak-hasil-lab-nonpapsmear=1&a=&b=x&c=false", "cetak-hasil-lab-nonpapsmear=1&a=&b=x&c=true"}) {
        SCOPED_TRACE(query);
        env.printer().clear();
        EXPECT_EQ(reply(QString::fromLatin1(query)), "");
        EXPECT_FALSE(env.printer().hasJobs());
        EXPECT_TRUE(printWindows().isEmpty());
    }
    EXPECT_THAT(env.log().toStdString(), HasSubstr("the service has no pathology result"));
}

} // namespace tallyhost::test
