#pragma once
// The Shift and Option keys, as an event recorded them and as the keyboard holds them now. The
// two differ when a key is pressed or released while an action runs. Option is Alt on Linux.
#include <Qt>

namespace ostrelle::platform {

struct ModifierState {
    bool shift = false;
    bool option = false;

    friend bool operator==(const ModifierState &, const ModifierState &) = default;
};

// The state that an event carried: modifierState(event->modifiers()).
ModifierState modifierState(Qt::KeyboardModifiers modifiers);

class ModifierKeys {
public:
    virtual ~ModifierKeys() = default;
    // The keys held down at the moment of asking, whatever the last event said.
    virtual ModifierState current() const = 0;
};

// Asks the window system (QGuiApplication::queryKeyboardModifiers).
class SystemModifierKeys final : public ModifierKeys {
public:
    ModifierState current() const override;
};

} // namespace ostrelle::platform
