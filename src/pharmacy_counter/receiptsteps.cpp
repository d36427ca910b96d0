#include "pharmacy_counter/receiptsteps.h"

#include "core/mdterbilang.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::pharmacy_counter {

printing::WindowSpec receiptWindow(const QString &name)
{
    return {.name = name, .printerKey = u"CetakResep"_s, .guardedButtons = true};
}

doc::QueryChoice saleOrPrescription(const QString &saleSql)
{
    const QString marker = u"NonLayanan"_s;
    const QString key = u"norec"_s;
    const doc::Bind sale = doc::Bind::made({key}, [marker, key](const doc::PrintCall &call) -> QVariantList {
        return {call.arg(key).remove(marker, Qt::CaseSensitive)};
    });
    return {.argument = key, .cases = {{marker, {saleSql, {sale}}}}, .match = doc::QueryChoice::Prefix};
}

doc::Value ageAtRegistration()
{
    return doc::Value([](const doc::PrintCall &call) -> QVariant {
        const QVariant born = call.first(u"tgllahir"_s);
        const QVariant registered = call.first(u"tglregistrasi"_s);
        // A sale's rows carry its invoice date in both columns: no age to tell.
        if (born.isNull() || registered.isNull() || born.toDate() == registered.toDate())
            return u"-"_s;
        const QString format = u"yyyy-MM-dd"_s;
        return mdTerbilang::HitungUmurHari(born.toDate().toString(format), registered.toDate().toString(format));
    });
}

} // namespace tallyhost::pharmacy_counter
