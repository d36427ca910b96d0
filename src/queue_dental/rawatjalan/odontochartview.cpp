/*
 * Puts a tooth chart on screen and feeds mouse releases back to it. Painting and hit testing share
 * one twip-to-pixel factor, so a click lands on the tooth drawn under it. The chart is held by
 * reference and has to outlive the widget.
 */
#include "queue_dental/rawatjalan/odontochartview.h"

#include "platform/dialogs.h"
#include "queue_dental/rawatjalan/odontochart.h"
#include "queue_dental/rawatjalan/odontogeometry.h"
#include "queue_dental/rawatjalan/odontopainter.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tallyhost::queue_dental {

OdontoChartView::OdontoChartView(OdontoChart &chart, QWidget *parent) : QWidget(parent), m_chart(chart)
{
    setObjectName(QStringLiteral("picDiagramOdondo"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double OdontoChartView::scale() const
{
    return logicalDpiX() / 1440.0;
}

QPointF OdontoChartView::toTwips(QPointF pixels) const
{
    return pixels / scale();
}

QPointF OdontoChartView::toPixels(QPointF twips) const
{
    return twips * scale();
}

QSize OdontoChartView::sizeHint() const
{
    // At 96 dpi the factor is 1/15, so the chart asks for 961 by 233 pixels.
    return QSize(int(std::lround(geometry::kChartWidth * scale())), int(std::lround(geometry::kChartHeight * scale())));
}

void OdontoChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.scale(scale(), scale());
    ChartColours colours;
    // Area and tooth colours follow the widget's palette; frame and lines keep the ChartColours
    // defaults.
    colours.area = palette().color(QPalette::Window);
    colours.tooth = palette().color(QPalette::Base);
    paintChart(painter, m_chart, colours);
}

void OdontoChartView::mouseReleaseEvent(QMouseEvent *event)
{
    const ChartHit hit = m_chart.hitTest(toTwips(event->position()));
    if (hit.part == ChartHit::None)
        return;
    const ClickResult result = hit.part == ChartHit::CentreBox
                                   ? m_chart.clickCentreBox(hit.tooth, event->button())
                                   : m_chart.clickToothBox(hit.tooth, event->button(), hit.local);
    // The repaint request and the signal come before the refusal box, so listeners have heard of
    // the click when the message appears. A refused click takes this path too.
    update();
    emit chartChanged();
    if (result == ClickResult::Refused)
        dialogs::message(QStringLiteral("Gigi sudah hilang!"), QString(), dialogs::Icon::Information, dialogs::Buttons::Ok,
                         window());
}

} // namespace tallyhost::queue_dental
