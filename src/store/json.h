#pragma once
// Every JSON text of the program keeps its keys in the order they were added, and texts are
// compared byte for byte, so all JSON goes through nlohmann's ordered_json.
#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <limits>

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

// How many members one object may hold, by the kind of text read; the members are counted as
// written, a repeated name included. Every object of the program's own formats has a fixed set
// of members, nine at most (a record of the export document, the main window's settings), so
// a text edited by hand keeps room to spare and an object beyond this is damage.
inline constexpr std::size_t kFixedObjectMembers = 16;
// For a text with an object whose members are not fixed (the main window's map from record to
// property, an answer of the update server): only the text's own size bounds it.
inline constexpr std::size_t kAnyObjectMembers = std::numeric_limits<std::size_t>::max();

enum class JsonFault {
    None,
    NotJson,        // not JSON, or nested more than kMaxJsonDepth arrays and objects deep
    TooManyMembers, // an object holds more members than the reader allows
};

struct JsonReading {
    Json value = Json(Json::value_t::discarded); // discarded unless the fault is None
    JsonFault fault = JsonFault::None;
};

// Parses a JSON text in time proportional to its length. A name that appears twice in one
// object keeps its first place and takes the later value. Every reader of outside input names
// the members its format can need.
JsonReading readJson(QByteArrayView text, std::size_t maxMembers = kAnyObjectMembers);

// The same as a value: a discarded one (is_discarded()) at any fault.
inline Json parseJson(QByteArrayView text, std::size_t maxMembers = kAnyObjectMembers)
{
    return readJson(text, maxMembers).value;
}

// Whether parseJson reads the text as JSON, without building the value.
bool isJson(QByteArrayView text, std::size_t maxMembers = kAnyObjectMembers);

inline std::string toStd(const QString &text)
{
    return text.toStdString();
}

inline QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace ostrelle
