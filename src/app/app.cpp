#include "app/app.h"

#include "app/main_menu_bar.h"
#include "ostrelle_config.h"
#include "platform/data_folder.h"
#include "platform/data_folder_lock.h"
#include "platform/small_file.h"
#include "platform_gui/dialogs.h"
#include "platform_gui/error_boundary.h"
#include "platform_gui/screen.h"
#include "store/store_messages.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QLayout>
#include <QScopeGuard>
#include <QWidget>

#include <cmath>

namespace ostrelle {

namespace {
void reportDataFolderError(const platform::DataFolderError &error)
{
    platform::Dialogs::message(nullptr, QStringLiteral("The data folder could not be created."),
                               error.folder());
}

// A folder shared between computers, or restored from a backup, may carry the lock of a program
// that still runs elsewhere or one that ended long ago; only the user can tell.
bool userOpensFolderLockedElsewhere(const QString &folder, const QString &holder)
{
    const QString computer = holder.isEmpty() ? QStringLiteral("another computer")
                                              : QStringLiteral("the computer \"%1\"").arg(holder);
    return platform::Dialogs::confirm(
        nullptr, QStringLiteral("Open Anyway"), QStringLiteral("Ostrelle may be running on another computer."),
        QStringLiteral("The data folder %1 is locked by Ostrelle on %2. If Ostrelle still runs there, "
                       "changes made on one computer can overwrite those made on the other. Open the folder "
                       "here only when Ostrelle is not running there.")
            .arg(folder, computer),
        QStringLiteral("Quit"));
}
} // namespace

App::App(StartDecision decision)
{
    Q_ASSERT(!s_instance);
    s_instance = this;
    QGuiApplication::setQuitOnLastWindowClosed(true);
    // The store's own messages (a failed migration record, a database error of a deleted-record
    // entry) are modal message boxes like every other message of the program.
    setStoreMessageHandler([](const QString &text) {
        platform::Dialogs::message(QApplication::activeWindow(), text);
    });
    if (decision == StartDecision::Scheduled)
        platform::later(10, this, [this] { post_constructor(); });
}

App::~App()
{
    MainMenuBar::instance().unbindApplication(QStringLiteral("Checkforupdate"));
    MainMenuBar::instance().unbindApplication(QStringLiteral("AboutItem"));
    setStoreMessageHandler({});
    s_instance = nullptr;
}

App *App::instance()
{
    return s_instance;
}

void App::setStartUp(StartUp startUp)
{
    s_startUp = std::move(startUp);
}

void App::installMenuBar()
{
    QCoreApplication::setApplicationVersion(version());
    MainMenuBar &menuBar = MainMenuBar::instance();
    menuBar.bindApplication(QStringLiteral("Checkforupdate"), [this] { return _Checkforupdate_Action(); });
    menuBar.bindApplication(QStringLiteral("AboutItem"), [this] { return _AboutItem_Action(); });
}

bool App::checkDataFolder()
{
    // Until the checks have passed, a start-up decision that comes due (inside a message box's
    // event loop) must not open a window on the folder; it runs once they have passed.
    m_startRefused = true;
    m_checking = true;
    const auto checked = qScopeGuard([this] { m_checking = false; });
    QString folder;
    try {
        folder = data_folder();
    } catch (const platform::DataFolderError &error) {
        reportDataFolderError(error);
        return false;
    }
    // A second program on the same folder would save over this one's changes unseen.
    auto lock = std::make_unique<platform::DataFolderLock>(folder);
    if (lock->state() == platform::DataFolderLock::State::HeldElsewhere) {
        if (!userOpensFolderLockedElsewhere(folder, lock->holder()))
            return false;
        lock->takeOver();
    }
    switch (lock->state()) {
    case platform::DataFolderLock::State::Held:
        break;
    case platform::DataFolderLock::State::HeldElsewhere: // not after takeOver()
    case platform::DataFolderLock::State::HeldByAnother:
        platform::Dialogs::message(nullptr, QStringLiteral("Ostrelle is already running."),
                                   QStringLiteral("Only one Ostrelle at a time can work with the data folder %1.")
                                       .arg(folder));
        return false;
    case platform::DataFolderLock::State::Failed:
        platform::Dialogs::message(nullptr, QStringLiteral("The data folder could not be locked."), lock->failure());
        return false;
    }
    m_dataFolderLock = std::move(lock);
    // A write cut short by a crash or a kill left its temporary; under the lock no program writes.
    for (const QString &path : platform::removeLeftTemporaries(folder))
        qWarning().noquote() << QStringLiteral("The temporary file %1 could not be removed.").arg(path);
    // A folder made by an older program or by hand may be open to other users.
    for (const QString &path : platform::DataFolder::tightenModes(folder))
        qWarning().noquote() << QStringLiteral("The permissions of %1 could not be restricted to its owner.").arg(path);
    Q_ASSERT(s_startUp.repairStoreFiles);
    if (const std::optional<QString> failure = s_startUp.repairStoreFiles()) {
        // Nothing may read or write the store while its files do not belong together; the next
        // start tries again.
        platform::Dialogs::message(nullptr, QStringLiteral("The data files could not be repaired."), *failure);
        return false;
    }
    m_startRefused = false;
    if (m_decisionDue)
        platform::later(0, this, [this] { post_constructor(); });
    return true;
}

void App::post_constructor()
{
    if (m_checking)
        m_decisionDue = true;
    if (m_startRefused)
        return;
    m_decisionDue = false;
    QString state;
    try {
        state = files_check();
    } catch (const platform::DataFolderError &error) {
        reportDataFolderError(error);
        QCoreApplication::quit();
        return;
    }

    Q_ASSERT(s_startUp.showLogin && s_startUp.openSetup);
    if (state == QLatin1String("complete")) {
        s_startUp.showLogin();
        return;
    }

    const bool reset = state != QLatin1String("none");
    QWidget *setup = s_startUp.openSetup(reset);
    if (!reset)
        return;
    platform::Dialogs::message(setup, QStringLiteral("Data Files are incomplete!\n"
                                                     "Settings have to be restored.\n"
                                                     "All existing Data will be lost."));
}

QString App::data_folder()
{
    return platform::DataFolder::path();
}

QString App::files_check()
{
    int present = 0;
    for (const char *name : {"y", "d", "s"}) {
        if (QFileInfo::exists(platform::DataFolder::filePath(QString::fromLatin1(name))))
            ++present;
    }
    if (present == 3)
        return QStringLiteral("complete");
    return present == 0 ? QStringLiteral("none") : QStringLiteral("incomplete");
}

QPoint App::centeredTopLeft(const QRect &screen, const QSize &window)
{
    // std::trunc keeps the half pixel of an odd difference off toward zero on both sides.
    const auto half = [](int difference) { return static_cast<int>(std::trunc(difference / 2.0)); };
    return {screen.left() + half(screen.width() - window.width()),
            screen.top() + half(screen.height() - window.height())};
}

void App::set_window_to_center(QWidget *window)
{
    if (!window)
        return;
    // A window that is not shown yet has its final size only once its layout has run.
    if (QLayout *layout = window->layout())
        layout->activate();
    // The frame is centred, title bar and borders included; the window is placed by its content
    // area inside that frame, which keeps its place however the window is placed later.
    const QMargins frame = platform::frameMargins(window);
    const QPoint frameTopLeft = centeredTopLeft(platform::mainScreenGeometry(), window->size().grownBy(frame));
    platform::placeContentArea(window, QRect(frameTopLeft + QPoint(frame.left(), frame.top()), window->size()));
}

bool App::AreYouSureDialog(const QString &actionCaption, const QString &message, const QString &explanation)
{
    return platform::Dialogs::confirm(QApplication::activeWindow(), actionCaption, message, explanation);
}

QString App::PasswordRequirementText()
{
    return QStringLiteral("At least 8 characters. Please use a secure random password, no regular expression");
}

QColor App::inputEnabledBackgroundColor()
{
    return platform::isDarkMode() ? QColor(27, 27, 27) : QColor(255, 255, 255);
}

QColor App::inputDisabledBackgroundColor()
{
    return platform::isDarkMode() ? QColor(30, 30, 30) : QColor(234, 234, 234);
}

QString App::version()
{
    return QString::fromLatin1(config::version);
}

} // namespace ostrelle
