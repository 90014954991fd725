/*
 * Unlocks a copy of the fixture store once and compares what the lookups return with
 * expected.json. The copy has to be in place before the Credential is created, as that is given
 * only the master password. All tests share this one store and only read from it, so their order
 * does not matter.
 */
#include "store/credential.h"
#include "store/sqlite.h"
#include "store_test_support.h"
#include "temporary_data_folder.h"
#include "test_registry.h"

#include <QTest>

#include <memory>

using namespace ostrelle;

namespace {

// The expected file may hold null where a lookup returns empty text, so anything but a string
// becomes an empty QString.
QString textOrEmpty(const Json &value)
{
    return value.is_string() ? fromStd(value.get<std::string>()) : QString();
}

// The counterpart for ids: a null folder or parent is expected as 0.
qint64 integerOrZero(const Json &value)
{
    return value.is_number_integer() ? value.get<qint64>() : 0;
}

} // namespace

// The store written by an independent implementation reads back as its expected.json says.
class StoreFixtureTest : public QObject {
    Q_OBJECT

    test::TemporaryDataFolder m_dir;
    Json m_expected;
    // Declared after the folder, so that it is destroyed before the folder it reads from.
    std::unique_ptr<Credential> m_store;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(test::copyFixture(QStringLiteral("store-basic"), m_dir.path()));
        m_expected = test::storeBasicExpected();
        QVERIFY(m_expected.is_object());
        m_store = std::make_unique<Credential>(fromStd(m_expected["master_password"].get<std::string>()));
        QVERIFY(m_store->authenticated);
    }

    void cleanupTestCase()
    {
        // Closes the store while its folder still exists.
        m_store.reset();
    }

    void records()
    {
        const Json &records = m_expected["records"];
        // The loop visits only the expected records, so the count is what reveals a surplus one in
        // the store.
        QCOMPARE(m_store->passwords_count(), qint64(records.size()));
        for (const Json &record : records) {
            const qint64 id = record["id"].get<qint64>();
            const FoundPassword found = m_store->find_password(id);
            QCOMPARE(found.id, id);
            QCOMPARE(found.title, textOrEmpty(record["title"]));
            QCOMPARE(found.folder_id, integerOrZero(record["folder_id"]));
            // The row read gives the folder of the full read, NULL as 0.
            QCOMPARE(m_store->record_folder_id(id), std::optional<qint64>(found.folder_id));
            // Compared as compact text, so the order of the members counts as well as their
            // values.
            QCOMPARE(compactJsonText(found.properties), compactJsonText(record["properties"]));
            QCOMPARE(found.description, textOrEmpty(record["description"]));
            QVERIFY(found.rowset.exists);
        }
    }

    void folders()
    {
        const Json &folders = m_expected["folders"];
        // Counts the rows through the store's own connection, for the same reason as with the
        // records: the loop below would not notice an extra folder.
        auto count = m_store->database_connection->prepare("SELECT count(*) FROM Folders;");
        QVERIFY(count.step());
        QCOMPARE(count.int64(0), qint64(folders.size()));
        for (const Json &folder : folders) {
            const qint64 id = folder["id"].get<qint64>();
            const FoundFolder found = m_store->find_folder(id, -1);
            QCOMPARE(found.id, id);
            QCOMPARE(found.title, textOrEmpty(folder["title"]));
            QCOMPARE(found.description, textOrEmpty(folder["description"]));
            QCOMPARE(found.parent_id, integerOrZero(folder["parent_id"]));
        }
    }

    void missingIdsDeriveNothing_data()
    {
        QTest::addColumn<qint64>("id");
        // No record or folder of the fixture has this id, while 0 and -1 are values that no row is
        // expected to use.
        QTest::newRow("unused id") << qint64(6);
        QTest::newRow("0") << qint64(0);
        QTest::newRow("-1") << qint64(-1);
    }

    void missingIdsDeriveNothing()
    {
        QFETCH(qint64, id);
        const FoundPassword found = m_store->find_password(id);
        // A missing record raises nothing. It comes back with id 0, empty texts and an empty
        // properties array, and rowset.exists tells it from a real row.
        QCOMPARE(found.id, qint64(0));
        QCOMPARE(found.folder_id, qint64(0));
        QCOMPARE(found.title, QString());
        QCOMPARE(found.description, QString());
        QVERIFY(found.properties.is_array() && found.properties.empty());
        QVERIFY(!found.rowset.exists);
        QCOMPARE(m_store->find_folder(id, -1).id, qint64(0));
        // Here a missing record differs from one without a folder: the first gives no value, the
        // second gives 0.
        QCOMPARE(m_store->record_folder_id(id), std::nullopt);
    }
};

OSTRELLE_REGISTER_TEST(StoreFixtureTest)
#include "tst_store_fixture.moc"
