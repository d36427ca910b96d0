#include "core/profile.h"

#include "platform/apperror.h"
#include "platform/rowset.h"

namespace tallyhost {

namespace {

QString orDash(const RowSet &row, const char *column)
{
    const QVariant v = row.value(QLatin1String(column));
    return v.isNull() ? QStringLiteral("-") : v.toString();
}

QString required(const RowSet &row, const char *column)
{
    const QVariant v = row.value(QLatin1String(column));
    if (v.isNull())
        throw AppError(AppError::TypeMismatch,
                       QStringLiteral("the enabled row of profile_m has no %1").arg(QLatin1String(column)));
    return v.toString();
}

} // namespace

HospitalProfile HospitalProfile::fromRow(const RowSet &row)
{
    HospitalProfile p;
    p.ProfileNamaExternal = required(row, "namaexternal");
    p.ProfileNamaLengkap = required(row, "namalengkap");
    p.ProfileNamaPemerintahan = orDash(row, "namapemerintahan");
    p.ProfileAlamat = orDash(row, "alamatlengkap");
    p.ProfileTelp = QStringLiteral("Tlpn. ") + orDash(row, "fixedphone");
    p.ProfileFax = QStringLiteral("Fax. ") + orDash(row, "faksimile");
    p.ProfileWebsite = QStringLiteral("Website ") + orDash(row, "website");
    p.ProfileKodePos = orDash(row, "kodepos");
    p.ProfileEmail = QStringLiteral("Email. ") + orDash(row, "alamatemail");
    p.ProfileKota = orDash(row, "namakota");
    p.ProfileAlamatLengkap = p.ProfileAlamat + QStringLiteral(" Kode Pos : ") + p.ProfileKodePos + QLatin1Char(' ')
                             + p.ProfileTelp + QLatin1Char(' ') + p.ProfileFax;
    return p;
}

} // namespace tallyhost
