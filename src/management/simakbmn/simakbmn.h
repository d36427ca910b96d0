#pragma once

#include "printing/documents.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace tallyhost::management::simak {

// The state-asset export: the hospital's goods transactions of a range of days as one text file for the
// government's state-asset accounting application. Three blocks of lines, one line per item: the goods
// received from partners (transaction group 35, kind "M"), the goods issued (group 2, kind "K") and the
// prescribed items of the dispensary's product kind 474 (kind "K"). The file is
// "<drive root>/SimakBMN<yyyyMMdd_HHmm>.txt"; a second export within the same minute adds its lines
// after the first one's. It is always written whole: to a temporary name, the earlier lines first, then
// renamed, so a failed export (a full disk) leaves the earlier file as it was. A link at the file's
// name is replaced by the export, never read or written through.
//
// Settings, section [SimakBMN] of the program folder's Setting.ini (each value ends with "~"):
//   KodeSatker     the work-unit code, exactly 20 characters (required)
//   KodeRekanan    the partner code of the issued goods' lines (default "TVMQPL")
//   TahunAnggaran  the fiscal year of every line, four digits (default: the year of the range's first day)
//   KodeHalaman    the file's character set: "windows-1252" (default) or "utf-8"

struct Settings {
    QString workUnit;
    QString partner = QStringLiteral("TVMQPL");
    QString fiscalYear; // empty: the year of the range's first day
    bool utf8 = false;
};

// The settings as the program folder's Setting.ini holds them; a work-unit code that is not 20
// characters, a fiscal year that is not four digits or an unknown character set throws AppError.
Settings readSettings();

// The three blocks, in the order they are written.
enum class Block { Received, Issued, Prescribed };

// One line of a block from a row of its query (columns namaproduk, nodokumen, tanggal, kodebmn,
// produkid, qty, satuan, harga, total and, for received goods, namarekanan), ended by CR LF.
QString line(Block block, const Settings &settings, const QString &fiscalYear, const RowSet &row);

// A number the database gives as text ("1500.00", "2.50") written plainly: "1500", "2.5"; a null
// writes nothing.
QString numberText(const QVariant &value);

// The first and the last day of the range as the request gives them; a text that is no date throws.
QDate requestDay(const QString &text, const char *what);

// The file's name for an export made at that moment.
QString fileName(const QDateTime &when);

// The entry of "\printvb\simakbmn"'s table.
doc::Document exportDocument();

} // namespace tallyhost::management::simak
