#include "platform/heap.h"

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

QTimer *timer(int ms, void (*action)())
{
    auto *t = new QTimer(QCoreApplication::instance());
    t->setSingleShot(true);
    t->setInterval(ms);
    QObject::connect(t, &QTimer::timeout, action);
    return t;
}

} // namespace

void giveBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void requestDone()
{
    if (!QCoreApplication::instance())
        return;
    static QTimer *soon = timer(kSoonMs, [] {
        if (freedBytes() >= kMuchFreed)
            giveBack();
    });
    static QTimer *idle = timer(kIdleMs, &giveBack);
    soon->start();
    idle->start();
}

} // namespace tallyhost::heap
