// The remuneration reports of the doctors' and paramedics' pay pools: the staff shares of closings,
// the components per doctor and per room, and the service lines of doctors and of paramedics.
#include "management/remun/documents.h"

#include "management/financeconditions.h"
#include "management/querytext.h"
#include "printing/periodreport.h"
#include "printing/reportfilters.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

namespace {

using namespace doc;
using conditions::finance;
namespace filters = printing::reportfilters;
namespace periodreport = printing::periodreport;

// The period every remuneration report over one prints, as it arrived.
QList<Param> periodText()
{
    return {{"Period", periodreport::text(printing::reporttexts::period::kAsReceived)}};
}

QList<Clause> roomAndDepartment(const char *room, const char *department)
{
    return {filters::equalsIfGiven(QString::fromUtf8(room), u"ruangan"_s, u"room"_s),
            filters::equalsIfGiven(QString::fromUtf8(department), u"departemen"_s, u"department"_s)};
}

Clause executive()
{
    return conditions::executiveIfGiven(u"ru.iseksekutif"_s, u"eksekutif"_s);
}

Query withFilters(const QString &sql, QList<Clause> filters)
{
    return {.sql = sql, .places = {{"filters", std::move(filters)}}};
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

// A closing number may come with "\" between its parts; closings are numbered with "/".
Clause closingNumber()
{
    return Clause::ifGiven(u"noclosing"_s, u" and sc.noclosing = ?"_s,
                           {Bind::made({u"noclosing"_s}, [](const PrintCall &c) -> QVariantList {
                               return {c.arg(u"noclosing"_s).replace(u'\\', u'/')};
                           })});
}

Query closings()
{
    return withFilters(finance(kClosingSql) + u"{filters}\n    order by pp.tglpelayanan, dpp.norec"_s,
                       roomAndDepartment("apd.objectruanganfk", "ru.objectdepartemenfk")
                           + QList<Clause>{closingNumber(), filters::equalsIfGiven(u"dpp.pegawaiid"_s, u"pegawai"_s, u"staff"_s)});
}

// Reports 2 and 3: the components of the pay pools of the period per doctor or per room, by its id
// (two of one name are two rows).
constexpr auto kPoolRowsSql = R"sql(
    from strukdetailpagu_t sdp
    join ruangan_m ru on ru.id = sdp.ruanganfk
    join strukpagu_t spg on spg.norec = sdp.strukpagufk
    %1
    where sdp.tglpelayanan > {remunerationCutoff})sql";

// The pool rows' text, its filters after the period, and the tail of grouping and order.
Query poolRows(const char *select, const char *join, QList<Clause> filters, const QString &tail)
{
    const QString sql = finance((QString::fromUtf8(select) + QString::fromUtf8(kPoolRowsSql).arg(QString::fromUtf8(join))).toUtf8().constData());
    return withFilters(sql + u"{filters}"_s + tail, QList<Clause>{conditions::window(u"spg.periodeawal"_s)} + filters);
}

Query perDoctor()
{
    return poolRows("select dok.namalengkap, {remunerationComponents}", "join pegawai_m dok on dok.id = sdp.dokterid",
                    {filters::equalsIfGiven(u"dok.id"_s, u"dokter"_s, u"doctor"_s), executive()},
                    u"\n    group by dok.id, dok.namalengkap\n    order by dok.namalengkap, dok.id"_s);
}

Query perRoom()
{
    return poolRows("select ru.namaruangan, {remunerationComponents}", "",
                    roomAndDepartment("ru.id", "ru.objectdepartemenfk") + QList<Clause>{executive()},
                    u"\n    group by ru.id, ru.namaruangan\n    order by ru.namaruangan, ru.id"_s);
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

Query serviceLines(const char *select, QList<Clause> filters, const QString &tail)
{
    const QString sql = finance((QString::fromUtf8(select) + QString::fromUtf8(kServiceLinesSql)).toUtf8().constData());
    return withFilters(sql + u"{filters}"_s + tail, QList<Clause>{conditions::window(u"pd.tglpulang"_s)}
                                                        + roomAndDepartment("ru.id", "ru.objectdepartemenfk") + filters);
}

// The doctors' service lines, every component (all doctors' shares of a line in one total).
Query doctorLines()
{
    return serviceLines(R"sql(
    select to_char(pp.tglpelayanan, 'MM-DD-YYYY') as tglpelayanan, ps.nocm, pd.noregistrasi, ps.namapasien,
           ru.namaruangan, pr.namaproduk, case when pp.isparamedis is true then 'V' else '' end as isparamedis,
           case when pp.iscito is true then 'V' else '' end as iscito, pp.hargasatuan, pp.jumlah as qty,
           sum(sdp.jenispagunilai) as total)sql",
                        {filters::equalsIfGiven(u"sdp.dokterid"_s, u"dokter"_s, u"doctor"_s), executive()},
                        u"\n    group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"_s);
}

// The paramedics' component of the service lines.
Query paramedicLines()
{
    return serviceLines(R"sql(
    select pp.tglpelayanan, ps.nocm, pd.noregistrasi, ps.namapasien, ru.namaruangan, pr.namaproduk,
           case when pp.isparamedis is true then 'V' else '' end as isparamedis,
           case when pp.iscito is true then 'V' else '' end as iscito, pp.hargasatuan, sum(pp.jumlah) as qty,
           sum(sdp.jenispagunilai) as total)sql",
                        {finance(" and sdp.jenispagufk = {paramedics}"), executive()}, u"\n    group by 1, 2, 3, 4, 5, 6, 7, 8, 9"_s);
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
         .query = closings(),
         .onError = silently},

        {.function = "frmLaporanRekapRemunerasi.CetakLaporan",
         .args = {"teks", "dateFrom", "dateTo", "dokter", "eksekutif", "view"},
         .selectors = {{.text = "cetak-laporan-rekap-remunerasi", .status = "Cetak Laporan Rekap Remunerasi!!", .calls = {"p0 to p5"}}},
         .window = window("frmLaporanRekapRemunerasi", "LaporanRekapRemun"),
         .design = "crLaporanRekapRemunerasi",
         .query = perDoctor(),
         .params = periodText(),
         .onError = silently},

        {.function = "frmLaporanDetailRemunerasi.CetakLaporan",
         .args = {"teks", "dateFrom", "dateTo", "departemen", "ruangan", "eksekutif", "view"},
         .selectors = {{.text = "cetak-laporan-detail-remunerasi", .status = "Cetak Laporan Detail Remunerasi!!", .calls = {"p0 to p6"}}},
         .window = window("frmLaporanDetailRemunerasi"),
         .design = "crLaporanDetailRemunerasi",
         .query = perRoom(),
         .params = periodText(),
         .onError = silently},

        {.function = "frmLaporanDetailRemunerasi.CetakLaporanDetailDokter",
         .args = {"teks", "dateFrom", "dateTo", "departemen", "ruangan", "dokter", "eksekutif", "view"},
         .selectors = {{.text = "cetak-laporan-detail-remunerasi-dokter", .status = "Cetak Laporan Detail Remunerasi Dokter!!",
                        .calls = {"p0 to p7"}}},
         .window = window("frmLaporanDetailRemunerasi"),
         .design = "crLaporanDetailRemunerasiDokter",
         .query = doctorLines(),
         .lookups = {{kDoctorQuery}},
         .params = periodText() + QList<Param>{{"Judul", "LAPORAN DETAIL REMUNERASI DOKTER"}},
         .onError = silently},

        {.function = "frmLaporanDetailRemunerasi.CetakLaporanDetailParamedis",
         .args = {"teks", "dateFrom", "dateTo", "departemen", "ruangan", "eksekutif", "view"},
         .selectors = {{.text = "cetak-laporan-detail-remunerasi-paramedis", .status = "Cetak Laporan Detail Remunerasi Paramedis!!",
                        .calls = {"p0 to p6"}}},
         .window = window("frmLaporanDetailRemunerasi"),
         .design = "crLaporanDetailRemunerasiDokter",
         .query = paramedicLines(),
         .params = periodText() + QList<Param>{{"Judul", "LAPORAN DETAIL REMUNERASI PARAMEDIS"}},
         .onError = silently},
    };
}

} // namespace tallyhost::management
