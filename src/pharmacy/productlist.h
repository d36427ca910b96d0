#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace tallyhost::pharmacy {

// The products a checklist label is restricted to, as the web application sends them: ids of
// produk_m separated by commas, in most labels after one separator character (",12,15").
//
// Every id must be a whole number: a list that holds anything else would otherwise reach the SQL
// text. The ids are bound as one array value, never pasted.
struct ProductFilter {
    QList<int> ids; // empty: every product of the prescription

    bool restricts() const { return !ids.isEmpty(); }
    // The ids as one text "12,15", the value bound to "= any(string_to_array(?, ',')::int[])".
    QString boundValue() const;
};

// Whether the list's first character is a separator the label drops before reading the ids.
enum class LeadingSeparator { Dropped, Kept };

// An empty text restricts nothing. Otherwise the first character is dropped where the label does so,
// and what remains must be one or more ids separated by single commas (blanks around an id are
// allowed); anything else throws AppError naming the list's shape only, so nothing is printed.
ProductFilter parseProductList(const QString &list, LeadingSeparator separator);

} // namespace tallyhost::pharmacy
