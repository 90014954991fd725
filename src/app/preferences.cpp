#include "app/preferences.h"

#include "platform/data_folder.h"
#include "platform_gui/dialogs.h"
#include "store/settings_envelope.h"
#include "store/stored_numbers.h"

#include <QFileInfo>

#include <algorithm>

namespace ostrelle {

namespace {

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

bool &readFailureReported()
{
    static bool reported = false;
    return reported;
}

bool isPlainShellWord(const QString &text)
{
    // Letters and digits of any script mean nothing to the shell; its special characters are
    // all ASCII punctuation.
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isLetter() || c.isDigit() || QStringView(u"_./~-").contains(c);
    });
}

// A folder name may hold blanks, quotes or ";": inside single quotes the shell takes every
// character literally, and a single quote itself is closed, escaped and reopened. A leading
// "~/" stays outside so that the home folder is still expanded.
QString shellQuotedDirectory(const QString &directory)
{
    if (isPlainShellWord(directory))
        return directory;
    const QString home = QStringLiteral("~/");
    const bool fromHome = directory.startsWith(home);
    QString rest = fromHome ? directory.mid(home.size()) : directory;
    rest.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return (fromHome ? home : QString()) + QLatin1Char('\'') + rest + QLatin1Char('\'');
}

} // namespace

Preferences::Preferences(QWidget *messageParent)
    : m_clock(localNow)
{
    const QString path = file();
    if (!QFileInfo::exists(path) || load(path))
        return;
    m_readFailed = true;
    if (readFailureReported())
        return;
    readFailureReported() = true;
    platform::Dialogs::message(messageParent, QStringLiteral("The preferences could not be read."),
                               QStringLiteral("The default preferences apply until they are saved again."));
}

bool Preferences::load(const QString &path)
{
    Json object;
    try {
        object = readSettingsEnvelope(path, settingsKey(), EnvelopeForm::Hex);
    } catch (const EnvelopeFileError &) {
        return false;
    }
    if (!object.is_object())
        return false;

    const auto seconds = integerMember(object, durationKey, sessionSeconds);
    const auto shellPath = object.find(shellPathKey);
    const auto advanced = object.find(advancedKey);
    if (!seconds || shellPath == object.end() || !shellPath->is_string()
        || (advanced != object.end() && !advanced->is_boolean()))
        return false;

    // Only a file that is sound as a whole replaces the defaults.
    SessionDuration = *seconds;
    ShellDirectoryPath = fromStd(shellPath->get<std::string>());
    AdvancedOptions = advanced != object.end() && advanced->get<bool>();
    return true;
}

QString Preferences::shell_praefix() const
{
    if (ShellDirectoryPath.isEmpty())
        return {};
    return QStringLiteral("cd ") + shellQuotedDirectory(ShellDirectoryPath) + QStringLiteral(" && ");
}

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
    return now() > *SessionAliveUntil;
}

qint64 Preferences::secondsLeft() const
{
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
    m_clock = clock ? std::move(clock) : Clock(localNow);
}

QString Preferences::file()
{
    return platform::DataFolder::filePath(QStringLiteral("p"));
}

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
