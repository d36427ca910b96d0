#pragma once

#include "queue_dental/rawatjalan/odontochart.h"

#include <QWidget>

namespace tallyhost::queue_dental {

// One sample of the chart's legend, painted from the chart's legend so that what it shows is what a
// click takes: a label action's caption in its colour, a material's colour, or a mark on white.
class LegendSample : public QWidget {
    Q_OBJECT
public:
    // The sample beside an action's option button (none for "Normal").
    LegendSample(const OdontoChart &chart, int action, QWidget *parent = nullptr);

    // The control name the legend gives the sample of an action ("lblBelumErupsi", "picKaries", ...).
    static QString controlName(int action);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const OdontoChart &m_chart;
    int m_action;
};

} // namespace tallyhost::queue_dental
