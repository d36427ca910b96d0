// The medical-record windows that no request path reaches, printed from their window's own code (and
// by the tests): entries without a selector beside the unreached service reports.
#include "management/laporanpelayanan/unreachedreports.h"

#include "platform/report/report.h"
#include "printing/signatures.h"

#include <QFile>
#include <QGuiApplication>

namespace tallyhost::management {

namespace {

using doc::PrintCall;

// ---- Deceased-patient list ------------------------------------------------------------------

// The list shows the death certificate's design as it stands, with no data of its own; the doctor's
// signature picture shows when an earlier death-certificate print left it in the signature folder.
// The viewer's display option the window switches off (its group tree) has no counterpart in our
// viewer, which never shows one.
void busyCursor(PrintCall &) { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

void deceasedListPicture(PrintCall &c)
{
    const QString file = printing::SignatureFolder::pictureFile(QStringLiteral("picttddokter"));
    c.report().setFormatHandler(QStringLiteral("Section10"), [file](report::SectionFormat &f) {
        if (QFile::exists(file))
            f.loadPicture(QStringLiteral("picTtdDokter"), file);
    });
    // The busy pointer lasts while the report is made; the preview that follows is the user's.
    QGuiApplication::restoreOverrideCursor();
}

doc::Document deceasedList()
{
    return {.function = QStringLiteral("frmCetakDaftarPasienMeninggal.Cetak"),
            .window = {.name = QStringLiteral("frmCetakDaftarPasienMeninggal"), .viewerOnly = true},
            .output = doc::Output::Preview,
            .design = QStringLiteral("crSuratKeteranganMeninggal"),
            .steps = {{.name = QStringLiteral("busy pointer"), .run = &busyCursor, .when = doc::Step::BeforeWindow},
                      {.name = QStringLiteral("doctor's signature left by the death certificate"), .run = &deceasedListPicture}}};
}

// ---- Inpatient resume ----------------------------------------------------------------------

// The enabled inpatient resume of the patient, one row per drug line (or one with empty drug columns),
// the resume's own columns on every row. Times on the 24-hour clock; a stay without patient group
// still prints; the age at registration ends with a blank.
constexpr auto kInpatientResumeSql = R"sql(
select rm.norec,
       to_char(rm.tglresume, 'DD-MM-YYYY HH24:MI') as tglresume,
       ru.namaruangan,
       pg.namalengkap as namadokter,
       rm.ringkasanriwayatpenyakit, rm.pemeriksaanfisik, rm.pemeriksaanpenunjang, rm.hasilkonsultasi, rm.terapi,
       rm.diagnosisawal, rm.diagnosissekunder, rm.tindakanprosedur, rm.alergi, rm.diet, rm.instruksianjuran,
       rm.hasillab, rm.kondisiwaktukeluar, rm.pengobatandilanjutkan, rm.koderesume, rm.pegawaifk,
       pd.noregistrasi,
       to_char(pd.tglregistrasi, 'DD-MM-YYYY HH24:MI') as tglregistrasi,
       pm.nocm, pm.namapasien,
       rd.namaobat, rd.jumlah, rd.dosis, rd.frekuensi, rd.carapemberian,
       kp.kelompokpasien,
       to_char(pd.tglpulang, 'DD-MM-YYYY HH24:MI') as tglpulang,
       rl.namaruangan as ruanganterakhir,
       to_char(pm.tgllahir, 'DD-MM-YYYY') as tgllahir,
       extract(year from age(pd.tglregistrasi, pm.tgllahir)) || ' Th '
           || extract(month from age(pd.tglregistrasi, pm.tgllahir)) || ' Bln '
           || extract(day from age(pd.tglregistrasi, pm.tgllahir)) || ' Hr ' as umur,
       jk.jeniskelamin
from resumemedis_t rm
join antrianpasiendiperiksa_t apd on apd.norec = rm.noregistrasifk
join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
join pasien_m pm on pm.id = pd.nocmfk
left join jeniskelamin_m jk on jk.id = pm.objectjeniskelaminfk
left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
left join resumemedisdetail_t rd on rd.resumefk = rm.norec
left join ruangan_m ru on ru.id = apd.objectruanganfk
left join ruangan_m rl on rl.id = pd.objectruanganlastfk
left join pegawai_m pg on pg.id = rm.pegawaifk
where rm.statusenabled = true and rm.keteranganlainnya = 'RawatInap' and pm.nocm = ? and rm.norec = ?
order by rd.norec)sql";

doc::Document inpatientResume()
{
    return {.function = QStringLiteral("frmCrResumeRawatInap.Cetak"),
            .args = {"nocm", "Norec", "view"},
            .window = {.name = QStringLiteral("frmCrResumeRawatInap"), .printerKey = QStringLiteral("PasienDaftar")},
            .design = QStringLiteral("crResumeRawatInap"),
            .query = {QString::fromUtf8(kInpatientResumeSql), {"nocm", "Norec"}},
            // The summary as the first row has it: "-" without a row, empty when the resume has none.
            .params = {{.name = QStringLiteral("Ringkasan"),
                        .value = doc::Value([](const PrintCall &c) -> QVariant {
                            return c.rows().isEmpty() ? QStringLiteral("-") : c.first(QStringLiteral("ringkasanriwayatpenyakit")).toString();
                        })}}};
}

} // namespace

QList<doc::Document> unreachedRecords()
{
    return {deceasedList(), inpatientResume()};
}

} // namespace tallyhost::management
