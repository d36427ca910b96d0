#pragma once

// One GET to the service on a loopback port, over a connection of its own, as a browser sends it;
// the reply's body once it came whole (empty when none came).

#include "eventloop.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>

namespace tallyhost::test {

inline QByteArray httpGetBody(quint16 port, const QByteArray &target)
{
    QTcpSocket socket;
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return QByteArray();
    socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray body;
    spinUntil([&] {
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        qsizetype length = 0;
        for (const QByteArray &line : received.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (received.size() < end + 4 + length)
            return false;
        body = received.mid(end + 4, length);
        return true;
    });
    return body;
}

} // namespace tallyhost::test
