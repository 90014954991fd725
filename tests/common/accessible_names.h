#pragma once
// What an assistive tool finds in a window: every control it can reach (one the keyboard can
// reach, one it can act on, or one whose role is a control's) must carry a name that says what
// it does, not an empty one nor a lone symbol or number such as "+" or "1". Hidden parts are not
// reached, as a tool passes them by.
#include <QAccessible>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace ostrelle::test {

// An assistive tool is listening for the life of the object, as the platform tells the program.
class ToolListening {
public:
    ToolListening() { QAccessible::setActive(true); }
    ~ToolListening() { QAccessible::setActive(false); }
    ToolListening(const ToolListening &) = delete;
    ToolListening &operator=(const ToolListening &) = delete;
};

// The roles of the controls a user works with, as opposed to panes, texts and pictures.
inline bool isControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
    case QAccessible::Grip:
    case QAccessible::Splitter:
    case QAccessible::ColumnHeader:
    case QAccessible::RowHeader:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::Cell:
        return true;
    default:
        return false;
    }
}

// A name says something when it holds a letter: "+", "..." or "1" do not.
inline bool meaningfulName(const QString &name)
{
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    return letter.match(name).hasMatch();
}

// Calls `visit` for every interface a tool reaches from `root`, depth first; invisible ones and
// everything beneath them are passed by.
inline void walkReachable(QAccessibleInterface *root, const std::function<void(QAccessibleInterface *)> &visit,
                          int depth = 0)
{
    if (!root || root->state().invisible || depth > 64)
        return;
    visit(root);
    const int children = root->childCount();
    for (int child = 0; child < children; ++child)
        walkReachable(root->child(child), visit, depth + 1);
}

// "role name (object)" of each control `window` shows whose name says nothing; empty when every
// control a tool reaches is named.
inline QStringList unnamedControls(QWidget &window)
{
    QStringList faults;
    walkReachable(QAccessible::queryAccessibleInterface(&window), [&faults](QAccessibleInterface *iface) {
        const QAccessible::State state = iface->state();
        const bool reachable = isControlRole(iface->role()) || state.focusable
                               || (iface->actionInterface() && !iface->actionInterface()->actionNames().isEmpty());
        // The window's own title bar is the platform's; its name is the title.
        if (!reachable || iface->role() == QAccessible::Window)
            return;
        const QString name = iface->text(QAccessible::Name);
        if (meaningfulName(name))
            return;
        const QObject *object = iface->object();
        faults << QStringLiteral("%1 \"%2\" (%3)")
                      .arg(QString::number(iface->role(), 16), name,
                           object ? object->objectName() + u' ' + QString::fromLatin1(object->metaObject()->className())
                                  : QStringLiteral("a part of its parent"));
    });
    return faults;
}

} // namespace ostrelle::test
