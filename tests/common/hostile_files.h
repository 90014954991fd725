#pragma once
// Files in the place of a data file that no reader may take as one: a FIFO (opening it for
// reading would wait for a writer that never comes), a link to /dev/zero (endless), and a
// regular file one byte larger than any data file may be.
#include <QFile>
#include <QString>
#include <QTest>

#include <sys/stat.h>

namespace ostrelle::test {

enum class HostileFile { Fifo, EndlessLink, Oversized };

// One row per kind, in the column "hostile".
inline void addHostileFileRows()
{
    QTest::addColumn<HostileFile>("hostile");
    QTest::newRow("FIFO") << HostileFile::Fifo;
    QTest::newRow("link to /dev/zero") << HostileFile::EndlessLink;
    QTest::newRow("1 MiB and a byte") << HostileFile::Oversized;
}

inline bool makeHostileFile(HostileFile kind, const QString &path)
{
    QFile::remove(path);
    switch (kind) {
    case HostileFile::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case HostileFile::EndlessLink:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case HostileFile::Oversized: {
        QFile file(path);
        const QByteArray content((1 << 20) + 1, 'A');
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
    }
    return false;
}

} // namespace ostrelle::test

Q_DECLARE_METATYPE(ostrelle::test::HostileFile)
