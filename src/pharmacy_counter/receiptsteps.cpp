#include "pharmacy_counter/receiptsteps.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy_counter {

doc::Hook saleOrPrescription(const QString &saleSql)
{
    return [sql = saleSql](doc::PrintCall &call) {
        const QString marker = u"NonLayanan"_s;
        QString key = call.arg(call.document().args.first().name);
        if (!key.startsWith(marker, Qt::CaseSensitive))
            return;
        key.remove(marker, Qt::CaseSensitive);
        call.setQuery({sql, {doc::Bind::value(key)}});
    };
}

} // namespace tallyhost::pharmacy_counter
