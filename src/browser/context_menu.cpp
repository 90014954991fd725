/*
 * Chooses the menu items by what was clicked and maps a chosen item's text back to an action. That
 * text is the only link between the two steps, so both must spell it alike.
 */
#include "browser/context_menu.h"

namespace ostrelle::browser {

namespace {

struct NamedAction {
    const char *text;
    ContextAction action;
};

constexpr NamedAction kActions[] = {
    {"show", ContextAction::Show},
    {"add login", ContextAction::AddLogin},
    {"add password", ContextAction::AddPassword},
    {"add credit card", ContextAction::AddCreditCard},
    {"add emailaddress", ContextAction::AddEmailaddress},
    {"add subfolder", ContextAction::AddSubfolder},
    {"create folder", ContextAction::CreateFolder},
    {"edit", ContextAction::Edit},
    {"remove", ContextAction::Remove},
};

platform::PopupItem item(const char *text, bool enabled = true)
{
    return {QString::fromLatin1(text), enabled};
}

QList<platform::PopupItem> templateItems()
{
    return {item("add login"), item("add password"), item("add credit card"), item("add emailaddress")};
}

} // namespace

QList<platform::PopupItem> contextMenuItems(const ContextClick &click, bool folderIsEmpty)
{
    if (click.kind == RowKind::Password)
        return {item("show")};
    QList<platform::PopupItem> items = templateItems();
    // A folder row with an id below 1 takes the other branch, so "edit" and "remove" need an id of
    // 1 or more.
    if (click.isFolderMenu())
        items << item("add subfolder") << item("-") << item("edit") << item("-") << item("remove", folderIsEmpty);
    else
        items << item("create folder");
    return items;
}

ContextAction contextMenuAction(const QString &item)
{
    // The comparison is exact, letter case included; a text that is not in the table, such as "-",
    // gives None.
    for (const NamedAction &named : kActions) {
        if (item == QLatin1String(named.text))
            return named.action;
    }
    return ContextAction::None;
}

} // namespace ostrelle::browser
