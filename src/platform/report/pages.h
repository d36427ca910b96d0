#pragma once

// The pages stage of the report engine: what a fill hands on to the output. Pages of positioned
// items, millimetres from the paper's top-left, on one paper. The viewer, the printers, PDF, PNG and
// the page texts all read these same pages.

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

namespace tallyhost::report {

namespace painting {
struct TextShape;
}

struct TextRun {
    QRectF rect;
    QString text;
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool strikeOut = false;
    QColor color = Qt::black;
    QString objectName; // the design object it came from
    // What the fill gave up so that the text prints whole where its box could not hold it: the
    // characters it left out (the text ends in "…" where it was cut), or the least size a figure went
    // below (a figure is never cut: its box wants widening).
    int leftOut = 0;
    bool belowLeastSize = false;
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

// A filled document: its paper and its pages.
struct Pages {
    QPageLayout layout;
    QList<Page> pages;
};

} // namespace tallyhost::report
