#pragma once

// Amounts read back from the texts a page prints: figures as the documents write them and amounts in
// Indonesian words as the speller writes them, so a test can set the one beside the other.

#include "platform/decimal.h"

#include <QString>
#include <optional>

namespace tallyhost::test::pageamounts {

// The amount a text is, or ends with after ": " or "Rp.", written as the documents write figures:
// digits grouped in threes by ",", then "." and decimals where there are any, an optional "-" before
// ("1,234.50", "-1,500", "Rp. 12,345.66", "Jumlah : Rp. 2,000.00"). A number of more than three
// digits without grouping is no figure (a registration or record number), nor is a date, a time or
// a number at the end of a text that is no amount ("RW 03", "Hal. 1 / 1").
std::optional<Decimal> figure(const QString &text);

// An amount in words ("# SERATUS RIBU  RUPIAH #", "DUA BELAS  KOMA LIMA PULUH  RUPIAH", "# NOL #"):
// its whole part and, after "KOMA", the number the words give the decimals (the speller reads them
// as hundredths: "KOMA ENAM PULUH ENAM" is 66, and "KOMA LIMA" is 5, which a single decimal digit
// also reads as). Nothing for a text that is no amount in words.
struct Words {
    Decimal whole;
    std::optional<int> decimals;
};
std::optional<Words> words(const QString &text);

// Whether the words say the figure: its whole rupiah, rounded as every printed amount is, where the
// words have no decimals; its two decimals where they have ("KOMA LIMA" says .05, and .50 too).
bool say(const Words &words, const Decimal &figure);

} // namespace tallyhost::test::pageamounts
