#include "platform/data_folder.h"
#include "test_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using ostrelle::platform::DataFolder;

class DataFolderTest : public QObject {
    Q_OBJECT

private slots:
    void folderName_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("binDir");
        QTest::addColumn<QString>("expected");
        QTest::newRow("installed") << "/usr/local/bin/ostrelle" << "/usr/local/bin" << "Ostrelle";
        QTest::newRow("installed, other case") << "/USR/local/bin/ostrelle" << "/usr/local/bin" << "Ostrelle";
        QTest::newRow("build tree") << "/work/main/build/src/ostrelle" << "/usr/local/bin"
                                    << "OstrelleDevelopment";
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

    void createdOwnerOnlyBeforeAnyFileIsRead()
    {
        QTemporaryDir temp;
        const QString folder = temp.filePath(QStringLiteral("nested/data"));
        DataFolder::setOverride(folder);
        const QString file = DataFolder::filePath(QStringLiteral("y"));
        DataFolder::setOverride({});
        QCOMPARE(file, folder + QStringLiteral("/y"));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
    }

    void uncreatableFolderRaises()
    {
        QTemporaryDir temp;
        QFile blocker(temp.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DataFolder::setOverride(temp.filePath(QStringLiteral("file/data")));
        QVERIFY_THROWS_EXCEPTION(ostrelle::platform::DataFolderError, DataFolder::path());
        DataFolder::setOverride({});
    }
};

OSTRELLE_REGISTER_TEST(DataFolderTest)
#include "tst_data_folder.moc"
