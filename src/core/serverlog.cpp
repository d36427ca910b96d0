#include "core/serverlog.h"

#include "core/httputil.h"
#include "core/socketpoller.h"

#include <QFile>

namespace tallyhost {

namespace {

void writeLineTo(httputil::ByteWriter &line, const DiziEvent &event, int clientIndex, const QString &urlLengkap,
                 quint16 port)
{
    httputil::appendLogTime(line, event.Timestamp);
    line.add(", ");
    line.addNumber(clientIndex);
    line.add(", , ");
    line.addNumber(event.EventType);
    line.add(", ");
    line.addNumber(event.EventSubtype);
    line.add(", ");
    const qsizetype textStart = line.size();
    line.addUtf8(event.Method);
    line.add(", ");
    line.addUtf8(event.IP);
    line.add(':');
    line.addNumber(port);
    const qsizetype urlStart = line.size();
    line.addUtf8(urlLengkap);
    char *p = line.data();
    for (qsizetype i = urlStart; i < line.size(); ++i)
        if (p[i] == '\\')
            p[i] = '/';
    line.addUtf8(event.Text);
    // A line break sent inside a request must not start a line of its own.
    p = line.data();
    for (qsizetype i = textStart; i < line.size(); ++i)
        if (p[i] == '\r' || p[i] == '\n')
            p[i] = ' ';
}

} // namespace

struct ServerLog::Private final : RoundObserver {
    QFile file;
    QByteArray lines; // whole lines not yet written; keeps its room between rounds
    quint16 port = ServerLog::kDefaultPort;
    SocketPoller *poller = nullptr; // told to say when its round ends, while lines wait for it

    ~Private()
    {
        if (poller)
            poller->removeRoundObserver(this);
    }

    void roundEnded() override { write(); }

    void write()
    {
        if (lines.isEmpty())
            return;
        if (file.isOpen())
            file.write(lines.constData(), lines.size());
        lines.resize(0);
    }

    // The lines just added go now, or with the others of the round being served.
    void added()
    {
        SocketPoller *current = SocketPoller::existing();
        if (!current || !current->inRound()) {
            write();
            return;
        }
        if (poller != current) {
            if (poller)
                poller->removeRoundObserver(this);
            poller = current;
            poller->addRoundObserver(this);
        }
    }
};

ServerLog::ServerLog() : d(std::make_unique<Private>()) {}

ServerLog::~ServerLog()
{
    d->write();
}

bool ServerLog::open(const QString &fileName)
{
    d->write();
    d->file.close();
    d->file.setFileName(fileName);
    // Unbuffered: the lines go to the file in the one write that hands them over.
    return d->file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
}

bool ServerLog::isOpen() const { return d->file.isOpen(); }
QString ServerLog::fileName() const { return d->file.fileName(); }

void ServerLog::close()
{
    d->write();
    d->file.close();
}

void ServerLog::flush()
{
    d->write();
}

void ServerLog::writeLine(const QString &line)
{
    if (!d->file.isOpen())
        return;
    httputil::appendUtf8(d->lines, line);
    d->lines += "\r\n";
    d->added();
}

void ServerLog::writeEvent(const DiziEvent &event, int clientIndex, const QString &urlLengkap)
{
    if (event.EventType == DiziEvent::Service && event.EventSubtype == DiziEvent::ServiceStarted)
        d->port = quint16(event.Port);
    if (!d->file.isOpen())
        return;
    {
        httputil::ByteWriter line(d->lines);
        writeLineTo(line, event, clientIndex, urlLengkap, d->port);
        line.add("\r\n");
    }
    d->added();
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
    httputil::ByteWriter line(into);
    writeLineTo(line, event, clientIndex, urlLengkap, port);
}

} // namespace tallyhost
