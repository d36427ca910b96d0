#pragma once

#include "medical_records/formdescription.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace tallyhost::medical_records {

// A query with the values bound to its "?" marks, in order.
struct BoundQuery {
    QString sql;
    QVariantList values;
};

// What a print was asked for: the patient, the filled form, the visit or registration its header
// comes from.
struct FormRequest {
    QString nocm = {};
    QString emr = {};          // the filled form's norec
    QString visit = {};        // the visit's norec (progress and supervision notes)
    QString registration = {}; // a registration number (given by the request, or the filled form's)
    QDate referenceDate = {};  // the filled form's registration date, for an age taken then
};

// The header rows of a form: the enabled patient by nocm with the first address by key (a patient
// without an address keeps the row), the visit or the registration the description names, and the
// columns of its joins. One row, except one per diagnosis for a visit header with diagnoses.
BoundQuery headerQuery(const HeaderSpec &header, const FormRequest &request);

// The filled form's enabled value rows of the description's forms, with the columns the rules and
// the overflow list read, ordered by field id (or nourut) and then by row key, so a print of the same
// form always writes the same last value.
BoundQuery valueQuery(const FormDescription &form, const FormRequest &request);

// The signer's picture and employee record by id.
BoundQuery signaturePictureQuery(qint64 employeeId);
BoundQuery employeeQuery(qint64 employeeId);
// One column of an employee record by id; the column is one of nip, nippns, nosip, namalengkap.
BoundQuery employeeColumnQuery(const QString &column, qint64 employeeId);

} // namespace tallyhost::medical_records
