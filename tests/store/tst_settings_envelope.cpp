/*
 * Tests the settings files, which hold a JSON object as text or as hex digits of that text,
 * encrypted and written as Base64 lines. The tests work in a temporary copy of the fixture and go
 * through readSettingsEnvelope and writeSettingsEnvelope, using the cipher functions directly to
 * inspect a file or to craft one. Two kinds of failure are kept apart: content that cannot be
 * understood gives a discarded Json, while a file that cannot be read or written raises
 * EnvelopeFileError.
 */
#include "store/credential.h"
#include "store/settings_envelope.h"
#include "store_test_support.h"
#include "test_registry.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrelle;

namespace {
// True when the owner may read and write, and nobody else has any access.
bool ownerReadWriteOnly(const QString &path)
{
    // Qt also reports the rights of the current user, in the digit that is 0 in this mask. A file
    // of mode 0600 read by its owner gives 0x6600, and the mask leaves 0x6000, which is ReadOwner
    // with WriteOwner.
    constexpr auto ownerGroupOther = QFileDevice::Permissions(0x7077);
    return (QFileInfo(path).permissions() & ownerGroupOther)
        == (QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
} // namespace

class SettingsEnvelopeTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    Json m_expected;

private slots:
    // Runs before the data functions too, so they can read files of the copied fixture.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(test::copyFixture(QStringLiteral("store-basic"), m_dir.path()));
        m_expected = test::storeBasicExpected();
        QVERIFY(m_expected.is_object());
    }

    void fixtureFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("key-derivation settings") << "s";
        QTest::newRow("generator settings") << "o";
    }

    // The fixture was written by an independent implementation: reading must give its objects,
    // keys in their order, and writing the same object must give the same bytes.
    void fixtureFiles()
    {
        // The name serves twice, as the file in the folder and as the member of the expected
        // object.
        QFETCH(QString, name);
        const QString original = m_dir.filePath(name);
        const Json &object = m_expected[toStd(name)];
        QCOMPARE(compactJson(readSettingsEnvelope(original, settingsKey(), EnvelopeForm::Hex)), compactJson(object));

        // Written beside the original, which is needed unchanged for the comparison and, in the
        // case of "o", by the wrong-key row of a later test.
        const QString rewritten = m_dir.filePath(name + QStringLiteral(".new"));
        writeSettingsEnvelope(rewritten, object, settingsKey(), EnvelopeForm::Hex);
        QCOMPARE(test::fileBytes(rewritten), test::fileBytes(original));
    }

    void settingsKeyIsTheBuildSetting()
    {
        // A write and a read that both call settingsKey() agree on whatever it returns, so the
        // literal pins the value itself.
        QCOMPARE(settingsKey(), QByteArray("ad7f3e0f331161a614f2def37e92acf2d53f9df8f3d"));
    }

    void forms_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QByteArray>("plainStart");
        // Both starts stand for the same two characters, an opening brace and a quote: 7b and 22
        // are their hex codes.
        QTest::newRow("hex") << int(EnvelopeForm::Hex) << QByteArray("7b22");
        QTest::newRow("plain") << int(EnvelopeForm::Plain) << QByteArray("{\"");
    }

    void forms()
    {
        QFETCH(int, form);
        QFETCH(QByteArray, plainStart);
        // The form travels through the data table as an int and becomes the enum again here.
        const auto envelopeForm = static_cast<EnvelopeForm>(form);
        const QString path = m_dir.filePath(QStringLiteral("form-%1").arg(form));
        Json object;
        object["left"] = 12;
        object["title"] = "Grüße";
        // Long enough to force several lines: 76 Base64 characters carry 57 bytes, so these 200
        // bytes alone take more than three lines even in the plain form.
        object["long"] = std::string(200, 'z');
        writeSettingsEnvelope(path, object, settingsKey(), envelopeForm);

        const QByteArray content = test::fileBytes(path);
        QVERIFY(content.endsWith('\n'));
        QVERIFY(!content.endsWith("\n\n"));
        // The final line end is cut off first, as split would otherwise return an empty last line.
        const QList<QByteArray> lines = content.chopped(1).split('\n');
        // Every line except the last must be full; the last may be shorter.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            QCOMPARE(lines[i].size(), 76);
        QCOMPARE_LE(lines.last().size(), 76);
        // The whole content can be passed in, because decryption skips the line breaks.
        QVERIFY(Credential::aes_decrypt(content, settingsKey()).startsWith(plainStart));
        QCOMPARE(compactJson(readSettingsEnvelope(path, settingsKey(), envelopeForm)), compactJson(object));
        QVERIFY(ownerReadWriteOnly(path));
    }

    void rewriteReplacesTheWholeFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("x"));
        // The old file is much longer than the new content and readable by others. Overwriting it
        // in place would leave a tail of 'A' or the wider permissions, and the two checks at the
        // end would catch either.
        QVERIFY(test::writeFileBytes(path, QByteArray(5000, 'A')));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        Json object;
        object["top"] = 1;
        writeSettingsEnvelope(path, object, settingsKey(), EnvelopeForm::Plain);
        QCOMPARE(test::fileBytes(path), Credential::aes_encrypt(compactJson(object), settingsKey()) + '\n');
        QVERIFY(ownerReadWriteOnly(path));
    }

    // Each row stops the reader at a different stage: Base64, the hex digits, or the type of the
    // JSON value.
    void unreadableContentIsDiscarded_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("key");
        const QByteArray otherKey = QByteArray(43, 'f');
        // These digits spell "[1]", which decrypts, decodes and parses, but is an array.
        const QByteArray hexOfArray = Credential::aes_encrypt("5b315d", settingsKey()) + '\n';
        QTest::newRow("empty file") << QByteArray() << settingsKey();
        QTest::newRow("not Base64") << QByteArray("***\n") << settingsKey();
        // A wrong key raises no error in the cipher; it yields other bytes, which then fail as
        // hex.
        QTest::newRow("wrong key") << test::fileBytes(m_dir.filePath(QStringLiteral("o"))) << otherKey;
        // Valid JSON, but stored as plain text where the reader is told to expect hex.
        QTest::newRow("not hex") << Credential::aes_encrypt("{}", settingsKey()) << settingsKey();
        QTest::newRow("JSON but no object") << hexOfArray << settingsKey();
    }

    void unreadableContentIsDiscarded()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, key);
        const QString path = m_dir.filePath(QStringLiteral("damaged"));
        QVERIFY(test::writeFileBytes(path, content));
        QVERIFY(readSettingsEnvelope(path, key, EnvelopeForm::Hex).is_discarded());
    }

    // Members the program does not write (another program's) are read, however many, at any
    // depth, so that the reader can ignore them.
    void objectsOfAnyMembersAreRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Builds the text by hand: objectOf(3) gives {"k0":0,"k1":1,"k2":2}. The comma goes before
        // each member but the first.
        const auto objectOf = [](int count, int first = 0) {
            QByteArray text = "{";
            for (int i = first; i < first + count; ++i)
                text += (i > first ? ",\"k" : "\"k") + QByteArray::number(i) + "\":" + QByteArray::number(i);
            return text + "}";
        };
        QTest::newRow("16 members") << objectOf(16);
        QTest::newRow("17 members") << objectOf(17);
        QTest::newRow("17 members inside") << "{\"a\":" + objectOf(17) + "}";
        QTest::newRow("20,000 members") << objectOf(20000);
    }

    void objectsOfAnyMembersAreRead()
    {
        QFETCH(QByteArray, json);
        const QString path = m_dir.filePath(QStringLiteral("members"));
        // Encrypted here without writeSettingsEnvelope, so that the reader gets exactly the text
        // of the row.
        QVERIFY(test::writeFileBytes(path, Credential::aes_encrypt(json.toHex(), settingsKey()) + '\n'));
        const Json object = readSettingsEnvelope(path, settingsKey(), EnvelopeForm::Hex);
        QVERIFY(!object.is_discarded());
        // Comparing the text also checks the order: sorted keys would put k10 before k2.
        QCOMPARE(compactJson(object), json);
    }

    void missingFileRaises()
    {
        QVERIFY_THROWS_EXCEPTION(EnvelopeFileError,
                                 readSettingsEnvelope(m_dir.filePath(QStringLiteral("none")), settingsKey(),
                                                      EnvelopeForm::Hex));
    }

    void missingFolderRaises()
    {
        Json object;
        object["a"] = true;
        // The writer does not create the missing folder; it raises as for other file errors.
        QVERIFY_THROWS_EXCEPTION(EnvelopeFileError,
                                 writeSettingsEnvelope(m_dir.filePath(QStringLiteral("none/p")), object,
                                                       settingsKey(), EnvelopeForm::Hex));
    }

    void unwritableFolderRaisesAndKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p"));
        Json object;
        object["a"] = true;
        writeSettingsEnvelope(path, object, settingsKey(), EnvelopeForm::Hex);
        const QByteArray before = test::fileBytes(path);
        // Without the write permission no file can be created or replaced in the folder.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // An administrator may write in spite of the mode, so the failure cannot be provoked. The
        // permissions are restored before the skip, so that the temporary folder can be removed.
        if (QFileInfo(dir.path()).isWritable()) {
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("running with permissions that ignore the folder's mode");
        }
        // The new value differs from the stored one, so a write that got through would show in the
        // bytes.
        object["a"] = false;
        QVERIFY_THROWS_EXCEPTION(EnvelopeFileError, writeSettingsEnvelope(path, object, settingsKey(), EnvelopeForm::Hex));
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(test::fileBytes(path), before);
    }
};

OSTRELLE_REGISTER_TEST(SettingsEnvelopeTest)
#include "tst_settings_envelope.moc"
