#pragma once

// The finance offices' document tables, by the groups they are written in: the guarantor receipts
// and billing letters and the company receivable lists behind "\printvb\Piutang", the journals
// behind "\printvb\akuntansi", the remuneration reports behind "\printvb\remun".

#include "printing/documents.h"

namespace tallyhost::management {

QList<doc::Document> guarantorDocuments();
QList<doc::Document> companyReceivableDocuments();
QList<doc::Document> revenueJournalDocuments();
QList<doc::Document> postedJournalDocuments();
QList<doc::Document> nonCashJournalDocuments();
QList<doc::Document> remunerationDocuments();

// A column's value upper-cased, or "-" when it is null, as the receipts and letters print names.
QString upperOrDash(const QVariant &value);
// The column of the last row, upper-cased, or "-" when it is null.
QString lastUpperOrDash(const RowSet &rows, const QString &column);

} // namespace tallyhost::management
