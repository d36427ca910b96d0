#pragma once

// What a print needs around it in a test: a program folder and drive root of its own (Setting.ini with
// the test database's connection, the signature folder, the diagnostic log), the report designs of the
// source tree, a recording printer in place of the system one, and every message box answered OK and
// kept. Shared by the tests of the print machinery and of the documents.

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "platform/dbpool.h"
#include "platform/dialogs.h"
#include "platform/diaglog.h"
#include "platform/paths.h"
#include "platform/recordingprinter.h"
#include "platform/report/design.h"
#include "platform/secret.h"
#include "printing/printsetup.h"
#include "printing/printwindow.h"
#include "eventloop.h"
#include "testdb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <ostream>
#include <memory>

// Failure messages show texts as texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toStdString() << '"';
}

namespace tallyhost::test {


// Lets windows that were unloaded with deleteLater go.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The print windows that exist now, shown or not: every one, or those of one window's name.
inline QList<printing::PrintWindow *> printWindows(const QString &name = QString())
{
    QList<printing::PrintWindow *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<printing::PrintWindow *>(w); window && (name.isEmpty() || window->objectName() == name))
            found << window;
    return found;
}

class PrintEnvironment {
public:
    enum class Printer { Recording, System };

    // With Printer::System the prints go to the system printer (the private CUPS server of the tests).
    explicit PrintEnvironment(Printer kind = Printer::Recording)
    {
        if (kind == Printer::Recording)
            m_printer = std::make_unique<printing::RecordingPrinter>();
        paths::setProgramDir(m_dir.path());
        paths::setDriveRoot(m_dir.path());
        secret::setKeyFile(m_dir.filePath(QStringLiteral("tallyhost.key")));
        diaglog::setFileName(m_dir.filePath(QStringLiteral("tallyhost.log")));
        report::setDesignFolders({qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/reports")});
        // The per-user printer memory of these tests lives in the folder too, never in the user's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("user")));
        dialogs::setMessageResponder([this](const dialogs::MessageBox &box) {
            boxes << box;
            return dialogs::Answer::Ok;
        });
        const TestDatabase &db = TestDatabase::instance();
        db.available(&m_reason);
        Koneksi::ConnectionSettings{db.host(), db.port(), db.user(), db.password(), db.databaseName()}.write();
        printing::startPrinting();
    }

    ~PrintEnvironment()
    {
        for (printing::PrintWindow *w : printWindows())
            delete w;
        settle();
        Koneksi::CloseConnection();
        dbpool::closeIdle();
        dialogs::setMessageResponder({});
        dialogs::setPrinterSetupResponder({});
        report::setDesignFolders({});
        diaglog::setFileName(QString());
        secret::setKeyFile(QString());
        paths::setProgramDir(QString());
        paths::setDriveRoot(QString());
    }

    PrintEnvironment(const PrintEnvironment &) = delete;
    PrintEnvironment &operator=(const PrintEnvironment &) = delete;

    // False, with the reason, when the test database is not running.
    bool ready(QString *reason) const
    {
        *reason = m_reason;
        return m_reason.isEmpty();
    }

    QString folder() const { return m_dir.path(); }

    // A document's printer in section "Printer" of the drive-root Setting.ini.
    static void setPrinterKey(const QString &key, const QString &printer)
    {
        SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), key, printer);
    }

    QString log() const
    {
        QFile f(diaglog::fileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The recording printer (only with Printer::Recording).
    printing::RecordingPrinter &printer() const { return *m_printer; }

    QList<dialogs::MessageBox> boxes;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<printing::RecordingPrinter> m_printer;
    QString m_reason;
};

} // namespace tallyhost::test
