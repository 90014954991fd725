#pragma once
// Every key, salt and password comes from OpenSSL's cryptographic random generator.
#include <QByteArray>

#include <cstdint>

namespace ostrelle {

// `count` random bytes. Throws CryptoError when the generator fails.
QByteArray randomBytes(qsizetype count);

// A number drawn uniformly from 0 to bound - 1 (rejection sampling, no modulo bias);
// `bound` must be at least 1. Throws CryptoError when the generator fails.
std::uint32_t randomBelow(std::uint32_t bound);

} // namespace ostrelle
