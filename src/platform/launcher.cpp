/*
 * Splits a configured command into words, appends the caller's arguments and starts the result as
 * a detached process. A recorder, once set, takes the start instead and its answer decides
 * success. An empty command fails before either is reached.
 */
#include "platform/launcher.h"

#include <QProcess>

namespace tallyhost::launcher {

namespace {

Recorder &recorder()
{
    static Recorder instance;
    return instance;
}

} // namespace

QStringList commandWords(const QString &command)
{
    return QProcess::splitCommand(command);
}

bool startDetached(const QString &command, const QStringList &arguments, QString *error)
{
    QStringList words = commandWords(command);
    if (words.isEmpty()) {
        if (error)
            *error = QStringLiteral("no program is configured");
        return false;
    }
    const QString program = words.takeFirst();
    // The command's fixed arguments stay first: "viewer -x" given a.png runs viewer with -x, then
    // a.png.
    words << arguments;
    if (recorder()) {
        if (recorder()(program, words))
            return true;
        if (error)
            *error = QStringLiteral("%1 could not be started").arg(program);
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(words);
    // The child can outlive the service, so it gets the null device instead of inheriting its
    // streams.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        if (error)
            *error = QStringLiteral("%1 could not be started: %2").arg(program, process.errorString());
        return false;
    }
    return true;
}

void setRecorder(Recorder r)
{
    recorder() = std::move(r);
}

} // namespace tallyhost::launcher
