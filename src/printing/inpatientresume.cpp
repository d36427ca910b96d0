/*
 * Fills the report of an inpatient resume from its one header row. inpatientResumeHeader gives the
 * query, and fillResume reads the row's columns through the print call: first the plain texts,
 * then the ticks, then the doctor's name and last the signature. The signature comes last because
 * fillResume returns early without a picture, and by then the rest of the form is already set.
 */
#include "printing/inpatientresume.h"

#include "core/koneksi.h"
#include "platform/report/report.h"
#include "printing/signatures.h"

namespace tallyhost::printing::inpatientresume {

namespace {

using namespace doc;

// The enabled inpatient resume of the patient with its stay, the doctor in charge, the author and
// the two diagnoses' codes: at most one row. A stay without class, or a patient without sex, still
// has its resume.
constexpr auto kResumeHeaderSql = R"sql(
    select pm.nocm, pm.namapasien, jk.jeniskelamin, ru.namaruangan,
           to_char(pm.tgllahir, 'dd-MM-yyyy') as tgllahir,
           to_char(pd.tglregistrasi, 'dd-MM-yyyy') as tglregistrasi,
           to_char(pd.tglpulang, 'dd-MM-yyyy') as tglpulang,
           to_char(pd.tglpulang, 'HH24:MI') as jampulang,
           pg.id as objectpegawaifk, pg.namalengkap,
           rm.tindakanprosedur, kl.namakelas, rm.diagnosisawal, rm.kddiagnosisawal, rm.diagnosismasuk,
           rm.kddiagnosismasuk, rm.diagnosistambahan,
           dm1.kddiagnosa as kddiagnosa1, dm1.namadiagnosa as namadiagnosa1,
           dm2.kddiagnosa as kddiagnosa2, dm2.namadiagnosa as namadiagnosa2,
           rm.alasandirawat, rm.ringkasanriwayatpenyakit, rm.pemeriksaanfisik, rm.pemeriksaanpenunjang,
           rm.pemeriksaanpenunjangrontgen, rm.pemeriksaanpenunjangctscan, rm.pemeriksaanpenunjanganatomi,
           rm.terapi, rm.hasilkonsultasi, rm.kondisiwaktukeluar, rm.descwaktukeluar, rm.descpemeriksaanfisik,
           rm.instruksianjuran, rm.pengobatandilanjutkan,
           to_char(rm.tglkontrolpoli, 'dd-MM-yyyy HH24:MI') as tglkontrolpoli,
           rm.rumahsakittujuan, rm.pegawaifk as idpembuat, pb.namalengkap as pembuat
    from resumemedis_t rm
    inner join antrianpasiendiperiksa_t apd on apd.norec = rm.noregistrasifk
    inner join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    inner join pasien_m pm on pm.id = pd.nocmfk
    left join jeniskelamin_m jk on jk.id = pm.objectjeniskelaminfk
    inner join ruangan_m ru on ru.id = apd.objectruanganfk
    left join kelas_m kl on kl.id = apd.objectkelasfk
    left join pegawai_m pg on pg.id = pd.objectpegawaifk
    left join pegawai_m pb on pb.id = rm.pegawaifk
    left join diagnosa_m dm1 on dm1.id = rm.kddiagnosismasuk
    left join diagnosa_m dm2 on dm2.id = rm.kddiagnosisawal
    where rm.statusenabled = true and rm.keteranganlainnya = 'RawatInap' and pm.nocm = ? and rm.norec = ?
)sql";

// Run apart from the header query because the signer, the doctor in charge or the author, is
// chosen in code.
constexpr auto kLicenceSql = R"sql(
    select namalengkap, nosip from pegawai_m where id = ?
)sql";

// The tick tables: a value (or, for the examinations, an item of the comma-separated list, compared
// exactly) ticks the object of its section with "V"; any other value ticks nothing.
struct Tick {
    const char *value;
    const char *object;
};
// The pathology entry must stay last: fillResume drops it for the older form by taking the first
// three.
const Tick kExaminationTicks[] = {{"1", "txtlab"}, {"2", "txtrontgen"}, {"3", "txtctscan"}, {"4", "txtlabpa"}};
// The values are compared whole and with their case, so "Sembuh" does not also tick the box of
// "Belum Sembuh".
const Tick kConditionTicks[] = {{"Sembuh", "txtsembuh"}, {"Belum Sembuh", "txtbsembuh"},
                                {"Pulang atas Permintaan Sendiri", "txtpulang"}, {"Membaik", "txtmembaik"},
                                {"Meninggal", "txtmeninggal"}, {"Pindah RS Lain", "txtpindah"}};
const Tick kFollowUpTicks[] = {{"Poliklinik", "txtpoli"}, {"RS Lain", "txtrs"}, {"Puskesmas", "txtpuskesmas"},
                               {"Dokter Luar", "txtdokterluar"}};

// Goes through the table, not the values, so several values can tick several boxes, a repeated
// value ticks its box once, and a box without a match is left untouched.
void tick(report::Report &report, const char *section, std::span<const Tick> table, const QStringList &values)
{
    for (const Tick &t : table)
        if (values.contains(QLatin1String(t.value)))
            report.section(QLatin1String(section)).reportObject(QLatin1String(t.object)).setText(QStringLiteral("V"));
}

// Turns a null column into an empty text, which the tick tables do not match and which the
// doctor's name below treats as missing.
QString headerText(const PrintCall &c, const char *column)
{
    const QVariant value = c.param(QLatin1String(column));
    return value.isNull() ? QString() : value.toString();
}

} // namespace

void fillResume(PrintCall &c, std::span<const ResumeText> texts, ResumeTicks ticks)
{
    report::Report &report = c.report();
    for (const ResumeText &t : texts)
        report.section(QLatin1String(t.section)).reportObject(QLatin1String(t.object)).setText(headerText(c, t.column));

    const QVariant examinations = c.param(QStringLiteral("pemeriksaanfisik"));
    if (!examinations.isNull()) {
        // The older form has no box for the anatomical pathology laboratory.
        const std::span<const Tick> boxes(kExaminationTicks);
        // The list "1,3" ticks txtlab and txtctscan. Items are not trimmed, so in "1, 3" the
        // second item is " 3" and ticks nothing.
        tick(report, "Section18", ticks == ResumeTicks::WithPathology ? boxes : boxes.first(3),
             examinations.toString().split(u','));
    }
    // The condition and the follow-up are each passed as a list of one item: unlike the
    // examinations, they hold a single value and are not split at commas.
    tick(report, "Section21", kConditionTicks, {headerText(c, "kondisiwaktukeluar")});
    tick(report, "Section24", kFollowUpTicks, {headerText(c, "pengobatandilanjutkan")});

    // The printed name falls back from the doctor in charge to the author, and then to "-". It is
    // set before the signature steps, so an unsigned resume still names its doctor.
    QString doctor = headerText(c, "namalengkap");
    if (doctor.isEmpty())
        doctor = headerText(c, "pembuat");
    report.section(QStringLiteral("Section11")).reportObject(QStringLiteral("txtttddokter")).setText(doctor.isEmpty() ? QStringLiteral("-") : doctor);

    printing::SignatureFolder::HapusBuatFolder(0);
    const QVariant inCharge = c.param(QStringLiteral("objectpegawaifk"));
    // The id is null when the stay names no doctor, as the header joins the employee with a left
    // join; the author's id then takes its place.
    const QVariant signer = inCharge.isNull() ? c.param(QStringLiteral("idpembuat")) : inCharge;
    // The same name serves to write the picture and to find its file for the format handler, so
    // the two uses must stay in step.
    const QString picture = QStringLiteral("picresumemedis");
    if (!printing::SignatureFolder::writeEmployeePicture(picture, signer))
        return; // no signer, or no picture: the resume stays unsigned
    const RowSet staff = Koneksi::ReadRs(QString::fromUtf8(kLicenceSql), {signer});
    // A signer without a row and one with a null nosip both end as a null value here, which prints
    // as "-".
    const QVariant licence = staff.isEmpty() ? QVariant() : staff.value(QStringLiteral("nosip"));
    report.section(QStringLiteral("Section11")).reportObject(QStringLiteral("sipdpjp"))
        .setText(licence.isNull() ? QStringLiteral("-") : licence.toString());
    // The handler holds its own copy of the file path, since it can be called after this
    // function's locals are gone.
    report.setFormatHandler(QStringLiteral("Section11"), [file = printing::SignatureFolder::pictureFile(picture)](report::SectionFormat &f) {
        f.loadPicture(QStringLiteral("picTtdDokter"), file);
    });
}

Query inpatientResumeHeader()
{
    // The argument names follow the order of the "?" marks in the statement: first the patient's
    // nocm, then the resume's norec.
    return {kResumeHeaderSql, {"nocm", "Norec"}};
}

} // namespace tallyhost::printing::inpatientresume
