#include "medical_records/consentforms.h"

#include "core/koneksi.h"
#include "core/mdterbilang.h"
#include "medical_records/formprint.h"
#include "medical_records/formwindow.h"
#include "platform/report/report.h"
#include "platform/report/textformat.h"
#include "printing/dispatcher.h"

#include <QDateTime>

#include <array>

namespace tallyhost::medical_records::consentforms {

namespace {

// The patient by medical-record number, as the members read it: A with the name and sex letter in
// one text, B without it (B2 the first row only), C with the patient's first address by key.
enum class Query { A, B1, B2, C };

constexpr auto kQueryA = R"sql(
select ps.nocm, ps.namapasien, to_char(ps.tgllahir, 'DD-MM-YYYY') as tgllahir,
       case when ps.objectjeniskelaminfk = 1 then 'L' else 'P' end as jk,
       concat(ps.namapasien, ' ( ', case when ps.objectjeniskelaminfk = 1 then 'L' else 'P' end, ' )') as namapasienjk,
       ps.tgllahir as tanggallahir
from pasien_m ps
where ps.statusenabled = true and ps.nocm = ?
order by ps.id
)sql";

constexpr auto kQueryB = R"sql(
select ps.nocm, ps.namapasien, to_char(ps.tgllahir, 'DD-MM-yyyy') as tgllahir,
       case when ps.objectjeniskelaminfk = 1 then 'L' else 'P' end as jk,
       ps.tgllahir as tanggallahir
from pasien_m ps
where ps.statusenabled = true and ps.nocm = ?
order by ps.id
)sql";

constexpr auto kQueryC = R"sql(
select ps.nocm, ps.namapasien, to_char(ps.tgllahir, 'DD - MM - YYYY') as tgllahir,
       case when ps.objectjeniskelaminfk = 1 then 'L' else 'P' end as jk,
       al.alamatlengkap, al.kecamatan, al.kotakabupaten,
       ps.tgllahir as tanggallahir
from pasien_m ps
left join lateral (select a.alamatlengkap, a.kecamatan, a.kotakabupaten
                   from alamat_m a
                   where a.nocmfk = ps.id
                   order by a.id
                   limit 1) al on true
where ps.statusenabled = true and ps.nocm = ?
order by ps.id
limit 1
)sql";

// What a member adds to the letterhead's first five texts and the four patient fields.
enum class City { None, CommaBlank, Comma };
enum class PrintTime { None, OneText, DateAndHour };

struct Member {
    const char *window;
    const char *design;
    Query query;
    const char *printerKey;
    City city;
    bool age;          // the age text (and, but for the refusal, the name-and-sex field)
    PrintTime time;
    bool refusal;      // the officer and the statement's own four texts
};

constexpr std::array<Member, 10> kMembers{{
    {"frmCetakTindakanFiksasi", "crERMTindakanFiksasi", Query::A, "EMR-TidakanFiksasi", City::CommaBlank, false, PrintTime::OneText, false},
    {"frmCetakTindakanInjeksi", "crERMTindakanInjeksi", Query::A, "EMR-TidakanInjeksi", City::CommaBlank, false, PrintTime::OneText, false},
    {"frmCetakTindakanECT", "crERMTindakanECT", Query::A, "EMR-TidakanECT", City::CommaBlank, true, PrintTime::OneText, false},
    {"frmCetakSuratPernyataanPenolakan", "crSuratPernyataanPenolakan", Query::C, "EMR-SuratPernyataanPenolakan", City::CommaBlank, true, PrintTime::None, true},
    {"frmCetakPemberianInformasi", "crSuratPemberianInformasi", Query::B1, "EMR-PemberianInformasi", City::None, false, PrintTime::None, false},
    {"frmCetakSuratBarangMilikPasien", "crSuratBarangMilikPasien", Query::B2, "EMR-SuratBarangMilikPasien", City::None, false, PrintTime::DateAndHour, false},
    {"frmCetakTindakanAnastesiUmum", "crERMTindakanAnastersiUmum", Query::A, "EMR-TidakanAnastesiUmum", City::Comma, true, PrintTime::None, false},
    {"frmCetakKebutuhanRencanaPulang", "crSuratKebutuhanRencanaPulang", Query::A, "EMR-KebutuhanRencanaPulang", City::None, false, PrintTime::None, false},
    {"frmCetakTindakanInfus", "crERMTindakanInfus", Query::A, "EMR-TidakanInfus", City::None, false, PrintTime::None, false},
    {"frmCetakTindakanKateter", "crERMTindakanKateter", Query::A, "EMR-TidakanKateter", City::None, false, PrintTime::None, false},
}};

const Member *member(const QString &window)
{
    for (const Member &m : kMembers)
        if (window == QLatin1String(m.window))
            return &m;
    return nullptr;
}

QString queryText(Query query)
{
    switch (query) {
    case Query::A:
        return QString::fromUtf8(kQueryA);
    case Query::B1:
        return QString::fromUtf8(kQueryB);
    case Query::B2:
        return QString::fromUtf8(kQueryB) + QStringLiteral("limit 1\n");
    case Query::C:
        return QString::fromUtf8(kQueryC);
    }
    return QString();
}

// Years, months and days to today, as the database counts them; "-" without a birth date.
QString ageText(const RowSet &patient)
{
    const QVariant born = patient.at(0, patient.columnIndex(QStringLiteral("tanggallahir")));
    if (born.isNull())
        return QStringLiteral("-");
    return mdTerbilang::HitungUmurHari(born.toDate().toString(QStringLiteral("yyyy/MM/dd")),
                                       QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
}

QString printDate(const QDateTime &now)
{
    return report::textformat::date(now.date(), QStringLiteral("dd MMMM yyyy"));
}

QString printHour(const QDateTime &now)
{
    return now.time().toString(QStringLiteral("HH:mm"));
}

} // namespace

bool isMember(const QString &window)
{
    return member(window) != nullptr;
}

QStringList windows()
{
    QStringList names;
    for (const Member &m : kMembers)
        names << QString::fromLatin1(m.window);
    return names;
}

void Cetak(const QString &window, const QString &nocm, const QString &view)
{
    const Member *m = member(window);
    if (!m)
        dispatch::notAvailable(window + QStringLiteral(".Cetak"));
    printing::WindowSpec spec;
    spec.printerKey = QString::fromLatin1(m->printerKey);
    FormPrintScope print(window, spec);
    report::Report &r = print->addReport(QString::fromLatin1(m->design));

    const RowSet patient = Koneksi::ReadRs(queryText(m->query), {nocm});
    if (patient.isEmpty()) {
        // No form without its patient: an empty sheet would look like a signed one.
        dispatch::reportFailure(QStringLiteral("%1: no enabled patient of this number").arg(window));
        return;
    }
    const QString age = m->age ? ageText(patient) : QString();
    r.setRows(patient);

    setLetterhead(r, m->city == City::CommaBlank);
    const HospitalProfile &profile = Koneksi::profile();
    if (m->city == City::Comma)
        r.setText(QStringLiteral("txtKotaRS"), profile.ProfileKota + QStringLiteral(","));
    if (m->refusal)
        r.setText(QStringLiteral("txtPetugas"), QStringLiteral("Petugas ") + profile.ProfileNamaExternal);

    for (const char *column : {"nocm", "namapasien", "jk", "tgllahir"})
        r.setDataSource(QStringLiteral("fld") + QLatin1String(column), QStringLiteral("{Ado.%1}").arg(QLatin1String(column)));

    const QDateTime now = QDateTime::currentDateTime();
    if (m->age && !m->refusal) {
        r.setDataSource(QStringLiteral("fldnamapasienjk"), QStringLiteral("{Ado.namapasienjk}"));
        r.setText(QStringLiteral("txtUmur"), age);
    }
    if (m->refusal) {
        auto text = [&](const char *column) { return patient.at(0, patient.columnIndex(QLatin1String(column))).toString(); };
        r.setText(QStringLiteral("txtNamaNoRM"), text("namapasien") + QStringLiteral(" No. RM ") + text("nocm"));
        r.setText(QStringLiteral("txtLahirUmur"), text("tgllahir") + QStringLiteral("   /  ") + age);
        r.setText(QStringLiteral("txtAlamatPasien"), text("alamatlengkap") + QStringLiteral("  ,Kec. ") + text("kecamatan")
                                                         + QStringLiteral("  , ") + text("kotakabupaten"));
        r.setText(QStringLiteral("txtWaktuCetak"), printDate(now) + QStringLiteral(" Jam : ") + printHour(now));
    }
    switch (m->time) {
    case PrintTime::None:
        break;
    case PrintTime::OneText:
        r.setText(QStringLiteral("txtWaktuCetak"), printDate(now) + QStringLiteral(" Jam ") + printHour(now));
        break;
    case PrintTime::DateAndHour:
        r.setText(QStringLiteral("txtTanggalCetak"), printDate(now));
        r.setText(QStringLiteral("txtJamCetak"), QStringLiteral(" Jam : ") + printHour(now));
        break;
    }
    print.present(view);
}

} // namespace tallyhost::medical_records::consentforms
