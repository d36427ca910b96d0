#pragma once

// The service's own server on a free loopback port with the request routing behind it, and GETs sent
// to it over a real socket, as the browser on a workstation sends them.

#include "httpget.h"

#include "core/dedezeve.h"
#include "core/requestrouter.h"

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
        m_logging = m_router->openLog(folder + QStringLiteral("/log.txt"));
        m_router->attach(*m_server);
        wire(*m_router);
        m_server->StartListening();
        m_port = m_server->listeningPort();
    }

    // Listening, with its log open.
    bool isReady() const { return m_port != 0 && m_logging; }

    // One GET on a connection of its own; the reply's body, the windows a direct print unloaded gone.
    QByteArray get(const QByteArray &target) const
    {
        const QByteArray body = httpGetBody(m_port, target);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return body;
    }

private:
    std::unique_ptr<Dedezeve> m_server;
    std::unique_ptr<RequestRouter> m_router;
    quint16 m_port = 0;
    bool m_logging = false;
};

} // namespace tallyhost::test
