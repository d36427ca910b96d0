#pragma once

#include "printing/documents.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tallyhost::management::training {

// The documents of one training plan of the human-resources department: the assignment letter, the
// speaker request, the documentation request, the invitation, and the speaker's and organiser's
// evaluation forms. All six print by one procedure: the plan's query with its planning number, the
// letter's texts built from the first row, the design's fields, the printer key "PasienDaftar".

// ---- The texts the letters print (Indonesian day and month names) -----------------------------

// "05 Maret 2019": the day in two digits, the month's name, the year.
QString letterDate(const QDate &date);
// The period of a training from its first and last day. Only the day numbers are compared: equal
// days give "05 Maret 2019", others "05  s.d. 07 Maret 2019" (two blanks before "s.d."), the month
// and year always the first day's.
QString period(const QDate &first, const QDate &last);
// "Selasa, 05 Maret 2019".
QString dayAndDate(const QDate &date);
// "Selasa,".
QString weekdayWithComma(const QDate &date);

// A plan's date as its queries give it ("05-03-2019", day first); invalid for a null or other text.
QDate planDate(const QVariant &value);

// ---- The six documents ------------------------------------------------------------------------

// The entries of "\printvb\sdm"'s table, each reached by its selector with the view flag (p0) and
// the planning number (p1).
QList<doc::Document> documents();

} // namespace tallyhost::management::training
