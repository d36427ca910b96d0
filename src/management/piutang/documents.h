#pragma once

// The receivables office's document tables, by the groups they are written in: the guarantor
// receipts and billing letters and the company receivable lists. frmPiutang puts them together into
// the module behind "\printvb\Piutang".

#include "printing/documents.h"

namespace tallyhost::management {

QList<doc::Document> guarantorDocuments();
QList<doc::Document> companyReceivableDocuments();

// A column's value upper-cased, or "-" when it is null, as the receipts and letters print names.
QString upperOrDash(const QVariant &value);
// The column of the last row, upper-cased, or "-" when it is null.
QString lastUpperOrDash(const RowSet &rows, const QString &column);

} // namespace tallyhost::management
