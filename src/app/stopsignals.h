#pragma once

#include <QObject>

#include <memory>

namespace tallyhost::app {

// SIGTERM and SIGINT as a signal of the event loop, so a service without a notification area (and so
// without its "Exit") still ends through its unload: the server stopped, the log closed, the database
// logins given back. One instance at a time.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

signals:
    void received(int signalNumber);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tallyhost::app
