// What the fee-for-service reports and recaps of "\printvb\kasir" preview, over HTTP routing on the test
// database with the demo hospital's 2018 services (62-ffs.sql) and rows of their own: the lines each
// area counts by its day rule, the fees and quantities, the captions and signatories, the theatre
// selectors' choice by the service-fee code, and the requests that show nothing and answer "Error".
#include "../service_reports/reporttest.h"

#include "cashier/frmkasir.h"
#include "core/savetofile.h"

#include <QPushButton>

using namespace tallyhost;
using namespace Qt::Literals::StringLiterals;

namespace {

// July 2018: a laboratory visit with services at the ends of the morning and of the day, clinic
// services on a Sunday and a Monday by a doctor paid whole days, an emergency registration on a
// Monday morning seen by that doctor, and the theatre assistant of type 2 on the Wednesday operation.
constexpr auto kEdgeRows = R"sql(
insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, nocmfk, objectruanganlastfk, objectkelompokpasienlastfk) values
    ('24pd90', 21, '2407100090', '2018-07-10 06:00', 240004, 240004, 1),
    ('24pd91', 21, '2407150091', '2018-07-15 09:00', 240005, 240005, 1),
    ('24pd92', 21, '2407090092', '2018-07-09 10:00', 240006, 240001, 2);
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, objectruanganfk) values
    ('24apd90', '24pd90', 240004), ('24apd91', '24pd91', 240005), ('24apd92', '24pd92', 240001);
insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargasatuan, hargajual) values
    ('24pp90', '24apd90', 240003, '2018-07-10 06:59:30', 1, 75000, 75000),
    ('24pp91', '24apd90', 240003, '2018-07-10 07:00:00', 1, 75000, 75000),
    ('24pp92', '24apd90', 240003, '2018-07-10 23:59:30', 1, 75000, 75000),
    ('24pp93', '24apd91', 240005, '2018-07-15 10:00', 1, 100000, 100000),
    ('24pp94', '24apd91', 240005, '2018-07-16 10:00', 1, 100000, 100000),
    ('24pp95', '24apd92', 400, '2018-07-09 10:20', 1, 85000, 85000);
insert into pelayananpasiendetail_t (norec, pelayananpasien, produkfk, komponenhargafk, tglpelayanan, jumlah, hargasatuan, hargajual) values
    ('24ppd90', '24pp90', 240003, 35, '2018-07-10 06:59:30', 1, 41000, 41000),
    ('24ppd91', '24pp91', 240003, 35, '2018-07-10 07:00:00', 1, 42000, 42000),
    ('24ppd92', '24pp92', 240003, 35, '2018-07-10 23:59:30', 1, 43000, 43000),
    ('24ppd93', '24pp93', 240005, 35, '2018-07-15 10:00', 1, 71000, 71000),
    ('24ppd94', '24pp94', 240005, 35, '2018-07-16 10:00', 1, 72000, 72000),
    ('24ppd95', '24pp95', 400, 35, '2018-07-09 10:20', 1, 60000, 60000);
insert into pelayananpasienpetugas_t (norec, pelayananpasien, objectpegawaifk, objectjenispetugaspefk) values
    ('24ppp90', '24pp90', 240007, 4), ('24ppp91', '24pp91', 240007, 4), ('24ppp92', '24pp92', 240007, 4),
    ('24ppp93', '24pp93', 240005, 4), ('24ppp94', '24pp94', 240005, 4), ('24ppp95', '24pp95', 240003, 4),
    ('24ppp96', '24pp11', 240003, 13);
)sql";

const QString kFrom = u"2018-05-17"_s;
const QString kTo = u"2018-06-14"_s;
const QString kStatus = u"Cetak Laporan"_s;

// The heads and specialists the settings name.
const std::pair<const char *, const char *> kSettings[] = {
    {"KaInstalasiRawatInap", "dr. Arif Rahman, Sp.PD"},           {"NipKaInstalasiRawatInap", "197101012000031001"},
    {"KaInstalasiPerinatal", "dr. Nia Kurnia, Sp.A(K)"},          {"NipKaInstalasiPerinatal", "197202022001122002"},
    {"SpesialisPatologiKlinik", "dr. Sari Dewi, Sp.PK"},          {"NipSpesialisPatologiKlinik", "197303032002122003"},
    {"SpesialisPatologiAnatomi", "dr. Tono Wibisono, Sp.PA"},     {"NipSpesialisPatologiAnatomi", "197404042003121004"},
};

class FeeForServiceTest : public test::ReportTest {
protected:
    FeeForServiceTest() : ReportTest(cashier::frmKasir::module(), kEdgeRows, u"mo@lumen"_s) {}

    void SetUp() override
    {
        ReportTest::SetUp();
        for (const auto &[key, value] : kSettings)
            SavetoFile::WriteIniAppDir(u"Setting.ini"_s, u"FeeForService"_s, QString::fromUtf8(key), QString::fromUtf8(value));
    }

    void TearDown() override
    {
        closeAll();
        ReportTest::TearDown();
    }

    // A request that previews in its window and prints nothing: what the window shows.
    QString preview(const QString &selector, const QStringList &values, const QString &window)
    {
        env.printer().clear();
        EXPECT_EQ(send(query(selector, values)), status(kStatus));
        EXPECT_FALSE(env.printer().hasJobs());
        return previewed(window).join(u'\n');
    }
    QStringList previewTexts(const QString &selector, const QStringList &values, const QString &window)
    {
        env.printer().clear();
        EXPECT_EQ(send(query(selector, values)), status(kStatus));
        return previewed(window);
    }

    // A request that shows nothing and answers "Error".
    void fails(const QString &selector, const QStringList &values)
    {
        SCOPED_TRACE((selector + u" "_s + values.join(u'|')).toStdString());
        failed(selector, values, kStatus);
        EXPECT_TRUE(test::printWindows().isEmpty());
    }

    // The texts that follow a label on a page, as a line of a recap reads: the quantity and the fee.
    static QStringList after(const QStringList &texts, const QString &label, int count = 2)
    {
        const qsizetype i = texts.indexOf(label);
        return i < 0 ? QStringList() : texts.mid(i + 1, count);
    }

    // Runs the step while nobody holds the structural position.
    static void withoutHolder(int position, const std::function<void()> &step)
    {
        test::TestDatabase::instance().exec(
            u"update pegawai_m set objectjabatanlamarfk = objectjabatanstrukturalfk, objectjabatanstrukturalfk = null "
            "where objectjabatanstrukturalfk = %1 and id < 240000"_s.arg(position));
        step();
        test::TestDatabase::instance().exec(
            u"update pegawai_m set objectjabatanstrukturalfk = objectjabatanlamarfk, objectjabatanlamarfk = null "
            "where objectjabatanlamarfk = %1 and id < 240000"_s.arg(position));
    }
};

// The values of each layout, p0 first.
QStringList emergency(const QString &from, const QString &to, const QString &doctor = {}, const QString &holidays = {},
                      const QString &group = {}, const QString &printedBy = u"Sinta"_s)
{
    return {u""_s, from, to, printedBy, doctor, holidays, u""_s, group};
}
QStringList theatre(const QString &code, const QString &doctor = {}, const QString &group = {})
{
    return {group, kFrom, u"2018-07-31"_s, u"Sinta"_s, doctor, u""_s, code, u""_s};
}
QStringList laboratory(const QString &printedBy, const QString &from = kFrom, const QString &to = kTo)
{
    return {u""_s, from, to, printedBy, u""_s, u""_s, u""_s};
}
QStringList radiology(const QString &side)
{
    return {u""_s, kFrom, kTo, u"Sinta"_s, u""_s, u""_s, u""_s, side};
}
QStringList outpatient(const QString &head, const QString &doctor = {}, const QString &type = {}, const QString &room = {},
                       const QString &from = kFrom, const QString &to = kTo, const QString &holidays = {})
{
    return {u""_s, from, to, u"Sinta"_s, head, doctor, holidays, room, u""_s, type};
}

} // namespace

TEST_F(FeeForServiceTest, EmergencyCountsRegistrationsOutOfHoursAtTheFlatFeeOncePerDoctor)
{
    const QString igd = u"cetak-laporan-ffs-gawatdarurat"_s;
    const QStringList report = previewTexts(igd, emergency(kFrom, kTo, {}, u"29"_s), u"frmCRLaporanffsIGD"_s);
    const QString text = report.join(u'\n');
    // Sunday 22:00 (served on Monday morning), two doctors; Friday 16:00; the holiday. Monday 10:00 is
    // working hours.
    EXPECT_EQ(report.count(u"2405200001"_s), 2);
    expectAll(text, {u"Minggu"_s, u"2405180001"_s, u"Jumat"_s, u"2405290001"_s, u"OT/Libur"_s, u"30,000"_s, u"120,000"_s,
                     u"Periode : 2018 Mei 17 s/d 2018 Jun 14"_s, u"Sinta"_s, u"LAPORAN FEE FOR SERVICE INSTALASI GAWAT DARURAT"_s},
              {u"2405210001"_s, u"85,000"_s, u"60,000"_s});
    // Without the holiday, and for the patient group 5 alone.
    expectAll(preview(igd, emergency(kFrom, kTo), u"frmCRLaporanffsIGD"_s), {u"90,000"_s}, {u"2405290001"_s, u"OT/Libur"_s});
    expectAll(preview(igd, emergency(kFrom, kTo, {}, {}, u"5"_s), u"frmCRLaporanffsIGD"_s), {u"2405180001"_s}, {u"2405200001"_s});

    // A doctor paid whole days: the recap counts his Monday-morning registration, the report does not.
    const QString july9 = u"2018-07-09"_s;
    expectAll(preview(u"cetak-rekap-ffs-gawatdarurat"_s, emergency(july9, july9, u"240003"_s), u"frmCRRekapffsIGD"_s),
              {u"Agus Santoso, S.Kep"_s, u"30,000"_s});
    expectAll(preview(igd, emergency(july9, july9, u"240003"_s), u"frmCRLaporanffsIGD"_s), {}, {u"Agus Santoso, S.Kep"_s});
    // The recap's three signatories: positions 82 and 155, and the employee applied for 438.
    const QString recap = preview(u"cetak-rekap-ffs-gawatdarurat"_s, emergency(kFrom, kTo), u"frmCRRekapffsIGD"_s);
    expectAll(recap, {u"dr. Bambang Wijaya, M.Kes"_s, u"NIP. 196801011995031001"_s, u"Sri Wahyuningsih, S.E., M.Ak"_s,
                      u"Ka. Instalasi Gawat Darurat"_s, u"dr. Rahmat Hidayat, M.Kes"_s, u"NIP. 197108081999031013"_s});
    withoutHolder(155, [&] {
        expectAll(preview(u"cetak-rekap-ffs-gawatdarurat"_s, emergency(kFrom, kTo), u"frmCRRekapffsIGD"_s), {u"NIP. -"_s},
                  {u"Sri Wahyuningsih, S.E., M.Ak"_s});
    });
}

TEST_F(FeeForServiceTest, WardsPayWeekendsAndHolidaysAndPrintTheHeadTheKindNames)
{
    const QString ri = u"cetak-laporan-ffs-ranap"_s;
    const QString report = preview(ri, emergency(kFrom, kTo, {}, u"29"_s, {}, u"Sinta~1"_s), u"frmCRLaporanffsRI"_s);
    // Without a doctor the report counts every day: the Tuesday visit too.
    expectAll(report, {u"Selasa"_s, u"Sabtu"_s, u"OT/Libur"_s, u"410,000"_s, u"2405180002 (Kelas II)"_s, u"RUDI HERMAWAN (UMUM/PRIBADI)"_s,
                       u"Ka. Instalasi Perinatal Risiko Tinggi"_s, u"dr. Nia Kurnia, Sp.A(K)"_s, u"Nip. 197202022001122002"_s,
                       u"TALUNJAYA, "_s, u"Kepala Bidang Keuangan"_s},
              {u"Sinta~1"_s, u"Ka. Instalasi Rawat Inap"_s});
    // The recap without a doctor counts weekends and holidays; a doctor of type 1 counts the visits'
    // product kinds alone.
    expectAll(preview(u"cetak-rekap-ffs-ranap"_s, emergency(kFrom, kTo, {}, u"29"_s, {}, u"Sinta~2"_s), u"frmCRRekapffsRI"_s),
              {u"290,000"_s, u"Ganti Balutan"_s, u"Ka. Instalasi Rawat Inap"_s, u"dr. Arif Rahman, Sp.PD"_s, u"Nip. 197101012000031001"_s},
              {u"410,000"_s});
    expectAll(preview(ri, emergency(kFrom, kTo, u"240001"_s, u"29"_s, {}, u"Sinta~0"_s), u"frmCRLaporanffsRI"_s),
              {u"240,000"_s, u"Ka. Instalasi Rawat Inap"_s}, {u"Ganti Balutan"_s, u"Selasa"_s});
    // A Saturday holiday is labelled as a holiday; a further "~" changes nothing.
    expectAll(preview(ri, emergency(kFrom, kTo, {}, u"19"_s, {}, u"Sinta~1~x"_s), u"frmCRLaporanffsRI"_s),
              {u"OT/Libur"_s, u"Ka. Instalasi Perinatal Risiko Tinggi"_s}, {u"Sabtu"_s});
    // Nobody in position 155: "-", "NIP. -" and an empty title.
    withoutHolder(155, [&] {
        expectAll(preview(ri, emergency(kFrom, kTo, {}, {}, {}, u"Sinta~2"_s), u"frmCRLaporanffsRI"_s), {u"NIP. -"_s},
                  {u"Kepala Bidang Keuangan"_s, u"Sri Wahyuningsih, S.E., M.Ak"_s});
    });
    // A printed-by value without a kind, or a kind that is no number.
    for (const QString &printedBy : {u"Sinta"_s, u"Sinta~x"_s, u"Sinta~"_s})
        fails(ri, emergency(kFrom, kTo, {}, {}, {}, printedBy));
}

TEST_F(FeeForServiceTest, TheTheatreSelectorsChooseTheirWindowByTheFeeCodeReadOnce)
{
    struct Case {
        QString code;
        QString report;
        QString recap;
        QString caption;
    };
    const Case cases[] = {
        {u"1"_s, u"frmCRLaporanffsIBS"_s, u"frmCRRekapffsIBS"_s, u"Jasa Medis"_s},
        {u"01"_s, u"frmCRLaporanffsIBS"_s, u"frmCRRekapffsIBS"_s, u"Jasa Medis"_s},
        {u"2"_s, u"frmLaporanffsIBSAnes"_s, u"frmRekapffsIBSAnes"_s, u"Jasa Dr Anestesi"_s},
        {u" 2 "_s, u"frmLaporanffsIBSAnes"_s, u"frmRekapffsIBSAnes"_s, u"Jasa Dr Anestesi"_s},
        {u"2.0"_s, u"frmLaporanffsIBSAnes"_s, u"frmRekapffsIBSAnes"_s, u"Jasa Dr Anestesi"_s},
        {u"3"_s, u"frmLaporanffsIBSAsist"_s, u"frmRekapffsIBSAsist"_s, u"Jasa Asisten Spesialis"_s},
        {u" 03 "_s, u"frmLaporanffsIBSAsist"_s, u"frmRekapffsIBSAsist"_s, u"Jasa Asisten Spesialis"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        expectAll(preview(u"cetak-laporan-ffs-bedah"_s, theatre(c.code), c.report), {c.caption, u"Type Pasien : ALL"_s});
        expectAll(preview(u"cetak-rekap-ffs-bedah"_s, theatre(c.code), c.recap), {c.caption, u"TIPE PASIEN : ALL"_s});
    }
    // Another number builds no reply; a code that is no number reaches the operator's window, which
    // shows nothing; so does a request without pair 7.
    for (const QString &selector : {u"cetak-laporan-ffs-bedah"_s, u"cetak-rekap-ffs-bedah"_s}) {
        EXPECT_TRUE(send(query(selector, theatre(u"4"_s))).isEmpty());
        EXPECT_TRUE(test::printWindows().isEmpty());
        fails(selector, theatre(u"x"_s));
        fails(selector, theatre(u""_s));
        fails(selector, theatre(u"1"_s).mid(0, 7));
    }
}

TEST_F(FeeForServiceTest, TheatreLinesCarryTheChosenComponentsFeeAndRecapsCountEachServiceOnce)
{
    // The operator: the component-35 line of each counted operation carries the fee, every line its
    // tariff; 14:30 counts inside the early-close period only.
    const QStringList op = previewTexts(u"cetak-laporan-ffs-bedah"_s, theatre(u"1"_s), u"frmCRLaporanffsIBS"_s);
    expectAll(op.join(u'\n'),
              {u"17/05/2018"_s, u"13/07/2018"_s, u"1,500,000"_s, u"1,450,000"_s, u"750,000"_s, u"2,950,000"_s, u"5,050,000"_s,
               u"Kepala Bidang Keuangan"_s, u"Ka. Instalasi Bedah Sentral"_s, u"dr. Teguh Santosa, Sp.An"_s},
              {u"11/07/2018"_s});
    // The recaps: two operations, each counted once whatever its price components.
    const QStringList anaesthetists = previewTexts(u"cetak-rekap-ffs-bedah"_s, theatre(u"2"_s), u"frmRekapffsIBSAnes"_s);
    EXPECT_EQ(after(anaesthetists, u"Appendektomi"_s), (QStringList{u"2"_s, u"1,500,000"_s}));
    const QStringList assistants = previewTexts(u"cetak-rekap-ffs-bedah"_s, theatre(u"3"_s), u"frmRekapffsIBSAsist"_s);
    EXPECT_EQ(after(assistants, u"Agus Santoso, S.Kep"_s, 3), (QStringList{u"Appendektomi"_s, u"2"_s, u"600,000"_s}));
    EXPECT_EQ(after(assistants, u"Rina Wulandari, S.Kep"_s, 3), (QStringList{u"Appendektomi"_s, u"1"_s, u"300,000"_s}));
    const QStringList operators = previewTexts(u"cetak-rekap-ffs-bedah"_s, theatre(u"1"_s), u"frmCRRekapffsIBS"_s);
    EXPECT_EQ(after(operators, u"Appendektomi"_s), (QStringList{u"2"_s, u"2,950,000"_s}));

    // The assistant of type 2 is paid whole days: his Wednesday 14:30 counts when he is asked for.
    expectAll(preview(u"cetak-laporan-ffs-bedah"_s, theatre(u"3"_s, u"240003"_s), u"frmLaporanffsIBSAsist"_s), {u"11/07/2018"_s},
              {u"Rina Wulandari, S.Kep"_s});
    expectAll(preview(u"cetak-laporan-ffs-bedah"_s, theatre(u"3"_s), u"frmLaporanffsIBSAsist"_s), {}, {u"11/07/2018"_s});
    // Patient groups: "153" for 1, 3 and 5; one group by its name; a group no row names shows nothing.
    expectAll(preview(u"cetak-laporan-ffs-bedah"_s, theatre(u"1"_s, {}, u"153"_s), u"frmCRLaporanffsIBS"_s),
              {u"Type Pasien : Non BPJS"_s, u"17/05/2018"_s, u"13/07/2018"_s});
    expectAll(preview(u"cetak-rekap-ffs-bedah"_s, theatre(u"1"_s, {}, u"5"_s), u"frmCRRekapffsIBS"_s),
              {u"TIPE PASIEN : Perusahaan"_s, u"1,500,000"_s}, {u"2,950,000"_s});
    fails(u"cetak-laporan-ffs-bedah"_s, theatre(u"1"_s, {}, u"249999"_s));
    fails(u"cetak-laporan-ffs-bedah"_s, theatre(u"1"_s, {}, u"lima"_s));
    // Nobody in position 437: "-" and "NIP. -"; nobody in 155: no title in the operator's report.
    test::TestDatabase::instance().exec(u"update pegawai_m set objectjabatanstrukturalfk = null where id = 240011"_s);
    expectAll(preview(u"cetak-laporan-ffs-bedah"_s, theatre(u"1"_s), u"frmCRLaporanffsIBS"_s), {u"NIP. -"_s}, {u"dr. Teguh Santosa, Sp.An"_s});
    test::TestDatabase::instance().exec(u"update pegawai_m set objectjabatanstrukturalfk = 437 where id = 240011"_s);
    withoutHolder(155, [&] {
        expectAll(preview(u"cetak-laporan-ffs-bedah"_s, theatre(u"1"_s), u"frmCRLaporanffsIBS"_s), {u"NIP. -"_s},
                  {u"Kepala Bidang Keuangan"_s});
    });
}

TEST_F(FeeForServiceTest, LaboratoryAndRadiologyShareTheFeeOfComponent35AndNameTheirSignatories)
{
    const QString lab = u"cetak-laporan-ffs-penunjang"_s;
    const QStringList report = previewTexts(lab, laboratory(u"Sinta~1"_s), u"frmCRLaporanffsPenunjang"_s);
    // Thursday 15:30 counts (three price components), 14:30 does not: no early close here. Sunday
    // counts.
    EXPECT_EQ(report.count(u"Darah Lengkap"_s), 4);
    expectAll(report.join(u'\n'),
              {u"15:30"_s, u"80,000"_s, u"40,000"_s, u"30,000"_s, u"Minggu"_s, u"Dokter Spesialis Patologi Klinik"_s,
               u"dr. Sari Dewi, Sp.PK"_s, u"Nip. 197303032002122003"_s, u"Type Pasien : ALL"_s},
              {u"Sinta~1"_s});
    EXPECT_EQ(after(previewTexts(u"cetak-rekap-ffs-penunjang"_s, laboratory(u"Sinta~2"_s), u"frmCRRekapffsPenunjang"_s),
                    u"Darah Lengkap"_s),
              (QStringList{u"3"_s, u"120,000"_s}));
    expectAll(preview(lab, laboratory(u"Sinta~2"_s), u"frmCRLaporanffsPenunjang"_s),
              {u"Dokter Spesialis Patologi Anatomi"_s, u"dr. Tono Wibisono, Sp.PA"_s}, {u"dr. Sari Dewi, Sp.PK"_s});
    // An end bound covers its whole minute: 06:59:30 and 23:59:30 count, 07:00 does not.
    const QString july10 = u"2018-07-10"_s;
    expectAll(preview(lab, laboratory(u"Sinta~1"_s, july10, july10), u"frmCRLaporanffsPenunjang"_s),
              {u"06:59"_s, u"23:59"_s, u"41,000"_s, u"43,000"_s}, {u"42,000"_s});
    fails(lab, laboratory(u"Sinta"_s));
    fails(lab, laboratory(u"Sinta~satu"_s));

    // Radiology counts one side of the hospital by the registration's last room.
    const QString rad = u"cetak-laporan-ffs-penunjangRad"_s;
    expectAll(preview(rad, radiology(u"2"_s), u"frmCRLaporanffsPenunjangRad"_s),
              {u"2405180002"_s, u"Sabtu"_s, u"60,000"_s, u"120,000"_s, u"dr. Wulan Sari, Sp.Rad"_s, u"Ka. Instalasi Radiologi"_s},
              {u"2405180001"_s});
    expectAll(preview(rad, radiology(u"1"_s), u"frmCRLaporanffsPenunjangRad"_s), {u"2405180001"_s, u"Jumat"_s}, {u"2405180002"_s});
    // The recap counts each film once though it has three price components.
    EXPECT_EQ(after(previewTexts(u"cetak-rekap-ffs-penunjangRad"_s, radiology(u"2"_s), u"frmCRRekapffsPenunjangRad"_s),
                    u"Rontgen Thorax PA"_s),
              (QStringList{u"1"_s, u"60,000"_s}));
    // A side that is neither 1 nor 2 shows nothing (it never takes another print's statement).
    for (const QString &side : {u"3"_s, u""_s, u"x"_s}) {
        fails(rad, radiology(side));
        fails(u"cetak-rekap-ffs-penunjangRad"_s, radiology(side));
    }
    // Nobody in position 155: "-" as its title.
    withoutHolder(155, [&] {
        const QStringList texts = previewTexts(rad, radiology(u"2"_s), u"frmCRLaporanffsPenunjangRad"_s);
        EXPECT_GE(texts.count(u"-"_s), 2);
        EXPECT_FALSE(texts.contains(u"Kepala Bidang Keuangan"_s));
    });
}

TEST_F(FeeForServiceTest, TheClinicsAndTheExecutiveWingAddTheEmployeeTypesPassAndChooseTheirHead)
{
    const QString wing = u"cetak-laporan-ffs-vodivozi"_s;
    const QString rj = u"cetak-laporan-ffs-jalan"_s;
    // The head switch: exactly "1" is the holder of position 436; "01", "" or "2" the acting head.
    expectAll(preview(wing, outpatient(u"1"_s), u"frmLaporanVodivoziFfs"_s),
              {u"LAPORAN FEE FOR SERVICE VODIVOZI"_s, u"Ka. Instalasi Rawat Jalan"_s, u"dr. Lina Marlina, Sp.A"_s, u"175,000"_s,
               u"Senin"_s, u"JOKO WIDODO SAPUTRA (ASURANSI LAIN)"_s},
              {u"350,000"_s});
    for (const QString &head : {u"01"_s, u""_s, u" 1"_s})
        expectAll(preview(wing, outpatient(head), u"frmLaporanVodivoziFfs"_s),
                  {u"Plt. Ka.Instalasi Rawat Jalan"_s, u"dr. Adi Nugroho, Sp.OG"_s, u"NIP. 197405102003121002"_s}, {u"dr. Lina Marlina, Sp.A"_s});
    expectAll(preview(u"cetak-rekap-ffs-vodivozi"_s, outpatient(u"2"_s), u"frmRekapVodivoziffs"_s),
              {u"Ka.Instalasi Eksekutif Vodivozi"_s, u"LAPORAN REKAP FEE FOR SERVICE VODIVOZI"_s});
    expectAll(preview(u"cetak-rekap-ffs-jalan"_s, outpatient(u"1"_s), u"frmRekapffsRJ"_s),
              {u"Ka. Instalasi Rawat Jalan"_s, u"LAPORAN REKAP FEE FOR SERVICE DOKTER RAWAT JALAN"_s});

    // The employee type's pass: type 2 counts its staff's whole days; a doctor of type 1 with type 2
    // gives nothing; a doctor of type 2 counts whole days by himself.
    expectAll(preview(wing, outpatient(u"1"_s, {}, u"2"_s), u"frmLaporanVodivoziFfs"_s), {u"350,000"_s});
    expectAll(preview(wing, outpatient(u"1"_s, {}, u"1"_s), u"frmLaporanVodivoziFfs"_s), {}, {u"175,000"_s});
    expectAll(preview(wing, outpatient(u"1"_s, u"240001"_s, u"2"_s), u"frmLaporanVodivoziFfs"_s), {}, {u"175,000"_s, u"Senin"_s});
    expectAll(preview(wing, outpatient(u"1"_s, u"240005"_s), u"frmLaporanVodivoziFfs"_s), {u"350,000"_s});
    // A room outside the wing names that room alone.
    expectAll(preview(wing, outpatient(u"1"_s, {}, {}, u"240005"_s), u"frmLaporanVodivoziFfs"_s), {u"Poli Bedah"_s, u"70,000"_s},
              {u"175,000"_s});

    // The clinics: weekends, the executive wing's rooms left out, the pharmacy's kind left out.
    expectAll(preview(rj, outpatient(u"2"_s), u"frmLaporanffsRJ"_s),
              {u"LAPORAN FEE FOR SERVICE RAWAT JALAN"_s, u"Sabtu"_s, u"70,000"_s, u"Plt. Ka.Instalasi Rawat Jalan"_s},
              {u"Pasang Infus"_s, u"175,000"_s});
    expectAll(preview(rj, outpatient(u"2"_s, {}, {}, u"491"_s), u"frmLaporanffsRJ"_s), {}, {u"175,000"_s, u"70,000"_s});
    // A doctor of type 2: his weekend days count in every year, as in the recap; his Monday does not.
    const QString july = u"2018-07-01"_s, julyEnd = u"2018-07-31"_s;
    expectAll(preview(rj, outpatient(u"2"_s, u"240005"_s, {}, {}, july, julyEnd), u"frmLaporanffsRJ"_s), {u"15/07/2018"_s, u"71,000"_s},
              {u"16/07/2018"_s});
    expectAll(preview(u"cetak-rekap-ffs-jalan"_s, outpatient(u"2"_s, u"240005"_s, {}, {}, july, julyEnd), u"frmRekapffsRJ"_s),
              {u"71,000"_s}, {u"72,000"_s});
    // The type's pass on the clinics: type 2 counts the Monday too.
    expectAll(preview(rj, outpatient(u"2"_s, {}, u"2"_s, {}, july, julyEnd), u"frmLaporanffsRJ"_s), {u"16/07/2018"_s, u"72,000"_s});
    // Holidays are day numbers; an item that is none shows nothing.
    expectAll(preview(rj, outpatient(u"2"_s, {}, {}, {}, u"2018-07-16"_s, u"2018-07-16"_s, u"16"_s), u"frmLaporanffsRJ"_s),
              {u"OT/Libur"_s, u"72,000"_s});
    fails(rj, outpatient(u"2"_s, {}, {}, {}, u"2018-07-16"_s, u"2018-07-16"_s, u"16x"_s));
    // Working days only without a type or holidays: no span.
    fails(rj, outpatient(u"2"_s, {}, {}, {}, u"2018-07-09"_s, u"2018-07-13"_s));
    fails(wing, outpatient(u"1"_s, {}, u"dua"_s));
}

TEST_F(FeeForServiceTest, ARequestThatCannotBeReadShowsNothingAndAnswersError)
{
    const QString igd = u"cetak-laporan-ffs-gawatdarurat"_s;
    const QString recap = u"cetak-rekap-ffs-gawatdarurat"_s;
    fails(igd, emergency(u"2018-13-01"_s, kTo));
    fails(igd, emergency(kFrom, u"kemarin"_s));
    fails(igd, emergency(u""_s, kTo));
    // An end before the start: no span without holidays; with them, the holidays alone.
    fails(igd, emergency(u"2018-05-30"_s, u"2018-05-17"_s));
    expectAll(preview(igd, emergency(u"2018-05-30"_s, u"2018-05-17"_s, {}, u"29"_s), u"frmCRLaporanffsIGD"_s), {u"2405290001"_s},
              {u"2405200001"_s});
    // A doctor that is no employee, has no employee type or is no number, where the type decides the
    // days; in the report, where the doctor only filters, an unknown one gives an empty report.
    fails(recap, emergency(kFrom, kTo, u"249999"_s));
    fails(recap, emergency(kFrom, kTo, u"160001"_s));
    fails(recap, emergency(kFrom, kTo, u"dr"_s));
    expectAll(preview(igd, emergency(kFrom, kTo, u"249999"_s), u"frmCRLaporanffsIGD"_s), {u"TOTAL"_s}, {u"2405200001"_s});
    // A holiday that is no day of the start date's month.
    fails(u"cetak-laporan-ffs-penunjang"_s, {u""_s, u"2018-06-01"_s, kTo, u"Sinta~1"_s, u""_s, u"31"_s, u""_s});
}

TEST_F(FeeForServiceTest, CetakPrintsThePreviewOnTheReceiptsPrinter)
{
    EXPECT_EQ(send(query(u"cetak-laporan-ffs-gawatdarurat"_s, emergency(kFrom, kTo, {}, u"29"_s))), status(kStatus));
    const QList<printing::PrintWindow *> windows = shown(u"frmCRLaporanffsIGD"_s);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(env.printer().jobs().isEmpty());
    windows.first()->cmdCetak()->click();
    ASSERT_EQ(env.printer().jobs().size(), 1);
    const printing::RecordedJob job = env.printer().lastJob();
    EXPECT_EQ(job.printerName, printerOf(u"LaporanPenerimaan"_s));
    expectAll(job.text(), {u"2405290001"_s, u"OT/Libur"_s, u"120,000"_s});
    // The window stays and prints again.
    windows.first()->cmdCetak()->click();
    EXPECT_EQ(env.printer().jobs().size(), 2);
}
