#pragma once

#include "core/dizievent.h"

#include <QString>

#include <memory>

namespace tallyhost {

// "log.txt": one line per server event, appended, UTF-8, each line ended by CR LF.
class ServerLog {
public:
    ServerLog();
    ~ServerLog();
    ServerLog(const ServerLog &) = delete;
    ServerLog &operator=(const ServerLog &) = delete;

    // Opens the file for appending; earlier lines stay.
    bool open(const QString &fileName);
    bool isOpen() const;
    QString fileName() const;
    void close();

    // Writes the line and CR LF at once, so a line is never left half-written in the file. The lines
    // of the requests one round of the server's ready connections serves go to the file together at
    // the end of that round (before the event loop does anything else), every other line at once.
    void writeLine(const QString &line);
    // Writes the event's line (formatLine) the same way, made straight into bytes. Every line carries
    // the port the server listens on: the one the run's start event carried (1237 until a start).
    void writeEvent(const DiziEvent &event, int clientIndex, const QString &urlLengkap);
    // Writes the lines that wait for the end of their round now.
    void flush();
    quint16 port() const;

    // "YYYY-MM-DD HH:NN:SS, <slot>, , <type>, <subtype>, <method>, <address>:<port><last path><text>"
    static QString formatLine(const DiziEvent &event, int clientIndex, const QString &urlLengkap,
                              quint16 port = kDefaultPort);
    // The same line in UTF-8, appended to `into`.
    static void appendLine(QByteArray &into, const DiziEvent &event, int clientIndex, const QString &urlLengkap,
                           quint16 port = kDefaultPort);

    static constexpr quint16 kDefaultPort = 1237;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost
