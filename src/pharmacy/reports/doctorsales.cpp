// The drugs dispensed on prescriptions in a period, per prescribing doctor, with the patient's name,
// group, mother's name and address.
#include "pharmacy/reports/documents.h"
#include "pharmacy/reports/salesrowsets.h"

#include "core/mdterbilang.h"
#include "printing/documenttexts.h"
#include "printing/periodreport.h"
#include "printing/reportfilters.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy::reports {

namespace {

// The patient's first address by key, so a second address row doubles no line and a patient
// without one keeps his lines. No payment is read: the report shows none.
constexpr auto kDoctorSalesSql = R"sql(
    select pg.namalengkap, ru2.namaruangan, sr.tglresep, sr.noresep, pr.id as idproduk, pr.namaproduk, pp.jumlah,
           pp.hargajual, pp.jumlah * pp.hargajual as subtotal, '-' as kodefarmatologi, ps.namapasien, ps.tgllahir,
           kp.kelompokpasien, ps.namaibu, al.alamatlengkap, pp.jumlah * pp.hargadiscount as diskontotal
    from strukresep_t sr
    left join pelayananpasien_t pp on pp.strukresepfk = sr.norec
    left join produk_m pr on pr.id = pp.produkfk
    join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    join pasien_m ps on ps.id = pd.nocmfk
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id order by a.id limit 1) al on true
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    join pegawai_m pg on pg.id = sr.penulisresepfk
    join ruangan_m ru on ru.id = sr.ruanganfk
    join ruangan_m ru2 on ru2.id = apd.objectruanganfk
    join departemen_m dp on dp.id = ru2.objectdepartemenfk
    join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    where sr.tglresep >= cast(? as timestamp) and sr.tglresep < cast(? as timestamp){filters}
     order by pg.namalengkap, sr.tglresep, sr.noresep, pp.rke, pp.norec)sql";

doc::Query doctorSales()
{
    namespace filters = printing::reportfilters;
    return {.sql = QString::fromUtf8(kDoctorSalesSql),
            .binds = {printing::periodreport::period(u"tglAwal"_s, u"tglAkhir"_s)},
            .places = {{"filters",
                        {filters::equalsIfGiven(u"sr.penulisresepfk"_s, u"idPegawai"_s, u"doctor"_s),
                         filters::equalsIfGiven(u"ru.id"_s, u"idRuangan"_s, u"room"_s),
                         filters::equalsIfGiven(u"kp.id"_s, u"idKelompokPasien"_s, u"patient group"_s)}}}};
}

// The first row's patient's age in calendar years as of today, the database's date as every age
// counted to today; "-" without rows or birth date.
doc::Value firstPatientsAge()
{
    return doc::Value([](const doc::PrintCall &call) -> QVariant {
        const QVariant born = call.first(u"tgllahir"_s);
        if (born.isNull())
            return u"-"_s;
        return mdTerbilang::HitungUmurTahun(born.toDate(), printing::texts::databaseToday());
    });
}

} // namespace

doc::Document doctorSalesDocument()
{
    return {.function = "frmCRPenjualanObatPerDokter.CetakPenjualanObatPerDokter",
            .args = {"petugas", "tglAwal", "tglAkhir", "idRuangan", "idKelompokPasien", "idPegawai", "view"},
            .selectors = {{.text = "cetak-PenjualanObatPerDokter", .status = "Cetak Penjualan Obat Per Dokter", .calls = {"p0 to p6"}}},
            .window = {.name = u"frmCRPenjualanObatPerDokter"_s, .printerKey = u"LaporanPenjualanObatPerDokter"_s,
                       .preselectionKey = u"LaporanPenjualan"_s, .maximized = true},
            .design = "crPenjualanObatPerDokter",
            .query = doctorSales(),
            .params = salesPeriod() + QList<doc::Param>{{"umur", firstPatientsAge()}}};
}

} // namespace tallyhost::pharmacy::reports
