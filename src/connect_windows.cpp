/*
 * Hands App its start-up callbacks and LoginWindow its main-window factory, each as a lambda that
 * captures nothing. connectWindows() itself opens no window and repairs no file; that happens when
 * a stored lambda is called.
 */
#include "connect_windows.h"

#include "app/app.h"
#include "mainwindow/passwords_window.h"
#include "store/credential.h"
#include "unlock/credentials_window.h"
#include "unlock/login_window.h"
#include "unlock/replace_files.h"
#include "unlock/setup_save.h"

namespace ostrelle {

void connectWindows()
{
    App::StartUp startUp;
    startUp.repairStoreFiles = []() -> std::optional<QString> {
        // Only a ReplaceFilesError becomes a message for the caller; another exception type leaves
        // the lambda. nullopt means that the repair threw nothing.
        try {
            unlock::repairStoreFiles(unlock::StoreFiles::inDataFolder());
        } catch (const unlock::ReplaceFilesError &error) {
            return QString::fromUtf8(error.what());
        }
        return std::nullopt;
    };
    startUp.showLogin = [] { LoginWindow::instance()->show(); };
    startUp.openSetup = [](bool reset) -> QWidget * {
        auto *setup = new CredentialsWindow;
        setup->show();
        if (reset)
            setup->set_modus_reset_credentials();
        else
            setup->initialize(QString());
        return setup;
    };
    App::setStartUp(std::move(startUp));

    LoginWindow::setMainWindowFactory([](std::unique_ptr<Credential> store) {
        auto *main = new PasswordsWindow(std::move(store));
        main->show();
    });
}

} // namespace ostrelle
