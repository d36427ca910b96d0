// The cashier's letters and cards: the deposit bill letter, the patient discharge card and the
// payment-order letter.
#include "cashier/documents.h"

#include "platform/apperror.h"
#include "platform/numberwords.h"
#include "platform/report/textformat.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace {

using namespace doc;
namespace texts = printing::texts;

// ---- Deposit bill letter --------------------------------------------------------------------

// One row per registration: its patient, its last room and its date, with the database's own date
// for the letter's date line.
constexpr auto kDepositLetterSql = R"sql(
    select current_date as dates,
           pd.tglregistrasi::date as tglregistrasi,
           ps.nocm,
           ps.namapasien,
           ru.namaruangan
    from pasiendaftar_t pd
    inner join pasien_m ps on ps.id = pd.nocmfk
    inner join ruangan_m ru on ru.id = pd.objectruanganlastfk
    where pd.noregistrasi = ?
)sql";

// An amount as the workstations write it: "," may group thousands, "." comes before decimals.
Decimal amountOf(const QString &text, const char *what)
{
    static const QLocale workstation(QLocale::English, QLocale::UnitedStates);
    bool ok = false;
    const double value = workstation.toDouble(text.trimmed(), &ok);
    const std::optional<Decimal> amount = ok ? Decimal::fromDouble(value) : std::nullopt;
    if (!amount)
        throw AppError(AppError::TypeMismatch, u"the %1 is not a number"_s.arg(QLatin1String(what)));
    return *amount;
}

// The bill total, the deposit paid and what remains, never below 0.
void depositAmounts(PrintCall &c)
{
    const Decimal bill = amountOf(c.arg(u"total"_s), "bill total");
    const Decimal paid = amountOf(c.arg(u"deposit"_s), "deposit");
    c.setParam(u"Total"_s, bill.toDouble());
    c.setParam(u"Deposit"_s, paid.toDouble());
    c.setParam(u"Sisa"_s, std::max(bill - paid, Decimal()).toDouble());
}

// ---- Discharge card -------------------------------------------------------------------------

// The registration with its patient, last room, patient group and recorded employee: without any of
// them there is no card.
constexpr auto kDischargeCardSql = R"sql(
    select pd.noregistrasi,
           pd.tglregistrasi,
           pd.tglpulang,
           ps.nocm,
           ps.namapasien,
           ps.objectjeniskelaminfk,
           ru.namaruangan,
           kp.kelompokpasien,
           pg.namalengkap
    from pasiendaftar_t pd
    inner join pasien_m ps on ps.id = pd.nocmfk
    inner join ruangan_m ru on ru.id = pd.objectruanganlastfk
    inner join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    inner join pegawai_m pg on pg.id = pd.objectpegawaifk
    where pd.noregistrasi = ?
)sql";

// ---- Payment-order letter -------------------------------------------------------------------

// Every query gives the letter the same columns: the statement and patient particulars, then one
// line per kind of service or item with its quantity and amount. The inner level groups finely (the
// quantity is a grouping column there, so equal lines of one quantity count it once); the outer one
// groups by what the letter prints.

// The patient and registration columns of a line given on a visit, the joins that bring them and their
// grouping: the services and the prescription queries share them (%1, %2, %3 below).
constexpr auto kVisitColumns = R"sql(
           ru.namaruangan as ruangrawat,
           dp.namadepartemen,
           to_char(pd.tglregistrasi, 'DD-MM-YYYY') as tglregistrasi,
           to_char(pm.tgllahir, 'DD-MM-YYYY') as tgllahir,
           concat(pm.namapasien, ' (', jk.reportdisplay, ') ') as namapasien,
           kp.kelompokpasien,
           kls.namakelas,
)sql";

constexpr auto kVisitJoins = R"sql(
    inner join antrianpasiendiperiksa_t apd on apd.norec = pp.noregistrasifk
    inner join pasiendaftar_t pd on pd.norec = apd.noregistrasifk
    inner join pasien_m pm on pm.id = pd.nocmfk
    left join produk_m pr on pr.id = pp.produkfk
    left join ruangan_m ru on ru.id = pd.objectruanganlastfk
    left join ruangan_m ru1 on ru1.id = apd.objectruanganfk
    left join departemen_m dp on dp.id = ru.objectdepartemenfk
    left join departemen_m dp1 on dp1.id = ru1.objectdepartemenfk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join jeniskelamin_m jk on jk.id = pm.objectjeniskelaminfk
    left join kelas_m kls on kls.id = pd.objectkelasfk
)sql";

constexpr auto kVisitGroupBy = R"sql(
    group by pm.nocm, ru1.namaruangan, pr.namaproduk, pp.isobat, dp1.namadepartemen, pp.jumlah, ru.namaruangan,
             dp.namadepartemen, pd.tglregistrasi, pm.tgllahir, pm.namapasien, jk.reportdisplay, kp.kelompokpasien,
             kls.namakelas,
)sql";

// The services of a registration billed on one statement, by statement number: drugs make one line,
// other services one line per department of the room where they were given.
constexpr auto kServicesSql = R"sql(
select x.nocm, x.nostruk, x.ruangrawat, x.namadepartemen, x.tglregistrasi, x.tgllahir, x.namapasien,
       x.kelompokpasien, x.namakelas, x.namaproduk, sum(x.jumlah) as jumlah, sum(x.total) as total,
       '-' as depo
from (
    select pm.nocm,
           sp.nostruk, %1
           case when pp.isobat then 'Pelayanan Obat/Alkes Farmasi'
                else concat('Pelayanan Tindakan ', dp1.namadepartemen) end as namaproduk,
           pp.jumlah,
           sum((coalesce(pp.hargajual, 0) - coalesce(pp.hargadiscount, 0)) * pp.jumlah + coalesce(pp.jasa, 0)) as total
    from strukpelayanan_t sp
    inner join pelayananpasien_t pp on pp.strukfk = sp.norec %2
    where sp.nostruk = ? %3
             sp.nostruk
) x
group by x.nocm, x.nostruk, x.ruangrawat, x.namadepartemen, x.tglregistrasi, x.tgllahir, x.namapasien,
         x.kelompokpasien, x.namakelas, x.namaproduk
)sql";

// The lines of one prescription, by its key: one line per product, with the dispensing room.
constexpr auto kPrescriptionSql = R"sql(
select x.nocm, x.nostruk, x.ruangrawat, x.namadepartemen, x.tglregistrasi, x.tgllahir, x.namapasien,
       x.kelompokpasien, x.namakelas, x.namaproduk, sum(x.jumlah) as jumlah, sum(x.total) as total, x.depo
from (
    select pm.nocm,
           sp.noresep as nostruk, %1
           pr.namaproduk,
           pp.jumlah,
           sum((coalesce(pp.hargajual, 0) - coalesce(pp.hargadiscount, 0)) * pp.jumlah + coalesce(pp.jasa, 0)) as total,
           ru2.namaruangan as depo
    from pelayananpasien_t pp
    inner join strukresep_t sp on sp.norec = pp.strukresepfk %2
    left join ruangan_m ru2 on ru2.id = sp.ruanganfk
    where pp.strukresepfk = ? %3
             sp.noresep, ru2.namaruangan
) x
group by x.nocm, x.nostruk, x.ruangrawat, x.namadepartemen, x.tglregistrasi, x.tgllahir, x.namapasien,
         x.kelompokpasien, x.namakelas, x.namaproduk, x.depo
)sql";

// A sale or other statement without registration, by its key: a pharmacy sale ("OB...") makes one
// line from its room; another statement lists its items by product.
constexpr auto kSaleSql = R"sql(
select x.nocm, x.nostruk, '-' as ruangrawat, '-' as namadepartemen, x.tglregistrasi, x.tgllahir, x.namapasien,
       'Umum/Pribadi' as kelompokpasien, 'NON KELAS' as namakelas, x.namaproduk, sum(x.jumlah) as jumlah,
       sum(x.total) as total, x.depo
from (
    select cast(sp.nostruk_intern as text) as nocm,
           sp.nostruk,
           to_char(sp.tglstruk, 'DD-MM-YYYY') as tglregistrasi,
           to_char(sp.tglfaktur, 'DD-MM-YYYY') as tgllahir,
           sp.namapasien_klien as namapasien,
           case when sp.nostruk like 'OB%' then 'Pelayanan Obat/Alkes Farmasi' else pr.namaproduk end as namaproduk,
           cast(spd.qtyproduk as double precision) as jumlah,
           sum((coalesce(spd.hargasatuan, 0) - coalesce(spd.hargadiscount, 0)) * spd.qtyproduk
               + coalesce(spd.hargatambahan, 0)) * coalesce(spd.qtyoranglast, 1) as total,
           case when sp.nostruk like 'OB%' then ru.namaruangan else '-' end as depo
    from strukpelayanan_t sp
    inner join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec
    left join produk_m pr on pr.id = spd.objectprodukfk
    left join ruangan_m ru on ru.id = sp.objectruanganfk
    where sp.norec = ?
    group by sp.nostruk_intern, sp.tglstruk, sp.tglfaktur, sp.namapasien_klien, sp.nostruk, pr.namaproduk,
             spd.qtyproduk, spd.qtyoranglast, ru.namaruangan
) x
group by x.nocm, x.nostruk, x.tglregistrasi, x.tgllahir, x.namapasien, x.namaproduk, x.depo
)sql";

QString visitQuery(const char *sql)
{
    // Only the fixed fragments above go into the text; the key is always bound.
    return QString::fromUtf8(sql).arg(QString::fromUtf8(kVisitColumns), QString::fromUtf8(kVisitJoins),
                                      QString::fromUtf8(kVisitGroupBy));
}

// The closing section: the report total rounded to a whole number (a half to the even neighbour) and
// then up to the next hundred, its last two digits as written telling how much is missing; the
// rounding apart and the amount to pay in figures and in words. Without a total the design's texts stay.
void roundedUpToHundred(report::SectionFormat &section)
{
    double total = 0;
    if (!report::textformat::toNumber(section.fieldValue(u"fldGrandTotal"_s), &total))
        return;
    const QString whole = texts::roundedHalfEven(total);
    const int lastTwo = whole.right(2).toInt();
    const double rounding = lastTwo == 0 ? 0 : 100 - lastTwo;
    const double toPay = whole.toDouble() + rounding;
    section.setText(u"txtPembulatan"_s, QString::number(rounding, 'f', 0));
    section.setText(u"txtHarusBayar"_s, texts::rupiahInFigures(toPay));
    section.setText(u"txtTerbilang"_s, numberwords::rupiah(toPay));
}

} // namespace

QList<doc::Document> letterDocuments()
{
    static const QString services = visitQuery(kServicesSql);
    static const QString prescription = visitQuery(kPrescriptionSql);
    return {
        // A registration without a row still gets its letter, with "-" for the patient and only the
        // city on the date line. Every failure ends it silently; the reply still says why.
        {.function = "frmCRSuratTagihanDeposit.Cetak",
         .args = {"Noregistrasi", "total", "deposit", "view"},
         .selectors = {{.text = "cetak-suratTagihanDeposit", .status = "Cetak Laporan", .by = "mo@lumen", .calls = {"p1 to p4"}}},
         .window = {.name = "frmCRSuratTagihanDeposit", .printerKey = "LaporanPasienPulang"},
         .design = "cr_SuratTagihanDeposit",
         .query = {kDepositLetterSql, {"Noregistrasi"}},
         .steps = {{"deposit bill amounts", depositAmounts}},
         .onError = OnError::EndSilently},

        // A registration that is not found (with its patient group and employee) prints no card; every
        // failure ends the print without a message.
        {.function = "frmCRKIP.CetakKIP",
         .args = {"strNoregistrasi", copies("jumlahCetak"), "strIdPegawai", "view"},
         .selectors = {{.text = "cetak-kip-pasien", .status = "Cetak Kartu Pulang Pasien", .calls = {"p1, copy, p2, p3"}}},
         .window = {.name = "frmCRKIP", .printerKey = "Kwitansi"},
         .design = "crCetakKIP",
         .query = {kDischargeCardSql, {"strNoregistrasi"}},
         .required = {"noregistrasi", "nocm", "namapasien", "namaruangan", "namalengkap"},
         .withoutRows = {WithoutRows::Fail, "no card: the registration, its patient group or its employee is not found"},
         .onError = OnError::EndSilently},

        // "LAYANAN" lists the services of a statement, "RESEP" the lines of a prescription, any other
        // kind a sale statement by its key. Without a row the design's placeholders stay.
        {.function = "frmSuratPerintahBayar.Cetak",
         .args = {"strNoStruk", "KodeBayar", "jenisLayanan", "strIdPegawai", "view"},
         .selectors = {{.text = "cetak-surat-perintah-bayar", .status = "Cetak Surat Perintah Bayar", .by = "mo@lumen",
                        .calls = {"p1 to p5"}}},
         .window = {.name = "frmSuratPerintahBayar", .printerKey = "SuratPerintahMembayar", .preselectionKey = "RincianBiayaPelayanan"},
         .design = "crSuratPerintahBayar",
         .query = {kSaleSql, {"strNoStruk"}},
         .queryByArgument = {"jenisLayanan", {{"LAYANAN", {services, {"strNoStruk"}}}, {"RESEP", {prescription, {"strNoStruk"}}}}},
         .params = {{"Petugas", Value([](const PrintCall &c) { return c.rows().isEmpty() ? QVariant(u"-"_s) : QVariant(c.arg(u"strIdPegawai"_s)); },
                                      {"strIdPegawai"})}},
         .steps = {sectionHandler(u"amount to pay rounded up to a hundred"_s, u"Section11"_s, roundedUpToHundred)}},
    };
}

} // namespace tallyhost::cashier
