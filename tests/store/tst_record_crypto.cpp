/*
 * Checks how Credential encrypts and decrypts the texts of a record: rows stored by an independent
 * writer must decrypt to the expected values, and its own output must come back whole. The row key
 * depends on a password, a salt and two Argon2 costs; an empty password and a cost of -1 stand for
 * the values that initTestCase() loads into the shared m_store. A wrong input gives other bytes
 * and no error, so the tests have to compare texts and cannot wait for a failure.
 */
#include "store/credential.h"
#include "store/json.h"
#include "store/text_codec.h"
#include "store_test_support.h"
#include "test_registry.h"

#include <QTest>

using namespace ostrelle;

namespace {
// Salt, properties and description of the fixture's rows in table Passwords, as its independent
// writer stored them.
struct FixtureRow {
    // Matches the "id" of a record in the expected values. The ids have gaps (1, 2, 5), so they
    // are no index into the table below.
    int id;
    const char *salt;
    const char *properties;
    const char *description;
};

// The line feeds inside the literals belong to the stored texts, and decryption has to cope with
// them. The second row has no description, which must come back empty.
const FixtureRow fixtureRows[] = {
    {1, "zJMTZT8YD92Z4m4RNtDh42TnrRttngfwbg1tXtdEMGEBGCnDuS8Vj4yvm6HddTP89DjkwXGXvTy7bNWn",
     "a0cuEtMuAXeWgfVLM7qV2IVrk/VDNK2y+T0/GzILfdSRj78uhqg+97yYAyIamwqJjgwRb8OrzOOo\n"
     "JuUHJVihWa2X+dHTJZUnNmAbTMfLR8reFHlwqLyPNLMUkkh0mYbZr73Nh1bcyb/u3s6bajuOx8dM\n"
     "J9qZiAQoypX/qrT7FKqYvOIOib75T2x4dCQWW3JVsL4NhEfxdiGXos+C4Uoi4VplszKCU5kuFDxV\n"
     "d6D7vzjvbQd3MJ/t9QzAqda0684OefypxMkC",
     "BQw4R4YpViuCg+EearjLghvLIqdvsktM"},
    {2, "Rj3zRredjwSj8d2dtgtwNjFaRuNS3TxzWfzXbJ1C9Z4hKQ6Ex114RBQBupb5GhN1NqfqTJRy4stUCrhq",
     "IrrEASFPwbpZZ8Fgbw1wG4H68VTgNXX38/BYJt1XZDL56nXVqjbsSETzoHe18c/ROJ4eOHXJ1jxf\n"
     "VOo=",
     ""},
    {5, "4EdU3A87PUrYm9bR4TppDkz5r6navqVNhcJG8upUG2dP9tNSDjCRXBcpBgjG4uXpBZBWDxjFeEHWkMXU",
     "EVcwucwgkk4lXSeaAxsbjRqNkFFdunG4g3szc2vUZ/ihacKNI6nCnpVsPEn+knan7PlL4m5lc8hp\n"
     "ijBNi0bJOHgoXUnrIV1XTA/bJMkLrJ+CQu0ovpyzRNH6Ex2PUyOnU7Nc0D2swD9aBFCRque5Q516\n"
     "7S/fWrVTrC7yYQhI2H23XbUYWUGqzfd5A+ayFzhoBgrnAyu03ZfLigkgD53qO1oUd4AJUF4XZBdk\n"
     "YqasoJEPrPANHBmFwDPYHoSaFlS5xOaR3a/VnSOXE9/8TI1IXsCqZccgD1M7Pru5r46S",
     "fE8k7JsnwRc1VzOUWg1ZmjKJ5XkzSKCuj9bsmdwJFCr8Fg=="},
};

// Fixed, so that two encryptions of the same text can be compared with each other.
const QByteArray testSalt = "salt-of-a-record-0123456789";
} // namespace

class RecordCryptoTest : public QObject {
    Q_OBJECT

    Json m_expected;
    Credential m_store;

private slots:
    // Runs once before all tests; if a check fails here, Qt Test skips the others, which could do
    // nothing without these values.
    void initTestCase()
    {
        m_expected = test::storeBasicExpected();
        QVERIFY(m_expected.is_object());

        // The fields that the unlock loads from "s" and "y".
        const Json &y = m_expected["y"];
        // The key goes in as the bytes of its text, without any decoding.
        m_store.local_db_record_encryption_key =
            SecretBytes(QByteArray::fromStdString(y["local-db-record-encryption-key"].get<std::string>()));
        m_store.argon_record_calc_cost = y["argon-record-calc-costs"].get<qint64>();
        m_store.argon_record_memory_cost = y["argon-record-mem-costs"].get<qint64>();
        // This cost, from "s", is what roundTripAndSubstitutions() expects a memory cost of -1 to
        // stand for, not argon_record_memory_cost.
        m_store.argon_mem_costs = m_expected["s"]["argon-mem-costs"].get<qint64>();
    }

    void fixtureRecordsDecrypt_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(fixtureRows)); ++i)
            QTest::addRow("record %d", fixtureRows[i].id) << i;
    }

    void fixtureRecordsDecrypt()
    {
        QFETCH(int, row);
        const FixtureRow &stored = fixtureRows[row];
        // Stays null if the expected values have no record of that id, and the check after the
        // loop then ends the test. Otherwise it points into m_expected.
        const Json *expected = nullptr;
        for (const Json &record : m_expected["records"])
            if (record["id"] == stored.id)
                expected = &record;
        QVERIFY(expected);

        const RecordPlainTexts plain =
            m_store.argon_decrypt_record(stored.properties, {}, stored.salt, -1, -1, stored.description);
        // Both sides pass through compactJson(), so a difference in white space does not count.
        QCOMPARE(compactJson(parseJson(plain.data)), compactJson((*expected)["properties"]));
        // A description is turned into hex text before it is encrypted, so decryption returns hex
        // that still has to be decoded. Bytes that are no hex give no value.
        const auto description = fromHexText(plain.data2);
        QVERIFY(description.has_value());
        QCOMPARE(QString::fromUtf8(*description), fromStd((*expected)["description"].get<std::string>()));
        QVERIFY(plain.milliseconds > 0.0);
    }

    void roundTripAndSubstitutions_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("text2");
        QTest::newRow("both texts") << QByteArray("[{\"label\":\"pin\",\"value\":\"1234\",\"type\":\"password\"}]")
                                    << toHexText(QStringLiteral("Grüße").toUtf8());
        QTest::newRow("no description") << QByteArray("[]") << QByteArray();
    }

    void roundTripAndSubstitutions()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, text2);
        const RecordCipherTexts stored = m_store.argon_encrypt_record(text, {}, testSalt, -1, -1, text2);
        // An empty second text is left empty and not encrypted into something, so a missing
        // description stays recognisable.
        QCOMPARE(stored.encr_string2.isEmpty(), text2.isEmpty());
        QVERIFY(stored.milliseconds > 0.0);

        // Spells out what the empty password and the two -1 stand for. Equal cipher texts can
        // serve as proof because the same inputs always give the same output.
        const RecordCipherTexts explicitCosts = m_store.argon_encrypt_record(
            text, m_store.local_db_record_encryption_key, testSalt, m_store.argon_record_calc_cost,
            m_store.argon_mem_costs, text2);
        QCOMPARE(explicitCosts.encr_string, stored.encr_string);
        QCOMPARE(explicitCosts.encr_string2, stored.encr_string2);

        const RecordPlainTexts plain =
            m_store.argon_decrypt_record(stored.encr_string, {}, testSalt, -1, -1, stored.encr_string2);
        QCOMPARE(plain.data, text);
        QCOMPARE(plain.data2, text2);
    }

    // A wrong row key is no error: the texts decrypt into other bytes of the same length.
    void otherInputsGiveOtherText_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<qint64>("calcCost");
        QTest::addColumn<qint64>("memoryCost");
        // Each row changes one input and leaves the others at their defaults, so the difference
        // can only come from that one. The 2 and the 128 work only as long as the fixture's own
        // costs are others.
        QTest::newRow("other salt") << QByteArray() << QByteArray("another-salt-0123") << qint64(-1) << qint64(-1);
        QTest::newRow("other password") << QByteArray("not the record key") << testSalt << qint64(-1) << qint64(-1);
        QTest::newRow("other time cost") << QByteArray() << testSalt << qint64(2) << qint64(-1);
        QTest::newRow("other memory cost") << QByteArray() << testSalt << qint64(-1) << qint64(128);
    }

    void otherInputsGiveOtherText()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(qint64, calcCost);
        QFETCH(qint64, memoryCost);
        const QByteArray text = "[{\"label\":\"a\",\"value\":\"b\",\"type\":\"name\"}]";
        const RecordCipherTexts stored = m_store.argon_encrypt_record(text, {}, testSalt, -1, -1, {});
        const RecordPlainTexts plain =
            m_store.argon_decrypt_record(stored.encr_string, password, salt, calcCost, memoryCost, {});
        // The length is kept, so it says nothing about whether the key was right.
        QCOMPARE(plain.data.size(), text.size());
        QVERIFY(plain.data != text);
        QVERIFY(plain.data2.isEmpty());
    }

    void sameSaltSameCipherNewSaltOther()
    {
        const QByteArray text = "[]";
        const auto first = m_store.argon_encrypt_record(text, {}, testSalt, -1, -1, {});
        QCOMPARE(m_store.argon_encrypt_record(text, {}, testSalt, -1, -1, {}).encr_string, first.encr_string);
        // Nothing random enters the encryption, so only the salt makes equal texts of two records
        // differ; one more byte in it is enough.
        QVERIFY(m_store.argon_encrypt_record(text, {}, testSalt + "x", -1, -1, {}).encr_string != first.encr_string);
    }

    // Only -1 stands for a stored cost; 0 and other negative values reach Argon2 and are refused.
    void otherCostsAreNotSubstituted_data()
    {
        QTest::addColumn<qint64>("calcCost");
        QTest::addColumn<qint64>("memoryCost");
        // The other cost stays at -1 and is valid, so the refusal must come from the one named in
        // the row.
        QTest::newRow("time cost 0") << qint64(0) << qint64(-1);
        QTest::newRow("time cost -2") << qint64(-2) << qint64(-1);
        QTest::newRow("memory cost 0") << qint64(-1) << qint64(0);
    }

    void otherCostsAreNotSubstituted()
    {
        QFETCH(qint64, calcCost);
        QFETCH(qint64, memoryCost);
        QVERIFY_THROWS_EXCEPTION(CryptoError,
                                 m_store.argon_encrypt_record("[]", {}, testSalt, calcCost, memoryCost, {}));
    }
};

OSTRELLE_REGISTER_TEST(RecordCryptoTest)
#include "tst_record_crypto.moc"
