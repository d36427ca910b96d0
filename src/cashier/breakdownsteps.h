#pragma once

#include "printing/documents.h"

#include <QString>
#include <QStringList>

namespace tallyhost::cashier::breakdown {

// The steps the cost breakdowns and the recaps of one registration share, as steps of their entries.
// Every query binds the registration number (the argument "strNoregistrasi"); the amounts go to the
// designs as parameters.

// The five texts every breakdown and recap takes ("strNoregistrasi", "strNoStruk", "strNoKwitansi",
// "strIdPegawai", "view"), and a selector of theirs: p1 to p5, answering "Cetak Rincian Biaya".
const QList<doc::Arg> &arguments();
doc::Selector selector(const char *text);

// The registration's billing lines that have a service date, every column, by service date and then
// name; the administration fee and stamp duty lines left out where a document bills them apart.
enum class AdministrationLines { Included, LeftOut };
doc::Query billingLines(AdministrationLines lines = AdministrationLines::Included);

// {?Deposit}: the sum of the deposit product's prices over every visit of the registration; 0 when
// there is none.
doc::Step deposit();

// The all-totals mode: a receipt number ("strNoStruk") of exactly "TOTALTOTALTOTAL" prints every total
// without the deposit: {?Deposit} is 0 and the section that holds what the deposit pays is hidden.
doc::Step allTotals(const QString &section = QStringLiteral("Section11"));

// {?Diskon35} and {?DiskonLain}: the discounts of the registration's services (the deposit left out)
// by fee component, the doctor's fee component apart; a detail without a component counts in neither.
// The cost breakdowns also count the discounts of the registration's bills among the others, each
// bill once however many of its services the registration has.
enum class BillDiscounts { Apart, WithTheOthers };
doc::Step discounts(BillDiscounts bills = BillDiscounts::Apart);

// The SEP line: {?Sep} is the registration's SEP number ("-" when none is stored, from its first
// insurance row) for patient groups 2 and 4; any other group hides the number and its companions,
// and so does a registration without an insurance row, unless the design keeps them then.
enum class WithoutInsurance { Hide, KeepAsDesigned };
doc::Step sepLine(const QString &number, const QStringList &companions, WithoutInsurance rule = WithoutInsurance::Hide);

} // namespace tallyhost::cashier::breakdown
