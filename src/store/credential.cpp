#include "store/credential.h"

#include "store/argon_limits.h"
#include "store/derivation_memory.h"
#include "store/stopwatch.h"
#include "store/text_codec.h"

#include <argon2.h>
#include <openssl/evp.h>

#include <limits>

namespace ostrelle {

namespace {

constexpr int aesKeyBytes = 32;
constexpr int aesBlockBytes = 16;
constexpr uint32_t argon2Lanes = 4;
constexpr uint32_t argon2Threads = 4;
constexpr uint32_t argon2HashBytes = 32;
constexpr qint64 argon2MinSaltBytes = 8;
constexpr qint64 argon2MaxLength = std::numeric_limits<uint32_t>::max();
// EVP takes an int length; larger texts go through in pieces of this size.
constexpr qsizetype cipherChunkBytes = qsizetype(1) << 30;

// The cipher, looked up in OpenSSL's providers once: an import or an export runs it twice per
// record, and a lookup on every call costs about as much as the cipher itself on a short text.
// It lives as long as the program (nullptr when no provider offers it).
const EVP_CIPHER *aesCfbCipher()
{
    static const EVP_CIPHER *const cipher = EVP_CIPHER_fetch(nullptr, "AES-256-CFB", nullptr);
    return cipher;
}

// AES-256-CFB128 over `text` with the fixed all-zero vector; a stream mode, so the output is
// exactly as long as the input, and it is written over the input (a text given moved in is not
// copied: a record's text can be a hundred megabytes). A fresh context per call: nothing is
// shared between calls.
QByteArray runAesCfb(QByteArray text, QByteArrayView keyText, bool encrypt)
{
    if (keyText.size() < aesKeyBytes)
        throw CryptoError("The key text is shorter than the 32 bytes of an AES-256 key.");
    if (text.isEmpty())
        return {};

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                           &EVP_CIPHER_CTX_free);
    const unsigned char vector[aesBlockBytes] = {};
    const auto *key = reinterpret_cast<const unsigned char *>(keyText.constData());
    const EVP_CIPHER *cipher = aesCfbCipher();
    if (!context || !cipher
        || EVP_CipherInit_ex(context.get(), cipher, nullptr, key, vector, encrypt ? 1 : 0) != 1)
        throw CryptoError("The AES cipher could not be set up.");

    auto *bytes = reinterpret_cast<unsigned char *>(text.data());
    qsizetype written = 0;
    for (qsizetype at = 0; at < text.size(); at += cipherChunkBytes) {
        const int piece = static_cast<int>(std::min(cipherChunkBytes, text.size() - at));
        int produced = 0;
        if (EVP_CipherUpdate(context.get(), bytes + written, &produced, bytes + at, piece) != 1)
            throw CryptoError("The AES cipher failed.");
        written += produced;
    }
    int finalBytes = 0;
    if (EVP_CipherFinal_ex(context.get(), bytes + written, &finalBytes) != 1 || written + finalBytes != text.size())
        throw CryptoError("The AES cipher failed.");
    return text;
}

void checkArgon2Inputs(QByteArrayView password, const QByteArray &salt, qint64 timeCost, qint64 memoryCost)
{
    if (salt.size() < argon2MinSaltBytes)
        throw CryptoError("The Argon2 salt must be at least 8 bytes long.");
    if (timeCost < ArgonLimits::kMinTime)
        throw CryptoError("The Argon2 time cost must be at least 1.");
    if (memoryCost < ArgonLimits::kMinMemory)
        throw CryptoError("The Argon2 memory cost must be at least 32 KiB.");
    if (!machineArgonLimits().allows(timeCost, memoryCost))
        throw CryptoError("The Argon2 costs are beyond the work one derivation may take on this machine.");
    if (password.size() > argon2MaxLength || salt.size() > argon2MaxLength)
        throw CryptoError("The Argon2 password or salt is too long.");
}

} // namespace

Credential::Credential() = default;

Credential::~Credential() = default;

QByteArray Credential::aes_encrypt(QByteArrayView plain, QByteArrayView keyText)
{
    return toBase64Lines(runAesCfb(plain.toByteArray(), keyText, true));
}

QByteArray Credential::aes_decrypt(const QByteArray &cipherText, QByteArrayView keyText)
{
    std::optional<QByteArray> plain = aesDecryptIfBase64(cipherText, keyText);
    if (!plain)
        throw CryptoError("The cipher text is not Base64.");
    return std::move(*plain);
}

std::optional<QByteArray> Credential::aesDecryptIfBase64(const QByteArray &cipherText, QByteArrayView keyText)
{
    std::optional<QByteArray> bytes = fromBase64Lines(cipherText);
    if (!bytes)
        return std::nullopt;
    return runAesCfb(std::move(*bytes), keyText, false);
}

Argon2Result Credential::argon2_generate(QByteArrayView password, const QByteArray &salt,
                                         qint64 timeCost, qint64 memoryCost)
{
    DerivationMemory memory;
    return argon2_generate(password, salt, timeCost, memoryCost, memory);
}

Argon2Result Credential::argon2_generate(QByteArrayView password, const QByteArray &salt,
                                         qint64 timeCost, qint64 memoryCost, DerivationMemory &memory)
{
    checkArgon2Inputs(password, salt, timeCost, memoryCost);
    Argon2Result result;
    result.hash = SecretBytes(argon2HashBytes);

    argon2_context context{};
    context.out = reinterpret_cast<uint8_t *>(result.hash.data());
    context.outlen = argon2HashBytes;
    // Argon2 writes to the password only when asked to clear it, which these flags do not.
    context.pwd = reinterpret_cast<uint8_t *>(const_cast<char *>(password.constData()));
    context.pwdlen = static_cast<uint32_t>(password.size());
    context.salt = reinterpret_cast<uint8_t *>(const_cast<char *>(salt.constData()));
    context.saltlen = static_cast<uint32_t>(salt.size());
    context.t_cost = static_cast<uint32_t>(timeCost);
    context.m_cost = static_cast<uint32_t>(memoryCost);
    context.lanes = argon2Lanes;
    context.threads = argon2Threads;
    context.version = ARGON2_VERSION_13;
    context.flags = ARGON2_DEFAULT_FLAGS;
    context.allocate_cbk = &DerivationMemory::allocate;
    context.free_cbk = &DerivationMemory::deallocate;

    QElapsedTimer timer;
    timer.start();
    int status = ARGON2_OK;
    {
        const DerivationMemory::Use use(memory);
        status = argon2_ctx(&context, Argon2_i);
    }
    result.milliseconds = elapsedMilliseconds(timer);
    if (status != ARGON2_OK)
        throw CryptoError(std::string("Argon2 failed: ") + argon2_error_message(status));
    return result;
}

double Credential::check_aes_encode(QByteArrayView plain, QByteArrayView keyText)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray discarded = aes_encrypt(plain, keyText);
    Q_UNUSED(discarded);
    return elapsedMilliseconds(timer);
}

} // namespace ostrelle
