#include "printing/breakdowntotals.h"

#include "platform/decimal.h"
#include "platform/decimaltext.h"
#include "platform/formats.h"
#include "platform/numberwords.h"

#include <optional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace tallyhost::printing::breakdowntotals {

namespace {

std::optional<Decimal> amountOf(const QVariant &value)
{
    return Decimal::fromVariant(value);
}

} // namespace

report::FormatHandler handler(const Objects &objects, int fallback)
{
    if (objects.amountFields.size() != 5 || objects.amountTexts.size() != 5 || fallback < 0 || fallback > 4)
        throw std::invalid_argument("a breakdown's totals block has five amounts");
    return [objects, fallback](report::SectionFormat &f) {
        std::optional<Decimal> amounts[5];
        for (int i = 0; i < 5; ++i) {
            amounts[i] = amountOf(f.fieldValue(objects.amountFields.at(i)));
            QString text;
            if (amounts[i] && i == 0)
                text = formats::number(amounts[i]->rounded(0, decimaltext::Rounding::HalfToEven).toDouble(), u"##,##0.00"_s);
            else if (amounts[i])
                text = formats::number(amounts[i]->toDouble(), u"##,##0.#0"_s);
            f.setText(objects.amountTexts.at(i), text);
        }
        // A second amount of 0 (or none) leaves the words to the fallback amount.
        const std::optional<Decimal> spelled = amounts[1] && !amounts[1]->isZero() ? amounts[1] : amounts[fallback];
        f.setText(objects.wordsText,
                  spelled ? numberwords::framed(numberwords::amountInWords(spelled->toDouble(), numberwords::WordsRounding::KeepFraction))
                          : QString());
    };
}

} // namespace tallyhost::printing::breakdowntotals
