/*
 * Carries a filled Texts into the objects of the receipt design, hiding the optional ones that
 * have no value, and gives receipts two helpers for preparing their data: one completes the SQL,
 * the other totals a column. Nothing but the constant join text is kept between calls.
 */
#include "cashier/kuitansipasien.h"

#include "platform/apperror.h"
#include "platform/report/report.h"
#include "platform/rowset.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier::kuitansi {

namespace {

// A text of the patient block with the labels that introduce it: a receipt without that text leaves
// them out too, so a voucher's receipt shows no empty patient lines.
void writeOptional(report::Report &r, const std::optional<QString> &text, const QStringList &objects,
                   const QStringList &labels)
{
    // Only a missing optional hides the object; an empty string counts as present, so its labels
    // stay visible.
    for (const QString &object : objects) {
        if (text)
            r.setText(object, *text);
        else
            r.reportObject(object).setSuppress(true);
    }
    for (const QString &label : labels)
        r.reportObject(label).setSuppress(!text);
}

} // namespace

void write(report::Report &r, const Texts &t)
{
    using namespace printing::texts;
    r.setText(u"txtNoKwitansi"_s, t.receiptNumber);
    writeOptional(r, t.paymentNumber, {u"txtNoBayar"_s}, {u"lblNoBayar"_s, u"lblcNoBayar"_s});
    r.setText(u"txtTerimaDari"_s, t.payer);
    writeOptional(r, t.patientName, {u"txtNamaPasien"_s}, {u"lblPasien"_s, u"lblcPasien"_s});
    r.setText(u"txtUntukPembayaran"_s, t.purpose);
    r.setText(u"txtNamaRS"_s, t.hospitalFullName);
    r.setText(u"txtNamaExternal"_s, t.hospitalExternalName);
    r.setText(u"txtJumlah"_s, rupiahInFigures(t.total));
    r.setText(u"txtTerbilang"_s, framed(amountInWords(t.total, WordsRounding::KeepFraction)));
    writeOptional(r, t.room, {u"txtRuangan"_s}, {u"lblRuangan"_s, u"lblcRuangan"_s});
    writeOptional(r, t.registrationAndRecord, {u"txtNoRegNoCM"_s}, {u"lblNoReg"_s});
    // The record number stands in two places of the design, so both objects and both labels appear
    // or vanish together.
    writeOptional(r, t.recordNumber, {u"txtNoCM"_s, u"txtNoCM2"_s}, {u"lblNoCM"_s, u"lblRM2"_s});
    r.setText(u"txtTanggal"_s, t.date);
    r.setText(u"txtPenerima"_s, t.receiver);
    writeOptional(r, t.patientLine, {u"txtPasien"_s}, {});
    r.setText(u"txtUser"_s, t.printingUser);
}

printing::texts::NullError missingValue()
{
    // The %1 stays open here; sum fills it with the column name when it throws.
    return {AppError::InvalidArgument, u"the receipt's %1 has no value"_s};
}

double sum(const RowSet &rows, const QString &column)
{
    const int index = rows.columnIndex(column);
    double total = 0;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QVariant value = rows.at(row, index);
        bool ok = false;
        const double amount = value.toDouble(&ok);
        // A null QVariant of a numeric type can convert to 0 with ok true, so null needs its own
        // test: 100 followed by null throws instead of returning 100. Without rows the sum is 0.
        if (value.isNull() || !ok) {
            const printing::texts::NullError error = missingValue();
            throw AppError(error.number, error.text.arg(column));
        }
        total += amount;
    }
    return total;
}

QString withFirstAddress(const QString &sql)
{
    // The left join on true keeps a patient without an address, with alm.alamatlengkap null; ps
    // must come before the mark in the query's from clause.
    static const QString join = QStringLiteral(R"sql(
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id
                       order by a.id limit 1) alm on true)sql");
    // QString::replace changes its object, hence the copy; text without the mark comes back
    // unchanged.
    return QString(sql).replace(u"{first address}"_s, join);
}

} // namespace tallyhost::cashier::kuitansi
