#pragma once

// What the benchmarks of the service's bills share: the raw queue of the private print server the
// bills print on, set as the service's "Billing" printer, and the service programs they compare (this
// build and, with OLD_BUILD=DIR, an earlier build with its own designs).

#include "benchservice.h"

#include "core/savetofile.h"
#include "cupsqueue.h"
#include "platform/paths.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace tallyhost::bench {

// Null, having said why, when the private print server has not been started or the queue cannot be
// made. Ask it before the services start: they read their printer when they do.
inline std::unique_ptr<test::CupsQueue> billingQueue()
{
    QString reason;
    if (!test::TestCups::instance().available(&reason)) {
        std::fprintf(stderr, "benchmark: %s\n", qPrintable(reason));
        return nullptr;
    }
    auto queue = std::make_unique<test::CupsQueue>();
    if (!queue->isReady(&reason)) {
        std::fprintf(stderr, "benchmark: %s\n", qPrintable(reason));
        return nullptr;
    }
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Billing"), queue->name());
    return queue;
}

// This build's service and, with OLD_BUILD set, the earlier build's, each in a folder of its own.
inline std::vector<std::unique_ptr<Service>> comparedServices(const QString &buildDir, const QString &sourceDir)
{
    std::vector<std::unique_ptr<Service>> services;
    services.push_back(std::make_unique<Service>(QStringLiteral("this build"), buildDir + QStringLiteral("/tallyhost"),
                                                 sourceDir + QStringLiteral("/reports"), paths::programDir()));
    const QString oldBuild = qEnvironmentVariable("OLD_BUILD");
    if (!oldBuild.isEmpty())
        services.push_back(std::make_unique<Service>(QStringLiteral("OLD_BUILD"), oldBuild + QStringLiteral("/tallyhost"),
                                                     reportsOfBuild(oldBuild), paths::programDir()));
    return services;
}

} // namespace tallyhost::bench
