#include "cashier/legacywindow.h"
#include "cashier/frmsuratperintahbayar.h"

#include "core/koneksi.h"
#include "core/mdterbilang.h"
#include "platform/report/report.h"
#include "platform/report/textformat.h"
#include "printing/documenttexts.h"

namespace tallyhost::cashier {

namespace {

const QString kDesign = QStringLiteral("crSuratPerintahBayar");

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

QString queryFor(const QString &jenisLayanan)
{
    if (jenisLayanan == QLatin1String("LAYANAN"))
        return visitQuery(kServicesSql);
    if (jenisLayanan == QLatin1String("RESEP"))
        return visitQuery(kPrescriptionSql);
    return QString::fromUtf8(kSaleSql);
}

struct Rounded {
    double rounding = 0;
    double toPay = 0;
};

// Up to the next hundred: the total rounded to a whole number (a half to the even neighbour), its
// last two digits, as written, telling how much is missing.
Rounded upToHundred(double total)
{
    const QString whole = printing::texts::roundedHalfEven(total);
    const double base = whole.toDouble();
    const int lastTwo = whole.right(2).toInt();
    if (lastTwo == 0)
        return {0, base};
    return {double(100 - lastTwo), base + (100 - lastTwo)};
}

void registerHandlers()
{
    static const bool registered = [] {
        report::registerFormatHandler(kDesign, QStringLiteral("Section11"), &frmSuratPerintahBayar::Section11_Format);
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

void frmSuratPerintahBayar::Cetak(const QString &strNoStruk, const QString &KodeBayar, const QString &jenisLayanan,
                                  const QString &strIdPegawai, const QString &view)
{
    registerHandlers();
    LegacyScope<frmSuratPerintahBayar> print;
    report::Report &r = print->addReport(kDesign);

    const QString sql = queryFor(jenisLayanan);
    const RowSet rows = Koneksi::ReadRs5(sql, {strNoStruk});
    r.addCommand({sql, {strNoStruk}, Koneksi::strConn()});

    printing::texts::setLetterheadTexts(r, {.name = QStringLiteral("txtNamaRS"), .address = QStringLiteral("txtAlamatRS"),
                                            .contact = QStringLiteral("txtKontakRS"), .city = QStringLiteral("txtKota"),
                                            .cityWithComma = false});
    r.setText(QStringLiteral("txtKodeBayar"), KodeBayar);

    if (!rows.isEmpty()) {
        // Without a row the design's own placeholders stay.
        const std::pair<const char *, const char *> particulars[] = {
            {"txtNoStruk", "nostruk"},
            {"txtNoCM", "nocm"},
            {"txtNamaPasien", "namapasien"},
            {"txtTglLahir", "tgllahir"},
            {"txtTglRegistrasi", "tglregistrasi"},
            {"txtDepartemen", "namadepartemen"},
            {"txtRuangan", "ruangrawat"},
            {"txtKelas", "namakelas"},
            {"txtDepo", "depo"},
        };
        for (const auto &[object, column] : particulars)
            r.setText(QString::fromLatin1(object), printing::texts::textOrDash(rows, QString::fromLatin1(column)));
        r.setText(QStringLiteral("txtNama1"), strIdPegawai);
        r.setText(QStringLiteral("txtNama2"), strIdPegawai);
    }

    r.setDataSource(QStringLiteral("fldNamaProduk"), QStringLiteral("{ado.namaproduk}"));
    r.setDataSource(QStringLiteral("fldJumlah"), QStringLiteral("{ado.jumlah}"));
    r.setDataSource(QStringLiteral("fldTotal"), QStringLiteral("{ado.total}"));
    print.present(view);
}

void frmSuratPerintahBayar::Section11_Format(report::SectionFormat &section)
{
    using namespace printing::texts;
    section.setText(QStringLiteral("txtBuildTag"), buildTag());
    double total = 0;
    if (!report::textformat::toNumber(section.fieldValue(QStringLiteral("fldGrandTotal")), &total))
        return; // no total, nothing to round: the design's texts stay
    const Rounded r = upToHundred(total);
    section.setText(QStringLiteral("txtPembulatan"), QString::number(r.rounding, 'f', 0));
    section.setText(QStringLiteral("txtHarusBayar"), rupiahInFigures(r.toPay));
    section.setText(QStringLiteral("txtTerbilang"), framed(mdTerbilang::TerbilangRupiah(r.toPay)));
}

} // namespace tallyhost::cashier
