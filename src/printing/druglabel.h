#pragma once

// The drug label of a prescription, written in ZPL II for the Zebra label printer: one label for
// every dispensed line of the prescription, repeated for the requested copies, each label and copy a
// raw job of its own on the printer under the key "CetakLabelEtiket". The logistics desk and the
// pharmacy counter print the same label; both reach it through document() below.
//
// A dispatcher row that prints the labels is one entry of its module's table:
//
//     druglabel::document("frmFarmasiApotik.CetakEtiketZpl", "frmFarmasiApotik",
//                         {.text = "cetak-label-etiket", .status = "Sedang Dicetak!!", .by = "mo@lumen",
//                          .calls = {"p1, p2"}})
//
// The entry takes the prescription's key (`norec`) and the text the copy count is read from
// (`copies`), in that order; the notation names the request values that give them.

#include "platform/rowset.h"
#include "printing/documents.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tallyhost::printing::druglabel {

// The section "Printer" key of the label printer.
QString printerKey();

// The copy count read from a request value: blanks, tabs and line ends anywhere in it are ignored,
// the number at its start is taken (none at all reads 0) and rounded to a whole number, a half going
// to the even neighbour ("2.5" is 2, "3.5" is 4, "1 2" is 12). Nothing when it does not fit a 16-bit
// whole number (40000): then no label prints.
std::optional<qint16> copyCount(const QString &text);

// A date as the label prints it, "07-MEI-2024" (day, the Indonesian short month in capitals, year);
// empty for a null or no date.
QString labelDate(const QVariant &value);

// The job of one label: its 15 ZPL lines, each ended CR LF, with the row's values in place. A value's
// "^" and "~" become blanks, and so does a line end in it, so data never becomes a command and a
// label always has its 15 lines. A null value prints empty.
QByteArray labelJob(const RowSet &rows, int row);

// The labels as a raw job by rows: one label for every dispensed line of the prescription whose
// visit, registration, patient and product exist, in the order of the lines' keys (columns noresep,
// tglresep, aturanpakai, keteranganpakai2, namaproduk and namapasien in capitals, tgllahir,
// keterangan), each sent for every copy, none for fewer than one copy. The printer is the installed
// one under the key whose name equals the setting exactly; when the key is empty or names no installed
// printer, the system's default printer, with a warning in the diagnostic log. A job that cannot be
// delivered fails the print (the labels sent before it stay printed), and so does finding no printer.
// The entry reads the prescription's key from `prescriptionArgument`; its arguments are the caller's
// to give (with the copies, which PrintCall::copies() counts).
doc::Document labels(const QString &function, const QString &prescriptionArgument);

// The table entry of a dispatcher row that prints the labels (see the top of this file): the labels
// above, the copies read from the text of `copies` by copyCount(), a count that does not fit failing
// before anything is read. The window's name only names where the routine lives; the labels open no
// window.
doc::Document document(const QString &function, const QString &windowName, doc::Selector selector);

} // namespace tallyhost::printing::druglabel
