#include "cupsqueue.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <cups/cups.h>
#include <functional>

namespace tallyhost::test {

namespace {

QString buildDir()
{
    const QString dir = qEnvironmentVariable("TALLYHOST_BUILD_DIR");
    return dir.isEmpty() ? QDir::currentPath() : dir;
}

QString lastLines(const QString &text, int count)
{
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.mid(std::max<qsizetype>(0, lines.size() - count)).join(QLatin1Char('\n'));
}

QString toolOutput(const QString &program, const QStringList &arguments)
{
    QByteArray output;
    runTool(program, arguments, &output);
    return QString::fromUtf8(output).trimmed();
}

// Poppler reads files; the bytes that arrived go to a temporary one for it.
bool withPdfFile(const QByteArray &pdf, const std::function<void(const QString &)> &use)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/th-received-XXXXXX.pdf"));
    if (!file.open() || file.write(pdf) != pdf.size() || !file.flush())
        return false;
    use(file.fileName());
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------------

TestCups &TestCups::instance()
{
    static TestCups cups;
    return cups;
}

TestCups::TestCups()
{
    // A test program with a print server of its own (one it stops and resumes) names its folder.
    m_base = qEnvironmentVariableIsEmpty("TALLYHOST_TESTCUPS_DIR") ? buildDir() + QStringLiteral("/testcups")
                                                                   : qEnvironmentVariable("TALLYHOST_TESTCUPS_DIR");
    QFile env(m_base + QStringLiteral("/cups.env"));
    if (!env.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("no %1: run scripts/test-cups start").arg(env.fileName());
        return;
    }
    while (!env.atEnd()) {
        const QString line = QString::fromUtf8(env.readLine()).trimmed();
        if (line.startsWith(QLatin1String("CUPS_SERVER=")))
            m_server = line.mid(int(qstrlen("CUPS_SERVER=")));
    }
    if (m_server.isEmpty()) {
        m_error = QStringLiteral("%1 names no CUPS_SERVER: run scripts/test-cups start").arg(env.fileName());
        return;
    }
    // The tools this process runs read the variable; libcups may have read it already, so it is told too.
    qputenv("CUPS_SERVER", m_server.toUtf8());
    cupsSetServer(m_server.toUtf8().constData());
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                10000, nullptr);
    if (!http) {
        m_error = QStringLiteral("the private CUPS server at %1 does not answer: run scripts/test-cups start")
                      .arg(m_server);
        return;
    }
    httpClose(http);
}

bool TestCups::available(QString *reason) const
{
    if (reason)
        *reason = m_error;
    return m_error.isEmpty();
}

QString TestCups::ppd(const QString &fileName) const
{
    const QString path = m_base + QStringLiteral("/ppd/") + fileName;
    return QFile::exists(path) ? path : QString();
}

qint64 TestCups::accessLogEnd() const
{
    return QFileInfo(m_base + QStringLiteral("/log/access_log")).size();
}

QStringList TestCups::loggedOperations(const QString &resource, qint64 from) const
{
    QFile log(m_base + QStringLiteral("/log/access_log"));
    QStringList operations;
    if (!log.open(QIODevice::ReadOnly) || !log.seek(from))
        return operations;
    // localhost - - [date] "POST /printers/NAME HTTP/1.1" 200 42085 Print-Job successful-ok
    const QByteArray request = "\"POST " + resource.toUtf8() + " HTTP/";
    while (!log.atEnd()) {
        const QByteArray line = log.readLine().trimmed();
        if (!line.contains(request))
            continue;
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() >= 2)
            operations << QString::fromUtf8(fields.at(fields.size() - 2));
    }
    return operations;
}

QString TestCups::errorLog() const
{
    QFile log(m_base + QStringLiteral("/log/error_log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// ---------------------------------------------------------------------------------------------------

struct CupsQueue::Private {
    QString name;
    QString error;
    QTcpServer listener;
    QHash<QTcpSocket *, QByteArray> arriving;
    QList<QByteArray> jobs;
    int taken = 0;
    std::function<void()> jobArrived;

    void accept()
    {
        while (QTcpSocket *socket = listener.nextPendingConnection()) {
            arriving.insert(socket, QByteArray());
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { arriving[socket] += socket->readAll(); });
            // The socket backend sends the whole job, ends its side and waits for the printer to close.
            QObject::connect(socket, &QTcpSocket::readChannelFinished, socket, [this, socket] {
                arriving[socket] += socket->readAll();
                socket->close();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                jobs.append(arriving.take(socket));
                socket->deleteLater();
                if (jobArrived)
                    jobArrived();
            });
        }
    }

    QString state() const
    {
        return QStringLiteral("queue %1: %2; jobs: %3; server log:\n%4")
            .arg(name, toolOutput(QStringLiteral("lpstat"), {QStringLiteral("-p"), name, QStringLiteral("-l")}),
                 toolOutput(QStringLiteral("lpstat"), {QStringLiteral("-o"), name}),
                 lastLines(TestCups::instance().errorLog(), 10));
    }
};

CupsQueue::CupsQueue(const QString &name) : CupsQueue(Driver::Raw, name) {}

CupsQueue::CupsQueue(Driver driver, const QString &name) : d(std::make_unique<Private>())
{
    d->name = name.isEmpty() ? QStringLiteral("th-test-%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12))
                             : name;
    if (!TestCups::instance().available(&d->error))
        return;
    if (!d->listener.listen(QHostAddress::LocalHost, 0)) {
        d->error = QStringLiteral("cannot listen on loopback: %1").arg(d->listener.errorString());
        return;
    }
    QObject::connect(&d->listener, &QTcpServer::newConnection, &d->listener, [this] { d->accept(); });
    QString device = QStringLiteral("socket://127.0.0.1:%1").arg(d->listener.serverPort());
    QStringList arguments{QStringLiteral("-p"), d->name};
    if (driver != Driver::Raw) {
        const QString ppdName = driver == Driver::PclLaser ? QStringLiteral("generpcl.ppd") : QStringLiteral("zebra.ppd");
        const QString ppd = TestCups::instance().ppd(ppdName);
        if (ppd.isEmpty()) {
            d->error = QStringLiteral("no %1 of the sample drivers: run scripts/test-cups start").arg(ppdName);
            return;
        }
        // The socket backend would ask the "printer" for its supply levels over SNMP first and wait
        // seconds for an answer that never comes.
        device += QStringLiteral("/?snmp=false");
        arguments << QStringLiteral("-P") << ppd;
        if (driver == Driver::PclLaser)
            arguments << QStringLiteral("-o") << QStringLiteral("Option1=True");
        else
            arguments << QStringLiteral("-o") << QStringLiteral("zeMediaTracking-default=Continuous");
    }
    arguments << QStringLiteral("-v") << device << QStringLiteral("-E");
    QByteArray output;
    if (!runTool(QStringLiteral("lpadmin"), arguments, &output))
        d->error = QStringLiteral("lpadmin could not make queue %1: %2").arg(d->name, QString::fromUtf8(output));
}

CupsQueue::~CupsQueue()
{
    if (d->listener.isListening() && d->error.isEmpty())
        runTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), d->name});
}

bool CupsQueue::isReady(QString *reason) const
{
    if (reason)
        *reason = d->error;
    return d->error.isEmpty();
}

QString CupsQueue::name() const
{
    return d->name;
}

quint16 CupsQueue::port() const
{
    return d->listener.serverPort();
}

QByteArray CupsQueue::waitForJob(QString *reason, int limitMilliseconds)
{
    if (!d->error.isEmpty()) {
        if (reason)
            *reason = d->error;
        return QByteArray();
    }
    if (d->taken >= d->jobs.size()) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        d->jobArrived = [&loop] { loop.quit(); };
        limit.start(limitMilliseconds);
        loop.exec();
        d->jobArrived = nullptr;
    }
    if (d->taken >= d->jobs.size()) {
        if (reason)
            *reason = QStringLiteral("no job arrived on %1 within %2 s. %3")
                          .arg(d->name)
                          .arg(limitMilliseconds / 1000)
                          .arg(d->state());
        return QByteArray();
    }
    if (reason)
        reason->clear();
    return d->jobs.at(d->taken++);
}

QList<QByteArray> CupsQueue::receivedJobs() const
{
    return d->jobs;
}

void CupsQueue::forgetTakenJobs()
{
    d->jobs.remove(0, d->taken);
    d->taken = 0;
}

bool CupsQueue::rejectJobs(QString *reason)
{
    QByteArray output;
    const bool ok = runTool(QStringLiteral("cupsreject"), {d->name}, &output);
    if (reason)
        *reason = ok ? QString() : QString::fromUtf8(output);
    return ok;
}

// ---------------------------------------------------------------------------------------------------

bool runTool(const QString &program, const QStringList &arguments, QByteArray *output, const QByteArray &input)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(30000)) {
        if (output)
            *output = (program + QStringLiteral(": ") + process.errorString()).toUtf8();
        return false;
    }
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output)
        *output = ok ? process.readAllStandardOutput() : process.readAllStandardOutput() + process.readAllStandardError();
    return ok;
}

QStringList pdfPageTexts(const QByteArray &pdf)
{
    QByteArray output;
    bool ok = false;
    withPdfFile(pdf, [&](const QString &file) {
        ok = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                                                   QStringLiteral("-")},
                     &output);
    });
    if (!ok)
        return {};
    // pdftotext ends every page with a form feed.
    QStringList pages = QString::fromUtf8(output).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString pdfText(const QByteArray &pdf)
{
    return pdfPageTexts(pdf).join(QLatin1Char('\n'));
}

QString pdfInfo(const QByteArray &pdf, const QString &key)
{
    QByteArray output;
    bool ok = false;
    withPdfFile(pdf, [&](const QString &file) {
        ok = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file}, &output);
    });
    if (!ok)
        return QString();
    const QString prefix = key + QLatin1Char(':');
    for (const QString &line : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    }
    return QString();
}

int pdfPageCount(const QByteArray &pdf)
{
    return pdfInfo(pdf, QStringLiteral("Pages")).toInt();
}

QList<QSizeF> pdfPageSizesMillimetres(const QByteArray &pdf)
{
    const int pages = pdfPageCount(pdf);
    if (pages < 1)
        return {};
    QByteArray output;
    withPdfFile(pdf, [&](const QString &file) {
        runTool(QStringLiteral("pdfinfo"),
                {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QString::number(pages), file},
                &output);
    });
    QList<QSizeF> sizes;
    const QRegularExpression line(QStringLiteral("^Page\\s+\\d+\\s+size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                                  QRegularExpression::MultilineOption);
    auto it = line.globalMatch(QString::fromUtf8(output));
    constexpr double millimetresPerPoint = 25.4 / 72.0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        sizes.append(QSizeF(m.captured(1).toDouble() * millimetresPerPoint,
                            m.captured(2).toDouble() * millimetresPerPoint));
    }
    return sizes;
}

QImage pdfPageImage(const QByteArray &pdf, int pageIndex, int dotsPerInch)
{
    QImage image;
    withPdfFile(pdf, [&](const QString &file) {
        const QString page = QString::number(pageIndex + 1);
        const QString prefix = file + QStringLiteral("-page");
        if (runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dotsPerInch),
                                                 QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                                 QStringLiteral("-f"), page, QStringLiteral("-l"), page, file,
                                                 prefix})) {
            image.load(prefix + QStringLiteral(".png"));
            QFile::remove(prefix + QStringLiteral(".png"));
        }
    });
    return image;
}

} // namespace tallyhost::test
