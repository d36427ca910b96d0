#pragma once

// A full disk made without root: while a FileSizeLimit lives, no file of this process may grow past
// the limit. A write beyond it fails with EFBIG (SIGXFSZ ignored meanwhile) as a write fails on a full
// disk; files already larger stay as they are. Only the soft limit is lowered, so it can be raised
// back. Keep the scope short: every file of the process is held to it, the test's own logs too.

#include <csignal>
#include <sys/resource.h>

namespace tallyhost::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (::getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
            return;
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = m_saved;
        tight.rlim_cur = m_saved.rlim_max == RLIM_INFINITY || bytes < m_saved.rlim_max ? bytes : m_saved.rlim_max;
        m_active = ::setrlimit(RLIMIT_FSIZE, &tight) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_active)
            ::setrlimit(RLIMIT_FSIZE, &m_saved);
        if (m_handler != SIG_ERR)
            std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool active() const { return m_active; }

    // For a child process (QProcess::setChildProcessModifier): the same limit there, for good.
    static void applyInChild(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight{};
        if (::getrlimit(RLIMIT_FSIZE, &tight) == 0) {
            tight.rlim_cur = bytes;
            ::setrlimit(RLIMIT_FSIZE, &tight);
        }
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = SIG_ERR;
    bool m_active = false;
};

} // namespace tallyhost::test
