#pragma once

#include <QIcon>
#include <QList>

namespace tallyhost {

// The service's own square icon for the notification area and the window frame: a printer with a
// sheet coming out and a green lamp that says it is running. Drawn for each size a desk asks for,
// so the lines stay sharp at 16 pixels as at 48.
QIcon serviceIcon();

// The sizes the icon is drawn at, smallest first.
QList<int> serviceIconSizes();

} // namespace tallyhost
