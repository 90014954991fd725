#pragma once
// What the fuzz targets share: a data folder of their own, data files written the way the
// program writes them, and the test fixtures.
#include "store/settings_envelope.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace ostrelle::fuzz {

// The fuzzer's input as bytes.
QByteArray bytesOf(const std::uint8_t *data, std::size_t size);

// A fresh, empty folder for this process (in memory where /dev/shm exists), made the program's
// data folder. Messages the readers would show in a dialog are dropped.
QString useOwnDataFolder();

// `name` in the data folder of useOwnDataFolder().
QString dataFile(const QString &name);

// The master password of the fixture store "store-basic".
inline QString masterPassword()
{
    return QStringLiteral("correct horse battery staple");
}

// A file in tests/fixtures, for example "store-basic/y".
QString fixture(const QString &name);
QByteArray readFixture(const QString &name);

// The content of a data file whose decrypted text is `text`: what the program's writer makes of
// a JSON text, under `keyText` in `form`, with its line end.
QByteArray envelopeOf(const QByteArray &text, QByteArrayView keyText, EnvelopeForm form);

// Replaces the file at `path` with `content`; aborts when it cannot, since the target would
// then test nothing.
void writeFile(const QString &path, const QByteArray &content);

} // namespace ostrelle::fuzz
