#include "medical_records/formqueries.h"

#include <QStringList>

#include <stdexcept>

namespace tallyhost::medical_records {

namespace {

// The patient's first address by key: a patient with several keeps one header row, one without any
// keeps the row with empty address columns.
constexpr auto kFirstAddress = R"sql(
left join lateral (select a.alamatlengkap, a.kecamatan, a.kotakabupaten, a.namakotakabupaten
                   from alamat_m a
                   where a.nocmfk = ps.id
                   order by a.id
                   limit 1) al on true)sql";

// The tables a header column reads beyond the patient, its address and its registration ("pd"),
// each joined once however many columns read it. "form" binds the filled form's key.
const QHash<QString, QString> &tableJoins()
{
    static const QHash<QString, QString> joins = {
        {QStringLiteral("room"), QStringLiteral("left join ruangan_m rl on rl.id = pd.objectruanganlastfk")},
        // The class of the visit to the registration's last room (the first such visit by key).
        {QStringLiteral("visitClass"), QStringLiteral(R"sql(left join lateral (select v.objectkelasfk
                   from antrianpasiendiperiksa_t v
                   where v.noregistrasifk = pd.norec and v.objectruanganfk = pd.objectruanganlastfk
                   order by v.norec
                   limit 1) vk on true
left join kelas_m kl on kl.id = vk.objectkelasfk)sql")},
        {QStringLiteral("doctor"), QStringLiteral("left join pegawai_m dr on dr.id = pd.objectdokterpemeriksafk")},
        {QStringLiteral("patientGroup"), QStringLiteral("left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk")},
        {QStringLiteral("tribe"), QStringLiteral("left join suku_m sk on sk.id = ps.objectsukufk")},
        {QStringLiteral("religion"), QStringLiteral("left join agama_m ag on ag.id = ps.objectagamafk")},
        {QStringLiteral("education"), QStringLiteral("left join pendidikan_m pdk on pdk.id = ps.objectpendidikanfk")},
        {QStringLiteral("occupation"), QStringLiteral("left join pekerjaan_m pkj on pkj.id = ps.objectpekerjaanfk")},
        {QStringLiteral("maritalStatus"), QStringLiteral("left join statusperkawinan_m stk on stk.id = ps.objectstatusperkawinanfk")},
        {QStringLiteral("nationality"), QStringLiteral("left join kebangsaan_m kb on kb.id = ps.objectkebangsaanfk")},
        {QStringLiteral("sex"), QStringLiteral("left join jeniskelamin_m jkl on jkl.id = ps.objectjeniskelaminfk")},
        {QStringLiteral("profile"), QStringLiteral("left join profile_m pr on pr.id = ps.kdprofile")},
        // The filled form, only when it is this patient's.
        {QStringLiteral("form"), QStringLiteral("left join emrpasien_t ef on ef.norec = ? and ef.nocm = ps.nocm")},
    };
    return joins;
}

// An age at a reference time as the forms write it: the years, months and days of the database's
// age(), whole numbers between fixed texts. Null when the reference is (no registration joined).
QString ageText(const char *reference, const char *before, const char *years, const char *months, const char *days)
{
    const QString age = QStringLiteral("age((%1)::date, ps.tgllahir::date)").arg(QLatin1String(reference));
    QString text = QStringLiteral("'%1' || date_part('year', %2)::int || '%3'").arg(QLatin1String(before), age, QLatin1String(years));
    if (months)
        text += QStringLiteral(" || date_part('month', %1)::int || '%2' || date_part('day', %1)::int || '%3'")
                    .arg(age, QLatin1String(months), QLatin1String(days));
    return text + QStringLiteral(" as umur");
}

// The birth date by a pattern, then " (N Tahun)" at the reference when there is one.
QString birthDateWithAge(const QString &pattern, const QString &reference)
{
    return QStringLiteral("to_char(ps.tgllahir, %1) || coalesce(' (' || date_part('year', age((%2)::date, ps.tgllahir::date))::int "
                          "|| ' Tahun)', '')")
        .arg(pattern, reference);
}

struct HeaderColumns {
    QString columns;
    QString join; // a table of tableJoins(), or none
};

// The column groups a header names in its "joins", each with the table it reads.
HeaderColumns columnsFor(const QString &name)
{
    static const QHash<QString, HeaderColumns> columns = {
        {QStringLiteral("lastRoom"), {QStringLiteral("rl.namaruangan"), QStringLiteral("room")}},
        {QStringLiteral("visitClass"), {QStringLiteral("kl.namakelas"), QStringLiteral("visitClass")}},
        {QStringLiteral("doctor"), {QStringLiteral("dr.namalengkap as dokterperiksa"), QStringLiteral("doctor")}},
        {QStringLiteral("patientGroup"), {QStringLiteral("kp.kelompokpasien"), QStringLiteral("patientGroup")}},
        {QStringLiteral("ageAtRegistration"), {ageText("pd.tglregistrasi", "", " Th ", nullptr, nullptr), QString()}},
        {QStringLiteral("longAge"), {ageText("pd.tglregistrasi", "", " Th ", " Bln ", " Hr "), QString()}},
        {QStringLiteral("longAgeHari"), {ageText("pd.tglregistrasi", "", " Th ", " Bln ", " Hari "), QString()}},
        {QStringLiteral("bracketedAge"), {ageText("pd.tglregistrasi", "(", "Thn ", " Bln ", " Hr)"), QString()}},
        {QStringLiteral("birthWithAge"),
         {birthDateWithAge(QStringLiteral("'DD-MM-YYYY'"), QStringLiteral("pd.tglregistrasi")) + QStringLiteral(" as tglkelahiran"), QString()}},
        {QStringLiteral("registrationDay"), {QStringLiteral("to_char(pd.tglregistrasi, 'DD-MM-YYYY') as tglrawat"), QString()}},
        {QStringLiteral("tribe"), {QStringLiteral("sk.suku"), QStringLiteral("tribe")}},
        {QStringLiteral("religion"), {QStringLiteral("ag.agama"), QStringLiteral("religion")}},
        {QStringLiteral("education"), {QStringLiteral("pdk.pendidikan"), QStringLiteral("education")}},
        {QStringLiteral("occupation"), {QStringLiteral("pkj.pekerjaan"), QStringLiteral("occupation")}},
        {QStringLiteral("maritalStatus"), {QStringLiteral("stk.statusperkawinan"), QStringLiteral("maritalStatus")}},
        {QStringLiteral("nationality"), {QStringLiteral("kb.name as kebangsaan"), QStringLiteral("nationality")}},
        {QStringLiteral("sex"), {QStringLiteral("jkl.jeniskelamin"), QStringLiteral("sex")}},
        {QStringLiteral("formDate"), {QStringLiteral("ef.tglregistrasi as tglregistrasiform"), QStringLiteral("form")}},
        // The filled form's registration time on the 24-hour clock.
        {QStringLiteral("formTime"), {QStringLiteral("to_char(ef.tglregistrasi, 'DD - MM - YYYY HH24:MI:SS') as tglregistrasi"), QStringLiteral("form")}},
        {QStringLiteral("recordNumber"), {QStringLiteral("ps.nocm as norm"), QString()}},
        {QStringLiteral("insurance"), {QStringLiteral("ps.nobpjs as noasuransi"), QString()}},
        {QStringLiteral("homeAddress"), {QStringLiteral("ps.alamatrmh"), QString()}},
        {QStringLiteral("phone"), {QStringLiteral("ps.notelepon"), QString()}},
        {QStringLiteral("mobilePhone"), {QStringLiteral("ps.nohp"), QString()}},
        {QStringLiteral("referringDoctor"), {QStringLiteral("ps.dokterpengirim"), QString()}},
        {QStringLiteral("mother"), {QStringLiteral("ps.namaibu"), QString()}},
        {QStringLiteral("identity"), {QStringLiteral("ps.noidentitas"), QString()}},
        {QStringLiteral("cityName"), {QStringLiteral("al.namakotakabupaten"), QString()}},
        {QStringLiteral("province"), {QStringLiteral("'-'::text as provinsi"), QString()}},
        {QStringLiteral("hospitalIdentity"),
         {QStringLiteral("pr.namalengkap as namars, pr.koders, 'B'::text as tipers"), QStringLiteral("profile")}},
    };
    return columns.value(name);
}

QString addressColumns(const HeaderSpec &header)
{
    // Null parts of the address line read empty: one missing district keeps the street and the city.
    if (header.addressLine)
        return QStringLiteral("concat_ws(', ', al.alamatlengkap, al.kecamatan, al.kotakabupaten) as alamatlengkap");
    return QStringLiteral("al.alamatlengkap, al.kecamatan, al.kotakabupaten");
}

} // namespace

BoundQuery headerQuery(const HeaderSpec &header, const FormRequest &request)
{
    QStringList columns{
        QStringLiteral("ps.nocm"),
        QStringLiteral("ps.namapasien"),
        header.birthDateWithAge ? birthDateWithAge(QStringLiteral("?"), QStringLiteral("?")) + QStringLiteral(" as tgllahir")
                                : QStringLiteral("to_char(ps.tgllahir, ?) as tgllahir"),
        QStringLiteral("case when ps.objectjeniskelaminfk = 1 then ? else ? end as jk"),
    };
    QVariantList columnValues{header.birthDate};
    if (header.birthDateWithAge)
        columnValues << (request.referenceDate.isValid() ? QVariant(request.referenceDate.toString(Qt::ISODate))
                                                         : QVariant(QMetaType::fromType<QString>()));
    columnValues << header.sex.value(0) << header.sex.value(1);
    QStringList from;
    QVariantList fromValues;
    QStringList where{QStringLiteral("ps.statusenabled = true"), QStringLiteral("ps.nocm = ?")};
    QVariantList whereValues;
    QString tail = QStringLiteral("order by ps.id\nlimit 1");

    switch (header.kind) {
    case HeaderSpec::Kind::Patient:
        columns << addressColumns(header);
        from << QStringLiteral("from pasien_m ps") << QString::fromUtf8(kFirstAddress);
        whereValues << request.nocm;
        break;
    case HeaderSpec::Kind::Visit:
        columns << QStringLiteral("to_char(pd.tglregistrasi, 'DD-MM-YYYY HH24:MI:SS') as tglregistrasi")
                << QStringLiteral("ru.namaruangan") << addressColumns(header);
        from << QStringLiteral("from antrianpasiendiperiksa_t apd")
             << QStringLiteral("join pasiendaftar_t pd on pd.norec = apd.noregistrasifk")
             << QStringLiteral("join pasien_m ps on ps.id = pd.nocmfk") << QString::fromUtf8(kFirstAddress)
             << QStringLiteral("left join ruangan_m ru on ru.id = apd.objectruanganfk");
        where.prepend(QStringLiteral("apd.norec = ?"));
        whereValues << request.visit << request.nocm;
        tail = QStringLiteral("order by apd.norec\nlimit 1");
        if (header.diagnoses) {
            // One row per diagnosis of the visit, none lost; a visit without one keeps its row.
            columns << QStringLiteral("case when dg.kddiagnosa is null or dg.namadiagnosa is null then null "
                                      "else dg.kddiagnosa || ' - ' || dg.namadiagnosa end as diagnosamedis");
            from << QStringLiteral("left join diagnosapasien_t dp on dp.noregistrasifk = apd.norec")
                 << QStringLiteral("left join detaildiagnosapasien_t ddp on ddp.objectdiagnosapasienfk = dp.norec")
                 << QStringLiteral("left join diagnosa_m dg on dg.id = ddp.objectdiagnosafk");
            tail = QStringLiteral("order by dp.norec, ddp.norec");
        }
        break;
    case HeaderSpec::Kind::Registration:
        columns << addressColumns(header)
                << QStringLiteral("pd.tglregistrasi") << QStringLiteral("pd.tglpulang") << QStringLiteral("ps.nobpjs")
                << QStringLiteral("pd.noregistrasi");
        from << QStringLiteral("from pasien_m ps") << QString::fromUtf8(kFirstAddress);
        if (header.registration == HeaderSpec::RegistrationSource::Latest) {
            from << QStringLiteral("left join lateral (select r.* from pasiendaftar_t r where r.nocmfk = ps.id "
                                   "order by r.tglregistrasi desc, r.norec desc limit 1) pd on true");
        } else if (header.registration == HeaderSpec::RegistrationSource::FormOrLatest) {
            // One header record whatever the patient's registrations: the filled form's when it is one
            // of them, else the latest.
            from << QStringLiteral("left join lateral (select r.* from pasiendaftar_t r where r.nocmfk = ps.id "
                                   "order by coalesce(r.noregistrasi = trim(?), false) desc, r.tglregistrasi desc, "
                                   "r.norec desc limit 1) pd on true");
            fromValues << request.registration;
        } else {
            // The registration number as the form or the request stored it, blanks around it removed; a
            // registration of another patient joins nothing, as a number that names none.
            from << QStringLiteral("left join lateral (select r.* from pasiendaftar_t r where r.noregistrasi = trim(?) "
                                   "and r.nocmfk = ps.id order by r.norec limit 1) pd on true");
            fromValues << request.registration;
        }
        whereValues << request.nocm;
        break;
    }

    QStringList joined;
    for (const QString &name : header.joins) {
        const HeaderColumns group = columnsFor(name);
        columns << group.columns;
        if (group.join.isEmpty() || joined.contains(group.join))
            continue;
        joined << group.join;
        from << tableJoins().value(group.join);
        if (group.join == QLatin1String("form"))
            fromValues << request.emr;
    }

    BoundQuery q;
    q.sql = QStringLiteral("select %1\n%2\nwhere %3\n%4")
                .arg(columns.join(QStringLiteral(",\n       ")), from.join(QLatin1Char('\n')),
                     where.join(QStringLiteral(" and ")), tail);
    q.values = columnValues + fromValues + whereValues;
    return q;
}

BoundQuery valueQuery(const FormDescription &form, const FormRequest &request)
{
    // Only what the rules, the overflow list and the row writes read: a form of tens of thousands of
    // rows pays for every column it fetches.
    QStringList columns{QStringLiteral("epd.emrdfk"), QStringLiteral("epd.value"), QStringLiteral("ed.type"),
                        QStringLiteral("ed.nourut"), QStringLiteral("ed.caption")};
    QString joins;
    if (form.values.author) {
        columns << QStringLiteral("to_char(ep.tglemr, 'DD-MM-YYYY HH24:MI:SS') as tglemr")
                << QStringLiteral("jp.jenispegawai") << QStringLiteral("pg.namalengkap");
        // An author without an employee kind, or no author, keeps every value.
        joins = QStringLiteral("left join pegawai_m pg on pg.id = ep.pegawaifk\n"
                               "left join jenispegawai_m jp on jp.id = pg.objectjenispegawaifk\n");
    }
    if (form.values.registration)
        columns << QStringLiteral("ep.noregistrasifk");
    if (form.values.rowDate)
        columns << QStringLiteral("to_char(epd.tgl, 'DD - MM - YYYY') as tglskrining");
    if (form.values.room)
        columns << QStringLiteral("ep.namaruangan");
    if (form.values.room || form.values.formTime)
        columns << QStringLiteral("ep.tglregistrasi");

    QStringList ids;
    for (int id : form.forms)
        ids << QString::number(id);

    BoundQuery q;
    q.sql = QStringLiteral(
                "select %1\n"
                "from emrpasiend_t epd\n"
                "join emrpasien_t ep on ep.noemr = epd.emrpasienfk\n"
                "join emrd_t ed on ed.id = epd.emrdfk\n"
                "join emr_t e on e.id = epd.emrfk\n"
                "%2"
                "where epd.statusenabled = true and ep.nocm = ? and ep.norec = ?\n"
                "  and e.id = any(string_to_array(?, ',')::int[])\n"
                "order by %3, epd.norec")
                .arg(columns.join(QStringLiteral(", ")), joins,
                     form.values.byNourut ? QStringLiteral("ed.nourut") : QStringLiteral("epd.emrdfk"));
    q.values = {request.nocm, request.emr, ids.join(QLatin1Char(','))};
    return q;
}

BoundQuery signaturePictureQuery(qint64 employeeId)
{
    return {QStringLiteral("select foto from fotottd_m where id = ?"), {employeeId}};
}

BoundQuery employeeQuery(qint64 employeeId)
{
    return {QStringLiteral("select namalengkap, nosip from pegawai_m where id = ?"), {employeeId}};
}

BoundQuery employeeColumnQuery(const QString &column, qint64 employeeId)
{
    // The column's name stands in the query's text: only these are ever put there.
    static const QStringList columns{QStringLiteral("nip"), QStringLiteral("nippns"), QStringLiteral("nosip"),
                                     QStringLiteral("namalengkap")};
    if (!columns.contains(column))
        throw std::invalid_argument("employee column outside the list");
    return {QStringLiteral("select %1 from pegawai_m where id = ?").arg(column), {employeeId}};
}

} // namespace tallyhost::medical_records
