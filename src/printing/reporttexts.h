#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tallyhost::printing::reporttexts {

// The texts the reports over a period print in their headers, built once here for every report that
// needs them (service and income reports, cashier reports, census reports, fee-for-service reports):
// request dates read and written by a pattern, the period lines, the printed-by text, the patient
// type, titles chosen by a department, and signatories. Every look-up
// binds its value; a value that cannot be what it names (a date that is no date, an id that is no
// number) fails the print with an AppError that says which value it was, never the value itself.
// The hospital's letterhead is no text of theirs: the designs include reports/blocks/letterhead.

// ---- Request dates ---------------------------------------------------------------------------

// A request text read as a date and time, the way the web application writes them: "2024-03-01",
// "2024-03-01 07:30", "2024-03-01 07:30:15" (or with "T", with milliseconds), "2024/03/01",
// "01-03-2024", "01/03/2024", each with or without a time, and without leading zeros ("2024-3-1 7:30").
// Blanks around it are allowed. Nothing when the text is no date.
std::optional<QDateTime> readDateTime(const QString &text);

// The same, throwing AppError (type mismatch) naming `what` when the text is no date.
QDateTime requireDateTime(const QString &text, const QString &what);

// ---- Templates -------------------------------------------------------------------------------

// What a slot does with a value that is no date: fail the print, or show the text unchanged.
enum class NotADate { Fails, ShownAsIs };

// Fills a text of slots from the print's named arguments. "{name}" is the argument as it arrived;
// "{name|pattern}" is the argument read as a date and written by the date pattern (d dd MM MMM MMMM
// yy yyyy H HH mm ss, Indonesian month names; other characters stand as written, so
// "{dateTo|dd/MM/yyyy 23:59:59}" prints the day's end). "{{" and "}}" stand for braces. An argument the
// lookup does not know throws AppError: a template never prints a slot it cannot fill.
using ArgumentLookup = std::function<std::optional<QString>(const QString &name)>;
QString fill(const QString &text, const ArgumentLookup &argument, NotADate notADate = NotADate::Fails);

// The period lines the reports print, as templates of the arguments dateFrom and dateTo (monthDate
// for the month recaps). What a statement compares its moments with is no text of theirs: it comes
// from printing/periodbounds.h.
namespace period {
// "Periode : 2024-03-01 s/d 2024-03-31", the dates as they arrived.
inline const QString kAsReceived = QStringLiteral("Periode : {dateFrom} s/d {dateTo}");
// The same with " ' " at the end.
inline const QString kAsReceivedQuoted = QStringLiteral("Periode : {dateFrom} s/d {dateTo} ' ");
// "Periode : 01-03-2024  s/d  31-03-2024".
inline const QString kDays = QStringLiteral("Periode : {dateFrom|dd-MM-yyyy}  s/d  {dateTo|dd-MM-yyyy}");
// "TANGGAL 01-03-2024  s/d  31-03-2024".
inline const QString kTanggal = QStringLiteral("TANGGAL {dateFrom|dd-MM-yyyy}  s/d  {dateTo|dd-MM-yyyy}");
// "01/03/2024 00:00:00  s/d  31/03/2024 23:59:59": whole days.
inline const QString kWholeDays = QStringLiteral("{dateFrom|dd/MM/yyyy 00:00:00}  s/d  {dateTo|dd/MM/yyyy 23:59:59}");
// "01-03-2024 00:00  s/d  31-03-2024 23:59".
inline const QString kMinutes = QStringLiteral("{dateFrom|dd-MM-yyyy HH:mm}  s/d  {dateTo|dd-MM-yyyy HH:mm}");
// "01/03/2024 00:00  s/d  31/03/2024 23:59".
inline const QString kSlashMinutes = QStringLiteral("{dateFrom|dd/MM/yyyy HH:mm}  s/d  {dateTo|dd/MM/yyyy HH:mm}");
// "Periode : 2024 Mar 01 s/d 2024 Mar 31  ".
inline const QString kShortMonth = QStringLiteral("Periode : {dateFrom|yyyy MMM dd} s/d {dateTo|yyyy MMM dd}  ");
// "Bulan Maret".
inline const QString kMonth = QStringLiteral("Bulan {monthDate|MMMM}");
} // namespace period

// ---- People and groups -----------------------------------------------------------------------

// The full name of the employee with that id, in capitals; "-" when there is no such employee or the
// name is null, and for an empty id. An id that is no whole number throws AppError.
QString printedByName(const QString &employeeId);

// The patient type of a report header: "SEMUA TIPE PASIEN" for an empty id, else "TIPE PASIEN " and
// the group's name in capitals ("SEMUA" for a null name, "-" when the id names no group). An id that
// is no whole number throws AppError.
QString patientType(const QString &patientGroupId);

// A signature block: the holder's name, the number line ("NIP. " and the staff number) and, for a
// holder of a structural position, the position's name.
struct Signatory {
    QString name;
    QString number;
    QString title = {};
};
// The texts of a signature whose holder is known or not. Where a report cannot stand a holder
// without a name (or without a position name, where it prints one), a null fails the print.
struct SignatoryTexts {
    QString numberPrefix = QStringLiteral("NIP. ");
    QString noHolderName = QStringLiteral("-");
    QString noHolderNumber = QStringLiteral("NIP. -");
    QString noHolderTitle = {};
    bool nullNameFails = false;
    bool nullTitleFails = false;
};
// The holder of a structural position (several holders: the first by id), or the employee of that id.
// A holder without a staff number prints the prefix alone.
Signatory signatoryOfPosition(int positionId, const SignatoryTexts &texts = {});
Signatory signatoryOfEmployee(int employeeId, const SignatoryTexts &texts = {});
// The employee whose applied-for position is that one and who holds a structural position (several:
// the first by id).
Signatory signatoryOfAppliedPosition(int positionId, const SignatoryTexts &texts = {});

// The names of the employees of the ids, each after ", " with the first comma taken away, so the text
// starts with a blank: " Sinta Dewi, Joko Susilo"; empty for no ids. Ordered by id.
QString employeeNames(const QList<qint64> &ids);

// ---- Titles chosen by a department ----------------------------------------------------------------

// A title by a department value read as a number: one text for an empty value, texts for some
// numbers, and one for every other number; a missing text leaves the design's own title. A value that
// is not empty and no number throws AppError.
struct TitleTable {
    std::optional<QString> empty;
    QList<std::pair<int, QString>> byNumber;
    std::optional<QString> otherNumber;
};
std::optional<QString> titleFor(const TitleTable &table, const QString &departmentId);

// ---- Numbers from a request ------------------------------------------------------------------------

// A request text read as a number as the workstations read one: blanks around it allowed, "," grouping
// thousands, "." before decimals. Nothing for an empty text or one that is no finite number.
std::optional<double> numberOf(const QString &text);

// A request text that must be a whole number: throws AppError naming `what` otherwise.
qint64 requireWholeNumber(const QString &text, const QString &what);

} // namespace tallyhost::printing::reporttexts
