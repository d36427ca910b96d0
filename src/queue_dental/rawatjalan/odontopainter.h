#pragma once

#include "queue_dental/rawatjalan/odontochart.h"

#include <QColor>
#include <QImage>
#include <QSizeF>

class QPainter;

namespace tallyhost::queue_dental {

// Paints the tooth chart from its model. The painter's unit is the twip: callers scale it by their
// device's dots per inch / 1440, so the screen, the chart picture and any printer show one drawing.

struct ChartColours {
    QColor area = QColor(255, 255, 255);  // the chart area behind the teeth
    QColor tooth = QColor(255, 255, 255); // an unpainted tooth or centre box (the window colour)
    QColor frame = QColor(128, 128, 128);
    QColor lines = QColor(0, 0, 0);       // the two diagonals of a tooth box, the tooth numbers
};

// The whole chart area (14415 by 3495 twips): every tooth or, in place of a hidden one, its grey
// background box, with its fills, diagonals, centre box, marks in the order drawn, labels and number.
void paintChart(QPainter &painter, const OdontoChart &chart, const ChartColours &colours = {});

// One mark on a centre box or a legend box whose inside is `inner` twips.
void paintMark(QPainter &painter, Mark mark, QSizeF inner, const Legend &legend);

// A white box with a frame, of a size in twips, as the legend's mark samples and the centre boxes are.
void paintBox(QPainter &painter, QSizeF outer, const QColor &fill, const QColor &frame);

// The fonts the chart uses, by the faces the workstations know, at a size in points, for a painter
// whose unit is the twip.
QFont labelFont(double pointSize, bool bold = true);  // the labels of the centre boxes and the legend
QFont numberFont();                                   // the tooth numbers

// The chart picture a printed chart shows: the part of the chart area that holds the four rows of
// teeth with their numbers, painted from the model on white at the resolution asked.
QImage renderChartPicture(const OdontoChart &chart, int dotsPerInch = 288);

} // namespace tallyhost::queue_dental
