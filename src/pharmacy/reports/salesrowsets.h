#pragma once

// The three row sets the pharmacy's sales reports are made of: prescriptions, over-the-counter sales
// ("OB" numbers) without a patient record, and those to a patient with a record number. A report
// gives only its columns and sources per set; the period, the filters and the rules of each set are
// added here once, so a filter reaches the same column in every report.

#include "printing/periodreport.h"
#include "printing/reportfilters.h"

#include <QString>

namespace tallyhost::pharmacy::reports {

// One set's select list and its sources ("from ..." with its joins), a condition of its own (" and
// ..."), and its grouping (without "group by"; empty for none). The sources name the prescription
// "sr" and its registration "pd", or the sale "sp", so the filters can reach them. A report that
// lists fewer sets leaves the others without columns.
struct SalesSet {
    QString columns = {};
    QString from = {};
    QString condition = {};
    QString groupBy = {};
};

struct SalesSets {
    SalesSet prescriptions;
    SalesSet anonymousSales;  // sales whose internal number is "-"
    SalesSet patientSales;    // sales whose internal number is a medical-record number
};

// The request values that narrow the sets; an empty one adds nothing. The period bounds the
// prescription date and the sale date, both ends included. The patient group reaches prescriptions
// only; the staff member is the prescriber of a prescription and the responsible employee of a
// sale; the room is the prescription's pharmacy room or the sale's room.
struct SalesFilters {
    QString dateFrom;
    QString dateTo;
    QString roomId = {};
    QString patientGroupId = {};
    QString staffId = {};
    // The kind of employee a sale went to ("Karyawan", "Poli Karyawan"), compared exactly.
    QString employeeKind = {};
    // Whether only sales whose number begins "OB" count (every report but the employees' sales).
    bool counterSalesOnly = true;
};

// The sets that have columns, joined by UNION ALL, each with its conditions and grouping, every
// value bound. A sale is listed only when its internal number is present, and, unless the filters
// say otherwise, its number begins "OB".
printing::reportfilters::Statement salesRowSets(const SalesSets &sets, const SalesFilters &filters);

// The room line of a sales report: "Ruangan : " and the room's name, or "SEMUA DEPO" for no room or
// an id that names none. An id that is no whole number throws AppError.
QString roomText(const QString &roomId);

// The period line and the printed-by text of a pharmacy report, from the values "tglAwal",
// "tglAkhir" and "petugas", the dates shown as they came.
void addSalesPeriod(printing::periodreport::Prepared &p, const printing::periodreport::Args &args);

} // namespace tallyhost::pharmacy::reports
