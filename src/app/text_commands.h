#pragma once
// The standard edit commands of text fields and text areas, which the Edit menu's items fall
// back to when no handler takes the choice.
#include <QString>

#include <optional>

class QWidget;

namespace ostrelle {

enum class TextCommand { Undo, Cut, Copy, Paste, SelectAll };

// The command behind an Edit menu item ("EditCopy" -> Copy); nothing for other items.
std::optional<TextCommand> textCommandOfItem(const QString &itemName);

// Whether `focus` is a text control (line edit, text edit, plain text edit) that can perform the
// command now: copy and cut need a selection and an unmasked field, cut, paste and undo a
// writable one.
bool canPerformTextCommand(const QWidget *focus, TextCommand command);

// Performs the command on a text control; false when `focus` is none or cannot perform it.
bool performTextCommand(QWidget *focus, TextCommand command);

} // namespace ostrelle
