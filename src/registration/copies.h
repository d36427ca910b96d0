#pragma once

#include <QString>

namespace tallyhost::registration::copies {

// How many copies of a label or wristband a request asks for. The count arrives as the text of a
// request value; the rows of one copy are then printed that many times over by the report itself,
// so the query goes to the database once whatever the count.
//
// The count is the number at the start of the text ("3x" is 3, "abc" and "" are 0), less one, rounded
// half to even, plus one: 1, 0, -2 and 1.5 give one copy, 2.5 and 3.5 give three, 1e1 gives ten. A
// print asks for 32767 copies at most; 32768 or more fails with the overflow error (6).
//
// Documents that check the count first take only a text that is a number as a whole, in the
// workstation's number format ("," groups thousands, "." marks decimals): anything else, the empty
// text included, fails with the type-mismatch error (13) before anything is read.
enum class Check { None, Numeric };

constexpr int MaxCopies = 32767;

// The number of copies (1 .. MaxCopies); throws AppError 13 or 6.
int count(const QString &text, Check check);

} // namespace tallyhost::registration::copies
