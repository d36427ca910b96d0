#pragma once

// The one frame of the fee-for-service windows. A window is data: the lines it counts (its area's
// conditions on the one join skeleton, the time its spans test, its amount and fee), how its days
// get their spans, who signs it and what its header says. The frame turns a window into the parts of
// its document entry: its query (whose day spans the print makes from its arguments), its texts, the
// check of its arguments and the signature blocks.

#include "printing/dayspans.h"
#include "printing/periodreport.h"

#include <QList>
#include <optional>

namespace tallyhost::cashier::ffs {

namespace dayspans = printing::dayspans;

// The lines of the report, one per fee line and staff row, or the recap, which the design sums per
// doctor and product.
enum class Sheet { Report, Recap };

// Where the counted services were given; each area has its fixed conditions.
enum class Area { Emergency, Inpatient, Theatre, Laboratory, Radiology, ExecutiveWing, Outpatient };

// Whether the query keeps only the detail lines of the window's fee component, or every detail line
// of a counted service with the fee on the component's lines alone.
enum class ComponentLines { Only, InRecapOnly, Every };

// Day rules chosen by an employee type: type 1 works the hospital's hours, any other type is paid
// for whole days.
struct ByType {
    const dayspans::DayRule *type1;
    const dayspans::DayRule *otherType;
};

// How a window's days get their spans: the rule without a doctor; the rule the doctor's type chooses
// (none: the doctor only filters, the type is never read); and a second pass chosen by the request's
// employee type, whose spans are added to the first's.
struct DayPolicy {
    const dayspans::DayRule *withoutDoctor;
    std::optional<ByType> doctor = std::nullopt;
    std::optional<ByType> employeeType = std::nullopt;
};

// A signatory whose texts are settings of the program folder's Setting.ini (section "FeeForService"):
// a name line and a staff number, printed as "Nip. " and the number.
struct FixedSigner {
    const char *caption;
    const char *nameKey;
    const char *numberKey;
};

// One signature block of a window.
struct Signer {
    enum Kind {
        Position,        // the holder of a structural position
        AppliedPosition, // the employee whose applied-for position it is
        ByKind,          // a fixed signer chosen by the kind after "~" in the printed-by argument
        ByHeadSwitch,    // the holder of `id` when the head switch is exactly "1", else the employee `acting`
    };
    Kind kind = Position;
    int id = 0;
    const char *caption = nullptr;        // the block's caption; null: the design's own
    bool printsTitle = false;             // the position's name is the caption
    const char *noHolderTitle = "";       // the caption without a holder, where the position's name prints
    FixedSigner kind1 = {};               // ByKind: kind 1, and any other kind
    FixedSigner otherKind = {};
    int acting = 0;                       // ByHeadSwitch
    const char *actingCaption = nullptr;
};

// The date line under the lines ("TALUNJAYA, " and today).
enum class DateLine { None, LongMonth, ShortMonth };
// The patient-type caption: none, "Type Pasien : " in the reports, "TIPE PASIEN : " in the recaps.
enum class PatientType { None, Report, Recap };

// The order in which a window takes the request's values.
enum class Layout {
    FirstIgnored, // p0 ignored, then the period, printed-by, doctor, holidays, room, patient group
    Theatre,      // patient group, the period, printed-by, doctor, holidays, service-fee code, room
    Laboratory,   // patient group, the period, printed-by, doctor, holidays, room
    Radiology,    // as the laboratory's, then the side of the hospital
    Outpatient,   // p0 ignored, the period, printed-by, head switch, doctor, holidays, room, patient group, employee type
};

struct Window {
    const char *function;
    const char *selector;         // null for the theatre windows, which their selectors choose by the fee code
    const char *name;
    const char *design;
    const char *title;
    Layout layout;
    Area area;
    Sheet sheet;
    DayPolicy days;
    QList<Signer> signers = {};
    int staffRole = 4;
    ComponentLines componentLines = ComponentLines::Only;
    bool feeFromCode = false;     // the theatre: the service-fee code chooses the component and caption
    bool printedByKind = false;   // the printed-by argument carries "~" and a kind
    PatientType patientType = PatientType::None;
    DateLine dateLine = DateLine::None;
};

// The report's query, the texts of its header, what its arguments must carry, and its signature
// blocks (set after the rows). A window must outlive the documents made of it.
doc::Query query(const Window &window);
QList<doc::Param> texts(const Window &window);
QList<doc::Check> checks(const Window &window);
doc::Hook signatures(const Window &window);

} // namespace tallyhost::cashier::ffs
