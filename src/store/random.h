#pragma once
// Every key, salt and password comes from OpenSSL's cryptographic random generator.
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ostrelle {

// `count` random bytes. Throws CryptoError when the generator fails.
QByteArray randomBytes(qsizetype count);

// `count` characters, each drawn uniformly from `alphabet` (1 to 256 UTF-16 units, each a
// character of its own), all from one block of random bytes: a byte that would favour the
// alphabet's first characters is dropped (rejection), and another block is drawn only when too
// many were. Throws CryptoError when the generator fails.
QString randomCharacters(const QString &alphabet, qsizetype count);

// A number drawn uniformly from 0 to bound - 1 (rejection sampling, no modulo bias);
// `bound` must be at least 1. Throws CryptoError when the generator fails.
std::uint32_t randomBelow(std::uint32_t bound);

} // namespace ostrelle
