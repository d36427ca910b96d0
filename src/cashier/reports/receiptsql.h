#pragma once

#include "printing/periodreport.h"

#include <QString>

namespace tallyhost::cashier::reports::receiptsql {

// The cashier's base receipt statement, which the receipt reports and the receipts per transaction
// share: one row per receipt of the period that pays a bill, with what its payment rows paid in cash
// and in other kinds (incomesql::receiptPaymentJoin), its cashier (the employee of the login that took
// it), the bill's registration, patient, doctor, last room and patient group. A sale without
// registration shows the bill number and the buyer's name. A bill paid by several receipts has its
// amount due and its guarantor's share on its first receipt's row alone, so a total counts each bill
// once. With a payment-kind filter only the receipts with a payment of a kept kind are listed, each
// with what those payments paid. Filters follow as " and ..." fragments; the statement ends with
// kOrder.
struct Columns {
    // Columns before the base ones (with their trailing comma), such as the transaction kind.
    QString leading = {};
    QString cashier = QStringLiteral("kasir.namaexternal");
    QString login = QStringLiteral("lu.namaexternal");
    QString patientGroup = QStringLiteral("coalesce(kps.kelompokpasien, 'Non Layanan')");
};
printing::reportfilters::Statement baseStatement(const printing::PeriodBounds &period, const Columns &columns = {},
                                                 const printing::reportfilters::PaymentKinds &kept = {});

// The registration number ascending, sales without registration after the others.
inline constexpr auto kOrder = "\norder by pd.noregistrasi nulls last, sbm.tglsbm, sbm.norec";

// The expressions the filters of these reports test.
inline constexpr auto kCashier = "kasir.id";
inline constexpr auto kReceipt = "sbm.norec";
// Whether a receipt's row is the first of its bill's rows in the report, where the bill's own amounts
// stand once.
inline constexpr auto kFirstOfItsBill = "row_number() over (partition by sbm.nostrukfk order by sbm.tglsbm, sbm.norec) = 1";

// A list of the period's registrations (the patients in care, the deposits of discharged patients):
// the statement, its two dates bound, searched by the last room and patient group when given and by
// the registration number, record number and patient name containing the texts given (the columns
// objectruanganlastfk, objectkelompokpasienlastfk, noregistrasi, nocm, namapasien, tglregistrasi),
// in the order of registration; the period as received and the printed-by text.
printing::periodreport::Prepared registrationList(const printing::periodreport::Args &args, const char *sql);

} // namespace tallyhost::cashier::reports::receiptsql
