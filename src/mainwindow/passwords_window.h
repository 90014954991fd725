#pragma once
// The main window. It owns the unlocked credential store while it is open.
#include <QMainWindow>

#include <memory>

namespace ostrelle {

class Credential;

class PasswordsWindow : public QMainWindow {
    Q_OBJECT

public:
    // Takes the unlocked store; the caller shows the window next. A store that is missing or
    // not authenticated is refused with a message, and the application is asked to quit.
    explicit PasswordsWindow(std::unique_ptr<Credential> credential);
    ~PasswordsWindow() override;

    // Menu handlers (true when handled), bound by AddMenuHandlers.
    bool _WindowToFront_Action();
    bool _MinimizeWindow_Action();
    bool _Preferences_Action();
    bool _PasswordsExport_Action();
    bool _PasswordsImport_Action();
    bool _HelpTipps_Action();
    bool _PasswordsNewPassword_Action();
    bool _PasswordsNewFolder_Action();
    bool _EditCopy_Action();
    bool _WindowsAdjustWidth_Action();
    bool _PasswordsNewEmailaddress_Action();
    bool _PasswordsSelectListBox_Action();
    bool _PasswordsPasswordgenerator_Action();
    bool _PasswordsFind_Action();
    bool _EditSelectAll_Action();

private:
    void AddMenuHandlers();

    std::unique_ptr<Credential> CredentialInstance;
};

} // namespace ostrelle
