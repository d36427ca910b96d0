#pragma once

#include "platform/printer.h"
#include "platform/report/design.h"

#include <QImage>
#include <QList>
#include <QLineF>
#include <QPageLayout>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <memory>
#include <variant>

class QPainter;

namespace tallyhost::report {

namespace painting {
struct TextShape;
}

// What filling a report produces: pages of positioned items, millimetres from the paper's top-left.
// The viewer, the printers, PDF and PNG all paint these same pages.

struct TextRun {
    QRectF rect;
    QString text;
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool strikeOut = false;
    QColor color = Qt::black;
    QString objectName; // the design object it came from
    // A text that is no plain line as the fill laid it out, which the PDF writer places where the box
    // stands; null for a plain line (placed from its font's glyph table) and a text made elsewhere
    // (laid out when it is drawn).
    std::shared_ptr<const painting::TextShape> shape;
};

struct PictureItem {
    QRectF rect;
    QImage image;
    bool keepAspect = true;
    QString objectName;
};

struct LineItem {
    QLineF line;
    double width = 0.2;
    QColor color = Qt::black;
    QString objectName;
};

struct BoxItem {
    QRectF rect;
    double width = 0.2;
    QColor color = Qt::black;
    QColor fill;
    QString objectName;
};

// A barcode as filled shapes (zint's vector output), placed in its rect.
struct BarcodeItem {
    QRectF rect;
    QString value;
    Symbology symbology = Symbology::Code128;
    std::shared_ptr<const QPainterPath> shape; // in millimetres relative to rect's top-left
    QString objectName;
};

using PageItem = std::variant<TextRun, PictureItem, LineItem, BoxItem, BarcodeItem>;

struct Page {
    QList<PageItem> items;
};

class PageModel : public printing::PageSource {
public:
    PageModel() = default;
    PageModel(QPageLayout layout, QList<Page> pages);

    int pageCount() const override { return int(m_pages.size()); }
    QPageLayout pageLayout(int pageIndex) const override;
    void paintPage(int pageIndex, QPainter &painter) const override;
    QStringList pageTexts(int pageIndex) const override;
    QStringList layoutFaults(int pageIndex) const override;
    QByteArray pdfOf(const QList<int> &pageOrder, const QString &title) const override;

    // Copies that share the items, so they outlive a temporary page model.
    QList<Page> pages() const { return m_pages; }
    Page page(int index) const { return m_pages.at(index); }
    QPageLayout layout() const { return m_layout; }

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
    QPageLayout m_layout;
    QList<Page> m_pages;
};

// Painting items on a painter whose units are millimetres (also used by the layout to measure text).
namespace painting {
QFont fontFor(const FontSpec &spec);        // pixel size in hundredths of a millimetre
constexpr double kUnitsPerMm = 100.0;
void paintItem(QPainter &painter, const PageItem &item);
} // namespace painting

} // namespace tallyhost::report
