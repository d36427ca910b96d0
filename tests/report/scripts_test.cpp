// Names in every script print, whatever fonts the workstation has: a character some installed font has
// is drawn from it, one no font has prints as a box (a font's glyph for a missing character), in the
// PDF the printer receives, in the preview and under the layout check alike; marks stand over and
// under their own letters; values are laid out in their composed form.
#include "cupsqueue.h"
#include "fontcoverage.h"
#include "pdfgeometry.h"

#include "platform/printer.h"
#include "platform/report/layoutcheck.h"
#include "platform/report/pagemodel_p.h"
#include "platform/report/report.h"

#include <QHash>
#include <QImage>
#include <gtest/gtest.h>
#include <algorithm>
#include <numeric>

using namespace tallyhost;
using namespace tallyhost::report;
using tallyhost::test::charactersWithoutFont;
using tallyhost::test::someFontHas;

namespace {

constexpr double kPointsPerMm = 72 / 25.4;

QList<int> everyPage(const PageModel &pages)
{
    QList<int> order(pages.pageCount());
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// Where an object's texts stand on a page, in points (each line of a grown text is a text of its own).
QRectF objectPoints(const PageModel &pages, const QString &object)
{
    QRectF box;
    for (const TextRun &t : pages.textsOf(0, object))
        box = box.united(QRectF(t.rect.topLeft() * kPointsPerMm, t.rect.size() * kPointsPerMm));
    return box;
}

// The glyphs whose origin stands in a box (points), with a little room for marks set off their pen.
QList<test::PdfGlyph> glyphsIn(const QList<test::PdfGlyph> &glyphs, const QRectF &box)
{
    QList<test::PdfGlyph> out;
    for (const test::PdfGlyph &g : glyphs)
        if (box.adjusted(-1, -1, 1, 1).contains(g.origin))
            out << g;
    return out;
}

int inkIn(const QImage &image, const QRectF &points, int dpi)
{
    const QRect r = QRectF(points.topLeft() * dpi / 72, points.size() * dpi / 72).toRect().intersected(image.rect());
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

const char *const kNameDesign = R"({"name": "aksara", "font": {"family": "Arial", "size": 10},
  "page": {"width": 150, "height": 80, "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
  "sections": [{"name": "Section1", "kind": "reportHeader", "height": 60, "objects": [
    {"name": "Line", "type": "field", "x": 5, "y": 5, "width": 140, "height": 6, "source": "{ado.nama}"},
    {"name": "Bold", "type": "field", "x": 5, "y": 13, "width": 140, "height": 6, "source": "{ado.nama}", "font": {"bold": true}},
    {"name": "Italic", "type": "field", "x": 5, "y": 21, "width": 140, "height": 6, "source": "{ado.nama}",
     "font": {"italic": true, "underline": true}},
    {"name": "Wrapped", "type": "field", "x": 5, "y": 29, "width": 140, "height": 6, "source": "{ado.nama}",
     "wordWrap": true},
    {"name": "Fitted", "type": "field", "x": 5, "y": 45, "width": 90, "height": 6, "source": "{ado.nama}",
     "font": {"size": 12}},
    {"name": "Label", "type": "text", "x": 5, "y": 53, "width": 60, "height": 6, "text": "No. RM 12000101"}]}]})";

const QStringList kNameObjects{"Line", "Bold", "Italic", "Wrapped", "Fitted"};

struct Name {
    const char *script;
    QString text;
};

QList<Name> names()
{
    return {
        {"Devanagari", QString::fromUtf8("Budi देवनागरी नाम")},
        {"Tamil", QString::fromUtf8("Budi தமிழ்செல்வி")},
        {"Bengali", QString::fromUtf8("Budi বাংলা নাম")},
        {"Gujarati", QString::fromUtf8("Budi ગુજરાતી")},
        {"Telugu", QString::fromUtf8("Budi తెలుగు")},
        {"Malayalam", QString::fromUtf8("Budi മലയാളം")},
        {"Ol Chiki", QString::fromUtf8("Budi ᱚᱞ ᱪᱤᱠᱤ")},
        {"Tifinagh", QString::fromUtf8("Budi ⵜⴰⵎⴰⵣⵉⵖⵜ")},
        {"emoji", QString::fromUtf8("Budi 😀 👍")},
        {"private use", QStringLiteral("Budi \uE000\uE001")},
        {"zero-width joiner", QStringLiteral("Bu\u200Ddi Santoso")},
        {"lone surrogate", QStringLiteral("Budi ") + QChar(0xD800) + QStringLiteral(" Santoso")},
    };
}

} // namespace

// A name in any script prints in every kind of text object (one line, bold, italic and underlined,
// wrapped and grown, set smaller to fit): in the document the printer receives, which the report
// writes itself, each character drawn from a font that has it, else as a box; the preview draws the
// same ink; the layout check measures the same glyphs.
TEST(Scripts, ANameInAnyScriptPrintsItsGlyphsOrBoxesInThePdfAndThePreview)
{
    for (const Name &name : names()) {
        SCOPED_TRACE(name.script);
        Report report(parseDesign(kNameDesign, QStringLiteral("aksara.json")));
        report.setRows(RowSet({"nama"}, {{name.text}}));
        const PageModel pages = report.pages();
        ASSERT_EQ(pages.pageCount(), 1);
        const QByteArray pdf = pages.pdfOf(everyPage(pages), QStringLiteral("aksara"));
        ASSERT_TRUE(pdf.startsWith("%PDF")) << "the report's own PDF writer gave up";
        EXPECT_EQ(printing::documentPdf(pages, everyPage(pages), QStringLiteral("aksara")), pdf);
        EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("No. RM 12000101")));

        const QList<test::PdfGlyph> glyphs = test::pdfGlyphs(pdf, 0);
        const int dpi = 150;
        const QImage printed = test::pdfPageImage(pdf, 0, dpi);
        const QImage preview = pages.renderPage(0, dpi);
        ASSERT_FALSE(printed.isNull());
        for (const QString &object : kNameObjects) {
            SCOPED_TRACE(object.toStdString());
            const QRectF box = objectPoints(pages, object);
            ASSERT_FALSE(box.isEmpty());
            const QList<test::PdfGlyph> drawn = glyphsIn(glyphs, box);
            int boxes = 0, inked = 0;
            for (const test::PdfGlyph &g : drawn) {
                inked += !g.ink.isEmpty();
                boxes += g.text == test::kBox && !g.ink.isEmpty();
                EXPECT_NE(g.glyph, 0u) << "a font's missing glyph, blank in some, in " << g.font.toStdString();
            }
            EXPECT_EQ(boxes, charactersWithoutFont(name.text));
            EXPECT_GE(inked, 6); // "Budi" and the rest of the name
            const int printedInk = inkIn(printed, box, dpi);
            EXPECT_GT(printedInk, 0);
            EXPECT_GT(inkIn(preview, box, dpi), printedInk * 2 / 3) << "the preview leaves part of the name out";
            EXPECT_LT(inkIn(preview, box, dpi), printedInk * 3 / 2);
        }
        // Every name fits its boxes here, boxes and all.
        for (const LayoutFault &fault : layoutFaults(pages.contents()))
            ADD_FAILURE() << fault.describe().toStdString();
    }
}

// A character that only a font without TrueType outlines has sends the document through Qt's PDF
// engine instead; a character no font has beside it still prints as a box there, and in the preview.
TEST(Scripts, BoxesPrintWhenTheDocumentGoesThroughQtsPdfEngine)
{
    // U+F8FF: in no font here but one with CFF outlines (Standard Symbols PS), when there is one.
    const QString symbol(QChar(0xF8FF));
    if (!someFontHas(0xF8FF) || painting::rawFontFor(FontSpec{}).supportsCharacter(0xF8FF))
        GTEST_SKIP() << "no font of other outlines has U+F8FF";
    Report report(parseDesign(kNameDesign, QStringLiteral("aksara.json")));
    report.setRows(RowSet({"nama"}, {{QString::fromUtf8("Budi తెలుగు ") + symbol}}));
    const PageModel pages = report.pages();
    const QByteArray pdf = printing::documentPdf(pages, everyPage(pages), QStringLiteral("aksara"));
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const int dpi = 150;
    const QImage printed = test::pdfPageImage(pdf, 0, dpi);
    const QImage preview = pages.renderPage(0, dpi);
    // The name in the one-line object with the boxes and without: the boxes are there, in both.
    Report plain(parseDesign(kNameDesign, QStringLiteral("aksara.json")));
    plain.setRows(RowSet({"nama"}, {{QStringLiteral("Budi ") + symbol}}));
    const QByteArray plainPdf = printing::documentPdf(plain.pages(), {0}, QStringLiteral("aksara"));
    for (const QString &object : kNameObjects) {
        SCOPED_TRACE(object.toStdString());
        const QRectF box = objectPoints(pages, object);
        const int without = inkIn(test::pdfPageImage(plainPdf, 0, dpi), box, dpi);
        EXPECT_GT(inkIn(printed, box, dpi), without * 3 / 2);
        EXPECT_GT(inkIn(preview, box, dpi), without * 3 / 2);
    }
}

// Values are laid out composed (NFC): a letter and its accent given apart (as some systems store them)
// print as the one letter the font has, on a one-line text and a wrapped one, read back composed;
// a handler's text and the design's own are composed too.
TEST(Scripts, ValuesAreLaidOutInTheirComposedForm)
{
    Report report(parseDesign(R"({"name": "nfc", "font": {"family": "Arial", "size": 12},
      "page": {"width": 150, "height": 60, "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
      "sections": [{"name": "Section1", "kind": "reportHeader", "height": 50, "objects": [
        {"name": "Line", "type": "field", "x": 5, "y": 5, "width": 140, "height": 8, "source": "{ado.nama}"},
        {"name": "Wrapped", "type": "field", "x": 5, "y": 15, "width": 140, "height": 8, "source": "{ado.nama}",
         "wordWrap": true},
        {"name": "Set", "type": "text", "x": 5, "y": 25, "width": 140, "height": 8, "text": "-"},
        {"name": "Own", "type": "text", "x": 5, "y": 35, "width": 140, "height": 8, "text": "Cafe\u0301 Ni\u00f1o"}]}]})",
                              QStringLiteral("nfc.json")));
    const QString decomposed = QStringLiteral("Jose\u0301 Nin\u0303o Mu\u0308ller");
    const QString composed = QStringLiteral("Jos\u00e9 Ni\u00f1o M\u00fcller");
    report.setRows(RowSet({"nama"}, {{decomposed}}));
    report.setText(QStringLiteral("Set"), QStringLiteral("Zoe\u0308 A\u030Angstro\u0308m"));
    const PageModel pages = report.pages();
    EXPECT_EQ(pages.textsOf(0, "Line").value(0).text, composed);
    EXPECT_EQ(pages.textsOf(0, "Wrapped").value(0).text, composed);
    EXPECT_EQ(pages.textsOf(0, "Set").value(0).text, QStringLiteral("Zo\u00eb \u00c5ngstr\u00f6m"));
    EXPECT_EQ(pages.textsOf(0, "Own").value(0).text, QStringLiteral("Caf\u00e9 Ni\u00f1o"));

    const QByteArray pdf = pages.pdfOf({0}, QStringLiteral("nfc"));
    const QList<test::PdfGlyph> glyphs = test::pdfGlyphs(pdf, 0);
    for (const char *object : {"Line", "Wrapped"}) {
        SCOPED_TRACE(object);
        // One glyph for each composed letter: none is a mark of its own.
        QStringList read;
        for (const test::PdfGlyph &g : glyphsIn(glyphs, objectPoints(pages, QLatin1String(object))))
            if (!g.ink.isEmpty())
                read << g.text;
        EXPECT_EQ(read.join(QString()), QString(composed).remove(QLatin1Char(' ')));
        EXPECT_EQ(read.size(), QString(composed).remove(QLatin1Char(' ')).size());
    }
}

// A mark that has no composed form with its letter (a letter with two marks, a mark on a letter that
// has none precomposed) stands over or under its own letter, on a text of one line as on a wrapped
// one: in the PDF the mark's outline lies above (or below) the letter's and within its width.
TEST(Scripts, MarksStandOverAndUnderTheirOwnLetters)
{
    struct Word {
        QString text;     // as given (decomposed)
        int glyphs;       // after composing: the letter and the marks it keeps
    };
    const Word words[] = {
        {QStringLiteral("m\u0303"), 2},            // m with tilde: no composed form
        {QStringLiteral("q\u0323\u0307"), 3},      // q with dot below and dot above
        {QStringLiteral("a\u0323\u0301"), 2},      // a with dot below (composed) and acute (kept)
        {QStringLiteral("W\u0303"), 2},            // a capital with tilde
        {QStringLiteral("x\u0304\u0331"), 3},      // x with macron above and macron below
    };
    for (const Word &word : words) {
        SCOPED_TRACE(word.text.toStdString());
        const QString composed = word.text.normalized(QString::NormalizationForm_C);
        Report report(parseDesign(R"({"name": "tanda", "font": {"family": "Arial", "size": 28},
          "page": {"width": 120, "height": 60, "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
          "sections": [{"name": "Section1", "kind": "reportHeader", "height": 50, "objects": [
            {"name": "Line", "type": "field", "x": 5, "y": 5, "width": 100, "height": 15, "source": "{ado.kata}"},
            {"name": "Wrapped", "type": "field", "x": 5, "y": 25, "width": 100, "height": 15, "source": "{ado.kata}",
             "wordWrap": true}]}]})",
                                  QStringLiteral("tanda.json")));
        report.setRows(RowSet({"kata"}, {{QStringLiteral("Aa ") + word.text + QStringLiteral(" Aa")}}));
        const PageModel pages = report.pages();
        const QByteArray pdf = pages.pdfOf({0}, QStringLiteral("tanda"));
        const QList<test::PdfGlyph> glyphs = test::pdfGlyphs(pdf, 0);
        for (const char *object : {"Line", "Wrapped"}) {
            SCOPED_TRACE(object);
            const QList<test::PdfGlyph> drawn = glyphsIn(glyphs, objectPoints(pages, QLatin1String(object)));
            // "A", "a", blank, the word, blank, "A", "a".
            ASSERT_EQ(drawn.size(), 6 + word.glyphs);
            const test::PdfGlyph &letter = drawn.at(3);
            EXPECT_EQ(letter.text, composed.left(1));
            const double baseline = letter.origin.y();
            for (int i = 1; i < word.glyphs; ++i) {
                const test::PdfGlyph &mark = drawn.at(3 + i);
                const QChar c = composed.at(i);
                ASSERT_TRUE(c.isMark());
                SCOPED_TRACE(QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toStdString());
                ASSERT_FALSE(mark.ink.isEmpty());
                // Within the letter's width: its middle over the letter's ink, not beside it.
                EXPECT_GT(mark.ink.center().x(), letter.ink.left());
                EXPECT_LT(mark.ink.center().x(), letter.ink.right());
                if (c.combiningClass() >= 230) { // above
                    EXPECT_LE(mark.ink.bottom(), letter.ink.top() + letter.ink.height() / 10);
                } else { // below
                    EXPECT_GE(mark.ink.top(), baseline);
                }
            }
            // The next word starts beyond the marked letter's marks.
            const test::PdfGlyph &next = drawn.at(4 + word.glyphs);
            for (int i = 0; i < word.glyphs; ++i)
                EXPECT_LT(drawn.at(3 + i).ink.right(), next.ink.left());
        }
    }
}

// A name in a script written right to left, on a one-line text whose font has its letters (Hebrew in
// Arial's, Arabic in Tahoma's), is drawn right to left and, in Arabic, joined: its first letter stands
// rightmost, as the shaped path draws it, never in the order the letters are stored.
TEST(Scripts, ANameWrittenRightToLeftStandsRightToLeftOnOneLine)
{
    const struct {
        const char *family;
        QString name;
    } cases[] = {
        {"Arial", QString::fromUtf8("שלום")},
        {"Tahoma", QString::fromUtf8("محمد")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        Report report(parseDesign(QStringLiteral(R"({"name": "rtl", "font": {"family": "%1", "size": 14},
          "page": {"width": 120, "height": 30, "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
          "sections": [{"name": "Section1", "kind": "reportHeader", "height": 20, "objects": [
            {"name": "Line", "type": "field", "x": 5, "y": 5, "width": 100, "height": 8, "source": "{ado.nama}"}]}]})")
                                      .arg(QLatin1String(c.family))
                                      .toUtf8(),
                                  QStringLiteral("rtl.json")));
        report.setRows(RowSet({"nama"}, {{QStringLiteral("Budi ") + c.name}}));
        const PageModel pages = report.pages();
        const QByteArray pdf = pages.pdfOf({0}, QStringLiteral("rtl"));
        QList<test::PdfGlyph> drawn;
        for (const test::PdfGlyph &g : glyphsIn(test::pdfGlyphs(pdf, 0), objectPoints(pages, QStringLiteral("Line"))))
            if (!g.ink.isEmpty())
                drawn << g;
        ASSERT_EQ(drawn.size(), 8);
        // "Budi" left to right, then the name: its glyphs from its last letter on the left to its first.
        const QList<test::PdfGlyph> name = drawn.mid(4);
        std::vector<test::PdfGlyph> byPlace(name.begin(), name.end());
        std::sort(byPlace.begin(), byPlace.end(), [](const auto &a, const auto &b) { return a.ink.left() < b.ink.left(); });
        EXPECT_TRUE(byPlace.back().text.normalized(QString::NormalizationForm_KC).startsWith(c.name.left(1)))
            << byPlace.back().text.toStdString();
        EXPECT_TRUE(byPlace.front().text.normalized(QString::NormalizationForm_KC).endsWith(c.name.right(1)))
            << byPlace.front().text.toStdString();
        EXPECT_GT(byPlace.front().ink.left(), drawn.at(3).ink.right()); // after "Budi"
        EXPECT_TRUE(test::pdfText(pdf).contains(c.name)) << test::pdfText(pdf).toStdString();
    }
}
