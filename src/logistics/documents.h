#pragma once

// The logistics desk's document table, by the groups of documents it is written in, and what several
// of them share: their windows, their signatories and their period texts. frmLogistik puts the groups
// together into the module behind "\printvb\logistik".

#include "printing/documents.h"

#include <QDate>
#include <QString>

namespace tallyhost::logistics {

QList<doc::Document> orderDocuments();       // goods order vouchers
QList<doc::Document> inventoryDocuments();   // the inventory recap
QList<doc::Document> receiptDocuments();     // goods receipt vouchers
QList<doc::Document> stockDocuments();       // room stock, movement history, stock takes
QList<doc::Document> issueDocuments();       // the goods issue voucher
QList<doc::Document> recapDocuments();       // goods movement recaps
QList<doc::Document> procurementDocuments(); // work order, delivery request, price estimate
QList<doc::Document> proposalDocuments();    // request and activity proposals

// ---- Windows ---------------------------------------------------------------------------------

// The goods documents' window: nothing preselected, "Cetak" needs a printer and a filled report; a
// direct print goes to "Logistik_A4".
printing::WindowSpec voucherWindow(const QString &name);
// The goods-order windows: as voucherWindow, preselecting the printer the user's settings keep.
printing::WindowSpec orderWindow(const QString &name);
// The stock reports' window: the printer of "LaporanPenerimaan" preselected, a direct print on the
// one of "LaporanPedapatan".
printing::WindowSpec stockWindow(const QString &name);

// ---- Signatories -----------------------------------------------------------------------------

// An employee whom a request names by id as a signatory: {?<name>} gets the full name and {?<nip>}
// "NIP. " and the employee number. An empty id, or one that names nobody, gives "-" and "NIP. -"; a
// name the database leaves empty prints "-", a missing number "NIP. " alone.
doc::Step signatory(const QString &idArgument, const QString &name, const QString &nip);
// The three of a voucher that prints no signatory ("-" and "NIP. -" in each of the blocks).
QList<doc::Param> unsignedBlocks(const QStringList &names, const QStringList &nips);

// ---- Queries -------------------------------------------------------------------------------

// What the issue documents read of an issue: its lines, order, products and units, kind of request,
// the source room (ru, dp) and the destination room (ru2, dp2) with their departments, the sending
// (pg) and the receiving (pg2) employees. "from strukkirim_t sk" and its joins.
QString issueLinesFrom();
// What the receipt documents read of a goods receipt: its lines, the responsible employee, the
// receiving room, products, origins, supplier, packaging and units. "from strukpelayanan_t sp" and
// its joins.
QString receiptLinesFrom();

// ---- Dates of a request ----------------------------------------------------------------------

// An argument's date; throws AppError (a type mismatch) when it holds none.
QDate requestDate(const doc::PrintCall &call, const QString &argument);
// "01-01-2024  s.d  31-01-2024": the period of two arguments, each "dd-MM-yyyy".
doc::Value periodOf(const char *from, const char *to);
// The Indonesian name of an argument's month, a blank and its year: "Januari 2024".
doc::Value monthOf(const char *argument);

} // namespace tallyhost::logistics
