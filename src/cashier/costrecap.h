#pragma once

#include "cashier/legacywindow.h"
#include "cashier/breakdownsteps.h"

#include <QString>

namespace tallyhost::cashier::recap {

// The cost recap and the billing recap fill their reports the same way; they differ in these points.
struct Variant {
    // The billing recap heads its page with the hospital's texts; the cost recap's design has its own.
    bool hospitalHeader = false;
    // What the SEP line does for a registration without an insurance row.
    breakdown::WithoutInsurance withoutInsurance = breakdown::WithoutInsurance::Hide;
};

// Fills a recap report of one registration: its billed services, the deposit, the discounts split by
// fee component, the SEP line, the build tag and the user in upper case. Errors go to the caller.
void fill(report::Report &report, const Variant &variant, const QString &noregistrasi, const QString &user);

// The design's section that writes the words of its amount field (rounded to whole rupiah, a half to
// the even neighbour); registered once per design.
void registerAmountInWords(const QString &designName, const QString &sectionName);

// The registration's billed lines without the administration and stamp-duty charges, each with the
// database user who prints (namauser), as the common table "lines" in front of the rest of a query
// ("name as (...) ... select ..."); the registration number is its one bound value.
QString withChargedLines(const char *rest);

// The totals every recap and inpatient breakdown binds: the deposit, the two discounts, the
// guarantor's share, the amount to pay, the two zeros and the user column.
void bindTotals(report::Report &report, double deposit, const breakdown::DiscountSplit &discounts,
                const QString &userColumn);

// One print of a recap window: a new window and report of the design, filled, then printed or previewed.
template <class Window>
void print(const QString &designName, const QString &wordsSection, const Variant &variant,
           const QString &noregistrasi, const QString &user, const QString &view)
{
    registerAmountInWords(designName, wordsSection);
    LegacyScope<Window> scope;
    fill(scope->addReport(designName), variant, noregistrasi, user);
    scope.present(view);
}

} // namespace tallyhost::cashier::recap
