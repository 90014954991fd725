/*
 * Builds a menu from a list of items, runs it and returns the text of the chosen one; a hook, when
 * set, answers instead and no menu is created.
 */
#include "platform_gui/popup_menu.h"

#include <QAction>
#include <QMenu>

namespace ostrelle::platform {

namespace {
PopupMenu::Hook &hook()
{
    static PopupMenu::Hook answer;
    return answer;
}
} // namespace

void PopupMenu::setHook(Hook answer)
{
    hook() = std::move(answer);
}

QString PopupMenu::choose(QWidget *parent, const QPoint &globalPosition, const QList<PopupItem> &items)
{
    if (hook())
        return hook()(items);
    QMenu menu(parent);
    for (const PopupItem &item : items) {
        if (item.text == QLatin1String("-")) {
            menu.addSeparator();
            continue;
        }
        // Item texts are plain: an "&" is shown, never taken as an access letter.
        QString caption = item.text;
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *action = menu.addAction(caption);
        // Keeps the unescaped text for the result: for "A & B" the caption is "A && B", but the
        // caller gets "A & B" back.
        action->setData(item.text);
        action->setEnabled(item.enabled);
    }
    const QAction *chosen = menu.exec(globalPosition);
    // No action means the menu was dismissed, which the caller sees as an empty string.
    return chosen ? chosen->data().toString() : QString();
}

} // namespace ostrelle::platform
