#include "platform/report/pdfpages.h"

#include "platform/pdf/fontembedder.h"
#include "platform/pdf/writer.h"
#include "platform/report/pagemodel_p.h"

#include <QList>
#include <QSet>

namespace tallyhost::report {

namespace {

using namespace painting;

// One page's items on a content stream whose units are the painter's (hundredths of a millimetre,
// y downwards), in the design's order.
class PageWriter {
public:
    // `registered`: the shapes whose characters the document's fonts know already.
    PageWriter(pdf::Writer &writer, pdf::ContentStream &content, QSet<const TextShape *> &registered)
        : m_writer(writer), m_out(content), m_registered(registered)
    {
    }

    bool write(const PageItem &item)
    {
        if (const auto *t = std::get_if<TextRun>(&item))
            return text(*t);
        m_out.endText();
        if (const auto *p = std::get_if<PictureItem>(&item))
            picture(*p);
        else if (const auto *l = std::get_if<LineItem>(&item))
            line(*l);
        else if (const auto *b = std::get_if<BoxItem>(&item))
            box(*b);
        else if (const auto *c = std::get_if<BarcodeItem>(&item))
            barcode(*c);
        return true;
    }

private:
    pdf::EmbeddedFont *font(const QRawFont &raw)
    {
        // Most pages use one or two fonts: the last one asked for is nearly always the one.
        if (m_lastFont && m_lastRaw == raw)
            return m_lastFont;
        m_lastRaw = raw;
        m_lastFont = m_writer.font(raw);
        return m_lastFont;
    }

    // A plain line from its font's table; any other text as the fill laid it out (else laid out
    // here), placed where its box stands.
    bool text(const TextRun &t)
    {
        if (t.text.isEmpty() || t.color.alpha() == 0)
            return true;
        const bool fromFill = t.shape && t.shape->shapes(t);
        if (!fromFill && layoutSimpleLine(t, &m_line)) {
            pdf::EmbeddedFont *f = font(m_line.raw);
            if (!f)
                return false;
            const QChar *chars = t.text.constData();
            for (qsizetype i = 0; i < m_line.glyphs.size(); ++i)
                f->use(m_line.glyphs.at(i), chars[i].unicode());
            if (m_line.clip)
                beginClip(m_line.rect);
            glyphs(*f, m_line.raw, t.color, m_line.glyphs, m_line.positions);
            if (t.font.underline || t.strikeOut) {
                QGlyphRun run;
                run.setRawFont(m_line.raw);
                run.setGlyphIndexes(m_line.glyphs);
                run.setPositions(m_line.positions);
                bars(run, t);
            }
            if (m_line.clip)
                endClip();
            return true;
        }
        const std::shared_ptr<const TextShape> own = fromFill ? nullptr : shapeText(t);
        const TextShape *shape = fromFill ? t.shape.get() : own.get();
        // A shape the fill made stands for every text of its words: its characters are told to the
        // fonts the first time only.
        const bool known = fromFill && m_registered.contains(shape);
        if (fromFill && !known)
            m_registered.insert(shape);
        const TextLayout layout = placeText(t, *shape);
        if (layout.clip)
            beginClip(layout.rect);
        for (const QGlyphRun &run : layout.runs) {
            const QRawFont raw = run.rawFont();
            pdf::EmbeddedFont *f = font(raw);
            if (!f)
                return false;
            const QList<quint32> ids = run.glyphIndexes();
            if (!known)
                mapCharacters(*f, raw, shape->boxedText.isEmpty() ? t.text : shape->boxedText, ids);
            glyphs(*f, raw, t.color, ids, run.positions());
            bars(run, t);
        }
        if (layout.clip)
            endClip();
        return true;
    }

    // The characters of a shaped text, found through the font's own character map: a glyph that
    // stands for no single character of it (a joined form, a ligature) reads as the letters the font
    // maps it for as a presentation form, else as nothing.
    static void mapCharacters(pdf::EmbeddedFont &f, const QRawFont &raw, const QString &text, const QList<quint32> &ids)
    {
        QList<quint32> forChars = raw.glyphIndexesForString(text);
        qsizetype at = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text.at(i).unicode();
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                ++i;
            }
            if (at < forChars.size()) {
                const quint32 g = forChars.at(at++);
                if (g != 0 && ids.contains(g))
                    f.use(g, c);
            }
        }
        for (quint32 g : ids)
            f.use(g, 0);
    }

    void glyphs(pdf::EmbeddedFont &f, const QRawFont &raw, const QColor &color, const QList<quint32> &ids,
                const QList<QPointF> &positions)
    {
        m_out.beginText();
        m_out.setFillColor(color);
        m_out.setFont(f.resource(), raw.pixelSize());
        m_out.showGlyphs(ids.constData(), positions.constData(), qMin(ids.size(), positions.size()), f.widths());
    }

    void bars(const QGlyphRun &run, const TextRun &t)
    {
        const QList<QRectF> rects = decorationRects(run, t.font.underline, t.strikeOut);
        if (rects.isEmpty())
            return;
        m_out.endText();
        for (const QRectF &r : rects)
            m_out.rect(r);
        m_out.fill();
    }

    void beginClip(const QRectF &r)
    {
        m_out.endText();
        m_out.save();
        m_out.rect(r);
        m_out.clip();
    }

    void endClip()
    {
        m_out.endText();
        m_out.restore();
    }

    void picture(const PictureItem &p)
    {
        if (p.image.isNull())
            return;
        m_out.drawXObject(m_writer.image(p.image), pictureTarget(p));
    }

    void line(const LineItem &l)
    {
        if (l.color.alpha() == 0)
            return;
        m_out.setStrokeColor(l.color);
        m_out.setLineWidth(qMax(1.0, l.width * kUnitsPerMm));
        m_out.setLineCap(0);
        m_out.moveTo(l.line.p1() * kUnitsPerMm);
        m_out.lineTo(l.line.p2() * kUnitsPerMm);
        m_out.stroke();
    }

    void box(const BoxItem &b)
    {
        const bool fill = b.fill.isValid() && b.fill.alpha() > 0;
        const bool stroke = b.width > 0 && b.color.alpha() > 0;
        if (!fill && !stroke)
            return;
        if (fill)
            m_out.setFillColor(b.fill);
        if (stroke) {
            m_out.setStrokeColor(b.color);
            m_out.setLineWidth(b.width * kUnitsPerMm);
            m_out.setLineJoin(2); // the painter's pen joins bevelled
        }
        m_out.rect(scaled(b.rect));
        if (fill && stroke)
            m_out.fillAndStroke();
        else if (fill)
            m_out.fill();
        else
            m_out.stroke();
    }

    void barcode(const BarcodeItem &c)
    {
        if (!c.shape)
            return;
        m_out.save();
        m_out.transform(QTransform(kUnitsPerMm, 0, 0, kUnitsPerMm, c.rect.left() * kUnitsPerMm, c.rect.top() * kUnitsPerMm));
        m_out.setFillColor(Qt::black);
        m_out.path(*c.shape);
        m_out.fill(c.shape->fillRule() == Qt::OddEvenFill);
        m_out.restore();
    }

    pdf::Writer &m_writer;
    pdf::ContentStream &m_out;
    QSet<const TextShape *> &m_registered;
    SimpleLine m_line;
    QRawFont m_lastRaw;
    pdf::EmbeddedFont *m_lastFont = nullptr;
};

} // namespace

bool writeOwnPdf(const Pages &pages, QByteArray *out, const QString &title)
{
    constexpr double pointsPerMm = 72 / 25.4;
    const QSizeF points = pages.layout.fullRect(QPageLayout::Millimeter).size() * pointsPerMm;
    pdf::Writer writer;
    writer.setCreator(QStringLiteral("Tallyhost"));
    writer.setTitle(title);
    QSet<const TextShape *> registered;
    for (const Page &page : pages.pages) {
        pdf::ContentStream &content = writer.beginPage(points);
        // Painter units to points, the origin at the top-left corner, y downwards.
        const double k = pointsPerMm / kUnitsPerMm;
        content.transform(QTransform(k, 0, 0, -k, 0, points.height()));
        PageWriter items(writer, content, registered);
        for (const PageItem &item : page.items)
            if (!items.write(item))
                return false;
        writer.endPage();
    }
    *out = writer.finish();
    return !out->isEmpty();
}

} // namespace tallyhost::report
