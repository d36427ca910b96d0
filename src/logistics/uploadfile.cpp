#include "logistics/uploadfile.h"

#include "core/httputil.h"
#include "platform/dialogs.h"
#include "printing/dispatcher.h"

#include <QFile>
#include <QPointer>
#include <QWidget>

namespace tallyhost::logistics {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The window the action shows while it runs: "Logistik", small and fixed, placed where the window
// system places new windows. It goes when the action ends, however it ends.
class LogistikWindow {
public:
    LogistikWindow()
    {
        m_window = new QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        m_window->setObjectName(QStringLiteral("frmLogistik"));
        m_window->setWindowTitle(QStringLiteral("Logistik"));
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        // 5040 by 960 twips at 15 twips a pixel.
        m_window->setFixedSize(336, 64);
        m_window->show();
    }
    ~LogistikWindow()
    {
        if (m_window)
            m_window->close();
    }
    LogistikWindow(const LogistikWindow &) = delete;
    LogistikWindow &operator=(const LogistikWindow &) = delete;

    QWidget *widget() const { return m_window; }

private:
    QPointer<QWidget> m_window;
};

// Only one upload waits at a time: a second one meanwhile is told so at once.
bool &uploadWaiting()
{
    static bool waiting = false;
    return waiting;
}

} // namespace

QStringList fileItems(const QString &text)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && isBlank(text.at(i)))
            ++i;
        if (i >= n)
            break;
        if (isLineEnd(text.at(i))) { // an empty line, or the end of the last item's line
            ++i;
            continue;
        }
        QString item;
        if (text.at(i) == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            item = text.mid(i + 1, (close < 0 ? n : close) - i - 1);
            i = close < 0 ? n : close + 1;
            // What follows the closing quote up to the item's end is no part of it.
            while (i < n && text.at(i) != u',' && !isLineEnd(text.at(i)))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text.at(i) != u',' && !isLineEnd(text.at(i)))
                ++i;
            item = text.mid(start, i - start);
            while (!item.isEmpty() && isBlank(item.back()))
                item.chop(1);
        }
        items << item;
        if (i < n && text.at(i) == u',')
            ++i;
    }
    return items;
}

QString fileText(const QByteArray &bytes)
{
    return httputil::decodeText(bytes);
}

void uploadFileSo()
{
    if (uploadWaiting()) {
        dispatch::reportFailure(QStringLiteral("another file upload is waiting for the user"));
        return;
    }
    uploadWaiting() = true;
    struct Release {
        ~Release() { uploadWaiting() = false; }
    } release;

    LogistikWindow window;
    const QString path = dialogs::openFileName({.caption = QStringLiteral("Select File"),
                                                .filter = QStringLiteral("Apps (*.txt);;All files (*.*)"),
                                                .defaultSuffix = QStringLiteral("txt")},
                                               window.widget());
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QString &item : fileItems(fileText(file.readAll())))
        dialogs::message(item, QString(), dialogs::Icon::None, dialogs::Buttons::Ok, window.widget());
}

} // namespace tallyhost::logistics
