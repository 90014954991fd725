#pragma once
// A record's stored properties as the program can use them. Another program, or a damaged
// record, may store something other than a list of objects with a "label", a "value" and a
// "type": the elements that can be read are kept, and what could not be read is named, so that
// the record form shows the same record that the export carries out and the import takes back.
#include "store/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ostrelle {

inline constexpr qsizetype kNamedUnread = 10;

struct ReadableProperties {
    // The elements that can be read, in their order, each as stored except that "label",
    // "value" and "type" are texts: a member of another JSON kind as its compact JSON text, null
    // as the empty text. Other members stay as they are.
    Json list = Json::array();
    // What could not be read, one phrase each in the order met, elements counted from 1:
    // `they are not a list`, `property 2 is not an object`, `property 3 has no "type"`. Past
    // kNamedUnread phrases, one last phrase counts the rest: `1 more property`, `12 more
    // properties`.
    QStringList unread;
};

// A record's stored properties text as the program reads it: a text of blanks alone (a record
// saved without properties) is the empty list, and so is JSON nested deeper than kMaxJsonDepth,
// which is not read at all (`tooDeep`, named by propertiesNestedTooDeep()). Nothing when the
// text is not JSON.
struct StoredProperties {
    Json value = Json::array();
    bool tooDeep = false;
};
std::optional<StoredProperties> parseStoredProperties(const QByteArray &text);

// Reads a parsed properties value. Only the elements named in `unread` are left out.
ReadableProperties readableProperties(const Json &properties);

// The phrase of `unread` for stored properties nested deeper than kMaxJsonDepth, which the
// program does not read at all.
QString propertiesNestedTooDeep();

} // namespace ostrelle
