#pragma once

#include "printing/documents.h"

#include <QList>

namespace tallyhost::management {

// Print windows of the service and income reports that no request path reaches: entries without a
// selector in the service-report table, printed from their window's own code (and by the tests).
// The laboratory's daily recap of room 276 per product, quantity and price with its four fee
// components (frmCRRekapHarianPemeriksaanLab.Cetak), and the pharmacy's sale receipt of a prescription
// (frmCetakFarmasiApotikPenjualan.cetakStrukResep).
QList<doc::Document> unreachedServiceReports();

// The medical-record windows no request path reaches, in the same table: the deceased-patient list
// (frmCetakDaftarPasienMeninggal.Cetak) and the others as they are built.
QList<doc::Document> unreachedRecords();

// The result forms no request path reaches, in the same table: the older medical resume
// (frmCetakEmrResumeMedis.Cetak) and the laboratory result of a visit's chosen services with the
// normal values of the patient's sex and age group (frmExpertiseLaboratorium.Cetak).
QList<doc::Document> unreachedResults();

} // namespace tallyhost::management
