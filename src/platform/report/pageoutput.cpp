#include "platform/report/pageoutput.h"

#include "platform/replacefile.h"
#include "platform/report/pagemodel_p.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <tuple>

namespace tallyhost::report {

void paintPage(const Page &page, QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(1.0 / painting::kUnitsPerMm, 1.0 / painting::kUnitsPerMm);
    // Plain one-line texts of one font and colour are drawn together as one run of glyphs: a page
    // of a long list becomes a few drawing calls instead of hundreds. The runs gathered so far are
    // drawn before any other item, so a box, line or picture that comes later in the design still
    // covers the texts before it, as the design's order says. Underlined and struck-out texts are
    // drawn one by one: a run draws its line under the whole run, from its first glyph to its last,
    // which would join the lines of texts that stand apart.
    struct Batch {
        QRawFont raw;
        QColor color;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    QHash<QString, Batch> batches;
    QStringList order;
    auto flush = [&] {
        for (const QString &key : std::as_const(order)) {
            const Batch &b = batches[key];
            painter.setPen(b.color);
            painting::drawGlyphs(painter, b.raw, b.glyphs, b.positions, false, false);
        }
        batches.clear();
        order.clear();
    };
    painting::SimpleLine line;
    for (const PageItem &item : page.items) {
        const auto *t = std::get_if<TextRun>(&item);
        if (t && !t->text.isEmpty() && !t->strikeOut && !t->font.underline && painting::layoutSimpleLine(*t, &line)
            && !line.clip) {
            const QString key = t->font.family + QLatin1Char('|') + QString::number(t->font.size) + QLatin1Char(t->font.bold ? 'b' : '-')
                + QLatin1Char(t->font.italic ? 'i' : '-') + t->color.name(QColor::HexArgb);
            auto it = batches.find(key);
            if (it == batches.end()) {
                it = batches.insert(key, Batch{line.raw, t->color, {}, {}});
                order << key;
            }
            it->glyphs += line.glyphs;
            it->positions += line.positions;
            continue;
        }
        if (!t)
            flush();
        painting::paintItem(painter, item);
    }
    flush();
    painter.restore();
}

namespace {

struct Placed {
    QRectF rect;
    QString text;
    int line = 0;
};

} // namespace

QStringList pageTexts(const Page &page)
{
    QStringList out;
    QList<Placed> placed;
    for (const PageItem &item : page.items) {
        if (const auto *t = std::get_if<TextRun>(&item)) {
            if (!t->text.isEmpty())
                placed << Placed{t->rect, t->text};
        } else if (const auto *b = std::get_if<BarcodeItem>(&item)) {
            placed << Placed{b->rect, b->value};
        }
    }
    // Reading order: by line, then left to right. A line is the texts whose tops lie within half a
    // millimetre of the line's first (topmost) text; the order depends on the places only, never on
    // the order the items were made in.
    std::sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        return std::tuple(a.rect.top(), a.rect.left(), a.text) < std::tuple(b.rect.top(), b.rect.left(), b.text);
    });
    double lineTop = 0;
    int line = -1;
    for (Placed &p : placed) {
        if (line < 0 || p.rect.top() - lineTop > 0.5) {
            ++line;
            lineTop = p.rect.top();
        }
        p.line = line;
    }
    std::sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        return std::tuple(a.line, a.rect.left(), a.rect.top(), a.text) < std::tuple(b.line, b.rect.left(), b.rect.top(), b.text);
    });
    for (const Placed &p : placed)
        out << p.text;
    return out;
}

QImage renderPage(const Pages &pages, int pageIndex, int dpi)
{
    const QSizeF mm = pages.layout.fullRect(QPageLayout::Millimeter).size();
    const QSize px(qMax(1, qRound(mm.width() * dpi / 25.4)), qMax(1, qRound(mm.height() * dpi / 25.4)));
    QImage image(px, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    QPainter painter(&image);
    painter.scale(dpi / 25.4, dpi / 25.4);
    if (pageIndex >= 0 && pageIndex < pages.pages.size())
        paintPage(pages.pages.at(pageIndex), painter);
    return image;
}

bool writePng(const Pages &pages, const QString &folder, int dpi, QString *error)
{
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("%1: the folder cannot be made").arg(folder);
        return false;
    }
    for (int i = 0; i < pages.pages.size(); ++i) {
        const QString name = QDir(folder).filePath(QStringLiteral("page-%1.png").arg(i + 1, 3, 10, QLatin1Char('0')));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!renderPage(pages, i, dpi).save(&buffer, "PNG")) {
            if (error)
                *error = QStringLiteral("%1: the page cannot be drawn").arg(name);
            return false;
        }
        if (!files::replaceFile(name, png, error))
            return false;
    }
    return true;
}

} // namespace tallyhost::report
