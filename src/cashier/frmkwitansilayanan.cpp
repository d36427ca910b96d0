/*
 * Prints a receipt for one billing statement, identified by its record key. The description of the
 * payment selects one of two queries, which deliver the same column names to one set of field
 * bindings. The query's rows feed the report, while the birth date and the payment details are
 * read beforehand and set as fixed texts. The build tag and the amount in words are added by
 * handlers while their sections are formatted. Errors are not caught here and pass to the caller.
 */
#include "cashier/legacywindow.h"
#include "cashier/frmkwitansilayanan.h"

#include "cashier/kuitansipasien.h"
#include "core/koneksi.h"
#include "platform/report/report.h"
#include "platform/report/textformat.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier {

namespace texts = printing::texts;

namespace {

// Used for both the handlers and addReport, which have to name the same design for the handlers to
// apply.
const QString kDesign = u"Cr_cetakkwitansiayanan"_s;

// The services billed on the statement; the deposit and lines without a product are not listed.
constexpr auto kServicesSql = R"sql(
    select pd.noregistrasi, ps.nocm, ps.tgllahir, to_char(ps.tgllahir, 'DD-MM-YYYY') as "tglKelahiran",
           ps.namapasien, sp.totaldiscount, sp.totalharusdibayar, apdp.tglregistrasi, jk.reportdisplay as jk,
           ru2.namaruangan as ruanganperiksa, ru.namaruangan as ruangakhir,
           (select pg.namalengkap
            from pelayananpasienpetugas_t ptu
            join pegawai_m pg on pg.id = ptu.objectpegawaifk
            where ptu.pelayananpasien = tp.norec and ptu.objectjenispetugaspefk = 4
            order by ptu.norec
            limit 1) as namadokter,
           kp.kelompokpasien, tp.produkfk, pro.namaproduk, tp.jumlah,
           coalesce(tp.hargasatuan, tp.hargajual) as hargasatuan,
           coalesce(sp.totaldiscount, 0) as diskontotal,
           coalesce(tp.hargadiscount, 0) as diskon,
           coalesce(tp.jasa, 0) as jasa,
           (tp.hargasatuan - coalesce(tp.hargadiscount, 0)) * tp.jumlah + coalesce(tp.jasa, 0) as total,
           ks.namakelas, ar.asalrujukan, tp.tglpelayanan, coalesce(rek.namarekanan, '-') as namapenjamin,
           kmr.namakamar, alm.alamatlengkap, pg1.namalengkap as dpjp, djp.detailjenisproduk
    from pasiendaftar_t pd
    join pasien_m ps on ps.id = pd.nocmfk
    join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    join antrianpasiendiperiksa_t apdp on apdp.noregistrasifk = pd.norec
    join ruangan_m ru on ru.id = pd.objectruanganlastfk
    join ruangan_m ru2 on ru2.id = apdp.objectruanganfk
    left join pelayananpasien_t tp on tp.noregistrasifk = apdp.norec
    left join produk_m pro on pro.id = tp.produkfk
    left join kelas_m ks on ks.id = apdp.objectkelasfk
    left join asalrujukan_m ar on ar.id = apdp.objectasalrujukanfk
    left join rekanan_m rek on rek.id = pd.objectrekananfk
    left join kamar_m kmr on kmr.id = apdp.objectkamarfk
    left join strukpelayanan_t sp on sp.norec = tp.strukfk
    {first address}
    left join pegawai_m pg1 on pg1.id = pd.objectpegawaifk
    left join detailjenisproduk_m djp on djp.id = pro.objectdetailjenisprodukfk
    where tp.strukfk = ? and pro.id <> 402611
    order by tp.tglpelayanan
)sql";

// A sale or another bill without services. It has a patient when nostruk_intern holds a record number.
constexpr auto kWithoutServicesSql = R"sql(
    select '-' as noregistrasi,
           case when p.haspatient then ps.nocm else '-' end as nocm,
           sp.totaldiscount, sp.totalharusdibayar, sp.namapasien_klien as namapasien,
           sp.tglstruk as tglregistrasi,
           case when p.haspatient then jk.reportdisplay else '-' end as jk,
           case when p.haspatient then ps.tgllahir else sp.tglfaktur end as tgllahir,
           to_char(case when p.haspatient then ps.tgllahir else sp.tglfaktur end, 'DD-MM-YYYY') as "tglKelahiran",
           ru.namaruangan as ruanganperiksa, ru.namaruangan as ruangakhir, pg.namalengkap as namadokter,
           sp.namarekanan as kelompokpasien, spd.objectprodukfk, pro.namaproduk, spd.qtyproduk as jumlah,
           spd.hargasatuan, coalesce(spd.hargadiscount, 0) as diskon, coalesce(spd.hargatambahan, 0) as jasa,
           (spd.hargasatuan - coalesce(spd.hargadiscount, 0)) * spd.qtyproduk + coalesce(spd.hargatambahan, 0) as total,
           '-' as namakelas, '-' as asalrujukan, sp.tglstruk, coalesce(sp.namarekanan, '-') as namapenjamin,
           '-' as namakamar, spd.tglpelayanan,
           case when p.haspatient then alm.alamatlengkap else sp.namatempattujuan end as alamatlengkap,
           '-' as dpjp, djp.detailjenisproduk
    from strukpelayanan_t sp
    cross join lateral (select coalesce(sp.nostruk_intern, '') not in ('', '-') as haspatient) p
    join strukpelayanandetail_t spd on spd.nostrukfk = sp.norec
    left join produk_m pro on pro.id = spd.objectprodukfk
    left join pasien_m ps on ps.nocm = sp.nostruk_intern
    left join jeniskelamin_m jk on jk.id = ps.objectjeniskelaminfk
    left join ruangan_m ru on ru.id = sp.objectruanganfk
    left join pegawai_m pg on pg.id = sp.objectpegawaipenanggungjawabfk
    {first address}
    left join detailjenisproduk_m djp on djp.id = pro.objectdetailjenisprodukfk
    where sp.norec = ? and pro.id <> 402611
    order by sp.tglstruk
)sql";

// The payments of the statement; the receipt prints the first.
constexpr auto kPaymentSql = R"sql(
    select to_char(sbm.tglsbm, 'DD-MM-YYYY') as tglsbm, sum(sbm.totaldibayar) as totaldibayar,
           pg2.namalengkap as namakasir, sbm.nosbm
    from strukbuktipenerimaan_t sbm
    left join loginuser_s lu on lu.id = sbm.objectpegawaipenerimafk
    left join pegawai_m pg2 on pg2.id = lu.objectpegawaifk
    where sbm.nostrukfk = ?
    group by sbm.tglsbm, pg2.namalengkap, sbm.nosbm
)sql";

// Returns a report formula, not a value, so the null test is made by the report for the row it is
// printing. For "nocm" the result is: if isnull({ado.nocm}) then " - " else {ado.nocm}. The one
// argument replaces both markers.
QString orDash(const QString &column)
{
    return u"if isnull({ado.%1}) then \" - \" else {ado.%1}"_s.arg(column);
}

// The build tag and the amount to pay in words, while the sections that show them are formatted.
void registerHandlers()
{
    // The static makes the registration happen once per process, however many receipts are
    // printed.
    static const bool registered = [] {
        report::registerFormatHandler(kDesign, u"Section7"_s, [](report::SectionFormat &f) {
            f.setText(u"txtBuildTag"_s, texts::buildTag());
        });
        report::registerFormatHandler(kDesign, u"Section9"_s, [](report::SectionFormat &f) {
            // The field is bound in Cetak to totalharusdibayar; renaming it there without changing
            // it here would leave the words without their amount.
            const std::optional<double> amount = texts::fieldNumber(f.fieldValue(u"fldTotalHarusDibayar"_s));
            if (!amount)
                return; // a statement without lines has no amount to spell
            f.setText(u"txtTerbilang"_s, texts::framed(texts::amountInWords(*amount)));
        });
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

// strNorec is the key of the statement and is the only value bound in all the queries. The unnamed
// parameter is not used.
void frmKwitansiLayanan::Cetak(const QString &strNorec, const QString &strKeterangan, const QString &strIdPegawai,
                               const QString &, const QString &view)
{
    registerHandlers();
    LegacyScope<frmKwitansiLayanan> print;
    report::Report &r = print->addReport(kDesign);
    // The comparison is exact, including upper and lower case; every other description selects the
    // query for billed services. A column bound below must therefore exist in both queries, and a
    // rename has to be made in each.
    const bool withoutServices = strKeterangan == u"Pembayaran Tagihan Non Layanan"_s;
    // Both texts contain the marker {first address}, which is not SQL, so they can run only after
    // this replacement. What is put in has to define the alias alm, from which both queries select
    // the address.
    const QString sql = kuitansi::withFirstAddress(QString::fromUtf8(withoutServices ? kWithoutServicesSql : kServicesSql));
    // Read here only for the birth date; the detail lines come from the report's own command,
    // which repeats this statement.
    const RowSet lines = Koneksi::ReadRs(sql, {strNorec});
    // Payments are grouped by date, cashier and receipt number, so rows that agree in all three
    // are added up, and others stay separate rows. The statement sets no order among them.
    const RowSet payment = Koneksi::ReadRs2(QString::fromUtf8(kPaymentSql), {strNorec});
    r.addCommand({sql, {strNorec}, Koneksi::strConn()});

    // The null test looks at the date itself, while the printed text is its formatted twin. The
    // alias tglKelahiran is quoted in the SQL, which keeps its capitals, so the spelling has to
    // match. For a bill without a patient the date comes from tglfaktur.
    const QString birthDate = lines.isEmpty() || lines.isNull(u"tgllahir"_s) ? u"-"_s : lines.text(u"tglKelahiran"_s);
    // A statement without a payment is still printed: date, cashier and receipt number then each
    // become a dash, as the amount paid does.
    const QString paymentDate = texts::textOrDash(payment, u"tglsbm"_s, texts::WithoutRow::Dash);
    QString amountPaid = u"-"_s;
    // The dash stays both when there is no payment row and when the sum is null, so a missing
    // amount is not shown as zero.
    if (!payment.isEmpty() && !payment.isNull(u"totaldibayar"_s))
        amountPaid = report::textformat::number(payment.value(u"totaldibayar"_s).toDouble(), u"#,##0.#0"_s);
    // The cashier is reached through two left joins, from the login to the employee, so a payment
    // can have a row and still no name.
    const QString cashier = texts::textOrDash(payment, u"namakasir"_s, texts::WithoutRow::Dash);
    const QString receiptNumber = texts::textOrDash(payment, u"nosbm"_s, texts::WithoutRow::Dash);

    texts::setLetterheadTexts(r, {u"txtNamaRS"_s, u"txtAlamatRS"_s, u"txtKontakRS"_s, u"txtKota"_s});

    // Pairs of report field and source. A source in braces takes the column of the current row as
    // it is; orDash is used for the record number, sex, room and class. Some columns feed two
    // fields, such as jumlah for fldJumlah and fldJumlah2.
    const std::pair<const char16_t *, QString> fields[] = {
        {u"fldTglRegistrasi", u"{ado.tglregistrasi}"_s},
        {u"fldNoRegistrasi", u"{ado.noregistrasi}"_s},
        {u"fldNoCM", orDash(u"nocm"_s)},
        {u"fldNamaPasien", u"{ado.namapasien}"_s},
        {u"fldJK", orDash(u"jk"_s)},
        {u"fldDetailJenisProduk", u"{ado.detailjenisproduk}"_s},
        {u"fldRuanganPeriksa", u"{ado.ruanganperiksa}"_s},
        {u"fldRuanganPeriksa2", u"{ado.ruanganperiksa}"_s},
        {u"fldKelompokPasien", u"{ado.kelompokpasien}"_s},
        {u"fldAsalRujukan", u"{ado.asalrujukan}"_s},
        {u"fldRuangAkhir", u"{ado.ruangakhir}"_s},
        {u"fldJumlah", u"{ado.jumlah}"_s},
        {u"fldJumlah2", u"{ado.jumlah}"_s},
        {u"fldKamar", orDash(u"namakamar"_s)},
        {u"fldKelas", orDash(u"namakelas"_s)},
        {u"fldPenjamin", u"{ado.namapenjamin}"_s},
        {u"fldTglPelayanan", u"{ado.tglpelayanan}"_s},
        {u"fldNamaProduk", u"{ado.namaproduk}"_s},
        {u"fldHargaSatuan", u"{ado.hargasatuan}"_s},
        {u"fldDiskon", u"{ado.diskon}"_s},
        {u"fldTotalDiscount", u"{ado.totaldiscount}"_s},
    };
    // The names are stored as plain UTF-16 literals and become a QString only here, when each
    // field gets its source.
    for (const auto &[name, source] : fields)
        r.setDataSource(QString::fromUtf16(name), source);
    r.setText(u"txtDicetakOleh"_s, strIdPegawai.toUpper());
    r.setText(u"txtTglBayar"_s, paymentDate);
    r.setText(u"txtTglLahir"_s, birthDate);
    // Besides being a bound field, this is the input of the Section9 handler, so the binding must
    // exist before the report is formatted.
    r.setDataSource(u"fldTotalHarusDibayar"_s, u"{ado.totalharusdibayar}"_s);
    // This is the first payment row, while the words spell the amount to pay. For a bill of 500000
    // whose first payment is 200000, the figure here is 200000 and the words say 500000.
    r.setText(u"txtJumlahBayar"_s, amountPaid);
    r.setText(u"txtKasir"_s, cashier);
    // In both queries jasa is added once per line, after the discounted price is multiplied by the
    // quantity: price 1000, discount 100, quantity 3 and jasa 50 make a line total of 2750.
    r.setDataSource(u"fldJasa"_s, u"{ado.jasa}"_s);
    r.setText(u"txtNoKwitansi"_s, receiptNumber);
    r.setDataSource(u"fldAlamat"_s, u"{ado.alamatlengkap}"_s);
    r.setDataSource(u"fldDpjp"_s, u"{ado.dpjp}"_s);
    // Has to follow all bindings and texts, since the report is handed over for preview or
    // printing here.
    print.present(view);
}

} // namespace tallyhost::cashier
