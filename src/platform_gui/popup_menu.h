#pragma once
// Pop-up menus built at run time from a list of items: opened at a point on the screen, they wait
// for the user and give the text of the chosen item. Tests answer them through a hook.
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

namespace ostrelle::platform {

struct PopupItem {
    QString text;       // "-" draws a separator line
    bool enabled = true;

    bool operator==(const PopupItem &) const = default;
};

class PopupMenu {
public:
    // Opens the menu at `globalPosition` and waits; the chosen item's text, or an empty text when
    // the menu was dismissed. A disabled item and a separator cannot be chosen.
    static QString choose(QWidget *parent, const QPoint &globalPosition, const QList<PopupItem> &items);

    // Tests answer in place of the user: the hook receives the items and returns the choice.
    using Hook = std::function<QString(const QList<PopupItem> &items)>;
    static void setHook(Hook hook);
};

} // namespace ostrelle::platform
