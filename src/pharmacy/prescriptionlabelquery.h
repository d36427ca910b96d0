#pragma once

#include "pharmacy/productlist.h"
#include "printing/documents.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace tallyhost::pharmacy {

// The label query of one prescription that the small, recap, blue, dispensing and outpatient labels
// share: the ready-made items (kind of packing 2) and the items of compounded medicines (kind 1),
// each part without duplicate rows, appended one after the other. A document names its columns and
// the joins it differs by; the prescription and the products are always bound values.
//
// Table aliases the column expressions use: pp the dispensed item (pelayananpasien_t), sr the
// prescription, pr the product, apd the visit, pd the registration, ps the patient, alm the
// patient's first address by key, ss the standard unit, sn the prescription unit, jr the kind of
// compounding, and where joined aa the pharmacy queue, ru the room of the item's visit, jk the sex.

// One column: its alias and its value in each part (compounded empty: the same as ready-made).
struct LabelColumn {
    QString alias;
    QString readyMade;
    QString compounded = {};
};

struct PrescriptionLabelOptions {
    QList<LabelColumn> columns;
    // Only items of a stock row of the prescription's room, by the item's receipt and product.
    bool stockRequired = false;
    // Items without a standard unit, and compounded items without a kind of compounding, are left out.
    bool unitsRequired = false;
    // The prescription unit (sn) is joined.
    bool prescriptionUnit = true;
    // A compounded item whose product row is missing still gives a row (with a null product).
    bool compoundedProductOptional = false;
    // The pharmacy queue row of the prescription number (aa); a prescription with several gives its
    // rows once for each.
    bool queueNumber = false;
    // The room of a ready-made item's visit (ru) and the patient's sex (jk).
    bool roomAndSex = false;
    // A time-of-taking flag of the item that must be true ("ispagi"), or empty for every item.
    QString takenAtFlag = {};
};

// The query for the prescription whose norec the bind gives, each part keeping the products the
// clauses keep (none: every product of the prescription).
doc::Query prescriptionLabelQuery(const PrescriptionLabelOptions &options, const doc::Bind &prescription,
                                  const QList<doc::Clause> &products = {});

// The column values the labels share.
namespace labelcolumns {

// "DD-MM-YYYY" of the patient's birth date and of the prescription's date.
QString birthDateText();
QString prescriptionDateText();
// The first address's text, "-" when there is none.
QString address();
// The four times of taking as "Siang", "Pagi", "Malam", "Sore", each "-" when not taken then, under
// those aliases.
QList<LabelColumn> timesOfTaking();
// "(24Thn 2 Bln 15 Hr)": the age at registration, both dates without their time; null without a
// birth date.
QString ageText();
// "DD-MM-YYYY HH24:MI" of the item's expiry; empty (or null where asked) without one.
enum class WithoutExpiry { Empty, Null };
QString expiryText(WithoutExpiry without);

// How many units a compounded item makes: its prescribed quantity over its dose, times the
// product's strength. A dose of 0 fails the query.
enum class Division { WholeNumbers, Fractional };   // integers and a whole-number quotient, or floating point
enum class WithoutStrength { CountsOne, GivesNull };
QString compoundedCount(Division division, WithoutStrength without);

// The standard unit on a ready-made row, the kind of compounding (or "") on a compounded one.
LabelColumn standardUnit();
// The prescription unit, else the standard unit (ready-made) or the kind of compounding (compounded).
LabelColumn prescriptionUnitOrStandard();

} // namespace labelcolumns

} // namespace tallyhost::pharmacy
