// Big documents at the desk: bills of 1,000, 10,000 and 100,000 service lines printed directly and
// out-patient daily journals of as many lines previewed, each timed from the request's query to its
// reply, with the process's peak memory during the request and its resident memory before and one
// second after (the event loop running meanwhile, as in the service), then twenty prints of the
// 10,000-line bill in a row with the resident memory after each; and the bills' query and rows alone
// beside psql running the same prepared statement. A direct print makes the report's own PDF, as a
// print through CUPS does, and drops it. The rows are bench/bigdocs/rows.sql, in a
// database of its own made from the test database's template: scripts/test-db start first.
#include "../benchdatabase.h"
#include "../benchprocess.h"

#include "cashier/documents.h"
#include "cashier/frmkasir.h"
#include "core/koneksi.h"
#include "core/savetofile.h"
#include "management/akuntansi/frmakuntansi.h"
#include "platform/printer.h"
#include "printing/printwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tallyhost;

namespace {

// Takes every direct print as the PDF the report writes of itself, as the CUPS printer sends it.
class PdfSink final : public printing::ReportPrinter {
public:
    PdfSink() { printing::setActivePrinter(this); }
    ~PdfSink() override { printing::setActivePrinter(nullptr); }
    bool print(const printing::PageSource &pages, const printing::PrintRequest &request, QString *error) override
    {
        QList<int> order;
        for (int i = 0; i < pages.pageCount(); ++i)
            order << i;
        const QByteArray pdf = pages.pdfOf(order, request.jobTitle);
        if (pdf.isEmpty()) {
            *error = QStringLiteral("the report wrote no PDF");
            return false;
        }
        bytes = pdf.size();
        this->pages = pages.pageCount();
        return true;
    }
    bool printRaw(const QByteArray &, const QString &, const QString &, QString *) override { return true; }
    QStringList printerNames() const override { return {QStringLiteral("Bench-Printer")}; }
    QString defaultPrinterName() const override { return QStringLiteral("Bench-Printer"); }
    qsizetype bytes = 0;
    int pages = 0;
};

double statusMegabytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

double residentMegabytes() { return statusMegabytes("VmRSS:"); }
double peakMegabytes() { return statusMegabytes("VmHWM:"); }

// The peak so far starts again from the memory in use now.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// The event loop for a while, as the service's runs between requests.
void idle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

bool load(QSqlDatabase &db)
{
    QFile rows(QStringLiteral(BENCH_SOURCE_DIR "/bench/bigdocs/rows.sql"));
    if (!rows.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "benchmark: cannot read %s\n", qPrintable(rows.fileName()));
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QString::fromUtf8(rows.readAll()))) {
        std::fprintf(stderr, "benchmark: %s\n", qPrintable(q.lastError().text()));
        return false;
    }
    return true;
}

// psql's own time for a prepared statement's rows (\\timing, the rows sent nowhere), median of five
// runs after one; 0 when psql cannot run.
double psqlMedianMs(const Koneksi::ConnectionSettings &db, const QString &sql, const QString &value)
{
    QString script = QStringLiteral("prepare rows_of(text) as %1;\n\\o /dev/null\n\\timing on\n").arg(sql);
    for (int i = 0; i < 6; ++i)
        script += QStringLiteral("execute rows_of('%1');\n").arg(value);
    QProcess psql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), db.password);
    psql.setProcessEnvironment(env);
    psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), db.host, QStringLiteral("-p"), db.port,
                                        QStringLiteral("-U"), db.user, QStringLiteral("-d"), db.database});
    if (!psql.waitForStarted(10000))
        return 0;
    psql.write(script.toUtf8());
    psql.closeWriteChannel();
    psql.waitForFinished(120000);
    std::vector<double> times;
    static const QRegularExpression time(QStringLiteral("Time: ([0-9.]+) ms"));
    auto it = time.globalMatch(QString::fromUtf8(psql.readAllStandardOutput()));
    while (it.hasNext())
        times.push_back(it.next().captured(1).toDouble());
    if (times.size() < 6)
        return 0;
    times.erase(times.begin()); // the first one plans the statement
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Measure {
    double ms = 0, before = 0, peak = 0, after = 0;
    bool ok = false;
};

Measure measure(const std::function<bool()> &request)
{
    Measure m;
    m.before = residentMegabytes();
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    m.ok = request();
    m.ms = timer.nsecsElapsed() / 1e6;
    m.peak = peakMegabytes();
    idle(1000);
    m.after = residentMegabytes();
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    bench::startProcess();
    QApplication app(argc, argv);
    const int largest = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    const bench::BenchDatabase database(QStringLiteral("bench_bigdocs"), bench::buildDir(BENCH_BUILD_DIR),
                                        QStringLiteral(BENCH_SOURCE_DIR), &load);
    if (!database.ok())
        return 2;
    SavetoFile::WriteIni(QStringLiteral("Setting.ini"), QStringLiteral("Printer"), QStringLiteral("Billing"),
                         QStringLiteral("Bench-Printer"));
    bench::startService();
    PdfSink printer;

    const QByteArray billReply("\xEF\xBB\xBF{\"Status\":\"Cetak Billing!!\"}");
    const auto bill = [&](int lines) {
        const QString noreg = QStringLiteral("261230000%1").arg(lines == 1000 ? 1 : lines == 10000 ? 2 : 3);
        return [&printer, &billReply, noreg] {
            printer.pages = 0;
            return cashier::frmKasir::Kasir(QStringLiteral("cetak-billing=1&noreg=%1&view=false").arg(noreg)) == billReply
                   && printer.pages > 0;
        };
    };
    const auto journal = [](int lines) {
        const QString day = QStringLiteral("2027-01-1%1").arg(lines == 1000 ? 0 : lines == 10000 ? 1 : 2);
        return [day] {
            const QByteArray reply = management::frmAkuntansi::akuntansi(
                QStringLiteral("cetak-jurnal=&a=%1&b=%1&c=18&d=&e=Bench&f=true").arg(day));
            printing::PrintWindow *window = printing::windows::current(QStringLiteral("frmLaporanJurnalHarian"));
            const bool ok = reply == QByteArray("\xEF\xBB\xBF{\"Status\":\"Cetak Jurnal\"}") && window
                            && !window->reports().isEmpty() && window->reports().first()->pages().pageCount() > 0;
            delete window; // the user closes the preview
            return ok;
        };
    };

    // A small bill first: the fonts, designs and pooled connections every later print finds ready.
    measure(bill(1000));
    std::printf("%-28s %10s %8s %10s %10s %12s\n", "document", "lines", "ms", "before MB", "peak MB", "1 s after MB");
    int failures = 0;
    for (int lines = 1000; lines <= largest; lines *= 10) {
        for (int kind = 0; kind < 2; ++kind) {
            const Measure m = kind == 0 ? measure(bill(lines)) : measure(journal(lines));
            failures += m.ok ? 0 : 1;
            std::printf("%-28s %10d %8.0f %10.1f %10.1f %12.1f%s\n", kind == 0 ? "bill, direct print" : "daily journal, preview",
                        lines, m.ms, m.before, m.peak, m.after, m.ok ? "" : "  FAILED");
        }
    }
    // The bill's rows alone, read as the print reads them, beside psql running the same prepared
    // statement on the same rows (its own timing: until the rows are in, not printed).
    for (int lines = 1000; lines <= largest; lines *= 10) {
        const QString noreg = QStringLiteral("261230000%1").arg(lines == 1000 ? 1 : lines == 10000 ? 2 : 3);
        Koneksi::ConnectionScope scope;
        const doc::Query query = cashier::billDocuments().first().query;
        Koneksi::ReadRs(query.sql, {noreg}, query.plan);
        // Three turns each, taking turns, so a load that comes and goes on the machine falls on both.
        std::vector<double> ours, theirs;
        int rows = 0;
        const QString psqlText = QString(query.sql).replace(QLatin1Char('?'), QStringLiteral("$1"));
        for (int turn = 0; turn < 3; ++turn) {
            for (int i = 0; i < 5; ++i) {
                QElapsedTimer timer;
                timer.start();
                const RowSet read = Koneksi::ReadRs(query.sql, {noreg}, query.plan);
                ours.push_back(timer.nsecsElapsed() / 1e6); // until the rows are in, as psql's time; not their freeing
                rows = read.rowCount();
            }
            if (const double ms = psqlMedianMs(database.connection(), psqlText, noreg); ms > 0)
                theirs.push_back(ms);
        }
        std::sort(ours.begin(), ours.end());
        std::sort(theirs.begin(), theirs.end());
        const double mine = ours[ours.size() / 2];
        if (!theirs.empty()) {
            const double psql = theirs[theirs.size() / 2];
            std::printf("bill of %d lines: its query and rows alone median %.0f ms (%d rows); psql, the same prepared statement, %.0f ms: %.2f times\n",
                        lines, mine, rows, psql, mine / psql);
        } else {
            std::printf("bill of %d lines: its query and rows alone median %.0f ms (%d rows); psql did not run\n", lines, mine, rows);
        }
    }
    std::printf("twenty prints of the 10,000-line bill, resident memory 1 s after each (MB):");
    double first = 0, last = 0, most = 0;
    for (int i = 0; i < 20; ++i) {
        const Measure m = measure(bill(10000));
        failures += m.ok ? 0 : 1;
        if (i == 0)
            first = m.after;
        last = m.after;
        most = std::max(most, m.after);
        std::printf(" %.0f", m.after);
    }
    std::printf("\nfirst %.1f, last %.1f, highest %.1f MB%s\n", first, last, most, failures ? " (SOME PRINTS FAILED)" : "");
    return failures ? 1 : 0;
}
