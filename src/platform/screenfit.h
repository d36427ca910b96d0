#pragma once

class QWidget;

namespace tallyhost::screenfit {

// Shows a window in its normal state, its frame filling the free area (the screen less its panels)
// of the screen the window is on, so a preview opens as large as the desk allows without being
// maximised. The window manager's frame is known only once it has framed the window: at the window's
// first paint the size is corrected for it, once.
void showFillingScreen(QWidget &window);

} // namespace tallyhost::screenfit
