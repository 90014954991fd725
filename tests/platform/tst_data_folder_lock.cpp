// The lock on the data folder: a running program holds it for as long as it runs, and a lock
// file left behind by a program that is gone blocks nobody.
#include "lock_files.h"
#include "platform/data_folder_lock.h"
#include "test_registry.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>


// The plain build runs a couple of hundred rounds, enough to show the race; a build with the
// sanitizers starts each program many times slower and runs fewer, which still takes every path.
#ifdef OSTRELLE_SANITIZED_BUILD
constexpr int kLockRounds = 10;
#else
constexpr int kLockRounds = 70;
#endif

using ostrelle::platform::DataFolderLock;
using State = DataFolderLock::State;

using ostrelle::test::endedProcessId;
using ostrelle::test::lockFileNaming;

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

    // Which computer holds a lock: the machine id where the file and this computer have one,
    // which outlives a change of host name and tells apart two computers of one name; the host
    // name otherwise. The holder's process id runs here in every row.
    void computerOfTheHolder_data()
    {
        QTest::addColumn<QByteArray>("hostName");
        QTest::addColumn<QByteArray>("machineId");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("holder");
        const QByteArray here = QSysInfo::machineHostName().toUtf8();
        const QByteArray thisMachine = QSysInfo::machineUniqueId();
        const QByteArray otherMachine(32, 'e');
        QTest::newRow("this computer") << here << thisMachine << int(State::HeldByAnother) << QString();
        QTest::newRow("this computer under an earlier name")
            << QByteArray("old-name") << thisMachine << int(State::HeldByAnother) << QString();
        QTest::newRow("another computer of the same name")
            << here << otherMachine << int(State::HeldElsewhere) << QString::fromUtf8(here);
        QTest::newRow("another computer") << QByteArray("far-away") << otherMachine << int(State::HeldElsewhere)
                                          << QStringLiteral("far-away");
    }

    void computerOfTheHolder()
    {
        QFETCH(QByteArray, hostName);
        QFETCH(QByteArray, machineId);
        QFETCH(int, state);
        QFETCH(QString, holder);
        if (QSysInfo::machineUniqueId().isEmpty())
            QSKIP("this computer has no machine id");
        QTemporaryDir folder;
        const QString path = DataFolderLock::lockFilePath(folder.path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lockFileNaming(QCoreApplication::applicationPid(), hostName, machineId));
        file.close();
        const auto content = [&] {
            QFile written(path);
            return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
        };
        const QByteArray before = content();

        DataFolderLock lock(folder.path());
        QCOMPARE(int(lock.state()), state);
        QCOMPARE(lock.holder(), holder);
        QCOMPARE(content(), before);
    }

    // The user opens the folder anyway: the lock becomes this one's, unless a running program
    // holds the file locked after all (a folder shared over the network with a live holder).
    void lockOfAnotherComputerTakenOver_data()
    {
        QTest::addColumn<bool>("heldOpen");
        QTest::addColumn<int>("state");
        QTest::newRow("no program holds it") << false << int(State::Held);
        QTest::newRow("a running program holds it") << true << int(State::HeldByAnother);
    }

    void lockOfAnotherComputerTakenOver()
    {
        QFETCH(bool, heldOpen);
        QFETCH(int, state);
        QTemporaryDir folder;
        const QString path = DataFolderLock::lockFilePath(folder.path());
        QVERIFY(ostrelle::test::makeLockFile(ostrelle::test::LockFile::OtherComputer, path));
        const int held = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        if (heldOpen)
            QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);

        DataFolderLock lock(folder.path());
        QCOMPARE(lock.state(), State::HeldElsewhere);
        QCOMPARE(int(lock.takeOver()), state);
        QCOMPARE(int(lock.state()), state);
        QVERIFY(QFile::exists(path));
        ::close(held);
    }

    // Programs started together: whatever the folder holds when they start, at no moment do two
    // of them hold the lock. Each round starts eight programs, which take the lock at the same
    // moment as their first one and hold it a few milliseconds; an empty lock is an old one (a
    // program killed while it made its lock).
    void programsStartedTogether_data()
    {
        using ostrelle::test::LockFile;
        QTest::addColumn<bool>("planted"); // a lock file before each round
        QTest::addColumn<LockFile>("left");
        QTest::newRow("a clean folder") << false << LockFile::Empty;
        QTest::newRow("a crashed program's lock") << true << LockFile::EndedRun;
        QTest::newRow("an old empty lock") << true << LockFile::Empty;
    }

    void programsStartedTogether()
    {
        QFETCH(bool, planted);
        QFETCH(ostrelle::test::LockFile, left);
        constexpr int rounds = kLockRounds;
        constexpr int programs = 8;
        QTemporaryDir folder;
        const QString path = DataFolderLock::lockFilePath(folder.path());
        int doubleHeld = 0;
        for (int round = 0; round < rounds; ++round) {
            QVERIFY(!QFile::exists(path));
            if (planted) {
                QVERIFY(ostrelle::test::makeLockFile(left, path));
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600),
                                         QFileDevice::FileModificationTime));
            }
            std::vector<std::unique_ptr<QProcess>> started;
            for (int i = 0; i < programs; ++i) {
                started.push_back(std::make_unique<QProcess>());
                started.back()->start(QStringLiteral(OSTRELLE_LOCK_HOLDER), {folder.path(), QStringLiteral("20")});
            }
            for (const auto &program : started)
                QVERIFY(program->waitForReadyRead(30000) && program->readLine() == "ready\n");
            // QProcess writes when it waits: each byte goes out here, all within microseconds.
            for (const auto &program : started)
                program->write("g");
            for (const auto &program : started)
                QVERIFY(program->waitForBytesWritten(30000));
            for (const auto &program : started)
                program->closeWriteChannel();
            QList<std::pair<qint64, qint64>> held;
            for (const auto &program : started) {
                QVERIFY(program->waitForFinished(30000));
                const QList<QByteArray> words = program->readAllStandardOutput().trimmed().split(' ');
                if (words.value(0) == "held")
                    held.append({words.value(1).toLongLong(), words.value(2).toLongLong()});
                else
                    QCOMPARE(words.value(0), QByteArray("refused"));
            }
            QVERIFY(!held.isEmpty());
            std::sort(held.begin(), held.end());
            for (qsizetype i = 1; i < held.size(); ++i) {
                if (held[i].first < held[i - 1].second) {
                    ++doubleHeld;
                    break;
                }
            }
        }
        QVERIFY2(doubleHeld == 0, qPrintable(QStringLiteral("two holders at once in %1 of %2 rounds")
                                                 .arg(doubleHeld)
                                                 .arg(rounds)));
    }

    // A program makes its lock file, and only then locks and writes it. Seen in between, the
    // empty file is no lock left behind: the program that made it keeps it.
    void lockBeingMadeIsNotTakenOver_data()
    {
        QTest::addColumn<int>("writtenAfterMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("after 100 ms") << 100;
    }

    void lockBeingMadeIsNotTakenOver()
    {
        QFETCH(int, writtenAfterMs);
        QTemporaryDir folder;
        const QString path = DataFolderLock::lockFilePath(folder.path());
        const QByteArray content = lockFileNaming(QCoreApplication::applicationPid());
        const int made = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        QVERIFY(made >= 0);
        std::thread maker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(writtenAfterMs));
            if (::flock(made, LOCK_EX | LOCK_NB) == 0)
                (void)!::write(made, content.constData(), size_t(content.size()));
        });
        const DataFolderLock lock(folder.path());
        maker.join();
        QCOMPARE(lock.state(), State::HeldByAnother);
        struct stat named {};
        struct stat ours {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &named), 0);
        QCOMPARE(::fstat(made, &ours), 0);
        QCOMPARE(named.st_ino, ours.st_ino);
        ::close(made);
    }

    // A folder in the lock's place: an empty one is removed like anything else that is no lock;
    // one holding files stays as it is and is named.
    void folderInTheLocksPlace_data()
    {
        QTest::addColumn<ostrelle::test::LockFile>("folder");
        QTest::addColumn<int>("state");
        QTest::newRow("empty") << ostrelle::test::LockFile::EmptyFolder << int(State::Held);
        QTest::newRow("with a file in it") << ostrelle::test::LockFile::FullFolder << int(State::Failed);
    }

    void folderInTheLocksPlace()
    {
        QFETCH(ostrelle::test::LockFile, folder);
        QFETCH(int, state);
        QTemporaryDir data;
        const QString path = DataFolderLock::lockFilePath(data.path());
        QVERIFY(ostrelle::test::makeLockFile(folder, path));
        const DataFolderLock lock(data.path());
        QCOMPARE(int(lock.state()), state);
        if (lock.state() == State::Held) {
            QVERIFY(lock.failure().isEmpty());
            QVERIFY(QFileInfo(path).isFile());
            return;
        }
        QCOMPARE(lock.failure(), QStringLiteral("The folder %1 stands in the place of the lock file and is not empty. "
                                                "Move it out of the data folder, then start Ostrelle again.")
                                     .arg(path));
        QFile kept(path + QStringLiteral("/kept"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the user's"));
    }

    void folderThatIsNotThereFails()
    {
        QTemporaryDir parent;
        QCOMPARE(DataFolderLock(parent.filePath(QStringLiteral("missing"))).state(), State::Failed);
    }
};

OSTRELLE_REGISTER_TEST(DataFolderLockTest)
#include "tst_data_folder_lock.moc"
