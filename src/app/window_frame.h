#pragma once
#include <QSize>

class QMainWindow;

namespace ostrelle {

// A document window with a close button only (no minimise, maximise or full-screen button)
// whose content area has a fixed size and cannot be resized; the menu bar comes on top.
void makeFixedCloseOnlyWindow(QMainWindow *window, const QSize &contentSize);

} // namespace ostrelle
