#pragma once

#include <QString>
#include <QStringList>

namespace tallyhost::app {

// The command line of tallyhost. Qt's own options are not taken: its environment variables
// (QT_QPA_PLATFORM, ...) set the same things.
struct Options {
    QString driveRoot;  // --drive-root DIR (empty: TALLYHOST_DRIVE_ROOT, else the program folder)
    QString programDir; // --program-dir DIR (empty: the executable's folder)
    QString listen;     // --listen ADDR (empty: Setting.ini, else 127.0.0.1)
    int port = -1;      // --port N (-1: Setting.ini, else 1237; 0: any free port)
    bool version = false;
    bool help = false;
};

struct ParsedOptions {
    Options options;
    QString error; // empty when the command line was good
};

// The arguments after the program's name. A folder must exist; a port is 0 to 65535; an address is
// an IPv4 or IPv6 address.
ParsedOptions parseOptions(const QStringList &arguments);

QString usageText();

// The exit code of a bad command line.
constexpr int kBadOptions = 2;

} // namespace tallyhost::app
