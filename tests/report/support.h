#pragma once

#include "platform/printer.h"
#include "platform/report/report.h"
#include "testdb.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace tallyhost::test {

// Keeps what each print job would have printed, for checks.
class RecordingPrinter : public printing::ReportPrinter {
public:
    struct Job {
        printing::PrintRequest request;
        int pageCount = 0;
        QList<QStringList> pages; // the texts of the pages printed (after the page range)
    };

    RecordingPrinter() { printing::setActivePrinter(this); }
    ~RecordingPrinter() override { printing::setActivePrinter(nullptr); }

    bool print(const printing::PageSource &source, const printing::PrintRequest &request, QString *) override
    {
        Job job;
        job.request = request;
        job.pageCount = source.pageCount();
        const int from = request.fromPage > 0 ? request.fromPage : 1;
        const int to = request.toPage > 0 ? qMin(request.toPage, source.pageCount()) : source.pageCount();
        for (int p = from; p <= to; ++p)
            job.pages << source.pageTexts(p - 1);
        jobs << job;
        return true;
    }
    bool printRaw(const QByteArray &, const QString &, const QString &, QString *) override { return true; }

    QList<Job> jobs;
};

inline std::unique_ptr<report::Report> fixtureReport(const QString &name)
{
    return std::make_unique<report::Report>(report::loadDesignFile(fixturePath(QStringLiteral("reports/") + name + QStringLiteral(".json"))));
}

} // namespace tallyhost::test
