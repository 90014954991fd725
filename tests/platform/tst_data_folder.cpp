/*
 * Checks how the data folder gets its name, how it is created and how its permissions are cut down
 * to the owner's. Each slot ending in _data supplies the rows for the test slot of the same name,
 * which Qt Test runs once per row. The tests that touch the disk work in a temporary folder of
 * their own, and those that go through DataFolder's path calls first point it there with
 * setOverride(), a setting that outlives a single call and so has to be put back.
 */
#include "file_mode.h"
#include "platform/data_folder.h"
#include "test_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using ostrelle::platform::DataFolder;
using ostrelle::test::fileMode;

class DataFolderTest : public QObject {
    Q_OBJECT

private slots:
    void folderName_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("binDir");
        QTest::addColumn<QString>("expected");
        QTest::newRow("installed") << "/usr/local/bin/ostrelle" << "/usr/local/bin" << "Ostrelle";
        // Differs from the row above in case only, so the folder comparison has to ignore case.
        QTest::newRow("installed, other case") << "/USR/local/bin/ostrelle" << "/usr/local/bin" << "Ostrelle";
        QTest::newRow("build tree") << "/work/main/build/src/ostrelle" << "/usr/local/bin"
                                    << "OstrelleDevelopment";
        // The path starts with the bin folder's, yet its own folder is /usr/local/bin/old: a mere
        // prefix match would wrongly give "Ostrelle" here.
        QTest::newRow("subfolder of the bin folder") << "/usr/local/bin/old/ostrelle" << "/usr/local/bin"
                                                     << "OstrelleDevelopment";
    }

    void folderName()
    {
        QFETCH(QString, executable);
        QFETCH(QString, binDir);
        QFETCH(QString, expected);
        QCOMPARE(DataFolder::folderName(executable, binDir), expected);
    }

    // Neither "nested" nor "data" exists yet, so asking for a file's path has to create the whole
    // chain before it returns.
    void createdOwnerOnlyBeforeAnyFileIsRead()
    {
        QTemporaryDir temp;
        const QString folder = temp.filePath(QStringLiteral("nested/data"));
        DataFolder::setOverride(folder);
        const QString file = DataFolder::filePath(QStringLiteral("y"));
        // Put back before the checks: a failing QCOMPARE returns from the test at once, and later
        // tests would then still be pointed at a temporary folder that is gone.
        DataFolder::setOverride({});
        QCOMPARE(file, folder + QStringLiteral("/y"));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
    }

    // A folder made by an older program or by hand: group and other permissions go, none is
    // ever added.
    void tightenModes_data()
    {
        QTest::addColumn<unsigned>("folderBefore");
        QTest::addColumn<unsigned>("fileBefore");
        QTest::addColumn<unsigned>("folderAfter");
        QTest::addColumn<unsigned>("fileAfter");
        QTest::newRow("readable by all") << 0755u << 0644u << 0700u << 0600u;
        QTest::newRow("writable by all") << 0777u << 0666u << 0700u << 0600u;
        QTest::newRow("group only") << 0750u << 0640u << 0700u << 0600u;
        // A folder keeps the owner's execute bit, which is needed to enter it (0711 & 0700 =
        // 0700), but a file loses it (0755 & 0600 = 0600).
        QTest::newRow("execute bits") << 0711u << 0755u << 0700u << 0600u;
        QTest::newRow("private already") << 0700u << 0600u << 0700u << 0600u;
        // Setting a fixed 0700 and 0600 would fail this row: bits are only masked out, so 0500 &
        // 0700 stays 0500 and 0444 & 0600 gives 0400.
        QTest::newRow("read-only stays read-only") << 0500u << 0444u << 0500u << 0400u;
    }

    void tightenModes()
    {
        QFETCH(unsigned, folderBefore);
        QFETCH(unsigned, fileBefore);
        QFETCH(unsigned, folderAfter);
        QFETCH(unsigned, fileAfter);
        QTemporaryDir temp;
        const QString folder = temp.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkdir(folder));
        // The dot file is here because a plain QDir listing leaves hidden entries out.
        const QStringList names{"d", "y", "s", "o", "p", "w", "x", ".hidden"};
        for (const QString &name : names) {
            QFile file(folder + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("content");
            file.close();
            QCOMPARE(::chmod(QFile::encodeName(file.fileName()).constData(), fileBefore), 0);
        }
        // Comes after the files are made, since a folder of mode 0500 lets an ordinary user create
        // nothing in it.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), folderBefore), 0);

        // The returned list names what could not be tightened, so an empty one means success.
        QCOMPARE(DataFolder::tightenModes(folder), QStringList());
        QCOMPARE(fileMode(folder), folderAfter);
        for (const QString &name : names)
            QCOMPARE(fileMode(folder + u'/' + name), fileAfter);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }

    // Only the folder's own regular files change: a link is not followed out of the folder, a
    // subfolder keeps its mode, and a FIFO is neither changed nor waited on.
    void tightenModesLeavesOtherEntries()
    {
        QTemporaryDir temp;
        const QString folder = temp.filePath(QStringLiteral("data"));
        const QString outside = temp.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkdir(folder));
        QFile target(outside);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.close();
        QCOMPARE(::chmod(QFile::encodeName(outside).constData(), 0644), 0);
        // chmod() follows symbolic links, so changing this entry by its name would show up as a
        // changed mode on the file outside.
        QVERIFY(QFile::link(outside, folder + QStringLiteral("/y")));
        QVERIFY(QDir().mkdir(folder + QStringLiteral("/sub")));
        QCOMPARE(::chmod(QFile::encodeName(folder + QStringLiteral("/sub")).constData(), 0755), 0);
        // Opening a FIFO for reading normally blocks until a writer comes, and none ever does
        // here.
        QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("/d")).constData(), 0644), 0);
        // mkfifo() applies the umask to its mode; this sets exactly 0644 whatever the umask is.
        QCOMPARE(::chmod(QFile::encodeName(folder + QStringLiteral("/d")).constData(), 0644), 0);

        QCOMPARE(DataFolder::tightenModes(folder), QStringList());
        QCOMPARE(fileMode(outside), 0644u);
        QCOMPARE(fileMode(folder + QStringLiteral("/sub")), 0755u);
        QCOMPARE(fileMode(folder + QStringLiteral("/d")), 0644u);
    }

    // A folder that cannot be tightened is reported by its own path in the result, not by an
    // exception.
    void tightenModesOfAMissingFolder()
    {
        QTemporaryDir temp;
        const QString folder = temp.filePath(QStringLiteral("missing"));
        QCOMPARE(DataFolder::tightenModes(folder), QStringList{folder});
    }

    void uncreatableFolderRaises()
    {
        QTemporaryDir temp;
        QFile blocker(temp.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The parent of this path is a regular file, so creating the folder fails whatever rights
        // the user has, even for root.
        DataFolder::setOverride(temp.filePath(QStringLiteral("file/data")));
        QVERIFY_THROWS_EXCEPTION(ostrelle::platform::DataFolderError, DataFolder::path());
        DataFolder::setOverride({});
    }
};

OSTRELLE_REGISTER_TEST(DataFolderTest)
#include "tst_data_folder.moc"
