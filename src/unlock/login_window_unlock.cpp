// The login itself: the unlock, what follows a success, the shake after a failure, and the
// two menu items that lead to the setup window.
#include "unlock/login_window.h"

#include "app/app.h"
#include "app/pictures.h"
#include "platform_gui/dialogs.h"
#include "platform_gui/error_boundary.h"
#include "platform_gui/screen.h"
#include "store/credential.h"
#include "unlock/credentials_window.h"
#include "widgets/progress_wheel.h"

#include <QLabel>
#include <QLineEdit>

namespace ostrelle {

namespace {
constexpr int kShakeStepMs = 4;
constexpr int kShakeStepPx = 2;
constexpr int kShakeReachPx = 8;
constexpr int kClearAfterFailureMs = 500;

LoginWindow::MainWindowFactory &mainWindowFactory()
{
    static LoginWindow::MainWindowFactory factory;
    return factory;
}
} // namespace

void LoginWindow::setMainWindowFactory(MainWindowFactory factory)
{
    mainWindowFactory() = std::move(factory);
}

void LoginWindow::LoginButton_Action()
{
    ProgressWheel1->show();
    repaint();
    // The unlock blocks the event loop; the wheel goes on screen first.
    platform::later(10, this, [this] { authenticate(); });
}

void LoginWindow::authenticate()
{
    const QString password = MasterPasswordInput->text();
    QString failure;
    bool opened = false;
    try {
        auto store = std::make_unique<Credential>(password);
        if (store->authenticated) {
            openUnlocked(password, std::move(store));
            opened = true;
        }
    } catch (const std::exception &error) {
        // Also from the window that the unlock opens: its first list is the first read of most
        // of the store, and a damaged page found there leaves no window to work in. The store
        // went with the half-built window; the user reads why and may try again.
        failure = QString::fromUtf8(error.what());
    }

    if (!opened) {
        if (!m_shaking) {
            m_shaking = true;
            say_no_left();
        }
        platform::later(kClearAfterFailureMs, this, [this] { say_no_stop(); });
        ProgressWheel1->hide();
        if (!failure.isEmpty())
            platform::Dialogs::message(this, QStringLiteral("The store could not be opened."), failure);
        return;
    }
    platform::later(10, this, [this] { close_me(); });
    ProgressWheel1->hide();
}

void LoginWindow::openUnlocked(const QString &password, std::unique_ptr<Credential> store)
{
    if (LoginForCredentials) {
        // This unlock only proves the password; the setup window opens the store on its own.
        store.reset();
        auto *setup = new CredentialsWindow;
        setup->initialize(password);
        setup->show();
    } else {
        Q_ASSERT(mainWindowFactory());
        mainWindowFactory()(std::move(store));
    }
}

void LoginWindow::moveField(int dx)
{
    MasterPasswordInput->move(MasterPasswordInput->x() + dx, MasterPasswordInput->y());
}

void LoginWindow::say_no_left()
{
    if (MasterPasswordInput->x() > PasswordInputLeft() - kShakeReachPx) {
        moveField(-kShakeStepPx);
        platform::later(kShakeStepMs, this, [this] { say_no_left(); });
    } else {
        platform::later(kShakeStepMs, this, [this] { say_no_right(); });
    }
}

void LoginWindow::say_no_right()
{
    const int rest = PasswordInputLeft();
    if (MasterPasswordInput->x() >= rest + kShakeReachPx) {
        platform::later(kShakeStepMs, this, [this] { say_no_left(); });
        return;
    }
    moveField(kShakeStepPx);
    if (MasterPasswordInput->text().isEmpty() && MasterPasswordInput->x() == rest) {
        m_shaking = false;
        return;
    }
    platform::later(kShakeStepMs, this, [this] { say_no_right(); });
}

void LoginWindow::say_no_stop()
{
    MasterPasswordInput->clear();
}

bool LoginWindow::_CredentialsMenuItem_Action()
{
    LoginForCredentials = true;
    setWindowTitle(QStringLiteral("Access Settings"));
    LoginLogo->setPixmap(platform::isDarkMode() ? pictures::cogs_large_white() : pictures::cogs_large());
    MasterPasswordInput->clear();
    return false;
}

bool LoginWindow::_ResetCredentialsMenuItem_Action()
{
    if (!App::AreYouSureDialog(QStringLiteral("OK"), QStringLiteral("Proceed"),
                               QStringLiteral("This Action will destroy all your existing data and start with a new "
                                              "database")))
        return false;
    close();
    auto *setup = new CredentialsWindow;
    setup->show();
    setup->set_modus_reset_credentials();
    return false;
}

} // namespace ostrelle
