#include "cashier/cashierletters.h"

#include "core/koneksi.h"
#include "platform/apperror.h"
#include "platform/report/report.h"
#include "platform/rowset.h"

namespace tallyhost::cashier::letters {

namespace {
const QString kJoin = QStringLiteral(", ");
}

QString hospitalAddressLine()
{
    const HospitalProfile &p = Koneksi::profile();
    return QStringList{p.ProfileAlamat, p.ProfileKodePos, p.ProfileTelp, p.ProfileFax}.join(kJoin);
}

QString hospitalContactLine()
{
    const HospitalProfile &p = Koneksi::profile();
    return p.ProfileEmail + kJoin + p.ProfileWebsite;
}

void setHospitalHeading(report::Report &report)
{
    report.setText(QStringLiteral("txtNamaRS"), Koneksi::profile().ProfileNamaLengkap);
    report.setText(QStringLiteral("txtAlamatRS"), hospitalAddressLine());
    report.setText(QStringLiteral("txtKontakRS"), hospitalContactLine());
}

QString textOrDash(const RowSet &rows, const QString &column)
{
    const QVariant value = rows.value(column);
    return value.isNull() ? QStringLiteral("-") : value.toString();
}

QString requiredText(const RowSet &rows, const QString &column)
{
    const QVariant value = rows.value(column);
    if (value.isNull())
        throw AppError(AppError::TypeMismatch, QStringLiteral("invalid use of null: %1 is empty").arg(column));
    return value.toString();
}

} // namespace tallyhost::cashier::letters
