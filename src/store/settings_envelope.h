#pragma once
// The common form of the small data files: one compact JSON object, encrypted with the text
// cipher under a key text, Base64 in lines of 76 characters, then one line end.
#include "store/json.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

namespace ostrelle {

// Files "s", "y", "o" and "p" hex-encode the JSON text before encrypting it; "x" and "w"
// encrypt the JSON text as it is.
enum class EnvelopeForm { Hex, Plain };

// A file error (missing, unreadable, not writable) of an envelope. The message names the file
// and never holds a key or any of the file's content.
class EnvelopeFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The application's settings key (a setting of the build), as the key text of the envelopes
// "s", "o", "p", "x" and "w".
QByteArray settingsKey();

// Writes `object` to `path` through the writer of small files: a new regular file (mode 0600)
// takes the name's place by a rename, so a crash never leaves the file deleted or half-written,
// and a link in its place is replaced, never written through. Throws EnvelopeFileError.
void writeSettingsEnvelope(const QString &path, const Json &object, QByteArrayView keyText,
                           EnvelopeForm form);

// The JSON text inside an envelope's content: decrypted and, for the hex form, hex-decoded.
// std::nullopt when the content is not Base64 or the decrypted text is not a hex form (what a
// wrong key gives to the hex form). Nothing is parsed here.
std::optional<QByteArray> decryptEnvelopeContent(const QByteArray &content, QByteArrayView keyText,
                                                 EnvelopeForm form);

// The JSON object inside an envelope's content; a discarded value (Json::is_discarded()) when
// the content is not one, which is also what a wrong key gives. Members the program does not
// know are read and left to the caller, which ignores them.
Json parseEnvelopeContent(const QByteArray &content, QByteArrayView keyText, EnvelopeForm form);

// Reads and decrypts `path` through the strict reader of small files. Throws EnvelopeFileError
// when the file cannot be read; returns a discarded value (Json::is_discarded()) when it is not
// a regular file, is larger than any data file, or its content is not a JSON object, which is
// also what a wrong key gives, since the cipher has no integrity check.
Json readSettingsEnvelope(const QString &path, QByteArrayView keyText, EnvelopeForm form);

} // namespace ostrelle
