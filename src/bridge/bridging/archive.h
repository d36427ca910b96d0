#pragma once

// The radiology archive's order and result files. The archive takes one line of "|"-separated fields
// per examination ordered and per result written, in the workstation's ANSI code page (Windows-1252),
// ended by CR LF. Each file is written first into the drive root (the staging copy the workstation
// keeps) and then into the archive's order or result folder, which the site settings name
// (settingdatafixed_m rows 1223 and 1224) and section [Bridging] of the program folder's Setting.ini
// maps to a local folder. Every file is written under a temporary name in its folder and renamed
// when it is whole, so neither folder ever holds half a line.
//
// Every refusal and failure throws a dispatch::PlainError whose text names settings and roles, never
// a value: the bridging dispatcher then answers with an empty body, as the web side expects of a
// hand-over that did not happen.

#include "core/httputil.h"
#include "platform/rowset.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace tallyhost::bridge::archive {

// ---- Lines ------------------------------------------------------------------------------------

// Windows-1252 bytes of a text: one byte per character, "?" for a character the code page lacks.
using httputil::toWindows1252;

// A database value made safe for one field: "|" becomes "/", each CR LF, CR or LF becomes "~" (the
// line mark the result prints read back), any other control character a blank.
QString cleanValue(const QString &text);

// Where a field of a line takes its text from.
enum class Source {
    Empty,
    Fixed,    // the text itself
    Column,   // a column of the row, cleaned; a null is an empty field (or `fallback` when given)
    Time14,   // a date-time column as yyyyMMddHHmmss on the 24-hour clock
    Date8,    // a date column as yyyyMMdd
    Number,   // the line's examination or result number
    StudyUid, // the site's UID root followed by the examination number
};

struct Field {
    int position = 0;          // 1-based
    Source source = Source::Empty;
    const char *text = nullptr; // the fixed text or the column
    const char *fallback = nullptr;
    bool required = false;     // a null refuses the line
};

// A line's layout: how many fields it has and what the non-empty ones hold.
struct LineLayout {
    int fieldCount = 0;
    QList<Field> fields;
};
const LineLayout &orderLayout();  // 59 fields
const LineLayout &resultLayout(); // 24 fields

// What a line needs beyond its row.
struct LineValues {
    QString number;    // the examination or result number
    QString uidPrefix; // the site's UID root (order lines)
};

// The bytes of one line for row `row` of the rows, CR LF included.
QByteArray line(const LineLayout &layout, const RowSet &rows, int row, const LineValues &values);

// ---- Names ------------------------------------------------------------------------------------

// An examination number: the last ten characters of the order number (none for a null), then the
// line's position from 1. A result number: the last eleven characters of the number handed over.
// Both name files, so they may hold only letters, digits, "-", "_" and "." (no "..", no leading ".");
// anything else is refused.
QString examinationNumber(const QVariant &orderNumber, int position);
QString resultNumber(const QString &handedOver);
QString orderFileName(const QString &examinationNumber);  // ORD<number>.txt
QString resultFileName(const QString &resultNumber);      // RES<number>.txt

// ---- Settings and folders ---------------------------------------------------------------------

// The site's DICOM UID root: digits and full stops, ending in one ("1.2.360.99999.1."). Key
// StudyUidPrefix of section [Bridging]; unset or malformed refuses every order hand-over.
QString studyUidPrefix();

// The local folder a site setting's folder text stands for. A text that starts with a share or a
// drive of section [Bridging] (`Share1`=`\\pacs01\worklist`, `Mount1`=`/mnt/pacs/worklist`; then
// `Share2`, `Mount2`, ...; compared without regard to case, "\" and "/" alike, by whole
// components) lies under that share's mount point; an absolute local path stands for itself. The
// folder must exist (it is never made) and, mapped, lie inside its mount point once every link is
// followed. Returns the folder's real path.
QString localFolder(const QString &folderText, int settingId);

// The two archive folders of the site settings, as the rows give them (null when the row is missing).
struct SiteFolders {
    std::optional<QString> orders;  // row 1223
    std::optional<QString> results; // row 1224
};
SiteFolders siteFolders();

// Writes the bytes as folder/name: under a temporary name in the folder, renamed when whole. An
// existing file of that name is replaced; on failure nothing of the new file stays.
void writeWhole(const QString &folder, const QString &name, const QByteArray &bytes);

// ---- Hand-overs -------------------------------------------------------------------------------

// Writes one order file per examination of the order (strukorder_t.norec = orderKey), in the order
// of the lines' service times: the staging copy in the drive root, then the archive's order folder.
// Nothing is written unless every line can be: a folder, the UID root and every name are checked
// before the first file. An order without examination lines writes nothing.
void handOverOrder(const QString &orderKey);

// Writes the result file of a radiology service (pelayananpasien_t.norec = serviceKey) under the
// result number taken from handedOverNumber: each result in the order it was written, so the newest
// one is the file that stays. A service without results writes nothing.
void handOverResults(const QString &serviceKey, const QString &handedOverNumber);

} // namespace tallyhost::bridge::archive
