/*
 * Lays the teeth out on the chart area and tells where boxes and clickable side points lie. The
 * rows table is the one source of tooth positions; origins() turns it into a lookup by number,
 * which toothOrigin, toothBox and isToothNumber read. Both are built on first use and then only
 * read.
 */
#include "queue_dental/rawatjalan/odontogeometry.h"

#include <QHash>

namespace tallyhost::queue_dental::geometry {

namespace {

// One row of the chart: its top edge and its two halves, each a run of teeth from left to right
// starting at a left edge, 600 twips apart.
struct HalfRow {
    double top;
    double left;
    QList<int> teeth;
};

const QList<HalfRow> &rows()
{
    // The five-tooth runs on the left start at 2760 = 960 + 3 * 600, which puts tooth 55 straight
    // below 15 and 85 straight above 45.
    static const QList<HalfRow> r = {
        {240, 960, {18, 17, 16, 15, 14, 13, 12, 11}}, {240, 6120, {21, 22, 23, 24, 25, 26, 27, 28}},
        {1080, 2760, {55, 54, 53, 52, 51}},           {1080, 6120, {61, 62, 63, 64, 65}},
        {1920, 2760, {85, 84, 83, 82, 81}},           {1920, 6120, {71, 72, 73, 74, 75}},
        {2760, 960, {48, 47, 46, 45, 44, 43, 42, 41}}, {2760, 6120, {31, 32, 33, 34, 35, 36, 37, 38}},
    };
    return r;
}

constexpr double kToothStep = 600;

const QHash<int, QPointF> &origins()
{
    static const QHash<int, QPointF> o = [] {
        QHash<int, QPointF> map;
        for (const HalfRow &row : rows())
            for (int i = 0; i < row.teeth.size(); ++i)
                map.insert(row.teeth.at(i), QPointF(row.left + i * kToothStep, row.top));
        return map;
    }();
    return o;
}

} // namespace

double centreLeft(int tooth)
{
    return tooth == 61 || tooth == 71 ? 120 : 111;
}

QRectF centreBox(int tooth)
{
    return QRectF(centreLeft(tooth), kCentreTop, kCentreBox, kCentreBox);
}

const QList<int> &toothNumbers()
{
    static const QList<int> numbers = [] {
        QList<int> n;
        for (int quadrant : {1, 2, 3, 4})
            for (int i = 1; i <= 8; ++i)
                n << quadrant * 10 + i;
        for (int quadrant : {5, 6, 7, 8})
            for (int i = 1; i <= 5; ++i)
                n << quadrant * 10 + i;
        return n;
    }();
    return numbers;
}

bool isToothNumber(int number)
{
    return origins().contains(number);
}

QPointF toothOrigin(int tooth)
{
    return origins().value(tooth);
}

QRectF toothBox(int tooth)
{
    // The lookup yields (0, 0) for an unknown number, which would pass for a box at the chart's
    // corner; the empty rectangle prevents that.
    if (!isToothNumber(tooth))
        return QRectF();
    return QRectF(toothOrigin(tooth), QSizeF(kToothBox, kToothBox));
}

QPointF surfacePointLeft()
{
    return QPointF(10, kCentreInner / 2);
}

QPointF surfacePointRight()
{
    const QRectF c = centreBox(11);
    return QPointF(c.left() + c.width() + 10, kCentreInner / 2);
}

QPointF surfacePointTop()
{
    return QPointF(kCentreInner / 2, 10);
}

QPointF surfacePointBottom()
{
    // Tooth 11 gives the point (120, 365). At that height the bottom surface runs from x = 115 to
    // 365, so the point clears the diagonal by only 5 twips.
    const QRectF c = centreBox(11);
    return QPointF(kCentreInner / 2, c.top() + c.height() + 10);
}

} // namespace tallyhost::queue_dental::geometry
