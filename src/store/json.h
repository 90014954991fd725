#pragma once
// Every JSON text of the program keeps its keys in the order they were added, and texts are
// compared byte for byte, so all JSON goes through nlohmann's ordered_json.
#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QByteArrayView>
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

// Far deeper than any JSON the program writes, and the depth of a record's properties that the
// program reads (a text that holds them, such as the export document, is read as much deeper as
// it wraps them). The JSON library writes, copies and compares values recursively, and an
// indented form grows with the square of the depth: a text of a few hundred KB nested a hundred
// thousand levels deep would overflow the stack or ask for gigabytes.
inline constexpr int kMaxJsonDepth = 64;

// Parses a JSON text in time proportional to its length, so an object of any number of members
// (another program's extra ones) costs no more than its text; only the size of the text and
// `maxDepth` (arrays and objects one inside the other) bound it. A name that appears twice in
// one object keeps its first place and takes the later value. A text that is not JSON, or is
// nested deeper, gives a discarded value (is_discarded()).
Json parseJson(QByteArrayView text, int maxDepth = kMaxJsonDepth);

// As parseJson, for a text that holds secrets (keys, passwords): the reader's buffer is wiped
// after each text it held. The value's own texts stay plain: wipeTexts wipes them in place, before
// the value goes.
Json parseSecretJson(QByteArrayView text);
void wipeTexts(Json &value);

// Whether parseJson reads the text as JSON, without building the value.
bool isJson(QByteArrayView text);

// Whether the text is JSON as far as it goes before it opens an array or object deeper than
// `maxDepth`: a text that parseJson refuses for its depth alone, such as one another program
// wrote, rather than one that is damaged. Builds no value.
bool nestedTooDeep(QByteArrayView text, int maxDepth = kMaxJsonDepth);

inline std::string toStd(const QString &text)
{
    return text.toStdString();
}

inline QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace ostrelle
