/*
 * Shows modal message and confirmation boxes, unless a hook is set: then the hook gets the same
 * texts and no box opens.
 */
#include "platform/gui/dialogs.h"

#include <QMessageBox>
#include <QPushButton>

namespace ostrelle::platform {

namespace {
// The reference lets the setter assign through it; setting an empty hook brings the real boxes
// back.
Dialogs::MessageHook &messageHook()
{
    static Dialogs::MessageHook hook;
    return hook;
}

Dialogs::ConfirmHook &confirmHook()
{
    static Dialogs::ConfirmHook hook;
    return hook;
}
} // namespace

void Dialogs::setMessageHook(MessageHook hook)
{
    messageHook() = std::move(hook);
}

void Dialogs::setConfirmHook(ConfirmHook hook)
{
    confirmHook() = std::move(hook);
}

void Dialogs::message(QWidget *parent, const QString &text, const QString &explanation)
{
    if (messageHook()) {
        messageHook()(text, explanation);
        return;
    }
    QMessageBox box(parent);
    box.setIcon(QMessageBox::NoIcon);
    box.setText(text);
    box.setInformativeText(explanation);
    // Keeps markup characters in `text` literal, where the default format would guess whether it
    // is rich text.
    box.setTextFormat(Qt::PlainText);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool Dialogs::confirm(QWidget *parent, const QString &actionCaption, const QString &text,
                      const QString &explanation)
{
    if (confirmHook())
        return confirmHook()(actionCaption, text, explanation);
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setInformativeText(explanation);
    QPushButton *action = box.addButton(actionCaption, QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(action);
    box.exec();
    // The button is compared because exec() returns an opaque value for a custom one; Cancel or
    // Escape yields false.
    return box.clickedButton() == action;
}

} // namespace ostrelle::platform
