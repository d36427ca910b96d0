#include "core/serverlog.h"

#include <QFile>

namespace tallyhost {

struct ServerLog::Private {
    QFile file;
};

ServerLog::ServerLog() : d(std::make_unique<Private>()) {}
ServerLog::~ServerLog() = default;

bool ServerLog::open(const QString &fileName)
{
    d->file.close();
    d->file.setFileName(fileName);
    return d->file.open(QIODevice::WriteOnly | QIODevice::Append);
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
    d->file.flush();
}

QString ServerLog::formatLine(const DiziEvent &event, int clientIndex, const QString &urlLengkap)
{
    QString url = urlLengkap;
    url.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString line;
    line.reserve(96 + url.size() + event.Text.size());
    line += event.Timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    line += QLatin1String(", ");
    line += QString::number(clientIndex);
    line += QLatin1String(", , ");
    line += QString::number(event.EventType);
    line += QLatin1String(", ");
    line += QString::number(event.EventSubtype);
    line += QLatin1String(", ");
    line += event.Method;
    line += QLatin1String(", ");
    line += event.IP;
    line += QLatin1String(":1237");
    line += url;
    line += event.Text;
    // A line break sent inside a request must not start a line of its own.
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace tallyhost
