#include "app/text_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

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

template <typename Control>
void perform(Control &control, TextCommand command)
{
    switch (command) {
    case TextCommand::Undo:
        control.undo();
        break;
    case TextCommand::Cut:
        control.cut();
        break;
    case TextCommand::Copy:
        control.copy();
        break;
    case TextCommand::Paste:
        control.paste();
        break;
    case TextCommand::SelectAll:
        control.selectAll();
        break;
    }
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
    if (auto *field = qobject_cast<QLineEdit *>(focus))
        perform(*field, command);
    else if (auto *area = qobject_cast<QTextEdit *>(focus))
        perform(*area, command);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        perform(*plain, command);
    return true;
}

} // namespace ostrelle
