/*
 * Finds where a PDF's words, glyphs and filled rectangles stand, by running command-line readers
 * on it and following its page operators. The bytes go through a temporary file to qpdf or
 * pdftotext. The qpdf JSON is wrapped for looking up objects, and a page's decoded content is cut
 * into tokens. The glyph and rectangle readers share one scheme: operands are gathered until an
 * operator comes, the operator changes the matrices or yields a result, and the operands are
 * dropped. The word reader parses pdftotext's XML instead, and the last functions work on lists
 * already read. A tool that fails leads to empty results, not to an error.
 */
#include "pdfgeometry.h"

#include "cupsqueue.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTransform>
#include <QXmlStreamReader>
#include <functional>

namespace tallyhost::test {

namespace {

// Runs a tool on the PDF and gives what it printed. `arguments` is a callback because the file's
// name is known only once the temporary file is open. Empty output stands for a failed write as
// well as a failed tool.
QByteArray toolOutput(const QByteArray &pdf, const QString &program, const std::function<QStringList(const QString &)> &arguments)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/th-geometry-XXXXXX.pdf"));
    // The flush matters: the tool opens the file by name in another process and would miss bytes
    // still in this object's buffer. The file is removed when `file` goes out of scope, so the
    // tool has to finish before the return.
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return {};
    QByteArray output;
    if (!runTool(program, arguments(file.fileName()), &output))
        return {};
    return output;
}

// A PDF as qpdf gives it in JSON: its objects, streams decoded, and its pages.
class QpdfJson {
public:
    explicit QpdfJson(const QByteArray &pdf)
    {
        // The generalized level undoes general filters such as Flate, which content streams, fonts
        // and character maps commonly use; inline puts the stream bytes into the JSON itself.
        // Without output the root object is empty, and so is what the lookups below give.
        const QByteArray json = toolOutput(pdf, QStringLiteral("qpdf"), [](const QString &file) {
            return QStringList{QStringLiteral("--json"), QStringLiteral("--json-key=pages"), QStringLiteral("--json-key=qpdf"),
                               QStringLiteral("--decode-level=generalized"), QStringLiteral("--json-stream-data=inline"), file};
        });
        const QJsonObject root = QJsonDocument::fromJson(json).object();
        m_pages = root.value(QStringLiteral("pages")).toArray();
        // The "qpdf" entry is a two-element array: a header first, then the map of objects.
        const QJsonArray qpdf = root.value(QStringLiteral("qpdf")).toArray();
        if (qpdf.size() >= 2)
            m_objects = qpdf.at(1).toObject();
    }

    // The page's own dictionary; empty when there is no such page.
    QJsonObject page(int index) const
    {
        if (index < 0 || index >= m_pages.size())
            return {};
        // The "pages" entry names the page's object by reference, so the dictionary itself comes
        // from the object map.
        return value(m_pages.at(index).toObject().value(QStringLiteral("object"))).toObject();
    }

    // The page's content, its streams decoded and joined.
    QByteArray content(int index) const
    {
        QByteArray out;
        if (index < 0 || index >= m_pages.size())
            return out;
        // The newline put after each stream keeps the last token of one from running into the
        // first of the next.
        for (const QJsonValue ref : m_pages.at(index).toObject().value(QStringLiteral("contents")).toArray())
            out += data(ref) + '\n';
        return out;
    }

    // A value with a reference ("12 0 R") followed to the object's value.
    QJsonValue value(const QJsonValue &v) const
    {
        // Names begin with a slash in this JSON and so never match. One step is followed: a value
        // inside a returned dictionary or array may be a reference again, which is why callers
        // wrap each lookup in value().
        static const QRegularExpression reference(QStringLiteral("^\\d+ \\d+ R$"));
        if (v.isString() && reference.match(v.toString()).hasMatch())
            return object(v.toString()).value(QStringLiteral("value"));
        return v;
    }

    // A stream's dictionary and decoded bytes.
    QJsonObject streamDictionary(const QJsonValue &ref) const
    {
        return object(ref.toString()).value(QStringLiteral("stream")).toObject().value(QStringLiteral("dict")).toObject();
    }
    QByteArray data(const QJsonValue &ref) const
    {
        // Stream bytes stand in the JSON as base64. A reference that leads to no stream gives
        // empty bytes.
        const QJsonObject stream = object(ref.toString()).value(QStringLiteral("stream")).toObject();
        return QByteArray::fromBase64(stream.value(QStringLiteral("data")).toString().toLatin1());
    }

private:
    // The object map's keys carry a prefix: "12 0 R" is found under "obj:12 0 R".
    QJsonObject object(const QString &ref) const { return m_objects.value(QStringLiteral("obj:") + ref).toObject(); }

    QJsonArray m_pages;
    QJsonObject m_objects;
};

// The page's content, its streams decoded and joined, and the page's height in points.
QByteArray pageContent(const QByteArray &pdf, int pageIndex, double *height)
{
    const QpdfJson doc(pdf);
    // A MediaBox is [left bottom right top], so [0 0 595 842] gives a height of 842. When it has
    // not four entries, `height` stays untouched and the content is empty, so callers must set it
    // beforehand.
    const QJsonArray box = doc.value(doc.page(pageIndex).value(QStringLiteral("/MediaBox"))).toArray();
    if (box.size() != 4)
        return {};
    *height = box.at(3).toDouble() - box.at(1).toDouble();
    return doc.content(pageIndex);
}

// The tokens of a content stream, strings decoded to their bytes, an inline image stepped over.
struct Token {
    // End is the default kind, so a default-made token, as next() returns after the last byte,
    // ends the callers' loops.
    enum Kind { Number, Name, String, Open, Close, Operator, End } kind = End;
    // Stays 0 for the other kinds, so an operand of the wrong kind counts as 0 when read as a
    // number.
    double number = 0;
    QByteArray bytes; // a name, a string's bytes, an operator
};

// Cuts a content stream into tokens from front to back, with m_at as the only state. It knows
// nothing of operators' meaning except for the inline image; arrays and dictionaries come out
// flat, as an opening token, their contents and a closing token.
class Tokens {
public:
    explicit Tokens(const QByteArray &content) : m_s(content) {}

    Token next()
    {
        while (m_at < m_s.size()) {
            const char c = m_s.at(m_at);
            if (isSpace(c)) {
                ++m_at;
            } else if (c == '%') {
                while (m_at < m_s.size() && m_s.at(m_at) != '\n' && m_s.at(m_at) != '\r')
                    ++m_at;
            } else if (c == '(') {
                return {Token::String, 0, literal()};
            } else if (c == '<' && m_at + 1 < m_s.size() && m_s.at(m_at + 1) == '<') {
                // The double brackets are tested before the single one, otherwise a dictionary's
                // start would be read as a hex string.
                m_at += 2;
                return {Token::Open, 0, "<<"};
            } else if (c == '>' && m_at + 1 < m_s.size() && m_s.at(m_at + 1) == '>') {
                m_at += 2;
                return {Token::Close, 0, ">>"};
            } else if (c == '<') {
                // A hex string without its closing bracket runs to the end of the content.
                const qsizetype end = m_s.indexOf('>', m_at);
                const QByteArray hex = m_s.mid(m_at + 1, (end < 0 ? m_s.size() : end) - m_at - 1);
                m_at = end < 0 ? m_s.size() : end + 1;
                return {Token::String, 0, QByteArray::fromHex(hex)};
            } else if (c == '[' || c == '{') {
                ++m_at;
                return {Token::Open, 0, QByteArray(1, c)};
            } else if (c == ']' || c == '}') {
                ++m_at;
                return {Token::Close, 0, QByteArray(1, c)};
            } else if (c == '/') {
                ++m_at;
                // The slash is not part of the token's bytes; a lookup in a resource dictionary
                // has to put it back.
                return {Token::Name, 0, word()};
            } else {
                const QByteArray token = word();
                // word() takes nothing when it stands on a delimiter, such as a lone ')' or '>'.
                // Stepping over that byte keeps the loop from standing still for ever.
                if (token.isEmpty()) { // a stray delimiter
                    ++m_at;
                    continue;
                }
                bool number = false;
                const double value = token.toDouble(&number);
                if (number)
                    return {Token::Number, value, {}};
                if (token == "BI") { // an inline image: its data ends at "EI"
                    const qsizetype end = m_s.indexOf("EI", m_at);
                    m_at = end < 0 ? m_s.size() : end + 2;
                    continue;
                }
                return {Token::Operator, 0, token};
            }
        }
        return {};
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
    static bool isDelimiter(char c) { return QByteArrayView("()<>[]{}/%").contains(c); }

    QByteArray word()
    {
        // Leaves m_at on the space or delimiter that ended the word, for next() to handle. The
        // result is empty when m_at already stands on one.
        const qsizetype start = m_at;
        while (m_at < m_s.size() && !isSpace(m_s.at(m_at)) && !isDelimiter(m_s.at(m_at)))
            ++m_at;
        return m_s.mid(start, m_at - start);
    }

    QByteArray literal()
    {
        // Entered with m_at on the opening parenthesis and left just behind the matching one. The
        // outer pair is dropped and nested pairs are kept: "(a(b)c)" gives "a(b)c", the depth
        // going 1, 2, 1, 0.
        QByteArray out;
        int depth = 0;
        for (; m_at < m_s.size(); ++m_at) {
            const char c = m_s.at(m_at);
            if (c == '\\' && m_at + 1 < m_s.size()) {
                const char e = m_s.at(++m_at);
                if (e >= '0' && e <= '7') {
                    // One to three octal digits make a byte: \101 is 1*64 + 0*8 + 1 = 65, an 'A'.
                    // The digit loop ends one past the last digit, so m_at steps back to let the
                    // outer loop's increment land on the next character.
                    int value = 0, digits = 0;
                    for (; digits < 3 && m_at < m_s.size() && m_s.at(m_at) >= '0' && m_s.at(m_at) <= '7'; ++digits, ++m_at)
                        value = value * 8 + (m_s.at(m_at) - '0');
                    --m_at;
                    out.append(char(value));
                } else {
                    // The two strings run in parallel, 'n' to a newline and so on. Another escaped
                    // character stands for itself, so an escaped parenthesis is added without
                    // touching the depth.
                    static const QByteArray from("nrtbf"), to("\n\r\t\b\f");
                    const qsizetype i = from.indexOf(e);
                    if (e == '\r' || e == '\n') {
                        // A backslash before a line end continues the string and adds nothing; CR
                        // and LF together count as one line end.
                        if (e == '\r' && m_at + 1 < m_s.size() && m_s.at(m_at + 1) == '\n')
                            ++m_at;
                    } else {
                        out.append(i >= 0 ? to.at(i) : e);
                    }
                }
                continue;
            }
            if (c == '(' && depth++ == 0)
                continue;
            if (c == ')' && --depth == 0) {
                ++m_at;
                return out;
            }
            out.append(c);
        }
        // Reached when the string is never closed: what was read so far is returned, and the next
        // token is End.
        return out;
    }

    // Held by value because pdfGlyphs() passes a temporary.
    const QByteArray m_s;
    qsizetype m_at = 0;
};

// A Type 0 font of a page as far as placing and reading its glyphs goes: its embedded program, the
// widths of its glyphs and the characters they stand for.
struct PageFont {
    QString name;
    QRawFont program; // at 1000 pixels: its units are thousandths of the em
    // In thousandths of the em, keyed by the two-byte code from the content stream. The same code
    // serves as glyph number in `program` and as key in `characters`, so the codes are taken to be
    // glyph numbers.
    QHash<quint32, double> widths;
    double defaultWidth = 1000;
    QHash<quint32, QString> characters;
};

// Follows a Type 0 font's references to its descendant font, which holds the widths and the
// descriptor with the embedded program; the character map hangs on the Type 0 font itself. Missing
// entries leave their fields empty and the default width at 1000.
PageFont pageFont(const QpdfJson &doc, const QJsonValue &ref)
{
    PageFont out;
    const QJsonObject font = doc.value(ref).toObject();
    // mid(1) drops the slash of the name. A subset tag is six characters and a plus, so
    // "ABCDEF+Sans" becomes "Sans".
    out.name = doc.value(font.value(QStringLiteral("/BaseFont"))).toString().mid(1);
    if (out.name.size() > 7 && out.name.at(6) == QLatin1Char('+'))
        out.name = out.name.mid(7);
    const QJsonObject cid = doc.value(doc.value(font.value(QStringLiteral("/DescendantFonts"))).toArray().first()).toObject();
    out.defaultWidth = cid.contains(QStringLiteral("/DW")) ? doc.value(cid.value(QStringLiteral("/DW"))).toDouble() : 1000;
    const QJsonArray w = doc.value(cid.value(QStringLiteral("/W"))).toArray();
    // The widths come in two forms: a first glyph with a list, or a first and last glyph with one
    // shared width. [10 [500 600] 20 22 250] gives 10 the width 500, 11 the width 600, and 20 to
    // 22 the width 250. The index therefore advances by two or by three.
    for (qsizetype i = 0; i + 1 < w.size();) {
        const quint32 first = quint32(w.at(i).toInt());
        if (w.at(i + 1).isArray()) {
            const QJsonArray list = w.at(i + 1).toArray();
            for (qsizetype k = 0; k < list.size(); ++k)
                out.widths.insert(first + quint32(k), list.at(k).toDouble());
            i += 2;
        } else if (i + 2 < w.size()) {
            for (quint32 g = first; g <= quint32(w.at(i + 1).toInt()); ++g)
                out.widths.insert(g, w.at(i + 2).toDouble());
            i += 3;
        } else {
            break;
        }
    }
    const QJsonObject descriptor = doc.value(cid.value(QStringLiteral("/FontDescriptor"))).toObject();
    // At 1000 pixels to the em the outlines come in the same unit as the widths, and without
    // hinting they are not fitted to a pixel grid.
    out.program.loadFromData(doc.data(descriptor.value(QStringLiteral("/FontFile2"))), 1000, QFont::PreferNoHinting);
    static const QRegularExpression entry(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]*)>"));
    const QString cmap = QString::fromLatin1(doc.data(font.value(QStringLiteral("/ToUnicode"))));
    // Searching between beginbfchar and endbfchar keeps the pattern off other pairs in the map,
    // such as the code space range, whose two codes would match it too.
    for (qsizetype at = 0; (at = cmap.indexOf(QStringLiteral("beginbfchar"), at)) >= 0;) {
        const qsizetype end = cmap.indexOf(QStringLiteral("endbfchar"), at);
        auto it = entry.globalMatch(cmap.mid(at, end < 0 ? -1 : end - at));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const QByteArray utf16 = QByteArray::fromHex(m.captured(2).toLatin1());
            QString text;
            // The characters are big-endian UTF-16 and may be several for one glyph: 00660069
            // becomes "fi". The uchar casts stop a byte of 0x80 or more from being sign-extended
            // over the upper bits.
            for (qsizetype i = 0; i + 1 < utf16.size(); i += 2)
                text += QChar(char16_t((uchar(utf16.at(i)) << 8) | uchar(utf16.at(i + 1))));
            out.characters.insert(m.captured(1).toUInt(nullptr, 16), text);
        }
        // Moves on past this block's start, so the next search finds another block or ends the
        // loop.
        at = end < 0 ? cmap.size() : end;
    }
    return out;
}

} // namespace

// Keeps a current matrix and a text matrix while walking the content. Operators not named in the
// chain below change nothing but still clear the operands.
QList<PdfGlyph> pdfGlyphs(const QByteArray &pdf, int pageIndex)
{
    QList<PdfGlyph> glyphs;
    const QpdfJson doc(pdf);
    const QJsonObject page = doc.page(pageIndex);
    const QJsonArray box = doc.value(page.value(QStringLiteral("/MediaBox"))).toArray();
    if (box.size() != 4)
        return glyphs;
    // Turns the page over: with a box of [0 0 595 842], y = 800 becomes 42.
    const QTransform toTop(1, 0, 0, -1, 0, box.at(3).toDouble() - box.at(1).toDouble());
    const QJsonObject resources = doc.value(page.value(QStringLiteral("/Resources"))).toObject();
    const QJsonObject fontRefs = doc.value(resources.value(QStringLiteral("/Font"))).toObject();
    QHash<QByteArray, PageFont> fonts;

    QList<QTransform> saved;
    QTransform ctm, tm;
    const PageFont *font = nullptr;
    double size = 0;
    QList<Token> operands;
    Tokens tokens(doc.content(pageIndex));
    for (Token t = tokens.next(); t.kind != Token::End; t = tokens.next()) {
        if (t.kind != Token::Operator) {
            operands << t;
            continue;
        }
        const QByteArray &op = t.bytes;
        // Counts from the last operand, which is 1; gives 0 when there are fewer operands.
        auto number = [&](qsizetype fromEnd) {
            return operands.size() >= fromEnd ? operands.at(operands.size() - fromEnd).number : 0.0;
        };
        if (op == "q") {
            saved << ctm;
        } else if (op == "Q") {
            // A Q without its q is passed over and leaves the matrix as it is.
            if (!saved.isEmpty())
                ctm = saved.takeLast();
        } else if (op == "cm" && operands.size() >= 6) {
            // QTransform applies the left factor first, so the new matrix acts on the coordinates
            // before the one already in force, as the cm operator demands.
            ctm = QTransform(number(6), number(5), number(4), number(3), number(2), number(1)) * ctm;
        } else if (op == "BT") {
            tm = QTransform();
        } else if (op == "Tm" && operands.size() >= 6) {
            tm = QTransform(number(6), number(5), number(4), number(3), number(2), number(1));
        } else if ((op == "Td" || op == "TD") && operands.size() >= 2) {
            tm = QTransform::fromTranslate(number(2), number(1)) * tm;
        } else if (op == "Tf" && operands.size() >= 2) {
            const QByteArray name = operands.at(operands.size() - 2).bytes;
            if (!fonts.contains(name))
                fonts.insert(name, pageFont(doc, fontRefs.value(QLatin1Char('/') + QString::fromLatin1(name))));
            // The pointer is taken afresh after the insertion above, the only place where `fonts`
            // grows, so it does not dangle when the hash moves its entries.
            font = &fonts[name];
            size = number(1);
        } else if ((op == "TJ" || op == "Tj") && font) {
            // Serves both operators: Tj has one string, while TJ's array lies flat among the
            // operands and its brackets are skipped below.
            for (const Token &part : operands) {
                if (part.kind == Token::Number) {
                    // A number in the array is subtracted, in thousandths of the font size: -250
                    // at size 12 moves the next glyph 3 points to the right.
                    tm = QTransform::fromTranslate(-part.number / 1000 * size, 0) * tm;
                    continue;
                }
                if (part.kind != Token::String)
                    continue;
                for (qsizetype i = 0; i + 1 < part.bytes.size(); i += 2) {
                    // Two bytes make a glyph number, high byte first: 01 2C is 300. An odd last
                    // byte is left out.
                    const quint32 glyph = (uchar(part.bytes.at(i)) << 8) | uchar(part.bytes.at(i + 1));
                    // Font units to text space (y upwards), then to the page.
                    const QTransform place = QTransform(size / 1000, 0, 0, size / 1000, 0, 0) * tm * ctm * toTop;
                    const QRectF outline = font->program.pathForGlyph(glyph).boundingRect();
                    // The outline's y runs downwards from the baseline, the font's upwards.
                    const QRectF ink = outline.isEmpty() ? QRectF()
                        : place.mapRect(QRectF(outline.left(), -outline.bottom(), outline.width(), outline.height()));
                    glyphs << PdfGlyph{font->name, glyph, font->characters.value(glyph), place.map(QPointF(0, 0)), ink};
                    // The pen moves after the glyph is recorded, so the origin is where the glyph
                    // begins. A width of 556 at size 10 moves it by 5.56 points.
                    const double width = font->widths.value(glyph, font->defaultWidth);
                    tm = QTransform::fromTranslate(width / 1000 * size, 0) * tm;
                }
            }
        }
        // Operands belong to one operator; leftovers would otherwise be shown again by the next Tj
        // or TJ.
        operands.clear();
    }
    return glyphs;
}

QRectF PdfWord::millimetres() const
{
    // An inch has 72 points and 25.4 millimetres, so a box 144 points wide is 50.8 mm wide.
    constexpr double kMmPerPoint = 25.4 / 72.0;
    return QRectF(box.topLeft() * kMmPerPoint, box.size() * kMmPerPoint);
}

QList<PdfWord> pdfWords(const QByteArray &pdf)
{
    const QByteArray html = toolOutput(pdf, QStringLiteral("pdftotext"), [](const QString &file) {
        return QStringList{QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")};
    });
    QList<PdfWord> words;
    QXmlStreamReader xml(html);
    // The first page element raises this to 0, which makes the numbers 0-based.
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            // The attributes are fetched before readElementText(), which moves the reader on to
            // the word's end tag.
            const QXmlStreamAttributes a = xml.attributes();
            const auto at = [&](const char *name) { return a.value(QLatin1String(name)).toDouble(); };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            words.append(PdfWord{page, xml.readElementText(), box});
        }
    }
    return words;
}

QList<PdfWord> pdfWords(const QByteArray &pdf, int pageIndex)
{
    // Reads the whole document and then drops the other pages' words; those left keep their page
    // number.
    QList<PdfWord> words = pdfWords(pdf);
    words.removeIf([pageIndex](const PdfWord &w) { return w.page != pageIndex; });
    return words;
}

QString pdfTextInside(const QList<PdfWord> &words, int page, const QRectF &boxMm)
{
    // The box is in millimetres and the words are in points, hence the conversion below. With a
    // box starting at 10 mm, a word starting at 9.95 mm still counts and one at 9.85 mm does not.
    const QRectF room = boxMm.adjusted(-0.1, -0.1, 0.1, 0.1);
    QStringList inside;
    for (const PdfWord &w : words)
        if (w.page == page && room.contains(w.millimetres()))
            inside << w.text;
    return inside.join(QLatin1Char(' '));
}

// Collects the rectangles of the current path and moves them to the result when a fill operator
// comes. Paths made of lines or curves are not followed, and colours are not looked at, so a white
// fill counts as well.
QList<QRectF> pdfFilledRects(const QByteArray &pdf, int pageIndex)
{
    double height = 0;
    const QByteArray content = pageContent(pdf, pageIndex, &height);
    // From the page's space (y upwards) to the reader's (y downwards from the top).
    const QTransform toTop(1, 0, 0, -1, 0, height);
    QList<QTransform> saved;
    QTransform ctm;
    QList<QRectF> path, filled;
    Tokens tokens(content);
    QList<double> n; // the operator's number operands
    for (Token t = tokens.next(); t.kind != Token::End; t = tokens.next()) {
        // Other operands, such as names and strings, are passed over and the numbers kept until
        // the operator comes.
        if (t.kind == Token::Number)
            n << t.number;
        if (t.kind != Token::Operator)
            continue;
        const QByteArray &op = t.bytes;
        if (op == "q") {
            saved.append(ctm);
        } else if (op == "Q") {
            if (!saved.isEmpty())
                ctm = saved.takeLast();
        } else if (op == "cm" && n.size() >= 6) {
            ctm = QTransform(n[n.size() - 6], n[n.size() - 5], n[n.size() - 4], n[n.size() - 3], n[n.size() - 2], n[n.size() - 1]) * ctm;
        } else if (op == "re" && n.size() >= 4) {
            const QRectF r(n[n.size() - 4], n[n.size() - 3], n[n.size() - 2], n[n.size() - 1]);
            // The matrix in force now is the one that counts, even if it changes before the fill.
            // A rectangle may be given with a negative height: 10 700 100 -2 on a page 842 high
            // spans y 142 to 144 from the top.
            path.append((ctm * toTop).mapRect(r.normalized()));
        } else if (op == "f" || op == "F" || op == "f*" || op == "B" || op == "B*" || op == "b" || op == "b*") {
            filled += path;
            path.clear();
        } else if (op == "n" || op == "S" || op == "s") {
            // A path that is only stroked, or ended without painting as after a clip, fills
            // nothing and must not leak into the next fill.
            path.clear();
        }
        n.clear();
    }
    return filled;
}

// Looks for the phrase's words one after another and takes the first match. Page numbers are not
// compared, so the list should hold a single page's words.
QList<QRectF> phraseLines(const QList<PdfWord> &words, const QString &phrase)
{
    const QStringList wanted = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (wanted.isEmpty())
        return {};
    for (qsizetype start = 0; start + wanted.size() <= words.size(); ++start) {
        bool same = true;
        for (qsizetype i = 0; i < wanted.size() && same; ++i)
            same = words.at(start + i).text == wanted.at(i);
        if (!same)
            continue;
        QList<QRectF> lines;
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            // The middle of the line so far is the limit: after a line from 100 to 110, a word
            // with its top at 106 opens a new line and one at 103 joins it, which lets neighbours
            // differ a little in height.
            const QRectF box = words.at(start + i).box;
            // A word that starts below the line before it begins a line of its own.
            if (lines.isEmpty() || box.top() > lines.last().center().y())
                lines.append(box);
            else
                lines.last() = lines.last().united(box);
        }
        return lines;
    }
    return {};
}

QList<QRectF> barsAlong(const QList<QRectF> &filled, const QRectF &line)
{
    QList<QRectF> along;
    // For a line from y 100 to 112 a bar must be less than 3 points high: one from 110 to 111 is
    // taken, while a background from 100 to 112 is not. Touching part of the line's width is
    // enough.
    for (const QRectF &bar : filled)
        if (bar.height() < line.height() / 4 && bar.right() > line.left() && bar.left() < line.right()
            && bar.center().y() > line.top() && bar.center().y() < line.bottom())
            along << bar;
    return along;
}

} // namespace tallyhost::test
