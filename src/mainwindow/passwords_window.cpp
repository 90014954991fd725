#include "mainwindow/passwords_window.h"

#include "app/app.h"
#include "app/main_menu_bar.h"
#include "app/preferences_window.h"
#include "app/tipps_window.h"
#include "generator/password_generator_window.h"
#include "platform/gui/dialogs.h"
#include "store/credential.h"

#include <QCoreApplication>

namespace ostrelle {

PasswordsWindow::PasswordsWindow(std::unique_ptr<Credential> credential)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (!credential || !credential->authenticated) {
        platform::Dialogs::message(nullptr, QStringLiteral("System Error: You are not authenticated!"));
        QCoreApplication::quit();
        return;
    }
    CredentialInstance = std::move(credential);

    setCentralWidget(new QWidget(this));
    resize(900, 600);
    MainMenuBar::instance().install(this);
    AddMenuHandlers();
    App::set_window_to_center(this);
}

PasswordsWindow::~PasswordsWindow() = default;

void PasswordsWindow::AddMenuHandlers()
{
    MainMenuBar &menuBar = MainMenuBar::instance();
    menuBar.bind(this, QStringLiteral("WindowToFront"), &PasswordsWindow::_WindowToFront_Action);
    menuBar.bind(this, QStringLiteral("MinimizeWindow"), &PasswordsWindow::_MinimizeWindow_Action);
    menuBar.bind(this, QStringLiteral("Preferences"), &PasswordsWindow::_Preferences_Action);
    menuBar.bind(this, QStringLiteral("PasswordsExport"), &PasswordsWindow::_PasswordsExport_Action);
    menuBar.bind(this, QStringLiteral("PasswordsImport"), &PasswordsWindow::_PasswordsImport_Action);
    menuBar.bind(this, QStringLiteral("HelpTipps"), &PasswordsWindow::_HelpTipps_Action);
    menuBar.bind(this, QStringLiteral("PasswordsNewPassword"), &PasswordsWindow::_PasswordsNewPassword_Action);
    menuBar.bind(this, QStringLiteral("PasswordsNewFolder"), &PasswordsWindow::_PasswordsNewFolder_Action);
    menuBar.bind(this, QStringLiteral("EditCopy"), &PasswordsWindow::_EditCopy_Action);
    menuBar.bind(this, QStringLiteral("WindowsAdjustWidth"), &PasswordsWindow::_WindowsAdjustWidth_Action);
    menuBar.bind(this, QStringLiteral("PasswordsNewEmailaddress"), &PasswordsWindow::_PasswordsNewEmailaddress_Action);
    menuBar.bind(this, QStringLiteral("PasswordsSelectListBox"), &PasswordsWindow::_PasswordsSelectListBox_Action);
    menuBar.bind(this, QStringLiteral("PasswordsPasswordgenerator"),
                 &PasswordsWindow::_PasswordsPasswordgenerator_Action);
    menuBar.bind(this, QStringLiteral("PasswordsFind"), &PasswordsWindow::_PasswordsFind_Action);
    menuBar.bind(this, QStringLiteral("EditSelectAll"), &PasswordsWindow::_EditSelectAll_Action);
}

bool PasswordsWindow::_HelpTipps_Action()
{
    TippsWindow *tips = TippsWindow::instance();
    tips->show();
    tips->raise();
    tips->activateWindow();
    return true;
}

// A new sheet each time; the window goes on running behind it.
bool PasswordsWindow::_Preferences_Action()
{
    PreferencesWindow::openSheet(this);
    return true;
}

bool PasswordsWindow::_MinimizeWindow_Action()
{
    showMinimized();
    return true;
}

// Without a record form or a record list there is nothing of the window's own to copy or
// select: the focused text field's own command applies.
bool PasswordsWindow::_EditCopy_Action()
{
    return false;
}

bool PasswordsWindow::_EditSelectAll_Action()
{
    return false;
}

// The generator in menu mode: it generates and copies, and fills no row.
bool PasswordsWindow::_PasswordsPasswordgenerator_Action()
{
    PasswordGeneratorWindow::openSheet(this, -1);
    return true;
}

// The windows and forms that these items open do not exist yet.
bool PasswordsWindow::_WindowToFront_Action() { return true; }
bool PasswordsWindow::_PasswordsExport_Action() { return true; }
bool PasswordsWindow::_PasswordsImport_Action() { return true; }
bool PasswordsWindow::_PasswordsNewPassword_Action() { return true; }
bool PasswordsWindow::_PasswordsNewFolder_Action() { return true; }
bool PasswordsWindow::_WindowsAdjustWidth_Action() { return true; }
bool PasswordsWindow::_PasswordsNewEmailaddress_Action() { return true; }
bool PasswordsWindow::_PasswordsSelectListBox_Action() { return true; }
bool PasswordsWindow::_PasswordsFind_Action() { return true; }

} // namespace ostrelle
