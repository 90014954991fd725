#pragma once
// The login window: asks for the master password and unlocks the store with it. At most one is
// open; everyone reaches it through instance().
#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ostrelle {

class Credential;
class ProgressWheel;

class LoginWindow : public QMainWindow {
    Q_OBJECT

public:
    // The open login window; when none is open, a new one is created and shown.
    static LoginWindow *instance();
    // The open login window, or nullptr.
    static LoginWindow *current();

    // Opens the main window over the store that a login unlocked. The main window lies above
    // this folder, so the program hands over the way to open it (connectWindows()).
    using MainWindowFactory = std::function<void(std::unique_ptr<Credential> store)>;
    static void setMainWindowFactory(MainWindowFactory factory);

    // Set by "Credentials": a successful unlock opens the setup window instead of the main window.
    bool LoginForCredentials = false;

    // The left edge that centres the password field in the window; the rest place of the shake.
    int PasswordInputLeft() const;

    void LoginButton_Action();
    void authenticate();
    void close_me();
    void say_no_left();
    void say_no_right();
    void say_no_stop();

    bool _CredentialsMenuItem_Action();
    bool _ResetCredentialsMenuItem_Action();
    bool _WindowToFront_Action();

    QLabel *LoginLogo = nullptr;
    ProgressWheel *ProgressWheel1 = nullptr;
    QLineEdit *MasterPasswordInput = nullptr;
    QPushButton *LoginButton = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    LoginWindow();
    void CreateControls();
    void AddMenuHandlers();
    // Opens the window that follows an unlock: the main window, or the setup window.
    void openUnlocked(const QString &password, std::unique_ptr<Credential> store);
    void placeFromSettingsFile();
    void moveField(int dx);

    // A shake is running; a failure meanwhile only empties the field again.
    bool m_shaking = false;
};

} // namespace ostrelle
