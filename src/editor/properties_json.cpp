/*
 * Turns property rows into JSON text and back, and decides whether the form differs from what
 * counts as saved. ofStored() reads a record's properties through readProperties() and keeps them
 * as a Fingerprint; formChanged() later passes the form's texts to differsFrom(), which compares
 * part by part and writes JSON where the parts do not allow that. The two sameInUtf8() overloads
 * make this agree with comparing the written texts. A Fingerprint holds either shared parts or a
 * plain text, and its methods branch on m_parts.
 */
#include "editor/properties_json.h"

#include "store/record_properties.h"

#include <QStringView>

#include <algorithm>
#include <optional>

namespace ostrelle::editor {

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
    ReadableProperties readable = readableProperties(properties);
    reading.entries.reserve(readable.list.size());
    const auto text = [](const Json &element, const char *member) {
        // get_ref() throws when the member is not a string, so this relies on readableProperties()
        // handing over elements whose three members are strings.
        return fromStd(element.at(member).get_ref<const std::string &>());
    };
    for (const Json &element : readable.list)
        reading.entries.push_back({text(element, "label"), text(element, "value"), text(element, "type")});
    // Has to be read before the next line moves the list away.
    reading.complete = readable.unread.isEmpty();
    reading.unread = std::move(readable.unread);
    return reading;
}

QString unreadPropertiesMessage(const PropertiesReading &reading)
{
    return (reading.entries.empty() ? QStringLiteral("The properties of this record could not be read: %1. ")
                                    : QStringLiteral("Some properties of this record could not be read: %1. "))
               .arg(reading.unread.join(QStringLiteral("; ")))
        + QStringLiteral("It is shown without them and cannot be edited, so that a save does not drop them.");
}

QString attributes_string(const QString &title, const QString &properties, const QString &description)
{
    // Title "a" with properties "[]" and no description gives
    // {"title":"a","properties":"[]","description":""}.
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

bool sameInUtf8(const QString &a, const QString &b)
{
    // Two strings with the same buffer and length are equal without reading a character, which
    // spares long unchanged texts the scan.
    if (a.size() == b.size() && (a.constData() == b.constData() || a == b))
        return true;
    const auto [atA, atB] = std::mismatch(a.cbegin(), a.cend(), b.cbegin(), b.cend());
    // After the same start, a character that is no surrogate is written as bytes no other
    // character gives, so the texts differ unless a surrogate is where they part.
    const bool surrogate = (atA != a.cend() && atA->isSurrogate()) || (atB != b.cend() && atB->isSurrogate());
    if (!surrogate)
        return false;
    // Settles the surrogate case by the bytes themselves: a lone surrogate and a plain "?" come
    // out equal, two different valid pairs do not.
    return a.toUtf8() == b.toUtf8();
}

qsizetype PiecedText::size() const
{
    qsizetype size = 0;
    for (const QStringView piece : m_pieces)
        size += piece.size();
    return size;
}

QString PiecedText::joined() const
{
    QString text;
    text.reserve(size());
    for (const QStringView piece : m_pieces)
        text.append(piece);
    return text;
}

bool sameInUtf8(const PiecedText &a, const QString &b)
{
    // UTF-8 writes an unpaired surrogate as one "?": texts the same there are as long in UTF-16.
    if (a.size() != b.size())
        return false;
    // Equal total sizes keep each slice of b in range: pieces "abc" and "de" are compared with
    // "abcde" at 0 and 3.
    qsizetype at = 0;
    for (const QStringView piece : a.pieces()) {
        const QStringView other = QStringView(b).sliced(at, piece.size());
        if (piece.data() != other.data() && piece != other) {
            // The two views are known to differ here, so mismatch() stops before either end and
            // both iterators can be dereferenced.
            const auto [inPiece, inOther] = std::mismatch(piece.cbegin(), piece.cend(), other.cbegin());
            if (!inPiece->isSurrogate() && !inOther->isSurrogate())
                return false;
            // A surrogate pair may be split between two pieces, so the bytes are compared on the
            // joined text.
            return sameInUtf8(a.joined(), b);
        }
        at += piece.size();
    }
    return true;
}

Fingerprint::Fingerprint(const QString &text)
    : m_text(text)
{
}

Fingerprint Fingerprint::ofParts(const QString &title, const QString &properties, const QString &description,
                                 std::optional<std::vector<PropertyEntry>> entries)
{
    Fingerprint fingerprint;
    fingerprint.m_parts = std::make_shared<const Parts>(Parts{title, properties, description, std::move(entries), {}});
    return fingerprint;
}

Fingerprint Fingerprint::ofStored(const QString &title, const Json &properties, const QString &description)
{
    const QString text = compactJsonText(properties);
    // The form's rows compare entry by entry only when they write back to the stored text.
    PropertiesReading reading = readProperties(properties);
    std::optional<std::vector<PropertyEntry>> entries;
    // An element with an extra member reads completely but writes back without it; entries then
    // stays unset, and differsFrom() compares the properties texts and reports a change.
    if (reading.complete && properties_json(reading.entries) == text)
        entries = std::move(reading.entries);
    return ofParts(title, text, description, std::move(entries));
}

Fingerprint Fingerprint::withDescription(const QString &description) const
{
    if (!m_parts)
        return *this;
    // Makes new parts: copies sharing the old ones keep their description, and a text already
    // written with it is not carried over.
    return ofParts(m_parts->title, m_parts->properties, description, m_parts->entries);
}

QString Fingerprint::text() const
{
    if (!m_parts)
        return m_text;
    // The text is written into parts that copies share, and no lock guards it, so copies must not
    // be asked for their text from two threads at once.
    if (!m_parts->text)
        m_parts->text = attributes_string(m_parts->title, m_parts->properties, m_parts->description);
    return *m_parts->text;
}

bool Fingerprint::isEmpty() const
{
    // Parts with three empty texts still count as a fingerprint, since their JSON text holds the
    // member names.
    return !m_parts && m_text.isEmpty();
}

bool Fingerprint::differsFrom(const QString &title, const std::vector<PropertyEntry> &entries,
                              const PiecedText &description) const
{
    if (!m_parts) {
        // No fingerprint text is empty.
        if (m_text.isEmpty())
            return true;
        return attributes_string(title, properties_json(entries), description.joined()) != m_text;
    }
    // The JSON writer escapes each text the same way wherever it stands, so two fingerprints are
    // the same text exactly when their parts are the same in UTF-8, and two properties texts
    // exactly when they hold as many entries, each the same in its three texts.
    if (!sameInUtf8(title, m_parts->title))
        return true;
    if (m_parts->entries) {
        const std::vector<PropertyEntry> &kept = *m_parts->entries;
        // Equal counts also keep kept[i] in range in both loops below.
        if (entries.size() != kept.size())
            return true;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!sameInUtf8(entries[i].type, kept[i].type) || !sameInUtf8(entries[i].label, kept[i].label))
                return true;
        }
        // Values come after the types and labels of all rows, so a changed label is found before a
        // long value is scanned.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!sameInUtf8(entries[i].value, kept[i].value))
                return true;
        }
    } else if (properties_json(entries) != m_parts->properties) {
        return true;
    }
    return !sameInUtf8(description, m_parts->description);
}

bool formChanged(bool titleShown, const QString &title, const std::vector<PropertyEntry> &entries,
                 const PiecedText &description, const Fingerprint &previous)
{
    if (!titleShown)
        return false;
    return previous.differsFrom(title, entries, description);
}

} // namespace ostrelle::editor
