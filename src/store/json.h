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

// Far deeper than any JSON the program writes. The JSON library writes, copies and compares
// values recursively, and an indented form grows with the square of the depth: a text of a few
// hundred KB nested a hundred thousand levels deep would overflow the stack or ask for
// gigabytes.
inline constexpr int kMaxJsonDepth = 64;

// Parses a JSON text; returns a discarded value (is_discarded()) when the text is not JSON or
// holds a value inside more than kMaxJsonDepth arrays and objects.
inline Json parseJson(const QByteArray &text)
{
    bool tooDeep = false;
    // Values beyond the bound are not kept, so a deep text is never built up in memory either.
    const auto withinDepth = [&tooDeep](int depth, Json::parse_event_t, Json &) {
        if (depth <= kMaxJsonDepth)
            return true;
        tooDeep = true;
        return false;
    };
    Json value = Json::parse(text.constBegin(), text.constEnd(), withinDepth, false);
    return tooDeep ? Json(Json::value_t::discarded) : value;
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
