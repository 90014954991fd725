#pragma once
#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace ostrelle::platform {

// The full geometry of the main screen (screen 0), panels and docks included.
QRect mainScreenGeometry();

// The area of all screens together: the bounding rectangle of their geometries.
QRect screensArea();

// The frame the window manager draws around `window` (title bar and borders). Known once the
// window is shown; before that, the frame of another shown window, and without one an
// allowance for a usual title bar.
QMargins frameMargins(const QWidget *window);

// Moves a window back inside the available area of its screen, without animation. The whole
// window counts, its frame and menu bar included, also before it is first shown.
void constrainWindowToScreen(QWidget *window);

// Where a sheet opens on `parent`: centred over it, the top of its frame at the top of the
// parent's content area, just below the parent's title bar.
QPoint sheetTopLeft(const QWidget *parent, const QWidget *sheet);

// Qt 6.4 has no colour-scheme API: a window colour darker than middle grey means dark mode.
bool isDarkMode();

} // namespace ostrelle::platform
