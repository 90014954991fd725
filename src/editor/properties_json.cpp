#include "editor/properties_json.h"

#include <optional>

namespace ostrelle::editor {

namespace {

// A member read as text; nothing when the element lacks it.
std::optional<QString> memberText(const Json &element, const char *name)
{
    const auto member = element.find(name);
    if (member == element.end())
        return std::nullopt;
    if (member->is_string())
        return fromStd(member->get_ref<const std::string &>());
    if (member->is_null())
        return QString();
    return compactJsonText(*member);
}

} // namespace

QString properties_json(const std::vector<PropertyEntry> &entries)
{
    Json array = Json::array();
    for (const PropertyEntry &entry : entries) {
        Json object = Json::object();
        object["label"] = toStd(entry.label);
        object["value"] = toStd(entry.value);
        object["type"] = toStd(entry.type);
        array.push_back(std::move(object));
    }
    return compactJsonText(array);
}

PropertiesReading readProperties(const Json &properties)
{
    PropertiesReading reading;
    if (!properties.is_array()) {
        reading.complete = false;
        return reading;
    }
    for (const Json &element : properties) {
        if (!element.is_object()) {
            reading.complete = false;
            break;
        }
        std::optional<QString> type = memberText(element, "type");
        std::optional<QString> label = memberText(element, "label");
        std::optional<QString> value = memberText(element, "value");
        if (!type || !label || !value) {
            reading.complete = false;
            break;
        }
        reading.entries.push_back({std::move(*label), std::move(*value), std::move(*type)});
    }
    return reading;
}

QString attributes_string(const QString &title, const QString &properties, const QString &description)
{
    Json object = Json::object();
    object["title"] = toStd(title);
    object["properties"] = toStd(properties);
    object["description"] = toStd(description);
    return compactJsonText(object);
}

QString storedAttributesString(const QString &title, const Json &properties, const QString &description)
{
    return attributes_string(title, compactJsonText(properties), description);
}

bool formChanged(bool titleShown, const FormContent &content, const QString &previousAttributes)
{
    if (!titleShown)
        return false;
    return attributes_string(content.title, content.properties, content.description) != previousAttributes;
}

} // namespace ostrelle::editor
