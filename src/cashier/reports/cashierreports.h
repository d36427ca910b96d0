#pragma once

#include "printing/periodreport.h"

namespace tallyhost::cashier::reports {

// The statements and texts of the cashier's income, receipt and cash-bank reports, one builder per
// print function, each taking the print's named arguments. Sums the designs can make are the
// designs'; what needs a side query or a rule lives here.

using printing::periodreport::Args;
using printing::periodreport::Prepared;

// The income of a service period per room and patient group (recap), or also per registration, bill
// and receipt with its payment status (detail).
enum class RoomIncome { Recap, Detail };
Prepared roomIncome(const Args &args, RoomIncome which);

// The service lines of a period's registrations per doctor, with the receipt sums and the fee summary.
Prepared incomePerDoctor(const Args &args);

// The receipts of a period with their cash and non-cash amounts: the base report, the older layout
// with a cashier list and a payment kind, the cafe's, the services of each paid bill per visit room,
// and the guarantor parts of the company patients' bills.
enum class Receipts { Base, CashierList, Cafe };
Prepared receipts(const Args &args, Receipts which);
Prepared receiptsPerVisitRoom(const Args &args);
Prepared companyReceipts(const Args &args);

// The receipts with the kind of transaction they paid, the same with the paid bill's amounts per
// product group, and the deposits of discharged inpatients.
Prepared receiptsPerTransaction(const Args &args);
Prepared receiptsPerTransactionDetail(const Args &args);
Prepared dischargedDeposits(const Args &args);

// The receipt report with its summary block, its remuneration and fee-for-service variants (the
// doctors' fee components of registrations in or outside office hours), and the receipt recap.
enum class FeeTime { InHoursOrWeekend, WeekdayOutsideHours };
Prepared receiptReport(const Args &args);
Prepared receiptReportByTime(const Args &args, FeeTime which);
Prepared receiptRecap(const Args &args);

// The cash office's documents from the rows the web side prepared.
Prepared cashBankBook(const Args &args);
Prepared handoverMinutes(const Args &args);
Prepared minutesAttachment(const Args &args);

// The income report with its fee summary, and the lists of the doctors' fee lines of the period.
Prepared incomeReport(const Args &args);
Prepared feeLineList(const Args &args, FeeTime which);

// The income recap with its signatories, and the finance recap.
Prepared incomeRecap(const Args &args);
Prepared financeRecap(const Args &args);

// The administration and stamp-duty charges of a period.
Prepared administrationCharges(const Args &args);

// The receipts per room: of the registrations' last rooms, of the clinics' procedures with the
// pharmacy, of the registration and consultation fees.
enum class RoomReceipts { Inpatient, ClinicProcedures, RegistrationAndConsultation };
Prepared roomReceipts(const Args &args, RoomReceipts which);

// The discharged patients the web side listed, and the inpatients still in care with their running bill.
Prepared dischargedPatients(const Args &args);
Prepared patientsInCare(const Args &args);

} // namespace tallyhost::cashier::reports
