// The recaps of one registration: the cost recap, the billing recap, the recap cost breakdown and the
// inpatient cost breakdown. Each prints the registration's billed lines without the administration and
// stamp-duty charges, with the database user who prints.
#include "cashier/documents.h"

#include "cashier/breakdownsteps.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace {

using namespace doc;
using namespace breakdown;

// The registration's billed lines without the administration and stamp-duty charges, each with the
// database user who prints (namauser), as the common table "lines" in front of the rest of a query;
// the registration number is its one bound value.
constexpr auto kChargedLinesSql = R"sql(
with lines as (
    select tb.*, current_user::text as namauser
    from temp_billing_t tb
    where tb.noregistrasi = ?
      and tb.tglpelayanan is not null
      and tb.namaproduk not in ('Biaya Administrasi', 'Biaya Materai')
), )sql";

// The lines of the condensed breakdown. Inpatient and theatre services (departments 16 and 25) give a
// line per product, the other departments a line each, and the drugs and supplies one line, a chronic
// item of a BPJS patient counted for seven days of a month. Equal lines count once. A drug or supply
// counts in the pharmacy line only, never in its room's department as well: counted in both it would
// bill the patient twice in the grand total. A line names its room by name, and a name may belong to
// rooms of several departments (a clinic of one name in two wings): the line is placed in one of them,
// the room of its own department where there is one, else the first room of the name with a
// department, so it counts once.
constexpr auto kRecapLinesSql = R"sql(
placed as (
    select distinct l.tglstruk, l.nobilling, l.nokwitansi, l.noregistrasi, l.nocm, l.namapasienjk, l.unit,
           l.objectdepartemenfk, l.namakelas, l.dokterpj, l.tglregistrasi, l.tglpulang, l.namarekanan,
           l.tglpelayanan, l.ruangantindakan, l.namaproduk, l.penulisresep, l.jenisproduk, l.jumlah, l.hargajual,
           l.diskon, l.total, l.namakamar, l.tipepasien, l.totalharusdibayar, l.totalprekanan, l.totalppenjamin,
           l.totalbiayatambahan, l.namakelaspd, l.nama_kelasasal, l.hargajual_kelasasal, l.total_kelasasal,
           dp.namadepartemen, dp.id as departemen, l.namauser
    from lines l
    left join lateral (
        select d.id, d.namadepartemen
        from ruangan_m ru
        join departemen_m d on d.id = ru.objectdepartemenfk
        where ru.namaruangan = l.ruangantindakan
        order by d.id is distinct from l.objectdepartemenfk, ru.id
        limit 1) dp on true
    where not (l.jenisprodukmaster is not distinct from 'Jenis Barang Farmasi'
               and exists (select 1 from pelayananpasien_t pp where pp.norec = l.norec_pp))
), pharmacy as (
    select distinct l.tglstruk, l.nobilling, l.nokwitansi, l.noregistrasi, l.nocm, l.namapasienjk, l.unit,
           l.objectdepartemenfk, l.namakelas, l.dokterpj, l.tglregistrasi, l.tglpulang, l.namarekanan,
           l.tglpelayanan, l.ruangantindakan, l.namaproduk, l.penulisresep, l.jenisproduk, l.jumlah, l.hargajual,
           l.diskon,
           case when pp.iskronis and l.tipepasien = 'BPJS' then l.jumlah * 7 / 30 * l.hargajual
                else l.total end as total,
           l.namakamar, l.tipepasien, l.totalharusdibayar, l.totalprekanan, l.totalppenjamin,
           l.totalbiayatambahan, l.namakelaspd, l.nama_kelasasal, l.hargajual_kelasasal, l.total_kelasasal,
           pp.iskronis, l.namauser
    from lines l
    join pelayananpasien_t pp on pp.norec = l.norec_pp
    where l.jenisprodukmaster = 'Jenis Barang Farmasi'
)
select '-'::text as norec_pp, x.*
from (
    select nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, namadepartemen, dokterpj,
           tglregistrasi, tglpulang, namarekanan, namakelaspd, namaproduk, '-'::text as penulisresep,
           '-'::text as jenisproduk, sum(jumlah) as jumlah, sum(total) as total, '-'::text as namakamar,
           tipepasien, namauser, 'RAWAT INAP'::text as "GROUPING"
    from placed
    where departemen in (16, 25)
    group by nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, namadepartemen, dokterpj,
             tglregistrasi, tglpulang, namarekanan, namakelaspd, tipepasien, namauser, namaproduk
    union all
    select nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, namadepartemen, dokterpj,
           tglregistrasi, tglpulang, namarekanan, namakelaspd, namadepartemen, '-'::text, '-'::text,
           sum(jumlah), sum(total), '-'::text, tipepasien, namauser, 'RAWAT JALAN'::text
    from placed
    where departemen not in (16, 25)
    group by nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, namadepartemen, dokterpj,
             tglregistrasi, tglpulang, namarekanan, namakelaspd, tipepasien, namauser
    union all
    select nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, 'Instalasi Farmasi'::text, dokterpj,
           tglregistrasi, tglpulang, namarekanan, namakelaspd, 'Pemakaian Obat & Alkes'::text, '-'::text,
           '-'::text, 0::numeric, sum(total), '-'::text, tipepasien, namauser, 'FARMASI'::text
    from pharmacy
    group by nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, dokterpj, tglregistrasi, tglpulang,
             namarekanan, tipepasien, namauser, namakelaspd
) x
)sql";

// The patient's age at registration and the first address by its key.
constexpr auto kPatientSql = R"sql(
select extract(year from a.umur)::int || ' Thn ' || extract(month from a.umur)::int || ' Bln '
           || extract(day from a.umur)::int || ' Hr' as umur,
       coalesce(al.alamatlengkap, '') as alamat
from pasiendaftar_t pd
join pasien_m ps on ps.id = pd.nocmfk
cross join lateral (select age(pd.tglregistrasi, ps.tgllahir) as umur) a
left join lateral (select alamatlengkap from alamat_m where nocmfk = ps.id order by id limit 1) al on true
where pd.noregistrasi = ?
order by pd.norec
)sql";

// The inpatient breakdown's lines: services summed per product; the drugs and supplies written on
// prescriptions summed into one line per room (the first ten characters of its name). Every line is
// numbered in the order the database gives them.
constexpr auto kInpatientLinesSql = R"sql(
grouped as (
    select '-'::text as norec_pp, tglstruk, nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit,
           objectdepartemenfk, dokterpj, tglregistrasi, tglpulang, namarekanan, ruangantindakan, namakelaspd,
           namaproduk, '-'::text as penulisresep, '-'::text as jenisproduk, sum(jumlah) as jumlah,
           sum(total) as total, namakamar, tipepasien, totalharusdibayar, totalprekanan, totalppenjamin,
           totalbiayatambahan, namauser
    from lines
    where penulisresep is null
    group by tglstruk, nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, objectdepartemenfk,
             dokterpj, tglregistrasi, tglpulang, namarekanan, ruangantindakan, namakelaspd, namakamar,
             tipepasien, totalharusdibayar, totalprekanan, totalppenjamin, totalbiayatambahan, namauser,
             namaproduk
    union all
    select '-'::text, tglstruk, nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit,
           objectdepartemenfk, dokterpj, tglregistrasi, tglpulang, namarekanan, ruangan, namakelaspd,
           'Pemakaian Obat & Alkes'::text, '-'::text, '-'::text, 0::numeric, sum(total), namakamar, tipepasien,
           totalharusdibayar, totalprekanan, totalppenjamin, totalbiayatambahan, namauser
    from (select l.*, left(l.ruangantindakan, 10) as ruangan from lines l where l.penulisresep is not null) r
    group by tglstruk, nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit, objectdepartemenfk,
             dokterpj, tglregistrasi, tglpulang, namarekanan, ruangan, namakelaspd, namakamar, tipepasien,
             totalharusdibayar, totalprekanan, totalppenjamin, totalbiayatambahan, namauser
)
select g.norec_pp, g.tglstruk, g.nobilling, g.nokwitansi, g.noregistrasi, g.nocm, g.namapasienjk, g.unit,
       g.objectdepartemenfk, g.dokterpj, g.tglregistrasi, g.tglpulang, g.namarekanan, g.ruangantindakan,
       g.namakelaspd, g.namaproduk, g.penulisresep, g.jenisproduk, g.jumlah, g.total, g.namakamar,
       g.tipepasien, g.totalharusdibayar, g.totalprekanan, g.totalppenjamin, g.totalbiayatambahan, g.namauser,
       row_number() over (order by g.norec_pp) as nomor
from grouped g
order by nomor
)sql";

// The guarantors' shares of the registration's bills in force.
constexpr auto kReceivablesSql = R"sql(
select 'Piutang'::text as jenis, sp.nostruk, rk.namarekanan, sp.tglstruk, sppd.totalppenjamin
from pasiendaftar_t pd
join strukpelayanan_t sp on sp.noregistrasifk = pd.norec and sp.statusenabled is null
join strukpelayananpenjamindetail_t sppd on sppd.nostrukfk = sp.norec
join rekanan_m rk on rk.id = sppd.kdrekananpenjamin
where pd.noregistrasi = ?
)sql";

QString withChargedLines(const char *rest)
{
    return QString::fromUtf8(kChargedLinesSql) + QString::fromUtf8(rest);
}

} // namespace

QList<doc::Document> recapDocuments()
{
    static const QString recapLines = withChargedLines(kRecapLinesSql);
    static const QString inpatientLines = withChargedLines(kInpatientLinesSql);
    return {
        // strNoStruk and strNoKwitansi are not used. Without an insurance row the SEP line stays as the
        // design has it.
        {.function = "frmCRCetakRekapBiaya.CetakRincianBiaya",
         .args = arguments(),
         .selectors = {selector("cetak-RekapBiaya")},
         .window = {.name = "frmCRCetakRekapBiaya", .printerKey = "RincianBiayaPelayanan"},
         .design = "crRekapBiayaPelayanan",
         .query = billingLines(),
         .steps = {sepLine(u"TextSEP"_s, {u"TextSEPCaption"_s, u"TextSEPColon"_s}, WithoutInsurance::KeepAsDesigned),
                   deposit(), discounts()}},

        // The cost recap under the hospital's own header; the SEP line only where the insurance row says so.
        {.function = "frmCRCetakRekapBilling.CetakRincianBiaya",
         .args = arguments(),
         .selectors = {selector("cetak-RekapBiayaPelayanan")},
         .window = {.name = "frmCRCetakRekapBilling", .printerKey = "RincianBiayaPelayanan"},
         .design = "crRekapBilling",
         .query = billingLines(),
         .steps = {sepLine(u"TextSEP"_s, {u"TextSEPCaption"_s, u"TextSEPColon"_s}), deposit(), discounts()}},

        // strIdPegawai is printed as it arrives.
        {.function = "frmCRCetakRekapRincianBiaya.Cetak",
         .args = arguments(),
         .selectors = {selector("cetak-RekapRincianBiaya")},
         .window = {.name = "frmCRCetakRekapRincianBiaya", .printerKey = "RincianBiayaRekap", .preselectionKey = "RincianBiayaPelayanan"},
         .design = "crRekapBiaya",
         .query = {recapLines, {"strNoregistrasi"}},
         .lookups = {{{kPatientSql, {"strNoregistrasi"}}}}},

        // The guarantors' receivables have a subreport of their own, left out when there are none.
        {.function = "frmCRCetakRincianBiayaRanap.CetakRincianBiayaRanap",
         .args = arguments(),
         .selectors = {selector("cetak-RincianBiayaRanap")},
         .window = {.name = "frmCRCetakRincianBiayaRanap", .printerKey = "RincianBiayaRekap", .preselectionKey = "RincianBiayaPelayanan"},
         .design = "crRincianBiayaRanap",
         .query = {inpatientLines, {"strNoregistrasi"}},
         .subreports = {{"Subreport1", {kReceivablesSql, {"strNoregistrasi"}}, true}},
         .steps = {sepLine(u"TextSEP"_s, {u"TextSEPCaption"_s, u"TextSEPColon"_s}), deposit(), discounts(), allTotals()}},
    };
}

} // namespace tallyhost::cashier
