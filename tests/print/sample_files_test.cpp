// The sample files scripts/render-samples writes are the documents a printer is sent: the same bytes
// for the same pages, a file for each job.
#include "cupsqueue.h"
#include "textpages.h"

#include "../../tools/samples/fileprinter.h"

#include "platform/printer.h"
#include "platform/report/report.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallyhost;
using test::CupsQueue;
using test::TextPages;

namespace {

QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Qt's PDF engine stamps each document with the second it was made: two makings of the same pages
// that straddle a second differ there and nowhere else.
QByteArray withoutCreationDate(QByteArray pdf)
{
    static const QRegularExpression info(QStringLiteral("/CreationDate \\(D:[^)]*\\)"));
    static const QRegularExpression metadata(QStringLiteral("xmp:(CreateDate|ModifyDate)=\"[^\"]*\""));
    return QString::fromLatin1(pdf)
        .replace(info, QStringLiteral("/CreationDate ()"))
        .replace(metadata, QStringLiteral("xmp:\\1=\"\""))
        .toLatin1();
}

// What the sample printer writes for a print, and what a raw queue receives for the same print.
struct BothWays {
    QList<samples::WrittenJob> written;
    QList<QByteArray> sent;
};

BothWays printBothWays(const printing::PageSource &pages, const QString &folder, int jobs)
{
    BothWays both;
    QString reason;
    CupsQueue queue;
    EXPECT_TRUE(queue.isReady(&reason)) << reason.toStdString();
    EXPECT_TRUE(printing::systemPrinter().print(pages, test::printRequest(queue.name()), &reason)) << reason.toStdString();
    for (int i = 0; i < jobs; ++i)
        both.sent << queue.waitForJob(&reason);
    QDir().mkpath(folder);
    samples::FilePrinter files(folder, 40);
    EXPECT_TRUE(files.print(pages, test::printRequest(samples::FilePrinter::printerName()), &reason))
        << reason.toStdString();
    both.written = files.takeWritten();
    return both;
}

} // namespace

TEST(SampleFiles, AreTheBytesAPrinterIsSent)
{
    QString reason;
    ASSERT_TRUE(test::TestCups::instance().available(&reason)) << reason.toStdString();
    report::setDesignFolders({qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/tests/fixtures/reports")});
    auto bill = report::Report::fromDesign(QStringLiteral("bill"));
    report::setDesignFolders({});
    QTemporaryDir dir;
    const BothWays report = printBothWays(bill->pages(), dir.filePath(QStringLiteral("report")), 1);
    ASSERT_EQ(report.written.size(), 1);
    ASSERT_EQ(report.sent.size(), 1);
    EXPECT_FALSE(report.sent[0].isEmpty());
    EXPECT_TRUE(fileBytes(report.written[0].file) == report.sent[0]) << report.written[0].file.toStdString();

    // Pages painted through Qt, on two papers: a file for each job, each the job's own bytes.
    TextPages twoPapers;
    twoPapers.add(TextPages::paper(QPageSize::A4), {QStringLiteral("Kwitansi 1001")});
    twoPapers.add(TextPages::paper(QPageSize::A5, QPageLayout::Landscape), {QStringLiteral("Halaman kedua")});
    const BothWays painted = printBothWays(twoPapers, dir.filePath(QStringLiteral("painted")), 2);
    ASSERT_EQ(painted.written.size(), 2);
    ASSERT_EQ(painted.sent.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(painted.written[i].pages, 1);
        EXPECT_TRUE(withoutCreationDate(fileBytes(painted.written[i].file)) == withoutCreationDate(painted.sent[i]))
            << painted.written[i].file.toStdString();
    }
    EXPECT_TRUE(test::pdfText(painted.sent[1]).contains(QStringLiteral("Halaman kedua")));
}
