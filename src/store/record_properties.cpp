/*
 * Turns the stored properties text of a record into a list of usable objects plus phrases for what
 * had to be left out. parseStoredProperties takes the raw bytes to a JSON value, and
 * readableProperties then sorts the elements of such a value into kept and unread ones. Neither
 * shares state with the other, and damaged elements are reported through the result, not by an
 * exception.
 */
#include "store/record_properties.h"

#include <algorithm>
#include <iterator>

namespace ostrelle {

namespace {

const char *const kMembers[] = {"label", "value", "type"};

} // namespace

ReadableProperties readableProperties(const Json &properties)
{
    ReadableProperties readable;
    if (!properties.is_array()) {
        readable.unread.append(QStringLiteral("they are not a list"));
        return readable;
    }
    // The messages that show these phrases stay the size of a message box, however many
    // elements another program wrote.
    qsizetype unnamed = 0;
    // Each refusal is also counted here, so this must be called exactly once per unreadable
    // element. With 12 of them, the first ten get a phrase and the closing one reads "2 more
    // properties".
    const auto named = [&] {
        if (readable.unread.size() < kNamedUnread)
            return true;
        ++unnamed;
        return false;
    };
    for (std::size_t index = 0; index < properties.size(); ++index) {
        const Json &element = properties[index];
        if (!element.is_object()) {
            if (named())
                readable.unread.append(QStringLiteral("property %1 is not an object").arg(index + 1));
            continue;
        }
        if (!std::all_of(std::begin(kMembers), std::end(kMembers),
                         [&](const char *member) { return element.contains(member); })) {
            if (!named())
                continue;
            QStringList missing;
            for (const char *member : kMembers) {
                if (!element.contains(member))
                    missing.append(QStringLiteral("no \"%1\"").arg(QLatin1String(member)));
            }
            readable.unread.append(
                QStringLiteral("property %1 has %2").arg(index + 1).arg(missing.join(QStringLiteral(" and "))));
            continue;
        }
        Json kept = element;
        for (const char *member : kMembers) {
            // The check above proved that the member exists, so this look-up never inserts one.
            Json &value = kept[member];
            if (value.is_null())
                value = "";
            else if (!value.is_string())
                value = value.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        readable.list.push_back(std::move(kept));
    }
    if (unnamed > 0)
        readable.unread.append(unnamed == 1 ? QStringLiteral("1 more property")
                                            : QStringLiteral("%1 more properties").arg(unnamed));
    return readable;
}

std::optional<StoredProperties> parseStoredProperties(const QByteArray &text)
{
    StoredProperties stored;
    if (text.trimmed().isEmpty())
        return stored;
    stored.value = parseJson(text);
    if (!stored.value.is_discarded())
        return stored;
    // A discarded parse means either broken text or too much depth; only the latter still yields a
    // result.
    if (!nestedTooDeep(text))
        return std::nullopt;
    stored.value = Json::array();
    stored.tooDeep = true;
    return stored;
}

QString propertiesNestedTooDeep()
{
    return QStringLiteral("they are nested deeper than %1 levels").arg(kMaxJsonDepth);
}

} // namespace ostrelle
