#include "cashier/servicebreakdown.h"

#include "core/koneksi.h"
#include "platform/apperror.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier::servicebreakdown {

namespace {

const QStringList kDesigns = {u"crRincianBiayaPelayanan"_s, u"crRincianBiayaPelayananKwitansiLayanan"_s};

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
    select coalesce(km.namakamar, '-') as nmkmr
    from pasiendaftar_t pd
    join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
                                     and apd.objectruanganfk = pd.objectruanganlastfk
    left join kamar_m km on km.id = apd.objectkamarfk
    where pd.noregistrasi = ?
    order by apd.tglmasuk desc nulls last, apd.norec
    limit 1
)sql";

// Field1 .. Field4, then the room in FieldKamar, then Field5, Field6, ...; the service date twice
// (its day and its time).
const QStringList kPatientColumns = {u"noregistrasi"_s, u"nocm"_s, u"namapasienjk"_s, u"unit"_s};
const QStringList kLineColumns = {
    u"namakelaspd"_s, u"dokterpj"_s, u"tglregistrasi"_s, u"tglpulang"_s, u"namarekanan"_s, u"tipepasien"_s,
    u"jenisprodukmaster"_s, u"tglpelayanan"_s, u"tglpelayanan"_s, u"namaproduk"_s, u"namakelas"_s, u"dokter"_s,
    u"jumlah"_s, u"hargajual"_s, u"diskon"_s, u"total"_s, u"sudahbayar"_s, u"ruangantindakan"_s, u"nobilling"_s,
    u"objectdepartemenfk"_s, u"norec_pp"_s, u"penulisresep"_s,
};

QString bedRoom(const QString &noregistrasi)
{
    const RowSet rows = Koneksi::ReadRs5(QString::fromUtf8(kBedRoomSql), {noregistrasi});
    if (rows.isEmpty())
        throw AppError(AppError::InvalidArgument, u"the registration has no visit to its last room"_s);
    return rows.at(0, 0).toString();
}

} // namespace

void fill(printing::PrintWindow &window, const Variant &variant, const QString &strNoregistrasi,
          const QString &strNoStruk, const QString &strIdPegawai)
{
    report::Report &r = window.addReport(variant.design);

    const breakdown::SepRow sep = breakdown::readSep(strNoregistrasi);
    double deposit = breakdown::depositTotal(strNoregistrasi);
    const breakdown::DiscountSplit discounts = breakdown::discountSplit(strNoregistrasi);
    const double otherDiscounts = discounts.otherComponents + breakdown::invoiceDiscounts(strNoregistrasi);
    const QString room = variant.bedRoomOfLastAdmission ? bedRoom(strNoregistrasi) : QString();

    breakdown::addReportData(r, QString::fromUtf8(kRowsSql), {strNoregistrasi});
    breakdown::bindFields(r, breakdown::columnFields(u"Field"_s, kPatientColumns));
    if (variant.bedRoomOfLastAdmission)
        r.setText(u"FieldKamar"_s, room);
    else
        r.setDataSource(u"FieldKamar"_s, u"{ado.namakamar}"_s);
    breakdown::bindFields(r, breakdown::columnFields(u"Field"_s, kLineColumns, int(kPatientColumns.size()) + 1));

    deposit = breakdown::applyAllTotalsMode(r, strNoStruk, deposit);

    breakdown::applySepLine(r, sep, {u"txtSep"_s, {u"txtSepLabel"_s, u"txtSepColon"_s}});
    breakdown::setConstantAmounts(r, {{u"FieldDeposit"_s, deposit},
                                      {u"FieldDiskon35"_s, discounts.component35},
                                      {u"FieldDiskonLain"_s, otherDiscounts}});
    breakdown::bindFields(r, {{u"FieldJumlah1"_s, u"{ado.totalprekanan}"_s},
                              {u"FieldJumlah2"_s, u"0"_s},
                              {u"FieldJumlah3"_s, u"{ado.totalharusdibayar}"_s},
                              {u"FieldJumlah4"_s, u"0"_s},
                              {u"FieldUser"_s, u"{ado.user}"_s}});
    breakdown::setBuildTagAndUser(r, u"txtBuildTag"_s, {u"txtKasir"_s}, strIdPegawai);

    printing::SignatureFolder::HapusBuatFolder(0);
    printing::SignatureFolder::writeEmployeeSignature(u"pickasir"_s, strIdPegawai);
}

void registerHandlers()
{
    static const bool registered = [] {
        // The amounts and the total in words are the designs' own formulas; the signature is a file.
        for (const QString &design : kDesigns)
            report::registerFormatHandler(design, u"Section13"_s, breakdown::signatureHandler(u"picKasir"_s));
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace tallyhost::cashier::servicebreakdown
