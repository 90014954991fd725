/*
 * Stores a JSON object as an encrypted text file and reads it back. Writing goes from compact JSON
 * through optional hex to encryption and the file; reading undoes these steps in reverse, from
 * readSettingsEnvelope through parseEnvelopeContent to decryptEnvelopeContent. Key text and form
 * must match those used for writing.
 */
#include "store/settings_envelope.h"

#include "ostrelle_config.h"
#include "platform/small_file.h"
#include "store/credential.h"
#include "store/secret_bytes.h"
#include "store/text_codec.h"

namespace ostrelle {

QByteArray settingsKey()
{
    return QByteArray(config::settingsKey);
}

void writeSettingsEnvelope(const QString &path, const Json &object, QByteArrayView keyText,
                           EnvelopeForm form)
{
    // The object may hold keys ("y"): neither of its plain forms is left behind in freed memory.
    SecretBytes text(compactJson(object));
    // The hex text is built first; the move assignment then wipes the JSON text it replaces.
    if (form == EnvelopeForm::Hex)
        text = SecretBytes(toHexText(text));
    const QByteArray content = Credential::aes_encrypt(text, keyText) + '\n';

    try {
        platform::writeSmallFile(path, content);
    } catch (const platform::SmallFileError &error) {
        throw EnvelopeFileError(error.what());
    }
}

Json parseEnvelopeContent(const QByteArray &content, QByteArrayView keyText, EnvelopeForm form)
{
    const std::optional<QByteArray> text = decryptEnvelopeContent(content, keyText, form);
    Json object = text ? parseJson(*text) : Json(Json::value_t::discarded);
    // Valid JSON of another kind, such as a list, is refused here too, so callers need only test
    // for a discarded value.
    return object.is_object() ? object : Json(Json::value_t::discarded);
}

Json readSettingsEnvelope(const QString &path, QByteArrayView keyText, EnvelopeForm form)
{
    QByteArray content;
    try {
        content = platform::readSmallFile(path);
    } catch (const platform::SmallFileError &error) {
        // Damage counts as unusable content and gives a discarded value; other read errors are
        // thrown.
        if (!error.isDamage())
            throw EnvelopeFileError(error.what());
        return Json(Json::value_t::discarded);
    }
    return parseEnvelopeContent(content, keyText, form);
}

std::optional<QByteArray> decryptEnvelopeContent(const QByteArray &content, QByteArrayView keyText,
                                                 EnvelopeForm form)
{
    std::optional<QByteArray> text = Credential::aesDecryptIfBase64(content, keyText);
    // Without the hex step, wrongly decrypted text can pass here and is left for the JSON parser
    // to refuse.
    if (!text || form == EnvelopeForm::Plain)
        return text;
    // The hex form may hold keys ("y"); it is not left behind in freed memory.
    const SecretBytes hex(std::move(*text));
    return fromHexText(hex);
}

} // namespace ostrelle
