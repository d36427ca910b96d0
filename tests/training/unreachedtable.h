#pragma once

// The unreached windows of the service-report table, printed as their window's own code prints them.

#include "documenttest.h"

#include "management/laporanpelayanan/frmlaporanpelayanan.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "printing/printwindow.h"

namespace tallyhost::test {

class UnreachedTableTest : public DocumentTest {
protected:
    UnreachedTableTest() : DocumentTest(management::frmLaporanPelayanan::module()) {}

    // Runs a document of the table as its window's code calls it; the texts of its printed pages. What
    // the print reported failing is in `reported`.
    QString run(const char *function, const QStringList &args)
    {
        env.printer().clear();
        reported.clear();
        const doc::Document *document = module.document(QString::fromUtf8(function));
        EXPECT_NE(document, nullptr);
        if (!document)
            return {};
        reported = doc::printOutsideRequest(*document, dispatch::CallArgs(args, 0));
        settle();
        return env.printer().hasJobs() ? env.printer().lastJob().texts().join(QLatin1Char('\n')) : QString();
    }

    static report::Report *previewed(const char *window)
    {
        const printing::PrintWindow *w = printing::windows::current(QString::fromUtf8(window));
        return w ? w->CRViewer1()->reportSource() : nullptr;
    }

    QStringList reported;
};

} // namespace tallyhost::test
