#pragma once

// The mortuary's and the medical-records office's document tables, by the groups they are written
// in, and the steps their letters share. frmJenazah and frmRekamMedis put them together into the
// modules behind "\printvb\jenazah" and "\printvb\rekammedis".

#include "printing/documents.h"
#include "printing/inpatientresume.h"

#include <QList>
#include <QString>
#include <utility>

namespace tallyhost::mortuary_records {

doc::Document deathCertificate();    // frmCetakSuratKetKematian
doc::Document requestLetter();       // frmPermohonanPelayananJenazah
doc::Document handOverLetter();      // frmCetakSuratSerahTerimaJenazah
doc::Document bedCensus();           // frmCetakLapSensusHarian
doc::Document outpatientResume();    // frmCrResumeRawatJalan
doc::Document inpatientResume();     // frmCetakEmrResumeMedisNew

// The inpatient medical resume's shared steps (src/printing/inpatientresume.h).
using printing::inpatientresume::fillResume;
using printing::inpatientresume::inpatientResumeHeader;
using printing::inpatientresume::ResumeText;
using printing::inpatientresume::ResumeTicks;

// The window of a mortuary or medical-records document: the printer of one key preselected, the
// direct print on another's.
printing::WindowSpec letterWindow(const QString &name, const QString &printerKey, const QString &preselectionKey);

// The letters' texts that come from the first row: each parameter gets its column's value as text,
// "-" where the column is null. Without a row each gets `withoutRow`; a null `withoutRow` sets none
// (the design's own texts stay).
using RowTexts = QList<std::pair<QString, QString>>; // parameter, column
void setRowTexts(doc::PrintCall &call, const RowTexts &texts, const QString &withoutRow = QString());

// The first row's column as text, "-" when it is null.
QString textOrDash(const doc::PrintCall &call, const QString &column);

// The Indonesian weekday of a date-time column of the first row; "-" when it is null.
QString weekdayOf(const doc::PrintCall &call, const QString &column);

// The age at the registration, "73 Thn 2 Bln 5 Hr", of a birth date column counted to a registration
// date column of the first row (to the database's date when the registration has no date); empty for
// no birth date.
QString ageAtRegistration(const doc::PrintCall &call, const QString &birthColumn, const QString &registrationColumn);

} // namespace tallyhost::mortuary_records
