#pragma once

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QTransform>
#include <vector>

class QPainterPath;

namespace tallyhost::pdf {

// Advance widths of a font's glyphs, in thousandths of its size, as its /W entry gives them.
class GlyphWidths {
public:
    virtual ~GlyphWidths() = default;
    virtual double width(quint32 glyph) const = 0;
};

// One page's drawing operators. It remembers the graphics state it set (colours, line width, font)
// so repeated items do not repeat it, and forgets what a restore takes back.
class ContentStream {
public:
    void save();
    void restore();
    void transform(const QTransform &matrix);

    void setFillColor(const QColor &color);
    void setStrokeColor(const QColor &color);
    void setLineWidth(double width);
    void setLineCap(int cap);   // 0 butt, 1 round, 2 square
    void setLineJoin(int join); // 0 miter, 1 round, 2 bevel

    void moveTo(const QPointF &p);
    void lineTo(const QPointF &p);
    void rect(const QRectF &r);
    void path(const QPainterPath &path);
    void stroke();
    void fill(bool evenOdd = false);
    void fillAndStroke();
    void clip(); // the current path, nonzero rule, then ended without painting

    // Text: glyph ids of a font (two bytes each, Identity-H) at baseline positions in user space,
    // which has y growing downwards here: each run of glyphs on one baseline is one TJ whose
    // adjustments carry any difference between the positions and the font's own advances.
    void beginText();
    void endText();
    void setFont(const QByteArray &resource, double size);
    void showGlyphs(const quint32 *glyphs, const QPointF *positions, qsizetype count, const GlyphWidths &widths);

    void drawXObject(const QByteArray &resource, const QRectF &target); // an image into target, upright

    // The opacities used, as "ca" (fill) or "CA" (stroke) by 0-255: each is a graphics state resource
    // named by them ("ca128"), which the page's resources must hold.
    const QSet<QByteArray> &opacities() const { return m_opacities; }

    QByteArray take();

private:
    struct State {
        QRgb fill = qRgb(0, 0, 0); // alpha included
        QRgb stroke = qRgb(0, 0, 0);
        double lineWidth = 1;
        int cap = 0;
        int join = 0;
        QByteArray font;
        double fontSize = 0;
    };
    void point(const QPointF &p);
    void setStyle(int &current, int value, const char *op);
    void setColor(QRgb &current, const QColor &c, const char *op, const char *opacity);

    QByteArray m_out;
    QSet<QByteArray> m_opacities;
    State m_state;
    std::vector<State> m_saved;
    bool m_inText = false;
};

} // namespace tallyhost::pdf
