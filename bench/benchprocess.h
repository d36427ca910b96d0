#pragma once

// How every benchmark program starts, before its QApplication: windows offscreen unless a platform is
// asked for, and the time zone read once, as the service reads it at start-up.

#include "platform/localzone.h"

#include <QByteArray>
#include <QtGlobal>

namespace tallyhost::bench {

inline void startProcess()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    localzone::readOnce();
}

} // namespace tallyhost::bench
