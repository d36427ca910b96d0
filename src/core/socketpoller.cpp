#include "core/socketpoller.h"

#include "platform/heap.h"

#include <QAbstractEventDispatcher>
#include <QScopeGuard>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <unordered_map>
#include <vector>

#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

namespace tallyhost {

namespace {

// How many rounds of ready descriptors one wake-up of the event loop serves before the loop gets its
// turn again (windows, timers): enough to take what a busy moment brings, never a starved window.
constexpr int RoundsPerWake = 4;
constexpr int EventsPerRound = 64;

} // namespace

struct SocketPoller::Private {
    struct Watch {
        int fd;
        PollWatcher *watcher;
        uint32_t mask; // 0: not in the epoll set
    };
    int epoll = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unordered_map<quint64, Watch> watches;
    quint64 lastToken = 0;
    int rounds = 0; // rounds being served now: more than one when a request runs the loop again
    std::vector<RoundObserver *> observers;

    void tellObservers()
    {
        // Copied: an observer may go while it is told.
        const std::vector<RoundObserver *> told = observers;
        for (RoundObserver *o : told)
            if (std::find(observers.begin(), observers.end(), o) != observers.end())
                o->roundEnded();
    }

    // Whether a watched descriptor is ready now: the set's own descriptor is readable then.
    bool anyReady() const
    {
        pollfd set{epoll, POLLIN, 0};
        return epoll >= 0 && ::poll(&set, 1, 0) > 0;
    }

    static uint32_t maskFor(bool read, bool write) { return (read ? EPOLLIN : 0u) | (write ? EPOLLOUT : 0u); }

    // A descriptor that waits for nothing leaves the set: a hung-up socket would otherwise be
    // reported again and again while its owner has stopped reading it.
    bool apply(quint64 token, Watch &w, uint32_t mask)
    {
        if (mask == w.mask)
            return true;
        epoll_event event{};
        event.events = mask;
        event.data.u64 = token;
        int result = 0;
        if (w.mask == 0)
            result = ::epoll_ctl(epoll, EPOLL_CTL_ADD, w.fd, &event);
        else if (mask == 0)
            result = ::epoll_ctl(epoll, EPOLL_CTL_DEL, w.fd, &event);
        else
            result = ::epoll_ctl(epoll, EPOLL_CTL_MOD, w.fd, &event);
        if (result != 0)
            return false;
        w.mask = mask;
        return true;
    }

    void dispatch()
    {
        epoll_event events[EventsPerRound];
        for (int round = 0; round < RoundsPerWake; ++round) {
            const int n = ::epoll_wait(epoll, events, EventsPerRound, 0);
            if (n <= 0)
                return;
            ++rounds;
            const auto ended = qScopeGuard([this] {
                --rounds;
                tellObservers();
            });
            for (int i = 0; i < n; ++i) {
                // Looked up each time: the watcher told before may have removed this one.
                const auto it = watches.find(events[i].data.u64);
                if (it == watches.end())
                    continue;
                const uint32_t got = events[i].events;
                const uint32_t mask = it->second.mask;
                const bool failed = got & (EPOLLERR | EPOLLHUP);
                const bool readable = (mask & EPOLLIN) && (got & (EPOLLIN | EPOLLERR | EPOLLHUP));
                const bool writable = (mask & EPOLLOUT) && (got & (EPOLLOUT | EPOLLERR | EPOLLHUP));
                if (readable || writable)
                    it->second.watcher->descriptorReady(readable, writable, failed);
            }
        }
    }
};

namespace {

thread_local SocketPoller *threadPoller = nullptr;

} // namespace

SocketPoller &SocketPoller::instance()
{
    // One per thread, kept to the end of the process: descriptors are watched up to the last moment.
    if (!threadPoller)
        threadPoller = new SocketPoller;
    return *threadPoller;
}

SocketPoller *SocketPoller::existing()
{
    return threadPoller;
}

SocketPoller::SocketPoller() : d(new Private)
{
    d->epoll = ::epoll_create1(EPOLL_CLOEXEC);
    if (d->epoll >= 0) {
        d->notifier = std::make_unique<QSocketNotifier>(d->epoll, QSocketNotifier::Read);
        QObject::connect(d->notifier.get(), &QSocketNotifier::activated, d->notifier.get(), [this] { d->dispatch(); });
    }
    if (QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance())
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, loop, [this] {
            if (!d->observers.empty())
                d->tellObservers();
        });
    // Freed memory goes back to the system only while no request is being served and none waits.
    heap::setWorkWaiting([this] { return inRound() || d->anyReady(); });
}

bool SocketPoller::inRound() const
{
    return d->rounds > 0;
}

void SocketPoller::addRoundObserver(RoundObserver *observer)
{
    if (std::find(d->observers.begin(), d->observers.end(), observer) == d->observers.end())
        d->observers.push_back(observer);
}

void SocketPoller::removeRoundObserver(RoundObserver *observer)
{
    d->observers.erase(std::remove(d->observers.begin(), d->observers.end(), observer), d->observers.end());
}

SocketPoller::~SocketPoller()
{
    heap::setWorkWaiting({});
    d->notifier.reset();
    if (d->epoll >= 0)
        ::close(d->epoll);
    delete d;
}

quint64 SocketPoller::add(int fd, PollWatcher *watcher, bool read, bool write)
{
    if (d->epoll < 0 || fd < 0)
        return 0;
    const quint64 token = ++d->lastToken;
    auto &w = d->watches.emplace(token, Private::Watch{fd, watcher, 0}).first->second;
    if (!d->apply(token, w, Private::maskFor(read, write))) {
        d->watches.erase(token);
        return 0;
    }
    return token;
}

void SocketPoller::update(quint64 token, bool read, bool write)
{
    const auto it = d->watches.find(token);
    if (it != d->watches.end())
        d->apply(token, it->second, Private::maskFor(read, write));
}

void SocketPoller::forgetClosing(quint64 token)
{
    d->watches.erase(token);
}

void SocketPoller::remove(quint64 token)
{
    const auto it = d->watches.find(token);
    if (it == d->watches.end())
        return;
    d->apply(token, it->second, 0);
    d->watches.erase(it);
}

} // namespace tallyhost
