#pragma once

// The output stage of the report engine: filled pages (pages.h) as people see, read and keep them.
// The PDF of them is pdfpages.h's, what prints wrongly on them layoutcheck.h's.

#include "platform/report/pages.h"

#include <QStringList>

class QPainter;

namespace tallyhost::report {

// A page on a painter whose units are millimetres.
void paintPage(const Page &page, QPainter &painter);
// A page as an image of its paper at a resolution.
QImage renderPage(const Pages &pages, int pageIndex, int dpi);
// The texts of a page (and the values of its barcodes) in reading order.
QStringList pageTexts(const Page &page);
// PNG files "page-001.png" ... in a folder; false, with the reason, when one cannot be written.
bool writePng(const Pages &pages, const QString &folder, int dpi, QString *error);

} // namespace tallyhost::report
