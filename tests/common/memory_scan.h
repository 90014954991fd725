#pragma once
// Looks through the memory of the test's own process for a secret, in UTF-16 (the form a QString
// holds it in) or as its plain bytes: whether a secret that must only ever live in the wiping
// type was copied into another on its way (freed memory keeps such a copy until it is reused).
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>

#include <cstring>

namespace ostrelle::test {

// How many times the readable, writable memory of this process holds `width` bytes that begin
// with `first` and that `matches` accepts. Regions of a gigabyte or more (a sanitizer's shadow)
// are passed over.
template <typename Matches>
int memoryCount(char first, qsizetype width, Matches matches)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QFile memory(QStringLiteral("/proc/self/mem"));
    if (width <= 0 || !maps.open(QIODevice::ReadOnly) || !memory.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    const QList<QByteArray> lines = maps.readAll().split('\n');
    constexpr qsizetype kChunk = qsizetype(1) << 20;
    QByteArray chunk(kChunk + width, Qt::Uninitialized);
    // The scan's own buffer lies in the memory it reads: where it reads the buffer's place, it
    // finds what the buffer held of the chunk before, a copy of its own. That place is passed over.
    const auto ownStart = reinterpret_cast<quintptr>(chunk.constData());
    const quintptr ownEnd = ownStart + quintptr(chunk.size());
    // A match across two chunks is counted in the first only: the next begins at its end.
    const auto count = [&](const char *bytes, qsizetype size, qsizetype startsBefore, quintptr address) {
        int found = 0;
        for (const char *at = bytes; at + width <= bytes + size && at < bytes + startsBefore; ++at) {
            const auto left = static_cast<size_t>(bytes + size - width - at + 1);
            at = static_cast<const char *>(std::memchr(at, first, left));
            if (!at || at >= bytes + startsBefore)
                break;
            const quintptr where = address + quintptr(at - bytes);
            if (where + quintptr(width) > ownStart && where < ownEnd)
                continue;
            found += matches(at) ? 1 : 0;
        }
        return found;
    };
    int found = 0;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2 || !fields[1].startsWith("rw"))
            continue;
        const QList<QByteArray> range = fields[0].split('-');
        bool ok = range.size() == 2;
        const qulonglong start = ok ? range[0].toULongLong(&ok, 16) : 0;
        const qulonglong end = ok ? range[1].toULongLong(&ok, 16) : 0;
        if (!ok || end <= start || end - start >= (qulonglong(1) << 30))
            continue;
        for (qulonglong from = start; from < end; from += kChunk) {
            const qsizetype wanted = static_cast<qsizetype>(std::min<qulonglong>(end - from, kChunk + width));
            if (!memory.seek(static_cast<qint64>(from)))
                break;
            const qint64 got = memory.read(chunk.data(), wanted);
            if (got <= 0)
                break;
            found += count(chunk.constData(), got, kChunk, quintptr(from));
        }
    }
    return found;
}

// True when the memory holds `ascii` as UTF-16 (each byte followed by a zero byte). The scan
// never builds the UTF-16 form itself, so it cannot find its own copy.
inline bool memoryHoldsUtf16(QByteArrayView ascii)
{
    if (ascii.isEmpty())
        return false;
    return memoryCount(ascii[0], 2 * ascii.size(), [ascii](const char *at) {
        for (qsizetype i = 0; i < ascii.size(); ++i) {
            if (at[2 * i] != ascii[i] || at[2 * i + 1] != 0)
                return false;
        }
        return true;
    }) > 0;
}

// How many times the memory holds the bytes of `masked`, each XOR `mask`, one after the other:
// plain bytes of a secret that the test itself keeps only masked, so that the scan cannot find
// the test's own copy.
inline int memoryCountUnmasked(QByteArrayView masked, char mask)
{
    if (masked.isEmpty())
        return 0;
    return memoryCount(char(masked[0] ^ mask), masked.size(), [masked, mask](const char *at) {
        for (qsizetype i = 0; i < masked.size(); ++i) {
            if (at[i] != char(masked[i] ^ mask))
                return false;
        }
        return true;
    });
}

} // namespace ostrelle::test
