#include "cashier/breakdownsteps.h"

#include "core/koneksi.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier::breakdown {

using printing::texts::toAmount;

namespace {

constexpr int kDepositProduct = 402611;
constexpr int kDoctorFeeComponent = 35;
const QString kRegistration = u"strNoregistrasi"_s;

// Every visit of the registration with its services.
constexpr auto kDepositSql = R"sql(
    select sum(pp.hargajual) as totalDeposit
    from pasiendaftar_t pd
    join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
    where pd.noregistrasi = ? and pp.produkfk = ?
)sql";

constexpr auto kDiscountSql = R"sql(
    select sum(ppd.hargadiscount) as hargadiscount, ppd.komponenhargafk
    from pasiendaftar_t pd
    join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
    join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
    join pelayananpasiendetail_t ppd on ppd.pelayananpasien = pp.norec
    where pd.noregistrasi = ? and pp.produkfk <> ?
    group by ppd.komponenhargafk
)sql";

// A bill reaches the registration once per service on it; it is counted once, by its key, so two
// bills that happen to carry the same discount both count.
constexpr auto kBillDiscountSql = R"sql(
    select sum(bill.totaldiscount) as totaldiscount
    from (select distinct sp.norec, sp.totaldiscount
          from pasiendaftar_t pd
          join antrianpasiendiperiksa_t apd on apd.noregistrasifk = pd.norec
          join pelayananpasien_t pp on pp.noregistrasifk = apd.norec
          join strukpelayanan_t sp on sp.norec = pp.strukfk
          where pd.noregistrasi = ?) bill
)sql";

// The first insurance row by its key, so the same registration always shows the same number.
constexpr auto kSepSql = R"sql(
    select coalesce(pa.nosep, '-') as sep, pd.objectkelompokpasienlastfk as kelompokpasien
    from pemakaianasuransi_t pa
    left join pasiendaftar_t pd on pd.norec = pa.noregistrasifk
    where pd.noregistrasi = ?
    order by pa.norec
    limit 1
)sql";

constexpr auto kBillingLinesSql = R"sql(
    select *
    from temp_billing_t
    where noregistrasi = ? and tglpelayanan is not null
    order by tglpelayanan, namaproduk
)sql";

constexpr auto kChargedBillingLinesSql = R"sql(
    select *
    from temp_billing_t
    where noregistrasi = ? and tglpelayanan is not null
      and namaproduk not in ('Biaya Administrasi', 'Biaya Materai')
    order by tglpelayanan, namaproduk
)sql";

Decimal firstAmount(const RowSet &rows)
{
    return rows.isEmpty() ? Decimal() : toAmount(rows.at(0, 0));
}

} // namespace

const QList<doc::Arg> &arguments()
{
    static const QList<doc::Arg> args = {"strNoregistrasi", "strNoStruk", "strNoKwitansi", "strIdPegawai", "view"};
    return args;
}

doc::Selector selector(const char *text)
{
    return {.text = text, .status = "Cetak Rincian Biaya", .calls = {"p1 to p5"}};
}

doc::Query billingLines(AdministrationLines lines)
{
    return {lines == AdministrationLines::Included ? kBillingLinesSql : kChargedBillingLinesSql, {kRegistration}};
}

doc::Step deposit()
{
    return {u"deposit total"_s, [](doc::PrintCall &c) {
                c.setParam(u"Deposit"_s, firstAmount(Koneksi::ReadRs2(QString::fromUtf8(kDepositSql),
                                                                     {c.arg(kRegistration), kDepositProduct})).toDouble());
            }};
}

doc::Step allTotals(const QString &section)
{
    return {u"all-totals mode"_s, [section](doc::PrintCall &c) {
                const bool allTotals = c.arg(u"strNoStruk"_s) == QLatin1String("TOTALTOTALTOTAL");
                c.report().section(section).setSuppress(allTotals);
                if (allTotals)
                    c.setParam(u"Deposit"_s, 0.0);
            }};
}

doc::Step discounts(BillDiscounts bills)
{
    return {bills == BillDiscounts::Apart ? u"discounts by fee component"_s : u"discounts by fee component and bill"_s,
            [bills](doc::PrintCall &c) {
                const RowSet rows = Koneksi::ReadRs3(QString::fromUtf8(kDiscountSql), {c.arg(kRegistration), kDepositProduct});
                Decimal doctorsFee, others;
                const int amount = rows.columnIndex(u"hargadiscount"_s);
                const int component = rows.columnIndex(u"komponenhargafk"_s);
                for (int i = 0; i < rows.rowCount(); ++i) {
                    const QVariant kind = rows.at(i, component);
                    if (kind.isNull())
                        continue;
                    (kind.toInt() == kDoctorFeeComponent ? doctorsFee : others) += toAmount(rows.at(i, amount));
                }
                if (bills == BillDiscounts::WithTheOthers)
                    others += firstAmount(Koneksi::ReadRs4(QString::fromUtf8(kBillDiscountSql), {c.arg(kRegistration)}));
                c.setParam(u"Diskon35"_s, doctorsFee.toDouble());
                c.setParam(u"DiskonLain"_s, others.toDouble());
            }};
}

doc::Step sepLine(const QString &number, const QStringList &companions, WithoutInsurance rule)
{
    return {u"SEP line"_s, [number, companions, rule](doc::PrintCall &c) {
                const RowSet rows = Koneksi::ReadRs(QString::fromUtf8(kSepSql), {c.arg(kRegistration)});
                if (!rows.isEmpty()) {
                    bool ok = false;
                    const QVariant group = rows.at(0, rows.columnIndex(u"kelompokpasien"_s));
                    const int g = group.isNull() ? 0 : group.toInt(&ok);
                    if (ok && (g == 2 || g == 4)) {
                        c.setParam(u"Sep"_s, rows.at(0, rows.columnIndex(u"sep"_s)));
                        return;
                    }
                } else if (rule == WithoutInsurance::KeepAsDesigned) {
                    return;
                }
                c.report().reportObject(number).setSuppress(true);
                for (const QString &companion : companions)
                    c.report().reportObject(companion).setSuppress(true);
            }};
}

} // namespace tallyhost::cashier::breakdown
