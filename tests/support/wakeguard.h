#pragma once

// A guard for a test that stops an outside party (a print server, a database server) and waits for
// the service to answer without it: after a long while it wakes the party itself, so a service that
// waits for the party to go on fails its test instead of hanging it. Not a measurement: the while is
// far above any bound the test sets.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tallyhost::test {

class WakeGuard {
public:
    explicit WakeGuard(std::function<void()> wake, std::chrono::seconds after = std::chrono::seconds(90))
        : m_thread([this, wake = std::move(wake), after] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, after, [this] { return m_answered; })) {
                  m_wokeFirst = true;
                  wake();
              }
          })
    {
    }
    ~WakeGuard()
    {
        if (m_thread.joinable())
            answeredFirst();
    }
    WakeGuard(const WakeGuard &) = delete;
    WakeGuard &operator=(const WakeGuard &) = delete;

    // The service has answered: true when it did so before the guard woke the party.
    bool answeredFirst()
    {
        {
            std::lock_guard lock(m_mutex);
            m_answered = true;
        }
        m_done.notify_one();
        m_thread.join();
        return !m_wokeFirst;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_answered = false;
    std::atomic<bool> m_wokeFirst = false;
    std::thread m_thread; // last: it starts once the rest is made
};

} // namespace tallyhost::test
