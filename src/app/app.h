#pragma once
// The application object: the start-up road, the data folder and the few services that every
// window shares. It lives beside the QApplication from start to quit and is reached through
// App::instance(); the services that need no state are static.
#include <QColor>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace ostrelle {

namespace platform {
class DataFolderLock;
}

class App : public QObject {
    Q_OBJECT

public:
    // Scheduled: the start-up decision runs 10 ms after construction, as at launch.
    enum class StartDecision { Scheduled, NotScheduled };

    // Turns automatic quitting on and schedules post_constructor. One App at a time.
    explicit App(StartDecision decision = StartDecision::Scheduled);
    ~App() override;

    // The one application object, or nullptr before it exists and after it is gone.
    static App *instance();

    // The steps of the start-up that belong to the folders above this one: the store's files
    // and the login and setup windows. The program hands them over once, before any App exists
    // (connectWindows()).
    struct StartUp {
        // Completes or undoes an interrupted replacement of the store's files; the failure's
        // message, or nothing.
        std::function<std::optional<QString>()> repairStoreFiles;
        // Shows the login window.
        std::function<void()> showLogin;
        // Creates and shows the setup window for a first run, or with `reset` to restore the
        // data files; returns it.
        std::function<QWidget *(bool reset)> openSetup;
    };
    static void setStartUp(StartUp startUp);

    // Start-up steps 3 and 4: the version, the menu bar and the two application-wide items.
    void installMenuBar();

    // Creates the data folder before any window reads from it and locks it for as long as this
    // object lives; then takes group and other permissions away from the folder and its files,
    // and completes or undoes a replacement of the store's files that a crash interrupted. When
    // another running program of this computer holds the folder, says that Ostrelle is already
    // running and touches no file; when the lock names another computer, the user chooses
    // between opening the folder anyway and quitting. When a step fails, shows a message that
    // names the folder or file and returns false; the caller then ends the run. A start-up
    // decision that comes due while a message is open waits: it does nothing after a failure
    // and runs once the checks have passed.
    bool checkDataFolder();

    // The start-up decision: login, first-run setup, or reset setup in front of the login window.
    void post_constructor();

    // Menu actions bound app-wide to "Checkforupdate" and "AboutItem"; true when handled.
    bool _Checkforupdate_Action();
    bool _AboutItem_Action();

    // The data folder's path, created (mode 0700) when missing. Throws platform::DataFolderError.
    static QString data_folder();

    // "complete" when "y", "d" and "s" all exist in the data folder, "none" when none does,
    // "incomplete" otherwise. Only existence is tested.
    static QString files_check();

    // Moves a window to the centre of the main screen: its frame (title bar, borders and menu bar
    // included) is centred. Before the window is shown, its frame is that of another shown window.
    static void set_window_to_center(QWidget *window);
    // The top-left corner that centres `window` on `screen`; odd differences are truncated
    // toward zero, so a window larger than the screen gets a negative edge.
    static QPoint centeredTopLeft(const QRect &screen, const QSize &window);

    // The shared caution dialog: true only when the action button was pressed.
    static bool AreYouSureDialog(const QString &actionCaption, const QString &message,
                                 const QString &explanation);

    static QString PasswordRequirementText();

    // Background colours of enabled and disabled inputs, by the dark-mode state of this moment.
    static QColor inputEnabledBackgroundColor();
    static QColor inputDisabledBackgroundColor();

    // "1.3.8"
    static QString version();

private:
    static inline App *s_instance = nullptr;
    static inline StartUp s_startUp;
    std::unique_ptr<platform::DataFolderLock> m_dataFolderLock;
    bool m_startRefused = false; // checkDataFolder failed: no window may open
    bool m_checking = false;     // checkDataFolder runs (its messages run the event loop)
    bool m_decisionDue = false;  // the start-up decision came due while it waited
};

} // namespace ostrelle
