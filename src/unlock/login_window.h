#pragma once
// The login window. At most one is open; everyone reaches it through instance().
#include <QMainWindow>

namespace ostrelle {

class LoginWindow : public QMainWindow {
    Q_OBJECT

public:
    // The open login window; when none is open, a new one is created and shown.
    static LoginWindow *instance();
    // The open login window, or nullptr.
    static LoginWindow *current();

    bool _CredentialsMenuItem_Action();
    bool _ResetCredentialsMenuItem_Action();
    bool _WindowToFront_Action();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    LoginWindow();
    void AddMenuHandlers();
};

} // namespace ostrelle
