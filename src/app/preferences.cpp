/*
 * Loads three preferences from one encrypted file, writes them back, and keeps the end of the
 * current session. The constructor runs load, which decrypts and parses the content, overwrites a
 * default for each member that passes its check, and returns a problem text when something was
 * wrong. That text is shown once per run, through a flag shared by all objects. The session
 * methods take the time from one replaceable clock, and the session counts as ended until
 * renew_session_end has been called.
 */
#include "app/preferences.h"

#include "platform/data_folder.h"
#include "platform/small_file.h"
#include "platform_gui/dialogs.h"
#include "store/settings_envelope.h"
#include "store/stored_numbers.h"

#include <QFileInfo>
#include <QStringList>

namespace ostrelle {

namespace {

// Both load and write use these names, so a changed name makes the value in an existing file
// unreadable and its default applies.
const char *const durationKey = "session-duration";
const char *const shellPathKey = "shell-directory-path";
const char *const advancedKey = "advanced-options";

// The preferences window takes 1 to 100 minutes. Any other length would end every session at
// once (a negative one) or never (2^32 seconds); it is no length this program wrote.
constexpr IntegerRange sessionSeconds{60, 6000};

QDateTime localNow()
{
    return QDateTime::currentDateTime();
}

// Hands out a reference to one flag for the whole process, so that the constructor can set it and
// forgetReportedReadFailure can clear it.
bool &readFailureReported()
{
    static bool reported = false;
    return reported;
}

} // namespace

Preferences::Preferences(QWidget *messageParent)
    : m_clock(localNow)
{
    const QString path = file();
    if (!QFileInfo::exists(path))
        return;
    const std::optional<ReadProblem> problem = load(path);
    if (!problem)
        return;
    // Set before the once-per-run test, so readFailed() is true for a later object too, even
    // though its message is suppressed.
    m_readFailed = true;
    if (readFailureReported())
        return;
    readFailureReported() = true;
    platform::Dialogs::message(messageParent, problem->text, problem->explanation);
}

// Each member stands on its own: one that is missing, of another type or out of range takes
// its default, and the others are still read, so that a save from the preferences window does
// not replace them with defaults. The message names what was wrong with each.
std::optional<Preferences::ReadProblem> Preferences::load(const QString &path)
{
    // For failures that end the reading before any member was taken: all three defaults stay in
    // place.
    const auto unread = [&](const QString &reason) {
        return ReadProblem{QStringLiteral("The preferences file %1 could not be read.").arg(path),
                           reason + QStringLiteral(" The default preferences apply until they are saved again.")};
    };
    QByteArray content;
    try {
        content = platform::readSmallFile(path);
    } catch (const platform::SmallFileError &error) {
        switch (error.kind()) {
        case platform::SmallFileError::Kind::TooLarge:
            // The shift by 20 divides by 1048576 and so turns bytes into MiB.
            return unread(QStringLiteral("It is larger than %1 MiB, which no preferences file is.")
                              .arg(platform::kSmallFileLimit >> 20));
        case platform::SmallFileError::Kind::NotRegular:
            return unread(QStringLiteral("It is not a regular file."));
        case platform::SmallFileError::Kind::Access:
            // Leaves the switch for the shared return below, which passes on the error's own text.
            break;
        }
        return unread(QString::fromUtf8(error.what()) + QLatin1Char('.'));
    }
    const std::optional<QByteArray> text = decryptEnvelopeContent(content, settingsKey(), EnvelopeForm::Hex);
    if (!text)
        return unread(QStringLiteral("Its content does not decrypt with the program's key."));
    // Valid JSON such as a list or a bare number has no named members, so it is refused as a
    // whole.
    const Json object = parseJson(*text);
    if (!object.is_object())
        return unread(QStringLiteral("Its content decrypts, but not to a set of preferences."));

    // Collects one phrase for each member to report; anyRead notes whether at least one value was
    // taken from the file.
    QStringList wrong;
    bool anyRead = false;
    const auto durationMember = object.find(durationKey);
    // The range check decides whether the value is used; the lookup above only picks the reason. A
    // stored 30 is reported as outside 60 to 6000, the text "900" as no whole number.
    if (const auto seconds = integerMember(object, durationKey, sessionSeconds)) {
        SessionDuration = *seconds;
        anyRead = true;
    } else if (durationMember == object.end()) {
        wrong << QStringLiteral("the session length is missing");
    } else if (durationMember->is_number_integer()) {
        wrong << QStringLiteral("the session length is not between %1 and %2 seconds")
                     .arg(sessionSeconds.low)
                     .arg(sessionSeconds.high);
    } else {
        wrong << QStringLiteral("the session length is not a whole number of seconds");
    }
    const auto shellPath = object.find(shellPathKey);
    if (shellPath != object.end() && shellPath->is_string()) {
        ShellDirectoryPath = fromStd(shellPath->get<std::string>());
        anyRead = true;
    } else {
        wrong << (shellPath == object.end() ? QStringLiteral("the shell command path is missing")
                                            : QStringLiteral("the shell command path is not a text"));
    }
    const auto advanced = object.find(advancedKey);
    if (advanced != object.end() && advanced->is_boolean()) {
        AdvancedOptions = advanced->get<bool>();
        // A file without this member is not reported: the option just stays off. Only a value of
        // another type counts as wrong.
        anyRead = true;
    } else if (advanced != object.end()) {
        wrong << QStringLiteral("the advanced options are neither on nor off");
    }
    if (wrong.isEmpty())
        return std::nullopt;

    // The list has at least one entry here. Taking the last one off lets the rest be joined by
    // commas: three phrases a, b, c become "a, b and c". Afterwards an empty list means there was
    // exactly one, which selects the singular wording below.
    const QString last = wrong.takeLast();
    QString what = wrong.isEmpty() ? last : wrong.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    what[0] = what[0].toUpper();
    const bool one = wrong.isEmpty();
    return ReadProblem{QStringLiteral("The preferences file %1 is damaged.").arg(path),
                       what + QStringLiteral(": %1 until the preferences are saved again.")
                                  .arg(one ? QStringLiteral("the default applies")
                                           : QStringLiteral("the defaults apply"))
                           + (anyRead ? QStringLiteral(" The other preferences were read.") : QString())};
}

// With the default folder this gives "cd ~/. && ", and the "&&" keeps the command from running
// when the folder cannot be entered.
QString Preferences::shell_praefix() const
{
    if (ShellDirectoryPath.isEmpty())
        return {};
    return QStringLiteral("cd ") + ShellDirectoryPath + QStringLiteral(" && ");
}

// With a length of 900 and the clock at 12:00:00 the end is 12:15:01.
void Preferences::renew_session_end()
{
    SessionAliveUntil = now().addSecs(SessionDuration).addSecs(1);
}

bool Preferences::sessionEnded() const
{
    // A session end that was never set or cannot be represented ends the session rather than
    // keeping the store open for ever.
    if (!SessionAliveUntil || !SessionAliveUntil->isValid())
        return true;
    // The comparison is strict, so at the exact end the session still lasts while secondsLeft
    // already gives 0.
    return now() > *SessionAliveUntil;
}

qint64 Preferences::secondsLeft() const
{
    // Also protects the dereference below, since an end that was never set counts as ended.
    if (sessionEnded())
        return 0;
    return now().secsTo(*SessionAliveUntil);
}

QDateTime Preferences::now() const
{
    return m_clock();
}

void Preferences::setClock(Clock clock)
{
    // An empty function brings back the local clock, so m_clock can be called at any time.
    m_clock = clock ? std::move(clock) : Clock(localNow);
}

QString Preferences::file()
{
    return platform::DataFolder::filePath(QStringLiteral("p"));
}

// Changes the file only; existing objects keep their values. The length is not checked here, so
// the caller must pass 60 to 6000 seconds or the next load rejects it. Key and envelope form must
// match those in load.
void Preferences::write(qint64 sessionDuration, const QString &shellDirectoryPath, bool advancedOptions)
{
    Json object = Json::object();
    object[durationKey] = sessionDuration;
    object[shellPathKey] = toStd(shellDirectoryPath);
    object[advancedKey] = advancedOptions;
    writeSettingsEnvelope(file(), object, settingsKey(), EnvelopeForm::Hex);
}

void Preferences::forgetReportedReadFailure()
{
    readFailureReported() = false;
}

} // namespace ostrelle
