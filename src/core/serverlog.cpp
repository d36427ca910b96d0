#include "core/serverlog.h"

#include "core/httputil.h"

#include <QFile>

#include <cstdio>

namespace tallyhost {

struct ServerLog::Private {
    QFile file;
    QByteArray line; // keeps its room between lines
    quint16 port = ServerLog::kDefaultPort;
};

ServerLog::ServerLog() : d(std::make_unique<Private>()) {}
ServerLog::~ServerLog() = default;

bool ServerLog::open(const QString &fileName)
{
    d->file.close();
    d->file.setFileName(fileName);
    // Unbuffered: each line goes to the file in the one write that hands it over.
    return d->file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
}

bool ServerLog::isOpen() const { return d->file.isOpen(); }
QString ServerLog::fileName() const { return d->file.fileName(); }
void ServerLog::close() { d->file.close(); }

void ServerLog::writeLine(const QString &line)
{
    if (!d->file.isOpen())
        return;
    QByteArray bytes = line.toUtf8();
    bytes += "\r\n";
    d->file.write(bytes);
}

void ServerLog::writeEvent(const DiziEvent &event, int clientIndex, const QString &urlLengkap)
{
    if (event.EventType == DiziEvent::Service && event.EventSubtype == DiziEvent::ServiceStarted)
        d->port = quint16(event.Port);
    if (!d->file.isOpen())
        return;
    d->line.resize(0);
    appendLine(d->line, event, clientIndex, urlLengkap, d->port);
    d->line += "\r\n";
    d->file.write(d->line);
}

quint16 ServerLog::port() const
{
    return d->port;
}

QString ServerLog::formatLine(const DiziEvent &event, int clientIndex, const QString &urlLengkap, quint16 port)
{
    QByteArray bytes;
    appendLine(bytes, event, clientIndex, urlLengkap, port);
    return QString::fromUtf8(bytes);
}

void ServerLog::appendLine(QByteArray &into, const DiziEvent &event, int clientIndex, const QString &urlLengkap,
                           quint16 port)
{
    const auto number = [&into](int value) {
        char digits[16];
        into.append(digits, std::snprintf(digits, sizeof digits, "%d", value));
    };
    httputil::appendLogTime(into, event.Timestamp);
    into += ", ";
    number(clientIndex);
    into += ", , ";
    number(event.EventType);
    into += ", ";
    number(event.EventSubtype);
    into += ", ";
    const qsizetype textStart = into.size();
    httputil::appendUtf8(into, event.Method);
    into += ", ";
    httputil::appendUtf8(into, event.IP);
    into += ':';
    number(port);
    const qsizetype urlStart = into.size();
    httputil::appendUtf8(into, urlLengkap);
    char *p = into.data();
    for (qsizetype i = urlStart; i < into.size(); ++i)
        if (p[i] == '\\')
            p[i] = '/';
    httputil::appendUtf8(into, event.Text);
    // A line break sent inside a request must not start a line of its own.
    p = into.data();
    for (qsizetype i = textStart; i < into.size(); ++i)
        if (p[i] == '\r' || p[i] == '\n')
            p[i] = ' ';
}

} // namespace tallyhost
