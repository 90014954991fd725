/*
 * Checks how the preferences are read, written and used: the defaults, the damage a file can have,
 * the shell text put before commands, and the end of a session. Most tests follow one path: a
 * temporary data folder is set up, a file is placed at Preferences::file(), a Preferences object
 * reads it in its constructor, and its fields, the recorded dialogs and the file's bytes are
 * compared. The folder has to exist before the path is asked for or an object is built. Whether a
 * read failure was already reported is remembered outside the objects, so it is cleared before
 * each test.
 */
#include "app/preferences.h"
#include "app_test_support.h"
#include "hostile_files.h"
#include "store/settings_envelope.h"
#include "test_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace ostrelle;

namespace {
// Stores the object in the form Preferences expects, hex text of the encrypted content. Passing
// another key gives a well-formed file that the program cannot decrypt.
void writePreferencesFile(const Json &object, const QByteArray &key = settingsKey())
{
    writeSettingsEnvelope(Preferences::file(), object, key, EnvelopeForm::Hex);
}

// Puts bytes in place as they are, with no envelope around them, for content that was never
// encrypted.
void writeRaw(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Built on each call because the path depends on the data folder of the running test.
QString unreadMessage()
{
    return QStringLiteral("The preferences file %1 could not be read.").arg(Preferences::file());
}

// The reason comes first as a sentence of its own; the second sentence is the same for every file
// that could not be used as a whole.
QString unreadExplanation(const QString &reason)
{
    return reason + QStringLiteral(" The default preferences apply until they are saved again.");
}
} // namespace

// m_home is the home folder given to the shells in shellPraefix(). Unlike the data folders it
// lasts for the whole class, so what one row leaves in it is still there for the next.
class PreferencesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    // Qt Test runs this before each test and each data row. Without it, the first failure reported
    // would silence the message that later rows wait for.
    void init() { Preferences::forgetReportedReadFailure(); }

    void missingFileGivesDefaultsAndWritesNothing()
    {
        test::TemporaryDataFolder folder;
        test::RecordedDialogs dialogs;
        const Preferences preferences;
        QCOMPARE(preferences.SessionDuration, 900);
        // The default is the home folder itself, written with a trailing dot, and it goes into the
        // shell text unchanged.
        QCOMPARE(preferences.ShellDirectoryPath, QStringLiteral("~/."));
        QCOMPARE(preferences.AdvancedOptions, false);
        // No session end is set until renew_session_end() is called.
        QVERIFY(!preferences.SessionAliveUntil);
        QCOMPARE(preferences.shell_praefix(), QStringLiteral("cd ~/. && "));
        // A missing file is the normal first start and not a failure, so there is no message
        // either.
        QVERIFY(!preferences.readFailed());
        QVERIFY(dialogs.messages.isEmpty());
        // Reading must not create the file: "p" is its name in the data folder, and it appears
        // with the first save.
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("p"))));
    }

    void valuesFromFile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("shellPath");
        QTest::addColumn<bool>("advanced");
        QTest::newRow("all three keys")
            << QByteArray(R"({"session-duration":600,"shell-directory-path":"/srv/tools","advanced-options":true})")
            << qint64(600) << "/srv/tools" << true;
        // advanced-options may be absent and then counts as off without any complaint, unlike the
        // other two. An empty path is a value of its own and is not replaced by the default.
        QTest::newRow("without advanced-options")
            << QByteArray(R"({"session-duration":90,"shell-directory-path":""})") << qint64(90) << "" << false;
        // Both bounds belong to the allowed range: 60 here and 6000 in the next row are read as
        // they are, while 59 and 6001 are refused further down.
        QTest::newRow("the shortest session the window writes")
            << QByteArray(R"({"session-duration":60,"shell-directory-path":"/x"})") << qint64(60) << "/x" << false;
        QTest::newRow("the longest") << QByteArray(R"({"session-duration":6000,"shell-directory-path":"/x"})")
                                     << qint64(6000) << "/x" << false;
        QTest::newRow("non-ASCII path")
            << QByteArray(R"({"session-duration":60,"shell-directory-path":"~/Büro","advanced-options":false})")
            << qint64(60) << "~/Büro" << false;
    }

    void valuesFromFile()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, duration);
        QFETCH(QString, shellPath);
        QFETCH(bool, advanced);
        test::TemporaryDataFolder folder;
        test::RecordedDialogs dialogs;
        writePreferencesFile(parseJson(json));
        const Preferences preferences;
        QCOMPARE(preferences.SessionDuration, duration);
        QCOMPARE(preferences.ShellDirectoryPath, shellPath);
        QCOMPARE(preferences.AdvancedOptions, advanced);
        // Together with the empty dialog list this shows that the file was accepted as a whole,
        // not repaired with defaults that happen to match.
        QVERIFY(!preferences.readFailed());
        QVERIFY(dialogs.messages.isEmpty());
    }

    void unreadableFileKeepsDefaultsAndTheFile_data()
    {
        QTest::addColumn<QByteArray>("raw");  // written as it is when not empty
        QTest::addColumn<QByteArray>("json"); // otherwise written as an envelope
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("reason");
        const QByteArray key = settingsKey();
        const QString undecryptable = QStringLiteral("Its content does not decrypt with the program's key.");
        // Content that is no envelope at all gets the same reason as a wrong key, since neither
        // leads to readable text.
        QTest::newRow("not an envelope") << QByteArray("garbage \x01\x02 that is no Base64\n") << QByteArray()
                                         << key << undecryptable;
        // The JSON inside is valid, so the key alone makes this row fail.
        QTest::newRow("another key") << QByteArray()
                                     << QByteArray(R"({"session-duration":600,"shell-directory-path":"/x"})")
                                     << QByteArray("0123456789abcdef0123456789abcdef0123456789a") << undecryptable;
        // This one decrypts and parses, but an array has no members to look up, hence a reason of
        // its own.
        QTest::newRow("a JSON array") << QByteArray() << QByteArray("[600]") << key
                                      << QStringLiteral("Its content decrypts, but not to a set of preferences.");
    }

    void unreadableFileKeepsDefaultsAndTheFile()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, key);
        QFETCH(QString, reason);
        test::TemporaryDataFolder folder;
        test::RecordedDialogs dialogs;
        if (raw.isEmpty())
            writePreferencesFile(parseJson(json), key);
        else
            writeRaw(Preferences::file(), raw);
        // Taken before the first read, so that any rewriting by either reader shows up at the end.
        const QByteArray before = test::fileContent(Preferences::file());

        const Preferences first;
        QVERIFY(first.readFailed());
        QCOMPARE(first.SessionDuration, 900);
        QCOMPARE(first.ShellDirectoryPath, QStringLiteral("~/."));
        QCOMPARE(first.AdvancedOptions, false);
        QCOMPARE(dialogs.messages, QStringList{unreadMessage()});
        QCOMPARE(dialogs.explanations, QStringList{unreadExplanation(reason)});

        // Said once per run, however many readers follow.
        const Preferences second;
        // The second reader stays silent but still knows that it failed; the flag belongs to the
        // object, the message to the run.
        QVERIFY(second.readFailed());
        QCOMPARE(dialogs.messages.size(), 1);
        // The damaged file stays byte for byte as it was until the user saves.
        QCOMPARE(test::fileContent(Preferences::file()), before);
    }

    // A member that is missing, of another type or out of range takes its default; the others
    // are read, so that a save from the preferences window keeps them. The message says what was
    // wrong with each member it could not use, and says the others were read only when there
    // were any.
    void unusableMemberCostsNoOther_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("shellPath");
        QTest::addColumn<bool>("advanced");
        QTest::addColumn<QString>("explanation");
        // The fragments are joined into whole objects below, so that a row differs from a good
        // file just in the member it is about.
        const QByteArray shell = R"("shell-directory-path":"/srv/tools")";
        const QByteArray advanced = R"("advanced-options":true)";
        // Used when exactly one member is unusable, hence the singular "the default applies"; rows
        // with several spell out the plural form.
        const QString oneDefault = QStringLiteral(": the default applies until the preferences are saved again. The "
                                                  "other preferences were read.");
        const QString outside = QStringLiteral("The session length is not between 60 and 6000 seconds");
        const QString notWhole = QStringLiteral("The session length is not a whole number of seconds");
        // Lengths the preferences window never writes: -2^63 ended every session at once, 2^32
        // never; beyond 2^63 a length must not wrap.
        const std::pair<const char *, QString> lengths[] = {
            {"-9223372036854775808", outside}, {"4294967296", outside}, {"18446744073709551615", outside},
            {"0", outside}, {"59", outside}, {"6001", outside}, {"600.5", notWhole}, {"\"600\"", notWhole},
            {"null", notWhole}};
        // The numbers go into the JSON as raw text, so "\"600\"" is a string there. It and 600.5
        // are refused for their kind although 600 would be in range. 18446744073709551615 is above
        // the signed 64-bit range and must still be called out of range, not wrapped to -1 or
        // taken for a fraction.
        for (const auto &[seconds, why] : lengths) {
            QTest::addRow("session of %s seconds", seconds)
                << "{\"session-duration\":" + QByteArray(seconds) + "," + shell + "," + advanced + "}" << qint64(900)
                << "/srv/tools" << true << why + oneDefault;
        }
        // A missing required member is worded differently from a wrong one, but ends in the same
        // default and the same closing text.
        QTest::newRow("no session length") << "{" + shell + "," + advanced + "}" << qint64(900) << "/srv/tools"
                                           << true << "The session length is missing" + oneDefault;
        QTest::newRow("no shell command path") << R"({"session-duration":600,)" + advanced + "}" << qint64(600)
                                               << "~/." << true << "The shell command path is missing" + oneDefault;
        QTest::newRow("shell command path a number") << R"({"session-duration":600,"shell-directory-path":7,)"
                + advanced + "}" << qint64(600) << "~/." << true << "The shell command path is not a text" + oneDefault;
        // A text is not read as a switch: "yes" does not turn the options on, and they fall back
        // to off.
        QTest::newRow("advanced options a text")
            << R"({"session-duration":600,)" + shell + R"(,"advanced-options":"yes"})" << qint64(600) << "/srv/tools"
            << false << "The advanced options are neither on nor off" + oneDefault;
        // Two faults are joined with "and" and three with a comma and "and", where every reason
        // after the first begins in lower case. The advanced options are fine here, so the
        // sentence about the other preferences stays.
        QTest::newRow("two of three") << R"({"session-duration":59,"shell-directory-path":[],)" + advanced + "}"
                                      << qint64(900) << "~/." << true
                                      << "The session length is not between 60 and 6000 seconds and the shell command "
                                         "path is not a text: the defaults apply until the preferences are saved "
                                         "again. The other preferences were read.";
        // Nothing of the file was used: no other preference was read.
        QTest::newRow("every member out of range")
            << QByteArray(R"({"session-duration":7,"shell-directory-path":false,"advanced-options":"on"})")
            << qint64(900) << "~/." << false
            << "The session length is not between 60 and 6000 seconds, the shell command path is not a text and the "
               "advanced options are neither on nor off: the defaults apply until the preferences are saved again.";
        // The absent advanced-options is neither listed as a fault nor counted as read, so the
        // closing sentence is left out.
        QTest::newRow("the two required ones out of range, no advanced options")
            << QByteArray(R"({"session-duration":6001,"shell-directory-path":null})") << qint64(900) << "~/." << false
            << "The session length is not between 60 and 6000 seconds and the shell command path is not a text: the "
               "defaults apply until the preferences are saved again.";
        // An object without members is still a set of preferences, so it gets the damage message
        // with both required members named, not the message for an unreadable file.
        QTest::newRow("an empty object") << QByteArray("{}") << qint64(900) << "~/." << false
                                         << "The session length is missing and the shell command path is missing: the "
                                            "defaults apply until the preferences are saved again.";
    }

    void unusableMemberCostsNoOther()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, duration);
        QFETCH(QString, shellPath);
        QFETCH(bool, advanced);
        QFETCH(QString, explanation);
        test::TemporaryDataFolder folder;
        test::RecordedDialogs dialogs;
        writePreferencesFile(parseJson(json));
        const QByteArray before = test::fileContent(Preferences::file());

        const Preferences preferences;
        // One bad member is enough to set the flag, even though the good ones are in use.
        QVERIFY(preferences.readFailed());
        QCOMPARE(preferences.SessionDuration, duration);
        QCOMPARE(preferences.ShellDirectoryPath, shellPath);
        QCOMPARE(preferences.AdvancedOptions, advanced);
        // "Damaged" is said when the object could be read in part or at least taken apart; "could
        // not be read" is kept for files that give no object at all.
        QCOMPARE(dialogs.messages,
                 QStringList{QStringLiteral("The preferences file %1 is damaged.").arg(Preferences::file())});
        QCOMPARE(dialogs.explanations, QStringList{explanation});
        QCOMPARE(test::fileContent(Preferences::file()), before);
    }

    void hostileFileKeepsDefaults_data()
    {
        QTest::addColumn<test::HostileFile>("hostile");
        QTest::addColumn<QString>("reason");
        const QString notRegular = QStringLiteral("It is not a regular file.");
        // Opening a FIFO can wait for a writer forever, and /dev/zero never ends. Both have to be
        // turned down by their type, before any attempt to read them to the end.
        QTest::newRow("FIFO") << test::HostileFile::Fifo << notRegular;
        QTest::newRow("link to /dev/zero") << test::HostileFile::EndlessLink << notRegular;
        // One byte past the limit: 1048577 bytes, where 1048576 are allowed.
        QTest::newRow("1 MiB and a byte") << test::HostileFile::Oversized
                                          << QStringLiteral("It is larger than 1 MiB, which no preferences file is.");
    }

    // The message says why the file was not taken.
    void hostileFileKeepsDefaults()
    {
        QFETCH(test::HostileFile, hostile);
        QFETCH(QString, reason);
        test::TemporaryDataFolder folder;
        test::RecordedDialogs dialogs;
        QVERIFY(test::makeHostileFile(hostile, Preferences::file()));
        const Preferences preferences;
        QVERIFY(preferences.readFailed());
        QCOMPARE(preferences.SessionDuration, 900);
        QCOMPARE(dialogs.messages, QStringList{unreadMessage()});
        QCOMPARE(dialogs.explanations, QStringList{unreadExplanation(reason)});
    }

    void writeThenRead()
    {
        test::TemporaryDataFolder folder;
        // write() is static and needs no object; the values go straight into the file.
        Preferences::write(6000, QStringLiteral("~/my scripts"), true);
        // Read back through the envelope functions first, so that an error shared by write() and
        // the Preferences reader cannot cancel itself out.
        const Json stored = readSettingsEnvelope(Preferences::file(), settingsKey(), EnvelopeForm::Hex);
        // The text is compared whole, so the order of the members counts too.
        QCOMPARE(compactJson(stored),
                 QByteArray(R"({"session-duration":6000,"shell-directory-path":"~/my scripts","advanced-options":true})"));
        const Preferences preferences;
        QCOMPARE(preferences.SessionDuration, 6000);
        QCOMPARE(preferences.ShellDirectoryPath, QStringLiteral("~/my scripts"));
        QCOMPARE(preferences.AdvancedOptions, true);
    }

    // The folder is shell text, as the user typed it: the shell expands it, splits it at blanks
    // and runs what it holds, as it would at a prompt; a folder name with blanks works when the
    // user quotes it.
    void shellPraefix_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("homeChild"); // where the shell ends up under $HOME; "" when the cd
                                                // fails, null when nothing is run
        QTest::addColumn<bool>("injects");      // the text runs a command of its own
        // Some rows below contain the path of this folder, so it must be usable before they are
        // built.
        QVERIFY(m_home.isValid());
        const QString home = m_home.path();
        QTest::newRow("default") << "~/." << "cd ~/. && " << "." << false;
        // An empty folder gives no prefix at all, and the command runs wherever the shell starts.
        // The null QString() marks that there is nothing to run.
        QTest::newRow("empty") << "" << "" << QString() << false;
        QTest::newRow("plain path") << "~/tools/bin_2.1-x" << "cd ~/tools/bin_2.1-x && " << "tools/bin_2.1-x" << false;
        QTest::newRow("letters and digits of other scripts") << "~/Büro/Ærø_٣" << "cd ~/Büro/Ærø_٣ && "
                                                             << "Büro/Ærø_٣" << false;
        QTest::newRow("a variable") << "$HOME/work" << "cd $HOME/work && " << "work" << false;
        // The blank splits the path, so cd is given a folder ending in "/my", which does not
        // exist. It fails, and "&&" keeps pwd from running.
        QTest::newRow("absolute path with a blank")
            << home + "/my dir" << "cd " + home + "/my dir && " << "" << false;
        QTest::newRow("blank under home") << "~/My Scripts" << "cd ~/My Scripts && " << "" << false;
        QTest::newRow("blank quoted by the user") << "~/'My Scripts'" << "cd ~/'My Scripts' && " << "My Scripts"
                                                  << false;
        // The lone quote opens a text that never closes, so the shell refuses the whole line as a
        // syntax error and prints no folder.
        QTest::newRow("quote") << "~/it's" << "cd ~/it's && " << "" << false;
        // cd fails because there is no folder "a", but the semicolon ends that command. touch then
        // runs on its own, and pwd prints the starting folder, which is the home.
        QTest::newRow("semicolon") << "~/a;touch injected" << "cd ~/a;touch injected && " << "." << true;
        // The substitution runs first and prints nothing, which leaves "cd ~/": the shell ends up
        // in the home with the file created.
        QTest::newRow("command substitution") << "~/$(touch injected)" << "cd ~/$(touch injected) && " << "."
                                              << true;
    }

    void shellPraefix()
    {
        QFETCH(QString, directory);
        QFETCH(QString, expected);
        QFETCH(QString, homeChild);
        QFETCH(bool, injects);
        test::TemporaryDataFolder folder;
        Preferences preferences;
        preferences.ShellDirectoryPath = directory;
        QCOMPARE(preferences.shell_praefix(), expected);
        // isNull() and not isEmpty(): an empty text is a row where cd has to fail, and it must
        // still be run.
        if (homeChild.isNull())
            return;

        const QString home = m_home.path();
        // Creates the folder that cd should reach. For a row that has to fail there is just the
        // home, so the folder named in the text stays absent.
        QVERIFY(QDir(home).mkpath(homeChild.isEmpty() ? QStringLiteral(".") : homeChild));
        // The home is shared by all rows, so a file left by an earlier one would look like a
        // command run by this one.
        QFile::remove(home + "/injected");
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Makes "~" and "$HOME" expand to the temporary folder instead of the home of whoever runs
        // the tests.
        environment.insert(QStringLiteral("HOME"), home);
        shell.setProcessEnvironment(environment);
        // "touch injected" uses a relative name. Starting in the home puts the file where the last
        // check looks for it.
        shell.setWorkingDirectory(home);
        // The prefix ends in "&& ", so the appended pwd prints the folder reached and runs if the
        // command before it succeeded.
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), preferences.shell_praefix() + "pwd"});
        QVERIFY(shell.waitForFinished(10000));
        const QString landed = QString::fromLocal8Bit(shell.readAllStandardOutput()).trimmed();
        if (homeChild.isEmpty()) {
            QVERIFY(shell.exitCode() != 0);
            QCOMPARE(landed, QString());
        } else {
            QCOMPARE(shell.exitCode(), 0);
            // Both paths are made canonical, so that a "." as in the default row, or a symbolic
            // link on the way to the temporary folder, makes no difference.
            QCOMPARE(QDir(landed).canonicalPath(), QDir(home + "/" + homeChild).canonicalPath());
        }
        QCOMPARE(QFileInfo::exists(home + "/injected"), injects);
    }

    void sessionEnd_data()
    {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QTime>("end");
        // The end lies one second past the duration: 10:00:00 plus 60 s plus 1 s is 10:01:01.
        QTest::newRow("one minute") << qint64(60) << QTime(10, 1, 1);
        QTest::newRow("default") << qint64(900) << QTime(10, 15, 1);
    }

    void sessionEnd()
    {
        QFETCH(qint64, duration);
        QFETCH(QTime, end);
        test::TemporaryDataFolder folder;
        const QDate day(2024, 3, 1);
        QDateTime now(day, QTime(10, 0, 0));
        Preferences preferences;
        // The clock reads "now" by reference, so assigning to the variable moves the time without
        // waiting. It has to outlive the object that holds the clock.
        preferences.setClock([&now] { return now; });
        preferences.SessionDuration = duration;
        QVERIFY(preferences.sessionEnded()); // never renewed

        preferences.renew_session_end();
        QCOMPARE(*preferences.SessionAliveUntil, QDateTime(day, end));
        QVERIFY(!preferences.sessionEnded());
        QCOMPARE(preferences.secondsLeft(), duration + 1);

        // The end itself still belongs to the session. With 60 s it is alive at 10:01:01 and over
        // at 10:01:02.
        now = QDateTime(day, end);
        QVERIFY(!preferences.sessionEnded());
        now = now.addSecs(1);
        QVERIFY(preferences.sessionEnded());
        // After the end the rest stays at 0 and does not go negative.
        QCOMPARE(preferences.secondsLeft(), 0);

        // Activity renews from the moment it happens.
        preferences.renew_session_end();
        // Counted from the current time, not from the old end: at 10:01:02 a renewal of 60 s gives
        // 10:02:03. A session that is already over comes back to life this way.
        QCOMPARE(*preferences.SessionAliveUntil, now.addSecs(duration + 1));
        QVERIFY(!preferences.sessionEnded());
    }
};

OSTRELLE_REGISTER_TEST(PreferencesTest)
#include "tst_preferences.moc"
