#pragma once

// What the benchmarks that run the service program share: the program started in a folder of its own
// with the benchmark's settings, listening on a free port; a GET over a new loopback connection as a
// desk's browser sends it; what /proc says of the program's memory and CPU.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tallyhost::bench {

inline const QByteArray kBillReplyBody("\xEF\xBB\xBF{\"Status\":\"Cetak Billing!!\"}");

// One GET on a new loopback connection, as the desk's browser asks: the time from before the connect
// to the last byte of the reply, in milliseconds; the body in *body. Negative when it failed.
inline double httpGet(quint16 port, const QByteArray &target, QByteArray *body)
{
    QElapsedTimer timer;
    timer.start();
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    timeval limit{120, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    const QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n";
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size()) {
        ::close(fd);
        return -1;
    }
    QByteArray reply;
    qsizetype headerEnd = -1, length = -1;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        reply.append(buffer, n);
        if (headerEnd < 0 && (headerEnd = reply.indexOf("\r\n\r\n")) >= 0) {
            static const QRegularExpression contentLength(QStringLiteral("\r\ncontent-length: *(\\d+)"),
                                                          QRegularExpression::CaseInsensitiveOption);
            const auto match = contentLength.match(QString::fromLatin1(reply.left(headerEnd + 2)));
            length = match.hasMatch() ? match.captured(1).toLongLong() : -1;
        }
        if (headerEnd >= 0 && length >= 0 && reply.size() >= headerEnd + 4 + length)
            break;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    ::close(fd);
    if (headerEnd < 0)
        return -1;
    *body = reply.mid(headerEnd + 4);
    return ms;
}

// A line of /proc/PID/status in megabytes ("VmRSS:", the resident memory; "VmHWM:", its peak).
inline double statusMegabytes(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The CPU time a process has used so far (user and kernel), in milliseconds; negative when unknown.
inline double cpuMilliseconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the program's name, which stands in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// A service program of its own folder (the benchmark's settings copied in), listening on a free port.
class Service {
public:
    Service(const QString &label, const QString &program, const QString &reports, const QString &settingsDir)
        : m_label(label)
    {
        const QString dir = m_dir.path();
        for (const QString &file : {QStringLiteral("Setting.ini"), QStringLiteral("tallyhost.key")}) {
            QFile::copy(settingsDir + QLatin1Char('/') + file, dir + QLatin1Char('/') + file);
            QFile::setPermissions(dir + QLatin1Char('/') + file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TALLYHOST_REPORTS_DIR"), reports);
        m_process.setProcessEnvironment(env);
        m_process.setProgram(program);
        m_process.setArguments({QStringLiteral("--program-dir"), dir, QStringLiteral("--drive-root"), dir,
                                QStringLiteral("--port"), QStringLiteral("0")});
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start();
        static const QRegularExpression listening(QStringLiteral("listening on [^ ]*:(\\d+)"));
        QByteArray said;
        QElapsedTimer timer;
        timer.start();
        while (m_port == 0 && timer.elapsed() < 60000 && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(100);
            said += m_process.readAllStandardError();
            const auto match = listening.match(QString::fromUtf8(said));
            if (match.hasMatch())
                m_port = quint16(match.captured(1).toUInt());
        }
        if (m_port == 0)
            std::fprintf(stderr, "benchmark: %s (%s) did not start:\n%s\n", qPrintable(label), qPrintable(program),
                         said.constData());
    }
    ~Service()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    bool ok() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString label() const { return m_label; }
    qint64 pid() const { return m_process.processId(); }

    // One direct print of a bill over HTTP; negative when the reply is not the bill's.
    double printBill(const QString &noreg)
    {
        m_process.readAllStandardError(); // its diagnostics are not kept
        QByteArray body;
        const double ms = httpGet(m_port, "/printvb/kasir?cetak-billing=1&noreg=" + noreg.toLatin1() + "&view=false", &body);
        return body == kBillReplyBody ? ms : -1;
    }

private:
    QString m_label;
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

inline double residentMegabytes(qint64 pid)
{
    return statusMegabytes(pid, "VmRSS:");
}

// Sets the peak of the program's resident memory back to what it holds now (Linux 4.0 and later).
inline bool resetPeakMemory(qint64 pid)
{
    QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The report designs of a build folder's source tree as it is now (OLD_REPORTS names others).
inline QString reportsOfBuild(const QString &buildDir)
{
    QString reports = qEnvironmentVariable("OLD_REPORTS");
    if (!reports.isEmpty())
        return reports;
    QFile cache(buildDir + QStringLiteral("/CMakeCache.txt"));
    if (cache.open(QIODevice::ReadOnly))
        for (const QByteArray &line : cache.readAll().split('\n'))
            if (line.startsWith("CMAKE_HOME_DIRECTORY:INTERNAL="))
                reports = QString::fromUtf8(line.mid(line.indexOf('=') + 1)) + QStringLiteral("/reports");
    return reports;
}

} // namespace tallyhost::bench
