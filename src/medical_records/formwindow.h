#pragma once

#include "printing/printwindow.h"

#include <QPointer>
#include <QString>

namespace tallyhost::medical_records {

// The print window of a medical-record document. Every document has a window name
// ("frmCetakEmrSkriningPasien") with one current window, as every window class has one global
// instance: each print makes a new window and makes it the current one of its name, so an earlier
// preview stays open with its own report; unloading clears the name's instance.
class FormWindow : public printing::PrintWindow {
    Q_OBJECT
public:
    FormWindow(QString name, printing::WindowSpec spec);
    ~FormWindow() override;

    QString windowName() const { return m_name; }

    // The current window of a name; nullptr when none is loaded.
    static FormWindow *current(const QString &name);
    // A new window of the name for one print.
    static FormWindow *renew(const QString &name, printing::WindowSpec spec);

private:
    QString m_name;
};

// Holds the window of one print until it is presented: a print that fails on the way leaves no
// window behind, shown or hidden.
class FormPrintScope {
public:
    FormPrintScope(const QString &name, printing::WindowSpec spec);
    ~FormPrintScope();
    FormPrintScope(const FormPrintScope &) = delete;
    FormPrintScope &operator=(const FormPrintScope &) = delete;

    FormWindow *operator->() const { return m_window; }
    FormWindow &window() const { return *m_window; }
    void present(const QString &view);

private:
    QPointer<FormWindow> m_window;
    bool m_presented = false;
};

} // namespace tallyhost::medical_records
