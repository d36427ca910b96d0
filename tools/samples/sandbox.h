#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tallyhost::samples {

// A program folder and drive root of the tool's own, in a temporary folder that goes with it: the
// connection settings and the key that seals their password, Setting.ini with its printers, the
// signature folder, the diagnostic log and the per-user printer memory all live there, never in the
// developer's own places. A message box is never shown: its text goes to standard error, answered OK.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    // False, with the reason, when the temporary folder could not be made.
    bool isValid(QString *error) const;
    QString folder() const { return m_dir.path(); }

    // Names this printer under every key of section "Printer" the settings window offers.
    static void setPrinterForEveryKey(const QString &printerName);

private:
    QTemporaryDir m_dir;
};

} // namespace tallyhost::samples
