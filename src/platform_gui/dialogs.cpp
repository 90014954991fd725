#include "platform_gui/dialogs.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace ostrelle::platform {

namespace {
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

// QMessageBox takes its explanation as AutoText, with links opening, whatever setTextFormat
// says; an explanation may carry outside text (a server's answer), which must never become
// markup.
void setPlainExplanation(QMessageBox &box, const QString &explanation)
{
    box.setInformativeText(explanation);
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
}

// Message boxes carry the program's display name; Qt would take the executable's, "ostrelle".
// (The display name is not set application-wide: the platform would append it to every window
// title.)
void setProgramTitle(QMessageBox &box)
{
    box.setWindowTitle(QStringLiteral("Ostrelle"));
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
    setProgramTitle(box);
    box.setIcon(QMessageBox::NoIcon);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    setPlainExplanation(box, explanation);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool Dialogs::confirm(QWidget *parent, const QString &actionCaption, const QString &text,
                      const QString &explanation, const QString &cancelCaption)
{
    if (confirmHook())
        return confirmHook()(actionCaption, text, explanation);
    QMessageBox box(parent);
    setProgramTitle(box);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    setPlainExplanation(box, explanation);
    QPushButton *action = box.addButton(actionCaption, QMessageBox::AcceptRole);
    if (cancelCaption.isEmpty()) {
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(action);
    } else {
        QPushButton *cancel = box.addButton(cancelCaption, QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
    }
    box.exec();
    return box.clickedButton() == action;
}

} // namespace ostrelle::platform
