#pragma once
// The menu bar. Linux has no global menu bar, so MainMenuBar is the one registry of the menus
// and their items by name, and every top-level window gets its own QMenuBar built from it
// (install). Handlers are bound to item names, per window and application-wide; a choice goes
// to the window's handler, then to the application's, and, when none handled it, to the focused
// text field's own command (Edit items). Items enable themselves from the same information.
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenuBar;
class QWidget;

namespace ostrelle {

// Returns true when it has handled the choice, false to leave it to the default handling.
using MenuHandler = std::function<bool()>;

struct MenuEntry {
    QString name;
    QString caption;  // "-" for a separator; "&" marks the access letter
    QString shortcut; // "Cmd+Shift+N" form, "Cmd" standing for the command key; empty for none

    bool isSeparator() const { return caption == QLatin1String("-"); }
};

struct Menu {
    QString name;
    QString caption;
    std::vector<MenuEntry> entries;
};

class MainMenuBar : public QObject {
    Q_OBJECT

public:
    // The one registry; built on the first request (a QApplication must exist).
    static MainMenuBar &instance();

    const std::vector<Menu> &menus() const { return m_menus; }
    // The item of that name, or nullptr.
    const MenuEntry *entry(const QString &itemName) const;
    // The key sequence of a shortcut text; the command key is Ctrl on this platform.
    static QKeySequence keySequence(const QString &shortcut);

    // Gives a top-level window (a QMainWindow, or a widget with or without a layout) its own menu
    // bar built from the menus, and returns it. Items start disabled until enabled below.
    QMenuBar *install(QWidget *window);
    // Gives a window-modal sheet the items' shortcuts without a menu bar of its own, as the
    // dialogs of the desktop have none: a key of an item reaches the sheet's handler, the
    // application's or the focused field's own command, as it would from a menu bar.
    void installShortcuts(QWidget *sheet);
    // The menu bar that install gave the window, or nullptr.
    static QMenuBar *menuBarOf(const QWidget *window);
    // The window's QAction of an item (menus included), or nullptr; for a sheet, the actions of
    // the items that have a shortcut.
    static QAction *action(const QWidget *window, const QString &itemName);
    // The window's item actions, separators included: those of its menu bar, or of its shortcuts.
    static QList<QAction *> itemActions(const QWidget *window);

    // Binds a handler of `window` to an item name; a window binds its handlers each time it is
    // created, and they go with it. Binding a name again replaces the handler.
    void bind(QWidget *window, const QString &itemName, MenuHandler handler);
    template <typename Window>
    void bind(Window *window, const QString &itemName, bool (Window::*method)())
    {
        bind(static_cast<QWidget *>(window), itemName, [window, method] { return (window->*method)(); });
    }
    // Application-wide handlers work whichever window is in front.
    void bindApplication(const QString &itemName, MenuHandler handler);
    void unbindApplication(const QString &itemName);

    // The item names that `window` has bound, in binding order.
    static QStringList boundNames(const QWidget *window);
    bool hasHandler(const QWidget *window, const QString &itemName) const;

    // The choice of an item in `window`; true when something handled it.
    bool choose(QWidget *window, const QString &itemName);

    // Whether the item is available in `window` now: a handler of the window or the application
    // is bound to it, or, for the Edit items, the window's focused text control can perform it.
    bool isAvailable(const QWidget *window, const QString &itemName) const;
    // Sets the enabled state of every item of the window's menu bar from isAvailable.
    void updateEnabled(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MainMenuBar(QObject *parent);

    // One building step per menu, in the order of the menus.
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void addMenu(const QString &name, const QString &caption);
    void addItem(const QString &menuName, const QString &name, const QString &caption,
                 const QString &shortcut = {});

    void updateAllWindows();
    QAction *makeItemAction(QWidget *window, QObject *parent, const MenuEntry &item);
    const MenuHandler *applicationHandler(const QString &itemName) const;

    std::vector<Menu> m_menus;
    std::vector<std::pair<QString, MenuHandler>> m_applicationHandlers;
};

} // namespace ostrelle
