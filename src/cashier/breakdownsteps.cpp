#include "cashier/breakdownsteps.h"

#include "core/koneksi.h"
#include "platform/report/report.h"
#include "printing/signatures.h"


namespace tallyhost::cashier::breakdown {

using namespace printing::texts;

namespace {

constexpr int kDepositProduct = 402611;
constexpr int kDoctorFeeComponent = 35;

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
constexpr auto kInvoiceDiscountSql = R"sql(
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

constexpr auto kBillingLinesWithoutAdministrationSql = R"sql(
    select *
    from temp_billing_t
    where noregistrasi = ? and tglpelayanan is not null
      and namaproduk not in ('Biaya Administrasi', 'Biaya Materai')
    order by tglpelayanan, namaproduk
)sql";

double firstAmount(const RowSet &rows)
{
    if (rows.isEmpty())
        return 0;
    return toAmount(rows.at(0, 0));
}

} // namespace

double depositTotal(const QString &noregistrasi)
{
    return firstAmount(Koneksi::ReadRs2(QString::fromUtf8(kDepositSql), {noregistrasi, kDepositProduct}));
}

double applyAllTotalsMode(report::Report &report, const QString &strNoStruk, double deposit,
                          const QString &depositSection)
{
    const bool allTotals = strNoStruk == QLatin1String("TOTALTOTALTOTAL");
    report.section(depositSection).setSuppress(allTotals);
    return allTotals ? 0 : deposit;
}

DiscountSplit discountSplit(const QString &noregistrasi)
{
    const RowSet rows = Koneksi::ReadRs3(QString::fromUtf8(kDiscountSql), {noregistrasi, kDepositProduct});
    DiscountSplit split;
    const int amount = rows.columnIndex(QStringLiteral("hargadiscount"));
    const int component = rows.columnIndex(QStringLiteral("komponenhargafk"));
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QVariant kind = rows.at(i, component);
        if (kind.isNull())
            continue;
        (kind.toInt() == kDoctorFeeComponent ? split.component35 : split.otherComponents) += toAmount(rows.at(i, amount));
    }
    return split;
}

double invoiceDiscounts(const QString &noregistrasi)
{
    return firstAmount(Koneksi::ReadRs4(QString::fromUtf8(kInvoiceDiscountSql), {noregistrasi}));
}

bool SepRow::printsSep() const
{
    if (!found || kelompokPasien.isNull())
        return false;
    bool ok = false;
    const int group = kelompokPasien.toInt(&ok);
    return ok && (group == 2 || group == 4);
}

SepRow readSep(const QString &noregistrasi)
{
    const RowSet rows = Koneksi::ReadRs(QString::fromUtf8(kSepSql), {noregistrasi});
    SepRow row;
    if (rows.isEmpty())
        return row;
    row.found = true;
    row.sep = rows.at(0, rows.columnIndex(QStringLiteral("sep"))).toString();
    row.kelompokPasien = rows.at(0, rows.columnIndex(QStringLiteral("kelompokpasien")));
    return row;
}

void applySepLine(report::Report &report, const SepRow &row, const SepObjects &objects, WithoutInsurance rule)
{
    if (row.printsSep()) {
        report.setText(objects.number, row.sep);
        return;
    }
    if (!row.found && rule == WithoutInsurance::KeepAsDesigned)
        return;
    report.reportObject(objects.number).setSuppress(true);
    for (const QString &companion : objects.companions)
        report.reportObject(companion).setSuppress(true);
}

QString billingLinesSql(AdministrationLines lines)
{
    return QString::fromUtf8(lines == AdministrationLines::Included ? kBillingLinesSql
                                                                    : kBillingLinesWithoutAdministrationSql);
}

QStringList billingLineColumns()
{
    return {QStringLiteral("noregistrasi"), QStringLiteral("nocm"), QStringLiteral("namapasienjk"),
            QStringLiteral("unit"), QStringLiteral("namakamar"), QStringLiteral("namakelaspd"),
            QStringLiteral("dokterpj"), QStringLiteral("tglregistrasi"), QStringLiteral("tglpulang"),
            QStringLiteral("namarekanan"), QStringLiteral("tipepasien"), QStringLiteral("jenisproduk"),
            QStringLiteral("tglpelayanan"), QStringLiteral("tglpelayanan"), QStringLiteral("namaproduk"),
            QStringLiteral("namakelas"), QStringLiteral("dokter"), QStringLiteral("jumlah"),
            QStringLiteral("hargajual"), QStringLiteral("diskon"), QStringLiteral("total"),
            QStringLiteral("ruangantindakan"), QStringLiteral("nobilling"), QStringLiteral("objectdepartemenfk"),
            QStringLiteral("norec_pp"), QStringLiteral("penulisresep")};
}

void addReportData(report::Report &report, const QString &sql, const QVariantList &values)
{
    report.addCommand({sql, values, Koneksi::strConn()});
}

void bindFields(report::Report &report, const QList<FieldBinding> &bindings)
{
    for (const auto &[object, source] : bindings)
        report.setDataSource(object, source);
}

QList<FieldBinding> columnFields(const QString &objectPrefix, const QStringList &columns, int firstNumber)
{
    QList<FieldBinding> bindings;
    int number = firstNumber;
    for (const QString &column : columns)
        bindings.append({objectPrefix + QString::number(number++), QStringLiteral("{ado.%1}").arg(column)});
    return bindings;
}

void setConstantAmounts(report::Report &report, const QList<ConstantAmount> &amounts)
{
    for (const auto &[object, value] : amounts)
        report.setDataSource(object, plainNumber(value));
}

void setBuildTagAndUser(report::Report &report, const QString &buildTagObject, const QStringList &userObjects,
                        const QString &user, UserCase userCase)
{
    if (!buildTagObject.isEmpty())
        report.setText(buildTagObject, buildTag());
    const QString shown = userCase == UserCase::Upper ? user.toUpper() : user;
    for (const QString &object : userObjects)
        report.setText(object, shown);
}

report::FormatHandler amountTextsHandler(QList<AmountText> amounts, FirstAmount first)
{
    return [amounts = std::move(amounts), first](report::SectionFormat &f) {
        for (qsizetype i = 0; i < amounts.size(); ++i) {
            const AmountText &a = amounts.at(i);
            double value = toAmount(f.fieldValue(a.field));
            if (i == 0 && first == FirstAmount::RoundedWhole)
                value = roundedHalfEven(value).toDouble();
            if (a.negativeAsZero && value < 0)
                value = 0;
            f.setText(a.text, amountInFigures(value));
        }
    };
}

report::FormatHandler wordsHandler(const QString &field, const QString &text, WordsRounding rounding)
{
    return [field, text, rounding](report::SectionFormat &f) {
        f.setText(text, framed(amountInWords(toAmount(f.fieldValue(field)), rounding)));
    };
}

report::FormatHandler signatureHandler(const QString &pictureObject, const QString &pictureName)
{
    return [pictureObject, pictureName](report::SectionFormat &f) {
        f.loadPicture(pictureObject, printing::SignatureFolder::pictureFile(pictureName));
    };
}

} // namespace tallyhost::cashier::breakdown
