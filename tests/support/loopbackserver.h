#pragma once

// The service's own server on a free loopback port with the request routing behind it, and GETs sent
// to it over a real socket, as the browser on a workstation sends them.

#include "eventloop.h"

#include "core/dedezeve.h"
#include "core/requestrouter.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <functional>
#include <memory>

namespace tallyhost::test {

class LoopbackServer {
public:
    // Serves `folder` as its static site and logs into folder/log.txt; `wire` sets the dispatchers.
    LoopbackServer(const QString &folder, const std::function<void(RequestRouter &)> &wire)
    {
        ServerSettings settings;
        settings.port = 0;
        settings.vdir = folder;
        m_server = std::make_unique<Dedezeve>(settings);
        m_router = std::make_unique<RequestRouter>();
        m_router->openLog(folder + QStringLiteral("/log.txt"));
        m_router->attach(*m_server);
        wire(*m_router);
        m_server->StartListening();
        m_port = m_server->listeningPort();
    }

    quint16 port() const { return m_port; }

    // Sends one GET and returns the reply's body (empty when none came whole).
    QByteArray get(const QByteArray &target) const
    {
        QTcpSocket socket;
        QByteArray received;
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, m_port);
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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return body;
    }

private:
    std::unique_ptr<Dedezeve> m_server;
    std::unique_ptr<RequestRouter> m_router;
    quint16 m_port = 0;
};

} // namespace tallyhost::test
