/*
 * Carries SIGTERM and SIGINT from the signal handler into Qt's event loop. The handler writes the
 * signal number as one byte into a pipe; a socket notifier on the read end wakes the loop, which
 * emits received in ordinary code. The handler finds the pipe through a file-wide descriptor, so
 * its value must follow the handlers being installed and taken back.
 */
#include "app/stopsignals.h"

#include "platform/diaglog.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tallyhost::app {

namespace {

int g_writeEnd = -1;

// Only what is safe inside a signal handler: the number goes down a pipe to the event loop.
extern "C" void onStopSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    if (g_writeEnd >= 0)
        [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
}

constexpr int kSignals[] = {SIGTERM, SIGINT};

} // namespace

struct StopSignals::Private {
    int pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    struct sigaction previous[std::size(kSignals)] = {};
};

StopSignals::StopSignals(QObject *parent) : QObject(parent), d(std::make_unique<Private>())
{
    // Non-blocking at both ends: the handler must not hang on a full pipe, and the read loop below
    // ends once the pipe is empty.
    if (::pipe2(d->pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        diaglog::note(QStringLiteral("SIGTERM and SIGINT end the service without its unload: no pipe"));
        return;
    }
    g_writeEnd = d->pipe[1];
    d->notifier = std::make_unique<QSocketNotifier>(d->pipe[0], QSocketNotifier::Read);
    connect(d->notifier.get(), &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        while (::read(d->pipe[0], &byte, 1) == 1)
            emit received(int(byte));
    });
    struct sigaction action = {};
    action.sa_handler = &onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &d->previous[i]);
}

StopSignals::~StopSignals()
{
    if (d->pipe[0] < 0)
        return;
    // The former handlers return before the descriptor is cleared and the pipe closed, so a late
    // signal does not write to a closed pipe.
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &d->previous[i], nullptr);
    g_writeEnd = -1;
    d->notifier.reset();
    ::close(d->pipe[0]);
    ::close(d->pipe[1]);
}

} // namespace tallyhost::app
