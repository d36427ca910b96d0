/*
 * Lays rows out as a table grouped by room, in millimetres, and paints the resulting pages into a
 * PDF with QPainter or cairo. Each painter runs the same layout twice: once with a callback that
 * draws nothing, to learn the page total, then with one that draws each page as it is handed over.
 * The layout knows nothing of the drawing library, so page breaks are the same for both, and each
 * painter scales the millimetres to its own units.
 */
#include "plainlist.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#ifdef BENCH_HAVE_CAIRO
#include <cairo-pdf.h>
#include <cairo.h>
#endif

#include <cstdio>
#include <cstring>

namespace tallyhost::bench {

namespace {

// Formats with two decimals and a comma between groups of three digits. The sign is taken off
// first so that it does not count as a digit: -123456 becomes "-123,456.00", not "-,123,456.00".
std::string amount(double value)
{
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", value);
    std::string whole(digits, std::strchr(digits, '.') - digits);
    std::string out;
    const bool negative = !whole.empty() && whole[0] == '-';
    if (negative)
        whole.erase(0, 1);
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: for 1234567 that
        // is before the 2 and the 5, giving 1,234,567.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += ',';
        out += whole[i];
    }
    return (negative ? "-" : "") + out + std::strchr(digits, '.');
}

std::string utf8(const QString &text) { return text.toStdString(); }

// The first of the two passes: the footers print the page total.
int countPages(const std::vector<ListRow> &rows)
{
    // Passing 0 as the total does no harm: it reaches only the footer's text, never a position, so
    // both passes break the pages alike.
    return layOutList(rows, 0, [](const PlainPage &) {});
}

} // namespace

// `y` is the cursor down the page, moved on after each block. The page handed to `deliver` is one
// buffer, cleared and refilled for the next, so a callback has to use it before returning. With no
// rows there is still one page, with the headings and a total of 0.00.
int layOutList(const std::vector<ListRow> &rows, int pageCount, const std::function<void(const PlainPage &)> &deliver)
{
    // This comes to 281 mm, which is also where endPage() puts the footer.
    const double bottom = kPaperHeight - kMargin - 6; // above the page footer
    PlainPage page;
    int pageNumber = 0;
    double y = 0;
    const auto startPage = [&] {
        page.texts.clear();
        page.rules.clear();
        ++pageNumber;
        y = kMargin;
        if (pageNumber == 1) {
            page.texts.push_back({kMargin, y, 190, "DAFTAR KUNJUNGAN PASIEN", true, false, 12});
            y += 12;
        }
        static const char *const heads[] = {"No", "No. RM", "Nama Pasien", "Tanggal", "Dokter", "Biaya"};
        // Each offset is the sum of the widths before it, and the widths add up to the 190 mm
        // between the margins. The rows below repeat these numbers, so the two have to change
        // together.
        static const double xs[] = {0, 12, 37, 97, 125, 160}, ws[] = {12, 25, 60, 28, 35, 30};
        for (int i = 0; i < 6; ++i)
            page.texts.push_back({kMargin + xs[i], y, ws[i], heads[i], true, i == 5});
        page.rules.push_back(y + 6);
        y += 7;
    };
    const auto endPage = [&] {
        page.texts.push_back({kMargin, kPaperHeight - kMargin - 6, 190,
                              "Halaman " + std::to_string(pageNumber) + " dari " + std::to_string(pageCount), false, true});
        deliver(page);
    };
    // Has to be called before a block's texts are placed, as a page break moves `y` back to the
    // top. A block ending exactly at `bottom` still fits.
    const auto room = [&](double height) {
        if (y + height > bottom) {
            endPage();
            startPage();
        }
    };
    startPage();
    double total = 0, groupTotal = 0;
    int groupCount = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ListRow &r = rows[i];
        // Only neighbouring rows are compared, so the rows should come sorted by room: one that
        // returns later gets a second heading and subtotal. Testing i == 0 first keeps rows[i - 1]
        // within the vector.
        if (i == 0 || r.room != rows[i - 1].room) {
            room(6);
            page.texts.push_back({kMargin, y, 190, "Ruangan: " + utf8(r.room), true});
            y += 6;
            groupTotal = 0;
            groupCount = 0;
        }
        room(6.2);
        page.texts.push_back({kMargin, y, 12, std::to_string(i + 1)});
        page.texts.push_back({kMargin + 12, y, 25, utf8(r.recordNumber)});
        page.texts.push_back({kMargin + 37, y, 60, utf8(r.patient)});
        page.texts.push_back({kMargin + 97, y, 28, utf8(r.registered.date().toString(QStringLiteral("dd MMM yyyy")))});
        page.texts.push_back({kMargin + 125, y, 35, r.doctor.isEmpty() ? std::string("-") : utf8(r.doctor)});
        page.texts.push_back({kMargin + 160, y, 30, amount(r.fee), false, true});
        y += 6.2;
        total += r.fee;
        groupTotal += r.fee;
        ++groupCount;
        // Looks one row ahead to close the group; the end test comes first so that rows[i + 1] is
        // not read past the last row.
        if (i + 1 == rows.size() || rows[i + 1].room != r.room) {
            room(7);
            page.texts.push_back({kMargin + 125, y, 35, "Jumlah " + std::to_string(groupCount)});
            page.texts.push_back({kMargin + 160, y, 30, amount(groupTotal), false, true});
            y += 7;
        }
    }
    room(8);
    page.texts.push_back({kMargin + 160, y, 30, amount(total), false, true});
    // The last page is seldom full, so no break has delivered it yet.
    endPage();
    return pageNumber;
}

int plainQtPdf(const std::vector<ListRow> &rows, const QString &fileName)
{
    QPdfWriter writer(fileName);
    constexpr double resolution = 1200, dots = resolution / 25.4;
    writer.setResolution(int(resolution));
    // Without margins the painter's origin is the paper's corner, from which the layout measures.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter,
                                     QMarginsF()));
    QPainter painter(&writer);
    QFont plain(QStringLiteral("Arial"));
    plain.setPointSizeF(8);
    QFont bold = plain;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSizeF(12);
    bool first = true;
    const int pages = layOutList(rows, countPages(rows), [&](const PlainPage &page) {
        // The writer starts with a page already open, so a new one is asked for only from the
        // second page on; asking after each page would leave a blank one at the end.
        if (!first)
            writer.newPage();
        first = false;
        for (const PlainText &t : page.texts) {
            painter.setFont(t.points > 8 ? title : t.bold ? bold : plain);
            const QRectF box(t.x * dots, t.y * dots, t.width * dots, 5 * dots);
            painter.drawText(box, (t.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, QString::fromStdString(t.text));
        }
        for (double rule : page.rules)
            painter.drawLine(QPointF(kMargin * dots, rule * dots), QPointF((kPaperWidth - kMargin) * dots, rule * dots));
    });
    // If the file could not be opened the painter never became active, and end() returns false.
    return painter.end() ? pages : 0;
}

#ifdef BENCH_HAVE_CAIRO
bool haveCairo() { return true; }

int plainCairoPdf(const std::vector<ListRow> &rows, const QString &fileName)
{
    constexpr double points = 72 / 25.4;
    cairo_surface_t *surface = cairo_pdf_surface_create(fileName.toLocal8Bit().constData(), kPaperWidth * points,
                                                        kPaperHeight * points);
    cairo_t *cr = cairo_create(surface);
    // From here on cairo's units are millimetres, so font sizes are divided by the same factor: 8
    // points become about 2.82.
    cairo_scale(cr, points, points);
    cairo_set_line_width(cr, 0.25);
    cairo_font_extents_t extents;
    const int pages = layOutList(rows, countPages(rows), [&](const PlainPage &page) {
        for (const PlainText &t : page.texts) {
            cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, t.points / points);
            cairo_font_extents(cr, &extents);
            double x = t.x;
            if (t.right) {
                cairo_text_extents_t text;
                cairo_text_extents(cr, t.text.c_str(), &text);
                // cairo's simple text calls have no alignment, so the start is worked back from
                // the right edge by the text's advance.
                x = t.x + t.width - text.x_advance;
            }
            // cairo places text by its baseline, while `y` is the top of the box; the ascent makes
            // up the difference.
            cairo_move_to(cr, x, t.y + extents.ascent);
            cairo_show_text(cr, t.text.c_str());
        }
        for (double rule : page.rules) {
            cairo_move_to(cr, kMargin, rule);
            cairo_line_to(cr, kPaperWidth - kMargin, rule);
        }
        cairo_stroke(cr);
        // Closes the page just drawn, so it follows every page, the last included, unlike
        // newPage() above.
        cairo_show_page(cr);
    });
    cairo_destroy(cr);
    // Finishing writes out what is left, so the status is read after it to catch write errors, and
    // before the surface is released.
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? pages : 0;
}
#else
// Callers ask this first, as the 0 from the stub below would otherwise read as a failed write.
bool haveCairo() { return false; }
int plainCairoPdf(const std::vector<ListRow> &, const QString &) { return 0; }
#endif

} // namespace tallyhost::bench
