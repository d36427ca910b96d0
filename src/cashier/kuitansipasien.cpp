#include "cashier/kuitansipasien.h"

#include "core/decimaltext.h"
#include "core/formats.h"
#include "core/koneksi.h"
#include "core/mdterbilang.h"
#include "platform/apperror.h"
#include "platform/report/report.h"
#include "platform/report/textformat.h"
#include "platform/rowset.h"

#include <QDate>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::cashier::kuitansi {

void write(report::Report &r, const Texts &t)
{
    const HospitalProfile &p = Koneksi::profile();
    r.setText(u"txtNoKwitansi"_s, t.receiptNumber);
    if (t.paymentNumber)
        r.setText(u"txtNoBayar"_s, *t.paymentNumber);
    r.setText(u"txtTerimaDari"_s, t.payer);
    if (t.patientName)
        r.setText(u"txtNamaPasien"_s, *t.patientName);
    r.setText(u"txtUntukPembayaran"_s, t.purpose);
    r.setText(u"txtNamaRS"_s, t.hospitalFullName);
    r.setText(u"txtNamaExternal"_s, t.hospitalExternalName);
    r.setText(u"txtAlamatRS"_s, QStringList{p.ProfileAlamat, p.ProfileKodePos, p.ProfileTelp, p.ProfileFax}.join(u", "_s));
    r.setText(u"txtKota"_s, p.ProfileKota + u", "_s);
    r.setText(u"txtJumlah"_s, amountInFigures(t.total));
    r.setText(u"txtTerbilang"_s, framed(amountInWords(t.total)));
    if (t.room)
        r.setText(u"txtRuangan"_s, *t.room);
    if (t.registrationAndRecord)
        r.setText(u"txtNoRegNoCM"_s, *t.registrationAndRecord);
    if (t.recordNumber) {
        r.setText(u"txtNoCM"_s, *t.recordNumber);
        r.setText(u"txtNoCM2"_s, *t.recordNumber);
    }
    r.setText(u"txtTanggal"_s, t.date);
    r.setText(u"txtPenerima"_s, t.receiver);
    if (t.patientLine)
        r.setText(u"txtPasien"_s, *t.patientLine);
    r.setText(u"txtUser"_s, t.printingUser);
}

QString required(const RowSet &rows, const QString &column)
{
    const QVariant value = rows.value(column);
    if (value.isNull())
        throw AppError(AppError::InvalidArgument, u"the receipt's %1 has no value"_s.arg(column));
    return value.toString();
}

double sum(const RowSet &rows, const QString &column)
{
    const int index = rows.columnIndex(column);
    double total = 0;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QVariant value = rows.at(row, index);
        bool ok = false;
        const double amount = value.toDouble(&ok);
        if (value.isNull() || !ok)
            throw AppError(AppError::InvalidArgument, u"the receipt's %1 has no value"_s.arg(column));
        total += amount;
    }
    return total;
}

QString amountInFigures(double total)
{
    return u"Rp. "_s + formats::formatAmount(total, 2);
}

QString plainDecimal(double amount)
{
    const decimaltext::Decimal d = decimaltext::fromDouble(amount);
    const QString text = d.fraction.isEmpty() ? d.whole : d.whole + u'.' + d.fraction;
    return amount < 0 && text != u"0"_s ? u'-' + text : text;
}

QString amountInWords(double total)
{
    // The text speller reads "0" as no words at all; a receipt for nothing says so in words.
    if (total == 0)
        return mdTerbilang::TerbilangRupiah(0);
    return mdTerbilang::TerbilangKoma(plainDecimal(total), u"rupiah"_s);
}

QString today()
{
    return report::textformat::date(QDate::currentDate(), u"dd MMM yyyy"_s);
}

QString withFirstAddress(const QString &sql)
{
    static const QString join = QStringLiteral(R"sql(
    left join lateral (select a.alamatlengkap from alamat_m a where a.nocmfk = ps.id
                       order by a.id limit 1) alm on true)sql");
    return QString(sql).replace(u"{first address}"_s, join);
}

QString framed(const QString &words)
{
    return u"# "_s + words + u" #"_s;
}

} // namespace tallyhost::cashier::kuitansi
