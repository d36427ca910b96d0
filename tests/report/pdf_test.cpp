#include "support.h"
#include "outputsupport.h"
#include "cupsqueue.h"
#include "pdfgeometry.h"

#include "platform/printer.h"
#include "platform/report/layoutcheck.h"
#include "platform/report/pagemodel_p.h"
#include "platform/report/pdfpages.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tallyhost;
using namespace tallyhost::report;
using tallyhost::test::billRows;
using tallyhost::test::decode;
using tallyhost::test::fixtureReport;

namespace {

QByteArray pdfOf(const PageModel &pages)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    QString error;
    if (!pages.writePdf(file, &error)) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

// How much a rasterised PDF page and the painted page differ: the share of inked pixels with no
// inked pixel near them (a pixel away) in the other image. Rasterisers place and smooth the edges of
// glyphs a little differently (the painter puts baselines on whole pixels); a glyph out of place, a
// line broken elsewhere or a missing picture leaves ink with nothing beside it.
double differingShare(const QImage &a, const QImage &b)
{
    // poppler rounds the page's pixel size up, the painter to the nearest: a pixel's row or column
    // more at most.
    if (qAbs(a.width() - b.width()) > 1 || qAbs(a.height() - b.height()) > 1)
        return 1;
    const QRect common(0, 0, qMin(a.width(), b.width()), qMin(a.height(), b.height()));
    const QImage ga = a.copy(common).convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.copy(common).convertToFormat(QImage::Format_Grayscale8);
    auto unmatched = [&](const QImage &from, const QImage &to, qint64 *inked) {
        qint64 alone = 0;
        for (int y = 0; y < from.height(); ++y) {
            for (int x = 0; x < from.width(); ++x) {
                if (from.constScanLine(y)[x] >= 128)
                    continue;
                ++*inked;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        near = nx >= 0 && ny >= 0 && nx < to.width() && ny < to.height() && to.constScanLine(ny)[nx] < 192;
                    }
                alone += !near;
            }
        }
        return alone;
    };
    qint64 inked = 0;
    const qint64 alone = unmatched(ga, gb, &inked) + unmatched(gb, ga, &inked);
    return inked ? double(alone) / double(inked) : 0;
}

const char *const kTexts = R"({
  "name": "teks", "page": {"width": 120, "height": 80, "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
  "sections": [{"name": "Section1", "kind": "reportHeader", "height": 80, "objects": [
    {"name": "Wrapped", "type": "text", "x": 5, "y": 5, "width": 40, "height": 30, "wordWrap": true,
     "text": "Pasien dirawat di ruang isolasi selama empat belas hari dengan pengawasan ketat"},
    {"name": "Cyrillic", "type": "text", "x": 55, "y": 5, "width": 60, "height": 6, "text": "Здравствуйте мир"},
    {"name": "Greek", "type": "text", "x": 55, "y": 12, "width": 60, "height": 12, "wordWrap": true, "align": "right",
     "text": "Καλημέρα κόσμε και πάλι καλημέρα"},
    {"name": "Euro", "type": "text", "x": 55, "y": 26, "width": 60, "height": 6, "align": "center", "text": "Biaya € 1.500 — lunas"},
    {"name": "Lines", "type": "text", "x": 5, "y": 40, "width": 50, "height": 14, "text": "Baris pertama\nBaris kedua"},
    {"name": "Bold", "type": "text", "x": 5, "y": 58, "width": 50, "height": 6, "text": "TEBAL MIRING", "font": {"bold": true, "italic": true}},
    {"name": "Under", "type": "text", "x": 60, "y": 58, "width": 50, "height": 6, "text": "Garis bawah", "font": {"underline": true}},
    {"name": "Wide", "type": "text", "x": 5, "y": 68, "width": 20, "height": 6, "text": "TERPOTONG DI TEPI KOTAK"}
  ]}]})";

} // namespace

TEST(Pdf, PagesReadBackAsTheirTextsInTheLayoutsSize)
{
    auto report = fixtureReport("bill");
    report->setRows(billRows(120));
    const QByteArray pdf = pdfOf(report->pages());
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    const QStringList pages = test::pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 3);
    // Every text of a page on that page.
    for (int i = 0; i < pages.size(); ++i) {
        const QString read = pages[i].simplified();
        for (const QString &t : report->pages().pageTexts(i))
            EXPECT_TRUE(read.contains(t.simplified())) << "page " << i + 1 << ": " << t.toStdString();
    }
    EXPECT_TRUE(pages[0].contains("TAGIHAN PASIEN")) << pages[0].left(400).toStdString();
    EXPECT_FALSE(pages[0].contains("Halaman 3 dari 3"));
    EXPECT_TRUE(pages[2].contains("Halaman 3 dari 3"));
    for (const QSizeF &size : test::pdfPageSizesMillimetres(pdf)) {
        EXPECT_NEAR(size.width(), 210, 0.05);
        EXPECT_NEAR(size.height(), 297, 0.05);
    }
    // The same pages give the same bytes.
    EXPECT_EQ(pdfOf(report->pages()), pdf);

    Report small(parseDesign(kTexts, QStringLiteral("teks.json")));
    const QList<QSizeF> sizes = test::pdfPageSizesMillimetres(pdfOf(small.pages()));
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_NEAR(sizes[0].width(), 120, 0.05);
    EXPECT_NEAR(sizes[0].height(), 80, 0.05);
}

TEST(Pdf, WrappedAndNonLatinTextsReadBack)
{
    Report report(parseDesign(kTexts, QStringLiteral("teks.json")));
    const QString text = test::pdfText(pdfOf(report.pages())).simplified();
    for (const char *words : {"Pasien dirawat", "pengawasan ketat", "Здравствуйте мир", "Καλημέρα", "€ 1.500 — lunas",
                              "Baris pertama", "Baris kedua", "TEBAL MIRING", "Garis bawah"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words << " in: " << text.toStdString();
    // The wrapped text stands on several lines, as the painter breaks it.
    const QStringList lines = test::pdfText(pdfOf(report.pages())).split(QLatin1Char('\n'));
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const QString &l) {
        return l.contains("Pasien") && l.contains("ketat");
    }));
}

TEST(Pdf, LooksLikeThePaintedPages)
{
    // Fonts, places, line breaks, clipping, pictures and barcodes: the PDF as poppler draws it and the
    // page as the painter draws it agree but for the smoothing of edges.
    auto bill = fixtureReport("bill");
    bill->setRows(billRows(20));
    Report texts(parseDesign(kTexts, QStringLiteral("teks.json")));
    QList<std::pair<QString, PageModel>> cases{{"bill", bill->pages()}, {"texts", texts.pages()}};
    for (const char *name : {"barcodes", "letter", "grow", "together", "emrEngineTest"})
        cases.append({name, fixtureReport(name)->pages()});
    for (const auto &[name, pages] : cases) {
        const int dpi = 150;
        const QImage pdf = test::pdfPageImage(pdfOf(pages), 0, dpi);
        ASSERT_FALSE(pdf.isNull()) << name.toStdString();
        const QImage painted = pages.renderPage(0, dpi);
        EXPECT_LT(differingShare(pdf, painted), 0.01) << name.toStdString();
        // A millimetre out of place is far from alike.
        QImage shifted(painted.size(), painted.format());
        shifted.fill(Qt::white);
        QPainter(&shifted).drawImage(QPointF(dpi / 25.4, 0), painted);
        EXPECT_GT(differingShare(pdf, shifted), 0.05) << name.toStdString();
    }
}

TEST(Pdf, PicturesAndBarcodesAppear)
{
    auto report = fixtureReport("barcodes");
    Page page = report->pages().page(0);
    // A picture twice as wide as high in a square: kept in proportion, centred; its transparent half
    // shows the page under it.
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(QColor(200, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            picture.setPixelColor(x, y, Qt::transparent);
    page.items << PictureItem{QRectF(50, 55, 30, 30), picture, true, QStringLiteral("Foto")};
    const PageModel pages(report->pages().layout(), {page});
    const int dpi = 300;
    const QImage image = test::pdfPageImage(pdfOf(pages), 0, dpi);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(decode(image, QRectF(10, 10, 70, 12), dpi, ZXing::BarcodeFormat::Code39), "A12345");
    EXPECT_EQ(decode(image, QRectF(10, 35, 70, 12), dpi, ZXing::BarcodeFormat::Code128), "RS-2026-0001");
    EXPECT_EQ(decode(image, QRectF(10, 60, 30, 30), dpi, ZXing::BarcodeFormat::QRCode), "https://rs.example/pasien?id=7");
    const double k = dpi / 25.4;
    auto at = [&](double x, double y) { return image.pixelColor(int(x * k), int(y * k)); };
    // The picture stands 7.5 mm below the square's top (15 mm high in 30).
    EXPECT_EQ(at(57, 70), QColor(200, 0, 0));
    EXPECT_EQ(at(72, 70), QColor(Qt::white)); // the transparent half
    EXPECT_EQ(at(57, 58), QColor(Qt::white)); // above the picture, inside its square
}

TEST(Pdf, FontsEmbedAsSubsets)
{
    auto report = fixtureReport("bill");
    report->setRows(billRows(5));
    const QByteArray pdf = pdfOf(report->pages());
    QByteArray fonts;
    QTemporaryDir dir;
    QFile file(dir.filePath("bill.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    ASSERT_TRUE(test::runTool("pdffonts", {file.fileName()}, &fonts)) << fonts.toStdString();
    const QStringList rows = QString::fromUtf8(fonts).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(rows.isEmpty()) << fonts.toStdString();
    for (const QString &row : rows) {
        // name, type, encoding, then embedded, subset, ToUnicode
        EXPECT_TRUE(row.contains(QRegularExpression("^[A-Z]{6}\\+\\S+\\s+CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes")))
            << row.toStdString();
    }
    // The whole font's outlines alone are several times the file.
    const QRawFont raw = painting::rawFontFor(FontSpec{});
    ASSERT_TRUE(raw.isValid());
    EXPECT_LT(pdf.size() * 4, raw.fontTable("glyf").size()) << pdf.size();
}

TEST(Pdf, AFontWithoutTrueTypeOutlinesStillWrites)
{
    // Such a document goes through Qt's PDF engine; it reads back the same.
    QString family;
    for (const QString &f : QFontDatabase::families()) {
        FontSpec spec;
        spec.family = f;
        const QRawFont raw = painting::rawFontFor(spec);
        if (raw.isValid() && raw.familyName() == f && raw.fontTable("glyf").isEmpty() && !raw.fontTable("CFF ").isEmpty()) {
            family = f;
            break;
        }
    }
    if (family.isEmpty())
        GTEST_SKIP() << "no font with CFF outlines installed";
    Report report(parseDesign(QStringLiteral(R"({
      "name": "cff", "page": {"width": 100, "height": 30, "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
      "sections": [{"name": "Section1", "kind": "reportHeader", "height": 20, "objects": [
        {"name": "Text1", "type": "text", "x": 5, "y": 5, "width": 90, "height": 8, "text": "Surat Keterangan",
         "font": {"family": "%1"}}]}]})").arg(family).toUtf8(), QStringLiteral("cff.json")));
    EXPECT_TRUE(test::pdfText(pdfOf(report.pages())).contains("Surat Keterangan")) << family.toStdString();
}

TEST(Pdf, AnUnwritablePathFailsAndLeavesNothing)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath("biasa.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    auto report = fixtureReport("bill");
    report->setRows(billRows(3));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &path : {QStringLiteral("/nonexistent-folder/x.pdf"), dir.filePath("biasa.txt/x.pdf"), dir.filePath("folder")}) {
        QString error;
        EXPECT_FALSE(report->pages().writePdf(path, &error)) << path.toStdString();
        EXPECT_TRUE(error.startsWith(path + ": ")) << error.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        EXPECT_TRUE(QDir(dir.filePath("folder")).isEmpty());
    }
}

TEST(Pdf, ADocumentWithoutPagesWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kosong.pdf");
    QString error;
    EXPECT_FALSE(PageModel().writePdf(path, &error));
    EXPECT_EQ(error, path + ": the document has no pages");
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Pdf, TextsLaidOutAsDrawTextDrawsThem)
{
    // Every text that is not one plain line: the glyph runs the writer takes draw what drawText draws.
    Report report(parseDesign(kTexts, QStringLiteral("teks.json")));
    const QList<Page> pages = report.pages().pages();
    int compared = 0;
    for (const PageItem &item : pages.at(0).items) {
        const auto *t = std::get_if<TextRun>(&item);
        painting::SimpleLine line;
        if (!t || painting::layoutSimpleLine(*t, &line))
            continue;
        const QSize size(1200, 800);
        QImage byPainter(size, QImage::Format_RGB32), byLayout(size, QImage::Format_RGB32);
        byPainter.fill(Qt::white);
        byLayout.fill(Qt::white);
        {
            QPainter p(&byPainter);
            p.scale(0.1, 0.1);
            painting::paintItem(p, item);
        }
        {
            QPainter p(&byLayout);
            p.scale(0.1, 0.1);
            const painting::TextLayout layout = painting::layoutText(*t);
            if (layout.clip)
                p.setClipRect(layout.rect);
            p.setPen(t->color);
            for (const QGlyphRun &run : layout.runs)
                p.drawGlyphRun(QPointF(), run);
        }
        EXPECT_LT(differingShare(byPainter, byLayout), 0.01) << t->objectName.toStdString();
        ++compared;
    }
    EXPECT_GE(compared, 4);
}

// A grown text is measured line by line as laid out, kerned; each line is printed whole inside its
// box, though its letters one by one (the plain advances, unkerned) would run past the box's edge:
// an amount in words as a receipt spells it, bold and italic, loses no letter at the end of a line.
TEST(Pdf, EveryLineOfAGrownTextPrintsWholeInsideItsBox)
{
    Report report(parseDesign(R"json({"name": "terbilang", "page": {"paper": "A4"}, "font": {"family": "Arial", "size": 9},
      "sections": [{"name": "Section1", "kind": "detail", "height": 8, "objects": [
        {"name": "RcV2", "type": "field", "x": 43, "y": 0, "width": 147, "height": 7, "source": "framed(terbilangrupiah({ado.n}))",
         "font": {"size": 10, "bold": true, "italic": true}, "wordWrap": true}]}]})json",
                              QStringLiteral("terbilang.json")));
    QList<QVariantList> amounts;
    for (qint64 k = 1; k <= 120; ++k)
        amounts.append(QVariantList{double((k * 7919 * 104729 * 1299709LL) % 1000000000000LL)});
    report.setRows(RowSet({"n"}, amounts));
    const PageModel pages = report.pages();
    EXPECT_THAT(layoutFaults(pages.contents()), ::testing::IsEmpty());
    const QList<test::PdfWord> words = test::pdfWords(pdfOf(pages));
    int lines = 0;
    for (int page = 0; page < pages.pageCount(); ++page)
        for (const TextRun &line : pages.textsOf(page, "RcV2")) {
            ++lines;
            EXPECT_EQ(test::pdfTextInside(words, page, line.rect), line.text.simplified()) << "page " << page + 1;
        }
    EXPECT_GT(lines, 120);
}

// The fill lays each text that is no plain line out once and the PDF writer places that layout where
// the text's box stands: the very bytes it writes when it lays every text out again itself. Texts of
// the same words, font and box share one layout.
TEST(Pdf, TheFillsOwnTextLayoutsWriteWhatLayingThemOutAgainWould)
{
    Report texts(parseDesign(kTexts, QStringLiteral("teks.json")));
    // Wrapped notes that grow or fit, wrapped rooms, a plain price, over three pages.
    Report rows(parseDesign(R"({"name": "baris", "font": {"family": "Arial", "size": 9},
      "page": {"width": 100, "height": 80, "margins": {"left": 5, "top": 5, "right": 5, "bottom": 5}},
      "sections": [{"name": "Section1", "kind": "detail", "height": 9, "objects": [
        {"name": "Note", "type": "field", "x": 0, "y": 0, "width": 30, "height": 4, "source": "{ado.catatan}",
         "wordWrap": true, "wordWrap": true},
        {"name": "Room", "type": "field", "x": 32, "y": 0, "width": 25, "height": 8, "source": "{ado.ruang}", "wordWrap": true,
         "align": "center"},
        {"name": "Price", "type": "field", "x": 60, "y": 0, "width": 30, "height": 4, "source": "{ado.harga}", "align": "right"}]}]})",
                            QStringLiteral("baris.json")));
    QList<QVariantList> values;
    for (int i = 0; i < 30; ++i)
        values.append({i % 3 ? QStringLiteral("Kontrol ulang") : QStringLiteral("Luka bersih, jahitan dilepas hari ketujuh; kontrol bila demam"),
                       i % 2 ? QStringLiteral("Ruang Melati lantai dua") : QStringLiteral("IGD"), QStringLiteral("%1,500").arg(i)});
    rows.setRows(RowSet({"catatan", "ruang", "harga"}, values));
    for (Report *report : {&texts, &rows}) {
        SCOPED_TRACE(report->name().toStdString());
        const PageModel model = report->pages();
        QList<Page> pages = model.pages(), laidOutAgain = pages;
        QHash<QString, const painting::TextShape *> shapeOf; // by object, words and box
        int shared = 0;
        for (Page &page : laidOutAgain)
            for (PageItem &item : page.items)
                if (auto *t = std::get_if<TextRun>(&item)) {
                    painting::SimpleLine line;
                    if (painting::layoutSimpleLine(*t, &line))
                        continue;
                    ASSERT_TRUE(t->shape) << t->objectName.toStdString();
                    const QString key = QStringLiteral("%1|%2|%3x%4").arg(t->objectName, t->text).arg(t->rect.width()).arg(t->rect.height());
                    if (const painting::TextShape *earlier = shapeOf.value(key)) {
                        EXPECT_EQ(earlier, t->shape.get()) << key.toStdString();
                        ++shared;
                    }
                    shapeOf.insert(key, t->shape.get());
                    t->shape.reset();
                }
        QByteArray fromFill, fromWriter;
        ASSERT_TRUE(writeOwnPdf(Pages{model.layout(), pages}, &fromFill, QStringLiteral("teks")));
        ASSERT_TRUE(writeOwnPdf(Pages{model.layout(), laidOutAgain}, &fromWriter, QStringLiteral("teks")));
        EXPECT_EQ(fromFill.size(), fromWriter.size());
        EXPECT_TRUE(fromFill == fromWriter);
        if (report != &texts) {
            EXPECT_GT(shared, 0);
        }
    }
}

TEST(Pdf, TranslucentColoursBlendAsPainted)
{
    // A half-transparent fill over a line and over the bare page: the PDF blends as the painter does.
    Report report(parseDesign(R"({
      "name": "warna", "page": {"width": 60, "height": 30, "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
      "sections": [{"name": "Section1", "kind": "reportHeader", "height": 30, "objects": [
        {"name": "Garis", "type": "line", "x": 0, "y": 15, "x2": 60, "y2": 15, "lineWidth": 4, "color": "#0000ff"},
        {"name": "Kotak", "type": "box", "x": 10, "y": 5, "width": 40, "height": 20, "fill": "#80ff0000", "lineWidth": 0},
        {"name": "Penuh", "type": "box", "x": 52, "y": 5, "width": 6, "height": 6, "fill": "#00a000", "lineWidth": 0}]}]})",
                              QStringLiteral("warna.json")));
    const int dpi = 100;
    const QImage pdf = test::pdfPageImage(pdfOf(report.pages()), 0, dpi);
    const QImage painted = report.pages().renderPage(0, dpi);
    ASSERT_FALSE(pdf.isNull());
    const double k = dpi / 25.4;
    const struct {
        double x, y;
    } points[] = {{20, 8}, {20, 15}, {55, 8}, {5, 8}};
    for (const auto &p : points) {
        const QColor a = pdf.pixelColor(int(p.x * k), int(p.y * k)), b = painted.pixelColor(int(p.x * k), int(p.y * k));
        EXPECT_NEAR(a.red(), b.red(), 4) << p.x << "," << p.y;
        EXPECT_NEAR(a.green(), b.green(), 4) << p.x << "," << p.y;
        EXPECT_NEAR(a.blue(), b.blue(), 4) << p.x << "," << p.y;
    }
    // and the blend is a blend: neither the page's white nor the fill's full red
    const QColor mid = pdf.pixelColor(int(20 * k), int(8 * k));
    EXPECT_NEAR(mid.green(), 127, 6);
    EXPECT_EQ(mid.red(), 255);
}

// A report printed through CUPS goes as the document its own writer makes: one job, the chosen pages
// of each copy in order, the job's name as the document's title, texts that read back.
TEST(Pdf, APrintThroughCupsSendsTheReportsOwnPdfWithCopiesAndRange)
{
    QString reason;
    ASSERT_TRUE(test::TestCups::instance().available(&reason)) << reason.toStdString();
    test::CupsQueue queue;
    ASSERT_TRUE(queue.isReady(&reason)) << reason.toStdString();
    auto report = fixtureReport("bill");
    report->setRows(billRows(120));
    const PageModel pages = report->pages();
    ASSERT_EQ(pages.pageCount(), 3);

    printing::PrintRequest request;
    request.printerName = queue.name();
    request.copies = 2;
    request.fromPage = 2;
    request.toPage = 3;
    request.jobTitle = QStringLiteral("Tagihan 2612150001");
    QString error;
    ASSERT_TRUE(printing::systemPrinter().print(pages, request, &error)) << error.toStdString();
    const QByteArray pdf = queue.waitForJob(&reason);
    ASSERT_FALSE(pdf.isEmpty()) << reason.toStdString();
    EXPECT_EQ(test::pdfInfo(pdf, QStringLiteral("Producer")), QStringLiteral("Tallyhost"));
    EXPECT_EQ(test::pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Tagihan 2612150001"));
    const QStringList read = test::pdfPageTexts(pdf);
    ASSERT_EQ(read.size(), 4);
    for (int i = 0; i < read.size(); ++i) {
        const bool last = i % 2 == 1; // pages 2, 3, 2, 3
        EXPECT_EQ(read[i].contains("Halaman 3 dari 3"), last) << "page " << i + 1;
        EXPECT_EQ(read[i].contains("Halaman 2 dari 3"), !last) << "page " << i + 1;
    }
}

// A struck or underlined text that is laid out (wrapped) gets its bars where its words stand in the
// PDF the printer receives: along each of its lines, never from the page's edge nor through the text
// beside it. The options of a row are struck as a form strikes the ones chosen.
TEST(Pdf, TheBarsOfAWrappedTextLieOverItsOwnWords)
{
    QString reason;
    ASSERT_TRUE(test::TestCups::instance().available(&reason)) << reason.toStdString();
    test::CupsQueue queue;
    ASSERT_TRUE(queue.isReady(&reason)) << reason.toStdString();
    Report report(parseDesign(R"({"name": "opsi", "font": {"family": "Arial", "size": 8},
      "page": {"width": 150, "height": 60, "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
      "sections": [{"name": "Section1", "kind": "reportHeader", "height": 60, "objects": [
        {"name": "Left", "type": "text", "x": 5, "y": 5, "width": 60, "height": 9, "wordWrap": true,
         "text": "Golongan darah dan rhesus pasien sesuai dengan formulir permintaan"},
        {"name": "Right", "type": "text", "x": 80, "y": 5, "width": 60, "height": 9, "wordWrap": true, "strikeOut": true,
         "text": "Identitas pasien sesuai dengan label kantong darah yang diterima"},
        {"name": "Under", "type": "text", "x": 80, "y": 20, "width": 60, "height": 9, "wordWrap": true,
         "font": {"underline": true}, "text": "Nomor kantong darah sesuai dengan formulir permintaan bank darah"},
        {"name": "Centred", "type": "text", "x": 5, "y": 35, "width": 60, "height": 9, "wordWrap": true, "align": "center",
         "strikeOut": true, "text": "Jenis komponen darah sesuai dengan permintaan dokter penanggung jawab"},
        {"name": "Plain", "type": "text", "x": 80, "y": 35, "width": 60, "height": 5, "strikeOut": true, "text": "Tidak"}]}]})",
                              QStringLiteral("opsi.json")));
    const PageModel pages = report.pages();
    printing::PrintRequest request;
    request.printerName = queue.name();
    request.jobTitle = QStringLiteral("Opsi");
    QString error;
    ASSERT_TRUE(printing::systemPrinter().print(pages, request, &error)) << error.toStdString();
    const QByteArray pdf = queue.waitForJob(&reason);
    ASSERT_FALSE(pdf.isEmpty()) << reason.toStdString();

    const QList<test::PdfWord> words = test::pdfWords(pdf, 0);
    const QList<QRectF> bars = test::pdfFilledRects(pdf, 0);
    enum class Bar { None, Through, Under };
    const struct {
        const char *phrase;
        Bar bar;
        int lines;
    } cases[] = {
        {"Golongan darah dan rhesus pasien sesuai dengan formulir permintaan", Bar::None, 2},
        {"Identitas pasien sesuai dengan label kantong darah yang diterima", Bar::Through, 2},
        {"Nomor kantong darah sesuai dengan formulir permintaan bank darah", Bar::Under, 2},
        {"Jenis komponen darah sesuai dengan permintaan dokter penanggung jawab", Bar::Through, 2},
        {"Tidak", Bar::Through, 1},
    };
    // Half a millimetre: a bar runs the line's advance, a glyph's ink may stop a hair short of it.
    constexpr double tolerance = 72 / 25.4 / 2;
    qsizetype matched = 0;
    for (const auto &c : cases) {
        const QList<QRectF> lines = test::phraseLines(words, QLatin1String(c.phrase));
        ASSERT_EQ(lines.size(), c.lines) << c.phrase;
        for (const QRectF &line : lines) {
            const QList<QRectF> along = test::barsAlong(bars, line);
            if (c.bar == Bar::None) {
                EXPECT_TRUE(along.isEmpty()) << c.phrase << ": a bar over words that are not struck";
                continue;
            }
            ASSERT_EQ(along.size(), 1) << c.phrase;
            const QRectF bar = along.first();
            EXPECT_NEAR(bar.left(), line.left(), tolerance) << c.phrase;
            EXPECT_NEAR(bar.right(), line.right(), tolerance) << c.phrase;
            const double middle = line.top() + line.height() / 2;
            if (c.bar == Bar::Through)
                EXPECT_TRUE(bar.center().y() > line.top() + line.height() / 4 && bar.center().y() < middle + line.height() / 8)
                    << c.phrase << ": " << bar.center().y() << " in " << line.top() << " to " << line.bottom();
            else
                EXPECT_GT(bar.center().y(), middle) << c.phrase;
            ++matched;
        }
    }
    // Every bar the page fills is one of those.
    EXPECT_EQ(bars.size(), matched);
}

namespace {

// The words of a page in a script, on a line of it: the box they take together (empty when none).
QRectF scriptBox(const QList<test::PdfWord> &words, QChar::Script script, double top, double bottom)
{
    QRectF box;
    for (const test::PdfWord &w : words)
        if (w.box.center().y() > top && w.box.center().y() < bottom
            && std::any_of(w.text.begin(), w.text.end(), [&](QChar c) { return c.script() == script; }))
            box = box.united(w.box);
    return box;
}

// The dark pixels of an image within a box given in points.
int inkIn(const QImage &image, const QRectF &points, int dpi)
{
    const QRect r = QRectF(points.topLeft() * dpi / 72.0, points.bottomRight() * dpi / 72.0).toAlignedRect() & image.rect();
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

// A text as a reader takes it from a PDF: without the marks that set the direction of its runs.
QString withoutDirectionMarks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
    return text;
}

const QString kArabicName = QString::fromUtf8("عبد الرحمن بن عوف");

} // namespace

// A name in a script that an italic or bold face lacks, and every face the system falls back to for
// it (no oblique face here has Arabic), is drawn from a plainer face of its family, as the regular
// face draws it: in the PDF the printer receives, where it reads back as the name, and in the preview.
TEST(Pdf, AScriptAStyledFaceLacksIsDrawnFromAPlainerFace)
{
    Report report(parseDesign(R"({"name": "muka", "font": {"family": "Arial", "size": 9},
      "page": {"width": 150, "height": 70, "margins": {"left": 0, "top": 0, "right": 0, "bottom": 0}},
      "sections": [{"name": "Section1", "kind": "reportHeader", "height": 70, "objects": [
        {"name": "Regular", "type": "field", "x": 5, "y": 5, "width": 140, "height": 5, "source": "{ado.baris}"},
        {"name": "Italic", "type": "field", "x": 5, "y": 15, "width": 140, "height": 5, "source": "{ado.baris}",
         "font": {"italic": true}},
        {"name": "Bold", "type": "field", "x": 5, "y": 25, "width": 140, "height": 5, "source": "{ado.baris}",
         "font": {"bold": true}},
        {"name": "BoldItalic", "type": "field", "x": 5, "y": 35, "width": 140, "height": 5, "source": "{ado.baris}",
         "font": {"bold": true, "italic": true}},
        {"name": "Wrapped", "type": "field", "x": 5, "y": 45, "width": 140, "height": 10, "source": "{ado.baris}",
         "font": {"italic": true, "underline": true}, "wordWrap": true}]}]})",
                              QStringLiteral("muka.json")));
    const QString line = QStringLiteral("(lanjutan)   Siti Aisyah ") + kArabicName + QStringLiteral("   No. RM 12000101");
    report.setRows(RowSet({"baris"}, {{line}}));
    const PageModel pages = report.pages();
    const QByteArray pdf = pdfOf(pages);
    const int dpi = 150;
    const QImage printed = test::pdfPageImage(pdf, 0, dpi);
    const QImage preview = pages.renderPage(0, dpi);
    ASSERT_FALSE(printed.isNull());

    const QStringList read = withoutDirectionMarks(test::pdfPageTexts(pdf).value(0)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(read.filter(kArabicName).size(), 5) << read.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(read.filter(QStringLiteral("No. RM 12000101")).size(), 5);

    const QList<test::PdfWord> words = test::pdfWords(pdf, 0);
    constexpr double pointsPerMm = 72 / 25.4;
    const struct {
        const char *object;
        double top; // mm
    } faces[] = {{"Regular", 5}, {"Italic", 15}, {"Bold", 25}, {"BoldItalic", 35}, {"Wrapped", 45}};
    const QRectF regular = scriptBox(words, QChar::Script_Arabic, 5 * pointsPerMm, 10 * pointsPerMm);
    ASSERT_FALSE(regular.isEmpty());
    const int regularInk = inkIn(printed, regular, dpi);
    ASSERT_GT(regularInk, 100);
    for (const auto &face : faces) {
        const QRectF box = scriptBox(words, QChar::Script_Arabic, face.top * pointsPerMm, (face.top + 5) * pointsPerMm);
        ASSERT_FALSE(box.isEmpty()) << face.object;
        EXPECT_NEAR(box.width(), regular.width(), regular.width() / 4) << face.object;
        EXPECT_GT(inkIn(printed, box, dpi), regularInk / 2) << face.object << ": printed";
        EXPECT_GT(inkIn(preview, box, dpi), regularInk / 2) << face.object << ": previewed";
    }
}

// The real case: the summary list's "(lanjutan)" line of the second page, in italic, names the patient
// page one names, Arabic name and all.
TEST(Pdf, TheContinuedLineOfTheSecondPagePrintsAnArabicName)
{
    Report report(loadDesignFile(qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/reports/Cr_cetakSummaryList.json")));
    const QStringList columns{"nocm", "namapasien", "namaayah", "namakeluarga", "tempatlahir", "jeniskelamin", "noidentitas",
                              "agama", "pekerjaan", "kebangsaan", "statusperkawinan", "mobilephone1", "kotakabupaten",
                              "kecamatan", "namadesakelurahan", "alamatlengkap"};
    QVariantList row{"12000101", kArabicName, "Ahmad", "-", "Bekasi", "Laki-laki", "3275010101850001", "Islam", "Guru",
                     "Indonesia", "Kawin", "081234567890", "Bekasi", "Bekasi Timur", "Margahayu", "Jl. Merdeka 17"};
    report.setRows(RowSet(columns, {row, row}));
    for (const char *name : {"ProfileNamaLengkap", "ProfileAlamat", "ProfileKodePos", "ProfileTelp", "ProfileFax", "ProfileEmail",
                             "ProfileWebsite", "BuildTag"})
        report.setParameterValue(QLatin1String(name), "-");
    report.setParameterValue("TglLahir", "01-01-1985");
    report.setParameterValue("Umur", "41 Tahun");
    const PageModel pages = report.pages();
    ASSERT_GE(pages.pageCount(), 2);
    ASSERT_FALSE(pages.textsOf(1, "fldLanjutan").isEmpty());
    const QByteArray pdf = pdfOf(pages);
    const QStringList second = withoutDirectionMarks(test::pdfPageTexts(pdf).value(1)).split(QLatin1Char('\n'));
    const QStringList continuedLine = second.filter(QStringLiteral("(lanjutan)"));
    ASSERT_EQ(continuedLine.size(), 1) << second.join(QLatin1Char('\n')).left(300).toStdString();
    EXPECT_TRUE(continuedLine.first().contains(kArabicName)) << continuedLine.first().toStdString();
    EXPECT_TRUE(continuedLine.first().contains(QStringLiteral("No. RM 12000101"))) << continuedLine.first().toStdString();
    // Drawn: the name's ink on the second page's line, beside the same name on the first page.
    const TextRun continued = pages.textsOf(1, "fldLanjutan").first();
    constexpr double pointsPerMm = 72 / 25.4;
    const QRectF box = scriptBox(test::pdfWords(pdf, 1), QChar::Script_Arabic, continued.rect.top() * pointsPerMm,
                                 continued.rect.bottom() * pointsPerMm);
    ASSERT_FALSE(box.isEmpty());
    const int dpi = 150;
    EXPECT_GT(inkIn(test::pdfPageImage(pdf, 1, dpi), box, dpi), box.width() * box.height() * dpi * dpi / 72 / 72 / 20);
    EXPECT_GT(inkIn(pages.renderPage(1, dpi), box, dpi), box.width() * box.height() * dpi * dpi / 72 / 72 / 20);
}
