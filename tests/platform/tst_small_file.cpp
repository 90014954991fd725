#include "hostile_files.h"
#include "platform/small_file.h"
#include "test_registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using ostrelle::platform::readSmallFile;
using ostrelle::platform::SmallFileError;
using ostrelle::test::HostileFile;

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
