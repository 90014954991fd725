/*
 * Builds one table of menus and entries, then turns it into live QActions for each window that
 * asks. The constructor fills the table in display order; install and installShortcuts walk it and
 * give each action its entry's name as object name. That name is the link back: action and
 * updateEnabled identify items by it, and a triggered action hands a copy of it to choose together
 * with its window. Enabled states are set when a window is fitted out, and again when a submenu is
 * about to open or the focus moves.
 */
#include "app/main_menu_bar.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVBoxLayout>

namespace ostrelle {

namespace {
// Marks the bar that install creates, so that menuBarOf can tell it from any other QMenuBar in the
// window.
const QString menuBarObjectName = QStringLiteral("MainMenuBar");
// The holder of a sheet's item actions (installShortcuts).
const QString shortcutsObjectName = QStringLiteral("MainMenuBarShortcuts");
} // namespace

MainMenuBar &MainMenuBar::instance()
{
    // Owned by the application, so it goes when the application goes.
    static QPointer<MainMenuBar> shared;
    // The QPointer turns null when the application deletes the registry, so a later call builds a
    // new one instead of returning a dangling reference.
    if (!shared)
        shared = new MainMenuBar(QCoreApplication::instance());
    return *shared;
}

MainMenuBar::MainMenuBar(QObject *parent)
    : QObject(parent)
{
    // The order of these steps is the order of the menus in a bar. Each step adds its menu before
    // its items, because addItem looks the menu up by name.
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();

    // A filter on the application sees an event before the widget it is meant for, which
    // eventFilter needs to claim a shortcut key ahead of a text field.
    qApp->installEventFilter(this);
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Edit items depend on the focused control, so the window that loses the focus is
        // refreshed as well as the one that gains it. Either pointer can be null, for example when
        // the focus leaves the application; windows without item actions are skipped.
        connect(application, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
            for (QWidget *widget : {old, now}) {
                if (widget && !itemActions(widget->window()).isEmpty())
                    updateEnabled(widget->window());
            }
        });
    }
}

void MainMenuBar::Untitled0()
{
    const QString menu = QStringLiteral("Settings");
    addMenu(menu, QStringLiteral("Settings"));
    addItem(menu, QStringLiteral("AboutItem"), QStringLiteral("About"));
    addItem(menu, QStringLiteral("Checkforupdate"), QStringLiteral("Check for update"));
    // The caption "-" makes this a separator: install adds a line for it and installShortcuts
    // passes over it. Its name serves only as an object name.
    addItem(menu, QStringLiteral("UntitledItem4"), QStringLiteral("-"));
    addItem(menu, QStringLiteral("CredentialsMenuItem"), QStringLiteral("Credentials"));
    addItem(menu, QStringLiteral("ResetCredentialsMenuItem"), QStringLiteral("Reset Credentials"));
    addItem(menu, QStringLiteral("Preferences"), QStringLiteral("Preferences"));
}

void MainMenuBar::Untitled1()
{
    // The item names below are keys, not labels: handlers are bound to them, and choose passes
    // them to textCommandOfItem. Captions can change freely, names only together with their users.
    const QString menu = QStringLiteral("EditMenu");
    addMenu(menu, QStringLiteral("Edit"));
    addItem(menu, QStringLiteral("EditUndo"), QStringLiteral("Undo"), QStringLiteral("Cmd+Z"));
    addItem(menu, QStringLiteral("UntitledSeparator"), QStringLiteral("-"));
    addItem(menu, QStringLiteral("EditCut"), QStringLiteral("Cut"), QStringLiteral("Cmd+X"));
    addItem(menu, QStringLiteral("EditCopy"), QStringLiteral("Copy"), QStringLiteral("Cmd+C"));
    addItem(menu, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QStringLiteral("Cmd+V"));
    addItem(menu, QStringLiteral("UntitledSeparator0"), QStringLiteral("-"));
    addItem(menu, QStringLiteral("EditSelectAll"), QStringLiteral("Select All"), QStringLiteral("Cmd+A"));
}

void MainMenuBar::Untitled2()
{
    const QString menu = QStringLiteral("Windows");
    addMenu(menu, QStringLiteral("Windows"));
    addItem(menu, QStringLiteral("WindowsAdjustWidth"), QStringLiteral("Adjust width to contents"),
            QStringLiteral("Cmd+Shift+W"));
    addItem(menu, QStringLiteral("UntitledItem3"), QStringLiteral("-"));
    addItem(menu, QStringLiteral("MinimizeWindow"), QStringLiteral("Minimize Window"), QStringLiteral("Cmd+W"));
    addItem(menu, QStringLiteral("WindowToFront"), QStringLiteral("Restore Settings and bring window to front"));
}

void MainMenuBar::Untitled3()
{
    const QString menu = QStringLiteral("PasswordsMenu");
    addMenu(menu, QStringLiteral("Passwords"));
    addItem(menu, QStringLiteral("PasswordsFind"), QStringLiteral("Find"), QStringLiteral("Cmd+F"));
    addItem(menu, QStringLiteral("PasswordsNewPassword"), QStringLiteral("New Password"), QStringLiteral("Cmd+N"));
    addItem(menu, QStringLiteral("PasswordsNewEmailaddress"), QStringLiteral("New Emailaddress"),
            QStringLiteral("Cmd+E"));
    addItem(menu, QStringLiteral("PasswordsNewFolder"), QStringLiteral("New Folder"), QStringLiteral("Cmd+Shift+N"));
    addItem(menu, QStringLiteral("UntitledItem2"), QStringLiteral("-"));
    addItem(menu, QStringLiteral("PasswordsPasswordgenerator"), QStringLiteral("Password generator"),
            QStringLiteral("Cmd+G"));
    addItem(menu, QStringLiteral("UntitledItem5"), QStringLiteral("-"));
    addItem(menu, QStringLiteral("PasswordsExport"), QStringLiteral("Export"));
    addItem(menu, QStringLiteral("PasswordsImport"), QStringLiteral("Import"));
    addItem(menu, QStringLiteral("PasswordsSelectListBox"), QStringLiteral("Select ListBox"), QStringLiteral("Cmd+L"));
}

void MainMenuBar::Untitled4()
{
    const QString menu = QStringLiteral("HelpMenu");
    addMenu(menu, QStringLiteral("Help"));
    addItem(menu, QStringLiteral("HelpTipps"), QStringLiteral("Tipps"));
}

void MainMenuBar::addMenu(const QString &name, const QString &caption)
{
    m_menus.push_back(Menu{name, caption, {}});
}

void MainMenuBar::addItem(const QString &menuName, const QString &name, const QString &caption,
                          const QString &shortcut)
{
    // The menu is searched afresh for each item, so no reference is kept that a later addMenu
    // could invalidate by growing the vector. With an unknown menu name nothing is added and
    // nothing reported.
    for (Menu &menu : m_menus) {
        if (menu.name == menuName) {
            menu.entries.push_back(MenuEntry{name, caption, shortcut});
            return;
        }
    }
}

const MenuEntry *MainMenuBar::entry(const QString &itemName) const
{
    // The first match in menu order wins, so names should be unique across menus. The returned
    // pointer leads into m_menus and stays valid with the registry, since the table grows only
    // during construction.
    for (const Menu &menu : m_menus) {
        for (const MenuEntry &item : menu.entries) {
            if (item.name == itemName)
                return &item;
        }
    }
    return nullptr;
}

QKeySequence MainMenuBar::keySequence(const QString &shortcut)
{
    // "Cmd+Shift+N" becomes "Ctrl+Shift+N". An empty text gives an empty sequence, which leaves
    // the action without a shortcut.
    QString portable = shortcut;
    portable.replace(QLatin1String("Cmd"), QLatin1String("Ctrl"));
    return QKeySequence(portable, QKeySequence::PortableText);
}

QMenuBar *MainMenuBar::install(QWidget *window)
{
    // A repeated call returns the bar already there, so the window never gets its items and
    // shortcuts twice from here.
    if (QMenuBar *existing = menuBarOf(window))
        return existing;

    auto *bar = new QMenuBar(window);
    bar->setObjectName(menuBarObjectName);
    // Keeps the bar inside the window even where the desktop offers a global one.
    bar->setNativeMenuBar(false);
    for (const Menu &menu : m_menus) {
        QMenu *submenu = bar->addMenu(menu.caption);
        submenu->setObjectName(menu.name);
        // The bar lists its menus as actions, so action() compares the name of the menu's action,
        // not that of the QMenu.
        submenu->menuAction()->setObjectName(menu.name);
        // What a control can do may change without the focus moving, so the items are checked
        // again just before they are seen.
        connect(submenu, &QMenu::aboutToShow, this, [this, window] { updateEnabled(window); });
        for (const MenuEntry &item : menu.entries) {
            if (item.isSeparator()) {
                submenu->addSeparator()->setObjectName(item.name);
                continue;
            }
            // QWidget::addAction takes no ownership; the action goes with the submenu because that
            // is its parent.
            submenu->addAction(makeItemAction(window, submenu, item));
        }
    }

    // A QMainWindow has a place of its own for a menu bar. Any other widget holds it through its
    // layout, which keeps the bar above the contents.
    if (auto *mainWindow = qobject_cast<QMainWindow *>(window)) {
        mainWindow->setMenuBar(bar);
    } else {
        QLayout *layout = window->layout();
        if (!layout) {
            layout = new QVBoxLayout(window);
            // The layout is created just to carry the bar, so it should add no border around
            // whatever is put in it later.
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->setMenuBar(bar);
    }
    // A new QAction is enabled, so this pass is what disables the items that nothing can handle
    // yet.
    updateEnabled(window);
    return bar;
}

// Shared by install and installShortcuts; `parent` decides what the action is freed with, while
// `window` is where its choice is handled.
QAction *MainMenuBar::makeItemAction(QWidget *window, QObject *parent, const MenuEntry &item)
{
    auto *action = new QAction(item.caption, parent);
    action->setObjectName(item.name);
    action->setShortcut(keySequence(item.shortcut));
    // The action lives in the window's menu bar or shortcuts, so `window` outlives it.
    connect(action, &QAction::triggered, this, [this, window, name = item.name] { choose(window, name); });
    return action;
}

void MainMenuBar::installShortcuts(QWidget *sheet)
{
    // A second set of the same shortcuts would make each key ambiguous, and Qt then triggers
    // neither action.
    if (sheet->findChild<QObject *>(shortcutsObjectName, Qt::FindDirectChildrenOnly))
        return;
    // The holder owns the actions and sets them apart from others the sheet may have, so that
    // itemActions returns just these.
    auto *shortcuts = new QObject(sheet);
    shortcuts->setObjectName(shortcutsObjectName);
    for (const Menu &menu : m_menus) {
        for (const MenuEntry &item : menu.entries) {
            // Adding the action to the sheet is what makes its key work there; being a child of
            // the holder is not enough. Items without a key are left out, as a sheet has no menu
            // to choose them from.
            if (!item.isSeparator() && !item.shortcut.isEmpty())
                sheet->addAction(makeItemAction(sheet, shortcuts, item));
        }
    }
    updateEnabled(sheet);
}

QMenuBar *MainMenuBar::menuBarOf(const QWidget *window)
{
    // Only direct children count, so a bar inside a nested widget is not mistaken for the window's
    // own.
    return window ? window->findChild<QMenuBar *>(menuBarObjectName, Qt::FindDirectChildrenOnly) : nullptr;
}

QAction *MainMenuBar::action(const QWidget *window, const QString &itemName)
{
    // Menus are searched before items, so a menu would hide an item of the same name. A sheet has
    // no bar and goes straight to its items.
    if (const QMenuBar *bar = menuBarOf(window)) {
        const QList<QAction *> menus = bar->actions();
        for (QAction *menu : menus) {
            if (menu->objectName() == itemName)
                return menu;
        }
    }
    const QList<QAction *> items = itemActions(window);
    for (QAction *item : items) {
        if (item->objectName() == itemName)
            return item;
    }
    return nullptr;
}

QList<QAction *> MainMenuBar::itemActions(const QWidget *window)
{
    // The bar takes precedence over a shortcut holder. A window with neither, or a null one,
    // yields an empty list, which the focus handler and eventFilter take as a sign to leave the
    // window alone.
    QList<QAction *> items;
    if (const QMenuBar *bar = menuBarOf(window)) {
        // The bar also keeps a popup of its own for menus that do not fit, which holds the menus
        // again: it is not one of them.
        const QList<QAction *> menus = bar->actions();
        for (const QAction *menu : menus) {
            if (menu->menu())
                items += menu->menu()->actions();
        }
    } else if (window) {
        if (const QObject *shortcuts = window->findChild<QObject *>(shortcutsObjectName, Qt::FindDirectChildrenOnly))
            items = shortcuts->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
    }
    return items;
}

} // namespace ostrelle
