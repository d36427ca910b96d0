/*
 * Builds the choice that runs the sale's SQL when the "norec" argument starts with the sale mark,
 * binding that argument with the mark removed.
 */
#include "pharmacy_counter/receiptsteps.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy_counter {

doc::QueryChoice saleOrPrescription(const QString &saleSql)
{
    const QString marker = QString::fromLatin1(printing::pharmacyreceipts::kSaleKeyMark);
    const QString key = u"norec"_s;
    // The lambda captures copies because the returned choice carries it beyond this function,
    // whose locals are gone by the time a print call arrives.
    const doc::Bind sale = doc::Bind::made({key}, [marker, key](const doc::PrintCall &call) -> QVariantList {
        return {call.arg(key).remove(marker, Qt::CaseSensitive)};
    });
    return {.argument = key, .cases = {{marker, {saleSql, {sale}}}}, .match = doc::QueryChoice::Prefix};
}

} // namespace tallyhost::pharmacy_counter
