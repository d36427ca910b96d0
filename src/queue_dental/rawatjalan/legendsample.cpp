/*
 * Paints one legend entry for the action fixed at construction, reading captions and colours from
 * the chart at each paint, so the chart must outlive the widget. The paint handler tries a caption
 * first, then a material, then a mark, and stops at the first that applies. Normal fits none of
 * them and leaves the widget blank.
 */
#include "queue_dental/rawatjalan/legendsample.h"

#include "queue_dental/rawatjalan/odontopainter.h"

#include <QPainter>

namespace tallyhost::queue_dental {

namespace {

constexpr double kSample = 255;
constexpr double kSampleInner = 240;
// The eruption and anomaly captions are a little larger than the chart's own labels.
constexpr double kCaptionSize = 9.75;

} // namespace

LegendSample::LegendSample(const OdontoChart &chart, int action, QWidget *parent)
    : QWidget(parent), m_chart(chart), m_action(action)
{
    setObjectName(controlName(action));
}

QString LegendSample::controlName(int action)
{
    // Indexed by action number, so the order has to follow the aksi constants; Normal gets an
    // empty name.
    static const char *const names[aksi::Count] = {
        "",          "lblBelumErupsi", "lblErupsiSebagian", "lblAnomaliBentuk", "picKaries",
        "picNonVital", "picTLogam",    "picTNonLogam",      "picMLogam",        "picMNonLogam",
        "picSisaAkar", "picGigiHilang", "picJembatan",      "picGigiTiruanLepas", "lblCalculus",
    };
    return action >= 0 && action < aksi::Count ? QString::fromLatin1(names[action]) : QString();
}

void LegendSample::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Twips to pixels: at 96 dpi the factor is 96 / 1440, which makes the 255-twip sample 17
    // pixels wide. The rectangles below are therefore given in twips.
    const double scale = logicalDpiX() / 1440.0;
    painter.scale(scale, scale);
    const Legend &legend = m_chart.legend();
    const QColor frame(128, 128, 128);
    QString caption;
    QColor colour;
    double size = kCaptionSize;
    switch (m_action) {
    case aksi::BelumErupsi: caption = legend.belumErupsiCaption; colour = legend.belumErupsiColour; break;
    case aksi::ErupsiSebagian: caption = legend.erupsiSebagianCaption; colour = legend.erupsiSebagianColour; break;
    case aksi::AnomaliBentuk: caption = legend.anomaliBentukCaption; colour = legend.anomaliBentukColour; break;
    case aksi::Calculus: caption = legend.calculusCaption; colour = legend.calculusColour; size = 18; break;
    default: break;
    }
    if (!caption.isEmpty()) {
        painter.setFont(labelFont(size));
        painter.setPen(colour);
        painter.drawText(QRectF(0, 0, kSample * 2, kSample * 2), Qt::AlignLeft | Qt::AlignTop, caption);
        return;
    }
    if (const std::optional<Material> material = aksi::materialOf(m_action)) {
        paintBox(painter, QSizeF(kSample, kSample), legend.materialColour(*material), frame);
        return;
    }
    if (const std::optional<Mark> mark = aksi::markOf(m_action)) {
        paintBox(painter, QSizeF(kSample, kSample), QColor(255, 255, 255), frame);
        // The mark is laid out on 240 twips within the 255-twip box; the clip stops any stroke
        // that runs past the box.
        painter.setClipRect(QRectF(0, 0, kSample, kSample));
        paintMark(painter, *mark, QSizeF(kSampleInner, kSampleInner), legend);
    }
}

} // namespace tallyhost::queue_dental
