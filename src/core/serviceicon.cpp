#include "core/serviceicon.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace tallyhost {

namespace {

const QColor kOutline(0x0b, 0x2e, 0x4f);
const QColor kBodyTop(0x2a, 0x7f, 0xc6);
const QColor kBodyBottom(0x15, 0x4f, 0x82);
const QColor kSlot(0x08, 0x22, 0x3b);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kPrint(0x1f, 0x6f, 0xb2);
const QColor kLamp(0x2e, 0xcc, 0x40);

// The picture is laid out on a 16 by 16 grid; each size rounds the grid's lines to whole pixels, so
// no edge falls between two pixels and blurs.
class Grid {
public:
    explicit Grid(int size) : m_size(size) {}
    int at(double gridUnits) const { return int(std::lround(gridUnits * m_size / 16.0)); }
    // A rectangle from grid corner to grid corner, in whole pixels.
    QRect rect(double left, double top, double right, double bottom) const
    {
        return QRect(QPoint(at(left), at(top)), QPoint(at(right) - 1, at(bottom) - 1));
    }
    int line() const { return std::max(1, m_size / 16); }

private:
    int m_size;
};

// Fills the rectangle and draws a border of the grid's line width inside it.
void framed(QPainter &p, const QRect &r, const QBrush &fill, const QColor &border, int line)
{
    p.fillRect(r, border);
    p.fillRect(r.adjusted(line, line, -line, -line), fill);
}

QPixmap draw(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const Grid g(size);
    const int line = g.line();

    // The sheet fed in at the back, above the body.
    framed(p, g.rect(4, 1, 12, 7), kPaper, kOutline, line);

    // The body, lit from above.
    const QRect body = g.rect(1, 5, 15, 12);
    QLinearGradient shade(body.topLeft(), body.bottomLeft());
    shade.setColorAt(0, kBodyTop);
    shade.setColorAt(1, kBodyBottom);
    framed(p, body, shade, kOutline, line);
    // The slot the printed sheet leaves by.
    p.fillRect(QRect(QPoint(g.at(3), g.at(9)), QSize(g.at(13) - g.at(3), line)), kSlot);

    // The printed sheet, with lines of text on it.
    const QRect sheet = g.rect(4, 9.5, 12, 16);
    framed(p, sheet, kPaper, kOutline, line);
    // Two lines of text, a line's width apart, as far as the sheet has room.
    for (int i = 0, top = sheet.top() + 2 * line; i < 2 && top + line <= sheet.bottom() - line; ++i, top += 2 * line)
        p.fillRect(QRect(QPoint(g.at(5.5), top), QSize(g.at(10.5) - g.at(5.5), line)), kPrint);

    // The lamp: the service is on.
    const QRect lamp = g.rect(11.5, 6.5, 14, 8.5);
    p.setRenderHint(QPainter::Antialiasing, size >= 24);
    p.setPen(Qt::NoPen);
    p.setBrush(kLamp);
    if (size >= 24)
        p.drawEllipse(QRectF(lamp));
    else
        p.fillRect(lamp, kLamp);
    return pixmap;
}

} // namespace

QList<int> serviceIconSizes()
{
    return {16, 20, 22, 24, 32, 48, 64};
}

QIcon serviceIcon()
{
    QIcon icon;
    for (const int size : serviceIconSizes())
        icon.addPixmap(draw(size));
    return icon;
}

} // namespace tallyhost
