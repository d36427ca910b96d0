#include "printing/periodreport.h"

#include "platform/apperror.h"

namespace tallyhost::printing::periodreport {

QString arg(const Args &args, const QString &name)
{
    const auto it = args.constFind(name);
    if (it == args.constEnd())
        throw AppError(AppError::InvalidArgument, QStringLiteral("the print has no argument \"%1\"").arg(name));
    return *it;
}

QString fill(const Args &args, const QString &pattern, reporttexts::NotADate notADate)
{
    return reporttexts::fill(
        pattern,
        [&args](const QString &name) -> std::optional<QString> {
            const auto it = args.constFind(name);
            return it == args.constEnd() ? std::nullopt : std::optional<QString>(*it);
        },
        notADate);
}

void addHospitalHeader(QVariantMap &parameters, reporttexts::HospitalHeader header)
{
    if (header == reporttexts::HospitalHeader::None)
        return;
    const reporttexts::HeaderLines lines = reporttexts::headerLines(header);
    parameters.insert(QStringLiteral("HeaderName"), lines.name);
    parameters.insert(QStringLiteral("HeaderAddress"), lines.address);
    parameters.insert(QStringLiteral("HeaderPhone"), lines.phone);
    parameters.insert(QStringLiteral("HeaderContact"), lines.contact);
}

} // namespace tallyhost::printing::periodreport
