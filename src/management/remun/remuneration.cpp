// The remuneration reports of the doctors' and paramedics' pay pools: the staff shares of closings,
// the components per doctor and per room, and the service lines of doctors and of paramedics.
#include "management/remun/documents.h"

#include "management/financeconditions.h"
#include "management/querytext.h"
#include "printing/periodreport.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

namespace {

using namespace doc;

using namespace printing::periodreport::builder;
using conditions::finance;
using printing::periodreport::prepare;

// The period every remuneration report over one prints, as it arrived.
Prepared report(Statement data, const Args &a)
{
    Prepared p{std::move(data), {}};
    p.parameters.insert(u"Period"_s, fill(a, period::kAsReceived));
    return p;
}

Statement roomAndDepartment(const Args &a, const char *room, const char *department)
{
    Statement s = equalsIfGiven(QString::fromUtf8(room), arg(a, u"ruangan"_s), u"room"_s);
    s.append(equalsIfGiven(QString::fromUtf8(department), arg(a, u"departemen"_s), u"department"_s));
    return s;
}

Statement executive(const Args &a)
{
    return conditions::executiveIfGiven(u"ru.iseksekutif"_s, arg(a, u"eksekutif"_s));
}

// Report 1: the staff shares of enabled closings, with what they were paid for where there is a
// pay-pool detail row; cancelled registrations left out.
constexpr auto kClosingSql = R"sql(
    select coalesce(to_char(pp.tglpelayanan, 'DD-MM-YYYY'), to_char(sc.tglclosing, 'DD-MM-YYYY')) as tglpelayanan,
           coalesce(ps.nocm, '-') as nocm, coalesce(pd.noregistrasi, '-') as noregistrasi,
           coalesce(ps.namapasien, '-') as namapasien, sdp.produkfk, pp.jumlah,
           coalesce(pr.namaproduk, dpp.jenis) as namaproduk,
           case when pp.isparamedis is true then 'v' else '-' end as paramedis,
           case when pp.iscito is true then 'v' else '-' end as cito,
           case when pp.hargasatuan is null then 0 else pp.hargasatuan * pp.jumlah end as hargasatuan,
           apd.objectruanganfk, ru.namaruangan, ru.objectdepartemenfk, dep.namadepartemen,
           dpp.jenispaginilaitotal as jenispagunilai, sdp.dokterid, dok.namalengkap as dokter,
           cast(null as text) as norec_batal, dpp.jpid, pp.norec as norec_pp, dpp.djpid, djp.detailjenispagu
    from detailpegawaipagu_t dpp
    join strukclosing_t sc on sc.norec = dpp.strukclosingfk
    left join strukdetailpagu_t sdp on sdp.norec = dpp.norec_sdp
    left join pelayananpasien_t pp on pp.norec = sdp.pelayananpasienfk
    left join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    left join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    left join produk_m pr on pr.id = sdp.produkfk
    left join pasien_m ps on ps.id = pd.nocmfk
    left join pegawai_m dok on dok.id = sdp.dokterid
    left join ruangan_m ru on ru.id = apd.objectruanganfk
    left join departemen_m dep on dep.id = ru.objectdepartemenfk
    left join detailjenispagu_t djp on djp.id = dpp.djpid
    where sc.statusenabled is true
      and not exists (select 1 from batalregistrasi_t br where br.pasiendaftarfk = pd.norec))sql";

Prepared closings(const Args &a)
{
    // A closing number may come with "\" between its parts; closings are numbered with "/".
    const QString closing = arg(a, u"noclosing"_s).replace(u'\\', u'/');
    Statement s = finance(kClosingSql);
    s.append(roomAndDepartment(a, "apd.objectruanganfk", "ru.objectdepartemenfk"))
        .append(conditions::textIfGiven(u"sc.noclosing"_s, closing))
        .append(equalsIfGiven(u"dpp.pegawaiid"_s, arg(a, u"pegawai"_s), u"staff"_s))
        .append(u"\n    order by pp.tglpelayanan, dpp.norec"_s);
    return {s, {}};
}

// Reports 2 and 3: the components of the pay pools of the period per doctor or per room, by its id
// (two of one name are two rows).
constexpr auto kPoolRowsSql = R"sql(
    from strukdetailpagu_t sdp
    join ruangan_m ru on ru.id = sdp.ruanganfk
    join strukpagu_t spg on spg.norec = sdp.strukpagufk
    %1
    where sdp.tglpelayanan > {remunerationCutoff})sql";

Statement poolRows(const Args &a, const char *select, const char *join)
{
    Statement s = finance((QString::fromUtf8(select) + QString::fromUtf8(kPoolRowsSql).arg(QString::fromUtf8(join))).toUtf8().constData());
    s.append(conditions::window(u"spg.periodeawal"_s, arg(a, u"dateFrom"_s), arg(a, u"dateTo"_s)));
    return s;
}

Prepared perDoctor(const Args &a)
{
    Statement s = poolRows(a, "select dok.namalengkap, {remunerationComponents}", "join pegawai_m dok on dok.id = sdp.dokterid");
    s.append(equalsIfGiven(u"dok.id"_s, arg(a, u"dokter"_s), u"doctor"_s))
        .append(executive(a))
        .append(u"\n    group by dok.id, dok.namalengkap\n    order by dok.namalengkap, dok.id"_s);
    return report(s, a);
}

Prepared perRoom(const Args &a)
{
    Statement s = poolRows(a, "select ru.namaruangan, {remunerationComponents}", "");
    s.append(roomAndDepartment(a, "ru.id", "ru.objectdepartemenfk"))
        .append(executive(a))
        .append(u"\n    group by ru.id, ru.namaruangan\n    order by ru.namaruangan, ru.id"_s);
    return report(s, a);
}

// Reports 4 and 5: the pay-pool rows of service lines of registrations discharged in the period.
constexpr auto kServiceLinesSql = R"sql(
    from strukdetailpagu_t sdp
    join pelayananpasien_t pp on pp.norec = sdp.pelayananpasienfk
    join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    join produk_m pr on pr.id = sdp.produkfk
    join pasien_m ps on ps.id = pd.nocmfk
    join ruangan_m ru on ru.id = sdp.ruanganfk
    where sdp.tglpelayanan > {remunerationCutoff})sql";

Statement serviceLines(const Args &a, const char *select)
{
    Statement s = finance((QString::fromUtf8(select) + QString::fromUtf8(kServiceLinesSql)).toUtf8().constData());
    s.append(conditions::window(u"pd.tglpulang"_s, arg(a, u"dateFrom"_s), arg(a, u"dateTo"_s)))
        .append(roomAndDepartment(a, "ru.id", "ru.objectdepartemenfk"));
    return s;
}

// The doctors' service lines, every component (all doctors' shares of a line in one total).
Prepared doctorLines(const Args &a)
{
    Statement s = serviceLines(a, R"sql(
    select to_char(pp.tglpelayanan, 'MM-DD-YYYY') as tglpelayanan, ps.nocm, pd.noregistrasi, ps.namapasien,
           ru.namaruangan, pr.namaproduk, case when pp.isparamedis is true then 'V' else '' end as isparamedis,
           case when pp.iscito is true then 'V' else '' end as iscito, pp.hargasatuan, pp.jumlah as qty,
           sum(sdp.jenispagunilai) as total)sql");
    s.append(equalsIfGiven(u"sdp.dokterid"_s, arg(a, u"dokter"_s), u"doctor"_s))
        .append(executive(a))
        .append(u"\n    group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"_s);
    return report(s, a);
}

// The paramedics' component of the service lines.
Prepared paramedicLines(const Args &a)
{
    Statement s = serviceLines(a, R"sql(
    select pp.tglpelayanan, ps.nocm, pd.noregistrasi, ps.namapasien, ru.namaruangan, pr.namaproduk,
           case when pp.isparamedis is true then 'V' else '' end as isparamedis,
           case when pp.iscito is true then 'V' else '' end as iscito, pp.hargasatuan, sum(pp.jumlah) as qty,
           sum(sdp.jenispagunilai) as total)sql");
    s.append(finance(" and sdp.jenispagufk = {paramedics}"))
        .append(executive(a))
        .append(u"\n    group by 1, 2, 3, 4, 5, 6, 7, 8, 9"_s);
    return report(s, a);
}

// The doctor a report of one doctor names; compared as text so that no key can fail the look-up.
const Query kDoctorQuery = queryText(R"sql(
    select namalengkap as namadokter from pegawai_m where cast(id as text) = trim(cast(?dokter as text))
)sql");

printing::WindowSpec window(const char *name, const char *printerKey = "Billing")
{
    return {.name = QString::fromUtf8(name), .printerKey = QString::fromUtf8(printerKey), .preselectionKey = u"Billing"_s};
}

} // namespace

QList<Document> remunerationDocuments()
{
    // The remuneration reports skip what fails and show nothing; the reply still says why.
    const auto silently = OnError::EndSilently;
    return {
        {.function = "frmLaporanRemunerasi.CetakLaporan",
         .args = {"ruangan", "departemen", "noclosing", "pegawai", "view"},
         .selectors = {{.text = "cetak-laporan-remunerasi", .status = "Cetak Laporan Remunerasi!!", .calls = {"p1 to p5"}}},
         .window = window("frmLaporanRemunerasi"),
         .design = "crLaporanRemunerasi",
         .onError = silently,
         .before = prepare(closings)},

        {.function = "frmLaporanRekapRemunerasi.CetakLaporan",
         .args = {"teks", "dateFrom", "dateTo", "dokter", "eksekutif", "view"},
         .selectors = {{.text = "cetak-laporan-rekap-remunerasi", .status = "Cetak Laporan Rekap Remunerasi!!", .calls = {"p0 to p5"}}},
         .window = window("frmLaporanRekapRemunerasi", "LaporanRekapRemun"),
         .design = "crLaporanRekapRemunerasi",
         .onError = silently,
         .before = prepare(perDoctor)},

        {.function = "frmLaporanDetailRemunerasi.CetakLaporan",
         .args = {"teks", "dateFrom", "dateTo", "departemen", "ruangan", "eksekutif", "view"},
         .selectors = {{.text = "cetak-laporan-detail-remunerasi", .status = "Cetak Laporan Detail Remunerasi!!", .calls = {"p0 to p6"}}},
         .window = window("frmLaporanDetailRemunerasi"),
         .design = "crLaporanDetailRemunerasi",
         .onError = silently,
         .before = prepare(perRoom)},

        {.function = "frmLaporanDetailRemunerasi.CetakLaporanDetailDokter",
         .args = {"teks", "dateFrom", "dateTo", "departemen", "ruangan", "dokter", "eksekutif", "view"},
         .selectors = {{.text = "cetak-laporan-detail-remunerasi-dokter", .status = "Cetak Laporan Detail Remunerasi Dokter!!",
                        .calls = {"p0 to p7"}}},
         .window = window("frmLaporanDetailRemunerasi"),
         .design = "crLaporanDetailRemunerasiDokter",
         .lookups = {{kDoctorQuery}},
         .params = {{"Judul", "LAPORAN DETAIL REMUNERASI DOKTER"}},
         .onError = silently,
         .before = prepare(doctorLines)},

        {.function = "frmLaporanDetailRemunerasi.CetakLaporanDetailParamedis",
         .args = {"teks", "dateFrom", "dateTo", "departemen", "ruangan", "eksekutif", "view"},
         .selectors = {{.text = "cetak-laporan-detail-remunerasi-paramedis", .status = "Cetak Laporan Detail Remunerasi Paramedis!!",
                        .calls = {"p0 to p6"}}},
         .window = window("frmLaporanDetailRemunerasi"),
         .design = "crLaporanDetailRemunerasiDokter",
         .params = {{"Judul", "LAPORAN DETAIL REMUNERASI PARAMEDIS"}},
         .onError = silently,
         .before = prepare(paramedicLines)},
    };
}

} // namespace tallyhost::management
