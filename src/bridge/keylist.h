#pragma once

#include <QString>
#include <QStringList>

namespace tallyhost::bridge {

// The keys of a list the web application sends as single-quoted items joined by "," with one
// character more at one end ("'k1','k2',", ",'k1','k2'"): the caller drops that character, this
// reads the rest. Each item must be a quoted key of letters, digits, "-" and "_" (the shape of the
// hospital's keys), blanks around it allowed; anything else, or no item at all, refuses the whole list
// with AppError, so a list is printed whole or not at all. The keys are bound as one parameter
// (keyParameter) and split by the database, never pasted into SQL text.
QStringList quotedKeys(const QString &list);

// The keys as the one text a query splits with string_to_array(?, ',').
QString keyParameter(const QStringList &keys);

} // namespace tallyhost::bridge
