// The cost breakdowns of one registration: for BPJS patients, at the guaranteed class, of the drugs
// and supplies, and the cost breakdown with its service-receipt twin. They share the breakdown steps
// (deposit, discounts, SEP line, all-totals mode) and print the billing lines the web application
// prepared in temp_billing_t.
#include "cashier/documents.h"

#include "cashier/breakdownsteps.h"
#include "printing/signatures.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace {

using namespace doc;
using namespace breakdown;

// Prescription lines (those with a prescriber) merged per service and price. A BPJS patient's
// chronic prescription is charged for seven thirtieths of its quantity: the rest is claimed apart.
constexpr auto kLinesSql = R"sql(
    select norec_pp, tglstruk, nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit,
           objectdepartemenfk, dokterpj, tglregistrasi, tglpulang, namarekanan, ruangantindakan, namaproduk,
           penulisresep, jenisproduk, dokter, sum(jumlah) as jumlah, hargajual, sum(total) as total, namakamar,
           tipepasien, totalharusdibayar, totalprekanan, totalppenjamin, totalbiayatambahan, namauser, namakelaspd
    from (select tb.norec_pp, tb.tglstruk, tb.nobilling, tb.nokwitansi, tb.noregistrasi, tb.nocm,
                 tb.namapasienjk, tb.unit, tb.objectdepartemenfk, tb.dokterpj, tb.tglregistrasi, tb.tglpulang,
                 tb.namarekanan, left(tb.ruangantindakan, 10) as ruangantindakan,
                 substring(tb.namaproduk from 5 for 255) as namaproduk, '-'::text as penulisresep,
                 '-'::text as jenisproduk, tb.dokter, tb.jumlah, tb.hargajual,
                 case when pp.iskronis = true and tb.tipepasien = 'BPJS'
                      then ((tb.jumlah * 7) / 30) * tb.hargajual
                      else tb.total end as total,
                 tb.namakamar, tb.tipepasien, tb.totalharusdibayar, tb.totalprekanan, tb.totalppenjamin,
                 tb.totalbiayatambahan, current_user::text as namauser, tb.namakelaspd
          from temp_billing_t tb
          join pelayananpasien_t pp on pp.norec = tb.norec_pp
          where tb.noregistrasi = ? and tb.tglpelayanan is not null
            and tb.namaproduk not in ('Biaya Administrasi', 'Biaya Materai')
            and tb.penulisresep is not null) line
    group by norec_pp, tglstruk, nobilling, nokwitansi, noregistrasi, nocm, namapasienjk, unit,
             objectdepartemenfk, dokterpj, tglregistrasi, tglpulang, namarekanan, ruangantindakan, namaproduk,
             penulisresep, jenisproduk, dokter, hargajual, namakamar, tipepasien, totalharusdibayar,
             totalprekanan, totalppenjamin, totalbiayatambahan, namauser, namakelaspd
)sql";

// Administration and stamp duty are not services of the breakdown. What is still to pay, what is
// paid and the charge of a chronic prescription of a BPJS patient (seven thirtieths of it; the rest
// is claimed apart) come with each line.
constexpr auto kRowsSql = R"sql(
    select tb.*,
           case when tb.totalharusdibayar = tb.totaldibayar then 0::float8
                when tb.totalharusdibayar <> tb.totaldibayar
                     then tb.totalharusdibayar::float8 + tb.totaldibayar::float8
                else tb.totalharusdibayar::float8 end as bayarkeun,
           coalesce(tb.totalharusdibayar::float8, 0) as bayar,
           coalesce(tb.totaldibayar::float8, 0) as sudahbayar,
           case when pp.iskronis = true and tb.tipepasien = 'BPJS'
                then ((tb.jumlah * 7) / 30) * tb.hargajual
                else tb.total end as totals
    from temp_billing_t tb
    join pelayananpasien_t pp on pp.norec = tb.norec_pp
    where tb.noregistrasi = ? and tb.tglpelayanan is not null
      and tb.namaproduk not in ('Biaya Administrasi', 'Biaya Materai')
    order by tb.tglpelayanan, tb.namaproduk
)sql";

// The room of a stay: the bed room of the latest admission among the visits to the registration's
// last room.
constexpr auto kBedRoomSql = R"sql(
    select coalesce(km.namakamar, '-') as kamarrawat
    from pasiendaftar_t pd
    join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
                                     and apd.objectruanganfk = pd.objectruanganlastfk
    left join kamar_m km on km.id = apd.objectkamarfk
    where pd.noregistrasi = ?
    order by apd.tglmasuk desc nulls last, apd.norec
    limit 1
)sql";

// The cost breakdown and its service-receipt twin: the same rows, steps and designs but for their
// names and the room (the twin shows the room the billing lines carry).
Document serviceBreakdown(const char *function, const char *text, const char *window, const char *design, bool bedRoom)
{
    return {.function = function,
            .args = arguments(),
            .selectors = {selector(text)},
            .window = {.name = window, .printerKey = "RincianBiayaPelayanan"},
            .design = design,
            .query = {kRowsSql, {"strNoregistrasi"}},
            .lookups = bedRoom ? QList<Lookup>{{{kBedRoomSql, {"strNoregistrasi"}}, "the registration has no visit to its last room"}}
                               : QList<Lookup>{},
            .steps = {printing::signatureFolderCleared(), sepLine(u"txtSep"_s, {u"txtSepLabel"_s, u"txtSepColon"_s}),
                      deposit(), discounts(BillDiscounts::WithTheOthers), allTotals(),
                      printing::employeeSignature(u"pickasir"_s, u"strIdPegawai"_s, u"Section13"_s, u"picKasir"_s)}};
}

} // namespace

QList<doc::Document> breakdownDocuments()
{
    return {
        // strNoStruk and strNoKwitansi change nothing here.
        {.function = "frmCRCetakRincianBiayaBPJS.CetakRincianBiaya",
         .args = arguments(),
         .selectors = {selector("xxx")},
         .window = {.name = "frmCRCetakRincianBiayaBPJS", .printerKey = "RincianBiayaPelayanan"},
         .design = "crRincianBiayaPelayananBPJS",
         .query = billingLines(),
         .steps = {deposit(), discounts()}},

        {.function = "frmCRCetakRincianBiaya_kelasdijamin.CetakRincianBiaya",
         .args = arguments(),
         .selectors = {selector("cetak-RincianBiaya-kelas-dijamin")},
         .window = {.name = "frmCRCetakRincianBiaya_kelasdijamin", .printerKey = "RincianBiayaPelayanan"},
         .design = "crRincianBiayaPelayanan_kelasdijamin",
         .query = billingLines(AdministrationLines::LeftOut),
         .steps = {sepLine(u"txtSep"_s, {u"txtSepLabel"_s, u"txtSepColon"_s}), deposit(), discounts()}},

        // The preview's printer box starts on the cost breakdowns' printer; a direct print goes to the
        // drugs' own.
        {.function = "frmCRCetakRincianBiayaObat.CetakRincianBiayaObat",
         .args = arguments(),
         .selectors = {selector("cetak-RincianBiayaObatAlkes")},
         .window = {.name = "frmCRCetakRincianBiayaObat", .printerKey = "RincianObatAlkes", .preselectionKey = "RincianBiayaPelayanan"},
         .design = "crRincianBiayaObat",
         .query = {kLinesSql, {"strNoregistrasi"}},
         .steps = {sepLine(u"txtSep"_s, {u"txtSepLabel"_s, u"txtSepColon"_s}), deposit(), discounts(), allTotals()}},

        serviceBreakdown("frmCRCetakRincianBiaya.CetakRincianBiaya", "cetak-RincianBiaya", "frmCRCetakRincianBiaya",
                         "crRincianBiayaPelayanan", true),
        serviceBreakdown("frmCRCetakRincianBiayaKwitansiLayanan.CetakRincianBiaya", "cetak-RincianBiaya-Kwitansi-layanan",
                         "frmCRCetakRincianBiayaKwitansiLayanan", "crRincianBiayaPelayananKwitansiLayanan", false),
    };
}

} // namespace tallyhost::cashier
