#include "platform/report/viewer.h"

#include "platform/report/report.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tallyhost::report {

namespace {

// One page painted at the viewer's scale.
class PageWidget : public QWidget {
public:
    using QWidget::QWidget;
    // A copy of the pages (cheap: they are shared), so binding calls on the report cannot pull them away.
    PageModel pages;
    const PageModel *model = nullptr;
    int page = -1;
    double pixelsPerMm = 3;

    QSize pageSize() const
    {
        if (!model || page < 0)
            return QSize(1, 1);
        const QSizeF mm = model->pageLayout(page).fullRect(QPageLayout::Millimeter).size();
        return QSize(qMax(1, qRound(mm.width() * pixelsPerMm)), qMax(1, qRound(mm.height() * pixelsPerMm)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (!model || page < 0 || page >= model->pageCount())
            return;
        painter.scale(pixelsPerMm, pixelsPerMm);
        model->paintPage(page, painter);
    }
};

} // namespace

class ReportViewer::Private {
public:
    Report *report = nullptr;
    int zoom = 1;
    int page = 0;
    PrintAction print;
    QToolButton *printButton = nullptr;
    QString error;
    QScrollArea *scroll = nullptr;
    PageWidget *pageWidget = nullptr;
    QLabel *pageLabel = nullptr;
    QLabel *message = nullptr;
    QComboBox *zoomBox = nullptr;
};

ReportViewer::ReportViewer(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("CRViewer1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    auto button = [&](const QString &text, const QString &name, auto slot) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setObjectName(name);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    d->printButton = button(QStringLiteral("Print"), QStringLiteral("printButton"), [this] { emit printed(printReport()); });
    d->printButton->hide();
    button(QStringLiteral("Refresh"), QStringLiteral("refreshButton"), [this] { refresh(); });
    button(QStringLiteral("|<"), QStringLiteral("firstButton"), [this] { showFirstPage(); });
    button(QStringLiteral("<"), QStringLiteral("previousButton"), [this] { showPreviousPage(); });
    d->pageLabel = new QLabel(this);
    d->pageLabel->setObjectName(QStringLiteral("pageLabel"));
    bar->addWidget(d->pageLabel);
    button(QStringLiteral(">"), QStringLiteral("nextButton"), [this] { showNextPage(); });
    button(QStringLiteral(">|"), QStringLiteral("lastButton"), [this] { showLastPage(); });
    d->zoomBox = new QComboBox(this);
    d->zoomBox->setObjectName(QStringLiteral("zoomBox"));
    d->zoomBox->addItem(QStringLiteral("Page Width"), 1);
    d->zoomBox->addItem(QStringLiteral("Whole Page"), 2);
    for (int percent : {50, 75, 100, 150, 200})
        d->zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent);
    connect(d->zoomBox, &QComboBox::activated, this, [this](int index) { setZoom(d->zoomBox->itemData(index).toInt()); });
    bar->addWidget(d->zoomBox);
    bar->addStretch();
    layout->addLayout(bar);
    d->message = new QLabel(this);
    d->message->setObjectName(QStringLiteral("errorLabel"));
    d->message->hide();
    layout->addWidget(d->message);
    d->scroll = new QScrollArea(this);
    d->scroll->setAlignment(Qt::AlignHCenter);
    d->scroll->setBackgroundRole(QPalette::Dark);
    d->pageWidget = new PageWidget;
    d->scroll->setWidget(d->pageWidget);
    layout->addWidget(d->scroll, 1);
    // The fitting zooms follow the view: its size is only known once the window is shown and laid
    // out, and it changes with the window (and with a scroll bar coming or going).
    d->scroll->viewport()->installEventFilter(this);
    showPage(0);
}

bool ReportViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->scroll->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        && (d->zoom == 1 || d->zoom == 2))
        fitPage();
    return QWidget::eventFilter(watched, event);
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReportSource(Report *report)
{
    d->report = report;
    d->page = 0;
    d->pageWidget->model = nullptr;
}

Report *ReportViewer::reportSource() const
{
    return d->report;
}

void ReportViewer::viewReport()
{
    d->error.clear();
    d->pageWidget->model = nullptr;
    if (d->report) {
        QString error;
        if (d->report->fill(&error)) {
            d->pageWidget->pages = d->report->pages();
            d->pageWidget->model = &d->pageWidget->pages;
        }
        else
            d->error = error;
    }
    d->message->setText(d->error);
    d->message->setVisible(!d->error.isEmpty());
    showPage(qMax(1, d->page));
}

void ReportViewer::setZoom(int zoom)
{
    d->zoom = zoom == 1 || zoom == 2 ? zoom : qBound(25, zoom, 400);
    const int index = d->zoomBox->findData(d->zoom);
    if (index >= 0)
        d->zoomBox->setCurrentIndex(index);
    showPage(d->page);
}

int ReportViewer::zoom() const
{
    return d->zoom;
}

void ReportViewer::refresh()
{
    if (!d->report)
        return;
    const int page = d->page;
    QString error;
    d->pageWidget->model = nullptr;
    d->report->relayout(&error);
    viewReport();
    showPage(page);
}

int ReportViewer::pageCount() const
{
    return d->pageWidget->model ? d->pageWidget->model->pageCount() : 0;
}

int ReportViewer::currentPage() const
{
    return pageCount() ? d->page : 0;
}

void ReportViewer::showPage(int page)
{
    const int count = pageCount();
    d->page = count ? qBound(1, page, count) : 0;
    d->pageWidget->page = d->page - 1;
    fitPage();
    d->pageLabel->setText(QStringLiteral("%1 / %2").arg(d->page).arg(count));
    emit pageChanged(d->page);
}

void ReportViewer::fitPage()
{
    double perMm = 96 / 25.4;
    if (pageCount()) {
        const QSizeF mm = d->pageWidget->model->pageLayout(d->page - 1).fullRect(QPageLayout::Millimeter).size();
        // Fitted to the room the scroll area has, never to its viewport of the moment: the viewport
        // narrows when the vertical bar comes, and a fit that followed it would shrink the page until
        // the bar goes, grow it until the bar comes back, and so on for ever.
        const QSize room = d->scroll->maximumViewportSize();
        const auto widthFit = [&](int width) { return qMax(0.5, (width - 2) / mm.width()); };
        if (d->zoom == 1) {
            // The page as wide as the room; when it is then too tall, the bar will be there, and the
            // page is as wide as the room beside it.
            perMm = widthFit(room.width());
            if (qRound(mm.height() * perMm) > room.height())
                perMm = widthFit(room.width() - d->scroll->verticalScrollBar()->sizeHint().width());
        } else if (d->zoom == 2) {
            perMm = qMax(0.5, qMin((room.width() - 2) / mm.width(), (room.height() - 2) / mm.height()));
        } else {
            perMm = logicalDpiX() / 25.4 * d->zoom / 100.0;
        }
    }
    d->pageWidget->pixelsPerMm = perMm;
    const QSize size = d->pageWidget->pageSize();
    if (d->pageWidget->size() != size)
        d->pageWidget->resize(size);
    d->pageWidget->update();
}

void ReportViewer::showNextPage() { showPage(d->page + 1); }
void ReportViewer::showPreviousPage() { showPage(d->page - 1); }
void ReportViewer::showFirstPage() { showPage(1); }
void ReportViewer::showLastPage() { showPage(pageCount()); }

void ReportViewer::setPrintAction(PrintAction action)
{
    d->print = std::move(action);
    d->printButton->setVisible(bool(d->print));
}

bool ReportViewer::printReport(QString *error)
{
    if (!d->print) {
        if (error)
            *error = QStringLiteral("this preview has no printer");
        return false;
    }
    return d->print(error);
}

QString ReportViewer::errorText() const
{
    return d->error;
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitPage();
}

} // namespace tallyhost::report
