#pragma once

#include "platform/report/report.h"
#include "printing/documenttexts.h"
#include "printing/printwindow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <utility>

namespace tallyhost::cashier::breakdown {

// The steps the cost breakdowns and the recaps of one registration share. Every query takes the
// registration number as a bound value. The object names are the caller's design's own: each
// step is told which objects receive what, and where callers differ the step takes the difference
// as a parameter.

// ---- Side amounts ---------------------------------------------------------------------------

// The deposit paid: the sum of the deposit product's prices over every visit of the registration;
// 0 when there is none.
double depositTotal(const QString &noregistrasi);

// The all-totals mode: a receipt number of exactly "TOTALTOTALTOTAL" prints every total without the
// deposit: the deposit counts 0 and the section that shows it is hidden. Gives the deposit to print.
double applyAllTotalsMode(report::Report &report, const QString &strNoStruk, double deposit,
                          const QString &depositSection = QStringLiteral("Section11"));

// The discounts of the registration's services (the deposit left out), by fee component: the
// doctor's fee component apart, every other component together. A detail without a component
// counts in neither.
struct DiscountSplit {
    double component35 = 0;
    double otherComponents = 0;
};
DiscountSplit discountSplit(const QString &noregistrasi);

// The discounts given on the registration's bills: each bill's discount once, however many of its
// services the registration has.
double invoiceDiscounts(const QString &noregistrasi);

// ---- SEP line -------------------------------------------------------------------------------

// The registration's insurance use: the SEP number ("-" when none is stored) and the registration's
// last patient group, from the first insurance row.
struct SepRow {
    bool found = false;        // the registration has an insurance row
    QString sep;
    QVariant kelompokPasien;   // null when the registration has no group
    // Patient groups 2 and 4 print their SEP number.
    bool printsSep() const;
};
SepRow readSep(const QString &noregistrasi);

// The design's objects of the SEP line: the number and the two texts around it (caption, colon).
struct SepObjects {
    QString number;
    QStringList companions;
};

// What the SEP line does when the registration has no insurance row at all: most documents hide it;
// the cost recap leaves it as its design has it.
enum class WithoutInsurance { Hide, KeepAsDesigned };

// The number text gets the SEP number for groups 2 and 4; any other group hides the number and its
// companions, and so does a registration without an insurance row unless told to keep the design.
void applySepLine(report::Report &report, const SepRow &row, const SepObjects &objects,
                  WithoutInsurance rule = WithoutInsurance::Hide);

// ---- Report data ----------------------------------------------------------------------------

// The registration's billing lines that have a service date, every column, by service date and
// then name; the administration fee and stamp duty lines left out where a document bills them apart.
enum class AdministrationLines { Included, LeftOut };
QString billingLinesSql(AdministrationLines lines);

// The line columns the breakdowns and recaps show, in the order of their fields: patient and stay,
// then the line (its service date twice: day and time), up to the prescriber.
QStringList billingLineColumns();

// The report's own rows: the query is run by the report when it is filled, on a connection of its
// own made from the service's connection text.
void addReportData(report::Report &report, const QString &sql, const QVariantList &values);

// Field objects and their sources, in the order they are set.
using FieldBinding = std::pair<QString, QString>; // object, source ("{ado.nocm}", "0", ...)
void bindFields(report::Report &report, const QList<FieldBinding> &bindings);
// The usual case: objects named <prefix>1, <prefix>2, ... bound to the columns in order.
QList<FieldBinding> columnFields(const QString &objectPrefix, const QStringList &columns, int firstNumber = 1);

// Field objects whose source is a constant number (deposit, the two discounts, the zeros), each
// object with its own value.
using ConstantAmount = std::pair<QString, double>; // object, value
void setConstantAmounts(report::Report &report, const QList<ConstantAmount> &amounts);

// The build tag into one text object and the user's name into others: upper-cased, or as it arrived.
enum class UserCase { Upper, AsGiven };
void setBuildTagAndUser(report::Report &report, const QString &buildTagObject, const QStringList &userObjects,
                        const QString &user, UserCase userCase = UserCase::Upper);

// ---- Section handlers the breakdown designs share --------------------------------------------

// One amount text of a section: the field read, the text written, and whether a negative value
// shows as 0.
struct AmountText {
    QString field;
    QString text;
    bool negativeAsZero = false;
};

// Writes each field's current value with two decimals and thousands grouped into its text; the
// first may be rounded to a whole number first (half to even), as some designs show their total.
enum class FirstAmount { AsIs, RoundedWhole };
report::FormatHandler amountTextsHandler(QList<AmountText> amounts, FirstAmount first = FirstAmount::AsIs);

// Writes the words of the field's current value, framed, into the text.
report::FormatHandler wordsHandler(const QString &field, const QString &text,
                                   printing::texts::WordsRounding rounding = printing::texts::WordsRounding::WholeHalfEven);

// Loads the signer's picture from the signature folder into the picture object when this print
// wrote one; otherwise the object stays as designed.
report::FormatHandler signatureHandler(const QString &pictureObject, const QString &pictureName = QStringLiteral("pickasir"));

} // namespace tallyhost::cashier::breakdown
