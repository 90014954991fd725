/*
 * Supplies the starting rows of each record template, the items of the new-record menu and a hit
 * test for a button. A menu text is looked up in the same list that the menu is built from, and
 * the item found carries the template whose rows are then turned into JSON.
 */
#include "editor/record_templates.h"

namespace ostrelle::editor {

namespace {

PropertyEntry emptyRow(const char *label, const char *type)
{
    return {QString::fromLatin1(label), QString(), QString::fromLatin1(type)};
}

} // namespace

std::vector<PropertyEntry> templateRows(RecordTemplate recordTemplate)
{
    switch (recordTemplate) {
    case RecordTemplate::Login:
        return {emptyRow("login name", "name"), emptyRow("password", "password"), emptyRow("link", "url")};
    case RecordTemplate::Password:
    case RecordTemplate::Emailaddress:
        return {emptyRow("password", "password")};
    case RecordTemplate::CreditCard:
        return {emptyRow("card number", "name"), emptyRow("valid until", "name"),
                emptyRow("security code", "name")};
    }
    // Reached only by a value outside the enumeration; it yields no rows.
    return {};
}

Json templateProperties(RecordTemplate recordTemplate)
{
    Json rows = Json::array();
    for (const PropertyEntry &entry : templateRows(recordTemplate)) {
        Json row = Json::object();
        row["label"] = toStd(entry.label);
        row["value"] = toStd(entry.value);
        row["type"] = toStd(entry.type);
        rows.push_back(std::move(row));
    }
    return rows;
}

const QList<NewRecordMenuItem> &newRecordMenuItems()
{
    using Action = NewRecordMenuItem::Action;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<NewRecordMenuItem> items{
        {QStringLiteral("Login"), Action::Template, RecordTemplate::Login},
        {QStringLiteral("Password"), Action::Template, RecordTemplate::Password},
        {QStringLiteral("Emailaddress"), Action::Template, RecordTemplate::Emailaddress},
        {QStringLiteral("credit card"), Action::Template, RecordTemplate::CreditCard},
        {QStringLiteral("-"), Action::Separator, RecordTemplate::Login},
        {QStringLiteral("folder"), Action::Folder, RecordTemplate::Login},
    };
    return items;
}

std::optional<NewRecordMenuItem> newRecordMenuChoice(const QString &text)
{
    for (const NewRecordMenuItem &item : newRecordMenuItems()) {
        // The comparison heeds letter case: "Login" finds its item, "login" finds none.
        if (item.action != NewRecordMenuItem::Action::Separator && item.text == text)
            return item;
    }
    return std::nullopt;
}

bool mouseIsOverButton(const QPoint &pointer, const QRect &button)
{
    const int dx = pointer.x() - button.left();
    const int dy = pointer.y() - button.top();
    // Compares with the width instead of using QRect::contains, which leaves out the far edge: for
    // a button at left 10 and 20 wide, x = 30 still counts, though QRect::right() is 29.
    return dx >= 0 && dx <= button.width() && dy >= 0 && dy <= button.height();
}

} // namespace ostrelle::editor
