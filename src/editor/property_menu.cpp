/*
 * Gathers what the menu depends on, lists the item texts and maps a chosen text back to an action.
 * The text is the only link between the last two steps: propertyMenuItems writes it and
 * propertyMenuChoice compares against it exactly, letter case included. The add items are built
 * from one table on both sides. The other texts are spelled out in both functions and must be
 * changed together, or a chosen item yields None.
 */
#include "editor/property_menu.h"

namespace ostrelle::editor {

namespace {

// The add items: the item text without " above" or " below", the type of the row it makes,
// and whether it is a shell-command item (offered only with advanced options).
struct AddGroup {
    QLatin1String item;
    QLatin1String type;
    bool shell;
};

// The table's order is the menu's order within each group. An entry added here is both offered and
// recognised, and its type becomes the new row's type.
constexpr AddGroup kAddGroups[] = {
    {QLatin1String("add property"), QLatin1String("name"), false},
    {QLatin1String("add password"), QLatin1String("password"), false},
    {QLatin1String("add url"), QLatin1String("url"), false},
    {QLatin1String("add shell command"), QLatin1String("shell"), true},
    {QLatin1String("add hidden shell command"), QLatin1String("hidden-shell"), true},
};

// The leading space is part of the item text, as the group texts end without one.
const QLatin1String kAbove(" above");
const QLatin1String kBelow(" below");

// The "above" item only on the top row, above which no other row's "below" item adds anything.
void addGroupItems(QStringList &items, bool shell, bool onTopRow)
{
    for (const AddGroup &group : kAddGroups) {
        // Each call takes one part of the table, so the caller can put a separator between the
        // plain and the shell-command items.
        if (group.shell != shell)
            continue;
        if (onTopRow)
            items << QString(group.item) + kAbove;
        items << QString(group.item) + kBelow;
    }
}

} // namespace

PropertyMenuState propertyMenuState(const PropertyRows &rows, ControlIndex index, bool editing,
                                    bool advancedOptions)
{
    const PropertiesOrder &order = rows.order();
    PropertyMenuState state;
    state.type = rows.types().value(index);
    state.editing = editing;
    // An index that is not in the order also gives 0, so the row must be one of the shown rows for
    // the state to be right.
    state.position = rows.properties_position(index);
    state.lastPosition = order.size() - 1;
    // Keeps order.at() in range. With three rows, position 1 reads the type at 2, while position 2
    // leaves nextType empty.
    if (state.position < state.lastPosition)
        state.nextType = rows.types().value(order.at(state.position + 1));
    state.advancedOptions = advancedOptions;
    return state;
}

QStringList propertyMenuItems(const PropertyMenuState &state)
{
    const bool password = propertyKind(state.type) == PropertyKind::Password;
    const bool editing = state.editing;
    const bool top = state.position == 0;
    QStringList items;

    if (password && editing)
        items << QStringLiteral("generate password");
    if (password)
        items << QStringLiteral("show") << kMenuSeparator;
    if (password && editing)
        items << QStringLiteral("hide") << kMenuSeparator;
    // View mode ends here, so the items that change the rows are offered in edit mode only.
    if (!editing)
        return items;

    addGroupItems(items, false, top);
    if (state.advancedOptions || !top)
        items << kMenuSeparator;
    if (state.advancedOptions)
        addGroupItems(items, true, top);
    items << kMenuSeparator;
    if (!top)
        items << QStringLiteral("move up");
    if (state.position != state.lastPosition)
        items << QStringLiteral("move down");
    // The new separator goes between this row and the next, so neither may be a separator already.
    // On the last row nextType is empty, which propertyKind reads as Other, and the item is
    // offered.
    if (propertyKind(state.type) != PropertyKind::Separator && propertyKind(state.nextType) != PropertyKind::Separator)
        items << kMenuSeparator << QStringLiteral("add separator");
    items << kMenuSeparator << QStringLiteral("remove");
    return items;
}

PropertyMenuChoice propertyMenuChoice(const QString &item, qint64 position)
{
    using A = PropertyMenuAction;
    static const struct {
        QLatin1String item;
        PropertyMenuAction action;
    } plain[] = {
        {QLatin1String("generate password"), A::GeneratePassword},
        {QLatin1String("show"), A::Show},
        {QLatin1String("hide"), A::Hide},
        {QLatin1String("move up"), A::MoveUp},
        {QLatin1String("move down"), A::MoveDown},
        {QLatin1String("remove"), A::Remove},
    };
    // These actions concern the row itself, so the type stays empty and the position 0.
    for (const auto &entry : plain) {
        if (item == entry.item)
            return {entry.action, {}, 0};
    }
    // Kept out of kAddGroups because it has a single form without " above" or " below", and its
    // row goes below.
    if (item == QLatin1String("add separator"))
        return {A::AddProperty, QStringLiteral("separator"), position + 1};
    for (const AddGroup &group : kAddGroups) {
        // "above" takes the row's own position and pushes that row down; "below" takes the next
        // one. For a row at 2, "add url above" gives 2 and "add url below" gives 3. Below the last
        // row the position equals the row count, which PropertiesOrder::insert treats as an
        // append.
        if (item == QString(group.item) + kAbove)
            return {A::AddProperty, group.type, position};
        if (item == QString(group.item) + kBelow)
            return {A::AddProperty, group.type, position + 1};
    }
    return {};
}

} // namespace ostrelle::editor
