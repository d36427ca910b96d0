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

    // The 22 request paths, "\printvb\query" first; compared exactly, case included.
    static const QStringList &paths();

    // Fills the slot of a path of the table; a path outside it throws AppError 5. "\printvb\query" starts
    // filled with QueryStatus; a slot left empty answers like an unknown path.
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
