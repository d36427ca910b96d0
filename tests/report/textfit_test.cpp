// The engine's one rule for a value its box does not hold, whatever its design says: it grows where its
// paper goes on from page to page, is wrapped and set smaller where it cannot, and a figure is set
// smaller on its line, never broken, below the least size too, which the layout check reports.
#include "support.h"

#include "platform/report/bands.h"
#include "platform/report/layoutcheck.h"
#include "platform/report/pagemodel_p.h"
#include "platform/report/textfit.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::report;
using tallyhost::test::described;

namespace {

// A design of one detail section on a paper, its objects (one JSON object each), over rows.
PageModel filled(const QString &page, const QString &objects, const RowSet &rows, double height = 10)
{
    Report report(parseDesign(QStringLiteral(R"({"name": "muat", "page": %1, "font": {"family": "Arial", "size": 8},
        "sections": [{"name": "Section1", "kind": "detail", "height": %3, "objects": [%2]}]})")
                                  .arg(page, objects)
                                  .arg(height)
                                  .toUtf8(),
                              QStringLiteral("muat.json")));
    report.setRows(rows);
    return report.pages();
}

// A text of the design's font at a size in a box (millimetres), as the fill would make it.
TextRun textIn(const QString &text, const QRectF &box, double size, bool wordWrap = false)
{
    TextRun t;
    t.rect = box;
    t.text = text;
    t.font.size = size;
    t.wordWrap = wordWrap;
    return t;
}

const QString kSheet = QStringLiteral(R"({"paper": "A4"})");
// A slip of its own size, one record to it: no page header or footer carries it on.
const QString kSlip = QStringLiteral(R"({"width": 80, "height": 118, "margins": {"left": 4, "top": 3, "right": 4, "bottom": 3}})");

} // namespace

TEST(TextFit, AFigureIsToldByItsValueOrItsFormat)
{
    // Whether the design's number or date pattern made the text.
    const bool text = false, amount = true, date = true;
    const struct {
        const char *value;
        bool byPattern;
        bool figure;
    } cases[] = {
        {"Rp 12.500.000,00", text, true},
        {"Rp.1,234.50", text, true},
        {"1,234.5", text, true},
        {"(1,250,000.00)", text, true},
        {"2612153001", text, true},
        {"3204011204800001", text, true},
        {"0812-3456-7890", text, true},
        {"+62 812 3456 7890", text, true},
        {"05-03-1980 23:59", text, true},
        {"18/12/2026 04:30", text, true},
        {"PST-1912-0001", text, true},
        {"503/SIP/140001/2024", text, true},
        {"0301R0011226V013101", text, true},
        {"COVID-19", text, false},
        {"12,500,000.00\n1,250,000.00", text, false},
        {"Amoksisilin500mg/Klavulanat125mg/Tablet", text, false},
        {"Senin, 17 Agustus 2026", date, true},
        {"1,500", amount, true},
        {"3 x 1 tablet sesudah makan", text, false},
        {"Jl. Merdeka No. 17, Sukamaju", text, false},
        {"Siti Khadijah Aminah Rahmawati", text, false},
        {"Kelas I Utama VVIP", text, false},
        {"Rp -", text, false},
        {"-", text, false},
        {"Lunas", amount, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(fill::isFigure(QString::fromUtf8(c.value), c.byPattern), c.figure);
    }
}

// A design may give a date or number pattern to a field whose value is a name (a column copied from
// its neighbour): the pattern does not take, so the name is a text, wrapped as any other, not a figure
// set ever smaller on one line.
TEST(TextFit, APatternThatDoesNotTakeLeavesATextAText)
{
    const QString name = QStringLiteral("Bayi Ny. Siti Khadijah Aminah Rahmawati 2");
    const PageModel pages = filled(kSheet,
                                   QStringLiteral(R"({"name": "fldNama", "type": "field", "x": 10, "y": 1, "width": 30, "height": 4,
                                        "source": "{ado.nama}", "dateFormat": "dd/MM/yyyy", "wordWrap": true})"),
                                   RowSet({"nama"}, {{name}}));
    const QList<TextRun> lines = pages.textsOf(0, "fldNama");
    ASSERT_GT(lines.size(), 1);
    QStringList words;
    for (const TextRun &t : lines) {
        EXPECT_EQ(t.font.size, 8) << t.text.toStdString();
        words << t.text.trimmed();
    }
    EXPECT_EQ(words.join(u' '), name);
    EXPECT_TRUE(described(layoutFaults(pages.contents())).isEmpty());
}

// A figure its column does not hold is set smaller on its one line, on a sheet and on a slip alike:
// every digit of it, in its box, never on two lines. Down to 6 points that is no fault; a figure its
// column holds only below 6 points is printed whole all the same, and reported so that the column is
// widened.
TEST(TextFit, AFigureIsSetSmallerOnItsLineNeverBrokenAndReportedBelowTheLeastSize)
{
    const struct {
        const char *name;
        const char *object;
        double width;
        const char *value;
        bool belowLeast;
    } cases[] = {
        {"an amount a little too wide", R"("numberFormat": "#,##0.00", "align": "right")", 20, "12,500,000.00", false},
        {"thirteen digits with cents in a narrow column", R"("numberFormat": "#,##0.00", "align": "right")", 14, "1,234,567,890,123.45", true},
        {"a quantity", R"("numberFormat": "#,##0.##", "align": "right")", 6.5, "1,234.5", true},
        {"a date and time", R"("wordWrap": true)", 18, "05-03-1980 23:59", false},
        {"a phone number", R"("wordWrap": true)", 16, "0812-3456-7890", false},
        {"an amount written with its currency", R"("align": "right")", 17, "Rp 12.500.000,00", false},
    };
    for (const QString &page : {kSheet, kSlip}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(page.toStdString());
            const QString value = QString::fromUtf8(c.value);
            const bool number = QByteArray(c.object).contains("numberFormat");
            const QVariant data = number ? QVariant(QString(value).remove(u',').toDouble()) : QVariant(value);
            const PageModel pages = filled(page,
                                           QStringLiteral(R"({"name": "fldAngka", "type": "field", "x": 10, "y": 1, "width": %1, "height": 4,
                                                "source": "{ado.angka}", "font": {"size": 9}, %2},
                                               {"name": "fldBawah", "type": "field", "x": 10, "y": 5, "width": 40, "height": 4, "source": "{ado.bawah}"})")
                                               .arg(c.width)
                                               .arg(QLatin1String(c.object)),
                                           RowSet({"angka", "bawah"}, {{data, QStringLiteral("di bawah")}}));
            const QList<TextRun> figure = pages.textsOf(0, "fldAngka");
            ASSERT_EQ(figure.size(), 1);
            const TextRun &t = figure.first();
            EXPECT_EQ(t.text, value);
            EXPECT_LT(t.font.size, 9);
            EXPECT_EQ(t.rect.size(), QSizeF(c.width, 4));
            EXPECT_TRUE(painting::printsWhole(t)) << t.font.size;
            EXPECT_EQ(painting::shapeText(t, true)->lines.size(), 1);
            EXPECT_EQ(t.belowLeastSize, c.belowLeast) << t.font.size;
            EXPECT_EQ(t.font.size < 6, c.belowLeast) << t.font.size;
            // The row keeps its height: what stands under the figure stays where it was.
            EXPECT_EQ(pages.textsOf(0, "fldBawah").value(0).rect.top(), page == kSheet ? 10 + 5 : 3 + 5);
            const QStringList faults = described(layoutFaults(pages.contents()));
            if (c.belowLeast) {
                EXPECT_EQ(faults, QStringList{QStringLiteral("page 1: fldAngka is set at %1 points, below 6, to hold its figure: "
                                                             "its box wants widening")
                                                  .arg(t.font.size)});
            } else {
                EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            }
        }
    }
}

// On a sheet every text and field grows when its box does not hold its value, whether or not its
// design lets it wrap: its lines stand one under the other, what stands below moves down. The same
// object on a slip keeps its box: the value is wrapped there and set smaller.
TEST(TextFit, ATextGrowsWhereItsPaperGrowsWhateverItsDesign)
{
    const QString objects = QStringLiteral(
        R"({"name": "fldRuangan", "type": "field", "x": 0, "y": 0, "width": 30, "height": 5, "source": "{ado.ruangan}", "font": {"size": 9}},
           {"name": "fldBawah", "type": "field", "x": 0, "y": 6, "width": 30, "height": 4, "source": "{ado.bawah}"})");
    const RowSet rows({"ruangan", "bawah"}, {{QStringLiteral("Ruang Perawatan Intensif Jantung (ICCU) Lt. 2"), QStringLiteral("di bawah")}});
    const PageModel sheet = filled(kSheet, objects, rows);
    const QList<TextRun> lines = sheet.textsOf(0, "fldRuangan");
    ASSERT_GE(lines.size(), 2);
    QStringList texts;
    for (const TextRun &line : lines) {
        texts << line.text;
        EXPECT_EQ(line.font.size, 9);
        EXPECT_TRUE(painting::printsWhole(line));
    }
    EXPECT_EQ(texts.join(u' '), QStringLiteral("Ruang Perawatan Intensif Jantung (ICCU) Lt. 2"));
    const double bottom = lines.last().rect.bottom();
    EXPECT_GT(bottom, 10 + 5);
    EXPECT_GE(sheet.textsOf(0, "fldBawah").value(0).rect.top(), bottom + 1 - 1e-6);
    EXPECT_TRUE(layoutFaults(sheet.contents()).isEmpty());

    const PageModel slip = filled(kSlip, objects, rows);
    const QList<TextRun> inBox = slip.textsOf(0, "fldRuangan");
    ASSERT_EQ(inBox.size(), 1);
    EXPECT_EQ(inBox.first().rect, QRectF(4, 3, 30, 5));
    EXPECT_EQ(painting::shapeText(inBox.first(), true)->lines.size(), 2);
    EXPECT_LT(inBox.first().font.size, 9);
    EXPECT_GE(inBox.first().font.size, 6);
    EXPECT_TRUE(painting::printsWhole(inBox.first()));
    EXPECT_EQ(slip.textsOf(0, "fldBawah").value(0).rect.top(), 3 + 6);
    EXPECT_TRUE(layoutFaults(slip.contents()).isEmpty());
}

// Which paper grows is the engine's to tell, from the paper and the page: a sheet does, and so does a
// roll whose design repeats a page header or footer on its pages; a label sheet, a card, a wristband
// or a slip, paper of the document's own size without such a frame, does not.
TEST(TextFit, SheetsAndRollsGrowLabelsCardsWristbandsAndSlipsDoNot)
{
    const auto design = [](const char *page, const char *sections) {
        return parseDesign(QStringLiteral(R"({"name": "kertas", "page": %1, "sections": [%2]})")
                               .arg(QLatin1String(page), QLatin1String(sections))
                               .toUtf8(),
                           QStringLiteral("kertas.json"));
    };
    const char *detail = R"({"name": "S1", "kind": "detail", "height": 5})";
    const char *withFooter = R"({"name": "S1", "kind": "detail", "height": 5},
        {"name": "S2", "kind": "pageFooter", "height": 3, "objects": [{"name": "T", "type": "text", "x": 0, "y": 0, "width": 9, "height": 3, "text": "1"}]})";
    const char *emptyFooter = R"({"name": "S1", "kind": "detail", "height": 5}, {"name": "S2", "kind": "pageFooter", "height": 0})";
    const struct {
        const char *name;
        const char *page;
        const char *sections;
        bool grows;
    } cases[] = {
        {"an A4 sheet", R"({"paper": "A4"})", detail, true},
        {"an F4 sheet across", R"({"paper": "F4", "orientation": "landscape"})", detail, true},
        {"a sheet given by its size", R"({"width": 148, "height": 210})", detail, true},
        {"a roll of receipts with a page footer", R"({"width": 80, "height": 200})", withFooter, true},
        {"a slip", R"({"width": 80, "height": 118})", detail, false},
        {"a card", R"({"width": 54, "height": 85.6, "orientation": "landscape"})", detail, false},
        {"a wristband", R"({"width": 25.4, "height": 279.4, "orientation": "landscape"})", detail, false},
        {"a label with an empty page footer", R"({"width": 70, "height": 40})", emptyFooter, false},
        {"a sheet of labels", R"({"paper": "A4", "labels": {"across": 3, "down": 8, "width": 64, "height": 34}})", withFooter, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fill::paperGrows(*design(c.page, c.sections)), c.grows);
    }
}

// A grown line is as tall as the fonts it is really drawn in: a name in a script the design's font
// lacks, drawn in a taller face, gets the room of that face, and no letter of it is cut at its
// line's foot.
TEST(TextFit, AGrownLineIsAsTallAsTheFontsItIsDrawnIn)
{
    const QString name = QStringLiteral("देवनागरी नाम श्रीमती लक्ष्मी देवी कुमारी शर्मा वर्मा");
    FontSpec arial;
    arial.size = 9;
    QTextLayout layout(name, painting::fontFor(arial));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    const double taller = line.height() - QFontMetricsF(painting::fontFor(arial)).height();
    if (taller < 10)
        GTEST_SKIP() << "no installed face draws the script taller than the design's font";
    const PageModel pages = filled(kSheet,
                                   QStringLiteral(R"({"name": "fldNama", "type": "field", "x": 0, "y": 0, "width": 40, "height": 4,
                                                      "source": "{ado.nama}", "font": {"size": 9}})"),
                                   RowSet({"nama"}, {{name}}));
    const QList<TextRun> lines = pages.textsOf(0, "fldNama");
    ASSERT_GE(lines.size(), 2);
    const double designLine = QFontMetricsF(painting::fontFor(arial)).lineSpacing() / painting::kUnitsPerMm;
    for (const TextRun &l : lines) {
        EXPECT_GT(l.rect.height(), designLine + 0.05);
        EXPECT_TRUE(painting::printsWhole(l)) << l.text.toStdString();
    }
    EXPECT_TRUE(layoutFaults(pages.contents()).isEmpty());
}

// A grown text's lines are each drawn on their own, so each is measured as it is drawn: characters no
// installed font has as the boxes they print as, a tab as a blank, a line of several scripts as wide as
// it comes out alone (the shaper can take a run of one script in with the text around it narrower), a
// face whose line has no gap (Courier New's) a rounding taller than its pitch. Every line stands
// inside its box, every word of the value on one of them, with a return in the value and without.
TEST(TextFit, AGrownLineIsMeasuredAsItIsDrawnAlone)
{
    const struct {
        const char *name;
        const char *font;
        double width;
        const char *value;
    } cases[] = {
        {"ideographs no font has beside Devanagari, in a narrow column", R"({"size": 8})", 30,
         "昏倄' EGXyxaXlc' 兕畃闎岅嗍茠户鷍墝嫴 बशॆधैभो/ 47307533 wDql- MCTgXVXgVT"},
        {"ideographs no font has in a line of Devanagari and Latin marks", R"({"size": 8.5})", 129.5,
         "खञ्पहऴफ& kJIIB; ळेकलठै 镃灼緩沤煳聂祛鎩東瓃 z̅b̄FVËḠṽU̅ÂW̅; rj oYG& KjCZHDOR YZOE' WWRt YM"},
        {"Arabic, Latin and ideographs a hair wider than the box alone, the last ideograph's ink past its advance",
         R"({"size": 8})", 71, "IbxnX 9,\r\nـرضافة/ gmxxcT( ibAVslGuOw' دععظ: جىل شةؾعتضج 玔諣鄼 811352. i sTJyOpQ E- 28&"},
        {"an address with a tab", R"({"size": 9})", 90,
         "K Perumahan Griya Bumi Antapani Asri Cluster Flamboyan\tBlok F-7 No. 21, RT 003 RW 018, Kelurahan Antapani Kidul"},
        {"Courier New with marks over its capitals", R"({"family": "Courier New", "size": 9})", 190,
         "檋仠槕嗌壚 5537188592 tKy̆l̀ȧH́c̅Ag̀w̄ A hHvoblwnq"},
    };
    const auto words = [](QString text) {
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        return text;
    };
    for (const auto &c : cases) {
        for (const char *after : {"", "\r\nakhir catatan"}) {
            const QString value = QString::fromUtf8(c.value) + QString::fromUtf8(after);
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(after);
            const PageModel pages = filled(kSheet,
                                           QStringLiteral(R"({"name": "fldCatatan", "type": "field", "x": 10, "y": 0, "width": %1, "height": 4,
                                                              "source": "{ado.catatan}", "wordWrap": true, "font": %2})")
                                               .arg(c.width)
                                               .arg(QLatin1String(c.font)),
                                           RowSet({"catatan"}, {{value}}));
            const QList<TextRun> lines = pages.textsOf(0, "fldCatatan");
            ASSERT_GE(lines.size(), 1);
            QString printed;
            for (const TextRun &line : lines) {
                EXPECT_TRUE(painting::printsWithin(line)) << line.text.toStdString();
                EXPECT_EQ(line.rect.width(), c.width);
                printed += line.text;
            }
            EXPECT_EQ(words(printed), words(value));
            const QStringList faults = described(layoutFaults(pages.contents()));
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        }
    }
}

// Lines that reach a hair past their box are drawn clipped at it, which cuts a letter whose ink stands
// out past its line: the tail of an Arabic letter that starts a line, left of the box. Such a text is
// told by its ink, and one the clip would cut is fitted as any other its box does not hold.
TEST(TextFit, LinesAHairPastTheirBoxAreToldByTheirInk)
{
    const QString value = QStringLiteral("isddewL\tK̀rNjpìB̂x̀J SDKgwgPTzP( مطر CxhrḠ; bwwARtycZl لابصد\nkWxASD");
    const auto asDesigned = painting::shapeText(textIn(value, QRectF(0, 0, 45.5, 9.8), 8, true), true);
    ASSERT_GT(asDesigned->linesHeight, asDesigned->size.height()) << "the case wants lines a hair taller than the box";
    ASSERT_LE(asDesigned->linesHeight, asDesigned->size.height() + 1) << "the case wants lines a hair taller than the box";

    const PageModel slip = filled(kSlip,
                                  QStringLiteral(R"({"name": "fldAlamat", "type": "field", "x": 26.5, "y": 26.5, "width": 45.5,
                                                     "height": 9.8, "source": "{ado.alamat}", "wordWrap": true})"),
                                  RowSet({"alamat"}, {{value}}), 40);
    const QList<TextRun> texts = slip.textsOf(0, "fldAlamat");
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.first().leftOut, 0);
    EXPECT_TRUE(painting::printsWhole(texts.first()));
    const QStringList faults = described(layoutFaults(slip.contents()));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A letter's ink can stand past its advance: the vowel sign under the letter that ends a Devanagari
// word reaches half a millimetre past the word. Beside the next field, that ink stays in its own box:
// a line set right is drawn that far to the left, a line that fills its box puts its last word on the
// next line. No letter stands over the neighbour, every word prints whole.
TEST(TextFit, ALettersInkThatStandsPastItsAdvanceStaysInItsBox)
{
    const QString word = QStringLiteral("जञणलशपू");
    const TextRun alone = textIn(word, QRectF(0, 0, 100, 5), 9);
    painting::Ink ink;
    ASSERT_TRUE(painting::inkOf(alone, &ink));
    const auto shape = painting::shapeText(alone, true);
    ASSERT_GT(ink.whole.right() - ink.box.left() - shape->linesWidth, 2 * painting::kInkTolerance)
        << "the case wants a word whose ink stands past its advance";
    const auto advanceOf = [](const QString &text) {
        return painting::shapeText(textIn(text, QRectF(0, 0, 190, 5), 9), true)->linesWidth / painting::kUnitsPerMm;
    };
    const QString filling = QStringLiteral("नमस्ते ") + word;
    const struct {
        const char *name;
        const char *align;
        double width;
        QString value;
    } cases[] = {
        {"set right", "right", 49.2, word},
        {"a line that fills its box", "left", advanceOf(filling) + 0.2, filling + QStringLiteral(" अब")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PageModel pages = filled(kSheet,
                                       QStringLiteral(R"({"name": "fldKota", "type": "field", "x": 20, "y": 0, "width": %1, "height": 4.5,
                                                          "source": "{ado.kota}", "align": "%2", "wordWrap": true, "font": {"size": 9}},
                                                         {"name": "fldTanggal", "type": "field", "x": %3, "y": 0, "width": 40, "height": 4.5,
                                                          "source": "{ado.tanggal}", "font": {"size": 9}})")
                                           .arg(c.width)
                                           .arg(QLatin1String(c.align))
                                           .arg(20 + c.width),
                                       RowSet({"kota", "tanggal"}, {{c.value, QStringLiteral(", Kepala Instalasi")}}));
        QStringList words;
        for (const TextRun &line : pages.textsOf(0, "fldKota")) {
            EXPECT_TRUE(painting::printsWhole(line)) << line.text.toStdString();
            ASSERT_TRUE(painting::inkOf(line, &ink));
            EXPECT_LE(ink.whole.right(), ink.box.right() + painting::kInkTolerance) << line.text.toStdString();
            words << line.text.split(u' ', Qt::SkipEmptyParts);
        }
        EXPECT_EQ(words, c.value.split(u' '));
        const QStringList faults = described(layoutFaults(pages.contents()));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}
