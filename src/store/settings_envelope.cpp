#include "store/settings_envelope.h"

#include "ostrelle_config.h"
#include "platform/small_file.h"
#include "store/credential.h"
#include "store/text_codec.h"

#include <openssl/crypto.h>

namespace ostrelle {

QByteArray settingsKey()
{
    return QByteArray(config::settingsKey);
}

void writeSettingsEnvelope(const QString &path, const Json &object, const QByteArray &keyText,
                           EnvelopeForm form)
{
    QByteArray text = compactJson(object);
    if (form == EnvelopeForm::Hex)
        text = toHexText(text);
    const QByteArray content = Credential::aes_encrypt(text, keyText) + '\n';

    try {
        platform::writeSmallFile(path, content);
    } catch (const platform::SmallFileError &error) {
        throw EnvelopeFileError(error.what());
    }
}

Json parseEnvelopeContent(const QByteArray &content, const QByteArray &keyText, EnvelopeForm form)
{
    const std::optional<QByteArray> text = decryptEnvelopeContent(content, keyText, form);
    Json object = text ? parseJson(*text) : Json(Json::value_t::discarded);
    return object.is_object() ? object : Json(Json::value_t::discarded);
}

Json readSettingsEnvelope(const QString &path, const QByteArray &keyText, EnvelopeForm form)
{
    QByteArray content;
    try {
        content = platform::readSmallFile(path);
    } catch (const platform::SmallFileError &error) {
        if (!error.isDamage())
            throw EnvelopeFileError(error.what());
        return Json(Json::value_t::discarded);
    }
    return parseEnvelopeContent(content, keyText, form);
}

std::optional<QByteArray> decryptEnvelopeContent(const QByteArray &content, const QByteArray &keyText,
                                                 EnvelopeForm form)
{
    std::optional<QByteArray> text = Credential::aesDecryptIfBase64(content, keyText);
    if (!text || form == EnvelopeForm::Plain)
        return text;
    std::optional<QByteArray> decoded = fromHexText(*text);
    // The hex form may hold keys ("y"); it is not left behind in freed memory.
    OPENSSL_cleanse(text->data(), static_cast<size_t>(text->size()));
    return decoded;
}

} // namespace ostrelle
