/*
 * Exercises how Password takes its generator settings from the encrypted file "o" in the data
 * folder, and how it writes them back. Constructing a Password does the reading, so the tests put
 * "o" into some state first and then check the fields, the bytes on disk and the warnings logged.
 * The tests share one temporary data folder member, replaced before each test row, so a file left
 * by one row can't reach the next. Expected warnings have to be announced before the constructor
 * that logs them.
 */
#include "hostile_files.h"
#include "platform/data_folder.h"
#include "store/credential.h"
#include "store/password.h"
#include "store/settings_envelope.h"
#include "store/text_codec.h"
#include "store_test_support.h"
#include "temporary_data_folder.h"
#include "test_registry.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace ostrelle;
using ostrelle::platform::DataFolder;

namespace {
// Undoes the layers of the file: decryption with the settings key, then hex text to JSON bytes.
// The result is dereferenced unchecked, so call it only where "o" should hold a valid envelope.
QByteArray decryptedJson(const QString &path)
{
    return *fromHexText(Credential::aes_decrypt(test::fileBytes(path), settingsKey()));
}

// Compared byte for byte with what is written, so key order and the lack of blanks matter. It is
// also the starting object for the oversized number rows.
const QByteArray defaultsJson = "{\"dash-each\":5,\"length\":8,\"lower-chars\":true,\"numbers\":true,"
                                "\"special-chars\":true,\"upper-chars\":true,\"save-settings\":false}";

// A failed check returns from this helper only; the calling test still runs on, though it is
// already marked as failed.
void verifyDefaults(const Password &settings)
{
    QCOMPARE(settings.length, 8);
    QCOMPARE(settings.dash_each, 5);
    QVERIFY(settings.lower_chars && settings.upper_chars && settings.numbers && settings.special_chars);
    QVERIFY(!settings.save_settings);
}
} // namespace

class GeneratorSettingsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TemporaryDataFolder> m_dir;

    QString oPath() const { return m_dir->filePath(QStringLiteral("o")); }

private slots:
    void init()
    {
        m_dir = std::make_unique<test::TemporaryDataFolder>();
        QVERIFY(m_dir->isValid());
    }

    void cleanup() { m_dir.reset(); }

    void missingFileIsCreatedWithTheDefaults()
    {
        // Shows that the constructor below, not the folder's setup, creates the file.
        QVERIFY(!QFile::exists(oPath()));
        const Password settings;
        verifyDefaults(settings);
        QCOMPARE(decryptedJson(oPath()), defaultsJson);
    }

    // The numbers and three of the flags differ from the defaults, so a reread that fell back to 8
    // and 5 would be noticed.
    void writtenInKeyOrderAndReadBack()
    {
        Password settings;
        settings.length = 13;
        settings.dash_each = 0;
        settings.lower_chars = false;
        settings.special_chars = false;
        settings.save_settings = true;
        settings.write_settings_to_file();
        QCOMPARE(decryptedJson(oPath()),
                 QByteArray("{\"dash-each\":0,\"length\":13,\"lower-chars\":false,\"numbers\":true,"
                            "\"special-chars\":false,\"upper-chars\":true,\"save-settings\":true}"));

        const Password reread;
        QCOMPARE(reread.length, 13);
        QCOMPARE(reread.dash_each, 0);
        QVERIFY(!reread.lower_chars && reread.upper_chars && reread.numbers && !reread.special_chars);
        QVERIFY(reread.save_settings);
    }

    void fixtureFileIsRead()
    {
        QVERIFY(test::copyFixture(QStringLiteral("store-basic"), m_dir->path()));
        const QByteArray before = test::fileBytes(oPath());
        // A failed read also ends in the defaults, so the values alone can't prove that the
        // fixture was read. Failing on any warning tells the two apart.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        const Password settings;
        verifyDefaults(settings); // the fixture stores the default values
        QCOMPARE(test::fileBytes(oPath()), before);
    }

    // A damaged "o" must not stop a record save: defaults in memory, the file kept as it is, and
    // one line in the log naming the file.
    void unreadableFileGivesDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        const auto envelope = [](const QByteArray &json) {
            return Credential::aes_encrypt(toHexText(json), settingsKey()) + '\n';
        };
        QTest::newRow("garbage") << QByteArray("not an envelope\n");
        QTest::newRow("empty") << QByteArray();
        // The content is valid JSON in a proper envelope, so the key alone makes this row
        // unreadable.
        QTest::newRow("other key") << Credential::aes_encrypt(toHexText(defaultsJson), QByteArray(43, 'e')) + '\n';
        // Only "save-settings" is absent. The other values differ from the defaults, so settings
        // taken over halfway, such as a length of 12, would fail verifyDefaults.
        QTest::newRow("missing key") << envelope("{\"dash-each\":2,\"length\":12,\"lower-chars\":false,"
                                                 "\"numbers\":false,\"special-chars\":false,\"upper-chars\":false}");
        QTest::newRow("wrong type") << envelope("{\"dash-each\":2,\"length\":\"12\",\"lower-chars\":false,"
                                                "\"numbers\":false,\"special-chars\":false,\"upper-chars\":false,"
                                                "\"save-settings\":true}");
        QTest::newRow("an array") << envelope("[1]");
        // The window stores any 64-bit length; one beyond must not wrap to -1.
        for (const char *key : {"length", "dash-each"}) {
            Json object = parseJson(defaultsJson);
            object[key] = std::numeric_limits<std::uint64_t>::max();
            QTest::addRow("%s beyond 64 bits", key) << envelope(compactJson(object));
        }
    }

    void unreadableFileGivesDefaults()
    {
        QFETCH(QByteArray, content);
        QVERIFY(test::writeFileBytes(oPath(), content));
        const QRegularExpression said(QStringLiteral("^The generator settings file .*/o could not be read"));
        // Also fails the test if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, said);
        const Password first;
        verifyDefaults(first);
        QCOMPARE(test::fileBytes(oPath()), content);

        // From here the same warning is a failure: a second read of the same damaged file must
        // give the defaults silently.
        QTest::failOnWarning(said);
        const Password second;
        verifyDefaults(second);
        QCOMPARE(test::fileBytes(oPath()), content);
    }

    // No data file at all: the defaults, at once, and the thing is left where it is.
    void hostileFileGivesDefaults_data() { test::addHostileFileRows(); }

    void hostileFileGivesDefaults()
    {
        QFETCH(test::HostileFile, hostile);
        QVERIFY(test::makeHostileFile(hostile, oPath()));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^The generator settings file .*/o could not be read")));
        const Password settings;
        verifyDefaults(settings);
        // QFileInfo::exists follows links and is false for a link whose target is absent, so a
        // link is accepted by itself.
        QVERIFY(QFileInfo(oPath()).isSymLink() || QFileInfo::exists(oPath()));
    }

    // A plain file stands where a parent folder is needed, so "file/data" can't be created or
    // opened. The warning differs from the one for an unreadable file.
    void unreachableDataFolderGivesDefaults()
    {
        QFile blocker(m_dir->filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DataFolder::setOverride(m_dir->filePath(QStringLiteral("file/data")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("file/data/o could not be reached")));
        const Password settings;
        verifyDefaults(settings);
    }
};

OSTRELLE_REGISTER_TEST(GeneratorSettingsTest)
#include "tst_generator_settings.moc"
