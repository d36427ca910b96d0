#pragma once

#include "pharmacy/dosageline.h"
#include "pharmacy/prescriptionlabelquery.h"
#include "pharmacy/productlist.h"
#include "printing/documents.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

namespace tallyhost::pharmacy {

// The label print sequence every pharmacy label follows, written once: the record the label is for
// must be named; its window is made fresh for the print; its rows are fetched once by its query
// (whose product list and time of taking the request gives); a label without rows prints nothing and
// says so; its texts and field sources are set; it goes to the printer of its key or to the preview,
// by its view flag or always the one way. A label entry states only how it differs.
struct Label {
    const char *function;
    QList<doc::Arg> args;
    // What the label's arguments must be beyond naming the record (checked after it).
    QList<doc::Check> checks = {};
    doc::Selector selector;
    printing::WindowSpec window;
    doc::Output output = doc::Output::ByView;
    QString design = {};
    // The argument naming the record; without one no label is printed (a query without it would
    // label every record).
    QString record = {};
    doc::Query query = {};
    // The query chosen by the request where it names one (the time of taking).
    doc::QueryChoice queryByArgument = {};
    // Whether a query without rows prints an empty report (as that label's rule has it) or nothing, with "Error".
    enum class WithoutRows { Fail, PrintEmpty };
    WithoutRows withoutRows = WithoutRows::Fail;
    // Field sources this label sets where they differ from its design's (object, source).
    QList<std::pair<QString, QString>> fields = {};
    QList<doc::Step> steps = {};
    doc::Hook after = {};
};

doc::Document labelDocument(const Label &label);

// The source of a design field that a label's rows have no value for: it prints empty.
inline const QString kNone = QStringLiteral("''");

// The hospital texts labels put into their text objects.
enum class HospitalText {
    FullName,        // the full name
    Address,         // the address alone
    AddressLine,     // address, postcode, phone and fax
    PharmacyHeading, // "INSTALASI FARMASI " and the name the hospital is known by, in capitals
};
struct TextObject {
    const char *object;
    HospitalText text;
};
doc::Step hospitalTexts(QList<TextObject> objects);

// A fixed text on one of the label's text objects, the step named for what it says.
doc::Step fixedText(const QString &name, const char *object, const QString &text);

// The dosage line of each row, in the section that prints one row.
doc::Step joinedDosageLine(const DosageLineObjects &objects, BlankRuns runs);
doc::Step parsedDosageLine(const DosageLineObjects &objects);

// The products a checklist request names in the argument, checked id by id, as the condition of the
// prescription label query: " and pp.produkfk = any(...)" with the ids bound as one list, or nothing
// for an empty list.
doc::Clause productsOf(const QString &argument, LeadingSeparator separator);

// The prescription key of the argument without blanks around it, as the checklist labels compare it.
doc::Bind trimmedKey(const QString &argument);

} // namespace tallyhost::pharmacy
