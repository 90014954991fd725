#pragma once
// The source of random character strings (record salts, keys, generated passwords), the
// password rules of the master password, and the generator's stored settings (file "o").
#include <QString>
#include <QStringList>

namespace ostrelle {

class Password {
public:
    // Reads the generator settings from "o" in the data folder; when "o" is missing, takes the
    // defaults (length 8, dash_each 5, all four classes on, save_settings off) and writes them
    // to "o" at once. Never throws: a file that cannot be read, decrypted or parsed, or that
    // lacks a key, leaves the defaults in memory and the file as it is, and is named once in the
    // debug log (likewise a default file that cannot be written). A number beyond 64 bits is
    // such a file too, not one to wrap.
    Password();

    // The generator settings, as stored in "o".
    qint64 length = 0;          // stored password length; in field mode the dash group size
    qint64 dash_each = 0;       // the generator window's dash choice; the engine never reads it
    bool special_chars = false; // special-character class on
    bool lower_chars = false;   // lower-case class on
    bool upper_chars = false;   // upper-case class on
    bool numbers = false;       // digit class on
    bool save_settings = false; // the generator window's save-settings choice

    // `count` characters drawn uniformly at random from the chosen classes, joined in the order
    // lower, upper, digits, special. With `useArguments` the classes and the group-size length
    // are the arguments (the group-size length then is `count`); without, they are the fields
    // special_chars, lower_chars, numbers, upper_chars and `length`. With `dash` >= 1 a "-"
    // follows every group (group-size length <= 5: no groups; 6: 3; 7 or 8: 4; 9 or more: 5),
    // never at the end; dashes are extra characters. From 5 characters on, the result holds a
    // digit and a special character whenever those classes are chosen. No class chosen gives
    // "?" (never use that as a secret). Throws CryptoError only when the random generator fails.
    QString generate_password(qint64 count, qint64 dash, bool special, bool lower, bool digits, bool upper,
                              bool useArguments) const;

    // generate_password with `useArguments`, without a Password: the settings in "o" have no
    // say in it, so it reads and writes no file (record salts, keys).
    static QString generateFromClasses(qint64 count, qint64 dash, bool special, bool lower, bool digits,
                                       bool upper);

    // A record's salt: generateFromClasses(count, 0, false, true, true, true).
    static QString generateSalt(qint64 count);

    // The path of "o" in the data folder; the file need not exist.
    static QString file();

    // Stores the seven fields as "o" (keys "dash-each", "length", "lower-chars", "numbers",
    // "special-chars", "upper-chars", "save-settings" in this order) in the hex settings
    // envelope under the settings key. Throws EnvelopeFileError (or DataFolderError).
    void write_settings_to_file() const;

    // The messages of the failing rules, in this order: "Minimal required length: <n>
    // Characters"; "At least one Number is required" (when `digitRequired`); "At least one
    // Character is required" (always checked: a letter A-Z in either case); "Upper- and
    // Lowercase is required" (when `upperAndLowerRequired`); "At least one Special Character is
    // required" (when `specialRequired`: a character other than a letter, digit or "_").
    static QStringList check_password(const QString &password, qint64 minimumLength,
                                      bool upperAndLowerRequired, bool specialRequired, bool digitRequired);

    // True when a character of `characters` occurs in `text`, letter case ignored; false for
    // an empty `characters`.
    static bool string_has_one(const QString &text, const QString &characters);

    // The four character classes.
    static QString lowerCaseCharacters(); // "abcdefghjkmnpqrstuvwxyz" (no i, l, o)
    static QString upperCaseCharacters(); // the same letters in upper case
    static QString digitCharacters();     // "123456789" (no 0)
    static QString specialCharacters();   // "!§$%&/()=?¶[]|{}#@√_.+*"

private:
    void setDefaults();
    bool load_settings_from_file(const QString &path);
};

} // namespace ostrelle
