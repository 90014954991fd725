#pragma once
// Every key, salt and password comes from OpenSSL's cryptographic random generator.
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ostrelle {

// `count` random bytes. Throws CryptoError when the generator fails.
QByteArray randomBytes(qsizetype count);

// Random bytes for salts only. They come from a reserve that is refilled from the generator a
// few KiB at a time, so that an import of thousands of records does not ask the generator once
// per record. A salt is stored in the clear beside its record, so bytes held in memory before
// their use disclose nothing; keys and passwords never come from here. Throws CryptoError when
// the generator fails.
QByteArray saltBytes(qsizetype count);

// Where randomCharacters takes its bytes from.
using RandomSource = QByteArray (*)(qsizetype count);

// `count` characters, each drawn uniformly from `alphabet` (1 to 256 UTF-16 units, each a
// character of its own), all from one block of random bytes: a byte that would favour the
// alphabet's first characters is dropped (rejection), and another block is drawn only when too
// many were. Throws CryptoError when the generator fails.
QString randomCharacters(const QString &alphabet, qsizetype count, RandomSource source = &randomBytes);

// A number drawn uniformly from 0 to bound - 1 (rejection sampling, no modulo bias);
// `bound` must be at least 1. Throws CryptoError when the generator fails.
std::uint32_t randomBelow(std::uint32_t bound);

} // namespace ostrelle
