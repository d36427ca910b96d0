#pragma once

#include <QPointF>
#include <QRectF>
#include <QList>

namespace tallyhost::queue_dental::geometry {

// Where everything of the tooth chart lies, in twips (1440 per inch; 15 per pixel on a 96 dpi
// screen). The chart area is the editor's picture box; each tooth box is measured from its own
// top-left corner, each centre box from its own.

// The chart area.
constexpr double kChartWidth = 14415;
constexpr double kChartHeight = 3495;

// A tooth box, outside and inside: the one-pixel frame takes the last 15 twips of each side.
constexpr double kToothBox = 495;
constexpr double kToothInner = 480;

// The centre box inside a tooth box; teeth 61 and 71 have theirs a little to the right.
constexpr double kCentreBox = 255;
constexpr double kCentreInner = 240;
constexpr double kCentreTop = 100;
double centreLeft(int tooth);
QRectF centreBox(int tooth);

// The anomaly label starts this far from the centre box's left edge; the main label at its corner.
constexpr double kAnomalyLabelLeft = 60;

// The tooth number under each tooth: from the tooth box's corner (its design place moved right by the
// window's load).
constexpr double kNumberLabelDx = 140;
constexpr double kNumberLabelDy = 480;

// The 52 tooth numbers, in the order the number labels are indexed (11-18, 21-28, ..., 81-85).
const QList<int> &toothNumbers();
bool isToothNumber(int number);

// The top-left corner of a tooth box in the chart area; a null point for a number that is no tooth.
QPointF toothOrigin(int tooth);
QRectF toothBox(int tooth);

// The part of the chart area the chart picture shows: from 40 pixels right of the area's left edge,
// as wide and as high as the hidden picture box that framed it (10455 by 3495).
constexpr double kPictureLeft = 600;
constexpr double kPictureWidth = 10455;
constexpr double kPictureHeight = 3495;
inline QRectF pictureArea() { return QRectF(kPictureLeft, 0, kPictureWidth, kPictureHeight); }

// Points inside each side surface of a tooth box, made from tooth 11's centre box (all teeth share
// its geometry closely enough): a stored chart replays its side surfaces by clicking these.
QPointF surfacePointLeft();
QPointF surfacePointRight();
QPointF surfacePointTop();
QPointF surfacePointBottom();

// Twips and device pixels at a resolution (dots per inch).
inline double twipsPerPixel(double dotsPerInch) { return 1440.0 / dotsPerInch; }

} // namespace tallyhost::queue_dental::geometry
