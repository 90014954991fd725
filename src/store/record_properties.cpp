#include "store/record_properties.h"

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
    for (std::size_t index = 0; index < properties.size(); ++index) {
        const Json &element = properties[index];
        const QString number = QString::number(index + 1);
        if (!element.is_object()) {
            readable.unread.append(QStringLiteral("property %1 is not an object").arg(number));
            continue;
        }
        QStringList missing;
        for (const char *member : kMembers) {
            if (!element.contains(member))
                missing.append(QStringLiteral("no \"%1\"").arg(QLatin1String(member)));
        }
        if (!missing.isEmpty()) {
            readable.unread.append(
                QStringLiteral("property %1 has %2").arg(number, missing.join(QStringLiteral(" and "))));
            continue;
        }
        Json kept = element;
        for (const char *member : kMembers) {
            Json &value = kept[member];
            if (value.is_null())
                value = "";
            else if (!value.is_string())
                value = value.dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        readable.list.push_back(std::move(kept));
    }
    return readable;
}

QString propertiesNestedTooDeep()
{
    return QStringLiteral("they are nested deeper than %1 levels").arg(kMaxJsonDepth);
}

} // namespace ostrelle
