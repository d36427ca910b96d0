#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tallyhost::dispatch {

// The URL-decoded query of one request, cut into pairs at "&" and each pair at "=". The key of pair 0
// selects the document; the values, taken by position, are the print function's arguments. Only the
// first pairLimit pairs are read.
class DispatchQuery {
public:
    DispatchQuery(const QString &decodedQuery, int pairLimit);

    bool isEmpty() const { return m_empty; }
    QString selector() const { return m_selector; }

    // Pair i exists and holds at least one "=".
    bool hasValue(int i) const;
    // The text between the pair's first and second "="; throws AppError when !hasValue(i).
    QString value(int i) const;
    // The value without the throw: nullopt when the pair is missing or has no "=".
    std::optional<QString> valueIfAny(int i) const;

    // p0 read as a number and rounded half to even into the 16-bit range; throws AppError when
    // p0 is missing or the number does not fit.
    qint16 copyCount() const;

    int pairCount() const { return int(m_values.size()); }

private:
    bool m_empty = true;
    QString m_selector;
    QList<std::optional<QString>> m_values;
};

// The leading number of a text, the way the copy count reads p0: leading blanks skipped, the longest
// run that reads as a decimal number with sign, "." and exponent; 0 when the text starts with none.
double leadingNumber(const QString &text);

// Rounds to the nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

} // namespace tallyhost::dispatch
