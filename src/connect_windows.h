#pragma once
// The windows know only the parts below them; the few ways upward (the start-up decision opening
// the login or setup window, the login opening the main window) are handed over here, at the top,
// where every window is known. main.cpp calls it once before the App exists; so do the tests.

namespace ostrelle {

void connectWindows();

} // namespace ostrelle
