#pragma once

#include <QWidget>

namespace tallyhost::queue_dental {

class OdontoChart;

// The editor's chart area (`picDiagramOdondo`): paints the chart model at the screen's resolution, one
// scale factor from twips to pixels, and turns each mouse button released on a tooth box or a centre
// box into the model's click. A click a missing tooth refuses says so in a box.
class OdontoChartView : public QWidget {
    Q_OBJECT
public:
    explicit OdontoChartView(OdontoChart &chart, QWidget *parent = nullptr);

    // Pixels per twip on this widget's screen.
    double scale() const;
    // A point of the widget in twips of the chart area, and back.
    QPointF toTwips(QPointF pixels) const;
    QPointF toPixels(QPointF twips) const;

    QSize sizeHint() const override;

signals:
    // After every click that reached a tooth, taken or refused.
    void chartChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    OdontoChart &m_chart;
};

} // namespace tallyhost::queue_dental
