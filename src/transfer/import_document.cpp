/*
 * Turns the opened text of an export into typed entries for the import, in three stages.
 * readIndentedDocument parses the opened bytes and lays them out as text that can be edited;
 * checkDocument looks at the text after editing and reports lists of the wrong kind and missing
 * member names; readImportEntries then reads every member strictly and throws ImportError at the
 * first bad one. The check looks at structure and names but hardly at value types, so a document
 * that passes it can still be refused by the last stage. The stages share no state except a
 * counter of parses.
 */
#include "transfer/import_document.h"

#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <limits>

namespace ostrelle::transfer {

namespace {

// Its 19 characters also serve as the required length in parseStoreDateTime.
const QString storeDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The order matters: firstMissing reports the first absent name, so an entry lacking both "title"
// and "position" is reported for "title". "updated_at" is not listed because the import can do
// without it.
const char *const recordMembers[] = {"title", "description", "properties", "folder_id", "remote_id", "synced_at",
                                     "position"};
const char *const propertyMembers[] = {"label", "value", "type"};
const char *const folderMembers[] = {"title", "id", "parent_id", "position", "remote_id", "synced_at"};

// Counts parse attempts, failed ones included. It is atomic so that parses on several threads are
// counted correctly.
std::atomic<std::size_t> parses{0};

Json parseDocument(const QByteArray &text)
{
    // Every parse in this file passes through here, which keeps the count complete and applies the
    // same depth limit to each.
    ++parses;
    return parseJson(text, kDocumentDepth);
}

Json parseText(const QString &text)
{
    return parseDocument(text.toUtf8());
}

// The first of `members` that `object` lacks, or nullptr.
template<size_t N>
const char *firstMissing(const Json &object, const char *const (&members)[N])
{
    for (const char *member : members) {
        if (!object.contains(member))
            return member;
    }
    return nullptr;
}

// Walks one list of the document. Gives the first list or entry that is not of the kind it
// must be, or an empty text; `missing` collects the names found missing.
QString checkRecords(const Json &records, QStringList &missing)
{
    // A record that lacks a member ends the walk, while a property that lacks one ends only the
    // walk through that record's properties. If record 1 has a property without "type" and record
    // 2 has no "title", `missing` becomes "type", "title" and record 3 is not looked at. An empty
    // result therefore does not mean that the list is complete; the caller must look at `missing`
    // too.
    if (!records.is_array())
        return QStringLiteral("\"passwords\" is not a list");
    for (size_t index = 0; index < records.size(); ++index) {
        const Json &record = records[index];
        const QString number = QString::number(index + 1);
        if (!record.is_object())
            return QStringLiteral("record %1 is not an object").arg(number);
        if (const char *member = firstMissing(record, recordMembers)) {
            missing.append(QLatin1String(member));
            return {};
        }
        const Json &properties = record.at("properties");
        if (!properties.is_array())
            return QStringLiteral("the \"properties\" of record %1 are not a list").arg(number);
        for (const Json &property : properties) {
            if (!property.is_object())
                return QStringLiteral("a property of record %1 is not an object").arg(number);
            if (const char *member = firstMissing(property, propertyMembers)) {
                missing.append(QLatin1String(member));
                break;
            }
        }
    }
    return {};
}

QString checkFolders(const Json &folders, QStringList &missing)
{
    // Follows the same convention as checkRecords: a text for a wrong kind, an empty text
    // otherwise, and at most one name added, since the first incomplete folder ends the walk.
    if (!folders.is_array())
        return QStringLiteral("\"folders\" is not a list");
    for (size_t index = 0; index < folders.size(); ++index) {
        const Json &folder = folders[index];
        if (!folder.is_object())
            return QStringLiteral("folder %1 is not an object").arg(index + 1);
        if (const char *member = firstMissing(folder, folderMembers)) {
            missing.append(QLatin1String(member));
            return {};
        }
    }
    return {};
}

// Reads the members of one entry and names the entry in the error of the first bad one.
class EntryReader {
public:
    EntryReader(const Json &entry, const char *kind, size_t index)
        : m_entry(entry)
        , m_kind(QLatin1String(kind))
        , m_index(static_cast<qint64>(index) + 1)
    {
    }

    qint64 integer(const char *member) const
    {
        const Json &value = required(member);
        // The parser keeps non-negative numbers as unsigned, so 9223372036854775808 would turn
        // negative in a qint64 and is refused, while 9223372036854775807 still fits. A number
        // written as 1.0 is a floating point value and is refused as well.
        const bool fits = value.is_number_integer()
            && (!value.is_number_unsigned()
                || value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()));
        if (!fits)
            fail(member, "is not a whole number");
        return value.get<qint64>();
    }

    QString text(const char *member) const { return textOf(required(member), member); }

    QString optionalText(const char *member) const
    {
        // Only an absent member counts as not given; one that is present but null or a number
        // still fails in textOf.
        return m_entry.contains(member) ? textOf(m_entry.at(member), member) : QString();
    }

    std::optional<QDateTime> optionalDate(const char *member) const
    {
        // A missing member and an empty text both mean that there is no date; any other text must
        // parse, so "2024-02-30 10:00:00" stops the import.
        const QString value = optionalText(member);
        if (value.isEmpty())
            return std::nullopt;
        std::optional<QDateTime> date = parseStoreDateTime(value);
        if (!date)
            fail(member, "is not a date of the form yyyy-MM-dd HH:mm:ss");
        return date;
    }

    // The properties as compact JSON text; each property an object of three texts.
    QString properties() const
    {
        const Json &list = required("properties");
        if (!list.is_array())
            fail("properties", "is not a list");
        // An empty list passes, and members beyond the three are not refused. The first property
        // that does not fit ends the import, so the text is built only from a list checked to its
        // end.
        for (const Json &property : list) {
            const bool fits = property.is_object()
                && std::all_of(std::begin(propertyMembers), std::end(propertyMembers), [&](const char *member) {
                       return property.contains(member) && property.at(member).is_string();
                   });
            if (!fits)
                fail("properties", "holds a property that is not made of a text \"label\", \"value\" and \"type\"");
        }
        return compactJsonText(list);
    }

    void setId(qint64 id) { m_id = id; }

    [[noreturn]] void fail(const char *member, const char *problem) const
    {
        // The id appears only once setId has been called. For the second record with id 17 and no
        // title the message names `record 2 (id 17): "title" is missing`; the position counts from
        // 1.
        const QString entry = m_id ? QStringLiteral("%1 %2 (id %3)").arg(m_kind).arg(m_index).arg(*m_id)
                                   : QStringLiteral("%1 %2").arg(m_kind).arg(m_index);
        throw ImportError(QStringLiteral("The document cannot be imported: %1: \"%2\" %3. Nothing was imported.")
                              .arg(entry, QLatin1String(member), QLatin1String(problem)));
    }

private:
    const Json &required(const char *member) const
    {
        const auto found = m_entry.find(member);
        // fail() does not return, so the end iterator is never dereferenced below.
        if (found == m_entry.end())
            fail(member, "is missing");
        return *found;
    }

    QString textOf(const Json &value, const char *member) const
    {
        if (!value.is_string())
            fail(member, "is not a text");
        return fromStd(value.get_ref<const std::string &>());
    }

    // A reference, not a copy: the document must outlive the reader, which readImportEntries
    // creates anew for each entry.
    const Json &m_entry;
    QString m_kind;
    qint64 m_index;
    std::optional<qint64> m_id;
};

// Reads the id first, so that every later error names it; an id of 1 or more must be new in
// its list.
qint64 readId(EntryReader &reader, QSet<qint64> &seen)
{
    const qint64 id = reader.integer("id");
    reader.setId(id);
    // Ids of 0 or less are neither remembered nor compared, so several entries may carry 0, while
    // a second 5 in the same list is refused.
    if (id >= 1 && seen.contains(id))
        reader.fail("id", "appears in an earlier entry too");
    if (id >= 1)
        seen.insert(id);
    return id;
}

const Json &entryList(const Json &document, const char *name)
{
    // find() gives end() for a document that is not an object, so that case ends in the same
    // error. The result refers into `document` and is valid only as long as it is.
    const auto found = document.find(name);
    if (found == document.end() || !found->is_array())
        throw ImportError(QStringLiteral("The document cannot be imported: \"%1\" is not a list. Nothing was imported.")
                              .arg(QLatin1String(name)));
    return *found;
}

} // namespace

Json parsedJson(const QString &text)
{
    Json document = parseText(text);
    // Text that does not parse, and JSON of another kind such as a list, become an empty object,
    // so callers can look up members without testing the kind first.
    return document.is_object() ? document : Json::object();
}

std::size_t documentParses()
{
    return parses;
}

std::optional<QString> indentedDocument(const QByteArray &opened)
{
    std::optional<IndentedDocument> read = readIndentedDocument(opened);
    return read ? std::optional<QString>(std::move(read->text)) : std::nullopt;
}

std::optional<IndentedDocument> readIndentedDocument(const QByteArray &opened)
{
    Json document = parseDocument(opened);
    if (!document.is_object() || !document.contains("passwords"))
        return std::nullopt;
    // Characters outside ASCII stay readable instead of being escaped, and invalid UTF-8 is
    // replaced, where the default handler would throw.
    QString text = fromStd(document.dump(2, ' ', false, Json::error_handler_t::replace));
    // A text area gives these characters back as a space or a line end; in a JSON text they
    // can only stand inside a string, where the escape means the same character.
    const auto changedByTextArea = [](QChar c) {
        return c == QChar::Nbsp || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
            || c == QChar(0xFDD0) || c == QChar(0xFDD1);
    };
    if (std::any_of(text.cbegin(), text.cend(), changedByTextArea)) {
        QString escaped;
        escaped.reserve(text.size());
        for (const QChar c : std::as_const(text)) {
            if (changedByTextArea(c))
                escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                escaped += c;
        }
        text = std::move(escaped);
    }
    // The parsed document goes along with its text, so that it can be handed to the two-argument
    // checkDocument without a second parse.
    return IndentedDocument{std::move(document), std::move(text)};
}

QString DocumentCheck::message() const
{
    return missing.isEmpty() ? QString() : QStringLiteral("missing key: ") + missing.join(QStringLiteral(", "));
}

namespace {

DocumentCheck check(const QString &text, Json parsed)
{
    DocumentCheck check;
    check.text = text;
    // Typographic quotes typed while editing break the JSON; in a text that parses they are
    // part of a title or a value and stay as they are.
    if (parsed.is_discarded()) {
        // The replacement covers the whole text, values included, and `check.text` keeps the
        // repaired form even if it does not parse either. The text and the document in the result
        // thus belong together.
        QString repaired = text;
        repaired.replace(QChar(0x201C), QLatin1Char('"')).replace(QChar(0x201D), QLatin1Char('"'));
        check.text = repaired;
        parsed = parseText(repaired);
    }
    if (parsed.is_object())
        check.document = std::move(parsed);
    const Json &document = check.document;

    const auto wrongKind = [&check](const QString &problem) {
        // A wrong kind outranks missing names: names gathered so far are dropped, which leaves
        // message() empty. `check` is moved out here, so the caller has to return the result at
        // once.
        check.wrongKind = problem;
        check.missing.clear();
        return std::move(check);
    };
    // The records come first, and a wrong kind among them ends the check before the folders are
    // looked at. Merely missing names do not, so one message can name members from both lists.
    if (!document.contains("passwords"))
        check.missing.append(QStringLiteral("passwords"));
    else if (const QString problem = checkRecords(document.at("passwords"), check.missing); !problem.isEmpty())
        return wrongKind(problem);
    if (!document.contains("folders"))
        check.missing.append(QStringLiteral("folders"));
    else if (const QString problem = checkFolders(document.at("folders"), check.missing); !problem.isEmpty())
        return wrongKind(problem);
    check.valid = check.missing.isEmpty();
    return check;
}

} // namespace

DocumentCheck checkDocument(const QString &text)
{
    return check(text, parseText(text));
}

DocumentCheck checkDocument(const QString &text, Json parsed)
{
    // `parsed` must be the parse of this very `text`; the two are not compared. The text is parsed
    // again only if `parsed` is a discarded value.
    return check(text, std::move(parsed));
}

ImportEntries readImportEntries(const Json &document)
{
    // The entries are built in a local value, so an error in the last folder discards the records
    // read before it and the caller gets nothing partial.
    ImportEntries entries;
    QSet<qint64> ids;
    const Json &records = entryList(document, "passwords");
    entries.passwords.reserve(records.size());
    for (size_t index = 0; index < records.size(); ++index) {
        EntryReader reader(records.at(index), "record", index);
        ImportRecord &record = entries.passwords.emplace_back();
        // Comes before the other members because readId also gives the reader the id that later
        // errors name.
        record.id = readId(reader, ids);
        record.title = reader.text("title");
        record.properties = reader.properties();
        record.description = reader.text("description");
        record.folder_id = reader.integer("folder_id");
        record.remote_id = reader.integer("remote_id");
        record.position = reader.integer("position");
        record.synced_at = reader.optionalDate("synced_at");
        record.updated_at = reader.optionalDate("updated_at");
    }
    // Records and folders number their ids separately; without this, a folder with id 5 would be
    // refused because a record has 5.
    ids.clear();
    const Json &folders = entryList(document, "folders");
    entries.folders.reserve(folders.size());
    for (size_t index = 0; index < folders.size(); ++index) {
        EntryReader reader(folders.at(index), "folder", index);
        ImportFolder &folder = entries.folders.emplace_back();
        folder.id = readId(reader, ids);
        folder.title = reader.text("title");
        folder.description = reader.optionalText("description");
        folder.parent_id = reader.integer("parent_id");
        folder.position = reader.integer("position");
        folder.synced_at = reader.optionalDate("synced_at");
        folder.updated_at = reader.optionalDate("updated_at");
    }
    return entries;
}

std::optional<QDateTime> parseStoreDateTime(const QString &text)
{
    // Date and time are read apart: as one local date-time a UTC time could fall into a gap of
    // the local zone's daylight saving.
    if (text.size() != storeDateFormat.size() || text.at(10) != QLatin1Char(' '))
        return std::nullopt;
    // The length test above makes these fixed positions valid: "2024-03-31 02:30:00" splits into
    // characters 0 to 9 for the date and 11 to 18 for the time.
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime utc(date, time, QTimeZone::utc());
    // Only the exact form counts (no other digits, signs or blanks).
    if (utc.toString(storeDateFormat) != text)
        return std::nullopt;
    return utc;
}

} // namespace ostrelle::transfer
