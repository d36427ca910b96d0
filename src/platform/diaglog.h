#pragma once

#include <QString>

namespace tallyhost::diaglog {

// The diagnostic log: every failure the service swallows, one line each, in "tallyhost.log" under the
// drive root and on standard error. Callers pass error texts only: never patient data, query values or
// secrets.

// "<time> <path> <selector>: <error>"
void failure(const QString &path, const QString &selector, const QString &error);

// A line about the service itself (start-up, a missing notification area, ...).
void note(const QString &text);

// An error text with every quoted fragment ('...' or "...") replaced by "…": database and driver
// messages quote the values they choke on, and those may be patient data.
QString scrub(const QString &text);

// Tests and second instances may send the file elsewhere; an empty name restores the default.
void setFileName(const QString &fileName);
QString fileName();

} // namespace tallyhost::diaglog
