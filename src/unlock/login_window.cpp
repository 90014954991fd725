#include "unlock/login_window.h"

#include "app/app.h"
#include "app/main_menu_bar.h"
#include "app/pictures.h"
#include "app/single_window.h"
#include "app/window_frame.h"
#include "platform_gui/error_boundary.h"
#include "platform_gui/screen.h"
#include "widgets/design_helpers.h"
#include "widgets/progress_wheel.h"
#include "unlock/login_position.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace ostrelle {

namespace {
using OpenLoginWindow = SingleWindow<LoginWindow>;
const QSize kContentSize(361, 280);
} // namespace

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
    const double scale = makeFixedCloseOnlyWindow(this, kContentSize);
    MainMenuBar::instance().install(this);
    CreateControls();
    design::scaleDesign(centralWidget(), scale);
    AddMenuHandlers();
    // The fixed size takes effect now, so that the placement below sees it.
    layout()->activate();

    placeFromSettingsFile();
    platform::constrainWindowToScreen(this);

    // The field centred; the wheel and the button end flush with its right edge.
    MasterPasswordInput->move(PasswordInputLeft(), MasterPasswordInput->y());
    const int right = MasterPasswordInput->x() + MasterPasswordInput->width();
    ProgressWheel1->move(right - ProgressWheel1->width(), ProgressWheel1->y());
    LoginButton->move(right - LoginButton->width(), LoginButton->y());
}

void LoginWindow::CreateControls()
{
    QWidget *content = centralWidget();
    LoginLogo = new QLabel(content);
    LoginLogo->setObjectName(QStringLiteral("LoginLogo"));
    LoginLogo->setGeometry(147, 45, 67, 68);
    // The picture fills the designed place; in a place scaled to a larger font it stays in its middle.
    LoginLogo->setAlignment(Qt::AlignCenter);
    LoginLogo->setFocusPolicy(Qt::NoFocus);
    LoginLogo->setPixmap(pictures::Keylarge());

    ProgressWheel1 = new ProgressWheel(content);
    ProgressWheel1->setObjectName(QStringLiteral("ProgressWheel1"));
    ProgressWheel1->setGeometry(313, 140, 22, 22);
    ProgressWheel1->setAccessibleName(QStringLiteral("Unlocking"));
    ProgressWheel1->hide();

    QLabel *caption = design::label(content, {"Label1", "Master Password", {20, 143, 122, 20}});

    MasterPasswordInput = design::textField(content, "MasterPasswordInput", {20, 167, 321, 22});
    // Assistive tools name the field by its caption.
    caption->setBuddy(MasterPasswordInput);
    MasterPasswordInput->setEchoMode(QLineEdit::Password);
    MasterPasswordInput->setFocus();

    LoginButton = design::button(content, "LoginButton", QStringLiteral("Login"), {261, 209, 80, 20});
    design::makeDefaultButton(this, LoginButton);
    connect(LoginButton, &QPushButton::clicked, this, [this] { platform::guarded([this] { LoginButton_Action(); }); });
}

void LoginWindow::AddMenuHandlers()
{
    MainMenuBar &menuBar = MainMenuBar::instance();
    menuBar.bind(this, QStringLiteral("CredentialsMenuItem"), &LoginWindow::_CredentialsMenuItem_Action);
    menuBar.bind(this, QStringLiteral("ResetCredentialsMenuItem"), &LoginWindow::_ResetCredentialsMenuItem_Action);
    menuBar.bind(this, QStringLiteral("WindowToFront"), &LoginWindow::_WindowToFront_Action);
}

void LoginWindow::placeFromSettingsFile()
{
    const std::optional<QRect> stored = unlock::readLoginPosition(unlock::loginPositionFile(), platform::screensArea());
    if (!stored) {
        App::set_window_to_center(this);
        return;
    }
    // The window cannot be resized: its size is its design's at the desktop's font. A stored
    // size differs only when the font did; a larger one would leave the controls at the design's
    // places in a window made for larger ones, a smaller one would cut them off. Only the place
    // is taken.
    move(stored->topLeft());
}

int LoginWindow::PasswordInputLeft() const
{
    const int width = centralWidget()->width();
    return static_cast<int>(std::lround((width - MasterPasswordInput->width()) / 2.0));
}

void LoginWindow::closeEvent(QCloseEvent *event)
{
    platform::guarded([this] {
        const QRect geometry(pos(), centralWidget()->size());
        unlock::writeLoginPosition(unlock::loginPositionFile(), geometry);
    });
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        OpenLoginWindow::forget(this);
}

void LoginWindow::close_me()
{
    if (OpenLoginWindow::current() == this)
        close();
}

bool LoginWindow::_WindowToFront_Action()
{
    return true;
}

} // namespace ostrelle
