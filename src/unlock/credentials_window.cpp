#include "unlock/credentials_window.h"

#include "app/app.h"
#include "app/main_menu_bar.h"
#include "app/window_frame.h"
#include "unlock/login_window.h"

namespace ostrelle {

CredentialsWindow::CredentialsWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    MainMenuBar::instance().install(this);
    makeFixedCloseOnlyWindow(this, QSize(664, 382));
    setWindowTitle(QStringLiteral("Ostrelle Setup"));
}

void CredentialsWindow::initialize(const QString &masterPassword)
{
    App::set_window_to_center(this);
    if (LoginWindow *login = LoginWindow::current())
        login->close();
    setWindowTitle(masterPassword.isEmpty() ? QStringLiteral("Setup Credentials")
                                            : QStringLiteral("Edit Master Password"));
}

void CredentialsWindow::set_modus_reset_credentials()
{
    setWindowTitle(QStringLiteral("RESET EXISTING SETTINGS"));
}

} // namespace ostrelle
