#pragma once
#include <QSize>

class QMainWindow;
class QWidget;

namespace ostrelle {

// The pixel size of the design's text. The designs place their controls for a system font of
// 13 pixels; the common desktop sans fonts here are wider, and at 12 pixels fill the design's
// labels as that font does.
inline constexpr int kDesignFontPixels = 12;

// Gives `window` the design's font: the desktop's family at kDesignFontPixels, whatever size
// the desktop sets, so that a fixed layout never clips its texts. Call it before the controls
// are made; they take the window's font.
void useDesignFont(QWidget *window);

// A document window with a close button only (no minimise, maximise or full-screen button)
// whose content area has a fixed size and cannot be resized; the menu bar comes on top. It
// uses the design's font.
void makeFixedCloseOnlyWindow(QMainWindow *window, const QSize &contentSize);

} // namespace ostrelle
