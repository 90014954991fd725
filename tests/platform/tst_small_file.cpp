/*
 * Reads and writes small data files in temporary folders, among links, FIFOs, leftovers and disk
 * faults that the test helpers set up. A read must give the whole content or throw SmallFileError.
 * A write must put a new private regular file at the name, or throw; after a failure the old
 * content stays unless the new file was already in place. The name plus ".writing" is the writer's
 * temporary file, so tests occupy it beforehand and list the folder afterwards to see that it is
 * gone.
 */
#include "failing_disk.h"
#include "hostile_files.h"
#include "planted_links.h"
#include "platform/small_file.h"
#include "test_registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using ostrelle::platform::readSmallFile;
using ostrelle::platform::SmallFileError;
using ostrelle::platform::writeSmallFile;
using ostrelle::test::FailingDisk;
using ostrelle::test::HostileFile;

namespace {
// What may stand in a data file's place when it is written.
enum class InPlace { Nothing, FileOpenToOthers, LinkToFile, LinkToFolder, DanglingLink, Fifo, LeftTemporaryFile, LeftTemporaryLink };
} // namespace
// Data columns keep their values as QVariant, which needs the enums declared as metatypes. The
// macro has to stand at global scope, after the enum is defined.
Q_DECLARE_METATYPE(InPlace)
Q_DECLARE_METATYPE(FailingDisk::Fault)

class SmallFileTest : public QObject {
    Q_OBJECT

private slots:
    void readsARegularFileWhole_data()
    {
        QTest::addColumn<qint64>("size");
        // An empty file is valid and reads as empty content, not as an error.
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("a data file") << qint64(366);
        // The limit itself is still allowed; the oversized file in the next test is refused.
        QTest::newRow("exactly the limit") << ostrelle::platform::kSmallFileLimit;
    }

    void readsARegularFileWhole()
    {
        QFETCH(qint64, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s"));
        QByteArray content(size, Qt::Uninitialized);
        // A repeating alphabet rather than one letter, so that a lost or shifted piece shows. With
        // 366 bytes the last index is 365, and 365 % 26 = 1 gives 'b'.
        for (qint64 i = 0; i < size; ++i)
            content[i] = static_cast<char>('a' + i % 26);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), size);
        // Closing flushes QFile's buffer; without it the read below could find a shorter file.
        file.close();
        QCOMPARE(readSmallFile(path), content);
        // Through a link as well.
        QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("link"))));
        QCOMPARE(readSmallFile(dir.filePath(QStringLiteral("link"))), content);
    }

    void refusesWhatIsNoDataFile_data() { ostrelle::test::addHostileFileRows(); }

    void refusesWhatIsNoDataFile()
    {
        QFETCH(HostileFile, hostile);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("y"));
        QVERIFY(ostrelle::test::makeHostileFile(hostile, path));
        try {
            readSmallFile(path);
            QFAIL("read");
        } catch (const SmallFileError &error) {
            // Damage means that something is there but cannot be a data file;
            // missingFileAndFolder() checks that a missing file does not count as such.
            QVERIFY(error.isDamage());
            QCOMPARE(error.kind(), hostile == HostileFile::Oversized ? SmallFileError::Kind::TooLarge
                                                                     : SmallFileError::Kind::NotRegular);
            QVERIFY(QString::fromUtf8(error.what()).contains(path));
        }
    }

    // Whatever stands in the name's place, a new regular file of its owner takes it; what a link
    // points to stays as it was, and nothing else is left in the folder.
    void writesANewFileInTheNamesPlace_data()
    {
        QTest::addColumn<InPlace>("inPlace");
        QTest::newRow("nothing") << InPlace::Nothing;
        QTest::newRow("a file open to others") << InPlace::FileOpenToOthers;
        QTest::newRow("a link to a file") << InPlace::LinkToFile;
        QTest::newRow("a link to a folder") << InPlace::LinkToFolder;
        QTest::newRow("a dangling link") << InPlace::DanglingLink;
        QTest::newRow("a FIFO") << InPlace::Fifo;
        QTest::newRow("a crash's temporary file") << InPlace::LeftTemporaryFile;
        QTest::newRow("a crash's temporary name, a link") << InPlace::LeftTemporaryLink;
    }

    void writesANewFileInTheNamesPlace()
    {
        QFETCH(InPlace, inPlace);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("w"));
        // Rows that plant no link leave this empty, and targetsUnchanged() must hold for them too.
        ostrelle::test::PlantedLinks links;
        switch (inPlace) {
        case InPlace::Nothing:
            break;
        case InPlace::FileOpenToOthers: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Much longer than the 16 bytes written later, so overwriting in place without
            // truncating would leave a tail of 'o'.
            file.write(QByteArray(5000, 'o'));
            // Others may read the old file; the new one must not take over that permission.
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
            break;
        }
        case InPlace::LinkToFile:
            QVERIFY(links.plant(path));
            break;
        case InPlace::LinkToFolder:
            QVERIFY(links.plant(path, ostrelle::test::PlantedLinks::Target::Folder));
            break;
        case InPlace::DanglingLink:
            QVERIFY(links.plant(path, ostrelle::test::PlantedLinks::Target::Nothing));
            break;
        case InPlace::Fifo:
            // A plain open of a FIFO for writing blocks until a reader comes, so a writer that
            // opened the name itself would hang here.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
            break;
        case InPlace::LeftTemporaryFile: {
            // Only the temporary name exists in this row, so reading the real name has to throw.
            QFile file(path + QStringLiteral(".writing"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("half of a con");
            // Never read as the file.
            QVERIFY_THROWS_EXCEPTION(SmallFileError, readSmallFile(path));
            break;
        }
        case InPlace::LeftTemporaryLink:
            // A writer that followed this link would put the new content into its target, which
            // targetsUnchanged() would reveal.
            QVERIFY(links.plant(path + QStringLiteral(".writing")));
            break;
        }

        const QByteArray content("the new content\n");
        writeSmallFile(path, content);
        // The content alone would not prove that a link was replaced, because readSmallFile()
        // follows links.
        QVERIFY(ostrelle::test::isPrivateRegularFile(path));
        QCOMPARE(readSmallFile(path), content);
        QVERIFY(links.targetsUnchanged());
        // QDir lists FIFOs and dangling links only with the System flag, so without it such a
        // leftover would go unnoticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"w"});
    }

    void writeFailureKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p"));
        writeSmallFile(path, "old");
        // A folder in the way of the temporary name: nothing can be written.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("p.writing")));
        try {
            writeSmallFile(path, "new");
            QFAIL("written");
        } catch (const SmallFileError &error) {
            QCOMPARE(error.kind(), SmallFileError::Kind::Access);
            QVERIFY(QString::fromUtf8(error.what()).contains(path));
        }
        QCOMPARE(readSmallFile(path), QByteArray("old"));
        // The parent folder "none" does not exist; the write must throw instead of creating it.
        QVERIFY_THROWS_EXCEPTION(SmallFileError, writeSmallFile(dir.filePath(QStringLiteral("none/p")), "new"));
    }

    // A disk that fails under the writer: the error it gave is named, and the old file stays
    // unless the failure came after the new one was in place.
    void failingDiskIsReported_data()
    {
        QTest::addColumn<FailingDisk::Fault>("fault");
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("a write that takes nothing") << FailingDisk::Fault::WriteTakesNothing << EIO << QByteArray("old");
        QTest::newRow("the file's sync fails") << FailingDisk::Fault::FileSyncFails << EIO << QByteArray("old");
        // The folder is synced after the new file has taken the name, so the write reports an
        // error although the new content is already there.
        QTest::newRow("the folder's sync fails") << FailingDisk::Fault::FolderSyncFails << EIO << QByteArray("new");
        // An error of 0 stands for a write that must succeed: a folder without sync support is no
        // failure.
        QTest::newRow("a folder that has no sync") << FailingDisk::Fault::FolderCannotSync << 0 << QByteArray("new");
    }

    void failingDiskIsReported()
    {
        QFETCH(FailingDisk::Fault, fault);
        QFETCH(int, error);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p"));
        writeSmallFile(path, "old");
        QString message;
        {
            // The fault object lives only for this one write; the old file is written before it
            // exists, and the result is read after it is gone.
            const FailingDisk disk(fault);
            try {
                // No QFAIL follows, because one row succeeds. If an expected exception is missing,
                // `message` stays empty and the comparison below fails.
                writeSmallFile(path, "new");
            } catch (const SmallFileError &failure) {
                QCOMPARE(failure.kind(), SmallFileError::Kind::Access);
                message = QString::fromUtf8(failure.what());
            }
        }
        const QString expected = error ? QStringLiteral("The file %1 could not be written: %2")
                                             .arg(path, QString::fromLocal8Bit(std::strerror(error)))
                                       : QString();
        QCOMPARE(message, expected);
        QCOMPARE(readSmallFile(path), content);
        // The temporary file must be removed after a failed write as well.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{"p"});
    }

    void missingFileAndFolder()
    {
        QTemporaryDir dir;
        try {
            readSmallFile(dir.filePath(QStringLiteral("missing")));
            QFAIL("read");
        } catch (const SmallFileError &error) {
            QCOMPARE(error.kind(), SmallFileError::Kind::Access);
            QVERIFY(!error.isDamage());
        }
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // A folder can be opened on Unix, so a successful open alone does not make it a file to
        // read.
        QVERIFY_THROWS_EXCEPTION(SmallFileError, readSmallFile(dir.filePath(QStringLiteral("folder"))));
    }
};

OSTRELLE_REGISTER_TEST(SmallFileTest)
#include "tst_small_file.moc"
