// The receipt of an order for support services a room placed for a registered patient: the patient,
// the ordering and the examining room, the doctors, one line per ordered service by its date. It
// prints in the design of the room's service slip, with the same lines of the hospital at its head.
#include "registration/deskdocuments.h"

#include "printing/reporttexts.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::registration {

namespace {

// The order's lines, the deposit product left out, with the patient's first address.
constexpr auto kOrderSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, to_char(ps.tgllahir, 'DD-MM-YYYY') as "tglKelahiran", ps.namapasien,
           pd.tglregistrasi, so.tglorder, jk.reportdisplay as jk, rt.namaruangan as ruanganperiksa,
           ro.namaruangan as ruangakhir, kp.kelompokpasien, op.objectprodukfk, pr.namaproduk, op.qtyproduk as jumlah,
           coalesce(op.hargasatuan, 0) as hargasatuan, coalesce(op.hargadiscount, 0) * op.qtyproduk as diskon,
           coalesce(op.hargasatuan * op.qtyproduk, 0) as total, kl.namakelas, op.tglpelayanan,
           coalesce(rk.namarekanan, '-') as namapenjamin, dpjp.namalengkap as dktrdpjp, alm.alamatlengkap,
           '-' as asalrujukan, '-' as namakamar, pgo.namalengkap as namadokter
    from strukorder_t so
    join orderpelayanan_t op on op.noorderfk = so.norec
    join pasiendaftar_t pd on pd.norec = so.noregistrasifk
    join pasien_m ps on ps.id = pd.nocmfk
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join ruangan_m ro on ro.id = so.objectruanganfk
    left join ruangan_m rt on rt.id = so.objectruangantujuanfk
    left join pegawai_m pgo on pgo.id = so.objectpegawaiorderfk
    left join produk_m pr on pr.id = op.objectprodukfk
    left join kelas_m kl on kl.id = pd.objectkelasfk
    left join rekanan_m rk on rk.id = pd.objectrekananfk
    join pegawai_m dpjp on dpjp.id = pd.objectpegawaifk
    {first address of ps}
    where so.noorder = ? and op.objectprodukfk <> 402611
    order by op.tglpelayanan, op.norec
)sql";

// The birth date printed as written ("-" without lines, or without a birth date), the employee in
// capitals ("-" for none), and the hospital's lines as the room slip heads them.
void receiptTexts(doc::PrintCall &call)
{
    call.setParam(u"TglLahir"_s, firstOrDash(call, u"tglKelahiran"_s));
    call.setParam(u"Petugas"_s, printing::reporttexts::printedByName(call.arg(u"idPegawai"_s)));
    slipHospitalTexts(call.report());
}

} // namespace

QList<doc::Document> orderReceipt()
{
    return {
        {.function = u"frmBuktiLayananOrder.Cetak"_s,
         .args = {"noorder", "idPegawai", "view"},
         .selectors = {deskSelector("cetak-buktilayanan-order-penunjang", "ri@lumen", "p1 to p3")},
         // The preview preselects the registration lists' printer; "Option" only refreshes the viewer.
         .window = {.name = u"frmBuktiLayananOrder"_s,
                    .printerKey = u"BuktiLayananRuangan"_s,
                    .preselectionKey = u"PasienDaftar"_s,
                    .optionRefreshesOnly = true},
         .design = u"Cr_cetakbuktilayananruangan"_s,
         .query = {withFirstAddress(QString::fromUtf8(kOrderSql)), {"noorder"}},
         .after = receiptTexts},
    };
}

} // namespace tallyhost::registration
