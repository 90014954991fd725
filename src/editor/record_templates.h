#pragma once
// The four record templates, the new-record menu of the "+" button and the button's pointer
// test, without widgets. The window builds its pop-up menu from newRecordMenuItems(), reads the
// chosen item back by its text and starts the template or the folder form.
#include "editor/properties_json.h"
#include "store/json.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace ostrelle::editor {

enum class RecordTemplate { Login, Password, Emailaddress, CreditCard };

// The template's rows, top to bottom, every value empty:
// login: "login name" (name), "password" (password), "link" (url);
// password and e-mail address: "password" (password);
// credit card: "card number", "valid until", "security code", all of type "name" (not masked).
std::vector<PropertyEntry> templateRows(RecordTemplate recordTemplate);
// The rows as the properties array that create_properties_set takes: one object per row with
// "label", "value" and "type" in this order.
Json templateProperties(RecordTemplate recordTemplate);

// One item of the new-record menu.
struct NewRecordMenuItem {
    enum class Action { Template, Separator, Folder };
    QString text;  // "-" for the separator line
    Action action = Action::Template;
    RecordTemplate recordTemplate = RecordTemplate::Login;  // for Action::Template
};
// "Login", "Password", "Emailaddress", "credit card", a separator ("-"), "folder".
const QList<NewRecordMenuItem> &newRecordMenuItems();
// The item that the menu's choice names, found by its text; none for the separator or a text
// that is no item.
std::optional<NewRecordMenuItem> newRecordMenuChoice(const QString &text);

// The templates of the menu bar: "New Password" starts the login template, "New Emailaddress"
// the e-mail template.
inline constexpr RecordTemplate kNewPasswordMenuTemplate = RecordTemplate::Login;
inline constexpr RecordTemplate kNewEmailaddressMenuTemplate = RecordTemplate::Emailaddress;

// mouse_is_over_me for a push button: true when the pointer (in the window's coordinates) lies
// within the button's rectangle, all four edges included, so also at left + width and at
// top + height.
bool mouseIsOverButton(const QPoint &pointer, const QRect &button);

} // namespace ostrelle::editor
