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
using conditions::finance;
namespace filters = printing::reportfilters;
namespace periodreport = printing::periodreport;

// The company, the patient group and the posting number a request may narrow a list to.
Clause company(const char *column)
{
    return filters::equalsIfGiven(QString::fromUtf8(column), u"rekanan"_s, u"company"_s);
}

Clause posting(const char *column)
{
    return filters::textIfGiven(QString::fromUtf8(column), u"noposting"_s);
}

Clause postedIn(const char *column)
{
    return conditions::window(QString::fromUtf8(column));
}

// A list: its text with its filters where the text names them.
Query list(const QString &sql, QList<Clause> filters)
{
    return {.sql = sql, .places = {{"filters", std::move(filters)}}};
}

// The posting line php with what it posts where present: the share spp, its bill sp, the bill's
// registration pd and company rk, and the line's posting header sh.
constexpr auto kPostingLines = R"sql(
        from postinghutangpiutang_t php
        left join strukpelayananpenjamin_t spp on spp.norec = php.nostrukfk
        left join strukpelayanan_t sp on sp.norec = spp.nostrukfk
        left join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
        left join rekanan_m rk on rk.id = pd.objectrekananfk
        left join strukposting_t sh on sh.noposting = php.noposting)sql";

// The lists read posting lines as `lines`, one per guarantor share and posting: a share counts once
// in its posting however many posting lines of that number carry it, its first line and header by
// key standing for the others. `select` is the select list, tables and condition of `lines` (the
// posting line php, its share spp and header sh among them; "{posting lines}" for kPostingLines),
// which the list's filters follow; `rest` goes on after the closing parenthesis of `lines`.
Query onePerShare(const char *select, QList<Clause> filters, const char *rest)
{
    const QString lines = finance(select).replace(u"{posting lines}"_s, QLatin1String(kPostingLines));
    return list(u"\n    with lines as (\n        select distinct on (php.noposting, php.nostrukfk)"_s + lines + u"{filters}"_s
                    + u"\n        order by php.noposting, php.nostrukfk, php.norec, sh.norec\n    )"_s + finance(rest),
                std::move(filters));
}

// The texts around a list: the period as the request gave it, where the list has one, and the user.
QList<Param> periodAndUser()
{
    return periodreport::periodAndPrintedBy(printing::reporttexts::period::kAsReceived);
}

QList<Param> user()
{
    return {{"PrintedBy", periodreport::argument(u"printedBy"_s)}};
}

// ---- Transactions ---------------------------------------------------------------------------

// One row per guarantor share of an enabled posting of the period, however many posting lines carry
// it; two shares stay two rows, equal as they may be.
constexpr auto kTransactionsSql = R"sql(
               sh.norec, pd.noregistrasi, sh.tglposting, php.noposting, kp.kelompokpasien, rk.id as idrekanan,
               rk.namarekanan, php.statusenabled, pg.namalengkap, spp.totalppenjamin, spp.totalsudahdibayar,
               spp.totalppenjamin - spp.totalsudahdibayar as saldo, pd.tglregistrasi, pd.objectkelompokpasienlastfk,
               php.norec as linenorec
        {posting lines}
        left join kelompokpasien_m kp on kp.id = pd.objectkelompokpasienlastfk
        left join loginuser_s lu on lu.id = sh.kdhistorylogins
        left join pegawai_m pg on pg.id = lu.objectpegawaifk
        where sh.statusenabled is true)sql";

constexpr auto kTransactionRowsSql = R"sql(
    select norec, noregistrasi, tglposting, noposting, kelompokpasien, idrekanan, namarekanan, statusenabled, namalengkap,
           totalppenjamin, totalsudahdibayar, saldo, tglregistrasi, objectkelompokpasienlastfk
    from lines
    order by tglposting, noposting, linenorec)sql";

Query transactions()
{
    return onePerShare(kTransactionsSql,
                       {postedIn("sh.tglposting"), filters::equalsIfGiven(u"pd.objectkelompokpasienlastfk"_s, u"kelompok"_s, u"patient group"_s),
                        company("rk.id")},
                       kTransactionRowsSql);
}

// ---- Receivable card ------------------------------------------------------------------------

// Every share the company's postings carry, by the payment receipts of the bill it posts. A share
// counts once in its posting however many posting lines carry it, and once there, on its bill's
// earliest receipt; its later receipts show with nothing charged or paid. The card's date (tanggal)
// is the receipt's; every row's balance counts in the total (saldototal).
constexpr auto kCardLinesSql = R"sql(
               sh.norec as headnorec, php.norec as linenorec, php.noposting, php.statusenabled, rk.id as idrekanan,
               rk.namarekanan, pg.namalengkap, spp.totalppenjamin, spp.totalsudahdibayar, spp.nostrukfk as billnorec
        {posting lines}
        left join loginuser_s lu on lu.id = sh.kdhistorylogins
        left join pegawai_m pg on pg.id = lu.objectpegawaifk
        where true)sql";

constexpr auto kCardSql = R"sql(,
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

Query receivableCard()
{
    return onePerShare(kCardLinesSql, {company("rk.id")}, kCardSql);
}

// A row for each posting of the period and one for each remark of its bills' guarantor payments; a
// share counts once in each, however many posting lines carry it. The balance in words adds the
// posting rows alone (saldototal), so each share's balance counts once. The card's date (tanggal) is
// the posting's.
constexpr auto kCardPeriodLinesSql = R"sql(
               sh.tglposting, sh.keteranganlainnya as postingremark, php.noposting, php.statusenabled, rk.id as idrekanan,
               rk.namarekanan, spp.totalppenjamin, spp.totalsudahdibayar, sp.norec as billnorec
        from postinghutangpiutang_t php
        join strukpelayananpenjamin_t spp on spp.norec = php.nostrukfk
        join strukpelayanan_t sp on sp.norec = spp.nostrukfk
        join pasiendaftar_t pd on pd.norec = sp.noregistrasifk
        join rekanan_m rk on rk.id = pd.objectrekananfk
        join strukposting_t sh on sh.noposting = php.noposting
        where sh.statusenabled is true)sql";

constexpr auto kCardPeriodSql = R"sql(,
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

Query cardPerPeriod()
{
    return onePerShare(kCardPeriodLinesSql, {postedIn("sh.tglposting"), company("rk.id"), posting("sh.noposting")}, kCardPeriodSql);
}

// The balance of each company over the postings of the period, each share once in its posting
// however many posting lines carry it; titled by the month of its first day.
constexpr auto kBalanceSql = R"sql(
               rk.id, rk.namarekanan, spp.totalppenjamin, spp.totalsudahdibayar
        {posting lines}
        where true)sql";

constexpr auto kBalanceGroupedSql = R"sql(
    select 'KPS - ' || id as idrekanan, namarekanan, sum(totalppenjamin) - sum(totalsudahdibayar) as saldo
    from lines
    group by id, namarekanan
    order by id)sql";

// The recaps are titled by the month of the period's first day: one that is no date ends the print
// before any query runs, so the first condition of their queries reads it.
QDate periodStart(const PrintCall &c)
{
    return printing::reporttexts::requireDateTime(c.arg(u"dateFrom"_s), u"first day of the period"_s).date();
}

Clause titledByMonth()
{
    return Clause::made({u"dateFrom"_s}, [](const PrintCall &c) {
        periodStart(c);
        return Fragment{};
    });
}

Query balance()
{
    return onePerShare(kBalanceSql, {titledByMonth(), postedIn("sh.tglposting"), company("rk.id"), posting("sh.noposting")},
                       kBalanceGroupedSql);
}

QList<Param> balanceTexts()
{
    return user() + QList<Param>{{"Period", Value::ofArguments([](const PrintCall &c) -> QVariant { return u"Periode : "_s + formats::monthName(periodStart(c)); },
                                                  {u"dateFrom"_s})}};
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

Query paymentsOfPeriod()
{
    return list(finance(kPaymentsSql) + u"{filters}"_s + QString::fromUtf8(kPaymentsGroupedSql),
                {postedIn("r.tglsbm"), company("rk.id"), posting("php.noposting")});
}

Query paymentsOfPosting()
{
    return list(finance(kPaymentsSql) + u"{filters}"_s + QString::fromUtf8(kPaymentsGroupedSql), {posting("php.noposting")});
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

Query dailyPayments()
{
    return list(finance(kDailyPaymentsSql) + u"{filters}) d\n    group by d.tgl\n    order by d.tgl"_s,
                {titledByMonth(), postedIn("r.tglsbm"), company("rk.id")});
}

QList<Param> dailyPaymentTexts()
{
    return user() + QList<Param>{{"Period", Value::ofArguments(
                                                [](const PrintCall &c) -> QVariant {
                                                    const QDate start = periodStart(c);
                                                    return u"Periode %1 %2"_s.arg(formats::monthName(start)).arg(start.year());
                                                },
                                                {u"dateFrom"_s})}};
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
         .query = transactions(),
         .params = periodAndUser(),
         .after = totalInWords("saldo")},

        {.function = "frmCRKartuPiutangPerusahaan.Cetak",
         .args = {"pilihan", "rekanan", "printedBy", "view"},
         .selectors = {{.text = "cetak-KartuPiutangPerusahaan", .status = card, .calls = {"p0 to p3"}}},
         .window = window("frmCRKartuPiutangPerusahaan", "LaporanKartuPiutangPerusahaan"),
         .design = "crKartuPiutangPerusahaan",
         .query = receivableCard(),
         .params = user(),
         .after = totalInWords("saldototal")},

        {.function = "frmCRKartuPiutangPerusahaan.cetakDetailPeriode",
         .args = {"dateFrom", "dateTo", "rekanan", "noposting", "printedBy", "view"},
         .selectors = {{.text = "cetak-KartuPiutangPerusahaanDetail", .status = card, .calls = {"p1 to p6"}}},
         .window = window("frmCRKartuPiutangPerusahaan", "LaporanTagihanPenjamin"),
         .design = "crKartuPiutangPerusahaan",
         .query = cardPerPeriod(),
         .params = user(),
         .onError = OnError::ShowBox,
         .after = totalInWords("saldototal")},

        {.function = "frmCRKartuPiutangPerusahaan.cetakRekapSaldo",
         .args = {"dateFrom", "dateTo", "rekanan", "noposting", "printedBy", "view"},
         .selectors = {{.text = "cetak-RekapKartuPiutangPerusahaan", .status = card, .calls = {"p1 to p6"}}},
         .window = window("frmCRKartuPiutangPerusahaan", "LaporanRekapSaldoPiutangPerusahaan"),
         .design = "crRekapSaldoPiutangPerusahaan",
         .query = balance(),
         .params = balanceTexts(),
         .onError = OnError::ShowBox,
         .after = totalInWords("saldo")},

        {.function = "frmCRPembayaranPiutangPerusahaan.Cetak",
         .args = {"noposting", "printedBy", "view"},
         .selectors = {{.text = "cetak-DaftarPembayaranPiutangPerusahaan", .status = card, .calls = {"p1 to p3"}}},
         .window = window("frmCRPembayaranPiutangPerusahaan", kPayments),
         .design = "crPembayaranPiutangPerusahaan",
         .query = paymentsOfPosting(),
         .params = user(),
         .onError = OnError::ShowBox,
         .after = totalInWords("totaldibayar")},

        {.function = "frmCRPembayaranPiutangPerusahaan.cetakTgl",
         .args = {"dateFrom", "dateTo", "rekanan", "noposting", "printedBy", "view"},
         .selectors = {{.text = "cetak-DaftarPembayaranPiutangPerusahaanPeriode", .status = card, .calls = {"p1 to p6"}}},
         .window = window("frmCRPembayaranPiutangPerusahaan", kPayments),
         .design = "crPembayaranPiutangPerusahaan",
         .query = paymentsOfPeriod(),
         .params = periodAndUser(),
         .onError = OnError::ShowBox,
         .after = totalInWords("totaldibayar")},

        {.function = "frmCRPembayaranPiutangPerusahaan.cetakRekap",
         .args = {"dateFrom", "dateTo", "rekanan", "printedBy", "view"},
         .selectors = {{.text = "cetak-DaftarRekapPembayaranPiutangPerusahaanPeriode", .status = card, .calls = {"p1 to p5"}}},
         .window = window("frmCRPembayaranPiutangPerusahaan", kPayments),
         .design = "crRekapPembayaranPiutangPerusahaan",
         .query = dailyPayments(),
         .params = dailyPaymentTexts(),
         .onError = OnError::ShowBox},
    };
}

} // namespace tallyhost::management
