#include "platform/pdf/contentstream.h"

#include "platform/pdf/document.h"

#include <QPainterPath>
#include <cmath>

namespace tallyhost::pdf {

namespace {

// A glyph's two bytes in a literal string: half the size of hexadecimal, so half the bytes to write
// and to deflate. Parentheses and the backslash are escaped, and so is a carriage return, which a
// reader would take for a line end.
void appendGlyph(QByteArray &out, quint32 glyph)
{
    for (const char byte : {char(glyph >> 8), char(glyph)}) {
        switch (byte) {
        case '(': out.append("\\(", 2); break;
        case ')': out.append("\\)", 2); break;
        case '\\': out.append("\\\\", 2); break;
        case '\r': out.append("\\r", 2); break;
        default: out.append(byte);
        }
    }
}

} // namespace

void ContentStream::save()
{
    m_saved.push_back(m_state);
    m_out.append("q\n");
}

void ContentStream::restore()
{
    if (m_saved.empty())
        return;
    m_state = m_saved.back();
    m_saved.pop_back();
    m_out.append("Q\n");
}

void ContentStream::transform(const QTransform &m)
{
    for (double v : {m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy()}) {
        appendNumber(m_out, v, 6);
        m_out.append(' ');
    }
    m_out.append("cm\n");
}

void ContentStream::setFillColor(const QColor &c)
{
    setColor(m_state.fill, c, "rg\n", "ca");
}

void ContentStream::setStrokeColor(const QColor &c)
{
    setColor(m_state.stroke, c, "RG\n", "CA");
}

void ContentStream::setColor(QRgb &current, const QColor &c, const char *op, const char *opacity)
{
    const QRgb rgb = c.rgba();
    if (rgb == current)
        return;
    if (qAlpha(rgb) != qAlpha(current)) {
        QByteArray name(opacity);
        appendInt(name, qAlpha(rgb));
        m_opacities.insert(name);
        m_out.append('/').append(name).append(" gs\n");
    }
    if ((rgb & 0xffffffu) == (current & 0xffffffu)) {
        current = rgb;
        return;
    }
    current = rgb;
    const QColor color = c.toRgb();
    for (double v : {color.redF(), color.greenF(), color.blueF()}) {
        appendNumber(m_out, v, 3);
        m_out.append(' ');
    }
    m_out.append(op);
}

void ContentStream::setLineWidth(double width)
{
    if (width == m_state.lineWidth)
        return;
    m_state.lineWidth = width;
    appendNumber(m_out, width);
    m_out.append(" w\n");
}

void ContentStream::setLineCap(int cap)
{
    setStyle(m_state.cap, cap, " J\n");
}

void ContentStream::setLineJoin(int join)
{
    setStyle(m_state.join, join, " j\n");
}

void ContentStream::setStyle(int &current, int value, const char *op)
{
    if (value == current)
        return;
    current = value;
    appendInt(m_out, value);
    m_out.append(op);
}

void ContentStream::point(const QPointF &p)
{
    appendNumber(m_out, p.x());
    m_out.append(' ');
    appendNumber(m_out, p.y());
    m_out.append(' ');
}

void ContentStream::moveTo(const QPointF &p)
{
    point(p);
    m_out.append("m\n");
}

void ContentStream::lineTo(const QPointF &p)
{
    point(p);
    m_out.append("l\n");
}

void ContentStream::rect(const QRectF &r)
{
    point(r.topLeft());
    appendNumber(m_out, r.width());
    m_out.append(' ');
    appendNumber(m_out, r.height());
    m_out.append(" re\n");
}

void ContentStream::path(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            moveTo(e);
            break;
        case QPainterPath::LineToElement:
            lineTo(e);
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < path.elementCount()) {
                point(e);
                point(path.elementAt(i + 1));
                point(path.elementAt(i + 2));
                m_out.append("c\n");
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

void ContentStream::stroke()
{
    m_out.append("S\n");
}

void ContentStream::fill(bool evenOdd)
{
    m_out.append(evenOdd ? "f*\n" : "f\n");
}

void ContentStream::fillAndStroke()
{
    m_out.append("B\n");
}

void ContentStream::clip()
{
    m_out.append("W n\n");
}

void ContentStream::beginText()
{
    if (m_inText)
        return;
    m_inText = true;
    m_out.append("BT\n");
}

void ContentStream::endText()
{
    if (!m_inText)
        return;
    m_inText = false;
    m_out.append("ET\n");
}

void ContentStream::setFont(const QByteArray &resource, double size)
{
    if (resource == m_state.font && size == m_state.fontSize)
        return;
    m_state.font = resource;
    m_state.fontSize = size;
    m_out.append('/');
    m_out.append(resource);
    m_out.append(' ');
    appendNumber(m_out, size);
    m_out.append(" Tf\n");
}

void ContentStream::showGlyphs(const quint32 *glyphs, const QPointF *positions, qsizetype count, const GlyphWidths &widths)
{
    const double perUnit = m_state.fontSize / 1000.0;
    qsizetype i = 0;
    while (i < count) {
        // A text matrix that turns glyphs upright again in the downward user space.
        const double y = positions[i].y();
        m_out.append("1 0 0 -1 ");
        point(positions[i]);
        m_out.append("Tm[(");
        double x = positions[i].x();
        for (; i < count && std::abs(positions[i].y() - y) < 0.01; ++i) {
            // Thousandths of the size the glyph stands off from where the previous one's advance
            // left the pen; below a thousandth nobody sees it.
            const double shift = (positions[i].x() - x) / perUnit;
            if (std::abs(shift) >= 1) {
                const double adjust = std::round(-shift * 10) / 10;
                m_out.append(')');
                appendNumber(m_out, adjust, 1);
                m_out.append('(');
                x -= adjust * perUnit;
            }
            appendGlyph(m_out, glyphs[i]);
            x += widths.width(glyphs[i]) * perUnit;
        }
        m_out.append(")]TJ\n");
    }
}

void ContentStream::drawXObject(const QByteArray &resource, const QRectF &target)
{
    save();
    transform(QTransform(target.width(), 0, 0, -target.height(), target.left(), target.bottom()));
    m_out.append('/');
    m_out.append(resource);
    m_out.append(" Do\n");
    restore();
}

QByteArray ContentStream::take()
{
    m_saved.clear();
    m_opacities.clear();
    m_state = State();
    m_inText = false;
    return std::exchange(m_out, QByteArray());
}

} // namespace tallyhost::pdf
