#pragma once

#include "printing/periodreport.h"

#include <QString>

namespace tallyhost::cashier::reports::receiptsql {

// The cashier's base receipt query, which the receipt reports and the receipts per transaction
// share: one row per receipt of the period that pays a bill, with what its payment rows paid in cash
// and in other kinds (incomesql::receiptPaymentJoin), its cashier (the employee of the login that took
// it), the bill's registration, patient, doctor, last room and patient group. A sale without
// registration shows the bill number and the buyer's name. A bill paid by several receipts has its
// amount due and its guarantor's share on its first receipt's row alone, so a total counts each bill
// once. With a payment-kind argument only the receipts with a payment of a kind it keeps are listed,
// each with what those payments paid. The filters follow the period as " and ..." clauses; the rows
// come in the order of kOrder.
struct Columns {
    // Columns before the base ones (with their trailing comma), such as the transaction kind.
    QString leading = {};
    QString cashier = QStringLiteral("kasir.namaexternal");
    QString login = QStringLiteral("lu.namaexternal");
    QString patientGroup = QStringLiteral("coalesce(kps.kelompokpasien, 'Non Layanan')");
};
doc::Query baseQuery(const Columns &columns, QList<doc::Clause> filters, const QString &paymentKindArgument = {});

// The registration number ascending, sales without registration after the others.
inline constexpr auto kOrder = "\norder by pd.noregistrasi nulls last, sbm.tglsbm, sbm.norec";

// The expressions the filters of these reports test, and the receipt's table.
inline constexpr auto kCashier = "kasir.id";
inline constexpr auto kReceipt = "sbm";
// Whether a receipt's row is the first of its bill's rows in the report, where the bill's own amounts
// stand once.
inline constexpr auto kFirstOfItsBill = "row_number() over (partition by sbm.nostrukfk order by sbm.tglsbm, sbm.norec) = 1";

// A list of the period's registrations (the patients in care, the deposits of discharged patients):
// the query, its two dates bound, searched by the last room and patient group when given and by the
// registration number, record number and patient name containing the texts given (the columns
// objectruanganlastfk, objectkelompokpasienlastfk, noregistrasi, nocm, namapasien, tglregistrasi), in
// the order of registration.
doc::Query registrationList(const char *sql);

} // namespace tallyhost::cashier::reports::receiptsql
