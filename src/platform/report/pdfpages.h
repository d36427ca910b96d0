#pragma once

#include "platform/report/pages.h"

#include <QByteArray>

namespace tallyhost::report {

// The pages as a PDF written directly: each item as the painter draws it, texts as embedded font
// subsets that read back as text. False when a text's font has no TrueType outlines: the caller
// writes such a document through Qt's PDF engine instead.
bool writeOwnPdf(const Pages &pages, QByteArray *out, const QString &title = {});

} // namespace tallyhost::report
