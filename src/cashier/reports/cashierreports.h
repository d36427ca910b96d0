#pragma once

#include "printing/periodreport.h"

namespace tallyhost::cashier::reports {

// The queries of the cashier's income, receipt and cash-bank reports, one per print function, each
// naming the arguments of its entry (reportdocuments.cpp): the period, the optional conditions and
// what a value map or a list makes of a request value are the query's own parts. Sums the designs
// can make are the designs'; a figure that needs a side query and a rule is a hook after the rows.

// The income of a service period per room and patient group (recap), or also per registration, bill
// and receipt with its payment status (detail).
enum class RoomIncome { Recap, Detail };
doc::Query roomIncome(RoomIncome which);

// The service lines of a period's registrations per doctor; the receipt sums and the fee summary of
// the period, room and doctor.
doc::Query incomePerDoctor();
doc::Hook incomePerDoctorSummary();

// The receipts of a period with their cash and non-cash amounts: the base report, the older layout
// with a cashier list and a payment kind, the cafe's, the services of each paid bill per visit room,
// and the guarantor parts of the company patients' bills.
enum class Receipts { Base, CashierList, Cafe };
doc::Query receipts(Receipts which);
doc::Query receiptsPerVisitRoom();
doc::Query companyReceipts();

// The receipts with the kind of transaction they paid, the same with the paid bill's amounts per
// product group, and the deposits of discharged inpatients.
doc::Query receiptsPerTransaction();
doc::Query receiptsPerTransactionDetail();
doc::Query dischargedDeposits();

// The receipt report and its summary block, its remuneration and fee-for-service variants (the
// doctors' fee components of registrations in or outside office hours), and the receipt recap.
enum class FeeTime { InHoursOrWeekend, WeekdayOutsideHours };
doc::Query receiptReport();
doc::Hook receiptReportSummary();
doc::Query receiptReportByTime(FeeTime which);
doc::Query receiptRecap();

// The cash office's documents from the rows the web side prepared; the minutes' bank figures.
doc::Query cashBankBook();
doc::Query handoverMinutes();
doc::Hook handoverBankFigures();
doc::Query minutesAttachment();

// The income report and its fee summary, and the lists of the doctors' fee lines of the period.
doc::Query incomeReport();
doc::Hook incomeReportSummary();
doc::Query feeLineList(FeeTime which);

// The income recap and its signatories, and the finance recap.
doc::Query incomeRecap();
doc::Hook incomeRecapSignatories();
doc::Query financeRecap();

// The administration and stamp-duty charges of a period.
doc::Query administrationCharges();

// The receipts per room: of the registrations' last rooms, of the clinics' procedures with the
// pharmacy, of the registration and consultation fees; and the names of the cashiers listed.
enum class RoomReceipts { Inpatient, ClinicProcedures, RegistrationAndConsultation };
doc::Query roomReceipts(RoomReceipts which);
doc::Value cashierNames();

// The discharged patients the web side listed, and the inpatients still in care with their running bill.
doc::Query dischargedPatients();
doc::Query patientsInCare();

} // namespace tallyhost::cashier::reports
