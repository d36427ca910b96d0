#pragma once

#include <QDateTime>
#include <QString>

namespace tallyhost {

// One loggable event of the HTTP server: a request, a socket failure, or the service starting or
// stopping. Whoever creates it fills the fields; the server hands it to its LogEvent signal.
struct DiziEvent {
    enum Type { SocketError = 1, Request = 2, Service = 3, SocketWarning = 4 };
    // Request subtypes; for service events 0 is started and 1 stopped; for socket events the error number.
    enum Subtype {
        MethodNotServed = -1,
        StaticRequest = 0,
        DynamicGet = 1,
        MalformedRequest = 2,
        Post = 3,
        NoFileFree = 4,
        ServiceStarted = 0,
        ServiceStopped = 1
    };

    int EventSubtype = 0;
    int EventType = 0;
    QString HTTPVersion; // upper-cased third word of the request line
    QString IP;          // client address; for the start event the adapter asked for
    QString Method;      // upper-cased; "ERROR" for a malformed request
    int Port = 0;        // client port; for the start event the listening port
    QString Text;        // a request's target as received, else the event's description
    // When it was made; taken as UTC (the cheap clock) and written in local time.
    QDateTime Timestamp = QDateTime::currentDateTimeUtc();
};

} // namespace tallyhost
