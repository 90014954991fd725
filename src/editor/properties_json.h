#pragma once
// A record's properties as text and back, and the change fingerprint built on that text. One
// writer serves every caller: the save, the fingerprint of a loaded record and the fingerprint of
// the form compare texts made by it, so a record loaded and written back unchanged gives the same
// bytes and never looks changed. No widgets here: the form hands in its rows' texts.
#include "store/json.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace ostrelle::editor {

// One property as the properties JSON holds it.
struct PropertyEntry {
    QString label;
    QString value;  // in clear text, also for a masked "password" row
    QString type;   // kept as given, also when it is none of the known types

    friend bool operator==(const PropertyEntry &, const PropertyEntry &) = default;
};

// The properties JSON of `entries`, in their order: a compact array of objects with "label",
// "value" and "type" in this order, non-ASCII text as raw UTF-8; "[]" for none.
QString properties_json(const std::vector<PropertyEntry> &entries);

// What a parsed properties array gives to load into the form.
struct PropertiesReading {
    std::vector<PropertyEntry> entries;  // every element that can be read
    bool complete = true;                // false when an element, or the list, could not be read
    QStringList unread;                  // what could not be read (readableProperties)
};

// Reads the elements of a parsed properties array, first to last, as readableProperties does:
// members are taken by name, others are ignored; an element that is not an object or lacks
// "type", "label" or "value" is left out and named, the others are read; a value that is not an
// array reads no entry. A member that is not a string reads as its compact JSON text, null as
// the empty text.
PropertiesReading readProperties(const Json &properties);

// The message shown over a record whose properties could not all be read (`reading` not
// complete): what could not be read, and that the record is shown without it and cannot be
// edited.
QString unreadPropertiesMessage(const PropertiesReading &reading);

// A text kept in consecutive pieces, as a control holding a window of a long text keeps it: the
// change check after each key compares it without joining the pieces into a new copy of
// megabytes. The pieces must outlive it.
class PiecedText
{
public:
    PiecedText(const QString &whole) : m_pieces{QStringView(whole)} {}  // NOLINT: a text is one piece
    explicit PiecedText(std::vector<QStringView> pieces) : m_pieces(std::move(pieces)) {}

    const std::vector<QStringView> &pieces() const { return m_pieces; }
    qsizetype size() const;
    QString joined() const;

private:
    std::vector<QStringView> m_pieces;
};

// The change fingerprint: a compact object with "title", "properties" (the properties JSON as
// one string) and "description", in this order, all three always present.
QString attributes_string(const QString &title, const QString &properties, const QString &description);

// The fingerprint of a record as the store returned it: its parsed properties are written back
// compactly as they stand, so stored text with other member order or extra members differs
// from what the form would write and counts as changed.
QString storedAttributesString(const QString &title, const Json &properties, const QString &description);

// What the change check compares: the form's title, its properties JSON and its description.
struct FormContent {
    QString title;
    QString properties;
    QString description;
};

// The change fingerprint of the content that counts as saved, kept as its parts so that the check
// after each key compares the form's texts with them, the cheap differences first, instead of
// writing and comparing megabytes for a long value. The answers are those of comparing the
// fingerprint texts: the text is written only where it is asked for, once. A fingerprint given as
// text (no parts) is compared as text.
class Fingerprint
{
public:
    Fingerprint() = default;
    Fingerprint(const QString &text);  // NOLINT: a fingerprint text stands for the fingerprint

    // `entries`, when given, must be what `properties` reads as: properties_json(*entries) ==
    // properties.
    static Fingerprint ofParts(const QString &title, const QString &properties, const QString &description,
                               std::optional<std::vector<PropertyEntry>> entries = std::nullopt);
    // The fingerprint of storedAttributesString.
    static Fingerprint ofStored(const QString &title, const Json &properties, const QString &description);

    // This fingerprint with `description` for its description (a description read in part, its
    // rest read later); a fingerprint given as text stays as it is.
    Fingerprint withDescription(const QString &description) const;

    QString text() const;
    operator QString() const { return text(); }  // NOLINT
    bool isEmpty() const;
    void clear() { *this = Fingerprint(); }

    // Whether the fingerprint of this content differs from this one's text.
    bool differsFrom(const QString &title, const std::vector<PropertyEntry> &entries,
                     const PiecedText &description) const;

    friend bool operator==(const Fingerprint &fingerprint, const QString &text) { return fingerprint.text() == text; }

private:
    struct Parts {
        QString title;
        QString properties;
        QString description;
        std::optional<std::vector<PropertyEntry>> entries;
        mutable std::optional<QString> text;  // written when first asked for
    };
    std::shared_ptr<const Parts> m_parts;  // copies share the parts and the written text
    QString m_text;                        // without parts
};

// Whether two texts are the same in UTF-8, as the fingerprint writes them. Only an unpaired
// surrogate, which UTF-8 cannot hold, makes two different texts one there.
bool sameInUtf8(const QString &a, const QString &b);
bool sameInUtf8(const PiecedText &a, const QString &b);

// Whether the form differs from `previousAttributes`, byte for byte (letter case, spaces and line
// breaks count). A form that shows no title control (cleared, "empty", the folder form) never
// differs, whatever its hidden inputs hold.
bool formChanged(bool titleShown, const FormContent &content, const QString &previousAttributes);
bool formChanged(bool titleShown, const QString &title, const std::vector<PropertyEntry> &entries,
                 const PiecedText &description, const Fingerprint &previous);

} // namespace ostrelle::editor
