#pragma once

#include "core/dedezeve.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tallyhost {

// The main window's handling of the server's two signals: each dynamic GET goes to the dispatcher of
// the module its path names, and every server event becomes one line of "log.txt".
class RequestRouter : public QObject {
    Q_OBJECT
public:
    // Takes the URL-decoded query, returns the reply bytes (replyBytes of the reply node).
    using Dispatcher = std::function<QByteArray(const QString &decodedQuery)>;

    explicit RequestRouter(QObject *parent = nullptr);
    ~RequestRouter() override;

    // The router's own path, the service's test: it answers with QueryStatus.
    static QString queryPath();

    // The paths served, the router's own first, then in the order they were given; a request's path
    // is compared exactly, case included, and a path no module serves answers an empty body.
    QStringList paths() const;

    // Serves a path by a dispatcher (the modules give theirs, app::registerDispatchers); a path given
    // again takes the new one, and an empty dispatcher leaves the path unserved. An empty path throws
    // AppError 5.
    void setDispatcher(const QString &path, Dispatcher dispatcher);
    bool hasDispatcher(const QString &path) const;

    // Connects DynamicRequest and LogEvent of the server to this router.
    void attach(Dedezeve &server);

    // Opens "log.txt" for appending (default: under the drive root); false when it cannot be opened.
    bool openLog(const QString &fileName = QString());
    void closeLog();
    QString logFileName() const;

    // The path of the last dynamic GET, "\" separators; empty until the first.
    QString urlLengkap() const;

    // The service's own test: "cetak" answers "Sukses Dicetak", any other query "Error", none nothing.
    static QByteArray QueryStatus(const QString &decodedQuery);

public slots:
    void DynamicRequest(tallyhost::DynamicRequestArgs &request);
    void LogEvent(const tallyhost::DiziEvent &event, int clientIndex);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost
