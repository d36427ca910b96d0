/*
 * Turns a label's comma-separated product text into whole numbers, or throws on the first bad
 * item, and writes the numbers back as one text to bind. Blanks around an id are lost on the way,
 * so " 12, 15" comes back as "12,15".
 */
#include "pharmacy/productlist.h"

#include "platform/apperror.h"

#include <QStringList>

namespace tallyhost::pharmacy {

QString ProductFilter::boundValue() const
{
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

ProductFilter parseProductList(const QString &list, LeadingSeparator separator)
{
    ProductFilter filter;
    if (list.isEmpty())
        return filter;
    // The first character goes unseen: "12,15" read with Dropped gives 2 and 15.
    const QString ids = separator == LeadingSeparator::Dropped ? list.mid(1) : list;
    const auto refuse = [] {
        return AppError(AppError::InvalidArgument,
                        QStringLiteral("the product list is not a list of product ids separated by commas"));
    };
    if (ids.trimmed().isEmpty())
        throw refuse();
    for (const QString &item : ids.split(QLatin1Char(','))) {
        const QString id = item.trimmed();
        bool isNumber = !id.isEmpty();
        for (QChar c : id)
            isNumber = isNumber && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // toInt clears the flag on overflow, so 2147483648 is refused though all digits.
        const int value = isNumber ? id.toInt(&isNumber) : 0;
        if (!isNumber)
            throw refuse();
        filter.ids << value;
    }
    return filter;
}

} // namespace tallyhost::pharmacy
