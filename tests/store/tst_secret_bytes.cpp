/*
 * Follows which bytes SecretBytes wipes, and when, through an observer that copies them into a
 * list. The first test moves and assigns values directly, while the other two open a built store
 * and look for its keys in that list. Those two work out the expected keys before they create the
 * WipeRecord, so that the preparation leaves no entries behind.
 */
#include "store/credential.h"
#include "store/secret_bytes.h"
#include "store_builder.h"
#include "test_registry.h"

#include <QTest>

#include <algorithm>
#include <optional>

using ostrelle::Credential;
using ostrelle::SecretBytes;

namespace {

// The bytes of every wipe while one lives, in their order.
class WipeRecord {
public:
    // The initialiser installs the observer and keeps the one it replaced, which the destructor
    // puts back. The list is static and outlives each record, so a new record has to empty it.
    WipeRecord() : m_previous(SecretBytes::observeWipes(&WipeRecord::note)) { wiped().clear(); }
    ~WipeRecord() { SecretBytes::observeWipes(m_previous); }
    WipeRecord(const WipeRecord &) = delete;
    WipeRecord &operator=(const WipeRecord &) = delete;

    static QList<QByteArray> &wiped()
    {
        static QList<QByteArray> list;
        return list;
    }

private:
    // Makes a copy, because the view refers to memory that the wipe clears.
    static void note(QByteArrayView bytes) { wiped().append(bytes.toByteArray()); }

    SecretBytes::WipeObserver m_previous;
};

SecretBytes secret(const char *text)
{
    return SecretBytes(QByteArray(text));
}

QByteArray bytesOf(const SecretBytes &bytes)
{
    return QByteArrayView(bytes).toByteArray();
}

} // namespace

class SecretBytesTest : public QObject {
    Q_OBJECT

private slots:
    // Each value is wiped once, by whoever holds it last; a moved-from value holds nothing.
    void wipedWhenItGoes()
    {
        // Declared outside the inner block, so that it still observes when the values in the block
        // are destroyed.
        const WipeRecord record;
        {
            SecretBytes first = secret("first key");
            SecretBytes second(std::move(first));
            QCOMPARE(first.size(), 0);
            QCOMPARE(bytesOf(second), QByteArray("first key"));
            QVERIFY(record.wiped().isEmpty());

            // The assignment ends the old value of second, so "first key" is wiped here and not at
            // the end of the block.
            second = secret("second key");
            QCOMPARE(record.wiped(), QList<QByteArray>{"first key"});
            SecretBytes third;
            third = std::move(second);
            QCOMPARE(second.size(), 0);
            QCOMPARE(record.wiped(), QList<QByteArray>{"first key"});

            SecretBytes zeros(4);
            QCOMPARE(bytesOf(zeros), QByteArray(4, '\0'));
            zeros.data()[0] = 'z';
        }
        // Locals go in reverse order: zeros with its changed first byte, then third, which took
        // over "second key". By then second and first are empty and add nothing. The explicit
        // length 4 keeps the zero bytes, at which a plain literal would end.
        QCOMPARE(record.wiped(), (QList<QByteArray>{"first key", QByteArray("z\0\0\0", 4), "second key"}));
    }

    // The row key of each record lives for one encryption or decryption and is wiped then.
    void rowKeyIsWipedAfterItsRecord()
    {
        const ostrelle::test::BuiltStore built;
        QVERIFY(built.isBuilt());
        const std::unique_ptr<Credential> store = built.unlock();
        QVERIFY(store->authenticated);
        const QByteArray salt = "a row salt of some length";
        // The key expected for the row, derived from the record key and the salt with the store's
        // own costs.
        const QByteArray rowKey = bytesOf(Credential::argon2_generate(
                                              built.spec().recordKey.toUtf8(), salt,
                                              built.spec().recordTimeCost, built.spec().memoryCost)
                                              .hash);

        const WipeRecord record;
        const QByteArray cipher = store->argon_encrypt_record("text", {}, salt, -1, -1, {}).encr_string;
        QCOMPARE(record.wiped(), QList<QByteArray>{rowKey});
        QCOMPARE(store->argon_decrypt_record(cipher, {}, salt, -1, -1, {}).data, QByteArray("text"));
        // Decryption derives the same key again and wipes it once more, hence two equal entries.
        QCOMPARE(record.wiped(), (QList<QByteArray>{rowKey, rowKey}));
    }

    // The master password's bytes, the master key and the decrypted credentials go at the end of
    // the unlock; the database key and the record key that the store holds when it closes.
    void storeKeysAreWiped()
    {
        const ostrelle::test::BuiltStore built;
        QVERIFY(built.isBuilt());
        const QByteArray masterKey = ostrelle::test::masterKey(built.spec());
        const WipeRecord record;
        // The optional lets the test destroy the store while the record is still observing.
        std::optional<Credential> store(std::in_place, built.spec().masterPassword);
        QVERIFY(store->authenticated);
        const QList<QByteArray> unlock = record.wiped();
        QVERIFY(unlock.contains(masterKey));
        QVERIFY(unlock.contains(built.spec().masterPassword.toUtf8()));
        // The decrypted credentials are recognised by their form: text that opens with a brace and
        // contains the record key.
        QVERIFY(std::any_of(unlock.cbegin(), unlock.cend(), [&](const QByteArray &bytes) {
            return bytes.startsWith('{') && bytes.contains(built.spec().recordKey.toUtf8());
        }));

        store.reset();
        // Wipes are only appended, so skipping as many entries as the unlock made leaves those of
        // the closing store.
        const QList<QByteArray> closed = record.wiped().mid(unlock.size());
        QVERIFY(closed.contains(built.spec().databaseKey.toUtf8()));
        QVERIFY(closed.contains(built.spec().recordKey.toUtf8()));
    }
};

OSTRELLE_REGISTER_TEST(SecretBytesTest)
#include "tst_secret_bytes.moc"
