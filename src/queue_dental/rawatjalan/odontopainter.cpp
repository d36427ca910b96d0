/*
 * Draws the chart model in twips and leaves the model unchanged. paintChart goes tooth by tooth:
 * side fills, diagonals and frame first, then the centre box with its marks and labels, and the
 * tooth numbers in a second pass. Later steps paint over earlier ones, so their order decides what
 * stays visible. renderChartPicture runs the same drawing into an image.
 */
#include "queue_dental/rawatjalan/odontopainter.h"

#include "queue_dental/rawatjalan/odontogeometry.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace tallyhost::queue_dental {

namespace {

using namespace geometry;

// One screen pixel at 96 dpi; the marks are three pixels wide (the root remnant two), the frames and
// diagonals one.
constexpr double kPixel = 15;

// The fill of a side surface: the trapezoid between the tooth box's edge and the centre box, made
// up of the one-unit lines from (i, i) that the surface's fill draws.
QPolygonF sideTrapezoid(int tooth, Surface side)
{
    const QRectF c = centreBox(tooth);
    // For tooth 11 L = 111, T = 100, R = 366 and B = 355, so Kiri is (0, 0), (111, 111), (111,
    // 369), (0, 480). The slanted edges lie on the diagonals of the box's inside, where
    // neighbouring surfaces meet.
    const double L = std::round(c.left()), T = std::round(c.top());
    const double R = std::round(c.left() + c.width()), B = std::round(c.top() + c.height());
    const double S = kToothInner;
    switch (side) {
    case Surface::Kiri: return QPolygonF({{0, 0}, {L, L}, {L, S - L}, {0, S}});
    case Surface::Kanan: return QPolygonF({{R, S - R}, {S, 0}, {S, S}, {R, R}});
    case Surface::Atas: return QPolygonF({{0, 0}, {S, 0}, {S - T, T}, {T, T}});
    case Surface::Bawah: return QPolygonF({{S - B, B}, {B, B}, {S, S}, {0, S}});
    case Surface::Depan: break;
    }
    return QPolygonF();
}

QPen pen(const QColor &colour, double width)
{
    QPen p(colour, width);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

void drawLabel(QPainter &painter, const ToothLabel &label, double left)
{
    if (label.caption.isEmpty())
        return;
    painter.setFont(labelFont(label.pointSize));
    painter.setPen(label.colour);
    // TextDontClip lets a caption run past this rectangle; the clip set in paintCentre then cuts
    // it at the box edge.
    painter.drawText(QRectF(left, 0, kCentreBox - left, kCentreBox), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                     label.caption);
}

void paintCentre(QPainter &painter, int tooth, const ToothView &view, const Legend &legend,
                 const ChartColours &colours)
{
    const QRectF box = centreBox(tooth);
    painter.save();
    painter.translate(box.topLeft());
    // The labels and marks belong to the centre box and never show outside it.
    painter.setClipRect(QRectF(0, 0, kCentreBox, kCentreBox));
    // Background and frame go first, marks next and labels last, so captions stay on top of the
    // marks. A centre not yet painted takes the plain tooth colour.
    paintBox(painter, QSizeF(kCentreBox, kCentreBox), view.centreColour.value_or(colours.tooth), colours.frame);
    for (Mark mark : view.marks)
        paintMark(painter, mark, QSizeF(kCentreInner, kCentreInner), legend);
    drawLabel(painter, view.mainLabel, 0);
    drawLabel(painter, view.anomalyLabel, kAnomalyLabelLeft);
    painter.restore();
}

void paintTooth(QPainter &painter, int tooth, const ToothView &view, const Legend &legend,
                const ChartColours &colours)
{
    painter.save();
    painter.translate(toothOrigin(tooth));
    // A hidden tooth is one plain square. The restore before returning undoes the translation,
    // which would otherwise shift the next tooth.
    if (view.hidden) {
        painter.fillRect(QRectF(0, 0, kToothBox, kToothBox), colours::hiddenTooth());
        painter.restore();
        return;
    }
    painter.setClipRect(QRectF(0, 0, kToothBox, kToothBox));
    painter.fillRect(QRectF(0, 0, kToothBox, kToothBox), colours.tooth);
    painter.setPen(Qt::NoPen);
    for (Surface side : {Surface::Kiri, Surface::Kanan, Surface::Atas, Surface::Bawah}) {
        if (const std::optional<QColor> fill = view.fill(side)) {
            painter.setBrush(*fill);
            painter.drawPolygon(sideTrapezoid(tooth, side));
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen(colours.lines, kPixel));
    // The diagonals go over the fills, and the centre box painted afterwards covers their
    // crossing.
    painter.drawLine(QPointF(0, 0), QPointF(480, 480));
    painter.drawLine(QPointF(-15, 480), QPointF(480, -15));
    painter.setPen(pen(colours.frame, kPixel));
    // A pen is centred on its rectangle, so the half-pixel inset keeps the frame inside the box:
    // on the right and bottom it covers 480 to 495 twips.
    painter.drawRect(QRectF(kPixel / 2, kPixel / 2, kToothBox - kPixel, kToothBox - kPixel));
    painter.setClipping(false);
    paintCentre(painter, tooth, view, legend, colours);
    painter.restore();
}

} // namespace

QFont labelFont(double pointSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    // The pixel size counts painter units, so 8.25 points become 165 twips and scale with the
    // painter. The minimum of 1 is there because Qt needs a pixel size above zero.
    font.setPixelSize(std::max(1, int(std::lround(pointSize * 20)))); // twenty twips to the point
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont numberFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(165);
    return font;
}

void paintBox(QPainter &painter, QSizeF outer, const QColor &fill, const QColor &frame)
{
    painter.fillRect(QRectF(QPointF(0, 0), outer), fill);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen(frame, kPixel));
    painter.drawRect(QRectF(kPixel / 2, kPixel / 2, outer.width() - kPixel, outer.height() - kPixel));
    painter.restore();
}

void paintMark(QPainter &painter, Mark mark, QSizeF inner, const Legend &legend)
{
    const double w = inner.width(), h = inner.height();
    painter.save();
    switch (mark) {
    case Mark::NonVital:
        painter.setPen(pen(colours::nonVital(), 3 * kPixel));
        painter.drawPolyline(QPolygonF({{0, h}, {w / 3, h}, {2 * w / 3, 0}, {w, 0}}));
        break;
    case Mark::SisaAkar:
        painter.setPen(pen(colours::sisaAkar(), 2 * kPixel));
        painter.drawLine(QPointF(w / 2, 0), QPointF(w / 2, h - 50));
        painter.drawLine(QPointF(0, h - 50), QPointF(w, h - 50));
        break;
    case Mark::GigiHilang:
        painter.setPen(pen(colours::gigiHilang(), 3 * kPixel));
        painter.drawLine(QPointF(0, 0), QPointF(w, h));
        painter.drawLine(QPointF(0, h), QPointF(w, 0));
        break;
    case Mark::Jembatan:
        // The colour is read from the legend at paint time, so a changed crown colour also
        // recolours bridges drawn earlier.
        painter.setPen(pen(legend.bridgeColour(), 3 * kPixel));
        painter.drawLine(QPointF(0, 75), QPointF(w, 75));
        break;
    case Mark::GigiTiruanLepas:
        painter.setPen(pen(colours::gigiTiruanLepas(), 3 * kPixel));
        // At 150 this bar stays clear of the bridge at 75: with pens 45 twips wide they cover
        // 127.5 to 172.5 and 52.5 to 97.5.
        painter.drawLine(QPointF(0, 150), QPointF(w, 150));
        break;
    }
    painter.restore();
}

void paintChart(QPainter &painter, const OdontoChart &chart, const ChartColours &colours)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(0, 0, kChartWidth, kChartHeight), colours.area);
    const QList<int> &teeth = toothNumbers();
    for (int tooth : teeth)
        paintTooth(painter, tooth, chart.view(tooth), chart.legend(), colours);
    // The numbers wait until the boxes are done because they start 480 twips down, within the last
    // 15 twips of the tooth box. A hidden tooth gets its number too.
    painter.setFont(numberFont());
    painter.setPen(colours.lines);
    for (int tooth : teeth) {
        const QPointF at = toothOrigin(tooth) + QPointF(kNumberLabelDx, kNumberLabelDy);
        painter.drawText(QRectF(at, QSizeF(400, 240)), Qt::AlignLeft | Qt::AlignTop, QString::number(tooth));
    }
    painter.restore();
}

QImage renderChartPicture(const OdontoChart &chart, int dotsPerInch)
{
    // At 288 dpi the scale is 0.2, which makes the image 2091 by 699 pixels.
    const double scale = dotsPerInch / 1440.0;
    const QRectF area = pictureArea();
    QImage image(QSize(int(std::lround(area.width() * scale)), int(std::lround(area.height() * scale))),
                 QImage::Format_RGB32);
    // Storing the resolution keeps the physical size with the picture; 288 dpi rounds to 11339
    // dots per metre.
    const int dotsPerMetre = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    // Coming after the scale, the shift is in twips: it brings x = 600 of the chart to the image's
    // left edge.
    painter.translate(-area.topLeft());
    paintChart(painter, chart);
    painter.end();
    return image;
}

} // namespace tallyhost::queue_dental
