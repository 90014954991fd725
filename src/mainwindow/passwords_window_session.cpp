// The session countdown: the user's mouse and key activity anywhere in the window renews the
// session end; a tick every second shows the time left and ends the program once it is over.
//
// The end is kept twice: by the preferences on the wall clock, which tests replace, and on the
// monotonic clock, so that setting the wall clock back does not keep a session open. The
// session ends when either end has passed, and the countdown shows the smaller time left.
#include "mainwindow/passwords_window.h"

#include "app/preferences.h"
#include "mainwindow/positions.h"
#include "platform_gui/application_quit.h"
#include "platform_gui/error_boundary.h"

#include <QApplication>

#include <algorithm>

namespace ostrelle {

namespace {

// Watches the whole application for the window's input, so that a key typed into a field or a
// click on a button counts as well as the events the window itself receives. It never consumes
// an event.
class ActivityWatch : public QObject {
public:
    explicit ActivityWatch(PasswordsWindow *window)
        : QObject(window), m_window(window)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            if (belongsToWindow(watched)) {
                if (event->type() != QEvent::ShortcutOverride)
                    m_window->noteUserInput();
                platform::guarded([this] { m_window->ActionPerformed(); });
            }
            break;
        case QEvent::Enter:
            if (watched == m_window)
                platform::guarded([this] { m_window->Event_MouseEnter(); });
            break;
        case QEvent::Leave:
            if (watched == m_window)
                platform::guarded([this] { m_window->Event_MouseExit(); });
            break;
        case QEvent::WindowDeactivate:
            if (watched == m_window)
                platform::guarded([this] { m_window->Event_Deactivate(); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The window itself, its controls, and the sheets and menus opened over it.
    bool belongsToWindow(const QObject *watched) const
    {
        if (!watched->isWidgetType())
            return false;
        for (auto *widget = static_cast<const QWidget *>(watched); widget; widget = widget->parentWidget()) {
            if (widget == m_window)
                return true;
        }
        return false;
    }

    PasswordsWindow *m_window;
};

} // namespace

void PasswordsWindow::installActivityWatch()
{
    m_activityWatch = new ActivityWatch(this);
}

void PasswordsWindow::ActionPerformed()
{
    if (!PreferencesInstance)
        return;
    PreferencesInstance->renew_session_end();
    m_sessionDeadline.renew(PreferencesInstance->SessionDuration);
}

void PasswordsWindow::focusLater(int milliseconds, QObject *context, std::function<void()> step)
{
    platform::later(milliseconds, context, [this, inputs = m_userInputs, step = std::move(step)] {
        if (m_userInputs == inputs)
            step();
    });
}

qint64 PasswordsWindow::sessionSecondsLeft() const
{
    return std::min(PreferencesInstance->secondsLeft(), m_sessionDeadline.secondsLeft());
}

bool PasswordsWindow::sessionPassed() const
{
    return PreferencesInstance->sessionEnded() || m_sessionDeadline.passed();
}

void PasswordsWindow::CloseSessionCheck()
{
    // A closed window's countdown ends here; the window goes away soon after.
    if (m_closed)
        return;
    SessionWillExpireLabel->setText(sessionExpiryText(sessionSecondsLeft()));
    if (sessionPassed())
        expireSession();
    platform::later(1000, this, [this] { CloseSessionCheck(); });
}

// The window closes through its close step, so "w" is written, and the program is asked to end
// exactly once. Nothing is asked: unsaved edits are lost.
void PasswordsWindow::expireSession()
{
    if (m_expired)
        return;
    m_expired = true;
    close();
    platform::quitApplication(0);
}

bool PasswordsWindow::Event_MouseDown(int, int)
{
    ActionPerformed();
    // Handled, so that the drags and the release that follow reach the window.
    return true;
}

bool PasswordsWindow::Event_KeyDown(const QString &)
{
    ActionPerformed();
    return false;
}

void PasswordsWindow::Event_MouseEnter()
{
    ActionPerformed();
}

void PasswordsWindow::Event_MouseExit()
{
    // Leaving the window ends any separator drag.
    if (pos)
        pos->dragSeparators = mainwindow::DragSeparator::None;
    ActionPerformed();
}

void PasswordsWindow::Event_Deactivate()
{
    // A window that is no longer active never keeps the mouse from the other windows.
    releaseSeparatorGrab();
    ActionPerformed();
}

} // namespace ostrelle
