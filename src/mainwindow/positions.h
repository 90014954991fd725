#pragma once
// The width fitting and separator-drag state of the main window. The window owns it; it holds
// a reference back to the window that does not own it.
#include <QString>

namespace ostrelle {

class PasswordsWindow;

class Positions {
public:
    PasswordsWindow *win = nullptr;
    // The separator being dragged; empty when none. Leaving the window ends any drag.
    QString dragSeparators;
};

} // namespace ostrelle
