/*
 * Keeps one current window per name in a shared registry, and ties a new window to a print scope
 * that deletes it unless it was presented.
 */
#include "medical_records/formwindow.h"

#include <QHash>

namespace tallyhost::medical_records {

namespace {

QHash<QString, QPointer<FormWindow>> &instances()
{
    static QHash<QString, QPointer<FormWindow>> windows;
    return windows;
}

} // namespace

FormWindow::FormWindow(QString name, printing::WindowSpec spec)
    : PrintWindow(std::move(spec)), m_name(std::move(name))
{
    setObjectName(m_name);
}

FormWindow::~FormWindow() = default;

FormWindow *FormWindow::current(const QString &name)
{
    // An unknown name and a window that has since been deleted both come out as nullptr, because a
    // QPointer clears itself with its object.
    return instances().value(name).data();
}

FormWindow *FormWindow::renew(const QString &name, printing::WindowSpec spec)
{
    auto *window = new FormWindow(name, std::move(spec));
    instances()[name] = window;
    connect(window, &PrintWindow::unloaded, [name] { instances().remove(name); });
    return window;
}

FormPrintScope::FormPrintScope(const QString &name, printing::WindowSpec spec)
    : m_window(FormWindow::renew(name, std::move(spec)))
{
}

FormPrintScope::~FormPrintScope()
{
    // The QPointer is null when the window is already gone; otherwise the event loop deletes it
    // later.
    if (m_window && !m_presented)
        m_window->deleteLater();
}

void FormPrintScope::present(const QString &view)
{
    m_presented = true;
    m_window->present(view);
}

} // namespace tallyhost::medical_records
