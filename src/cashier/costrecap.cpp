#include "cashier/costrecap.h"

#include "platform/report/report.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier::recap {

namespace {

constexpr auto kLinesSql = R"sql(
select *
from temp_billing_t
where noregistrasi = ? and tglpelayanan is not null
order by tglpelayanan, namaproduk
)sql";

constexpr auto kChargedLinesSql = R"sql(
with lines as (
    select tb.*, current_user::text as namauser
    from temp_billing_t tb
    where tb.noregistrasi = ?
      and tb.tglpelayanan is not null
      and tb.namaproduk not in ('Biaya Administrasi', 'Biaya Materai')
), )sql";

// Field1 .. Field26 in this order; tglpelayanan is shown twice (the date and the time of a line).
const QStringList kColumns = {u"noregistrasi"_s, u"nocm"_s, u"namapasienjk"_s, u"unit"_s, u"namakamar"_s,
                              u"namakelaspd"_s, u"dokterpj"_s, u"tglregistrasi"_s, u"tglpulang"_s,
                              u"namarekanan"_s, u"tipepasien"_s, u"jenisproduk"_s, u"tglpelayanan"_s,
                              u"tglpelayanan"_s, u"namaproduk"_s, u"namakelas"_s, u"dokter"_s, u"jumlah"_s,
                              u"hargajual"_s, u"diskon"_s, u"total"_s, u"ruangantindakan"_s, u"nobilling"_s,
                              u"objectdepartemenfk"_s, u"norec_pp"_s, u"penulisresep"_s};

} // namespace

void fill(report::Report &report, const Variant &variant, const QString &noregistrasi, const QString &user)
{
    const breakdown::SepRow sep = breakdown::readSep(noregistrasi);
    const double deposit = breakdown::depositTotal(noregistrasi);
    const breakdown::DiscountSplit discounts = breakdown::discountSplit(noregistrasi);

    breakdown::addReportData(report, QString::fromUtf8(kLinesSql), {noregistrasi});
    if (variant.hospitalHeader)
        breakdown::setHospitalHeader(report, {u"TextNamaRS"_s, u"TextAlamatRS"_s, u"TextKontakRS"_s, u"TextKota"_s});

    breakdown::bindFields(report, breakdown::columnFields(u"Field"_s, kColumns));
    bindTotals(report, deposit, discounts, u"user"_s);

    breakdown::applySepLine(report, sep, {u"TextSEP"_s, {u"TextSEPCaption"_s, u"TextSEPColon"_s}},
                            variant.withoutInsurance);
    breakdown::setBuildTagAndUser(report, u"TextBuildTag"_s, {u"TextUser"_s}, user);
}

QString withChargedLines(const char *rest)
{
    return QString::fromUtf8(kChargedLinesSql) + QString::fromUtf8(rest);
}

void bindTotals(report::Report &report, double deposit, const breakdown::DiscountSplit &discounts,
                const QString &userColumn)
{
    breakdown::setConstantAmounts(report, {{u"FieldDeposit"_s, deposit},
                                           {u"FieldDiskonJasa"_s, discounts.component35},
                                           {u"FieldDiskonLain"_s, discounts.otherComponents}});
    breakdown::bindFields(report, {{u"FieldPrekanan"_s, u"{ado.totalprekanan}"_s},
                                   {u"FieldNol1"_s, u"0"_s},
                                   {u"FieldHarusDibayar"_s, u"{ado.totalharusdibayar}"_s},
                                   {u"FieldNol2"_s, u"0"_s},
                                   {u"FieldUser"_s, QStringLiteral("{ado.%1}").arg(userColumn)}});
}

void registerAmountInWords(const QString &designName, const QString &sectionName)
{
    static QSet<QString> registered;
    if (registered.contains(designName))
        return;
    registered.insert(designName);
    report::registerFormatHandler(designName, sectionName, [](report::SectionFormat &format) {
        format.setText(u"TextTerbilang"_s,
                       breakdown::amountInWords(breakdown::toAmount(format.fieldValue(u"FieldTotal"_s))));
    });
}

} // namespace tallyhost::cashier::recap
