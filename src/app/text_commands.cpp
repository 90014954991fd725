#include "app/text_commands.h"

#include "platform_gui/editable_text.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <array>

namespace ostrelle {

namespace {
bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

bool canPerform(const QLineEdit &field, TextCommand command)
{
    // A masked field never hands its text out.
    const bool readable = field.echoMode() == QLineEdit::Normal;
    switch (command) {
    case TextCommand::Undo:
        return !field.isReadOnly() && field.isUndoAvailable();
    case TextCommand::Cut:
        return readable && !field.isReadOnly() && field.hasSelectedText();
    case TextCommand::Copy:
        return readable && field.hasSelectedText();
    case TextCommand::Paste:
        return !field.isReadOnly() && clipboardHasText();
    case TextCommand::SelectAll:
        return !field.text().isEmpty();
    }
    return false;
}

// QTextEdit and QPlainTextEdit offer the same commands under the same names.
template <typename Area>
bool canPerformArea(const Area &area, TextCommand command)
{
    const bool selection = area.textCursor().hasSelection();
    switch (command) {
    case TextCommand::Undo:
        return !area.isReadOnly() && area.document()->isUndoAvailable();
    case TextCommand::Cut:
        return !area.isReadOnly() && selection;
    case TextCommand::Copy:
        return selection;
    case TextCommand::Paste:
        return area.canPaste();
    case TextCommand::SelectAll:
        return !area.document()->isEmpty();
    }
    return false;
}

// The command goes to the control as its key: a control that holds only a window of an outsized
// text answers the key on the whole text, which a direct call of Qt's command would not reach.
void perform(QWidget &control, TextCommand command)
{
    static const std::array<QKeySequence::StandardKey, 5> keys{QKeySequence::Undo, QKeySequence::Cut,
                                                               QKeySequence::Copy, QKeySequence::Paste,
                                                               QKeySequence::SelectAll};
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(keys[std::size_t(command)]);
    if (bindings.isEmpty())
        return;
    const QKeyCombination key = bindings.front()[0];
    QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    // To the control alone: a key it leaves would go on to its window, whose menu sends it here.
    static_cast<QObject &>(control).event(&press);
}
} // namespace

std::optional<TextCommand> textCommandOfItem(const QString &itemName)
{
    if (itemName == QLatin1String("EditUndo"))
        return TextCommand::Undo;
    if (itemName == QLatin1String("EditCut"))
        return TextCommand::Cut;
    if (itemName == QLatin1String("EditCopy"))
        return TextCommand::Copy;
    if (itemName == QLatin1String("EditPaste"))
        return TextCommand::Paste;
    if (itemName == QLatin1String("EditSelectAll"))
        return TextCommand::SelectAll;
    return std::nullopt;
}

bool canPerformTextCommand(const QWidget *focus, TextCommand command)
{
    // A control that answers the commands itself knows what it can do: Qt's state of it knows
    // only the part of the text it holds.
    if (const auto *editable = dynamic_cast<const platform::EditableText *>(focus)) {
        static constexpr platform::EditCommand kCommands[] = {platform::EditCommand::Undo, platform::EditCommand::Cut,
                                                             platform::EditCommand::Copy, platform::EditCommand::Paste,
                                                             platform::EditCommand::SelectAll};
        return editable->canEdit(kCommands[std::size_t(command)]);
    }
    if (const auto *field = qobject_cast<const QLineEdit *>(focus))
        return canPerform(*field, command);
    if (const auto *area = qobject_cast<const QTextEdit *>(focus))
        return canPerformArea(*area, command);
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(focus))
        return canPerformArea(*plain, command);
    return false;
}

bool performTextCommand(QWidget *focus, TextCommand command)
{
    if (!canPerformTextCommand(focus, command))
        return false;
    perform(*focus, command);
    return true;
}

} // namespace ostrelle
