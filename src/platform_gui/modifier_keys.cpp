/*
 * Reduces Qt's modifier flags to the Shift and Alt pair, so Control or Meta held as well does not
 * affect a comparison.
 */
#include "platform_gui/modifier_keys.h"

#include <QGuiApplication>

namespace ostrelle::platform {

ModifierState modifierState(Qt::KeyboardModifiers modifiers)
{
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::AltModifier)};
}

ModifierState SystemModifierKeys::current() const
{
    return modifierState(QGuiApplication::queryKeyboardModifiers());
}

} // namespace ostrelle::platform
