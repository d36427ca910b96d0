#pragma once

#include "platform/recordingprinter.h"
#include "platform/report/layoutcheck.h"
#include "platform/report/report.h"
#include "testdb.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace tallyhost::test {

using printing::RecordingPrinter;

// Strict mode as one test needs it (the tests run strict: TALLYHOST_STRICT_REPORTS=1), restored after.
class StrictMode {
public:
    explicit StrictMode(bool on) : m_was(report::strictMode()) { report::setStrictMode(on); }
    ~StrictMode() { report::setStrictMode(m_was); }
    StrictMode(const StrictMode &) = delete;
    StrictMode &operator=(const StrictMode &) = delete;

private:
    bool m_was;
};

inline std::unique_ptr<report::Report> fixtureReport(const QString &name)
{
    return std::make_unique<report::Report>(report::loadDesignFile(fixturePath(QStringLiteral("reports/") + name + QStringLiteral(".json"))));
}

// The layout check's faults as it says them.
inline QStringList described(const QList<report::LayoutFault> &faults)
{
    QStringList out;
    for (const report::LayoutFault &f : faults)
        out << f.describe();
    return out;
}

} // namespace tallyhost::test
