#pragma once

#include "printing/periodreport.h"

namespace tallyhost::management::servicereports {

// The queries and texts of the service and income reports of "\printvb\laporanPelayanan", one per
// print function, each naming the arguments of its entry (frmlaporanpelayanan.cpp). The layout, the
// groups and the totals are the designs'; what needs a look-up or a rule lives here.

// The service register: every service of whole days, grouped per registration, product, price, room,
// doctor, class and chamber.
doc::Query serviceRegister();

// The online reservations of a period and their status; the design counts them.
doc::Query onlineReservations();

// The clinic income per room: the detail (per registration and bill, under the letterhead) and the
// recap, which differ in their outpatient rule.
enum class ClinicIncome { Detail, Recap };
doc::Query clinicIncome(ClinicIncome which);

// The rehabilitation recaps of one month: the outpatient recap with its ticket sums, the inpatient
// recap, the drug income list; their texts; and the laboratory recap of a period with its texts.
enum class RehabRecap { Outpatients, Inpatients, Drugs };
doc::Query rehabilitationRecap(RehabRecap which);
QList<doc::Param> rehabilitationTexts(RehabRecap which);
doc::Hook rehabilitationTicketSums();
doc::Query laboratoryRecap();
QList<doc::Param> laboratoryTexts();

// The volume and income reports: all departments' lines, per class, and per medical staff group;
// their titles by department.
enum class VolumeReport { Plain, PerClass, StaffGroup };
doc::Query volumeReport(VolumeReport which);
QList<doc::Param> volumeTexts(VolumeReport which);

// The doctors' service rows the web side prepared (detail and recap share them), and the inpatient
// doctors' fees per price component.
doc::Query doctorServices();
doc::Query inpatientDoctorFees();

// The income per product-kind class: the recap and the daily detail per class; their titles.
enum class KindColumns { Recap, DailyDetail };
doc::Query kindColumns(KindColumns which);
QList<doc::Param> kindColumnTexts(KindColumns which);

// The room income of the income view: the detail (with the patient column) and the recap.
enum class RoomIncome { Detail, Recap };
doc::Query roomIncome(RoomIncome which);

} // namespace tallyhost::management::servicereports
