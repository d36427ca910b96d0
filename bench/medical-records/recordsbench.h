#pragma once

// What the medical-record benchmarks share: the service set up to print on a recording printer under
// the forms' printer key, and one e-record request timed from its query to its reply bytes.

#include "core/koneksi.h"
#include "core/savetofile.h"
#include "medical_records/frmrekammediselektronik.h"
#include "platform/recordingprinter.h"
#include "printing/printsetup.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace tallyhost::bench {

// The printer key of the medical-record forms on a recording printer, printing started, the
// hospital profile read: after this the dispatcher prints as the service does.
inline std::unique_ptr<printing::RecordingPrinter> recordsService()
{
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("EMR-SuratPernyataanPenolakan"),
                         QStringLiteral("Bench-Printer"));
    printing::startPrinting();
    auto printer = std::make_unique<printing::RecordingPrinter>(QStringList{QStringLiteral("Bench-Printer")});
    Koneksi::OpenConnection();
    Koneksi::loadHospitalProfile();
    Koneksi::CloseConnection();
    return printer;
}

struct Timing {
    double ms = 0;  // the median
    int pages = 0;
    bool ok = true;
};

// Sends the request once to warm the caches and the pool, then `rounds` times; `pages` says after
// each how many pages it made (-1: it failed). Reports the median time and the last page count.
inline Timing timedRequest(printing::RecordingPrinter &printer, const QString &query, int rounds,
                           const std::function<int(printing::RecordingPrinter &)> &pages)
{
    const QByteArray expected("\xEF\xBB\xBF{\"Status\":\"Sedang Dicetak!!\",\"by\":\"vtk@lumen\"}");
    Timing t;
    std::vector<double> ms;
    for (int i = -1; i < rounds; ++i) {
        printer.clear();
        QElapsedTimer timer;
        timer.start();
        const QByteArray reply = medical_records::frmRekamMedisElektronik::Fungsi(query);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        const int made = pages(printer);
        t.ok = t.ok && reply == expected && made >= 0;
        t.pages = made;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (i >= 0)
            ms.push_back(elapsed);
    }
    std::sort(ms.begin(), ms.end());
    t.ms = ms[ms.size() / 2];
    return t;
}

// The pages of the one job a direct print sent; -1 when it sent another number of jobs.
inline int printedPages(printing::RecordingPrinter &printer)
{
    return printer.jobs().size() == 1 ? int(printer.lastJob().pages.size()) : -1;
}

} // namespace tallyhost::bench
