// The remuneration reports of the doctors' and paramedics' pay pools: the staff shares of closings,
// the components per doctor and per room, and the service lines of doctors and of paramedics.
#include "management/financedocuments.h"

#include "management/querytext.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

namespace {

using namespace doc;

// Report 1: the staff shares of enabled closings, with what they were paid for where there is a
// pay-pool detail row; cancelled registrations left out. A closing number may come with "\" between
// its parts (chr(92)), stored with "/".
const Query kClosingQuery = queryText(R"sql(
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
      and not exists (select 1 from batalregistrasi_t br where br.pasiendaftarfk = pd.norec)
      and {id apd.objectruanganfk ?ruangan} and {id ru.objectdepartemenfk ?departemen}
      and (cast(?noclosing as text) = '' or sc.noclosing = replace(cast(?noclosing as text), chr(92), '/'))
      and {id dpp.pegawaiid ?pegawai}
    order by pp.tglpelayanan, dpp.norec
)sql");

// Report 2: the components per doctor (by the doctor's id: two doctors of one name are two rows).
const Query kPerDoctorQuery = queryText(R"sql(
    select dok.namalengkap, {remunerationComponents}
    from strukdetailpagu_t sdp
    join ruangan_m ru on ru.id = sdp.ruanganfk
    join strukpagu_t spg on spg.norec = sdp.strukpagufk
    join pegawai_m dok on dok.id = sdp.dokterid
    where {window spg.periodeawal ?start ?end} and sdp.tglpelayanan > {remunerationCutoff}
      and {id dok.id ?dokter} and {executive ru.iseksekutif ?eksekutif}
    group by dok.id, dok.namalengkap
    order by dok.namalengkap, dok.id
)sql");

// Report 3: the components per room (by the room's id).
const Query kPerRoomQuery = queryText(R"sql(
    select ru.namaruangan, {remunerationComponents}
    from strukdetailpagu_t sdp
    join ruangan_m ru on ru.id = sdp.ruanganfk
    join strukpagu_t spg on spg.norec = sdp.strukpagufk
    where {window spg.periodeawal ?start ?end} and sdp.tglpelayanan > {remunerationCutoff}
      and {id ru.id ?ruangan} and {id ru.objectdepartemenfk ?departemen} and {executive ru.iseksekutif ?eksekutif}
    group by ru.id, ru.namaruangan
    order by ru.namaruangan, ru.id
)sql");

// The pay-pool detail rows of service lines of registrations discharged in the period.
constexpr auto kServiceLinesOfPeriod = R"sql(
    from strukdetailpagu_t sdp
    join pelayananpasien_t pp on pp.norec = sdp.pelayananpasienfk
    join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    join produk_m pr on pr.id = sdp.produkfk
    join pasien_m ps on ps.id = pd.nocmfk
    join ruangan_m ru on ru.id = sdp.ruanganfk
    where {window pd.tglpulang ?start ?end} and sdp.tglpelayanan > {remunerationCutoff}
      and {id ru.id ?ruangan} and {id ru.objectdepartemenfk ?departemen})sql";

// Report 4: the doctors' service lines, every component (all doctors' shares of a line in one total).
const Query kDoctorLinesQuery = queryText(uR"sql(
    select to_char(pp.tglpelayanan, 'MM-DD-YYYY') as tglpelayanan, ps.nocm, pd.noregistrasi, ps.namapasien,
           ru.namaruangan, pr.namaproduk, case when pp.isparamedis is true then 'V' else '' end as isparamedis,
           case when pp.iscito is true then 'V' else '' end as iscito, pp.hargasatuan, pp.jumlah as qty,
           sum(sdp.jenispagunilai) as total
    %1
      and {id sdp.dokterid ?dokter} and {executive ru.iseksekutif ?eksekutif}
    group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
)sql"_s.arg(QString::fromUtf8(kServiceLinesOfPeriod)));

// Report 5: the paramedics' component of the service lines.
const Query kParamedicLinesQuery = queryText(uR"sql(
    select pp.tglpelayanan, ps.nocm, pd.noregistrasi, ps.namapasien, ru.namaruangan, pr.namaproduk,
           case when pp.isparamedis is true then 'V' else '' end as isparamedis,
           case when pp.iscito is true then 'V' else '' end as iscito, pp.hargasatuan, sum(pp.jumlah) as qty,
           sum(sdp.jenispagunilai) as total
    %1
      and sdp.jenispagufk = {paramedics} and {executive ru.iseksekutif ?eksekutif}
    group by 1, 2, 3, 4, 5, 6, 7, 8, 9
)sql"_s.arg(QString::fromUtf8(kServiceLinesOfPeriod)));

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
         .query = kClosingQuery,
         .onError = silently},

        {.function = "frmLaporanRekapRemunerasi.CetakLaporan",
         .args = {"teks", "start", "end", "dokter", "eksekutif", "view"},
         .selectors = {{.text = "cetak-laporan-rekap-remunerasi", .status = "Cetak Laporan Rekap Remunerasi!!", .calls = {"p0 to p5"}}},
         .window = window("frmLaporanRekapRemunerasi", "LaporanRekapRemun"),
         .design = "crLaporanRekapRemunerasi",
         .query = kPerDoctorQuery,
         .onError = silently},

        {.function = "frmLaporanDetailRemunerasi.CetakLaporan",
         .args = {"teks", "start", "end", "departemen", "ruangan", "eksekutif", "view"},
         .selectors = {{.text = "cetak-laporan-detail-remunerasi", .status = "Cetak Laporan Detail Remunerasi!!", .calls = {"p0 to p6"}}},
         .window = window("frmLaporanDetailRemunerasi"),
         .design = "crLaporanDetailRemunerasi",
         .query = kPerRoomQuery,
         .onError = silently},

        {.function = "frmLaporanDetailRemunerasi.CetakLaporanDetailDokter",
         .args = {"teks", "start", "end", "departemen", "ruangan", "dokter", "eksekutif", "view"},
         .selectors = {{.text = "cetak-laporan-detail-remunerasi-dokter", .status = "Cetak Laporan Detail Remunerasi Dokter!!",
                        .calls = {"p0 to p7"}}},
         .window = window("frmLaporanDetailRemunerasi"),
         .design = "crLaporanDetailRemunerasiDokter",
         .query = kDoctorLinesQuery,
         .lookups = {{kDoctorQuery}},
         .params = {{"Judul", "LAPORAN DETAIL REMUNERASI DOKTER"}},
         .onError = silently},

        {.function = "frmLaporanDetailRemunerasi.CetakLaporanDetailParamedis",
         .args = {"teks", "start", "end", "departemen", "ruangan", "eksekutif", "view"},
         .selectors = {{.text = "cetak-laporan-detail-remunerasi-paramedis", .status = "Cetak Laporan Detail Remunerasi Paramedis!!",
                        .calls = {"p0 to p6"}}},
         .window = window("frmLaporanDetailRemunerasi"),
         .design = "crLaporanDetailRemunerasiDokter",
         .query = kParamedicLinesQuery,
         .params = {{"Judul", "LAPORAN DETAIL REMUNERASI PARAMEDIS"}},
         .onError = silently},
    };
}

} // namespace tallyhost::management
