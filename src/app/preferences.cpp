#include "app/preferences.h"

#include "platform/data_folder.h"
#include "platform_gui/dialogs.h"
#include "store/settings_envelope.h"
#include "store/stored_numbers.h"

#include <QFileInfo>
#include <QStringList>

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
    m_readFailed = true;
    if (readFailureReported())
        return;
    readFailureReported() = true;
    platform::Dialogs::message(messageParent, problem->text, problem->explanation);
}

// Each member stands on its own: one that is missing, of another type or out of range takes
// its default, and the others are still read, so that a save from the preferences window does
// not replace them with defaults.
std::optional<Preferences::ReadProblem> Preferences::load(const QString &path)
{
    Json object;
    try {
        object = readSettingsEnvelope(path, settingsKey(), EnvelopeForm::Hex);
    } catch (const EnvelopeFileError &) {
        object = Json(); // read below as a file without preferences
    }
    if (!object.is_object())
        return ReadProblem{QStringLiteral("The preferences file %1 could not be read.").arg(path),
                           QStringLiteral("The default preferences apply until they are saved again.")};

    QStringList unusable;
    if (const auto seconds = integerMember(object, durationKey, sessionSeconds))
        SessionDuration = *seconds;
    else
        unusable << QStringLiteral("session length");
    const auto shellPath = object.find(shellPathKey);
    if (shellPath != object.end() && shellPath->is_string())
        ShellDirectoryPath = fromStd(shellPath->get<std::string>());
    else
        unusable << QStringLiteral("shell command path");
    const auto advanced = object.find(advancedKey);
    if (advanced != object.end() && advanced->is_boolean())
        AdvancedOptions = advanced->get<bool>();
    else if (advanced != object.end())
        unusable << QStringLiteral("advanced options");
    if (unusable.isEmpty())
        return std::nullopt;

    const bool one = unusable.size() == 1;
    const QString last = unusable.takeLast();
    const QString members = one ? last : unusable.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    return ReadProblem{QStringLiteral("The preferences file %1 is damaged.").arg(path),
                       QStringLiteral("Its %1 cannot be used: %2 until the preferences are saved again. The other "
                                      "preferences were read.")
                           .arg(members, one ? QStringLiteral("the default applies") : QStringLiteral("the defaults apply"))};
}

QString Preferences::shell_praefix() const
{
    if (ShellDirectoryPath.isEmpty())
        return {};
    return QStringLiteral("cd ") + ShellDirectoryPath + QStringLiteral(" && ");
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
