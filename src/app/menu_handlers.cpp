// Binding, choosing and enabling of the menu items by name.
#include "app/main_menu_bar.h"

#include "app/text_commands.h"
#include "platform_gui/error_boundary.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

namespace ostrelle {

namespace {
const QString handlerTableName = QStringLiteral("ostrelleMenuHandlers");

// A window's handlers, kept as a child object so that they go with the window.
class WindowMenuHandlers : public QObject {
public:
    explicit WindowMenuHandlers(QWidget *window)
        : QObject(window)
    {
        setObjectName(handlerTableName);
    }

    std::vector<std::pair<QString, MenuHandler>> handlers;
};

WindowMenuHandlers *handlerTable(const QWidget *window)
{
    if (!window)
        return nullptr;
    return dynamic_cast<WindowMenuHandlers *>(
        window->findChild<QObject *>(handlerTableName, Qt::FindDirectChildrenOnly));
}

const MenuHandler *findHandler(const std::vector<std::pair<QString, MenuHandler>> &handlers,
                               const QString &itemName)
{
    for (const auto &[name, handler] : handlers) {
        if (name == itemName)
            return &handler;
    }
    return nullptr;
}

void setHandler(std::vector<std::pair<QString, MenuHandler>> &handlers, const QString &itemName,
                MenuHandler handler)
{
    for (auto &[name, existing] : handlers) {
        if (name == itemName) {
            existing = std::move(handler);
            return;
        }
    }
    handlers.emplace_back(itemName, std::move(handler));
}

const MenuHandler *windowHandler(const QWidget *window, const QString &itemName)
{
    const WindowMenuHandlers *table = handlerTable(window);
    return table ? findHandler(table->handlers, itemName) : nullptr;
}

// Runs a copy of the handler: the handler may close its window and so drop the bound original.
bool runHandler(const MenuHandler *handler)
{
    if (!handler)
        return false;
    const MenuHandler copy = *handler;
    return copy();
}
} // namespace

void MainMenuBar::bind(QWidget *window, const QString &itemName, MenuHandler handler)
{
    WindowMenuHandlers *table = handlerTable(window);
    if (!table)
        table = new WindowMenuHandlers(window);
    setHandler(table->handlers, itemName, std::move(handler));
    updateEnabled(window);
}

void MainMenuBar::bindApplication(const QString &itemName, MenuHandler handler)
{
    setHandler(m_applicationHandlers, itemName, std::move(handler));
    updateAllWindows();
}

void MainMenuBar::unbindApplication(const QString &itemName)
{
    std::erase_if(m_applicationHandlers, [&](const auto &bound) { return bound.first == itemName; });
    updateAllWindows();
}

const MenuHandler *MainMenuBar::applicationHandler(const QString &itemName) const
{
    return findHandler(m_applicationHandlers, itemName);
}

QStringList MainMenuBar::boundNames(const QWidget *window)
{
    QStringList names;
    if (const WindowMenuHandlers *table = handlerTable(window)) {
        for (const auto &bound : table->handlers)
            names << bound.first;
    }
    return names;
}

bool MainMenuBar::hasHandler(const QWidget *window, const QString &itemName) const
{
    return windowHandler(window, itemName) || applicationHandler(itemName);
}

bool MainMenuBar::choose(QWidget *window, const QString &itemName)
{
    const QPointer<QWidget> target(window);
    return platform::guarded([&] {
        if (runHandler(windowHandler(target, itemName)))
            return true;
        if (runHandler(applicationHandler(itemName)))
            return true;
        const auto command = textCommandOfItem(itemName);
        return command && target && performTextCommand(target->focusWidget(), *command);
    });
}

bool MainMenuBar::isAvailable(const QWidget *window, const QString &itemName) const
{
    if (hasHandler(window, itemName))
        return true;
    const auto command = textCommandOfItem(itemName);
    return command && window && canPerformTextCommand(window->focusWidget(), *command);
}

void MainMenuBar::updateEnabled(QWidget *window)
{
    // The menus themselves stay enabled; their items follow the handlers and the focus.
    const QList<QAction *> items = itemActions(window);
    for (QAction *item : items) {
        if (!item->isSeparator())
            item->setEnabled(isAvailable(window, item->objectName()));
    }
}

void MainMenuBar::updateAllWindows()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        updateEnabled(window);
}

bool MainMenuBar::eventFilter(QObject *watched, QEvent *event)
{
    // A text field claims the standard edit keys (Ctrl+C, Ctrl+A, ...) for itself before any
    // shortcut sees them. The menu bar (or a sheet's shortcuts) takes every key of an enabled item first, so that the
    // window's handler is asked before the field's own command, which stays the fallback.
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    QWidget *window = static_cast<QWidget *>(watched)->window();
    const QList<QAction *> items = itemActions(window);
    if (items.isEmpty())
        return false;
    const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
    for (const QAction *item : items) {
        if (!item->shortcut().isEmpty() && item->shortcut() == pressed) {
            if (!item->isEnabled())
                return false;
            event->ignore();
            return true;
        }
    }
    return false;
}

} // namespace ostrelle
