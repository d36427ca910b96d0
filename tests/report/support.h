#pragma once

#include "platform/recordingprinter.h"
#include "platform/report/report.h"
#include "testdb.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace tallyhost::test {

using printing::RecordingPrinter;

inline std::unique_ptr<report::Report> fixtureReport(const QString &name)
{
    return std::make_unique<report::Report>(report::loadDesignFile(fixturePath(QStringLiteral("reports/") + name + QStringLiteral(".json"))));
}

} // namespace tallyhost::test
