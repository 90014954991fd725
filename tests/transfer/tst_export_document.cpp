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

    // A record that does not decrypt stops the export; the message names its id, no value.
    void undecryptableRecordStops_data()
    {
        QTest::addColumn<QByteArray>("change");
        QTest::newRow("texts not in the stored form")
            << QByteArray("UPDATE Passwords SET properties = '*' WHERE ID = 2;");
        QTest::newRow("another salt")
            << QByteArray("UPDATE Passwords SET salt = 'another salt, long enough' WHERE ID = 2;");
    }

    void undecryptableRecordStops()
    {
        QFETCH(QByteArray, change);
        test::BuiltStore built;
        QVERIFY(built.isBuilt());
        const auto store = built.unlock();
        const QString secret = QStringLiteral("secret value 4711");
        const QString properties = QStringLiteral(R"([{"label":"p","value":"%1","type":"password"}])").arg(secret);
        for (int record = 0; record < 3; ++record)
            QVERIFY(store->save_password(0, QStringLiteral("R"), properties, secret, -1, -1, std::nullopt, -1,
                                         std::nullopt)
                        .success);
        store->database_connection->exec(change.constData());
        const QString message = test::errorMessageOf<ExportError>([&] { buildExportDocument(*store); });
        QVERIFY2(message.startsWith(QStringLiteral("The record 2 could not be decrypted. ")), qPrintable(message));
        QVERIFY(!message.contains(secret));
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

    void descriptionThatIsNotHexStops()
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
        const QString message = test::errorMessageOf<ExportError>([&] { buildExportDocument(*store); });
        QVERIFY2(message.contains(QStringLiteral("Its description is not in hex form.")), qPrintable(message));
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
