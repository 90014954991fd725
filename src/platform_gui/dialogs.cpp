#include "platform_gui/dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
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

// A box opens centred over its parent's window. A window that is not on screen yet (one being
// built, which reports a problem of its start) has no place of its own yet: the box opens over
// the active window instead, where the user is looking, and without one centred on the screen.
QWidget *boxParent(QWidget *parent)
{
    if (!parent || parent->window()->isVisible())
        return parent;
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

// A box is its parent's child, and the parent may go away while the box waits for the user: a
// window closed by a timer, or whose deferred deletion runs in the box's own event loop. So the
// box lives on the heap, where that deletion frees it safely and ends its loop; the guard tells
// whether it is still there afterwards.
QPointer<QMessageBox> newBox(QWidget *parent, const QString &text, const QString &explanation)
{
    QPointer<QMessageBox> box = new QMessageBox(boxParent(parent));
    setProgramTitle(*box);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    setPlainExplanation(*box, explanation);
    return box;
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
    const QPointer<QMessageBox> box = newBox(parent, text, explanation);
    box->setIcon(QMessageBox::NoIcon);
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
    if (!box) {
        // Its window went away before the user read it: it is shown again on its own.
        message(nullptr, text, explanation);
        return;
    }
    delete box;
}

bool Dialogs::confirm(QWidget *parent, const QString &actionCaption, const QString &text,
                      const QString &explanation, const QString &cancelCaption)
{
    if (confirmHook())
        return confirmHook()(actionCaption, text, explanation);
    const QPointer<QMessageBox> box = newBox(parent, text, explanation);
    box->setIcon(QMessageBox::Warning);
    QPushButton *action = box->addButton(actionCaption, QMessageBox::AcceptRole);
    if (cancelCaption.isEmpty()) {
        box->addButton(QMessageBox::Cancel);
        box->setDefaultButton(action);
    } else {
        QPushButton *cancel = box->addButton(cancelCaption, QMessageBox::RejectRole);
        box->setDefaultButton(cancel);
        box->setEscapeButton(cancel);
    }
    box->exec();
    // A question about a window that went away while it was open is not asked again: the
    // action it offered has nothing left to act on, so it counts as cancelled.
    if (!box)
        return false;
    const bool accepted = box->clickedButton() == action;
    delete box;
    return accepted;
}

} // namespace ostrelle::platform
