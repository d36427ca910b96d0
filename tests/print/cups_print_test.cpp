// Printing through the private CUPS server on raw socket queues: what arrives is what was sent.
// (Driver queues, which convert it for a printer: driver_queue_test.cpp.)
#include "cupsqueue.h"
#include "stoppedprintserver.h"
#include "textpages.h"

#include "platform/cupsclient_testing.h"
#include "platform/printer.h"
#include "platform/report/pagemodel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace tallyhost;
using printing::PrintRequest;
using test::CupsQueue;
using test::TextPages;

namespace {

class CupsPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString reason;
        ASSERT_TRUE(test::TestCups::instance().available(&reason)) << reason.toStdString();
        ASSERT_TRUE(queue.isReady(&reason)) << reason.toStdString();
    }

    QString log() const { return capturedLog.text(); }

    QByteArray nextJob()
    {
        QString reason;
        const QByteArray job = queue.waitForJob(&reason);
        EXPECT_FALSE(job.isEmpty()) << reason.toStdString();
        return job;
    }

    PrintRequest request(int copies = 1, int from = 0, int to = 0) const
    {
        return test::printRequest(queue.name(), copies, from, to);
    }

    test::CapturedLog capturedLog;
    CupsQueue queue;
};

TextPages receiptAndLabel()
{
    TextPages pages;
    pages.add(TextPages::paper(QPageSize::A4), {QStringLiteral("Kwitansi 1001"), QStringLiteral("Rp 125.000")});
    pages.add(TextPages::paper(QPageSize::A5, QPageLayout::Landscape), {QStringLiteral("Halaman kedua")});
    return pages;
}

// A job's options name one paper, so pages of two papers arrive as a PDF for each, in order.
TEST_F(CupsPrint, PagesOfTwoPapersArriveAsAPdfEachWithItsPaperAndText)
{
    QString error;
    ASSERT_TRUE(printing::systemPrinter().print(receiptAndLabel(), request(), &error)) << error.toStdString();
    const QByteArray a4 = nextJob();
    const QByteArray a5 = nextJob();
    for (const QByteArray &pdf : {a4, a5}) {
        ASSERT_TRUE(pdf.startsWith("%PDF")) << pdf.left(64).toStdString();
        EXPECT_EQ(test::pdfPageCount(pdf), 1);
        EXPECT_EQ(test::pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("crBilling"));
    }
    const QString first = test::pdfText(a4), second = test::pdfText(a5);
    EXPECT_TRUE(first.contains(QStringLiteral("Kwitansi 1001"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Rp 125.000"))) << first.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Halaman kedua"))) << second.toStdString();

    const QList<QSizeF> sizes = test::pdfPageSizesMillimetres(a4) + test::pdfPageSizesMillimetres(a5);
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_NEAR(sizes[0].width(), 210, 0.5);
    EXPECT_NEAR(sizes[0].height(), 297, 0.5);
    EXPECT_NEAR(sizes[1].width(), 210, 0.5); // A5 landscape
    EXPECT_NEAR(sizes[1].height(), 148, 0.5);
}

// Copies keep their order: each copy's pages of one paper together, a job whenever the paper changes.
TEST_F(CupsPrint, CopiesOfPagesOfTwoPapersArriveInTheirOrder)
{
    QString error;
    ASSERT_TRUE(printing::systemPrinter().print(receiptAndLabel(), request(2), &error)) << error.toStdString();
    QStringList order;
    for (int job = 0; job < 4; ++job)
        order << test::pdfText(nextJob()).simplified();
    ASSERT_EQ(order.size(), 4);
    EXPECT_TRUE(order[0].contains("Kwitansi 1001")) << order.join(" | ").toStdString();
    EXPECT_TRUE(order[1].contains("Halaman kedua")) << order.join(" | ").toStdString();
    EXPECT_TRUE(order[2].contains("Kwitansi 1001")) << order.join(" | ").toStdString();
    EXPECT_TRUE(order[3].contains("Halaman kedua")) << order.join(" | ").toStdString();
}

TEST_F(CupsPrint, MillimetresAreMeasuredFromThePapersTopLeftCorner)
{
    QString error;
    ASSERT_TRUE(printing::systemPrinter().print(receiptAndLabel(), request(), &error)) << error.toStdString();
    const QImage page = test::pdfPageImage(nextJob(), 0, 254); // 10 dots a millimetre
    ASSERT_FALSE(page.isNull());
    const auto dark = [&](qreal xMm, qreal yMm) { return qGray(page.pixel(int(xMm * 10), int(yMm * 10))) < 128; };
    EXPECT_TRUE(dark(11, 11));  // inside the box at (10, 10) .. (30, 20)
    EXPECT_TRUE(dark(29, 19));
    EXPECT_FALSE(dark(9, 9));   // just outside it
    EXPECT_FALSE(dark(31, 21));
}

TEST_F(CupsPrint, CopiesAndPageRangesPrintThoseSheetsInOrder)
{
    TextPages three;
    for (const char *marker : {"Lembar-A", "Lembar-B", "Lembar-C"})
        three.add(TextPages::paper(QPageSize::A6), {QString::fromLatin1(marker)});
    struct Case {
        int copies, from, to;
        QStringList expected;
    };
    const Case cases[] = {
        {2, 0, 0, {"Lembar-A", "Lembar-B", "Lembar-C", "Lembar-A", "Lembar-B", "Lembar-C"}},
        {1, 2, 2, {"Lembar-B"}},
        {2, 2, 0, {"Lembar-B", "Lembar-C", "Lembar-B", "Lembar-C"}},
        {1, 0, 2, {"Lembar-A", "Lembar-B"}},
        {1, 3, 9, {"Lembar-C"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.copies << " copies, pages " << c.from << " to " << c.to);
        QString error;
        ASSERT_TRUE(printing::systemPrinter().print(three, request(c.copies, c.from, c.to), &error))
            << error.toStdString();
        const QByteArray pdf = nextJob();
        QStringList markers;
        for (const QString &text : test::pdfPageTexts(pdf))
            markers.append(text.trimmed());
        EXPECT_EQ(markers, c.expected) << markers.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(CupsPrint, RawBytesArriveExactly)
{
    QByteArray bytes("^XA^CI28^FO40,30^A0N,28,28^FDParacetamol 500 mg^FS^PQ2^XZ\r\n");
    for (int b = 0; b < 256; ++b) // every byte value, NUL and 0xFF included
        bytes.append(char(b));
    bytes.append("^XA^FO10,10^FDzwei^FS^XZ");
    QString error;
    ASSERT_TRUE(printing::systemPrinter().printRaw(bytes, queue.name(), QStringLiteral("Etiket obat"), &error))
        << error.toStdString();
    const QByteArray received = nextJob();
    EXPECT_EQ(received.size(), bytes.size());
    EXPECT_TRUE(received == bytes);
}

TEST_F(CupsPrint, AQueueNameMatchesWhateverItsCase)
{
    ASSERT_TRUE(printing::installedPrinters().contains(queue.name()));
    EXPECT_TRUE(printing::isInstalled(queue.name().toUpper()));
    QString error;
    ASSERT_TRUE(printing::systemPrinter().printRaw("^XA^XZ", queue.name().toUpper(), QString(), &error))
        << error.toStdString();
    EXPECT_EQ(nextJob(), QByteArray("^XA^XZ"));
}

// A print whose printer is missing, empty or not installed goes nowhere; the reason is returned and
// logged. The same holds for a queue that refuses jobs: CUPS's refusal is no success.
TEST_F(CupsPrint, APrintThatCannotBeDeliveredFailsAndIsLogged)
{
    struct Case {
        QString printer;
        QString reason;
    };
    const Case cases[] = {
        {QString(), QStringLiteral("no printer is configured")},
        {QStringLiteral("  "), QStringLiteral("no printer is configured")},
        {QStringLiteral("Ne00:"), QStringLiteral("printer \"Ne00:\" is not installed")},
        {QStringLiteral("th-no-such-printer"), QStringLiteral("printer \"th-no-such-printer\" is not installed")},
    };
    const TextPages pages = receiptAndLabel();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.printer.toStdString());
        PrintRequest r = request();
        r.printerName = c.printer;
        QString printError, rawError;
        EXPECT_FALSE(printing::systemPrinter().print(pages, r, &printError));
        EXPECT_EQ(printError, c.reason);
        EXPECT_FALSE(printing::systemPrinter().printRaw("^XA^XZ", c.printer, QStringLiteral("crBilling"), &rawError));
        EXPECT_EQ(rawError, c.reason);
        EXPECT_TRUE(log().contains(QStringLiteral("printer crBilling: ") + c.reason)) << log().toStdString();
    }

    QString reason;
    ASSERT_TRUE(queue.rejectJobs(&reason)) << reason.toStdString();
    QString printError, rawError;
    EXPECT_FALSE(printing::systemPrinter().print(pages, request(), &printError));
    EXPECT_TRUE(printError.contains(queue.name())) << printError.toStdString();
    EXPECT_FALSE(printing::systemPrinter().printRaw("^XA^XZ", queue.name(), QStringLiteral("label"), &rawError));
    EXPECT_TRUE(rawError.contains(queue.name())) << rawError.toStdString();
    EXPECT_TRUE(log().contains(printError)) << log().toStdString();
    EXPECT_TRUE(queue.receivedJobs().isEmpty());
}

// Which socket a descriptor is now (a descriptor's number may come back for a new socket).
ino_t socketOf(int descriptor)
{
    struct stat info {};
    return descriptor >= 0 && ::fstat(descriptor, &info) == 0 ? info.st_ino : 0;
}

// A job is one request, Print-Job, carrying its document and its options, on the connection kept
// from the job before; its queue is not looked up again. A connection the server has ended is
// made again for the next job, which arrives once.
TEST_F(CupsPrint, AJobIsOneRequestOnTheConnectionKeptFromTheJobBefore)
{
    TextPages pages;
    pages.add(TextPages::paper(QPageSize::A4), {QStringLiteral("Kwitansi 1002")});
    QString error;
    ASSERT_TRUE(printing::systemPrinter().print(pages, request(), &error)) << error.toStdString();
    nextJob();
    const int kept = printing::detail::testing::keptConnection();
    ASSERT_GE(kept, 0);
    const ino_t socket = socketOf(kept);

    const QString resource = QStringLiteral("/printers/") + queue.name();
    const qint64 logged = test::TestCups::instance().accessLogEnd();
    const int listReads = printing::detail::testing::queueListReads();
    ASSERT_TRUE(printing::systemPrinter().print(pages, request(), &error)) << error.toStdString();
    ASSERT_TRUE(printing::systemPrinter().printRaw("^XA^FDdua^FS^XZ", queue.name(), QStringLiteral("label"), &error))
        << error.toStdString();
    EXPECT_TRUE(test::pdfText(nextJob()).contains(QStringLiteral("Kwitansi 1002")));
    EXPECT_EQ(nextJob(), QByteArray("^XA^FDdua^FS^XZ"));
    EXPECT_EQ(test::TestCups::instance().loggedOperations(resource, logged), QStringList({"Print-Job", "Print-Job"}));
    EXPECT_EQ(socketOf(printing::detail::testing::keptConnection()), socket);
    EXPECT_EQ(printing::detail::testing::queueListReads(), listReads);

    // As when the server ends a connection that waited too long: it reads as ended from this side.
    ASSERT_EQ(::shutdown(kept, SHUT_RDWR), 0);
    ASSERT_TRUE(printing::systemPrinter().printRaw("^XA^FDtiga^FS^XZ", queue.name(), QStringLiteral("label"), &error))
        << error.toStdString();
    EXPECT_EQ(nextJob(), QByteArray("^XA^FDtiga^FS^XZ"));
    EXPECT_NE(socketOf(printing::detail::testing::keptConnection()), socket);
    EXPECT_EQ(queue.receivedJobs().size(), 4);
}

// The list of queues is read once and kept while the server says no queue was added or deleted:
// a queue added or deleted a moment ago is in it or gone the next time it is asked for.
TEST_F(CupsPrint, TheQueueListIsKeptUntilTheServerSaysAQueueCameOrWent)
{
    ASSERT_TRUE(printing::installedPrinters().contains(queue.name()));
    const int reads = printing::detail::testing::queueListReads();
    EXPECT_TRUE(printing::installedPrinters().contains(queue.name()));
    EXPECT_TRUE(printing::isInstalled(queue.name()));
    EXPECT_EQ(printing::detail::testing::queueListReads(), reads);

    QString another;
    {
        CupsQueue added;
        QString reason;
        ASSERT_TRUE(added.isReady(&reason)) << reason.toStdString();
        another = added.name();
        EXPECT_TRUE(printing::installedPrinters().contains(another));
        EXPECT_TRUE(printing::isInstalled(another));
    }
    EXPECT_FALSE(printing::installedPrinters().contains(another));
    EXPECT_TRUE(printing::installedPrinters().contains(queue.name()));
}

// With the print server stopped no printer can be listed, so a print must not blame its printer: it
// fails naming the printing service, in the reply and the log, while a print of no printer at all
// still says so first. Once the server answers again the same queue prints.
TEST_F(CupsPrint, AStoppedPrintServerIsNamedAsTheCauseOfAFailedPrint)
{
    using Kind = test::StoppedPrintServer::Kind;
    const std::pair<const char *, Kind> stops[] = {
        {"no socket", Kind::NoSocket}, {"a socket nobody listens on", Kind::RefusingSocket},
        {"a port nobody listens on", Kind::RefusingPort}};
    const TextPages pages = receiptAndLabel();
    const QString reason = QStringLiteral("printer \"%1\": the printing service cannot be reached").arg(queue.name());
    for (const auto &[name, kind] : stops) {
        SCOPED_TRACE(name);
        {
            const test::StoppedPrintServer stopped(kind);
            EXPECT_FALSE(printing::printServerReachable());
            EXPECT_TRUE(printing::installedPrinters().isEmpty());
            QString printError, rawError, noPrinter;
            EXPECT_FALSE(printing::systemPrinter().print(pages, request(), &printError));
            EXPECT_EQ(printError, reason);
            EXPECT_FALSE(printing::systemPrinter().printRaw("^XA^XZ", queue.name(), QStringLiteral("label"), &rawError));
            EXPECT_EQ(rawError, reason);
            EXPECT_TRUE(log().contains(QStringLiteral("printer crBilling: ") + reason)) << log().toStdString();
            EXPECT_FALSE(log().contains(QStringLiteral("is not installed"))) << log().toStdString();
            PrintRequest none = request();
            none.printerName.clear();
            EXPECT_FALSE(printing::systemPrinter().print(pages, none, &noPrinter));
            EXPECT_EQ(noPrinter, QStringLiteral("no printer is configured"));
        }
        EXPECT_TRUE(printing::printServerReachable());
        QString error;
        ASSERT_TRUE(printing::systemPrinter().printRaw("^XA^XZ", queue.name(), QStringLiteral("label"), &error))
            << error.toStdString();
        EXPECT_EQ(nextJob(), QByteArray("^XA^XZ"));
    }
}

TEST_F(CupsPrint, TheCurrentPrinterIsTheDefaultOneWithAWarning)
{
    QByteArray output;
    ASSERT_TRUE(test::runTool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue.name()}, &output))
        << output.toStdString();
    EXPECT_EQ(printing::defaultPrinter(), queue.name());
    EXPECT_EQ(printing::currentPrinter(QStringLiteral("Tiket antrian")), queue.name());
    EXPECT_TRUE(log().contains(QStringLiteral("printer Tiket antrian: warning: no printer is configured; printing on "
                                              "the default printer \"%1\"")
                                   .arg(queue.name())))
        << log().toStdString();
}

// A real print whose pages print something wrongly still succeeds, and the diagnostic log says what,
// for each page it sent (once, whatever the copies): the document by its title, the page and the
// objects, never the values, which are patient data. A print whose pages print right logs nothing.
TEST_F(CupsPrint, WhatThePagesSentPrintWronglyIsLoggedAndThePrintSucceeds)
{
    using namespace report;
    const auto text = [](const char *object, const QRectF &rect, const char *value) {
        TextRun t;
        t.rect = rect;
        t.text = QString::fromUtf8(value);
        t.objectName = QLatin1String(object);
        return PageItem(t);
    };
    const QPageLayout a5(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    const Page fine{{text("fldNama", {10, 10, 80, 6}, "Siti Aisyah")}};
    const Page faulty{{text("fldKelas", {10, 10, 20, 5}, "VVIP Paviliun Anggrek Kelas Utama"),
                       text("fldRuang", {10, 30, 60, 6}, "Bangsal Melati"), text("fldKamar", {12, 30, 60, 6}, "Kamar 3A")}};
    const PageModel pages(a5, {fine, faulty, faulty});

    QString error;
    ASSERT_TRUE(printing::systemPrinter().print(pages, request(2, 2, 3), &error)) << error.toStdString();
    EXPECT_EQ(test::pdfPageCount(nextJob()), 4);
    const QStringList logged = log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList faults;
    for (const QString &line : logged)
        faults << line.mid(line.indexOf(QLatin1String(" printer ")) + 1);
    EXPECT_EQ(faults, (QStringList{
                          "printer crBilling: printed with a layout fault: page 2: fldKelas is cut off: its text does not fit its box",
                          "printer crBilling: printed with a layout fault: page 2: fldRuang prints over fldKamar",
                          "printer crBilling: printed with a layout fault: page 3: fldKelas is cut off: its text does not fit its box",
                          "printer crBilling: printed with a layout fault: page 3: fldRuang prints over fldKamar",
                      }))
        << log().toStdString();
    for (const char *value : {"VVIP", "Bangsal", "Kamar 3A", "Siti"})
        EXPECT_FALSE(log().contains(QLatin1String(value))) << value;

    ASSERT_TRUE(printing::systemPrinter().print(pages, request(1, 1, 1), &error)) << error.toStdString();
    EXPECT_EQ(test::pdfPageCount(nextJob()), 1);
    EXPECT_EQ(log().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), logged.size()) << log().toStdString();
}

// A runner's own CUPS settings reach no test: this program run again, for the case above, by a user
// whose lpoptions (personal and the machine's) and environment name another queue as the default,
// still finds the server's default. Every test program confines its CUPS client the same way.
TEST_F(CupsPrint, ARunnersOwnDefaultPrinterChangesNoTest)
{
    CupsQueue personal;
    QString reason;
    ASSERT_TRUE(personal.isReady(&reason)) << reason.toStdString();
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    const QByteArray defaultLine = "Default " + personal.name().toUtf8() + "\n";
    for (const QString &folder : {user.filePath(QStringLiteral("home/.cups")), user.filePath(QStringLiteral("etc-cups"))}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile options(folder + QStringLiteral("/lpoptions"));
        ASSERT_TRUE(options.open(QIODevice::WriteOnly));
        options.write(defaultLine);
    }
    // The files name a queue that exists, so a client that read them would take it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), user.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("CUPS_SERVERROOT"), user.filePath(QStringLiteral("etc-cups")));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_TRUE(probe.readAllStandardOutput().contains(personal.name().toUtf8())) << "the settings are not what a runner's are";
    environment.insert(QStringLiteral("LPDEST"), personal.name());
    environment.insert(QStringLiteral("PRINTER"), personal.name());

    QProcess again;
    again.setProcessEnvironment(environment);
    again.setProcessChannelMode(QProcess::MergedChannels);
    again.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CupsPrint.TheCurrentPrinterIsTheDefaultOneWithAWarning")});
    ASSERT_TRUE(again.waitForFinished(120000));
    const QByteArray output = again.readAll();
    EXPECT_EQ(again.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(again.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
