#include "platform/heap.h"
#include "platform/heap_testing.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tallyhost::heap {

namespace {

// Soon after a request: long enough for the windows it unloaded to be deleted, short enough that the
// memory is back within a second of the reply.
constexpr int kSoonMs = 250;
// Freed memory worth a trim soon after a request: a print of a few thousand lines or more.
constexpr size_t kMuchFreed = size_t(8) << 20;
// Idle for this long: whatever is freed goes back.
constexpr int kIdleMs = 10000;

size_t freedBytes()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.fordblks;
#else
    return 0;
#endif
}

std::function<bool()> &workWaiting()
{
    static std::function<bool()> check;
    return check;
}

void (*&trim())()
{
    static void (*action)() = nullptr;
    return action;
}

QTimer *timer(int ms, void (*action)())
{
    auto *t = new QTimer(QCoreApplication::instance());
    t->setSingleShot(true);
    t->setInterval(ms);
    QObject::connect(t, &QTimer::timeout, action);
    return t;
}

// A trim holds the C library's lock while it walks the heap, so a request that lands meanwhile waits
// for its end: it starts only when nothing waits, and is tried again a moment later otherwise.
void whenIdle(QTimer *again, bool due)
{
    if (workWaiting() && workWaiting()()) {
        again->start(kSoonMs);
        return;
    }
    if (due)
        giveBack();
}

void soonDue();
void idleDue();

QTimer *soonTimer()
{
    static QTimer *soon = timer(kSoonMs, &soonDue);
    return soon;
}

QTimer *idleTimer()
{
    static QTimer *idle = timer(kIdleMs, &idleDue);
    return idle;
}

void soonDue()
{
    whenIdle(soonTimer(), freedBytes() >= kMuchFreed);
}

void idleDue()
{
    whenIdle(idleTimer(), true);
}

} // namespace

void giveBack()
{
    if (trim()) {
        trim()();
        return;
    }
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void requestDone()
{
    if (!QCoreApplication::instance())
        return;
    soonTimer()->start(kSoonMs);
    idleTimer()->start(kIdleMs);
}

void setWorkWaiting(std::function<bool()> check)
{
    workWaiting() = std::move(check);
}

namespace testing {

void setTrim(void (*action)())
{
    trim() = action;
}

void fireDueTrims()
{
    if (!QCoreApplication::instance())
        return;
    const std::pair<QTimer *, void (*)()> timers[] = {{soonTimer(), &soonDue}, {idleTimer(), &idleDue}};
    for (const auto &[t, due] : timers) {
        if (t->isActive()) {
            t->stop();
            due();
        }
    }
}

} // namespace testing

} // namespace tallyhost::heap
