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

// Places a window's content area (below its title bar, a main window's menu bar included) at
// `geometry`, shown or not. Before a window is first shown, Qt takes a position given to
// QWidget::move() as its frame's corner and one given to setGeometry() as its content area's:
// a window placed here counts as placed by its content area until it is shown.
void placeContentArea(QWidget *window, const QRect &geometry);

// `frame` moved inside `area`: left and up when it reaches past the right or the bottom edge,
// then right and down when past the left or the top edge, so that a frame larger than the area
// keeps its top-left corner (and title bar) on it.
QRect keptInside(const QRect &frame, const QRect &area);

// Moves a window back inside the available area of its screen, without animation. The whole
// window counts, its frame and menu bar included, also before it is first shown; such a window
// keeps the way it was placed (placeContentArea, or move() for its frame's corner), so that a
// window inside the area stays exactly where it is and one outside moves only as far as needed.
void constrainWindowToScreen(QWidget *window);

// Where a sheet opens on `parent`: centred over it, the top of its frame at the top of the
// parent's content area, just below the parent's title bar.
QPoint sheetTopLeft(const QWidget *parent, const QWidget *sheet);

// Qt 6.4 has no colour-scheme API: a window colour darker than middle grey means dark mode.
bool isDarkMode();

} // namespace ostrelle::platform
