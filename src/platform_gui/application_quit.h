#pragma once
// Ending the program from inside it: the expiry of a session and a refused store. Tests replace
// the quit, so that a test run goes on and can count the requests.
#include <functional>

namespace ostrelle::platform {

// Asks every running event loop to return `exitCode`; the program then ends.
void quitApplication(int exitCode);

using QuitHook = std::function<void(int exitCode)>;
// Tests replace the quit; an empty hook restores it.
void setQuitHook(QuitHook hook);

} // namespace ostrelle::platform
