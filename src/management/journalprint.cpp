#include "management/journalprint.h"

#include "core/mdterbilang.h"
#include "platform/apperror.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

QList<doc::Arg> journalArgs()
{
    return {"pilihan", "start", "end", "departemen", "ruangan", "user", "view"};
}

printing::WindowSpec journalWindow(const QString &name)
{
    return {.name = name, .printerKey = u"LaporanJurnal"_s, .preselectionKey = u"LaporanPenerimaan"_s};
}

doc::Value startDate(const char *argument)
{
    const QString name = QString::fromUtf8(argument);
    return doc::Value(
        [name](const doc::PrintCall &c) {
            const QDate date = mdTerbilang::parseDate(c.arg(name));
            if (!date.isValid())
                throw AppError(AppError::TypeMismatch, u"the journal's date is no date"_s);
            return QVariant(date);
        },
        {name});
}

} // namespace tallyhost::management
