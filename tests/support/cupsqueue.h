#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

namespace tallyhost::test {

// The private CUPS server that scripts/test-cups starts (in the build folder, or in the folder that
// TALLYHOST_TESTCUPS_DIR names, as BUILD_DIR=DIR scripts/test-cups start makes it in DIR/testcups).
// instance() points this process's CUPS client (libcups, Qt Print Support, lpadmin run from here) at it.
class TestCups {
public:
    static TestCups &instance();

    // False (with a reason) when scripts/test-cups has not been started: tests then fail, not skip.
    bool available(QString *reason = nullptr) const;
    // The CUPS_SERVER value: the server's socket.
    QString server() const { return m_server; }
    // The server's error log (for a failure message).
    QString errorLog() const;
    // Where the server's access log ends now, and the operations it logged from there on for one
    // resource ("/printers/NAME"), in order: "Print-Job", "Create-Job", ... (the log names the
    // requests that act: jobs, queues, subscriptions).
    qint64 accessLogEnd() const;
    QStringList loggedOperations(const QString &resource, qint64 from) const;
    // A PPD that scripts/test-cups made with ppdc from CUPS's own sample drivers ("generpcl.ppd",
    // "zebra.ppd"); empty when there is none.
    QString ppd(const QString &fileName) const;

private:
    TestCups();
    QString m_server, m_base, m_error;
};

// A raw queue on the private CUPS server whose device is a socket listener of this object's own, as a
// network printer would be: every job arrives here exactly as CUPS sent it. The queue is deleted, and
// its jobs with it, when the object ends. A test prints end to end like this (no recording printer
// installed, so the active printer is the system one):
//
//     CupsQueue queue;
//     ASSERT_TRUE(queue.isReady(&reason)) << reason.toStdString();
//     ... configure queue.name() as the document's printer, run the print ...
//     const QByteArray pdf = queue.waitForJob(&reason);
//     ASSERT_FALSE(pdf.isEmpty()) << reason.toStdString();
//     EXPECT_EQ(pdfPageCount(pdf), 2);
//     EXPECT_TRUE(pdfText(pdf).contains("Kwitansi"));
//
// A driver queue is what a hospital's desk prints on: CUPS converts the PDF through its filters and
// the listener gets what a printer gets (PCL, ZPL), to be read with printerlanguages.h.
class CupsQueue {
public:
    enum class Driver {
        Raw,      // no driver: what is sent arrives unchanged
        PclLaser, // the sample driver "Generic PCL Laser Printer" (Letter by default, 300 dpi, trays 1-4,
                  // manual feed, its duplexer installed): PCL
        ZplLabel, // the sample driver "Zebra ZPL Label Printer" (4 x 5 in by default, 203 dpi, continuous
                  // media, so each label says its length): ZPL through CUPS's label filter
    };

    // A queue of the given name, or of a fresh unique one.
    explicit CupsQueue(const QString &name = QString());
    explicit CupsQueue(Driver driver, const QString &name = QString());
    ~CupsQueue();
    CupsQueue(const CupsQueue &) = delete;
    CupsQueue &operator=(const CupsQueue &) = delete;

    // False (with a reason) when the server is not running or the queue could not be made.
    bool isReady(QString *reason = nullptr) const;
    QString name() const;
    quint16 port() const;

    // Runs the event loop until the next job not yet taken has arrived whole (CUPS closed the
    // connection) and returns its bytes; empty, with a reason naming the queue's state, when none came
    // within the limit (a guard against a hang, not a measurement).
    QByteArray waitForJob(QString *reason = nullptr, int limitMilliseconds = 60000);
    // Every job that has arrived whole so far, oldest first.
    QList<QByteArray> receivedJobs() const;
    // Lets the jobs already taken go, so a program that prints for hours holds only the ones to come.
    void forgetTakenJobs();

    // Makes the queue refuse new jobs, as a printer taken out of service (cupsreject).
    bool rejectJobs(QString *reason = nullptr);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Runs a CUPS or poppler command-line tool; false, with its output, when it fails.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
             const QByteArray &input = QByteArray());

// What poppler reads from a PDF that arrived: its text (pdftotext; page by page), a line of pdfinfo
// ("Title", "Pages", "Producer", ...), its page count and page sizes in millimetres. An empty text, 0
// pages or no sizes when the bytes are no PDF.
QString pdfText(const QByteArray &pdf);
QStringList pdfPageTexts(const QByteArray &pdf);
QString pdfInfo(const QByteArray &pdf, const QString &key);
int pdfPageCount(const QByteArray &pdf);
QList<QSizeF> pdfPageSizesMillimetres(const QByteArray &pdf);
// One page (0-based) of a PDF rendered by poppler (pdftoppm) at the given resolution; null on failure.
QImage pdfPageImage(const QByteArray &pdf, int pageIndex, int dotsPerInch = 96);

} // namespace tallyhost::test
