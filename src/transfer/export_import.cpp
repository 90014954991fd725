/*
 * Seals a text under an export key and opens it again. Sealing derives an AES key and a vector
 * from the key text and an 8 byte salt, enciphers the plain text, appends the plain text's digest
 * and encodes the three parts as Base64 lines. Opening undoes these steps in reverse and can judge
 * the key only at the end, when it compares the digest of what it deciphered with the stored one.
 * Both directions share the derivation and the cipher routine, so a change to either also affects
 * files already written.
 */
#include "transfer/export_import.h"

#include "store/credential.h"
#include "store/random.h"
#include "store/secret_bytes.h"
#include "store/text_codec.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace ostrelle::transfer {

namespace {

// The sealed text does not record this count, so after a change here existing files fail to open
// as if the key were wrong.
constexpr int derivationRounds = 10000;
constexpr int aesKeyBytes = 32;
constexpr int aesVectorBytes = 16;

const EVP_CIPHER *cipher()
{
    return EVP_aes_256_cfb128();
}

// Key and vector of one seal; wiped when it goes.
class SealKey {
public:
    // False from valid() when the derivation reports failure.
    SealKey(const QString &keyText, const QByteArray &salt)
    {
        const SecretBytes data(keyText.toUtf8());
        // EVP_BytesToKey takes no salt length and reads 8 bytes, so both callers make sure of them
        // before they build a SealKey. It gives the key length on success, hence the comparison
        // with 32. The size test comes first because the length is narrowed to int.
        m_valid = data.size() <= std::numeric_limits<int>::max()
            && EVP_BytesToKey(cipher(), EVP_sha512(), reinterpret_cast<const unsigned char *>(salt.constData()),
                              reinterpret_cast<const unsigned char *>(data.data()), static_cast<int>(data.size()),
                              derivationRounds, bytes(m_key), bytes(m_vector))
                == aesKeyBytes;
    }

    bool valid() const { return m_valid; }
    const unsigned char *key() const { return bytes(m_key); }
    const unsigned char *vector() const { return bytes(m_vector); }

private:
    static unsigned char *bytes(SecretBytes &secret) { return reinterpret_cast<unsigned char *>(secret.data()); }
    static const unsigned char *bytes(const SecretBytes &secret)
    {
        return reinterpret_cast<const unsigned char *>(secret.data());
    }

    // Both buffers have their full size before the constructor body runs, since the derivation
    // writes straight into them.
    SecretBytes m_key{aesKeyBytes};
    SecretBytes m_vector{aesVectorBytes};
    bool m_valid = false;
};

QByteArray sha512(const char *data, qsizetype size)
{
    QByteArray digest(ExportImport::digestBytes, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_Digest(data, static_cast<size_t>(size), reinterpret_cast<unsigned char *>(digest.data()), &length,
                   EVP_sha512(), nullptr)
            != 1
        || length != ExportImport::digestBytes)
        throw CryptoError("The SHA-512 digest could not be computed.");
    return digest;
}

// AES-256-CFB128 of `size` bytes at `in` into `out` (the same length): one fresh context,
// one update, then the final step, which adds nothing in a stream mode.
void runCipher(const SealKey &sealKey, bool encrypt, const char *in, qsizetype size, char *out)
{
    if (size > std::numeric_limits<int>::max())
        throw CryptoError("The text is too large to be sealed in one piece.");
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                           &EVP_CIPHER_CTX_free);
    int produced = 0;
    int finalBytes = 0;
    auto *target = reinterpret_cast<unsigned char *>(out);
    // The tests stop at the first failure, so a null context is never used. The final step writes
    // behind the `produced` bytes of the update.
    if (!context
        || EVP_CipherInit_ex(context.get(), cipher(), nullptr, sealKey.key(), sealKey.vector(), encrypt ? 1 : 0) != 1
        || EVP_CipherUpdate(context.get(), target, &produced, reinterpret_cast<const unsigned char *>(in),
                            static_cast<int>(size))
            != 1
        || EVP_CipherFinal_ex(context.get(), target + produced, &finalBytes) != 1
        || produced + finalBytes != size)
        throw CryptoError("The AES cipher of the export file failed.");
}

} // namespace

QByteArray ExportImport::encrypt(const QString &key, const QByteArray &plain)
{
    // A fresh salt means a fresh key and vector; in CFB mode two texts sealed under the same pair
    // would show whether they begin alike.
    return encrypt(key, plain, randomBytes(saltBytes));
}

QByteArray ExportImport::encrypt(const QString &key, const QByteArray &plain, const QByteArray &salt)
{
    if (salt.size() != saltBytes)
        throw CryptoError("The salt of an export file must be 8 bytes long.");
    const SealKey sealKey(key, salt);
    if (!sealKey.valid())
        return {};
    // For 100 bytes of plain text this is 8 + 100 + 64 = 172 bytes: the cipher text starts at 8
    // and the digest at 108.
    QByteArray sealed(saltBytes + plain.size() + digestBytes, Qt::Uninitialized);
    char *out = sealed.data();
    std::copy(salt.cbegin(), salt.cend(), out);
    runCipher(sealKey, true, plain.constData(), plain.size(), out + saltBytes);
    const QByteArray digest = sha512(plain.constData(), plain.size());
    std::copy(digest.cbegin(), digest.cend(), out + saltBytes + plain.size());
    return toBase64Lines(sealed);
}

QByteArray ExportImport::decrypt(const QString &key, const QByteArray &sealed)
{
    // A sealed empty text and a text that does not open both give an empty result here; only
    // open() tells them apart.
    return open(key, sealed).plain;
}

ExportImport::Opened ExportImport::open(const QString &key, const QByteArray &sealed)
{
    const auto sealedByte = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
            || c == '=' || c == '\n' || c == '\r' || c == ' ' || c == '\t';
    };
    // An empty text passes this test and is turned away below as KeyOrDamage.
    if (!std::all_of(sealed.cbegin(), sealed.cend(), sealedByte))
        return {{}, OpenProblem::NotSealed};
    const Opened keyOrDamage{{}, OpenProblem::KeyOrDamage};

    const std::optional<QByteArray> bytes = fromBase64Lines(sealed);
    // Salt and digest alone take 72 bytes; anything shorter is no envelope.
    if (!bytes || bytes->size() < saltBytes + digestBytes)
        return keyOrDamage;
    const SealKey sealKey(key, bytes->first(saltBytes));
    if (!sealKey.valid())
        return keyOrDamage;
    // 172 decoded bytes leave 100 for the text; exactly 72 leave 0, an empty plain text.
    const qsizetype size = bytes->size() - saltBytes - digestBytes;
    QByteArray plain(size, Qt::Uninitialized);
    runCipher(sealKey, false, bytes->constData() + saltBytes, size, plain.data());
    const QByteArray digest = sha512(plain.constData(), plain.size());
    const bool same = CRYPTO_memcmp(digest.constData(), bytes->constData() + saltBytes + size, digestBytes) == 0;
    // encrypt() does not check for UTF-8, so other bytes sealed by it are refused here even with
    // the right key.
    if (!same || !plain.isValidUtf8()) {
        // Text that did not open is wiped as it goes.
        const SecretBytes discarded(std::move(plain));
        return keyOrDamage;
    }
    return {plain, OpenProblem::None};
}

} // namespace ostrelle::transfer
