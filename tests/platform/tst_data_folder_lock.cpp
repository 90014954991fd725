// The lock on the data folder: a running program holds it for as long as it runs, and a lock
// file left behind by a program that is gone blocks nobody, whatever process id it names.
#include "lock_files.h"
#include "ordinary_rights.h"
#include "platform/data_folder_lock.h"
#include "platform/small_file.h"
#include "test_registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

using ostrelle::platform::readSmallFile;
using ostrelle::test::lockFileNaming;

namespace {

// Whom a planted lock file names as its holder.
enum class Named {
    ThisProcess,
    EndedProcess,
    RunningProgram, // a running program of this computer, of the name that the file gives
    EarlierBoot,    // the same, written in an earlier boot of this computer
    Nobody,         // an empty file
};

// A program of this computer that runs until this object goes: the lock holder, which waits for
// its input before it does anything.
struct RunningProgram {
    QProcess process;
    ~RunningProgram()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(30000))
            process.kill();
    }
};

// Writes a lock file naming `named` at `path`; `running` keeps the running program going.
bool plantLock(Named named, const QString &path, std::unique_ptr<RunningProgram> &running)
{
    QByteArray content;
    switch (named) {
    case Named::ThisProcess:
        content = lockFileNaming(QCoreApplication::applicationPid());
        break;
    case Named::EndedProcess:
        content = lockFileNaming(ostrelle::test::endedProcessId());
        break;
    case Named::RunningProgram:
    case Named::EarlierBoot: {
        running = std::make_unique<RunningProgram>();
        running->process.start(QStringLiteral(OSTRELLE_LOCK_HOLDER), {QDir::tempPath(), QStringLiteral("0")});
        if (!running->process.waitForReadyRead(30000))
            return false;
        const QByteArray name = QFileInfo(QStringLiteral(OSTRELLE_LOCK_HOLDER)).fileName().toUtf8();
        const QByteArray boot = named == Named::EarlierBoot ? QByteArray("00000000-0000-0000-0000-000000000000")
                                                            : QByteArray();
        content = lockFileNaming(running->process.processId(), {}, {}, name, boot);
        break;
    }
    case Named::Nobody:
        break;
    }
    if (named != Named::Nobody && content.isEmpty())
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// flock() as a network file system gives it: an exclusive lock only on a file open for writing.
int networkFlock(int fd, int operation)
{
    if ((operation & LOCK_EX) && (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    return ::flock(fd, operation);
}

// How another start took this one's lock file over.
enum class Taken {
    Removed,     // removed it
    Replaced,    // removed it and made its own in its place
    LockedFirst, // held the kernel lock of the file this start made before this start locked it
};

// Gives up the kernel lock that this process holds on the file at `path`, as if it had never
// been taken; the descriptor stays open.
bool unlockOwnFile(const QString &path)
{
    struct stat named {};
    if (::stat(QFile::encodeName(path).constData(), &named) != 0)
        return false;
    bool unlocked = false;
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files);
    for (const QString &name : fds) {
        struct stat open {};
        const int fd = name.toInt();
        if (::fstat(fd, &open) == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino)
            unlocked = ::flock(fd, LOCK_UN) == 0;
    }
    return unlocked;
}

} // namespace

Q_DECLARE_METATYPE(Named)
Q_DECLARE_METATYPE(Taken)
Q_DECLARE_METATYPE(DataFolderLock::Step)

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

    // Whether a live program holds a lock is the kernel's answer, whatever process id the file
    // names: this process's own (an earlier run in a process namespace of its own had it too),
    // one that has ended (a holder in another namespace names one that is not seen here), or a
    // running program of the very name that the file gives.
    void kernelLockDecides_data()
    {
        QTest::addColumn<Named>("named");
        QTest::addColumn<bool>("kernelLock");
        QTest::newRow("this process's id, no kernel lock") << Named::ThisProcess << false;
        QTest::newRow("this process's id, held") << Named::ThisProcess << true;
        QTest::newRow("an ended process, no kernel lock") << Named::EndedProcess << false;
        QTest::newRow("an ended process, held") << Named::EndedProcess << true;
        QTest::newRow("a running program of that name, no kernel lock") << Named::RunningProgram << false;
        QTest::newRow("a running program of that name, held") << Named::RunningProgram << true;
    }

    void kernelLockDecides()
    {
        QFETCH(Named, named);
        QFETCH(bool, kernelLock);
        QTemporaryDir folder;
        const QString path = DataFolderLock::lockFilePath(folder.path());
        std::unique_ptr<RunningProgram> running;
        QVERIFY(plantLock(named, path, running));
        const QByteArray before = readSmallFile(path);
        std::optional<ostrelle::test::KernelLock> held;
        if (kernelLock) {
            held.emplace(path);
            QVERIFY(held->held());
        }

        DataFolderLock lock(folder.path());
        if (kernelLock) {
            QCOMPARE(lock.state(), State::HeldByAnother);
            QCOMPARE(readSmallFile(path), before);
        } else {
            QCOMPARE(lock.state(), State::Held);
            // The name holds this lock now: the next start is refused.
            QCOMPARE(DataFolderLock(folder.path()).state(), State::HeldByAnother);
        }
    }

    // Where the folder's file system has no kernel locks for these files, the process id
    // decides; this process's own id names a run before it, never a running holder. (The files
    // are read-only here, so that QLockFile cannot remove them by itself either: on such a file
    // system its own removal fails for want of the lock.)
    void withoutKernelLocksTheProcessIdDecides_data()
    {
        QTest::addColumn<Named>("named");
        QTest::addColumn<int>("state");
        QTest::newRow("this process's id") << Named::ThisProcess << int(State::Held);
        QTest::newRow("an ended process") << Named::EndedProcess << int(State::Held);
        QTest::newRow("a running program of that name") << Named::RunningProgram << int(State::HeldByAnother);
        QTest::newRow("its id in an earlier boot") << Named::EarlierBoot << int(State::Held);
        QTest::newRow("no holder's lines") << Named::Nobody << int(State::Held);
    }

    void withoutKernelLocksTheProcessIdDecides()
    {
        QFETCH(Named, named);
        QFETCH(int, state);
        QTemporaryDir folder;
        const QString path = DataFolderLock::lockFilePath(folder.path());
        std::unique_ptr<RunningProgram> running;
        QVERIFY(plantLock(named, path, running));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const ostrelle::test::OrdinaryRights rights;
        const DataFolderLock::LockCall kernel = DataFolderLock::replaceLockCall([](int, int) {
            errno = ENOLCK;
            return -1;
        });
        const auto putBack = qScopeGuard([&] { DataFolderLock::replaceLockCall(kernel); });

        QCOMPARE(int(DataFolderLock(folder.path()).state()), state);
    }

    // A network file system gives an exclusive lock only on a file open for writing; and a lock
    // file that this user may only read (another user's) is asked of the kernel all the same.
    void kernelIsAskedWhereItCanAnswer_data()
    {
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("kernelLock");
        QTest::newRow("a network folder, held") << true << false << true;
        QTest::newRow("a network folder, no kernel lock") << true << false << false;
        QTest::newRow("a file this user may only read, held") << false << true << true;
        QTest::newRow("a file this user may only read, no kernel lock") << false << true << false;
    }

    void kernelIsAskedWhereItCanAnswer()
    {
        QFETCH(bool, network);
        QFETCH(bool, readOnly);
        QFETCH(bool, kernelLock);
        QTemporaryDir folder;
        const QString path = DataFolderLock::lockFilePath(folder.path());
        std::unique_ptr<RunningProgram> running;
        QVERIFY(plantLock(Named::ThisProcess, path, running));
        std::optional<ostrelle::test::KernelLock> held;
        if (kernelLock) {
            held.emplace(path);
            QVERIFY(held->held());
        }
        if (readOnly)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const ostrelle::test::OrdinaryRights rights;
        const DataFolderLock::LockCall kernel =
            DataFolderLock::replaceLockCall(network ? &networkFlock : DataFolderLock::LockCall(&::flock));
        const auto putBack = qScopeGuard([&] { DataFolderLock::replaceLockCall(kernel); });

        QCOMPARE(DataFolderLock(folder.path()).state(), kernelLock ? State::HeldByAnother : State::Held);
    }

    // Which computer holds a lock: the machine id where the file and this computer have one,
    // which outlives a change of host name and tells apart two computers of one name; the host
    // name otherwise. No kernel lock holds the file in any row: the lock of this computer is
    // taken over, that of another is left to the user. The holder's process id runs here.
    void computerOfTheHolder_data()
    {
        QTest::addColumn<QByteArray>("hostName");
        QTest::addColumn<QByteArray>("machineId");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("holder");
        const QByteArray here = QSysInfo::machineHostName().toUtf8();
        const QByteArray thisMachine = QSysInfo::machineUniqueId();
        const QByteArray otherMachine(32, 'e');
        QTest::newRow("this computer") << here << thisMachine << int(State::Held) << QString();
        QTest::newRow("this computer under an earlier name")
            << QByteArray("old-name") << thisMachine << int(State::Held) << QString();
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
        if (lock.state() == State::HeldElsewhere)
            QCOMPARE(content(), before);
    }

    // The lock of another computer that no kernel lock holds here: the user decides, and opening
    // anyway takes it over. One that a running program holds after all (a folder shared over the
    // network, whose locks reach here) is refused at once: the user's answer would change nothing.
    void lockOfAnotherComputer_data()
    {
        QTest::addColumn<bool>("kernelLock");
        QTest::addColumn<int>("state");
        QTest::newRow("no program holds it") << false << int(State::HeldElsewhere);
        QTest::newRow("a running program holds it") << true << int(State::HeldByAnother);
    }

    void lockOfAnotherComputer()
    {
        QFETCH(bool, kernelLock);
        QFETCH(int, state);
        QTemporaryDir folder;
        const QString path = DataFolderLock::lockFilePath(folder.path());
        QVERIFY(ostrelle::test::makeLockFile(ostrelle::test::LockFile::OtherComputer, path));
        const QByteArray before = readSmallFile(path);
        std::optional<ostrelle::test::KernelLock> held;
        if (kernelLock) {
            held.emplace(path);
            QVERIFY(held->held());
        }

        DataFolderLock lock(folder.path());
        QCOMPARE(int(lock.state()), state);
        QCOMPARE(readSmallFile(path), before);
        if (lock.state() != State::HeldElsewhere)
            return;
        QCOMPARE(lock.holder(), QStringLiteral("far-away"));
        QCOMPARE(lock.takeOver(), State::Held);
        QCOMPARE(lock.state(), State::Held);
        QCOMPARE(DataFolderLock(folder.path()).state(), State::HeldByAnother);
    }

    // Programs started together: whatever the folder holds when they start, at no moment do two
    // of them hold the lock. Each round starts eight programs, which take the lock at the same
    // moment as their first one and hold it a few milliseconds. An empty lock is that of a
    // program killed while it made its lock; the one naming a running process names this test.
    void programsStartedTogether_data()
    {
        using ostrelle::test::LockFile;
        QTest::addColumn<bool>("planted"); // a lock file before each round
        QTest::addColumn<LockFile>("left");
        QTest::newRow("a clean folder") << false << LockFile::Empty;
        QTest::newRow("a crashed program's lock") << true << LockFile::EndedRun;
        QTest::newRow("an empty lock") << true << LockFile::Empty;
        QTest::newRow("a lock naming a running process") << true << LockFile::SameProcessId;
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
            if (planted)
                QVERIFY(ostrelle::test::makeLockFile(left, path));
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

    // Another start takes the lock file over at the moments where starts interleave. QLockFile
    // makes its file and only then locks it, and goes on when the lock fails: a start that judged
    // the file in between held its kernel lock for that while and took the file over, and this
    // start then holds a file that has lost its name, or one that it could not lock. A start that
    // has judged a file left behind removes it only while the name still holds it: another start
    // may have taken it over between this one's opening and locking it. Either way this start lets
    // go, and judges what the name holds now.
    void lockTakenOverMeanwhile_data()
    {
        QTest::addColumn<DataFolderLock::Step>("step");
        QTest::addColumn<Taken>("taken");
        QTest::newRow("made, then removed") << DataFolderLock::Step::Made << Taken::Removed;
        QTest::newRow("made, then another's lock in its place") << DataFolderLock::Step::Made << Taken::Replaced;
        QTest::newRow("made, but locked by another first") << DataFolderLock::Step::Made << Taken::LockedFirst;
        QTest::newRow("judged, then another's lock in its place") << DataFolderLock::Step::Judged << Taken::Replaced;
    }

    void lockTakenOverMeanwhile()
    {
        QFETCH(DataFolderLock::Step, step);
        QFETCH(Taken, taken);
        QTemporaryDir folder;
        const QString path = DataFolderLock::lockFilePath(folder.path());
        // Left by an earlier run of this process's id: judged and taken over.
        QVERIFY(ostrelle::test::makeLockFile(ostrelle::test::LockFile::SameProcessId, path));
        std::unique_ptr<ostrelle::test::ProgramHoldingLock> other;
        QByteArray othersContent;
        bool once = false;
        DataFolderLock::setStepHook([&](DataFolderLock::Step reached) {
            if (reached != step || std::exchange(once, true))
                return;
            if (taken == Taken::LockedFirst) {
                // As if this start's own lock had failed.
                QVERIFY(unlockOwnFile(path));
            } else {
                QVERIFY(QFile::remove(path));
                if (taken == Taken::Removed)
                    return;
                QVERIFY(ostrelle::test::makeLockFile(ostrelle::test::LockFile::EndedRun, path));
            }
            othersContent = readSmallFile(path);
            other = std::make_unique<ostrelle::test::ProgramHoldingLock>(path);
            QVERIFY(other->holds());
        });
        const auto unhook = qScopeGuard([] { DataFolderLock::setStepHook({}); });

        DataFolderLock lock(folder.path());
        QVERIFY(once);
        if (taken == Taken::Removed) {
            QCOMPARE(lock.state(), State::Held);
            QCOMPARE(DataFolderLock(folder.path()).state(), State::HeldByAnother);
        } else {
            QCOMPARE(lock.state(), State::HeldByAnother);
            QCOMPARE(readSmallFile(path), othersContent);
            QVERIFY(!ostrelle::test::KernelLock(path).held());
        }
    }

    // A lock that ends removes its own file and nothing else: once the user has opened the folder
    // anyway on another computer, whose locks do not reach here, that computer's lock is under
    // the name.
    void endingLockLeavesAnotherLockInPlace()
    {
        QTemporaryDir folder;
        const QString path = DataFolderLock::lockFilePath(folder.path());
        auto lock = std::make_unique<DataFolderLock>(folder.path());
        QCOMPARE(lock->state(), State::Held);
        QVERIFY(QFile::remove(path));
        QVERIFY(ostrelle::test::makeLockFile(ostrelle::test::LockFile::OtherComputer, path));
        const QByteArray othersContent = readSmallFile(path);

        lock.reset();
        QVERIFY(QFile::exists(path));
        QCOMPARE(readSmallFile(path), othersContent);
    }

    // Whatever else holds a lock on the data folder itself, a start answers at once.
    void lockOnTheFolderDelaysNothing()
    {
        QTemporaryDir folder;
        const int held = ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(held >= 0);
        const auto close = qScopeGuard([&] { ::close(held); });
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);

        QElapsedTimer timer;
        timer.start();
        const DataFolderLock lock(folder.path());
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(lock.state(), State::Held);
        // Without a wait this takes milliseconds, even under the sanitizers; a wait takes seconds.
        QVERIFY2(elapsed < 2000, qPrintable(QStringLiteral("the start took %1 ms").arg(elapsed)));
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

    // A lock file that cannot be made is named with the system's reason.
    void lockThatCannotBeMadeNamesTheReason_data()
    {
        QTest::addColumn<bool>("folderThere");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder that is not there") << false << QStringLiteral("No such file or directory");
        QTest::newRow("a folder its user may not write in") << true << QStringLiteral("Permission denied");
    }

    void lockThatCannotBeMadeNamesTheReason()
    {
        QFETCH(bool, folderThere);
        QFETCH(QString, reason);
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("data"));
        if (folderThere) {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        const ostrelle::test::OrdinaryRights rights;

        const DataFolderLock lock(folder);
        QCOMPARE(lock.state(), State::Failed);
        QCOMPARE(lock.failure(), QStringLiteral("The lock file %1 could not be made: %2.")
                                     .arg(DataFolderLock::lockFilePath(folder), reason));
    }
};

OSTRELLE_REGISTER_TEST(DataFolderLockTest)
#include "tst_data_folder_lock.moc"
