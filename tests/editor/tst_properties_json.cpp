/*
 * Checks the JSON text that the record form writes for its properties, the reading of such a text
 * back into entries, and the comparison that tells whether a form differs from the stored record.
 * Most tests go in a circle: entries are written with properties_json, parsed, read with
 * readProperties and written again, and the bytes must agree. The fingerprint tests build on that
 * text, since attributes_string embeds it as one string beside title and description. The last two
 * tests run the circle through a Credential store. Each test makes its own data, so they need no
 * order among themselves.
 */
#include "store_builder.h"
#include "store_test_support.h"
#include "temporary_data_folder.h"
#include "editor/properties_json.h"
#include "editor_test_support.h"
#include "store/credential.h"
#include "store/sqlite.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;
using editor::PropertyEntry;

// QTest::addColumn takes only types declared to the meta-type system, and
// partsCompareAsTheText_data has a column of whole entry lists.
Q_DECLARE_METATYPE(std::vector<PropertyEntry>)

namespace {

// The text as the form writes it, in UTF-8.
QByteArray written(const std::vector<PropertyEntry> &entries)
{
    // Bytes are compared instead of QStrings because they show the exact encoding: é counts as c3
    // a9, and an unpaired surrogate is replaced during this conversion.
    return editor::properties_json(entries).toUtf8();
}

// Parses a written text the way the store does and writes what it reads back.
QByteArray rewritten(const QByteArray &text)
{
    // The complete flag is not looked at here. An element that cannot be read is simply absent
    // from the result, so a caller notices the loss when it compares the bytes.
    const editor::PropertiesReading reading = editor::readProperties(parseJson(text));
    return written(reading.entries);
}

} // namespace

// Qt Test runs each private slot as a test; a slot with the same name plus _data runs before it
// and supplies the rows. A failed QVERIFY or QCOMPARE leaves the slot at once, which is why a size
// check can protect the element access after it.
class PropertiesJsonTest : public QObject {
    Q_OBJECT

private slots:
    // The text has no white space, the members stand as label, value, type, and the elements
    // follow the order of the entries. That order is part of the format, because fingerprints are
    // compared as text and another member order counts as a change.
    void writesCompactMembersInOrder()
    {
        QCOMPARE(written({}), QByteArray("[]"));
        // The separator's empty label and value are written as empty strings and not left out,
        // since readProperties reports an element that lacks a member.
        QCOMPARE(written({{"login name", "alice", "name"}, {"", "", "separator"}, {"k", "s3cret", "password"}}),
                 QByteArray(R"([{"label":"login name","value":"alice","type":"name"},)"
                            R"({"label":"","value":"","type":"separator"},)"
                            R"({"label":"k","value":"s3cret","type":"password"}])"));
        // A type the form does not know is written as it was loaded.
        QCOMPARE(written({{"a", "b", "Custom-Type"}}), QByteArray(R"([{"label":"a","value":"b","type":"Custom-Type"}])"));
    }

    void escapingRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("inJson");  // how the text stands inside the written string

        QTest::newRow("quotation mark") << QStringLiteral("say \"hi\"") << QByteArray(R"(say \"hi\")");
        QTest::newRow("reverse solidus") << QStringLiteral("C:\\dir\\") << QByteArray(R"(C:\\dir\\)");
        QTest::newRow("line break and tab") << QStringLiteral("a\nb\tc") << QByteArray(R"(a\nb\tc)");
        // The escape \x01 ends before the y because y is not a hex digit; a letter from a to f in
        // that place would be taken into the number.
        QTest::newRow("other control character") << QStringLiteral("x\x01y\x1f") << QByteArray(R"(x\u0001y\u001f)");
        QTest::newRow("solidus stays") << QStringLiteral("https://a/b") << QByteArray("https://a/b");
        QTest::newRow("e acute") << QStringLiteral("caf\u00e9") << QByteArray("caf\xc3\xa9");
        QTest::newRow("emoji") << QString::fromUtf8("key \xf0\x9f\x94\x91") << QByteArray("key \xf0\x9f\x94\x91");
    }

    // Written, loaded and written again gives the same bytes, with JSON's escapes and raw UTF-8.
    void escapingRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, inJson);
        // The text serves as label and as value, so the escaping of both members is checked in one
        // go.
        const QByteArray first = written({{text, text, QStringLiteral("password")}});
        QCOMPARE(first, "[{\"label\":\"" + inJson + "\",\"value\":\"" + inJson + "\",\"type\":\"password\"}]");
        // The circle alone would accept an escape that is unusual but reversible; the comparison
        // with the expected bytes above rules that out.
        QCOMPARE(rewritten(first), first);

        const editor::PropertiesReading reading = editor::readProperties(parseJson(first));
        QVERIFY(reading.complete);
        QCOMPARE(reading.entries.size(), size_t(1));
        QCOMPARE(reading.entries[0].value, text);
    }

    // Members are found by name in whatever order they stand, and an unknown one such as "extra"
    // neither spoils the element nor reaches the entry. Writing this entry again would therefore
    // give another text than the one read.
    void readsMembersByName()
    {
        const editor::PropertiesReading reading = editor::readProperties(
            parseJson(R"([{"type":"url","extra":1,"value":"x.example","label":"link"}])"));
        QVERIFY(reading.complete);
        QCOMPARE(reading.entries.size(), size_t(1));
        QCOMPARE(reading.entries[0], (PropertyEntry{"link", "x.example", "url"}));
    }

    // A member that is present with another JSON type is still readable: null becomes an empty
    // text, 1234 and true become their JSON spelling, and an array its compact text. An absent
    // member is a different case and makes the element unread.
    void readsValuesThatAreNotStrings()
    {
        const editor::PropertiesReading reading = editor::readProperties(
            parseJson(R"([{"label":null,"value":1234,"type":"name"},{"label":true,"value":[1,"a"],"type":"name"}])"));
        QVERIFY(reading.complete);
        QCOMPARE(reading.entries.size(), size_t(2));
        QCOMPARE(reading.entries[0], (PropertyEntry{"", "1234", "name"}));
        QCOMPARE(reading.entries[1], (PropertyEntry{"true", R"([1,"a"])", "name"}));
    }

    // A phrase in the unread column carries the element's place in the whole array, not its place
    // among the damaged ones: in the row with two damaged elements these are 1 and 3, because the
    // good element between them is counted too.
    void readsEveryReadableElement_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("labelsRead");
        QTest::addColumn<QStringList>("unread");

        // The two readable elements have different labels, so the list of labels shows which ones
        // were read and that they kept their order.
        const QByteArray good = R"({"label":"a","value":"1","type":"name"})";
        const QByteArray other = R"({"label":"c","value":"3","type":"url"})";
        // An empty array is a complete reading without entries, while a text that is no array
        // gives no entries and a single phrase for the whole.
        QTest::newRow("empty array") << QByteArray("[]") << QStringList{} << QStringList{};
        QTest::newRow("object, not array") << good << QStringList{} << QStringList{"they are not a list"};
        // This is a JSON string whose content looks like an array; the content is not parsed a
        // second time.
        QTest::newRow("string") << QByteArray(R"("[]")") << QStringList{} << QStringList{"they are not a list"};
        QTest::newRow("null") << QByteArray("null") << QStringList{} << QStringList{"they are not a list"};
        QTest::newRow("element not an object")
            << "[" + good + ",7," + other + "]" << QStringList{"a", "c"} << QStringList{"property 2 is not an object"};
        QTest::newRow("element without type") << "[" + good + R"(,{"label":"b","value":"2"},)" + other + "]"
                                              << QStringList{"a", "c"} << QStringList{R"(property 2 has no "type")"};
        QTest::newRow("first element without type")
            << QByteArray(R"([{"label":"b","value":"2"}])") << QStringList{} << QStringList{R"(property 1 has no "type")"};
        QTest::newRow("element without label") << "[" + good + R"(,{"value":"2","type":"name"}])" << QStringList{"a"}
                                               << QStringList{R"(property 2 has no "label")"};
        // The missing members are named in the order label, value, type within one phrase, so an
        // element takes one place in the list however many members it lacks.
        QTest::newRow("element without value and type")
            << "[" + good + R"(,{"label":"b"}])" << QStringList{"a"}
            << QStringList{R"(property 2 has no "value" and no "type")"};
        QTest::newRow("two damaged elements") << "[[]," + good + R"(,{},)" + other + "]" << QStringList{"a", "c"}
                                              << QStringList{"property 1 is not an object",
                                                             R"(property 3 has no "label" and no "value" and no "type")"};
        // Another program's list of thousands: the first ten are named and the rest counted, so
        // the message that shows them fits a box.
        QStringList firstTen;
        for (int element = 1; element <= 10; ++element)
            firstTen << QStringLiteral("property %1 is not an object").arg(element);
        // The ten numbers are elements 1 to 10 and the good one is 11, so the last element, number
        // 12, is the eleventh damaged one. It is only counted, and the phrase uses the singular.
        QTest::newRow("eleven damaged elements")
            << "[" + QByteArray("7,").repeated(10) + good + R"(,{"label":"x"}])" << QStringList{"a"}
            << firstTen + QStringList{"1 more property"};
        // The good element is number 1 and the ten empty objects are 2 to 11, which are named. The
        // 49,990 numbers after them are only counted, which makes 50,000 damaged elements in all.
        QTest::newRow("50,000 damaged elements")
            << "[" + good + QByteArray(",{}").repeated(10) + QByteArray(",7").repeated(49990) + "]" << QStringList{"a"}
            << [] {
                   QStringList phrases;
                   for (int element = 2; element <= 11; ++element)
                       phrases << QStringLiteral(R"(property %1 has no "label" and no "value" and no "type")")
                                      .arg(element);
                   return phrases << "49990 more properties";
               }();
    }

    // A damaged properties text gives every element that can be read and names the others, in
    // their order, elements counted from 1.
    void readsEveryReadableElement()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, labelsRead);
        QFETCH(QStringList, unread);
        const Json parsed = parseJson(text);
        // A discarded value means that the text was no JSON at all. The rows hold valid JSON of an
        // unexpected shape, so a slip in one of them stops here and is not taken for "not a list".
        QVERIFY(!parsed.is_discarded());
        const editor::PropertiesReading reading = editor::readProperties(parsed);
        QStringList labels;
        for (const PropertyEntry &entry : reading.entries)
            labels << entry.label;
        QCOMPARE(labels, labelsRead);
        QCOMPARE(reading.unread, unread);
        // The flag has to agree with the list: complete is true exactly when there is no phrase,
        // which includes the empty array.
        QCOMPARE(reading.complete, unread.isEmpty());
    }

    // The opening words depend on what was read. "Some properties" is used when at least one entry
    // could be read, and "The properties" when none could, be it because the text is no list or
    // because each element is damaged. Several phrases are joined by a semicolon.
    void unreadPropertiesMessage_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        // This ending starts with a space because it is joined directly to the full stop after the
        // reason.
        const QString rest =
            QStringLiteral(" It is shown without them and cannot be edited, so that a save does not drop them.");
        QTest::newRow("not a list") << QByteArray("{}")
                                    << "The properties of this record could not be read: they are not a list." + rest;
        QTest::newRow("one of two") << QByteArray(R"([7,{"label":"a","value":"1","type":"name"}])")
                                    << "Some properties of this record could not be read: property 1 is not an object."
                + rest;
        QTest::newRow("both") << QByteArray(R"([7,{"label":"a"}])")
                              << "The properties of this record could not be read: property 1 is not an object; "
                                 R"(property 2 has no "value" and no "type".)"
                + rest;
    }

    void unreadPropertiesMessage()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        QCOMPARE(editor::unreadPropertiesMessage(editor::readProperties(parseJson(text))), message);
    }

    // The properties enter the fingerprint as a string and not as nested JSON, so they are escaped
    // a second time. The quotation mark in the label q" is \" in the properties text and \\\" in
    // the fingerprint.
    void fingerprint()
    {
        const QString properties = editor::properties_json({{"q\"", "v", "name"}});
        QCOMPARE(editor::attributes_string(QStringLiteral("Bank"), properties, QStringLiteral("line 1\nline 2")).toUtf8(),
                 // (A raw string here would trip moc's lexer.)
                 QByteArray("{\"title\":\"Bank\",\"properties\":\"[{\\\"label\\\":\\\"q\\\\\\\"\\\",\\\"value\\\":"
                            "\\\"v\\\",\\\"type\\\":\\\"name\\\"}]\",\"description\":\"line 1\\nline 2\"}"));
        // The constructor's and a template's fingerprint.
        QCOMPARE(editor::attributes_string({}, QStringLiteral("[]"), {}).toUtf8(),
                 QByteArray(R"({"title":"","properties":"[]","description":""})"));
    }

    // Each row is held against a stored record titled mail with the description "a\nb". The
    // comparison is exact: nothing is trimmed, letter case is not folded, and \r\n is not the same
    // as \n.
    void changeCheck_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("changed");

        QTest::newRow("as stored") << "mail" << "a\nb" << false;
        QTest::newRow("letter case counts") << "Mail" << "a\nb" << true;
        QTest::newRow("trailing space counts") << "mail " << "a\nb" << true;
        QTest::newRow("line break counts") << "mail" << "a\r\nb" << true;
        QTest::newRow("description emptied") << "mail" << "" << true;
    }

    void changeCheck()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(bool, changed);
        // The same properties text goes into the stored fingerprint and into the form, so only the
        // title and the description can make a difference.
        const QString rows = editor::properties_json({{"password", "pa55word", "password"}});
        const QString previous = editor::attributes_string(QStringLiteral("mail"), rows, QStringLiteral("a\nb"));
        QCOMPARE(editor::formChanged(true, {title, rows, description}, previous), changed);
        // Without a title control (cleared, "empty", the folder form) nothing counts as changed.
        QVERIFY(!editor::formChanged(false, {title, rows, description}, previous));
        // Without a title control the answer stays false even against an empty fingerprint, which
        // the form's own text could never equal.
        QVERIFY(!editor::formChanged(false, {title, rows, description}, QString()));
    }

    // The fingerprint of a record as stored compares with the form's only when the stored text is
    // what the form writes.
    void storedFingerprint()
    {
        const QByteArray ours = R"([{"label":"l","value":"v","type":"name"}])";
        const QByteArray otherOrder = R"([{"type":"name","label":"l","value":"v"}])";
        const QByteArray extraMember = R"([{"label":"l","value":"v","type":"name","id":3}])";
        // Only the first text survives reading and writing unchanged. The second is written again
        // with the label first and the third without its id, so both count as changed although no
        // entry was edited.
        for (const QByteArray &stored : {ours, otherOrder, extraMember}) {
            const Json parsed = parseJson(stored);
            // The stored side is made from the parsed JSON itself and so keeps member order and
            // extra members, whereas the form side goes through the entries, which hold neither.
            const QString previous = editor::storedAttributesString(QStringLiteral("t"), parsed, QStringLiteral("d"));
            const QString form = editor::properties_json(editor::readProperties(parsed).entries);
            QCOMPARE(editor::formChanged(true, {QStringLiteral("t"), form, QStringLiteral("d")}, previous),
                     stored != ours);
        }
    }

    // Most rows change one part and leave the others as stored. The long texts put differences far
    // from the start, so a comparison that stopped early or looked at lengths alone would fail a
    // row.
    void partsCompareAsTheText_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::vector<PropertyEntry>>("entries");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("changed");

        const QString longValue(100'000, u'v');
        // The description has 200,001 units and ends in an unpaired high surrogate, so rows that
        // leave its end alone also pass through the replacement made by UTF-8.
        const QString longDescription = QString(200'000, u'd') + QChar(0xD800);
        const std::vector<PropertyEntry> entries = {
            {"user", "ann", "name"}, {"password", "pa55", "password"}, {"long", longValue, "name"}};
        const QByteArray ours = written(entries);
        // Gives back a changed copy, so that entries remains the stored state for the rows that
        // follow. The index must be below 3, because operator[] does not check it.
        const auto with = [&](std::size_t index, const PropertyEntry &entry) {
            std::vector<PropertyEntry> changed = entries;
            changed[index] = entry;
            return changed;
        };
        QTest::newRow("as stored") << ours << "t" << entries << longDescription << false;
        // What counts is the content at the time of the comparison, not whether something was
        // edited in between.
        QTest::newRow("changed and changed back") << ours << "t" << with(2, {"long", QString(longValue), "name"})
                                                  << QString(longDescription) << false;
        // The length stays the same and only the last character differs, v against w, so the whole
        // value has to be compared.
        QTest::newRow("last character of a late value")
            << ours << "t" << with(2, {"long", longValue.chopped(1) + u'w', "name"}) << longDescription << true;
        QTest::newRow("a late value one longer") << ours << "t" << with(2, {"long", longValue + u'v', "name"})
                                                 << longDescription << true;
        QTest::newRow("the title alone") << ours << "T" << entries << longDescription << true;
        QTest::newRow("a label alone") << ours << "t" << with(0, {"User", "ann", "name"}) << longDescription << true;
        QTest::newRow("a type") << ours << "t" << with(1, {"password", "pa55", "name"}) << longDescription << true;
        // An additional row counts as a change even with an empty label and value, because it is
        // written as an element of its own.
        QTest::newRow("a row more") << ours << "t" << [&] {
            std::vector<PropertyEntry> more = entries;
            more.push_back({"", "", "name"});
            return more;
        }() << longDescription << true;
        QTest::newRow("last character of the description")
            << ours << "t" << entries << longDescription.chopped(1) + u'x' << true;
        // Length, beginning and end are as stored; only the unit at index 100,000 differs.
        QTest::newRow("a character in the middle of the description")
            << ours << "t" << entries << QString(longDescription).replace(100'000, 1, u'x') << true;
        // Dropping the first of many equal letters leaves a text that begins just as the stored
        // one does, so the difference shows only in the length and near the end.
        QTest::newRow("the description one shorter") << ours << "t" << entries << longDescription.sliced(1) << true;
        // UTF-8 cannot hold an unpaired surrogate: both are written as the same replacement.
        QTest::newRow("another unpaired surrogate") << ours << "t" << entries
                                                    << longDescription.chopped(1) + QChar(0xDC00) << false;
        // A plain question mark gives the same byte as the replaced surrogate, so it does not
        // count as a change either.
        QTest::newRow("the replacement itself") << ours << "t" << entries << longDescription.chopped(1) + u'?' << false;
        // The entry has the stored content, but the form would write its members in another order.
        // The comparison by parts must report this as the comparison of texts does.
        QTest::newRow("stored in another member order")
            << QByteArray(R"([{"type":"name","label":"user","value":"ann"}])") << "t"
            << std::vector<PropertyEntry>{{"user", "ann", "name"}} << longDescription << true;
    }

    // The fingerprint kept as its parts answers as the comparison of the fingerprint texts.
    void partsCompareAsTheText()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, title);
        QFETCH(std::vector<PropertyEntry>, entries);
        QFETCH(QString, description);
        QFETCH(bool, changed);
        const Json parsed = parseJson(stored);
        // Repeats longDescription from the data slot. The stored description is the same in each
        // row while the column holds the form's, so the two definitions must be changed together.
        const QString storedDescription = QString(200'000, u'd') + QChar(0xD800);
        const editor::Fingerprint kept = editor::Fingerprint::ofStored(QStringLiteral("t"), parsed, storedDescription);
        const QString text = editor::storedAttributesString(QStringLiteral("t"), parsed, storedDescription);
        const editor::FormContent form{title, editor::properties_json(entries), description};
        // The comparison of texts comes first as the reference. The calls after it must give the
        // same answer from the parts and from a Fingerprint made of the text, and the parts must
        // still yield that very text.
        QCOMPARE(editor::formChanged(true, form, text), changed);
        QCOMPARE(editor::formChanged(true, title, entries, description, kept), changed);
        QCOMPARE(editor::formChanged(true, title, entries, description, editor::Fingerprint(text)), changed);
        QCOMPARE(kept.text(), text);
        // Held in pieces, as a control holding a window of it keeps it, cut anywhere.
        const QStringView whole(description);
        // The cuts give an empty first piece, one inside the run of letters, one that leaves a
        // single unit, and one that takes everything. With 200,001 units and a first piece of
        // 66,667, the other two have 66,667 each. Where one unit is left, 1 / 2 makes the second
        // piece empty. The subtraction of 1 needs a description that is not empty, as in each row.
        for (const qsizetype first : {qsizetype(0), whole.size() / 3, whole.size() - 1, whole.size()}) {
            const qsizetype second = (whole.size() - first) / 2;
            const editor::PiecedText pieced({whole.first(first), whole.sliced(first, second), whole.sliced(first + second)});
            QCOMPARE(pieced.joined(), description);
            QCOMPARE(editor::formChanged(true, title, entries, pieced, kept), changed);
        }
    }

    // Records written by an independent implementation: the form writes each back to the very
    // bytes that were stored, so a loaded record never looks changed.
    void fixtureRecordsWriteBackToTheirBytes()
    {
        // The store works on a copy, so the fixture itself stays as it is. The folder is declared
        // before the store and is therefore destroyed after it.
        test::TemporaryDataFolder folder;
        QVERIFY(test::copyFixture(QStringLiteral("store-basic"), folder.path()));
        const Json expected = test::storeBasicExpected();
        Credential store(fromStd(expected["master_password"].get<std::string>()));
        QVERIFY(store.authenticated);

        // The table is read directly beside find_password, which returns the properties already
        // parsed; only the decrypted bytes can show a difference in spelling.
        sql::Statement rows = store.database_connection->prepare(
            "SELECT ID, title, salt, description, properties FROM Passwords ORDER BY ID;");
        int count = 0;
        while (rows.step()) {
            ++count;
            const qint64 id = rows.int64(0);
            // The indexes follow the SELECT: 4 is properties, 2 the salt and 3 the description. A
            // change to the column list must be repeated here, because the compiler would not
            // notice a wrong index.
            const QByteArray stored =
                store.argon_decrypt_record(rows.bytes(4), {}, rows.bytes(2), -1, -1, rows.bytes(3)).data;
            const FoundPassword found = store.find_password(id);
            const editor::PropertiesReading reading = editor::readProperties(found.properties);
            QVERIFY(reading.complete);
            QCOMPARE(written(reading.entries), stored);
            const QString previous = editor::storedAttributesString(found.title, found.properties, found.description);
            QVERIFY(!editor::formChanged(true, {found.title, written(reading.entries), found.description}, previous));
        }
        // Without this count the test would also pass when the query gave no rows and the loop
        // made no check at all.
        QCOMPARE(count, int(expected["records"].size()));
    }

    // Through the store and back: saved, found and written again gives the bytes that were saved.
    void storeRoundTrip()
    {
        test::BuiltStore built;
        QVERIFY(built.isBuilt());
        const std::unique_ptr<Credential> store = built.unlock();
        QVERIFY(store->authenticated);

        // The rows combine quotation marks, a reverse solidus, control characters, é, an emoji and
        // a separator with empty texts, so the escaping is tried together with the store's own
        // handling.
        test::FormRows form;
        form.add(QStringLiteral("name"), QStringLiteral("say \"hi\" \\ now"), QStringLiteral("x\x01\x1f\ty"));
        form.add(QStringLiteral("password"), QStringLiteral("caf\u00e9"), QString::fromUtf8("\xf0\x9f\x94\x91 key"));
        form.add(QStringLiteral("separator"), {}, {});
        const QString saved = form.json();
        // The title is a single space and has to come back untrimmed. The call is made with 0 as
        // its first argument, so the record is looked up below by the id in the result.
        const SavePasswordResult result =
            store->save_password(0, QStringLiteral(" "), saved, QStringLiteral("d\u00e9"), -1, -1, {}, -1, {});
        QVERIFY(result.success);

        const FoundPassword found = store->find_password(result.id);
        QCOMPARE(found.title, QStringLiteral(" "));
        test::FormRows loaded;
        // The second text is made in a fresh FormRows, from nothing but what the store returned.
        loaded.load(editor::readProperties(found.properties).entries);
        QCOMPARE(loaded.json().toUtf8(), saved.toUtf8());
        // One fingerprint comes from the record as found and the other from the texts as saved;
        // their equality means that a record just saved does not look changed when it is loaded.
        QCOMPARE(editor::storedAttributesString(found.title, found.properties, found.description),
                 editor::attributes_string(QStringLiteral(" "), saved, QStringLiteral("d\u00e9")));
    }
};

// The moc output is included below because a Q_OBJECT class defined in a .cpp file needs it after
// its definition.
OSTRELLE_REGISTER_TEST(PropertiesJsonTest)
#include "tst_properties_json.moc"
