#pragma once
// Every JSON text of the program keeps its keys in the order they were added, and texts are
// compared byte for byte, so all JSON goes through nlohmann's ordered_json.
#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

namespace ostrelle {

using Json = nlohmann::ordered_json;

// The compact form: no spaces, no line breaks, non-ASCII characters kept as UTF-8.
inline QByteArray compactJson(const Json &value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString compactJsonText(const Json &value)
{
    return QString::fromUtf8(compactJson(value));
}

// Parses a JSON text; returns a discarded value (is_discarded()) when the text is not JSON.
inline Json parseJson(const QByteArray &text)
{
    return Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
}

inline std::string toStd(const QString &text)
{
    return text.toStdString();
}

inline QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace ostrelle
