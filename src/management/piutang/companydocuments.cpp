// The lists of company receivables: the transactions posted in a period, the receivable card and its
// balance recap, and the payments the companies made, each closed by its total in words.
#include "management/piutang/documents.h"

#include "management/financeconditions.h"
#include "management/piutang/receivableamounts.h"
#include "platform/formats.h"
#include "printing/periodreport.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

namespace {

using namespace doc;
using namespace printing::periodreport::builder;
using conditions::finance;
using printing::periodreport::prepare;


// The company, the patient group and the posting number a request may narrow a list to.
Statement company(const Args &a, const char *column)
{
    return equalsIfGiven(QString::fromUtf8(column), arg(a, u"rekanan"_s), u"company"_s);
}

Statement posting(const Args &a, const char *column)
{
    return conditions::textIfGiven(QString::fromUtf8(column), arg(a, u"noposting"_s));
}

Statement postedIn(const Args &a, const char *column)
{
    return conditions::window(QString::fromUtf8(column), arg(a, u"dateFrom"_s), arg(a, u"dateTo"_s));
}

// The texts around a list: the period as the request gave it, where the list has one, and the user.
Prepared listOf(Statement data, const Args &a, bool period)
{
    Prepared p{std::move(data), {}};
    if (period)
        addPeriodAndPrintedBy(p, a, period::kAsReceived);
    else
        p.parameters.insert(u"PrintedBy"_s, arg(a, u"printedBy"_s));
    return p;
}

// ---- Transactions ---------------------------------------------------------------------------

// One row per posting line of an enabled posting of the period, whatever it shares with another.
constexpr auto kTransactionsSql = R"sql(
    select sh.norec, pd.noregistrasi, sh.tglposting, php.noposting, kp.kelompokpasien, rk.id as idrekanan,
           rk.namarekanan, php.statusenabled, pg.namalengkap, spp.totalppenjamin, spp.totalsudahdibayar,
           spp.totalppenjamin - spp.totalsudahdibayar as saldo, pd.tglregistrasi, pd.objectkelompokpasienlastfk
    from postinghutangpiutang_t php
    left join strukpelayananpenjamin_t spp on spp.norec = php.nostrukfk
    left join strukpelayanan_t sp on sp.norec = spp.nostrukfk
    left join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
    left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
    left join rekanan_m rk on rk.id = pd.objectrekananfk
    left join strukposting_t sh on sh.noposting = php.noposting
    left join loginuser_s lu on lu.id = sh.kdhistorylogins
    left join pegawai_m pg on pg.id = lu.objectpegawaifk
    where sh.statusenabled is true)sql";

Prepared transactions(const Args &a)
{
    Statement s = finance(kTransactionsSql);
    s.append(postedIn(a, "sh.tglposting"))
        .append(equalsIfGiven(u"pd.objectkelompokpasienlastfk"_s, arg(a, u"kelompok"_s), u"patient group"_s))
        .append(company(a, "rk.id"))
        .append(u"\n    order by sh.tglposting, php.noposting, php.norec"_s);
    return listOf(s, a, true);
}

// ---- Receivable card ------------------------------------------------------------------------

// Every posting line of the company by the payment receipts of the bill it posts. A share counts once,
// on its bill's earliest receipt; its later receipts show with nothing charged or paid. The card's
// date (tanggal) is the receipt's; every row's balance counts in the total (saldototal).
constexpr auto kCardLinesSql = R"sql(
    with lines as (
        select sh.norec as headnorec, php.norec as linenorec, php.noposting, php.statusenabled, rk.id as idrekanan,
               rk.namarekanan, pg.namalengkap, spp.totalppenjamin, spp.totalsudahdibayar, spp.nostrukfk as billnorec
        from postinghutangpiutang_t php
        left join strukpelayananpenjamin_t spp on spp.norec = php.nostrukfk
        left join strukpelayanan_t sp on sp.norec = spp.nostrukfk
        left join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
        left join rekanan_m rk on rk.id = pd.objectrekananfk
        left join strukposting_t sh on sh.noposting = php.noposting
        left join loginuser_s lu on lu.id = sh.kdhistorylogins
        left join pegawai_m pg on pg.id = lu.objectpegawaifk
        where true)sql";

constexpr auto kCardSql = R"sql(
    ),
    billreceipts as (
        select r.nostrukfk, r.tglsbm, r.keteranganlainnya,
               row_number() over (partition by r.nostrukfk order by r.tglsbm, r.norec) as turn
        from strukbuktipenerimaan_t r
        where r.nostrukfk in (select billnorec from lines)
    ),
    receipts as (
        select l.*, r.tglsbm, r.keteranganlainnya, coalesce(r.turn, 1) = 1 as counted
        from lines l
        left join billreceipts r on r.nostrukfk = l.billnorec
    )
    select headnorec as norec, tglsbm, keteranganlainnya, noposting, 'KPS - ' || idrekanan as idrekanan, namarekanan,
           statusenabled, namalengkap,
           sum(case when counted then totalppenjamin else 0 end) as totalpenjamin,
           sum(case when counted then totalsudahdibayar else 0 end) as totalsudahdibayar,
           sum(case when counted then totalppenjamin else 0 end)
               - sum(case when counted then totalsudahdibayar else 0 end) as saldo,
           tglsbm as tanggal,
           sum(case when counted then totalppenjamin else 0 end)
               - sum(case when counted then totalsudahdibayar else 0 end) as saldototal
    from receipts
    group by headnorec, tglsbm, keteranganlainnya, noposting, idrekanan, namarekanan, statusenabled, namalengkap
    order by noposting, tglsbm, keteranganlainnya)sql";

Prepared receivableCard(const Args &a)
{
    Statement s = finance(kCardLinesSql);
    s.append(company(a, "rk.id")).append(finance(kCardSql));
    return listOf(s, a, false);
}

// A row for each posting line's posting and one for each remark of its bill's guarantor payments;
// a share counts once in each. The balance in words adds the posting rows alone (saldototal), so
// each share's balance counts once. The card's date (tanggal) is the posting's.
constexpr auto kCardPeriodLinesSql = R"sql(
    with lines as (
        select sh.tglposting, sh.keteranganlainnya as postingremark, php.noposting, php.statusenabled, rk.id as idrekanan,
               rk.namarekanan, spp.totalppenjamin, spp.totalsudahdibayar, sp.norec as billnorec
        from postinghutangpiutang_t php
        join strukpelayananpenjamin_t spp on spp.norec = php.nostrukfk
        join strukpelayanan_t sp on sp.norec = spp.nostrukfk
        join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
        join rekanan_m rk on rk.id = pd.objectrekananfk
        join strukposting_t sh on sh.noposting = php.noposting
        where sh.statusenabled is true)sql";

constexpr auto kCardPeriodSql = R"sql(
    ),
    cardrows as (
        select 'posting' as baris, tglposting, postingremark as keteranganlainnya, noposting, idrekanan, namarekanan,
               statusenabled, totalppenjamin, totalsudahdibayar
        from lines
        union all
        select 'pembayaran', l.tglposting, k.remark, l.noposting, l.idrekanan, l.namarekanan, l.statusenabled,
               l.totalppenjamin, l.totalsudahdibayar
        from lines l
        join (select distinct r.nostrukfk, r.keteranganlainnya as remark
              from strukbuktipenerimaan_t r
              where r.objectkelompoktransaksifk = {guarantorPayment} and r.nostrukfk in (select billnorec from lines)) k
            on k.nostrukfk = l.billnorec
    )
    select tglposting, tglposting as tanggal, keteranganlainnya, noposting, idrekanan, namarekanan,
           'KPS-' || idrekanan || ' ' || namarekanan as kps, 0 as adm,
           sum(totalppenjamin) as totalpenjamin, sum(totalsudahdibayar) as totalsudahdibayar,
           sum(totalppenjamin) - sum(totalsudahdibayar) as saldo, baris,
           case when baris = 'posting' then sum(totalppenjamin) - sum(totalsudahdibayar) else 0 end as saldototal
    from cardrows
    group by baris, tglposting, keteranganlainnya, noposting, idrekanan, namarekanan, statusenabled
    order by tglposting, noposting, keteranganlainnya, baris desc)sql";

Prepared cardPerPeriod(const Args &a)
{
    Statement s = finance(kCardPeriodLinesSql);
    s.append(postedIn(a, "sh.tglposting")).append(company(a, "rk.id")).append(posting(a, "sh.noposting"));
    s.append(finance(kCardPeriodSql));
    return listOf(s, a, false);
}

// The balance of each company over the postings of the period; titled by the month of its first day.
constexpr auto kBalanceSql = R"sql(
    select 'KPS - ' || rk.id as idrekanan, rk.namarekanan,
           sum(spp.totalppenjamin) - sum(spp.totalsudahdibayar) as saldo
    from postinghutangpiutang_t php
    left join strukpelayananpenjamin_t spp on spp.norec = php.nostrukfk
    left join strukpelayanan_t sp on sp.norec = spp.nostrukfk
    left join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
    left join rekanan_m rk on rk.id = pd.objectrekananfk
    left join strukposting_t sh on sh.noposting = php.noposting
    where true)sql";

// The recaps are titled by the month of the period's first day: one that is no date ends the print
// before any query runs.
QDate periodStart(const Args &a)
{
    return printing::reporttexts::requireDateTime(arg(a, u"dateFrom"_s), u"first day of the period"_s).date();
}

Prepared balance(const Args &a)
{
    const QDate start = periodStart(a);
    Statement s = finance(kBalanceSql);
    s.append(postedIn(a, "sh.tglposting")).append(company(a, "rk.id")).append(posting(a, "sh.noposting"));
    s.append(u"\n    group by rk.id, rk.namarekanan\n    order by rk.id"_s);
    Prepared p = listOf(s, a, false);
    p.parameters.insert(u"Period"_s, u"Periode : "_s + formats::monthName(start));
    return p;
}

// ---- Payments -------------------------------------------------------------------------------

// The guarantor payments on enabled postings, each receipt once (on the first posting line that posts
// a share of its bill), summed by day, posting, company and remark.
constexpr auto kPaymentsSql = R"sql(
    with receipts as (
        select distinct on (r.norec) r.norec, r.tglsbm, php.noposting, rk.id as idrekanan, rk.namarekanan,
               php.statusenabled, r.keteranganlainnya, r.totaldibayar
        from postinghutangpiutang_t php
        left join strukpelayananpenjamin_t spp on spp.norec = php.nostrukfk
        join strukbuktipenerimaan_t r on r.nostrukfk = spp.nostrukfk
        left join strukpelayanan_t sp on sp.norec = spp.nostrukfk
        left join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
        left join rekanan_m rk on rk.id = pd.objectrekananfk
        left join strukposting_t sh on sh.noposting = php.noposting
        where sh.statusenabled is true and r.objectkelompoktransaksifk = {guarantorPayment})sql";

constexpr auto kPaymentsGroupedSql = R"sql(
        order by r.norec, php.norec
    )
    select tglsbm, noposting, idrekanan, namarekanan, statusenabled, keteranganlainnya,
           sum(totaldibayar) as totaldibayar
    from receipts
    group by tglsbm, noposting, idrekanan, namarekanan, statusenabled, keteranganlainnya
    order by tglsbm, noposting, keteranganlainnya)sql";

Prepared paymentsOfPeriod(const Args &a)
{
    Statement s = finance(kPaymentsSql);
    s.append(postedIn(a, "r.tglsbm")).append(company(a, "rk.id")).append(posting(a, "php.noposting"));
    s.append(QString::fromUtf8(kPaymentsGroupedSql));
    return listOf(s, a, true);
}

Prepared paymentsOfPosting(const Args &a)
{
    Statement s = finance(kPaymentsSql);
    s.append(posting(a, "php.noposting")).append(QString::fromUtf8(kPaymentsGroupedSql));
    return listOf(s, a, false);
}

// The guarantor payments of the period per day, in the order of the days, each receipt once.
constexpr auto kDailyPaymentsSql = R"sql(
    select to_char(d.tgl, 'DD-MM-YYYY') as tglbayar, 0 as adm, sum(d.totaldibayar) as totaldibayar
    from (select distinct r.norec, cast(r.tglsbm as date) as tgl, r.totaldibayar
          from strukbuktipenerimaan_t r
          join strukpelayananpenjamin_t spp on spp.nostrukfk = r.nostrukfk
          join postinghutangpiutang_t php on php.nostrukfk = spp.norec
          join strukpelayanan_t sp on sp.norec = spp.nostrukfk
          join strukposting_t sh on sh.noposting = php.noposting
          join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
          join rekanan_m rk on rk.id = pd.objectrekananfk
          where sh.statusenabled is true and r.objectkelompoktransaksifk = {guarantorPayment})sql";

Prepared dailyPayments(const Args &a)
{
    const QDate start = periodStart(a);
    Statement s = finance(kDailyPaymentsSql);
    s.append(postedIn(a, "r.tglsbm")).append(company(a, "rk.id"));
    s.append(u") d\n    group by d.tgl\n    order by d.tgl"_s);
    Prepared p = listOf(s, a, false);
    p.parameters.insert(u"Period"_s, u"Periode %1 %2"_s.arg(formats::monthName(start)).arg(start.year()));
    return p;
}

Hook totalInWords(const char *column)
{
    return [column = QString::fromUtf8(column)](PrintCall &c) { amounts::setTotalInWords(c, column); };
}

printing::WindowSpec window(const char *name, const char *printerKey)
{
    return {.name = QString::fromUtf8(name), .printerKey = QString::fromUtf8(printerKey), .preselectionKey = u"LaporanPenerimaan"_s};
}

const char *const kPayments = "LaporanPembayaranPiutangPerusahaan";

} // namespace

QList<Document> companyReceivableDocuments()
{
    const char *const card = "Cetak Kartu Piutang Perusahaan";
    return {
        {.function = "frmTransaksiPiutangPerusahaan.cetakTgl",
         .args = {"dateFrom", "dateTo", "kelompok", "rekanan", "printedBy", "view"},
         .selectors = {{.text = "cetak-transaksipiutangperusahaan", .status = "Cetak Transaksi Piutang Perusahaan", .calls = {"p1 to p6"}}},
         .window = window("frmTransaksiPiutangPerusahaan", kPayments),
         .design = "CrTransasksiPiutangPerusahaan",
         .before = prepare(transactions),
         .after = totalInWords("saldo")},

        {.function = "frmCRKartuPiutangPerusahaan.Cetak",
         .args = {"pilihan", "rekanan", "printedBy", "view"},
         .selectors = {{.text = "cetak-KartuPiutangPerusahaan", .status = card, .calls = {"p0 to p3"}}},
         .window = window("frmCRKartuPiutangPerusahaan", "LaporanKartuPiutangPerusahaan"),
         .design = "crKartuPiutangPerusahaan",
         .before = prepare(receivableCard),
         .after = totalInWords("saldototal")},

        {.function = "frmCRKartuPiutangPerusahaan.cetakDetailPeriode",
         .args = {"dateFrom", "dateTo", "rekanan", "noposting", "printedBy", "view"},
         .selectors = {{.text = "cetak-KartuPiutangPerusahaanDetail", .status = card, .calls = {"p1 to p6"}}},
         .window = window("frmCRKartuPiutangPerusahaan", "LaporanTagihanPenjamin"),
         .design = "crKartuPiutangPerusahaan",
         .onError = OnError::ShowBox,
         .before = prepare(cardPerPeriod),
         .after = totalInWords("saldototal")},

        {.function = "frmCRKartuPiutangPerusahaan.cetakRekapSaldo",
         .args = {"dateFrom", "dateTo", "rekanan", "noposting", "printedBy", "view"},
         .selectors = {{.text = "cetak-RekapKartuPiutangPerusahaan", .status = card, .calls = {"p1 to p6"}}},
         .window = window("frmCRKartuPiutangPerusahaan", "LaporanRekapSaldoPiutangPerusahaan"),
         .design = "crRekapSaldoPiutangPerusahaan",
         .onError = OnError::ShowBox,
         .before = prepare(balance),
         .after = totalInWords("saldo")},

        {.function = "frmCRPembayaranPiutangPerusahaan.Cetak",
         .args = {"noposting", "printedBy", "view"},
         .selectors = {{.text = "cetak-DaftarPembayaranPiutangPerusahaan", .status = card, .calls = {"p1 to p3"}}},
         .window = window("frmCRPembayaranPiutangPerusahaan", kPayments),
         .design = "crPembayaranPiutangPerusahaan",
         .onError = OnError::ShowBox,
         .before = prepare(paymentsOfPosting),
         .after = totalInWords("totaldibayar")},

        {.function = "frmCRPembayaranPiutangPerusahaan.cetakTgl",
         .args = {"dateFrom", "dateTo", "rekanan", "noposting", "printedBy", "view"},
         .selectors = {{.text = "cetak-DaftarPembayaranPiutangPerusahaanPeriode", .status = card, .calls = {"p1 to p6"}}},
         .window = window("frmCRPembayaranPiutangPerusahaan", kPayments),
         .design = "crPembayaranPiutangPerusahaan",
         .onError = OnError::ShowBox,
         .before = prepare(paymentsOfPeriod),
         .after = totalInWords("totaldibayar")},

        {.function = "frmCRPembayaranPiutangPerusahaan.cetakRekap",
         .args = {"dateFrom", "dateTo", "rekanan", "printedBy", "view"},
         .selectors = {{.text = "cetak-DaftarRekapPembayaranPiutangPerusahaanPeriode", .status = card, .calls = {"p1 to p5"}}},
         .window = window("frmCRPembayaranPiutangPerusahaan", kPayments),
         .design = "crRekapPembayaranPiutangPerusahaan",
         .onError = OnError::ShowBox,
         .before = prepare(dailyPayments)},
    };
}

} // namespace tallyhost::management
