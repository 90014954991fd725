#include "unlock/login_window.h"

#include "app/app.h"
#include "app/main_menu_bar.h"
#include "app/window_frame.h"

#include "app/single_window.h"

#include <QCloseEvent>

namespace ostrelle {

using OpenLoginWindow = SingleWindow<LoginWindow>;

LoginWindow *LoginWindow::instance()
{
    return OpenLoginWindow::instance([] { return new LoginWindow; });
}

LoginWindow *LoginWindow::current()
{
    return OpenLoginWindow::current();
}

LoginWindow::LoginWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Password Login"));
    makeFixedCloseOnlyWindow(this, QSize(361, 280));
    MainMenuBar::instance().install(this);
    AddMenuHandlers();
    App::set_window_to_center(this);
}

void LoginWindow::AddMenuHandlers()
{
    MainMenuBar &menuBar = MainMenuBar::instance();
    menuBar.bind(this, QStringLiteral("CredentialsMenuItem"), &LoginWindow::_CredentialsMenuItem_Action);
    menuBar.bind(this, QStringLiteral("ResetCredentialsMenuItem"), &LoginWindow::_ResetCredentialsMenuItem_Action);
    menuBar.bind(this, QStringLiteral("WindowToFront"), &LoginWindow::_WindowToFront_Action);
}

bool LoginWindow::_CredentialsMenuItem_Action()
{
    return false;
}

bool LoginWindow::_ResetCredentialsMenuItem_Action()
{
    return false;
}

bool LoginWindow::_WindowToFront_Action()
{
    return true;
}

void LoginWindow::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        OpenLoginWindow::forget(this);
}

} // namespace ostrelle
