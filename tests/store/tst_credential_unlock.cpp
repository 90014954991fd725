#include "hostile_files.h"
#include "memory_scan.h"
#include "store/credential.h"
#include "store/local_database.h"
#include "store/sqlite.h"
#include "store/text_codec.h"
#include "store_builder.h"
#include "store_test_support.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <functional>
#include <limits>

#include <sys/wait.h>
#include <unistd.h>

using namespace ostrelle;
using ostrelle::test::StoreMessages;
using ostrelle::test::StoreSpec;

namespace {

QStringList folderColumns(sql::Connection &db)
{
    QStringList names;
    auto query = db.prepare("PRAGMA table_info(Folders);");
    while (query.step())
        names.append(query.text(1));
    return names;
}

// A change to a freshly built store in the given folder.
using Damage = std::function<void(const QString &folder, const StoreSpec &spec)>;

// The content of a damaged "y", made from the intact one and the master key it is sealed under.
using CredentialsDamage = std::function<QByteArray(const QByteArray &content, const QByteArray &masterKey)>;

QString fixturePassword()
{
    return fromStd(test::storeBasicExpected().at("master_password").get<std::string>());
}

QByteArray fixtureMasterKey()
{
    const Json s = test::storeBasicExpected().at("s");
    return QByteArrayView(Credential::argon2_generate(fixturePassword().toUtf8(),
                                                      QByteArray::fromStdString(s.at("argon-salt").get<std::string>()),
                                                      s.at("argon-calc-costs").get<qint64>(),
                                                      s.at("argon-mem-costs").get<qint64>())
                              .hash)
        .toByteArray();
}

// One Base64 character of the content, at `at` or the next one that is no line break, made
// another Base64 character.
QByteArray withCharacterChanged(QByteArray content, qsizetype at)
{
    while (content.at(at) == '\n')
        ++at;
    content[at] = content.at(at) == 'A' ? 'B' : 'A';
    return content;
}

// The same `count` bytes for the same seed.
QByteArray randomBytes(qsizetype count, quint32 seed)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char &byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

QByteArray sealed(const QByteArray &json, const QByteArray &key)
{
    return Credential::aes_encrypt(toHexText(json), key) + '\n';
}

enum class Outcome { Opens, Nothing, Damaged };

} // namespace

Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(CredentialsDamage)

class CredentialUnlockTest : public QObject {
    Q_OBJECT

    test::TemporaryDataFolder m_dir;
    StoreSpec m_spec;

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        const auto names = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System
                                                        | QDir::Hidden);
        for (const QString &name : names) {
            const QFileInfo entry(m_dir.filePath(name));
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
    }

    void fileNames()
    {
        QCOMPARE(Credential::settings_file(), path("s"));
        QCOMPARE(Credential::credentials_file(), path("y"));
    }

    void emptyMasterPasswordReadsNothing()
    {
        StoreMessages messages;
        const Credential store(QString{});
        QVERIFY(!store.authenticated);
        QVERIFY(!store.database_connection);
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
    }

    void fixtureUnlocksWithItsMasterPassword()
    {
        QVERIFY(test::copyFixture(QStringLiteral("store-basic"), m_dir.path()));
        const Json expected = test::storeBasicExpected();
        StoreMessages messages;
        test::DebugLog log;
        const Credential store(fromStd(expected["master_password"].get<std::string>()));
        QVERIFY(store.authenticated);
        QVERIFY(store.database_connection);
        // The store is the only owner of its connection: it closes when the store goes away.
        QCOMPARE(store.database_connection.use_count(), 1L);
        QVERIFY(messages.texts.isEmpty());
        QVERIFY2(test::DebugLog::lines().isEmpty(), "the fixture is migrated already");

        const Json &s = expected["s"];
        QCOMPARE(store.argon_calc_costs, s["argon-calc-costs"].get<qint64>());
        QCOMPARE(store.argon_mem_costs, s["argon-mem-costs"].get<qint64>());
        QCOMPARE(store.argon_salt, QByteArray::fromStdString(s["argon-salt"].get<std::string>()));
        const Json &y = expected["y"];
        QCOMPARE(QByteArrayView(store.db_encryption_key).toByteArray(), QByteArray::fromStdString(y["local-db-encryption-key"].get<std::string>()));
        QCOMPARE(QByteArrayView(store.local_db_record_encryption_key).toByteArray(),
                 QByteArray::fromStdString(y["local-db-record-encryption-key"].get<std::string>()));
        QCOMPARE(store.argon_record_calc_cost, y["argon-record-calc-costs"].get<qint64>());
        QCOMPARE(store.argon_record_memory_cost, y["argon-record-mem-costs"].get<qint64>());
        QCOMPARE(store.api_enabled, y["api-enabled"].get<bool>());
        QCOMPARE(store.api_url, fromStd(y["api-url"].get<std::string>()));
    }

    void wrongMasterPasswordOfTheFixture_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("other") << "battery staple";
        QTest::newRow("differs only in case") << "Correct Horse Battery Staple";
        QTest::newRow("trailing blank") << "correct horse battery staple ";
    }

    void wrongMasterPasswordOfTheFixture()
    {
        QFETCH(QString, password);
        QVERIFY(test::copyFixture(QStringLiteral("store-basic"), m_dir.path()));
        StoreMessages messages;
        const Credential store(password);
        QVERIFY(!store.authenticated);
        QVERIFY(!store.database_connection);
        QVERIFY(messages.texts.isEmpty());
    }

    // The fixture's "y" damaged as a disk, a sync or a hand may damage it. The right master
    // password names the file as damaged. A wrong one shows nothing, as for an intact file,
    // unless no key at all could open the file: then it is named as damaged too.
    void damagedCredentialsOfTheFixture_data()
    {
        QTest::addColumn<CredentialsDamage>("damage");
        QTest::addColumn<Outcome>("right");
        QTest::addColumn<Outcome>("wrong");
        QTest::newRow("intact") << CredentialsDamage([](const QByteArray &content, const QByteArray &) {
            return content;
        }) << Outcome::Opens << Outcome::Nothing;
        QTest::newRow("cut in half") << CredentialsDamage([](const QByteArray &content, const QByteArray &) {
            return content.left(content.size() / 2);
        }) << Outcome::Damaged << Outcome::Nothing;
        QTest::newRow("emptied") << CredentialsDamage([](const QByteArray &, const QByteArray &) {
            return QByteArray();
        }) << Outcome::Damaged << Outcome::Damaged;
        QTest::newRow("a character changed in the middle") << CredentialsDamage([](const QByteArray &content, const QByteArray &) {
            return withCharacterChanged(content, content.size() / 2);
        }) << Outcome::Damaged << Outcome::Nothing;
        QTest::newRow("a character changed in the first block") << CredentialsDamage([](const QByteArray &content, const QByteArray &) {
            return withCharacterChanged(content, 10);
        }) << Outcome::Damaged << Outcome::Nothing;
        QTest::newRow("random bytes") << CredentialsDamage([](const QByteArray &content, const QByteArray &) {
            return randomBytes(content.size(), 7);
        }) << Outcome::Damaged << Outcome::Damaged;
        QTest::newRow("an envelope holding [1,2,3]") << CredentialsDamage([](const QByteArray &, const QByteArray &key) {
            return sealed("[1,2,3]", key);
        }) << Outcome::Damaged << Outcome::Damaged;
        QTest::newRow("an envelope holding an array as long as the credentials")
            << CredentialsDamage([](const QByteArray &, const QByteArray &key) {
                   const Json credentials = test::storeBasicExpected().at("y");
                   Json values = Json::array();
                   for (const auto &[name, value] : credentials.items())
                       values.push_back(value);
                   return sealed(compactJson(values), key);
               }) << Outcome::Damaged << Outcome::Nothing;
        // Sound Base64 of random bytes: every key gives random bytes, the right one too.
        QTest::newRow("random cipher text") << CredentialsDamage([](const QByteArray &content, const QByteArray &) {
            return toBase64Lines(randomBytes(fromBase64Lines(content)->size(), 11)) + '\n';
        }) << Outcome::Nothing << Outcome::Nothing;
    }

    void damagedCredentialsOfTheFixture()
    {
        QFETCH(CredentialsDamage, damage);
        QFETCH(Outcome, right);
        QFETCH(Outcome, wrong);
        QVERIFY(test::copyFixture(QStringLiteral("store-basic"), m_dir.path()));
        QVERIFY(test::writeFileBytes(path("y"), damage(test::fileBytes(path("y")), fixtureMasterKey())));
        const QString named = QStringLiteral("The credentials file %1 is damaged.").arg(path("y"));

        for (const auto &[password, expected] : {std::pair(fixturePassword(), right),
                                                 std::pair(QStringLiteral("battery staple"), wrong)}) {
            StoreMessages shown;
            Outcome outcome = Outcome::Nothing;
            try {
                if (Credential(password).authenticated)
                    outcome = Outcome::Opens;
            } catch (const UnlockError &error) {
                QCOMPARE(QString::fromUtf8(error.what()), named);
                outcome = Outcome::Damaged;
            }
            QCOMPARE(outcome, expected);
            QVERIFY(shown.texts.isEmpty());
        }
    }

    void newStoreMigratesOnItsFirstUnlock()
    {
        QVERIFY(test::buildStore(m_dir.path(), m_spec));
        const Credential store(m_spec.masterPassword);
        QVERIFY(store.authenticated);
        QVERIFY(folderColumns(*store.database_connection).contains(QStringLiteral("updated_at")));
    }

    // The database key goes from the credentials to the engine in the wiping type only: no
    // QString copy of it is left in the process, neither while the store is open nor after,
    // where a freed one would keep it until its memory is reused. The key is drawn here as bytes
    // and never held as text by the test either.
    void databaseKeyLeavesNoTextCopy()
    {
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        SecretBytes key(120);
        for (qsizetype i = 0; i < key.size(); ++i)
            key.data()[i] = kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters) - 1)];
        // The middle of the key: the start of a freed block is where the allocator writes first.
        const QByteArrayView middle = QByteArrayView(key).sliced(40, 40);

        test::writeDerivationSettings(m_dir.path(), test::derivationSettings(m_spec));
        Json credentials = test::credentials(m_spec);
        credentials["local-db-encryption-key"] = std::string(key.data(), static_cast<size_t>(key.size()));
        test::writeCredentials(m_dir.path(), m_spec, credentials);
        credentials = Json();
        QVERIFY(LocalDatabase().create_database(SecretBytes(QByteArrayView(key).toByteArray()), path("d")).success);
        QVERIFY(!test::memoryHoldsUtf16(middle));
        {
            const Credential store(m_spec.masterPassword);
            QVERIFY(store.authenticated);
            QVERIFY(!test::memoryHoldsUtf16(middle));
        }
        QVERIFY(!test::memoryHoldsUtf16(middle));
        // The scan does see such a copy where there is one.
        const QString copy = QString::fromLatin1(QByteArrayView(key));
        QVERIFY(test::memoryHoldsUtf16(middle));
    }

    // Nor a copy of its plain bytes once the store is gone: the credentials are read into the
    // wiping type, and what the reading held is wiped. A child process writes the files, so that
    // the writing leaves no copy here, and the test holds the key only masked.
    void databaseKeyLeavesNoPlainCopy_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::newRow("store opened") << true;
        // The reading stops at an entry after the key.
        QTest::newRow("an entry missing") << false;
    }

    void databaseKeyLeavesNoPlainCopy()
    {
        QFETCH(bool, complete);
#ifdef OSTRELLE_SANITIZED_BUILD
        // The sanitizer's allocator keeps freed blocks out of use with their bytes as they were,
        // so the JSON library's freed reading buffers would count as copies still held.
        QSKIP("freed blocks keep their bytes under the sanitizer");
#endif
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        constexpr char kMask = 0x55;
        QByteArray masked(120, Qt::Uninitialized);
        for (char &byte : masked)
            byte = char(kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters) - 1)] ^ kMask);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            SecretBytes key(masked.size());
            for (qsizetype i = 0; i < key.size(); ++i)
                key.data()[i] = char(masked[i] ^ kMask);
            test::writeDerivationSettings(m_dir.path(), test::derivationSettings(m_spec));
            Json credentials = test::credentials(m_spec);
            credentials["local-db-encryption-key"] = std::string(key.data(), static_cast<size_t>(key.size()));
            if (!complete)
                credentials.erase("argon-record-calc-costs");
            test::writeCredentials(m_dir.path(), m_spec, credentials);
            _exit(LocalDatabase().create_database(std::move(key), path("d")).success ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        const QByteArrayView middle = QByteArrayView(masked).sliced(40, 40);
        if (!complete) {
            QVERIFY_THROWS_EXCEPTION(UnlockError, Credential(m_spec.masterPassword));
        } else {
            const Credential store(m_spec.masterPassword);
            QVERIFY(store.authenticated);
            // While the store is open, its own key in the wiping type is the only copy.
            QCOMPARE(test::memoryCountUnmasked(middle, kMask), 1);
        }
        QCOMPARE(test::memoryCountUnmasked(middle, kMask), 0);
    }

    // Cases that end unauthenticated, with the message they show (or none).
    void endsUnauthenticated_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList accessError{QStringLiteral("Error accessing file.")};

        QTest::newRow("s missing") << Damage([](const QString &folder, const StoreSpec &) {
            QFile::remove(folder + "/s");
        }) << accessError;
        QTest::newRow("y missing") << Damage([](const QString &folder, const StoreSpec &) {
            QFile::remove(folder + "/y");
        }) << accessError;
        QTest::newRow("s and y missing") << Damage([](const QString &folder, const StoreSpec &) {
            QFile::remove(folder + "/s");
            QFile::remove(folder + "/y");
        }) << accessError;
        for (const char *key : {"argon-calc-costs", "argon-mem-costs", "argon-salt"}) {
            QTest::addRow("s rewritten with another %s", key) << Damage([key](const QString &folder, const StoreSpec &spec) {
                Json settings = test::derivationSettings(spec);
                if (settings[key].is_string())
                    settings[key] = "another salt of some length";
                else
                    settings[key] = settings[key].get<qint64>() + 1;
                test::writeDerivationSettings(folder, settings);
            }) << none;
        }
    }

    void endsUnauthenticated()
    {
        QFETCH(Damage, damage);
        QFETCH(QStringList, messages);
        QVERIFY(test::buildStore(m_dir.path(), m_spec));
        damage(m_dir.path(), m_spec);
        const bool databaseWasThere = QFileInfo::exists(path("d"));
        StoreMessages shown;
        const Credential store(m_spec.masterPassword);
        QVERIFY(!store.authenticated);
        QVERIFY(!store.database_connection);
        QCOMPARE(shown.texts, messages);
        QCOMPARE(QFileInfo::exists(path("d")), databaseWasThere);
    }

    // Errors that the unlock passes to its caller: one type, naming the file, holding no secret.
    void raisesUnlockError_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("file");

        QTest::newRow("s edited") << Damage([](const QString &folder, const StoreSpec &) {
            QByteArray content = test::fileBytes(folder + "/s");
            content[10] = content[10] == 'A' ? 'B' : 'A';
            QVERIFY(test::writeFileBytes(folder + "/s", content));
        }) << "s";
        QTest::newRow("s not Base64") << Damage([](const QString &folder, const StoreSpec &) {
            QVERIFY(test::writeFileBytes(folder + "/s", "not a settings file!\n"));
        }) << "s";
        QTest::newRow("s without argon-salt") << Damage([](const QString &folder, const StoreSpec &spec) {
            Json settings = test::derivationSettings(spec);
            settings.erase("argon-salt");
            test::writeDerivationSettings(folder, settings);
        }) << "s";
        QTest::newRow("s with a cost Argon2 refuses") << Damage([](const QString &folder, const StoreSpec &spec) {
            Json settings = test::derivationSettings(spec);
            settings["argon-mem-costs"] = 1;
            test::writeDerivationSettings(folder, settings);
        }) << "s";
        QTest::newRow("y braces around no JSON") << Damage([](const QString &folder, const StoreSpec &spec) {
            QVERIFY(test::writeFileBytes(
                folder + "/y", Credential::aes_encrypt(toHexText("{no json}"), test::masterKey(spec)) + '\n'));
        }) << "y";
        QTest::newRow("y without the record key") << Damage([](const QString &folder, const StoreSpec &spec) {
            Json object = test::credentials(spec);
            object.erase("local-db-record-encryption-key");
            test::writeCredentials(folder, spec, object);
        }) << "y";
        QTest::newRow("y with a text for a cost") << Damage([](const QString &folder, const StoreSpec &spec) {
            Json object = test::credentials(spec);
            object["argon-record-calc-costs"] = "1";
            test::writeCredentials(folder, spec, object);
        }) << "y";
        QTest::newRow("wrong database key") << Damage([](const QString &folder, const StoreSpec &spec) {
            Json object = test::credentials(spec);
            object["local-db-encryption-key"] = "another database key of some length";
            test::writeCredentials(folder, spec, object);
        }) << "d";

        // Costs beyond what one derivation may take: no login attempt or record read may hang
        // the program or take the machine's memory.
        QTest::newRow("s: 2^32 - 1 passes") << Damage([](const QString &folder, const StoreSpec &spec) {
            Json settings = test::derivationSettings(spec);
            settings["argon-calc-costs"] = 4294967295LL;
            test::writeDerivationSettings(folder, settings);
        }) << "s";
        QTest::newRow("s: memory beyond half the machine's") << Damage([](const QString &folder, const StoreSpec &spec) {
            Json settings = test::derivationSettings(spec);
            settings["argon-mem-costs"] = 4294967295LL;
            test::writeDerivationSettings(folder, settings);
        }) << "s";
        QTest::newRow("y: a million passes for every record") << Damage([](const QString &folder, const StoreSpec &spec) {
            Json object = test::credentials(spec);
            object["argon-record-calc-costs"] = 1000000;
            test::writeCredentials(folder, spec, object);
        }) << "y";

        // What is no data file at all: read neither for ever nor until memory runs out.
        for (const char *name : {"s", "y"}) {
            const QString file = QString::fromLatin1(name);
            QTest::addRow("%s a FIFO", name) << Damage([file](const QString &folder, const StoreSpec &) {
                QVERIFY(test::makeHostileFile(test::HostileFile::Fifo, folder + '/' + file));
            }) << file;
            QTest::addRow("%s a link to /dev/zero", name) << Damage([file](const QString &folder, const StoreSpec &) {
                QVERIFY(test::makeHostileFile(test::HostileFile::EndlessLink, folder + '/' + file));
            }) << file;
            QTest::addRow("%s larger than 1 MiB", name) << Damage([file](const QString &folder, const StoreSpec &) {
                QVERIFY(test::makeHostileFile(test::HostileFile::Oversized, folder + '/' + file));
            }) << file;
        }

        // A "y" that no key opens, or that the right key shows to be cut or broken, is named as
        // damaged rather than taken for a wrong password.
        QTest::newRow("y truncated") << Damage([](const QString &folder, const StoreSpec &) {
            const QByteArray content = test::fileBytes(folder + "/y");
            QVERIFY(test::writeFileBytes(folder + "/y", content.left(content.size() / 2)));
        }) << "y";
        QTest::newRow("y garbage") << Damage([](const QString &folder, const StoreSpec &) {
            QVERIFY(test::writeFileBytes(folder + "/y", "this is no credentials file at all\n"));
        }) << "y";
        QTest::newRow("y empty") << Damage([](const QString &folder, const StoreSpec &) {
            QVERIFY(test::writeFileBytes(folder + "/y", QByteArray()));
        }) << "y";
        QTest::newRow("y not hex under the master key") << Damage([](const QString &folder, const StoreSpec &spec) {
            // Braces around a text that is not a hex form: Qt's lenient decoder would keep "7b7d".
            QVERIFY(test::writeFileBytes(folder + "/y",
                                         Credential::aes_encrypt("{7b7d}", test::masterKey(spec)) + '\n'));
        }) << "y";
        QTest::newRow("y: a records' memory cost no setup chooses") << Damage([](const QString &folder, const StoreSpec &spec) {
            Json object = test::credentials(spec);
            object["argon-record-mem-costs"] = std::numeric_limits<qint64>::max();
            test::writeCredentials(folder, spec, object);
        }) << "y";
        QTest::newRow("s: a cost beyond 64 bits") << Damage([](const QString &folder, const StoreSpec &spec) {
            Json settings = test::derivationSettings(spec);
            settings["argon-calc-costs"] = std::numeric_limits<std::uint64_t>::max();
            test::writeDerivationSettings(folder, settings);
        }) << "s";

        // A "d" that cannot be opened as a file: its reason is shown, not dropped.
        QTest::newRow("d missing") << Damage([](const QString &folder, const StoreSpec &) {
            QFile::remove(folder + "/d");
        }) << "d";
        QTest::newRow("d a folder") << Damage([](const QString &folder, const StoreSpec &) {
            QFile::remove(folder + "/d");
            QVERIFY(QDir(folder).mkdir("d"));
        }) << "d";
        QTest::newRow("d a FIFO") << Damage([](const QString &folder, const StoreSpec &) {
            QVERIFY(test::makeHostileFile(test::HostileFile::Fifo, folder + "/d"));
        }) << "d";
        QTest::newRow("d not readable") << Damage([](const QString &folder, const StoreSpec &) {
            QVERIFY(QFile::setPermissions(folder + "/d", QFileDevice::Permissions()));
        }) << "d";

        // An empty file opens under any key: it is no store, and nothing is written to it.
        QTest::newRow("d empty") << Damage([](const QString &folder, const StoreSpec &) {
            QVERIFY(test::writeFileBytes(folder + "/d", QByteArray()));
        }) << "d";
        QTest::newRow("d without the store's tables") << Damage([](const QString &folder, const StoreSpec &spec) {
            QFile::remove(folder + "/d");
            LocalDatabase::openFile(SecretBytes(spec.databaseKey.toUtf8()), folder + "/d",
                                    sql::Connection::OpenMode::ReadWriteCreate)
                ->exec("PRAGMA user_version = 1;");
        }) << "d";
    }

    void raisesUnlockError()
    {
        QFETCH(Damage, damage);
        QFETCH(QString, file);
        if (QTest::currentDataTag() == QByteArrayView("d not readable") && ::geteuid() == 0)
            QSKIP("root reads a file of any mode");
        QVERIFY(test::buildStore(m_dir.path(), m_spec));
        damage(m_dir.path(), m_spec);
        // Reading a FIFO would wait for a writer.
        const auto databaseBytes = [this] { return QFileInfo(path("d")).isFile() ? test::fileBytes(path("d")) : QByteArray(); };
        const QByteArray databaseBefore = databaseBytes();
        StoreMessages shown;
        try {
            const Credential store(m_spec.masterPassword);
            QFAIL("the unlock must raise UnlockError");
        } catch (const UnlockError &error) {
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(message.contains(m_dir.filePath(file)), qPrintable(message));
            for (const QString &secret : {m_spec.masterPassword, m_spec.databaseKey, m_spec.recordKey,
                                          QStringLiteral("another database key of some length")})
                QVERIFY2(!message.contains(secret), qPrintable(message));
        }
        QVERIFY(shown.texts.isEmpty());
        QCOMPARE(databaseBytes(), databaseBefore);
    }
};

OSTRELLE_REGISTER_TEST(CredentialUnlockTest)
#include "tst_credential_unlock.moc"
