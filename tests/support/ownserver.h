#pragma once

// A server of the test program's own (a print server, a database server), made by the script that
// makes the tests' shared one, in a folder of its own (BUILD_DIR=DIR scripts/NAME start), and stopped
// with its folder removed when the object ends. The program stops the server's processes (SIGSTOP:
// their sockets stay open and answer nothing) and resumes them without holding up another program.

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <mutex>

namespace tallyhost::test {

class OwnServer {
public:
    // `script` is the script's name under scripts/, `pidFile` the main process's pid file in the
    // folder, `env` what the script is given besides BUILD_DIR.
    OwnServer(const QString &script, const QString &pidFile, const QProcessEnvironment &env = {})
        : m_dir(QStringLiteral("/tmp/th-own-XXXXXX")), m_script(script), m_env(env)
    {
        if (!m_dir.isValid()) {
            m_error = QStringLiteral("no folder for the server");
            return;
        }
        // The server runs its processes as other users, who must reach its folder.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                | QFileDevice::ExeOther);
        if (!run(QStringLiteral("start")))
            return;
        QFile pid(m_dir.filePath(pidFile));
        m_pid = pid.open(QIODevice::ReadOnly) ? pid.readLine().trimmed().toInt() : 0;
        if (m_pid <= 0)
            m_error = QStringLiteral("the server's pid is unknown");
    }
    ~OwnServer()
    {
        resume();
        run(QStringLiteral("stop"));
    }
    OwnServer(const OwnServer &) = delete;
    OwnServer &operator=(const OwnServer &) = delete;

    bool ready(QString *reason) const
    {
        *reason = m_error;
        return m_error.isEmpty();
    }
    QString folder() const { return m_dir.path(); }
    int pid() const { return m_pid; }

    // Stops the processes; false when one could not be stopped (one that has ended meanwhile is none
    // to stop).
    bool stop(const QList<int> &pids)
    {
        std::lock_guard lock(m_mutex);
        bool all = true;
        for (int pid : pids) {
            if (::kill(pid, SIGSTOP) == 0)
                m_stopped << pid;
            else if (errno != ESRCH)
                all = false;
        }
        return all;
    }
    // The main process and every process it started.
    bool stopWhole()
    {
        QList<int> pids{m_pid};
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile status(QStringLiteral("/proc/%1/status").arg(entry));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("PPid:") && line.mid(5).trimmed().toInt() == m_pid)
                    pids << entry.toInt();
        }
        return stop(pids);
    }
    // Resumes every process stopped; false when one could not be resumed.
    bool resume()
    {
        std::lock_guard lock(m_mutex);
        bool all = true;
        for (int pid : std::as_const(m_stopped))
            all = ::kill(pid, SIGCONT) == 0 && all;
        m_stopped.clear();
        return all;
    }

private:
    bool run(const QString &command)
    {
        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(m_env);
        env.insert(QStringLiteral("BUILD_DIR"), m_dir.path());
        script.setProcessEnvironment(env);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("bash"), {qEnvironmentVariable("TALLYHOST_SOURCE_DIR") + QStringLiteral("/scripts/") + m_script, command});
        const bool ok = script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
        if (!ok && m_error.isEmpty())
            m_error = QStringLiteral("scripts/%1 %2: %3").arg(m_script, command, QString::fromUtf8(script.readAll()));
        return ok;
    }

    QTemporaryDir m_dir;
    QString m_script;
    QProcessEnvironment m_env;
    QString m_error;
    int m_pid = 0;
    std::mutex m_mutex;
    QList<int> m_stopped;
};

} // namespace tallyhost::test
