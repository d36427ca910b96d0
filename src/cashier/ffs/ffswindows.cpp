/*
 * Holds the eighteen fee-for-service windows as data and turns each into a document entry for the
 * cashier's table. The builder walks the static window list, takes the argument order from the
 * window's layout and asks the frame for the query, header texts, argument checks and signature
 * hook. Those parts refer back to the window, so the list is built once and stays unchanged.
 * Twelve windows carry a selector of their own; the six theatre windows carry none and are reached
 * by function name, where the fee code gives the place in the report or recap name list. The frame
 * reads that same code for the fee component.
 */
#include "cashier/ffs/feeforservice.h"

#include "cashier/ffs/ffsframe.h"


namespace tallyhost::cashier::ffs {

namespace {

namespace rules = dayspans::rules;

// This and the status reach only the windows with a selector of their own; the printer key goes to
// every window, the theatre's included.
const QString kBy = QStringLiteral("mo@lumen");
const QString kStatus = QStringLiteral("Cetak Laporan");
const QString kPrinterKey = QStringLiteral("LaporanPenerimaan");

// The orders in which the selectors pass their values.
const QList<doc::Arg> kFirstIgnored = {"selectorValue", "dateFrom", "dateTo", "printedByValue", "doctorId", "holidays", "roomId",
                                       "patientGroupId"};
// A name's place is its place in the request, and the name is what the frame asks for through
// c.arg(), so neither can change alone. feeCode stands at place 6, counted from 0, which is the
// pair theatreWindow() reads; if it moved, the window and its fee component would come from
// different values.
const QList<doc::Arg> kTheatre = {"patientGroupId", "dateFrom", "dateTo", "printedByValue", "doctorId", "holidays", "feeCode", "roomId"};
// Has no fee code: the windows of this layout leave feeFromCode false, so their fee component is
// the fixed 35.
const QList<doc::Arg> kLaboratory = {"patientGroupId", "dateFrom", "dateTo", "printedByValue", "doctorId", "holidays", "roomId"};
// side comes last, at p7, and limits the department of the registration's last room: 1 gives 18,
// 27, 28 and 24, 2 gives 16 and 25, and any other number fails the print.
const QList<doc::Arg> kRadiology = {"patientGroupId", "dateFrom", "dateTo", "printedByValue", "doctorId", "holidays", "roomId", "side"};
// headSwitch at p4 pushes doctor, holidays, room and patient group one place further than in
// kFirstIgnored. employeeType at p9, when given, both adds a second pass of day spans and filters
// the staff member's type.
const QList<doc::Arg> kOutpatient = {"jmlCetak", "dateFrom", "dateTo", "printedByValue", "headSwitch", "doctorId", "holidays", "roomId",
                                     "patientGroupId", "employeeType"};

// The day policies: a doctor of type 1 keeps the window's hours, any other type is paid whole days.
const DayPolicy kStandardOnly{&rules::standard()};
// Without a doctor the first rule applies; with one, the frame looks up the doctor's employee type
// and takes the rule from the pair. kStandardOnly has no pair, so there a doctor narrows the lines
// but not the spans. A doctor without an employee type therefore fails a print under this policy,
// but not under kStandardOnly.
const DayPolicy kStandard{&rules::standard(), ByType{&rules::standard(), &rules::wholeDays()}};
// The six theatre windows share this policy, so a report and a recap of the same request cover the
// same spans.
const DayPolicy kEarlyClose{&rules::earlyClose(), ByType{&rules::earlyClose(), &rules::wholeDays()}};
// The wards pay a doctor of type 1 for weekends and holidays only; the report without a doctor
// counts every day, the recap weekends.
const DayPolicy kWardReport{&rules::wholeDays(), ByType{&rules::weekendOnly(), &rules::wholeDays()}};
// Differs from kWardReport only when no doctor is given. For a doctor of type 1 the frame also
// narrows both ward windows to the product kinds 100, 101 and 22.
const DayPolicy kWardRecap{&rules::weekendOnly(), ByType{&rules::weekendOnly(), &rules::wholeDays()}};
// The executive wing: the doctor's pass and the employee type's pass add up.
const DayPolicy kWing{&rules::earlyClose(), ByType{&rules::earlyClose(), &rules::wholeDays()},
                      ByType{&rules::earlyClose(), &rules::wholeDays()}};
// The clinics: weekends for every doctor, whatever the type (read all the same), and the employee
// type's pass.
const DayPolicy kClinics{&rules::weekendOnly(), ByType{&rules::weekendOnly(), &rules::weekendOnly()},
                         ByType{&rules::earlyClose(), &rules::wholeDays()}};

// The signature blocks. Position 82 signs first, 155 second (with its position's name where the
// window prints it); the third is the area's head.
const Signer kDirector{.kind = Signer::Position, .id = 82};
// Without a caption the title parameter is set to null and the design's own caption stands; a
// window that prints the position's name takes financeWithTitle() instead.
const Signer kFinance{.kind = Signer::Position, .id = 155};
// The position's name becomes the caption, and the frame then asks for a null title to fail. The
// argument is the title used when nobody holds the position: empty in the ward, operator and
// outpatient-layout reports, "-" in the laboratory and radiology ones. Only the pointer is stored,
// so pass a string literal.
Signer financeWithTitle(const char *noHolderTitle)
{
    return {.kind = Signer::Position, .id = 155, .printsTitle = true, .noHolderTitle = noHolderTitle};
}
// Looked up by the applied-for position, unlike the theatre and radiology heads, who are found as
// holders of a structural position.
const Signer kEmergencyHead{.kind = Signer::AppliedPosition, .id = 438, .caption = "Ka. Instalasi Gawat Darurat"};
// printsTitle stays false, so this caption prints whatever the position is called in the database;
// the lookup supplies only the signer's name and number.
const Signer kTheatreHead{.kind = Signer::Position, .id = 437, .caption = "Ka. Instalasi Bedah Sentral"};
const Signer kRadiologyHead{.kind = Signer::Position, .id = 823, .caption = "Ka. Instalasi Radiologi"};
// Needs printedByKind on the window, because the signature hook throws when it gets no kind. A
// printed-by value ending in "~1" picks kind1, one ending in "~2" picks otherKind, and a kind that
// is no number fails the print. The two strings after each caption are setting keys; a key without
// a value prints as "-".
const Signer kWardHead{.kind = Signer::ByKind,
                       .kind1 = {"Ka. Instalasi Perinatal Risiko Tinggi", "KaInstalasiPerinatal", "NipKaInstalasiPerinatal"},
                       .otherKind = {"Ka. Instalasi Rawat Inap", "KaInstalasiRawatInap", "NipKaInstalasiRawatInap"}};
// Chosen by kind like kWardHead, so both laboratory windows set printedByKind. The id stays 0, as
// no position is looked up.
const Signer kLabSpecialist{.kind = Signer::ByKind,
                            .kind1 = {"Dokter Spesialis Patologi Klinik", "SpesialisPatologiKlinik", "NipSpesialisPatologiKlinik"},
                            .otherKind = {"Dokter Spesialis Patologi Anatomi", "SpesialisPatologiAnatomi",
                                          "NipSpesialisPatologiAnatomi"}};
// Each branch of the head switch has its own caption, and only the acting employee's differs
// between windows. The pointer is stored as it is, so it must live as long as the windows do.
Signer outpatientHead(const char *actingCaption)
{
    return {.kind = Signer::ByHeadSwitch, .id = 436, .caption = "Ka. Instalasi Rawat Jalan", .acting = 255,
            .actingCaption = actingCaption};
}

// The eighteen windows, as data.
const QList<Window> &windows()
{
    // Built on the first call from the constants above, so that call must come after they are
    // initialised, not from another file's static initialiser. The order of the signers matters:
    // the frame numbers them Signer1, Signer2 and so on for the design. Fields left out take the
    // struct's defaults, such as staff role 4 and ComponentLines::Only. InRecapOnly in a report
    // acts like Every: all detail lines are listed, with a fee of 0 on those of other components.
    static const QList<Window> all = {
        {.function = "frmCRLaporanffsIGD.CetakLaporan", .selector = "cetak-laporan-ffs-gawatdarurat", .name = "frmCRLaporanffsIGD", .design = "crLaporanffsIGD",
         .title = "LAPORAN FEE FOR SERVICE INSTALASI GAWAT DARURAT", .layout = Layout::FirstIgnored, .area = Area::Emergency, .sheet = Sheet::Report,
         .days = kStandardOnly},
        {.function = "frmCRRekapffsIGD.CetakLaporan", .selector = "cetak-rekap-ffs-gawatdarurat", .name = "frmCRRekapffsIGD", .design = "crRekapffsIGD",
         .title = "LAPORAN REKAP FEE FOR SERVICE INSTALASI GAWAT DARURAT", .layout = Layout::FirstIgnored, .area = Area::Emergency, .sheet = Sheet::Recap,
         .days = kStandard, .signers = {kDirector, kFinance, kEmergencyHead}},
        {.function = "frmCRLaporanffsRI.CetakLaporan", .selector = "cetak-laporan-ffs-ranap", .name = "frmCRLaporanffsRI", .design = "crLaporanffsRI",
         .title = "LAPORAN FEE FOR SERVICE RAWAT INAP", .layout = Layout::FirstIgnored, .area = Area::Inpatient, .sheet = Sheet::Report, .days = kWardReport,
         .signers = {kDirector, financeWithTitle(""), kWardHead}, .printedByKind = true, .dateLine = DateLine::ShortMonth},
        {.function = "frmCRRekapffsRI.CetakLaporan", .selector = "cetak-rekap-ffs-ranap", .name = "frmCRRekapffsRI", .design = "crRekapffsRI",
         .title = "LAPORAN REKAP FEE FOR SERVICE RAWAT INAP", .layout = Layout::FirstIgnored, .area = Area::Inpatient, .sheet = Sheet::Recap, .days = kWardRecap,
         .signers = {kDirector, kFinance, kWardHead}, .printedByKind = true, .dateLine = DateLine::ShortMonth},
        // The theatre: the operator's, the anaesthetist's and the assistant's windows share two designs.
        {.function = "frmCRLaporanffsIBS.CetakLaporan", .selector = nullptr, .name = "frmCRLaporanffsIBS", .design = "crLaporanffsIBS",
         .title = "LAPORAN FEE FOR SERVICE OPERATOR INSTALASI BEDAH SENTRAL", .layout = Layout::Theatre, .area = Area::Theatre, .sheet = Sheet::Report,
         .days = kEarlyClose, .signers = {kDirector, financeWithTitle(""), kTheatreHead}, .staffRole = 4,
         .componentLines = ComponentLines::InRecapOnly, .feeFromCode = true, .patientType = PatientType::Report,
         .dateLine = DateLine::LongMonth},
        {.function = "frmLaporanffsIBSAnes.CetakLaporan", .selector = nullptr, .name = "frmLaporanffsIBSAnes", .design = "crLaporanffsIBS",
         .title = "LAPORAN FEE FOR SERVICE DOKTER ANESTESI INSTALASI BEDAH SENTRAL", .layout = Layout::Theatre, .area = Area::Theatre,
         .sheet = Sheet::Report, .days = kEarlyClose, .signers = {kDirector, kFinance, kTheatreHead}, .staffRole = 6,
         .componentLines = ComponentLines::Every, .feeFromCode = true, .patientType = PatientType::Report,
         .dateLine = DateLine::LongMonth},
        {.function = "frmLaporanffsIBSAsist.CetakLaporan", .selector = nullptr, .name = "frmLaporanffsIBSAsist", .design = "crLaporanffsIBS",
         .title = "LAPORAN FEE FOR SERVICE ASISTEN INSTALASI BEDAH SENTRAL", .layout = Layout::Theatre, .area = Area::Theatre, .sheet = Sheet::Report,
         .days = kEarlyClose, .signers = {kDirector, kFinance, kTheatreHead}, .staffRole = 13,
         .componentLines = ComponentLines::Every, .feeFromCode = true, .patientType = PatientType::Report,
         .dateLine = DateLine::LongMonth},
        {.function = "frmCRRekapffsIBS.CetakLaporan", .selector = nullptr, .name = "frmCRRekapffsIBS", .design = "crRekapffsIBS",
         .title = "LAPORAN REKAP FEE FOR SERVICE OPERATOR INSTALASI BEDAH SENTRAL", .layout = Layout::Theatre, .area = Area::Theatre, .sheet = Sheet::Recap,
         .days = kEarlyClose, .signers = {kDirector, kFinance, kTheatreHead}, .staffRole = 4,
         .componentLines = ComponentLines::InRecapOnly, .feeFromCode = true, .patientType = PatientType::Recap,
         .dateLine = DateLine::LongMonth},
        {.function = "frmRekapffsIBSAnes.CetakLaporan", .selector = nullptr, .name = "frmRekapffsIBSAnes", .design = "crRekapffsIBS",
         .title = "LAPORAN REKAP FEE FOR SERVICE DOKTER ANESTESI INSTALASI BEDAH SENTRAL", .layout = Layout::Theatre, .area = Area::Theatre,
         .sheet = Sheet::Recap, .days = kEarlyClose, .signers = {kDirector, kFinance, kTheatreHead}, .staffRole = 6,
         .componentLines = ComponentLines::Every, .feeFromCode = true, .patientType = PatientType::Recap,
         .dateLine = DateLine::LongMonth},
        {.function = "frmRekapffsIBSAsist.CetakLaporan", .selector = nullptr, .name = "frmRekapffsIBSAsist", .design = "crRekapffsIBS",
         .title = "LAPORAN REKAP FEE FOR SERVICE ASISTEN INSTALASI BEDAH SENTRAL", .layout = Layout::Theatre, .area = Area::Theatre, .sheet = Sheet::Recap,
         .days = kEarlyClose, .signers = {kDirector, kFinance, kTheatreHead}, .staffRole = 13,
         .componentLines = ComponentLines::Every, .feeFromCode = true, .patientType = PatientType::Recap,
         .dateLine = DateLine::LongMonth},
        {.function = "frmCRLaporanffsPenunjang.CetakLaporan", .selector = "cetak-laporan-ffs-penunjang", .name = "frmCRLaporanffsPenunjang", .design = "crLaporanffsPenunjang",
         .title = "LAPORAN FEE FOR SERVICE LABORATORIUM", .layout = Layout::Laboratory, .area = Area::Laboratory, .sheet = Sheet::Report, .days = kStandard,
         .signers = {kDirector, financeWithTitle("-"), kLabSpecialist}, .componentLines = ComponentLines::InRecapOnly,
         .printedByKind = true, .patientType = PatientType::Report, .dateLine = DateLine::LongMonth},
        {.function = "frmCRRekapffsPenunjang.CetakLaporan", .selector = "cetak-rekap-ffs-penunjang", .name = "frmCRRekapffsPenunjang", .design = "crRekapffsPenunjang",
         .title = "LAPORAN REKAP FEE FOR SERVICE LABORATORIUM", .layout = Layout::Laboratory, .area = Area::Laboratory, .sheet = Sheet::Recap, .days = kStandard,
         .signers = {kDirector, kFinance, kLabSpecialist}, .componentLines = ComponentLines::InRecapOnly, .printedByKind = true,
         .patientType = PatientType::Recap, .dateLine = DateLine::LongMonth},
        {.function = "frmCRLaporanffsPenunjangRad.CetakLaporan", .selector = "cetak-laporan-ffs-penunjangRad", .name = "frmCRLaporanffsPenunjangRad",
         .design = "crLaporanffsPenunjangRad", .title = "LAPORAN FEE FOR SERVICE RADIOLOGI", .layout = Layout::Radiology, .area = Area::Radiology,
         .sheet = Sheet::Report, .days = kStandard, .signers = {kDirector, financeWithTitle("-"), kRadiologyHead},
         .componentLines = ComponentLines::Every, .patientType = PatientType::Report, .dateLine = DateLine::LongMonth},
        {.function = "frmCRRekapffsPenunjangRad.CetakLaporan", .selector = "cetak-rekap-ffs-penunjangRad", .name = "frmCRRekapffsPenunjangRad",
         .design = "crRekapffsPenunjangRad", .title = "LAPORAN REKAP FEE FOR SERVICE RADIOLOGI", .layout = Layout::Radiology, .area = Area::Radiology,
         .sheet = Sheet::Recap, .days = kStandard, .signers = {kDirector, kFinance, kRadiologyHead},
         .componentLines = ComponentLines::Every, .patientType = PatientType::Recap, .dateLine = DateLine::LongMonth},
        {.function = "frmLaporanVodivoziFfs.CetakLaporan", .selector = "cetak-laporan-ffs-vodivozi", .name = "frmLaporanVodivoziFfs", .design = "crLaporanffsRJ",
         .title = "LAPORAN FEE FOR SERVICE VODIVOZI", .layout = Layout::Outpatient, .area = Area::ExecutiveWing, .sheet = Sheet::Report, .days = kWing,
         .signers = {kDirector, financeWithTitle(""), outpatientHead("Plt. Ka.Instalasi Rawat Jalan")},
         .dateLine = DateLine::ShortMonth},
        {.function = "frmLaporanffsRJ.CetakLaporan", .selector = "cetak-laporan-ffs-jalan", .name = "frmLaporanffsRJ", .design = "crLaporanffsRJ",
         .title = "LAPORAN FEE FOR SERVICE RAWAT JALAN", .layout = Layout::Outpatient, .area = Area::Outpatient, .sheet = Sheet::Report, .days = kClinics,
         .signers = {kDirector, financeWithTitle(""), outpatientHead("Plt. Ka.Instalasi Rawat Jalan")},
         .dateLine = DateLine::ShortMonth},
        {.function = "frmRekapffsRJ.CetakLaporan", .selector = "cetak-rekap-ffs-jalan", .name = "frmRekapffsRJ", .design = "crRekapffsRJ3",
         .title = "LAPORAN REKAP FEE FOR SERVICE DOKTER RAWAT JALAN", .layout = Layout::Outpatient, .area = Area::Outpatient, .sheet = Sheet::Recap,
         .days = kClinics, .signers = {kDirector, kFinance, outpatientHead("Ka.Instalasi Eksekutif Vodivozi")},
         .dateLine = DateLine::ShortMonth},
        {.function = "frmRekapVodivoziffs.CetakLaporan", .selector = "cetak-rekap-ffs-vodivozi", .name = "frmRekapVodivoziffs", .design = "crRekapffsRJ3",
         .title = "LAPORAN REKAP FEE FOR SERVICE VODIVOZI", .layout = Layout::Outpatient, .area = Area::ExecutiveWing, .sheet = Sheet::Recap, .days = kWing,
         .signers = {kDirector, kFinance, outpatientHead("Ka.Instalasi Eksekutif Vodivozi")}, .dateLine = DateLine::ShortMonth},
    };
    return all;
}

// A layout must name every argument its window's options read: feeFromCode needs feeCode, a pass
// by employee type needs employeeType, and the radiology area needs side.
const QList<doc::Arg> &argsOf(Layout layout)
{
    switch (layout) {
    case Layout::FirstIgnored:
        return kFirstIgnored;
    case Layout::Theatre:
        return kTheatre;
    case Layout::Laboratory:
        return kLaboratory;
    case Layout::Radiology:
        return kRadiology;
    case Layout::Outpatient:
        return kOutpatient;
    }
    // Reached only by a value outside the enumerators, since the cases cover all five.
    return kFirstIgnored;
}

} // namespace

// Each call makes a new list whose entries refer to the same static windows. Only the fixed SQL is
// put together here; the functions inside the query, texts and hook run at print time with the
// request's arguments.
QList<doc::Document> feeForServiceDocuments()
{
    QList<doc::Document> documents;
    // Taken by reference on purpose: the frame's lambdas keep the address of w, and a copy made
    // per turn would be gone before the first print.
    for (const Window &w : windows()) {
        // checks() is empty unless the window sets printedByKind. The hook from signatures() sets
        // no signer parameters for a window without signers, as in the emergency report.
        doc::Document d{.function = QString::fromUtf8(w.function),
                        .args = argsOf(w.layout),
                        .checks = checks(w),
                        .window = {.name = QString::fromUtf8(w.name), .printerKey = kPrinterKey},
                        .output = doc::Output::Preview,
                        .design = QString::fromUtf8(w.design),
                        .query = query(w),
                        .params = texts(w),
                        .after = signatures(w)};
        // The call text follows from the argument count: eight arguments give "p0 to p7", the
        // laboratory's seven "p0 to p6" and the outpatient layout's ten "p0 to p9". Theatre
        // windows skip this and keep an entry without selectors.
        if (w.selector)
            d.selectors = {{.text = QString::fromUtf8(w.selector), .status = kStatus, .by = kBy,
                            .calls = {QStringLiteral("p0 to p%1").arg(d.args.size() - 1)}}};
        documents << d;
    }
    return documents;
}

// theatreWindow() gives the place in this list, so the order must stay operator, anaesthetist,
// assistant. The strings must equal the function fields in the window table.
QStringList theatreReports()
{
    return {QStringLiteral("frmCRLaporanffsIBS.CetakLaporan"), QStringLiteral("frmLaporanffsIBSAnes.CetakLaporan"),
            QStringLiteral("frmLaporanffsIBSAsist.CetakLaporan")};
}

// Keeps the same order as theatreReports(), because one result of theatreWindow() serves either
// list.
QStringList theatreRecaps()
{
    return {QStringLiteral("frmCRRekapffsIBS.CetakLaporan"), QStringLiteral("frmRekapffsIBSAnes.CetakLaporan"),
            QStringLiteral("frmRekapffsIBSAsist.CetakLaporan")};
}

// Shared by theatreWindow() and the frame's feeOfCode(), so the window chosen and the fee
// component rest on the same reading of the text.
std::optional<double> feeCode(const QString &text)
{
    return printing::reporttexts::numberOf(text);
}

// For "3" the result is 2, the assistant's window with staff role 13, and the frame later takes
// component 22 from the same value. For "4" there is no result.
std::optional<int> theatreWindow(const dispatch::DispatchQuery &query)
{
    const std::optional<QString> p6 = query.valueIfAny(6);
    const std::optional<double> code = p6 ? feeCode(*p6) : std::nullopt;
    // A missing pair and a value that is no number both end at the operator's window, where
    // feeOfCode() throws for want of a number.
    if (!code)
        return 0;
    // Compared as doubles before the conversion below, so a fraction such as 1.5 is turned away
    // here instead of being cut down to 1.
    if (*code != 1 && *code != 2 && *code != 3)
        return std::nullopt;
    return int(*code) - 1;
}

} // namespace tallyhost::cashier::ffs
