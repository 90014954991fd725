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

// Whether a text opens more than `limit` arrays and objects inside each other, counted outside
// strings. Exact for a text that is JSON; for any other the parse fails anyway. (The library's
// parse callback could count too, but it makes reading a long list of objects quadratic.)
inline bool nestsDeeperThan(const QByteArray &text, int limit)
{
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Parses a JSON text; returns a discarded value (is_discarded()) when the text is not JSON or
// nests more than kMaxJsonDepth arrays and objects inside each other.
inline Json parseJson(const QByteArray &text)
{
    if (nestsDeeperThan(text, kMaxJsonDepth))
        return Json(Json::value_t::discarded);
    return Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
}

// Whether parseJson reads the text as JSON, without building the value.
inline bool isJson(const QByteArray &text)
{
    return !nestsDeeperThan(text, kMaxJsonDepth) && Json::accept(text.constBegin(), text.constEnd());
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
