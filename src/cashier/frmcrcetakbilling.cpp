#include "cashier/frmcrcetakbilling.h"

#include "core/koneksi.h"
#include "core/mdterbilang.h"
#include "platform/apperror.h"
#include "platform/report/report.h"
#include "printing/dispatcher.h"
#include "printing/documenttexts.h"

namespace tallyhost::cashier {

namespace {

// The services of every visit of a registration. A service whose product, product kind, patient,
// gender or either room is missing is left out; class, both doctors and guarantor may be missing.
constexpr auto kServiceJoins = R"sql(
    from pasiendaftar_t pd
    inner join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    inner join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
    inner join produk_m pr on pr.id = pp.produkfk
    inner join detailjenisproduk_m djp on djp.id = pr.objectdetailjenisprodukfk
    inner join jenisproduk_m jp on jp.id = djp.objectjenisprodukfk
    inner join pasien_m ps on ps.id = pd.nocmfk
    inner join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    inner join ruangan_m ru on ru.id = pd.objectruanganlastfk
    inner join ruangan_m rt on rt.id = apd.objectruanganfk
    left join kelas_m kl on kl.id = pd.objectkelasfk
    left join pegawai_m dr on dr.id = pd.objectpegawaifk
    left join pegawai_m dv on dv.id = apd.objectpegawaifk
    left join rekanan_m rk on rk.id = pd.objectrekananfk
)sql";

constexpr auto kOfRegistration = R"sql(
    where pd.noregistrasi = ?
)sql";

// One row per service, the registration's header values on every row; the visit's bed room may be
// missing. The design orders the lines.
constexpr auto kRowsSelect = R"sql(
    select pd.noregistrasi,
           ps.nocm,
           concat(ps.namapasien, ' ( ', jk.reportdisplay, ' )') as namapasienjk,
           ru.namaruangan,
           kl.namakelas,
           dr.namalengkap,
           pd.tglregistrasi,
           pd.tglpulang,
           rk.namarekanan,
           pp.tglpelayanan,
           rt.namaruangan as ruanganTindakan,
           pr.namaproduk,
           jp.jenisproduk,
           dv.namalengkap as dokter,
           pp.jumlah,
           pp.hargajual,
           coalesce(pp.hargadiscount, 0) as diskon,
           pp.jumlah * (pp.hargajual - coalesce(pp.hargadiscount, 0)) as total,
           km.namakamar
)sql";

constexpr auto kBedRoomJoin = R"sql(
    left join kamar_m km on km.id = apd.objectkamarfk
)sql";

// The bill's total over the same services; null when the registration has none or does not exist.
constexpr auto kTotalSelect = R"sql(
    select sum(pp.jumlah * (pp.hargajual - coalesce(pp.hargadiscount, 0))) as total
)sql";

QString rowsSql()
{
    return QString::fromUtf8(kRowsSelect) + QString::fromUtf8(kServiceJoins) + QString::fromUtf8(kBedRoomJoin)
           + QString::fromUtf8(kOfRegistration);
}

QString totalSql()
{
    return QString::fromUtf8(kTotalSelect) + QString::fromUtf8(kServiceJoins) + QString::fromUtf8(kOfRegistration);
}

// The header block's field objects and the detail line's, with the columns they show.
constexpr std::pair<const char *, const char *> kBindings[] = {
    {"fldNoRegistrasi", "{ado.noregistrasi}"}, {"fldNoCm", "{ado.nocm}"},
    {"fldNamaPasien", "{ado.namapasienjk}"},   {"fldRuangan", "{ado.namaruangan}"},
    {"fldKamar", "{ado.namakamar}"},           {"fldKelas", "{ado.namakelas}"},
    {"fldDokterDaftar", "{ado.namalengkap}"},  {"fldTglRegistrasi", "{ado.tglregistrasi}"},
    {"fldTglPulang", "{ado.tglpulang}"},       {"fldPenjamin", "{ado.namarekanan}"},
    {"fldJenisProduk", "{ado.jenisproduk}"},   {"fldTglPelayanan", "{ado.tglpelayanan}"},
    {"fldProduk", "{ado.namaproduk}"},         {"fldKelasLayanan", "{ado.namakelas}"},
    {"fldDokter", "{ado.dokter}"},             {"fldJumlah", "{ado.jumlah}"},
    {"fldHarga", "{ado.hargajual}"},           {"fldDiskon", "{ado.diskon}"},
    {"fldTotal", "{ado.total}"},
};

// The total as a number; a null total (no service line) cannot be read as one and ends the print.
double billTotal(const QString &noregistrasi)
{
    const RowSet rows = Koneksi::ReadRs2(totalSql(), {noregistrasi});
    const QVariant total = rows.isEmpty() ? QVariant() : rows.at(0, rows.columnIndex(QStringLiteral("total")));
    const std::optional<double> value = printing::texts::fieldNumber(total);
    if (!value)
        throw AppError(AppError::TypeMismatch, QStringLiteral("the registration has no service line to bill"));
    return *value;
}

void printBill(const QString &noregistrasi, const QString &view)
{
    printing::PrintScope<frmCRCetakBilling> window;
    report::Report &bill = window->addReport(QStringLiteral("crBilling"));
    const double total = billTotal(noregistrasi);
    bill.addCommand({rowsSql(), {noregistrasi}, Koneksi::strConn()});
    for (const auto &[object, source] : kBindings)
        bill.setDataSource(QString::fromLatin1(object), QString::fromLatin1(source));
    bill.setText(QStringLiteral("txtTerbilang"), mdTerbilang::TerbilangRupiah(total));
    window.present(view);
}

} // namespace

frmCRCetakBilling::frmCRCetakBilling() : PrintWindow({QStringLiteral("Billing")}) {}

void frmCRCetakBilling::CetakBilling(const QString &strNoregistrasi, qint16, const QString &view)
{
    // The bill ends silently on any failure: no box, no window left behind; the client still hears of
    // it through the reply.
    try {
        printBill(strNoregistrasi, view);
    } catch (const std::exception &e) {
        dispatch::reportFailure(e);
    } catch (...) {
        dispatch::reportFailure(QStringLiteral("the bill could not be printed"));
    }
}

} // namespace tallyhost::cashier
