#include "platform/report/pagemodel.h"

#include "platform/report/layoutcheck.h"
#include "platform/report/pagemodel_p.h"
#include "platform/report/pageoutput.h"
#include "platform/report/pdfpages.h"
#include "platform/replacefile.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QtMath>
#include <QHash>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace tallyhost::report {

// The fonts are looked up once for every text laid out or drawn: a key made without building a string.
static size_t qHash(const FontSpec &spec, size_t seed = 0)
{
    return qHashMulti(seed, spec.family, spec.size, spec.bold, spec.italic, spec.underline);
}

namespace painting {

QFont fontFor(const FontSpec &spec)
{
    static QHash<FontSpec, QFont> cache;
    if (auto it = cache.constFind(spec); it != cache.constEnd())
        return *it;
    QFont font(spec.family);
    // Points to hundredths of a millimetre: the painter draws in those units.
    font.setPixelSize(qMax(1, qRound(spec.size * 25.4 / 72.0 * kUnitsPerMm)));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    cache.insert(spec, font);
    return font;
}

QRectF scaled(const QRectF &r)
{
    return QRectF(r.x() * kUnitsPerMm, r.y() * kUnitsPerMm, r.width() * kUnitsPerMm, r.height() * kUnitsPerMm);
}

int textFlags(const TextRun &t)
{
    int flags = int(t.align);
    if (t.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

namespace {

// A font as plain lines use it: its raw font, and the glyph and advance of each character it was
// asked for, kept as found, so a line of characters seen before is placed without asking the font.
struct PlainFont {
    static constexpr char16_t kCharacters = 0x2000; // plain lines hold characters below this only
    static constexpr quint32 kUnknown = 0xffffffff;
    QRawFont raw;
    bool fontFile = false;
    std::vector<quint32> glyphs = std::vector<quint32>(kCharacters, kUnknown);
    std::vector<qreal> advances = std::vector<qreal>(kCharacters, 0);
    // The box of each character's glyph at the pen, of the characters measured so far (only the
    // layout check measures): those of Latin-1 in a table made on the first, the others kept apart.
    static constexpr char16_t kTabled = 0x100;
    std::vector<QRectF> tabledInks;
    std::vector<bool> tabledKnown;
    QHash<char16_t, QRectF> otherInks;

    quint32 glyph(char16_t c, qreal *advance)
    {
        if (glyphs[c] == kUnknown) {
            const QList<quint32> found = raw.glyphIndexesForString(QString(QChar(c)));
            glyphs[c] = found.size() == 1 ? found.first() : 0;
            const QList<QPointF> a = raw.advancesForGlyphIndexes(QList<quint32>{glyphs[c]});
            advances[c] = a.isEmpty() ? 0 : a.first().x();
        }
        *advance = advances[c];
        return glyphs[c];
    }

    QRectF ink(char16_t c)
    {
        qreal advance = 0;
        if (c < kTabled) {
            if (tabledInks.empty()) {
                tabledInks.resize(kTabled);
                tabledKnown.resize(kTabled, false);
            }
            if (!tabledKnown[c]) {
                tabledInks[c] = raw.boundingRect(glyph(c, &advance));
                tabledKnown[c] = true;
            }
            return tabledInks[c];
        }
        auto it = otherInks.constFind(c);
        if (it == otherInks.constEnd())
            it = otherInks.insert(c, raw.boundingRect(glyph(c, &advance)));
        return *it;
    }
};

PlainFont &plainFontFor(const FontSpec &spec)
{
    static QHash<FontSpec, std::shared_ptr<PlainFont>> cache;
    // Most texts of a page share the font of the text before them.
    static FontSpec lastSpec;
    static PlainFont *last = nullptr;
    if (last && spec == lastSpec)
        return *last;
    FontSpec key = spec;
    key.underline = false; // underlining draws a bar; the glyphs are the same
    auto it = cache.find(key);
    if (it == cache.end()) {
        auto font = std::make_shared<PlainFont>();
        font->raw = QRawFont::fromFont(fontFor(key));
        font->fontFile = isFontFile(font->raw);
        it = cache.insert(key, font);
    }
    lastSpec = spec;
    last = it->get();
    return *last;
}

} // namespace

QRawFont rawFontFor(const FontSpec &spec)
{
    return plainFontFor(spec).raw;
}

bool isFontFile(const QRawFont &raw)
{
    return raw.isValid() && !raw.fontTable("head").isEmpty();
}

namespace {

// The characters a plain line places one glyph each, at the pen, left to right: not a control, not a
// mark (which shaping sets over or under its letter: a letter with two marks, or one with no composed
// form, keeps its marks after NFC), nor a letter of a script that joins, reorders or runs right to
// left (Arabic, Hebrew, the Indic scripts).
bool isPlainCharacter(char16_t c)
{
    if (c < 0x80)
        return c >= 0x20; // the letters, figures and signs of ASCII, most of every text
    static const std::vector<bool> plain = [] {
        std::vector<bool> out(PlainFont::kCharacters, false);
        for (char16_t c = 0x20; c < PlainFont::kCharacters; ++c) {
            const QChar ch(c);
            const QChar::Script script = ch.script();
            const QChar::Direction direction = ch.direction();
            out[c] = !ch.isMark() && direction != QChar::DirR && direction != QChar::DirAL
                && (script == QChar::Script_Common || script == QChar::Script_Latin || script == QChar::Script_Greek
                    || script == QChar::Script_Cyrillic);
        }
        return out;
    }();
    return c < plain.size() && plain[c];
}

} // namespace

bool mayBeSimpleLine(const TextRun &t)
{
    if (t.wordWrap)
        return false;
    for (const QChar c : t.text)
        if (!isPlainCharacter(c.unicode()))
            return false;
    return true;
}

namespace {

// A plain line wider than its object is cut at the object's edge, as the design shows it, and so is
// one much taller than it.
bool plainLineClips(double width, double height, const QRectF &rect)
{
    return width > rect.width() + 1 || height > rect.height() * 1.6;
}

} // namespace

bool holdsAsPlainLine(const TextRun &t)
{
    if (!mayBeSimpleLine(t) || (t.shape && t.shape->shapes(t)))
        return false;
    PlainFont &font = plainFontFor(t.font);
    if (!font.fontFile)
        return false;
    qreal width = 0;
    for (const QChar c : t.text) {
        qreal advance = 0;
        if (font.glyph(c.unicode(), &advance) == 0 && !c.isSpace())
            return false;
        width += advance;
    }
    return !plainLineClips(width, font.raw.ascent() + font.raw.descent(), scaled(t.rect));
}

bool layoutSimpleLine(const TextRun &t, SimpleLine *out)
{
    if (!mayBeSimpleLine(t) || (t.shape && t.shape->shapes(t)))
        return false;
    PlainFont &font = plainFontFor(t.font);
    const QRawFont &raw = font.raw;
    if (!font.fontFile)
        return false;
    QList<quint32> glyphs(t.text.size());
    QList<qreal> advances(t.text.size());
    double width = 0;
    for (qsizetype i = 0; i < t.text.size(); ++i) {
        const QChar c = t.text.at(i);
        glyphs[i] = font.glyph(c.unicode(), &advances[i]);
        if (glyphs[i] == 0 && !c.isSpace())
            return false;
        width += advances[i];
    }
    const QRectF rect(t.rect.x() * kUnitsPerMm, t.rect.y() * kUnitsPerMm, t.rect.width() * kUnitsPerMm, t.rect.height() * kUnitsPerMm);
    const Qt::Alignment h = t.align & Qt::AlignHorizontal_Mask;
    const Qt::Alignment v = t.align & Qt::AlignVertical_Mask;
    double left = rect.left();
    if (h & Qt::AlignRight)
        left = rect.right() - width;
    else if (h & Qt::AlignHCenter)
        left = rect.left() + (rect.width() - width) / 2;
    const double height = raw.ascent() + raw.descent();
    double top = rect.top();
    if (v & Qt::AlignBottom)
        top = rect.bottom() - height;
    else if (v & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - height) / 2;
    const double baseline = top + raw.ascent();
    out->positions.resize(glyphs.size());
    double x = left;
    for (qsizetype i = 0; i < advances.size(); ++i) {
        out->positions[i] = QPointF(x, baseline);
        x += advances[i];
    }
    out->raw = raw;
    out->glyphs = std::move(glyphs);
    out->rect = rect;
    out->width = width;
    out->clip = plainLineClips(width, height, rect);
    return true;
}

QRectF simpleLineInk(const TextRun &t, const SimpleLine &line)
{
    PlainFont &font = plainFontFor(t.font);
    const qsizetype n = qMin(t.text.size(), line.positions.size());
    // As a glyph run bounds its glyphs: every glyph's box at its place, a blank's empty one too.
    qreal minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QRectF r = font.ink(t.text.at(i).unicode()).translated(line.positions.at(i));
        if (i == 0) {
            minX = r.left();
            minY = r.top();
            maxX = r.right();
            maxY = r.bottom();
        } else {
            minX = qMin(minX, r.left());
            minY = qMin(minY, r.top());
            maxX = qMax(maxX, r.right());
            maxY = qMax(maxY, r.bottom());
        }
    }
    return QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
}

namespace {

// The plainer faces of a family a character falls back to when its own face cannot draw it, nor any
// face the system falls back to for that face: the same weight upright, then the regular face. An
// italic or bold face may lack a script that regular faces have (DejaVu Sans has Arabic in its book
// and bold faces, none in its oblique ones), and a name written in it would be left out.
enum class Face { Own, Upright, Regular };

bool drawsCharacter(const FontSpec &spec, char32_t c)
{
    return QFontMetricsF(fontFor(spec)).inFontUcs4(c);
}

Face faceFor(const FontSpec &spec, char32_t c)
{
    if (drawsCharacter(spec, c))
        return Face::Own;
    FontSpec plainer = spec;
    if (spec.italic) {
        plainer.italic = false;
        if (drawsCharacter(plainer, c))
            return Face::Upright;
    }
    if (spec.bold) {
        plainer.bold = false;
        if (drawsCharacter(plainer, c))
            return Face::Regular;
    }
    return Face::Own;
}

// The stretches of a text that take a plainer face, each with the format that gives it.
QList<QTextLayout::FormatRange> plainerFaces(const QString &text, const FontSpec &spec)
{
    QList<QTextLayout::FormatRange> out;
    if (!spec.bold && !spec.italic)
        return out;
    const QRawFont &own = rawFontFor(spec);
    QHash<char32_t, Face> faces;
    Face last = Face::Own;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype at = i;
        char32_t c = text.at(i++).unicode();
        if (QChar::isHighSurrogate(c) && i < text.size() && text.at(i).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(i++).unicode());
        // A mark or joiner goes with the letter before it, a blank with the letters around it.
        if (QChar::isMark(c) || QChar::category(c) == QChar::Other_Format) {
            if (last != Face::Own)
                out.last().length = int(i - out.last().start);
            continue;
        }
        if (QChar::isSpace(c))
            continue;
        Face face = Face::Own;
        if (!own.supportsCharacter(c)) {
            auto it = faces.constFind(c);
            face = it != faces.constEnd() ? *it : *faces.insert(c, faceFor(spec, c));
        }
        if (face != Face::Own && face == last) {
            out.last().length = int(i - out.last().start);
        } else if (face != Face::Own) {
            QTextLayout::FormatRange range;
            range.start = int(at);
            range.length = int(i - at);
            range.format.setFontItalic(false);
            if (face == Face::Regular)
                range.format.setFontWeight(QFont::Normal);
            out << range;
        }
        last = face;
    }
    return out;
}

// What a character no installed font has prints as: a box, which every font here has.
constexpr char16_t kBox = 0x25A1;

// Whether some installed font draws a character: the family's own faces or one the system falls back
// to for it. Kept per family and character, as looking through the fallbacks loads each of them.
bool someFontDraws(const FontSpec &spec, char32_t c)
{
    static QHash<std::pair<QString, char32_t>, bool> known;
    const std::pair key(spec.family, c);
    if (auto it = known.constFind(key); it != known.constEnd())
        return *it;
    FontSpec regular;
    regular.family = spec.family;
    regular.size = spec.size;
    return *known.insert(key, QFontMetricsF(fontFor(regular)).inFontUcs4(c));
}

// The characters of a text that no installed font has, each as a box (a pair of surrogates as a box
// and an invisible word joiner, a lone surrogate as a box), so every character keeps its place in the
// text. Laid out as they are, Qt would draw them with its stand-in, which draws nothing at the
// painter's scale and is no font a PDF can embed, and would take the blanks, brackets and letters
// after them into it. Controls and invisible formatting characters stay. True when one was replaced.
bool boxesForCharactersWithoutFont(QString &text, const FontSpec &spec)
{
    const QRawFont &own = rawFontFor(spec);
    bool replaced = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.unicode() < 0x7f)
            continue; // every text face here has the ASCII letters, figures and signs
        const bool pair = unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(unit, text.at(i + 1)) : unit.unicode();
        const QChar::Category category = QChar::category(c);
        const bool lone = unit.isSurrogate() && !pair;
        if (!lone && (category == QChar::Other_Control || category == QChar::Other_Format || QChar::isSpace(c)
                      || own.supportsCharacter(c) || someFontDraws(spec, c))) {
            i += pair;
            continue;
        }
        text[i] = QChar(kBox);
        if (pair)
            text[++i] = QChar(0x2060);
        replaced = true;
    }
    return replaced;
}

// A run laid out with Qt's stand-in all the same (a font that claims a character its shaping then
// does not give): its glyphs as the boxes of the text's own font, in their places.
bool standInAsBoxes(QGlyphRun &run, const FontSpec &spec)
{
    if (isFontFile(run.rawFont()))
        return false;
    const QRawFont own = rawFontFor(spec);
    const QList<quint32> box = own.glyphIndexesForString(QString(QChar(kBox)));
    run.setRawFont(own);
    run.setGlyphIndexes(QList<quint32>(run.glyphIndexes().size(), box.value(0)));
    return true;
}

bool hasMark(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isMark(); });
}

// Marks the shaper left where the pen stood after their letter, as a font leaves a mark it has no
// anchor for on that letter (Liberation Sans a dot above a q that has a dot below): each moved over
// its letter, the middle of its ink over the middle of the letter's, where it would stand mostly
// beside the letter, over the gap or the next one. A mark the font placed stays where it is. True
// when one moved.
bool marksOverTheirLetters(QGlyphRun &run)
{
    if (run.isRightToLeft())
        return false;
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    QList<QPointF> positions = run.positions();
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    if (advances.size() != glyphs.size() || positions.size() != glyphs.size())
        return false;
    constexpr qreal kSame = 0.5; // painter units: a two-hundredth of a millimetre
    bool moved = false;
    qsizetype letter = -1;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (qAbs(advances.at(i).x()) > kSame) {
            letter = i;
            continue;
        }
        if (letter < 0)
            continue;
        const QPointF pen = positions.at(letter) + QPointF(advances.at(letter).x(), 0);
        if (qAbs(positions.at(i).x() - pen.x()) > kSame || qAbs(positions.at(i).y() - pen.y()) > kSame)
            continue;
        const QRectF mark = raw.boundingRect(glyphs.at(i)).translated(positions.at(i));
        const QRectF base = raw.boundingRect(glyphs.at(letter)).translated(positions.at(letter));
        if (mark.isEmpty() || base.isEmpty() || mark.center().x() <= base.right())
            continue;
        positions[i].rx() += base.center().x() - mark.center().x();
        moved = true;
    }
    if (moved)
        run.setPositions(positions);
    return moved;
}

// The lines of any other text as drawText breaks them in the text's box, with their glyph runs
// relative to the layout's origin.
void shapeLines(const TextRun &t, bool everyLine, TextShape *out)
{
    QFont font = fontFor(t.font);
    if (t.strikeOut)
        font.setStrikeOut(true);
    const QRectF r = scaled(t.rect);
    const int flags = textFlags(t);
    const bool wrap = flags & (Qt::TextWordWrap | Qt::TextWrapAnywhere);
    // The characters drawText reads otherwise: a line feed breaks the line, a return or a tab is a space.
    QString text = t.text;
    for (QChar &c : text) {
        if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    out->laidOutText = text;
    const QList<QTextLayout::FormatRange> faces = asDrawn(text, t.font, &out->ownPlacement);
    if (out->ownPlacement)
        out->boxedText = text;
    QTextLayout layout(text, font);
    layout.setFormats(faces);
    QTextOption option;
    option.setAlignment((flags & Qt::AlignJustify) ? Qt::AlignJustify : Qt::AlignLeft);
    option.setWrapMode((flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    if (!wrap)
        option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const qreal lineWidth = wrap ? qMax<qreal>(0, r.width()) : qreal(0x01000000);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading, width = 0;
    int drawn = -1;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        height += leading;
        height = qCeil(height);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = qMax(width, line.naturalTextWidth());
        // Lines below the rect are not drawn: the clip would hide them anyway.
        if (drawn < 0 && height >= r.height()) {
            drawn = layout.lineCount();
            out->drawnHeight = height;
            out->drawnWidth = width;
            if (!everyLine)
                break;
        }
    }
    out->everyLine = everyLine || drawn < 0;
    layout.endLayout();
    if (drawn < 0) {
        drawn = layout.lineCount();
        out->drawnHeight = height;
        out->drawnWidth = width;
    }
    out->drawnLines = drawn;
    out->linesHeight = height;
    out->linesWidth = width;
    out->lines.reserve(layout.lineCount());
    const bool marks = hasMark(text);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QList<QGlyphRun> runs = line.glyphRuns();
        for (QGlyphRun &run : runs)
            if (standInAsBoxes(run, t.font) || (marks && marksOverTheirLetters(run)))
                out->ownPlacement = true;
        TextShape::Line shaped{std::move(runs), line.horizontalAdvance(), line.textStart(), line.textLength(),
                               wrap && line.naturalTextWidth() > line.width(), line.height()};
        QRectF ink;
        for (QGlyphRun run : shaped.runs) {
            // A laid-out run's bounds are its line's: its ink is measured from its glyphs.
            run.setBoundingRect(QRectF());
            ink = ink.united(run.boundingRect());
        }
        if (!ink.isEmpty()) {
            shaped.inked = true;
            shaped.inkLeft = ink.left() - line.x();
            shaped.inkRight = ink.right() - line.x();
            out->inkPastAdvance = out->inkPastAdvance || shaped.inkLeft < -kInkTolerance
                || shaped.inkRight > shaped.advance + kInkTolerance;
        }
        out->lines.append(std::move(shaped));
    }
}

} // namespace

QList<QTextLayout::FormatRange> asDrawn(QString &text, const FontSpec &spec, bool *boxed)
{
    const bool boxes = boxesForCharactersWithoutFont(text, spec);
    if (boxed)
        *boxed = boxes;
    return plainerFaces(text, spec);
}

double laidOutHeight(const TextRun &t, bool *tallerFace)
{
    const std::shared_ptr<const TextShape> shape = shapeText(t, true);
    if (tallerFace) {
        // Less than a painter unit taller is the font's own line, rounded.
        const qreal own = QFontMetricsF(fontFor(t.font)).height() + 1;
        *tallerFace = std::any_of(shape->lines.begin(), shape->lines.end(),
                                  [own](const TextShape::Line &line) { return line.height > own; });
    }
    return shape->linesHeight / kUnitsPerMm;
}

bool TextShape::shapes(const TextRun &t) const
{
    // A text the fill laid out shares its characters with the shape.
    const bool sameText = (text.constData() == t.text.constData() && text.size() == t.text.size()) || text == t.text;
    return sameText && font == t.font && align == t.align && wordWrap == t.wordWrap && strikeOut == t.strikeOut
        && size == scaled(t.rect).size();
}

std::shared_ptr<const TextShape> shapeText(const TextRun &t, bool everyLine)
{
    auto shape = std::make_shared<TextShape>();
    shape->text = t.text;
    shape->font = t.font;
    shape->align = t.align;
    shape->wordWrap = t.wordWrap;
    shape->strikeOut = t.strikeOut;
    shape->size = scaled(t.rect).size();
    shapeLines(t, everyLine, shape.get());
    return shape;
}

size_t qHash(const TextShapes::Key &key, size_t seed)
{
    return qHashMulti(seed, key.text, key.font, key.flags, key.strikeOut, key.everyLine, key.width, key.height);
}

std::shared_ptr<const TextShape> TextShapes::of(const TextRun &t, bool everyLine)
{
    const Key key{t.text, t.font, textFlags(t), t.strikeOut, everyLine, t.rect.width(), t.rect.height()};
    auto it = m_shapes.constFind(key);
    if (it == m_shapes.constEnd())
        it = m_shapes.insert(key, shapeText(t, everyLine));
    return *it;
}

namespace {

// Where a line of an advance stands from the box's left as the flags align it.
qreal lineOffset(int flags, qreal boxWidth, qreal advance)
{
    if (flags & Qt::AlignRight)
        return boxWidth - advance;
    if (flags & Qt::AlignHCenter)
        return (boxWidth - advance) / 2;
    return 0;
}

// Where lines of a width and height stand from the box's top-left as the flags align them.
QPointF linesOffset(const QRectF &box, int flags, qreal width, qreal height)
{
    qreal yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = box.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (box.height() - height) / 2;
    return QPointF(lineOffset(flags, box.width(), width), yoff);
}

// How far a line set at an offset in a box of a width moves so that its letters' ink stands inside the
// box's sides: where the ink reaches more than a hair past one side, back to that side as far as the
// other side leaves room. A line whose ink stands within a hair of its box stays where its advance
// puts it.
qreal inkShift(const TextShape::Line &line, qreal boxWidth, qreal offset)
{
    if (!line.inked)
        return 0;
    const qreal left = offset + line.inkLeft, right = offset + line.inkRight;
    if (right > boxWidth + kInkTolerance && left > 0)
        return -qMin(right - boxWidth, left);
    if (left < -kInkTolerance && right < boxWidth)
        return qMin(-left, boxWidth - right);
    return 0;
}

// Where a line stands from the box's left as it is drawn.
qreal placedOffset(const TextShape::Line &line, int flags, qreal boxWidth)
{
    const qreal offset = lineOffset(flags, boxWidth, line.advance);
    return offset + inkShift(line, boxWidth, offset);
}

TextLayout placeLines(const TextRun &t, const TextShape &shape, bool everyLine)
{
    TextLayout out;
    const QRectF r = scaled(t.rect);
    out.rect = r;
    const int flags = textFlags(t);
    const int count = everyLine ? int(shape.lines.size()) : shape.drawnLines;
    const qreal height = everyLine ? shape.linesHeight : shape.drawnHeight;
    const qreal width = everyLine ? shape.linesWidth : shape.drawnWidth;
    const qreal yoff = linesOffset(r, flags, width, height).y();
    out.clip = linesClip(r, flags, width, height);
    out.ownPlacement = shape.ownPlacement;
    for (int i = 0; i < count; ++i) {
        const TextShape::Line &line = shape.lines.at(i);
        const qreal offset = lineOffset(flags, r.width(), line.advance);
        const qreal shift = inkShift(line, r.width(), offset);
        out.movedByInk = out.movedByInk || shift != 0;
        const QPointF origin(r.x() + offset + shift, r.y() + yoff);
        for (QGlyphRun run : line.runs) {
            // The run's bounds move with its glyphs: its bars are drawn along them.
            const QRectF bounds = run.boundingRect();
            QList<QPointF> positions = run.positions();
            for (QPointF &p : positions)
                p += origin;
            run.setPositions(positions);
            run.setBoundingRect(bounds.translated(origin));
            out.runs << run;
        }
    }
    return out;
}

} // namespace

bool linesClip(const QRectF &box, int flags, qreal width, qreal height)
{
    const QPointF offset = linesOffset(box, flags, width, height);
    return !box.contains(QRectF(box.topLeft() + offset, QSizeF(width, height)));
}

bool inkWithinItsSides(const TextRun &t, const TextShape &shape)
{
    const qreal width = scaled(t.rect).width();
    const int flags = textFlags(t);
    return std::all_of(shape.lines.begin(), shape.lines.end(), [&](const TextShape::Line &line) {
        const qreal x = placedOffset(line, flags, width);
        return !line.inked || (x + line.inkLeft >= -kInkTolerance && x + line.inkRight <= width + kInkTolerance);
    });
}

qreal inkWidth(const TextShape::Line &line)
{
    return line.inked ? qMax(line.advance, line.inkRight) - qMin<qreal>(0, line.inkLeft) : line.advance;
}

TextLayout placeText(const TextRun &t, const TextShape &shape)
{
    return placeLines(t, shape, false);
}

TextLayout layoutText(const TextRun &t, bool everyLine)
{
    // A text the fill laid out: its shape serves unless every line is asked for and it holds only
    // those within the box.
    if (t.shape && t.shape->shapes(t) && (!everyLine || t.shape->everyLine))
        return placeLines(t, *t.shape, everyLine);
    TextShape shape;
    shapeLines(t, everyLine, &shape);
    return placeLines(t, shape, everyLine);
}

bool fitsItsBox(const TextRun &t)
{
    SimpleLine line;
    if (layoutSimpleLine(t, &line))
        return !line.clip;
    return !layoutText(t, true).clip;
}

QList<QRectF> decorationRects(const QGlyphRun &run, bool underline, bool strikeOut)
{
    QList<QRectF> out;
    const QList<QPointF> positions = run.positions();
    if ((!underline && !strikeOut) || positions.isEmpty())
        return out;
    // A glyph run places its own decorations at the run's origin, not under its glyphs (which stand
    // at page positions here), so the lines are drawn under and through the glyphs themselves.
    const QRawFont raw = run.rawFont();
    const QRectF box = run.boundingRect();
    const qreal baseline = positions.first().y();
    const qreal thickness = qMax<qreal>(raw.lineThickness(), raw.pixelSize() / 18.0);
    if (underline)
        out << QRectF(box.left(), baseline + raw.underlinePosition(), box.width(), thickness);
    if (strikeOut)
        out << QRectF(box.left(), baseline - raw.xHeight() / 2 - thickness / 2, box.width(), thickness);
    return out;
}

namespace {

// A run of glyphs at page positions in the pen's colour, with its bars drawn as the PDF writer draws
// them rather than the run's own.
void drawRun(QPainter &painter, QGlyphRun run, bool underline, bool strikeOut)
{
    const QList<QRectF> bars = decorationRects(run, underline, strikeOut);
    run.setUnderline(false);
    run.setOverline(false);
    run.setStrikeOut(false);
    painter.drawGlyphRun(QPointF(0, 0), run);
    const QColor color = painter.pen().color();
    for (const QRectF &bar : bars)
        painter.fillRect(bar, color);
}

} // namespace

void drawGlyphs(QPainter &painter, const QRawFont &raw, const QList<quint32> &glyphs, const QList<QPointF> &positions,
                bool underline, bool strikeOut)
{
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    drawRun(painter, run, underline, strikeOut);
}

QRectF pictureTarget(const PictureItem &p)
{
    QRectF target = scaled(p.rect);
    if (p.keepAspect && !p.image.isNull()) {
        const QSizeF size = QSizeF(p.image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.topLeft() + QPointF((target.width() - size.width()) / 2, (target.height() - size.height()) / 2), size);
    }
    return target;
}

namespace {

bool paintSimpleLine(QPainter &painter, const TextRun &t)
{
    SimpleLine line;
    if (!layoutSimpleLine(t, &line))
        return false;
    painter.setPen(t.color);
    if (line.clip) {
        painter.save();
        painter.setClipRect(line.rect, Qt::IntersectClip);
    }
    drawGlyphs(painter, line.raw, line.glyphs, line.positions, t.font.underline, t.strikeOut);
    if (line.clip)
        painter.restore();
    return true;
}

// Whether a text's own font has every character of it, so nothing of it falls back to another font.
bool ownFontHasEvery(const TextRun &t)
{
    const QRawFont &own = rawFontFor(t.font);
    const QList<uint> characters = t.text.toUcs4();
    return std::all_of(characters.begin(), characters.end(), [&](uint c) {
        return c < 0x20 || QChar::category(c) == QChar::Other_Format || own.supportsCharacter(c);
    });
}

// A text that drawText would draw otherwise than the PDF writer, drawn from its layout as the writer
// places it: some of its characters take a plainer face of its family, which drawText does not know
// of, or have no font at all and print as boxes (drawText draws them with Qt's stand-in, which draws
// nothing at the painter's scale), or it has a mark the layout set over its letter, or a line the
// layout moved to keep its letters' ink in the box.
bool paintFromLayout(QPainter &painter, const TextRun &t)
{
    const bool plain = ownFontHasEvery(t) && !hasMark(t.text);
    if (plain && !(t.shape && t.shape->shapes(t) && t.shape->inkPastAdvance))
        return false;
    const TextLayout layout = layoutText(t);
    if (!layout.ownPlacement && !layout.movedByInk && (plain || plainerFaces(t.text, t.font).isEmpty()))
        return false;
    painter.save();
    if (layout.clip)
        painter.setClipRect(layout.rect, Qt::IntersectClip);
    painter.setPen(t.color);
    for (const QGlyphRun &run : layout.runs)
        drawRun(painter, run, t.font.underline, t.strikeOut);
    painter.restore();
    return true;
}

} // namespace

// The painter is in hundredths of a millimetre here.
void paintItem(QPainter &painter, const PageItem &item)
{
    if (const auto *t = std::get_if<TextRun>(&item)) {
        if (t->text.isEmpty())
            return;
        if (paintSimpleLine(painter, *t) || paintFromLayout(painter, *t))
            return;
        QFont font = fontFor(t->font);
        if (t->strikeOut)
            font.setStrikeOut(true);
        painter.setFont(font);
        painter.setPen(t->color);
        painter.drawText(scaled(t->rect), textFlags(*t), t->text);
    } else if (const auto *p = std::get_if<PictureItem>(&item)) {
        if (p->image.isNull())
            return;
        painter.drawImage(pictureTarget(*p), p->image);
    } else if (const auto *l = std::get_if<LineItem>(&item)) {
        painter.setPen(QPen(l->color, qMax(1.0, l->width * kUnitsPerMm), Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QLineF(l->line.p1() * kUnitsPerMm, l->line.p2() * kUnitsPerMm));
    } else if (const auto *b = std::get_if<BoxItem>(&item)) {
        painter.setPen(b->width > 0 ? QPen(b->color, b->width * kUnitsPerMm) : QPen(Qt::NoPen));
        painter.setBrush(b->fill.isValid() ? QBrush(b->fill) : QBrush(Qt::NoBrush));
        painter.drawRect(scaled(b->rect));
        painter.setBrush(Qt::NoBrush);
    } else if (const auto *c = std::get_if<BarcodeItem>(&item)) {
        if (!c->shape)
            return;
        painter.save();
        painter.translate(c->rect.topLeft() * kUnitsPerMm);
        painter.scale(kUnitsPerMm, kUnitsPerMm);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPath(*c->shape);
        painter.restore();
    }
}

} // namespace painting

PageModel::PageModel(QPageLayout layout, QList<Page> pages) : m_pages{std::move(layout), std::move(pages)} {}

QPageLayout PageModel::pageLayout(int) const
{
    return m_pages.layout;
}

void PageModel::paintPage(int pageIndex, QPainter &painter) const
{
    if (pageIndex >= 0 && pageIndex < pageCount())
        report::paintPage(m_pages.pages.at(pageIndex), painter);
}

QStringList PageModel::pageTexts(int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= pageCount())
        return {};
    return report::pageTexts(m_pages.pages.at(pageIndex));
}

QStringList PageModel::layoutFaults(int pageIndex) const
{
    QStringList out;
    if (pageIndex < 0 || pageIndex >= pageCount())
        return out;
    for (const LayoutFault &fault : report::layoutFaults(m_pages.pages.at(pageIndex), pageIndex))
        out << fault.describe();
    return out;
}

QList<TextRun> PageModel::textsOf(int pageIndex, const QString &objectName) const
{
    QList<TextRun> out;
    if (pageIndex < 0 || pageIndex >= pageCount())
        return out;
    for (const PageItem &item : m_pages.pages.at(pageIndex).items)
        if (const auto *t = std::get_if<TextRun>(&item); t && t->objectName.compare(objectName, Qt::CaseInsensitive) == 0)
            out << *t;
    return out;
}

QStringList PageModel::allTexts() const
{
    QStringList out;
    for (const Page &page : m_pages.pages)
        out += report::pageTexts(page);
    return out;
}

QImage PageModel::renderPage(int pageIndex, int dpi) const
{
    return report::renderPage(m_pages, pageIndex, dpi);
}

bool PageModel::writePdf(const QString &fileName, QString *error) const
{
    if (m_pages.pages.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: the document has no pages").arg(fileName);
        return false;
    }
    // The same document a printer is sent: the own writer's, else Qt's for fonts it cannot embed.
    QList<int> every(pageCount());
    std::iota(every.begin(), every.end(), 0);
    const QByteArray pdf = printing::documentPdf(*this, every, QString());
    if (pdf.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: the PDF cannot be made").arg(fileName);
        return false;
    }
    return files::replaceFile(fileName, pdf, error);
}

QByteArray PageModel::pdfOf(const QList<int> &pageOrder, const QString &title) const
{
    Pages chosen{m_pages.layout, {}};
    chosen.pages.reserve(pageOrder.size());
    for (int index : pageOrder) {
        if (index < 0 || index >= pageCount())
            return {};
        chosen.pages << m_pages.pages.at(index);
    }
    QByteArray pdf;
    if (chosen.pages.isEmpty() || !writeOwnPdf(chosen, &pdf, title))
        return {};
    return pdf;
}

bool PageModel::writePng(const QString &folder, int dpi, QString *error) const
{
    return report::writePng(m_pages, folder, dpi, error);
}

} // namespace tallyhost::report
