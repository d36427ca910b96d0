#pragma once

// The revenue journals computed from the service lines: every service of the window becomes one line
// per journal mapping row that fits it. The daily journal, its line-by-line detail and the
// administration journals are one query with these choices.

#include "printing/periodreport.h"

namespace tallyhost::management {

struct JournalQuery {
    // The daily journal's columns, or the detail's (the patient and the service on every line).
    enum class Columns { Daily, Detail };
    // Which registrations' last room a department value keeps: the out-patient journals' (none when
    // empty, every department but the in-patient one for 18, else that department); the in-patient
    // department whenever a value is given; the department of the value whenever one is given.
    enum class Department { Outpatient, InpatientWhenGiven, ValueWhenGiven };
    // Every service but the deposit and the two administration products, or those two alone.
    enum class Products { Revenue, Administration };
    // The room a line names: the visit's, the visit's with "Farmasi" for the pharmacy product type,
    // or the registration's last room.
    enum class Room { Visit, VisitPharmacyAsFarmasi, LastRoom };
    // A mapping row fits by the product type in the visit's room, or in any room (999) where the
    // visit's room has no row of the type; or by the product itself in the registration's last room.
    enum class Mapping { ProductTypeInVisitRoom, ProductInLastRoom };
    // The pharmacy product type's fixed account number.
    enum class PharmacyAccount { Outpatient, Inpatient };
    // A missing selling price counts 0, or leaves the line's total empty.
    enum class Price { NullAsZero, NullLeavesTotalEmpty };
    enum class Order { ProductName, PatientName, None };

    Columns columns;
    Department department;
    Products products;
    Room room;
    Mapping mapping;
    PharmacyAccount pharmacyAccount;
    Price price;
    Order order;
    bool patientRequired;   // a registration without a patient row gives no line
    const char *description; // the fixed "keterangan" of every line
};

// The journal's statement from the request's dateFrom, dateTo, departemen and ruangan.
printing::periodreport::Builder journalQuery(const JournalQuery &journal);

} // namespace tallyhost::management
