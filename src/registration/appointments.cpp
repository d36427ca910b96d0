// The letter that confirms a patient's appointment: by the appointment's key, or the appointment of
// a patient that was entered last. The design writes the dates; the place line is the hospital's own.
#include "registration/deskdocuments.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

// An appointment with its patient, doctor and room. A missing value prints " - " as a missing family
// name does, so a letter without a note or a doctor's name still goes out.
constexpr auto kAppointmentSql = R"sql(
    select coalesce(pj.noperjanjian, ' - ') as noperjanjian, coalesce(ps.nocm, ' - ') as nocm,
           coalesce(upper(ps.namapasien), ' - ') as namapasien, upper(coalesce(ps.namakeluarga, ' - ')) as namakeluarga,
           pj.tglinput, pj.tglperjanjian, coalesce(pg.namalengkap, ' - ') as namalengkap,
           coalesce(ru.namaruangan, ' - ') as namaruangan, coalesce(pj.keterangan, ' - ') as keterangan
    from pasienperjanjian_t pj
    join pasien_m ps on ps.id = pj.objectpasienfk
    join pegawai_m pg on pg.id = pj.objectdokterfk
    join ruangan_m ru on ru.id = pj.objectruanganfk
    where {which}
)sql";

QString appointmentSql(const char *which)
{
    return QString::fromUtf8(kAppointmentSql).replace(u"{which}"_s, QString::fromUtf8(which));
}

// The letter previews with the receipts' printer and prints on its own key.
const printing::WindowSpec kAppointmentWindow{.name = u"frmCRCetakPasienPerjanjian"_s,
                                              .printerKey = u"Perjanjian"_s,
                                              .preselectionKey = u"Kwitansi"_s};

doc::Document appointment(const char *function, const char *selector, const char *key, const char *which)
{
    return {.function = QString::fromUtf8(function),
            .args = {key, "petugas", "view"},
            .selectors = {deskSelector(selector, "n@lumen", "p1 to p3")},
            .window = kAppointmentWindow,
            .design = u"crCetakPasienPerjanjian"_s,
            .query = {appointmentSql(which), {key}},
            .withoutRows = {doc::WithoutRows::Fail, u"no appointment was found"_s},
            .onError = doc::OnError::EndSilently};
}

} // namespace

QList<doc::Document> appointmentLetters()
{
    return {
        appointment("frmCRCetakPasienPerjanjian.CetakPerjanjian", "cetak-suratPerjanjian", "norec", "pj.norec = ?"),
        // The appointment entered last, whatever its date.
        appointment("frmCRCetakPasienPerjanjian.CetakPerjanjianbypasienID", "cetak-suratPerjanjian-bypasienID", "idPasien",
                    "ps.id = ? order by pj.tglinput desc, pj.norec desc limit 1"),
    };
}

} // namespace tallyhost::registration
