/*
 * Gives the pharmacy receipts their window settings and an age value worked out from a print's
 * first row, which uses the sale key test to leave sales without an age.
 */
#include "printing/pharmacyreceipts.h"

#include "core/mdterbilang.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::printing::pharmacyreceipts {

printing::WindowSpec receiptWindow(const QString &name)
{
    return {.name = name, .printerKey = u"CetakResep"_s, .guardedButtons = true};
}

bool namesSale(const QString &key)
{
    // Case counts: "NonLayanan7" is a sale, "nonlayanan7" is not.
    return key.startsWith(QLatin1String(kSaleKeyMark), Qt::CaseSensitive);
}

doc::Value ageAtRegistration()
{
    return doc::Value([](const doc::PrintCall &call) -> QVariant {
        const QVariant born = call.first(u"tgllahir"_s);
        const QVariant registered = call.first(u"tglregistrasi"_s);
        // A sale's rows carry its invoice date in both columns: no age to tell.
        if (born.isNull() || registered.isNull() || namesSale(call.arg(u"norec"_s)))
            return u"-"_s;
        // Both moments are cut to their dates, so the time of day of a birth or registration does
        // not change the age.
        const QString format = u"yyyy-MM-dd"_s;
        return mdTerbilang::HitungUmurHari(born.toDate().toString(format), registered.toDate().toString(format));
    });
}

} // namespace tallyhost::printing::pharmacyreceipts
