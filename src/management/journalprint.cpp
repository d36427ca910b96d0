/*
 * Supplies the argument list, window settings and start-date parameter that journal documents
 * share.
 */
#include "management/journalprint.h"

#include "printing/reporttexts.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

QList<doc::Arg> journalArgs()
{
    return {"pilihan", "dateFrom", "dateTo", "departemen", "ruangan", "printedBy", "view"};
}

printing::WindowSpec journalWindow(const QString &name)
{
    return {.name = name, .printerKey = u"LaporanJurnal"_s, .preselectionKey = u"LaporanPenerimaan"_s};
}

doc::Value startDate(const char *argument)
{
    const QString name = QString::fromUtf8(argument);
    // The name is captured by value because the function runs at print time, after startDate has
    // returned.
    return doc::Value(
        [name](const doc::PrintCall &c) {
            // Only the day is kept: 07:30 on 5 March becomes 5 March.
            return QVariant(printing::reporttexts::requireDateTime(c.arg(name), u"journal's date"_s).date());
        },
        {name});
}

} // namespace tallyhost::management
