#pragma once
// Keys as the window's key handlers receive them: the character the key gives, with the
// navigation keys as their control characters, so that a handler can tell a key by its code
// ("1C" Left, "1D" Right, "1E" Up, "1F" Down, "09" Tab, "0D" Return, "03" Enter, "20" Space).
#include <QString>

class QKeyEvent;

namespace ostrelle {

// The key text of a Qt key and the text Qt gives for it: Left, Right, Up and Down are 0x1C to
// 0x1F, Tab and Shift+Tab 0x09, Return 0x0D, Enter 0x03, Escape 0x1B, Backspace 0x08, Delete
// 0x7F, Home 0x01, End 0x04, Page Up 0x0B, Page Down 0x0C; any other key gives its text.
QString keyText(int key, const QString &text);
QString keyText(const QKeyEvent &event);

// The key text's code in upper-case hexadecimal ("0D" for Return), as key tables compare it.
QString keyCode(const QString &keyText);

} // namespace ostrelle
