#pragma once
#include <QRect>

class QWidget;

namespace ostrelle::platform {

// The full geometry of the main screen (screen 0), panels and docks included.
QRect mainScreenGeometry();

// Moves a window back inside the available area of its screen, without animation.
void constrainWindowToScreen(QWidget *window);

// Qt 6.4 has no colour-scheme API: a window colour darker than middle grey means dark mode.
bool isDarkMode();

} // namespace ostrelle::platform
