#include "store/random.h"

#include "store/credential.h"

#include <openssl/rand.h>

#include <limits>

namespace ostrelle {

QByteArray randomBytes(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    constexpr qsizetype chunk = std::numeric_limits<int>::max();
    for (qsizetype at = 0; at < count; at += chunk) {
        const int piece = static_cast<int>(std::min(chunk, count - at));
        if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data() + at), piece) != 1)
            throw CryptoError("The random generator failed.");
    }
    return bytes;
}

QString randomCharacters(const QString &alphabet, qsizetype count)
{
    const auto size = static_cast<unsigned>(alphabet.size());
    Q_ASSERT(size >= 1 && size <= 256);
    // The largest multiple of the alphabet's size that a byte can reach: bytes at or above it
    // are dropped, so that every remainder is equally likely.
    const unsigned limit = 256 - 256 % size;
    QString result;
    result.reserve(count);
    while (result.size() < count) {
        // The bytes that the expected share of drops asks for, and a few more.
        const qsizetype missing = count - result.size();
        const QByteArray block = randomBytes(missing * 256 / limit + 8);
        for (const char byte : block) {
            const auto value = static_cast<unsigned char>(byte);
            if (value >= limit)
                continue;
            result += alphabet.at(value % size);
            if (result.size() == count)
                break;
        }
    }
    return result;
}

std::uint32_t randomBelow(std::uint32_t bound)
{
    Q_ASSERT(bound >= 1);
    // The largest multiple of `bound` that fits in 32 bits; draws at or above it are thrown
    // away, so that every remainder is equally likely.
    const std::uint64_t range = std::uint64_t(1) << 32;
    const std::uint64_t limit = range - range % bound;
    for (;;) {
        std::uint32_t value = 0;
        if (RAND_bytes(reinterpret_cast<unsigned char *>(&value), sizeof value) != 1)
            throw CryptoError("The random generator failed.");
        if (value < limit)
            return value % bound;
    }
}

} // namespace ostrelle
