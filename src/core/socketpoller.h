#pragma once

#include <QtGlobal>

#include <cstdint>

namespace tallyhost {

// What a watched descriptor is told when it is ready.
class PollWatcher {
public:
    virtual void descriptorReady(bool readable, bool writable, bool failed) = 0;

protected:
    ~PollWatcher() = default;
};

// What has work to finish once the descriptors ready now have been served (a log writes the lines of
// those requests in one go): told at the end of every round of ready descriptors, and whenever the
// thread's event loop is about to wait (a modal window inside a request waits there).
class RoundObserver {
public:
    virtual void roundEnded() = 0;

protected:
    ~RoundObserver() = default;
};

// The server's descriptors in one epoll set, which the GUI thread's event loop watches through a
// single notifier. Changing what a descriptor waits for is one system call and nothing in the event
// loop, and one wake-up of the loop serves every connection that is ready. A watcher removed while
// others are being told (a modal window inside a request runs the loop again) is never told again.
class SocketPoller {
public:
    // The poller of the calling thread, made on first use.
    static SocketPoller &instance();
    // The calling thread's poller when one was made; null otherwise.
    static SocketPoller *existing();

    // Whether ready descriptors are being served now.
    bool inRound() const;
    // An observer is told until it is removed; adding it twice tells it once.
    void addRoundObserver(RoundObserver *observer);
    void removeRoundObserver(RoundObserver *observer);

    // A token for the descriptor's watch; 0 when the descriptor cannot be watched.
    quint64 add(int fd, PollWatcher *watcher, bool read, bool write);
    void update(quint64 token, bool read, bool write);
    // Forgets the watch; the descriptor is closed by its owner afterwards.
    void remove(quint64 token);
    // Forgets the watch of a descriptor its owner closes right away: the close takes it out of the
    // set, so the system is not asked to. Events the set still held for it are passed over.
    void forgetClosing(quint64 token);

    SocketPoller(const SocketPoller &) = delete;
    SocketPoller &operator=(const SocketPoller &) = delete;

private:
    SocketPoller();
    ~SocketPoller();
    struct Private;
    Private *d;
};

} // namespace tallyhost
