#pragma once

#include "core/dizievent.h"
#include "core/requestparser.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tallyhost {

// The server's settings, filled by the main window from the program-folder Setting.ini, section
// "Server", and the command line (--listen, --port).
struct ServerSettings {
    QString listen = QStringLiteral("127.0.0.1"); // "0.0.0.0": every adapter
    int port = 1237;                              // 0: any free port (tests)
    // Origins a browser page may send dynamic requests from; empty: accessControlAllowOrigin alone;
    // "*" turns the check off.
    QStringList allowedOrigins;
    // The entries of allowedOrigins that name no origin ("scheme://host[:port]") and so allow nothing.
    QStringList notOrigins() const;
    QString accessControlAllowOrigin = QStringLiteral("http://localhost:1234");
    QString poweredBy = QStringLiteral("Tallyhost print service");
    QString vdir = QStringLiteral("VDir"); // relative: against the current directory
    QString defaultPage = QStringLiteral("index.htm");
    int maxConnections = 32;      // 1 to 1000
    int idleTimeoutSeconds = 60;  // a connection without a complete request for this long is closed
    int headerTimeoutSeconds = 10; // a request head not whole this long after its first byte (or, for a
                                   // connection's first request, after the connection) closes it

    // Reads the keys Listen, Port, AllowedOrigins (separated by blanks or commas), AllowOrigin, PoweredBy, VDir,
    // DefaultPage, MaxConnections, IdleTimeout and HeaderTimeout through read(key); a blank or unreadable
    // value keeps the default.
    static ServerSettings fromValues(const std::function<QString(const QString &key)> &read);
};

// What a dynamic request hands its handler, and the reply the handler fills in. RespStatus 0 means
// not handled: the client gets "501 Not Implemented".
struct DynamicRequestArgs {
    QString Method;
    QString URI;    // the target before "?", every "/" turned into "\"; a POST's whole target
    QString Params; // the text after "?", as it arrived ("/" turned into "\"); a POST's body
    RequestHeaders ReqHeaders;
    float RespStatus = 0;
    QString RespStatusText;
    QString RespMIME;         // empty: no Content-Type line
    QString RespExtraHeaders; // header lines, each ended by CR LF
    QByteArray RespBody;
    int ClientIndex = -1;
};

// The embedded HTTP server: a listening socket and a pool of connection slots on the GUI thread. A
// connection beyond the pool waits until a slot frees; while one waits and every slot is taken, the slot
// that has waited longest between requests is closed for it, so no one can hold the pool.
class Dedezeve : public QObject {
    Q_OBJECT
public:
    static constexpr int AlreadyListening = int(0x8004A700u);
    static constexpr int BadMaxConnections = int(0x8004A702u);
    static constexpr int VDirWhileListening = int(0x8004A704u);

    explicit Dedezeve(QObject *parent = nullptr);
    explicit Dedezeve(const ServerSettings &settings, QObject *parent = nullptr);
    ~Dedezeve() override;

    // Takes every setting; throws like the single setters (VDir while listening, MaxConnections range).
    void applySettings(const ServerSettings &settings);
    ServerSettings settings() const;

    QString DefaultPage() const;
    void setDefaultPage(const QString &page);
    int Port() const;
    void setPort(int port);
    int MaxConnections() const;
    void setMaxConnections(int count); // 1 to 1000, else AppError BadMaxConnections
    QString ServerHeader() const;      // the fixed header lines of every reply, no CR LF after the last
    int State() const;                 // 0 closed, 2 listening
    QString VDir() const;
    void setVDir(const QString &vdir); // AppError VDirWhileListening while listening
    QString VDirPath() const;          // absolute, symbolic links resolved

    // The port actually bound (differs from Port() when Port() is 0); 0 when not listening.
    quint16 listeningPort() const;

    static QString EntityEncode(const QString &text);
    static QString ExtensionToMIME(const QString &extension);
    static QString ResolvePath(const QString &relativePath);
    static QString URLDecode(const QString &urlEncoded);
    static QDateTime UTCDateTime(const QDateTime &dateTime);
    static QDateTime UTCParseString(const QString &utcString);
    static QString UTCString(const QDateTime &dateTime);

    // Logs "Dedezeve service started", then listens on adapterIP (empty: the Listen setting). Throws
    // AppError AlreadyListening, or the socket error when the address cannot be bound.
    void StartListening(int port = -1, const QString &adapterIP = QString());
    // Stops listening, shuts the busy connections down and logs "Dedezeve service stopped".
    void StopListening();

    // For the slots.
    // The header lines a reply to a request with these headers carries, as bytes: ServerHeader(), but
    // for a request whose one Origin is allowed that origin in Access-Control-Allow-Origin, followed by
    // "Vary: Origin", so every page allowed to print can read its reply. The reference holds until the
    // next call or the next change of settings.
    const QByteArray &serverHeaderBytes(const RequestHeaders &headers) const;
    void RaiseDynamicRequest(DynamicRequestArgs &request);
    void RaiseLogEvent(const DiziEvent &event, int clientIndex);
    bool hostAllowed(const RequestHeaders &headers) const;
    // For a dynamic request: false when its Origin (or, without one, its Referer) is not allowed,
    // when it carries two Origin headers or one outside ASCII, or when it carries neither but Fetch
    // Metadata of a page of another site or origin; refusal gets why, for the log.
    bool originAllowed(const RequestHeaders &headers, QString *refusal) const;
    int idleTimeoutMs() const;
    int headerTimeoutMs() const;

    // The pool, for tests and diagnostics.
    int slotCount() const;
    bool slotInUse(int index) const;

signals:
    // Raised for a GET with a query and for every POST; the handler fills the Resp members.
    void DynamicRequest(tallyhost::DynamicRequestArgs &request);
    // Raised for every loggable event; clientIndex is the slot, -1 for the server itself.
    void LogEvent(const tallyhost::DiziEvent &event, int clientIndex);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost
