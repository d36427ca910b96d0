// Every design of reports/ written as the PDF a printer gets, read by an independent reader: qpdf
// finds no fault in its structure or streams, and its trailer identifies the file.
#include "platform/printer.h"
#include "platform/report/report.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <numeric>

using namespace tallyhost;

namespace {

struct Check {
    QString design;
    QString file;
    QProcess *qpdf = nullptr;
};

} // namespace

TEST(DesignPdfs, EveryDesignsPdfPassesQpdfAndCarriesAnId)
{
    const QString reports = qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/reports");
    report::setDesignFolders({reports});
    // The bindings are --check's to judge (design_check); here the pages, whatever fills them.
    const bool strict = report::strictMode();
    report::setStrictMode(false);
    QTemporaryDir dir;
    QList<Check> checks;
    for (const QString &file : QDir(reports).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        const QString design = QFileInfo(file).completeBaseName();
        std::unique_ptr<report::Report> report;
        try {
            report = report::Report::fromDesign(design);
        } catch (const std::exception &e) {
            ADD_FAILURE() << design.toStdString() << ": " << e.what();
            continue;
        }
        // Filled without rows, as a document whose query found none: every design prints something.
        const report::PageModel pages = report->pages();
        QList<int> order(pages.pageCount());
        std::iota(order.begin(), order.end(), 0);
        const QByteArray pdf = printing::documentPdf(pages, order, design);
        ASSERT_FALSE(pdf.isEmpty()) << design.toStdString();
        const QByteArray trailer = pdf.mid(pdf.lastIndexOf("trailer"));
        EXPECT_TRUE(trailer.contains("/ID[<")) << design.toStdString() << ": " << trailer.toStdString();
        Check check{design, dir.filePath(design + QStringLiteral(".pdf"))};
        QFile out(check.file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(pdf) == pdf.size()) << check.file.toStdString();
        checks.append(check);
    }
    report::setStrictMode(strict);
    report::setDesignFolders({});
    ASSERT_GT(checks.size(), 300);

    // Several readers at a time: one qpdf per file, a few hundred files.
    constexpr qsizetype kAtOnce = 8;
    for (qsizetype start = 0; start < checks.size(); start += kAtOnce) {
        const qsizetype end = qMin(checks.size(), start + kAtOnce);
        for (qsizetype i = start; i < end; ++i) {
            checks[i].qpdf = new QProcess;
            checks[i].qpdf->setProcessChannelMode(QProcess::MergedChannels);
            checks[i].qpdf->start(QStringLiteral("qpdf"), {QStringLiteral("--check"), checks[i].file});
        }
        for (qsizetype i = start; i < end; ++i) {
            QProcess &qpdf = *checks[i].qpdf;
            const bool finished = qpdf.waitForFinished(60000);
            const QString output = QString::fromUtf8(qpdf.readAll());
            // Exit 0: no faults; 3: warnings, which a sound file has none of either.
            EXPECT_TRUE(finished && qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0)
                << checks[i].design.toStdString() << " (qpdf exit " << qpdf.exitCode() << "):\n" << output.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("No syntax or stream encoding errors found")))
                << checks[i].design.toStdString() << ":\n" << output.toStdString();
            delete checks[i].qpdf;
        }
    }
}
