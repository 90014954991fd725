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

// How many times larger than the design's the text of a window made by makeFixedCloseOnlyWindow
// is: 1 while the desktop's font is no larger than the design's own system font (13 pixels),
// otherwise the desktop's font size over kDesignFontPixels, so that such a window draws its
// texts in the size of the desktop's menus and message boxes.
double fixedWindowScale();

// A document window with a close button only (no minimise, maximise or full-screen button)
// whose content area has a fixed size and cannot be resized; the menu bar comes on top. Its font
// and its content size are the design's times fixedWindowScale(), which it returns; once its
// controls are made at the design's places, design::scaleDesign with that factor scales them.
double makeFixedCloseOnlyWindow(QMainWindow *window, const QSize &contentSize);

} // namespace ostrelle
