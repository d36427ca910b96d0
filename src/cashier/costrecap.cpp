#include "cashier/costrecap.h"

#include "platform/report/report.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier::recap {

namespace {

constexpr auto kChargedLinesSql = R"sql(
with lines as (
    select tb.*, current_user::text as namauser
    from temp_billing_t tb
    where tb.noregistrasi = ?
      and tb.tglpelayanan is not null
      and tb.namaproduk not in ('Biaya Administrasi', 'Biaya Materai')
), )sql";

} // namespace

void fill(report::Report &report, const Variant &variant, const QString &noregistrasi, const QString &user)
{
    const breakdown::SepRow sep = breakdown::readSep(noregistrasi);
    const double deposit = breakdown::depositTotal(noregistrasi);
    const breakdown::DiscountSplit discounts = breakdown::discountSplit(noregistrasi);

    breakdown::addReportData(report, breakdown::billingLinesSql(breakdown::AdministrationLines::Included),
                             {noregistrasi});
    breakdown::bindFields(report, breakdown::columnFields(u"Field"_s, breakdown::billingLineColumns()));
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
    report::registerFormatHandler(designName, sectionName,
                                  breakdown::wordsHandler(u"FieldTotal"_s, u"TextTerbilang"_s,
                                                          printing::texts::WordsRounding::WholeHalfEven));
}

} // namespace tallyhost::cashier::recap
