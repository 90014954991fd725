// A description read only as far as its start: what the start holds, and how a save puts the
// edited start back in front of the stored rest that was never read.
#include "store/credential.h"
#include "store/sqlite.h"
#include "store/text_codec.h"
#include "store_builder.h"
#include "test_registry.h"

#include <QTest>

#include <memory>

using namespace ostrelle;

namespace {

// Two-, three- and four-byte characters (the last a surrogate pair), line ends of both kinds and
// plain text, so that cuts land inside characters, digit pairs, Base64 groups and lines.
QString mixedDescription()
{
    QString text;
    for (int line = 0; line < 60; ++line)
        text += QStringLiteral("ä€\U0001D11E line %1 with some plain text\r\n").arg(line) + QString(line % 7, u'x')
                + u'\n';
    return text;
}

} // namespace

class DescriptionStartTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BuiltStore> m_built;
    std::unique_ptr<Credential> m_store;

    qint64 save(const QString &description, qint64 id = 0, const QByteArray *storedStart = nullptr)
    {
        const SavePasswordResult result =
            m_store->save_password(id, QStringLiteral("Notes"), QStringLiteral("[]"), description, -1, -1,
                                   std::nullopt, -1, std::nullopt, storedStart);
        return result.success ? result.id : -1;
    }

    QByteArray storedDescription(qint64 id)
    {
        sql::Statement query = m_store->database_connection->prepare("SELECT description FROM Passwords WHERE ID = ?;");
        query.bind(1, id);
        return query.step() ? query.bytes(0) : QByteArray();
    }

    // Stores `hexText` as the record's description text, encrypted under the record's own key.
    void storeDescriptionHex(qint64 id, const QByteArray &hexText)
    {
        sql::Statement salt = m_store->database_connection->prepare("SELECT salt FROM Passwords WHERE ID = ?;");
        salt.bind(1, id);
        QVERIFY(salt.step());
        const RecordCipherTexts cipher =
            m_store->argon_encrypt_record(QByteArray("[]"), QByteArray(), salt.bytes(0), -1, -1, hexText);
        m_store->database_connection->prepare("UPDATE Passwords SET description = ? WHERE ID = ?;")
            .bindUtf8(1, cipher.encr_string2)
            .bind(2, id)
            .run();
    }

private slots:
    void initTestCase()
    {
        m_built = std::make_unique<test::BuiltStore>();
        QVERIFY(m_built->isBuilt());
    }

    void cleanupTestCase()
    {
        m_store.reset();
        m_built.reset();
    }

    void init()
    {
        m_store = m_built->unlock();
        QVERIFY(m_store->authenticated);
        m_store->database_connection->exec("DELETE FROM Passwords;");
    }

    // Wherever the read stops, the start is a start of the whole description, ends at a whole
    // character and comes with its stored bytes; the rest's size is what is left, to a byte.
    void startOfTheWhole_data()
    {
        QTest::addColumn<qint64>("startBytes"); // below zero: that many short of the stored text
        for (const qint64 bytes : {1, 3, 4, 5, 76, 77, 78, 81, 155, 700, 1001, 2999, -1, -2})
            QTest::addRow("%lld bytes", static_cast<long long>(bytes)) << bytes;
    }

    void startOfTheWhole()
    {
        QFETCH(qint64, startBytes);
        const QString description = mixedDescription();
        const qint64 id = save(description);
        const qint64 stored = storedDescription(id).size();
        QVERIFY(stored > 2999);
        if (startBytes < 0)
            startBytes += stored;

        const FoundPassword found = m_store->find_password(id, DescriptionRead{0, startBytes});
        QCOMPARE(found.title, QStringLiteral("Notes"));
        QVERIFY(found.descriptionStart);
        QVERIFY2(description.startsWith(found.description), qPrintable(found.description.right(20)));
        QCOMPARE(found.descriptionStart->bytes, found.description.toUtf8());
        // However little is left, the area is told that a rest follows: it then hands the
        // start back, and the save keeps that rest.
        QVERIFY(found.descriptionStart->restBytes > 0);
        // Three stored bytes hold a byte of the text at best; a start drops less than a group,
        // a digit pair and a character.
        QVERIFY(found.description.toUtf8().size() * 8 / 3 <= startBytes);
        QVERIFY(found.description.toUtf8().size() >= (startBytes * 76 / 77 - 4) * 3 / 8 - 4);
        const qint64 wholeBytes = description.toUtf8().size();
        QVERIFY(qAbs(found.descriptionStart->restBytes - (wholeBytes - found.descriptionStart->bytes.size())) <= 1);
        // A save of the start as read leaves the description as it was.
        QCOMPARE(save(found.description, id, &found.descriptionStart->bytes), id);
        QCOMPARE(m_store->find_password(id).description, description);
    }

    // Within the limit, and for what is no stored text, the description is read whole as before.
    void readWholeOtherwise_data()
    {
        QTest::addColumn<QString>("setValue"); // SQL for the description column, or empty
        QTest::addColumn<qint64>("wholeUpTo");
        QTest::addColumn<QString>("description");
        const QString mixed = mixedDescription();
        QTest::newRow("within the limit") << QString() << qint64(1'000'000) << mixed;
        QTest::newRow("no limit") << QString() << qint64(-1) << mixed;
        QTest::newRow("NULL") << QStringLiteral("NULL") << qint64(0) << QString();
        QTest::newRow("as a blob") << QStringLiteral("CAST(description AS BLOB)") << qint64(0) << mixed;
    }

    void readWholeOtherwise()
    {
        QFETCH(QString, setValue);
        QFETCH(qint64, wholeUpTo);
        QFETCH(QString, description);
        const qint64 id = save(mixedDescription());
        if (!setValue.isEmpty()) {
            const QByteArray sql = "UPDATE Passwords SET description = " + setValue.toLatin1() + " WHERE ID = ?;";
            m_store->database_connection->prepare(sql.constData()).bind(1, id).run();
        }
        const FoundPassword found = m_store->find_password(id, DescriptionRead{wholeUpTo, 10});
        QVERIFY(!found.descriptionStart);
        QCOMPARE(found.description, description);
        QCOMPARE(m_store->find_password(id, DescriptionRead{0, 10}).id, id);
        QCOMPARE(m_store->find_password(id + 1, DescriptionRead{0, 10}).id, qint64(0));
    }

    // The user's start takes the place of the start read, the rest follows byte for byte, and
    // a second save keeps the rest after the start the first one stored.
    void savesKeepTheUnreadRest()
    {
        const QString description = mixedDescription();
        const qint64 id = save(description);
        const FoundPassword found = m_store->find_password(id, DescriptionRead{0, 500});
        QVERIFY(found.descriptionStart);
        const QString rest = description.sliced(found.description.size());

        const QString first = QStringLiteral("Typed ") + found.description.sliced(2);
        QCOMPARE(save(first, id, &found.descriptionStart->bytes), id);
        QCOMPARE(m_store->find_password(id).description, first + rest);

        const QByteArray firstBytes = first.toUtf8();
        QCOMPARE(save(QStringLiteral("€"), id, &firstBytes), id);
        QCOMPARE(m_store->find_password(id).description, QStringLiteral("€") + rest);
    }

    // A start that another writer changed since it was read, or the record's removal, refuses the
    // save and leaves the stored record as that writer left it.
    void staleStartRefusesTheSave()
    {
        const qint64 id = save(mixedDescription());
        const FoundPassword found = m_store->find_password(id, DescriptionRead{0, 500});
        QVERIFY(found.descriptionStart);
        const QString theirs = QStringLiteral("changed elsewhere ") + mixedDescription();
        QCOMPARE(save(theirs, id), id);
        const QByteArray before = storedDescription(id);

        const SavePasswordResult result = m_store->save_password(id, QStringLiteral("Mine"), QStringLiteral("[]"),
                                                                 QStringLiteral("mine"), -1, -1, std::nullopt, -1,
                                                                 std::nullopt, &found.descriptionStart->bytes);
        QVERIFY(!result.success);
        QCOMPARE(result.error, QStringLiteral("the record changed since it was opened"));
        QCOMPARE(storedDescription(id), before);
        QCOMPARE(m_store->find_password(id).title, QStringLiteral("Notes"));
    }

    // Damage in the start fails the open as a whole read does; damage in the rest that was not
    // read fails the save, which then writes nothing.
    void damageInTheStartOrTheRest()
    {
        const qint64 id = save(QString());
        const QByteArray start = toHexText(QByteArray(300, 'a'));
        storeDescriptionHex(id, "zz" + start);
        QVERIFY_THROWS_EXCEPTION(RecordError, m_store->find_password(id, DescriptionRead{0, 400}));

        storeDescriptionHex(id, start + "zz" + start);
        const FoundPassword found = m_store->find_password(id, DescriptionRead{0, 400});
        QVERIFY(found.descriptionStart);
        QCOMPARE(found.description, QString(qsizetype(found.descriptionStart->bytes.size()), u'a'));
        const QByteArray before = storedDescription(id);
        QVERIFY_THROWS_EXCEPTION(RecordError, save(QStringLiteral("b"), id, &found.descriptionStart->bytes));
        QCOMPARE(storedDescription(id), before);
    }
};

OSTRELLE_REGISTER_TEST(DescriptionStartTest)

#include "tst_description_start.moc"
