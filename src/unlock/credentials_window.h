#pragma once
// The setup window: first run, reset and change of the master password. Every entry creates a
// new window.
#include <QMainWindow>

namespace ostrelle {

class CredentialsWindow : public QMainWindow {
    Q_OBJECT

public:
    CredentialsWindow();

    // First-run mode with the empty master password; closes the login window.
    void initialize(const QString &masterPassword);
    // Reset mode: the existing data files are replaced.
    void set_modus_reset_credentials();
};

} // namespace ostrelle
