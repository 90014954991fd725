#include "store/password.h"

#include "platform/data_folder.h"
#include "store/random.h"
#include "store/settings_envelope.h"
#include "store/stored_numbers.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace ostrelle {

namespace {

constexpr qint64 defaultLength = 8;
constexpr qint64 defaultDashEach = 5;
// From this length on, a chosen digit or special class must show in the result.
constexpr qint64 checkedLength = 5;

// Group size of the dash grouping for the group-size length `l`; 0 means no grouping.
qint64 groupSize(qint64 l)
{
    if (l <= 5)
        return 0;
    if (l == 6)
        return 3;
    if (l <= 8)
        return 4;
    return 5;
}

// Every problem with "o" is named once per file and run, not on every record save.
void reportOnce(const QString &path, const char *problem)
{
    static QSet<QString> reported;
    if (reported.contains(path))
        return;
    reported.insert(path);
    qWarning().noquote() << QStringLiteral("The generator settings file %1 %2; the default settings are used.")
                                .arg(path, QLatin1String(problem));
}

// Sets `target` from the key when the key is there with the JSON type of `target`. The window
// stores whatever number its length entry holds, so any 64-bit integer is one it may have written.
bool readField(const Json &object, const char *key, bool &target)
{
    const auto it = object.find(key);
    const bool fits = it != object.end() && it->is_boolean();
    if (fits)
        target = it->get<bool>();
    return fits;
}

bool readField(const Json &object, const char *key, qint64 &target)
{
    const std::optional<qint64> number = integerMember(object, key);
    if (number)
        target = *number;
    return number.has_value();
}

// `count` characters from the chosen classes with a "-" after every `group` of them (0: none),
// never at the end; drawn again whole until a chosen digit or special class shows.
QString drawPassword(qint64 count, qint64 group, bool special, bool lower, bool digits, bool upper)
{
    QString alphabet;
    if (lower)
        alphabet += Password::lowerCaseCharacters();
    if (upper)
        alphabet += Password::upperCaseCharacters();
    if (digits)
        alphabet += Password::digitCharacters();
    if (special)
        alphabet += Password::specialCharacters();
    if (alphabet.isEmpty())
        return QStringLiteral("?");

    // Every class character is a single UTF-16 unit, so a draw over the units is a draw over
    // the characters.
    for (;;) {
        const QString drawn = randomCharacters(alphabet, count);
        // Digits and these special characters have no case, so a plain look-up serves.
        const auto holdsOneOf = [&drawn](const QString &characters) {
            return std::any_of(drawn.cbegin(), drawn.cend(), [&characters](QChar c) { return characters.contains(c); });
        };
        const bool complete = count < checkedLength
            || ((!digits || holdsOneOf(Password::digitCharacters()))
                && (!special || holdsOneOf(Password::specialCharacters())));
        if (!complete)
            continue;
        if (group <= 0)
            return drawn;
        QString result;
        result.reserve(count + count / group);
        for (qsizetype at = 0; at < drawn.size(); at += group) {
            if (at > 0)
                result += QLatin1Char('-');
            result += QStringView(drawn).mid(at, group);
        }
        return result;
    }
}

} // namespace

QString Password::lowerCaseCharacters()
{
    return QStringLiteral("abcdefghjkmnpqrstuvwxyz");
}

QString Password::upperCaseCharacters()
{
    return QStringLiteral("ABCDEFGHJKMNPQRSTUVWXYZ");
}

QString Password::digitCharacters()
{
    return QStringLiteral("123456789");
}

QString Password::specialCharacters()
{
    return QStringLiteral("!§$%&/()=?¶[]|{}#@√_.+*");
}

Password::Password()
{
    setDefaults();
    QString path;
    try {
        path = file();
        if (QFileInfo::exists(path)) {
            if (!load_settings_from_file(path))
                reportOnce(path, "could not be read");
            return;
        }
        write_settings_to_file();
    } catch (const EnvelopeFileError &) {
        reportOnce(path, QFileInfo::exists(path) ? "could not be read" : "could not be written");
    } catch (const platform::DataFolderError &error) {
        reportOnce(error.folder() + QStringLiteral("/o"), "could not be reached");
    }
}

void Password::setDefaults()
{
    length = defaultLength;
    dash_each = defaultDashEach;
    special_chars = true;
    lower_chars = true;
    upper_chars = true;
    numbers = true;
    save_settings = false;
}

QString Password::file()
{
    return platform::DataFolder::filePath(QStringLiteral("o"));
}

bool Password::load_settings_from_file(const QString &path)
{
    const Json object = readSettingsEnvelope(path, settingsKey(), EnvelopeForm::Hex);
    if (object.is_discarded())
        return false;
    // All seven keys must be there before any field changes: a partial file changes nothing.
    Password loaded(*this);
    const bool complete = readField(object, "dash-each", loaded.dash_each)
        && readField(object, "length", loaded.length) && readField(object, "lower-chars", loaded.lower_chars)
        && readField(object, "numbers", loaded.numbers)
        && readField(object, "special-chars", loaded.special_chars)
        && readField(object, "upper-chars", loaded.upper_chars)
        && readField(object, "save-settings", loaded.save_settings);
    if (complete)
        *this = loaded;
    return complete;
}

void Password::write_settings_to_file() const
{
    Json object;
    object["dash-each"] = dash_each;
    object["length"] = length;
    object["lower-chars"] = lower_chars;
    object["numbers"] = numbers;
    object["special-chars"] = special_chars;
    object["upper-chars"] = upper_chars;
    object["save-settings"] = save_settings;
    writeSettingsEnvelope(file(), object, settingsKey(), EnvelopeForm::Hex);
}

QString Password::generate_password(qint64 count, qint64 dash, bool special, bool lower, bool digits, bool upper,
                                    bool useArguments) const
{
    if (useArguments)
        return generateFromClasses(count, dash, special, lower, digits, upper);
    return drawPassword(count, dash >= 1 ? groupSize(length) : 0, special_chars, lower_chars, numbers, upper_chars);
}

QString Password::generateFromClasses(qint64 count, qint64 dash, bool special, bool lower, bool digits, bool upper)
{
    return drawPassword(count, dash >= 1 ? groupSize(count) : 0, special, lower, digits, upper);
}

QString Password::generateSalt(qint64 count)
{
    return generateFromClasses(count, 0, false, true, true, true);
}

QStringList Password::check_password(const QString &password, qint64 minimumLength, bool upperAndLowerRequired,
                                     bool specialRequired, bool digitRequired)
{
    static const QRegularExpression digit(QStringLiteral("\\d"));
    static const QRegularExpression letter(QStringLiteral("[a-z]"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nonWord(QStringLiteral("\\W"));

    QStringList messages;
    if (password.toUcs4().size() < minimumLength)
        messages << QStringLiteral("Minimal required length: %1 Characters").arg(minimumLength);
    if (digitRequired && !password.contains(digit))
        messages << QStringLiteral("At least one Number is required");
    if (!password.contains(letter))
        messages << QStringLiteral("At least one Character is required");
    if (upperAndLowerRequired && (password == password.toLower() || password == password.toUpper()))
        messages << QStringLiteral("Upper- and Lowercase is required");
    if (specialRequired && !password.contains(nonWord))
        messages << QStringLiteral("At least one Special Character is required");
    return messages;
}

bool Password::string_has_one(const QString &text, const QString &characters)
{
    for (const char32_t character : characters.toUcs4()) {
        if (text.contains(QString::fromUcs4(&character, 1), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace ostrelle
