/*
 * Checks how an opened document is laid out for display, tested for missing members and read into
 * entries, using the exported fixture and small documents built in memory. The helpers make
 * well-formed records, folders and documents, and with(), without() and widened() return changed
 * copies, so a row shows just what differs from a valid document. Each data function pairs inputs
 * with expected results for the test function that runs the call. Two degrees of strictness are
 * covered: checkDocument() reports absent members and wrong kinds, while readImportEntries()
 * throws an ImportError at the first bad entry.
 */
#include "transfer/import_document.h"
#include "transfer_test_support.h"

#include <QTest>
#include <QTimeZone>

using namespace ostrelle;
using namespace ostrelle::transfer;

namespace {

// The record is accepted as it stands, empty synced_at included, so an error in a row comes from
// the member that row changed. The word "Secret" in the title is what badEntryIsNamed() searches
// the messages for, so it must stay in step with that check.
Json record(qint64 id)
{
    return Json{{"id", id},
                {"title", "Secret title"},
                {"folder_id", 2},
                {"remote_id", 0},
                {"position", 1},
                {"synced_at", ""},
                {"updated_at", "2026-01-02 03:04:05"},
                {"description", "d"},
                {"properties", Json::array({Json{{"label", "l"}, {"value", "v"}, {"type", "name"}}})}};
}

// Carries the same title as record(), so that messages about folders are covered by the same
// search. A parent_id of 0 puts the folder at the top level, and the empty updated_at reads as no
// date.
Json folder(qint64 id)
{
    return Json{{"id", id},         {"title", "Secret title"}, {"description", ""}, {"parent_id", 0},
                {"remote_id", 0},   {"position", 1},           {"synced_at", ""},   {"updated_at", ""}};
}

// Works on its own copy, so calls can be nested to take out several members. Erasing a name that
// is absent does nothing: a misspelt member would leave the object valid without any error.
Json without(Json object, const char *member)
{
    object.erase(member);
    return object;
}

// Replaces the member, or adds it if the object has none of that name.
Json with(Json object, const char *member, Json value)
{
    object[member] = std::move(value);
    return object;
}

// `object` with members "x1", "x2", ... added until it holds `members`.
Json widened(Json object, std::size_t members)
{
    // The size is read again in each round, so a name already present costs a round but adds
    // nothing. record() has nine members, so widening it to 17 adds "x1" to "x8"; an object that
    // is large enough comes back unchanged.
    for (int extra = 1; object.size() < members; ++extra)
        object["x" + std::to_string(extra)] = extra;
    return object;
}

QString text(const Json &document)
{
    return compactJsonText(document);
}

Json document(Json passwords, Json folders)
{
    return Json{{"passwords", std::move(passwords)}, {"folders", std::move(folders)}};
}

// A document of two records (ids 1 and 7) and two folders (ids 1 and 4) whose second record or
// folder is `changed`.
Json secondRecord(Json changed)
{
    // The changed entry stands second but normally has id 7, so a message shows whether it gives
    // the place (2, counted from 1) or the id.
    return document(Json::array({record(1), std::move(changed)}), Json::array({folder(1), folder(4)}));
}

// The records are valid here, so the reading gets past them to the folders. The changed folder is
// second in its list and normally has id 4.
Json secondFolder(Json changed)
{
    return document(Json::array({record(1), record(7)}), Json::array({folder(1), std::move(changed)}));
}

} // namespace

// The import window's reading of a document: the shown text, the member check, and the strict
// reading of every entry.
class ImportDocumentTest : public QObject {
    Q_OBJECT

private slots:
    // A list is valid JSON and still gives an empty object, so a caller can look up members in the
    // result without testing its kind first.
    void parsedJsonIsAnObject_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("parsed");
        QTest::newRow("document") << QStringLiteral(R"( {"passwords":[]} )") << QStringLiteral(R"({"passwords":[]})");
        QTest::newRow("blank") << QStringLiteral("  \n") << QStringLiteral("{}");
        QTest::newRow("not JSON") << QStringLiteral("hello") << QStringLiteral("{}");
        QTest::newRow("a list") << QStringLiteral("[1]") << QStringLiteral("{}");
    }

    void parsedJsonIsAnObject()
    {
        QFETCH(QString, input);
        QFETCH(QString, parsed);
        QCOMPARE(compactJsonText(parsedJson(input)), parsed);
    }

    // What makes a document here is an object with a member "passwords", whatever its value. The
    // number 5 passes, and refusing a "passwords" that is no list is left to checkDocument().
    void indentedDocument_data()
    {
        QTest::addColumn<QByteArray>("opened");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the export of store-basic") << test::exportFixtureDocument() << true;
        QTest::newRow("an object with passwords only") << QByteArray(R"({"passwords":5})") << true;
        QTest::newRow("an object without passwords") << QByteArray(R"({"folders":[]})") << false;
        QTest::newRow("a list") << QByteArray("[]") << false;
        QTest::newRow("not JSON") << QByteArray("some text") << false;
        QTest::newRow("nothing") << QByteArray() << false;
        QTest::newRow("a record of 17 members")
            << compactJson(document(Json::array({widened(record(1), 17)}), Json::array())) << true;
        // A text area would turn them into a space or a line end.
        QTest::newRow("no-break space, line and paragraph separators")
            << QStringLiteral("{\"passwords\":[{\"title\":\"a\u00A0b\u2028c\u2029d\uFDD0e\uFDD1\"}]}").toUtf8()
            << true;
    }

    void indentedDocument()
    {
        QFETCH(QByteArray, opened);
        QFETCH(bool, shown);
        // The qualified name is needed: inside this class the plain name finds the test function
        // itself.
        const std::optional<QString> indented = transfer::indentedDocument(opened);
        QCOMPARE(indented.has_value(), shown);
        if (!indented)
            return;
        // The line end and two spaces show that members of the outer object are indented by two.
        QVERIFY(indented->contains(QStringLiteral("\n  \"passwords\"")));
        // The layout may change but no value may. Together with the loop below this means the
        // special characters are written as escapes: they are absent from the text, yet parsing it
        // gives them back.
        QVERIFY(parseJson(indented->toUtf8()) == parseJson(opened));
        for (const QChar c : {QChar(QChar::Nbsp), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator),
                              QChar(0xFDD0), QChar(0xFDD1)})
            QVERIFY2(!indented->contains(c), qPrintable(QString::number(c.unicode(), 16)));
    }

    void checkDocument_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<QString>("wrongKind");
        const Json noRecords = Json::array();
        const Json oneFolder = Json::array({folder(1)});
        // In these rows the text to show is the input itself, so the input fills two columns. Rows
        // whose text the check alters are added with newRow() further down.
        auto row = [](const char *name, const QString &input, bool valid, const QStringList &missing,
                      const QString &wrongKind = {}) {
            QTest::newRow(name) << input << valid << missing << input << wrongKind;
        };
        row("empty lists", text(document(noRecords, Json::array())), true, {});
        row("the export of store-basic", QString::fromUtf8(test::exportFixtureDocument()), true, {});
        row("no folders", text(Json{{"passwords", noRecords}}), false, {QStringLiteral("folders")});
        row("empty text", QString(), false, {QStringLiteral("passwords"), QStringLiteral("folders")});
        // Text that does not parse is treated like an object without members, so both lists are
        // named as missing, the same as for empty text.
        row("not JSON", QStringLiteral("{\"passwords\": ["), false,
            {QStringLiteral("passwords"), QStringLiteral("folders")});
        // Both records lack the title, but the name is listed once.
        row("two records without title",
            text(document(Json::array({without(record(1), "title"), without(record(2), "title")}), oneFolder)), false,
            {QStringLiteral("title")});
        // The first property lacks only its type, the second its value as well.
        const Json noType = with(record(1), "properties",
                                 Json::array({Json{{"label", "l"}, {"value", "v"}}, Json{{"label", "l"}}}));
        // Four properties lack a type, two in each record, and the result has one "type" for each
        // record. The absent "value" of the second property is not named.
        row("two records with a property without type each", text(document(Json::array({noType, noType}), oneFolder)),
            false, {QStringLiteral("type"), QStringLiteral("type")});
        row("a record without position and a folder without id",
            text(document(Json::array({without(record(1), "position")}), Json::array({without(folder(1), "id")}))),
            false, {QStringLiteral("position"), QStringLiteral("id")});
        // This check lets a record without id pass, although readImportEntries() refuses it later.
        // For a folder the row above shows that an absent id is named here already.
        row("a record without id and updated_at",
            text(document(Json::array({without(without(record(1), "id"), "updated_at")}), oneFolder)), true, {});
        // A wrong kind is told in wrongKind and leaves the list of missing names empty, so the two
        // kinds of failure are not mixed.
        row("passwords not a list", text(document(Json::object(), oneFolder)), false, {},
            QStringLiteral("\"passwords\" is not a list"));
        // Entries are counted from 1: the number stands at index 1 and is called record 2.
        row("a record that is not an object", text(document(Json::array({record(1), 1}), oneFolder)), false, {},
            QStringLiteral("record 2 is not an object"));
        // The value is the text "[]", which looks like an empty list but is a string.
        row("properties not a list", text(document(Json::array({with(record(1), "properties", "[]")}), oneFolder)),
            false, {}, QStringLiteral("the \"properties\" of record 1 are not a list"));
        row("a property that is not an object",
            text(document(Json::array({with(record(1), "properties", Json::array({"x"}))}), oneFolder)), false, {},
            QStringLiteral("a property of record 1 is not an object"));
        row("folders not a list", text(Json{{"passwords", noRecords}, {"folders", Json::object()}}), false, {},
            QStringLiteral("\"folders\" is not a list"));
        row("a folder that is not an object", text(document(noRecords, Json::array({"x"}))), false, {},
            QStringLiteral("folder 1 is not an object"));
        // The walk ends at the wrong kind; members found missing before it are not named.
        row("a missing member before a wrong kind",
            text(document(Json::array({without(record(1), "title")}), Json::object())), false, {},
            QStringLiteral("\"folders\" is not a list"));
        // Members another program added are no damage, however many.
        row("a record of 16 members", text(document(Json::array({widened(record(1), 16)}), oneFolder)), true, {});
        row("a record of 17 members", text(document(Json::array({widened(record(1), 17)}), oneFolder)), true, {});
        row("a property of 17 members",
            text(document(Json::array({with(record(1), "properties",
                                            Json::array({widened(Json{{"label", "l"}, {"value", "v"}, {"type", "t"}},
                                                                 17)}))}),
                          oneFolder)),
            true, {});
        // document() has two members, so fifteen are added at the outermost level.
        row("a document of 17 members", text(widened(document(noRecords, oneFolder), 17)), true, {});
        // Typographic quotes inside a value are kept when the text parses as it is; the text shown
        // equals the input.
        row("a title with typographic quotes in a document that parses",
            text(document(Json::array({with(record(1), "title", "“Bank”")}), oneFolder)), true, {});

        const QString typed = text(document(Json::array({record(1)}), oneFolder));
        QString curly = typed;
        // Turns the straight quotes by turns into opening and closing ones: quote 0 becomes
        // U+201C, quote 1 becomes U+201D, so "passwords" gets one of each. The alternation holds
        // only because no value in `typed` contains an escaped quote.
        for (qsizetype at = 0, quote = 0; (at = curly.indexOf(QLatin1Char('"'), at)) >= 0; ++at, ++quote)
            curly[at] = QChar(quote % 2 == 0 ? 0x201C : 0x201D);
        // Without straight quotes the input is not JSON. The check puts them back, finds a valid
        // document and returns the repaired text, which has to equal `typed`.
        QTest::newRow("typographic quotes typed around members and texts")
            << curly << true << QStringList() << typed << QString();
        // Adds one more opening quote inside each title. Once it is made straight it ends the text
        // after "Secret ", and the word that follows breaks the JSON.
        const QString broken =
            QString(curly).replace(QStringLiteral("“Secret title”"), QStringLiteral("“Secret “title”"));
        // The check fails, yet the text returned still has its quotes made straight, in the
        // record's title as well as the folder's.
        QTest::newRow("a typographic quote inside a text typed with them")
            << broken << false << QStringList{QStringLiteral("passwords"), QStringLiteral("folders")}
            << QString(typed).replace(QStringLiteral("\"Secret title\""), QStringLiteral("\"Secret \"title\""))
            << QString();
    }

    void checkDocument()
    {
        QFETCH(QString, input);
        QFETCH(bool, valid);
        QFETCH(QStringList, missing);
        QFETCH(QString, shownText);
        QFETCH(QString, wrongKind);
        const DocumentCheck check = transfer::checkDocument(input);
        QCOMPARE(check.valid, valid);
        QCOMPARE(check.missing, missing);
        QCOMPARE(check.text, shownText);
        QCOMPARE(check.wrongKind, wrongKind);
    }

    void missingKeysMessage()
    {
        // The names are joined in the order of the list, neither sorted nor quoted.
        QCOMPARE((DocumentCheck{QString(), false, {QStringLiteral("position"), QStringLiteral("id")}, {}}.message()),
                 QStringLiteral("missing key: position, id"));
        // With no names the message is empty, not the bare "missing key: ".
        QCOMPARE(DocumentCheck{}.message(), QString());
    }

    void readsTheExportOfStoreBasic()
    {
        const ImportEntries entries = readImportEntries(parseJson(test::exportFixtureDocument()));
        QCOMPARE(entries.passwords.size(), size_t(3));
        QCOMPARE(entries.folders.size(), size_t(3));
        const ImportRecord &bank = entries.passwords[0];
        QCOMPARE(bank.id, 1);
        QCOMPARE(bank.title, QStringLiteral("Bank"));
        QCOMPARE(bank.description, QStringLiteral("PIN hint: ü"));
        QCOMPARE(bank.folder_id, 2);
        QCOMPARE(bank.position, 1);
        const Json exported = parseJson(test::exportFixtureDocument());
        // The properties are kept as compact JSON text, so they are compared with the fixture's
        // list written in the same way.
        QCOMPARE(bank.properties, compactJsonText(exported["passwords"][0]["properties"]));
        // An empty optional stands for a time the document does not give.
        QVERIFY(!bank.synced_at);
        // The document's times carry no zone and are read as UTC, whatever the zone of the
        // machine.
        QCOMPARE(bank.updated_at, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
        QCOMPARE(entries.passwords[2].description, QStringLiteral("line one\nline two"));
        const ImportFolder &servers = entries.folders[2];
        QCOMPARE(servers.id, 4);
        QCOMPARE(servers.parent_id, 3);
        QCOMPARE(servers.description, QStringLiteral("racks in room 4"));
        QVERIFY(!servers.updated_at);
    }

    void optionalMembersMayBeAbsent()
    {
        const Json undated = without(without(record(1), "synced_at"), "updated_at");
        // Id 0 and id -1 each occur twice. Ids below 1 do not identify an entry, so they may
        // repeat, while a repeated id of 1 is refused in badEntryIsNamed().
        const Json doc = document(Json::array({undated, record(0), record(0)}),
                                  Json::array({without(without(folder(-1), "description"), "updated_at"), folder(-1)}));
        const ImportEntries entries = readImportEntries(doc);
        QVERIFY(!entries.passwords[0].synced_at && !entries.passwords[0].updated_at);
        // An absent description reads as an empty text.
        QCOMPARE(entries.folders[0].description, QString());
        QCOMPARE(entries.passwords[2].id, 0);
        QCOMPARE(entries.folders[1].id, -1);
    }

    // The first bad entry is named by its place and id; its title and values never show.
    void badEntryIsNamed_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("named");
        // The document goes into the row as text and is parsed again by the test function, so its
        // numbers pass through the parser as those of a file would.
        auto row = [](const char *name, const Json &doc, const char *named) {
            QTest::newRow(name) << text(doc) << QString::fromUtf8(named);
        };
        // Until the id has been read the message can give only the place; later rows show the id
        // in brackets as well.
        row("record without id", secondRecord(without(record(7), "id")), R"(record 2: "id" is missing)");
        row("record id as text", secondRecord(with(record(7), "id", "7")), R"(record 2: "id" is not a whole number)");
        row("record id with a fraction", secondRecord(with(record(7), "id", 7.5)),
            R"(record 2: "id" is not a whole number)");
        // This is 9223372036854775808, one more than the largest signed 64-bit number. It must be
        // refused, since converting it would give a negative id.
        row("record id beyond 64 bits", secondRecord(with(record(7), "id", std::uint64_t(1) << 63)),
            R"(record 2: "id" is not a whole number)");
        row("record id twice", secondRecord(record(1)), R"(record 2 (id 1): "id" appears in an earlier entry too)");
        row("title a number", secondRecord(with(record(7), "title", 5)), R"(record 2 (id 7): "title" is not a text)");
        // A null is a value of the wrong kind and is not read as an empty text.
        row("description null", secondRecord(with(record(7), "description", nullptr)),
            R"(record 2 (id 7): "description" is not a text)");
        row("properties an object", secondRecord(with(record(7), "properties", Json::object())),
            R"(record 2 (id 7): "properties" is not a list)");
        row("a property value a number",
            secondRecord(
                with(record(7), "properties", Json::array({Json{{"label", "l"}, {"value", 1}, {"type", "name"}}}))),
            R"(record 2 (id 7): "properties" holds a property)");
        row("folder_id as text", secondRecord(with(record(7), "folder_id", "2")),
            R"(record 2 (id 7): "folder_id" is not a whole number)");
        row("position missing", secondRecord(without(record(7), "position")),
            R"(record 2 (id 7): "position" is missing)");
        row("synced_at a date alone", secondRecord(with(record(7), "synced_at", "2026-01-02")),
            R"(record 2 (id 7): "synced_at" is not a date)");
        row("updated_at in another form", secondRecord(with(record(7), "updated_at", "02.01.2026 03:04:05")),
            R"(record 2 (id 7): "updated_at" is not a date)");
        // The digits could be taken for a date, but the kind of the value is tested first, so the
        // message speaks of a text.
        row("updated_at a number", secondRecord(with(record(7), "updated_at", 20260102)),
            R"(record 2 (id 7): "updated_at" is not a text)");
        // Record ids and folder ids are kept apart: record 1 and the first folder share the id 1
        // without an error, and only the second folder 1 is refused.
        row("folder id twice", secondFolder(folder(1)), R"(folder 2 (id 1): "id" appears in an earlier entry too)");
        row("folder parent as text", secondFolder(with(folder(4), "parent_id", "3")),
            R"(folder 2 (id 4): "parent_id" is not a whole number)");
        row("folder description a number", secondFolder(with(folder(4), "description", 3)),
            R"(folder 2 (id 4): "description" is not a text)");
        // The text has the right shape, so the refusal shows that the calendar is checked too.
        row("folder updated_at on the 30th of February",
            secondFolder(with(folder(4), "updated_at", "2026-02-30 00:00:00")),
            R"(folder 2 (id 4): "updated_at" is not a date)");
        // The kinds are tested here again, so the reading does not depend on checkDocument()
        // having been called before.
        row("folders not a list", document(Json::array(), Json::object()), R"("folders" is not a list)");
    }

    void badEntryIsNamed()
    {
        QFETCH(QString, input);
        QFETCH(QString, named);
        const Json doc = parseJson(input.toUtf8());
        const QString message = test::errorMessageOf<ImportError>([&] { readImportEntries(doc); });
        QVERIFY2(message.startsWith(QStringLiteral("The document cannot be imported: ")), qPrintable(message));
        // Only a part of the message is compared, so a row need not give its whole wording.
        QVERIFY2(message.contains(named), qPrintable(message));
        QVERIFY(message.endsWith(QStringLiteral("Nothing was imported.")));
        QVERIFY(!message.contains(QStringLiteral("Secret")));
    }

    void storeDateTime_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QDateTime>("parsed");
        QTest::newRow("the store's form") << QStringLiteral("2026-01-02 03:04:05")
                                          << QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
        // A wall time that some local zones skip is still read: it is UTC.
        QTest::newRow("a daylight-saving gap elsewhere")
            << QStringLiteral("2026-03-29 02:30:00") << QDateTime(QDate(2026, 3, 29), QTime(2, 30), QTimeZone::utc());
        QTest::newRow("a leap day") << QStringLiteral("2024-02-29 23:59:59")
                                    << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), QTimeZone::utc());
        // The four digits are taken as they stand: this is the year 42, not 1942.
        QTest::newRow("an early year") << QStringLiteral("0042-12-31 00:00:00")
                                       << QDateTime(QDate(42, 12, 31), QTime(0, 0), QTimeZone::utc());
        // Each text misses the form or the calendar: a one-digit month, hour 24, minute 60, the
        // year 0, or 29 February in 2026, which is no leap year. The last one starts with a digit
        // 2 from outside ASCII, which must not count as a digit. Its literal is split because the
        // hexadecimal escape would otherwise swallow the "026" after it.
        for (const char *bad : {"2026-1-02 03:04:05", "2026-01-02T03:04:05", "2026-01-02 03:04", " 2026-01-02 03:04:05",
                                "2026-01-02 03:04:05 ", "2026-01-02 24:00:00", "2026-13-02 03:04:05", "", "yesterday",
                                "2026-02-29 00:00:00", "2026-01-02 03:60:00", "0000-01-01 00:00:00",
                                "+026-01-02 03:04:05", "2026/01/02 03:04:05", "2026-01-02 03:04:0x",
                                "\xd9\xa2" "026-01-02 03:04:05"})
            QTest::newRow(bad) << QString::fromUtf8(bad) << QDateTime();
    }

    void storeDateTime()
    {
        QFETCH(QString, input);
        QFETCH(QDateTime, parsed);
        const std::optional<QDateTime> read = parseStoreDateTime(input);
        // An invalid QDateTime in the row stands for a text that must be refused, so nothing may
        // be returned for it.
        QCOMPARE(read.has_value(), parsed.isValid());
        if (read) {
            QCOMPARE(*read, parsed);
            QCOMPARE(read->toUTC().time(), parsed.time());
        }
    }
};

OSTRELLE_REGISTER_TEST(ImportDocumentTest)
#include "tst_import_document.moc"
