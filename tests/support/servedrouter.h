#pragma once

// The service's request path table behind the real server on a free loopback port, and a client that
// sends one GET over a real socket and reads the reply's body: what a browser page's request meets.
// Header-only; a test program that includes it links th_core.

#include "core/dedezeve.h"
#include "core/requestrouter.h"
#include "httpget.h"

#include <QCoreApplication>

#include <memory>

namespace tallyhost::test {

class ServedRouter {
public:
    // Logs to log.txt in the folder, which also serves as the static folder; listens on a free port,
    // otherwise as the settings say.
    explicit ServedRouter(const QString &folder, ServerSettings settings = {})
    {
        settings.port = 0;
        settings.vdir = folder;
        m_server = std::make_unique<Dedezeve>(settings);
        m_router = std::make_unique<RequestRouter>();
        m_logOpen = m_router->openLog(folder + QStringLiteral("/log.txt"));
        m_router->attach(*m_server);
        m_server->StartListening();
    }

    bool ready() const { return m_logOpen && m_server->listeningPort() != 0; }
    quint16 port() const { return m_server->listeningPort(); }
    RequestRouter &router() { return *m_router; }

    // Sends one GET and returns the reply's body (empty when none came whole).
    QByteArray get(const QByteArray &target)
    {
        const QByteArray body = httpGetBody(m_server->listeningPort(), target);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return body;
    }

private:
    std::unique_ptr<Dedezeve> m_server;
    std::unique_ptr<RequestRouter> m_router;
    bool m_logOpen = false;
};

} // namespace tallyhost::test
