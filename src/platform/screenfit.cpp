#include "platform/screenfit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace tallyhost::screenfit {

namespace {

// Waits for the window's first paint, then takes the frame off the size so the frame fills the area.
class FrameCorrection : public QObject {
public:
    FrameCorrection(const QRect &area, QWidget *window) : QObject(window), m_area(area) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *window = static_cast<QWidget *>(watched);
        window->removeEventFilter(this);
        deleteLater();
        const QRect frame = window->frameGeometry(), inner = window->geometry();
        if (frame != inner)
            window->setGeometry(m_area.marginsRemoved(QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                                                               frame.right() - inner.right(),
                                                               frame.bottom() - inner.bottom())));
        return false;
    }

private:
    QRect m_area;
};

} // namespace

void showFillingScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (!area.isEmpty()) {
        window.setGeometry(area);
        window.installEventFilter(new FrameCorrection(area, &window));
    }
    window.show();
}

} // namespace tallyhost::screenfit
