#include "transfer/export_document.h"
#include "transfer/export_import.h"
#include "transfer/import_document.h"
#include "transfer/import_merge.h"
#include "transfer_test_support.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <sys/stat.h>

using namespace ostrelle;
using namespace ostrelle::transfer;

namespace {

const QDateTime fixedTime(QDate(2025, 3, 4), QTime(5, 6, 7), QTimeZone::utc());

// An export document taken in as the import window takes it: opened, checked, read and merged.
// Nothing when the check refused the document.
std::optional<ImportResult> importDocument(Credential &store, const QByteArray &document)
{
    std::optional<IndentedDocument> opened = readIndentedDocument(document);
    if (!opened)
        return std::nullopt;
    const DocumentCheck check = checkDocument(opened->text, std::move(opened->document));
    if (!check.valid)
        return std::nullopt;
    return importEntries(store, readImportEntries(check.document));
}

} // namespace

// The export: the key, the document of a store, the file and the printed page.

// The widest objects the table reads; a build with the sanitizers parses many times slower and
// reads a tenth as many, still far beyond any member count the program writes.
#ifdef OSTRELLE_SANITIZED_BUILD
constexpr int kManyMembers = 10000;
#else
constexpr int kManyMembers = 100000;
#endif

class ExportDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void exportKeyHasItsForm()
    {
        test::TemporaryDataFolder folder;
        const QString letterOrDigit = QStringLiteral("[a-hjkmnp-zA-HJKMNP-Z1-9]");
        const QRegularExpression form(QStringLiteral("^(%1{5}-){4}%1{4}$").arg(letterOrDigit));
        const QRegularExpression digit(QStringLiteral("[1-9]"));
        QSet<QString> keys;
        for (int round = 0; round < 50; ++round) {
            const QString key = generateExportKey();
            QVERIFY2(form.match(key).hasMatch(), qPrintable(key));
            QVERIFY2(digit.match(key).hasMatch(), qPrintable(key));
            keys.insert(key);
        }
        QCOMPARE(keys.size(), 50);
    }

    // Byte for byte what an independent implementation wrote for the same store.
    void documentOfStoreBasic()
    {
        test::StoreBasic basic;
        QVERIFY(basic.isOpen());
        QCOMPARE(buildExportDocument(*basic.store), test::exportFixtureDocument());
    }

    void sealedExportOpensWithItsKey()
    {
        test::StoreBasic basic;
        QVERIFY(basic.isOpen());
        const QByteArray content = sealedExport(*basic.store, test::exportFixtureKey);
        // One line end behind the last line of Base64.
        QVERIFY(content.endsWith('\n'));
        QVERIFY(!content.chopped(1).endsWith('\n'));
        QCOMPARE(ExportImport::decrypt(test::exportFixtureKey, content), test::exportFixtureDocument());
    }

    void emptyStoreGivesEmptyLists()
    {
        test::BuiltStore built;
        QVERIFY(built.isBuilt());
        const auto store = built.unlock();
        QCOMPARE(buildExportDocument(*store), QByteArrayLiteral(R"({"passwords":[],"folders":[]})"));
    }

    // NULL integers as 0, NULL texts as "", rows without a title left out, an empty title kept.
    void nullColumnsAndTitles()
    {
        test::BuiltStore built;
        QVERIFY(built.isBuilt());
        const auto store = built.unlock();
        sql::Connection &db = *store->database_connection;
        QVERIFY(store->save_password(0, QStringLiteral("Top"), QStringLiteral("[]"), QString(), -1, -1, std::nullopt,
                                     -1, fixedTime)
                    .success);
        QVERIFY(store->save_password(0, QStringLiteral("gone"), QStringLiteral("[]"), QString(), -1, -1, std::nullopt,
                                     -1, fixedTime)
                    .success);
        QVERIFY(store->save_password(0, QString(), QString(), QStringLiteral("x"), 3, 4, fixedTime, -1, fixedTime)
                    .success);
        db.exec("UPDATE Passwords SET title = NULL WHERE ID = 2;");
        db.exec("UPDATE Passwords SET position = 9 WHERE ID = 3;");
        db.exec("INSERT INTO Folders (ID, title) VALUES (7, 'Old');");
        db.exec("INSERT INTO Folders (ID) VALUES (8);");
        db.exec("INSERT INTO Folders (ID, title, description, parent_id, remote_id, position, synced_at, updated_at) "
                "VALUES (9, '', 'd', 7, 5, 0, '2025-01-01 00:00:00', '2025-01-02 00:00:00');");
        QCOMPARE(QString::fromUtf8(buildExportDocument(*store)),
                 QStringLiteral(
                     R"({"passwords":[)"
                     R"({"id":1,"title":"Top","folder_id":0,"remote_id":0,"position":0,"synced_at":"",)"
                     R"("updated_at":"2025-03-04 05:06:07","description":"","properties":[]},)"
                     R"({"id":3,"title":"","folder_id":3,"remote_id":4,"position":9,"synced_at":"2025-03-04 05:06:07",)"
                     R"("updated_at":"2025-03-04 05:06:07","description":"x","properties":[]}],)"
                     R"("folders":[)"
                     R"({"id":7,"title":"Old","description":"","parent_id":0,"remote_id":0,"position":0,)"
                     R"("synced_at":"","updated_at":""},)"
                     R"({"id":9,"title":"","description":"d","parent_id":7,"remote_id":5,"position":0,)"
                     R"("synced_at":"2025-01-01 00:00:00","updated_at":"2025-01-02 00:00:00"}]})"));
    }

    // A record that does not decrypt is left out and named by its title and id, never a value;
    // the others are exported.
    void undecryptableRecordIsLeftOut_data()
    {
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("texts not in the stored form")
            << QByteArray("UPDATE Passwords SET properties = '*' WHERE ID = 2;")
            << QStringLiteral("its texts could not be decrypted (The cipher text is not Base64.)");
        QTest::newRow("another salt") << QByteArray("UPDATE Passwords SET salt = 'another salt, long enough' WHERE ID = 2;")
                                      << QStringLiteral("its properties are not JSON");
    }

    void undecryptableRecordIsLeftOut()
    {
        QFETCH(QByteArray, change);
        QFETCH(QString, reason);
        test::BuiltStore built;
        QVERIFY(built.isBuilt());
        const auto store = built.unlock();
        const QString secret = QStringLiteral("secret value 4711");
        const QString properties = QStringLiteral(R"([{"label":"p","value":"%1","type":"password"}])").arg(secret);
        for (const QString &title : {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")})
            QVERIFY(store->save_password(0, title, properties, secret, -1, -1, std::nullopt, -1, std::nullopt).success);
        store->database_connection->exec(change.constData());
        QStringList leftOut;
        const Json exported = parseJson(buildExportDocument(*store, &leftOut));
        QCOMPARE(leftOut, QStringList{QStringLiteral(R"("Two" (record 2) was not exported: %1.)").arg(reason)});
        QList<qint64> ids;
        for (const Json &record : exported.at("passwords"))
            ids << record.at("id").get<qint64>();
        QCOMPARE(ids, (QList<qint64>{1, 3}));
    }

    void descriptionThatIsNotHexIsLeftOut()
    {
        test::BuiltStore built;
        QVERIFY(built.isBuilt());
        const auto store = built.unlock();
        QVERIFY(store->save_password(0, QStringLiteral("R"), QStringLiteral("[]"), QStringLiteral("d"), -1, -1,
                                     std::nullopt, -1, std::nullopt)
                    .success);
        const QByteArray salt(80, 's');
        const RecordCipherTexts cipher = store->argon_encrypt_record("[]", QByteArray(), salt, -1, -1, "not hex");
        store->database_connection->prepare("UPDATE Passwords SET salt = ?, properties = ?, description = ?;")
            .bindUtf8(1, salt)
            .bindUtf8(2, cipher.encr_string)
            .bindUtf8(3, cipher.encr_string2)
            .run();
        QStringList leftOut;
        QCOMPARE(buildExportDocument(*store, &leftOut), QByteArrayLiteral(R"({"passwords":[],"folders":[]})"));
        QCOMPARE(leftOut, QStringList{R"("R" (record 1) was not exported: its description is not in hex form.)"});
    }

    // A record whose properties another program wrote damaged, or with members of other kinds,
    // goes out as the record form shows it: the elements that can be read, their three members
    // as texts. The export names what it left out, and the import takes the document back.
    void damagedPropertiesGoRoundTheStore_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("exported");
        QTest::addColumn<QString>("leftOut");
        const QString good = QStringLiteral(R"({"label":"a","value":"b","type":"name"})");
        const QString other = QStringLiteral(R"({"label":"c","value":"d","type":"url","x":[1]})");
        QTest::newRow("whole") << QStringLiteral("[%1,%2]").arg(good, other) << QStringLiteral("[%1,%2]").arg(good, other)
                               << QString();
        QTest::newRow("not a list") << good << QStringLiteral("[]") << QStringLiteral("they are not a list");
        QTest::newRow("an element that is no object")
            << QStringLiteral("[%1,5,%2]").arg(good, other) << QStringLiteral("[%1,%2]").arg(good, other)
            << QStringLiteral("property 2 is not an object");
        QTest::newRow("an element without type")
            << QStringLiteral(R"([{"label":"e","value":"f"},%1])").arg(good) << QStringLiteral("[%1]").arg(good)
            << QStringLiteral(R"(property 1 has no "type")");
        QTest::newRow("members of other kinds")
            << QStringLiteral(R"([{"label":null,"value":12,"type":"name","x":null}])")
            << QStringLiteral(R"([{"label":"","value":"12","type":"name","x":null}])") << QString();
    }

    void damagedPropertiesGoRoundTheStore()
    {
        QFETCH(QString, stored);
        QFETCH(QString, exported);
        QFETCH(QString, leftOut);
        test::BuiltStore built;
        QVERIFY(built.isBuilt());
        const auto store = built.unlock();
        QVERIFY(store->save_password(0, QStringLiteral("Mail"), stored, QStringLiteral("notes"), -1, -1, std::nullopt,
                                     -1, std::nullopt)
                    .success);
        QStringList named;
        const QByteArray document = buildExportDocument(*store, &named);
        const Json record = parseJson(document).at("passwords").at(0);
        QCOMPARE(compactJsonText(record.at("properties")), exported);
        QCOMPARE(named, leftOut.isEmpty() ? QStringList()
                                          : QStringList{QStringLiteral(R"("Mail" (record 1) was exported without the )"
                                                                       "properties that could not be read: %1.")
                                                            .arg(leftOut)});

        // Into another store, and over the record in its own store, where a record exported
        // without some of its properties is kept as stored: the update would drop them for good.
        // Its own store first: a store built later takes the data folder over.
        for (const bool own : {true, false}) {
            std::optional<test::BuiltStore> other;
            if (!own)
                QVERIFY(other.emplace().isBuilt());
            const auto into = own ? built.unlock() : other->unlock();
            const std::optional<ImportResult> imported = importDocument(*into, document);
            QVERIFY(imported);
            const bool kept = own && !leftOut.isEmpty();
            QCOMPARE(imported->counts.recordsCreated + imported->counts.recordsUpdated, qint64(!kept));
            QCOMPARE(imported->counts.recordsFailed, qint64(kept));
            QCOMPARE(imported->notes,
                     kept ? QStringList{QStringLiteral(
                         "Kept as stored, not updated: record 1 (id 1). Their stored properties could not all be "
                         "read, and the file's would replace them whole. Delete such a record to import it from the "
                         "file.")}
                          : QStringList());
            const FoundPassword found = into->find_password(1);
            QCOMPARE(compactJsonText(found.properties), kept ? compactJsonText(parseJson(stored.toUtf8())) : exported);
            QCOMPARE(found.description, QStringLiteral("notes"));
        }
    }

    // The depths of JSON that another program may store in a record's properties: a value or a
    // member of its own nested 55 to 70 levels deep (arrays in arrays, as in [[["x"]]] for 3).
    // What the program reads, 62 levels (the properties' list and object around them make 64),
    // it exports, and the import takes that export back into a new store and over the records
    // in their own store. A record nested deeper is shown, exported and imported without its
    // properties, and the export names it.
    void nestedPropertiesGoRoundTheStore_data()
    {
        QTest::addColumn<bool>("inValue");
        QTest::newRow("nested in the value") << true;
        QTest::newRow("nested in a member of its own") << false;
    }

    void nestedPropertiesGoRoundTheStore()
    {
        QFETCH(bool, inValue);
        constexpr int kFewest = 55;
        constexpr int kMost = 70;
        constexpr int kDeepestRead = kMaxJsonDepth - 2;
        // Record i + 1 is nested kFewest + i levels deep.
        QStringList expected;
        test::BuiltStore built;
        QVERIFY(built.isBuilt());
        const auto store = built.unlock();
        for (int levels = kFewest; levels <= kMost; ++levels) {
            const QString nested =
                QString(levels, QLatin1Char('[')) + QStringLiteral(R"("x")") + QString(levels, QLatin1Char(']'));
            const QString stored = inValue
                ? QStringLiteral(R"([{"label":"a","value":%1,"type":"name"}])").arg(nested)
                : QStringLiteral(R"([{"label":"a","value":"b","type":"name","x":%1}])").arg(nested);
            QVERIFY(store->save_password(0, QString::number(levels), stored, QString(), -1, -1, std::nullopt, -1,
                                         std::nullopt)
                        .success);
            // A value of another JSON kind goes out as the text that the record form shows.
            const QString valueText = QString(nested).replace(QLatin1Char('"'), QStringLiteral("\\\""));
            expected << (levels > kDeepestRead ? QStringLiteral("[]")
                             : inValue ? QStringLiteral(R"([{"label":"a","value":"%1","type":"name"}])").arg(valueText)
                                       : stored);
            QCOMPARE(store->find_password(levels - kFewest + 1).propertiesUnread.isEmpty(), levels <= kDeepestRead);
        }

        QStringList leftOut;
        const QByteArray document = buildExportDocument(*store, &leftOut);
        QCOMPARE(leftOut.size(), qsizetype(kMost - kDeepestRead));
        for (int levels = kDeepestRead + 1; levels <= kMost; ++levels) {
            QCOMPARE(leftOut.at(levels - kDeepestRead - 1),
                     QStringLiteral(R"("%1" (record %2) was exported without the properties that could not be read: )"
                                    "they are nested deeper than 64 levels.")
                         .arg(levels)
                         .arg(levels - kFewest + 1));
        }

        // Over their own store, the records nested deeper keep what the program did not read.
        // Its own store first: a store built later takes the data folder over.
        for (const bool own : {true, false}) {
            std::optional<test::BuiltStore> other;
            if (!own)
                QVERIFY(other.emplace().isBuilt());
            const auto into = own ? built.unlock() : other->unlock();
            const std::optional<ImportResult> imported = importDocument(*into, document);
            QVERIFY(imported);
            const qint64 kept = own ? kMost - kDeepestRead : 0;
            QCOMPARE(imported->counts.recordsCreated + imported->counts.recordsUpdated, expected.size() - kept);
            QCOMPARE(imported->counts.recordsFailed, kept);
            for (qint64 id = 1; id <= expected.size(); ++id) {
                const FoundPassword found = into->find_password(id);
                const bool keptDeep = own && kFewest + id - 1 > kDeepestRead;
                QCOMPARE(found.propertiesUnread.isEmpty(), !keptDeep);
                QCOMPARE(found.title, QString::number(kFewest + id - 1));
                if (!keptDeep)
                    QCOMPARE(compactJsonText(found.properties), expected.at(id - 1));
            }
        }
    }

    // Another program's objects may hold members this one does not write, any number of them:
    // a document with such a record, folder, property or top object is imported, the record
    // opens and saves, and the store exports with the property's members kept.
    void wideObjectsGoRoundTheStore_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("members");
        for (const char *place : {"property", "record", "folder", "document"}) {
            for (int members : {17, 100, kManyMembers})
                QTest::addRow("%s of %d members", place, members) << QString::fromLatin1(place) << members;
        }
    }

    void wideObjectsGoRoundTheStore()
    {
        QFETCH(QString, place);
        QFETCH(int, members);
        Json document = parseJson(test::exportFixtureDocument());
        Json &bank = document["passwords"][0];
        Json &wide = place == QLatin1String("property") ? bank["properties"][0]
            : place == QLatin1String("record")          ? bank
            : place == QLatin1String("folder")          ? document["folders"][0]
                                                        : document;
        for (int extra = 0; wide.size() < std::size_t(members); ++extra)
            wide["x" + std::to_string(extra)] = extra;
        const QByteArray wideProperty = compactJson(document["passwords"][0]["properties"][0]);

        std::optional<IndentedDocument> read = readIndentedDocument(compactJson(document));
        QVERIFY(read);
        const DocumentCheck check = checkDocument(read->text, std::move(read->document));
        QVERIFY2(check.valid, qPrintable(check.wrongKind + check.message()));
        test::BuiltStore built;
        QVERIFY(built.isBuilt());
        const auto store = built.unlock();
        const ImportResult imported = importEntries(*store, readImportEntries(check.document));
        QCOMPARE(imported.counts.recordsCreated + imported.counts.foldersCreated, qint64(6));

        const Json exported = parseJson(buildExportDocument(*store));
        const Json &record = exported.at("passwords").at(0);
        QCOMPARE(fromStd(record.at("title").get<std::string>()), QStringLiteral("Bank"));
        QCOMPARE(compactJson(record.at("properties").at(0)), wideProperty);
        const qint64 id = record.at("id").get<qint64>();
        const FoundPassword found = store->find_password(id);
        QCOMPARE(compactJson(found.properties.at(0)), wideProperty);
        QVERIFY(store->save_password(id, QStringLiteral("Bank 2"), compactJsonText(found.properties), QString(), -1,
                                     -1, std::nullopt, -1, std::nullopt)
                    .success);
    }

    void fileNameHoldsTheDate()
    {
        QCOMPARE(exportFileName(QDate(2026, 12, 16)), QStringLiteral("passwords-2026-12-16.ostx"));
        QCOMPARE(exportFileName(QDate(2027, 1, 5)), QStringLiteral("passwords-2027-01-05.ostx"));
    }

    void fileIsReplacedWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("passwords-2026-12-16.ostx"));
        QVERIFY(test::writeFileBytes(path, QByteArray(5000, 'o')));
        writeExportFile(path, "sealed\n");
        QCOMPARE(test::fileBytes(path), QByteArray("sealed\n"));

        const QString missing = dir.filePath(QStringLiteral("no such folder/x.ostx"));
        const QString message = test::errorMessageOf<ExportError>([&] { writeExportFile(missing, "sealed\n"); });
        QVERIFY2(message.contains(missing), qPrintable(message));
    }

    // Whatever the umask and the mode of a file it replaces, the export is its owner's alone.
    void fileIsReadableByItsOwnerOnly_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("oldMode");
        QTest::newRow("new file, umask 022") << 022 << -1;
        QTest::newRow("new file, umask 0") << 0 << -1;
        QTest::newRow("replaces a 0644 file") << 022 << 0644;
        QTest::newRow("replaces a 0666 file") << 0 << 0666;
    }

    void fileIsReadableByItsOwnerOnly()
    {
        QFETCH(int, umask);
        QFETCH(int, oldMode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("passwords-2026-12-16.ostx"));
        if (oldMode >= 0) {
            QVERIFY(test::writeFileBytes(path, "old\n"));
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(oldMode)), 0);
        }
        const mode_t before = ::umask(mode_t(umask));
        writeExportFile(path, "sealed\n");
        ::umask(before);
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        QCOMPARE(int(status.st_mode & 07777), 0600);
        QCOMPARE(test::fileBytes(path), QByteArray("sealed\n"));
    }

    void printedPage_data()
    {
        QTest::addColumn<QString>("savedFile");
        QTest::addColumn<QString>("page");
        QTest::newRow("before any export")
            << QString() << QStringLiteral("encryption key: \"Kp7mn-QRstu-9wxyz-ABCDE-Fgh2\"");
        QTest::newRow("after an export") << QStringLiteral("/home/u/passwords-2026-12-16.ostx")
                                         << QStringLiteral("File: /home/u/passwords-2026-12-16.ostx\n"
                                                           "encryption key: \"Kp7mn-QRstu-9wxyz-ABCDE-Fgh2\"");
    }

    void printedPage()
    {
        QFETCH(QString, savedFile);
        QFETCH(QString, page);
        QCOMPARE(printPageText(savedFile, test::exportFixtureKey), page);
    }
};

OSTRELLE_REGISTER_TEST(ExportDocumentTest)
#include "tst_export_document.moc"
