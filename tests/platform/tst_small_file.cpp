#include "hostile_files.h"
#include "planted_links.h"
#include "platform/small_file.h"
#include "test_registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using ostrelle::platform::readSmallFile;
using ostrelle::platform::SmallFileError;
using ostrelle::platform::writeSmallFile;
using ostrelle::test::HostileFile;

namespace {
// What may stand in a data file's place when it is written.
enum class InPlace { Nothing, FileOpenToOthers, LinkToFile, LinkToFolder, DanglingLink, Fifo, LeftTemporaryLink };
} // namespace
Q_DECLARE_METATYPE(InPlace)

class SmallFileTest : public QObject {
    Q_OBJECT

private slots:
    void readsARegularFileWhole_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("a data file") << qint64(366);
        QTest::newRow("exactly the limit") << ostrelle::platform::kSmallFileLimit;
    }

    void readsARegularFileWhole()
    {
        QFETCH(qint64, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s"));
        QByteArray content(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            content[i] = static_cast<char>('a' + i % 26);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), size);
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
        QTest::newRow("a crash's temporary name, a link") << InPlace::LeftTemporaryLink;
    }

    void writesANewFileInTheNamesPlace()
    {
        QFETCH(InPlace, inPlace);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("w"));
        ostrelle::test::PlantedLinks links;
        switch (inPlace) {
        case InPlace::Nothing:
            break;
        case InPlace::FileOpenToOthers: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(5000, 'o'));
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
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
            break;
        case InPlace::LeftTemporaryLink:
            QVERIFY(links.plant(path + QStringLiteral(".writing")));
            break;
        }

        const QByteArray content("the new content\n");
        writeSmallFile(path, content);
        QVERIFY(ostrelle::test::isPrivateRegularFile(path));
        QCOMPARE(readSmallFile(path), content);
        QVERIFY(links.targetsUnchanged());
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
        QVERIFY_THROWS_EXCEPTION(SmallFileError, writeSmallFile(dir.filePath(QStringLiteral("none/p")), "new"));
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
        QVERIFY_THROWS_EXCEPTION(SmallFileError, readSmallFile(dir.filePath(QStringLiteral("folder"))));
    }
};

OSTRELLE_REGISTER_TEST(SmallFileTest)
#include "tst_small_file.moc"
