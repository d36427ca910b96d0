#pragma once

#include "platform/printer.h"
#include "platform/report/pages.h"

class QPainter;

namespace tallyhost::report {

// The filled pages as the printing layer takes a document (a page source), and as code and tests
// look at them. Each output is the output stage's own (pageoutput.h, pdfpages.h, layoutcheck.h),
// reading the pages.
class PageModel : public printing::PageSource {
public:
    PageModel() = default;
    explicit PageModel(Pages pages) : m_pages(std::move(pages)) {}
    PageModel(QPageLayout layout, QList<Page> pages);

    int pageCount() const override { return int(m_pages.pages.size()); }
    QPageLayout pageLayout(int pageIndex) const override;
    void paintPage(int pageIndex, QPainter &painter) const override;
    QStringList pageTexts(int pageIndex) const override;
    QStringList layoutFaults(int pageIndex) const override;
    QByteArray pdfOf(const QList<int> &pageOrder, const QString &title) const override;

    // Copies that share the items, so they outlive a temporary page model.
    const Pages &contents() const { return m_pages; }
    QList<Page> pages() const { return m_pages.pages; }
    Page page(int index) const { return m_pages.pages.at(index); }
    QPageLayout layout() const { return m_pages.layout; }

    // Every text run of a page whose object has this name (tests look items up by name).
    QList<TextRun> textsOf(int pageIndex, const QString &objectName) const;
    // All text runs of every page, in reading order page by page.
    QStringList allTexts() const;

    // Output: a PDF of every page, PNG files "page-001.png" ... at a resolution. False, with the
    // reason, when a file cannot be written (nothing half-written is left under the final name).
    bool writePdf(const QString &fileName, QString *error = nullptr) const;
    bool writePng(const QString &folder, int dpi = 150, QString *error = nullptr) const;
    QImage renderPage(int pageIndex, int dpi) const;

private:
    Pages m_pages;
};

// Painting items on a painter whose units are millimetres (also used by the layout to measure text).
namespace painting {
QFont fontFor(const FontSpec &spec);        // pixel size in hundredths of a millimetre
constexpr double kUnitsPerMm = 100.0;
void paintItem(QPainter &painter, const PageItem &item);
// The height a text takes laid out as it is drawn in its box's width (on one line where it does not
// wrap), in the fonts it really uses, millimetres. `tallerFace` says whether a line of it is taller than
// its own font's line: a script the font lacks, drawn in a taller face.
double laidOutHeight(const TextRun &text, bool *tallerFace = nullptr);
// Whether a text prints whole: every letter of it inside its box, as the layout check measures it.
// A plain line its box holds is whole without measuring its ink.
bool printsWhole(const TextRun &t);
} // namespace painting

} // namespace tallyhost::report
