#include "management/unreachedbreakdowns.h"

#include "printing/breakdowntotals.h"

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::management {

namespace {

namespace totals = printing::breakdowntotals;

// The recap's totals: the total, the guarantor's share, what is paid, what is due and what is given
// back; without a guarantor's share the words spell what is due.
const totals::Objects &recapTotals()
{
    static const totals::Objects objects{
        .amountFields = {u"FieldTotal"_s, u"FieldPrekanan"_s, u"FieldSudahDibayar"_s, u"FieldHarusDibayar"_s, u"FieldPengembalian"_s},
        .amountTexts = {u"TextTotal"_s, u"TextPrekanan"_s, u"TextSudahDibayar"_s, u"TextHarusDibayar"_s, u"TextPengembalian"_s},
        .wordsText = u"TextTerbilang"_s};
    return objects;
}

void registerHandlers()
{
    static const bool registered = [] {
        // The prescription breakdown prints the build tag from the parameter every report receives,
        // as the counter's receipt it extends does: it needs no handler of its own.
        report::registerFormatHandler(u"crRekapRincianBiaya"_s, u"Section14"_s, totals::handler(recapTotals(), 3));
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace

QList<doc::Document> unreachedBreakdowns()
{
    registerHandlers();
    return {};
}

} // namespace tallyhost::management
