#include "medical_records/formqueries.h"

#include <QStringList>

namespace tallyhost::medical_records {

namespace {

// The patient's first address by key: a patient with several keeps one header row, one without any
// keeps the row with empty address columns.
constexpr auto kFirstAddress = R"sql(
left join lateral (select a.alamatlengkap, a.kecamatan, a.kotakabupaten
                   from alamat_m a
                   where a.nocmfk = ps.id
                   order by a.id
                   limit 1) al on true)sql";

struct Join {
    const char *columns;
    const char *from;
};

// The joins a header may add, each with the columns it gives. "pd" is the header's registration.
Join joinFor(const QString &name)
{
    static const QHash<QString, Join> joins = {
        {QStringLiteral("lastRoom"), {"rl.namaruangan", "left join ruangan_m rl on rl.id = pd.objectruanganlastfk"}},
        // The class of the visit to the registration's last room (the first such visit by key).
        {QStringLiteral("visitClass"), {"kl.namakelas", R"sql(left join lateral (select v.objectkelasfk
                   from antrianpasiendiperiksa_t v
                   where v.noregistrasifk = pd.norec and v.objectruanganfk = pd.objectruanganlastfk
                   order by v.norec
                   limit 1) vk on true
left join kelas_m kl on kl.id = vk.objectkelasfk)sql"}},
        {QStringLiteral("doctor"), {"dr.namalengkap as dokterperiksa", "left join pegawai_m dr on dr.id = pd.objectdokterpemeriksafk"}},
        {QStringLiteral("patientGroup"), {"kp.kelompokpasien", "left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk"}},
        {QStringLiteral("ageAtRegistration"),
         {"date_part('year', age(pd.tglregistrasi::date, ps.tgllahir::date))::int || ' Th ' as umur", ""}},
        {QStringLiteral("tribe"), {"sk.suku", "left join suku_m sk on sk.id = ps.objectsukufk"}},
        {QStringLiteral("religion"), {"ag.agama", "left join agama_m ag on ag.id = ps.objectagamafk"}},
        {QStringLiteral("education"), {"pdk.pendidikan", "left join pendidikan_m pdk on pdk.id = ps.objectpendidikanfk"}},
        {QStringLiteral("occupation"), {"pkj.pekerjaan", "left join pekerjaan_m pkj on pkj.id = ps.objectpekerjaanfk"}},
        {QStringLiteral("maritalStatus"), {"stk.statusperkawinan", "left join statusperkawinan_m stk on stk.id = ps.objectstatusperkawinanfk"}},
        {QStringLiteral("nationality"), {"kb.name as kebangsaan", "left join kebangsaan_m kb on kb.id = ps.objectkebangsaanfk"}},
        {QStringLiteral("sex"), {"jkl.jeniskelamin", "left join jeniskelamin_m jkl on jkl.id = ps.objectjeniskelaminfk"}},
        {QStringLiteral("formDate"), {"ef.tglregistrasi as tglregistrasiform", "left join emrpasien_t ef on ef.norec = ?"}},
    };
    return joins.value(name);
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
        QStringLiteral("to_char(ps.tgllahir, ?) as tgllahir"),
        QStringLiteral("case when ps.objectjeniskelaminfk = 1 then 'L' else 'P' end as jk"),
    };
    QVariantList columnValues{header.birthDate};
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
        } else {
            // The registration number as the form or the request stored it, blanks around it removed.
            from << QStringLiteral("left join lateral (select r.* from pasiendaftar_t r where r.noregistrasi = trim(?) "
                                   "order by r.norec limit 1) pd on true");
            fromValues << request.registration;
        }
        whereValues << request.nocm;
        break;
    }

    for (const QString &name : header.joins) {
        const Join join = joinFor(name);
        columns << QString::fromUtf8(join.columns);
        if (*join.from) {
            from << QString::fromUtf8(join.from);
            if (name == QLatin1String("formDate"))
                fromValues << request.emr;
        }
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
    if (form.values.room)
        columns << QStringLiteral("ep.namaruangan") << QStringLiteral("ep.tglregistrasi");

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

} // namespace tallyhost::medical_records
