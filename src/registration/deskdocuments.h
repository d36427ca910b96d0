#pragma once

#include "printing/documents.h"
#include "registration/copies.h"

#include <QList>

namespace tallyhost::registration {

// The registration print window every document of the desk prints from: the printer the user last
// chose preselected, "Cetak" refusing to print without a printer and remembering the one it printed
// on. Only the direct print's key differs from document to document.
printing::WindowSpec deskWindow(const char *printerKey);

// The selector's reply of most desk documents.
doc::Selector deskSelector(const char *selector, const char *by, const char *notation);

// The desk's documents by the pages that specify them; the dispatcher's table is their union.
QList<doc::Document> registrationSlips();   // desk and online slips, tracer, reservation slips
QList<doc::Document> insuranceLetters();    // verification sheet, eligibility and control letters, blank form
QList<doc::Document> serviceSlips();        // the six service slips
QList<doc::Document> labelsAndBands();      // card, labels, wristbands
QList<doc::Document> sheets();              // summary list, triage header, admission sheet, consent
QList<doc::Document> doctorLetters();       // doctor's letter, sick-leave letter
QList<doc::Document> orderReceipt();        // support-service order receipt
QList<doc::Document> inpatientSheets();     // inpatient admission sheet, identity sheet
QList<doc::Document> registrationLists();   // census, insurance census, registered patients
QList<doc::Document> appointmentLetters();  // appointment letters by key and by patient
QList<doc::Document> captures();            // the photo and signature capture
QList<doc::Document> patientCard();         // the card drawn with Code 128 bars (no selector)
QList<doc::Document> olderPrintWindow();    // the older window's eleven documents (no selector)

// The sql text with every "{first address of X}" replaced by a left join of patient X's first
// address row by key as alm, and "{first address of X, inner}" by the inner form: a patient with
// several address rows never doubles a line, a label or a card.
QString withFirstAddress(const QString &sql);

// The database's age of patient ps's birth date at a moment (an sql expression), in three units:
// "36 Tahun 9 Bulan 14 Hari " with the units " Tahun ", " Bulan ", " Hari "; null without a birth date.
QString ageSql(const QString &at, const char *years, const char *months, const char *days);

// A first-row value as text, "-" for a null or for no row.
QString firstOrDash(const doc::PrintCall &call, const QString &column);

// The patient's age today as the service slips print it, in the units of the slip: "25 thn 3 bln 12
// hari" or "25 Thn 3 Bln 12 Hr"; empty for a null birth date.
enum class AgeUnits { Days, Short };
QString ageToday(const QVariant &birthDate, AgeUnits units = AgeUnits::Days);

// The staff member's full name in capitals; "-" for an empty id, one that names no one or a null
// name. An id that is no whole number fails the print with its reason.
QString staffNameOrDash(const QString &staffId);

// The hospital's name, address and contacts in the text objects of the receipts that print them.
void slipHospitalTexts(report::Report &report);

// Patient labels in the desk's label design: the label's rows printed as many times as the count asks
// (checked first as a number, or not), the groups of a sheet bound to the label's columns. The
// arguments are the registration number, the view flag and the count.
doc::Document patientLabels(const QString &function, printing::WindowSpec window, const QString &sql, int groups,
                            doc::OnError onError, copies::Check check);

// The inpatient general consent's rows (visits to a ward or the newborn ward), and its patient block:
// the record number in its boxes, the names, room and class (a null prints empty), the sex mark and
// the birth date written by the pattern.
QString consentSql();
void consentTexts(doc::PrintCall &call, const QString &birthDatePattern);

// What the idle designs (held though no window prints them) format: nothing. Registered once.
void registerIdleSheetHandlers();
void registerIdleLabelHandlers();

} // namespace tallyhost::registration
