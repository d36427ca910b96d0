#pragma once

#include "printing/periodreport.h"

#include <QString>

namespace tallyhost::cashier::reports::receiptsql {

// The cashier's base receipt statement, which the receipt reports and the receipts per transaction
// share: one row per receipt of the period that pays a bill, with its one payment kind (a receipt paid
// partly in another kind than cash is non-cash), its cashier (the employee of the login that took it),
// the bill's registration, patient, doctor, last room and patient group. A sale without registration
// shows the bill number and the buyer's name. Two values are bound: the first and the last moment.
// Filters follow as " and ..." fragments; the statement ends with kOrder.
struct Columns {
    // Columns before the base ones (with their trailing comma), such as the transaction kind.
    QString leading = {};
    QString cashier = QStringLiteral("kasir.namaexternal");
    QString login = QStringLiteral("lu.namaexternal");
    QString patientGroup = QStringLiteral("coalesce(kps.kelompokpasien, 'Non Layanan')");
};
QString baseSql(const Columns &columns = {});

// The registration number ascending, sales without registration after the others.
inline constexpr auto kOrder = "\norder by pd.noregistrasi nulls last, sbm.tglsbm, sbm.norec";

// The expressions the filters of these reports test.
inline constexpr auto kCashier = "kasir.id";
inline constexpr auto kKind = "rk.kind";
inline constexpr auto kReceipt = "sbm.norec";

// A list of the period's registrations (the patients in care, the deposits of discharged patients):
// the statement, its two dates bound, searched by the last room and patient group when given and by
// the registration number, record number and patient name containing the texts given (the columns
// objectruanganlastfk, objectkelompokpasienlastfk, noregistrasi, nocm, namapasien, tglregistrasi),
// in the order of registration; the period as received and the printed-by text.
printing::periodreport::Prepared registrationList(const printing::periodreport::Args &args, const char *sql);

} // namespace tallyhost::cashier::reports::receiptsql
