#pragma once
// Looks through the memory of the test's own process for a text in UTF-16, the form a QString
// holds it in: whether a secret that must only ever live in the wiping type was copied into a
// QString on its way (freed memory keeps such a copy until it is reused).
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>

#include <cstring>

namespace ostrelle::test {

// True when the readable, writable memory of this process holds `ascii` as UTF-16 (each byte
// followed by a zero byte). Regions of a gigabyte or more (a sanitizer's shadow) are passed
// over. The scan never builds the UTF-16 form itself, so it cannot find its own copy.
inline bool memoryHoldsUtf16(QByteArrayView ascii)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QFile memory(QStringLiteral("/proc/self/mem"));
    if (ascii.isEmpty() || !maps.open(QIODevice::ReadOnly) || !memory.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const QList<QByteArray> lines = maps.readAll().split('\n');
    const qsizetype width = 2 * ascii.size();
    constexpr qsizetype kChunk = qsizetype(1) << 20;
    QByteArray chunk(kChunk + width, Qt::Uninitialized);
    const auto holds = [&](const char *bytes, qsizetype size) {
        for (const char *at = bytes; at + width <= bytes + size; ++at) {
            const auto left = static_cast<size_t>(bytes + size - width - at + 1);
            at = static_cast<const char *>(std::memchr(at, ascii[0], left));
            if (!at)
                return false;
            bool same = true;
            for (qsizetype i = 0; same && i < ascii.size(); ++i)
                same = at[2 * i] == ascii[i] && at[2 * i + 1] == 0;
            if (same)
                return true;
        }
        return false;
    };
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
            if (holds(chunk.constData(), got))
                return true;
        }
    }
    return false;
}

} // namespace ostrelle::test
