// The lock on the data folder: a running program holds it for as long as it runs, and a lock
// file left behind by a program that is gone blocks nobody.
#include "platform/data_folder_lock.h"
#include "test_registry.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

using ostrelle::platform::DataFolderLock;
using State = DataFolderLock::State;

namespace {

// A lock file as this Qt writes it, naming the process `pid` as its holder.
QByteArray lockFileNaming(qint64 pid)
{
    QTemporaryDir scratch;
    QLockFile real(scratch.filePath(QStringLiteral("lock")));
    if (!real.tryLock(0))
        return {};
    QFile written(scratch.filePath(QStringLiteral("lock")));
    if (!written.open(QIODevice::ReadOnly))
        return {};
    QByteArray content = written.readAll();
    real.unlock();
    return QByteArray::number(pid) + content.mid(content.indexOf('\n'));
}

// The id of a process that has ended.
qint64 endedProcessId()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    if (!process.waitForStarted())
        return 0;
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

} // namespace

class DataFolderLockTest : public QObject {
    Q_OBJECT

private slots:
    void heldUntilDestroyed()
    {
        QTemporaryDir folder;
        {
            DataFolderLock first(folder.path());
            QCOMPARE(first.state(), State::Held);
            QVERIFY(QFile::exists(DataFolderLock::lockFilePath(folder.path())));
            DataFolderLock second(folder.path());
            QCOMPARE(second.state(), State::HeldByAnother);
        }
        QVERIFY(!QFile::exists(DataFolderLock::lockFilePath(folder.path())));
        DataFolderLock next(folder.path());
        QCOMPARE(next.state(), State::Held);
    }

    // A running holder keeps the lock however old its file is.
    void oldLockOfARunningProgramHolds()
    {
        QTemporaryDir folder;
        DataFolderLock first(folder.path());
        QVERIFY(first.state() == State::Held);
        QFile file(DataFolderLock::lockFilePath(folder.path()));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-3), QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(DataFolderLock(folder.path()).state(), State::HeldByAnother);
    }

    // Lock files that no running program holds: the one of a killed run, and one whose process
    // id has since gone to another program.
    void leftOverLockIsTakenOver_data()
    {
        QTest::addColumn<bool>("idReused");
        QTest::newRow("the process has ended") << false;
        QTest::newRow("the process id runs another program") << true;
    }

    void leftOverLockIsTakenOver()
    {
        QFETCH(bool, idReused);
        QTemporaryDir folder;
        QProcess other;
        qint64 pid = 0;
        if (idReused) {
            other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
            QVERIFY(other.waitForStarted());
            pid = other.processId();
        } else {
            pid = endedProcessId();
        }
        QVERIFY(pid > 0);
        const QByteArray content = lockFileNaming(pid);
        QVERIFY(!content.isEmpty());
        QFile file(DataFolderLock::lockFilePath(folder.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        DataFolderLock lock(folder.path());
        QCOMPARE(lock.state(), State::Held);
        QVERIFY(QFile(DataFolderLock::lockFilePath(folder.path())).exists());
        if (idReused) {
            other.kill();
            other.waitForFinished();
        }
    }

    // The holder's name cannot always be read (a non-dumpable process of the same user hides
    // it, so its file looks like one of another program); the holder's open lock still wins.
    void holderWhoseNameCannotBeReadKeepsTheLock()
    {
        QTemporaryDir folder;
        QProcess other;
        other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(other.waitForStarted());
        const QString path = DataFolderLock::lockFilePath(folder.path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lockFileNaming(other.processId()));
        file.close();
        // The holder keeps its lock file open and locked, as a running program does.
        const int held = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);

        QCOMPARE(DataFolderLock(folder.path()).state(), State::HeldByAnother);
        QVERIFY(QFile::exists(path));
        ::close(held);
        other.kill();
        other.waitForFinished();
    }

    void folderThatIsNotThereFails()
    {
        QTemporaryDir parent;
        QCOMPARE(DataFolderLock(parent.filePath(QStringLiteral("missing"))).state(), State::Failed);
    }
};

OSTRELLE_REGISTER_TEST(DataFolderLockTest)
#include "tst_data_folder_lock.moc"
