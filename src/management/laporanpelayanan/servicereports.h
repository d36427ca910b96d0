#pragma once

#include "printing/periodreport.h"

namespace tallyhost::management::servicereports {

// The statements and texts of the service and income reports of "\printvb\laporanPelayanan", one
// builder per print function, each taking the print's named arguments. The layout, the groups and the
// totals are the designs'; what needs a look-up or a rule lives here.

using printing::periodreport::Args;
using printing::periodreport::Prepared;

// The service register: every service of whole days, grouped per registration, product, price, room,
// doctor, class and chamber.
Prepared serviceRegister(const Args &args);

// The online reservations of a period and their status; the design counts them.
Prepared onlineReservations(const Args &args);

// The clinic income per room: the detail (per registration and bill, under the letterhead) and the
// recap, which differ in their outpatient rule.
enum class ClinicIncome { Detail, Recap };
Prepared clinicIncome(const Args &args, ClinicIncome which);

// The rehabilitation recaps of one month: the outpatient recap with its ticket sums, the inpatient
// recap, the drug income list; and the laboratory recap of a period.
enum class RehabRecap { Outpatients, Inpatients, Drugs };
Prepared rehabilitationRecap(const Args &args, RehabRecap which);
Prepared laboratoryRecap(const Args &args);

// The volume and income reports: all departments' lines, per class, and per medical staff group.
enum class VolumeReport { Plain, PerClass, StaffGroup };
Prepared volumeReport(const Args &args, VolumeReport which);

// The doctors' service rows the web side prepared (detail and recap share them), and the inpatient
// doctors' fees per price component.
Prepared doctorServices(const Args &args);
Prepared inpatientDoctorFees(const Args &args);

// The income per product-kind class: the recap and the daily detail per class.
enum class KindColumns { Recap, DailyDetail };
Prepared kindColumns(const Args &args, KindColumns which);

// The room income of the income view: the detail (with the patient column) and the recap.
enum class RoomIncome { Detail, Recap };
Prepared roomIncome(const Args &args, RoomIncome which);

} // namespace tallyhost::management::servicereports
